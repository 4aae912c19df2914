#pragma once

#include <cstdint>

namespace diagram::render {

// Offset of the inner decoration lines of a path outline variant: 8 for lined
// documents, lined processes and internal storage, 5 for stacked processes.
constexpr float path_shape_inset(std::uint32_t path_shape) noexcept {
    switch (path_shape) {
        case 6:   // LinedDocument
        case 9:   // LinedProcess
        case 11:  // InternalStorage
            return 8.0f;
        case 12:  // StackedProcesses
            return 5.0f;
        default:
            return 0.0f;
    }
}

}  // namespace diagram::render
