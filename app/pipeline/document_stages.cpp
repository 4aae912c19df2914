#include "app/pipeline/document_stages.hpp"

#include <algorithm>
#include <chrono>
#include <exception>
#include <optional>

#include "app/pipeline/engine_provider.hpp"
#include "app/pipeline/engine_selection.hpp"
#include "app/pipeline/layout_notices.hpp"
#include "app/reading/read_text.hpp"
#include "app/settings/layout_env_overrides.hpp"
#include "app/views/gantt_build.hpp"
#include "diagram/layout/layout_config.hpp"
#include "diagram/layout/layout_overrides.hpp"
#include "layout/flowchart/initial_edge_router.hpp"
#include "layout/flowchart/layout_entries.hpp"
#include "layout/gantt/gantt_layout_entry.hpp"

namespace app {

namespace {

bool has_suffix_nocase(std::string_view path, std::string_view suffix) {
    if (path.size() < suffix.size()) return false;
    const std::string_view tail = path.substr(path.size() - suffix.size());
    return std::equal(tail.begin(), tail.end(), suffix.begin(), [](char a, char b) {
        return (a >= 'A' && a <= 'Z' ? static_cast<char>(a - 'A' + 'a') : a) == b;
    });
}

// Documents that this build reads but draws no diagram of.
bool is_text_document(std::string_view path) {
    return has_suffix_nocase(path, ".md") || has_suffix_nocase(path, ".markdown") ||
           has_suffix_nocase(path, ".yaml") || has_suffix_nocase(path, ".yml");
}

std::int64_t now_ms() {
    return std::chrono::duration_cast<std::chrono::milliseconds>(
               std::chrono::system_clock::now().time_since_epoch())
        .count();
}

bool is_flowchart_family(diagram::DiagramType kind) {
    return kind == diagram::DiagramType::Flowchart;
}

}  // namespace

void lay_out_flowchart(AppState& app, FlowchartState& state, const diagram::layout::LayoutOverrides& overrides,
                       const pipeline::BuildContext& context) {
    const EngineChoice choice = engine_choice_for_active_view(app, state.kind);
    record_engine_choice(app, choice);
    app.document_status.layout_diagnostics = engine_choice_notices(choice);
    pipeline::EngineRequest request;
    request.kind = choice.engine;
    // A document's own request goes to the bundled local server only: its
    // text must not send the diagram to a server the user did not choose.
    request.elk_url = choice.source == EngineChoiceSource::document ? bundled_elk_url().value_or(std::string())
                                                                    : context.elk_url;
    request.elk_timeout_ms = context.elk_timeout_ms;
    pipeline::IEngineProvider* provider = context.engine_provider;
    pipeline::EngineSelection selection;
    if (provider != nullptr) selection = provider->engine_for(request);
    if (selection.engine_ptr() == nullptr) {
        set_layout_failure(app, LayoutFailure{"engine", "no layout engine for the diagram", 0});
        return;
    }
    const diagram::layout::LayoutConfig config = pipeline::layout_config_for(context);
    diagram::layout::flowchart::FlowchartLayoutRequest layout_request;
    layout_request.graph = &state.graph;
    layout_request.config = &config;
    layout_request.overrides = &overrides;
    // Where the engine can route between placed nodes itself, its routes are
    // taken first; without one the layout routes in-house as always.
    const layout::IFixedPositionRouter* fixed_router = provider->fixed_position_router(request.kind);
    std::optional<diagram::layout::FixedPositionInitialEdgeRouter> initial_router;
    if (fixed_router != nullptr) layout_request.initial_router = &initial_router.emplace(fixed_router);
    state.layout = diagram::layout::flowchart::run_flowchart_layout(layout_request, *selection.engine_ptr());
    // The engine whose result was used, not the fallback pair's name.
    const layout::FallbackLayoutEngine* wrapper = selection.fallback_wrapper();
    app.layout_engine = std::string(wrapper != nullptr ? wrapper->active_name() : selection.engine_ptr()->name());
}

void lay_out_gantt(AppState& app, GanttState& state, const pipeline::BuildContext& context) {
    state.layout =
        diagram::layout::gantt::compute_gantt_layout(state.model, gantt_layout_config(context), context.timestamp);
    app.document_status.layout_diagnostics = state.layout.diagnostics;
}

TextReading read_document_into_model(AppState& app, const std::string& path) {
    ReadingOptions options;
    options.created_ms = now_ms();
    options.document_path = path;
    const diagram::parser::IncludeResolver reader = make_include_reader(app.reading_host);
    TextReading reading = read_and_adopt_text(app.document_text.text, path, options, app.rng, reader);

    app.document_status.kind = reading.kind;
    set_document_diagnostics(app, std::vector<diagram::parser::ParseError>(reading.diagnostics));
    if (reading.document) {
        app.canonical.document = std::move(reading.document);
        reading.document.reset();
        const std::vector<model::View>& views = app.canonical.document->views();
        app.canonical.active_view_id = views.empty() ? std::string() : views.front().id;
        app.canonical.has_model = true;
    }
    return reading;
}

void load_active_document(AppState& app, const std::string& path) {
    app.document_status = DocumentStatus{};
    app.canonical = CanonicalSlot{};
    app.diagram_state = std::monostate{};
    app.active_view_title.clear();
    if (is_text_document(path)) return;

    TextReading reading = read_document_into_model(app, path);
    if (reading.graph && is_flowchart_family(reading.kind)) {
        FlowchartFamilyState state;
        state.flowchart.kind = reading.kind;
        state.subtype = flowchart_subtype_of(reading.kind);
        state.flowchart.graph = std::move(reading.graph->graph);
        // The elements and relationships the reading made, so that the
        // first canvas edit finds them.
        model_bridge::DiagramImportSummary& made = reading.graph->summary;
        state.flowchart.node_elements = std::move(made.element_id_by_name);
        const std::vector<diagram::DiagramEdge>& edges = state.flowchart.graph.edges;
        for (std::size_t i = 0; i < edges.size() && i < made.relationship_id_by_edge.size(); ++i) {
            if (!made.relationship_id_by_edge[i].empty()) {
                state.flowchart.edge_index.link(edges[i].id, made.relationship_id_by_edge[i]);
            }
        }
        app.active_view_title = state.flowchart.graph.title;
        app.diagram_state = std::move(state);
    } else if (reading.gantt) {
        GanttState state;
        state.kind = reading.kind;
        state.model = std::move(reading.gantt->model);
        app.active_view_title = state.model.title;
        app.diagram_state = std::move(state);
    }
}

LayoutRestoreRecord restore_document_layout(AppState&, const std::string&) { return {}; }

bool save_manual_layout(AppState& app, const std::string& path) {
    return !app.manual_layout_writer || app.manual_layout_writer(path);
}

void layout_active_document(AppState& app, const LayoutRestoreRecord&) {
    set_layout_failure(app, std::nullopt);
    app.document_status.layout_diagnostics.clear();
    try {
        if (auto* flowchart = graph_state_part(app.diagram_state)) {
            lay_out_flowchart(app, *flowchart, diagram::layout::LayoutOverrides{},
                              pipeline::make_build_context(app, flowchart->kind));
        } else if (auto* gantt = std::get_if<GanttState>(&app.diagram_state)) {
            lay_out_gantt(app, *gantt, pipeline::make_build_context(app, gantt->kind));
        }
    } catch (const std::exception& error) {
        set_layout_failure(app, LayoutFailure{"layout", error.what(), 0});
    }
    refresh_layout_notices(app);
}

}  // namespace app
