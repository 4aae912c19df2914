/*
 * Reads Mermaid text into a fresh app state, rebuilds the active view of its canonical document
 * with the dagre engine, and inspects the boxes and graph that come out. The activity tests also
 * write properties and PlantUML directives into the stored view, which has to happen between the
 * read and the rebuild. Two helpers in `detail`, the config value reader and the router for edges
 * without a route, are called directly. No state is shared between tests, so they can run in any
 * order.
 */
#include "app/rebuild/flowchart_rebuild.hpp"

#include <gtest/gtest.h>

#include <algorithm>
#include <optional>
#include <vector>
#include <string>

#include "app/pipeline/view_navigation.hpp"
#include "model/fields/resolved_view.hpp"
#include "rebuild_fixtures.hpp"

namespace app {
namespace {

using layout::LayoutEngineKind;

// The text is pasted under `flowchart:` as it stands, so it needs four spaces of indent and a
// newline after each entry; without the last newline the closing `---` would not start its own
// line.
std::string with_front_matter(const std::string& config) {
    return "---\nconfig:\n  flowchart:\n" + config + "---\n";
}

// Takes JSON members without their outer braces. The trailing newline lets calls be chained, as
// the case with two directives does.
std::string init(const std::string& flowchart) {
    return "%%{init: {\"flowchart\": {" + flowchart + "}}}%%\n";
}

TEST(ViewConfigValue, OnlyAPlainPositiveNumberCounts) {
    struct Case {
        const char* name;
        std::string header;
        std::optional<float> want;
    };
    // Each source carries its own number, so the result tells which one won: with 64 in the front
    // matter and 80 in the directive, getting 80 proves the directive took precedence.
    const Case cases[] = {
        {"front matter", with_front_matter("    nodeSpacing: 64\n"), 64.0f},
        {"init directive", init("\"nodeSpacing\": 80"), 80.0f},
        {"the directive before the front matter", with_front_matter("    nodeSpacing: 64\n") +
                                                      init("\"nodeSpacing\": 80"),
         80.0f},
        {"the last directive", init("\"nodeSpacing\": 80") + init("\"nodeSpacing\": 12.5"), 12.5f},
        {"not set", "", std::nullopt},
        {"another key", with_front_matter("    rankSpacing: 64\n"), std::nullopt},
        {"zero", with_front_matter("    nodeSpacing: 0\n"), std::nullopt},
        {"negative", with_front_matter("    nodeSpacing: -5\n"), std::nullopt},
        {"a word", with_front_matter("    nodeSpacing: wide\n"), std::nullopt},
        {"a unit", with_front_matter("    nodeSpacing: 12px\n"), std::nullopt},
        {"infinity", with_front_matter("    nodeSpacing: inf\n"), std::nullopt},
        {"not a number", with_front_matter("    nodeSpacing: nan\n"), std::nullopt},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        auto app = make_app_state();
        testing::read_flowchart(*app, c.header + "flowchart TD\n  A --> B\n");
        const model::ResolvedView view =
            model::resolve_view(*app->canonical.document, active_view_id(*app), model::ResolveScope{});
        // Exact comparison is fine here because 64, 80 and 12.5 are all represented exactly as
        // floats.
        EXPECT_EQ(detail::positive_view_config_value(view, "flowchart.nodeSpacing"), c.want);
    }
}

// The result refers into `state`, which must outlive it. The name must exist in the graph, since
// the lookup is dereferenced directly; a node without a box makes `at` throw.
const diagram::layout::NodeBox& box_named(const DiagramState& state, const char* name) {
    const FlowchartState& flowchart = std::get<FlowchartFamilyState>(state).flowchart;
    return flowchart.layout.nodes.at(flowchart.graph.find_node_by_name(name)->id);
}

// The gaps between B and C (one rank) and between A and B (two ranks) of a
// view laid out in full.
std::pair<float, float> gaps(const std::string& header) {
    auto app = make_app_state();
    testing::read_flowchart(*app, header + "flowchart TD\n  A --> B\n  A --> C\n");
    const pipeline::BuildContext context = testing::context_for(*app, LayoutEngineKind::dagre);
    const DiagramState state = rebuild_view_state(*app->canonical.document, active_view_id(*app),
                                                  pipeline::layout_config_for(context), ViewRebuildMode::full,
                                                  context, nullptr, nullptr, {});
    const auto& a = box_named(state, "A");
    const auto& b = box_named(state, "B");
    const auto& c = box_named(state, "C");
    // Which of B and C lands on the left is up to the engine, so they are ordered by x first. The
    // pair holds copies of the boxes, kept alive by the reference binding.
    const auto& [left, right] = b.x < c.x ? std::pair(b, c) : std::pair(c, b);
    // x and y are the top left corner, so each gap runs from the far edge of one box to the near
    // edge of the next.
    return {right.x - (left.x + left.width), b.y - (a.y + a.height)};
}

// The view's spacing replaces the configuration's for its own layout run;
// a value it cannot use changes nothing.
TEST(FlowchartRebuild, TheViewsSpacingLaysItOut) {
    // Differences are compared rather than absolute gaps, so any constant the engine adds cancels
    // out. If a gap grows one for one with its setting, 135 and 142 being 100 wider means the
    // defaults are 35 and 42.
    const auto [node_gap, rank_gap] = gaps("");
    const auto [wide, tall] = gaps(with_front_matter("    nodeSpacing: 135\n    rankSpacing: 142\n"));
    EXPECT_FLOAT_EQ(wide - node_gap, 100.0f);
    EXPECT_FLOAT_EQ(tall - rank_gap, 100.0f);
    EXPECT_EQ(gaps(with_front_matter("    nodeSpacing: 12px\n    rankSpacing: -1\n")),
              (std::pair{node_gap, rank_gap}));
}

// An activity view shows defined names replaced, each label with the defines
// before its statement; the document keeps the names as written.
TEST(FlowchartRebuild, ActivityLabelsShowSimpleDefines) {
    auto app = make_app_state();
    testing::read_flowchart(*app, "flowchart TD\n  A[X] --> B[X and Y]\n");
    model::View& stored = app->canonical.document->mutable_views().front();
    model::insert_or_assign_property(stored.properties, "puml_subtype", "activity");
    // A is preceded by one directive, so it sees only d1 and X becomes "first". B has no entry and
    // gets all three, where d3 overrides d1, giving "second and why".
    model::insert_or_assign_property(stored.properties, "plantuml_activity_definition_scopes", R"({"A":1})");
    stored.raw_directives = {{"d1", "!define X first", diagram::text::Dialect::plantuml},
                             {"d2", "!define Y why", diagram::text::Dialect::plantuml},
                             {"d3", "!define X second", diagram::text::Dialect::plantuml}};
    const pipeline::BuildContext context = testing::context_for(*app, LayoutEngineKind::dagre);
    const DiagramState state = rebuild_view_state(*app->canonical.document, active_view_id(*app),
                                                  pipeline::layout_config_for(context), ViewRebuildMode::full,
                                                  context, nullptr, nullptr, {});
    const diagram::DiagramGraph& graph = std::get<FlowchartFamilyState>(state).flowchart.graph;
    EXPECT_EQ(graph.find_node_by_name("A")->label, "first");
    EXPECT_EQ(graph.find_node_by_name("B")->label, "second and why");
    std::vector<std::string> labels;
    // An element's name holds the label text, while the graph finds nodes by their Mermaid ids A
    // and B.
    for (const auto& element : app->canonical.document->elements()) labels.push_back(element.name);
    std::sort(labels.begin(), labels.end());
    EXPECT_EQ(labels, (std::vector<std::string>{"X", "X and Y"}));
}

// An activity view's style statements restyle its graph on every rebuild;
// a node's own colour stays above them.
TEST(FlowchartRebuild, ActivityStyleStatementsStyleTheGraph) {
    auto app = make_app_state();
    testing::read_flowchart(*app, "flowchart TD\n  A[one] --> B[two]\n  style B fill:#0000ff\n");
    model::View& stored = app->canonical.document->mutable_views().front();
    model::insert_or_assign_property(stored.properties, "puml_subtype", "activity");
    stored.raw_directives = {{"d1", "skinparam activityBackgroundColor #FF0000", diagram::text::Dialect::plantuml},
                             {"d2", "!pragma useVerticalIf on", diagram::text::Dialect::plantuml}};
    const pipeline::BuildContext context = testing::context_for(*app, LayoutEngineKind::dagre);
    const DiagramState state = rebuild_view_state(*app->canonical.document, active_view_id(*app),
                                                  pipeline::layout_config_for(context), ViewRebuildMode::full,
                                                  context, nullptr, nullptr, {});
    const diagram::DiagramGraph& graph = std::get<FlowchartFamilyState>(state).flowchart.graph;
    // A has no colour of its own and takes the skinparam's red; B keeps the blue from its `style`
    // line.
    EXPECT_EQ(graph.find_node_by_name("A")->style.fill, glm::vec4(1.0f, 0.0f, 0.0f, 1.0f));
    EXPECT_EQ(graph.find_node_by_name("B")->style.fill, glm::vec4(0.0f, 0.0f, 1.0f, 1.0f));
    EXPECT_EQ(graph.vertical_if, 1);
}


// Edges without a stored route go around the boxes between their ends; a
// self-loop, which that route leaves alone, still gets one.
TEST(FlowchartRebuild, EdgesWithoutARouteGoAroundTheBoxesBetween) {
    diagram::DiagramGraph graph;
    diagram::layout::LayoutResult layout;
    // Three boxes in a row, each 100 wide and 40 high with 100 between them, so box 2 stands
    // directly between boxes 1 and 3. The links below rely on ids counting from 1.
    for (const float x : {0.0f, 200.0f, 400.0f}) {
        diagram::DiagramNode node;
        node.name = "n" + std::to_string(graph.nodes.size());
        layout.nodes[graph.add_node(std::move(node))] = diagram::layout::NodeBox{x, 0.0f, 100.0f, 40.0f, 0};
    }
    auto link = [&graph](std::uint32_t from, std::uint32_t to) {
        diagram::DiagramEdge edge;
        edge.from = from;
        edge.to = to;
        return graph.add_edge(std::move(edge));
    };
    const std::uint32_t across = link(1, 3);
    const std::uint32_t stored = link(1, 2);
    const std::uint32_t loop = link(2, 2);
    // y = 10 is off the boxes' middle at 20, which makes it visible if this route were recomputed
    // instead of kept.
    layout.edge_routes[stored] = {{100, 10}, {200, 10}};
    detail::route_missing_edges(graph, diagram::layout::LayoutConfig{}, layout);
    // Leaves the top centre of box 1 (0 + 100 / 2 = 50), rises 12 above the row, passes over box 2
    // and drops to the top centre of box 3 (400 + 50 = 450).
    EXPECT_EQ(layout.edge_routes[across], (std::vector<glm::vec2>{{50, 0}, {50, -12}, {450, -12}, {450, 0}}));
    EXPECT_EQ(layout.edge_routes[stored], (std::vector<glm::vec2>{{100, 10}, {200, 10}}));
    // Only the presence of a drawable line is required, not its shape. A missing route would read
    // as empty through `[]` and fail here.
    EXPECT_GE(layout.edge_routes[loop].size(), 2u);
}
}  // namespace
}  // namespace app
