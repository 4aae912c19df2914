#pragma once

#include "diagram/plantuml/link_style.hpp"

#include <string>
#include <vector>

namespace diagram {
struct DiagramEdge;
class DiagramGraph;
namespace text {
struct WriteNote;
}
}  // namespace diagram

namespace diagram::plantuml {

// The bracket text of an arrow style: colours, then the set flags, then the
// thickness; empty when the record says nothing.
std::string link_style_text(const LinkStyle& style);

// The bracket text of an edge's arrow; `spelled` is false when a parallel
// copy of the arrow could not be written.
struct ArrowStyleText {
    std::string text;
    bool spelled = true;
};
// Colour and line style in the brackets, copies as further ";" groups; the
// thickness goes into the comment behind the statement.
ArrowStyleText activity_arrow_style_text(const DiagramEdge& edge);
// Colour, bold, dotted, hidden and thickness; a dashed line is left to the
// arrow's line characters. Copies only as plain colours.
ArrowStyleText component_arrow_style_text(const DiagramEdge& edge);
// A note keyed by the relation for every edge whose copies `spell` cannot write.
void note_unspelled_arrow_copies(const DiagramGraph& graph, ArrowStyleText (*spell)(const DiagramEdge&),
                                 std::vector<text::WriteNote>& notes);
// " /'!korx thickness=N'/" for a finite thickness above 0.
void append_arrow_thickness_comment(std::string& text, float thickness);

}  // namespace diagram::plantuml
