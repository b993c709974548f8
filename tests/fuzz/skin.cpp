// The skin reader on any skin.xml. The base hue goes to a store in memory, so
// no run changes the machine's setting.
#include "fuzz/fuzz_target.h"
#include "presentation/base_hue.h"
#include "presentation/skin.h"

namespace {

class MemoryHue : public px::BaseHueStore {
 public:
  int Read() override { return hue_; }
  void Write(int hue) override { hue_ = hue; }

 private:
  int hue_ = 0;
};

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  MemoryHue hue;
  px::CSkin skin(hue);
  skin.LoadSkin(px::fuzz::Scratch().Write("skin.xml", px::fuzz::Bytes(data, size)));
  return 0;
}
