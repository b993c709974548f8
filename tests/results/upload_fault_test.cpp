// Every write, flush, close and rename of an append is made to fail in turn:
// the previous upload file and UPLOAD_INFO must survive, and the next append
// must succeed.
#include <gtest/gtest.h>

#include "results/file_ops.h"
#include "results/upload_fixture.h"

namespace px {
namespace {

namespace fs = std::filesystem;

enum class Step { kCreateTemp, kWrite, kSync, kClose, kRename };

// Real file operations, except that the n-th call of one step fails.
class FailingOps : public FileOps {
 public:
  FailingOps(Step step, int n) : step_(step), countdown_(n) {}

  int CreateTemp(const std::string& target, std::string* temp) override {
    return Hit(Step::kCreateTemp) ? -1 : FileOps::CreateTemp(target, temp);
  }
  bool Write(int fd, const char* data, size_t count) override {
    return !Hit(Step::kWrite) && FileOps::Write(fd, data, count);
  }
  bool Sync(int fd) override { return !Hit(Step::kSync) && FileOps::Sync(fd); }
  bool Close(int fd) override {
    bool ok = FileOps::Close(fd);  // the descriptor is gone either way
    return !Hit(Step::kClose) && ok;
  }
  bool Rename(const std::string& from, const std::string& to) override {
    return !Hit(Step::kRename) && FileOps::Rename(from, to);
  }

  bool failed() const { return failed_; }

 private:
  bool Hit(Step step) {
    if (step != step_ || failed_ || --countdown_ > 0) return false;
    failed_ = true;
    return true;
  }

  Step step_;
  int countdown_;
  bool failed_ = false;
};

TEST_F(UploadTest, FailureAtAnyStepOfAnAppendKeepsThePreviousFileAndInfo) {
  ASSERT_TRUE(Create());
  ASSERT_TRUE(CUploadFile().AppendParticipation(First()));
  int expected_interviews = 1;

  for (Step step : {Step::kCreateTemp, Step::kWrite, Step::kSync, Step::kClose, Step::kRename}) {
    for (int n = 1;; ++n) {
      SCOPED_TRACE("step " + std::to_string(static_cast<int>(step)) + " call " + std::to_string(n));
      const std::string before = upload_bytes();
      Bytes info_before;
      settings_.GetBinary(kSectionData, kKeyUploadInfo, &info_before);

      FailingOps ops(step, n);
      bool appended = CUploadFile(ops).AppendParticipation(Second());
      if (!ops.failed()) {  // past the last call of this step
        ASSERT_TRUE(appended);
        ++expected_interviews;
        break;
      }
      if (appended) {
        // The failure hit the backup copy, after the upload file was safe.
        ++expected_interviews;
      } else {
        EXPECT_EQ(upload_bytes(), before);
        Bytes info_after;
        settings_.GetBinary(kSectionData, kKeyUploadInfo, &info_after);
        EXPECT_EQ(info_after, info_before);
        EXPECT_EQ(UploadFolderNames(), std::vector<std::string>{"upload.txt"});
      }
      ASSERT_TRUE(CUploadFile().AppendParticipation(Second()));
      ++expected_interviews;
      CUploadFile check;
      ASSERT_TRUE(check.OpenUploadFile());
      EXPECT_EQ(check.info().time_record_count, expected_interviews);
      EXPECT_EQ(check.info().sequence_counter, expected_interviews);
    }
  }
  EXPECT_EQ(ReadFileBytes(backup_path()), upload_bytes());
}

}  // namespace
}  // namespace px
