#include "app/pipeline/layout_notices.hpp"

#include <algorithm>
#include <cstdint>
#include <utility>

#include "app/printing/canonical_print.hpp"
#include "diagram/plantuml/state_grammar.hpp"
#include "diagram/statediag/state_reader.hpp"
#include "diagram/text/diagram_kind.hpp"
#include "layout/routing/region_order.hpp"

namespace app {

// An empty name and "restored" do not tell which engine ran, so neither can count as evidence of a
// fallback.
bool is_meaningful_engine_text(std::string_view engine_used) noexcept {
    return !engine_used.empty() && engine_used != "restored";
}

// Compares against the exact name built from the requested algorithm, so a run with another ELK
// algorithm is not honoured either. A request for a non-ELK engine gives false, which is why
// callers test engine_is_elk separately before reporting a fallback.
bool engine_honoured(layout::LayoutEngineKind requested, std::string_view engine_used) {
    return layout::engine_is_elk(requested) &&
           engine_used == layout::make_elk_engine_name(layout::engine_elk_algorithm(requested));
}

std::string elk_fallback_banner(layout::LayoutEngineKind requested, std::string_view engine_used) {
    if (!layout::engine_is_elk(requested) || !is_meaningful_engine_text(engine_used)) return {};
    // An honoured request returns an empty banner, the same result as for a request that was not
    // for ELK.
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
    // With the asker "the document" and the engine "grid-band", the message starts with "the
    // document asks for" and ends with "laid out with grid-band".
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
    // Requests whose origin is 2 are left out, as is a document with no request.
    if (!request || request->origin == 2) return {};
    return engine_fallback_notices("the document", request->engine, request->text, engine_used);
}

std::vector<diagram::parser::ParseError> region_axis_notices(const StateDiagramState& state,
                                                             const std::unordered_map<std::string, int>& lines) {
    std::vector<diagram::parser::ParseError> notices;
    const std::vector<std::size_t> scopes =
        diagram::layout::statediag::scopes_with_unsupported_region_axis(state.model, state.engine_kind);
    if (scopes.empty()) return notices;
    const std::string_view engine = layout::engine_display_name(state.engine_kind);
    notices.reserve(scopes.size());
    for (const std::size_t index : scopes) {
        // Each scope is an index into the model's composites, so the indexes must come from this
        // same model.
        const std::string& name = state.model.composites[index].id;
        const auto line = lines.find(name);
        std::string message = "region axis of '" + name + "' is not supported by engine ";
        message += engine;
        message += "; regions keep the engine's placement";
        notices.push_back(
            diagram::parser::make_note_diagnostic(line == lines.end() ? 0 : line->second, 0, std::move(message)));
    }
    return notices;
}

std::vector<diagram::parser::ParseError> collect_region_axis_notices(
    const DiagramState& state, const std::unordered_map<std::string, int>& lines) {
    const auto* states = std::get_if<StateDiagramState>(&state);
    return states != nullptr ? region_axis_notices(*states, lines) : std::vector<diagram::parser::ParseError>{};
}

// Maps each state or composite id to the earliest line it appears on, counted from 1. Dialect 1
// selects the PlantUML reader and other values the Mermaid-style state reader. Empty text gives an
// empty map without parsing.
std::unordered_map<std::string, int> state_declaration_lines(std::string_view text, int dialect) {
    std::unordered_map<std::string, int> lines;
    if (text.empty()) return lines;
    const diagram::statediag::StateDiagramModel model =
        dialect == 1 ? diagram::parser::plantuml::state_grammar::parse_state_diagram(text)
                     : diagram::parser::statediag::parse_state_diagram(text, 0, "");
    // The reader keeps the line each state was first met on, and the line
    // each composite block opened on; the earliest of them wins.
    std::vector<std::pair<int, const std::string*>> found;
    found.reserve(model.state_line_ids.size() + model.composites.size());
    for (const auto& [line, id] : model.state_line_ids) found.emplace_back(line + 1, &id);
    for (const diagram::statediag::CompositeInfo& composite : model.composites) {
        if (composite.line > 0) found.emplace_back(composite.line, &composite.id);
    }
    std::sort(found.begin(), found.end(), [](const auto& a, const auto& b) { return a.first < b.first; });
    for (const auto& [line, id] : found) {
        // try_emplace ignores an id that is already present, so the ascending sort above is what
        // makes the earliest line win.
        if (line >= 1) lines.try_emplace(*id, line);
    }
    return lines;
}

void refresh_layout_notices(AppState& app) {
    std::vector<diagram::parser::ParseError> notices;
    if (const auto* states = std::get_if<StateDiagramState>(&app.diagram_state)) {
        std::unordered_map<std::string, int> lines;
        // The text is read only when some region needs a note.
        if (!diagram::layout::statediag::scopes_with_unsupported_region_axis(states->model, states->engine_kind)
                 .empty() &&
            !is_yaml_path(app.active_path)) {
            const diagram::text::Dialect dialect = dialect_for_path(app.active_path);
            lines = state_declaration_lines(app.document_text.text, static_cast<int>(dialect));
        }
        notices = region_axis_notices(*states, lines);
    }
    const DocumentLayoutRequest& recorded = app.layout_request;
    // The recorded request counts only for the document it was recorded for; after a switch to
    // another path it must not produce notes there. A nonzero fallback code also suppresses the
    // engine note.
    if (recorded.present && recorded.path == app.active_path && app.elk.fallback_code == 0) {
        std::vector<diagram::parser::ParseError> engine = engine_request_notices(recorded.request, app.layout_engine);
        notices.insert(notices.end(), std::make_move_iterator(engine.begin()), std::make_move_iterator(engine.end()));
    }
    // The list is handed over even when it is empty, so notes from an earlier layout do not depend
    // on new ones to be replaced.
    set_layout_notices(app, std::move(notices));
}

}  // namespace app
