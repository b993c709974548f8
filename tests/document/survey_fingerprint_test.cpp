#include "document/survey_fingerprint.h"

#include <gtest/gtest.h>

#include <cinttypes>
#include <cstdio>
#include <string>

#include "platform/input_file.h"
#include "platform/text.h"
#include "testing/temp_folder.h"

#define XXH_INLINE_ALL
#include <xxhash.h>

namespace px {
namespace {

using testing::TempFolder;

std::string Bytes(size_t size) {
  std::string bytes(size, '\0');
  for (size_t i = 0; i < size; ++i) bytes[i] = static_cast<char>((i * 131 + i / 251) & 0xff);
  return bytes;
}

std::string Hex(const char* form, size_t size, uint64_t hash) {
  char text[64];
  std::snprintf(text, sizeof text, "%zu:%s%016" PRIx64, size, form, hash);
  return text;
}

// The file is read a buffer at a time: the sizes around its edges must hash
// as the whole file at once does.
TEST(SurveyFingerprint, IsTheSizeAndTheXxh3OfTheWholeFile) {
  TempFolder folder;
  EXPECT_EQ(Utf16ToUtf8(SurveyFingerprint(folder.Write("empty.csv", ""))), "0:xxh3:2d06800538d394c2");
  for (size_t size : {1, 240, 65535, 65536, 65537, 3 * 65536 + 17}) {
    SCOPED_TRACE(size);
    const std::string bytes = Bytes(size);
    EXPECT_EQ(Utf16ToUtf8(SurveyFingerprint(folder.Write("survey.csv", bytes))),
              Hex("xxh3:", size, XXH3_64bits(bytes.data(), bytes.size())));
  }
  EXPECT_EQ(SurveyFingerprint(folder.path() / "missing.csv"), u"");
  EXPECT_EQ(SurveyFingerprint(folder.path()), u"");
}

// However much of the file the reader takes, in single bytes or in reads of
// any size, the fingerprint is the whole file's.
TEST(FingerprintingReader, GivesTheWholeFilesFingerprintWhereverTheReaderStopped) {
  TempFolder folder;
  const std::string bytes = Bytes(300000);
  const std::filesystem::path file = folder.Write("survey.PX", bytes);
  for (size_t stop : {size_t{0}, size_t{1}, size_t{4095}, size_t{4097}, size_t{100000}, bytes.size()}) {
    SCOPED_TRACE(stop);
    InputFile in(file);
    FingerprintingReader fingerprinted(in.rdbuf());
    std::istream reader(&fingerprinted);
    std::string read;
    // A byte at a time, then reads of growing size across the buffer's edges.
    for (size_t chunk = 1; read.size() < stop; chunk = chunk * 3 + 1) {
      std::string piece(std::min(chunk, stop - read.size()), '\0');
      if (chunk == 1) {
        piece[0] = static_cast<char>(reader.get());
      } else {
        reader.read(piece.data(), static_cast<std::streamsize>(piece.size()));
      }
      read += piece;
    }
    EXPECT_EQ(read, bytes.substr(0, stop));
    EXPECT_EQ(fingerprinted.Finish(file), SurveyFingerprint(file));
  }
}

// A journal's fingerprint in the form earlier versions wrote (FNV-1a).
std::u16string FnvFingerprint(const std::string& bytes) {
  uint64_t hash = 14695981039346656037ull;
  for (unsigned char c : bytes) hash = (hash ^ c) * 1099511628211ull;
  return Utf8ToUtf16(Hex("", bytes.size(), hash));
}

// Whether the survey file changed since the journal, for a journal of either
// form: one changed byte, a byte more, or a file gone is always a change.
TEST(SurveyFileUnchanged, TellsAChangedFileApartInEitherForm) {
  TempFolder folder;
  const std::string taken = Bytes(70000);
  std::string same_size = taken;
  same_size[69999] ^= 1;
  const std::filesystem::path file = folder.path() / "survey.csv";
  const std::u16string kept_now = SurveyFingerprint(folder.Write("survey.csv", taken));
  struct Case {
    const char* name;
    std::u16string kept;
    std::string bytes_now;
    bool unchanged;
  } cases[] = {
      {"this form, same bytes", kept_now, taken, true},
      {"this form, one byte changed", kept_now, same_size, false},
      {"this form, a byte more", kept_now, taken + ";", false},
      {"earlier form, same bytes", FnvFingerprint(taken), taken, true},
      {"earlier form, one byte changed", FnvFingerprint(taken), same_size, false},
      {"earlier form, a byte more", FnvFingerprint(taken), taken + ";", false},
      {"no fingerprint", u"", taken, false},
      {"no known form", u"70000:abc", taken, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    folder.Write("survey.csv", c.bytes_now);
    EXPECT_EQ(SurveyFileUnchanged(c.kept, SurveyFingerprint(file), file), c.unchanged);
  }
  std::filesystem::remove(file);
  EXPECT_FALSE(SurveyFileUnchanged(FnvFingerprint(taken), SurveyFingerprint(file), file));
  EXPECT_FALSE(SurveyFileUnchanged(kept_now, SurveyFingerprint(file), file));
}

}  // namespace
}  // namespace px
