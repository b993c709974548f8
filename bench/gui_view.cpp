// Showing the next page in the main view offscreen: a question with 100
// options and a table of 20 rows by 6 columns. The interviewer waits for
// this after every Next, so it should stay well under 50 ms.
#include <QApplication>
#include <QVBoxLayout>
#include <benchmark/benchmark.h>
#include <memory>
#include <vector>

#include "items/item_choice.h"
#include "items/item_page.h"
#include "items/item_table.h"
#include "ui/control_bar_menu.h"
#include "ui/control_bar_text.h"
#include "ui/device_screen.h"
#include "ui/view.h"
#include "ui/view_document.h"

namespace px {
namespace {

QApplication& App() {
  static int argc = 1;
  static char name[] = "bench_gui_view";
  static char* argv[] = {name, nullptr};
  qputenv("QT_QPA_PLATFORM", "offscreen");
  static QApplication app(argc, argv);
  return app;
}

// Two copies of the same page, so every step lays a new page out.
class AlternatingDocument : public ViewDocument {
 public:
  CItemPage* GetCurrentPage() override { return pages[current].get(); }
  int GetPageCount() override { return 2; }
  CUmfrage* GetSurvey() override { return nullptr; }
  bool Next() override {
    current ^= 1;
    return true;
  }
  bool Back() override { return false; }
  bool GetDetailDisplay() override { return false; }
  void SetDetailDisplay(bool) override {}
  bool HasPosition() override { return false; }
  std::u16string GetPathName() override { return u""; }

  std::unique_ptr<CItemPage> pages[2];
  int current = 0;
};

std::unique_ptr<CItemPage> OptionsPage(int options) {
  auto page = std::make_unique<CItemQuestion>(nullptr);
  page->SetText(u"Welche Marke kaufen Sie am häufigsten?");
  for (int i = 0; i < options; ++i) {
    auto option = std::make_unique<CItemOption>(page.get());
    option->SetText(u"Marke <b>Nummer</b> " + std::u16string(1, static_cast<char16_t>(u'A' + i % 26)));
    page->AppendChild(std::move(option));
  }
  return page;
}

std::unique_ptr<CItemPage> TablePage(int rows, int columns) {
  auto table = std::make_unique<CItemTable>(nullptr);
  table->SetText(u"Wie zufrieden sind Sie?");
  table->SetGrid(rows + 1, columns);
  for (int r = 0; r <= rows; ++r) {
    for (int c = 0; c < columns; ++c) {
      std::unique_ptr<CItem> cell;
      if (r == 0 || c == 0) {
        cell = std::make_unique<CItemText>(table.get());
        cell->SetText(r == 0 ? u"Note" : u"Eigenschaft");
      } else {
        cell = std::make_unique<CItemOption>(table.get());
      }
      table->AppendChild(std::move(cell));
    }
  }
  return table;
}

void ShowNextPage(benchmark::State& state, std::unique_ptr<CItemPage> (*make)()) {
  App();
  SetDeviceScreen(DeviceScreenSetting{240, 320, ScreenScale{96, 96}});
  SetTableScreenDpi(96);
  QWidget frame;
  frame.resize(240, 320);
  CPXView view(&frame);
  auto* layout = new QVBoxLayout(&frame);
  layout->addWidget(view.status_bar());
  layout->addWidget(&view, 1);
  layout->addWidget(view.navigation_bar());
  frame.show();
  AlternatingDocument doc;
  doc.pages[0] = make();
  doc.pages[1] = make();
  view.SetDocument(&doc);
  view.OnUpdate();
  for (auto _ : state) {
    doc.Next();
    view.ShowCurrentPage();
    QCoreApplication::processEvents();  // the posted commands and the paint
  }
}

void BM_NextPage100Options(benchmark::State& state) {
  ShowNextPage(state, [] { return OptionsPage(100); });
}
void BM_NextPageTable20x6(benchmark::State& state) {
  ShowNextPage(state, [] { return TablePage(20, 6); });
}

BENCHMARK(BM_NextPage100Options)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_NextPageTable20x6)->Unit(benchmark::kMillisecond);

}  // namespace
}  // namespace px
