/*
 * Draws a 40-character bar over itself on one terminal line by starting each redraw with a
 * carriage return.
 */
#include "tools/pxsurvey/progress_bar.h"

#include <unistd.h>

#include <cstdio>

namespace pxsurvey {

bool ProgressWanted() { return ::isatty(STDERR_FILENO) != 0; }

void ShowProgress(long long done, long long total, const std::string& text) {
  const int width = 40;
  // 250 of 1000 fills 10 places; a total of 0 shows a full bar instead of dividing by it.
  const int filled = total > 0 ? static_cast<int>(done * width / total) : width;
  std::fprintf(stderr, "\r[%s%s] %s", std::string(filled, '#').c_str(), std::string(width - filled, ' ').c_str(),
               text.c_str());
  if (done >= total) std::fprintf(stderr, "\n");
}

}  // namespace pxsurvey
