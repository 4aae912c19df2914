// Router scenes of small flowcharts laid out by the layered engine with a
// router reserve, pinned as scene files.
#include <string>

#include <gtest/gtest.h>

#include "diagram/mermaid/flowchart_reader.hpp"
#include "layout/engines/dagre_engine.hpp"
#include "layout/flowchart/layout_entries.hpp"
#include "layout/pipeline/router_scene.hpp"
#include "lumaret/router/scene_file.hpp"
#include "tests/support/pinned_dump.hpp"

namespace diagram::layout {
namespace {

// The name is both the trace label and the stem of the fixture, so "chain" is compared with
// scenes/chain.json; renaming an entry means renaming its file.
struct GoldenScene {
    const char* name;
    const char* text;
};

// Between them the texts cover three directions, fan-out and fan-in, a labelled cycle, an edge
// that ends on a subgraph and an edge that runs past intermediate nodes.
constexpr GoldenScene kScenes[] = {
    {"chain", "flowchart TD\n  a --> b --> c\n"},
    {"fan_lr", "flowchart LR\n  a --> b & c & d\n  b --> e\n  c --> e\n  d --> e\n"},
    {"cycle_labels", "flowchart TD\n  a -->|yes| b\n  a -->|no| c\n  b --> d\n  c --> d\n  d -->|again| a\n"},
    {"subgraph", "flowchart TD\n  subgraph S\n    a --> b\n  end\n  b --> c\n  c --> a\n  x --> S\n"},
    {"long_edges", "flowchart BT\n  a --> b --> c --> d\n  a --> d\n  b --> e\n  e --> d\n"},
};

TEST(RouterSceneGolden, SmallFlowchartsGiveThePinnedScenes) {
    const ::layout::DagreEngine engine{::layout::DagreParameters{}};
    const ::layout::DagreColumnRefitter refitter;
    const LayoutConfig config;
    for (const GoldenScene& scene : kScenes) {
        SCOPED_TRACE(scene.name);
        auto parsed = parser::flowchart::read_flowchart(scene.text, 0, "");
        // Stops the test on a bad reading, because the steps below use the parsed graph.
        ASSERT_TRUE(parser::flowchart::flowchart_reading_ok(parsed));
        flowchart::FlowchartLayoutRequest request;
        // The request holds plain pointers, so parsed and config have to stay alive until the
        // layout has run.
        request.graph = &parsed.graph;
        request.config = &config;
        request.track_reserve = RouterTuning{};
        const LayoutResult layout = flowchart::run_flowchart_layout(request, engine);
        const SceneDumpOutcome outcome = dump_router_scene(parsed.graph, layout, refitter);
        ASSERT_TRUE(outcome.dump.has_value()) << outcome.error;
        // The two-space indentation and the closing newline are part of the text handed to the
        // comparison.
        const std::string text = lumaret::router::scene_to_json(*outcome.dump).dump(2) + "\n";
        EXPECT_TRUE(korvane_test::matches_fixture(std::string("scenes/") + scene.name + ".json", text));
    }
}

}  // namespace
}  // namespace diagram::layout
