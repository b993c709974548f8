// Loading and saving project files of growing size, and deeply nested input.
#include <sstream>

#include <benchmark/benchmark.h>

#include "xml/xml_document.h"

namespace px {
namespace {

// A project-like tree: `pages` pages, each with a text and ten options.
std::string SavedSurvey(int pages) {
  CXmlDocument document;
  CXmlElement* survey = document.CreateRoot(u"Parlomind")->AddChild(u"SURVEY");
  survey->AddAttribute(u"COMPANY_ID", 7);
  for (int p = 0; p < pages; ++p) {
    CXmlElement* page = survey->AddChild(u"question");
    page->AddAttribute(u"name", p);
    page->AddAttribute(u"next", u"IF(A1=2;GOTO(\"p9\");0)");
    page->AddChild(u"text")->SetText(u"Wie zufrieden sind Sie mit <b>unserem</b> Service insgesamt?");
    for (int o = 0; o < 10; ++o) {
      CXmlElement* option = page->AddChild(u"option");
      option->AddAttribute(u"id", o);
      option->AddChild(u"text")->SetText(u"Antwort");
    }
  }
  std::ostringstream out;
  document.Save(out);
  return out.str();
}

void BM_LoadSurvey(benchmark::State& state) {
  std::string bytes = SavedSurvey(static_cast<int>(state.range(0)));
  for (auto _ : state) {
    std::istringstream in(bytes);
    CXmlDocument document;
    benchmark::DoNotOptimize(document.Load(in));
  }
  state.SetBytesProcessed(static_cast<int64_t>(state.iterations() * bytes.size()));
}
BENCHMARK(BM_LoadSurvey)->Arg(10)->Arg(100)->Arg(1000);

void BM_SaveSurvey(benchmark::State& state) {
  std::istringstream in(SavedSurvey(static_cast<int>(state.range(0))));
  CXmlDocument document;
  document.Load(in);
  for (auto _ : state) {
    std::ostringstream out;
    benchmark::DoNotOptimize(document.Save(out));
  }
}
BENCHMARK(BM_SaveSurvey)->Arg(10)->Arg(100)->Arg(1000);

void BM_LoadNested(benchmark::State& state) {
  std::string bytes = "\xFF\xFE";
  for (int i = 0; i < state.range(0); ++i) bytes.append("<\0a\0>\0", 6);
  for (int i = 0; i < state.range(0); ++i) bytes.append("<\0/\0a\0>\0", 8);
  for (auto _ : state) {
    std::istringstream in(bytes);
    CXmlDocument document;
    benchmark::DoNotOptimize(document.Load(in));
  }
}
BENCHMARK(BM_LoadNested)->Arg(1000)->Arg(10000)->Arg(100000)->Arg(200000);

}  // namespace
}  // namespace px
