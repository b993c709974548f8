// The skin: an optional skin.xml in the program's folder that sets the colour
// table, names a logo picture and may set the device's colour-scheme hue for
// as long as the skin object lives. The document reads it once and holds it.
//
//   <PXSkin>
//    <colors><view text="#000000" back="#E4EAF4"/><status .../><button .../></colors>
//    <logo path="logo.png"/>
//    <basehue color="#0000FF" sw="1"/>
//   </PXSkin>
#ifndef PXVIEW_PRESENTATION_SKIN_H_
#define PXVIEW_PRESENTATION_SKIN_H_

#include <filesystem>

#include "platform/status.h"
#include "presentation/base_hue.h"

namespace px {

class CXmlElement;

// The skin.xml of the first program folder holding one.
std::filesystem::path SkinFilePath();

class CSkin {
 public:
  // `hue_store` (not owned) is where the base hue is read, set and restored.
  explicit CSkin(BaseHueStore& hue_store = DeviceBaseHue());
  // Gives the device back the base hue it had before the skin changed it.
  ~CSkin();
  CSkin(const CSkin&) = delete;
  CSkin& operator=(const CSkin&) = delete;

  // Reads the skin file into the colour table, the logo path and the base hue.
  // A missing, unreadable or foreign file changes nothing. A malformed colour
  // keeps the value it would have replaced and the rest is still read. Fails
  // when the file cannot be read as XML, its root is not "PXSkin" or a
  // colour is malformed (the status names the first one, e.g. "view back").
  Status LoadSkin(const std::filesystem::path& path);

  // The logo picture, or empty when the skin names none.
  const std::filesystem::path& logo_path() const { return logo_path_; }
  const std::filesystem::path& skin_folder() const { return skin_folder_; }
  // The base hue to restore, or -1 when the skin did not touch it.
  int saved_hue() const { return saved_hue_; }

 private:
  Status ReadColors(const CXmlElement& colors);
  Status ReadBaseHue(const CXmlElement& base_hue);

  BaseHueStore& hue_store_;
  int saved_hue_ = -1;
  std::filesystem::path skin_folder_;
  std::filesystem::path logo_path_;
};

}  // namespace px

#endif  // PXVIEW_PRESENTATION_SKIN_H_
