/*
 * Walks the text by finding each "<" and choosing a step by what follows: "<?" goes to a
 * processing instruction, "<!" to a skipped declaration, anything else to an element. An element's
 * content runs up to its end tag. Content without "<" is delivered as a leaf, and other content is
 * scanned again one level deeper, between OnStartTag and OnEndTag. Any result other than kComplete
 * returns at once through every level. Each step moves the shared position forward, so the loop
 * resumes behind the last token.
 */
#include "xml/xml_scanner.h"

#include <string>

namespace {

constexpr auto npos = std::string_view::npos;

struct SplitTag {
    std::string_view head;  // up to the first space
    std::string_view tail;  // behind that space
};

// Only the first space splits. For example, "item id=1" gives head "item" and tail "id=1", and
// text with no space is all head with an empty tail.
SplitTag SplitAtFirstSpace(std::string_view text) {
    std::size_t space = text.find(' ');
    if (space == npos) return {text, {}};
    return {text.substr(0, space), text.substr(space + 1)};
}

}  // namespace

XmlScanResult XmlScanner::ScanRange(std::string_view range, int depth) {
    std::size_t pos = 0;
    while (true) {
        pos = range.find('<', pos);
        // Text lying between tags at this level is never passed to the handler.
        if (pos == npos) return XmlScanResult::kComplete;
        XmlScanResult result;
        if (range.substr(pos).starts_with("<?")) {
            result = ScanProcessingInstruction(range, pos);
        } else if (range.substr(pos).starts_with("<!")) {
            result = SkipDeclaration(range, pos);
        } else {
            result = ScanElement(range, pos, depth);
        }
        if (result != XmlScanResult::kComplete) return result;
    }
}

XmlScanResult XmlScanner::ScanProcessingInstruction(std::string_view range, std::size_t& pos) {
    const std::size_t bodyStart = pos + 2;
    const std::size_t close = range.find("?>", bodyStart);
    if (close == npos) return XmlScanResult::kStopped;
    // For "<?xml version=1?>" at pos 0, the body is "xml version=1", so the target is "xml" and
    // the tail is "version=1".
    SplitTag parts = SplitAtFirstSpace(range.substr(bodyStart, close - bodyStart));
    handler_.OnProcessingInstruction(parts.head, parts.tail);
    pos = close + 2;
    return XmlScanResult::kComplete;
}

// Ends at the first ">", so a comment holding ">" ends there.
XmlScanResult XmlScanner::SkipDeclaration(std::string_view range, std::size_t& pos) {
    const std::size_t close = range.find('>', pos + 2);
    if (close == npos) return XmlScanResult::kStopped;
    pos = close + 1;
    return XmlScanResult::kComplete;
}

XmlScanResult XmlScanner::ScanElement(std::string_view range, std::size_t& pos, int depth) {
    const std::size_t tagEnd = range.find('>', pos + 1);
    if (tagEnd == npos) return XmlScanResult::kStopped;
    std::string_view tag = range.substr(pos + 1, tagEnd - pos - 1);
    const bool isEmptyElement = tag.ends_with('/');
    if (isEmptyElement) tag.remove_suffix(1);
    SplitTag parts = SplitAtFirstSpace(tag);
    // A name that is empty or ends in "/" could not be written back as it was read: such a tag
    // ends the scan like a broken one, so that a save never turns it into something else.
    if (parts.head.empty() || parts.head.ends_with('/')) return XmlScanResult::kStopped;
    // The name check runs first, so a malformed tag at the depth limit gives kStopped rather than
    // kTooDeep.
    if (depth >= kMaxNesting) return XmlScanResult::kTooDeep;

    if (isEmptyElement) {
        DeliverLeaf(parts.head, {}, parts.tail);
        pos = tagEnd + 1;
        return XmlScanResult::kComplete;
    }

    // For "<a x=1>" this builds "</a>". An end tag written as "</a >" does not match it.
    const std::string endTag = "</" + std::string(parts.head) + ">";
    const std::size_t contentStart = tagEnd + 1;
    const std::size_t close = range.find(endTag, contentStart);
    if (close == npos) return XmlScanResult::kStopped;
    std::string_view content = range.substr(contentStart, close - contentStart);
    // pos moves past the end tag before the content is handled, so the enclosing loop continues
    // after the whole element.
    pos = close + endTag.size();

    if (content.find('<') == npos) {
        DeliverLeaf(parts.head, content, parts.tail);
        return XmlScanResult::kComplete;
    }
    // Text beside the children is not delivered.
    handler_.OnStartTag(parts.head, parts.tail);
    XmlScanResult result = ScanRange(content, depth + 1);
    // On failure OnEndTag is skipped, so the handler keeps this start tag unclosed.
    if (result != XmlScanResult::kComplete) return result;
    handler_.OnEndTag(parts.head);
    return XmlScanResult::kComplete;
}

// Leaf text arrives between the same start and end calls as nested elements, so the handler sees
// matched pairs either way.
void XmlScanner::DeliverLeaf(std::string_view name, std::string_view text,
                             std::string_view attributeText) {
    handler_.OnStartTag(name, attributeText);
    handler_.OnLeafText(name, text, attributeText);
    handler_.OnEndTag(name);
}
