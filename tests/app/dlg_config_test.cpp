/*
 * Exercises the configuration dialog against an in-memory settings store, a temporary work folder
 * and a scripted GPS receiver. The fixture installs store and receiver through global setters, so
 * a dialog built afterwards fills its fields from them and accept() writes the choices back. Tests
 * therefore prepare the store first, build the dialog, work its widgets and then look at the
 * store, directly or through accessors such as BackButtonSetting(). The last test also replaces
 * the device screen and measures the laid-out widgets.
 */
#include "ui/dlg_config.h"

#include <gtest/gtest.h>

#include <QCheckBox>
#include <QComboBox>
#include <QFontInfo>
#include <QFontMetrics>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QScrollBar>
#include <QPushButton>
#include <QStyle>
#include <QTest>

#include "device/settings_keys.h"
#include "platform/files.h"
#include "platform/message.h"
#include "platform/scripted_gps.h"
#include "testing/modal_windows.h"
#include "testing/temp_folder.h"
#include "testing/message_recorder.h"
#include "testing/screenshot.h"
#include "presentation/control_metrics.h"
#include "ui/device_screen.h"

namespace px {
namespace {

using testing::TempFolder;
using testing::WaitFor;

class ConfigurationDialog : public ::testing::Test {
 protected:
  ConfigurationDialog() {
    SetSettingsStore(&store_);
    root_ = TextFromPath(work_.path()) + u"/";
    store_.WriteString(kSectionData, kKeyWorkRoot, root_);
    // Lower-case digits and a trailing newline, so a test can tell that the dialog shows the
    // identifier in upper case and without the line end.
    machine_id_ = work_.Write("machine-id", "00a1b2c3d4e5f60718293a4b5c6d7e8f\n").string();
    // Without a receiver by default; a test that wants one has to switch this on before it builds
    // its dialog.
    gps_.set_can_open(false);
    SetGpsDriverFactory(gps_.Factory());
  }
  // The body runs before the members are destroyed, so the global pointers are cleared while
  // store_ and gps_ still exist and never dangle between tests.
  ~ConfigurationDialog() override {
    SetGpsDriverFactory(nullptr);
    SetSettingsStore(nullptr);
  }

  // Stored settings show only in a dialog built after they were written, so tests call this after
  // filling store_.
  std::unique_ptr<CDlgConfig> Dialog() { return std::make_unique<CDlgConfig>(nullptr, machine_id_); }

  MemorySettingsStore store_;
  TempFolder work_;
  std::u16string root_;
  std::string machine_id_;
  ScriptedGps gps_;
};

TEST_F(ConfigurationDialog, AFreshDeviceShowsTheDefaults) {
  auto dialog = Dialog();
  EXPECT_EQ(dialog->windowTitle(), QStringLiteral("Dialog"));
  EXPECT_EQ(dialog->work_path_field()->toPlainText().toStdU16String(), root_ + u"PX_WORK/");
  EXPECT_TRUE(dialog->work_path_field()->isReadOnly());
  EXPECT_TRUE(dialog->gps_field()->isReadOnly());
  EXPECT_EQ(dialog->device_id_field()->text(), QStringLiteral("00A1B2C3D4E5F60718293A4B5C6D7E8F"));
  EXPECT_EQ(dialog->gps_field()->toPlainText(), QStringLiteral("Cannot open GPS!!!"));
  // "statusbar" is pre-selected here while the main view hides the bar.
  EXPECT_TRUE(dialog->status_bar_box()->isChecked());
  EXPECT_EQ(MainViewStatusBar(), 0);
  EXPECT_FALSE(dialog->back_button_box()->isChecked());
  EXPECT_FALSE(dialog->cancel_button_box()->isChecked());
  // Both folders are expected before accept(), so they must not depend on the settings being
  // saved.
  EXPECT_TRUE(std::filesystem::is_directory(work_.path() / "PX_WORK"));
  EXPECT_TRUE(std::filesystem::is_directory(work_.path() / "dont_delete"));

  dialog->accept();
  EXPECT_EQ(dialog->result(), QDialog::Accepted);
  // Accepting turns the pre-selected box into a stored 1, although the view's setting read 0 until
  // now.
  EXPECT_EQ(MainViewStatusBar(), 1);
  EXPECT_EQ(BackButtonSetting(), 0);
  EXPECT_EQ(CancelButtonSetting(), 0);
  EXPECT_EQ(ResultsDeviceId(), u"00A1B2C3D4E5F60718293A4B5C6D7E8F");
}

TEST_F(ConfigurationDialog, AnEmptyDeviceIdIsNotStoredAndAStoredTwoIsSavedAsZero) {
  store_.WriteString(kSectionData, kKeyDeviceId, u"PDA-7");
  // Only the box's two states can be saved: 2 shows as unchecked, and accept() then writes 0 in
  // its place.
  store_.WriteInt(kSectionData, kKeyStatusBar, 2);
  store_.WriteInt(kSectionData, kKeyButtonBack, 1);
  auto dialog = Dialog();
  EXPECT_EQ(dialog->device_id_field()->text(), QStringLiteral("PDA-7"));
  EXPECT_FALSE(dialog->status_bar_box()->isChecked());
  EXPECT_TRUE(dialog->back_button_box()->isChecked());

  // An emptied field must leave the stored identifier alone, hence PDA-7 is still expected after
  // accept().
  dialog->device_id_field()->clear();
  dialog->cancel_button_box()->click();
  dialog->accept();
  EXPECT_EQ(dialog->result(), QDialog::Accepted);
  EXPECT_EQ(ResultsDeviceId(), u"PDA-7");
  // The default of -1 separates a stored 0 from a key that was never written.
  EXPECT_EQ(store_.GetInt(kSectionData, kKeyStatusBar, -1), 0);
  EXPECT_EQ(BackButtonSetting(), 1);
  EXPECT_EQ(CancelButtonSetting(), 1);
}

TEST_F(ConfigurationDialog, ParadataShowsItsSettingsAndStoresTheChoice) {
  auto fresh = Dialog();
  EXPECT_EQ(fresh->paradata_box()->currentText(), QStringLiteral("On"));
  EXPECT_FALSE(fresh->paradata_position_box()->isChecked());

  // The stored number matches the list index at both ends tested here: 2 shows "With values", and
  // choosing index 0 stores 0.
  store_.WriteInt(kSectionData, kKeyParadata, 2);
  store_.WriteInt(kSectionData, kKeyParadataPosition, 1);
  auto dialog = Dialog();
  EXPECT_EQ(dialog->paradata_box()->currentText(), QStringLiteral("With values"));
  EXPECT_TRUE(dialog->paradata_position_box()->isChecked());
  dialog->paradata_box()->setCurrentIndex(0);
  dialog->paradata_position_box()->click();
  dialog->accept();
  EXPECT_EQ(dialog->result(), QDialog::Accepted);
  EXPECT_EQ(store_.GetInt(kSectionData, kKeyParadata, -1), 0);
  EXPECT_EQ(store_.GetInt(kSectionData, kKeyParadataPosition, -1), 0);
}

TEST_F(ConfigurationDialog, CancelStoresNothingAndAFailedSaveKeepsTheDialogOpen) {
  auto cancelled = Dialog();
  cancelled->device_id_field()->setText(QStringLiteral("NEW"));
  cancelled->reject();
  // UNDEF is the answer while no identifier is stored, so neither the typed NEW nor the machine's
  // identifier may have reached the store.
  EXPECT_EQ(ResultsDeviceId(), u"UNDEF");
  EXPECT_EQ(store_.GetInt(kSectionData, kKeyStatusBar, -1), -1);

  MessageRecorder messages;
  auto dialog = Dialog();
  // Shown first, because isVisible() below could not otherwise tell a dialog kept open from one
  // that was never opened.
  dialog->show();
  store_.set_fail_writes(true);
  dialog->accept();
  EXPECT_EQ(messages.lines(), std::vector<std::string>{"[ERROR] Save"});
  EXPECT_TRUE(dialog->isVisible());
  EXPECT_NE(dialog->result(), QDialog::Accepted);

  // Confirmed again once the store works.
  store_.set_fail_writes(false);
  dialog->accept();
  EXPECT_EQ(dialog->result(), QDialog::Accepted);
}

TEST_F(ConfigurationDialog, TheGpsFieldFollowsTheReceiverWithoutTouchingTheOtherFields) {
  // Has to precede Dialog(), since the search text is already expected right after construction.
  gps_.set_can_open(true);
  auto dialog = Dialog();
  EXPECT_EQ(dialog->gps_field()->toPlainText(), QStringLiteral("Search GPS-Pos!!!"));
  dialog->device_id_field()->setText(QStringLiteral("TYPED"));
  dialog->back_button_box()->click();

  GpsPosition fix;
  fix.latitude = 52.520008;
  fix.longitude = 13.404954;
  fix.fix_type = 2;
  fix.satellites_used = 7;
  gps_.Push(fix);
  const QString shown = QStringLiteral("Lat: 52.520008\nLon: 13.404954\nSat: 7");
  // The pushed position need not be in the field at once, so the text is polled; coordinates carry
  // six decimals and each value has its own line.
  EXPECT_TRUE(WaitFor([&] { return dialog->gps_field()->toPlainText() == shown; }))
      << dialog->gps_field()->toPlainText().toStdString();
  // What the user typed and clicked stays.
  EXPECT_EQ(dialog->device_id_field()->text(), QStringLiteral("TYPED"));
  EXPECT_TRUE(dialog->back_button_box()->isChecked());

  dialog->show();
  QCoreApplication::processEvents();
  EXPECT_TRUE(dialog->grab().save(QStringLiteral(PX_BINARY_DIR "/configuration_dialog.png")));
  dialog->close();
  // The dialog object still exists here, so it is closing the window, not destroying it, that must
  // release the driver.
  EXPECT_EQ(gps_.open_drivers(), 0);
}

// On the 480×800 phone at 192 dpi: text as large as a page's, fields that
// show a card's whole work path and the device identifier, check box rows and
// buttons a thumb high, a tap anywhere on a row toggles its box, and nothing
// leaves the screen.
TEST_F(ConfigurationDialog, AtTheDevicesDensityEverythingIsReadableWholeAndThumbSized) {
  const DeviceScreenSetting before = DeviceScreen();
  SetDeviceScreen(DeviceScreenSetting{480, 800, ScreenScale{192, 192}});
  store_.WriteString(kSectionData, kKeyWorkRoot, root_ + u"USB STICK of the interviewer/");
  auto dialog = Dialog();
  dialog->show();
  ASSERT_TRUE(QTest::qWaitForWindowExposed(dialog.get()));

  EXPECT_LE(dialog->width(), 480);
  EXPECT_LE(dialog->height(), 800);
  // At 192 dpi, 3 mm are 3 / 25.4 * 192 = 22.7 pixels, of which the whole 22 are required.
  EXPECT_GE(QFontMetrics(dialog->device_id_field()->font()).height(), 22) << "3 mm, as large as a page's text";
  const int thumb = TouchTarget(192);
  // The identifier shows whole in its line; the card's long path wraps and
  // shows whole too.
  QLineEdit* id = dialog->device_id_field();
  // The room for text is the width less the frame on both sides and 8 pixels of slack; with a 2
  // pixel frame the text must stay narrower than the width minus 12.
  EXPECT_LT(QFontMetrics(id->font()).horizontalAdvance(id->text()),
            id->width() - 2 * id->style()->pixelMetric(QStyle::PM_DefaultFrameWidth) - 8);
  QPlainTextEdit* path = dialog->work_path_field();
  EXPECT_EQ(path->toPlainText().toStdU16String(), root_ + u"USB STICK of the interviewer/PX_WORK/");
  // A scroll range of 0 means that nothing lies outside the visible area, so the wrapped path is
  // whole without scrolling.
  EXPECT_EQ(path->verticalScrollBar()->maximum(), 0);
  EXPECT_EQ(path->horizontalScrollBar()->maximum(), 0);
  EXPECT_GE(id->height(), thumb);
  // The list type is spelled out because check boxes and buttons have different pointer types,
  // from which no common element type is deduced.
  for (QWidget* tapped : std::initializer_list<QWidget*>{dialog->status_bar_box(), dialog->back_button_box(),
                                                          dialog->cancel_button_box(), dialog->ok_button(),
                                                          dialog->cancel_dialog_button()}) {
    EXPECT_GE(tapped->height(), thumb);
    EXPECT_GE(tapped->width(), thumb);
    // geometry() is relative to the parent widget, so this comparison requires the widgets to be
    // direct children of the dialog.
    EXPECT_TRUE(dialog->rect().contains(tapped->geometry())) << tapped->metaObject()->className();
  }
  for (QCheckBox* box : {dialog->status_bar_box(), dialog->back_button_box(), dialog->cancel_button_box(),
                         dialog->paradata_position_box()}) {
    // QFontInfo reports the font really used, not the one requested, so a substituted font cannot
    // hide a difference in size.
    EXPECT_EQ(QFontInfo(box->font()).pixelSize(), QFontInfo(id->font()).pixelSize())
        << box->text().toStdString() << ": a row's text as large as the others";
  }
  testing::SaveScreenshot(dialog.get(), "configuration-480x800@192");
  QCheckBox* back = dialog->back_button_box();
  EXPECT_FALSE(back->isChecked());
  // Taps 3 pixels from the right edge at half height, far from the indicator and short label,
  // where a plain QCheckBox would not react.
  QTest::mouseClick(back, Qt::LeftButton, Qt::NoModifier, QPoint(back->width() - 3, back->height() / 2));
  EXPECT_TRUE(back->isChecked());
  SetDeviceScreen(before);
}

}  // namespace
}  // namespace px
