#include "app/pipeline/layout_notices.hpp"

namespace app {

bool is_meaningful_engine_text(std::string_view engine_used) noexcept {
    return !engine_used.empty() && engine_used != "restored";
}

bool engine_honoured(layout::LayoutEngineKind requested, std::string_view engine_used) {
    return layout::engine_is_elk(requested) &&
           engine_used == layout::make_elk_engine_name(layout::engine_elk_algorithm(requested));
}

std::string elk_fallback_banner(layout::LayoutEngineKind requested, std::string_view engine_used) {
    if (!layout::engine_is_elk(requested) || !is_meaningful_engine_text(engine_used)) return {};
    if (engine_honoured(requested, engine_used)) return {};
    if (engine_used == "grid-band") return "ELK layout failed \xE2\x80\x94 grid-band fallback applied.";
    return "ELK layout unavailable. Using fallback layout.";
}

std::vector<diagram::parser::ParseError> engine_fallback_notices(std::string_view asker,
                                                                 layout::LayoutEngineKind requested,
                                                                 std::string_view request_text,
                                                                 std::string_view engine_used) {
    if (!is_meaningful_engine_text(engine_used)) return {};
    if (!layout::engine_is_elk(requested) || engine_honoured(requested, engine_used)) return {};
    std::string message(asker);
    message += " asks for ";
    message += layout::engine_display_name(requested);
    message += " (";
    message += request_text;
    message += "), but ELK failed or is unavailable; laid out with ";
    message += engine_used;
    return {diagram::parser::make_note_diagnostic(0, 0, std::move(message))};
}

std::vector<diagram::parser::ParseError> engine_request_notices(const std::optional<LayoutRequestRecord>& request,
                                                                std::string_view engine_used) {
    if (!request || request->origin == 2) return {};
    return engine_fallback_notices("the document", request->engine, request->text, engine_used);
}

void refresh_layout_notices(AppState& app) {
    // Region axis notes need the state diagrams' layout, which this build
    // does not draw yet: the diagram state has no state-diagram kind.
    std::vector<diagram::parser::ParseError> notices;
    const DocumentLayoutRequest& recorded = app.layout_request;
    if (recorded.present && recorded.path == app.active_path && app.elk.fallback_code == 0) {
        std::vector<diagram::parser::ParseError> engine = engine_request_notices(recorded.request, app.layout_engine);
        notices.insert(notices.end(), std::make_move_iterator(engine.begin()), std::make_move_iterator(engine.end()));
    }
    set_layout_notices(app, std::move(notices));
}

}  // namespace app
