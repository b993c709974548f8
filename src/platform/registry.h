// Read-only facts of the host that the device keeps in its registry: the
// storage manager's profiles and the shell's colour hue. Linux has no such
// store, so the host registry opens nothing; tests install an in-memory one.
//
// Keys are full paths such as u"HKEY_LOCAL_MACHINE\\System\\StorageManager\\Profiles";
// key and value names compare ignoring case, as on the device.
#ifndef PXVIEW_PLATFORM_REGISTRY_H_
#define PXVIEW_PLATFORM_REGISTRY_H_

#include <cstdint>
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

// The process-wide registry (not owned; null restores the host registry).
void SetRegistry(Registry* registry);
Registry& CurrentRegistry();

}  // namespace px

#endif  // PXVIEW_PLATFORM_REGISTRY_H_
