#pragma once

// Size kinds, bounds and the rules that turn them into pixels.

#include <cstdint>
#include <limits>

#include <glm/vec2.hpp>

#include "ui2/core/element.hpp"

namespace ui2 {

// Geometry tolerance of layout and measurement, in pixels.
inline constexpr float kLayoutEpsilon = 1e-4f;
// Stands for an unbounded extent in available sizes.
inline constexpr float kUnboundedExtent = std::numeric_limits<float>::max();
// Widths at or above this count as unbounded in measuring.
inline constexpr float kUnboundedWidthLimit = 1000000.0f;

// Warn-once marks of the layout pass and the measure function, kept in
// Element::once_warnings.
namespace LayoutWarn {
inline constexpr uint16_t FlexOnCross = 0x2;
inline constexpr uint16_t FlexInWrap = 0x4;
inline constexpr uint16_t MainPivot = 0x8;
inline constexpr uint16_t FillMainInFit = 0x10;
inline constexpr uint16_t ScrollWithoutLayout = 0x20;
inline constexpr uint16_t SplitterWithoutLayout = 0x40;
inline constexpr uint16_t FlexNonStack = 0x200;
inline constexpr uint16_t FillCrossInFit = 0x400;
inline constexpr uint16_t FlexMainInFit = 0x800;
inline constexpr uint16_t AllCrossFill = 0x1000;
inline constexpr uint16_t FlexOverflow = 0x2000;
inline constexpr uint16_t MissingFont = 0x8000;
}  // namespace LayoutWarn

// Sets the mark and returns true when it was clear.
inline bool take_warn_mark(Element& e, uint16_t mark) noexcept {
    if (e.once_warnings & mark) return false;
    e.once_warnings = static_cast<uint16_t>(e.once_warnings | mark);
    return true;
}

// A set minimum wins over a smaller maximum; negative bounds are unset.
constexpr float clamp_size(float v, float min, float max) noexcept {
    if (min >= 0.0f && v < min) return min;
    if (max >= 0.0f && max >= min && v > max) return max;
    return v;
}

// Size of a kind that gives none of its own.
constexpr float floor_size(float min) noexcept { return min > 0.0f ? min : 0.0f; }

// Available size for measuring an element with a Fit axis inside an outer
// extent W x H.
glm::vec2 measure_constraint(const Element& e, float outer_w, float outer_h) noexcept;

// A container's own size on one axis from its available extent and its
// measured content extent (padding not yet added to content).
float resolve_container_axis(Size size, float min, float max, float available, float content,
                             float padding) noexcept;

inline bool near(float a, float b) noexcept {
    const float d = a - b;
    return d <= kLayoutEpsilon && d >= -kLayoutEpsilon;
}
inline bool near(glm::vec2 a, glm::vec2 b) noexcept { return near(a.x, b.x) && near(a.y, b.y); }

}  // namespace ui2
