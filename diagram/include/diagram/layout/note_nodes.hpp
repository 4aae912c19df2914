#pragma once

#include "diagram/layout/note_link.hpp"

#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace diagram {
class DiagramGraph;
}

// Notes as ordinary graph nodes: each joins its anchor's subgraph and is tied
// to the anchor by an unrouted dashed edge whose direction and minimum layer
// span put it on its side (sides as in note_placement.hpp).
namespace diagram::layout {

struct NoteSpec {
    std::string name;
    std::string text;
    std::uint32_t target = 0;  // 0: no target
    ::layout::NotePlacementSide side = ::layout::NotePlacementSide::floating;
    std::optional<std::int32_t> span_override;
};

struct CreatedNote {
    std::string name;
    std::uint32_t node = 0;
    ::layout::NotePlacementSide side = ::layout::NotePlacementSide::floating;
};

// Puts the node into the subgraph that holds the other node, unless the node
// is in a subgraph already or the other is in none.
void join_subgraph_of(DiagramGraph& graph, std::uint32_t node, std::uint32_t other);
void add_note_edge(DiagramGraph& graph, std::uint32_t note, std::uint32_t target, ::layout::NotePlacementSide side,
                   std::optional<std::int32_t> span_override);
// join_subgraph_of, then add_note_edge.
void attach_note(DiagramGraph& graph, std::uint32_t note, std::uint32_t target, ::layout::NotePlacementSide side,
                 std::optional<std::int32_t> span_override);
// A note node labelled with the text; attached when target is not 0.
std::uint32_t add_note_node(DiagramGraph& graph, std::string name, std::string text, std::uint32_t target,
                            ::layout::NotePlacementSide side, std::optional<std::int32_t> span_override);
std::vector<CreatedNote> add_state_notes(DiagramGraph& graph, std::span<const NoteSpec> specs);
std::string state_note_name(std::uint64_t number);
// Every note node, in node order, joins the subgraph of its first anchor
// that names another node.
void place_notes_in_anchor_subgraphs(DiagramGraph& graph);

}  // namespace diagram::layout
