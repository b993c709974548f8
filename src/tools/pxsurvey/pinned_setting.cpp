/*
 * Answers for one section and key from memory and hands other requests to the base store. Every
 * read and write first asks IsPinned, which needs both names to match exactly; only a text read or
 * write reaches value_. Nothing written to the pinned key gets to the base.
 */
#include "tools/pxsurvey/pinned_setting.h"

namespace pxsurvey {

PinnedSetting::PinnedSetting(px::SettingsStore* base, std::u16string section, std::u16string key,
                             std::u16string value)
    : base_(base), section_(std::move(section)), key_(std::move(key)), value_(std::move(value)) {}

bool PinnedSetting::IsPinned(const std::u16string& section, const std::u16string& key) const {
  return section == section_ && key == key_;
}

std::u16string PinnedSetting::GetString(const std::u16string& section, const std::u16string& key,
                                        const std::u16string& default_value) {
  return IsPinned(section, key) ? value_ : base_->GetString(section, key, default_value);
}

int PinnedSetting::GetInt(const std::u16string& section, const std::u16string& key, int default_value) {
  // The pinned setting exists as text only: a number read gives the caller's default, a binary
  // read or a non-text write gives false, and the base is not asked, even if it holds such a
  // value.
  return IsPinned(section, key) ? default_value : base_->GetInt(section, key, default_value);
}

bool PinnedSetting::GetBinary(const std::u16string& section, const std::u16string& key, px::Bytes* out) {
  return !IsPinned(section, key) && base_->GetBinary(section, key, out);
}

bool PinnedSetting::WriteString(const std::u16string& section, const std::u16string& key,
                                const std::u16string& value) {
  if (!IsPinned(section, key)) return base_->WriteString(section, key, value);
  value_ = value;
  return true;
}

bool PinnedSetting::WriteInt(const std::u16string& section, const std::u16string& key, int value) {
  return !IsPinned(section, key) && base_->WriteInt(section, key, value);
}

bool PinnedSetting::WriteBinary(const std::u16string& section, const std::u16string& key, const px::Bytes& value) {
  return !IsPinned(section, key) && base_->WriteBinary(section, key, value);
}

// Clears the section in the base alone; the pinned value stays readable afterwards.
bool PinnedSetting::DeleteSection(const std::u16string& section) { return base_->DeleteSection(section); }

}  // namespace pxsurvey
