#include "ui/ui_language.h"

#include <QApplication>
#include <QEvent>
#include <QLibraryInfo>
#include <QLocale>
#include <QTranslator>
#include <memory>

#include "presentation/device_language.h"
#include "presentation/text_direction.h"
#include "presentation/ui_text.h"

namespace px {
namespace {

std::unique_ptr<QTranslator>& InstalledTranslator() {
  static std::unique_ptr<QTranslator> translator;
  return translator;
}

// Qt's own translation of its captions for the language, or none.
std::unique_ptr<QTranslator> QtTranslation(int language_id) {
  const std::string code = LanguageCode(language_id);
  if (code.empty()) return nullptr;
  auto translator = std::make_unique<QTranslator>();
  if (!translator->load(QLocale(QString::fromStdString(code)), QStringLiteral("qtbase"), QStringLiteral("_"),
                        QLibraryInfo::path(QLibraryInfo::TranslationsPath))) {
    return nullptr;
  }
  return translator;
}

}  // namespace

void ApplyUILanguage(int language_id) {
  QApplication::setLayoutDirection(IsRightToLeftLanguage(language_id) ? Qt::RightToLeft : Qt::LeftToRight);
  std::unique_ptr<QTranslator>& installed = InstalledTranslator();
  if (installed) QCoreApplication::removeTranslator(installed.get());
  installed = QtTranslation(language_id);
  if (installed) QCoreApplication::installTranslator(installed.get());
  // Windows that show UI texts of their own (the frame's menu) take them anew,
  // whether or not Qt has a translation that would have told them.
  QEvent changed(QEvent::LanguageChange);
  QCoreApplication::sendEvent(QCoreApplication::instance(), &changed);
}

UITextLanguageFollower::UITextLanguageFollower() {
  UITextTable().set_on_load([](int language_id) { ApplyUILanguage(language_id); });
  ApplyUILanguage(UITextTable().language_id());
}

UITextLanguageFollower::~UITextLanguageFollower() { UITextTable().set_on_load(nullptr); }

}  // namespace px
