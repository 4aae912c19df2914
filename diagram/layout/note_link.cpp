/*
 * Picks the link's direction, span and rank sharing from the note's side: top notes are sources,
 * bottom notes targets, both spanning 2.
 */
#include "diagram/layout/note_link.hpp"

namespace layout {

NoteLink note_link_for_side(NotePlacementSide side) {
    switch (side) {
        case NotePlacementSide::left: return {true, 0, true};
        case NotePlacementSide::top: return {true, 2, false};
        case NotePlacementSide::bottom: return {false, 2, false};
        case NotePlacementSide::floating: return {true, 1, false};
        default: return {false, 0, true};  // right, and anything unknown
    }
}

}  // namespace layout
