// The hardware identifier offered as the default device identifier.
#ifndef PXVIEW_DEVICE_DEVICE_ID_H_
#define PXVIEW_DEVICE_DEVICE_ID_H_

#include <string>

namespace px {

// What the identifier is when the hardware does not tell one.
inline constexpr char16_t kFallbackDeviceId[] = u"Qfvfq_32249924413738013008";

// The machine's identifier bytes (the 16 bytes written as hexadecimal in
// `machine_id_file`), each as two upper-case hexadecimal digits: 32 characters.
// An empty file gives the empty text; an unreadable file or one that does not
// hold hexadecimal digits gives kFallbackDeviceId.
std::u16string GetHardwareDeviceId(const std::string& machine_id_file = "/etc/machine-id");

}  // namespace px

#endif  // PXVIEW_DEVICE_DEVICE_ID_H_
