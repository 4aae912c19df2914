#pragma once

// Named edge curves sampled along routed points, and node badge corners.

#include <glm/vec2.hpp>

#include <cstddef>
#include <cstdint>
#include <string_view>
#include <vector>

namespace diagram {

enum class CurveKind : std::int32_t { Linear = 0, Basis, Cardinal, Monotone, Step, StepBefore, StepAfter };

CurveKind curve_kind_of(std::string_view name) noexcept;
bool is_linear_curve(std::string_view name) noexcept;

// Replaces `out` with points along the curve; linear names copy the input.
void sample_curve(const glm::vec2* points, std::size_t count, std::string_view curve, int samples_per_segment,
                  std::vector<glm::vec2>& out);

// Top-left of a square badge in the box's top-right corner.
glm::vec2 corner_badge_origin(glm::vec2 box, float width, float badge, float inset) noexcept;
// Top-left of a square badge at the right edge, centred in a band from the top.
glm::vec2 right_badge_origin(glm::vec2 box, float width, float badge, float inset, float band) noexcept;

}  // namespace diagram
