#pragma once

// The source editor's caret line, brought up to date once a frame: the line
// drawn with the current-line band, and what the caret's statement defines
// on the canvas while the editor has the keyboard.

#include <cstdint>
#include <string>

namespace diagram {
class DiagramGraph;
}
namespace ui2 {
class UIContext;
class UIInput;
}  // namespace ui2

namespace app {

struct AppState;
struct SourceIndex;

// What a statement line links to on the canvas: a node by name, or the
// first graph edge of a "from->to" statement.
struct CaretLink {
    std::string node_id;
    std::uint32_t edge = 0;  // 0: none

    bool operator==(const CaretLink&) const = default;
};

// Nothing for a line without a statement; edge statements need the graph
// (null: only nodes are linked).
CaretLink caret_link_of_line(const SourceIndex& index, const diagram::DiagramGraph* graph, int line);

// Called once a frame after the editor's text sync. With the keyboard in the
// editor the caret's line is the current line and the canvas link follows
// it; without, the current line stays where the caret or the last reveal
// left it and the link stays as it is.
void sync_caret_line(AppState& app, ui2::UIContext& ui, const ui2::UIInput& input);

}  // namespace app
