/*
 * Derives the default device id from a text file of hexadecimal digits and checks ids character by
 * character against a fixed ASCII set.
 */
#include "device/device_id.h"

#include <cctype>

#include "platform/files.h"
#include "platform/strings.h"
#include "platform/text.h"

namespace px {
namespace {

constexpr size_t kIdBytes = 16;

}  // namespace

std::u16string GetHardwareDeviceId(const std::string& machine_id_file) {
  std::string bytes;
  if (!ReadWholeFile(machine_id_file, &bytes)) return kFallbackDeviceId;
  std::u16string hex = Trim(Utf8ToUtf16(bytes));
  if (hex.size() % 2 != 0) return kFallbackDeviceId;
  for (char16_t c : hex) {
    // The range test comes first because isxdigit is defined only for unsigned char values and
    // EOF.
    if (c > 0x7F || !std::isxdigit(static_cast<int>(c))) return kFallbackDeviceId;
  }
  // The file spells the bytes in lower case; the identifier is their "%02X" form.
  return ToUpper(hex.substr(0, 2 * kIdBytes));
}

bool IsAcceptedDeviceId(std::u16string_view id) {
  if (id.empty()) return false;
  for (char16_t c : id) {
    const bool accepted = (c >= u'A' && c <= u'Z') || (c >= u'a' && c <= u'z') || (c >= u'0' && c <= u'9') ||
                          c == u'-' || c == u'_' || c == u'.';
    if (!accepted) return false;
  }
  return true;
}

}  // namespace px
