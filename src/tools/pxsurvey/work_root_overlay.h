// The settings a pxsurvey run works with: the chosen store, with the run's
// work root laid over its "workroot" setting. The run's work root is usually
// a temporary folder; keeping it out of the store means a settings file given
// with --settings never has its own work root replaced.
#ifndef PXVIEW_TOOLS_PXSURVEY_WORK_ROOT_OVERLAY_H_
#define PXVIEW_TOOLS_PXSURVEY_WORK_ROOT_OVERLAY_H_

#include <string>

#include "platform/settings_store.h"

namespace pxsurvey {

class WorkRootOverlay : public px::SettingsStore {
 public:
  // `base` is not owned and must outlive the overlay.
  WorkRootOverlay(px::SettingsStore* base, std::u16string work_root);

  std::u16string GetString(const std::u16string& section, const std::u16string& key,
                           const std::u16string& default_value) override;
  int GetInt(const std::u16string& section, const std::u16string& key, int default_value) override;
  bool GetBinary(const std::u16string& section, const std::u16string& key, px::Bytes* out) override;
  bool WriteString(const std::u16string& section, const std::u16string& key, const std::u16string& value) override;
  bool WriteInt(const std::u16string& section, const std::u16string& key, int value) override;
  bool WriteBinary(const std::u16string& section, const std::u16string& key, const px::Bytes& value) override;
  bool DeleteSection(const std::u16string& section) override;

 private:
  static bool IsWorkRoot(const std::u16string& section, const std::u16string& key);

  px::SettingsStore* base_;
  std::u16string work_root_;
};

}  // namespace pxsurvey

#endif  // PXVIEW_TOOLS_PXSURVEY_WORK_ROOT_OVERLAY_H_
