// A settings store with one text setting pinned in memory over another
// store. A pxsurvey run pins its work root (usually a temporary folder) and,
// for `run --device-id`, the device id: a settings file given with --settings
// never has its own values replaced by a run's.
#ifndef PXVIEW_TOOLS_PXSURVEY_PINNED_SETTING_H_
#define PXVIEW_TOOLS_PXSURVEY_PINNED_SETTING_H_

#include <string>

#include "platform/settings_store.h"

namespace pxsurvey {

class PinnedSetting : public px::SettingsStore {
 public:
  // `base` is not owned and must outlive the overlay. Reads of section/key
  // give `value`; writes to it change only the pinned value.
  PinnedSetting(px::SettingsStore* base, std::u16string section, std::u16string key, std::u16string value);

  std::u16string GetString(const std::u16string& section, const std::u16string& key,
                           const std::u16string& default_value) override;
  int GetInt(const std::u16string& section, const std::u16string& key, int default_value) override;
  bool GetBinary(const std::u16string& section, const std::u16string& key, px::Bytes* out) override;
  bool WriteString(const std::u16string& section, const std::u16string& key, const std::u16string& value) override;
  bool WriteInt(const std::u16string& section, const std::u16string& key, int value) override;
  bool WriteBinary(const std::u16string& section, const std::u16string& key, const px::Bytes& value) override;
  bool DeleteSection(const std::u16string& section) override;

 private:
  bool IsPinned(const std::u16string& section, const std::u16string& key) const;

  px::SettingsStore* base_;
  std::u16string section_;
  std::u16string key_;
  std::u16string value_;
};

}  // namespace pxsurvey

#endif  // PXVIEW_TOOLS_PXSURVEY_PINNED_SETTING_H_
