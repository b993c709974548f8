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
#include <memory>
#include <streambuf>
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

class RunningFingerprint;

// Takes the fingerprint of a file while it is read for its own sake, so it
// needs no second reading: a stream buffer over the file's, whose bytes are
// hashed as they pass. No seeking.
class FingerprintingReader : public std::streambuf {
 public:
  explicit FingerprintingReader(std::streambuf* file);
  ~FingerprintingReader() override;
  FingerprintingReader(const FingerprintingReader&) = delete;
  FingerprintingReader& operator=(const FingerprintingReader&) = delete;

  // Reads what the reader left of `file` (the one under the buffer): its
  // SurveyFingerprint. When fewer bytes came than the file has (a failed
  // read), the file is read again for it.
  std::u16string Finish(const std::filesystem::path& file);

 protected:
  int_type underflow() override;
  std::streamsize xsgetn(char* bytes, std::streamsize count) override;

 private:
  std::streambuf* file_;
  std::unique_ptr<RunningFingerprint> hash_;
  char buffer_[4096];
};

}  // namespace px

#endif  // PXVIEW_DOCUMENT_SURVEY_FINGERPRINT_H_
