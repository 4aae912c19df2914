#include "layout/engines/note_link.hpp"

namespace layout {

NoteLink note_link_for_side(std::uint8_t side) {
    switch (side) {
        case 0: return {true, 0, true};    // left
        case 2: return {true, 2, false};   // top
        case 3: return {false, 2, false};  // bottom
        case 4: return {true, 1, false};   // floating
        default: return {false, 0, true};  // right, and anything unknown
    }
}

}  // namespace layout
