// Script evaluation speed: the interviewer waits for next scripts on every Next
// tap, and conditions run for every displayed item.
#include <benchmark/benchmark.h>

#include <string>

#include "script/script.h"

namespace {

int Builtin(const std::u16string& argument, void* user_data) {
  return static_cast<int>(argument.size());
}

// As the survey's script runner does it: a fresh interpreter with the six
// built-ins registered, then one run.
void BM_NextScript(benchmark::State& state) {
  const char16_t* text = u"if (GetCheck('Q12') == GetValue('Q13')) return 14; return 15;";
  int survey = 0;
  for (auto _ : state) {
    px::CScript script;
    for (const char16_t* name :
         {u"GetCheck", u"GetPageNr", u"GetValue", u"SetCheck", u"GetRowCheck", u"GetSurveyCount"}) {
      script.Register(name, Builtin, &survey);
    }
    int result = 0;
    if (!script.Run(text, &result)) state.SkipWithError("script failed");
    benchmark::DoNotOptimize(result);
  }
  state.SetItemsProcessed(state.iterations());  // items/s = runs per second
}
BENCHMARK(BM_NextScript);

// 32 statements: eight declarations, 23 assignments and a return.
std::u16string ArithmeticScript() {
  std::u16string text =
      u"int va = 12; int vb = 7; int vc = 3; int vd = 100; int ve = 2.5; int vf = 0x10; "
      u"int vg = 1 000; int vh = 0; ";
  const char16_t* steps[] = {u"vh += 3 * 4 + va; ", u"vh -= 10 - vb; ", u"vd %= 7; ",
                             u"va = (1 + vc) * 2; ", u"ve += 0.5 + vc; ", u"vg /= 3; ",
                             u"vf *= 2; ",          u"vh += 100 / 7 - vf; "};
  for (int i = 0; i < 23; ++i) text += steps[i % 8];
  return text + u"return 1 + vh;";
}

void BM_Arithmetic32Statements(benchmark::State& state) {
  const std::u16string text = ArithmeticScript();
  px::CScript script;
  for (auto _ : state) {
    int result = 0;
    if (!script.Run(text, &result)) state.SkipWithError("script failed");
    benchmark::DoNotOptimize(result);
  }
  state.SetItemsProcessed(state.iterations());
}
BENCHMARK(BM_Arithmetic32Statements);

}  // namespace
