#include "app/start_arguments.h"

#include <gtest/gtest.h>

namespace px {
namespace {

TEST(StartArguments, OnlyTheExactWordConfigConfigures) {
  struct Case {
    std::vector<std::u16string> arguments;
    bool configure;
    std::u16string open_path;
  } cases[] = {
      {{}, false, u""},
      {{u"config"}, true, u""},
      {{u"Config"}, false, u"Config"},  // taken as a document path
      {{u"CONFIG"}, false, u"CONFIG"},
      {{u"config.PX"}, false, u"config.PX"},
      {{u"/home/pxview/brand.PX"}, false, u"/home/pxview/brand.PX"},
      {{u"-style", u"config"}, true, u""},  // options are the framework's
      {{u"shop.csv", u"config"}, false, u"shop.csv"},  // only the first file name counts
  };
  for (const Case& c : cases) {
    const StartRequest request = ParseStartArguments(c.arguments);
    EXPECT_EQ(request.configure, c.configure);
    EXPECT_EQ(request.open_path, c.open_path);
  }
}

}  // namespace
}  // namespace px
