/*
 * Builds an XmlDocument tree from parser events and writes it out after a declaration.
 * OnStartElement creates each node, makes the first one the root and otherwise appends it under
 * the innermost open node on nodeStack_; OnEndElement pops that stack, and OnText stores joined
 * text on the innermost open node. Load and SetRoot clear the stack before a new tree, and
 * FindNode checks the root name before handing the rest of a path to XmlNode::FindChild.
 */
#include "xml/xml_document.h"

#include <utility>

namespace {

bool IsXmlSpace(char c) { return c == ' ' || c == '\t' || c == '\r' || c == '\n'; }

// Outer white space goes, and so do the line breaks inside; each line keeps its own indentation.
std::string JoinText(std::string_view text) {
    while (!text.empty() && IsXmlSpace(text.front())) text.remove_prefix(1);
    while (!text.empty() && IsXmlSpace(text.back())) text.remove_suffix(1);
    // For "\n  first\r\n  second\n " the ends are trimmed to "first\r\n  second", and dropping \r
    // and \n gives "first  second".
    std::string joined;
    joined.reserve(text.size());
    for (char c : text) {
        if (c != '\r' && c != '\n') joined += c;
    }
    return joined;
}

}  // namespace

XmlDocument::~XmlDocument() = default;

bool XmlDocument::Load(std::istream& stream) {
    // The base Load resets only the parser state, so the tree and the stack are dropped here
    // first.
    nodeStack_.clear();
    root_.reset();
    return XmlParser::Load(stream);
}

void XmlDocument::OnStartElement(std::string_view name, const XmlAttributes& attributes) {
    auto node = std::make_unique<XmlNode>(std::string(name), std::string());
    for (const auto& [key, value] : attributes) node->SetAttribute(key, value);
    XmlNode* added = nullptr;
    // The first element becomes the root; any later one needs an open parent.
    if (!root_) {
        root_ = std::move(node);
        added = root_.get();
    } else if (nodeStack_.empty()) {
        // A second element after the root has closed: there is nowhere to put it.
        SetError(kErrorElementOutsideDocument);
        return;
    } else {
        added = nodeStack_.back()->AppendChild(std::move(node));
    }
    // The new node becomes the parent of elements that start before its end.
    nodeStack_.push_back(added);
}

void XmlDocument::OnEndElement(std::string_view) {
    // The guard keeps an end event with nothing open from popping an empty vector.
    if (!nodeStack_.empty()) nodeStack_.pop_back();
}

void XmlDocument::OnText(std::string_view text) {
    std::string joined = JoinText(text);
    // Empty or white-space-only text leaves the value as it was.
    if (!joined.empty() && !nodeStack_.empty()) nodeStack_.back()->SetValue(std::move(joined));
}

bool XmlDocument::Write(std::ostream& stream) const {
    // Without a root nothing is written, yet the result is true.
    if (!root_) return true;
    stream << "<?xml version=\"1.0\"";
    if (!Encoding().empty()) stream << " encoding=\"" << Encoding() << '"';
    stream << "?>\n";
    return root_->Write(stream, 0);
}

XmlNode* XmlDocument::SetRoot(std::unique_ptr<XmlNode> root) {
    // The stack holds pointers into the old tree, which the assignment below destroys.
    nodeStack_.clear();
    root_ = std::move(root);
    return root_.get();
}

const XmlNode* XmlDocument::FindNode(std::string_view path) const {
    if (!root_) return nullptr;
    const std::size_t slash = path.find('/');
    // For "r/a/b" the first part "r" must equal the root name and "a/b" goes to FindChild; a path
    // without a slash gives npos, and substr then takes it whole.
    if (path.substr(0, slash) != root_->Name()) return nullptr;
    if (slash == std::string_view::npos) return root_.get();
    return root_->FindChild(path.substr(slash + 1));
}

XmlNode* XmlDocument::FindNode(std::string_view path) {
    return const_cast<XmlNode*>(std::as_const(*this).FindNode(path));
}

std::string XmlDocument::GetValue(std::string_view path, std::string_view defaultValue) const {
    const XmlNode* node = FindNode(path);
    return node != nullptr ? node->Value() : std::string(defaultValue);
}
