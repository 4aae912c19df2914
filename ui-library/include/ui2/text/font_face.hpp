#pragma once

// Picking one face of a font set by style byte.

#include <cstdint>

#include "ui2/text/font_spec.hpp"

namespace ui2::text {

// 1 semibold, else bold; 2 bold; 3 italic; 4 bold italic, else bold, else
// italic. Any other value and every missing face fall back to regular.
inline FontHandle select_font_face(const FontFamily& set, uint8_t style) noexcept {
    const auto usable = [](FontHandle h) { return h.generation != 0; };
    switch (style) {
        case 1:
            if (usable(set.semibold)) return set.semibold;
            if (usable(set.bold)) return set.bold;
            break;
        case 2:
            if (usable(set.bold)) return set.bold;
            break;
        case 3:
            if (usable(set.italic)) return set.italic;
            break;
        case 4:
            if (usable(set.bold_italic)) return set.bold_italic;
            if (usable(set.bold)) return set.bold;
            if (usable(set.italic)) return set.italic;
            break;
        default:
            break;
    }
    return set.regular;
}

}  // namespace ui2::text
