#include "platform/storage_cards.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/text.h"
#include "testing/temp_folder.h"

namespace px {
namespace {

namespace fs = std::filesystem;

// A mount table and sysfs tree recorded from a machine on which anna is
// logged in: a fixed disk with a data partition and a bind mount of her
// pictures under /media/anna, a network share, her USB stick (and a bind
// mount of a folder on it), an SD card in the slot, the built-in eMMC, bob's
// stick, a stick mounted by hand under /mnt, a card reader without
// partitions and a stick mounted one folder too deep.
const fs::path kRecorded = fs::path(PX_TEST_DATA_DIR) / "platform" / "storage";

std::vector<std::string> CardLines(const StorageCardSource& source) {
  SetStorageCardSource(source);
  std::vector<std::string> lines;
  for (const StorageCard& card : StorageCards()) lines.push_back(Utf16ToUtf8(card.name) + " @ " + card.path.string());
  SetStorageCardSource({});
  return lines;
}

TEST(StorageCards, OnlyRemovableVolumesMountedForTheUserAreOffered) {
  struct Case {
    const char* what;
    StorageCardSource source;
    std::vector<std::string> cards;
  };
  const fs::path info = kRecorded / "mountinfo";
  const fs::path sys = kRecorded / "sys";
  const Case cases[] = {
      {"anna's cards, in mount order, blanks unescaped",
       {info, sys, {"/media", "/run/media"}, "anna"},
       {"USB STICK @ /media/anna/USB STICK", "SD @ /run/media/anna/SD",
        "CARD READER @ /media/anna/CARD READER"}},
      {"roots given with a trailing separator", {info, sys, {"/media/", "/run/media/"}, "anna"},
       {"USB STICK @ /media/anna/USB STICK", "SD @ /run/media/anna/SD",
        "CARD READER @ /media/anna/CARD READER"}},
      {"only the roots asked for", {info, sys, {"/run/media"}, "anna"}, {"SD @ /run/media/anna/SD"}},
      {"bob sees only his stick", {info, sys, {"/media", "/run/media"}, "bob"}, {"STICK @ /media/bob/STICK"}},
      {"a user with no cards", {info, sys, {"/media", "/run/media"}, "carl"}, {}},
      {"no sysfs: nothing counts as removable", {info, kRecorded / "none", {"/media"}, "anna"}, {}},
      {"no mount table", {kRecorded / "none", sys, {"/media"}, "anna"}, {}},
  };
  for (const Case& c : cases) EXPECT_EQ(CardLines(c.source), c.cards) << c.what;
}

TEST(StorageCards, ADeviceFieldThatIsNoNumberPairReadsNothing) {
  testing::TempFolder dir;
  fs::create_directories(dir.path() / "sys" / "dev" / "block");
  fs::create_directories(dir.path() / "sys" / "block" / "sdb");
  dir.Write("sys/block/sdb/removable", "1\n");
  fs::path info = dir.Write("mountinfo",
                            "1 0 ../../block/sdb / /media/anna/X rw - vfat /dev/sdb rw\n"
                            "2 0 8:16 / /media/anna/Y rw - vfat /dev/sdb rw\n");
  fs::create_symlink("../../block/sdb", dir.path() / "sys" / "dev" / "block" / "8:16");
  EXPECT_EQ(CardLines({info, dir.path() / "sys", {"/media"}, "anna"}),
            std::vector<std::string>{"Y @ /media/anna/Y"});
}

}  // namespace
}  // namespace px
