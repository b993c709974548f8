#include "presentation/screen_density.h"

#include <algorithm>
#include <cmath>

namespace px {
namespace {

constexpr double kMillimetresPerInch = 25.4;
constexpr double kUnscaledDpi = 96;

bool IsPlausible(double dpi_x, double dpi_y) {
  const auto within = [](double dpi) { return dpi >= 50 && dpi <= 1200; };
  return within(dpi_x) && within(dpi_y) && std::abs(dpi_x - dpi_y) <= std::max(dpi_x, dpi_y) / 5;
}

int Rounded(double value) { return static_cast<int>(std::lround(value)); }

// Window systems give millimetres as whole numbers, which moves a density by
// up to about one percent (480 pixels at 192 dpi are 63.5 mm, told as 64);
// a density that close to a step of 24 dpi is taken as that step.
double Snapped(double dpi) {
  constexpr double kStep = 24;
  const double step = std::round(dpi / kStep) * kStep;
  return std::abs(dpi - step) <= dpi / 50 ? step : dpi;
}

}  // namespace

ScreenScale ScreenDensity(const ScreenReport& report) {
  const double ratio = report.pixel_ratio > 0 ? report.pixel_ratio : 1;
  double dpi_x = report.logical_dpi_x * ratio;
  double dpi_y = report.logical_dpi_y * ratio;
  const bool scaled = Rounded(dpi_x) != kUnscaledDpi || Rounded(dpi_y) != kUnscaledDpi;
  for (const PhysicalSize& size : report.physical) {
    if (scaled || size.width_mm <= 0 || size.height_mm <= 0) continue;
    const double physical_x = Snapped(size.width * kMillimetresPerInch / size.width_mm);
    const double physical_y = Snapped(size.height * kMillimetresPerInch / size.height_mm);
    if (IsPlausible(physical_x, physical_y) && physical_x > dpi_x) {
      dpi_x = physical_x;
      dpi_y = physical_y;
    }
  }
  return ScreenScale{std::max(1, Rounded(dpi_x / ratio)), std::max(1, Rounded(dpi_y / ratio))};
}

}  // namespace px
