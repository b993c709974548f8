// The surveys the selection window offers: project files ("*.PX") and survey
// definition files ("*.csv") of the program folders, each with its display name and its
// number of saved interviews. A file's display name is learned from the file
// once and then kept in the settings section "project" under the file name.
// Plain rules without widgets; CSurveyListDlg shows what they compute.
#ifndef PXVIEW_APP_SURVEY_LISTING_H_
#define PXVIEW_APP_SURVEY_LISTING_H_

#include <cstddef>
#include <filesystem>
#include <string>
#include <vector>

#include "presentation/screen_geometry.h"

namespace px {

class CUmfrage;

// Survey buttons carry the ids 1900, 1901, ... in list order; only the first
// fifty of them open a survey when tapped.
constexpr int kFirstSurveyCommand = 1900;
constexpr int kLastSurveyCommand = 1949;

struct SurveyEntry {
  std::filesystem::path folder;  // where it was found
  std::u16string file_name;      // as found in the folder
  std::u16string display_name;
  int control_id = 0;
  int count = 0;  // interviews saved (section "SURVEY")
};

// The names of the "*.PX" files, then of the "*.csv" files, each group in the
// order the folder lists them (names matched ignoring case).
std::vector<std::u16string> FindSurveyFiles(const std::filesystem::path& folder);

// True when the file is read as a project file: its name ends in ".PX" exactly
// (a lower-case ".px" is tried as a survey definition file).
bool IsProjectFileName(const std::u16string& file_name);

// The survey's display name: the cached one, else the one read from the file
// (the survey definition file's head through `reader`, or the project file's
// "SURVEY" element "name"), which is then cached. Empty when none is found.
std::u16string SurveyDisplayName(const std::filesystem::path& folder, const std::u16string& file_name,
                                 CUmfrage& reader);

// Every survey file of the folders that has a display name, with its count,
// folder by folder; ids advance only for listed files. A file whose name
// (ignoring case) an earlier folder holds is left out: the user's own copy
// stands in for the shared one.
std::vector<SurveyEntry> ListSurveys(const std::vector<std::filesystem::path>& folders, CUmfrage& reader);

// The entry that command `id` opens, or -1: ids outside 1900..1949 and ids
// without an entry open nothing.
int ChosenSurveyIndex(int id, size_t entry_count);

// The button caption "name (count)".
std::u16string SurveyButtonCaption(const SurveyEntry& entry);

// All buttons get 7/10 of the screen width and the first button's height,
// centred in the list area and stacked from its top 5 pixels apart.
struct SurveyButtonPlacement {
  std::vector<Rect> buttons;
  int content_height = 0;  // the list's scroll extent: the last button's bottom
};
SurveyButtonPlacement PlaceSurveyButtons(size_t count, int first_height, int screen_width, int area_width);

// The width PlaceSurveyButtons gives every button.
int SurveyButtonWidth(int screen_width);

// The height all buttons share: the first button's, unless a caption needs
// more at the buttons' width (`tallest_caption`, wrapped), or a thumb needs
// more (`touch_target`). A long survey name then shows whole, on two lines.
int SurveyButtonHeight(int first_height, int tallest_caption, int touch_target);

// Where the logo and the list go in a selection window of w × h pixels. The
// default logo has the size `default_logo`; a skin logo, when present, has
// `skin_logo` and replaces it.
struct SelectionLayout {
  Rect logo;  // the skin logo, or the default logo
  Rect list;
};
SelectionLayout LayOutSelection(int w, int h, int default_logo_width, int default_logo_height, bool has_skin_logo,
                                int skin_logo_width, int skin_logo_height);

}  // namespace px

#endif  // PXVIEW_APP_SURVEY_LISTING_H_
