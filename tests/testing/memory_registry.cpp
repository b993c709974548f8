#include "testing/memory_registry.h"

#include "platform/strings.h"

namespace px {
namespace {

std::u16string_view WithoutOuterSeparators(std::u16string_view key) {
  size_t begin = key.find_first_not_of(u'\\');
  if (begin == std::u16string_view::npos) return {};
  return key.substr(begin, key.find_last_not_of(u'\\') - begin + 1);
}

// Lower case, without separators at either end, so "A\\b\\" and "a\\B" meet.
std::u16string KeyId(std::u16string_view key) { return ToLower(WithoutOuterSeparators(key)); }

}  // namespace

MemoryRegistry::Key& MemoryRegistry::Create(std::u16string_view key) {
  std::u16string_view path = WithoutOuterSeparators(key);
  std::u16string id = ToLower(path);
  auto found = keys_.find(id);
  if (found != keys_.end()) return found->second;
  size_t slash = path.rfind(u'\\');
  if (slash != std::u16string_view::npos) {
    Create(path.substr(0, slash)).subkeys.emplace_back(path.substr(slash + 1));
  }
  return keys_[id];
}

void MemoryRegistry::AddKey(std::u16string_view key) {
  std::lock_guard<std::mutex> lock(mutex_);
  Create(key);
}

void MemoryRegistry::SetValue(std::u16string_view key, std::u16string_view name, const RegistryValue& value) {
  std::lock_guard<std::mutex> lock(mutex_);
  Create(key).values[ToLower(name)] = value;
}

bool MemoryRegistry::ListSubkeys(std::u16string_view key, std::vector<std::u16string>* names) {
  std::lock_guard<std::mutex> lock(mutex_);
  auto found = keys_.find(KeyId(key));
  if (found == keys_.end()) return false;
  *names = found->second.subkeys;
  return true;
}

bool MemoryRegistry::ReadValue(std::u16string_view key, std::u16string_view name, RegistryValue* value) {
  std::lock_guard<std::mutex> lock(mutex_);
  auto found = keys_.find(KeyId(key));
  if (found == keys_.end()) return false;
  auto v = found->second.values.find(ToLower(name));
  if (v == found->second.values.end()) return false;
  *value = v->second;
  return true;
}

}  // namespace px
