#include "ui/services/qt_settings_store.h"

#include <QByteArray>
#include <QStandardPaths>
#include <QVariant>
#include <cstdlib>

namespace px {
namespace {

// QSettings reads '/' and '\' in a name as a path into subgroups; survey
// names may contain both, so they (and '%', the escape itself) are escaped.
QString Name(const std::u16string& text) {
  QString out;
  out.reserve(static_cast<int>(text.size()));
  for (char16_t c : text) {
    if (c == u'%') {
      out += QStringLiteral("%25");
    } else if (c == u'/') {
      out += QStringLiteral("%2F");
    } else if (c == u'\\') {
      out += QStringLiteral("%5C");
    } else {
      out += QChar(c);
    }
  }
  return out;
}

QString Path(const std::u16string& section, const std::u16string& key) {
  return Name(section) + QLatin1Char('/') + Name(key);
}

}  // namespace

QtSettingsStore::QtSettingsStore(const QString& file) : settings_(file, QSettings::IniFormat) {}

std::unique_ptr<QtSettingsStore> QtSettingsStore::OpenDefault() {
  const char* file = std::getenv("PXVIEW_SETTINGS");
  if (file && *file) return std::make_unique<QtSettingsStore>(QString::fromLocal8Bit(file));
  QSettings user(QSettings::IniFormat, QSettings::UserScope, QStringLiteral("Parlomind"), QStringLiteral("PXView"));
  return std::make_unique<QtSettingsStore>(user.fileName());
}

QString QtSettingsStore::file_name() const { return settings_.fileName(); }

QVariant QtSettingsStore::Read(const std::u16string& section, const std::u16string& key) {
  std::lock_guard<std::mutex> lock(mutex_);
  return settings_.value(Path(section, key));
}

bool QtSettingsStore::Write(const std::u16string& section, const std::u16string& key, const QVariant& value) {
  std::lock_guard<std::mutex> lock(mutex_);
  settings_.setValue(Path(section, key), value);
  return Sync();
}

bool QtSettingsStore::Sync() {
  settings_.sync();
  return settings_.status() == QSettings::NoError;
}

bool QtSettingsStore::ReadText(const std::u16string& section, const std::u16string& key, QString* text) {
  QVariant value = Read(section, key);
  if (!value.isValid() || value.typeId() == QMetaType::QByteArray) return false;
  // A hand-written value with unquoted commas reads as a list; it meant one text.
  *text = value.typeId() == QMetaType::QStringList ? value.toStringList().join(QStringLiteral(", "))
                                                    : value.toString();
  return true;
}

std::u16string QtSettingsStore::GetString(const std::u16string& section, const std::u16string& key,
                                          const std::u16string& default_value) {
  QString text;
  return ReadText(section, key, &text) ? text.toStdU16String() : default_value;
}

int QtSettingsStore::GetInt(const std::u16string& section, const std::u16string& key, int default_value) {
  QString text;
  if (!ReadText(section, key, &text)) return default_value;
  bool ok = false;
  int number = text.trimmed().toInt(&ok);
  return ok ? number : default_value;
}

bool QtSettingsStore::GetBinary(const std::u16string& section, const std::u16string& key, Bytes* out) {
  QVariant value = Read(section, key);
  if (value.typeId() != QMetaType::QByteArray) return false;
  QByteArray bytes = value.toByteArray();
  out->assign(bytes.begin(), bytes.end());
  return true;
}

bool QtSettingsStore::WriteString(const std::u16string& section, const std::u16string& key,
                                  const std::u16string& value) {
  return Write(section, key, QString::fromStdU16String(value));
}

bool QtSettingsStore::WriteInt(const std::u16string& section, const std::u16string& key, int value) {
  return Write(section, key, value);
}

bool QtSettingsStore::WriteBinary(const std::u16string& section, const std::u16string& key, const Bytes& value) {
  return Write(section, key,
               QByteArray(reinterpret_cast<const char*>(value.data()), static_cast<qsizetype>(value.size())));
}

bool QtSettingsStore::DeleteSection(const std::u16string& section) {
  std::lock_guard<std::mutex> lock(mutex_);
  settings_.remove(Name(section));
  return Sync();
}

}  // namespace px
