#pragma once

// The toasts that tell the user what is wrong with the active document, and
// the per-frame handler of the requests their actions leave behind.

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "app/editor/diagnostics_state.hpp"
#include "app/pipeline/document_status.hpp"

namespace ui2 {
class UIContext;
class UIInput;
}

namespace app {

struct AppState;

// ---- lost lines

enum class LostLinesAction : std::uint32_t { none = 0, show = 1, dismiss = 2 };

struct LostLinesDecision {
    LostLinesAction action = LostLinesAction::none;
    std::vector<std::string> keys;  // the document's new acknowledged keys
};

struct LostLinesInput {
    const LostLineEntry* entries = nullptr;
    std::size_t count = 0;
    const std::vector<std::string>* acknowledged = nullptr;  // sorted
    std::optional<std::uint32_t> caret_line;
    bool force = false;  // spare no line under the caret
    bool toast_shown = false;
};

// The keys sorted byte-wise, equal keys all kept.
std::vector<std::string> sorted_lost_line_keys(const LostLineEntry* entries, std::size_t count);
LostLinesDecision evaluate_lost_lines(const LostLinesInput& input);

// The 1-based caret line of the source editor while it has the focus.
std::optional<std::uint32_t> source_editor_caret_line(AppState& app, ui2::UIContext& ui, ui2::UIInput& input);
void show_lost_lines_toast(DiagnosticsUiState& state, ui2::UIContext& ui, unsigned long lost_count);
// For features that replace the document text themselves: the next change
// of the diagnostics is checked without sparing the caret line.
void acknowledge_lost_lines(AppState& app);
void acknowledge_current_lost_lines(AppState& app);
void update_lost_lines_toast(AppState& app, ui2::UIContext& ui, std::optional<std::uint32_t> caret_line);

// ---- layout failure

// "Layout failed (<context>): <message>".
std::string layout_failure_text(const LayoutFailure& failure);
// 0 unchanged, 1 a new or different failure, 2 the failure has gone.
int classify_layout_failure_change(const std::optional<LayoutFailure>& current,
                                   const std::optional<LayoutFailure>& previous);
void update_layout_failure_toast(AppState& app, ui2::UIContext& ui);

// ---- rewrites

// A failed block of a canonical rewrite.
struct CanonicalizeFailure {
    std::uint8_t status = 0;
    std::string message;
    std::int32_t line = 0;  // document line of the block; 0: none
    std::optional<PendingLocation> reason;  // its line in document lines
};

// "Canvas edit blocked: " and the reason's sentence.
std::string blocked_edit_toast_text(const PendingLocation& reason);
// "The text could not say everything: a; b; c (and N more)".
std::string write_loss_toast_text(const diagram::text::WriteNote* entries, std::size_t count);
// "Could not rewrite diagram source: line 9: m; … (and N more)".
std::string canonicalize_failure_text(const CanonicalizeFailure* failures, std::size_t count);

void update_blocked_edit_toast(AppState& app, ui2::UIContext& ui);
void update_write_loss_toast(AppState& app, ui2::UIContext& ui);
void update_canonicalize_toast(AppState& app, ui2::UIContext& ui);

// Takes the requests of the last frame: reveal the problems list, jump to a
// source line.
void handle_diagnostics_requests(AppState& app, ui2::UIContext& ui, ui2::UIInput& input);

// The frame's diagnostics work in order: requests, lost lines, layout
// failure toast, banner, rewrite toasts, problems list.
void update_diagnostics_views(AppState& app, ui2::UIContext& ui, ui2::UIInput& input);

}  // namespace app
