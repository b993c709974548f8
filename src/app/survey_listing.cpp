/*
 * Turns the program folders into the rows of the selection window and computes the pixel geometry
 * of its logo, list and buttons. ListSurveys gathers file names folder by folder, resolves each to
 * a display name through the settings or the file itself, and numbers the entries it keeps.
 * ChosenSurveyIndex later turns a tapped id back into a position in that same vector, which works
 * only because the ids run without gaps. The layout functions keep no state between calls.
 */
#include "app/survey_listing.h"

#include <algorithm>

#include "device/settings_keys.h"
#include "platform/files.h"
#include "platform/settings_store.h"
#include "platform/strings.h"
#include "platform/text.h"
#include "survey/umfrage.h"
#include "xml/xml_document.h"

namespace px {

namespace {

constexpr int kButtonGap = 5;

// A file that does not load, a missing root, "SURVEY" element or "name" attribute all end in the
// empty text, which keeps the file out of the list.
std::u16string ProjectFileName(const std::filesystem::path& path) {
  CXmlDocument document;
  if (!document.LoadFile(path) || !document.GetRoot()) return u"";
  const CXmlElement* survey = document.GetRoot()->FindChild(u"SURVEY");
  if (!survey) return u"";
  const CNameValue* name = survey->FindAttribute(u"name");
  return name ? name->GetValue() : u"";
}

std::u16string DefinitionFileName(const std::filesystem::path& path, CUmfrage& reader) {
  if (!reader.ReadSurveyHeader(TextFromPath(path))) return u"";
  return reader.GetName();
}

}  // namespace

std::vector<std::u16string> FindSurveyFiles(const std::filesystem::path& folder) {
  std::vector<std::u16string> files = FindFiles(folder, u"*.PX");
  std::vector<std::u16string> definitions = FindFiles(folder, u"*.csv");
  files.insert(files.end(), definitions.begin(), definitions.end());
  return files;
}

bool IsProjectFileName(const std::u16string& file_name) {
  // Decided on the name alone, so a folder whose name holds ".PX" does not
  // turn every survey definition file in it into a project file.
  const std::u16string_view extension = u".PX";
  // The size test has to come first: for a name shorter than the extension the subtraction would
  // wrap around and substr would throw.
  return file_name.size() >= extension.size() &&
         std::u16string_view(file_name).substr(file_name.size() - extension.size()) == extension;
}

std::u16string SurveyDisplayName(const std::filesystem::path& folder, const std::u16string& file_name,
                                 CUmfrage& reader) {
  // The key is the bare file name without its folder. A stored name is returned without opening
  // the file.
  std::u16string name = Settings().GetString(kSectionProject, file_name, u"");
  if (!name.empty()) return name;
  const std::filesystem::path path = folder / PathFromText(file_name);
  name = IsProjectFileName(file_name) ? ProjectFileName(path) : DefinitionFileName(path, reader);
  // An empty result is not stored, so such a file is read again the next time the list is built.
  if (!name.empty()) Settings().WriteString(kSectionProject, file_name, name);
  return name;
}

std::vector<SurveyEntry> ListSurveys(const std::vector<std::filesystem::path>& folders, CUmfrage& reader) {
  std::vector<SurveyEntry> entries;
  std::vector<std::u16string> seen;  // names of earlier folders, listed or not
  int id = kFirstSurveyCommand;
  for (const std::filesystem::path& folder : folders) {
    const size_t earlier = seen.size();
    for (const std::u16string& file_name : FindSurveyFiles(folder)) {
      // Only names before this mark are compared, so files of one folder never hide each other:
      // "a.csv" and "A.csv" side by side are both considered.
      const auto end = seen.begin() + static_cast<std::ptrdiff_t>(earlier);
      if (std::any_of(seen.begin(), end, [&](const std::u16string& s) { return EqualsNoCase(s, file_name); })) continue;
      // Recorded before the display name is known, so a file without one still hides its namesakes
      // in later folders.
      seen.push_back(file_name);
      SurveyEntry entry;
      entry.display_name = SurveyDisplayName(folder, file_name, reader);
      if (entry.display_name.empty()) continue;
      entry.folder = folder;
      entry.file_name = file_name;
      // Counted up only after the skips above, which keeps id = 1900 + index: the third entry gets
      // 1902.
      entry.control_id = id++;
      entry.count = SurveyCount(entry.display_name);
      entries.push_back(std::move(entry));
    }
  }
  return entries;
}

int ChosenSurveyIndex(int id, size_t entry_count) {
  if (id < kFirstSurveyCommand || id > kLastSurveyCommand) return -1;
  const size_t index = static_cast<size_t>(id - kFirstSurveyCommand);
  // With three entries, 1902 gives index 2 and 1903 gives -1.
  return index < entry_count ? static_cast<int>(index) : -1;
}

std::u16string SurveyButtonCaption(const SurveyEntry& entry) {
  return Format(u"%s (%i)", entry.display_name, entry.count);
}

int SurveyButtonWidth(int screen_width) { return screen_width * 7 / 10; }

int SurveyButtonHeight(int first_height, int tallest_caption, int touch_target) {
  return std::max({first_height, tallest_caption, touch_target});
}

SurveyButtonPlacement PlaceSurveyButtons(size_t count, int first_height, int screen_width, int area_width) {
  SurveyButtonPlacement placement;
  const int width = SurveyButtonWidth(screen_width);
  const int x = (area_width - width) / 2;
  int y = 0;
  for (size_t i = 0; i < count; ++i) {
    // The gap goes before each button but the first, so none trails the last: three buttons of
    // height 60 start at 0, 65 and 130, and the extent is 190.
    if (i > 0) y += kButtonGap;
    placement.buttons.push_back(Rect{x, y, x + width, y + first_height});
    y += first_height;
  }
  placement.content_height = y;
  return placement;
}

SelectionLayout LayOutSelection(int w, int h, int default_logo_width, int default_logo_height, bool has_skin_logo,
                                int skin_logo_width, int skin_logo_height) {
  SelectionLayout layout;
  // The default logo's width sets the list's side margins even under a skin logo: w = 480 and a
  // width of 300 give a list from 90 to 390.
  const int list_x = (w - default_logo_width) / 2;
  const int logo_height = has_skin_logo ? skin_logo_height : default_logo_height;
  if (has_skin_logo) {
    const int logo_x = (w - skin_logo_width) / 2;
    layout.logo = Rect{logo_x, 15, logo_x + skin_logo_width, 15 + skin_logo_height};
  } else {
    layout.logo = Rect{list_x, 15, list_x + default_logo_width, 15 + default_logo_height};
  }
  // The list ends at the window's bottom edge also under a skin logo taller
  // than the default one, so its last buttons can still be scrolled to.
  const int list_top = logo_height + 30;
  layout.list = Rect{list_x, list_top, w - list_x, std::max(list_top, h)};
  return layout;
}

}  // namespace px
