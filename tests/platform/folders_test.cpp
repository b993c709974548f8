#include "platform/folders.h"

#include <gtest/gtest.h>
#include <stdlib.h>

#include <optional>

#include "testing/temp_folder.h"

namespace px {
namespace {

namespace fs = std::filesystem;
using testing::TempFolder;

// Sets an environment variable for the scope of a test.
class ScopedEnv {
 public:
  ScopedEnv(const char* name, const std::optional<std::string>& value) : name_(name) {
    if (const char* old = getenv(name)) old_ = old;
    value ? setenv(name, value->c_str(), 1) : unsetenv(name);
  }
  ~ScopedEnv() { old_ ? setenv(name_, old_->c_str(), 1) : unsetenv(name_); }

 private:
  const char* name_;
  std::optional<std::string> old_;
};

TEST(ProgramFolder, IsTheExecutablesFolderUnlessOverridden) {
  {
    ScopedEnv env("PXVIEW_PROGRAM_DIR", std::nullopt);
    EXPECT_TRUE(fs::exists(ProgramFolder() / "test_platform"));
  }
  ScopedEnv env("PXVIEW_PROGRAM_DIR", "/srv/surveys");
  EXPECT_EQ(ProgramFolder(), fs::path("/srv/surveys"));
}

TEST(DocumentsFolder, FollowsTheUserDirsFileAndCreatesTheFolder) {
  TempFolder home;
  ScopedEnv home_env("HOME", home.path().string());
  ScopedEnv config_env("XDG_CONFIG_HOME", std::nullopt);
  EXPECT_EQ(DocumentsFolder(), home.path() / "Documents");
  EXPECT_TRUE(fs::is_directory(home.path() / "Documents"));

  home.Write(".config/user-dirs.dirs", "# written by xdg-user-dirs-update\nXDG_DOCUMENTS_DIR=\"$HOME/Dokumente\"\n");
  EXPECT_EQ(DocumentsFolder(), home.path() / "Dokumente");
  EXPECT_TRUE(fs::is_directory(home.path() / "Dokumente"));

  TempFolder config;
  config.Write("user-dirs.dirs", "XDG_DOCUMENTS_DIR=\"" + (home.path() / "abs").string() + "\"\n");
  ScopedEnv config_set("XDG_CONFIG_HOME", config.path().string());
  EXPECT_EQ(DocumentsFolder(), home.path() / "abs");
}

TEST(StorageCards, ListsVolumesMountedBelowTheRootsInMountOrder) {
  TempFolder dir;
  fs::path table = dir.Write("mounts",
                             "/dev/sda1 / ext4 rw 0 0\n"
                             "/dev/sdb1 /media/usb0 vfat rw 0 0\n"
                             "tmpfs /run tmpfs rw 0 0\n"
                             "/dev/sdc1 /run/media/anna/SD\\040Card vfat rw 0 0\n"
                             "/dev/sdd1 /media/anna/deep/too ext4 rw 0 0\n"
                             "/dev/sde1 /mnt/backup ext4 rw 0 0\n"
                             "garbage\n");
  SetStorageCardSource({{"/media", "/run/media/"}, table});
  std::vector<StorageCard> cards = StorageCards();
  ASSERT_EQ(cards.size(), 2u);
  EXPECT_EQ(cards[0].name, u"usb0");
  EXPECT_EQ(cards[0].path, fs::path("/media/usb0"));
  EXPECT_EQ(cards[1].name, u"SD Card");
  EXPECT_EQ(cards[1].path, fs::path("/run/media/anna/SD Card"));

  SetStorageCardSource({{"/media"}, dir.path() / "missing"});
  EXPECT_TRUE(StorageCards().empty());
  SetStorageCardSource(StorageCardSource());
}

}  // namespace
}  // namespace px
