#pragma once
// One element of an XML tree: name, text value, attributes and owned children in document order.

#include <cstdint>
#include <map>
#include <memory>
#include <ostream>
#include <string>
#include <string_view>
#include <vector>

// Keys are unique and ordered byte by byte (std::string compares as unsigned char).
using XmlAttributes = std::map<std::string, std::string>;

class XmlNode {
public:
    XmlNode(std::string name, std::string value);

    const std::string& Name() const { return name_; }
    const std::string& Value() const { return value_; }
    const XmlAttributes& Attributes() const { return attributes_; }
    const std::vector<std::unique_ptr<XmlNode>>& Children() const { return children_; }

    XmlNode* AddChild(std::string name, std::string value);
    XmlNode* AddChild(std::string name, std::int32_t value);
    // Takes ownership; a null node is ignored and gives null.
    XmlNode* AppendChild(std::unique_ptr<XmlNode> node);
    // Case-sensitive; an empty name removes every child.
    void RemoveChildren(std::string_view name);

    // The path is split at "/" and followed child by child; an empty path finds nothing.
    XmlNode* FindChild(std::string_view path);
    const XmlNode* FindChild(std::string_view path) const;
    std::string GetChildValue(std::string_view path, std::string_view defaultValue) const;

    void SetValue(std::string value) { value_ = std::move(value); }
    void SetAttribute(const std::string& name, std::string value);
    // A missing attribute is created with an empty value.
    const std::string& GetAttribute(const std::string& name);

    // One element per line, indented four spaces per depth. Characters are written as they are.
    bool Write(std::ostream& stream, std::int32_t depth) const;

private:
    const XmlNode* FindDirectChild(std::string_view name) const;
    void WriteStartTag(std::ostream& stream, std::int32_t depth) const;

    XmlAttributes attributes_;
    std::vector<std::unique_ptr<XmlNode>> children_;
    std::string name_;
    std::string value_;
};
