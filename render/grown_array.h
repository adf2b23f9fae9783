// Arrays the drawing fills anew for every draw: they grow to the largest size asked for and
// never shrink, so that once they have reached it no frame allocates.
#pragma once

#include <cstddef>
#include <vector>

// `count` entries of `v` from `first` on, grown into when they are not there yet.
template <typename T>
T* entriesAt(std::vector<T>& v, std::size_t first, std::size_t count) {
  if (v.size() < first + count) v.resize(first + count);
  return v.data() + first;
}
