// The test double of the registry.
#ifndef PXVIEW_TESTS_TESTING_MEMORY_REGISTRY_H_
#define PXVIEW_TESTS_TESTING_MEMORY_REGISTRY_H_

#include <map>
#include <mutex>
#include <string>
#include <string_view>
#include <vector>

#include "platform/registry.h"

namespace px {

// Keys exist once created, directly or as the parent of another
// key; subkeys enumerate in the order they were created. Thread-safe.
class MemoryRegistry : public Registry {
 public:
  void AddKey(std::u16string_view key);
  // Creates the key when needed and sets the value.
  void SetValue(std::u16string_view key, std::u16string_view name, const RegistryValue& value);

  bool ListSubkeys(std::u16string_view key, std::vector<std::u16string>* names) override;
  bool ReadValue(std::u16string_view key, std::u16string_view name, RegistryValue* value) override;

 private:
  struct Key {
    std::vector<std::u16string> subkeys;              // names as created
    std::map<std::u16string, RegistryValue> values;  // by lower-case name
  };
  // Creates the key and its ancestors; returns it. Caller holds the lock.
  Key& Create(std::u16string_view key);

  std::mutex mutex_;
  std::map<std::u16string, Key> keys_;  // by lower-case full path
};

}  // namespace px

#endif  // PXVIEW_TESTS_TESTING_MEMORY_REGISTRY_H_
