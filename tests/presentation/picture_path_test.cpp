#include <gtest/gtest.h>

#include "presentation/picture_path.h"

namespace px {
namespace {

TEST(PicturePathTest, SurveyFileNameBecomesTheFolderOfItsPictures) {
  struct Case {
    const char16_t* survey;
    const char16_t* expected;
  };
  const Case cases[] = {
      {u"/Surveys/Shop.csv", u"/Surveys/Shop/logo.jpg"},
      {u"/Surveys/Shop.PX", u"/Surveys/Shop/logo.jpg"},
      {u"/Surveys/Shop.CSV", u"/Surveys/Shop.CSVlogo.jpg"},  // the replacement is case-sensitive
      {u"/a.csv.d/Shop.csv", u"/a/.d/Shop/logo.jpg"},        // every occurrence
  };
  for (const Case& c : cases) EXPECT_EQ(PicturePath(c.survey, u"logo.jpg"), c.expected) << c.survey;
}

}  // namespace
}  // namespace px
