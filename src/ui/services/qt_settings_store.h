// The settings store of the program and of pxsurvey --settings: an INI file
// kept through QSettings. Integers are written as numbers, byte blocks in
// QSettings' @ByteArray form, texts as they are (UTF-8), so a person can read
// and edit the file.
#ifndef PXVIEW_UI_SERVICES_QT_SETTINGS_STORE_H_
#define PXVIEW_UI_SERVICES_QT_SETTINGS_STORE_H_

#include <QSettings>
#include <QString>
#include <memory>
#include <mutex>
#include <string>

#include "platform/settings_store.h"

namespace px {

class QtSettingsStore : public SettingsStore {
 public:
  // Keeps the settings in the INI file `file`.
  explicit QtSettingsStore(const QString& file);

  // The file named by $PXVIEW_SETTINGS, else the user's own settings file
  // (Parlomind/PXView.ini below the user's configuration folder).
  static std::unique_ptr<QtSettingsStore> OpenDefault();

  QString file_name() const;

  std::u16string GetString(const std::u16string& section, const std::u16string& key,
                           const std::u16string& default_value) override;
  // A value that is not a whole number yields the default.
  int GetInt(const std::u16string& section, const std::u16string& key, int default_value) override;
  bool GetBinary(const std::u16string& section, const std::u16string& key, Bytes* out) override;
  // Each write reaches the file before it returns; false when it could not.
  bool WriteString(const std::u16string& section, const std::u16string& key, const std::u16string& value) override;
  bool WriteInt(const std::u16string& section, const std::u16string& key, int value) override;
  bool WriteBinary(const std::u16string& section, const std::u16string& key, const Bytes& value) override;
  bool DeleteSection(const std::u16string& section) override;

 private:
  QVariant Read(const std::u16string& section, const std::u16string& key);
  // The value as text; false when missing or a byte block.
  bool ReadText(const std::u16string& section, const std::u16string& key, QString* text);
  bool Write(const std::u16string& section, const std::u16string& key, const QVariant& value);
  bool Sync();

  std::mutex mutex_;
  QSettings settings_;
};

}  // namespace px

#endif  // PXVIEW_UI_SERVICES_QT_SETTINGS_STORE_H_
