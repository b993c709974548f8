// The per-user settings store: sections of named text, integer and byte-block
// values. Every reader passes its own default, returned when the key is missing.
#ifndef PXVIEW_PLATFORM_SETTINGS_STORE_H_
#define PXVIEW_PLATFORM_SETTINGS_STORE_H_

#include <cstdint>
#include <map>
#include <mutex>
#include <string>
#include <variant>
#include <vector>

namespace px {

using Bytes = std::vector<uint8_t>;

class SettingsStore {
 public:
  virtual ~SettingsStore() = default;

  virtual std::u16string GetString(const std::u16string& section, const std::u16string& key,
                                   const std::u16string& default_value) = 0;
  virtual int GetInt(const std::u16string& section, const std::u16string& key, int default_value) = 0;
  // False when the key is missing or not a byte block; `out` is then unchanged.
  virtual bool GetBinary(const std::u16string& section, const std::u16string& key, Bytes* out) = 0;

  // Writes report whether the value reached the store.
  virtual bool WriteString(const std::u16string& section, const std::u16string& key,
                           const std::u16string& value) = 0;
  virtual bool WriteInt(const std::u16string& section, const std::u16string& key, int value) = 0;
  virtual bool WriteBinary(const std::u16string& section, const std::u16string& key, const Bytes& value) = 0;

  // Removes a whole section with all its keys.
  virtual bool DeleteSection(const std::u16string& section) = 0;
};

// The process-wide store (not owned). Until one is installed, an in-memory store.
void SetSettingsStore(SettingsStore* store);
SettingsStore& Settings();

// Installs `store` (null: the default) for its own lifetime and then puts
// back the one installed before, also when a test ends early.
class ScopedSettingsStore {
 public:
  explicit ScopedSettingsStore(SettingsStore* store);
  ~ScopedSettingsStore();
  ScopedSettingsStore(const ScopedSettingsStore&) = delete;
  ScopedSettingsStore& operator=(const ScopedSettingsStore&) = delete;

 private:
  SettingsStore* previous_;
};

// Keeps everything in memory; the test double and the store of a tool run
// without a settings file. Thread-safe.
class MemorySettingsStore : public SettingsStore {
 public:
  std::u16string GetString(const std::u16string& section, const std::u16string& key,
                           const std::u16string& default_value) override;
  int GetInt(const std::u16string& section, const std::u16string& key, int default_value) override;
  bool GetBinary(const std::u16string& section, const std::u16string& key, Bytes* out) override;
  bool WriteString(const std::u16string& section, const std::u16string& key, const std::u16string& value) override;
  bool WriteInt(const std::u16string& section, const std::u16string& key, int value) override;
  bool WriteBinary(const std::u16string& section, const std::u16string& key, const Bytes& value) override;
  bool DeleteSection(const std::u16string& section) override;

  // Makes every later write fail, to test the callers' error paths.
  void set_fail_writes(bool fail) { fail_writes_ = fail; }

 private:
  using Value = std::variant<std::u16string, int, Bytes>;
  std::mutex mutex_;
  std::map<std::u16string, std::map<std::u16string, Value>> sections_;
  bool fail_writes_ = false;
};

}  // namespace px

#endif  // PXVIEW_PLATFORM_SETTINGS_STORE_H_
