/*
 * Decides whether something in the active document stands in the way of an edit, and where to send
 * the user to look at it. The inputs are gathered from the diagnostics, the rebuild and YAML flags
 * and a scan for include directives, then reduced to at most one location. Edit checks store that
 * location and refresh the status line. The flush functions at the end carry out a pending rebuild
 * on request, on a click or on a key press.
 */
#include "app/pipeline/status_location.hpp"

#include "app/pipeline/document_rebuild.hpp"
#include "app/pipeline/status_line.hpp"
#include "diagram/text/diagram_kind.hpp"
#include "diagram/parser/line_index.hpp"
#include "diagram/parser/mermaid_include.hpp"
#include "diagram/plantuml/include_syntax.hpp"
#include "ui2/runtime/ui_system_input.hpp"

namespace app {

namespace {

using diagram::parser::ParseError;
using diagram::parser::ParseErrorKind;
using diagram::parser::Severity;

// Only the path is folded to lower case, and only for ASCII letters, so the suffix must be passed
// in lower case. "README.MD" matches ".md", but no path with letters matches ".MD".
bool ends_with_nocase(std::string_view path, std::string_view suffix) {
    if (path.size() < suffix.size()) return false;
    for (std::size_t i = 0; i < suffix.size(); ++i) {
        char c = path[path.size() - suffix.size() + i];
        if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
        if (c != suffix[i]) return false;
    }
    return true;
}

// The view the status describes: the active canonical view, or null.
const model::View* active_view(const AppState& app) {
    if (!app.canonical.has_model || !app.canonical.document) return nullptr;
    return app.canonical.document->find_view(app.canonical.active_view_id);
}

bool scope_applies(const AppState& app, StatusScope scope) {
    // Markdown documents are not shown by this build's own view yet.
    if (scope == StatusScope::markdown) return false;
    // Even for diagrams there has to be an active view; collect_status_inputs relies on this when
    // it dereferences the view.
    return active_view(app) != nullptr;
}

// Where a diagnostic sends the user, if anywhere.
std::optional<LocationCode> location_code_of(const ParseError& diagnostic, bool unrecognised_tolerated) {
    // The order matters: an error counts even when it comes from an include, while milder
    // diagnostics from an include are dropped two lines below, before their kind is looked at.
    if (diagnostic.severity == Severity::Error) return LocationCode::problem;
    if (diagnostic.kind == ParseErrorKind::IncludedContent) return LocationCode::included_content;
    if (diagnostic.from_include == 1) return std::nullopt;
    switch (diagnostic.kind) {
        case ParseErrorKind::Unrewritable: return LocationCode::unrewritable;
        case ParseErrorKind::PartiallyRead:
        case ParseErrorKind::SwallowedBlock:
        case ParseErrorKind::StrayDelimiter: return LocationCode::problem;
        case ParseErrorKind::Unrecognised:
            // Unrecognised content sends the user to a location only when the document kind does
            // not tolerate it.
            if (!unrecognised_tolerated) return LocationCode::problem;
            return std::nullopt;
        default: return std::nullopt;
    }
}

void refresh_status_after_location(AppState& app) {
    if (app.canonical.has_model && app.canonical.document && !app.canonical.active_view_id.empty()) {
        // The view is resolved again here so that the fallback counts in the summary match the
        // current document.
        const model::ResolvedView view =
            model::resolve_view(*app.canonical.document, app.canonical.active_view_id, model::ResolveScope{});
        build_canonical_summary(app, app.canonical.active_view_id, view);
    } else {
        set_diagram_summary_status(app, current_diagram_kind(app), {});
    }
}

bool previewing_history(const AppState&) {
    // Local history previews are not offered by this build yet.
    return false;
}

}  // namespace

DocumentStatusInputs status_inputs_for(std::span<const ParseError> diagnostics, const DocumentKindInfo& info,
                                       std::string_view text) {
    DocumentStatusInputs inputs;
    inputs.diagnostics = diagnostics;
    inputs.unrecognised_tolerated = unrecognised_tolerated(info);
    // For these documents the include scan is skipped, and the include fields keep their initial
    // values.
    if (inputs.unrecognised_tolerated || info.source == DocumentFormat::Markdown) return inputs;
    const diagram::parser::IncludeSyntax& syntax = info.dialect == diagram::text::Dialect::plantuml
                                                       ? diagram::parser::plantuml::include_handlers()
                                                       : diagram::parser::mermaid::include_handlers();
    const diagram::parser::LineIndex lines(text);
    for (std::size_t n = 1; n <= lines.start_count(); ++n) {
        if (syntax.has_directive(lines.line(n))) {
            // Lines are counted from 1 and the scan stops at the first directive, so one on the
            // third line gives 3 even if more follow.
            inputs.include_line = static_cast<std::int32_t>(n);
            inputs.has_include = true;
            break;
        }
    }
    return inputs;
}

DocumentStatusInputs collect_status_inputs(const AppState& app, StatusScope scope) {
    DocumentStatusInputs inputs;
    if (scope == StatusScope::diagram && scope_applies(app, scope)) {
        DocumentKindInfo info;
        info.view_kind = active_view(app)->type;
        info.dialect = dialect_for_path(app.active_path);
        inputs = status_inputs_for(app.document_status.diagnostics, info, app.document_text.text);
    }
    // The assignment in the block above replaces the whole struct, so these fields must be filled
    // in after it. They are also set when the scope does not apply.
    inputs.diagnostics = app.document_status.diagnostics;
    inputs.rebuild_pending = app.document_text.rebuild_pending;
    inputs.yaml_unreadable = app.document_status.yaml_unreadable;
    return inputs;
}

std::optional<PendingLocation> status_location_from(const DocumentStatusInputs& inputs) {
    if (inputs.rebuild_pending) return PendingLocation{LocationCode::rebuild_pending, 0, {}, {}, {}};
    if (inputs.yaml_unreadable) return PendingLocation{LocationCode::yaml_unreadable, 0, {}, {}, {}};
    std::optional<PendingLocation> best;
    for (const ParseError& diagnostic : inputs.diagnostics) {
        const std::optional<LocationCode> code = location_code_of(diagnostic, inputs.unrecognised_tolerated);
        if (!code) continue;
        if (!best || diagnostic.line < best->line) best = PendingLocation{*code, diagnostic.line, {}, {}, {}};
    }
    if (best) return best;
    if (inputs.has_include) return PendingLocation{LocationCode::included_content, inputs.include_line, {}, {}, {}};
    return std::nullopt;
}

// Returns true when a location was found and stored, which check_edit_blocked takes as a reason to
// block the edit. It rebuilds no document; it only sets the location and updates the status text.
bool rebuild_active_document_view(AppState& app, StatusScope scope) {
    if (!scope_applies(app, scope)) return false;
    std::optional<PendingLocation> location = status_location_from(collect_status_inputs(app, scope));
    if (!location) return false;
    app.set_pending_location(std::move(location));
    refresh_status_after_location(app);
    return true;
}

// Asks the same question as rebuild_active_document_view without changing the app, so it suits a
// plain check.
bool document_has_pending_location(const AppState& app, StatusScope scope) {
    if (!scope_applies(app, scope)) return false;
    return status_location_from(collect_status_inputs(app, scope)).has_value();
}

bool document_mutation_busy(const AppState& app) noexcept { return app.document_mutation_in_progress; }

bool active_document_is_markdown(const AppState& app) noexcept {
    return ends_with_nocase(app.active_path, ".md");
}

// True means the edit must not go ahead. A running document operation blocks every kind of
// document, and Markdown passes after that without a look at its diagnostics.
bool check_edit_blocked(AppState& app) {
    if (document_mutation_busy(app)) {
        set_status_text(app, "A document operation is still completing");
        return true;
    }
    if (active_document_is_markdown(app)) return false;
    return rebuild_active_document_view(app, StatusScope::diagram);
}

void flush_pending_rebuild(AppState& app, ui2::UIContext* ui) {
    if (!app.document_text.rebuild_pending) return;
    UiStatusSink sink(app.document_ui.status_text.get());
    rebuild_document(app, ui, sink, previewing_history(app) ? RebuildMode::history_preview : RebuildMode::source_edit);
    // The flag is lowered after the rebuild call, so it stays raised if the rebuild throws before
    // it returns. Until it is lowered, status_location_from reports the pending rebuild ahead of
    // everything else.
    app.document_text.rebuild_pending = false;
}

void flush_pending_rebuild_on_click(AppState& app, ui2::UIContext* ui, const ui2::input::IUIInputSource& input) {
    // Only a press of mouse button 0 triggers the rebuild.
    if (app.document_text.rebuild_pending && input.mouse_pressed(0)) flush_pending_rebuild(app, ui);
}

void flush_pending_rebuild_on_key(AppState& app, ui2::UIContext* ui, const ui2::input::IUIInputSource& input,
                                  bool suppress) {
    if (!app.document_text.rebuild_pending || suppress) return;
    // Key codes 1 to 511 are tested, and the first pressed one triggers a single rebuild however
    // many keys are down.
    for (std::uint16_t key = 1; key < 512; ++key) {
        if (input.key_pressed(key)) {
            flush_pending_rebuild(app, ui);
            return;
        }
    }
}

}  // namespace app
