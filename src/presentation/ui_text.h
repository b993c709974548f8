// The table of numbered UI texts: button captions, the page counter, the
// cancel question, validation messages. It holds one language at a time; a
// button's caption is the text whose id equals its command id.
//
// Text data (a built-in table or a file, same format): UTF-16LE when the first
// 16-bit unit is U+FEFF or "1", else 8-bit text in the ANSI code page. Reading
// starts at the second unit or byte, so a table without byte-order mark gives
// nothing for its first line ("1;" and the language's name, by convention).
// Each line is a decimal id, ";" and the text up to the line feed (a CR before
// it is not part of the text). A line whose text is empty, or that has no ";",
// adds an entry without text; a line whose id reads as 0 adds nothing. UTF-16
// tables only: "&#" + four digits + ";" in a text becomes that character.
// The first entry of an id wins.
#ifndef PXVIEW_PRESENTATION_UI_TEXT_H_
#define PXVIEW_PRESENTATION_UI_TEXT_H_

#include <cstdint>
#include <filesystem>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <unordered_map>

#include "platform/status.h"

namespace px {

// Primary language numbers, as the low 8 bits of a Windows language id.
inline constexpr int kLanguageArabic = 0x01;
inline constexpr int kLanguageGerman = 0x07;
inline constexpr int kLanguageEnglish = 0x09;
inline constexpr int kLanguageHebrew = 0x0D;
inline constexpr int kLanguageUrdu = 0x20;
inline constexpr int kLanguageFarsi = 0x29;

// Texts of the program's own windows beside the page's buttons and messages.
inline constexpr uint32_t kTextNoCamera = 2050;      // the camera window without a camera
inline constexpr uint32_t kTextNoMicrophone = 2051;  // a recording without a microphone
inline constexpr uint32_t kTextCamera = 2052;        // the camera window's title
inline constexpr uint32_t kTextVideoStart = 2053;    // the camera window's shutter for a video
inline constexpr uint32_t kTextVideoStop = 2054;
inline constexpr uint32_t kTextMenu = 2055;          // the frame's menu and its items
inline constexpr uint32_t kTextFullScreen = 2056;
inline constexpr uint32_t kTextAbout = 2057;
inline constexpr uint32_t kTextRecordingNotWritten = 2058;  // the recording's file cannot be written; %s the file

class CUITextTable {
 public:
  // Clears the table and fills it for `language_id`: from the built-in table
  // "L<id as two upper-case hex digits>", else from the file of that name beside
  // the program (PXView.L0C for French). With `fallback`, English and then
  // German are tried next; when nothing loads, a message box says "Can't find
  // the Text!" and the table stays empty. Fails when no table was loaded,
  // naming the file beside the program that was looked for.
  Status Load(int language_id, bool fallback);

  // Adds the entries of text data; returns how many lines gave an entry.
  int Parse(std::string_view data);

  // The text of `id`, or null when there is no entry or the entry has no text.
  const std::u16string* Find(uint32_t id) const;

  void Clear() { entries_.clear(); }
  // The language asked for by the last Load.
  int language_id() const { return language_id_; }
  // Called at the end of every Load with the language asked for, so that
  // what shows the texts (the direction of the page, the captions that the
  // window toolkit brings) follows the survey's language.
  void set_on_load(std::function<void(int language_id)> on_load) { on_load_ = std::move(on_load); }

 private:
  Status LoadWithFallback(int language_id, bool fallback);
  bool LoadLanguage(int language_id);

  std::unordered_map<uint32_t, std::optional<std::u16string>> entries_;
  int language_id_ = 0;
  std::function<void(int)> on_load_;
};

// The program's single table. On first use it is loaded for the device's
// language with fallback.
CUITextTable& UITextTable();

// The text of `id` in the program's table as it is shown: numeric references
// (which an 8-bit table keeps) decoded, so a message box or a window title
// reads as a label does. Empty when there is none.
std::u16string UIText(uint32_t id);

// The name of the table for a language: "L" + two upper-case hex digits.
std::u16string UITextTableName(int language_id);

// The text file beside the program for a language (the first program folder
// holding it, matched ignoring case as on the device).
std::filesystem::path UITextFilePath(int language_id);

}  // namespace px

#endif  // PXVIEW_PRESENTATION_UI_TEXT_H_
