#pragma once

// The problems list of the sidebar: every diagnostic of the active document
// in one list ordered by source line, rebuilt when the diagnostics change
// while the list is on screen.

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include <glm/vec4.hpp>

#include "app/editor/diagnostics_state.hpp"
#include "app/pipeline/document_status.hpp"
#include "ui2/core/element_builder.hpp"

namespace ui2 {
class UIContext;
}

namespace app {

struct AppState;

// The layout failure first, then the parse and layout diagnostics, sorted
// stably by line and then errors, lost-line warnings, other warnings.
std::vector<DiagnosticsPanelRow> build_problem_rows(const DocumentStatus& status, std::string_view text);

// "document" without a line, else "line N" and " · <line text>".
std::string problem_detail_text(const DiagnosticsPanelRow& row);
// "Problems", or "Problems · N".
std::string problems_title(std::uint64_t count);

// A Fill-wide label in the UI font at the scaled size; overflow 1 cuts with
// an ellipsis. The caller names it.
ui2::ElementBuilder make_problem_label(AppState& app, const std::string& text, int font_px, glm::vec4 color,
                                       std::uint8_t overflow);

// Creates "problems_list" and the inactive "problems_empty" under parent.
void build_problems_panel(ui2::UIContext& ui, AppState& app, unsigned parent);
void update_problems_panel(AppState& app, ui2::UIContext& ui);

}  // namespace app
