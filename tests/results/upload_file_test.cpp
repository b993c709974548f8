#include <gtest/gtest.h>

#include <sys/stat.h>

#include "results/upload_file.h"
#include "results/upload_fixture.h"

namespace px {
namespace {

namespace fs = std::filesystem;

bool IsReadOnly(const fs::path& path) {
  return (fs::status(path).permissions() & fs::perms::owner_write) == fs::perms::none;
}

void ReplaceInFile(const fs::path& path, const std::string& from, const std::string& to) {
  std::string bytes = ReadFileBytes(path);
  size_t at = bytes.find(from);
  ASSERT_NE(at, std::string::npos);
  bytes.replace(at, from.size(), to);
  fs::permissions(path, fs::perms::owner_write, fs::perm_options::add);
  std::ofstream(path, std::ios::binary | std::ios::trunc) << bytes;
}

TEST_F(UploadTest, FreshDeviceGetsTheTemplateFileAndItsInfo) {
  settings_.WriteInt(kSectionSurvey, u"Brand", 7);
  ASSERT_TRUE(Create());
  EXPECT_EQ(upload_bytes(), Fixture("fresh_00A1B2.txt"));
  UploadInfo info = StoredInfo();
  EXPECT_EQ(info.file_size, 277);
  EXPECT_EQ(info.value_table_offset, 83 + 6);
  EXPECT_EQ(info.time_table_offset, 177 + 6);
  EXPECT_EQ(info.value_records_offset, 177 + 6);
  EXPECT_EQ(info.time_records_offset, 271 + 6);
  EXPECT_EQ(info.time_record_count, 0);
  EXPECT_EQ(info.value_record_count, 0);
  EXPECT_EQ(info.sequence_counter, 0);
  EXPECT_EQ(info.path, upload_path().string());
  EXPECT_EQ(SurveyCount(u"Brand"), 0) << "a new file restarts the survey counters";
  EXPECT_TRUE(fs::is_directory(root_ / "PX_WORK"));
  EXPECT_EQ(UploadFolderNames(), std::vector<std::string>{"upload.txt"});
}

TEST_F(UploadTest, CreationRefusesAnExistingFileAndAMissingFolder) {
  ASSERT_TRUE(Create());
  EXPECT_FALSE(Create());
  EXPECT_EQ(upload_bytes(), Fixture("fresh_00A1B2.txt"));

  fs::remove_all(root_ / "dont_delete");
  EXPECT_FALSE(Create());
}

TEST_F(UploadTest, MissingWorkRootAsksForTheAdmin) {
  settings_.WriteString(kSectionData, kKeyWorkRoot, u"");
  CUploadFile upload;
  EXPECT_EQ(messages_.lines(), std::vector<std::string>{"[PXView] Please notify the Admin!"});
  EXPECT_FALSE(upload.CreateUploadFile());
}

TEST_F(UploadTest, TwoAppendsPutTheNewestFirstAndKeepTheInfoInStep) {
  ASSERT_TRUE(Create());
  ASSERT_TRUE(CUploadFile().AppendParticipation(First()));
  ASSERT_TRUE(CUploadFile().AppendParticipation(Second()));

  EXPECT_EQ(upload_bytes(), Fixture("two_appends_00A1B2.txt"));
  UploadInfo info = StoredInfo();
  EXPECT_EQ(info.file_size, 445);
  EXPECT_EQ(info.file_size, static_cast<int32_t>(fs::file_size(upload_path())));
  EXPECT_EQ(info.value_table_offset, 89);
  EXPECT_EQ(info.value_records_offset, 183);
  EXPECT_EQ(info.time_table_offset, 271);
  EXPECT_EQ(info.time_records_offset, 365);
  EXPECT_EQ(info.value_record_count, 3);
  EXPECT_EQ(info.time_record_count, 2);
  EXPECT_EQ(info.sequence_counter, 2);
  EXPECT_EQ(info.path, upload_path().string());

  EXPECT_EQ(SurveyCount(u"Brand"), 2);
  EXPECT_EQ(ReadFileBytes(backup_path()), upload_bytes());
  EXPECT_TRUE(IsReadOnly(backup_path()));
  if (geteuid() != 0) {
    EXPECT_TRUE(IsReadOnly(upload_path()));
  }
  EXPECT_EQ(UploadFolderNames(), std::vector<std::string>{"upload.txt"});
}

TEST_F(UploadTest, PreviewNamesTheNextMemberIdWithoutStoringIt) {
  EXPECT_EQ(CUploadFile().PreviewMemberId(), u"");
  ASSERT_TRUE(Create());
  UploadInfo info = StoredInfo();
  info.sequence_counter = 4;
  settings_.WriteBinary(kSectionData, kKeyUploadInfo, EncodeUploadInfo(info));
  EXPECT_EQ(CUploadFile().PreviewMemberId(), u"00A1B2_5");
  EXPECT_EQ(CUploadFile().PreviewMemberId(), u"00A1B2_5");
}

TEST_F(UploadTest, NewDeviceIdChangesMemberIdsButNotTheSelectionLines) {
  ASSERT_TRUE(Create());
  settings_.WriteString(kSectionData, kKeyDeviceId, u"NEW");
  ASSERT_TRUE(CUploadFile().AppendParticipation(First()));
  std::string bytes = upload_bytes();
  EXPECT_NE(bytes.find("MEMBER_ID LIKE '00A1B2%'"), std::string::npos);
  EXPECT_NE(bytes.find("\r\nNEW_1\r\n"), std::string::npos);
  EXPECT_EQ(bytes.find("00A1B2_"), std::string::npos);
}

TEST_F(UploadTest, StaleInfoIsRebuiltByTheRescanWithTheCounterFromTheTimeRecords) {
  ASSERT_TRUE(Create());
  ASSERT_TRUE(CUploadFile().AppendParticipation(First()));
  Bytes after_first;
  settings_.GetBinary(kSectionData, kKeyUploadInfo, &after_first);
  ASSERT_TRUE(CUploadFile().AppendParticipation(Second()));
  UploadInfo expected = StoredInfo();

  // As after a crash between the file's rename and the info's write.
  settings_.WriteBinary(kSectionData, kKeyUploadInfo, after_first);
  CUploadFile upload;
  ASSERT_TRUE(upload.OpenUploadFile());
  EXPECT_EQ(upload.info(), expected);
  EXPECT_EQ(StoredInfo(), expected);
  EXPECT_EQ(upload.PreviewMemberId(), u"00A1B2_3");
}

TEST_F(UploadTest, HandEditedCountLineFailsValidationAndRescanSoTheStartFails) {
  ASSERT_TRUE(Create());
  ASSERT_TRUE(CUploadFile().AppendParticipation(First()));
  ASSERT_TRUE(CUploadFile().AppendParticipation(Second()));
  ReplaceInFile(upload_path(), "WERT\r\n10\r\n3\r\n", "WERT\r\n10\r\n4\r\n");

  CUploadFile upload;
  EXPECT_FALSE(upload.OpenUploadFile());
  EXPECT_EQ(upload.info(), UploadInfo());
  EXPECT_FALSE(upload.CreateUploadFile()) << "the file still exists";
  EXPECT_FALSE(CUploadFile().AppendParticipation(First()));
}

TEST_F(UploadTest, LostInfoIsRebuiltFromTheFileWhichIsKept) {
  ASSERT_TRUE(Create());
  ASSERT_TRUE(CUploadFile().AppendParticipation(First()));
  ASSERT_TRUE(CUploadFile().AppendParticipation(Second()));
  UploadInfo expected = StoredInfo();
  const std::string bytes = upload_bytes();

  // Settings reset: the file wins.
  settings_.DeleteSection(kSectionData);
  settings_.WriteString(kSectionData, kKeyWorkRoot, Utf8ToUtf16(root_.string() + "/"));
  settings_.WriteString(kSectionData, kKeyDeviceId, u"00A1B2");
  CUploadFile upload;
  ASSERT_TRUE(upload.OpenUploadFile());
  EXPECT_EQ(upload.info(), expected);
  EXPECT_EQ(StoredInfo(), expected);
  EXPECT_EQ(upload_bytes(), bytes);
  EXPECT_EQ(upload.PreviewMemberId(), u"00A1B2_3");
  EXPECT_FALSE(upload.CreateUploadFile());
}

TEST_F(UploadTest, InfoOfWrongSizeIsNotTakenOverButRebuiltFromTheFile) {
  ASSERT_TRUE(Create());
  UploadInfo info = StoredInfo();
  info.sequence_counter = 9;
  Bytes bytes = EncodeUploadInfo(info);
  bytes.push_back(0);
  settings_.WriteBinary(kSectionData, kKeyUploadInfo, bytes);
  CUploadFile upload;
  ASSERT_TRUE(upload.OpenUploadFile());
  EXPECT_EQ(upload.info().sequence_counter, 0);
  EXPECT_EQ(StoredInfo(), upload.info());
}

TEST_F(UploadTest, RecordsOfAnyLengthAreWalkedByTheRescan) {
  ASSERT_TRUE(Create());
  for (size_t length : {4095u, 4096u, 5000u, 70000u}) {
    SCOPED_TRACE(length);
    Interview big = First();
    big.values = {CNameValue(u"101", std::u16string(length, u'x')), CNameValue(u"102", u"after")};
    ASSERT_TRUE(CUploadFile().AppendParticipation(big));
  }
  UploadInfo expected = StoredInfo();

  // As after a power loss between the file's rename and the settings write.
  UploadInfo stale = expected;
  stale.file_size -= 1;
  settings_.WriteBinary(kSectionData, kKeyUploadInfo, EncodeUploadInfo(stale));
  CUploadFile upload;
  ASSERT_TRUE(upload.OpenUploadFile());
  EXPECT_EQ(upload.info(), expected);
  EXPECT_EQ(StoredInfo(), expected);
}

TEST_F(UploadTest, FailedInfoWriteAfterTheFileIsInPlaceIsStillASave) {
  ASSERT_TRUE(Create());
  ASSERT_TRUE(CUploadFile().AppendParticipation(First()));
  settings_.set_fail_writes(true);
  CUploadFile saving;
  EXPECT_TRUE(saving.AppendParticipation(Second())) << "the interview is in the file; asking again duplicates it";
  EXPECT_EQ(saving.LastMemberId(), u"00A1B2_2");
  settings_.set_fail_writes(false);

  // The next start repairs the record from the file.
  CUploadFile upload;
  ASSERT_TRUE(upload.OpenUploadFile());
  EXPECT_EQ(upload_bytes(), Fixture("two_appends_00A1B2.txt"));
  EXPECT_EQ(upload.info().sequence_counter, 2);
  EXPECT_EQ(upload.info().time_record_count, 2);
  EXPECT_EQ(StoredInfo(), upload.info());
}

}  // namespace
}  // namespace px
