/*
 * Runs a load: reads the whole stream into one string, hands it to a fresh XmlScanner, and turns
 * the scanner's start tags, end tags and leaf text into OnStartElement, OnEndElement and OnText
 * calls. Structure is checked on the way: each end tag must match the top of openElements_, and
 * the document element's name may not appear again. The first error is kept and stops every later
 * event.
 */
#include "xml/xml_parser.h"

namespace {

std::string ReadAll(std::istream& stream) {
    constexpr std::size_t kChunkSize = 1024;
    std::string text;
    char chunk[kChunkSize];
    while (true) {
        stream.read(chunk, kChunkSize);
        const std::streamsize count = stream.gcount();
        // A short final read still returns its count; the loop ends only once a read yields
        // nothing, at the end or on failure.
        if (count <= 0) break;
        text.append(chunk, static_cast<std::size_t>(count));
    }
    return text;
}

}  // namespace

XmlParser::~XmlParser() = default;

bool XmlParser::Load(std::istream& stream) {
    Reset();
    const std::string text = ReadAll(stream);
    // Empty text is not scanned, so it loads as true without a root.
    if (!text.empty() && scanner_->Scan(text) == XmlScanResult::kTooDeep) {
        SetError(kErrorNestingTooDeep);
    }
    // The failbit and eofbit that reading to the end sets do not count; only bad() fails the load.
    return error_ == 0 && !stream.bad();
}

void XmlParser::Reset() {
    // A new scanner for each load, bound to this parser, so no scan state carries over.
    scanner_ = std::make_unique<XmlScanner>(*this);
    error_ = 0;
    documentElementName_.clear();
    openElements_.clear();
}

void XmlParser::SetError(std::int32_t code) {
    // Only the first error is kept and reported.
    if (error_ != 0) return;
    error_ = code;
    OnError(code, std::string());
}

void XmlParser::OnStartTag(std::string_view name, std::string_view) {
    if (error_ != 0) return;
    if (documentElementName_.empty()) {
        // The first start tag names the document element; any later tag with that name is refused.
        documentElementName_ = name;
    } else if (name == documentElementName_) {
        SetError(kErrorRepeatedDocumentElement);
        return;
    }
    openElements_.emplace_back(name);
    OnStartElement(name, XmlAttributes());
}

void XmlParser::OnEndTag(std::string_view name) {
    if (error_ != 0) return;
    if (openElements_.empty()) {
        SetError(kErrorEndTagWithoutElement);
        return;
    }
    const bool matches = openElements_.back() == name;
    // The innermost element is popped even on a mismatch, before the error is set.
    openElements_.pop_back();
    if (!matches) {
        SetError(kErrorMismatchedEndTag);
        return;
    }
    OnEndElement(name);
}

void XmlParser::OnLeafText(std::string_view, std::string_view text, std::string_view) {
    if (error_ != 0) return;
    OnText(text);
}
