/*
 * Turns exceptions from path preparation into null results, so callers must test the pointer
 * before drawing.
 */
#include "path_guard.hpp"

#include <exception>

namespace diagram::render {

const ui2::VectorPath* try_build_path(ui2::IUIRenderContext& context, const ui2::VectorPathBuilder& builder,
                                      float tolerance) noexcept {
    // The catch is essential: an exception leaving a noexcept function would end the program.
    try {
        return &context.build_path(builder, tolerance);
    } catch (const std::exception&) {
        return nullptr;
    }
}

const ui2::VectorPath* try_stroke_outline(ui2::IUIRenderContext& context, const ui2::VectorPath& path,
                                          const ui2::PathStyle& style) noexcept {
    try {
        // The default transform leaves the path in its own coordinates.
        return &context.stroke_outline(path, ui2::PathTransform{}, style);
    } catch (const std::exception&) {
        return nullptr;
    }
}

}  // namespace diagram::render
