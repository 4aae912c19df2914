/*
 * Translates note sides to their words and back through one shared table, read by position going
 * out and searched by word coming in.
 */
#include "diagram/plantuml/note_position.hpp"

#include <array>
#include <utility>

namespace diagram {

namespace {

// Rows must stay in the numeric order of NoteSide, since note_position_keyword uses the enum value
// as the index.
constexpr std::array<std::pair<NoteSide, std::string_view>, 5> kNotePositions{{
    {NoteSide::Floating, "floating"},
    {NoteSide::Left, "left"},
    {NoteSide::Right, "right"},
    {NoteSide::Top, "top"},
    {NoteSide::Bottom, "bottom"},
}};

}  // namespace

namespace plantuml {

std::string_view note_position_keyword(NoteSide side) noexcept {
    const auto index = static_cast<std::size_t>(side);
    return index < kNotePositions.size() ? kNotePositions[index].second : kNotePositions[0].second;
}

}  // namespace plantuml

namespace parser::plantuml {

NoteSide parse_note_position(std::string_view text) noexcept {
    for (const auto& [side, word] : kNotePositions) {
        if (text == word) return side;
    }
    // An unknown word ends up the same as "floating", so callers cannot tell the two apart.
    return NoteSide::Floating;
}

}  // namespace parser::plantuml

}  // namespace diagram
