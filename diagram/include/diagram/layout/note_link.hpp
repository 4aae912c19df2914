#pragma once

#include <cstdint>

namespace layout {

// The edge that joins a note to its element.
struct NoteLink {
    bool note_is_source = false;  // the edge runs from the note to the element
    std::int32_t minlen = 0;      // minimum rank distance of the edge
    bool same_rank = false;       // the note sits beside its element

    bool operator==(const NoteLink&) const = default;
};

// The side a note is laid out on; floating is any other placement.
enum class NotePlacementSide : std::uint8_t { left = 0, right = 1, top = 2, bottom = 3, floating = 4 };

// Values above floating are treated as right.
NoteLink note_link_for_side(NotePlacementSide side);

}  // namespace layout
