// Files the program reads or replaces among links, leftovers and special
// files: nothing is written or chmod-ed through a link, temporary files of
// killed writers are recognised and cleared, and only regular files are read,
// without ever waiting on a FIFO.
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <fstream>
#include <string>
#include <thread>
#include <vector>

#include "platform/files.h"
#include "platform/folder_lock.h"
#include "platform/input_file.h"
#include "testing/temp_folder.h"

namespace px {
namespace {

namespace fs = std::filesystem;
using testing::TempFolder;

mode_t ModeOf(const fs::path& path) {
  struct stat st;
  return ::stat(path.c_str(), &st) == 0 ? st.st_mode & 0777 : 0;
}

std::vector<std::string> SortedNames(const fs::path& folder) {
  std::vector<std::string> names;
  for (const auto& e : fs::directory_iterator(folder)) names.push_back(e.path().filename().string());
  std::sort(names.begin(), names.end());
  return names;
}

TEST(FileLinks, ReadOnlyRemoveAndReplaceActOnTheLinkNeverOnItsTarget) {
  TempFolder dir;
  const fs::path target = dir.Write("target", "keep");
  ::chmod(target.c_str(), 0444);
  const fs::path link = dir.path() / "link";
  fs::create_symlink(target, link);

  EXPECT_FALSE(SetReadOnly(link, false));
  EXPECT_FALSE(SetReadOnly(link, true));
  EXPECT_EQ(ModeOf(target), 0444u);
  EXPECT_FALSE(IsReadOnly(link)) << "a link in a file's place may be replaced";

  ASSERT_TRUE(WriteFileAtomic(link, "new"));
  EXPECT_FALSE(fs::is_symlink(link));
  std::string bytes;
  ASSERT_TRUE(ReadWholeFile(target, &bytes));
  EXPECT_EQ(bytes, "keep");
  EXPECT_EQ(ModeOf(target), 0444u);

  fs::remove(link);
  fs::create_symlink(target, link);
  EXPECT_TRUE(RemoveFile(link));
  EXPECT_TRUE(fs::exists(target));
}

TEST(TempFiles, AreNamedUniquelyBesideTheirTargetAndRecognised) {
  TempFolder dir;
  const fs::path target = dir.path() / "upload.txt";
  fs::path first, second;
  int a = CreateTempBeside(target, &first);
  int b = CreateTempBeside(target, &second);
  ASSERT_GE(a, 0);
  ASSERT_GE(b, 0);
  ::close(a);
  ::close(b);
  EXPECT_NE(first, second);
  EXPECT_EQ(first.parent_path(), dir.path());
  EXPECT_TRUE(IsTempOf(first, target));
  EXPECT_FALSE(IsTempOf(first, dir.path() / "upload"));
  for (const char* name : {"upload.txt", "upload.txt_", "upload.txt.tmp", "upload.txt.tmp12", "upload.txt.tmp-1",
                           "upload.txt.tmp1-x", "upload.txt.tmp1-2.tmp3-4", "other.tmp1-2"}) {
    EXPECT_FALSE(IsTempOf(dir.path() / name, target)) << name;
  }
}

TEST(TempFiles, LeftoversOfOtherProcessesGoButNotOwnFilesFoldersOrOtherNames) {
  TempFolder dir;
  const fs::path target = dir.Write("target", "keep");
  dir.Write("upload.txt.tmp999999-0", "half");
  dir.Write("interview.journal.tmp999998-12", "half");
  fs::create_symlink(target, dir.path() / "upload.txt.tmp999997-3");
  fs::create_directory(dir.path() / "folder.tmp999996-1");
  dir.Write("notes.tmp", "a user's");
  dir.Write("upload.txt_", "not a temporary name");
  const std::string own = "upload.txt.tmp" + std::to_string(::getpid()) + "-7";
  dir.Write(own, "being written");

  EXPECT_EQ(RemoveLeftoverTemps(dir.path()), 3);
  std::vector<std::string> expected = {"folder.tmp999996-1", "notes.tmp", own, "target", "upload.txt_"};
  std::sort(expected.begin(), expected.end());
  EXPECT_EQ(SortedNames(dir.path()), expected);
  EXPECT_EQ(RemoveLeftoverTemps(dir.path() / "missing"), 0);
}

TEST(InputFile, ReadsAndSeeksARegularFile) {
  TempFolder dir;
  std::string content(200000, 'x');
  for (size_t i = 0; i < content.size(); i += 1000) content[i] = static_cast<char>('a' + (i / 1000) % 26);
  const fs::path file = dir.Write("big", content);
  InputFile in(file);
  ASSERT_TRUE(in.is_open());
  std::string read((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  EXPECT_EQ(read, content);
  in.clear();
  in.seekg(99000);
  EXPECT_EQ(in.get(), content[99000]);
  EXPECT_EQ(in.tellg(), 99001);
  in.seekg(-1, std::ios::end);
  EXPECT_EQ(in.get(), content.back());
}

TEST(InputFile, RefusesFifosFoldersAndMissingFilesAtOnce) {
  TempFolder dir;
  const fs::path fifo = dir.path() / "fifo";
  ASSERT_EQ(::mkfifo(fifo.c_str(), 0644), 0);
  alarm(20);  // a blocked open ends the test program instead of hanging it
  for (const fs::path& path : {fifo, dir.path(), dir.path() / "missing", fs::path("/dev/zero")}) {
    InputFile in(path);
    EXPECT_FALSE(in.is_open()) << path;
    EXPECT_FALSE(in) << path;
    EXPECT_LT(OpenRegularFd(path), 0) << path;
    EXPECT_EQ(OpenRegularFile(path), nullptr) << path;
  }
  alarm(0);
}

TEST(FolderLock, OneHolderAtATimeAndAWaiterGetsItWhenItIsLetGo) {
  TempFolder dir;
  FolderLock first;
  ASSERT_EQ(first.Lock(dir.path(), false), FolderLock::Result::kLocked);
  FolderLock second;
  EXPECT_EQ(second.Lock(dir.path(), false), FolderLock::Result::kBusy);
  EXPECT_FALSE(second.locked());

  std::atomic<bool> let_go{false};
  std::thread release([&] {
    std::this_thread::sleep_for(std::chrono::milliseconds(200));
    let_go = true;
    first.Unlock();
  });
  EXPECT_EQ(second.Lock(dir.path(), true), FolderLock::Result::kLocked);
  EXPECT_TRUE(let_go);
  release.join();
  EXPECT_EQ(FolderLock().Lock(dir.path() / "missing", false), FolderLock::Result::kFailed);
}

}  // namespace
}  // namespace px
