// Motion-JPEG in an AVI container: a video file built from JPEG pictures
// alone, which common players open; the scripted camera's clips.
#ifndef PXVIEW_PLATFORM_MJPEG_AVI_H_
#define PXVIEW_PLATFORM_MJPEG_AVI_H_

#include <string>
#include <vector>

namespace px {

// An AVI file showing `frames` (JPEG files of `width` x `height` pixels)
// at `frames_per_second`.
std::string MjpegAvi(const std::vector<std::string>& frames, int width, int height, int frames_per_second);

}  // namespace px

#endif  // PXVIEW_PLATFORM_MJPEG_AVI_H_
