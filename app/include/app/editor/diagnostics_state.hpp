#pragma once

// The UI side of the active document's diagnostics: what each toast, the
// problems list and the layout-failure banner last showed, and the requests
// their callbacks leave for the next frame. The change signal is the
// revision of StatusCounters.

#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <unordered_map>
#include <vector>

#include "app/editor/diagnostics_model.hpp"
#include "app/pipeline/document_status.hpp"
#include "layout/engine_kind.hpp"

namespace app {

// One row of the problems list.
struct DiagnosticsPanelRow {
    std::int32_t line = 0;  // 0 or less: no line
    std::string line_text;  // the trimmed source line; empty without one
    std::string message;
    std::int32_t severity = 0;  // 0 error, 1 warning

    bool operator==(const DiagnosticsPanelRow&) const = default;
};

// A canonicalise toast posted by the source reformat for the next frame.
struct CanonicalizeToastRequest {
    std::string message;    // the whole toast text
    std::int32_t line = 0;  // of the first failed block; 0: none
};

// How the sidebar that holds the problems list is asked about its Problems
// section; installed by the sidebar. Without it the section is never shown.
struct ProblemsSectionHooks {
    std::function<bool()> shown;  // the sidebar is open on the Problems section
    std::function<void()> show;   // switch the sidebar to the Problems section
    std::function<void()> refresh_title;
};

// The elements of one row of the problems list, kept so that a rebuild can
// refill the rows it keeps instead of making them anew.
struct ProblemRowElements {
    std::uint32_t row = 0;
    std::uint32_t icon = 0;
    std::uint32_t message = 0;
    std::uint32_t detail = 0;
    std::uint32_t kind = 0;
};

struct DiagnosticsUiState {
    ProblemsSectionHooks problems_section;
    // The lost-lines toast.
    std::uint32_t lost_lines_toast_id = 0;
    std::uint64_t lost_lines_shown_count = 0;
    std::uint64_t evaluated_revision = 0;
    std::optional<std::uint32_t> evaluated_caret_line;
    std::string evaluated_document;
    bool recheck_armed = false;
    std::uint64_t recheck_armed_revision = 0;
    std::vector<LostLineEntry> current_lost_lines;
    // Per document path, sorted; looked up by path only, never walked.
    std::unordered_map<std::string, std::vector<std::string>> acknowledged_lost_lines;
    // The layout-failure toast.
    std::uint32_t layout_failure_toast_id = 0;
    std::optional<LayoutFailure> toasted_layout_failure;
    // The blocked-edit, write-loss and canonicalise toasts.
    std::uint32_t blocked_edit_toast_id = 0;
    std::optional<PendingLocation> toasted_write_loss_reason;
    std::uint64_t seen_write_loss_reason_count = 0;
    std::uint32_t write_loss_toast_id = 0;
    std::uint64_t seen_write_loss_revision = 0;
    std::uint32_t canonicalize_toast_id = 0;
    std::optional<CanonicalizeToastRequest> canonicalize_request;
    // The problems list.
    std::uint32_t problems_list_id = 0;
    std::uint32_t problems_empty_id = 0;
    std::optional<std::uint64_t> problems_built_revision;  // empty: rebuild when shown
    std::vector<DiagnosticsPanelRow> problem_rows;
    std::vector<ProblemRowElements> problem_row_elements;  // one per row, in order
    // The layout-failure banner.
    std::uint32_t banner_id = 0;
    std::uint32_t banner_reason_id = 0;
    std::uint32_t banner_engine_button_id = 0;
    std::optional<LayoutFailure> bannered_layout_failure;
    std::vector<layout::LayoutEngineKind> banner_engine_choices;
    bool engine_menu_requested = false;
    layout::LayoutEngineKind chosen_engine = layout::LayoutEngineKind::dagre;
    bool engine_choice_pending = false;
    // Requests for the next frame.
    bool problems_requested = false;
    bool lost_lines_acknowledge_requested = false;
    bool footer_problems_requested = false;
    std::optional<std::int32_t> jump_to_line_request;
};

}  // namespace app
