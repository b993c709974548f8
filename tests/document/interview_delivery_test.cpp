// The journal's delivery mark: a marked journal whose file is still in the
// upload folder was not delivered; one whose file is gone was, also after the
// upload file was collected; a mark that names anything else never makes the
// program touch it.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "device/work_folders.h"
#include "document/interview_delivery.h"
#include "document/interview_journal.h"
#include "results/upload_fixture.h"

namespace px {
namespace {

namespace fs = std::filesystem;

// Each test starts with an unmarked journal on disk; journal_ keeps what was written, for
// comparison.
class DeliveryMark : public UploadTest {
 protected:
  void SetUp() override {
    // The base set-up has to come first: create_directory makes only the last level of a path, so
    // root_ must exist by then.
    UploadTest::SetUp();
    fs::create_directory(root_ / "PX_WORK");
    journal_.survey_path = u"/surveys/interview.csv";
    journal_.company_id = u"C1";
    journal_.survey_id = u"S1";
    journal_.start_time = kAug24Noon;
    journal_.history = {0, 1};
    // A failed ASSERT in SetUp skips the test body, so no test runs without its journal.
    ASSERT_TRUE(WriteJournal(journal_path(), journal_));
  }
  fs::path journal_path() const { return root_ / "PX_WORK" / "interview.journal"; }
  std::u16string root() const { return Utf8ToUtf16(root_.string() + "/"); }
  // Reads the file anew, so a test can tell what is stored from what a call changed only in the
  // object passed to it.
  InterviewJournal OnDisk() {
    InterviewJournal read;
    std::u16string problem;
    EXPECT_EQ(ReadJournal(journal_path(), &read, &problem), JournalState::kRead) << Utf16ToUtf8(problem);
    return read;
  }

  InterviewJournal journal_;
};

TEST_F(DeliveryMark, MarkedJournalWhoseFileIsStillThereWasNotDelivered) {
  const std::string name = "upload.txt.tmp4242-0";
  // The unnamed stream closes at the end of this statement, so the file is on disk before the
  // journal is marked.
  std::ofstream(root_ / "dont_delete" / name) << "the new upload file";
  ASSERT_TRUE(MarkJournalDelivering(root(), name));
  InterviewJournal read = OnDisk();
  EXPECT_EQ(read.delivery, Utf8ToUtf16(name));

  // False means the interview still has to be delivered. The call also removes the mark from the
  // passed journal and from the stored one, and deletes the leftover file.
  EXPECT_FALSE(JournalDelivered(root(), &read));
  EXPECT_TRUE(read.delivery.empty());
  EXPECT_TRUE(OnDisk().delivery.empty());
  EXPECT_FALSE(fs::exists(root_ / "dont_delete" / name));
}

// The named file is never created here, just as if it had been collected. The mark stays on disk,
// so a later check can reach the same answer.
TEST_F(DeliveryMark, MarkedJournalWhoseFileIsGoneWasDelivered) {
  ASSERT_TRUE(MarkJournalDelivering(root(), "upload.txt.tmp4242-0"));
  InterviewJournal read = OnDisk();
  EXPECT_TRUE(JournalDelivered(root(), &read));
  EXPECT_EQ(OnDisk().delivery, u"upload.txt.tmp4242-0");
}

// Without a mark, a missing upload file proves nothing: the result is false and the history is
// still there to continue from.
TEST_F(DeliveryMark, TakenBackMarkLeavesAnInterruptedInterview) {
  ASSERT_TRUE(MarkJournalDelivering(root(), "upload.txt.tmp4242-0"));
  UnmarkJournalDelivering(root());
  InterviewJournal read = OnDisk();
  EXPECT_TRUE(read.delivery.empty());
  EXPECT_FALSE(JournalDelivered(root(), &read));
  EXPECT_EQ(read.history, journal_.history);
}

TEST_F(DeliveryMark, MarkNamingAnythingButATemporaryUploadFileTouchesNothing) {
  std::ofstream(root_ / "outside.txt") << "not the program's";
  std::ofstream(root_ / "dont_delete" / "upload.txt") << "the upload file";
  // Taken relative to dont_delete, ../outside.txt is a real file in root_, and
  // upload.txt.tmp1-2/../upload.txt starts like a temporary name but leads to the upload file
  // itself.
  for (const char* name : {"../outside.txt", "upload.txt", "../PX_WORK/interview.journal", "/etc/hostname",
                           "upload.txt.tmp1-2/../upload.txt", "other.tmp1-2"}) {
    SCOPED_TRACE(name);
    InterviewJournal read = journal_;
    // The mark is set on a copy in memory only; the stored journal stays unmarked.
    read.delivery = Utf8ToUtf16(name);
    EXPECT_TRUE(JournalDelivered(root(), &read)) << "put aside, never saved again";
  }
  EXPECT_TRUE(fs::exists(root_ / "outside.txt"));
  EXPECT_TRUE(fs::exists(root_ / "dont_delete" / "upload.txt"));
  EXPECT_TRUE(fs::exists(journal_path()));
}

// Marking needs an existing journal: it fails without one and does not create a journal holding
// nothing but a mark.
TEST_F(DeliveryMark, NoJournalNoMark) {
  fs::remove(journal_path());
  EXPECT_FALSE(MarkJournalDelivering(root(), "upload.txt.tmp4242-0"));
  EXPECT_FALSE(fs::exists(journal_path()));
}

TEST(JournalText, DeliveryMarkRoundTripsAndIsAbsentUntilSet) {
  InterviewJournal journal;
  journal.history = {0};
  // An empty mark is left out of the text altogether, not written as an empty field.
  EXPECT_EQ(JournalText(journal).find("delivery"), std::string::npos);
  journal.delivery = u"upload.txt.tmp7-1";
  InterviewJournal read;
  std::string problem;
  ASSERT_TRUE(ParseJournal(JournalText(journal), &read, &problem)) << problem;
  EXPECT_EQ(read.delivery, journal.delivery);
}

}  // namespace
}  // namespace px
