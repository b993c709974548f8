// Loading with a sink that takes the children of one element as they end:
// the same inputs load and fail, at the same line, and the sink sees the
// children the whole tree would hold.
#include <algorithm>
#include <filesystem>
#include <fstream>
#include <random>
#include <sstream>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "platform/text.h"
#include "xml/xml_document.h"
#include "xml_test_util.h"

namespace px {
namespace {

// Streams the first child of the root with the given name, as the project
// file check streams "SURVEY".
class Collector : public XmlChildSink {
 public:
  explicit Collector(std::u16string name) : name_(std::move(name)) {}
  bool Streams(const CXmlElement& element) override {
    const CXmlElement* root = element.GetParent();
    return root && !root->GetParent() && root->FindChild(name_) == &element;
  }
  void Take(CXmlElement& child) override { taken.push_back(DescribeXml(&child)); }
  std::vector<std::string> taken;

 private:
  std::u16string name_;
};

void ExpectStreamedAsWhole(const std::string& bytes, const std::string& what, const std::u16string& name = u"s") {
  std::istringstream whole_in(bytes);
  CXmlDocument whole;
  const Status read = whole.Load(whole_in);
  std::istringstream streamed_in(bytes);
  CXmlDocument streamed;
  Collector collector(name);
  const Status streamed_read = streamed.Load(streamed_in, &collector);
  ASSERT_EQ(streamed_read.ok(), read.ok()) << what;
  EXPECT_EQ(streamed_read.line(), read.line()) << what;
  if (!read.ok()) return;
  std::vector<std::string> children;
  const CXmlElement* element = whole.GetRoot()->FindChild(name);
  for (int i = 0; element && i < element->GetChildCount(); ++i) children.push_back(DescribeXml(element->GetChild(i)));
  EXPECT_EQ(collector.taken, children) << what;
  EXPECT_EQ(whole.GetRoot()->GetChildCount(), streamed.GetRoot()->GetChildCount()) << what;
}

TEST(XmlStream, TheStreamedElementStillCountsAsHavingChildren) {
  const char16_t* cases[] = {
      u"<r><s><a x=\"1\"><b>t</b></a><c/></s></r>",
      u"<r><s><a/>text after a child</s></r>",            // refused as without a sink
      u"<r><s><a/><![CDATA[ dropped ]]></s></r>",         // the text is dropped either way
      u"<r><s><a/><![CDATA[ dropped ]]><b/></s></r>",     // and a child may follow it
      u"<r><s>text</s></r>",
      u"<r><s>text<a/></s></r>",                          // a child after text
      u"<r><s/><s><a/></s></r>",                          // only the first "s" is streamed
      u"<r><t><s><a/></s></t><s><b/>x</s></r>",           // nor an "s" deeper down
      u"<r>\n<s>\n <a/>\n <b\n/>\n</s>\n</r>",
      u"<r><s><a/><b/></s>",                              // the root never ends
      u"<r><s><a><b/></a>",
  };
  for (const char16_t* text : cases) {
    for (XmlBytes form : {XmlBytes::kWideWithMark, XmlBytes::kAnsi}) {
      ExpectStreamedAsWhole(EncodeXml(text, form), Utf16ToUtf8(text));
    }
  }
}

TEST(XmlStream, RandomInputsAndTheCorporaLoadAsWithoutASink) {
  const std::u16string pieces[] = {
      u"<", u">", u"/", u"=", u"\"", u" ", u"\n", u"a", u"s", u"!", u"<a>", u"</a>", u"<s>", u"</s>", u"/>",
      u"</", u"<![CDATA[ ", u"]]>", u"x=\"1\"", u"y=2", u"<b/>", u"text",
  };
  std::mt19937 random(20270102);
  for (int round = 0; round < 20000; ++round) {
    std::u16string text = u"<r><s>";
    const size_t count = random() % 40;
    for (size_t i = 0; i < count; ++i) text += pieces[random() % std::size(pieces)];
    ExpectStreamedAsWhole(EncodeXml(text, static_cast<XmlBytes>(random() % 3)), Utf16ToUtf8(text));
  }
  for (const char* corpus : {"xml_document", "project_file", "skin"}) {
    for (const auto& entry : std::filesystem::directory_iterator(std::string(PX_SOURCE_DIR) + "/tests/fuzz/corpus/" +
                                                                  corpus)) {
      std::ifstream in(entry.path(), std::ios::binary);
      std::string bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
      for (const char16_t* name : {u"s", u"SURVEY", u"a"}) ExpectStreamedAsWhole(bytes, entry.path().string(), name);
    }
  }
}

// Counts what it is handed; a deep child is let go without recursion.
class Counter : public XmlChildSink {
 public:
  bool Streams(const CXmlElement& element) override { return element.GetName() == u"s"; }
  void Take(CXmlElement& child) override {
    int levels = 1;
    for (const CXmlElement* e = &child; e->GetChildCount() > 0; e = e->GetChild(0)) ++levels;
    deepest = std::max(deepest, levels);
    ++taken;
  }
  int taken = 0;
  int deepest = 0;
};

TEST(XmlStream, ADeepChildOfTheStreamedElementCostsNoStack) {
  const int depth = 200000;
  std::u16string text = u"<r><s><a/>";
  for (int i = 0; i < depth; ++i) text += u"<a>";
  for (int i = 0; i < depth; ++i) text += u"</a>";
  text += u"<b/></s></r>";
  std::istringstream in(EncodeXml(text, XmlBytes::kWideWithMark));
  CXmlDocument document;
  Counter counter;
  ASSERT_TRUE(document.Load(in, &counter));
  EXPECT_EQ(counter.taken, 3);
  EXPECT_EQ(counter.deepest, depth);
  EXPECT_EQ(document.GetRoot()->GetChild(0)->GetChildCount(), 0);
}

}  // namespace
}  // namespace px
