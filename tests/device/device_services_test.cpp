/*
 * Exercises the device layer against a made-up machine: settings readers, the hardware id, the
 * classing of storage folders, the choice of the work root and the configuration dialog's data.
 * The fixture builds a home folder, a mount table and a sysfs tree in a temporary folder and
 * registers its own settings store and registry globally. Tests then add cards and storage
 * profiles and check what the code makes of them. The work root is chosen once and stored, so the
 * order of adding cards and choosing matters.
 */
#include <gtest/gtest.h>
#include <stdlib.h>

#include <filesystem>
#include <fstream>

#include "device/admin_notice.h"
#include "device/config_dialog.h"
#include "device/device_id.h"
#include "device/settings_keys.h"
#include "device/storage_folder.h"
#include "device/work_root.h"
#include "platform/folders.h"
#include "platform/message.h"
#include "platform/registry.h"
#include "platform/settings_store.h"
#include "platform/storage_cards.h"
#include "platform/text.h"
#include "testing/message_recorder.h"
#include "testing/memory_registry.h"

namespace px {
namespace {

namespace fs = std::filesystem;

// A temporary folder with its own settings, registry, message recorder and
// mount table listing the cards added to it.
class DeviceTest : public ::testing::Test {
 protected:
  void SetUp() override {
    // mkdtemp writes the final name into this buffer, so it must be a writable array and not a
    // pointer to a literal.
    char pattern[] = "/tmp/pxdevice_XXXXXX";
    dir_ = mkdtemp(pattern);
    fs::create_directories(dir_ / "media");
    fs::create_directories(dir_ / "home" / "Documents");
    // Home and configuration folders are redirected so that the Documents fallback lands in the
    // temporary folder and not in the real user's home.
    setenv("HOME", (dir_ / "home").c_str(), 1);
    setenv("XDG_CONFIG_HOME", (dir_ / "home" / ".config").c_str(), 1);
    SetSettingsStore(&settings_);
    SetRegistry(&registry_);
    SetStorageCardSource({dir_ / "mountinfo", dir_ / "sys", {dir_ / "media"}, "anna"});
    // Mount 28 is the root file system; the lines AddCard appends name it as their parent. Its
    // device 8:2 has no entry in the sysfs tree below.
    std::ofstream(dir_ / "mountinfo") << "28 1 8:2 / / rw - ext4 /dev/root rw\n";
    // Every card below is a partition of one removable stick.
    fs::create_directories(dir_ / "sys" / "block" / "sdb" / "sdb1");
    std::ofstream(dir_ / "sys" / "block" / "sdb" / "removable") << "1\n";
    std::ofstream(dir_ / "sys" / "block" / "sdb" / "sdb1" / "partition") << "1\n";
    fs::create_directories(dir_ / "sys" / "dev" / "block");
    // Leads from the device number in the mount table to the partition's folder, whose parent
    // holds the "removable" flag. The target is relative to sys/dev/block, so ../../block is
    // sys/block.
    fs::create_symlink("../../block/sdb/sdb1", dir_ / "sys" / "dev" / "block" / "8:17");
  }
  void TearDown() override {
    // The globals are reset here, while the members they point to still exist.
    SetStorageCardSource({});
    SetRegistry(nullptr);
    SetSettingsStore(nullptr);
    fs::remove_all(dir_);
  }

  // Mounts a card folder `name` for the user (blanks escaped as in the mount table).
  fs::path AddCard(const std::string& name) {
    fs::path mount = dir_ / "media" / "anna" / name;
    fs::create_directories(mount);
    std::string escaped = mount.string();
    // The mount table separates its fields by blanks, so "SD Card" has to be written as
    // SD\040Card. The loop ends because the replacement contains no blank.
    for (size_t at; (at = escaped.find(' ')) != std::string::npos;) escaped.replace(at, 1, "\\040");
    // Appending keeps the root line and earlier cards. All cards share device 8:17, so each one
    // resolves to the same removable stick.
    std::ofstream(dir_ / "mountinfo", std::ios::app) << "104 28 8:17 / " << escaped << " rw - vfat /dev/sdb1 rw\n";
    return mount;
  }

  void AddProfile(const std::u16string& profile, const std::u16string& folder) {
    // The "Folder" value ties a profile to a card; the name of the profile's key need not resemble
    // the card's.
    registry_.SetValue(std::u16string(kStorageProfilesKey) + u"\\" + profile, u"Folder",
                       {RegistryValue::Type::kString, folder, 0});
  }
  void SetProfileValue(const std::u16string& profile, const std::u16string& name, const RegistryValue& value) {
    registry_.SetValue(std::u16string(kStorageProfilesKey) + u"\\" + profile, name, value);
  }

  fs::path dir_;
  MemorySettingsStore settings_;
  MemoryRegistry registry_;
  MessageRecorder messages_;
};

TEST_F(DeviceTest, ReadersPassTheirOwnDefaults) {
  EXPECT_EQ(ResultsDeviceId(), u"UNDEF");
  EXPECT_EQ(ConfiguredDeviceId(u"HW"), u"HW");
  // The two readers answer differently for a status bar setting that was never stored: off for the
  // main view, on for the dialog.
  EXPECT_EQ(MainViewStatusBar(), 0);
  EXPECT_EQ(DialogStatusBar(), 1);
  EXPECT_EQ(BackButtonSetting(), 0);
  EXPECT_EQ(CancelButtonSetting(), 0);
  EXPECT_EQ(FontFace(), u"Arial");
  EXPECT_EQ(WorkRoot(), u"");
  EXPECT_EQ(ParadataSetting(), 1);
  EXPECT_EQ(ParadataPositionSetting(), 0);
  EXPECT_EQ(SurveyCount(u"Brand"), 0);
  EXPECT_TRUE(IncrementSurveyCount(u"Brand"));
  EXPECT_EQ(SurveyCount(u"Brand"), 1);
}

TEST_F(DeviceTest, ParadataSettingsSendValuesAndPositionsOnlyWhenPlainlyAskedTo) {
  struct Case {
    int stored;
    int level;     // ParadataSetting
    int position;  // ParadataPositionSetting
  };
  // As a level, 0 and 2 stand and every other stored number here falls back to 1. The position is
  // on for exactly 1, so a stray 3 or -1 gives level 1 without positions.
  const Case cases[] = {{0, 0, 0}, {1, 1, 1}, {2, 2, 0}, {3, 1, 0}, {-1, 1, 0}, {7, 1, 0}};
  for (const Case& c : cases) {
    settings_.WriteInt(kSectionData, kKeyParadata, c.stored);
    settings_.WriteInt(kSectionData, kKeyParadataPosition, c.stored);
    EXPECT_EQ(ParadataSetting(), c.level) << c.stored;
    EXPECT_EQ(ParadataPositionSetting(), c.position) << c.stored;
  }
}

TEST_F(DeviceTest, HardwareIdIsTheMachineIdInUpperCaseOrTheFallback) {
  struct Case {
    const char* content;  // null: no file
    std::u16string id;
  };
  const Case cases[] = {
      {"0123456789abcdef0123456789ABCDEF\n", u"0123456789ABCDEF0123456789ABCDEF"},
      {"", u""},
      {nullptr, kFallbackDeviceId},
      {"not a machine id\n", kFallbackDeviceId},
      {"abc\n", kFallbackDeviceId},
  };
  for (const Case& c : cases) {
    fs::path file = dir_ / "machine-id";
    // Clears the previous case's file, so that the null case really finds none.
    fs::remove(file);
    if (c.content) std::ofstream(file) << c.content;
    // The line end is not part of the id. An empty file gives an empty id, whereas a missing file
    // or one with other text, such as "abc", gives the fallback.
    EXPECT_EQ(GetHardwareDeviceId(file.string()), c.id) << (c.content ? c.content : "(no file)");
  }
}

TEST_F(DeviceTest, StorageFoldersClassifyByTheirProfile) {
  AddCard("SD Card");
  AddCard("Storage Card");
  AddCard("USB Disk");
  AddCard("HDD");
  AddProfile(u"SDMemory", u"SD");  // a prefix of the card's name is enough
  SetProfileValue(u"SDMemory", u"AutoMount", {RegistryValue::Type::kNumber, u"", 1});
  AddProfile(u"USB", u"USB Disk");
  SetProfileValue(u"USB", u"AutoMount", {RegistryValue::Type::kString, u"1", 0});
  AddProfile(u"HDProfile", u"HDD");
  SetProfileValue(u"HDProfile", u"Name", {RegistryValue::Type::kString, u"IDE Hard Disk Drive", 0});

  struct Case {
    std::u16string path;
    int expected;
  };
  const Case cases[] = {
      {u"SD Card", kStorageAutoMount},
      {u"\\SD Card\\x", kStorageAutoMount},
      {u"/SD Card/", kStorageAutoMount},
      {u"USB Disk", kStorageCard},  // AutoMount present but not a number
      {u"HDD", kStorageHardDisk},
      {u"Storage Card", kStorageCard},
      {u"tmp", kStorageFolder},  // a folder that is no mounted volume
      {u"no such folder", kStorageNone},
      {u"", kStorageNone},
  };
  // The first part of the path decides, with slashes of either kind or none around it, so "\SD
  // Card\x" is classed like "SD Card". "Storage Card" fits none of the three profiles and still
  // counts as a card.
  for (const Case& c : cases) EXPECT_EQ(ClassifyStorageFolder(c.path), c.expected) << Utf16ToUtf8(c.path);
}

TEST_F(DeviceTest, VolumesWithoutAMatchingProfileAreFolders) {
  AddCard("SD Card");
  // An existing but empty profiles key is not the same as no key at all: here the card is a mere
  // folder, while without the key a card mounted for the user counts as automatically mounted.
  registry_.AddKey(kStorageProfilesKey);
  EXPECT_EQ(ClassifyStorageFolder(u"SD Card"), kStorageFolder);
  AddProfile(u"Other", u"CF");
  EXPECT_EQ(ClassifyStorageFolder(u"SD Card"), kStorageFolder);
}

// Linux keeps no storage profiles: a card the system mounted for the user is
// automatically mounted, as an AutoMount profile says on the device.
TEST_F(DeviceTest, WithoutAnyProfilesTheCardsMountedForTheUserAreAutomaticallyMounted) {
  AddCard("USB STICK");
  AddCard("Storage Card");
  SetRegistry(nullptr);  // the host's registry: no profiles key
  EXPECT_EQ(ClassifyStorageFolder(u"USB STICK"), kStorageAutoMount);
  EXPECT_EQ(ClassifyStorageFolder(u"/USB STICK/DCIM"), kStorageAutoMount);
  // The name "Storage Card" stays a plain card even where other mounted cards count as
  // automatically mounted.
  EXPECT_EQ(ClassifyStorageFolder(u"Storage Card"), kStorageCard);
  EXPECT_EQ(ClassifyStorageFolder(u"tmp"), kStorageFolder);
}

TEST_F(DeviceTest, OnAFirstStartTheFirstCardMountedForTheUserBecomesTheWorkRoot) {
  SetRegistry(nullptr);
  // A recorded mount table and sysfs tree from the test data replace the temporary ones, so the
  // expected path is the recorded mount point and need not exist on the host.
  SetStorageCardSource({fs::path(PX_TEST_DATA_DIR) / "platform" / "storage" / "mountinfo",
                        fs::path(PX_TEST_DATA_DIR) / "platform" / "storage" / "sys",
                        {"/media", "/run/media"},
                        "anna"});
  EXPECT_EQ(ChooseWorkRoot(), u"/media/anna/USB STICK/");
  EXPECT_EQ(WorkRoot(), u"/media/anna/USB STICK/");

  // Stored once, never re-examined: a later start with the stick gone keeps it.
  SetStorageCardSource({dir_ / "mountinfo", dir_ / "sys", {dir_ / "media"}, "anna"});
  EXPECT_EQ(ChooseWorkRoot(), u"/media/anna/USB STICK/");
}

TEST_F(DeviceTest, AFirstStartWithoutACardKeepsTheInterviewsInTheDocuments) {
  SetRegistry(nullptr);
  // With only the root file system mounted, the choice falls to the Documents folder that SetUp
  // made under HOME. The result ends in a slash because folder names are appended to it directly.
  EXPECT_EQ(ChooseWorkRoot(), Utf8ToUtf16((dir_ / "home" / "Documents").string() + "/"));
}

TEST_F(DeviceTest, WorkRootPrefersAnAutoMountedCard) {
  // Mounted first and without a profile, so that the order of mounting alone cannot explain why
  // the other card is chosen.
  AddCard("Storage Card");
  fs::path sd = AddCard("SD Card");
  AddProfile(u"SDMemory", u"SD Card");
  SetProfileValue(u"SDMemory", u"AutoMount", {RegistryValue::Type::kNumber, u"", 1});

  std::u16string root = ChooseWorkRoot();
  EXPECT_EQ(root, Utf8ToUtf16(sd.string() + "/"));
  EXPECT_EQ(WorkRoot(), root);
  EXPECT_TRUE(CreateWorkFolders(root));
  EXPECT_TRUE(fs::is_directory(sd / "dont_delete"));
  EXPECT_TRUE(fs::is_directory(sd / "PX_WORK"));
  EXPECT_TRUE(CreateWorkFolders(root)) << "existing folders are no failure";
  EXPECT_TRUE(messages_.lines().empty());
}

TEST_F(DeviceTest, WorkRootFallsBackToDocumentsAndIsNeverReexamined) {
  AddCard("Storage Card");  // classifies as 3: not chosen
  std::u16string root = ChooseWorkRoot();
  EXPECT_EQ(root, Utf8ToUtf16((dir_ / "home" / "Documents").string() + "/"));

  fs::path sd = AddCard("SD Card");
  AddProfile(u"SDMemory", u"SD Card");
  SetProfileValue(u"SDMemory", u"AutoMount", {RegistryValue::Type::kNumber, u"", 1});
  // The same card and profile that win in the test above no longer count, because a root is
  // already stored.
  EXPECT_EQ(ChooseWorkRoot(), root);
}

TEST_F(DeviceTest, FolderThatCannotBeCreatedAsksForTheAdmin) {
  // A regular file stands where the parent folder should be, so creating folders fails whatever
  // rights the test runs with.
  std::ofstream(dir_ / "file") << "x";
  int close_requests = 0;
  SetCloseRequestHandler([&] { ++close_requests; });
  EXPECT_FALSE(CreateWorkFolders(Utf8ToUtf16((dir_ / "file").string() + "/")));
  // The handler refers to a local variable and must be gone before the test returns.
  SetCloseRequestHandler(nullptr);
  EXPECT_EQ(messages_.lines(), std::vector<std::string>{"[PXView] Please notify the Admin!"});
  // Two folders are wanted, but the failure is reported, and closing requested, just once.
  EXPECT_EQ(close_requests, 1);
}

TEST_F(DeviceTest, ConfigDialogShowsStoredSettingsAndStoresOnOk) {
  // With a root already stored, the dialog has no reason to choose one from cards or Documents.
  settings_.WriteString(kSectionData, kKeyWorkRoot, Utf8ToUtf16(dir_.string() + "/"));
  settings_.WriteInt(kSectionData, kKeyStatusBar, 2);
  settings_.WriteInt(kSectionData, kKeyButtonBack, 1);
  fs::path machine_id = dir_ / "machine-id";
  std::ofstream(machine_id) << "00a1b2c3d4e5f60718293a4b5c6d7e8f\n";

  ConfigDialogData dialog;
  dialog.InitDialog(machine_id.string());
  // No device id is stored yet, so the field is filled from the machine id file, in upper case.
  EXPECT_EQ(dialog.device_id, u"00A1B2C3D4E5F60718293A4B5C6D7E8F");
  EXPECT_FALSE(dialog.status_bar) << "a stored 2 is not 1";
  EXPECT_TRUE(dialog.back_button);
  EXPECT_FALSE(dialog.cancel_button);
  // The field shows the work folder below the root, not the stored root itself.
  EXPECT_EQ(dialog.work_path, Utf8ToUtf16(dir_.string() + "/PX_WORK/"));
  // The folders exist before Ok() is called; preparing the dialog is enough to create them.
  EXPECT_TRUE(fs::is_directory(dir_ / "dont_delete"));

  EXPECT_EQ(dialog.paradata, 1);
  EXPECT_FALSE(dialog.paradata_position);

  dialog.device_id = u"00A1B2";
  dialog.cancel_button = true;
  dialog.paradata = 2;
  dialog.paradata_position = true;
  ASSERT_TRUE(dialog.Ok());
  EXPECT_EQ(ResultsDeviceId(), u"00A1B2");
  EXPECT_EQ(ParadataSetting(), 2);
  EXPECT_EQ(ParadataPositionSetting(), 1);
  EXPECT_EQ(MainViewStatusBar(), 0);
  // The back button was not touched in the dialog, so its loaded value is written back unchanged.
  EXPECT_EQ(BackButtonSetting(), 1);
  EXPECT_EQ(CancelButtonSetting(), 1);

  dialog.device_id.clear();  // an empty field keeps the stored identifier
  ASSERT_TRUE(dialog.Ok());
  EXPECT_EQ(ResultsDeviceId(), u"00A1B2");
}

TEST_F(DeviceTest, ConfigDialogPreselectsTheStatusBarOnAFreshDevice) {
  settings_.WriteString(kSectionData, kKeyWorkRoot, Utf8ToUtf16(dir_.string() + "/"));
  ConfigDialogData dialog;
  EXPECT_TRUE(dialog.status_bar);
  // The box is ticked in advance, but the main view goes by the stored setting and stays without
  // the bar until Ok() saves it.
  EXPECT_EQ(MainViewStatusBar(), 0);
  ASSERT_TRUE(dialog.Ok());
  EXPECT_EQ(MainViewStatusBar(), 1);
}

// The id stands in the upload file's selection lines, which the back office
// runs as a query: an id that could change that query is refused, nothing is
// stored and the dialog stays open.
TEST_F(DeviceTest, ConfigDialogRefusesADeviceIdThatIsNotPlainInTheSelectionLines) {
  settings_.WriteString(kSectionData, kKeyWorkRoot, Utf8ToUtf16(dir_.string() + "/"));
  // A known id in the store shows whether a refused one was written over it.
  settings_.WriteString(kSectionData, kKeyDeviceId, u"TAB-7");
  ConfigDialogData dialog;
  for (const char16_t* id : {u"x' OR '1'='1", u"Anna's Tablet", u"A%", u"a b", u"back\\slash", u"M\u00fcller",
                             u"line\r\nbreak", u"semi;colon"}) {
    // The recorder collects lines across calls, so without this the second refused id would find
    // two.
    messages_.Clear();
    dialog.device_id = id;
    dialog.status_bar = true;
    EXPECT_FALSE(dialog.Ok()) << Utf16ToUtf8(id);
    // Quotes, percent signs, blanks, backslashes, umlauts, line breaks and semicolons all meet the
    // same rule and give the same message.
    EXPECT_EQ(messages_.lines(), std::vector<std::string>{"[ERROR] " + Utf16ToUtf8(kDeviceIdRule)});
    EXPECT_EQ(ResultsDeviceId(), u"TAB-7");
    EXPECT_EQ(DialogStatusBar(), 1) << "nothing stored";
  }
  // Letters, digits, underscore, hyphen and dot pass. The fallback id has to pass too, or a device
  // without a machine id could not save its dialog.
  for (const char16_t* id : {u"Tablet_3", u"00A1B2C3D4E5F60718293A4B5C6D7E8F", kFallbackDeviceId, u"de.team-2"}) {
    dialog.device_id = id;
    EXPECT_TRUE(dialog.Ok()) << Utf16ToUtf8(id);
    EXPECT_EQ(ResultsDeviceId(), id);
  }
}

TEST_F(DeviceTest, FailedSaveKeepsTheDialogOpenWithAMessage) {
  settings_.WriteString(kSectionData, kKeyWorkRoot, Utf8ToUtf16(dir_.string() + "/"));
  ConfigDialogData dialog;
  settings_.set_fail_writes(true);
  EXPECT_FALSE(dialog.Ok());
  // A store that fails to write gives its own message, distinct from the one for a bad device id.
  EXPECT_EQ(messages_.lines(), std::vector<std::string>{"[ERROR] Save"});
  settings_.set_fail_writes(false);
  // The same dialog object can simply be confirmed again once the store accepts writes; the failed
  // attempt leaves nothing that blocks it.
  EXPECT_TRUE(dialog.Ok());
}

}  // namespace
}  // namespace px
