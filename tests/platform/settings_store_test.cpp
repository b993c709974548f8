#include "platform/settings_store.h"

#include <gtest/gtest.h>

namespace px {
namespace {

TEST(ScopedSettingsStore, PutsBackTheStoreInstalledBefore) {
  SettingsStore* default_store = &Settings();
  MemorySettingsStore outer;
  MemorySettingsStore inner;
  {
    ScopedSettingsStore use_outer(&outer);
    {
      ScopedSettingsStore use_inner(&inner);
      EXPECT_EQ(&Settings(), &inner);
    }
    EXPECT_EQ(&Settings(), &outer);
  }
  EXPECT_EQ(&Settings(), default_store);
}

}  // namespace
}  // namespace px
