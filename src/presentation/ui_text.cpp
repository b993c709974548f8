/*
 * Loads numbered texts of one language and looks them up by id. Load clears the table, then takes
 * the compiled-in data or a file, and Parse turns either into entries. UIText goes through the
 * shared table, whose first use triggers the first load, and decodes references that Parse left in
 * place.
 */
#include "presentation/ui_text.h"

#include "platform/files.h"
#include "platform/folders.h"
#include "platform/message.h"
#include "platform/strings.h"
#include "platform/text.h"
#include "presentation/device_language.h"
#include "presentation/markup.h"
#include "presentation/ui_text_builtin.h"

namespace px {
namespace {

bool IsUtf16(std::string_view data) {
  if (data.size() < 2) return false;
  auto lo = static_cast<unsigned char>(data[0]);
  auto hi = static_cast<unsigned char>(data[1]);
  return (lo == 0xFF && hi == 0xFE) || (lo == '1' && hi == 0);
}

// The text from the second unit (UTF-16) or byte (8-bit) on.
std::u16string DecodeFromSecondUnit(std::string_view data, bool utf16) {
  // The check for empty data is needed because substr(1) on an empty view throws.
  if (!utf16) return data.empty() ? std::u16string() : AnsiToUtf16(data.substr(1));
  std::u16string text;
  // An odd byte at the end is dropped, since a unit needs both bytes.
  for (size_t i = 2; i + 1 < data.size(); i += 2) {
    text += static_cast<char16_t>(static_cast<unsigned char>(data[i]) |
                                  static_cast<unsigned char>(data[i + 1]) << 8);
  }
  return text;
}

bool IsDigit(char16_t c) { return c >= u'0' && c <= u'9'; }

// Replaces every "&#dddd;" (exactly four digits) by the character with that code.
std::u16string DecodeFourDigitReferences(std::u16string_view text) {
  std::u16string result;
  for (size_t i = 0; i < text.size(); ++i) {
    // The pattern is 7 units long, such as "&#8364;" for U+20AC; skipping 6 and the loop's own
    // step pass over it.
    if (i + 7 <= text.size() && text.substr(i, 2) == u"&#" && IsDigit(text[i + 2]) &&
        IsDigit(text[i + 3]) && IsDigit(text[i + 4]) && IsDigit(text[i + 5]) && text[i + 6] == u';') {
      result += static_cast<char16_t>(ParseInt(text.substr(i + 2, 4)));
      i += 6;
    } else {
      result += text[i];
    }
  }
  return result;
}

}  // namespace

Status CUITextTable::Load(int language_id, bool fallback) {
  Status status = LoadWithFallback(language_id, fallback);
  // Runs after a failed load too, with the language asked for and not the one fallback found.
  if (on_load_) on_load_(language_id);
  return status;
}

Status CUITextTable::LoadWithFallback(int language_id, bool fallback) {
  Clear();
  language_id_ = language_id;
  if (LoadLanguage(language_id)) return Status();
  // Tables do not mix here: a language counts as failed only when no line of it gave an entry, so
  // the next one starts with an empty table.
  if (fallback && (LoadLanguage(kLanguageEnglish) || LoadLanguage(kLanguageGerman))) return Status();
  if (fallback) ShowMessage(u"Can't find the Text!");
  return Status::Error(fallback ? u"no text table of this language, English or German holds a text"
                                : u"no text table of this language holds a text",
                       TextFromPath(UITextFilePath(language_id)));
}

bool CUITextTable::LoadLanguage(int language_id) {
  const std::string* built_in = FindBuiltInUITextTable(UITextTableName(language_id));
  // Built-in data comes first, so a file for the same language is read only when that data is
  // absent or gives no entry.
  if (built_in && Parse(*built_in) > 0) return true;
  std::string file;
  return ReadWholeFile(UITextFilePath(language_id), &file) && Parse(file) > 0;
}

int CUITextTable::Parse(std::string_view data) {
  bool utf16 = IsUtf16(data);
  std::u16string text = DecodeFromSecondUnit(data, utf16);
  int added = 0;
  for (size_t start = 0; start < text.size();) {
    size_t end = text.find(u'\n', start);
    if (end == std::u16string::npos) end = text.size();
    std::u16string_view line = std::u16string_view(text).substr(start, end - start);
    start = end + 1;
    if (!line.empty() && line.back() == u'\r') line.remove_suffix(1);
    auto id = static_cast<uint32_t>(ParseInt(line));
    if (id == 0) continue;
    size_t separator = line.find(u';');
    std::u16string_view value = separator == std::u16string_view::npos ? u"" : line.substr(separator + 1);
    std::optional<std::u16string> entry;
    if (!value.empty()) entry = utf16 ? DecodeFourDigitReferences(value) : std::u16string(value);
    // An id already present keeps its first entry, even one without text, but the line is still
    // counted.
    entries_.try_emplace(id, std::move(entry));
    ++added;
  }
  return added;
}

const std::u16string* CUITextTable::Find(uint32_t id) const {
  auto found = entries_.find(id);
  return found == entries_.end() || !found->second ? nullptr : &*found->second;
}

CUITextTable& UITextTable() {
  // The table is new when it loads here, so no on_load callback can be set yet for this first
  // load.
  static CUITextTable* table = [] {
    auto* t = new CUITextTable;  // lives as long as the program
    t->Load(DeviceLanguageId(), true);
    return t;
  }();
  return *table;
}

std::u16string UIText(uint32_t id) {
  // Returns a copy, which outlives the next Load; the pointer from Find does not, because Load
  // clears the entries.
  const std::u16string* text = UITextTable().Find(id);
  return text ? DecodeNumericReferences(*text) : std::u16string();
}

std::u16string UITextTableName(int language_id) { return Format(u"L%.2X", language_id); }

std::filesystem::path UITextFilePath(int language_id) {
  const std::filesystem::path name = "PXView." + Utf16ToUtf8(UITextTableName(language_id));
  // When no such file is found, the path in the program folder is still returned, so that a failed
  // load can name it.
  return FindProgramFile(name).value_or(ProgramFolder() / name);
}

}  // namespace px
