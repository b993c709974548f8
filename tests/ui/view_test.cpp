// The main view: when pages are built and left, the one-second guard,
// Cancel, the detail display and the exchange between controls and items.
#include <gtest/gtest.h>

#include "device/settings_keys.h"
#include "platform/message.h"
#include "ui/button_html.h"
#include "ui/edit_my.h"
#include "ui/static_html.h"
#include "ui/system_sound.h"
#include "ui/view_fixture.h"
#include "testing/message_recorder.h"
#include "testing/modal_windows.h"

namespace px {
namespace {

class ViewTest : public ViewTestBase {
 protected:
  ViewTest() {
    AddChild<CItemText>(doc_.AddPage(u"Willkommen", u"intro"), u"Hallo");
    AddChild<CItemOption>(doc_.AddPage(u"Frage"), u"Ja");
    doc_.AddPage<CItemPage>(u"Ende");
  }
};

TEST_F(ViewTest, FirstPageIsLaidOutWithItsHeaderAndStatusText) {
  TestFrame frame;
  Start(frame);
  EXPECT_EQ(frame.view.shown_page(), doc_.pages[0].get());
  ASSERT_EQ(frame.view.entries().size(), 2u);
  EXPECT_EQ(static_cast<CStaticHTML*>(frame.view.entries()[0].control)->display_text(), u"Willkommen");
  EXPECT_EQ(frame.view.status_bar()->GetWindowText(), u"Side: 1 von 3");
  EXPECT_EQ(frame.view.navigation_bar()->button(kCommandNext)->display_text(), u"Next");
  DeliverPosted();
  EXPECT_EQ(frame.commands, std::vector<int>{kCommandFullScreen});
}

TEST_F(ViewTest, NextActsAtMostOnceWithinTheFirstSecond) {
  TestFrame frame;
  frame.view.SetDocument(&doc_);
  frame.view.OnUpdate();
  frame.view.OnCommand(kCommandNext);  // same second as the page was shown
  EXPECT_EQ(doc_.next_calls, 0);
  Tick();
  frame.view.OnCommand(kCommandNext);
  frame.view.OnCommand(kCommandNext);
  EXPECT_EQ(doc_.next_calls, 1);
  EXPECT_EQ(frame.view.shown_page(), doc_.pages[1].get());
  Tick(60);
  frame.view.OnCommand(kCommandNext);
  EXPECT_EQ(doc_.next_calls, 2);
}

TEST_F(ViewTest, RefreshingThePageOnScreenDoesNotRebuildIt) {
  TestFrame frame;
  Start(frame);
  QWidget* header = frame.view.entries()[0].control;
  frame.view.OnUpdate();
  EXPECT_EQ(frame.view.entries()[0].control, header);
  EXPECT_EQ(frame.laid_out.size(), 1u);
}

TEST_F(ViewTest, BackOnTheFirstPageLeavesThePage) {
  TestFrame frame;
  Start(frame);
  frame.view.OnCommand(kCommandBack);
  EXPECT_EQ(frame.view.shown_page(), doc_.pages[0].get());
  EXPECT_TRUE(frame.view.navigation_bar()->isEnabled());
  frame.view.OnCommand(kCommandNext);
  Tick();
  frame.view.OnCommand(kCommandBack);
  EXPECT_EQ(frame.view.shown_page(), doc_.pages[0].get());
}

// Records the sounds the view plays instead of playing them.
class SoundRecorder {
 public:
  SoundRecorder() { SetSoundPlayer([this](SystemSound s) { played.push_back(s); }); }
  ~SoundRecorder() { SetSoundPlayer(nullptr); }
  std::vector<SystemSound> played;
};

TEST_F(ViewTest, NextAndASuccessfulBackSoundAndARefusedBackSoundsTheError) {
  SoundRecorder sounds;
  TestFrame frame;
  Start(frame);
  frame.view.OnCommand(kCommandNext);
  EXPECT_EQ(sounds.played, std::vector<SystemSound>{SystemSound::kDefault});
  Tick();
  frame.view.OnCommand(kCommandBack);
  EXPECT_EQ(frame.view.shown_page(), doc_.pages[0].get());
  EXPECT_EQ(sounds.played, (std::vector<SystemSound>{SystemSound::kDefault, SystemSound::kDefault}));
  Tick();
  frame.view.OnCommand(kCommandBack);  // nothing before the first page
  EXPECT_EQ(sounds.played.back(), SystemSound::kError);
  // A tap in the guard second still sounds, as the press is heard before it is weighed.
  frame.view.OnCommand(kCommandNext);
  frame.view.OnCommand(kCommandNext);
  EXPECT_EQ(sounds.played.size(), 5u);
  EXPECT_EQ(sounds.played.back(), SystemSound::kDefault);
}

TEST_F(ViewTest, RefusedNextKeepsThePageAndItsControls) {
  TestFrame frame;
  Start(frame);
  QWidget* header = frame.view.entries()[0].control;
  doc_.refuse_next = true;
  frame.view.OnCommand(kCommandNext);
  EXPECT_EQ(frame.view.entries()[0].control, header);
  EXPECT_TRUE(frame.view.navigation_bar()->isEnabled());
  DeliverPosted();
  EXPECT_EQ(frame.finished, 0);
}

TEST_F(ViewTest, NextOnTheLastPageEndsTheSurveyOnce) {
  TestFrame frame;
  Start(frame);
  for (int i = 0; i < 3; ++i) {
    frame.view.OnCommand(kCommandNext);
    Tick();
  }
  EXPECT_TRUE(frame.view.entries().empty());
  EXPECT_EQ(frame.view.shown_page(), nullptr);
  EXPECT_EQ(frame.finished, 0);  // posted, not sent
  DeliverPosted();
  EXPECT_EQ(frame.finished, 1);
  EXPECT_EQ(frame.laid_out.size(), 3u);
}

TEST_F(ViewTest, CancelAnsweredNoChangesNothingAndYesEndsWithoutNext) {
  TestFrame frame;
  Start(frame);
  MessageRecorder messages;
  messages.QueueAnswer(MessageResult::kNo);
  frame.view.OnCommand(kCommandCancel);
  EXPECT_EQ(frame.view.shown_page(), doc_.pages[0].get());
  messages.QueueAnswer(MessageResult::kYes);
  frame.view.OnCommand(kCommandCancel);
  EXPECT_TRUE(frame.view.entries().empty());
  DeliverPosted();
  EXPECT_EQ(frame.finished, 1);
  EXPECT_EQ(doc_.next_calls, 0);
  ASSERT_EQ(messages.messages().size(), 2u);
  EXPECT_EQ(messages.lines()[0], "[Cancel?] Cancel?");
  EXPECT_EQ(messages.messages()[0].buttons, MessageButtons::kYesNo);
}

TEST_F(ViewTest, DetailDisplayAddsTheNameAndThePositionMarkerOnce) {
  TestFrame frame;
  Start(frame);
  doc_.position = true;
  frame.view.OnCommand(kCommandShowDetails);
  EXPECT_EQ(frame.view.status_bar()->GetWindowText(), u"GPS Side: 1 von 3  [intro]");
  doc_.position = false;
  frame.view.OnCommand(kCommandShowDetails);  // the flag is set: nothing happens
  EXPECT_EQ(frame.view.status_bar()->GetWindowText(), u"GPS Side: 1 von 3  [intro]");
}

TEST_F(ViewTest, DetailDisplayOnAnUnnamedPageWithoutPositionChangesNothingVisible) {
  doc_.pages[0]->SetName(u"");
  TestFrame frame;
  Start(frame);
  frame.view.OnCommand(kCommandShowDetails);
  EXPECT_EQ(frame.view.status_bar()->GetWindowText(), u"Side: 1 von 3");
  EXPECT_EQ(frame.laid_out.size(), 1u);
}

TEST_F(ViewTest, HiddenStatusBarStillKeepsItsText) {
  TestFrame frame;
  Start(frame);
  EXPECT_TRUE(frame.view.status_bar()->isHidden());
  EXPECT_EQ(frame.view.status_bar()->GetWindowText(), u"Side: 1 von 3");
  settings_.store().WriteInt(kSectionData, kKeyStatusBar, 1);
  TestFrame shown;
  EXPECT_FALSE(shown.view.status_bar()->isHidden());
}

class ExchangeTest : public ViewTestBase {};

TEST_F(ExchangeTest, FieldsAndChoicesMoveBetweenControlsAndItems) {
  CItemPage* page = doc_.AddPage(u"Angaben");
  auto* age = AddChild<CItemEdit>(page, u"");
  age->SetNumeric(true);
  age->SetTextValue(u"42");
  auto* yes = AddChild<CItemCheckbox>(page, u"Ja");
  yes->SetSelected(true);
  doc_.AddPage(u"Weiter");
  TestFrame frame;
  Start(frame);
  auto* edit = ControlOf<CEditMY>(frame, age);
  auto* box = ControlOf<CButtonHTML>(frame, yes);
  ASSERT_TRUE(edit && box);
  EXPECT_EQ(edit->GetWindowText(), u"42");
  EXPECT_TRUE(box->isChecked());

  edit->SetWindowText(u"7");
  box->click();
  frame.view.OnCommand(kCommandNext);
  EXPECT_EQ(age->GetNumberValue(), 7);
  EXPECT_FALSE(yes->IsSelected());
}

TEST_F(ExchangeTest, ItemsWithoutAControlLoseTheirAnswers) {
  CItemPage* page = doc_.AddPage(u"Angaben");
  auto* hidden = AddChild<CItemCheckbox>(page, u"weg");
  hidden->SetHidden(true);
  hidden->SetSelected(true);
  hidden->SetShown(false);
  TestFrame frame;
  Start(frame);
  EXPECT_FALSE(hidden->IsSelected());
}

TEST_F(ExchangeTest, ExclusiveCheckboxClearsAllOthersAndOrdinaryOnesClearTheFirstExclusive) {
  CItemPage* page = doc_.AddPage(u"Marken");
  auto* a = AddChild<CItemCheckbox>(page, u"A");
  auto* none1 = AddChild<CItemCheckbox>(page, u"keine");
  auto* b = AddChild<CItemCheckbox>(page, u"B");
  auto* none2 = AddChild<CItemCheckbox>(page, u"weiß nicht");
  none1->SetRemoveSelection(true);
  none2->SetRemoveSelection(true);
  TestFrame frame;
  Start(frame);
  ControlOf<CButtonHTML>(frame, a)->click();
  ControlOf<CButtonHTML>(frame, b)->click();
  ControlOf<CButtonHTML>(frame, none1)->click();
  EXPECT_FALSE(ControlOf<CButtonHTML>(frame, a)->isChecked());
  EXPECT_FALSE(ControlOf<CButtonHTML>(frame, b)->isChecked());
  EXPECT_TRUE(ControlOf<CButtonHTML>(frame, none1)->isChecked());

  ControlOf<CButtonHTML>(frame, none2)->click();
  EXPECT_FALSE(ControlOf<CButtonHTML>(frame, none1)->isChecked());
  ControlOf<CButtonHTML>(frame, none1)->click();
  ControlOf<CButtonHTML>(frame, none2)->setChecked(true);
  ControlOf<CButtonHTML>(frame, a)->click();  // clears only the first exclusive box
  EXPECT_FALSE(ControlOf<CButtonHTML>(frame, none1)->isChecked());
  EXPECT_TRUE(ControlOf<CButtonHTML>(frame, none2)->isChecked());
}

TEST_F(ExchangeTest, TappingALabelActsAsTappingItsBox) {
  CItemPage* page = doc_.AddPage(u"Marken");
  auto* a = AddChild<CItemCheckbox>(page, u"A");
  auto* none = AddChild<CItemCheckbox>(page, u"keine");
  none->SetRemoveSelection(true);
  TestFrame frame;
  Start(frame);
  ControlOf<CButtonHTML>(frame, a)->click();
  const CPXView::Entry* label = frame.view.FindEntryByControl(frame.view.entries()[4].control);
  ASSERT_EQ(label->item->GetParent(), none);
  Tap(label->control, QPoint(2, 2));
  EXPECT_TRUE(ControlOf<CButtonHTML>(frame, none)->isChecked());
  EXPECT_FALSE(ControlOf<CButtonHTML>(frame, a)->isChecked());
}

TEST_F(ExchangeTest, AttachedFieldIsOpenExactlyWhileItsChoiceIsSelected) {
  CItemPage* page = doc_.AddPage(u"Woher?");
  auto* other = AddChild<CItemOption>(page, u"Anderes");
  CItemEdit* other_text = Attach(other);
  auto* radio = AddChild<CItemOption>(page, u"Radio");
  auto* box = AddChild<CItemCheckbox>(page, u"Sonstiges");
  CItemEdit* box_text = Attach(box);
  TestFrame frame;
  Start(frame);
  EXPECT_FALSE(ControlOf<CEditMY>(frame, other_text)->isEnabled());
  ControlOf<CButtonHTML>(frame, other)->click();
  EXPECT_TRUE(ControlOf<CEditMY>(frame, other_text)->isEnabled());
  ControlOf<CButtonHTML>(frame, radio)->click();
  EXPECT_FALSE(ControlOf<CEditMY>(frame, other_text)->isEnabled());

  ControlOf<CButtonHTML>(frame, box)->click();
  EXPECT_TRUE(ControlOf<CEditMY>(frame, box_text)->isEnabled());
  ControlOf<CButtonHTML>(frame, box)->click();
  EXPECT_FALSE(ControlOf<CEditMY>(frame, box_text)->isEnabled());
}

TEST_F(ExchangeTest, TableRowCellsFollowTheirLeadingCheckbox) {
  auto* table = doc_.AddPage<CItemTable>(u"Marken");
  table->SetGrid(2, 3);
  AddChild<CItemText>(table, u"");
  AddChild<CItemText>(table, u"gut");
  AddChild<CItemText>(table, u"schlecht");
  auto* lead = AddChild<CItemCheckbox>(table, u"Marke A");
  CItemEdit* lead_text = Attach(lead);
  auto* good = AddChild<CItemOption>(table, u"");
  auto* bad = AddChild<CItemOption>(table, u"");
  TestFrame frame;
  Start(frame);
  auto* good_button = ControlOf<CButtonHTML>(frame, good);
  ASSERT_NE(good_button, nullptr);
  EXPECT_EQ(good_button->buddy(), ControlOf<CButtonHTML>(frame, lead));
  EXPECT_FALSE(good_button->isEnabled());
  EXPECT_FALSE(good->IsSaved());

  ControlOf<CButtonHTML>(frame, lead)->click();
  EXPECT_TRUE(ControlOf<CEditMY>(frame, lead_text)->isEnabled());
  EXPECT_TRUE(good_button->isEnabled());
  EXPECT_TRUE(ControlOf<CButtonHTML>(frame, bad)->isEnabled());
  EXPECT_TRUE(good->IsSaved());
  EXPECT_TRUE(bad->IsSaved());
}

// The journal takes what the interviewer enters on the page on screen, a
// crash there loses none of it: after a change, gathered for a second, never
// in the way of Next.
class AnswersJournalTest : public ViewTestBase {};

TEST_F(AnswersJournalTest, TypedAndTappedAnswersReachTheJournalGatheredAfterAMoment) {
  CItemPage* page = doc_.AddPage(u"Angaben");
  auto* name = AddChild<CItemEdit>(page, u"");
  auto* yes = AddChild<CItemCheckbox>(page, u"Ja");
  doc_.AddPage(u"Weiter");
  TestFrame frame;
  Start(frame);
  EXPECT_FALSE(frame.view.answers_pending()) << "showing answers is no change";
  auto* edit = ControlOf<CEditMY>(frame, name);
  ASSERT_NE(edit, nullptr);
  edit->SetWindowText(u"M");
  edit->SetWindowText(u"Mü");
  ControlOf<CButtonHTML>(frame, yes)->click();
  EXPECT_TRUE(frame.view.answers_pending());
  EXPECT_EQ(doc_.keep_calls, 0) << "not while the interviewer is busy";
  ASSERT_TRUE(testing::WaitFor([this] { return doc_.keep_calls > 0; }, 3000));
  EXPECT_EQ(doc_.keep_calls, 1);
  EXPECT_EQ(name->GetTextValue(), u"Mü");
  EXPECT_TRUE(yes->IsSelected());

  // Next carries the last change itself; nothing is written after it.
  edit->SetWindowText(u"Müller");
  frame.view.OnCommand(kCommandNext);
  EXPECT_EQ(name->GetTextValue(), u"Müller");
  EXPECT_FALSE(frame.view.answers_pending());
  testing::WaitFor([] { return false; }, 1300);
  EXPECT_EQ(doc_.keep_calls, 1);
}

TEST_F(AnswersJournalTest, ADrawnRowOrderReachesTheJournalOnceThePageShowsAndAKeptOneIsShown) {
  CItemPage* page = doc_.AddPage(u"Marken");
  std::vector<CItemOption*> options;
  for (const char16_t* text : {u"A", u"B", u"C", u"D"}) options.push_back(AddChild<CItemOption>(page, text));
  page->SetRandomRows(true, 0);
  page->KeepShownRowOrder({3, 1, 0, 2});
  TestFrame frame;
  Start(frame);
  std::vector<CItem*> shown;
  for (const CPXView::Entry& e : frame.view.entries()) {
    if (e.item->GetKind() == kItemOption) shown.push_back(e.item);
  }
  EXPECT_EQ(shown, (std::vector<CItem*>{options[3], options[1], options[0], options[2]}));
  EXPECT_EQ(page->GetShownRowOrder(), (std::vector<int>{3, 1, 0, 2}));
  EXPECT_FALSE(page->KeepsShownRowOrder()) << "kept for one layout only";
  EXPECT_TRUE(frame.view.answers_pending());
  ASSERT_TRUE(testing::WaitFor([this] { return doc_.keep_calls == 1; }, 500));
}

}  // namespace
}  // namespace px
