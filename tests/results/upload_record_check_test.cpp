// The stored record (UPLOAD_INFO) is believed only when every field agrees
// with the file; a save is reported only when the new file reads back; and a
// settings store that cannot be written never costs the upload file.
#include <gtest/gtest.h>

#include <filesystem>

#include "platform/input_file.h"
#include "results/file_ops.h"
#include "results/upload_fixture.h"
#include "results/upload_reader.h"
#include "results/upload_scan.h"

namespace px {
namespace {

namespace fs = std::filesystem;

// The upload file as the back office reads it; fails the test when it cannot.
UploadTables Exported(const fs::path& path) {
  InputFile in(path);
  UploadTables tables;
  const Status read = ReadUploadTables(in, &tables);
  EXPECT_TRUE(read.ok()) << Utf16ToUtf8(read.ToText());
  return tables;
}

std::vector<std::u16string> MemberIds(const UploadTables& tables) {
  std::vector<std::u16string> ids;
  for (const auto& row : tables.times.rows) ids.push_back(row.at(2));
  return ids;
}

struct WrongField {
  const char* name;
  int32_t UploadInfo::*field;
  int32_t change;
};

class UploadRecordCheck : public UploadTest, public ::testing::WithParamInterface<WrongField> {};

TEST_P(UploadRecordCheck, OneWrongFieldIsRebuiltFromTheFileBeforeTheSave) {
  ASSERT_TRUE(Create());
  ASSERT_TRUE(CUploadFile().AppendParticipation(First()));
  ASSERT_TRUE(CUploadFile().AppendParticipation(Second()));
  UploadInfo wrong = StoredInfo();
  wrong.*(GetParam().field) += GetParam().change;
  settings_.WriteBinary(kSectionData, kKeyUploadInfo, EncodeUploadInfo(wrong));

  CUploadFile saving;
  ASSERT_TRUE(saving.AppendParticipation(First()));
  EXPECT_EQ(saving.LastMemberId(), u"00A1B2_3");
  const UploadTables tables = Exported(upload_path());
  EXPECT_EQ(MemberIds(tables), (std::vector<std::u16string>{u"00A1B2_3", u"00A1B2_2", u"00A1B2_1"}));
  EXPECT_EQ(tables.values.rows.size(), 5u);
  EXPECT_TRUE(UploadMatchesInfo(RealFileOps(), StoredInfo()));
  EXPECT_EQ(ReadFileBytes(backup_path()), upload_bytes());
}

INSTANTIATE_TEST_SUITE_P(
    Fields, UploadRecordCheck,
    ::testing::Values(WrongField{"FileSize", &UploadInfo::file_size, 1},
                      WrongField{"ValueTableOffset", &UploadInfo::value_table_offset, 1},
                      WrongField{"TimeTableOffset", &UploadInfo::time_table_offset, -1},
                      WrongField{"ValueRecordsOffset", &UploadInfo::value_records_offset, -18},
                      // The first time record's offset 18 bytes short, as found in the field.
                      WrongField{"TimeRecordsOffset", &UploadInfo::time_records_offset, -18},
                      WrongField{"TimeRecordCount", &UploadInfo::time_record_count, 1},
                      WrongField{"ValueRecordCount", &UploadInfo::value_record_count, -1},
                      WrongField{"CounterBelowTheTimeRecords", &UploadInfo::sequence_counter, -2}),
    [](const ::testing::TestParamInfo<WrongField>& info) { return std::string(info.param.name); });

// Real file operations, except that one write of the new file silently loses
// its last two bytes, as a failing card might.
class LosingOps : public FileOps {
 public:
  bool Write(int fd, const char* data, size_t count) override {
    if (count > 2 && !lost_) {
      lost_ = true;
      return FileOps::Write(fd, data, count - 2);
    }
    return FileOps::Write(fd, data, count);
  }

 private:
  bool lost_ = false;
};

TEST_F(UploadTest, NewFileThatDoesNotReadBackIsNeverReportedSavedNorPutInPlace) {
  ASSERT_TRUE(Create());
  ASSERT_TRUE(CUploadFile().AppendParticipation(First()));
  const std::string before = upload_bytes();
  const UploadInfo info_before = StoredInfo();

  LosingOps losing;
  EXPECT_FALSE(CUploadFile(losing).AppendParticipation(Second()));
  EXPECT_EQ(upload_bytes(), before);
  EXPECT_EQ(StoredInfo(), info_before);
  EXPECT_EQ(UploadFolderNames(), std::vector<std::string>{"upload.txt"});
  ASSERT_TRUE(CUploadFile().AppendParticipation(Second()));
  EXPECT_EQ(MemberIds(Exported(upload_path())), (std::vector<std::u16string>{u"00A1B2_2", u"00A1B2_1"}));
}

TEST_F(UploadTest, SettingsThatCannotBeWrittenKeepTheFreshFileAfterACollection) {
  ASSERT_TRUE(Create());
  ASSERT_TRUE(CUploadFile().AppendParticipation(First()));
  fs::rename(upload_path(), root_ / "collected.txt");

  // A settings file on a read-only mount: the old file's record stays.
  settings_.set_fail_writes(true);
  CUploadFile start;
  EXPECT_FALSE(start.OpenUploadFile());
  EXPECT_TRUE(start.CreateUploadFile());
  EXPECT_EQ(upload_bytes(), Fixture("fresh_00A1B2.txt"));

  // Every later start finds the fresh file and rebuilds its record from it.
  EXPECT_TRUE(CUploadFile().OpenUploadFile());
  ASSERT_TRUE(CUploadFile().AppendParticipation(Second()));
  ASSERT_TRUE(CUploadFile().AppendParticipation(First()));
  const std::vector<std::u16string> ids = MemberIds(Exported(upload_path()));
  ASSERT_EQ(ids.size(), 2u);
  EXPECT_NE(ids[0], ids[1]);
  EXPECT_EQ(Exported(root_ / "collected.txt").times.rows.size(), 1u);
}

}  // namespace
}  // namespace px
