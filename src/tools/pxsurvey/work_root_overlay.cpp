/*
 * Answers reads and writes of one setting, the work root, from a string in memory and hands all
 * other settings to the base store. The value exists only as a string, so integer and binary
 * access to it behaves as if nothing were stored.
 */
#include "tools/pxsurvey/work_root_overlay.h"

#include "device/settings_keys.h"

namespace pxsurvey {

WorkRootOverlay::WorkRootOverlay(px::SettingsStore* base, std::u16string work_root)
    : base_(base), work_root_(std::move(work_root)) {}

bool WorkRootOverlay::IsWorkRoot(const std::u16string& section, const std::u16string& key) {
  return section == px::kSectionData && key == px::kKeyWorkRoot;
}

std::u16string WorkRootOverlay::GetString(const std::u16string& section, const std::u16string& key,
                                          const std::u16string& default_value) {
  return IsWorkRoot(section, key) ? work_root_ : base_->GetString(section, key, default_value);
}

// The caller's default comes back for the work root, even if the base holds a value there.
int WorkRootOverlay::GetInt(const std::u16string& section, const std::u16string& key, int default_value) {
  return IsWorkRoot(section, key) ? default_value : base_->GetInt(section, key, default_value);
}

bool WorkRootOverlay::GetBinary(const std::u16string& section, const std::u16string& key, px::Bytes* out) {
  return !IsWorkRoot(section, key) && base_->GetBinary(section, key, out);
}

bool WorkRootOverlay::WriteString(const std::u16string& section, const std::u16string& key,
                                  const std::u16string& value) {
  if (!IsWorkRoot(section, key)) return base_->WriteString(section, key, value);
  // Later reads see the new value, but it is gone with the overlay.
  work_root_ = value;
  return true;
}

bool WorkRootOverlay::WriteInt(const std::u16string& section, const std::u16string& key, int value) {
  return !IsWorkRoot(section, key) && base_->WriteInt(section, key, value);
}

bool WorkRootOverlay::WriteBinary(const std::u16string& section, const std::u16string& key,
                                  const px::Bytes& value) {
  return !IsWorkRoot(section, key) && base_->WriteBinary(section, key, value);
}

// Passed on for any section; work_root_ survives even when its own section is deleted.
bool WorkRootOverlay::DeleteSection(const std::u16string& section) { return base_->DeleteSection(section); }

}  // namespace pxsurvey
