#pragma once

// Bringing the source line of what the canvas selected into the middle of
// the source editor.

#include <string_view>

namespace ui2 {
class UIContext;
}

namespace app {

struct AppState;
struct SourceEditor;

// The scroll offset that centres the line, kept to [0, max_offset].
float centred_line_offset(int line, float line_height, float visible_height, float max_offset) noexcept;

// Scrolls the editor so that the statement's first line is centred and
// remembers it as the last revealed; nothing when the editor does not show
// the key or has no line geometry.
void reveal_statement_in_source(AppState& app, ui2::UIContext& ui, std::string_view key);
// The node's statement (an edge's key is "from->to" by node name).
void reveal_node_in_source(AppState& app, ui2::UIContext& ui, std::string_view node_id);

void forget_revealed_node(SourceEditor& editor) noexcept;

}  // namespace app
