/*
 * Hashes a byte string at compile time or run time, with two results checked during compilation.
 */
#pragma once

#include <cstdint>
#include <string_view>

namespace util {

// 64-bit FNV-1a over the bytes.
constexpr std::uint64_t fnv1a_64(std::string_view bytes) noexcept {
    std::uint64_t hash = 0xcbf29ce484222325ULL;
    for (const char c : bytes) {
        // Without the cast, a negative char would sign-extend and flip the upper 56 bits too.
        hash ^= static_cast<unsigned char>(c);
        hash *= 0x100000001b3ULL;
    }
    return hash;
}

static_assert(fnv1a_64("") == 0xcbf29ce484222325ULL);
static_assert(fnv1a_64("abc") == 0xe71fa2190541574bULL);

}  // namespace util
