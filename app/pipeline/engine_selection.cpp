/*
 * Chooses the layout engine for a view out of three sources: the user's override for the diagram
 * type, a request in the document and the general setting. engine_choice_for_active_view gathers
 * these from AppState and resolve_layout_engine ranks them. record_engine_choice then stores the
 * result for the active path, and engine_choice_notices turns an unknown layout name into a
 * message for the user.
 */
#include "app/pipeline/engine_selection.hpp"

#include <utility>

#include "app/settings/engine_table.hpp"
#include "diagram/plantuml/legacy_activity.hpp"
#include "layout/engines/diagram_type_layout_table.hpp"
#include "model/bridge/view_styling.hpp"
#include "model/fields/resolved_view.hpp"

namespace app {

namespace {

// The layout names that are the default engine's own.
bool names_default_layout(std::string_view layout) { return layout == "dagre"; }

// For these four types alone an unknown layout name is reported.
bool reads_layout_option(diagram::DiagramType kind) {
    return kind == diagram::DiagramType::Flowchart || kind == diagram::DiagramType::Class ||
           kind == diagram::DiagramType::State || kind == diagram::DiagramType::Er;
}

// Activity statements in the legacy syntax, kept as they were written.
bool has_legacy_activity_links(const model::ResolvedView& view) {
    // The property may hold the text "false", which counts the same as having no statements.
    const std::string_view statements = view.property(diagram::parser::plantuml::kLegacyActivityStatementsKey);
    return !statements.empty() && statements != "false";
}

}  // namespace

// The override comes first, then the document's request, then the setting. The first two are
// skipped if the diagram type does not allow their engine, so a forbidden override still lets an
// allowed request through. The setting is taken without that check.
EngineChoice resolve_layout_engine(layout::LayoutEngineKind setting,
                                   std::optional<layout::LayoutEngineKind> override_kind,
                                   std::optional<diagram::LayoutEngineRequest> request, diagram::DiagramType kind) {
    EngineChoice choice;
    if (override_kind && layout::engine_allowed_for_type(kind, *override_kind)) {
        choice.engine = *override_kind;
        choice.source = EngineChoiceSource::override_setting;
    } else if (request && layout::engine_allowed_for_type(kind, request->engine)) {
        choice.engine = request->engine;
        choice.source = EngineChoiceSource::document;
        choice.setting_engine = setting;
        // Lets a caller tell the user that the document, not the setting, decided. It is filled in
        // only when the request won.
        choice.request_differs_from_setting = setting != request->engine;
    } else {
        choice.engine = setting;
    }
    // Kept even when the override won or the engine was not allowed, so the document's wish can
    // still be shown.
    if (request) choice.requested_name = std::move(request->reason);
    return choice;
}

// The name "restored" marks something other than a request by the document, so it is left out
// along with the empty name.
bool is_engine_request_name(std::string_view name) { return !name.empty() && name != "restored"; }

// Only ELK engines are checked against the name, which must be the one built from their algorithm.
// For other engines any name passes.
bool engine_matches_request_name(layout::LayoutEngineKind engine, std::string_view name) {
    if (!layout::engine_is_elk(engine)) return true;
    return name == layout::make_elk_engine_name(layout::engine_elk_algorithm(engine));
}

EngineChoice engine_selection_for_view_kind(layout::LayoutEngineKind by_type,
                                            std::optional<layout::LayoutEngineKind> override_kind,
                                            const model::ResolvedView& view, diagram::DiagramType kind) {
    const std::vector<diagram::text::MermaidDirective> entries = diagram::header_entries_of(view);
    std::optional<diagram::LayoutEngineRequest> request;
    if (has_legacy_activity_links(view)) {
        // Legacy links take precedence over a layout named in the document, which is then not even
        // read.
        request = diagram::LayoutEngineRequest{layout::LayoutEngineKind::graphviz, "legacy Activity links"};
    } else {
        request = diagram::requested_layout_engine(view.properties, entries, kind);
    }
    EngineChoice choice = resolve_layout_engine(by_type, override_kind, request, kind);
    if (!request && reads_layout_option(kind)) {
        const std::optional<std::string> layout = diagram::lookup_front_matter_option(view.properties, entries, "layout");
        // Reached only if the name led to no engine. For a flowchart, "dagre" stays silent because
        // it is the default anyway, while a name such as "foo" is kept for the notice.
        if (layout && !names_default_layout(*layout)) choice.unknown_layout = *layout;
    }
    return choice;
}

EngineChoice engine_choice_for_active_view(const AppState& app, diagram::DiagramType kind) {
    const LayoutSettings& settings = app.settings.layout;
    const auto index = static_cast<std::size_t>(kind);
    const layout::LayoutEngineKind by_type = effective_engine_for_kind(settings.engine_by_type, kind);
    // The index is checked because a diagram type beyond the table would read past its end; such a
    // type simply has no override.
    const std::optional<layout::LayoutEngineKind> override_kind =
        index < LayoutSettings::kDiagramKinds ? settings.chosen_engine_by_type[index] : std::nullopt;
    const model::CanonicalDocument* document = app.canonical.document ? &*app.canonical.document : nullptr;
    const model::View* view = document != nullptr ? document->find_view(app.canonical.active_view_id) : nullptr;
    // An active id that finds no view falls back to the first view of the document.
    if (view == nullptr && document != nullptr && !document->views().empty()) view = &document->views().front();
    // Without any view there is no document request, and override and setting decide alone.
    if (view == nullptr) return resolve_layout_engine(by_type, override_kind, std::nullopt, kind);
    const model::ResolvedView resolved = model::resolve_view(*document, view->id, model::ResolveScope{});
    return engine_selection_for_view_kind(by_type, override_kind, resolved, kind);
}

// Leaves the slot empty, so a request is handed out once and a second call gets nothing.
std::optional<PendingEngineRequest> take_pending_engine_request(AppState& app) {
    return std::exchange(app.pending_engine_request, std::nullopt);
}

// Replaces the whole earlier record. When the document did not decide, the request is stored with
// the path only, so a request from the last document does not linger.
void record_engine_choice(AppState& app, const EngineChoice& choice) {
    DocumentLayoutRequest recorded;
    recorded.path = app.active_path;
    if (choice.source == EngineChoiceSource::document) {
        recorded.request = LayoutRequestRecord{0, choice.engine, choice.requested_name.value_or(std::string())};
        recorded.present = true;
    }
    app.layout_request = std::move(recorded);
    app.engine_record = DocumentEngineRecord{app.active_path, choice, choice.engine, true};
}

// Gives an empty list unless the layout name was unknown. The message names the engine used
// instead, so it must be made from the final choice.
std::vector<diagram::parser::ParseError> engine_choice_notices(const EngineChoice& choice) {
    std::vector<diagram::parser::ParseError> notices;
    if (!choice.unknown_layout.empty()) {
        std::string message = "unknown layout \"" + choice.unknown_layout + "\"; laid out with ";
        message += layout::engine_display_name(choice.engine);
        notices.push_back(diagram::parser::make_note_diagnostic(0, 0, std::move(message)));
    }
    return notices;
}

}  // namespace app
