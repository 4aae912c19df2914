#pragma once

#include <cstdint>

#include "ui2/rect.hpp"

namespace ui2 {

struct OpaqueFontTag;
struct OpaqueTextureTag;

// Value handle: a slot index (low word) and a generation (high word).
// A handle whose generation is 0 names nothing.
template <class Tag>
struct Handle {
    uint32_t index = 0;
    uint32_t generation = 0;

    constexpr bool valid() const noexcept { return generation != 0; }
    constexpr explicit operator bool() const noexcept { return valid(); }

    constexpr uint64_t raw() const noexcept {
        return (static_cast<uint64_t>(generation) << 32) | index;
    }
    static constexpr Handle from_raw(uint64_t v) noexcept {
        return Handle{static_cast<uint32_t>(v & 0xffffffffu), static_cast<uint32_t>(v >> 32)};
    }

    friend constexpr bool operator==(const Handle&, const Handle&) = default;
};

using FontHandle = Handle<OpaqueFontTag>;
using TextureHandle = Handle<OpaqueTextureTag>;

static_assert(sizeof(FontHandle) == 8);

// Line metrics of a block of text lines.
struct TextLineBox {
    float line_height = 0.0f;   // height of one line
    float line_advance = 0.0f;  // distance from one line to the next
    float ascent = 0.0f;
    float cap_height = 0.0f;

    friend constexpr bool operator==(const TextLineBox&, const TextLineBox&) = default;
};

// Where text sits along one axis of its box: left, centre or right across;
// top, middle or bottom down.
enum class TextAlign : uint8_t { Start = 0, Centre = 1, End = 2 };

}  // namespace ui2
