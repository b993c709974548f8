// The hardware identifier offered as the default device identifier, and
// which identifiers the device accepts.
#ifndef PXVIEW_DEVICE_DEVICE_ID_H_
#define PXVIEW_DEVICE_DEVICE_ID_H_

#include <string>
#include <string_view>

namespace px {

// What the identifier is when the hardware does not tell one.
inline constexpr char16_t kFallbackDeviceId[] = u"Qfvfq_32249924413738013008";

// The machine's identifier bytes (the 16 bytes written as hexadecimal in
// `machine_id_file`), each as two upper-case hexadecimal digits: 32 characters.
// An empty file gives the empty text; an unreadable file or one that does not
// hold hexadecimal digits gives kFallbackDeviceId.
std::u16string GetHardwareDeviceId(const std::string& machine_id_file = "/etc/machine-id");

// The device id starts every member id and stands in the upload file's
// selection lines (MEMBER_ID LIKE '<id>%'), which the back office runs as a
// query: only characters that are plain there are accepted, the letters A-Z
// and a-z, the digits and "-", "_" and "."; at least one. Every hardware
// identifier and the fallback qualify.
bool IsAcceptedDeviceId(std::u16string_view id);

// What a refused id is told, naming the accepted characters.
inline constexpr char16_t kDeviceIdRule[] =
    u"The device ID may hold only the letters A-Z and a-z, the digits 0-9 and the characters - _ .";

}  // namespace px

#endif  // PXVIEW_DEVICE_DEVICE_ID_H_
