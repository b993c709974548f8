// Whatever lies in the work root's folders (a planted link, a leftover of a
// killed save, a folder under a file's name, a FIFO) never makes a save write
// outside them, change another file's permissions, block, or stop saving.
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>

#include "results/upload_fixture.h"

namespace px {
namespace {

namespace fs = std::filesystem;

class UploadPlantedTest : public UploadTest {
 protected:
  // A file outside the work root that a link points at.
  fs::path Victim(fs::perms perms) {
    const fs::path victim = root_ / "outside.txt";
    std::ofstream(victim) << "not the program's";
    fs::permissions(victim, perms);
    return victim;
  }
  fs::perms PermsOf(const fs::path& path) { return fs::status(path).permissions() & fs::perms::all; }
};

TEST_F(UploadPlantedTest, LinkAtTheOldTemporaryNameIsNeverFollowed) {
  ASSERT_TRUE(Create());
  const fs::path victim = Victim(fs::perms::owner_read | fs::perms::owner_write);
  fs::create_symlink(victim, root_ / "dont_delete" / "upload.txt_");

  ASSERT_TRUE(CUploadFile().AppendParticipation(First()));
  EXPECT_EQ(ReadFileBytes(victim), "not the program's");
  EXPECT_FALSE(fs::is_symlink(upload_path()));
  EXPECT_EQ(upload_bytes(), ReadFileBytes(backup_path()));
  EXPECT_FALSE(fs::exists(fs::symlink_status(root_ / "dont_delete" / "upload.txt_"))) << "a leftover goes";
}

TEST_F(UploadPlantedTest, LinkAtTheBackupNeverLendsItsTargetOtherPermissions) {
  ASSERT_TRUE(Create());
  const fs::path victim = Victim(fs::perms::owner_read | fs::perms::group_read | fs::perms::others_read);
  fs::create_directory(root_ / "PX_WORK");
  fs::create_symlink(victim, backup_path());

  ASSERT_TRUE(CUploadFile().AppendParticipation(First()));
  EXPECT_EQ(PermsOf(victim), fs::perms::owner_read | fs::perms::group_read | fs::perms::others_read);
  EXPECT_EQ(ReadFileBytes(victim), "not the program's");
  EXPECT_FALSE(fs::is_symlink(backup_path()));
  EXPECT_EQ(ReadFileBytes(backup_path()), upload_bytes());
}

TEST_F(UploadPlantedTest, LinkAsTheUploadFileNeverHasItsTargetChmodded) {
  ASSERT_TRUE(Create());
  ASSERT_TRUE(CUploadFile().AppendParticipation(First()));
  // The file moved elsewhere and a link left in its place.
  const fs::path moved = root_ / "moved.txt";
  fs::permissions(upload_path(), fs::perms::owner_read | fs::perms::owner_write);
  fs::rename(upload_path(), moved);
  fs::permissions(moved, fs::perms::owner_read);
  fs::create_symlink(moved, upload_path());
  const std::string moved_bytes = ReadFileBytes(moved);

  CUploadFile().AppendParticipation(Second());
  EXPECT_EQ(PermsOf(moved), fs::perms::owner_read);
  EXPECT_EQ(ReadFileBytes(moved), moved_bytes);
}

TEST_F(UploadPlantedTest, FolderAtTheOldTemporaryNameIsSteppedPast) {
  ASSERT_TRUE(Create());
  fs::create_directory(root_ / "dont_delete" / "upload.txt_");
  ASSERT_TRUE(CUploadFile().AppendParticipation(First()));
  ASSERT_TRUE(CUploadFile().AppendParticipation(Second()));
  CUploadFile check;
  ASSERT_TRUE(check.OpenUploadFile());
  EXPECT_EQ(check.info().time_record_count, 2);
}

TEST_F(UploadPlantedTest, WhatKilledSavesLeftBesideTheUploadFileGoesWithTheNextSave) {
  ASSERT_TRUE(Create());
  const fs::path victim = Victim(fs::perms::owner_read | fs::perms::owner_write);
  const fs::path folder = root_ / "dont_delete";
  std::ofstream(folder / "upload.txt.tmp999999-0") << "half a file";
  std::ofstream(folder / "upload.txt_") << "half a file of an older version";
  fs::create_symlink(victim, folder / "upload.txt.tmp999998-4");
  fs::create_directory(folder / "upload.txt.tmp999997-1");

  ASSERT_TRUE(CUploadFile().AppendParticipation(First()));
  EXPECT_EQ(UploadFolderNames(), (std::vector<std::string>{"upload.txt", "upload.txt.tmp999997-1"}))
      << "a folder is stepped past";
  EXPECT_EQ(ReadFileBytes(victim), "not the program's");
}

TEST_F(UploadPlantedTest, FifoAsTheUploadFileIsRefusedAtOnce) {
  ASSERT_EQ(mkfifo(upload_path().c_str(), 0644), 0);
  alarm(20);  // a blocked open ends the test program instead of hanging it
  CUploadFile upload;
  EXPECT_FALSE(upload.OpenUploadFile());
  EXPECT_FALSE(upload.CreateUploadFile());
  EXPECT_FALSE(CUploadFile().AppendParticipation(First()));
  alarm(0);
}

}  // namespace
}  // namespace px
