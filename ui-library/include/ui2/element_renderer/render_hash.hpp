#pragma once

// 64-bit FNV-1a over whole units, as the renderer's cache keys use it.

#include <bit>
#include <cstdint>
#include <cstring>
#include <string_view>

#include <glm/vec4.hpp>

namespace ui2::render_hash {

inline constexpr uint64_t kOffsetBasis = 0xcbf29ce484222325ull;
inline constexpr uint64_t kPrime = 0x100000001b3ull;

// XORs one unit in whole, then multiplies by the prime.
constexpr uint64_t mix(uint64_t h, uint64_t unit) noexcept { return (h ^ unit) * kPrime; }

inline uint64_t mix_float_bits(uint64_t h, float value) noexcept {
    return mix(h, std::bit_cast<uint32_t>(value));
}

// Signed values enter zero-extended from 32 bits unless a caller widens them.
constexpr uint64_t mix_i32(uint64_t h, int32_t value) noexcept {
    return mix(h, static_cast<uint32_t>(value));
}

// Text in 8-byte little-endian words, then its remaining bytes.
inline uint64_t text_hash(std::string_view text) noexcept {
    uint64_t h = kOffsetBasis;
    std::size_t i = 0;
    for (; i + 8 <= text.size(); i += 8) {
        uint64_t word = 0;
        for (int b = 7; b >= 0; --b) word = (word << 8) | static_cast<unsigned char>(text[i + static_cast<std::size_t>(b)]);
        h = mix(h, word);
    }
    for (; i < text.size(); ++i) h = mix(h, static_cast<unsigned char>(text[i]));
    return h;
}

// A coordinate at 1/16 pixel: (uint32)(int)(16 x v).
inline uint32_t quantise(float v) noexcept { return static_cast<uint32_t>(static_cast<int32_t>(16.0f * v)); }

// R << 24 | G << 16 | B << 8 | A, each channel x 255 clamped and truncated.
inline uint32_t pack_color(const glm::vec4& c) noexcept {
    const auto channel = [](float v) -> uint32_t {
        const float p = v * 255.0f;
        if (!(p > 0.0f)) return 0;
        if (p > 255.0f) return 255;
        return static_cast<uint32_t>(p);
    };
    return channel(c.r) << 24 | channel(c.g) << 16 | channel(c.b) << 8 | channel(c.a);
}

}  // namespace ui2::render_hash
