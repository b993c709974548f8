// The scenario parser of `pxsurvey run`, and the clock argument's date reader
// on the first line.
#include <sstream>
#include <string>
#include <vector>

#include "fuzz/fuzz_target.h"
#include "tools/pxsurvey/scenario.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  std::string bytes(px::fuzz::Bytes(data, size));
  std::istringstream in(bytes);
  std::vector<pxsurvey::ScenarioStep> steps;
  std::string error;
  pxsurvey::ParseScenario(in, &steps, &error);
  int64_t millis = 0;
  pxsurvey::ParseIsoUtc(bytes.substr(0, bytes.find('\n')), &millis);
  return 0;
}
