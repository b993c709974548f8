#include <filesystem>
#include <fstream>
#include <sstream>

#include <gtest/gtest.h>

#include "platform/files.h"
#include "platform/text.h"
#include "xml/xml_document.h"
#include "xml_test_util.h"

namespace px {
namespace {

using namespace std::string_literals;

struct LoadCase {
  const char16_t* input;
  const char* tree;  // DescribeXml of the root after a successful load
};

TEST(XmlLoad, ReadsTheSubsetThroughEveryPathAndEncoding) {
  const LoadCase cases[] = {
      {u"<a/>", "a"},
      {u"<a></a>", "a"},
      {u" \r\n\t<a />", "a"},
      {u"<a>  x  </a>", "a'x'"},
      {u"<a><![CDATA[ x ]]></a>", "a'x'"},
      {u"<a><![CDATA[   x y\r\n ]]></a>", "a'x y'"},
      {u"<a><![CDATA[ <b>5 > 3</b> ]]></a>", "a'<b>5 > 3</b>'"},
      {u"<a>&lt;&#65;</a>", "a'&lt;&#65;'"},
      {u"<a>x > y = z / w</a>", "a'x > y = z / w'"},
      {u"<a>\r\n  line 1\r\n  line 2\r\n</a>", "a'line 1\r\n  line 2'"},
      {u"<a b=\"1\" c=\"x y\"/>", "a(b=1,c=x y)"},
      {u"<a b=1 c = \"2\" d= 3>x</a>", "a(b=1,c=2,d=3)'x'"},
      {u"<a b=\"1\" b=\"2\"/>", "a(b=1,b=2)"},
      {u"<a b=\"<&>/=\"/>", "a(b=<&>/=)"},
      {u"<r a=\"1\">\n <c><![CDATA[ x ]]></c>\n <d/>\n</r>\n", "r(a=1)[c'x' d]"},
      {u"<r><p><q><s/></q></p><t>x</t></r>", "r[p[q[s]] t'x']"},
      {u"<a></a>trailing garbage <<", "a"},
      {u"<a><b></c></x>", "a[b]"},              // closing names are not compared
      {u"<a></ >", "a"},
      {u"<a><b/><![CDATA[ x ]]></a>", "a[b]"},   // CDATA after children is dropped
      {u"<a><![CDATA[ x ]]><![CDATA[ y ]]></a>", "a'y'"},
      {u"<a b=\"\" c=\"1\"/>", "a(c=1)"},        // an empty quoted value stores nothing
      {u"<a b=/>", "a"},
      {u"<a b=\"M\u00fcller \u20ac\">Stra\u00dfe</a>", "a(b=M\xC3\xBCller \xE2\x82\xAC)'Stra\xC3\x9F" "e'"},
  };
  for (const LoadCase& c : cases) {
    for (const XmlInput& input : AllXmlInputs()) {
      CXmlDocument document;
      EXPECT_TRUE(LoadXml(document, c.input, input)) << Utf16ToUtf8(c.input) << " via " << input.Name();
      EXPECT_EQ(DescribeXml(document.GetRoot()), c.tree) << Utf16ToUtf8(c.input) << " via " << input.Name();
    }
  }
}

TEST(XmlLoad, RefusesEachFormatError) {
  const char16_t* cases[] = {
      // no "<" first, or "<!" in front of the root
      u"a/>", u"x<a/>", u"<!DOCTYPE a><a/>", u"<!-- c --><a/>", u"< !x><a/>",
      // a declaration is read as an element "?xml" that cannot be closed
      u"<?xml version=\"1.0\"?><a/>",
      // a missing "=" after an attribute name
      u"<a b/>", u"<a b \"1\"/>", u"<a b>x</a>",
      // attribute values that AddAttribute refuses
      u"<a b=x\"y/>", u"<a b=\"x\"\"y/>",
      // text with no "<" after it
      u"<a>text",
      // text after a child, a child after text
      u"<a><b/>x</a>", u"<a>x<b/></a>", u"<a><![CDATA[ x ]]><b/></a>",
      // empty CDATA bodies, CDATA without the blank, comments and other "!"
      u"<a><![CDATA[ ]]></a>", u"<a><![CDATA[]]></a>", u"<a><![CDATA[x]]></a>", u"<a><![CDATA[ x </a>",
      u"<a><!-- c --></a>", u"<a><!x></a>", u"<a><!></a>",
      // "<" inside a tag
      u"<a <b/>", u"<a b=<c/>", u"<a b=\"1\"<c/>",
      // input ending in the middle of an element
      u"", u" \r\n ", u"<", u"<a", u"<a ", u"<a/", u"<a>", u"<a b", u"<a b=", u"<a b=\"1\"", u"<a b=\"1",
      u"<a><b/>", u"<a></", u"<a></a", u"<a>x</a", u"<a><b>", u"<a><![CDATA[ x ]]>",
  };
  for (const char16_t* c : cases) {
    for (const XmlInput& input : AllXmlInputs()) {
      CXmlDocument document;
      EXPECT_FALSE(LoadXml(document, c, input)) << Utf16ToUtf8(c) << " via " << input.Name();
    }
  }
}

TEST(XmlLoad, FailsWithoutInputOrFile) {
  CXmlDocument document;
  document.CreateRoot(u"old");
  EXPECT_FALSE(document.LoadFile(XmlTestFile("does_not_exist.xml")));
  EXPECT_EQ(document.GetRoot(), nullptr);  // the old tree is gone
  EXPECT_FALSE(document.LoadFile(testing::TempDir()));  // a folder
  std::istringstream empty;
  EXPECT_FALSE(document.Load(empty));
  EXPECT_FALSE(LoadXmlBytes(document, "", XmlPath::kFile));
}

// A survey author with a broken project or skin file is told where it broke.
TEST(XmlLoad, FailureNamesTheFileAndTheLineWhereReadingStopped) {
  const std::filesystem::path path = std::filesystem::path(testing::TempDir()) / "broken_at_line_3.xml";
  std::ofstream(path, std::ios::binary) << "<root>\r\n <a x=\"1\"/>\r\n <b>text<b>\r\n</root>\r\n";
  CXmlDocument document;
  const Status status = document.LoadFile(path);
  EXPECT_FALSE(status);
  EXPECT_EQ(status.file(), TextFromPath(path));
  EXPECT_EQ(status.line(), 3);
  std::ifstream in(path, std::ios::binary);
  EXPECT_EQ(document.Load(in).line(), 3);
  EXPECT_EQ(document.LoadFile(testing::TempDir()).what(), u"it is a folder");
}

TEST(XmlLoad, DetectsTheEncodingFromTheFirstBytes) {
  struct Case {
    std::string bytes;
    bool via_stream;
    bool via_file;
  };
  const Case cases[] = {
      {"<a/>", true, true},
      {"<\0a\0/\0>\0"s, true, true},
      {"\xFF\xFE<\0a\0/\0>\0"s, true, true},
      // A stream takes any leading FF for a byte-order mark; a file needs FF FE.
      {"\xFF\xFF<\0a\0/\0>\0"s, true, false},
      // One byte too many of UTF-16 is ignored.
      {"<\0a\0/\0>\0\x01"s, true, true},
      {"\xEF\xBB\xBF<a/>", false, false},  // a UTF-8 mark is no blank
  };
  for (const Case& c : cases) {
    CXmlDocument document;
    EXPECT_EQ(LoadXmlBytes(document, c.bytes, XmlPath::kStream), c.via_stream) << c.bytes;
    EXPECT_EQ(LoadXmlBytes(document, c.bytes, XmlPath::kFile), c.via_file) << c.bytes;
  }
}

TEST(XmlLoad, LoadReadsFromTheStreamsCurrentPosition) {
  std::istringstream stream("header<a b=\"1\"/>");
  stream.seekg(6);
  CXmlDocument document;
  ASSERT_TRUE(document.Load(stream));
  EXPECT_EQ(DescribeXml(document.GetRoot()), "a(b=1)");
}

TEST(XmlLoad, FixtureFilesLoad) {
  struct Case {
    const char* file;
    const char* tree;
  };
  const Case cases[] = {
      {"project_utf16_mark.px",
       "Parlomind(version=1.0)[SURVEY(COMPANY_ID=7,SURVEY_ID=42,name=Kundenbefragung \xC3\xBC)"
       "[page(name=p1)[text'Willkommen! <b>Bitte</b> antworten Sie.']]]"},
      {"project_utf16.px", "Parlomind(version=1.0)[SURVEY(COMPANY_ID=7,SURVEY_ID=42)]"},
      {"ansi_umlauts.xml", "skin[color(slot=0,text=000000,back=FFFFFF) name'Gr\xC3\xBCn']"},
  };
  for (const Case& c : cases) {
    std::string path = std::string(PX_TEST_DATA_DIR) + "/xml/" + c.file;
    CXmlDocument from_file;
    ASSERT_TRUE(from_file.LoadFile(path)) << c.file;
    EXPECT_EQ(DescribeXml(from_file.GetRoot()), c.tree) << c.file;
    std::ifstream stream(path, std::ios::binary);
    CXmlDocument from_stream;
    ASSERT_TRUE(from_stream.Load(stream)) << c.file;
    EXPECT_EQ(DescribeXml(from_stream.GetRoot()), c.tree) << c.file;
  }
}

}  // namespace
}  // namespace px
