// The camera window on the 480×800 phone: in the survey's language, within the
// screen, its message wrapped rather than cut.
#include "ui/camera_window.h"

#include <gtest/gtest.h>

#include <QFontMetrics>
#include <QLabel>
#include <QPushButton>

#include "presentation/command_ids.h"
#include "ui/ui_fixture.h"

namespace px {
namespace {

class CameraWindowTest : public ::testing::Test {
 protected:
  CameraWindowTest() { SetDeviceScreen(DeviceScreenSetting{480, 800, ScreenScale{192, 192}}); }
  ~CameraWindowTest() override { UseSmallDeviceScreen(); }
};

TEST_F(CameraWindowTest, StaysOnTheScreenInTheSurveysLanguage) {
  struct Case {
    int language;
    std::u16string cancel;
    Qt::LayoutDirection direction;
  };
  const Case cases[] = {
      {kLanguageGerman, u"Abbrechen", Qt::LeftToRight},
      {kLanguageArabic, u"\u0625\u0644\u063A\u0627\u0621", Qt::RightToLeft},
  };
  for (const Case& c : cases) {
    UITextTable().Load(c.language, false);
    for (bool camera : {false, true}) {
      CCameraWindow window(nullptr, camera ? CCameraWindow::Mode::kPhoto : CCameraWindow::Mode::kVideo, QString::fromStdU16String(UIText(kTextCamera)),
                           camera ? QString() : QString::fromStdU16String(UIText(kTextNoCamera)));
      window.show();
      DeliverPosted();
      EXPECT_LE(window.width(), 480) << c.language;
      EXPECT_LE(window.height(), 800) << c.language;
      EXPECT_EQ(window.cancel_button()->text().toStdU16String(), c.cancel);
      EXPECT_EQ(window.layoutDirection(), c.direction);
      if (!camera) {
        EXPECT_TRUE(window.message()->wordWrap());
        EXPECT_LE(window.message()->width(), 480);
      } else {
        EXPECT_EQ(window.shutter()->text().toStdU16String(), UIText(kCommandPhoto));
        // "Foto aufnehmen" fits its half of the screen, in a smaller font if need be.
        for (QPushButton* b : {window.shutter(), window.cancel_button()}) {
          EXPECT_LE(QFontMetrics(b->font()).horizontalAdvance(b->text()), b->width()) << c.language;
        }
      }
    }
  }
}

}  // namespace
}  // namespace px
