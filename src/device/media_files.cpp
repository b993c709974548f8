/*
 * Builds the folders, file names and answer texts of captured media. MediaBaseName cleans the
 * survey's texts through SafeFileNamePart, ChooseMediaFileName adds the extension and, where
 * needed, a number, and the answer functions put the fixed prefix before the result. The stored
 * answer comes back in as own_answer, which is how a repeated capture finds its own file again.
 */
#include "device/media_files.h"

#include "device/work_folders.h"
#include "platform/files.h"
#include "platform/text.h"

namespace px {
namespace {

constexpr char16_t kAnswerPrefix[] = u"file://c:\\Parlomind\\";
constexpr size_t kMaxNameLength = 64;

bool Unsafe(char16_t c) {
  if (c < 0x20 || c == 0x7F) return true;
  for (char16_t bad : std::u16string_view(u"/\\:*?\"<>|")) {
    if (c == bad) return true;
  }
  return false;
}

}  // namespace

std::u16string SafeFileNamePart(std::u16string_view name) {
  std::u16string out;
  for (size_t i = 0; i < name.size() && out.size() < kMaxNameLength; ++i) {
    // Neighbours are looked up in the input, not in the output, so each dot of a run is replaced:
    // "a..b" becomes "a__b", while "a.b" stays as it is.
    const bool dot_run = name[i] == u'.' && ((i + 1 < name.size() && name[i + 1] == u'.') ||
                                             (i > 0 && name[i - 1] == u'.'));
    out += Unsafe(name[i]) || dot_run ? u'_' : name[i];
  }
  // Half a surrogate pair left by the cut would become U+FFFD in the file name.
  if (!out.empty() && out.back() >= 0xD800 && out.back() < 0xDC00) out.pop_back();
  return out;
}

namespace {

// The file name after the last separator of either kind.
std::u16string_view LastPart(std::u16string_view text) {
  // Both separators count because a voice answer has "/" before the file name and a photo or video
  // answer has a backslash.
  const size_t at = text.find_last_of(u"/\\");
  return at == std::u16string_view::npos ? text : text.substr(at + 1);
}

}  // namespace

std::u16string MediaFolderPath(const std::u16string& work_root, MediaKind kind) {
  switch (kind) {
    case MediaKind::kPhoto: return WorkFolderPath(work_root) + u"foto/";
    case MediaKind::kVideo: return WorkFolderPath(work_root) + u"video/";
    case MediaKind::kVoice: break;
  }
  return WorkFolderPath(work_root) + u"voice/";
}

const char16_t* MediaExtension(MediaKind kind) {
  switch (kind) {
    case MediaKind::kPhoto: return u".jpg";
    case MediaKind::kVideo: return u".3gp";
    case MediaKind::kVoice: break;
  }
  return u".wav";
}

std::u16string MediaBaseName(std::u16string_view name, std::u16string_view node_id,
                             std::u16string_view interview_id) {
  // Name "Front" and interview "17" give "Front_17"; each part is cut separately, so the base has
  // at most 129 characters.
  return SafeFileNamePart(name.empty() ? node_id : name) + u"_" + SafeFileNamePart(interview_id);
}

std::u16string ChooseMediaFileName(const std::filesystem::path& folder, const std::u16string& base,
                                   MediaKind kind, std::u16string_view own_answer) {
  const std::u16string extension = MediaExtension(kind);
  std::u16string file = base + extension;
  // If "Front_17.jpg" exists and is not the item's own, "Front_17_2.jpg" is tried next. A name the
  // current answer already refers to ends the search although the file exists, so a repeated
  // capture keeps its name.
  for (int n = 2; PathExists(folder / PathFromText(file)) && LastPart(own_answer) != file; ++n) {
    file = base + u"_" + Utf8ToUtf16(std::to_string(n)) + extension;
  }
  return file;
}

std::u16string MediaAnswer(const std::u16string& folder, const std::u16string& file) {
  return kAnswerPrefix + folder + u"\\" + file;
}

std::u16string VoiceFileName(const std::u16string& file) { return u"voice/" + file; }

std::u16string VoiceAnswer(const std::u16string& voice_file_name) { return kAnswerPrefix + voice_file_name; }

}  // namespace px
