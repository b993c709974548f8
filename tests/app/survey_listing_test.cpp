/*
 * Checks how survey files in one or more folders become the list of selectable surveys, and the
 * plain arithmetic that maps command ids to entries and places the buttons and the logo. The
 * listing tests share a settings store, registered globally by the fixture, which supplies the
 * counts and also caches names between calls. A second listing in the same test therefore sees
 * what the first one learned. The id and layout tests need no files or settings.
 */
#include "app/survey_listing.h"

#include <gtest/gtest.h>

#include "app/survey_files.h"
#include "device/settings_keys.h"
#include "survey/umfrage.h"
#include "testing/temp_folder.h"

namespace px {
namespace {

using testing::DefinitionFile;
using testing::ProjectFile;
using testing::TempFolder;

class SurveyListing : public ::testing::Test {
 protected:
  SurveyListing() { SetSettingsStore(&store_); }
  // Unregisters the store before the member itself is destroyed, so no dangling pointer stays
  // behind in the global.
  ~SurveyListing() override { SetSettingsStore(nullptr); }
  std::vector<SurveyEntry> List() { return ListSurveys({folder_.path()}, reader_); }

  MemorySettingsStore store_;
  TempFolder folder_;
  CUmfrage reader_;
};

TEST_F(SurveyListing, ProjectFilesComeFirstAndIdsCountOnlyListedSurveys) {
  folder_.Write("shop.csv", DefinitionFile("SHOP", "Shop survey"));
  // It has neither a survey id nor a name, so it is left out and uses up no id. The same goes for
  // broken.PX, whose element lacks a name: five files yield two entries with the ids 1900 and
  // 1901.
  folder_.Write("nokeys.csv", "SURVEY_TEXT;TYPE\r\nNothing;\r\n");
  folder_.Write("brand.PX", ProjectFile("Brand study"));
  folder_.Write("broken.PX", "<Parlomind><SURVEY COMPANY_ID=\"PX\"></SURVEY></Parlomind>");
  folder_.Write("notes.txt", "not a survey");
  store_.WriteInt(kSectionSurvey, u"Shop survey", 3);

  const std::vector<SurveyEntry> entries = List();
  ASSERT_EQ(entries.size(), 2u);
  EXPECT_EQ(entries[0].file_name, u"brand.PX");
  EXPECT_EQ(entries[0].display_name, u"Brand study");
  EXPECT_EQ(entries[0].control_id, 1900);
  EXPECT_EQ(entries[0].count, 0);
  EXPECT_EQ(entries[1].file_name, u"shop.csv");
  EXPECT_EQ(entries[1].display_name, u"Shop survey");
  EXPECT_EQ(entries[1].control_id, 1901);
  EXPECT_EQ(entries[1].count, 3);
  EXPECT_EQ(SurveyButtonCaption(entries[1]), u"Shop survey (3)");
  // Learned names are cached under the file name; nameless files leave nothing.
  EXPECT_EQ(store_.GetString(kSectionProject, u"brand.PX", u""), u"Brand study");
  EXPECT_EQ(store_.GetString(kSectionProject, u"shop.csv", u""), u"Shop survey");
  // The default "?" comes back, which tells a key that was never written from one stored with an
  // empty name.
  EXPECT_EQ(store_.GetString(kSectionProject, u"nokeys.csv", u"?"), u"?");
}

TEST_F(SurveyListing, LaterFoldersAddOnlySurveysTheEarlierOnesLack) {
  TempFolder shared;
  folder_.Write("shop.csv", DefinitionFile("SHOP", "My shop"));
  // Same survey as shop.csv, with a file name that differs only in case, so it counts as already
  // listed and its other display name never shows.
  shared.Write("SHOP.CSV", DefinitionFile("SHOP", "Shared shop"));
  shared.Write("brand.PX", ProjectFile("Brand study"));

  const std::vector<SurveyEntry> entries = ListSurveys({folder_.path(), shared.path()}, reader_);
  ASSERT_EQ(entries.size(), 2u);
  EXPECT_EQ(entries[0].folder, folder_.path());
  EXPECT_EQ(entries[0].display_name, u"My shop");
  EXPECT_EQ(entries[0].control_id, 1900);
  EXPECT_EQ(entries[1].folder, shared.path());
  // Folder order outranks file type: a project file comes first only within its own folder, so
  // this one follows the first folder's shop.csv.
  EXPECT_EQ(entries[1].file_name, u"brand.PX");
  EXPECT_EQ(entries[1].control_id, 1901);
}

TEST_F(SurveyListing, TheCachedNameWinsOverARenamedSurvey) {
  folder_.Write("shop.csv", DefinitionFile("SHOP", "Shop survey"));
  ASSERT_EQ(List().at(0).display_name, u"Shop survey");
  folder_.Write("shop.csv", DefinitionFile("SHOP", "Renamed survey"));
  // The first listing stored the name under "shop.csv", and that stored name is used although the
  // file now says otherwise.
  EXPECT_EQ(List().at(0).display_name, u"Shop survey");

  // A cached name lists a file even when the file no longer gives one.
  folder_.Write("shop.csv", "garbage");
  EXPECT_EQ(List().at(0).display_name, u"Shop survey");
}

TEST_F(SurveyListing, ALowerCaseProjectExtensionIsReadAsASurveyDefinitionFile) {
  folder_.Write("brand.px", ProjectFile("Brand study"));
  // Only the upper-case ending .PX marks a project file. Read as a definition file, this content
  // yields no name, so nothing is listed.
  EXPECT_TRUE(List().empty());
  folder_.Write("shop.px", DefinitionFile("SHOP", "Shop survey"));
  const std::vector<SurveyEntry> entries = List();
  ASSERT_EQ(entries.size(), 1u);
  EXPECT_EQ(entries[0].file_name, u"shop.px");
}

TEST_F(SurveyListing, AFolderNamedLikeAProjectFileDoesNotHideItsSurveys) {
  // The file name, not the whole path, tells a project file.
  TempFolder outer;
  const std::filesystem::path folder = outer.path() / "Surveys.PX";
  outer.Write("Surveys.PX/shop.csv", DefinitionFile("SHOP", "Shop survey"));
  const std::vector<SurveyEntry> entries = ListSurveys({folder}, reader_);
  ASSERT_EQ(entries.size(), 1u);
  EXPECT_EQ(entries[0].display_name, u"Shop survey");
}

TEST(SurveyCommand, OnlyTheFirstFiftyIdsWithAnEntryChooseASurvey) {
  struct Case {
    int id;
    size_t entries;
    int index;
  } cases[] = {
      {1899, 51, -1}, {1900, 51, 0}, {1901, 51, 1}, {1949, 51, 49},
      {1950, 51, -1},  // the 51st button does nothing
      {1902, 2, -1},   {1900, 0, -1}, {2002, 51, -1},
  };
  // The index is the id minus 1900 and must be below both 50 and the number of entries. Id 1902
  // with 2 entries gives index 2, one too many, hence -1.
  for (const Case& c : cases) {
    EXPECT_EQ(ChosenSurveyIndex(c.id, c.entries), c.index) << c.id << " of " << c.entries;
  }
}

TEST(SurveyButtons, AllTakeSevenTenthsOfTheScreenAndTheFirstHeight) {
  // Three buttons of height 30 on a 240 wide screen, in a list 208 wide.
  const SurveyButtonPlacement placement = PlaceSurveyButtons(3, 30, 240, 208);
  ASSERT_EQ(placement.buttons.size(), 3u);
  // 168 wide, centred in a 208 wide list: x = 20; 5 pixels between buttons.
  EXPECT_EQ(placement.buttons[0], (Rect{20, 0, 188, 30}));
  EXPECT_EQ(placement.buttons[1], (Rect{20, 35, 188, 65}));
  EXPECT_EQ(placement.buttons[2], (Rect{20, 70, 188, 100}));
  // 3 × 30 for the buttons plus 2 × 5 for the gaps between them; no gap follows the last button,
  // and an empty list has height 0.
  EXPECT_EQ(placement.content_height, 100);
  EXPECT_EQ(PlaceSurveyButtons(0, 30, 240, 208).content_height, 0);
}

TEST(SurveyButtons, ShareTheFirstHeightUnlessACaptionOrAThumbNeedsMore) {
  EXPECT_EQ(SurveyButtonWidth(480), 336);
  struct Case {
    int first, tallest_caption, touch, height;
  };
  // The largest of the three values wins: the first button's own height, then the tallest caption,
  // then the touch size.
  for (const Case& c : {Case{36, 27, 27, 36}, Case{86, 140, 53, 140}, Case{20, 18, 27, 27}}) {
    EXPECT_EQ(SurveyButtonHeight(c.first, c.tallest_caption, c.touch), c.height) << c.first << " " << c.tallest_caption;
  }
}

TEST(SelectionLayout, LogoOnTopAndTheListDownToTheBottomEdge) {
  // Default logo 208 × 29 in a 240 × 320 window.
  SelectionLayout plain = LayOutSelection(240, 320, 208, 29, false, 0, 0);
  // x is (240 - 208) / 2 = 16, the bottom is 15 + 29 = 44, and the list starts 15 below that, at
  // 59.
  EXPECT_EQ(plain.logo, (Rect{16, 15, 224, 44}));
  EXPECT_EQ(plain.list, (Rect{16, 59, 224, 320}));

  // A 100 × 60 skin logo: centred on its own width; the list starts under it
  // and still ends at the bottom edge.
  SelectionLayout skin = LayOutSelection(240, 320, 208, 29, true, 100, 60);
  EXPECT_EQ(skin.logo, (Rect{70, 15, 170, 75}));
  // The list keeps its sides at 16 and 224 whatever the width of the skin logo; only its top
  // moves, to 75 + 15 = 90.
  EXPECT_EQ(skin.list, (Rect{16, 90, 224, 320}));
}

}  // namespace
}  // namespace px
