#include "platform/folders.h"

#include <gtest/gtest.h>
#include <stdlib.h>
#include <unistd.h>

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

TEST(ProgramFolders, InstalledProgramUsesThePerUserFolderThenTheSharedOne) {
  TempFolder root;
  root.Write("usr/share/pxview/Baeckerei.csv", "x");
  fs::create_directories(root.path() / "usr/bin");
  ScopedEnv program("PXVIEW_PROGRAM_DIR", std::nullopt);
  ScopedEnv home("HOME", (root.path() / "home").string());

  struct Case {
    std::optional<std::string> data_home;
    fs::path user_folder;
  } cases[] = {
      {(root.path() / "data").string(), root.path() / "data/PXView"},
      {std::nullopt, root.path() / "home/.local/share/PXView"},
      {"relative/data", root.path() / "home/.local/share/PXView"},  // ignored, as XDG says
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.user_folder);
    ScopedEnv data_home("XDG_DATA_HOME", c.data_home);
    // The installation's bin folder may be writable (root, an unpacked
    // package): it still is no place for the user's files.
    const std::vector<fs::path> expected{c.user_folder, root.path() / "usr/share/pxview"};
    EXPECT_EQ(ProgramFoldersOf(root.path() / "usr/bin"), expected);
    EXPECT_TRUE(fs::is_directory(c.user_folder)) << "created on first use";
  }
}

TEST(ProgramFolders, WritableFolderOfAProgramNotInstalledIsTheOnlyOne) {
  TempFolder root;
  ScopedEnv program("PXVIEW_PROGRAM_DIR", std::nullopt);
  ScopedEnv data_home("XDG_DATA_HOME", (root.path() / "data").string());
  fs::create_directories(root.path() / "build");
  EXPECT_EQ(ProgramFoldersOf(root.path() / "build"), std::vector<fs::path>{root.path() / "build"});
  EXPECT_FALSE(fs::exists(root.path() / "data")) << "a build folder creates no per-user folder";
}

TEST(ProgramFolders, ReadOnlyFolderOfAProgramNotInstalledGivesThePerUserFolderAlone) {
  if (geteuid() == 0) GTEST_SKIP() << "root may write to any folder";
  TempFolder root;
  ScopedEnv program("PXVIEW_PROGRAM_DIR", std::nullopt);
  ScopedEnv data_home("XDG_DATA_HOME", (root.path() / "data").string());
  fs::create_directories(root.path() / "opt");
  fs::permissions(root.path() / "opt", fs::perms::owner_read | fs::perms::owner_exec);
  EXPECT_EQ(ProgramFoldersOf(root.path() / "opt"), std::vector<fs::path>{root.path() / "data/PXView"});
}

TEST(ProgramFolders, OverrideReplacesEveryOtherFolder) {
  TempFolder root;
  root.Write("usr/share/pxview/Baeckerei.csv", "x");
  ScopedEnv program("PXVIEW_PROGRAM_DIR", "/srv/surveys");
  ScopedEnv data_home("XDG_DATA_HOME", (root.path() / "data").string());
  EXPECT_EQ(ProgramFoldersOf(root.path() / "usr/bin"), std::vector<fs::path>{"/srv/surveys"});
  EXPECT_FALSE(fs::exists(root.path() / "data"));
}

TEST(FindProgramFile, TakesTheFirstFolderHoldingTheFileIgnoringCase) {
  TempFolder root;
  const fs::path user = root.path() / "user";
  const fs::path shared = root.path() / "shared";
  fs::create_directories(user);
  root.Write("shared/skin.xml", "shared skin");
  root.Write("shared/PXView.L07", "shared texts");
  root.Write("user/PXVIEW.l07", "user texts");
  const std::vector<fs::path> folders{user, shared};

  EXPECT_EQ(FindProgramFile("skin.xml", folders), shared / "skin.xml");
  EXPECT_EQ(FindProgramFile("Skin.XML", folders), shared / "skin.xml");
  EXPECT_EQ(FindProgramFile("PXView.L07", folders), user / "PXVIEW.l07");
  EXPECT_EQ(FindProgramFile("paper", folders), std::nullopt);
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

}  // namespace
}  // namespace px
