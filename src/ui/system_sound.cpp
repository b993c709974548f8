#include "ui/system_sound.h"

#include <QApplication>

namespace px {
namespace {

std::function<void(SystemSound)>& Player() {
  static std::function<void(SystemSound)> player;
  return player;
}

void Bell() {
  if (QGuiApplication::platformName() == QLatin1String("offscreen")) return;
  QApplication::beep();
}

}  // namespace

void PlaySystemSound(SystemSound sound) {
  if (Player()) {
    Player()(sound);
    return;
  }
  Bell();
}

void SetSoundPlayer(std::function<void(SystemSound)> player) { Player() = std::move(player); }

}  // namespace px
