/*
 * Tests loading text into XmlDocument and the events XmlParser hands to a subclass. Each load case
 * compares the result of Load, the error code and a compact rendering of the tree made by
 * Describe, so one table covers well-formed input, input the reader stops on without an error, and
 * the three structural errors. Separate tests cover path lookup, long text, a failed stream,
 * reloading and the nesting limit. RecordingParser logs its callbacks; two tests drive OnStartTag,
 * OnEndTag and OnLeafText by hand instead of through Load.
 */
#include <gtest/gtest.h>

#include <sstream>

#include "xml/xml_document.h"

namespace {

// Compact picture of a tree: name, "=value" when there is one, children in brackets.
std::string Describe(const XmlNode* node) {
    // A null root renders as the empty string, which is how the cases expect "no tree".
    if (node == nullptr) return "";
    std::string text = node->Name();
    if (!node->Value().empty()) text += "=" + node->Value();
    if (node->Children().empty()) return text;
    text += "[";
    for (const auto& child : node->Children()) {
        // A space goes before every child except the first, giving forms like "a[b=x c]".
        if (text.back() != '[') text += " ";
        text += Describe(child.get());
    }
    return text + "]";
}

bool LoadText(XmlDocument& document, const std::string& text) {
    std::istringstream stream(text);
    return document.Load(stream);
}

// Nested elements e1..eN around the text "x", each with its own name.
std::string NestedDocument(int levels) {
    std::string text;
    // levels = 3 gives <e1><e2><e3>x</e3></e2></e1>.
    for (int i = 1; i <= levels; ++i) text += "<e" + std::to_string(i) + ">";
    text += "x";
    for (int i = levels; i >= 1; --i) text += "</e" + std::to_string(i) + ">";
    return text;
}

struct LoadCase {
    const char* what;
    std::string text;
    std::string tree;
    // loads is the expected result of Load, error the expected Error() and tree the expected
    // Describe output.
    bool loads;
    std::int32_t error;
};

TEST(XmlReaderTest, LoadsTreesAsTheScannerSeesThem) {
    // Cases expecting true with error 0 and a cut tree are input the reader stops on without
    // reporting it; the last three show that the part built before an error stays.
    const LoadCase cases[] = {
        {"child text and empty element", "<a><b>x</b><c/></a>", "a[b=x c]", true, 0},
        {"empty element with a space", "<r><a /><b/></r>", "r[a b]", true, 0},
        {"entity kept", "<a>Tom &amp; Jerry &#38;</a>", "a=Tom &amp; Jerry &#38;", true, 0},
        {"lines joined, indentation kept", "<a>\n    first\r\n    second\n  </a>",
         "a=first    second", true, 0},
        {"declaration and comment",
         "<?xml version=\"1.0\" encoding=\"iso-8859-1\"?>\n<r>\n    <a>1</a>\n"
         "    <!-- note -->\n    <b>2</b>\n</r>\n",
         "r[a=1 b=2]", true, 0},
        {"processing instruction inside", "<r><?pi data?><a>1</a></r>", "r[a=1]", true, 0},
        {"attributes not read", "<r x=\"1\"><a y=\"2\">v</a><b z=\"3\"/></r>", "r[a=v b]", true, 0},
        {"text beside children dropped", "<r>lost<a>1</a>also lost</r>", "r[a=1]", true, 0},
        {"white space only", "<r>  \n\t </r>", "r", true, 0},
        {"same name closes outer early", "<r><a><a>1</a></a><b>2</b></r>", "r[a]", true, 0},
        {"missing > ends quietly", "<r><a>1</a><b</r>", "r[a=1]", true, 0},
        {"missing end tag ends quietly", "<r><a>1</a><b>2<c>3</c></r>", "r[a=1]", true, 0},
        {"missing root end tag", "<r><a>1</a>", "", true, 0},
        {"unclosed processing instruction", "<?xml version=\"1.0\"", "", true, 0},
        {"unclosed declaration", "<r><a>1</a><!-- x</r>", "r[a=1]", true, 0},
        {"tag without a name ends quietly", "<r><a>1</a>< >x</ ><b>2</b></r>", "r[a=1]", true, 0},
        {"empty tag ends quietly", "<r><a>1</a><>x</></r>", "r[a=1]", true, 0},
        {"name ending in / ends quietly", "<r><a>1</a><b/ >x</b/></r>", "r[a=1]", true, 0},
        {"empty text", "", "", true, 0},
        {"plain text", "no markup", "", true, 0},
        {"document element name repeated inside", "<r><b><r/></b><c/></r>", "r[b]", false,
         XmlParser::kErrorRepeatedDocumentElement},
        {"document element repeated after it", "<r>1</r><r>2</r>", "r=1", false,
         XmlParser::kErrorRepeatedDocumentElement},
        {"second top-level element", "<r>1</r><s>2</s>", "r=1", false,
         XmlParser::kErrorElementOutsideDocument},
    };
    for (const LoadCase& c : cases) {
        SCOPED_TRACE(c.what);
        XmlDocument document;
        // Each case uses a fresh document, so no earlier tree or error carries over.
        EXPECT_EQ(LoadText(document, c.text), c.loads);
        EXPECT_EQ(document.Error(), c.error);
        EXPECT_EQ(Describe(document.Root()), c.tree);
    }
}

TEST(XmlReaderTest, LoadedNodesHaveNoAttributes) {
    XmlDocument document;
    ASSERT_TRUE(LoadText(document, "<r x=\"1\"><a y=\"2\">v</a></r>"));
    // Elements always reach the document with an empty attribute map, so attributes in the text
    // never land on the nodes.
    EXPECT_TRUE(document.Root()->Attributes().empty());
    EXPECT_TRUE(document.FindNode("r/a")->Attributes().empty());
}

TEST(XmlReaderTest, FindNodeStartsAtTheRootName) {
    XmlDocument document;
    ASSERT_TRUE(LoadText(document, "<r><a><b>deep</b></a><c>1</c></r>"));
    EXPECT_EQ(document.FindNode("r"), document.Root());
    EXPECT_EQ(document.GetValue("r/a/b", "none"), "deep");
    EXPECT_EQ(document.GetValue("r/c", "none"), "1");
    // A path must start with the root name; "a/b" fails even though a/b exists below r.
    EXPECT_EQ(document.FindNode("a/b"), nullptr);
    EXPECT_EQ(document.FindNode(""), nullptr);
    EXPECT_EQ(document.GetValue("r/x", "none"), "none");
    // A document never loaded has no root, so every path finds nothing.
    EXPECT_EQ(XmlDocument().FindNode("r"), nullptr);
}

TEST(XmlReaderTest, ReadsTextLongerThanOneChunk) {
    // 5000 characters span several of the 1024-byte reads in ReadAll, so the text must be joined
    // across chunk borders.
    const std::string value(5000, 'v');
    XmlDocument document;
    ASSERT_TRUE(LoadText(document, "<r><a>" + value + "</a><b>end</b></r>"));
    EXPECT_EQ(document.GetValue("r/a", ""), value);
    EXPECT_EQ(document.GetValue("r/b", ""), "end");
}

TEST(XmlReaderTest, BadStreamFailsTheLoad) {
    std::istringstream stream("<r>1</r>");
    // With badbit set nothing is read, the scan is skipped, and Load fails on stream.bad() with no
    // root built.
    stream.setstate(std::ios::badbit);
    XmlDocument document;
    EXPECT_FALSE(document.Load(stream));
    EXPECT_EQ(document.Root(), nullptr);
}

TEST(XmlReaderTest, LoadReplacesThePreviousTreeAndError) {
    XmlDocument document;
    // This load fails with an error; the next Load must clear that error and replace the tree.
    EXPECT_FALSE(LoadText(document, "<r><r/></r>"));
    ASSERT_TRUE(LoadText(document, "<s><a>1</a></s>"));
    EXPECT_EQ(document.Error(), 0);
    EXPECT_EQ(Describe(document.Root()), "s[a=1]");
}

TEST(XmlReaderTest, NestingUpToTheLimitLoads) {
    XmlDocument document;
    ASSERT_TRUE(LoadText(document, NestedDocument(XmlScanner::kMaxNesting)));
    std::string path = "e1";
    for (int i = 2; i <= XmlScanner::kMaxNesting; ++i) path += "/e" + std::to_string(i);
    EXPECT_EQ(document.GetValue(path, ""), "x");
}

TEST(XmlReaderTest, NestingBeyondTheLimitFailsWithoutCrashing) {
    // Both one level past the limit and far past it must report kErrorNestingTooDeep.
    for (int levels : {XmlScanner::kMaxNesting + 1, 5000}) {
        SCOPED_TRACE(levels);
        XmlDocument document;
        EXPECT_FALSE(LoadText(document, NestedDocument(levels)));
        EXPECT_EQ(document.Error(), XmlParser::kErrorNestingTooDeep);
        // The levels within the limit stay.
        ASSERT_NE(document.Root(), nullptr);
        EXPECT_EQ(document.Root()->Name(), "e1");
    }
}

// Records the element events and errors that a parser subclass receives.
class RecordingParser : public XmlParser {
public:
    RecordingParser() : XmlParser("") {}
    // Adds " +attrs" only when attributes arrive, so the log also shows that attributes are
    // dropped.
    void OnStartElement(std::string_view name, const XmlAttributes& attributes) override {
        events.push_back("start " + std::string(name) + (attributes.empty() ? "" : " +attrs"));
    }
    void OnEndElement(std::string_view name) override {
        events.push_back("end " + std::string(name));
    }
    void OnText(std::string_view text) override { events.push_back("text " + std::string(text)); }
    // The code is followed directly by the message, which SetError passes as an empty string.
    void OnError(std::int32_t code, const std::string& message) override {
        events.push_back("error " + std::to_string(code) + message);
    }
    std::vector<std::string> events;
};

TEST(XmlParserTest, DeliversElementEventsInDocumentOrder) {
    RecordingParser parser;
    // The declaration gives no event, the attribute of r does not show, and the empty element b
    // still gets an empty text event.
    std::istringstream stream("<?xml version=\"1.0\"?><r k=\"v\"><a>t</a><b/></r>");
    EXPECT_TRUE(parser.Load(stream));
    EXPECT_EQ(parser.DocumentElementName(), "r");
    EXPECT_EQ(parser.events, (std::vector<std::string>{"start r", "start a", "text t", "end a",
                                                       "start b", "text ", "end b", "end r"}));
}

TEST(XmlParserTest, EndTagErrorsStopFurtherEvents) {
    RecordingParser parser;
    // Reset is called by hand because Load is not used here; it clears the state and creates the
    // scanner.
    parser.Reset();
    parser.OnEndTag("r");
    EXPECT_EQ(parser.Error(), XmlParser::kErrorEndTagWithoutElement);
    // Ignored, since the error from the stray end tag is already set.
    parser.OnStartTag("r", "");
    EXPECT_EQ(parser.events, (std::vector<std::string>{"error 12"}));

    parser.events.clear();
    parser.Reset();
    parser.OnStartTag("r", "");
    parser.OnStartTag("a", "");
    // The wrong end tag pops a and fails; the leaf text and the end of r that follow give no
    // events.
    parser.OnEndTag("b");
    EXPECT_EQ(parser.Error(), XmlParser::kErrorMismatchedEndTag);
    parser.OnLeafText("c", "t", "");
    parser.OnEndTag("r");
    EXPECT_EQ(parser.events, (std::vector<std::string>{"start r", "start a", "error 11"}));
}

TEST(XmlParserTest, RepeatedDocumentElementIsNotDelivered) {
    RecordingParser parser;
    std::istringstream stream("<r><a><r/></a></r>");
    // The inner r is refused before OnStartElement, so it has no start event, and the end tags
    // after it are ignored.
    EXPECT_FALSE(parser.Load(stream));
    EXPECT_EQ(parser.events, (std::vector<std::string>{"start r", "start a", "error 10"}));
}

}  // namespace
