#pragma once
// Small helpers every screen shares: colours from hex text, numbers with thousands separators,
// and a shuffled copy of a list.
#include <string>
#include <vector>

#include "core/Math.h"
#include "core/Random.h"

class Utility {
public:
    // "#rrggbb", "rrggbbaa", "0xrrggbb": every "0x" and "#" is dropped first. Text that is not six
    // or eight hex digits gives opaque white and a logged warning.
    static engine::Color HexToColor(const std::string& hex);
    // "{0:n0}" in the invariant format: 1234567 -> "1,234,567", -1500 -> "-1,500".
    static std::string ChangeThousandsSeparator(int value);

    // A new list with the same items in random order; the input is left empty.
    template <class T>
    static std::vector<T> ShuffleList(std::vector<T>& inputList) {
        std::vector<T> result;
        result.reserve(inputList.size());
        while (!inputList.empty()) {
            int index = engine::Random::Range(0, static_cast<int>(inputList.size()));
            result.push_back(inputList[static_cast<size_t>(index)]);
            inputList.erase(inputList.begin() + index);
        }
        return result;
    }
};
