/*
 * Checks that KeyboardCover gives the height by which keyboard and window overlap, and zero where
 * they do not meet: a window from 100 to 700 and a keyboard from 650 to 800 share 50 pixels.
 */
#include <gtest/gtest.h>

#include "presentation/screen_geometry.h"

namespace px {
namespace {

TEST(KeyboardCover, TheRoomAWindowKeepsFreeUnderItsContent) {
  struct Case {
    const char* what;
    int top, bottom, keyboard_top, keyboard_bottom, cover;
  };
  const Case cases[] = {
      {"a keyboard over the lower part of a full-screen window", 0, 800, 650, 800, 150},
      {"a window above the keyboard", 0, 600, 650, 800, 0},
      {"a window partly behind it", 100, 700, 650, 800, 50},
      {"no keyboard", 0, 800, 0, 0, 0},
      {"a keyboard above the window", 300, 800, 0, 200, 0},
      {"a keyboard taller than the window", 100, 300, 0, 800, 200},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(KeyboardCover(c.top, c.bottom, c.keyboard_top, c.keyboard_bottom), c.cover) << c.what;
  }
}

}  // namespace
}  // namespace px
