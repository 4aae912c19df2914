#include "app/pipeline/engine_selection.hpp"

#include <utility>

#include "app/settings/engine_table.hpp"
#include "model/bridge/view_styling.hpp"
#include "model/fields/resolved_view.hpp"

namespace app {

namespace {

// The layout names that are the default engine's own.
bool names_default_layout(std::string_view layout) { return layout == "dagre"; }

bool reads_layout_option(diagram::DiagramType kind) {
    return kind == diagram::DiagramType::Flowchart || kind == diagram::DiagramType::Class ||
           kind == diagram::DiagramType::State || kind == diagram::DiagramType::Er;
}

// Activity statements in the legacy syntax, kept as they were written.
bool has_legacy_activity_links(const model::ResolvedView& view) {
    const std::string_view statements = view.property("plantuml_legacy_activity_statements");
    return !statements.empty() && statements != "false";
}

}  // namespace

EngineChoice resolve_engine_selection(layout::LayoutEngineKind by_type,
                                      std::optional<layout::LayoutEngineKind> override_kind,
                                      const std::optional<diagram::LayoutEngineRequest>& request) {
    EngineChoice choice;
    if (override_kind) {
        choice.kind = *override_kind;
        choice.source = EngineChoiceSource::override_setting;
    } else if (request) {
        choice.kind = request->engine;
        choice.source = EngineChoiceSource::document;
        choice.reason = request->reason;
    } else {
        choice.kind = by_type;
    }
    return choice;
}

EngineChoice engine_selection_for_view_kind(layout::LayoutEngineKind by_type,
                                            std::optional<layout::LayoutEngineKind> override_kind,
                                            const model::ResolvedView& view, diagram::DiagramType kind) {
    const std::vector<diagram::text::MermaidDirective> entries = diagram::header_entries_of(view);
    std::optional<diagram::LayoutEngineRequest> request;
    if (has_legacy_activity_links(view)) {
        request = diagram::LayoutEngineRequest{layout::LayoutEngineKind::graphviz, "legacy Activity links"};
    } else {
        request = diagram::requested_layout_engine(view.properties, entries, kind);
    }
    EngineChoice choice = resolve_engine_selection(by_type, override_kind, request);
    if (!request && reads_layout_option(kind)) {
        const std::optional<std::string> layout = diagram::lookup_front_matter_option(view.properties, entries, "layout");
        if (layout && !names_default_layout(*layout)) choice.unknown_layout = *layout;
    }
    return choice;
}

EngineChoice engine_choice_for_active_view(const AppState& app, diagram::DiagramType kind) {
    const LayoutSettings& settings = app.settings.layout;
    const auto index = static_cast<std::size_t>(kind);
    const layout::LayoutEngineKind by_type = effective_engine_for_kind(settings.engine_by_type, kind);
    const std::optional<layout::LayoutEngineKind> override_kind =
        index < LayoutSettings::kDiagramKinds ? settings.chosen_engine_by_type[index] : std::nullopt;
    const model::CanonicalDocument* document = app.canonical.document ? &*app.canonical.document : nullptr;
    const model::View* view = document != nullptr ? document->find_view(app.canonical.active_view_id) : nullptr;
    if (view == nullptr && document != nullptr && !document->views().empty()) view = &document->views().front();
    if (view == nullptr) return resolve_engine_selection(by_type, override_kind, std::nullopt);
    const model::ResolvedView resolved = model::resolve_view(*document, view->id, model::ResolveScope{});
    return engine_selection_for_view_kind(by_type, override_kind, resolved, kind);
}

std::optional<PendingEngineRequest> take_pending_engine_request(AppState& app) {
    return std::exchange(app.pending_engine_request, std::nullopt);
}

void record_engine_choice(AppState& app, const EngineChoice& choice) {
    DocumentLayoutRequest recorded;
    recorded.path = app.active_path;
    if (choice.source == EngineChoiceSource::document) {
        recorded.request = LayoutRequestRecord{0, choice.kind, choice.reason};
        recorded.present = true;
    }
    app.layout_request = std::move(recorded);
}

std::vector<diagram::parser::ParseError> engine_choice_notices(const EngineChoice& choice) {
    if (choice.unknown_layout.empty()) return {};
    std::string message = "unknown layout \"" + choice.unknown_layout + "\"; laid out with ";
    message += layout::engine_display_name(choice.kind);
    return {diagram::parser::make_note_diagnostic(0, 0, std::move(message))};
}

}  // namespace app
