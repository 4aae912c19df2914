#pragma once

#include "diagram/node_shape.hpp"

namespace diagram::render {

// Offset of the inner decoration lines of a path outline variant: 8 for lined
// documents, lined processes and internal storage, 5 for stacked processes.
constexpr float path_shape_inset(diagram::PathShape path_shape) noexcept {
    switch (path_shape) {
        case diagram::PathShape::LinedDocument:
        case diagram::PathShape::LinedProcess:
        case diagram::PathShape::InternalStorage:
            return 8.0f;
        case diagram::PathShape::StackedProcesses:
            return 5.0f;
        default:
            return 0.0f;
    }
}

}  // namespace diagram::render
