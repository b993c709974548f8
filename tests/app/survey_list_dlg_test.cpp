/*
 * Drives the survey selection dialog on a simulated small screen, with survey files in a temporary
 * folder, and checks its buttons, its logo and the outcome of a tap. The fixture gives the dialog
 * an opener callback that records the path it is handed and can refuse or throw, so a click can be
 * followed from button id to file path to dialog result. Entries and button sizes are read
 * straight after construction, so a test writes its files and settings before it builds the
 * dialog. Button ids start at 1900 and follow the order of the entries.
 */
#include "app/survey_list_dlg.h"

#include <gtest/gtest.h>

#include <QImage>
#include <QLabel>
#include <filesystem>
#include <stdexcept>

#include "app/survey_files.h"
#include "platform/files.h"
#include "platform/message.h"
#include "testing/temp_folder.h"
#include "ui/button_html.h"
#include "ui/image_wnd.h"
#include "ui/scroll_wnd.h"
#include "presentation/control_metrics.h"
#include "presentation/skin.h"
#include "presentation/skin_colors.h"
#include "ui/ui_fixture.h"
#include "testing/message_recorder.h"
#include "testing/screenshot.h"

namespace px {
namespace {

using testing::DefinitionFile;
using testing::ProjectFile;
using testing::TempFolder;

class SurveySelection : public ::testing::Test {
 protected:
  // The pixel values expected below rest on this screen's width of 240. The density test replaces
  // the screen in its own body, and the next fixture sets it back here.
  SurveySelection() { UseSmallDeviceScreen(); }

  // A dialog over the test folder whose opener records the paths it gets.
  std::unique_ptr<CSurveyListDlg> Dialog(bool open_result = true, std::filesystem::path logo = {}) {
    // The callback captures the fixture, so a dialog must not outlive the test body. The value of
    // open_result is fixed when the dialog is built, while throw_on_open_ is read at each click.
    return std::make_unique<CSurveyListDlg>(nullptr, std::vector<std::filesystem::path>{folder_.path()},
                                            std::move(logo),
                                            [this, open_result](const std::u16string& path) {
                                              opened_paths_.push_back(path);
                                              // The path is recorded before the throw, so even a
                                              // failing open leaves its trace in opened_paths_.
                                              if (throw_on_open_) throw std::runtime_error("broken survey");
                                              return open_result;
                                            });
  }

  ScopedSettings settings_;
  TempFolder folder_;
  std::vector<std::u16string> opened_paths_;
  bool throw_on_open_ = false;
};

TEST_F(SurveySelection, ButtonsShowNameAndCountAndShareOneSize) {
  folder_.Write("shop.csv", DefinitionFile("SHOP", "A shop survey with a caption longer than the button"));
  folder_.Write("brand.PX", ProjectFile("Brand"));
  // The count is stored under the survey's display name, not under its file name or its SURVEY_ID,
  // which is P1 in a project file.
  settings_.store().WriteInt(u"SURVEY", u"Brand", 12);
  auto dialog = Dialog();

  ASSERT_EQ(dialog->entries().size(), 2u);
  // The project file takes 1900 although it was written second, because project files are listed
  // before definition files.
  CButtonHTML* brand = dialog->button(1900);
  CButtonHTML* shop = dialog->button(1901);
  ASSERT_NE(brand, nullptr);
  ASSERT_NE(shop, nullptr);
  EXPECT_EQ(brand->raw_text(), u"Brand (12)");
  EXPECT_EQ(shop->raw_text(), u"A shop survey with a caption longer than the button (0)");
  // 7/10 of the 240 pixel screen, the first button's height for both,
  // centred in the list area, 5 pixels apart.
  EXPECT_EQ(brand->width(), 168);
  EXPECT_EQ(shop->width(), 168);
  EXPECT_EQ(shop->height(), brand->height());
  // The first button starts at y 0, so the second one's y is just one height plus the gap.
  EXPECT_EQ(shop->y(), brand->height() + 5);
  EXPECT_EQ(brand->x(), (dialog->list_area()->client_width() - 168) / 2);
}

TEST_F(SurveySelection, ASurveyOfTheSharedFolderOpensFromThere) {
  TempFolder shared;
  folder_.Write("shop.csv", DefinitionFile("SHOP", "My shop"));
  shared.Write("demo.csv", DefinitionFile("DEMO", "Demo"));
  // Built by hand because Dialog() passes a single folder.
  CSurveyListDlg dialog(nullptr, {folder_.path(), shared.path()}, {}, [this](const std::u16string& path) {
    opened_paths_.push_back(path);
    return true;
  });
  ASSERT_EQ(dialog.entries().size(), 2u);
  dialog.button(1901)->click();
  ASSERT_EQ(opened_paths_.size(), 1u);
  // Id 1901 is the second entry, found in the second folder. The path has to be joined with that
  // entry's own folder; joined with the first folder it would name a file that does not exist.
  EXPECT_EQ(opened_paths_[0], TextFromPath(shared.path() / "demo.csv"));
}

TEST_F(SurveySelection, ATapOpensTheSurveyThroughTheDocumentAndEndsTheDialog) {
  folder_.Write("brand.PX", ProjectFile("Brand"));
  folder_.Write("shop.csv", DefinitionFile("SHOP", "Shop"));
  auto dialog = Dialog();
  dialog->button(1901)->click();
  ASSERT_EQ(opened_paths_.size(), 1u);
  EXPECT_EQ(opened_paths_[0], TextFromPath(folder_.path() / "shop.csv"));
  EXPECT_TRUE(dialog->opened());
  EXPECT_EQ(dialog->result(), QDialog::Accepted);
}

TEST_F(SurveySelection, ASurveyThatFailsToOpenLeavesTheDialogOpen) {
  folder_.Write("shop.csv", DefinitionFile("SHOP", "Shop"));
  MessageRecorder messages;
  // An opener that returns false keeps the dialog open without any message from the dialog itself.
  auto refusing = Dialog(false);
  refusing->button(1900)->click();
  EXPECT_FALSE(refusing->opened());
  EXPECT_EQ(refusing->result(), QDialog::Rejected);
  EXPECT_TRUE(messages.lines().empty());

  throw_on_open_ = true;
  // The opener would return true here, so only the exception can keep the dialog from closing.
  auto throwing = Dialog();
  throwing->button(1900)->click();
  EXPECT_FALSE(throwing->opened());
  EXPECT_EQ(throwing->result(), QDialog::Rejected);
  // The exception stops inside the dialog and becomes one fixed line; its own text, "broken
  // survey", is not shown.
  EXPECT_EQ(messages.lines(), std::vector<std::string>{"[PXView] EXCEPTION: ShowUmfrage"});
}

TEST_F(SurveySelection, TheFiftyFirstButtonDoesNothing) {
  for (int i = 0; i < 51; ++i) {
    char name[16];
    std::snprintf(name, sizeof name, "s%02d.csv", i);
    folder_.Write(name, DefinitionFile("S" + std::to_string(i), "Survey " + std::to_string(i)));
  }
  auto dialog = Dialog();
  ASSERT_EQ(dialog->entries().size(), 51u);
  // 51 files give the ids 1900 to 1950, so this button exists and is listed, but its id lies one
  // past the fifty that are handled.
  CButtonHTML* last = dialog->button(1950);
  ASSERT_NE(last, nullptr);
  last->click();
  EXPECT_TRUE(opened_paths_.empty());
  EXPECT_FALSE(dialog->opened());

  // 1949 is index 49, the last of the fifty, which pins the limit from the other side.
  dialog->button(1949)->click();
  EXPECT_EQ(opened_paths_.size(), 1u);
  EXPECT_TRUE(dialog->opened());
}

// Writes PNG grabs of the selection with the demo survey and a skin logo.
TEST_F(SurveySelection, GrabWithTheDemoSurveyAndASkinLogo) {
  const std::filesystem::path demo = std::filesystem::path(PX_SOURCE_DIR) / "resources/demo/Baeckerei.csv";
  ASSERT_TRUE(CopyFile(demo, folder_.path() / "Baeckerei.csv", false));
  folder_.Write("brand.PX", ProjectFile("Markenstudie"));
  settings_.store().WriteInt(u"SURVEY", u"Markenstudie", 4);

  QImage logo(120, 40, QImage::Format_RGB32);
  logo.fill(QColor(0x2F, 0x5D, 0x9E));
  for (int x = 10; x < 110; x += 20) logo.setPixelColor(x, 20, Qt::white);
  ASSERT_TRUE(logo.save(QString::fromStdString((folder_.path() / "logo.png").string())));
  // The logo is named without a folder and lies beside skin.xml, so the skin has to find it from
  // there.
  folder_.Write("skin.xml",
                "<PXSkin>\n <colors>\n  <view text=\"#000000\" back=\"#F4EEDC\"/>\n"
                "  <button text=\"#FFFFFF\" back=\"#2F5D9E\"/>\n </colors>\n <logo path=\"logo.png\"/>\n</PXSkin>\n");
  CSkin skin;
  ASSERT_TRUE(skin.LoadSkin(folder_.path() / "skin.xml"));

  auto dialog = Dialog(true, skin.logo_path());
  dialog->show();
  DeliverPosted();
  ASSERT_NE(dialog->logo(), nullptr);
  EXPECT_TRUE(dialog->logo()->has_picture());
  EXPECT_EQ(dialog->logo()->geometry(), QRect((240 - 120) / 2, 15, 120, 40));
  // The 30 is made up of 15 pixels above the logo and 15 below it.
  EXPECT_EQ(dialog->list_area()->y(), 40 + 30);
  // The default logo's label exists even with a skin logo; it is merely hidden.
  EXPECT_FALSE(dialog->findChild<QLabel*>(QStringLiteral("default_logo"))->isVisible());
  ASSERT_EQ(dialog->entries().size(), 2u);
  EXPECT_EQ(dialog->button(1901)->raw_text(), u"Kundenbefragung B\u00e4ckerei M\u00fcller (0)");

  const QString png = QStringLiteral(PX_BINARY_DIR "/survey_selection.png");
  EXPECT_TRUE(dialog->grab().save(png));
  // The skin's colours are kept outside the CSkin object, so without this they would carry over
  // into later tests.
  ResetSkinColors();
}

TEST_F(SurveySelection, WithoutASkinLogoTheDefaultLogoShows) {
  folder_.Write("shop.csv", DefinitionFile("SHOP", "Shop"));
  auto dialog = Dialog();
  dialog->show();
  DeliverPosted();
  EXPECT_EQ(dialog->logo(), nullptr);
  QLabel* logo = dialog->findChild<QLabel*>(QStringLiteral("default_logo"));
  ASSERT_NE(logo, nullptr);
  EXPECT_TRUE(logo->isVisible());
  EXPECT_EQ(logo->y(), 15);
  EXPECT_EQ(dialog->list_area()->y(), logo->height() + 30);
  // QRect::bottom() is the last row inside the rectangle, hence the 1 to reach the window's edge.
  EXPECT_EQ(dialog->list_area()->geometry().bottom() + 1, dialog->height());
  EXPECT_TRUE(dialog->grab().save(QStringLiteral(PX_BINARY_DIR "/survey_selection_default_logo.png")));
}

// On the 480×800 phone at 192 dpi every caption shows whole (a long one
// wraps), and every survey button is a thumb high.
TEST_F(SurveySelection, AtTheDevicesDensityCaptionsShowWholeOnThumbSizedButtons) {
  // Has to come before the dialog is built, since the buttons get their sizes at construction.
  SetDeviceScreen(DeviceScreenSetting{480, 800, ScreenScale{192, 192}});
  folder_.Write("shop.csv", DefinitionFile("SHOP", "Kundenzufriedenheit im Einzelhandel 2026"));
  folder_.Write("brand.PX", ProjectFile("Brand"));
  auto dialog = Dialog();
  dialog->show();
  testing::SaveScreenshot(dialog.get(), "selection-480x800@192");
  for (int id : {1900, 1901}) {
    CButtonHTML* button = dialog->button(id);
    ASSERT_NE(button, nullptr);
    EXPECT_GE(button->height(), TouchTarget(192));
    // The caption is measured as wrapped to the button's real width; a greater height than the
    // button's would cut off lines.
    EXPECT_LE(button->WrappedCaptionHeight(button->width()), button->height())
        << QString::fromStdU16String(button->raw_text()).toStdString();
  }
}

}  // namespace
}  // namespace px
