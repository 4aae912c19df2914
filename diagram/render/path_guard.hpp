#pragma once

// Path preparation that refuses bad geometry instead of throwing: a
// non-finite coordinate, width or dash length makes the drawing skip the
// path rather than end the frame.

#include "ui2/render_context/render_context.hpp"

namespace diagram::render {

// The context's prepared path, or null when the commands cannot be built.
const ui2::VectorPath* try_build_path(ui2::IUIRenderContext& context, const ui2::VectorPathBuilder& builder,
                                      float tolerance) noexcept;

// The stroke band of a prepared path, or null when it cannot be built.
const ui2::VectorPath* try_stroke_outline(ui2::IUIRenderContext& context, const ui2::VectorPath& path,
                                          const ui2::PathStyle& style) noexcept;

}  // namespace diagram::render
