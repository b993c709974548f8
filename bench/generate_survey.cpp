// generate_survey ROWS FILE: writes a survey in the demo's layout of ROWS
// rows, for the reference commands of bench/README.md.
#include <cstdio>
#include <cstdlib>
#include <fstream>

#include "generated_survey.h"

int main(int argc, char** argv) {
  int rows = argc == 3 ? std::atoi(argv[1]) : 0;
  if (rows < 1) {
    std::fprintf(stderr, "usage: generate_survey ROWS FILE\n");
    return 2;
  }
  std::ofstream out(argv[2], std::ios::binary);
  px::bench::WriteDemoLayoutSurvey(out, rows);
  out.close();
  return out ? 0 : 1;
}
