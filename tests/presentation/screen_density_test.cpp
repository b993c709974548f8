#include "presentation/screen_density.h"

#include <gtest/gtest.h>

namespace px {
namespace {

TEST(ScreenDensity, TheWindowSystemsScalingWinsElseThePlausiblePhysicalSizes) {
  struct Case {
    const char* what;
    ScreenReport report;
    int dpi_x;
    int dpi_y;
  };
  // 480×800 pixels at 192 dpi measure 63.5 × 105.8 mm, at 96 dpi 127 × 211.7 mm.
  const PhysicalSize panel192{480, 800, 63.5, 105.8};
  const PhysicalSize panel96{480, 800, 127, 211.7};
  const Case cases[] = {
      {"X11 without Xft.dpi on a 192-dpi panel: the physical size", {96, 96, 1, {panel192}}, 192, 192},
      {"Xvfb -dpi 192: the output says 96, the server's screen 192", {96, 96, 1, {panel96, panel192}}, 192, 192},
      {"the same at 96 dpi", {96, 96, 1, {panel96, panel96}}, 96, 96},
      {"a desktop monitor below 96 dpi keeps 96", {96, 96, 1, {{1920, 1080, 531, 299}}}, 96, 96},
      {"Xft.dpi 192 with the toolkit's scaling off", {192, 192, 1, {panel96}}, 192, 192},
      {"Xft.dpi 192 wins over a higher physical density", {192, 192, 1, {{480, 800, 40, 66}}}, 192, 192},
      {"a scale of 2: Qt draws each of its pixels twice", {96, 96, 2, {panel192}}, 96, 96},
      {"a scale of 1.5", {96, 96, 1.5, {panel192}}, 96, 96},
      {"Xft.dpi 144 with the toolkit's scaling off", {144, 144, 1, {}}, 144, 144},
      {"no physical size", {96, 96, 1, {}}, 96, 96},
      {"sizes not reported", {96, 96, 1, {{480, 800, 0, 0}, {480, 800, 63.5, 0}}}, 96, 96},
      {"an aspect ratio given for a size", {96, 96, 1, {{1920, 1080, 16, 9}}}, 96, 96},
      {"sides that disagree", {96, 96, 1, {{480, 800, 63.5, 211.7}}}, 96, 96},
      {"different densities both ways", {96, 96, 1, {{480, 800, 63.5, 100}}}, 192, 203},
      {"whole millimetres: 64 × 106 mm for 480 × 800 at 192 dpi", {96, 96, 1, {{480, 800, 64, 106}}}, 192, 192},
      {"a density off the steps stays", {96, 96, 1, {{480, 800, 61, 102}}}, 200, 199},
      {"no pixel ratio reported", {96, 96, 0, {panel192}}, 192, 192},
  };
  for (const Case& c : cases) {
    const ScreenScale scale = ScreenDensity(c.report);
    EXPECT_EQ(scale.dpi_x, c.dpi_x) << c.what;
    EXPECT_EQ(scale.dpi_y, c.dpi_y) << c.what;
  }
}

}  // namespace
}  // namespace px
