#pragma once
// An XML tree with one root, built by loading a stream and written back as text.

#include <memory>
#include <ostream>
#include <string>
#include <string_view>
#include <vector>

#include "xml/xml_node.h"
#include "xml/xml_parser.h"

class XmlDocument : public XmlParser {
public:
    // The encoding is only written, never read from a file.
    explicit XmlDocument(std::string encoding = std::string()) : XmlParser(std::move(encoding)) {}

    ~XmlDocument() override;
    // Replaces the tree. On failure the part built so far stays.
    bool Load(std::istream& stream) override;
    void OnStartElement(std::string_view name, const XmlAttributes& attributes) override;
    void OnEndElement(std::string_view name) override;
    void OnText(std::string_view text) override;
    void OnError(std::int32_t, const std::string&) override {}
    // The declaration, then the tree one element per line; nothing without a root. Stream
    // errors are left to the caller.
    virtual bool Write(std::ostream& stream) const;

    XmlNode* Root() { return root_.get(); }
    const XmlNode* Root() const { return root_.get(); }
    XmlNode* SetRoot(std::unique_ptr<XmlNode> root);

    // The first part of the path names the root, the rest is followed below it.
    XmlNode* FindNode(std::string_view path);
    const XmlNode* FindNode(std::string_view path) const;
    std::string GetValue(std::string_view path, std::string_view defaultValue) const;

private:
    std::unique_ptr<XmlNode> root_;
    std::vector<XmlNode*> nodeStack_;
};
