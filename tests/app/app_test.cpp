// The program's start as a user meets it: the settings file and program
// folder come from the environment, modal windows are answered from inside
// the loop that runs them.
#include "app/pxview_app.h"

#include <gtest/gtest.h>
#include <stdlib.h>

#include <QMessageBox>
#include <filesystem>
#include <fstream>

#include "document/document.h"
#include "document/interview_journal.h"
#include "document/survey_fingerprint.h"
#include "app/main_frame.h"
#include "app/survey_list_dlg.h"
#include "device/settings_keys.h"
#include "items/item_page.h"
#include "items/item_table.h"
#include "platform/clock.h"
#include "platform/files.h"
#include "ui/services/qt_settings_store.h"
#include "platform/scripted_gps.h"
#include "results/upload_info.h"
#include "platform/text.h"
#include "results/upload_reader.h"
#include "results/upload_scan.h"
#include "testing/modal_windows.h"
#include "testing/temp_folder.h"
#include "ui/button_html.h"
#include "ui/command.h"
#include "ui/dlg_config.h"
#include "ui/edit_my.h"
#include "ui/ui_fixture.h"
#include "ui/view.h"

namespace px {
namespace {

namespace fs = std::filesystem;
using testing::TempFolder;
using testing::WaitFor;
using testing::WhenModal;

// Each test gets its own work root, program folder and settings file in one temporary folder, and
// an app that is built but not started. The tests call InitInstance themselves, because the
// handlers for windows that open during the start have to be armed before it. ends_ counts the
// program's end notices, so a test can wait for 1 or prove that it is still 0.
class ProgramStart : public ::testing::Test {
 protected:
  ProgramStart() {
    UseSmallDeviceScreen();
    fs::create_directories(root_);
    fs::create_directories(program_);
    EXPECT_TRUE(CopyFile(fs::path(PX_TEST_DATA_DIR) / "document/interview.csv", survey_, false));
    {
      // The block ends the store's life before the program opens the same settings file.
      QtSettingsStore store(settings_file_);
      // The work root is stored with a trailing slash, the same form the configuration dialog
      // stores on a first start.
      store.WriteString(kSectionData, kKeyWorkRoot, TextFromPath(root_) + u"/");
      store.WriteString(kSectionData, kKeyDeviceId, u"00A1B2");
      // The key is the survey's file name. The selection test expects this text on the button as
      // "Cached name (0)".
      store.WriteString(kSectionProject, u"interview.csv", u"Cached name");
    }
    // These variables are process-wide, so the destructor removes them again before the next test.
    // The app object already exists here, as members are initialised before this body runs; the
    // values have to be in place by InitInstance.
    setenv("PXVIEW_SETTINGS", settings_file_.toLocal8Bit().constData(), 1);
    setenv("PXVIEW_PROGRAM_DIR", program_.c_str(), 1);
    gps_.set_can_open(false);
    SetGpsDriverFactory(gps_.Factory());
  }
  ~ProgramStart() override {
    // The app goes first, while the environment and the GPS factory it was started with are still
    // set. Left to the member destructors, it would be torn down after both were gone. After a
    // test that has already reset it, this does nothing.
    app_.reset();
    SetGpsDriverFactory(nullptr);
    unsetenv("PXVIEW_SETTINGS");
    unsetenv("PXVIEW_PROGRAM_DIR");
  }

  // Usable only after a successful InitInstance and before app_ is reset; after a failed start
  // main_frame() can be null.
  CMainFrame* frame() const { return app_->main_frame(); }
  // Polled by WaitFor while windows are still opening, so the null check on the page has to come
  // before its name is read. "Start" is the first page of interview.csv.
  bool ShowsAPageFullScreen() const {
    return frame()->mode() == ScreenMode::kFullScreen && frame()->isVisible() &&
           frame()->view()->shown_page() != nullptr && frame()->view()->shown_page()->GetName() == u"Start";
  }

  // The order of the members matters: the paths below are built from folder_, and the folder is
  // removed only after everything declared after it is destroyed.
  TempFolder folder_;
  fs::path root_ = folder_.path() / "root";
  fs::path program_ = folder_.path() / "program";
  fs::path survey_ = program_ / "interview.csv";
  QString settings_file_ = QString::fromStdString((folder_.path() / "settings.ini").string());
  ScriptedGps gps_;
  int ends_ = 0;
  // Remembered before any test redirects HOME. The check is needed because a std::string cannot be
  // built from the null that getenv returns for an unset variable.
  std::string home_ = getenv("HOME") ? getenv("HOME") : "";
  // Declared last, so ends_ and gps_ are ready before the app is built and outlive it; its
  // callback writes to ends_.
  std::unique_ptr<CPXViewApp> app_ = std::make_unique<CPXViewApp>([this] { ++ends_; });
};

TEST_F(ProgramStart, WithoutArgumentsTheSurveySelectionComesFirst) {
  std::vector<std::u16string> captions;
  WhenModal<CSurveyListDlg>([&captions](CSurveyListDlg* selection) {
    for (const SurveyEntry& entry : selection->entries()) {
      captions.push_back(selection->button(entry.control_id)->raw_text());
    }
    selection->reject();
  });
  // The document exists only between InitInstance and the app's destruction, so it is checked for
  // null at both ends of the test.
  EXPECT_EQ(GetDocument(), nullptr);
  ASSERT_TRUE(app_->InitInstance({}));
  EXPECT_NE(GetDocument(), nullptr);
  EXPECT_EQ(TableScreenDpi(), 96);
  // Interviews can be saved before anything is shown.
  EXPECT_TRUE(fs::is_regular_file(root_ / "dont_delete" / "upload.txt"));

  // Leaving the selection without a survey ends the program.
  EXPECT_TRUE(WaitFor([this] { return ends_ == 1; }));
  // The name comes from the settings file's cache.
  EXPECT_EQ(captions, std::vector<std::u16string>{u"Cached name (0)"});
  app_.reset();
  EXPECT_EQ(GetDocument(), nullptr);
}

TEST_F(ProgramStart, AChosenSurveyOpensInTheDocumentAndShowsItsFirstPage) {
  // The program folder holds a single survey, and 1900 is the control id of its button in the
  // list.
  WhenModal<CSurveyListDlg>([](CSurveyListDlg* selection) { selection->button(1900)->click(); });
  ASSERT_TRUE(app_->InitInstance({}));
  ASSERT_TRUE(WaitFor([this] { return ShowsAPageFullScreen(); }));
  EXPECT_EQ(GetDocument()->GetPathName(), TextFromPath(survey_));
  EXPECT_EQ(frame()->view()->shown_page(), GetDocument()->GetCurrentPage());
  EXPECT_EQ(ends_, 0);
}

TEST_F(ProgramStart, ConfigShowsTheConfigurationDialogFirstThenTheSelection) {
  std::vector<std::string> shown;
  WhenModal<CDlgConfig>([&shown](CDlgConfig* config) {
    shown.push_back("configuration");
    config->accept();
  });
  ASSERT_TRUE(app_->InitInstance({u"config"}));
  EXPECT_EQ(shown, std::vector<std::string>{"configuration"});
  // Armed only now: the configuration ran inside InitInstance, as the check above shows, while the
  // selection opens later, from the loop that WaitFor runs.
  WhenModal<CSurveyListDlg>([&shown](CSurveyListDlg* selection) {
    shown.push_back("selection");
    selection->reject();
  });
  EXPECT_TRUE(WaitFor([this] { return ends_ == 1; }));
  EXPECT_EQ(shown, (std::vector<std::string>{"configuration", "selection"}));
  app_.reset();
  // The confirmed dialog stored its check boxes in the settings file.
  EXPECT_EQ(QtSettingsStore(settings_file_).GetInt(kSectionData, kKeyStatusBar, -1), 1);
}

TEST_F(ProgramStart, AFirstStartWithoutAStoredWorkRootConfiguresFirst) {
  // A new user of an installed program: no work root stored yet.
  { QtSettingsStore(settings_file_).WriteString(kSectionData, kKeyWorkRoot, u""); }
  TempFolder home;
  // Sends the default work root into the temporary folder instead of the real home of whoever runs
  // the test. XDG_CONFIG_HOME goes too, since it could lead to a user configuration outside this
  // HOME.
  setenv("HOME", home.path().c_str(), 1);
  unsetenv("XDG_CONFIG_HOME");
  std::vector<std::string> shown;
  WhenModal<CDlgConfig>([&shown](CDlgConfig* config) {
    shown.push_back("configuration");
    config->accept();
  });
  // Kept in a variable and checked with EXPECT further down: an ASSERT here would leave the test
  // before HOME is restored.
  const bool started = app_->InitInstance({});
  WhenModal<CSurveyListDlg>([&shown](CSurveyListDlg* selection) {
    shown.push_back("selection");
    selection->reject();
  });
  EXPECT_TRUE(started);
  EXPECT_TRUE(WaitFor([this] { return ends_ == 1; }));
  app_.reset();
  setenv("HOME", home_.c_str(), 1);
  EXPECT_EQ(shown, (std::vector<std::string>{"configuration", "selection"}));
  // The dialog chose and stored the work root; the next start goes straight to the selection.
  const std::u16string stored = QtSettingsStore(settings_file_).GetString(kSectionData, kKeyWorkRoot, u"");
  EXPECT_EQ(stored, TextFromPath(home.path() / "Documents") + u"/");
  EXPECT_TRUE(fs::is_regular_file(home.path() / "Documents" / "dont_delete" / "upload.txt"));
}

TEST_F(ProgramStart, CapitalConfigIsADocumentPath) {
  QString message;
  WhenModal<QMessageBox>([&message](QMessageBox* box) {
    message = box->text();
    box->accept();
  });
  // No such document: the start fails and the program ends.
  EXPECT_FALSE(app_->InitInstance({u"Config"}));
  EXPECT_EQ(message, QStringLiteral("The project file Config cannot be opened: it cannot be read."));
}

TEST_F(ProgramStart, ADocumentArgumentOpensAndShowsItsFirstPage) {
  ASSERT_TRUE(app_->InitInstance({TextFromPath(survey_)}));
  ASSERT_TRUE(WaitFor([this] { return ShowsAPageFullScreen(); }));
  EXPECT_EQ(GetDocument()->GetCurrentPage(), frame()->view()->shown_page());
  // Runs what is still queued, so a selection posted behind the first page would be open by the
  // time the next line looks for one.
  DeliverPosted();
  EXPECT_EQ(QApplication::activeModalWidget(), nullptr) << "no survey selection";
  EXPECT_EQ(ends_, 0);
}

TEST_F(ProgramStart, ACollectionBetweenTwoInterviewsLosesNeither) {
  // The clock is local to the test, so it is taken out again below, after the app that reads it is
  // destroyed.
  SettableClock clock(UnixMillisToFileTime(1282651200000));
  SetClock(&clock);
  const fs::path upload = root_ / "dont_delete" / "upload.txt";
  // The interviewer answers the survey on screen up to its end; the guard
  // second passes before every tap.
  auto interview = [&](const std::u16string& name) {
    ASSERT_TRUE(WaitFor([this] { return ShowsAPageFullScreen(); }));
    CPXView* view = frame()->view();
    auto next = [&] {
      clock.Advance(1000);
      view->OnCommand(kCommandNext);
    };
    // The first tap leads from "Start" to "Name". After the name is typed, two more taps bring the
    // interview to its end.
    next();
    ASSERT_NE(view->shown_page(), nullptr);
    ASSERT_EQ(view->shown_page()->GetName(), u"Name");
    for (const CPXView::Entry& e : view->entries()) {
      // The kind is checked first because the cast is unchecked; only edit items have a CEditMY as
      // their control.
      if (e.item->GetKind() == kItemEdit) static_cast<CEditMY*>(e.control)->SetWindowText(name);
    }
    next();
    next();
  };
  // What the back office would read from a file.
  auto member_ids = [](const fs::path& path) {
    std::ifstream in(path, std::ios::binary);
    UploadTables tables;
    const Status read = ReadUploadTables(in, &tables);
    EXPECT_TRUE(read) << Utf16ToUtf8(read.ToText());
    std::vector<std::u16string> ids;
    // Column 2 of the times table is the member id. There is one row per interview, so the length
    // of the result also shows how many interviews a file holds.
    for (const auto& row : tables.times.rows) ids.push_back(row.at(2));
    return ids;
  };

  WhenModal<CSurveyListDlg>([](CSurveyListDlg* selection) { selection->button(1900)->click(); });
  ASSERT_TRUE(app_->InitInstance({}));
  interview(u"Erster");
  // Saved; the back office takes the file before the selection is back.
  fs::rename(upload, folder_.path() / "collected.txt");
  bool fresh_file_at_selection = false;
  // The file is looked up before the click, which starts the second interview; a file found later
  // could have come from that interview.
  WhenModal<CSurveyListDlg>([&](CSurveyListDlg* selection) {
    fresh_file_at_selection = fs::is_regular_file(upload);
    selection->button(1900)->click();
  });
  interview(u"Zweiter");
  WhenModal<CSurveyListDlg>([](CSurveyListDlg* selection) { selection->reject(); });
  EXPECT_TRUE(WaitFor([this] { return ends_ == 1; }));
  app_.reset();
  SetClock(nullptr);

  EXPECT_TRUE(fresh_file_at_selection);
  EXPECT_EQ(member_ids(folder_.path() / "collected.txt"), std::vector<std::u16string>{u"00A1B2_1"});
  // The same id as in the collected file: the device id from the settings, then a number that
  // starts at 1 again with the new file. A lost interview would give an empty list, a doubled one
  // two entries.
  EXPECT_EQ(member_ids(upload), std::vector<std::u16string>{u"00A1B2_1"});
  Bytes stored;
  UploadInfo info;
  ASSERT_TRUE(QtSettingsStore(settings_file_).GetBinary(kSectionData, kKeyUploadInfo, &stored));
  ASSERT_TRUE(DecodeUploadInfo(stored, &info));
  // 1 and not 2: the record that left with the collected file no longer counts.
  EXPECT_EQ(info.time_record_count, 1);
  EXPECT_TRUE(UploadMatchesInfo(RealFileOps(), info)) << "counts and offsets describe the new file";
}

TEST_F(ProgramStart, AnUnusableUploadFolderEndsTheStartWithTheAdminNotice) {
  folder_.Write("root/dont_delete", "a file where the folder belongs");
  QString message;
  WhenModal<QMessageBox>([&message](QMessageBox* box) {
    message = box->text();
    box->accept();
  });
  EXPECT_FALSE(app_->InitInstance({}));
  EXPECT_EQ(message, QStringLiteral("Please notify the Admin!"));
  EXPECT_EQ(app_->main_frame(), nullptr);
}

// An interview cut off on its second page, with the name typed there.
class InterruptedStart : public ProgramStart {
 protected:
  InterruptedStart() {
    fs::create_directories(root_ / "PX_WORK");
    InterviewJournal journal;
    journal.survey_path = TextFromPath(survey_);
    // Taken from the copy the program will open, so journal and survey belong together.
    journal.survey_fingerprint = SurveyFingerprint(survey_);
    journal.company_id = u"C1";
    journal.survey_id = u"S1";
    journal.start_time = UnixMillisToFileTime(1282651200000);
    // The pages visited, by index from 0: "Start", then "Name". The last one is where the
    // interview resumes.
    journal.history = {0, 1};
    journal.answers = {{1, 0, false, u"N22", false, true, u"Anna"}};
    EXPECT_TRUE(WriteJournal(journal_, journal));
  }
  // Answers the question whether to continue with `button`.
  void Answer(QMessageBox::StandardButton button) {
    WhenModal<QMessageBox>([button](QMessageBox* box) { box->button(button)->click(); });
  }

  fs::path journal_ = root_ / "PX_WORK" / "interview.journal";
};

TEST_F(InterruptedStart, YesContinuesOnThePageWithTheTypedAnswer) {
  Answer(QMessageBox::Yes);
  ASSERT_TRUE(app_->InitInstance({}));
  // ShowsAPageFullScreen would not do here: it waits for "Start", and a resumed interview shows
  // "Name".
  ASSERT_TRUE(WaitFor([this] { return frame()->view()->shown_page() != nullptr; }));
  EXPECT_EQ(frame()->view()->shown_page()->GetName(), u"Name");
  for (const CPXView::Entry& e : frame()->view()->entries()) {
    if (e.item->GetKind() == kItemEdit) {
      EXPECT_EQ(static_cast<CEditMY*>(e.control)->GetWindowText(), u"Anna");
    }
  }
}

TEST_F(InterruptedStart, NoOpensTheSurveySelectionNotANewInterview) {
  bool selection = false;
  Answer(QMessageBox::No);
  // Both handlers are armed before the start; each waits for its own window type, so the question
  // and the selection cannot be mixed up.
  WhenModal<CSurveyListDlg>([&selection](CSurveyListDlg* dialog) {
    selection = true;
    dialog->reject();
  }, 6000);
  ASSERT_TRUE(app_->InitInstance({}));
  EXPECT_TRUE(WaitFor([this] { return ends_ == 1; }));
  EXPECT_TRUE(selection);
  EXPECT_FALSE(fs::exists(journal_)) << "no new interview was journalled";
  // Answering No moves the journal aside instead of deleting it, so the typed answers are still on
  // disk.
  EXPECT_TRUE(fs::exists(root_ / "PX_WORK" / "discarded" / "interview.journal"));
}

}  // namespace
}  // namespace px
