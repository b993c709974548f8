#include <gtest/gtest.h>

#include "presentation/picture_path.h"

namespace px {
namespace {

// The survey file's name becomes the folder of its pictures, and a picture
// name from the survey file must not reach files outside that folder.
TEST(PicturePathTest, SurveyFileNameBecomesTheFolderThePicturesStayIn) {
  struct Case {
    const char16_t* survey;
    const char16_t* name;
    const char16_t* expected;
  };
  const Case cases[] = {
      {u"/Surveys/Shop.csv", u"logo.jpg", u"/Surveys/Shop/logo.jpg"},
      {u"/Surveys/Shop.PX", u"logo.jpg", u"/Surveys/Shop/logo.jpg"},
      {u"/Surveys/Shop.CSV", u"logo.jpg", u"/Surveys/Shop.CSVlogo.jpg"},  // the replacement is case-sensitive
      {u"/a.csv.d/Shop.csv", u"logo.jpg", u"/a/.d/Shop/logo.jpg"},        // every occurrence
      {u"/S/Shop.csv", u"img/logo.jpg", u"/S/Shop/img/logo.jpg"},
      {u"/S/Shop.csv", u"..logo.jpg", u"/S/Shop/..logo.jpg"},
      {u"/S/Shop.csv", u"a..b/c.jpg", u"/S/Shop/a..b/c.jpg"},
      {u"/S/Shop.csv", u"../secret.jpg", u""},
      {u"/S/Shop.csv", u"img/../../x.jpg", u""},
      {u"/S/Shop.csv", u"..\\x.jpg", u""},
      {u"/S/Shop.csv", u"img\\..", u""},
      {u"/S/Shop.csv", u"..", u""},
      {u"/S/Shop.csv", u"/etc/passwd", u""},
      {u"/S/Shop.csv", u"\\x.jpg", u""},
      {u"/S/Shop.csv", u"", u""},
  };
  for (const Case& c : cases) EXPECT_EQ(PicturePath(c.survey, c.name), c.expected) << c.survey << " " << c.name;
}

}  // namespace
}  // namespace px
