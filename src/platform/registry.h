// Read-only facts of the host that the device keeps in its registry: the
// storage manager's profiles and the shell's colour hue. Linux has no such
// store, so the host registry opens nothing; tests install an in-memory one.
//
// Keys are full paths such as u"HKEY_LOCAL_MACHINE\\System\\StorageManager\\Profiles";
// key and value names compare ignoring case, as on the device.
#ifndef PXVIEW_PLATFORM_REGISTRY_H_
#define PXVIEW_PLATFORM_REGISTRY_H_

#include <cstdint>
#include <map>
#include <mutex>
#include <string>
#include <string_view>
#include <vector>

namespace px {

struct RegistryValue {
  enum class Type { kString, kNumber, kBinary };
  Type type = Type::kString;
  std::u16string text;  // kString
  uint32_t number = 0;  // kNumber
};

class Registry {
 public:
  virtual ~Registry() = default;
  // The names of the key's direct subkeys in enumeration order; false when
  // the key cannot be opened.
  virtual bool ListSubkeys(std::u16string_view key, std::vector<std::u16string>* names) = 0;
  // False when the key cannot be opened or has no such value.
  virtual bool ReadValue(std::u16string_view key, std::u16string_view name, RegistryValue* value) = 0;
};

// The host's registry: on Linux every key fails to open.
class HostRegistry : public Registry {
 public:
  bool ListSubkeys(std::u16string_view key, std::vector<std::u16string>* names) override;
  bool ReadValue(std::u16string_view key, std::u16string_view name, RegistryValue* value) override;
};

// Test double. Keys exist once created, directly or as the parent of another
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

// The process-wide registry (not owned; null restores the host registry).
void SetRegistry(Registry* registry);
Registry& CurrentRegistry();

}  // namespace px

#endif  // PXVIEW_PLATFORM_REGISTRY_H_
