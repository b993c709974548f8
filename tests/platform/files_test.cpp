#include "platform/files.h"

#include <gtest/gtest.h>
#include <sys/stat.h>

#include "platform/text.h"
#include "testing/temp_folder.h"

namespace px {
namespace {

namespace fs = std::filesystem;
using testing::TempFolder;

std::vector<std::string> Names(const fs::path& folder) {
  std::vector<std::string> names;
  for (const auto& e : fs::directory_iterator(folder)) names.push_back(e.path().filename().string());
  return names;
}

TEST(MatchesPattern, MatchesWildcardsIgnoringCase) {
  struct Case {
    std::u16string name, pattern;
    bool match;
  };
  const Case cases[] = {
      {u"Brand.PX", u"*.PX", true},     {u"brand.px", u"*.PX", true},
      {u"brand.pxl", u"*.PX", false},   {u"Umfrage.CSV", u"*.csv", true},
      {u"a.csv.bak", u"*.csv", false},  {u"Ärger.csv", u"ä*.CSV", true},
      {u"x1.txt", u"x?.txt", true},     {u"x12.txt", u"x?.txt", false},
      {u"", u"*", true},                {u"abcabcabd", u"*abc*d", true},
      {u"aaaa", u"*a*a*a*a*a", false},  {u"name", u"name", true},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(MatchesPattern(c.name, c.pattern), c.match) << Utf16ToUtf8(c.name) << " ~ " << Utf16ToUtf8(c.pattern);
  }
}

TEST(FindFiles, ListsMatchingFilesInDirectoryOrderIgnoringCase) {
  TempFolder dir;
  for (const char* name : {"a.PX", "b.px", "c.csv", "d.CSV", "e.pxl", "f.PX.old", "M\xC3\xBCller.csv"}) {
    dir.Write(name, "x");
  }
  fs::create_directory(dir.path() / "folder.csv");

  std::vector<std::u16string> want_px, want_csv;
  for (const std::string& name : Names(dir.path())) {
    std::u16string wide = Utf8ToUtf16(name);
    if (name == "a.PX" || name == "b.px") want_px.push_back(wide);
    if (name == "c.csv" || name == "d.CSV" || name == "M\xC3\xBCller.csv") want_csv.push_back(wide);
  }
  EXPECT_EQ(FindFiles(dir.path(), u"*.PX"), want_px);
  EXPECT_EQ(FindFiles(dir.path(), u"*.csv"), want_csv);
  EXPECT_TRUE(FindFiles(dir.path() / "missing", u"*").empty());
}

TEST(ResolvePathNoCase, FindsEachPartIgnoringCase) {
  TempFolder dir;
  dir.Write("Surveys/brand.pxl", "x");
  dir.Write("Surveys/Exact.pxl", "x");
  dir.Write("Surveys/exact.pxl", "x");

  EXPECT_EQ(ResolvePathNoCase(dir.path() / "SURVEYS" / "Brand.PXL"), dir.path() / "Surveys" / "brand.pxl");
  EXPECT_EQ(ResolvePathNoCase(dir.path() / "surveys" / "exact.pxl"), dir.path() / "Surveys" / "exact.pxl");
  EXPECT_EQ(ResolvePathNoCase(dir.path() / "surveys"), dir.path() / "Surveys");
  EXPECT_FALSE(ResolvePathNoCase(dir.path() / "Surveys" / "other.pxl"));
  EXPECT_FALSE(ResolvePathNoCase(dir.path() / "nothing" / "brand.pxl"));
}

TEST(CreateFolder, TellsCreatedExistingAndFailedApart) {
  TempFolder dir;
  EXPECT_EQ(CreateFolder(dir.path() / "PX_WORK"), CreateFolderResult::kCreated);
  EXPECT_TRUE(IsFolder(dir.path() / "PX_WORK"));
  EXPECT_EQ(CreateFolder(dir.path() / "PX_WORK"), CreateFolderResult::kAlreadyExists);
  EXPECT_EQ(CreateFolder(dir.path() / "missing" / "child"), CreateFolderResult::kFailed);
  dir.Write("dont_delete", "a file in the way");
  EXPECT_EQ(CreateFolder(dir.path() / "dont_delete"), CreateFolderResult::kFailed);
}

TEST(RemoveFile, DeletesWritableFilesOnly) {
  TempFolder dir;
  fs::path file = dir.Write("upload.txt", "x");
  fs::path locked = dir.Write("locked.txt", "x");
  ASSERT_TRUE(SetReadOnly(locked, true));

  EXPECT_TRUE(RemoveFile(file));
  EXPECT_FALSE(PathExists(file));
  EXPECT_FALSE(RemoveFile(file));
  EXPECT_FALSE(RemoveFile(locked));
  EXPECT_TRUE(PathExists(locked));
  EXPECT_FALSE(RemoveFile(dir.path()));
}

TEST(RenameFile, ReplacesTheTargetUnlessItIsReadOnly) {
  TempFolder dir;
  fs::path from = dir.Write("upload.tmp", "new");
  fs::path to = dir.Write("upload.txt", "old");
  EXPECT_TRUE(RenameFile(from, to));
  std::string content;
  ASSERT_TRUE(ReadWholeFile(to, &content));
  EXPECT_EQ(content, "new");
  EXPECT_FALSE(PathExists(from));
  EXPECT_FALSE(RenameFile(from, to));

  fs::path again = dir.Write("again.tmp", "x");
  ASSERT_TRUE(SetReadOnly(to, true));
  EXPECT_FALSE(RenameFile(again, to));
  ASSERT_TRUE(ReadWholeFile(to, &content));
  EXPECT_EQ(content, "new");
}

TEST(CopyFile, CopiesEveryByteAndLeavesNoTemporaryFile) {
  TempFolder dir;
  std::string bytes;
  for (int i = 0; i < 3 * 65536 + 7; ++i) bytes += static_cast<char>(i * 7);
  fs::path from = dir.Write("upload.txt", bytes);
  fs::path to = dir.path() / "backup.txt";

  ASSERT_TRUE(CopyFile(from, to, false));
  std::string copied;
  ASSERT_TRUE(ReadWholeFile(to, &copied));
  EXPECT_EQ(copied, bytes);
  EXPECT_FALSE(CopyFile(from, to, false));  // exists, no overwrite
  EXPECT_TRUE(CopyFile(from, to, true));
  ASSERT_TRUE(SetReadOnly(to, true));
  EXPECT_FALSE(CopyFile(from, to, true));
  EXPECT_FALSE(CopyFile(dir.path() / "missing", dir.path() / "x", true));
  EXPECT_EQ(Names(dir.path()).size(), 2u);
}

TEST(ReadOnly, ClearsAndRestoresWritePermission) {
  TempFolder dir;
  fs::path file = dir.Write("f", "x");
  ::chmod(file.c_str(), 0664);
  ASSERT_TRUE(SetReadOnly(file, true));
  EXPECT_TRUE(IsReadOnly(file));
  struct stat st;
  ::stat(file.c_str(), &st);
  EXPECT_EQ(st.st_mode & 0777, 0444u);
  ASSERT_TRUE(SetReadOnly(file, false));
  EXPECT_FALSE(IsReadOnly(file));
  EXPECT_FALSE(SetReadOnly(dir.path() / "missing", true));
  EXPECT_FALSE(IsReadOnly(dir.path() / "missing"));
}

TEST(WriteFileAtomic, ReplacesContentKeepsModeAndRespectsReadOnly) {
  TempFolder dir;
  fs::path file = dir.path() / "Brand.PX";
  ASSERT_TRUE(WriteFileAtomic(file, std::string("\xFF\xFE<\0x\0", 6)));
  EXPECT_EQ(FileSize(file), 6);
  ::chmod(file.c_str(), 0640);
  ASSERT_TRUE(WriteFileAtomic(file, "second"));
  std::string content;
  ASSERT_TRUE(ReadWholeFile(file, &content));
  EXPECT_EQ(content, "second");
  struct stat st;
  ::stat(file.c_str(), &st);
  EXPECT_EQ(st.st_mode & 0777, 0640u);

  ASSERT_TRUE(SetReadOnly(file, true));
  EXPECT_FALSE(WriteFileAtomic(file, "third"));
  EXPECT_FALSE(WriteFileAtomic(dir.path() / "missing" / "x", "x"));
  EXPECT_EQ(Names(dir.path()), std::vector<std::string>{"Brand.PX"});
}

TEST(ReadWholeFile, FailsWithoutTouchingTheOutput) {
  TempFolder dir;
  std::string out = "unchanged";
  EXPECT_FALSE(ReadWholeFile(dir.path() / "missing", &out));
  EXPECT_FALSE(ReadWholeFile(dir.path(), &out));
  EXPECT_EQ(out, "unchanged");
  EXPECT_EQ(FileSize(dir.path() / "missing"), -1);
  EXPECT_EQ(FileSize(dir.path()), -1);
  EXPECT_TRUE(SyncToDisk(dir.path()));
}

TEST(PathText, ConvertsWithoutThrowingOnBadUnits) {
  EXPECT_EQ(PathFromText(u"/tmp/M\u00FCller.csv").native(), "/tmp/M\xC3\xBCller.csv");
  EXPECT_EQ(TextFromPath("/tmp/M\xC3\xBCller.csv"), u"/tmp/M\u00FCller.csv");
  std::u16string lone = u"a";
  lone += static_cast<char16_t>(0xD800);
  EXPECT_EQ(TextFromPath(PathFromText(lone)), u"a\uFFFD");
  EXPECT_EQ(TextFromPath(PathFromText(u"\U0001F600")), u"\U0001F600");
}

// A name from a Windows archive is in its code page, not UTF-8: it must come
// back byte for byte, or the file it names cannot be opened.
TEST(PathText, NameBytesThatAreNotUtf8SurviveTheRoundTrip) {
  for (const char* name : {"a\xFF", "M\xFCller.csv", "\xC3", "\xE4\xBC", "\xED\xA0\x80", "\xC0\xAF", "x\xF5\x80\x80\x80"}) {
    std::u16string text = TextFromPath(name);
    EXPECT_EQ(PathFromText(text).native(), name);
    EXPECT_EQ(text.find(u'\uFFFD'), std::u16string::npos);
  }
  std::u16string escaped = u"a";
  escaped += static_cast<char16_t>(0xDCFF);
  EXPECT_EQ(TextFromPath("a\xFF"), escaped);
  testing::TempFolder dir;
  std::filesystem::path file = dir.Write("M\xFCller.csv", "x");
  std::string bytes;
  EXPECT_TRUE(ReadWholeFile(PathFromText(TextFromPath(file)), &bytes));
}

}  // namespace
}  // namespace px
