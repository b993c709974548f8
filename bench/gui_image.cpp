// What the interviewer waits for when a page with a picture or a random order
// is shown: decoding and drawing a camera-sized picture, and drawing orders.
#include <benchmark/benchmark.h>

#include <QApplication>
#include <QImage>
#include <QTemporaryDir>
#include <cstdlib>

#include "ui/image_wnd.h"
#include "presentation/row_order.h"

namespace px {
namespace {

QApplication& App() {
  static int argc = 1;
  static char name[] = "bench_gui";
  static char* argv[] = {name, nullptr};
  static QApplication* app = [] {
    qputenv("QT_QPA_PLATFORM", "offscreen");
    return new QApplication(argc, argv);
  }();
  return *app;
}

// A 1600 × 1200 photo-like JPEG, written once.
std::u16string Photo() {
  static QTemporaryDir dir;
  static std::u16string path = [] {
    QImage image(1600, 1200, QImage::Format_RGB32);
    for (int y = 0; y < image.height(); ++y) {
      for (int x = 0; x < image.width(); ++x) image.setPixel(x, y, qRgb(x % 256, y % 256, (x ^ y) % 256));
    }
    const QString file = dir.filePath("photo.jpg");
    image.save(file);
    return file.toStdU16String();
  }();
  return path;
}

void BM_LoadPicture(benchmark::State& state) {
  App();
  const std::u16string path = Photo();
  CImageWnd window(nullptr, u"photo.jpg", 1000);
  for (auto _ : state) benchmark::DoNotOptimize(window.LoadPicture(path));
}
BENCHMARK(BM_LoadPicture)->Unit(benchmark::kMillisecond);

void BM_DrawPictureScaled(benchmark::State& state) {
  App();
  CImageWnd window(nullptr, u"photo.jpg", 1000);
  window.LoadPicture(Photo());
  window.resize(230, 172);
  for (auto _ : state) benchmark::DoNotOptimize(window.grab());
}
BENCHMARK(BM_DrawPictureScaled)->Unit(benchmark::kMillisecond);

void BM_RandomQuestionOrder(benchmark::State& state) {
  std::srand(1);
  const int n = static_cast<int>(state.range(0));
  for (auto _ : state) benchmark::DoNotOptimize(RandomQuestionOrder(n, -1));
}
BENCHMARK(BM_RandomQuestionOrder)->Arg(100)->Arg(10000);

void BM_RandomTableRowOrderWithFewFreeRows(benchmark::State& state) {
  std::srand(1);
  const int rows = static_cast<int>(state.range(0));
  for (auto _ : state) benchmark::DoNotOptimize(RandomTableRowOrder(rows, rows - 11, true));
}
BENCHMARK(BM_RandomTableRowOrderWithFewFreeRows)->Arg(21)->Arg(10000);

}  // namespace
}  // namespace px
