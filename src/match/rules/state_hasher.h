#pragma once
#include <cstdint>
#include <type_traits>

#include "match/rules/match_timer.h"

namespace z3 {

// FNV-1a over the values fed one by one, each as 8 little-endian bytes, so that a state hash is the
// same on every machine whatever the widths and the padding of the structures.
struct StateHasher {
    std::uint64_t h = 0xcbf29ce484222325ull;
    template <typename T>
    void operator()(T value) {
        static_assert(std::is_integral_v<T> || std::is_enum_v<T>);
        auto v = static_cast<std::uint64_t>(value);
        for (int i = 0; i < 8; ++i) {
            h ^= (v >> (8 * i)) & 0xFF;
            h *= 0x100000001b3ull;
        }
    }
    void operator()(const MatchTimer& t) {
        (*this)(t.accumulated); (*this)(t.period); (*this)(t.multiplier); (*this)(t.delay); (*this)(t.skipNext);
    }
};

} // namespace z3
