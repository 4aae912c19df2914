/*
 * Takes a document from its text to a laid out diagram. load_active_document clears what the
 * previous document left and reads the new text into the canonical model or, for a gantt chart
 * without one, into a GanttState. layout_active_document then lays out whichever of the two is
 * there, and restore_document_layout tells it beforehand whether the stored geometry covers the
 * whole view. The steps hand their results on through AppState, so loading has to come first and
 * layout last. A layout that throws a std::exception ends as an empty diagram state with a
 * recorded failure.
 */
#include "app/pipeline/document_stages.hpp"

#include <algorithm>
#include <chrono>
#include <exception>
#include <optional>

#include "app/pipeline/document_rebuild.hpp"
#include "app/pipeline/engine_selection.hpp"
#include "app/pipeline/layout_notices.hpp"
#include "app/pipeline/status_line.hpp"
#include "app/pipeline/view_navigation.hpp"
#include "app/reading/read_text.hpp"
#include "app/rebuild/active_diagram_state.hpp"
#include "app/rebuild/view_capture.hpp"
#include "app/settings/layout_env_overrides.hpp"
#include "app/views/gantt_build.hpp"
#include "app/views/layout_reset.hpp"
#include "diagram/layout/layout_config.hpp"
#include "layout/gantt/gantt_layout_entry.hpp"
#include "model/fields/resolved_view.hpp"

namespace app {

namespace {

// Only path is folded to lower case, so suffix must be given in lower case: "NOTES.MD" ends with
// ".md", but ".MD" as the suffix would match nothing. The folding covers A to Z and does not
// depend on the locale.
bool has_suffix_nocase(std::string_view path, std::string_view suffix) {
    // Without this check the unsigned subtraction below would wrap for a short path, and substr
    // would throw std::out_of_range.
    if (path.size() < suffix.size()) return false;
    const std::string_view tail = path.substr(path.size() - suffix.size());
    return std::equal(tail.begin(), tail.end(), suffix.begin(), [](char a, char b) {
        return (a >= 'A' && a <= 'Z' ? static_cast<char>(a - 'A' + 'a') : a) == b;
    });
}

// Documents that are shown as documents, not as a diagram.
bool is_markdown_document(std::string_view path) {
    return has_suffix_nocase(path, ".md") || has_suffix_nocase(path, ".markdown");
}

bool is_canonical_yaml_path(std::string_view path) {
    return has_suffix_nocase(path, ".yaml") || has_suffix_nocase(path, ".yml");
}

std::int64_t now_ms() {
    return std::chrono::duration_cast<std::chrono::milliseconds>(
               std::chrono::system_clock::now().time_since_epoch())
        .count();
}

// The build context of the view's layout: the engine its choice gives,
// recorded with its notices.
pipeline::BuildContext view_build_context(AppState& app, diagram::DiagramType kind) {
    const EngineChoice choice = engine_choice_for_active_view(app, kind);
    // Recorded before the layout runs, so app tells which engine was chosen even when that layout
    // fails.
    record_engine_choice(app, choice);
    app.document_status.layout_diagnostics = engine_choice_notices(choice);
    pipeline::BuildContext context = pipeline::make_build_context(app, kind);
    // The choice made for this view decides, whatever engine kind the new context came with.
    context.engine_kind = choice.engine;
    // A document's own request goes to the bundled local server only: its
    // text must not send the diagram to a server the user did not choose.
    if (choice.source == EngineChoiceSource::document) context.elk_url = bundled_elk_url().value_or(std::string());
    return context;
}

// A stored layout that places every element and routes every relationship
// leaves nothing to lay out.
bool stores_whole_layout(const model::ResolvedView& view) {
    // A view without elements counts as not stored and goes through the normal layout.
    if (view.layout == nullptr || view.elements.empty()) return false;
    for (const model::Element* element : view.elements) {
        if (element == nullptr) continue;
        const auto entry = view.layout->nodes.find(element->id);
        // There is no partial restore: one element with a position but no size makes the answer
        // false for the whole view.
        if (entry == view.layout->nodes.end() || !entry->second.has_position || !entry->second.has_size ||
            !model::is_valid_node_geometry(entry->second)) {
            return false;
        }
    }
    for (const model::Relationship* relationship : view.relationships) {
        if (relationship == nullptr) continue;
        const auto entry = view.layout->edges.find(relationship->id);
        if (entry == view.layout->edges.end() || !model::is_valid_edge_route(entry->second)) return false;
    }
    return true;
}

// The active view of the canonical model laid out anew.
void relayout_canonical_view(AppState& app, ViewRebuildMode mode, const DiagramState* previous) {
    const model::CanonicalDocument& document = *app.canonical.document;
    const std::string view_id = active_view_id(app);
    const model::View* view = document.find_view(view_id);
    // An id that finds no view empties the drawing and the title, and is not reported as a layout
    // failure.
    if (view == nullptr) {
        app.diagram_state = std::monostate{};
        app.active_view_title.clear();
        return;
    }
    const model::ResolvedView resolved = model::resolve_view(document, view_id, model::ResolveScope{});
    pipeline::BuildContext context = view_build_context(app, diagram_kind_of_block(resolved));
    context.route_pass = mode == ViewRebuildMode::restore;
    const diagram::layout::LayoutConfig config = pipeline::layout_config_for(context);
    RelayoutOutcome outcome;
    // Built beside app.diagram_state and moved in only after the failure check, so previous stays
    // readable during the build even if it points at that state.
    DiagramState built = build_active_diagram_state(document, view_id, config, mode, context, previous, &outcome,
                                                    model::ResolveScope{});
    app.active_view_title = view_title(document, resolved);
    // An empty name means that no engine ran, and the last name then stays. The banner further
    // down is made from this value, so it must be set first.
    if (!outcome.active_engine.empty()) app.layout_engine = outcome.active_engine;
    // A failure reported through outcome returns here, before the effective engine, the banner and
    // the captured layout are touched.
    if (outcome.failure) {
        set_layout_failure(app, std::move(outcome.failure));
        app.diagram_state = std::monostate{};
        return;
    }
    if (outcome.effective_engine_known) set_active_layout_engine(app, outcome.effective_engine);
    app.diagram_state = std::move(built);
    // A geometry update keeps the banner of the last layout. It keeps what
    // the last layout captured too, unless it had no drawing to update and
    // ran the engine over the whole view.
    const bool geometry_only = mode == ViewRebuildMode::geometry_only;
    if (!geometry_only) app.layout_notice = elk_fallback_banner(context.engine_kind, app.layout_engine);
    if (!geometry_only || !outcome.active_engine.empty()) {
        capture_view_layout(*app.canonical.document, view_id, app.diagram_state);
    }
}

}  // namespace

// Uses state.model as input and overwrites state.layout. The diagnostics of the new layout replace
// those of the last one, so nothing piles up over repeated layouts.
void lay_out_gantt(AppState& app, GanttState& state, const pipeline::BuildContext& context) {
    state.layout =
        diagram::layout::gantt::compute_gantt_layout(state.model, gantt_layout_config(context), context.timestamp);
    app.document_status.layout_diagnostics = state.layout.diagnostics;
}

// The text comes from app.document_text; path goes along with it and is not opened here. Kind and
// diagnostics are recorded even when no model came out. The caller gets the reading back without
// its document, which app.canonical then owns.
TextReading read_document_into_model(AppState& app, const std::string& path) {
    ReadingOptions options;
    options.created_ms = now_ms();
    options.document_path = path;
    const diagram::parser::IncludeResolver reader = make_include_reader(app.reading_host);
    TextReading reading = read_and_adopt_text(app.document_text.text, path, options, app.rng, reader);

    app.document_status.kind = reading.kind;
    // A copy is handed over, because the setter takes its argument by move and the returned
    // reading should keep its own diagnostics.
    set_document_diagnostics(app, std::vector<diagram::parser::ParseError>(reading.diagnostics));
    if (reading.document) {
        app.canonical.document = std::move(reading.document);
        // A moved-from optional still holds a value, so without the reset the caller would see a
        // document that has been emptied.
        reading.document.reset();
        const std::vector<model::View>& views = app.canonical.document->views();
        // The first view becomes the active one; a model without views gets an empty id.
        app.canonical.active_view_id = views.empty() ? std::string() : views.front().id;
        app.canonical.has_model = true;
    }
    return reading;
}

// The resets come before the path is looked at, so a markdown document, which returns early, keeps
// no model, title or drawing of the document before it.
void load_active_document(AppState& app, const std::string& path) {
    app.document_status = DocumentStatus{};
    app.canonical = CanonicalSlot{};
    app.diagram_state = std::monostate{};
    app.active_view_title.clear();
    if (is_markdown_document(path)) return;
    if (is_canonical_yaml_path(path)) {
        app.document_status.yaml_unreadable = !reload_canonical_from_text(app);
        return;
    }
    // Diagrams with a canonical model are laid out from it; a gantt chart
    // from its own model.
    TextReading reading = read_document_into_model(app, path);
    // The gantt state is filled with the model only; its layout is computed later, in
    // layout_active_document.
    if (reading.gantt && !app.canonical.has_model) {
        GanttState state;
        state.kind = reading.kind;
        state.model = std::move(reading.gantt->model);
        app.active_view_title = state.model.title;
        app.diagram_state = std::move(state);
    }
}

// Changes nothing in app and only reports whether the stored geometry covers the active view.
// Without a model or a matching view the record is a default one.
LayoutRestoreRecord restore_document_layout(AppState& app, const std::string&) {
    if (!app.canonical.has_model || !app.canonical.document) return {};
    const std::string view_id = active_view_id(app);
    if (app.canonical.document->find_view(view_id) == nullptr) return {};
    const model::ResolvedView resolved = model::resolve_view(*app.canonical.document, view_id, model::ResolveScope{});
    return LayoutRestoreRecord{stores_whole_layout(resolved)};
}

// With no writer installed there is nothing to write, and that counts as success.
bool save_manual_layout(AppState& app, const std::string& path) {
    return !app.manual_layout_writer || app.manual_layout_writer(path);
}

// The old failure and diagnostics are cleared first, so whatever stands there afterwards belongs
// to this run. With neither a canonical model nor a gantt state nothing is laid out, but the
// notices are still refreshed.
void layout_active_document(AppState& app, const LayoutRestoreRecord& restore, const DiagramState* previous,
                            ViewRebuildMode mode) {
    set_layout_failure(app, std::nullopt);
    app.document_status.layout_diagnostics.clear();
    try {
        if (app.canonical.has_model && app.canonical.document) {
            // A complete stored layout overrides the mode the caller asked for, geometry_only
            // included.
            relayout_canonical_view(app, restore.restored ? ViewRebuildMode::restore : mode, previous);
        } else if (auto* gantt = std::get_if<GanttState>(&app.diagram_state)) {
            lay_out_gantt(app, *gantt, pipeline::make_build_context(app, gantt->kind));
        }
    } catch (const std::exception& error) {
        // The drawing is dropped along with recording the failure, so a half updated state is not
        // left on show.
        set_layout_failure(app, log_layout_failure("layout", LayoutStage::engine_layout, error));
        app.diagram_state = std::monostate{};
    }
    refresh_layout_notices(app);
}

}  // namespace app
