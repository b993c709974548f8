#include "platform/registry.h"
#include "testing/memory_registry.h"

#include <gtest/gtest.h>

namespace px {
namespace {

constexpr char16_t kProfiles[] = u"HKEY_LOCAL_MACHINE\\System\\StorageManager\\Profiles";

TEST(HostRegistry, OpensNothing) {
  std::vector<std::u16string> names;
  RegistryValue value;
  EXPECT_FALSE(CurrentRegistry().ListSubkeys(kProfiles, &names));
  EXPECT_FALSE(CurrentRegistry().ReadValue(u"HKEY_LOCAL_MACHINE\\Software\\Microsoft\\Color", u"BaseHue", &value));
}

TEST(MemoryRegistry, EnumeratesSubkeysInOrderAndReadsValuesIgnoringCase) {
  MemoryRegistry registry;
  std::u16string profiles = kProfiles;
  registry.SetValue(profiles + u"\\SDMemory", u"Folder", {RegistryValue::Type::kString, u"SD Card", 0});
  registry.SetValue(profiles + u"\\SDMemory", u"AutoMount", {RegistryValue::Type::kNumber, u"", 1});
  registry.AddKey(profiles + u"\\HDProfile\\");
  registry.SetValue(profiles + u"\\hdprofile", u"Name", {RegistryValue::Type::kString, u"IDE Hard Disk Drive", 0});

  std::vector<std::u16string> names;
  ASSERT_TRUE(registry.ListSubkeys(u"hkey_local_machine\\system\\storagemanager\\profiles", &names));
  EXPECT_EQ(names, (std::vector<std::u16string>{u"SDMemory", u"HDProfile"}));
  ASSERT_TRUE(registry.ListSubkeys(u"HKEY_LOCAL_MACHINE\\System", &names));
  EXPECT_EQ(names, std::vector<std::u16string>{u"StorageManager"});

  RegistryValue value;
  ASSERT_TRUE(registry.ReadValue(profiles + u"\\sdmemory", u"automount", &value));
  EXPECT_EQ(value.type, RegistryValue::Type::kNumber);
  ASSERT_TRUE(registry.ReadValue(profiles + u"\\HDProfile", u"NAME", &value));
  EXPECT_EQ(value.text, u"IDE Hard Disk Drive");
  EXPECT_FALSE(registry.ReadValue(profiles + u"\\HDProfile", u"AutoMount", &value));
  EXPECT_FALSE(registry.ListSubkeys(profiles + u"\\Missing", &names));

  SetRegistry(&registry);
  EXPECT_TRUE(CurrentRegistry().ListSubkeys(kProfiles, &names));
  SetRegistry(nullptr);
  EXPECT_FALSE(CurrentRegistry().ListSubkeys(kProfiles, &names));
}

}  // namespace
}  // namespace px
