// The XML reader, from a stream as the document opens project files and from
// a file as the skin is read: the same bytes must load or fail cleanly both
// ways.
#include <sstream>
#include <string>

#include "fuzz/fuzz_target.h"
#include "xml/xml_document.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  std::string bytes(px::fuzz::Bytes(data, size));
  {
    std::istringstream stream(bytes);
    px::CXmlDocument document;
    if (document.Load(stream)) {
      std::ostringstream out;
      document.Save(out);
    }
  }
  px::CXmlDocument document;
  document.LoadFile(px::fuzz::Scratch().Write("document.xml", bytes));
  return 0;
}
