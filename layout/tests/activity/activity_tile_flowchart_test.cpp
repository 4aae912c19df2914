// The activity tiles under the flowchart layout that the window and the
// export run: the routes the tiles draw reach the drawing as they are.

#include <sstream>
#include <string>

#include <gtest/gtest.h>

#include "diagram/layout/layout_overrides.hpp"
#include "diagram/plantuml/activity_reader.hpp"
#include "layout/activity/activity_tile_engine.hpp"
#include "layout/flowchart/layout_entries.hpp"

namespace {

using diagram::layout::RoutePoints;

// Routes are compared as text so that a failure prints all the points. The stream's default of six
// significant digits also hides tiny float differences.
std::string text_of(const RoutePoints& route) {
    std::ostringstream out;
    for (const glm::vec2 p : route) out << "(" << p.x << "," << p.y << ")";
    return out.str();
}

// Lays out each graph twice with the same engine, once through the engine stage alone and once
// through the whole flowchart layout, then compares the routes edge by edge. A later step that
// moved, added or dropped a point would show up as a difference.
TEST(TileEngineInFlowchartLayout, KeepsTheRoutesOfTheTiles) {
    struct Case {
        const char* what;
        const char* text;
    };
    const Case cases[] = {
        {"a while with a backward step: back path below the body, exit down the left gutter",
         "@startuml\nstart\n:Open;\nwhile (more?) is (yes)\n  :Read;\n  :Check;\nbackward :Next;\nendwhile (no)\n"
         "repeat\n  :Send;\nrepeat while (again?) is (yes)\n:Close;\nstop\n@enduml\n"},
        {"a label point on the flow and a goto back to it",
         "@startuml\nstart\nlabel retry\n:Dial;\nif (answered?) then (yes)\n  :Talk;\nelse (no)\n  :Wait;\n"
         "  goto retry\nendif\nstop\n@enduml\n"},
    };
    for (const Case& c : cases) {
        // parsed owns the graph; the reference below and the pointers in the engine and the
        // request all rely on it staying alive for the whole pass.
        const auto parsed = diagram::parser::plantuml::parse_activity(c.text);
        const diagram::DiagramGraph& graph = parsed.result.graph;
        const diagram::layout::ActivityTileEngine engine(&graph);
        const diagram::layout::LayoutConfig config;
        const diagram::layout::LayoutOverrides none;
        const diagram::layout::flowchart::EngineStage stage = diagram::layout::flowchart::run_engine_stage(
            engine, graph, config, none, std::nullopt, diagram::layout::OrphanArrangement::ToEngine);
        diagram::layout::flowchart::FlowchartLayoutRequest request;
        request.graph = &graph;
        request.config = &config;
        const diagram::layout::LayoutResult drawn = diagram::layout::flowchart::run_flowchart_layout(request, engine);
        int compared = 0;
        for (const diagram::DiagramEdge& edge : graph.edges) {
            const auto tiles = stage.result.edge_routes.find(edge.id);
            // Edges that the tiles leave without a drawable line, meaning no route or fewer than
            // two points, have nothing to be kept and are not counted.
            if (tiles == stage.result.edge_routes.end() || tiles->second.size() < 2) continue;
            const auto found = drawn.edge_routes.find(edge.id);
            // This has to stop the test, because the next line dereferences found.
            ASSERT_NE(found, drawn.edge_routes.end()) << c.what << ": edge " << edge.id;
            EXPECT_EQ(text_of(found->second), text_of(tiles->second)) << c.what << ": edge " << edge.id;
            ++compared;
        }
        // Guards against an empty pass: if the tiles drew no routes, the loop would skip each edge
        // and compare nothing.
        EXPECT_GE(compared, 8) << c.what;
    }
}

}  // namespace
