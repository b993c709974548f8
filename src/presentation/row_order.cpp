#include "presentation/row_order.h"

#include <numeric>

namespace px {
namespace {

constexpr int kFree = -1;

std::vector<int> Identity(int n) {
  std::vector<int> order(n > 0 ? n : 0);
  std::iota(order.begin(), order.end(), 0);
  return order;
}

// Puts `row` at the first drawn place below `places` that is free.
void PlaceAtRandom(std::vector<int>& order, int row, int places, const RandomDraw& draw) {
  for (;;) {
    int r = draw() % places;
    if (order[r] == kFree) {
      order[r] = row;
      return;
    }
  }
}

}  // namespace

bool IsOrderOf(const std::vector<int>& order, int n) {
  if (n < 0 || order.size() != static_cast<size_t>(n)) return false;
  std::vector<bool> seen(order.size(), false);
  for (int place : order) {
    if (place < 0 || place >= n || seen[place]) return false;
    seen[place] = true;
  }
  return true;
}

std::vector<int> RandomQuestionOrder(int n, int fixed, const RandomDraw& draw) {
  // Children first..last (inclusive) are shuffled over places 0..places-1.
  int first, last, places;
  if (fixed >= 0) {
    if (fixed >= n) return Identity(n);
    first = fixed;
    last = n - 1;
    places = n;
  } else {
    if (fixed <= -n) return Identity(n);
    first = 0;
    last = n + fixed - 1;
    places = n + fixed;
  }
  std::vector<int> order = Identity(n);
  for (int i = first; i <= last; ++i) order[i] = kFree;
  for (int child = first; child <= last; ++child) PlaceAtRandom(order, child, places, draw);
  return order;
}

std::vector<int> RandomTableRowOrder(int rows, int fixed, bool keep_last, const RandomDraw& draw) {
  const int kept = fixed < 0 ? 0 : fixed;
  const int last_placed = keep_last ? rows - 2 : rows - 1;
  std::vector<int> order = Identity(rows);
  if (kept >= last_placed) return order;
  for (int row = kept + 1; row <= last_placed; ++row) order[row] = kFree;
  // Place 0 holds the header, so a draw of 0 is drawn again like any taken place.
  for (int row = kept + 1; row <= last_placed; ++row) PlaceAtRandom(order, row, rows, draw);
  return order;
}

std::vector<int> RowsWithRepeatedHeader(const std::vector<int>& order, int interval) {
  std::vector<int> shown;
  shown.reserve(order.size() + (interval > 1 ? order.size() / (interval - 1) + 1 : 0));
  int counter = 0;
  for (int row : order) {
    if (interval > 1 && counter == interval) {
      shown.push_back(0);
      counter = 1;
    }
    shown.push_back(row);
    ++counter;
  }
  return shown;
}

}  // namespace px
