// The hook as a package installer uses it: loaded with dlopen, its entries
// looked up by name and called with an installation folder.
#include <dlfcn.h>
#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <chrono>
#include <filesystem>
#include <string>
#include <thread>

#include "installer/px_install.h"
#include "platform/files.h"
#include "testing/temp_folder.h"

namespace px {
namespace {

namespace fs = std::filesystem;
using testing::TempFolder;

// Counts how often the hook asks the installer's window to close.
struct RecordingWindow {
  PXInstallWindow window{&RecordingWindow::Close};
  int close_requests = 0;

  static void Close(PXInstallWindow* w) { ++reinterpret_cast<RecordingWindow*>(w)->close_requests; }
};

// Writes a stand-in for the program into the folder `name` below `root`: it
// records how many arguments it got, each of them, and whether descriptor
// `watched_fd` of the starter reached it, into "PXView.args" beside itself
// (renamed into place whole). Returns the record's path.
fs::path WriteStubProgram(const TempFolder& root, const fs::path& name, int watched_fd) {
  const fs::path folder = root.path() / name;
  const std::string fd = std::to_string(watched_fd);
  const fs::path stub = root.Write(name / "PXView",
                        "#!/bin/sh\n"
                        "out=\"$(dirname \"$0\")/PXView.args\"\n"
                        "{ echo \"$#\"; for a in \"$@\"; do echo \"$a\"; done\n"
                        "  if [ -e /proc/$$/fd/" + fd + " ]; then echo inherited; else echo closed; fi\n"
                        "} > \"$out.tmp\" && mv \"$out.tmp\" \"$out\"\n");
  fs::permissions(stub, fs::perms::owner_all | fs::perms::group_read | fs::perms::group_exec);
  return folder / "PXView.args";
}

// The stub's record once it has been written (the hook does not wait for the
// program); empty when none appears within a generous limit.
std::string AwaitRecord(const fs::path& record) {
  for (int i = 0; i < 2000 && !fs::exists(record); ++i) std::this_thread::sleep_for(std::chrono::milliseconds(10));
  std::string bytes;
  ReadWholeFile(record, &bytes);
  return bytes;
}

// What the hook wrote to stderr, where its message service shows messages
// when the installer has no other, while `call` ran.
template <typename Call>
std::string Stderr(Call call) {
  TempFolder capture;
  const fs::path file = capture.path() / "err";
  fflush(stderr);
  const int saved = dup(2);
  const int target = open(file.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
  dup2(target, 2);
  close(target);
  call();
  fflush(stderr);
  dup2(saved, 2);
  close(saved);
  std::string bytes;
  ReadWholeFile(file, &bytes);
  return bytes;
}

class InstallHook : public ::testing::Test {
 protected:
  void SetUp() override {
    library_ = dlopen(PX_INSTALL_LIBRARY, RTLD_NOW | RTLD_LOCAL);
    ASSERT_NE(library_, nullptr) << dlerror();
    install_init_ = reinterpret_cast<decltype(&Install_Init)>(dlsym(library_, "Install_Init"));
    install_exit_ = reinterpret_cast<decltype(&Install_Exit)>(dlsym(library_, "Install_Exit"));
    uninstall_init_ = reinterpret_cast<decltype(&Uninstall_Init)>(dlsym(library_, "Uninstall_Init"));
    uninstall_exit_ = reinterpret_cast<decltype(&Uninstall_Exit)>(dlsym(library_, "Uninstall_Exit"));
    ASSERT_TRUE(install_init_ && install_exit_ && uninstall_init_ && uninstall_exit_);
  }
  void TearDown() override {
    if (library_) dlclose(library_);
  }

  int InstallExit(PXInstallWindow* parent, const char* folder) {
    return install_exit_(parent, folder, 1, 2, 3, 4, 5);
  }

  void* library_ = nullptr;
  decltype(&Install_Init) install_init_ = nullptr;
  decltype(&Install_Exit) install_exit_ = nullptr;
  decltype(&Uninstall_Init) uninstall_init_ = nullptr;
  decltype(&Uninstall_Exit) uninstall_exit_ = nullptr;
};

TEST_F(InstallHook, InstallExitStartsTheProgramWithConfigAndClosesTheInstallerWindow) {
  TempFolder root;
  // Blanks and shell characters in the folder name are just part of the path.
  const fs::path folder = root.path() / "Program Files; touch pwned";
  // A descriptor the installer holds open must not reach the program.
  const int held = open("/dev/null", O_RDONLY);
  const fs::path record = WriteStubProgram(root, folder.filename(), held);
  RecordingWindow installer;

  const std::string messages = Stderr([&] { EXPECT_EQ(InstallExit(&installer.window, folder.c_str()), 0); });

  EXPECT_EQ(AwaitRecord(record), "1\nconfig\nclosed\n");
  EXPECT_EQ(installer.close_requests, 1);
  EXPECT_EQ(messages, "");
  EXPECT_FALSE(fs::exists(root.path() / "pwned"));
  EXPECT_FALSE(fs::exists(folder / "pwned"));
  // The program is not the caller's child: nothing is left to reap.
  errno = 0;
  EXPECT_EQ(waitpid(-1, nullptr, WNOHANG), -1);
  EXPECT_EQ(errno, ECHILD);
  close(held);
}

TEST_F(InstallHook, InstallExitWithoutAWindowStillStartsTheProgram) {
  TempFolder root;
  const fs::path record = WriteStubProgram(root, "app", 0);
  const std::string folder = (root.path() / "app").string() + "/";  // a trailing separator joins cleanly
  EXPECT_EQ(InstallExit(nullptr, folder.c_str()), 0);
  EXPECT_EQ(AwaitRecord(record).rfind("1\nconfig\n", 0), 0u);
}

TEST_F(InstallHook, ProgramThatCannotStartShowsItsFullPathAsError) {
  TempFolder root;
  root.Write("noexec/PXView", "#!/bin/sh\n");  // not executable
  fs::create_directories(root.path() / "empty");
  const std::string empty = (root.path() / "empty").string();
  const std::string noexec = (root.path() / "noexec").string();
  // A relative folder would name whatever program lies where the installer
  // happens to run: it is refused, even with a program there.
  const fs::path stray = WriteStubProgram(root, "cwd", 0);
  const fs::path old_cwd = fs::current_path();
  fs::current_path(root.path() / "cwd");
  struct Case {
    const char* folder;
    std::string expected_line;
  } cases[] = {
      {empty.c_str(), "[ERROR] " + empty + "/PXView\n"},
      {noexec.c_str(), "[ERROR] " + noexec + "/PXView\n"},
      {".", "[ERROR] ./PXView\n"},
      {"", "[ERROR] PXView\n"},
      {nullptr, "[ERROR] PXView\n"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.expected_line);
    RecordingWindow installer;
    int result = -1;
    EXPECT_EQ(Stderr([&] { result = InstallExit(&installer.window, c.folder); }), c.expected_line);
    EXPECT_EQ(result, 0);
    EXPECT_EQ(installer.close_requests, 0);
  }
  fs::current_path(old_cwd);
  // Had one of them started, its record would be there by the time a
  // program started now has written its own.
  const fs::path later = WriteStubProgram(root, "later", 0);
  EXPECT_EQ(InstallExit(nullptr, (root.path() / "later").c_str()), 0);
  EXPECT_FALSE(AwaitRecord(later).empty());
  EXPECT_FALSE(fs::exists(stray));
}

TEST_F(InstallHook, OtherEntriesReturnZeroAndStartNothing) {
  TempFolder root;
  const fs::path untouched = WriteStubProgram(root, "installed", 0);
  const std::string folder = (root.path() / "installed").string();
  RecordingWindow installer;
  std::string messages = Stderr([&] {
    EXPECT_EQ(install_init_(&installer.window, 1, 0, folder.c_str()), 0);
    EXPECT_EQ(install_init_(&installer.window, 0, 1, folder.c_str()), 0);
    EXPECT_EQ(uninstall_init_(&installer.window, folder.c_str()), 0);
    EXPECT_EQ(uninstall_exit_(&installer.window), 0);
  });
  EXPECT_EQ(messages, "");
  EXPECT_EQ(installer.close_requests, 0);

  // A program started afterwards has had time to write its record; the
  // entries called before it had started nothing.
  const fs::path later = WriteStubProgram(root, "later", 0);
  EXPECT_EQ(InstallExit(nullptr, (root.path() / "later").c_str()), 0);
  EXPECT_FALSE(AwaitRecord(later).empty());
  EXPECT_FALSE(fs::exists(untouched));
}

}  // namespace
}  // namespace px
