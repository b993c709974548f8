// Items read back from project-file elements, and save/load round trips.
#include <gtest/gtest.h>

#include <climits>
#include <memory>
#include <string>
#include <vector>

#include "item_helpers.h"
#include "xml_helpers.h"

namespace px {
namespace {

// Loads `xml` (one page-like element) into a new item of its kind.
std::unique_ptr<CItemPage> LoadPage(CUmfrage& survey, const std::string& xml, bool* ok) {
  CXmlDocument document;
  CXmlElement* root = ParseXml(document, xml);
  EXPECT_NE(root, nullptr) << xml;
  if (!root) return nullptr;
  std::unique_ptr<CItemPage> page;
  int kind = ItemKindFromElementName(root->GetName());
  if (kind == kItemTable) page = std::make_unique<CItemTable>(&survey);
  else if (kind == kItemQuestion) page = std::make_unique<CItemQuestion>(&survey);
  else page = std::make_unique<CItemPage>(&survey);
  *ok = page->Xml(root, false);
  return page;
}

// What a loaded page holds, in one line: each child as kind:name:text, then flags.
std::string Children(CItemPage& page) {
  std::string out;
  for (int i = 0; i < page.GetChildCount(); ++i) {
    CItem* child = page.GetItem(i, true);
    out += (i ? " " : "") + std::to_string(child->GetKind()) + ":" + Utf16ToUtf8(child->GetName()) + ":" +
           Utf16ToUtf8(child->GetText()) + (child->IsHidden() ? ":hidden" : "");
  }
  return out;
}

struct LoadCase {
  const char* what;
  const char* xml;
  bool loads;
  const char* children;
};

void ExpectLoad(const LoadCase& c) {
  CUmfrage survey;
  bool ok = false;
  auto page = LoadPage(survey, c.xml, &ok);
  ASSERT_TRUE(page) << c.what;
  EXPECT_EQ(ok, c.loads) << c.what;
  EXPECT_EQ(Children(*page), c.children) << c.what;
}

TEST(ItemXmlLoad, ChildrenOfAQuestion) {
  const LoadCase cases[] = {
      {"every known child in order, query sets the text",
       "<question name=\"F\"><query><![CDATA[ Frage ]]></query><text><![CDATA[ Zeile ]]></text>"
       "<checkbox name=\"c\"/><option/><edit/><img path=\"a.png\"/></question>",
       true, "4::Zeile 5:c: 6:: 7:: 11::a.png"},
      {"media fields keep their kinds",
       "<question><voice/><timer hide=\"1\"/><foto/><video/></question>", true, "9:: 10:::hidden 12:: 13::"},
      {"picture without path and unknown elements are passed over",
       "<question><img/><page/><thisQ><![CDATA[ return 1; ]]></thisQ><bogus/><text/></question>", true, "4::"},
      {"hide with any value hides, even 0", "<question><text hide=\"0\"/></question>", true, "4:::hidden"},
      {"a text page reads its children too", "<page><text><![CDATA[ Hallo ]]></text><img path=\"b.png\"/></page>",
       true, "4::Hallo 11::b.png"},
  };
  for (const LoadCase& c : cases) ExpectLoad(c);
}

TEST(ItemXmlLoad, TableRowsMustHoldExactlyColumnsKnownCells) {
  const LoadCase cases[] = {
      {"two rows of two", "<table col=\"2\" head=\"3\"><tr><text/><text/></tr><tr><text/><option/></tr></table>", true,
       "4:: 4:: 4:: 6::"},
      {"one cell too many", "<table col=\"2\"><tr><text/><text/><text/></tr></table>", false, ""},
      {"a cell of another kind", "<table col=\"2\"><tr><text/><foto/></tr></table>", false, "4::"},
      {"no col attribute", "<table><tr><text/></tr></table>", false, ""},
      {"other elements between rows are passed over", "<table col=\"1\"><bogus/><tr><edit/></tr></table>", true,
       "7::"},
  };
  for (const LoadCase& c : cases) ExpectLoad(c);
}

TEST(ItemXmlLoad, TableGridAndHeaderRepeat) {
  CUmfrage survey;
  bool ok = false;
  auto page = LoadPage(survey, "<table col=\"2\" head=\"3\"><tr><text/><text/></tr><tr><text/><option/></tr></table>",
                       &ok);
  auto* table = static_cast<CItemTable*>(page.get());
  ASSERT_TRUE(ok);
  EXPECT_EQ(table->GetRows(), 2);
  EXPECT_EQ(table->GetColumns(), 2);
  EXPECT_EQ(table->GetHeaderRepeat(), 3);
  EXPECT_NE(table->GetCell(1, 1), nullptr);
  EXPECT_EQ(table->GetKindCount(kItemOption), 1);
}

TEST(ItemXmlLoad, FieldAttributes) {
  CUmfrage survey;
  bool ok = false;
  auto page = LoadPage(survey,
                       "<question><edit num=\"1\" max=\"20\" maxchar=\"2\" duty=\"1\" ax=\"30\"/>"
                       "<edit min=\"5\" max=\"9\"/><checkbox removesel=\"10\" min=\"0\"><text><![CDATA[ x ]]></text>"
                       "<edit id=\"N7\"/></checkbox><checkbox removesel=\"0\"/></question>",
                       &ok);
  ASSERT_TRUE(ok);
  auto* numeric = static_cast<CItemEdit*>(page->GetItem(0, true));
  EXPECT_TRUE(numeric->IsNumeric());
  EXPECT_EQ(numeric->GetMinMax(), std::make_pair(0, 20));
  EXPECT_EQ(numeric->GetMaxChars(), 2);
  EXPECT_TRUE(numeric->GetDuty());
  EXPECT_TRUE(numeric->IsMultiLine());  // "ax" without "ay": 0 rows
  EXPECT_EQ(numeric->GetColumns(), 30);
  EXPECT_EQ(numeric->GetRows(), 0);
  auto* text = static_cast<CItemEdit*>(page->GetItem(1, true));
  EXPECT_EQ(text->GetMinMax(), std::make_pair(0, 0));  // limits only for numeric fields
  auto* box = static_cast<CItemCheckbox*>(page->GetItem(2, true));
  EXPECT_TRUE(box->GetRemoveSelection());
  EXPECT_EQ(box->GetMinMax(), std::make_pair(0, 0));
  EXPECT_EQ(box->GetText(), u"x");
  ASSERT_NE(box->GetEdit(), nullptr);
  EXPECT_EQ(box->GetEdit()->GetId(), u"N7");
  EXPECT_FALSE(static_cast<CItemCheckbox*>(page->GetItem(3, true))->GetRemoveSelection());
}

// Saves `page` under a root, writes and reads the file's bytes, loads a new page.
std::unique_ptr<CItemPage> RoundTrip(CUmfrage& survey, CItemPage& page) {
  CXmlDocument document;
  CXmlElement* root = document.CreateRoot(u"SURVEY");
  EXPECT_TRUE(page.Xml(root, true));
  std::stringstream bytes;
  EXPECT_TRUE(document.Save(bytes));
  CXmlDocument reread;
  EXPECT_TRUE(reread.Load(bytes));
  std::unique_ptr<CItemPage> copy;
  if (page.GetKind() == kItemTable) copy = std::make_unique<CItemTable>(&survey);
  else copy = std::make_unique<CItemQuestion>(&survey);
  EXPECT_TRUE(copy->Xml(reread.GetRoot()->GetChild(0), false));
  return copy;
}

TEST(ItemXmlRoundTrip, PhotoFieldStaysAPhotoFieldAndConditionIsReadBack) {
  CUmfrage survey;
  CItemQuestion* question = AddPage<CItemQuestion>(survey, u"Bild");
  auto* foto = AddChild<CItemEdit>(question, u"Schaufenster");
  foto->ChangeKind(kItemFoto);
  foto->SetId(u"N903");
  auto* edit = AddChild<CItemEdit>(question);
  edit->SetCondition(u"return 1;");
  auto copy = RoundTrip(survey, *question);
  ASSERT_EQ(copy->GetChildCount(), 2);
  EXPECT_EQ(copy->GetItem(0, true)->GetKind(), kItemFoto);
  EXPECT_EQ(copy->GetItem(0, true)->GetId(), u"N903");
  EXPECT_EQ(copy->GetItem(1, true)->GetCondition(), u"return 1;");
}

// Files written before conditions were stored held an input field's
// condition as its text; that text stays unread, as it always was.
TEST(ItemXmlLoad, OldConditionTextIsNotACondition) {
  CXmlDocument document;
  CItemEdit edit(nullptr);
  ASSERT_TRUE(edit.Xml(ParseXml(document, "<edit><![CDATA[ return 1; ]]></edit>"), false));
  EXPECT_EQ(edit.GetCondition(), u"");
}

// The file names a question's target page; read back, the question aims at
// that page again (its own target is a page number, a leaf's an index).
TEST(ItemXmlRoundTrip, JumpTargetsAimAtTheSamePages) {
  CUmfrage survey;
  CItemQuestion* question = AddOptionQuestion(survey, u"Q1", 1);
  for (const char16_t* name : {u"Q2", u"Q3", u"Q4"}) AddPage<CItemPage>(survey, name);
  question->SetNextPageIndex(4);
  question->SetNextScript(u"return 0;");  // keeps the file from adding one
  question->GetItem(0, true)->SetNextPageIndex(1);
  int question_target = question->GetNextIndex();
  auto copy = RoundTrip(survey, *question);
  EXPECT_EQ(copy->GetNextIndex(), question_target);
  EXPECT_EQ(copy->GetItem(0, true)->GetNextIndex(), 1);
}

TEST(ItemXmlRoundTrip, TextSizesComeBackAsWritten) {
  for (int size : {14, 18, 0, -5, 32767, 32768, -32768, 100000, INT_MAX, INT_MIN}) {
    CUmfrage survey;
    CItemQuestion* question = AddPage<CItemQuestion>(survey, u"Q");
    question->SetFontSize(size);
    AddChild<CItemText>(question)->SetFontSize(size);
    AddChild<CItemOption>(question)->SetFontSize(size);
    auto copy = RoundTrip(survey, *question);
    EXPECT_EQ(copy->GetFontSize(), size);
    ASSERT_EQ(copy->GetChildCount(), 2) << size;
    EXPECT_EQ(copy->GetItem(0, true)->GetFontSize(), size);
    EXPECT_EQ(copy->GetItem(1, true)->GetFontSize(), size);
  }
}

TEST(ItemXmlRoundTrip, TableKeepsItsGrid) {
  CUmfrage survey;
  CItemTable* table = AddTable(survey, u"T", 3, 2);
  table->SetHeaderRepeat(2);
  auto copy = RoundTrip(survey, *table);
  auto* loaded = static_cast<CItemTable*>(copy.get());
  EXPECT_EQ(loaded->GetRows(), 3);
  EXPECT_EQ(loaded->GetColumns(), 2);
  EXPECT_EQ(loaded->GetHeaderRepeat(), 2);
  EXPECT_EQ(Children(*loaded), "4:: 4:: 4:: 6:: 4:: 6::");
}

}  // namespace
}  // namespace px
