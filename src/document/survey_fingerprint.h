// A survey file's fingerprint: its size and a 64-bit hash of its bytes, as
// text. The journal of an interview keeps the fingerprint of its survey file,
// so an interrupted interview never continues in a file that changed since.
//
// The form is "<size>:xxh3:<16 hex digits>" (XXH3, 64 bits, which hashes at
// memory speed). Journals of earlier versions hold "<size>:<16 hex digits>"
// (FNV-1a): such a fingerprint is compared in its own form, so an interview
// interrupted before an update still continues after it.
#ifndef PXVIEW_DOCUMENT_SURVEY_FINGERPRINT_H_
#define PXVIEW_DOCUMENT_SURVEY_FINGERPRINT_H_

#include <filesystem>
#include <string>
#include <string_view>

namespace px {

// The fingerprint of the file's bytes; empty when the file cannot be read.
std::u16string SurveyFingerprint(const std::filesystem::path& file);

// Whether `file` still holds the bytes the fingerprint `kept` was taken of,
// `now` being SurveyFingerprint(file) as it opened (empty: unreadable). A
// fingerprint of the earlier form reads the file again, unless the sizes
// already differ; one of no known form never matches.
bool SurveyFileUnchanged(std::u16string_view kept, std::u16string_view now, const std::filesystem::path& file);

}  // namespace px

#endif  // PXVIEW_DOCUMENT_SURVEY_FINGERPRINT_H_
