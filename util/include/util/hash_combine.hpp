#pragma once

#include <cstdint>

namespace util {

// Folds a value into a seed; apply field after field to key several fields.
constexpr void hash_combine(std::uint64_t& seed, std::uint64_t value) noexcept {
    seed ^= value + 0x9E3779B9ull + (seed << 6) + (seed >> 2);
}

}  // namespace util
