/*
 * Brings the source line of a key into view in the source editor, using the key-to-line map in the
 * editor's source index. A focused input gets its caret moved to the line; an unfocused one only
 * gets a new scroll offset that centres it. Both paths record the key and line as revealed and
 * move the cursor line, and forget_revealed_node drops the revealed pair again. An unknown key or
 * an absent editor element leaves the earlier record as it was.
 */
#include "app/editor/source_reveal.hpp"

#include <algorithm>
#include <string>

#include "app/app_state.hpp"
#include "app/editor/source_editor.hpp"
#include "ui2/core/context.hpp"
#include "ui2/core/traits.hpp"
#include "ui2/elements/text_input_edit.hpp"
#include "ui2/text/text_measure.hpp"

namespace app {

float centred_line_offset(int line, float line_height, float visible_height, float max_offset) noexcept {
    const float offset = static_cast<float>(line) * line_height - (visible_height - line_height) / 2.0f;
    return std::clamp(offset, 0.0f, std::max(max_offset, 0.0f));
}

void forget_revealed_node(SourceEditor& editor) noexcept {
    editor.revealed_key.clear();
    editor.revealed_line = -1;
}

void reveal_statement_in_source(AppState& app, ui2::UIContext& ui, std::string_view key) {
    SourceEditor& editor = app.editor;
    if (key.empty() || editor.element == 0 || !ui.contains(editor.element)) return;
    const auto found = editor.source_index.key_lines.find(std::string(key));
    if (found == editor.source_index.key_lines.end()) return;
    auto* input = ui.try_trait<ui2::TextInputTrait>(editor.element);
    if (input != nullptr && input->focused) {
        // Typing goes on where the caret was; the caret sync of the next
        // frame follows it to the line.
        ui2::set_text_input_caret_at_line(ui, editor.element, found->second, 0);
        editor.revealed_key = std::string(key);
        editor.revealed_line = found->second;
        editor.cursor_line = found->second;
        return;
    }
    const ui2::Element* element = ui.find_element(editor.element);
    const FontResources& fonts = app.font_resources;
    if (input == nullptr || element == nullptr || fonts.text_measurer == nullptr) return;
    const ui2::text::SizedFont font = ui2::text::make_sized_font(fonts.monospace.regular, fonts.scaled_px(12), 1.0f);
    const float line_height = fonts.text_measurer->font_metrics(font).line_height;
    // The negated comparison also refuses a NaN height, which "<= 0" would let through.
    if (!(line_height > 0.0f)) return;
    input->scroll_offset.y =
        centred_line_offset(found->second, line_height, element->computed_size.y, input->max_scroll.y);
    ui.mark_dirty(editor.element, ui2::Dirty::Paint);
    editor.revealed_key = std::string(key);
    editor.revealed_line = found->second;
    // The current-line band moves there too while the editor has no keyboard.
    editor.cursor_line = found->second;
}

void reveal_node_in_source(AppState& app, ui2::UIContext& ui, std::string_view node_id) {
    reveal_statement_in_source(app, ui, node_id);
}

}  // namespace app
