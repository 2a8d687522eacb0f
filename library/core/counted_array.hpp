// Growable arrays paired with a count. The count decides which entries are in use; a stored record
// may carry a count larger than its array, so nothing here reads an entry before making sure it is
// held, and an array that cannot be trusted is reported instead of being read.
#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>
#include <utility>

#include "core/record_array.hpp"
#include "core/text_list.hpp"

namespace rssex {

// The entries in use: none for a count of 0 or less, nullopt when the array is shorter than its count.
template <typename T>
std::optional<typename RecordArray<T>::View> entriesInUse(const RecordArray<T>& array, int32_t count) {
    if (count <= 0) return array.first(0);
    if (static_cast<size_t>(count) > array.size()) return std::nullopt;
    return array.first(static_cast<size_t>(count));
}

inline std::optional<TextList::View> entriesInUse(const TextList& list, int32_t count) {
    if (count <= 0) return list.first(0);
    if (static_cast<size_t>(count) > list.size()) return std::nullopt;
    return list.first(static_cast<size_t>(count));
}

template <typename Array>
bool countFitsArray(const Array& array, int32_t count) {
    return count <= 0 || static_cast<size_t>(count) <= array.size();
}

// Inserts `entry` before index `position` when that index is in use, else after the last entry in
// use; unused entries after the count are dropped. False (array and count untouched) when the count
// is negative or exceeds the array. All or nothing: the entry is made before the array changes, and
// moving entries cannot fail, so an allocation failure leaves both untouched.
template <typename Array, typename T>
bool insertCounted(Array& array, int32_t& count, const T& entry, int32_t position) {
    if (count < 0 || static_cast<size_t>(count) > array.size()) return false;
    const size_t used = static_cast<size_t>(count);
    const size_t at = (position >= 0 && static_cast<size_t>(position) < used) ? static_cast<size_t>(position) : used;
    typename Array::value_type made(entry);
    array.insert(array.begin() + static_cast<std::ptrdiff_t>(at), std::move(made));
    array.resize(used + 1);
    ++count;
    return true;
}

// Removes the entry at `position` when it is in use, else the last entry in use. Removing from a
// count of 1 or less leaves count 0 and one blank entry. False (untouched) when the count exceeds
// the array. Throws only on allocation failure, leaving both untouched.
template <typename Array>
bool deleteCounted(Array& array, int32_t& count, int32_t position) {
    if (!countFitsArray(array, count)) return false;
    if (count <= 1) {
        array = Array(1);
        count = 0;
        return true;
    }
    const size_t used = static_cast<size_t>(count);
    const size_t removed =
        (position >= 0 && static_cast<size_t>(position) < used) ? static_cast<size_t>(position) : used - 1;
    array.erase(array.begin() + static_cast<std::ptrdiff_t>(removed));
    array.resize(used - 1);
    --count;
    return true;
}

}  // namespace rssex
