#include "xml/xml_element.h"

#include <climits>
#include <utility>

#include <gtest/gtest.h>

#include "platform/text.h"
#include "xml/xml_document.h"

namespace px {
namespace {

TEST(XmlElement, AddAttributeStripsQuotesAndRefusesQuotesInside) {
  struct Case {
    std::u16string text;
    bool accepted;
    const char16_t* stored;  // null: nothing stored
  };
  const Case cases[] = {
      {u"1", true, u"1"},
      {u"a b", true, u"a b"},
      {u"\"quoted\"", true, u"quoted"},
      {u"", true, nullptr},
      {u"\"\"", true, nullptr},          // quotes around nothing: still no empty value
      {u"a\"b", false, nullptr},
      {u"\"a\"b\"", false, nullptr},
      {u"\"open", false, nullptr},
      {u"\"", false, nullptr},
      {u"<>&/=", true, u"<>&/="},
  };
  for (const Case& c : cases) {
    CXmlDocument document;
    CXmlElement* element = document.CreateRoot(u"e");
    EXPECT_EQ(element->AddAttribute(u"n", c.text), c.accepted) << Utf16ToUtf8(c.text);
    const CNameValue* attribute = element->FindAttribute(u"n");
    if (c.stored == nullptr) {
      EXPECT_EQ(element->GetAttributeCount(), 0) << Utf16ToUtf8(c.text);
    } else {
      ASSERT_NE(attribute, nullptr) << Utf16ToUtf8(c.text);
      EXPECT_EQ(attribute->GetValue(), c.stored);
    }
  }
}

TEST(XmlElement, IntegerAttributesAreDecimalEvenForZero) {
  CXmlDocument document;
  CXmlElement* element = document.CreateRoot(u"e");
  EXPECT_TRUE(element->AddAttribute(u"zero", 0));
  EXPECT_TRUE(element->AddAttribute(u"neg", -12));
  EXPECT_EQ(element->FindAttribute(u"zero")->GetValue(), u"0");
  EXPECT_EQ(element->FindAttribute(u"neg")->GetValue(), u"-12");
}

TEST(XmlElement, IntegerAttributesKeepEveryDigitUpToTheLimits) {
  const std::pair<int, std::u16string> cases[] = {
      {7, u"7"}, {1000000, u"1000000"}, {INT_MAX, u"2147483647"}, {INT_MIN, u"-2147483648"}};
  for (const auto& [value, text] : cases) {
    CXmlDocument document;
    CXmlElement* element = document.CreateRoot(u"e");
    EXPECT_TRUE(element->AddAttribute(u"n", value));
    EXPECT_EQ(element->FindAttribute(u"n")->GetValue(), text) << value;
  }
}

TEST(XmlElement, DuplicateAttributesAreKeptAndTheFirstIsFound) {
  CXmlDocument document;
  CXmlElement* element = document.CreateRoot(u"e");
  element->AddAttribute(u"n", u"first");
  element->AddAttribute(u"n", u"second");
  EXPECT_EQ(element->GetAttributeCount(), 2);
  EXPECT_EQ(element->FindAttribute(u"n")->GetValue(), u"first");
  EXPECT_EQ(element->FindAttribute(u"N"), nullptr);  // names are case-sensitive
  EXPECT_EQ(element->GetAttribute(1)->GetValue(), u"second");
  EXPECT_EQ(element->GetAttribute(2), nullptr);
}

TEST(XmlElement, ChildrenAreFoundByIndexAndExactName) {
  CXmlDocument document;
  CXmlElement* root = document.CreateRoot(u"r");
  CXmlElement* first = root->AddChild(u"page");
  CXmlElement* second = root->AddChild(u"page");
  EXPECT_EQ(root->GetChildCount(), 2);
  EXPECT_EQ(root->GetChild(0), first);
  EXPECT_EQ(root->GetChild(1), second);
  EXPECT_EQ(root->GetChild(-1), nullptr);
  EXPECT_EQ(root->GetChild(2), nullptr);
  EXPECT_EQ(root->FindChild(u"page"), first);
  EXPECT_EQ(root->FindChild(u"Page"), nullptr);
  EXPECT_EQ(first->GetParent(), root);
  EXPECT_EQ(root->GetParent(), nullptr);
}

TEST(XmlElement, HoldsChildrenOrTextNeverBoth) {
  CXmlDocument document;
  CXmlElement* with_text = document.CreateRoot(u"r")->AddChild(u"t");
  EXPECT_TRUE(with_text->SetText(u" \t\r\n x y \u00A0\u3000"));
  EXPECT_EQ(with_text->GetText(), u"x y");
  EXPECT_EQ(with_text->AddChild(u"c"), nullptr);
  EXPECT_EQ(with_text->GetChildCount(), 0);

  CXmlElement* with_child = document.GetRoot()->AddChild(u"p");
  ASSERT_NE(with_child->AddChild(u"c"), nullptr);
  EXPECT_FALSE(with_child->SetText(u"x"));
  EXPECT_EQ(with_child->GetText(), u"");

  // Blank text leaves the element free to take children.
  CXmlElement* blank = document.GetRoot()->AddChild(u"b");
  EXPECT_TRUE(blank->SetText(u"   "));
  EXPECT_NE(blank->AddChild(u"c"), nullptr);
}

TEST(XmlElement, CreateRootDiscardsTheOldTree) {
  CXmlDocument document;
  document.CreateRoot(u"old")->AddChild(u"c");
  CXmlElement* root = document.CreateRoot(u"new");
  EXPECT_EQ(document.GetRoot(), root);
  EXPECT_EQ(root->GetName(), u"new");
  EXPECT_EQ(root->GetChildCount(), 0);
  EXPECT_EQ(root->GetText(), u"");
}

TEST(XmlElement, AVeryDeepTreeIsDestroyedWithoutRecursion) {
  CXmlDocument document;
  CXmlElement* element = document.CreateRoot(u"r");
  for (int i = 0; i < 300000; ++i) element = element->AddChild(u"c");
  document.CreateRoot(u"other");  // frees the 300000-deep tree
  EXPECT_EQ(document.GetRoot()->GetName(), u"other");
}

}  // namespace
}  // namespace px
