/*
 * Tests writing XmlNode and XmlDocument as text and reading that text back. WriteText and
 * WriteNode check that Write reports success and return the produced text, so each test compares
 * exact strings: the declaration, indentation, empty elements, attribute order and spacing, and
 * characters left unescaped. The round-trip tests show what a written tree keeps after Load and
 * what it loses, namely attributes and a value beside children.
 */
#include <gtest/gtest.h>

#include <sstream>

#include "xml/xml_document.h"

namespace {

std::string WriteText(const XmlDocument& document) {
    std::ostringstream stream;
    EXPECT_TRUE(document.Write(stream));
    return stream.str();
}

std::string WriteNode(const XmlNode& node, std::int32_t depth) {
    std::ostringstream stream;
    EXPECT_TRUE(node.Write(stream, depth));
    return stream.str();
}

TEST(XmlWriterTest, WritesTheDocumentOneElementPerLine) {
    XmlDocument document("iso-8859-1");
    XmlNode* root = document.SetRoot(std::make_unique<XmlNode>("r", ""));
    root->AddChild("a", 1);
    // An empty value with no children is written as a self-closing tag.
    root->AddChild("b", "");
    EXPECT_EQ(WriteText(document),
              "<?xml version=\"1.0\" encoding=\"iso-8859-1\"?>\n"
              "<r>\n"
              "    <a>1</a>\n"
              "    <b/>\n"
              "</r>\n");
}

// Write returns true for a document without a root, and the stream stays empty.
TEST(XmlWriterTest, DocumentWithoutRootWritesNothing) {
    XmlDocument document("iso-8859-1");
    EXPECT_EQ(WriteText(document), "");
}

TEST(XmlWriterTest, EmptyEncodingIsLeftOutOfTheDeclaration) {
    XmlDocument document;
    document.SetRoot(std::make_unique<XmlNode>("r", "v"));
    EXPECT_EQ(WriteText(document), "<?xml version=\"1.0\"?>\n<r>v</r>\n");
}

TEST(XmlWriterTest, ValueOfNodeWithChildrenGoesOnItsOwnLineBeforeThem) {
    XmlNode node("n", "text");
    node.AddChild("c", "")->AddChild("d", "4");
    // Depth 1 indents n by four spaces; its value and child go one level deeper, at eight.
    EXPECT_EQ(WriteNode(node, 1),
              "    <n>\n"
              "        text\n"
              "        <c>\n"
              "            <d>4</d>\n"
              "        </c>\n"
              "    </n>\n");
}

TEST(XmlWriterTest, AttributesAreWrittenInByteOrderWithTheirTrailingSpaces) {
    XmlNode node("n", "");
    node.SetAttribute("\xe9t\xe9", "4");
    node.SetAttribute("b", "3");
    node.SetAttribute("a", "2");
    node.SetAttribute("B", "1");
    // Keys come out in byte order: 'B' before 'a' and 'b', and the key whose first byte is 0xE9
    // last; each value gets two spaces before its closing quote.
    EXPECT_EQ(WriteNode(node, 0), "<n B=\"1  \" a=\"2  \" b=\"3  \" \xe9t\xe9=\"4  \"/>\n");
}

TEST(XmlWriterTest, CharactersAreWrittenUnchanged) {
    XmlNode node("n", "a<b & c\xe4");
    EXPECT_EQ(WriteNode(node, 0), "<n>a<b & c\xe4</n>\n");

    // Read back, the "<" makes the value look like child markup, so it does not survive.
    XmlDocument document;
    document.SetRoot(std::make_unique<XmlNode>("r", ""))->AddChild("n", "a<b");
    std::istringstream stream(WriteText(document));
    XmlDocument reread;
    EXPECT_TRUE(reread.Load(stream));
    ASSERT_NE(reread.FindNode("r/n"), nullptr);
    // The node still exists after reading, but its value comes back empty.
    EXPECT_EQ(reread.GetValue("r/n", "none"), "");
}

TEST(XmlWriterTest, WrittenTreeReadsBackTheSame) {
    XmlDocument document("iso-8859-1");
    XmlNode* root = document.SetRoot(std::make_unique<XmlNode>("test_modes", ""));
    root->AddChild("m_keyVisual", "")->AddChild("m_isOn", 1);
    XmlNode* teaser = root->AddChild("m_teaser", "");
    teaser->AddChild("m_isOn", 0);
    // The & survives the round trip because the writer does not escape it and the reader keeps
    // entities as written.
    teaser->AddChild("m_string", "www.example.org/t?a=1&b=2");
    root->AddChild("empty", "");
    const std::string written = WriteText(document);

    std::istringstream stream(written);
    XmlDocument reread("iso-8859-1");
    ASSERT_TRUE(reread.Load(stream));
    EXPECT_EQ(reread.GetValue("test_modes/m_keyVisual/m_isOn", ""), "1");
    EXPECT_EQ(reread.GetValue("test_modes/m_teaser/m_string", ""), "www.example.org/t?a=1&b=2");
    // Writing the reread tree gives the same text byte for byte.
    EXPECT_EQ(WriteText(reread), written);
}

// The reader drops attributes and text beside child elements, so these are written only.
TEST(XmlWriterTest, AttributesAndValuesBesideChildrenDoNotSurviveARoundTrip) {
    XmlDocument document;
    XmlNode* root = document.SetRoot(std::make_unique<XmlNode>("r", "head"));
    root->SetAttribute("k", "v");
    root->AddChild("a", "1");
    std::istringstream stream(WriteText(document));
    XmlDocument reread;
    ASSERT_TRUE(reread.Load(stream));
    ASSERT_NE(reread.Root(), nullptr);
    EXPECT_TRUE(reread.Root()->Attributes().empty());
    // The value "head", written on its own line beside child a, comes back empty.
    EXPECT_EQ(reread.Root()->Value(), "");
    EXPECT_EQ(reread.GetValue("r/a", ""), "1");
}

}  // namespace
