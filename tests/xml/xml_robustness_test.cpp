// Inputs of every shape end in a result: no crash, no hang, no unbounded recursion.
#include <random>
#include <sstream>

#include <gtest/gtest.h>

#include "platform/text.h"
#include "xml/xml_document.h"
#include "xml_test_util.h"

namespace px {
namespace {

const char16_t kProject[] =
    u"<Parlomind version=\"1.0\">\n"
    u" <SURVEY COMPANY_ID=\"7\" SURVEY_ID=\"42\" name=\"Befragung\">\n"
    u"  <page name=\"p1\" next=\"IF(A1=2;3;4)\">\n"
    u"   <text><![CDATA[ Willkommen! <b>Bitte</b> ]]></text>\n"
    u"   <option id=\"A1\" value=1/>\n"
    u"   <note>plain text</note>\n"
    u"  </page>\n"
    u" </SURVEY>\n"
    u"</Parlomind>\n";

TEST(XmlRobustness, EveryTruncationOfAValidFileFailsUntilTheRootIsClosed) {
  std::u16string text = kProject;
  size_t root_end = text.rfind(u'>') + 1;  // characters up to the root's closing ">"
  for (XmlBytes form : {XmlBytes::kWideWithMark, XmlBytes::kAnsi}) {
    std::string bytes = EncodeXml(text, form);
    size_t mark = form == XmlBytes::kWideWithMark ? 2 : 0;
    size_t unit = form == XmlBytes::kAnsi ? 1 : 2;
    for (XmlPath path : {XmlPath::kStream, XmlPath::kFile}) {
      for (size_t length = 0; length <= bytes.size(); ++length) {
        CXmlDocument document;
        bool complete = length >= mark + unit * root_end;
        EXPECT_EQ(LoadXmlBytes(document, bytes.substr(0, length), path), complete)
            << "length " << length << " via " << XmlInput{path, form}.Name();
      }
    }
  }
}

// Random inputs built from the pieces the grammar reacts to, and plain random bytes.
TEST(XmlRobustness, RandomInputsEndInAResult) {
  const std::u16string pieces[] = {
      u"<", u">", u"/", u"=", u"\"", u" ", u"\r\n", u"\t", u"a", u"bc", u"!", u"?", u"<a>", u"</a>", u"/>",
      u"</", u"<![CDATA[ ", u"]]>", u"x=\"1\"", u"y=2", u"\"\"", u"<!--", u"-->", u"&lt;", u"\u00e4", u"\uFEFF",
  };
  std::mt19937 random(20261216);
  int loaded = 0;
  for (int round = 0; round < 20000; ++round) {
    std::string bytes;
    if (round % 3 == 0) {
      size_t length = random() % 64;
      for (size_t i = 0; i < length; ++i) bytes.push_back(static_cast<char>(random() & 0xFF));
    } else {
      std::u16string text = u"<r>";
      size_t count = random() % 40;
      for (size_t i = 0; i < count; ++i) text += pieces[random() % std::size(pieces)];
      bytes = EncodeXml(text, static_cast<XmlBytes>(random() % 3));
    }
    CXmlDocument document;
    std::istringstream stream(bytes);
    if (document.Load(stream)) ++loaded;
    // Whatever was read is a consistent tree that can be written.
    if (document.GetRoot() != nullptr) {
      std::ostringstream out;
      EXPECT_TRUE(document.Save(out));
    }
  }
  EXPECT_GT(loaded, 0);  // the pieces do form valid documents now and then
}

TEST(XmlRobustness, DeepNestingCostsNoStack) {
  const int depth = 100000;
  std::u16string text;
  for (int i = 0; i < depth; ++i) text += u"<a>";
  std::u16string closed = text;
  for (int i = 0; i < depth; ++i) closed += u"</a>";
  CXmlDocument document;
  ASSERT_TRUE(LoadXml(document, closed, {XmlPath::kStream, XmlBytes::kWideWithMark}));
  int levels = 1;
  for (const CXmlElement* e = document.GetRoot(); e->GetChildCount() > 0; e = e->GetChild(0)) ++levels;
  EXPECT_EQ(levels, depth);
  EXPECT_FALSE(LoadXml(document, text, {XmlPath::kStream, XmlBytes::kWideWithMark}));
}

// A text, CDATA body or quoted value must be complete within the buffer's
// lookahead: about 600 characters through Load, more through LoadFile.
TEST(XmlRobustness, LongConstructsLoadWithinTheLookaheadAndFailBeyondIt) {
  const std::u16string forms[] = {u"<t>%s</t>", u"<t><![CDATA[ %s ]]></t>", u"<t v=\"%s\"/>"};
  for (const std::u16string& form : forms) {
    for (size_t lead = 0; lead < 1500; lead += 97) {
      std::u16string lead_in;
      for (size_t i = 0; i < lead / 10; ++i) lead_in += u"<e a=b/>\r\n";
      auto document_with = [&](size_t length) {
        std::u16string element = form;
        element.replace(element.find(u"%s"), 2, std::u16string(length, u'x'));
        return u"<r>" + lead_in + element + u"</r>";
      };
      for (const XmlInput& input : AllXmlInputs()) {
        CXmlDocument document;
        EXPECT_TRUE(LoadXml(document, document_with(590), input)) << Utf16ToUtf8(form) << " " << lead;
        EXPECT_FALSE(LoadXml(document, document_with(2500), input)) << Utf16ToUtf8(form) << " " << lead;
      }
    }
  }
}

}  // namespace
}  // namespace px
