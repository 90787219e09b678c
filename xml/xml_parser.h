#pragma once
// Turns the scanner's findings into element events for a subclass and checks their structure.
// The first structural error stops all further events; the load then fails.

#include <cstdint>
#include <istream>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "xml/xml_node.h"
#include "xml/xml_scanner.h"

class XmlParser : public XmlScanHandler {
public:
    static constexpr std::int32_t kErrorRepeatedDocumentElement = 10;
    static constexpr std::int32_t kErrorMismatchedEndTag = 11;
    static constexpr std::int32_t kErrorEndTagWithoutElement = 12;
    static constexpr std::int32_t kErrorElementOutsideDocument = 13;
    static constexpr std::int32_t kErrorNestingTooDeep = 14;

    explicit XmlParser(std::string encoding) : encoding_(std::move(encoding)) {}
    XmlParser(const XmlParser&) = delete;
    XmlParser& operator=(const XmlParser&) = delete;

    void OnProcessingInstruction(std::string_view, std::string_view) override {}
    void OnElementNotice(std::string_view, std::string_view) override {}
    void OnLeafText(std::string_view name, std::string_view text,
                    std::string_view attributeText) override;
    void OnStartTag(std::string_view name, std::string_view attributeText) override;
    void OnEndTag(std::string_view name) override;
    virtual ~XmlParser();
    // Reads the whole stream and scans it. True when no error was found and the stream is not
    // bad; a tag without ">" or an element without its end tag ends the scan quietly.
    virtual bool Load(std::istream& stream);
    virtual void Reset();
    // The attributes are always empty: the reader does not read them back.
    virtual void OnStartElement(std::string_view name, const XmlAttributes& attributes) = 0;
    virtual void OnEndElement(std::string_view name) = 0;
    virtual void OnText(std::string_view text) = 0;
    virtual void OnError(std::int32_t, const std::string&) {}

    const std::string& Encoding() const { return encoding_; }
    std::int32_t Error() const { return error_; }
    const std::string& DocumentElementName() const { return documentElementName_; }

protected:
    // Keeps the first error only.
    void SetError(std::int32_t code);

private:
    std::unique_ptr<XmlScanner> scanner_;
    std::string encoding_;
    std::string documentElementName_;
    std::vector<std::string> openElements_;
    std::int32_t error_ = 0;
};
