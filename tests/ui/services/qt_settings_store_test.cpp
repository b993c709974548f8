#include "ui/services/qt_settings_store.h"

#include <gtest/gtest.h>
#include <stdlib.h>

#include "platform/files.h"
#include "testing/temp_folder.h"

namespace px {
namespace {

using testing::TempFolder;

QString IniIn(const TempFolder& dir) { return QString::fromStdString((dir.path() / "settings.ini").string()); }

TEST(QtSettingsStore, KeepsTextsIntegersAndBytesExactAcrossStores) {
  TempFolder dir;
  Bytes all_bytes;
  for (int b = 0; b < 256; ++b) all_bytes.push_back(static_cast<uint8_t>(b));
  const std::u16string odd_keys[] = {u"Brand Survey 2024", u"Müller/Umfrage", u"a\\b", u"100%", u"=;#[x]"};
  {
    QtSettingsStore store(IniIn(dir));
    EXPECT_TRUE(store.WriteString(u"DATA", u"workroot", u"/home/anna/Dokumente/"));
    EXPECT_TRUE(store.WriteString(u"project", u"Brand.csv", u"Grüße, «Straße» € \u4E2D \"q\" ; # x  "));
    EXPECT_TRUE(store.WriteInt(u"DATA", u"statusbar", -7));
    EXPECT_TRUE(store.WriteBinary(u"DATA", u"UploadInfo", all_bytes));
    for (const std::u16string& key : odd_keys) EXPECT_TRUE(store.WriteInt(u"SURVEY", key, 3));
  }
  QtSettingsStore store(IniIn(dir));
  EXPECT_EQ(store.GetString(u"DATA", u"workroot", u""), u"/home/anna/Dokumente/");
  EXPECT_EQ(store.GetString(u"project", u"Brand.csv", u""), u"Grüße, «Straße» € \u4E2D \"q\" ; # x  ");
  EXPECT_EQ(store.GetInt(u"DATA", u"statusbar", 1), -7);
  Bytes read;
  ASSERT_TRUE(store.GetBinary(u"DATA", u"UploadInfo", &read));
  EXPECT_EQ(read, all_bytes);
  for (const std::u16string& key : odd_keys) EXPECT_EQ(store.GetInt(u"SURVEY", key, 0), 3);
  EXPECT_EQ(store.GetInt(u"SURVEY", u"Müller", 0), 0);  // no subgroup was made of the slash

  std::string ini;
  ASSERT_TRUE(ReadWholeFile(dir.path() / "settings.ini", &ini));
  EXPECT_NE(ini.find("[DATA]"), std::string::npos);
  EXPECT_NE(ini.find("workroot=/home/anna/Dokumente/"), std::string::npos);
}

TEST(QtSettingsStore, MissingOrMistypedValuesYieldTheReadersDefault) {
  TempFolder dir;
  dir.Write("settings.ini", "[DATA]\nstatusbar=yes\ncount= 12\nblob=@ByteArray(ab)\ndeviceID=Anna, Team 2\n");
  QtSettingsStore store(IniIn(dir));
  EXPECT_EQ(store.GetInt(u"DATA", u"statusbar", 1), 1);
  EXPECT_EQ(store.GetInt(u"DATA", u"statusbar", 0), 0);
  EXPECT_EQ(store.GetInt(u"DATA", u"count", 0), 12);
  EXPECT_EQ(store.GetString(u"DATA", u"deviceID", u""), u"Anna, Team 2");
  EXPECT_EQ(store.GetString(u"DATA", u"missing", u"fallback"), u"fallback");
  EXPECT_EQ(store.GetString(u"DATA", u"blob", u"fallback"), u"fallback");
  EXPECT_EQ(store.GetString(u"NOSECTION", u"statusbar", u"d"), u"d");
  Bytes bytes{1};
  EXPECT_FALSE(store.GetBinary(u"DATA", u"statusbar", &bytes));
  EXPECT_FALSE(store.GetBinary(u"DATA", u"missing", &bytes));
  EXPECT_EQ(bytes, Bytes{1});
  ASSERT_TRUE(store.GetBinary(u"DATA", u"blob", &bytes));
  EXPECT_EQ(bytes, (Bytes{'a', 'b'}));
}

TEST(QtSettingsStore, DeletesOneSectionWithAllItsKeys) {
  TempFolder dir;
  QtSettingsStore store(IniIn(dir));
  ASSERT_TRUE(store.WriteInt(u"SURVEY", u"Brand", 4));
  ASSERT_TRUE(store.WriteInt(u"SURVEY", u"Sub/Key", 5));
  ASSERT_TRUE(store.WriteString(u"DATA", u"workroot", u"/w/"));
  EXPECT_TRUE(store.DeleteSection(u"SURVEY"));
  QtSettingsStore reread(IniIn(dir));
  EXPECT_EQ(reread.GetInt(u"SURVEY", u"Brand", 0), 0);
  EXPECT_EQ(reread.GetInt(u"SURVEY", u"Sub/Key", 0), 0);
  EXPECT_EQ(reread.GetString(u"DATA", u"workroot", u""), u"/w/");
}

TEST(QtSettingsStore, ReportsWritesThatCannotReachTheFile) {
  TempFolder dir;
  dir.Write("file", "not a folder");
  QtSettingsStore store(QString::fromStdString((dir.path() / "file" / "settings.ini").string()));
  EXPECT_FALSE(store.WriteString(u"DATA", u"workroot", u"/w/"));
  EXPECT_FALSE(store.WriteInt(u"DATA", u"x", 1));
}

TEST(QtSettingsStore, OpenDefaultHonoursPxviewSettings) {
  TempFolder dir;
  setenv("PXVIEW_SETTINGS", (dir.path() / "chosen.ini").c_str(), 1);
  auto store = QtSettingsStore::OpenDefault();
  unsetenv("PXVIEW_SETTINGS");
  EXPECT_TRUE(store->WriteInt(u"DATA", u"x", 1));
  EXPECT_TRUE(PathExists(dir.path() / "chosen.ini"));

  setenv("XDG_CONFIG_HOME", dir.path().c_str(), 1);
  auto user = QtSettingsStore::OpenDefault();
  EXPECT_TRUE(user->file_name().endsWith(QStringLiteral("Parlomind/PXView.ini"))) << user->file_name().toStdString();
  unsetenv("XDG_CONFIG_HOME");
}

}  // namespace
}  // namespace px
