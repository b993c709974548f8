// The project-file elements items write: which attributes and children appear
// when, and which saves are refused.
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "item_helpers.h"
#include "xml_helpers.h"

namespace px {
namespace {

struct SaveCase {
  const char* what;
  std::function<CItem*(CUmfrage&)> make;  // returns the item to save
  bool saves;
  const char* element;  // as Describe shows it
};

CItem* Child(CUmfrage& survey, std::unique_ptr<CItem> (*make)(CItemPage*)) {
  CItemQuestion* question = AddPage<CItemQuestion>(survey, u"Q1");
  auto child = make(question);
  CItem* raw = child.get();
  question->AppendChild(std::move(child));
  return raw;
}

template <typename T>
std::unique_ptr<CItem> Make(CItemPage* page) { return std::make_unique<T>(page); }

const std::vector<SaveCase>& SaveCases() {
  static const std::vector<SaveCase> cases = {
      {"checkbox with minimum -1 and maximum 0 has neither",
       [](CUmfrage& s) { auto* c = static_cast<CItemCheckbox*>(Child(s, Make<CItemCheckbox>)); c->SetId(u"N1"); c->SetText(u"Brot"); return c; },
       true, "checkbox(id=N1)[text'Brot']"},
      {"checkbox with minimum 0 writes min 0",
       [](CUmfrage& s) { auto* c = static_cast<CItemCheckbox*>(Child(s, Make<CItemCheckbox>)); c->SetMinMax(0, 3); c->SetRemoveSelection(true); return c; },
       true, "checkbox(min=0,max=3,removesel=1)"},
      {"option with its attached field",
       [](CUmfrage& s) {
         auto* o = static_cast<CItemOption*>(Child(s, Make<CItemOption>));
         o->SetText(u"Sonstiges");
         auto edit = std::make_unique<CItemEdit>(o);
         edit->SetId(u"N9");
         edit->SetMaxChars(40);
         o->SetEdit(std::move(edit));
         return o;
       },
       true, "option[text'Sonstiges' edit(id=N9,maxchar=40)]"},
      {"numeric field with minimum 0 writes no min",
       [](CUmfrage& s) { auto* e = static_cast<CItemEdit*>(Child(s, Make<CItemEdit>)); e->SetNumeric(true); e->SetMinMax(0, 20); e->SetDuty(true); return e; },
       true, "edit(num=1,max=20,duty=1)"},
      {"text field keeps min and max to itself",
       [](CUmfrage& s) { auto* e = static_cast<CItemEdit*>(Child(s, Make<CItemEdit>)); e->SetMinMax(1, 20); e->SetArea(40, 4); return e; },
       true, "edit(ax=40,ay=4)"},
      {"photo field is named after its kind",
       [](CUmfrage& s) { auto* e = static_cast<CItemEdit*>(Child(s, Make<CItemEdit>)); e->ChangeKind(kItemFoto); e->SetName(u"Schaufenster"); return e; },
       true, "foto(name=Schaufenster)"},
      {"condition on an input field is an attribute",
       [](CUmfrage& s) { auto* e = Child(s, Make<CItemEdit>); e->SetCondition(u"return 1;"); e->SetHidden(true); return e; },
       true, "edit(condition=return 1;,hide=1)"},
      {"text line: id and condition are attributes, the text its content",
       [](CUmfrage& s) { auto* t = Child(s, Make<CItemText>); t->SetId(u"N5"); t->SetText(u"Hallo"); t->SetCondition(u"return 0;"); return t; },
       true, "text(id=N5,condition=return 0;)'Hallo'"},
      {"condition on an option with a text",
       [](CUmfrage& s) { auto* o = Child(s, Make<CItemOption>); o->SetText(u"ja"); o->SetCondition(u"return 1;"); return o; },
       true, "option(condition=return 1;)[text'ja']"},
      {"a condition holding a double quote is refused",
       [](CUmfrage& s) { auto* e = Child(s, Make<CItemEdit>); e->SetCondition(u"return \"1\";"); return e; },
       false, ""},
      {"a text line kept with the answers, in a page's text size",
       [](CUmfrage& s) { auto* t = Child(s, Make<CItemText>); t->SetSaved(true); t->SetFontSize(18); return t; },
       true, "text(saved=1,fontsize=18)"},
      {"an option kept from saving",
       [](CUmfrage& s) { auto* o = Child(s, Make<CItemOption>); o->SetSaved(false); return o; },
       true, "option(saved=0)"},
      {"name holding a double quote is refused",
       [](CUmfrage& s) { auto* t = Child(s, Make<CItemText>); t->SetName(u"a\"b"); return t; },
       false, ""},
      {"a jump beyond every page keeps its number, the largest int too",
       [](CUmfrage& s) { auto* o = Child(s, Make<CItemOption>); o->SetNextPageIndex(2147483647); return o; },
       true, "option(nextnr=2147483647)"},
      {"picture writes its path",
       [](CUmfrage& s) {
         CItemQuestion* q = AddPage<CItemQuestion>(s, u"Q1");
         q->AppendChild(std::make_unique<CItemImage>(q, u"laden.png"));
         return q->GetItem(0, true);
       },
       true, "img(common=1,path=laden.png)"},
  };
  return cases;
}

TEST(ItemXmlSave, ElementsAndRefusals) {
  for (const SaveCase& c : SaveCases()) {
    CUmfrage survey;
    CItem* item = c.make(survey);
    CXmlDocument document;
    CXmlElement* parent = document.CreateRoot(u"parent");
    EXPECT_EQ(item->Xml(parent, true), c.saves) << c.what;
    if (c.saves) {
      EXPECT_EQ(Describe(parent->GetChild(0)), c.element) << c.what;
    }
  }
}

TEST(ItemXmlSave, PageWritesItsPartInOrder) {
  CUmfrage survey;
  CItemPage* page = AddPage<CItemPage>(survey, u"Start");
  page->SetText(u"Willkommen");
  page->SetHidden(true);
  page->SetNoBack(true);
  page->SetReset(true);
  page->SetRandomRows(true, -1);
  page->AddRandomBlocks(u"B1, B2,End");
  page->SetThisScript(u"return 1;");
  page->SetPrintScript(u"return 2;");
  AddChild<CItemText>(page)->SetText(u"Zeile");
  CXmlDocument document;
  CXmlElement* parent = document.CreateRoot(u"SURVEY");
  ASSERT_TRUE(page->Xml(parent, true));
  EXPECT_EQ(Describe(parent->GetChild(0)),
            "page(id=NStart,name=Start,hide=1,rndrows=-1,noback=1,reset=1)[query'Willkommen' rndblocks[B1 B2 End] "
            "thisQ'return 1;' print'return 2;' text'Zeile']");
}

TEST(ItemXmlSave, EmptyHeadingIsStillWritten) {
  CUmfrage survey;
  CItemQuestion* question = AddPage<CItemQuestion>(survey, u"Q1");
  CXmlDocument document;
  CXmlElement* parent = document.CreateRoot(u"SURVEY");
  ASSERT_TRUE(question->Xml(parent, true));
  EXPECT_EQ(Describe(parent->GetChild(0)), "question(id=NQ1,name=Q1)[query]");
}

// A question's own target is a page number (NEXTQ). The file names that page
// and keeps the number; readers that know jumps only as next scripts get a
// script returning that page's number, marked as generated. The question
// itself keeps no script: one would override the jumps of its options.
TEST(ItemXmlSave, QuestionJumpIsWrittenWithAGeneratedNextScript) {
  CUmfrage survey;
  CItemQuestion* question = AddOptionQuestion(survey, u"Q1", 2);
  for (const char16_t* name : {u"Q2", u"Q3", u"Q4"}) AddPage<CItemPage>(survey, name);
  question->SetNextPageIndex(3);
  ASSERT_EQ(question->GetNextIndex(), 2);  // index of page 3
  CXmlDocument document;
  CXmlElement* parent = document.CreateRoot(u"SURVEY");
  ASSERT_TRUE(question->Xml(parent, true));
  const CXmlElement* element = parent->GetChild(0);
  EXPECT_EQ(Utf16ToUtf8(element->FindAttribute(u"nextQ")->GetValue()), "Q3");
  EXPECT_EQ(Utf16ToUtf8(element->FindAttribute(u"nextnr")->GetValue()), "3");
  EXPECT_EQ(Describe(element->FindChild(u"nextQ")), "nextQ(generated=1)'return GetPageNr( 'Q3');'");
  EXPECT_EQ(question->GetNextScript(), u"");  // saving leaves the item as it is

  CItemQuestion reread(&survey);
  ASSERT_TRUE(reread.Xml(const_cast<CXmlElement*>(element), false));
  EXPECT_EQ(reread.GetNextScript(), u"");
  EXPECT_EQ(reread.GetStoredNextIndex(), 3);
}

TEST(ItemXmlSave, OptionJumpNamesThePageAtItsIndex) {
  CUmfrage survey;
  CItemQuestion* question = AddOptionQuestion(survey, u"Q1", 1);
  for (const char16_t* name : {u"Q2", u"Q3"}) AddPage<CItemPage>(survey, name);
  question->GetItem(0, true)->SetNextPageIndex(2);
  CXmlDocument document;
  CXmlElement* parent = document.CreateRoot(u"SURVEY");
  ASSERT_TRUE(question->GetItem(0, true)->Xml(parent, true));
  EXPECT_EQ(Describe(parent->GetChild(0)), "option(nextQ=Q3,nextnr=2)");
}

}  // namespace
}  // namespace px
