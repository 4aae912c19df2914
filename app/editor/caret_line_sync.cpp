/*
 * Ties the source editor's caret to the diagram, so that the line being edited is highlighted and
 * its node or edge is linked. sync_caret_line has three cases: without a text input the link is
 * cleared; with the editor focused the caret sets the line and the link; without focus the last
 * cursor line and link stay, and only the highlight is fitted to the text. caret_link_of_line does
 * the lookup and touches no app state.
 */
#include "app/editor/caret_line_sync.hpp"

#include <algorithm>
#include <string_view>

#include "app/app_state.hpp"
#include "app/editor/status_footer_texts.hpp"
#include "app/edits/diagram_state.hpp"
#include "app/reading/source_index.hpp"
#include "diagram/graph.hpp"
#include "ui2/core/context.hpp"
#include "ui2/core/traits.hpp"
#include "ui2/input/text_edit_handler.hpp"
#include "ui2/runtime/ui_system_input.hpp"

namespace app {
namespace {

constexpr std::string_view kArrow = "->";

// The line, or the text's last line when the text has fewer; the scan
// stops at the line.
int clamp_to_text(ui2::TextInputTrait& input, int line) {
    const std::string& text = input.buffer.text();
    int seen = 0;
    for (std::size_t at = text.find('\n'); at != std::string::npos && seen < line; at = text.find('\n', at + 1)) {
        ++seen;
    }
    return seen;
}

}  // namespace

// A key such as "A->B" is read as two node names; a key without an arrow is taken as a node id.
// The link stays empty for an unknown line, an empty key or a name the graph does not have.
CaretLink caret_link_of_line(const SourceIndex& index, const diagram::DiagramGraph* graph, int line) {
    CaretLink link;
    const auto found = index.line_keys.find(line);
    if (found == index.line_keys.end() || found->second.empty()) return link;
    const std::string& key = found->second;
    const std::size_t arrow = key.find(kArrow);
    if (arrow == std::string::npos) {
        link.node_id = key;
        return link;
    }
    // Only edges need the graph, so node links work without one.
    if (graph == nullptr) return link;
    const diagram::DiagramNode* from = graph->find_node_by_name(std::string_view(key).substr(0, arrow));
    const diagram::DiagramNode* to = graph->find_node_by_name(std::string_view(key).substr(arrow + kArrow.size()));
    if (from == nullptr || to == nullptr) return link;
    // Direction matters, and of several edges between the same two nodes the first one wins.
    for (const diagram::DiagramEdge& edge : graph->edges) {
        if (edge.from == from->id && edge.to == to->id) {
            link.edge = edge.id;
            break;
        }
    }
    return link;
}

void sync_caret_line(AppState& app, ui2::UIContext& ui, const ui2::UIInput& input) {
    SourceEditor& editor = app.editor;
    ui2::TextInputTrait* text =
        editor.element != 0 ? ui.try_trait<ui2::TextInputTrait>(editor.element) : nullptr;
    if (text == nullptr) {
        editor.linked_node_id.clear();
        editor.linked_edge_index = 0;
        return;
    }
    const ui2::TextEditHandler& edit = input.text_edit_handler();
    // Both must point at the editor, otherwise the caret in the edit handler belongs to another
    // field.
    const bool focused = input.focused_element() == editor.element && edit.element == editor.element;
    if (focused) {
        const LineColumn caret = line_column_at(static_cast<std::uint64_t>(std::max(edit.caret, 0)), text->buffer.text());
        // caret.line counts from 1 and cursor_line from 0.
        editor.cursor_line = static_cast<std::int32_t>(caret.line) - 1;
        editor.highlighted_line = editor.cursor_line;
        const FlowchartState* graph = graph_state_part(app.diagram_state);
        const CaretLink link = caret_link_of_line(editor.source_index, graph ? &graph->graph : nullptr,
                                                  editor.cursor_line);
        editor.linked_node_id = link.node_id;
        editor.linked_edge_index = static_cast<std::int32_t>(link.edge);
        return;
    }
    // cursor_line itself is left alone, so the highlight can return to it if the text grows again.
    // A negative value passes through unchanged.
    editor.highlighted_line = editor.cursor_line >= 0 ? clamp_to_text(*text, editor.cursor_line) : editor.cursor_line;
}

}  // namespace app
