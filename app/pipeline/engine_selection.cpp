#include "app/pipeline/engine_selection.hpp"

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

// The settings' engine and override for the kind, with the request.
EngineChoice choice_for_kind(const LayoutSettings& settings, diagram::DiagramType kind,
                             const std::optional<diagram::LayoutEngineRequest>& request);

}  // namespace

EngineChoice resolve_engine_selection(layout::LayoutEngineKind by_type,
                                      std::optional<layout::LayoutEngineKind> override_kind,
                                      const std::optional<diagram::LayoutEngineRequest>& request) {
    EngineChoice choice;
    if (override_kind) {
        choice.kind = *override_kind;
        choice.source = EngineChoiceSource::override_setting;
    } else if (request) {
        choice.kind = static_cast<layout::LayoutEngineKind>(request->engine);
        choice.source = EngineChoiceSource::document;
        choice.reason = request->reason;
    } else {
        choice.kind = by_type;
    }
    return choice;
}

namespace pipeline {

EngineChoice engine_selection_for_view(const LayoutSettings& settings, const model::ResolvedView& view,
                                       diagram::DiagramType kind) {
    const std::vector<diagram::text::MermaidDirective> entries = diagram::header_entries_of(view);
    const std::optional<diagram::LayoutEngineRequest> request =
        diagram::requested_layout_engine(view.properties, entries, kind);
    EngineChoice choice = choice_for_kind(settings, kind, request);
    if (!request && reads_layout_option(kind)) {
        const std::optional<std::string> layout = diagram::lookup_front_matter_option(view.properties, entries, "layout");
        if (layout && !names_default_layout(*layout)) choice.unknown_layout = *layout;
    }
    return choice;
}

}  // namespace pipeline

namespace {

EngineChoice choice_for_kind(const LayoutSettings& settings, diagram::DiagramType kind,
                             const std::optional<diagram::LayoutEngineRequest>& request) {
    const auto index = static_cast<std::size_t>(kind);
    if (index >= LayoutSettings::kDiagramKinds) {
        return resolve_engine_selection(layout::LayoutEngineKind::dagre, std::nullopt, request);
    }
    return resolve_engine_selection(settings.engine_by_type[index], settings.engine_override[index], request);
}

}  // namespace

EngineChoice engine_choice_for_active_view(const AppState& app, diagram::DiagramType kind) {
    const model::CanonicalDocument* document = app.canonical.document ? &*app.canonical.document : nullptr;
    const model::View* view = document != nullptr ? document->find_view(app.canonical.active_view_id) : nullptr;
    if (view == nullptr && document != nullptr && !document->views().empty()) view = &document->views().front();
    if (view == nullptr) return choice_for_kind(app.layout_settings, kind, std::nullopt);
    const model::ResolvedView resolved = model::resolve_view(*document, view->id, model::ResolveScope{});
    return pipeline::engine_selection_for_view(app.layout_settings, resolved, kind);
}

void record_engine_choice(AppState& app, const EngineChoice& choice) {
    DocumentLayoutRequest recorded;
    recorded.path = app.active_document_path;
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
