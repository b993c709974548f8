#include "document/survey_fingerprint.h"

#include <algorithm>
#include <cinttypes>
#include <cstdio>

#include "platform/files.h"
#include "platform/text.h"

#define XXH_INLINE_ALL
#include <xxhash.h>

namespace px {
namespace {

// Hands the file's bytes to `take` a buffer at a time, without holding the
// file in memory; the number of bytes, or -1 when it cannot be read.
template <typename Take>
int64_t ReadInPieces(const std::filesystem::path& file, Take take) {
  std::FILE* in = OpenRegularFile(file);
  if (!in) return -1;
  char buffer[64 * 1024];
  int64_t size = 0;
  for (size_t n; (n = std::fread(buffer, 1, sizeof buffer, in)) > 0; size += static_cast<int64_t>(n)) {
    take(buffer, n);
  }
  const bool failed = std::ferror(in) != 0;
  std::fclose(in);
  return failed ? -1 : size;
}

std::u16string Formatted(int64_t size, const char* form, uint64_t hash) {
  char text[64];
  std::snprintf(text, sizeof text, "%" PRId64 ":%s%016" PRIx64, size, form, hash);
  return Utf8ToUtf16(text);
}

// The earlier form, as earlier versions wrote it.
std::u16string FnvFingerprint(const std::filesystem::path& file) {
  uint64_t hash = 14695981039346656037ull;
  const int64_t size = ReadInPieces(file, [&hash](const char* bytes, size_t n) {
    for (size_t i = 0; i < n; ++i) hash = (hash ^ static_cast<unsigned char>(bytes[i])) * 1099511628211ull;
  });
  return size < 0 ? u"" : Formatted(size, "", hash);
}

constexpr std::u16string_view kXxh3Form = u"xxh3:";

// The size part of a fingerprint: the text before its first ':'.
std::u16string_view SizePart(std::u16string_view fingerprint) {
  return fingerprint.substr(0, fingerprint.find(u':'));
}

bool IsFnvForm(std::u16string_view fingerprint) {
  const size_t colon = fingerprint.find(u':');
  if (colon == 0 || colon == std::u16string_view::npos || fingerprint.size() - colon - 1 != 16) return false;
  auto digit = [](char16_t c) { return c >= u'0' && c <= u'9'; };
  auto hex = [&digit](char16_t c) { return digit(c) || (c >= u'a' && c <= u'f'); };
  const std::u16string_view size = fingerprint.substr(0, colon), hash = fingerprint.substr(colon + 1);
  return std::all_of(size.begin(), size.end(), digit) && std::all_of(hash.begin(), hash.end(), hex);
}

}  // namespace

// The fingerprint of the bytes added so far.
class RunningFingerprint {
 public:
  RunningFingerprint() {
    XXH3_INITSTATE(&state_);
    XXH3_64bits_reset(&state_);
  }
  void Add(const char* bytes, size_t n) {
    XXH3_64bits_update(&state_, bytes, n);
    size_ += static_cast<int64_t>(n);
  }
  int64_t size() const { return size_; }
  std::u16string Text() const { return Formatted(size_, "xxh3:", XXH3_64bits_digest(&state_)); }

 private:
  XXH3_state_t state_;
  int64_t size_ = 0;
};

std::u16string SurveyFingerprint(const std::filesystem::path& file) {
  RunningFingerprint hash;
  if (ReadInPieces(file, [&hash](const char* bytes, size_t n) { hash.Add(bytes, n); }) < 0) return u"";
  return hash.Text();
}

bool SurveyFileUnchanged(std::u16string_view kept, std::u16string_view now, const std::filesystem::path& file) {
  if (now.empty() || kept.empty()) return false;
  if (kept == now) return true;
  // A new-form fingerprint that differs, or any whose size differs, is of
  // other bytes: only an earlier form of the same size needs the file again.
  if (kept.find(kXxh3Form) != std::u16string_view::npos || SizePart(kept) != SizePart(now)) return false;
  return IsFnvForm(kept) && FnvFingerprint(file) == kept;
}

FingerprintingReader::FingerprintingReader(std::streambuf* file)
    : file_(file), hash_(std::make_unique<RunningFingerprint>()) {}

FingerprintingReader::~FingerprintingReader() = default;

FingerprintingReader::int_type FingerprintingReader::underflow() {
  if (gptr() < egptr()) return traits_type::to_int_type(*gptr());
  const std::streamsize n = file_->sgetn(buffer_, sizeof buffer_);
  if (n <= 0) return traits_type::eof();
  hash_->Add(buffer_, static_cast<size_t>(n));
  setg(buffer_, buffer_, buffer_ + n);
  return traits_type::to_int_type(*gptr());
}

std::streamsize FingerprintingReader::xsgetn(char* bytes, std::streamsize count) {
  // The bytes left in the buffer were hashed when they came; the rest goes
  // straight from the file into the reader's memory.
  const std::streamsize buffered = std::min<std::streamsize>(count, egptr() - gptr());
  std::copy(gptr(), gptr() + buffered, bytes);
  gbump(static_cast<int>(buffered));
  if (buffered == count) return count;
  const std::streamsize n = file_->sgetn(bytes + buffered, count - buffered);
  if (n > 0) hash_->Add(bytes + buffered, static_cast<size_t>(n));
  return buffered + std::max<std::streamsize>(n, 0);
}

std::u16string FingerprintingReader::Finish(const std::filesystem::path& file) {
  std::string rest(64 * 1024, '\0');
  while (xsgetn(rest.data(), static_cast<std::streamsize>(rest.size())) > 0) {
  }
  if (hash_->size() != FileSize(file)) return SurveyFingerprint(file);
  return hash_->Text();
}

}  // namespace px
