// Checking the page on Next, saving a finished interview, and the check of
// the upload file when the program's survey is made.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <sys/stat.h>
#include <unistd.h>

#include <atomic>
#include <chrono>
#include <filesystem>
#include <fstream>
#include <thread>

#include "device/admin_notice.h"
#include "items/item_edit.h"
#include "items/item_page.h"
#include "platform/folder_lock.h"
#include "platform/scripted_gps.h"
#include "results/upload_fixture.h"
#include "document/interview_end.h"
#include "survey/page_check.h"
#include "survey/umfrage.h"
#include "survey/upload_check.h"
#include "presentation/ui_text.h"
#include "testing/message_recorder.h"

namespace px {
namespace {

using ::testing::ElementsAre;
using ::testing::IsEmpty;

// A page whose answers give a fixed check result.
class PageWithResult : public CItemPage {
 public:
  PageWithResult(CUmfrage* survey, int result) : CItemPage(survey), result_(result) {}
  // Replaces the check of the page's items, so a test can pick any result code without building
  // answers that cause it.
  int Check() override { return result_; }

 private:
  int result_;
};

struct RefusalCase {
  int result;
  int language;
  const char* line;  // "" = accepted without a message
};

class PageCheck : public ::testing::TestWithParam<RefusalCase> {};

TEST_P(PageCheck, RefusalShowsTheReasonUnderTheErrorCaption) {
  // Caption and reason both depend on the loaded language, so the table is loaded before the page
  // is checked.
  ASSERT_TRUE(UITextTable().Load(GetParam().language, false));
  CUmfrage survey;
  PageWithResult page(&survey, GetParam().result);
  MessageRecorder messages;
  bool accepted = AcceptPage(page);
  // Only result 0 lets the page pass; every other code in the table refuses it with exactly one
  // message.
  EXPECT_EQ(accepted, GetParam().result == 0);
  if (accepted) {
    EXPECT_THAT(messages.lines(), IsEmpty());
  } else {
    EXPECT_THAT(messages.lines(), ElementsAre(GetParam().line));
  }
  // The text table outlives the test, so a German case would otherwise hand its language on to the
  // tests that follow.
  UITextTable().Load(kLanguageEnglish, false);
}

// Result 4 is listed in both languages to show that caption and reason change together: "[Error]
// Input Required" against "[Fehler] Eingabe erforderlich!".
INSTANTIATE_TEST_SUITE_P(Results, PageCheck,
                         ::testing::Values(RefusalCase{0, kLanguageEnglish, ""},
                                           RefusalCase{1, kLanguageEnglish, "[Error] Too few options selected!"},
                                           RefusalCase{3, kLanguageEnglish, "[Error] Too many checkboxes selected!"},
                                           RefusalCase{4, kLanguageEnglish, "[Error] Input Required"},
                                           RefusalCase{7, kLanguageEnglish, "[Error] undefined element."},
                                           RefusalCase{4, kLanguageGerman, "[Fehler] Eingabe erforderlich!"},
                                           RefusalCase{6, kLanguageGerman, "[Fehler] Eingabe falsch!"}));

// A finished interview over a real work root: one visited question page with
// an answered input field, the receiver fed by a scripted device.
class InterviewEnd : public UploadTest {
 protected:
  // The base fixture sets up first and is torn down last, so the scripted device is installed only
  // while the work root stands.
  void SetUp() override {
    UploadTest::SetUp();
    SetGpsDriverFactory(feed_.Factory());
  }
  void TearDown() override {
    SetGpsDriverFactory(nullptr);
    UploadTest::TearDown();
  }

  // Fills `survey` as a run over one page would leave it.
  static void Answer(CUmfrage& survey) {
    auto page = std::make_unique<CItemQuestion>(&survey);
    auto edit = std::make_unique<CItemEdit>(page.get());
    edit->SetId(u"101");
    edit->SetMaxChars(100);
    // Umlauts and an ampersand send characters beyond plain ASCII through the saving code.
    edit->SetTextValue(u"Müller & Söhne");
    page->AppendChild(std::move(edit));
    survey.pages().push_back(std::move(page));
    // The history holds page indexes; 0 is the page just added, so the page must be in place
    // before the interview is saved.
    survey.history() = {0};
    survey.SetName(u"Brand");
    survey.SetStartTime(kAug24Noon);
    // 95 seconds and a half give the 95500 milliseconds that the append test looks for behind the
    // start time.
    survey.SetEndTime(kAug24Noon + 95 * kSecond + kSecond / 2);
  }

  ScriptedGps feed_;
};

TEST_F(InterviewEnd, AppendsTheInterviewRaisesTheCounterAndStopsTheReceiver) {
  ASSERT_TRUE(Create());
  CUmfrage survey;
  Answer(survey);
  auto field = std::make_unique<CItemQuestion>(&survey);
  // The name alone makes this a position field. It has no input field, which is enough here, as
  // the test needs a running receiver and not a stored position.
  field->SetName(u"gpsx");
  survey.position_fields().push_back(std::move(field));
  ASSERT_TRUE(survey.StartPositionReceiver());
  ASSERT_TRUE(survey.IsPositionReceiverRunning());

  // Nothing else in this test stops the receiver, so the checks below show that finishing the
  // interview does it.
  EXPECT_TRUE(FinishInterview(survey));
  EXPECT_FALSE(survey.IsPositionReceiverRunning());
  EXPECT_EQ(feed_.open_drivers(), 0);
  EXPECT_THAT(messages_.lines(), IsEmpty());
  EXPECT_EQ(SurveyCount(u"Brand"), 1);
  EXPECT_EQ(StoredInfo().time_record_count, 1);
  std::string bytes = upload_bytes();
  // Only two stretches of the file are compared, so the test doesn't depend on the rest of the
  // record's layout.
  EXPECT_NE(bytes.find("00A1B2_1\r\n"), std::string::npos);
  EXPECT_NE(bytes.find("1282651200000\r\n95500\r\n"), std::string::npos);
}

TEST_F(InterviewEnd, FailedWriteSaysSoAndStillStopsTheReceiver) {
  ASSERT_TRUE(Create());
  std::filesystem::remove_all(root_ / "dont_delete");  // the card was pulled
  CUmfrage survey;
  Answer(survey);
  auto field = std::make_unique<CItemQuestion>(&survey);
  field->SetName(u"[GPS]");
  survey.position_fields().push_back(std::move(field));
  ASSERT_TRUE(survey.StartPositionReceiver());

  EXPECT_FALSE(FinishInterview(survey));
  EXPECT_THAT(messages_.lines(), ElementsAre("[ERROR] Fehler beim speichern!"));
  EXPECT_FALSE(survey.IsPositionReceiverRunning());
  // The counter stays at 0 because it counts interviews that were written, not those that were
  // finished.
  EXPECT_EQ(SurveyCount(u"Brand"), 0);
}

class UploadCheckTest : public UploadTest {
 protected:
  void SetUp() override {
    UploadTest::SetUp();
    // The handler captures this fixture, so TearDown has to remove it before the fixture is
    // destroyed.
    SetCloseRequestHandler([this] { ++close_requests_; });
  }
  void TearDown() override {
    SetCloseRequestHandler(nullptr);
    UploadTest::TearDown();
  }
  int close_requests_ = 0;
};

TEST_F(UploadCheckTest, CreatesTheUploadFileOnceAndThenOpensIt) {
  EXPECT_TRUE(CheckUploadFile());
  EXPECT_EQ(upload_bytes(), Fixture("fresh_00A1B2.txt"));
  // The added record gives the second check something to lose: equal bytes afterwards prove that
  // an existing file is opened and not made anew.
  ASSERT_TRUE(CUploadFile().AppendParticipation(First()));
  std::string appended = upload_bytes();
  EXPECT_TRUE(CheckUploadFile());
  EXPECT_EQ(upload_bytes(), appended);
  EXPECT_THAT(messages_.lines(), IsEmpty());
  EXPECT_EQ(close_requests_, 0);
}

TEST_F(UploadCheckTest, UnusableUploadFolderAsksForTheAdminAndRequestsClose) {
  std::filesystem::remove_all(root_ / "dont_delete");
  // A regular file under the folder's name keeps the folder from being created again, so the check
  // can't repair this by itself. The temporary stream closes at the end of the statement, so the
  // file is complete before the check runs.
  std::ofstream(root_ / "dont_delete") << "a file where the folder belongs";
  EXPECT_FALSE(CheckUploadFile());
  EXPECT_THAT(messages_.lines(), ElementsAre("[PXView] Please notify the Admin!"));
  EXPECT_EQ(close_requests_, 1);
}

TEST_F(UploadCheckTest, MissingWorkRootGivesTheNoticeOnce) {
  settings_.WriteString(kSectionData, kKeyWorkRoot, u"");
  EXPECT_FALSE(CheckUploadFile());
  // ElementsAre with one line also fails on a second notice, so the user is told once however many
  // steps fail on the empty work root.
  EXPECT_THAT(messages_.lines(), ElementsAre("[PXView] Please notify the Admin!"));
  EXPECT_EQ(close_requests_, 1);
}

TEST_F(UploadCheckTest, StartMakesMissingWorkFoldersAndTheUploadFile) {
  std::filesystem::remove_all(root_ / "dont_delete");
  // Unlike the blocked folder above, a folder that is merely gone is made again at the start,
  // without a message or a call for the admin.
  EXPECT_TRUE(PrepareInterviewStorage());
  EXPECT_TRUE(std::filesystem::is_directory(root_ / "PX_WORK"));
  EXPECT_EQ(upload_bytes(), Fixture("fresh_00A1B2.txt"));
  EXPECT_THAT(messages_.lines(), IsEmpty());
}

TEST_F(UploadCheckTest, StartWithABlockedWorkFolderGivesTheNoticeOnce) {
  std::ofstream(root_ / "PX_WORK") << "a file where the folder belongs";
  EXPECT_FALSE(PrepareInterviewStorage());
  EXPECT_THAT(messages_.lines(), ElementsAre("[PXView] Please notify the Admin!"));
  EXPECT_EQ(close_requests_, 1);
  // The start stops at the blocked folder and doesn't go on to make an upload file.
  EXPECT_FALSE(std::filesystem::exists(upload_path()));
}

TEST_F(UploadCheckTest, StartOnAWorkRootAnotherProgramHoldsIsToldSoByName) {
  FolderLock other;  // another PXView on the same work root
  ASSERT_EQ(other.Lock(root_, false), FolderLock::Result::kLocked);
  EXPECT_FALSE(PrepareInterviewStorage(WhenBusy::kRefuse));
  // The message names the work root, so the user can tell which running program is meant. It takes
  // the place of the admin notice.
  EXPECT_THAT(messages_.lines(), ElementsAre("[PXView] PXView is already running with the work root " +
                                             root_.string() + "/. Only one program at a time may use it: finish "
                                             "the interview there and close that program first."));
  // Refused before anything is written: the work root belongs to the holder of the lock.
  EXPECT_FALSE(std::filesystem::exists(upload_path()));
}

TEST_F(UploadCheckTest, StartThatWaitsGoesOnOnceTheOtherProgramEnds) {
  FolderLock other;
  ASSERT_EQ(other.Lock(root_, false), FolderLock::Result::kLocked);
  // Atomic because the other thread sets it while this one may read it.
  std::atomic<bool> ended{false};
  int told = 0;
  std::thread other_program([&] {
    std::this_thread::sleep_for(std::chrono::milliseconds(200));
    // Set before the unlock on purpose. Whoever gets the lock afterwards must then see true, so
    // the check below fails if the start did not really wait.
    ended = true;
    other.Unlock();
  });
  EXPECT_TRUE(PrepareInterviewStorage(WhenBusy::kWait, [&] { ++told; }));
  EXPECT_TRUE(ended);
  // The callback tells the user about the wait once, not on each new try during the 200
  // milliseconds.
  EXPECT_EQ(told, 1);
  // A thread that is still joinable when destroyed ends the program, so it is joined before the
  // test leaves.
  other_program.join();
  EXPECT_EQ(upload_bytes(), Fixture("fresh_00A1B2.txt"));
  // Held from now on: another program is kept out.
  FolderLock later;
  // The lock outlives the call that took it. Even a second FolderLock within this same program
  // finds the folder busy.
  EXPECT_EQ(later.Lock(root_, false), FolderLock::Result::kBusy);
}

TEST_F(UploadCheckTest, LeftoversOfKilledWritersInTheWorkFolderAreCleared) {
  const std::filesystem::path work = root_ / "PX_WORK";
  std::filesystem::create_directory(work);
  // Both names are a real file name followed by ".tmp" and numbers. The journal without that
  // ending must survive, as it may hold an interview.
  for (const char* name : {"upload.txt.tmp999999-0", "interview.journal.tmp999998-5"}) std::ofstream(work / name) << "half";
  std::ofstream(work / "interview.journal") << "kept";
  EXPECT_TRUE(CheckUploadFile());
  EXPECT_FALSE(std::filesystem::exists(work / "upload.txt.tmp999999-0"));
  EXPECT_FALSE(std::filesystem::exists(work / "interview.journal.tmp999998-5"));
  EXPECT_TRUE(std::filesystem::exists(work / "interview.journal"));
}

TEST_F(UploadCheckTest, ReadOnlySettingsStillGetAFreshFileAfterACollection) {
  ASSERT_TRUE(CheckUploadFile());
  ASSERT_TRUE(CUploadFile().AppendParticipation(First()));
  // Moving the file away is what a collection looks like to the program: the upload file is simply
  // missing at the next start.
  std::filesystem::rename(upload_path(), root_ / "collected.txt");
  settings_.set_fail_writes(true);
  // The first round has to make the file although no setting can be written; the second finds it
  // there and must leave the same bytes, again without a notice.
  for (int start = 0; start < 2; ++start) {
    EXPECT_TRUE(CheckUploadFile());
    EXPECT_EQ(upload_bytes(), Fixture("fresh_00A1B2.txt"));
  }
  EXPECT_THAT(messages_.lines(), IsEmpty());
  EXPECT_EQ(close_requests_, 0);
}

TEST_F(UploadCheckTest, FifoAsTheUploadFileAsksForTheAdminAtOnce) {
  // Opening a FIFO can block until someone opens its other end, and nobody does here, so the check
  // has to turn it down without waiting.
  ASSERT_EQ(mkfifo(upload_path().c_str(), 0644), 0);
  alarm(20);  // a blocked open ends the test program instead of hanging it
  EXPECT_FALSE(CheckUploadFile());
  // Cancels the pending alarm, which would otherwise end the program during a later test.
  alarm(0);
  EXPECT_THAT(messages_.lines(), ElementsAre("[PXView] Please notify the Admin!"));
  EXPECT_EQ(close_requests_, 1);
}

}  // namespace
}  // namespace px
