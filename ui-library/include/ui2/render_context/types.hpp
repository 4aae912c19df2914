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

// How a shader value is set from its leading components: one float, an
// integer, a vector of two, three or four floats, or a 3x3 or 4x4 matrix.
enum class UniformType : uint8_t { Float = 0, Int = 1, Vec2 = 2, Vec3 = 3, Vec4 = 4, Mat3 = 5, Mat4 = 6 };

// Where text sits along one axis of its box: left, centre or right across;
// top, middle or bottom down.
enum class TextAlign : uint8_t { Start = 0, Centre = 1, End = 2 };

// How text meets the end of its room: not cut, or wrapped there and cut
// with an ellipsis at the end or in the middle of a line. Other values do
// not cut.
enum class TextOverflow : uint8_t { None = 0, Ellipsis = 1, MiddleEllipsis = 2 };

constexpr bool has_ellipsis(TextOverflow overflow) noexcept {
    return overflow == TextOverflow::Ellipsis || overflow == TextOverflow::MiddleEllipsis;
}

}  // namespace ui2
