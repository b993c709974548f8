#include "platform/status.h"

#include <gtest/gtest.h>

namespace px {
namespace {

TEST(Status, SuccessSaysNothing) {
  Status ok;
  EXPECT_TRUE(ok.ok());
  EXPECT_TRUE(ok);
  EXPECT_EQ(ok.ToText(), u"");
}

TEST(Status, TextNamesWhatIsKnownOfThePlace) {
  struct Case {
    Status status;
    const char16_t* text;
  };
  const Case cases[] = {
      {Status::Error(u"it is empty"), u"it is empty"},
      {Status::Error(u"it is a folder", u"a.csv"), u"a.csv: it is a folder"},
      {Status::Error(u"the line is too long.", u"a.csv", 7), u"a.csv, line 7: the line is too long."},
      {Status::Error(u"the command failed", u"a.pxl", 3, u"hideRow"), u"a.pxl, line 3, hideRow: the command failed"},
      {Status::Error(u"malformed", u"skin.xml", 0, u"view back"), u"skin.xml, view back: malformed"},
      {Status::Error(u"expected CR LF", u"", 18).AtByte(177), u"line 18 (byte 177): expected CR LF"},
      {Status::Error(u"expected CR LF", u"", 1).AtByte(0).InFile(u"up.txt"), u"up.txt, line 1 (byte 0): expected CR LF"},
      {Status::Error(u"cut", u"f").AtByte(9), u"f, byte 9: cut"},
  };
  for (const Case& c : cases) {
    EXPECT_FALSE(c.status.ok());
    EXPECT_EQ(c.status.ToText(), c.text);
  }
}

}  // namespace
}  // namespace px
