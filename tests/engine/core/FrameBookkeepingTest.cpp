/*
 * Compares two per-frame helpers with plain standard-library answers. InsertionSort must give
 * exactly what std::stable_sort gives, while FrameTimeHistogram may differ from a sorted list by
 * the width of a bin.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <utility>
#include <vector>

#include "engine/core/FrameTimeHistogram.h"
#include "engine/core/InsertionSort.h"

using namespace engine;

// The frame's allocation-free sort must order like std::stable_sort: equal keys keep their order.
TEST(InsertionSortTest, OrdersLikeAStableSort) {
  using Item = std::pair<int, char>;
  // The letters record the input order. The comparator ignores them but the final comparison does
  // not, so the fourth case must come out as 0c, 0e, 1a, 1b, 1d.
  const std::vector<std::vector<Item>> cases = {
      {},
      {{1, 'a'}},
      {{2, 'a'}, {1, 'b'}},
      {{1, 'a'}, {1, 'b'}, {0, 'c'}, {1, 'd'}, {0, 'e'}},
      {{3, 'a'}, {2, 'b'}, {1, 'c'}, {0, 'd'}},
      {{0, 'a'}, {0, 'b'}, {0, 'c'}},
  };
  auto byKey = [](const Item& x, const Item& y) { return x.first < y.first; };
  for (const auto& c : cases) {
    std::vector<Item> got = c, want = c;
    InsertionSort(got.begin(), got.end(), byKey);
    std::stable_sort(want.begin(), want.end(), byKey);
    EXPECT_EQ(got, want);
  }
}

// Quantiles from the fixed bins stay within a bin of what a sorted list of every frame gives.
TEST(FrameTimeHistogramTest, QuantilesMatchASortedListWithinABin) {
  const std::vector<std::vector<double>> runs = {
      {16.7},
      {1, 2, 3, 4, 100},
      {0.0005, 0.02, 0.5, 8, 16, 16.5, 17, 33, 250, 4000},
      std::vector<double>(1000, 16.6),
  };
  for (const auto& run : runs) {
    FrameTimeHistogram h;
    for (double ms : run) h.Add(ms);
    std::vector<double> sorted = run;
    std::sort(sorted.begin(), sorted.end());
    EXPECT_EQ(h.count(), run.size());
    EXPECT_EQ(h.min(), sorted.front());
    EXPECT_EQ(h.max(), sorted.back());
    for (double q : {0.0, 0.5, 0.9, 0.99, 1.0}) {
      // The rank is cut down to a whole index: for the five-value run, q = 0.9 gives 3.6, so index
      // 3 and the value 4.
      double want = sorted[static_cast<std::size_t>(q * static_cast<double>(sorted.size() - 1))];
      double got = h.Quantile(q);
      EXPECT_GE(got, want / FrameTimeHistogram::kBinRatio - 1e-9) << q;
      // kMinMs adds slack for times near zero, where a ratio alone allows almost none.
      EXPECT_LE(got, want * FrameTimeHistogram::kBinRatio + FrameTimeHistogram::kMinMs) << q;
    }
  }
  FrameTimeHistogram empty;
  // Negative and NaN times are not counted, and a histogram without frames answers 0.
  empty.Add(-1);
  empty.Add(NAN);
  EXPECT_EQ(empty.count(), 0u);
  EXPECT_EQ(empty.Quantile(0.5), 0.0);
}
