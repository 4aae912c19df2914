/*
 * Builds a debug report on the active diagram's layout and keeps it in app.layout_debug_report. A
 * refresh chooses the builder by the type that app.diagram_state holds, and the builders all end
 * in layout_debug_report_of, which joins graph, layout and layers. In live mode the report stays
 * until the next refresh; otherwise printing builds one on demand and drops it afterwards.
 */
#include "app/rebuild/debug_dumps.hpp"

#include <string>
#include <string_view>
#include <type_traits>
#include <variant>

#include "app/canvas/active_state.hpp"
#include "app/rebuild/state_access.hpp"
#include "layout/pipeline/layout_debug_report.hpp"

namespace app {

namespace {

namespace dl = diagram::layout;

// The layers a layered engine left; nodes without one report -1.
dl::NodeLayerMap node_layers(const dl::LayoutResult& layout) {
    dl::NodeLayerMap layers;
    // A layout without layer data gives an empty map, not an error.
    if (!layout.layered) return layers;
    layers.reserve(layout.layered->node_ranks.size());
    for (const auto& [id, entry] : layout.layered->node_ranks) layers.emplace(id, entry.rank);
    return layers;
}

// Only a graph that has been indexed was laid out.
template <class State>
std::optional<dl::LayoutDebugReport> indexed_report(const State* state) {
    if (state == nullptr || state->flowchart.node_index.empty()) return std::nullopt;
    return layout_debug_report_of(state->flowchart);
}

// Turns "a/b.mmd" into "b.mmd"; a path without a slash comes back whole.
std::string file_name_of(std::string_view path) {
    const std::size_t slash = path.rfind('/');
    return std::string(slash == std::string_view::npos ? path : path.substr(slash + 1));
}

}  // namespace

dl::LayoutDebugReport layout_debug_report_of(const FlowchartState& part) {
    return dl::build_layout_debug_report(part.graph, part.layout, node_layers(part.layout));
}

std::optional<dl::LayoutDebugReport> flowchart_layout_debug_report(const AppState& app) {
    const FlowchartFamilyState* state = active_flowchart_state(app);
    // Tests for nodes, whereas the other kinds test for an index, so an empty flowchart gives no
    // report.
    if (state == nullptr || state->flowchart.graph.nodes.empty()) return std::nullopt;
    return layout_debug_report_of(state->flowchart);
}

std::optional<dl::LayoutDebugReport> class_layout_debug_report(const AppState& app) {
    return indexed_report(active_class_state(app));
}

std::optional<dl::LayoutDebugReport> state_diagram_layout_debug_report(const AppState& app) {
    return indexed_report(active_state_diagram_state(app));
}

std::optional<dl::LayoutDebugReport> er_layout_debug_report(const AppState& app) {
    return indexed_report(active_er_state(app));
}

void refresh_layout_debug_report(AppState& app) {
    bump_view_generation(app);
    std::optional<dl::LayoutDebugReport> report = std::visit(
        [&app](const auto& state) -> std::optional<dl::LayoutDebugReport> {
            using State = std::remove_cvref_t<decltype(state)>;
            if constexpr (std::is_same_v<State, FlowchartFamilyState>) {
                return flowchart_layout_debug_report(app);
            } else if constexpr (std::is_same_v<State, ClassState>) {
                return class_layout_debug_report(app);
            } else if constexpr (std::is_same_v<State, StateDiagramState>) {
                return state_diagram_layout_debug_report(app);
            } else if constexpr (std::is_same_v<State, ErState>) {
                return er_layout_debug_report(app);
            } else {
                // Other diagram kinds have no report, and the assignment at the end then clears an
                // older one.
                return std::nullopt;
            }
        },
        app.diagram_state);
    // Engine and path belong to the app and not to the diagram's state, so they are filled in here
    // and not by the builders.
    if (report) {
        report->engine = app.layout_engine;
        report->file = file_name_of(app.active_path);
    }
    app.layout_debug_report = std::move(report);
}

void refresh_live_layout_debug_report(AppState& app) {
    if (app.layout_debug_live) refresh_layout_debug_report(app);
}

void toggle_layout_debug_live(AppState& app) {
    app.layout_debug_live = !app.layout_debug_live;
    if (app.layout_debug_live) {
        // Built at once, so that switching on does not have to wait for the next live refresh.
        refresh_layout_debug_report(app);
    } else {
        app.layout_debug_report.reset();
    }
}

void print_layout_debug_report(AppState& app, std::FILE* out) {
    // A report that is already stored is printed as it stands, without a refresh.
    if (!app.layout_debug_report) refresh_layout_debug_report(app);
    if (app.layout_debug_report) {
        const std::string text = dl::format_layout_debug_report(*app.layout_debug_report);
        std::fwrite(text.data(), 1, text.size(), out);
        std::fputc('\n', out);
        std::fflush(out);
    }
    // Outside live mode the report lasts only for the print, so the next print builds a new one.
    if (!app.layout_debug_live) app.layout_debug_report.reset();
}

}  // namespace app
