// An 8-bit project file in a multi-byte code page (PXVIEW_CODEPAGE), read in
// chunks: a character that straddles two chunks must arrive whole.
#include <gtest/gtest.h>

#include <cstdlib>
#include <sstream>
#include <string>
#include <thread>

#include "xml/xml_document.h"
#include "xml/xml_element.h"
#include "xml/xml_source.h"

namespace px {
namespace {

// The code page is taken once per thread, so each reading runs in a fresh
// thread with the variable set.
std::u16string RootTextInCodePage(const std::string& bytes, const char* code_page) {
  std::u16string text;
  setenv("PXVIEW_CODEPAGE", code_page, 1);
  std::thread reader([&] {
    std::istringstream in(bytes);
    CXmlDocument document;
    if (document.Load(in) && document.GetRoot()) text = document.GetRoot()->GetText();
  });
  reader.join();
  unsetenv("PXVIEW_CODEPAGE");
  return text;
}

TEST(XmlCodePage, CharacterAcrossAChunkBoundaryArrivesWhole) {
  const std::string zhong = "\xD6\xD0";  // U+4E2D in GBK
  const std::string open = "<a>";
  for (size_t first_byte : {kChunkBytesAnsi - 1, kChunkBytesAnsi, 2 * kChunkBytesAnsi - 1}) {
    std::string filler(first_byte - open.size(), 'x');
    std::string bytes = open + filler + zhong + "y</a>";
    EXPECT_EQ(RootTextInCodePage(bytes, "GBK"), std::u16string(filler.begin(), filler.end()) + u"\u4E2Dy")
        << first_byte;
  }
}

TEST(XmlCodePage, LeadByteWithoutItsTrailIsReplacedAndTheRestRead) {
  // The chunk ends with a lead byte whose next byte, in the next chunk, is no trail.
  std::string filler(kChunkBytesAnsi - 4, 'x');
  std::string bytes = "<a>" + filler + "\xD6</a>";
  EXPECT_EQ(RootTextInCodePage(bytes, "GBK"), std::u16string(filler.begin(), filler.end()) + u"\uFFFD");
}

}  // namespace
}  // namespace px
