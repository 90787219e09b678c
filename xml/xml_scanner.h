#pragma once
// A small scanner of its own for the component's XML files, not a conforming XML parser. It
// knows start, end and empty-element tags, processing instructions and declarations, and passes
// element text through unchanged. An element closes at the first "</name>" after its start tag,
// so an element nested in another of the same name closes the outer one early.

#include <string_view>

// Receives what the scanner finds. The scanner never calls OnElementNotice; it is part of the
// interface so that parsers keep its place.
class XmlScanHandler {
public:
    virtual void OnProcessingInstruction(std::string_view target,
                                         std::string_view attributeText) = 0;
    virtual void OnElementNotice(std::string_view name, std::string_view attributeText) = 0;
    virtual void OnLeafText(std::string_view name, std::string_view text,
                            std::string_view attributeText) = 0;
    virtual void OnStartTag(std::string_view name, std::string_view attributeText) = 0;
    virtual void OnEndTag(std::string_view name) = 0;

protected:
    ~XmlScanHandler() = default;
};

enum class XmlScanResult {
    kComplete,  // no markup left
    kStopped,   // a tag without ">" or an element without its end tag ends the scan
    kTooDeep,   // elements nested deeper than XmlScanner::kMaxNesting
};

class XmlScanner {
public:
    // The scan recurses once per nesting level; this bounds the stack it may use.
    static constexpr int kMaxNesting = 1000;

    explicit XmlScanner(XmlScanHandler& handler) : handler_(handler) {}

    XmlScanResult Scan(std::string_view text) { return ScanRange(text, 0); }

private:
    // Each step starts at the "<" at pos and, when it completes, moves pos behind its token.
    XmlScanResult ScanRange(std::string_view range, int depth);
    XmlScanResult ScanProcessingInstruction(std::string_view range, std::size_t& pos);
    XmlScanResult SkipDeclaration(std::string_view range, std::size_t& pos);
    XmlScanResult ScanElement(std::string_view range, std::size_t& pos, int depth);
    void DeliverLeaf(std::string_view name, std::string_view text, std::string_view attributeText);

    XmlScanHandler& handler_;
};
