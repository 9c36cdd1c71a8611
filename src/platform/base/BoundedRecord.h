#pragma once
#include <cstddef>
#include <iterator>
#include <utility>
#include <vector>

namespace eng {

// Appends to a record of the latest entries that a long session must not grow without end:
// once it holds twice `keep`, the oldest go and `keep` stay. Amortised, a push stays cheap.
template <class T>
void PushBounded(std::vector<T>& record, T entry, size_t keep) {
    if (keep > 0 && record.size() >= 2 * keep)
        record.erase(record.begin(), record.begin() + static_cast<std::ptrdiff_t>(record.size() - keep));
    record.push_back(std::move(entry));
}

} // namespace eng
