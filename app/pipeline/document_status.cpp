/*
 * Changes the status held for the open document and raises revision counters, by which a reader
 * can tell that something changed without comparing the contents. The setters for failures,
 * notices and pending locations leave the revision alone when the new value equals the old one.
 * The rest turns a layout failure into text: log_layout_failure logs an exception and returns it
 * as a record, and format_layout_failure words such a record.
 */
#include "app/pipeline/document_status.hpp"

#include <algorithm>
#include <typeinfo>

#include "app/app_state.hpp"
#include "app/log_message.hpp"
#include "util/format_placeholder.hpp"

namespace app {

// Two diagnostics are the same only if position, text, severity, kind and include origin all
// agree, so a message that moved by one line counts as new.
bool same_diagnostic(const diagram::parser::ParseError& a, const diagram::parser::ParseError& b) noexcept {
    return a.line == b.line && a.column == b.column && a.message == b.message && a.severity == b.severity &&
           a.end_line == b.end_line && a.kind == b.kind && a.from_include == b.from_include;
}

void set_document_diagnostics(AppState& app, std::vector<diagram::parser::ParseError>&& diagnostics) {
    for (diagram::parser::ParseError& diagnostic : diagnostics) {
        diagnostic.end_line = std::max(diagnostic.end_line, diagnostic.line);
    }
    app.document_status.diagnostics = std::move(diagnostics);
    app.document_status.pending_location.reset();
    ++app.status_counters.revision;
}

// Passing std::nullopt clears the failure. Clearing when none is held returns early and does not
// raise the revision.
void set_layout_failure(AppState& app, std::optional<LayoutFailure>&& failure) {
    if (app.document_status.layout_failure == failure) return;
    app.document_status.layout_failure = std::move(failure);
    ++app.status_counters.revision;
}

void set_layout_notices(AppState& app, std::vector<diagram::parser::ParseError>&& notices) {
    const std::vector<diagram::parser::ParseError>& old = app.document_status.layout_notices;
    // The form with four iterators compares the lengths too, so a list that only grew or shrank is
    // seen as changed.
    if (std::equal(old.begin(), old.end(), notices.begin(), notices.end(), same_diagnostic)) return;
    app.document_status.layout_notices = std::move(notices);
    ++app.status_counters.revision;
}

void reset_document_status(AppState& app) {
    app.document_status = DocumentStatus{};
    ++app.status_counters.revision;
}

// Only empty following empty is skipped; equal lists that are not empty still count as a change.
// Both counters rise, so a reader can follow the write losses alone or the status as a whole.
void set_write_loss_entries(AppState& app, std::vector<diagram::text::WriteNote>&& entries) {
    std::vector<diagram::text::WriteNote>& held = app.document_status.write_loss_entries;
    if (held.empty() && entries.empty()) return;
    held = std::move(entries);
    ++app.status_counters.write_loss_revision;
    ++app.status_counters.revision;
}

void AppState::set_pending_location(std::optional<PendingLocation>&& location) {
    std::optional<PendingLocation>& held = document_status.pending_location;
    if (location) {
        // Counted before the comparison, so asking for the same place twice is still noticeable
        // although the revision stays.
        ++document_status.location_requests;
        if (held == location) return;
        held = std::move(location);
        ++status_counters.revision;
    } else if (held) {
        held.reset();
        ++status_counters.revision;
    }
}

// The names go into the log and the failure text. A value outside the enumerators falls through
// the switch to "unknown".
std::string_view layout_stage_name(LayoutStage stage) noexcept {
    switch (stage) {
        case LayoutStage::engine_layout: return "engine-layout";
        case LayoutStage::layout_structure: return "layout-structure";
        case LayoutStage::c4_kernel: return "c4-kernel";
        case LayoutStage::edge_routing: return "edge-routing";
        case LayoutStage::override_apply: return "override-apply";
        case LayoutStage::sequence_layout: return "sequence-layout";
        case LayoutStage::region_composition: return "region-composition";
    }
    return "unknown";
}

// With context "layout" and stage engine_layout the text starts "layout failed (layout,
// engine-layout): ", and without the stage "layout failed (layout): ". What follows is the message
// argument, not the text stored in failure, so a caller can word it differently.
std::string format_layout_failure(const LayoutFailure& failure, std::string_view message, bool with_stage) {
    std::string text = "layout failed (" + failure.context;
    if (with_stage) {
        text += ", ";
        text += layout_stage_name(failure.stage);
    }
    text += "): ";
    text += message;
    return text;
}

// Returns true when path, view or engine differs from the last call, and remembers the new three.
// A caller can thus log once for each change instead of at each layout.
bool LayoutLogKey::update(std::string_view new_path, std::string_view new_view, std::string_view new_engine) {
    if (path == new_path && view == new_view && engine == new_engine) return false;
    path = new_path;
    view = new_view;
    engine = new_engine;
    return true;
}

// The record is returned whether or not error logging is on; only the log line depends on it.
// Through the reference, typeid gives the type actually thrown, not std::exception.
LayoutFailure log_layout_failure(std::string_view context, LayoutStage stage, const std::exception& error) {
    if (log_enabled(kLogError)) {
        const char* type = typeid(error).name();
        // Some C++ runtimes mark a type name with a leading '*', which is no part of the name.
        if (*type == '*') ++type;
        log_message(kLogError, util::format_placeholders("layout failed ({}, {}): {}: {}", context,
                                                         layout_stage_name(stage), type, error.what()));
    }
    return LayoutFailure{std::string(context), error.what(), stage};
}

}  // namespace app
