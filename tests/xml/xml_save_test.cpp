#include <sstream>

#include <gtest/gtest.h>

#include "platform/text.h"
#include "xml/xml_document.h"
#include "xml_test_util.h"

namespace px {
namespace {

std::string Saved(const CXmlDocument& document) {
  std::ostringstream stream;
  EXPECT_TRUE(document.Save(stream));
  return stream.str();
}

// A tree with every feature the writer knows: attributes in order, duplicates,
// texts with markup and line breaks, empty elements with and without attributes.
void BuildSurvey(CXmlDocument& document) {
  CXmlElement* root = document.CreateRoot(u"Parlomind");
  root->AddAttribute(u"version", u"1.0");
  CXmlElement* survey = root->AddChild(u"SURVEY");
  survey->AddAttribute(u"COMPANY_ID", 7);
  survey->AddAttribute(u"SURVEY_ID", 0);
  survey->AddAttribute(u"name", u"Kunden <2024> & M\u00fcller \u20ac \u4E2D");
  CXmlElement* page = survey->AddChild(u"page");
  page->AddAttribute(u"name", u"p1");
  page->AddAttribute(u"name", u"duplicate");
  page->AddChild(u"text")->SetText(u"Willkommen!\r\n<b>Bitte</b> antworten Sie: a > b = c / d");
  page->AddChild(u"empty");
  CXmlElement* question = survey->AddChild(u"question");
  question->AddAttribute(u"hide", 1);
  question->AddChild(u"script")->SetText(u"IF(A1=2;\"x\";'y')");
  survey->AddChild(u"table")->AddChild(u"row")->AddChild(u"cell");
}

TEST(XmlSave, WritesOneLinePerElementInUtf16WithMark) {
  CXmlDocument document;
  CXmlElement* root = document.CreateRoot(u"r");
  root->AddAttribute(u"a", 1);
  root->AddChild(u"c")->SetText(u"x");
  root->AddChild(u"d");
  std::u16string expected = u"\uFEFF<r a=\"1\">\n <c><![CDATA[ x ]]></c>\n <d/>\n</r>\n";
  EXPECT_EQ(Saved(document), EncodeXml(expected, XmlBytes::kWide));
}

TEST(XmlSave, ElementWithAttributesOnlyIsOneLine) {
  CXmlDocument document;
  CXmlElement* root = document.CreateRoot(u"skin");
  root->AddAttribute(u"a", u"x y");
  root->AddAttribute(u"b", u"<&>");
  EXPECT_EQ(Saved(document), EncodeXml(u"\uFEFF<skin a=\"x y\" b=\"<&>\"/>\n", XmlBytes::kWide));
}

TEST(XmlSave, WritesTheMarkOncePerSaveEvenAfterExistingData) {
  CXmlDocument document;
  document.CreateRoot(u"r")->AddChild(u"c");
  std::ostringstream stream;
  stream << "old";
  ASSERT_TRUE(document.Save(stream));
  ASSERT_TRUE(document.Save(stream));
  std::string once = EncodeXml(u"\uFEFF<r>\n <c/>\n</r>\n", XmlBytes::kWide);
  EXPECT_EQ(stream.str(), "old" + once + once);
}

TEST(XmlSave, WithoutRootWritesNothing) {
  CXmlDocument document;
  std::ostringstream stream;
  EXPECT_FALSE(document.Save(stream));
  EXPECT_EQ(stream.str(), "");
}

TEST(XmlSave, AFailingStreamMakesSaveFail) {
  CXmlDocument document;
  BuildSurvey(document);
  std::ostringstream stream;
  stream.setstate(std::ios::badbit);
  EXPECT_FALSE(document.Save(stream));
}

TEST(XmlSave, SavedTreeReadsBackEqualThroughBothLoads) {
  CXmlDocument original;
  BuildSurvey(original);
  std::string bytes = Saved(original);
  std::string without_mark = bytes.substr(2);
  for (XmlPath path : {XmlPath::kStream, XmlPath::kFile}) {
    for (const std::string* input : {&bytes, &without_mark}) {
      CXmlDocument copy;
      ASSERT_TRUE(LoadXmlBytes(copy, *input, path));
      EXPECT_EQ(DescribeXml(copy.GetRoot()), DescribeXml(original.GetRoot()));
      EXPECT_EQ(Saved(copy), bytes);
    }
  }
}

TEST(XmlSave, ATextHoldingTheCdataEndIsWrittenUnchangedAndDoesNotReadBack) {
  CXmlDocument original;
  original.CreateRoot(u"r")->AddChild(u"c")->SetText(u"a]]>b");
  std::string bytes = Saved(original);
  EXPECT_NE(bytes.find(EncodeXml(u"<![CDATA[ a]]>b ]]>", XmlBytes::kWide)), std::string::npos);
  CXmlDocument copy;
  std::istringstream stream(bytes);
  copy.Load(stream);
  EXPECT_NE(DescribeXml(copy.GetRoot()), DescribeXml(original.GetRoot()));
}

}  // namespace
}  // namespace px
