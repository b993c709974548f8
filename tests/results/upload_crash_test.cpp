// A child process appends interviews and is killed at random moments; the
// upload file must then hold every interview the child reported saved.
#include <gtest/gtest.h>

#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <random>
#include <set>
#include <thread>

#include "results/upload_fixture.h"
#include "platform/text.h"
#include "results/upload_reader.h"

namespace px {
namespace {

namespace fs = std::filesystem;

// Keeps UPLOAD_INFO in a file, replaced atomically like the real store's
// file, so it outlives the child process.
class FileBackedSettings : public MemorySettingsStore {
 public:
  explicit FileBackedSettings(fs::path path) : path_(std::move(path)) {}

  bool GetBinary(const std::u16string&, const std::u16string&, Bytes* out) override {
    if (!fs::exists(path_)) return false;
    std::string bytes = ReadFileBytes(path_);
    out->assign(bytes.begin(), bytes.end());
    return true;
  }
  bool WriteBinary(const std::u16string&, const std::u16string&, const Bytes& value) override {
    fs::path temp = path_.string() + ".new";
    FILE* f = std::fopen(temp.c_str(), "wb");
    if (!f) return false;
    bool ok = std::fwrite(value.data(), 1, value.size(), f) == value.size() && std::fflush(f) == 0 &&
              fsync(fileno(f)) == 0;
    ok = std::fclose(f) == 0 && ok;
    return ok && std::rename(temp.c_str(), path_.c_str()) == 0;
  }

 private:
  fs::path path_;
};

// Appends up to `count` interviews, writing each saved member counter to `fd`.
[[noreturn]] void AppendForever(int fd, int count) {
  for (int i = 0; i < count; ++i) {
    CUploadFile upload;
    if (upload.AppendParticipation(UploadTest::Second())) {
      int32_t counter = upload.info().sequence_counter;
      if (write(fd, &counter, sizeof counter) != sizeof counter) _exit(3);
    }
  }
  _exit(0);
}

TEST_F(UploadTest, KilledWriterLeavesAFileWithEveryInterviewItReported) {
  FileBackedSettings settings(root_ / "upload_info.bin");
  ScopedSettingsStore use_settings(&settings);
  settings.WriteString(kSectionData, kKeyWorkRoot, Utf8ToUtf16(root_.string() + "/"));
  settings.WriteString(kSectionData, kKeyDeviceId, u"00A1B2");
  ASSERT_TRUE(Create());

  std::mt19937 random(20260816);
  std::set<int32_t> reported;
  for (int round = 0; round < 4; ++round) {
    int pipe_fds[2];
    ASSERT_EQ(pipe(pipe_fds), 0);
    pid_t child = fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
      close(pipe_fds[0]);
      AppendForever(pipe_fds[1], 300);
    }
    close(pipe_fds[1]);
    // Kill at a random moment after a random number of saves (the pipe ends
    // early only when the child stops on its own).
    int32_t counter;
    for (int saves = std::uniform_int_distribution<int>(5, 40)(random); saves > 0; --saves) {
      if (read(pipe_fds[0], &counter, sizeof counter) != sizeof counter) break;
      reported.insert(counter);
    }
    std::this_thread::sleep_for(std::chrono::microseconds(std::uniform_int_distribution<int>(0, 20000)(random)));
    kill(child, SIGKILL);
    int status = 0;
    waitpid(child, &status, 0);
    while (read(pipe_fds[0], &counter, sizeof counter) == sizeof counter) reported.insert(counter);
    close(pipe_fds[0]);

    CUploadFile upload;
    ASSERT_TRUE(upload.OpenUploadFile()) << "round " << round;
    std::ifstream in(upload_path(), std::ios::binary);
    UploadTables tables;
    const Status read = ReadUploadTables(in, &tables);
    ASSERT_TRUE(read) << Utf16ToUtf8(read.ToText());
    std::set<std::u16string> saved;
    for (const auto& row : tables.times.rows) saved.insert(row[2]);
    EXPECT_EQ(saved.size(), tables.times.rows.size()) << "member ids repeat";
    EXPECT_EQ(static_cast<int32_t>(saved.size()), upload.info().time_record_count);
    EXPECT_EQ(tables.values.rows.size(), saved.size());
    for (int32_t c : reported) EXPECT_TRUE(saved.count(MemberId(u"00A1B2", c))) << "lost interview " << c;
  }
  EXPECT_GE(reported.size(), 4u * 5) << "the child should have saved interviews before it was killed";
}

}  // namespace
}  // namespace px
