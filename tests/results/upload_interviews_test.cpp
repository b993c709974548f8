#include "results/upload_interviews.h"

#include <gtest/gtest.h>
#include <sys/stat.h>

#include "platform/text.h"
#include "testing/temp_folder.h"
#include "testing/upload_text.h"

namespace px {
namespace {

using testing::UploadParticipation;
using testing::UploadText;

// "member start: node=value node=value" per interview handed out.
std::vector<std::string> Read(const std::string& bytes, Status* status = nullptr,
                              UploadInterviewsRead* read = nullptr) {
  testing::TempFolder folder;
  std::vector<std::string> lines;
  Status s = ReadUploadInterviews(folder.Write("upload.txt", bytes), [&](const UploadInterview& i) {
    std::string line = Utf16ToUtf8(i.member_id) + " " + Utf16ToUtf8(i.aufrufzeit) + ":";
    for (const auto& [node, value] : i.values) line += " " + Utf16ToUtf8(node) + "=" + Utf16ToUtf8(value);
    lines.push_back(line);
  }, read);
  if (status) *status = s;
  return lines;
}

TEST(ReadUploadInterviews, PutsEachParticipationsRecordsWithItsTimeRecord) {
  const std::string bytes = UploadText({
      {"C1", "S1", "D_1", "1000", "5", {{"N1", "1"}, {"N2", "a&amp;b"}}},
      {"C1", "S1", "D_2", "2000", "5", {}},  // saved without any answer
      {"C1", "S1", "D_3", "3000", "5", {{"N1", "2"}}},
  });
  UploadInterviewsRead read;
  Status status;
  EXPECT_EQ(Read(bytes, &status, &read),
            (std::vector<std::string>{"D_3 3000: N1=2", "D_2 2000:", "D_1 1000: N1=1 N2=a&amp;b"}));
  EXPECT_TRUE(status.ok()) << Utf16ToUtf8(status.ToText());
  EXPECT_EQ(read.interviews, 3);
  EXPECT_EQ(read.unmatched_groups, 0);
}

TEST(ReadUploadInterviews, TellsApartTwoParticipationsUnderOneMemberId) {
  // A counter set back by a rescan hands out a member id twice in one file.
  const std::string bytes = UploadText({
      {"C1", "S1", "D_1", "1000", "5", {{"N1", "1"}}},
      {"C1", "S1", "D_2", "2000", "5", {{"N1", "2"}}},
      {"C1", "S1", "D_1", "3000", "5", {{"N1", "3"}}},
  });
  EXPECT_EQ(Read(bytes), (std::vector<std::string>{"D_1 3000: N1=3", "D_2 2000: N1=2", "D_1 1000: N1=1"}));
}

TEST(ReadUploadInterviews, KeepsValueRecordsThatNoTimeRecordClaims) {
  // A file edited by hand: the middle participation's time record is gone.
  std::string bytes = UploadText({
      {"C1", "S1", "D_1", "1000", "5", {{"N1", "1"}}},
      {"C1", "S1", "D_2", "2000", "5", {{"N1", "2"}}},
      {"C1", "S1", "D_3", "3000", "5", {{"N1", "3"}}},
  });
  const std::string gone = "C1\r\nS1\r\nD_2\r\n2000\r\n5\r\n";
  bytes.erase(bytes.find(gone), gone.size());
  bytes.replace(bytes.rfind("\r\n3\r\n"), 5, "\r\n2\r\n");
  UploadInterviewsRead read;
  EXPECT_EQ(Read(bytes, nullptr, &read),
            (std::vector<std::string>{"D_3 3000: N1=3", "D_2 : N1=2", "D_1 1000: N1=1"}));
  EXPECT_EQ(read.unmatched_groups, 1);
}

TEST(ReadUploadInterviews, ADamagedFileHandsOutNothingAndNamesItsLine) {
  const std::string whole = UploadText({{"C1", "S1", "D_1", "1000", "5", {{"N1", "1"}}}});
  const std::string cases[] = {
      whole.substr(0, whole.size() - 3),                         // cut in the last line
      whole.substr(0, whole.find("teilnahmezeit\r\n5\r\nc")),   // no time table
      whole + "more\r\n",                                        // trailing data
  };
  for (const std::string& bytes : cases) {
    Status status;
    EXPECT_TRUE(Read(bytes, &status).empty());
    EXPECT_FALSE(status.ok());
    EXPECT_GT(status.line(), 0) << Utf16ToUtf8(status.ToText());
    EXPECT_NE(status.file().find(u"upload.txt"), std::u16string::npos);
  }
}

// Files are opened as every file the program reads: a FIFO among the
// collected files (nobody writes to it) is refused at once, never waited on,
// and so is a folder.
TEST(ReadUploadInterviews, AFileThatIsNotARegularFileIsRefusedAtOnce) {
  testing::TempFolder folder;
  const std::filesystem::path fifo = folder.path() / "fifo.txt";
  ASSERT_EQ(mkfifo(fifo.c_str(), 0644), 0);
  const std::filesystem::path sub = folder.path() / "folder.txt";
  std::filesystem::create_directory(sub);
  for (const std::filesystem::path& path : {fifo, sub}) {
    int handed_out = 0;
    const Status status = ReadUploadInterviews(path, [&](const UploadInterview&) { ++handed_out; });
    EXPECT_FALSE(status.ok());
    EXPECT_EQ(handed_out, 0);
    EXPECT_NE(status.ToText().find(u"it is"), std::u16string::npos) << Utf16ToUtf8(status.ToText());
    EXPECT_NE(status.file().find(path.filename().u16string()), std::u16string::npos);
  }
}

}  // namespace
}  // namespace px
