#pragma once
// A stable sort for the short lists a frame sorts (canvases, labels): insertion, in place.
// std::stable_sort asks the heap for a buffer on every call.
#include <iterator>
#include <utility>

namespace hl {

template <class It, class Less>
void StableSortSmall(It first, It last, Less less) {
    if (first == last) return;
    for (It i = std::next(first); i != last; ++i) {
        auto value = std::move(*i);
        It j = i;
        for (; j != first && less(value, *std::prev(j)); --j) *j = std::move(*std::prev(j));
        *j = std::move(value);
    }
}

}  // namespace hl
