/*
 * Tests XmlNode on its own: child order, numbers stored as decimal text, ownership on AppendChild,
 * removal by name, path lookup and attribute access. ChildNames flattens the names of the direct
 * children, so a whole child list can be compared in one expectation.
 */
#include "xml/xml_node.h"

#include <gtest/gtest.h>

#include <climits>

namespace {

std::vector<std::string> ChildNames(const XmlNode& node) {
    std::vector<std::string> names;
    for (const auto& child : node.Children()) names.push_back(child->Name());
    return names;
}

TEST(XmlNodeTest, AddChildAppendsInOrderAndStoresNumbersAsDecimalText) {
    XmlNode root("r", "");
    XmlNode* text = root.AddChild("a", "one");
    XmlNode* number = root.AddChild("b", -42);
    // INT32_MIN covers the far end of the int overload: the text keeps the minus sign and all ten
    // digits.
    XmlNode* lowest = root.AddChild("c", INT32_MIN);

    EXPECT_EQ(ChildNames(root), (std::vector<std::string>{"a", "b", "c"}));
    EXPECT_EQ(text->Value(), "one");
    EXPECT_EQ(number->Value(), "-42");
    EXPECT_EQ(lowest->Value(), "-2147483648");
}

TEST(XmlNodeTest, AppendChildTakesOwnershipAndIgnoresNull) {
    XmlNode root("r", "");
    EXPECT_EQ(root.AppendChild(nullptr), nullptr);
    auto node = std::make_unique<XmlNode>("a", "1");
    XmlNode* raw = node.get();
    // The returned pointer is the very object that was moved in, so callers may keep raw pointers
    // into the tree.
    EXPECT_EQ(root.AppendChild(std::move(node)), raw);
    ASSERT_EQ(root.Children().size(), 1u);
    EXPECT_EQ(root.Children()[0].get(), raw);
}

TEST(XmlNodeTest, RemoveChildrenMatchesCaseSensitivelyAndEmptyNameRemovesAll) {
    XmlNode root("r", "");
    root.AddChild("a", "1");
    root.AddChild("A", "2");
    root.AddChild("b", "3");
    root.AddChild("a", "4");

    // Both "a" children go, "A" stays, and the remaining children keep their order.
    root.RemoveChildren("a");
    EXPECT_EQ(ChildNames(root), (std::vector<std::string>{"A", "b"}));
    root.RemoveChildren("");
    EXPECT_TRUE(root.Children().empty());
}

TEST(XmlNodeTest, FindChildFollowsPathPartsAndTakesFirstMatch) {
    XmlNode root("r", "");
    XmlNode* firstA = root.AddChild("a", "first");
    root.AddChild("a", "second")->AddChild("c", "in second");
    firstA->AddChild("b", "")->AddChild("c", "deep");

    EXPECT_EQ(root.FindChild("a"), firstA);
    // Passes through the first "a" and its "b"; the default is returned only when a part is
    // missing.
    EXPECT_EQ(root.GetChildValue("a/b/c", "none"), "deep");
    // Only the first "a" is followed, so the "c" below the second one is not found.
    EXPECT_EQ(root.FindChild("a/c"), nullptr);
    EXPECT_EQ(root.FindChild(""), nullptr);
    // The search starts at the children, so the node's own name is no match.
    EXPECT_EQ(root.FindChild("r"), nullptr);
    // A trailing slash leaves an empty last part, and no child has an empty name.
    EXPECT_EQ(root.FindChild("a/"), nullptr);
    EXPECT_EQ(root.GetChildValue("missing", "fallback"), "fallback");
}

TEST(XmlNodeTest, AttributesAreReplacedAndMissingOnesCreatedEmpty) {
    XmlNode node("n", "");
    node.SetAttribute("k", "1");
    node.SetAttribute("k", "2");
    EXPECT_EQ(node.GetAttribute("k"), "2");
    // GetAttribute inserts a missing key, which is why the count below is two.
    EXPECT_EQ(node.GetAttribute("other"), "");
    EXPECT_EQ(node.Attributes().size(), 2u);
}

}  // namespace
