/*
 * Keeps settings in memory by section and key, and selects the store the process uses. Settings
 * returns the installed store, or a built-in memory store while none is installed. Each stored
 * value keeps the type it was written with, and the getters decide what to do when another type is
 * asked for. Every method of the memory store holds its mutex for the whole call.
 */
#include "platform/settings_store.h"

#include <atomic>

namespace px {
namespace {

// Built on first use, so code that runs during static initialization can already read settings.
MemorySettingsStore& DefaultStore() {
  static MemorySettingsStore store;
  return store;
}

std::atomic<SettingsStore*> current_store{nullptr};

}  // namespace

void SetSettingsStore(SettingsStore* store) { current_store = store; }

// Swaps the store and remembers the old one in a single step. Nested scopes must end in reverse
// order, or an outer store comes back too early.
ScopedSettingsStore::ScopedSettingsStore(SettingsStore* store) : previous_(current_store.exchange(store)) {}

// previous_ may be null, which brings back the default store.
ScopedSettingsStore::~ScopedSettingsStore() { current_store = previous_; }

SettingsStore& Settings() {
  SettingsStore* store = current_store;
  return store ? *store : DefaultStore();
}

std::u16string MemorySettingsStore::GetString(const std::u16string& section, const std::u16string& key,
                                              const std::u16string& default_value) {
  std::lock_guard<std::mutex> lock(mutex_);
  auto s = sections_.find(section);
  if (s == sections_.end()) return default_value;
  auto k = s->second.find(key);
  if (k == s->second.end()) return default_value;
  if (auto v = std::get_if<std::u16string>(&k->second)) return *v;
  // An integer is readable as text, so 42 comes back as "42"; the digits are ASCII and widen one
  // to one. Binary data gives the default.
  if (auto i = std::get_if<int>(&k->second)) {
    std::string digits = std::to_string(*i);
    return std::u16string(digits.begin(), digits.end());
  }
  return default_value;
}

int MemorySettingsStore::GetInt(const std::u16string& section, const std::u16string& key, int default_value) {
  std::lock_guard<std::mutex> lock(mutex_);
  auto s = sections_.find(section);
  if (s == sections_.end()) return default_value;
  auto k = s->second.find(key);
  if (k == s->second.end()) return default_value;
  // There is no conversion the other way: a stored string "42" yields the default.
  if (auto v = std::get_if<int>(&k->second)) return *v;
  return default_value;
}

bool MemorySettingsStore::GetBinary(const std::u16string& section, const std::u16string& key, Bytes* out) {
  std::lock_guard<std::mutex> lock(mutex_);
  auto s = sections_.find(section);
  if (s == sections_.end()) return false;
  auto k = s->second.find(key);
  if (k == s->second.end()) return false;
  if (auto v = std::get_if<Bytes>(&k->second)) {
    *out = *v;
    return true;
  }
  // A value of another type counts as missing, and out stays untouched.
  return false;
}

bool MemorySettingsStore::WriteString(const std::u16string& section, const std::u16string& key,
                                      const std::u16string& value) {
  std::lock_guard<std::mutex> lock(mutex_);
  if (fail_writes_) return false;
  // Creates the section and key when needed and replaces an earlier value, whatever its type.
  sections_[section][key] = value;
  return true;
}

bool MemorySettingsStore::WriteInt(const std::u16string& section, const std::u16string& key, int value) {
  std::lock_guard<std::mutex> lock(mutex_);
  if (fail_writes_) return false;
  sections_[section][key] = value;
  return true;
}

bool MemorySettingsStore::WriteBinary(const std::u16string& section, const std::u16string& key,
                                      const Bytes& value) {
  std::lock_guard<std::mutex> lock(mutex_);
  if (fail_writes_) return false;
  sections_[section][key] = value;
  return true;
}

bool MemorySettingsStore::DeleteSection(const std::u16string& section) {
  std::lock_guard<std::mutex> lock(mutex_);
  if (fail_writes_) return false;
  // Erasing a section that does not exist changes nothing and still succeeds.
  sections_.erase(section);
  return true;
}

}  // namespace px
