/*
 * Implements XmlNode: building a tree of owned children, finding nodes by slash-separated paths,
 * and writing a subtree as indented text. Children sit in a vector of unique_ptr in insertion
 * order, so a raw pointer from AddChild or AppendChild stays valid until that child is removed or
 * its parent destroyed. Lookup walks one path part at a time through FindDirectChild, which takes
 * the first child of that name; Write recurses into the children with the depth raised by one.
 */
#include "xml/xml_node.h"

#include <utility>

namespace {

void WriteIndent(std::ostream& stream, std::int32_t depth) {
    for (std::int32_t level = 0; level < depth; ++level) stream << "    ";
}

}  // namespace

XmlNode::XmlNode(std::string name, std::string value)
    : name_(std::move(name)), value_(std::move(value)) {}

XmlNode* XmlNode::AddChild(std::string name, std::string value) {
    return AppendChild(std::make_unique<XmlNode>(std::move(name), std::move(value)));
}

XmlNode* XmlNode::AddChild(std::string name, std::int32_t value) {
    // -42 is stored as the text "-42".
    return AddChild(std::move(name), std::to_string(value));
}

XmlNode* XmlNode::AppendChild(std::unique_ptr<XmlNode> node) {
    if (!node) return nullptr;
    children_.push_back(std::move(node));
    return children_.back().get();
}

void XmlNode::RemoveChildren(std::string_view name) {
    if (name.empty()) {
        children_.clear();
        return;
    }
    // Every child with exactly this name goes; the others keep their order.
    std::erase_if(children_, [name](const auto& child) { return child->name_ == name; });
}

const XmlNode* XmlNode::FindDirectChild(std::string_view name) const {
    for (const auto& child : children_) {
        if (child->name_ == name) return child.get();
    }
    return nullptr;
}

const XmlNode* XmlNode::FindChild(std::string_view path) const {
    if (path.empty()) return nullptr;
    const XmlNode* node = this;
    std::size_t start = 0;
    while (true) {
        // For "a/b" the first pass looks up "a" and moves start past the slash; the second finds
        // no slash, substr takes "b" to the end, and that result is returned. A missing part
        // returns null at once.
        std::size_t slash = path.find('/', start);
        node = node->FindDirectChild(path.substr(start, slash - start));
        if (node == nullptr || slash == std::string_view::npos) return node;
        start = slash + 1;
    }
}

XmlNode* XmlNode::FindChild(std::string_view path) {
    return const_cast<XmlNode*>(std::as_const(*this).FindChild(path));
}

std::string XmlNode::GetChildValue(std::string_view path, std::string_view defaultValue) const {
    const XmlNode* child = FindChild(path);
    return child != nullptr ? child->value_ : std::string(defaultValue);
}

void XmlNode::SetAttribute(const std::string& name, std::string value) {
    // Replaces the value of an existing key or adds a new one.
    attributes_[name] = std::move(value);
}

// operator[] inserts an empty value for a missing key, which is why this is not const and can grow
// Attributes().
const std::string& XmlNode::GetAttribute(const std::string& name) { return attributes_[name]; }

void XmlNode::WriteStartTag(std::ostream& stream, std::int32_t depth) const {
    WriteIndent(stream, depth);
    stream << '<' << name_;
    // The two spaces before the closing quote are part of the file format.
    for (const auto& [key, value] : attributes_) stream << ' ' << key << "=\"" << value << "  \"";
}

bool XmlNode::Write(std::ostream& stream, std::int32_t depth) const {
    WriteStartTag(stream, depth);
    // A leaf without a value becomes <name/>; a leaf with a value keeps it on the same line as its
    // tags.
    if (children_.empty()) {
        if (value_.empty()) {
            stream << "/>\n";
        } else {
            stream << '>' << value_ << "</" << name_ << ">\n";
        }
        return true;
    }
    stream << ">\n";
    const std::int32_t childDepth = depth + 1;
    // A value beside children goes on its own indented line before the first child.
    if (!value_.empty()) {
        WriteIndent(stream, childDepth);
        stream << value_ << '\n';
    }
    bool written = true;
    for (const auto& child : children_) {
        if (!child->Write(stream, childDepth)) {
            written = false;
            // Later children are skipped, but the end tag is still written.
            break;
        }
    }
    WriteIndent(stream, depth);
    stream << "</" << name_ << ">\n";
    return written;
}
