#pragma once

// What the pipeline leaves for the rest of the application to show about the
// active document, and the setters that count every change to it.

#include <cstdint>
#include <optional>
#include <exception>
#include <string>
#include <string_view>
#include <vector>

#include "diagram/diagram_type.hpp"
#include "diagram/parser/parse_error.hpp"
#include "diagram/text/write_result.hpp"

namespace app {

struct AppState;

// The layout stage a failure stopped in; stored by number.
enum class LayoutStage : std::int32_t {
    engine_layout = 0,
    layout_structure = 1,
    c4_kernel = 2,
    edge_routing = 3,
    override_apply = 4,
    sequence_layout = 5,
    region_composition = 6,
};

// The record of the active document's last failed layout.
struct LayoutFailure {
    std::string context;  // the engine that ran, or the failing part, such as "router"
    std::string message;
    LayoutStage stage = LayoutStage::engine_layout;

    bool operator==(const LayoutFailure&) const = default;
};

// "edge-routing" and the like; "unknown" for any other code.
std::string_view layout_stage_name(LayoutStage stage) noexcept;

// "layout failed (<context>[, <stage>]): <message>", with the message given
// (callers shorten it first); the failure's own message is not read.
std::string format_layout_failure(const LayoutFailure& failure, std::string_view message, bool with_stage);

// The (path, view, engine) of the last layout line printed.
struct LayoutLogKey {
    std::string path;
    std::string view;
    std::string engine;

    // False, changing nothing, when all three equal the stored texts.
    bool update(std::string_view new_path, std::string_view new_view, std::string_view new_engine);
};

// Logs "layout failed (<context>, <stage>): <type>: <message>" at error
// level, the type as its run-time name, and returns the failure.
LayoutFailure log_layout_failure(std::string_view context, LayoutStage stage, const std::exception& error);

// Why the user is sent to a place in the document.
enum class LocationCode : std::int32_t {
    problem = 0,
    rebuild_pending = 1,
    yaml_unreadable = 2,
    included_content = 3,
    unrewritable = 4,
    line_leaves_block = 5,  // an edit would move a line the model does not read out of its block
    file_not_open = 6,      // a project undo or redo needs the file target_path, which is not open
    file_changed = 7,       // the file target_path changed after the project edit
    edit_refused = 8,       // an edit was refused; the message says why
};

struct PendingLocation {
    LocationCode code = LocationCode::problem;
    std::int32_t line = 0;
    // Filled by producers that point into another document or at an element.
    std::string target_path;
    std::string target_id;
    std::string message;

    bool operator==(const PendingLocation&) const = default;
};

struct DocumentStatus {
    diagram::DiagramType kind = diagram::DiagramType::Unknown;  // of the last reading
    // Problems of the canonical model, one message each.
    std::vector<std::string> canonical_problems;
    // Model items the last applied layout could not resolve.
    std::uint64_t unresolved_count = 0;
    // The canonical YAML text could not be read at the last source rebuild.
    bool yaml_unreadable = false;
    std::vector<diagram::parser::ParseError> diagnostics;
    std::optional<LayoutFailure> layout_failure;
    // What laying the diagram out reported beside a failure (gantt charts).
    std::vector<diagram::parser::ParseError> layout_diagnostics;
    std::vector<diagram::parser::ParseError> layout_notices;
    // Withdrawn whenever the diagnostics are replaced.
    std::optional<PendingLocation> pending_location;
    // Every request to reveal a location, repeated ones too.
    std::uint64_t location_requests = 0;
    // What the last rewrite of the source could not keep.
    std::vector<diagram::text::WriteNote> write_loss_entries;
};

struct StatusCounters {
    std::uint64_t revision = 0;  // moves with every change of the document status
    std::uint64_t write_loss_revision = 0;  // moves with every stored write-loss list
};

bool same_diagnostic(const diagram::parser::ParseError& a, const diagram::parser::ParseError& b) noexcept;

// Raises each end line to at least its line and clears the pending location.
// Always counts as a change.
void set_document_diagnostics(AppState& app, std::vector<diagram::parser::ParseError>&& diagnostics);
// No change when the old and the new value are both empty or equal.
void set_layout_failure(AppState& app, std::optional<LayoutFailure>&& failure);
// No change when the list equals the one published before.
void set_layout_notices(AppState& app, std::vector<diagram::parser::ParseError>&& notices);
void reset_document_status(AppState& app);
// An empty list over an empty one changes nothing; any other list counts,
// the same list again too.
void set_write_loss_entries(AppState& app, std::vector<diagram::text::WriteNote>&& entries);

}  // namespace app
