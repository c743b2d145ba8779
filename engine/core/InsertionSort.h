#pragma once
// A stable sort that never allocates (std::stable_sort takes a temporary buffer), for the short
// lists a frame sorts: contact points, ray hits, bodies by depth. Quadratic, so keep it to those.
#include <iterator>
#include <utility>

namespace engine {

template <class It, class Less>
void InsertionSort(It first, It last, Less less) {
  if (first == last) return;
  for (It i = std::next(first); i != last; ++i) {
    auto value = std::move(*i);
    It j = i;
    for (It k = j; k != first && less(value, *--k); j = k) *j = std::move(*k);
    *j = std::move(value);
  }
}

}  // namespace engine
