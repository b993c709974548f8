// Media files of captured answers: their folders below the work folder, their
// names and the answer texts that point the back office to them.
//
// An item's name comes from the survey and may hold anything; the names made
// here never leave their media folder and never silently take over a file
// that another answer refers to.
#ifndef PXVIEW_DEVICE_MEDIA_FILES_H_
#define PXVIEW_DEVICE_MEDIA_FILES_H_

#include <filesystem>
#include <string>
#include <string_view>

namespace px {

enum class MediaKind { kPhoto, kVideo, kVoice };

// Work folder + "foto/", "video/" or "voice/".
std::u16string MediaFolderPath(const std::u16string& work_root, MediaKind kind);
// ".jpg", ".3gp" (the name the back office expects) or ".wav".
const char16_t* MediaExtension(MediaKind kind);

// `name` made fit to stand in a file name: separators, control characters,
// the characters the back office's file system refuses and runs of dots
// become "_", and it is cut to 64 characters.
std::u16string SafeFileNamePart(std::u16string_view name);

// The base of a media file name: `name` (the item's node id when the name is
// empty), "_" and the interview id, each made safe (SafeFileNamePart) so the
// file name stays in its folder and within what a file system takes.
std::u16string MediaBaseName(std::u16string_view name, std::u16string_view node_id,
                             std::u16string_view interview_id);

// base + extension, unless a file of that name lies in `folder` and
// `own_answer` (the item's current answer) does not refer to it: then the
// first of base + "_2", "_3", ... that is free or the item's own.
std::u16string ChooseMediaFileName(const std::filesystem::path& folder, const std::u16string& base,
                                   MediaKind kind, std::u16string_view own_answer);

// The answer of a photo or video: "file://c:\Parlomind\" + folder + "\" +
// file, the back office taking the file name after the last separator.
std::u16string MediaAnswer(const std::u16string& folder, const std::u16string& file);
// A voice file's name relative to the work folder: "voice/" + file.
std::u16string VoiceFileName(const std::u16string& file);
// The answer of a voice recording: "file://c:\Parlomind\" + voice file name.
std::u16string VoiceAnswer(const std::u16string& voice_file_name);

}  // namespace px

#endif  // PXVIEW_DEVICE_MEDIA_FILES_H_
