// The page layout on a 240×320 screen at 96 dpi: positions, labels,
// separators, table grids with repeated headers, pictures, media buttons.
#include <QImage>
#include <QScrollBar>
#include <QStyle>
#include <QTest>
#include <QTemporaryDir>
#include <gtest/gtest.h>

#include "ui/button_html.h"
#include "ui/edit_my.h"
#include "ui/image_wnd.h"
#include "ui/qt_rect.h"
#include "ui/static_html.h"
#include "ui/view_fixture.h"

namespace px {
namespace {

// Builds small surveys in the fixture's document, has the view lay them out and compares the
// resulting control rectangles with expected pixels. A test adds a page and its items to doc_,
// creates a TestFrame and calls Start; the random-row test sets the document and updates the view
// itself. Results are then read from the view's entries, which pair an item with its control, and
// from its separators, the bottom edges where lines are drawn. Rect has exclusive right and bottom
// edges, so a box from 5 to 20 is 15 wide and a neighbour may start at 20.
class LayoutTest : public ViewTestBase {
 protected:
  // The item must have a control on the page: FindEntryByItem gives null for one that was left
  // out, and the result is dereferenced here unchecked.
  Rect Geometry(TestFrame& frame, const CItem* item) {
    return FromQRect(frame.view.FindEntryByItem(item)->control->geometry());
  }
  // The usable width: the screen less a vertical scroll bar.
  int PageWidth(TestFrame& frame) { return 240 - frame.view.style()->pixelMetric(QStyle::PM_ScrollBarExtent); }
};

TEST_F(LayoutTest, QuestionStacksHeaderItemsChoicesLabelsAndFields) {
  CItemPage* page = doc_.AddPage(u"Wie oft?");
  auto* intro = AddChild<CItemText>(page, u"Bitte wählen");
  auto* often = AddChild<CItemOption>(page, u"oft");
  CItemEdit* note = Attach(often);
  auto* rarely = AddChild<CItemOption>(page, u"selten");
  TestFrame frame;
  Start(frame);
  // Entries stand in creation order: header, text, box of "oft", its label, its field, box of
  // "selten", its label. The page header is therefore entry 0.
  const Rect header = FromQRect(frame.view.entries()[0].control->geometry());
  EXPECT_EQ(header.left, 5);
  EXPECT_EQ(header.top, 5);
  // The layout runs 2 pixels past the usable width and then keeps a margin of 5. With a scroll bar
  // of 14 this gives 240 - 14 + 2 - 5 = 223.
  EXPECT_EQ(header.right, PageWidth(frame) + 2 - 5);
  const Rect text = Geometry(frame, intro);
  // The gap under the page header is 10, twice the gap of 5 between the rows that follow.
  EXPECT_EQ(text.top, header.bottom + 10);
  const Rect box = Geometry(frame, often);
  EXPECT_EQ(box.top, text.bottom + 5);
  EXPECT_EQ(box.width(), 15);
  EXPECT_EQ(box.height(), 15);
  // The view makes the label itself as an extra item whose parent is the option, so the test has
  // no pointer to it and takes it by position, right after its box.
  const CPXView::Entry& label = frame.view.entries()[3];
  EXPECT_EQ(label.item->GetParent(), often);
  EXPECT_FALSE(label.item->IsSaved());
  EXPECT_EQ(label.item->GetFontSize(), often->GetFontSize() + 4);
  // The buddy link ties the label to its button, so it must point to the box of the same option.
  EXPECT_EQ(static_cast<CStaticHTML*>(label.control)->buddy(), frame.view.FindEntryByItem(often)->control);
  const Rect label_rect = FromQRect(label.control->geometry());
  EXPECT_EQ(label_rect.left, box.right + 5);
  const Rect field = Geometry(frame, note);
  // The field is indented 5 further than the label above it: a box ending at 20 puts the label at
  // 25 and the field at 30.
  EXPECT_EQ(field.left, box.right + 10);
  EXPECT_EQ(field.top, label_rect.bottom + 5);
  EXPECT_EQ(Geometry(frame, rarely).top, field.bottom + 5);
  // Lines under the field of "oft" (moved there from its label); none under the last row.
  EXPECT_EQ(frame.view.separators().values(), std::vector<int>{field.bottom});
}

TEST_F(LayoutTest, ItemsBeforeTheFirstChoiceGetNoLineAndTheLastRowNone) {
  CItemPage* page = doc_.AddPage(u"Frage");
  AddChild<CItemText>(page, u"eins");
  AddChild<CItemText>(page, u"zwei");
  AddChild<CItemCheckbox>(page, u"a");
  auto* after = AddChild<CItemText>(page, u"drei");
  AddChild<CItemCheckbox>(page, u"b");
  TestFrame frame;
  Start(frame);
  const std::vector<int>& lines = frame.view.separators().values();
  ASSERT_EQ(lines.size(), 2u);  // under "a" and under "drei"
  // The lines are listed from top to bottom, so index 1 is the one under "drei". A text that
  // follows a choice gets a line, unlike the two before it.
  EXPECT_EQ(lines[1], Geometry(frame, after).bottom);
}

TEST_F(LayoutTest, HiddenAndImageNameChildrenGetNoControl) {
  CItemPage* page = doc_.AddPage(u"Frage");
  AddChild<CItemCheckbox>(page, u"weg")->SetHidden(true);
  AddChild<CItemImageName>(page, u"bild");
  auto* kept = AddChild<CItemCheckbox>(page, u"da");
  TestFrame frame;
  Start(frame);
  // The three entries are the header, the box of "da" and its label; a skipped child leaves no
  // empty place behind.
  ASSERT_EQ(frame.view.entries().size(), 3u);
  EXPECT_EQ(frame.view.entries()[1].item, kept);
}

TEST_F(LayoutTest, TextPageShowsOnlyItsHeader) {
  // The page type is named explicitly here: a plain CItemPage lays out none of its children,
  // unlike the pages the other tests get from AddPage without a type.
  CItemPage* page = doc_.AddPage<CItemPage>(u"Danke");
  AddChild<CItemText>(page, u"nicht gezeigt");
  TestFrame frame;
  Start(frame);
  EXPECT_EQ(frame.view.entries().size(), 1u);
  EXPECT_TRUE(frame.view.separators().empty());
}

TEST_F(LayoutTest, ScrollExtentCoversAllRows) {
  CItemPage* page = doc_.AddPage(u"Lang");
  CItem* last = nullptr;
  // A choice row is at least 27 high with a gap of 5, so 30 rows need about 960 pixels, far more
  // than the 320 of the screen.
  for (int i = 0; i < 30; ++i) last = AddChild<CItemCheckbox>(page, u"Antwort");
  TestFrame frame;
  Start(frame);
  const int bottom = Geometry(frame, last).bottom;
  EXPECT_GE(frame.view.canvas()->height(), bottom);
  EXPECT_GT(frame.view.verticalScrollBar()->maximum(), 0);
  EXPECT_EQ(frame.view.verticalScrollBar()->singleStep(), 20);
}

// A table of `data_rows` rows under a header, two answer columns.
CItemTable* AddTable(FakeDocument& doc, int data_rows) {
  auto* table = doc.AddPage<CItemTable>(u"Bewertung");
  // One row more than the data rows, for the header. Cells are numbered row by row from 0, so with
  // three columns 0 to 2 are the header, 3 is the label of data row 1, and 4 and 5 are its
  // answers.
  table->SetGrid(data_rows + 1, 3);
  AddChild<CItemText>(table, u"");
  AddChild<CItemText>(table, u"gut");
  AddChild<CItemText>(table, u"schlecht");
  for (int r = 1; r <= data_rows; ++r) {
    AddChild<CItemText>(table, u"Marke");
    AddChild<CItemOption>(table, u"");
    AddChild<CItemOption>(table, u"");
  }
  return table;
}

TEST_F(LayoutTest, TableColumnsShareTheWidthAndEveryRowIsOneRadioGroup) {
  CItemTable* table = AddTable(doc_, 2);
  ASSERT_TRUE(table->RaiseColumnWidth(40));  // a width the survey gives is kept as it is
  TestFrame frame;
  Start(frame);
  // Read after the layout, so the checks below use the width the table has once it is shown.
  const int w = table->GetColumnWidth();
  const Rect first_label = Geometry(frame, table->GetItem(3, true));
  const Rect good = Geometry(frame, table->GetItem(4, true));
  const Rect bad = Geometry(frame, table->GetItem(5, true));
  // Both margins of 5 come off: 226 + 2 - 10 = 218. The label column takes what the answers leave;
  // were w 40, it would be 138 wide, with "gut" starting at 143 and "schlecht" at 183.
  const int usable = PageWidth(frame) + 2 - 10;
  EXPECT_EQ(first_label.width(), usable - 2 * w);
  EXPECT_EQ(good.left, 5 + usable - 2 * w);
  EXPECT_EQ(bad.left, good.left + w);
  auto* row1 = ControlOf<CButtonHTML>(frame, table->GetItem(4, true));
  auto* row2 = ControlOf<CButtonHTML>(frame, table->GetItem(7, true));
  // Both clicks fall in the same column. If the rows shared one radio group, the second click
  // would clear the first.
  row1->click();
  row2->click();
  EXPECT_TRUE(row1->isChecked());
  EXPECT_TRUE(row2->isChecked());
  EXPECT_EQ(frame.view.separators().values().size(), 2u);  // under the header and row 1
}

TEST_F(LayoutTest, TableHeaderOpensEveryBlockOfFourRows) {
  CItemTable* table = AddTable(doc_, 10);
  // The count includes the header, so a block is one header and three data rows. Ten data rows
  // make blocks of 3, 3, 3 and 1, hence four headers and 14 rows in all.
  table->SetHeaderRepeat(4);
  TestFrame frame;
  Start(frame);
  CItem* header_cell = table->GetItem(1, true);
  std::vector<int> header_tops;
  std::vector<int> row_tops;
  // A repeated header cell has one entry for each repetition, all with the same item, so the
  // entries are scanned instead of asking FindEntryByItem for a single one.
  for (const CPXView::Entry& e : frame.view.entries()) {
    if (e.item == header_cell) header_tops.push_back(e.control->y());
  }
  // Cell r * 3 is the label of data row r, and row_tops counts from 0: row_tops[3] belongs to data
  // row 4, the first of the second block.
  for (int r = 1; r <= 10; ++r) row_tops.push_back(Geometry(frame, table->GetItem(r * 3, true)).top);
  // Headers stand before data rows 1, 4, 7 and 10, never after the last.
  ASSERT_EQ(header_tops.size(), 4u);
  EXPECT_LT(header_tops[0], row_tops[0]);
  EXPECT_LT(header_tops[1], row_tops[3]);
  EXPECT_GT(header_tops[1], row_tops[2]);
  EXPECT_LT(header_tops[2], row_tops[6]);
  EXPECT_GT(header_tops[2], row_tops[5]);
  EXPECT_LT(header_tops[3], row_tops[9]);
  EXPECT_GT(header_tops[3], row_tops[8]);
  EXPECT_EQ(frame.view.separators().values().size(), 13u);  // 14 rows shown, none under the last
}

TEST_F(LayoutTest, TableRowWithHiddenCellEndsThere) {
  CItemTable* table = AddTable(doc_, 1);
  table->GetItem(4, true)->SetHidden(true);
  TestFrame frame;
  Start(frame);
  EXPECT_NE(frame.view.FindEntryByItem(table->GetItem(3, true)), nullptr);
  EXPECT_EQ(frame.view.FindEntryByItem(table->GetItem(4, true)), nullptr);
  // Cell 5 is not hidden itself, but it comes after the hidden cell in its row and is dropped with
  // it.
  EXPECT_EQ(frame.view.FindEntryByItem(table->GetItem(5, true)), nullptr);
}

TEST_F(LayoutTest, ARowLedByACheckboxHasAThumbHighLabelAndAThumbHighRowOfCellsUnderIt) {
  auto* table = doc_.AddPage<CItemTable>(u"Marken");
  table->SetGrid(2, 3);
  for (const char16_t* header : {u"", u"ja", u"nein"}) AddChild<CItemText>(table, header);
  auto* brand = AddChild<CItemCheckbox>(table, u"Marke");
  AddChild<CItemOption>(table, u"");
  AddChild<CItemOption>(table, u"");
  TestFrame frame;
  Start(frame);
  const Rect box = Geometry(frame, brand);
  Rect label;
  // The checkbox's label is made by the view and is no cell of the table, so it is found through
  // its parent.
  for (const CPXView::Entry& e : frame.view.entries()) {
    if (e.item->GetParent() == brand) label = FromQRect(e.control->geometry());
  }
  EXPECT_EQ(label.top, box.top);
  EXPECT_EQ(label.height(), 27);
  const Rect yes = Geometry(frame, table->GetItem(4, true));
  // The label takes a line of its own, and the answer cells start 5 below it instead of beside it.
  EXPECT_EQ(yes.top, label.bottom + 5);
  EXPECT_EQ(yes.height(), 27);
}

CItemImage* AddImage(CItemPage* page, const std::u16string& file) {
  auto image = std::make_unique<CItemImage>(page, file);
  // Taken before the move: the page owns the image afterwards and the unique_ptr is empty. The
  // pointer is valid as long as the page keeps its child.
  CItemImage* raw = image.get();
  page->AppendChild(std::move(image));
  return raw;
}

TEST_F(LayoutTest, PictureWiderThanThePageShrinksAndANarrowerOneKeepsItsSize) {
  QTemporaryDir dir;
  ASSERT_TRUE(QDir(dir.path()).mkdir(QStringLiteral("Shop")));
  QImage(400, 300, QImage::Format_RGB32).save(dir.filePath(QStringLiteral("Shop/logo.png")));
  QImage(100, 50, QImage::Format_RGB32).save(dir.filePath(QStringLiteral("Shop/small.png")));
  // The pictures are found in the folder beside the survey file that has its name without the
  // extension: Shop.csv goes with Shop/.
  doc_.path = dir.filePath(QStringLiteral("Shop.csv")).toStdU16String();
  CItemPage* page = doc_.AddPage(u"Bild");
  auto* wide = AddImage(page, u"logo.png");
  auto* small = AddImage(page, u"small.png");
  auto* missing = AddImage(page, u"fehlt.png");
  TestFrame frame;
  Start(frame);
  const Rect big = Geometry(frame, wide);
  const int area = PageWidth(frame) + 2 - 10;
  EXPECT_EQ(big.width(), area);
  // The height keeps the proportions and is cut to whole pixels: an area of 218 gives 218 / 400 *
  // 300 = 163.5, so 163.
  EXPECT_EQ(big.height(), static_cast<int>(static_cast<double>(area) / 400 * 300));
  // A narrower picture keeps its own size rather than being stretched flat.
  EXPECT_EQ(Geometry(frame, small).width(), 100);
  EXPECT_EQ(Geometry(frame, small).height(), 50);
  // A picture whose file does not exist still gets its control, but with no height.
  EXPECT_EQ(Geometry(frame, missing).height(), 0);
  EXPECT_TRUE(ControlOf<CImageWnd>(frame, wide)->has_picture());
}

TEST_F(LayoutTest, MediaButtonsHaveFixedIdsAndAMinimumSize) {
  CItemPage* page = doc_.AddPage(u"Fotos");
  auto* first = AddChild<CItemEdit>(page, u"");
  first->ChangeKind(kItemFoto);
  auto* second = AddChild<CItemEdit>(page, u"");
  second->ChangeKind(kItemFoto);
  TestFrame frame;
  Start(frame);
  auto* a = ControlOf<CButtonHTML>(frame, first);
  auto* b = ControlOf<CButtonHTML>(frame, second);
  ASSERT_TRUE(a && b);
  // Both photo buttons carry the same id, so the id alone does not tell which item a button
  // belongs to.
  EXPECT_EQ(a->control_id(), 2030);
  EXPECT_EQ(b->control_id(), 2030);
  EXPECT_GE(a->width(), 200);
  EXPECT_GE(a->height(), 27) << "s(25) is less than a thumb";
  // QRect::bottom() is the last row inside the button, so 1 is added to reach the edge below it
  // before the gap of 5.
  EXPECT_EQ(b->y(), a->geometry().bottom() + 1 + 5) << "the next control starts under the whole button";
}

TEST_F(LayoutTest, EveryChoiceRowIsAThumbHighWhateverItsFont) {
  CItemPage* page = doc_.AddPage(u"Schriften");
  std::vector<CItem*> choices;
  for (int font : {2, 8, 40}) {
    choices.push_back(AddChild<CItemOption>(page, u"Antwort"));
    choices.back()->SetFontSize(font);
  }
  TestFrame frame;
  Start(frame);
  for (size_t i = 0; i < choices.size(); ++i) {
    const Rect box = Geometry(frame, choices[i]);
    // After the header at 0, each choice adds its box and then its label: choice i has its box at
    // 2 * i + 1 and its label at 2 * i + 2.
    const CPXView::Entry& label = frame.view.entries()[2 * i + 2];
    ASSERT_EQ(label.item->GetParent(), choices[i]);
    auto* text = static_cast<CStaticHTML*>(label.control);
    const Rect row = FromQRect(text->geometry());
    EXPECT_EQ(row.top, box.top);
    // 27 is a lower bound, not a fixed height: a text that needs more makes its row taller, and
    // the next choice moves down with it.
    EXPECT_EQ(row.height(), std::max(27, text->CalcWindowRect().height())) << "font " << choices[i]->GetFontSize();
    if (i + 1 < choices.size()) {
      EXPECT_EQ(Geometry(frame, choices[i + 1]).top, row.bottom + 5);
    }
  }
}

TEST_F(LayoutTest, ATableCellsButtonSpansItsCellAndAnAnswerRowIsAThumbHigh) {
  CItemTable* table = AddTable(doc_, 2);
  TestFrame frame;
  Start(frame);
  const Rect header = Geometry(frame, table->GetItem(1, true));
  const Rect label = Geometry(frame, table->GetItem(3, true));
  const Rect good = Geometry(frame, table->GetItem(4, true));
  const Rect bad = Geometry(frame, table->GetItem(5, true));
  EXPECT_LT(header.height(), 27) << "a row of texts keeps its height";
  EXPECT_EQ(label.top, header.bottom + 5);
  // The button fills its whole cell, from the end of the label column to the right edge of the
  // header cell above, and not just the 15 pixels of a box on a question page.
  EXPECT_EQ(good, (Rect{label.right, label.top, header.right, label.top + 27}));
  EXPECT_EQ(bad.left, good.right);
  EXPECT_EQ(bad.height(), 27);
  EXPECT_EQ(Geometry(frame, table->GetItem(6, true)).top, good.bottom + 5);
  // A click in the cell's far corner, away from the drawn circle, takes it.
  auto* far = ControlOf<CButtonHTML>(frame, table->GetItem(5, true));
  QTest::mouseClick(far, Qt::LeftButton, {}, QPoint(far->width() - 2, far->height() - 2));
  EXPECT_TRUE(far->isChecked());
}

TEST_F(LayoutTest, RandomRowsFollowTheSeededGeneratorAndKeepFixedChildren) {
  CItemPage* page = doc_.AddPage(u"Zufall");
  std::vector<CItem*> children;
  for (int i = 0; i < 6; ++i) children.push_back(AddChild<CItemCheckbox>(page, u"x"));
  page->SetRandomRows(true, -1);
  TestFrame frame;
  frame.view.SetDocument(&doc_);
  // The seed is set directly before the update, which is why this test does not go through Start.
  std::srand(7);
  frame.view.OnUpdate();
  int bottom_most = -1;
  CItem* last = nullptr;
  for (CItem* c : children) {
    // Looks for the child placed lowest on the page. Starting at -1 lets the first child count
    // whatever its position, so last is set after the loop.
    if (Geometry(frame, c).top > bottom_most) bottom_most = Geometry(frame, c).top, last = c;
  }
  EXPECT_EQ(last, children.back());
}

}  // namespace
}  // namespace px
