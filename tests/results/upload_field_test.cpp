// The upload file as the field treats it: the back office takes it away at
// any moment, settings get reset or fail to be written, the work root moves,
// device ids and answers come in odd lengths and bytes. No interview may be
// lost and the device must keep starting.
#include <gtest/gtest.h>

#include <fstream>

#include "device/settings_keys.h"
#include "results/upload_fixture.h"
#include "platform/text.h"
#include "results/upload_reader.h"
#include "results/upload_scan.h"

namespace px {
namespace {

namespace fs = std::filesystem;

class UploadFieldTest : public UploadTest {
 protected:
  // The back office collects the file: it is gone from the device.
  void Collect(const fs::path& to) { fs::rename(upload_path(), to); }

  // Reads the upload file as the back office does; fails the test when it
  // cannot.
  UploadTables Export(const fs::path& path) {
    std::ifstream in(path, std::ios::binary);
    UploadTables tables;
    const Status read = ReadUploadTables(in, &tables);
    EXPECT_TRUE(read) << Utf16ToUtf8(read.ToText());
    return tables;
  }

  // The stored UploadInfo describes the file on disk exactly.
  void ExpectInfoMatchesFile() {
    UploadInfo info = StoredInfo();
    EXPECT_EQ(info.path, upload_path().string());
    EXPECT_EQ(info.file_size, static_cast<int32_t>(fs::file_size(upload_path())));
    EXPECT_TRUE(UploadMatchesInfo(RealFileOps(), info));
  }

  void ForgetSettings() {
    settings_.DeleteSection(kSectionData);
    settings_.WriteString(kSectionData, kKeyWorkRoot, Utf8ToUtf16(root_.string() + "/"));
    settings_.WriteString(kSectionData, kKeyDeviceId, u"00A1B2");
  }
};

TEST_F(UploadFieldTest, AppendAfterACollectionSavesIntoAFreshFile) {
  ASSERT_TRUE(Create());
  ASSERT_TRUE(CUploadFile().AppendParticipation(First()));
  Collect(root_ / "collected.txt");

  CUploadFile upload;
  ASSERT_TRUE(upload.AppendParticipation(Second()));
  EXPECT_EQ(upload.LastMemberId(), u"00A1B2_1") << "a fresh file restarts the member ids";
  ExpectInfoMatchesFile();
  EXPECT_EQ(StoredInfo().time_record_count, 1);
  EXPECT_EQ(StoredInfo().value_record_count, 1);
  EXPECT_EQ(SurveyCount(u"Brand"), 1) << "the counters restart with the new file";

  EXPECT_EQ(Export(root_ / "collected.txt").times.rows.size(), 1u);
  UploadTables fresh = Export(upload_path());
  ASSERT_EQ(fresh.times.rows.size(), 1u);
  EXPECT_EQ(fresh.times.rows[0][2], u"00A1B2_1");
  EXPECT_EQ(fresh.values.rows.size(), 1u);
}

TEST_F(UploadFieldTest, AppendWithTheUploadFolderGoneStillFails) {
  ASSERT_TRUE(Create());
  fs::remove_all(root_ / "dont_delete");  // the card was pulled
  EXPECT_FALSE(CUploadFile().AppendParticipation(First()));
  EXPECT_FALSE(fs::exists(upload_path()));
}

TEST_F(UploadFieldTest, ARecordWithoutItsFiveLineEndsFailsTheRescan) {
  ASSERT_TRUE(Create());
  ASSERT_TRUE(CUploadFile().AppendParticipation(First()));
  UploadInfo stale = StoredInfo();
  stale.file_size += 1;
  settings_.WriteBinary(kSectionData, kKeyUploadInfo, EncodeUploadInfo(stale));
  // The file ends inside the last time record.
  fs::permissions(upload_path(), fs::perms::owner_write, fs::perm_options::add);
  fs::resize_file(upload_path(), fs::file_size(upload_path()) - 3);
  EXPECT_FALSE(CUploadFile().OpenUploadFile());
}

TEST_F(UploadFieldTest, RebuiltCounterNeverRepeatsAMemberIdOfThisDevice) {
  ASSERT_TRUE(Create());
  ASSERT_TRUE(CUploadFile().AppendParticipation(First()));
  // Ids handed out by a counter that ran ahead of the records.
  UploadInfo ahead = StoredInfo();
  ahead.sequence_counter = 6;
  settings_.WriteBinary(kSectionData, kKeyUploadInfo, EncodeUploadInfo(ahead));
  ASSERT_TRUE(CUploadFile().AppendParticipation(Second()));
  ASSERT_NE(upload_bytes().find("\r\n00A1B2_7\r\n"), std::string::npos);

  ForgetSettings();
  EXPECT_EQ(CUploadFile().PreviewMemberId(), u"00A1B2_8");
  // Another device's ids in the file do not count for this one.
  ForgetSettings();
  settings_.WriteString(kSectionData, kKeyDeviceId, u"00A1B");
  EXPECT_EQ(CUploadFile().PreviewMemberId(), u"00A1B_3");
}

TEST_F(UploadFieldTest, LostSettingsWithADamagedFileStillBlockTheStart) {
  ASSERT_TRUE(Create());
  ASSERT_TRUE(CUploadFile().AppendParticipation(First()));
  fs::permissions(upload_path(), fs::perms::owner_write, fs::perm_options::add);
  std::ofstream(upload_path(), std::ios::binary | std::ios::app) << "stray bytes";
  ForgetSettings();
  CUploadFile upload;
  EXPECT_FALSE(upload.OpenUploadFile());
  EXPECT_FALSE(upload.CreateUploadFile()) << "the file is kept for a person to look at";
}

TEST_F(UploadFieldTest, AnotherWorkRootGetsItsOwnUploadFile) {
  ASSERT_TRUE(Create());
  ASSERT_TRUE(CUploadFile().AppendParticipation(First()));
  const std::string old_bytes = upload_bytes();

  fs::path other = root_ / "other";
  fs::create_directories(other / "dont_delete");
  settings_.WriteString(kSectionData, kKeyWorkRoot, Utf8ToUtf16(other.string() + "/"));
  CUploadFile upload;
  EXPECT_FALSE(upload.OpenUploadFile()) << "the old root's record counts as absent";
  ASSERT_TRUE(CUploadFile().AppendParticipation(Second()));

  EXPECT_EQ(upload_bytes(), old_bytes) << "the old root's file is left alone";
  EXPECT_EQ(StoredInfo().path, (other / "dont_delete" / "upload.txt").string());
  EXPECT_EQ(Export(other / "dont_delete" / "upload.txt").times.rows.size(), 1u);

  // Back at the first root, its file is found again from the file itself.
  settings_.WriteString(kSectionData, kKeyWorkRoot, Utf8ToUtf16(root_.string() + "/"));
  ASSERT_TRUE(CUploadFile().AppendParticipation(Second()));
  EXPECT_EQ(Export(upload_path()).times.rows.size(), 2u);
  ExpectInfoMatchesFile();
}

TEST_F(UploadFieldTest, WorkRootWithANonAsciiNameKeepsItsUploadFile) {
  fs::path root = root_ / "Jürgen";
  fs::create_directories(root / "dont_delete");
  settings_.WriteString(kSectionData, kKeyWorkRoot, Utf8ToUtf16(root.string() + "/"));
  ASSERT_TRUE(Create());
  ASSERT_TRUE(CUploadFile().AppendParticipation(First()));
  CUploadFile upload;
  ASSERT_TRUE(upload.OpenUploadFile());
  EXPECT_EQ(upload.info().time_record_count, 1);
}

TEST_F(UploadFieldTest, LongDeviceIdsMakeAFileThatPassesItsOwnCheck) {
  for (size_t length : {380u, 1100u}) {
    SCOPED_TRACE(length);
    fs::remove(upload_path());
    std::u16string id(length, u'D');
    settings_.WriteString(kSectionData, kKeyDeviceId, id);
    ASSERT_TRUE(Create());
    EXPECT_EQ(fs::file_size(upload_path()), 271 - 6 + 2 * length);
    CUploadFile upload;
    ASSERT_TRUE(upload.AppendParticipation(First()));
    EXPECT_EQ(upload.LastMemberId(), id + u"_1");
    EXPECT_EQ(Export(upload_path()).times.rows.at(0).at(2), id + u"_1");
    fs::permissions(upload_path(), fs::perms::owner_write, fs::perm_options::add);
  }
}

TEST_F(UploadFieldTest, LineBreaksInAnyFieldNeverSplitARecord) {
  ASSERT_TRUE(Create());
  settings_.WriteString(kSectionData, kKeyDeviceId, u"DEV\r\nICE");
  Interview odd{u"S\n1", u"C\r1", u"Brand", kAug24Noon, kAug24Noon + kSecond,
                {CNameValue(u"N\r\n1", u"two\nlines")}};
  ASSERT_TRUE(CUploadFile().AppendParticipation(odd));
  UploadTables tables = Export(upload_path());
  ASSERT_EQ(tables.values.rows.size(), 1u);
  EXPECT_EQ(tables.values.rows[0],
            (std::vector<std::u16string>{u"S&#10;1", u"C&#13;1", u"N&#13;&#10;1", u"DEV&#13;&#10;ICE_1",
                                         u"two&#10;lines"}));
  ASSERT_EQ(tables.times.rows.size(), 1u);
  EXPECT_EQ(tables.times.rows[0][2], u"DEV&#13;&#10;ICE_1");
  ExpectInfoMatchesFile();
}

}  // namespace
}  // namespace px
