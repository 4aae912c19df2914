#pragma once

// Sizing a node shape around its content: the inverse of the text insets,
// solved per axis over the piecewise-linear inset rules.

#include <glm/vec2.hpp>

#include "diagram/node_shape.hpp"
#include "diagram/render/shape_text_insets.hpp"

namespace diagram::common {

// The smallest extent E with E - a(E) - b(E) = content + 2 pad + bands, each
// inset taken at own extent E; the largest finite float when none holds.
float solve_extent_for_span(const SideInsetRule& a, const SideInsetRule& b, float content, float pad, float bands,
                            float cross_extent, float cap_size) noexcept;

// The box size the geometry's shape needs around content; its box is
// ignored. Inscribed shapes become circles around the text block.
glm::vec2 fit_text_in_shape(const NodeShapeGeometry& geometry, glm::vec2 padding, glm::vec2 bands,
                            glm::vec2 content, glm::vec2 minimum) noexcept;

// The scale that fits content into available, clamped to [lowest, highest];
// 1 when any size is not positive.
float fit_scale(glm::vec2 content, glm::vec2 available, float lowest, float highest) noexcept;

}  // namespace diagram::common
