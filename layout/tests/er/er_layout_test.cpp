/*
 * Follows entity-relationship layouts from the model to the finished routes. A request is built
 * from the model and its graph, relationships between the same two entities are folded into one
 * engine edge, the engine runs, and its routes are unfolded to every relationship before a router
 * may replace them. Some tests run the whole path with real engines and routers, while others call
 * a single step with hand-made data. Relationships and graph edges are matched by position: ids
 * count from 1, so input edge 0 is edge 1. A request is emptied by the full run, so the structure
 * run has to come before it.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <memory>
#include <string>
#include <vector>

#include "diagram/graph.hpp"
#include "diagram/mermaid/er_writer.hpp"
#include "layout/engines/dagre_engine.hpp"
#include "layout/engines/graphviz_engine.hpp"
#include "layout/er/er_layout.hpp"
#include "layout/routing/libavoid_edge_router.hpp"
#include "tests/support/engine_fixtures.hpp"

namespace {

using diagram::CanonicalEdge;
using diagram::DiagramGraph;
using diagram::erdiag::ErDiagramModel;
using diagram::erdiag::ErEntity;
using diagram::erdiag::ErRelationship;
using diagram::layout::LayoutConfig;
using diagram::layout::LayoutResult;
using diagram::layout::NodeBox;
using namespace diagram::layout::erdiag;
using RouteMap = std::unordered_map<std::uint32_t, std::vector<glm::vec2>>;

ErDiagramModel model_of(const std::vector<std::string>& entities,
                        const std::vector<std::pair<std::string, std::string>>& relationships) {
    ErDiagramModel model;
    for (const std::string& name : entities) {
        ErEntity entity;
        entity.name = name;
        model.entities.push_back(entity);
    }
    for (const auto& [first, second] : relationships) {
        ErRelationship relationship;
        relationship.first = first;
        relationship.second = second;
        // Every relationship gets a label, so the requests built from this model carry a label
        // size above zero.
        relationship.label = "has";
        model.relationships.push_back(relationship);
    }
    return model;
}

ErBoxStyle real_style() {
    ErBoxStyle style;
    style.metrics = er_text_metrics_fn();
    return style;
}

// Says how the router got the routes, then declines.
class DecliningRouter final : public diagram::layout::IEdgeRouter {
public:
    // The result is const here, so the router can only record it. A copy is kept because the
    // caller's routes may change after this call.
    void route_all(const DiagramGraph&, const LayoutResult& result, const LayoutConfig&) override {
        seen = result.edge_routes;
        ++calls;
    }
    bool reroute_edges(const DiagramGraph&, LayoutResult&, const std::unordered_set<std::uint32_t>&, bool,
                       bool) override {
        return false;
    }
    bool has_session() const override { return false; }
    bool write_routes(const DiagramGraph&, LayoutResult&) override { return false; }

    RouteMap seen;
    int calls = 0;
};

// Inside the box or on its edge, both terms are 0 and so is the distance. Outside a corner it is
// the straight line: for a box from (0, 0) to (20, 10), the point (23, 14) gives 3 and 4, hence 5.
float distance_to_box(glm::vec2 p, const NodeBox& box) {
    const float dx = std::max({box.x - p.x, 0.0f, p.x - (box.x + box.width)});
    const float dy = std::max({box.y - p.y, 0.0f, p.y - (box.y + box.height)});
    return std::sqrt(dx * dx + dy * dy);
}

enum class EngineChoice { dagre, graphviz };
enum class RouterChoice { none, declining, libavoid };

struct RoutedCase {
    const char* name;
    std::vector<std::string> entities;
    std::vector<std::pair<std::string, std::string>> relationships;
    EngineChoice engine;
    RouterChoice router;
};

// GoogleTest finds this overload by argument-dependent lookup, so it must stay in the namespace of
// RoutedCase. Failures then show the case name instead of the raw bytes of the struct.
void PrintTo(const RoutedCase& c, std::ostream* out) { *out << c.name; }

class ErRouteDirection : public ::testing::TestWithParam<RoutedCase> {};

// Every relationship's route leaves its first entity and ends on its
// second, whichever relationship of the pair went to the engine and
// whoever routed it.
TEST_P(ErRouteDirection, EachRouteStartsAtItsOwnFirstEntity) {
    const RoutedCase& c = GetParam();
    const ErDiagramModel model = model_of(c.entities, c.relationships);
    const DiagramGraph graph = diagram::erdiag::build_er_graph(model);
    ErLayoutRequest request = build_er_layout_request(model, graph, real_style());
    // The request points to the graph and the router without owning them, so both are locals that
    // outlive the run.
    request.graph = &graph;
    DecliningRouter declining;
    diagram::layout::LibavoidEdgeRouter libavoid{diagram::layout::RouterSelection{}};
    if (c.router == RouterChoice::declining) request.router = &declining;
    if (c.router == RouterChoice::libavoid) request.router = &libavoid;
    const ::layout::DagreEngine dagre{::layout::DagreParameters{}};
    const ::layout::GraphvizEngine graphviz;
    // The two engines have different types, so one branch is cast to the common base. The
    // conditional then yields a reference to the chosen engine, with no copy made.
    const ::layout::ILayoutEngine& engine =
        c.engine == EngineChoice::dagre ? static_cast<const ::layout::ILayoutEngine&>(dagre) : graphviz;

    const LayoutResult result = run_er_layout(request, engine);

    // Indexing the result by graph ids below is meaningful only if no entity and no relationship
    // was dropped on the way, hence the two counts first.
    ASSERT_EQ(result.nodes.size(), c.entities.size());
    ASSERT_EQ(graph.edges.size(), c.relationships.size());
    for (const diagram::DiagramEdge& edge : graph.edges) {
        SCOPED_TRACE("edge " + std::to_string(edge.id));
        const auto route = result.edge_routes.find(edge.id);
        ASSERT_NE(route, result.edge_routes.end());
        ASSERT_GE(route->second.size(), 2u);
        const NodeBox& from = result.nodes.at(edge.from);
        const NodeBox& to = result.nodes.at(edge.to);
        // A tolerance of 2 lets an end sit slightly off the border of its box.
        EXPECT_LE(distance_to_box(route->second.front(), from), 2.0f);
        EXPECT_LE(distance_to_box(route->second.back(), to), 2.0f);
        // This catches a route handed over in the wrong direction: it would start on the second
        // entity, at a distance near 0. It relies on the engines leaving more than 10 between the
        // two boxes.
        EXPECT_GT(distance_to_box(route->second.front(), to), 10.0f);
    }
}

std::vector<RoutedCase> routed_cases() {
    // Back and forth between two entities; and between two entities at one
    // level below a hub, where both directions go to the engine unturned.
    const std::vector<std::string> pair{"A", "B"};
    const std::vector<std::pair<std::string, std::string>> back_and_forth{{"A", "B"}, {"B", "A"}, {"A", "B"}};
    const std::vector<std::string> hub{"HUB", "X", "Y"};
    const std::vector<std::pair<std::string, std::string>> siblings{
        {"HUB", "X"}, {"HUB", "Y"}, {"X", "Y"}, {"Y", "X"}, {"X", "Y"}};
    // The order must follow the loops below: engine outermost, then router, then pair before
    // siblings. A new engine, router or graph shape needs its names inserted at the matching
    // places.
    static const char* const kNames[] = {
        "dagre_no_router_pair",    "dagre_no_router_siblings",    "dagre_declining_pair",
        "dagre_declining_siblings", "dagre_libavoid_pair",         "dagre_libavoid_siblings",
        "graphviz_no_router_pair", "graphviz_no_router_siblings", "graphviz_declining_pair",
        "graphviz_declining_siblings", "graphviz_libavoid_pair",  "graphviz_libavoid_siblings"};
    std::vector<RoutedCase> cases;
    for (const EngineChoice engine : {EngineChoice::dagre, EngineChoice::graphviz}) {
        for (const RouterChoice router : {RouterChoice::none, RouterChoice::declining, RouterChoice::libavoid}) {
            // The size is read before the new case is added, so it is the index of the case being
            // built. The first Graphviz case comes after 3 routers times 2 shapes, at index 6,
            // which is graphviz_no_router_pair.
            cases.push_back({kNames[cases.size()], pair, back_and_forth, engine, router});
            cases.push_back({kNames[cases.size()], hub, siblings, engine, router});
        }
    }
    return cases;
}

// The case name becomes part of the test name, so GoogleTest needs it to be unique and made of
// letters, digits and underscores.
INSTANTIATE_TEST_SUITE_P(Engines, ErRouteDirection, ::testing::ValuesIn(routed_cases()),
                         [](const auto& info) { return std::string(info.param.name); });

// What the router is handed: the first relationship of a pair carries the
// engine's route; the others of a local engine's pair are empty, and an
// outside engine's missing route is the line between the box centres.
TEST(ErReconciliation, RoutesBeforeRouting) {
    using ::layout::testing::edge;
    using ::layout::testing::node;
    ::layout::LayoutInput input;
    input.nodes = {node("A", 20, 10), node("B", 20, 10)};
    // Folding leaves two engine edges, A to B and A to GHOST. The relationships get ids 1 to 4 by
    // position, and GHOST has no node and no box.
    input.edges = {edge("A", "B"), edge("B", "A"), edge("A", "B"), edge("A", "GHOST")};
    const std::vector<CanonicalEdge> canonical{{"A", "B", 0}, {"B", "A", 0}, {"A", "B", 0}, {"A", "GHOST", 0}};
    ::layout::LayoutOutput answer;
    answer.nodes["A"] = ::layout::NodeBox{{0, 0}, {20, 10}};
    answer.nodes["B"] = ::layout::NodeBox{{0, 100}, {20, 10}};

    struct Case {
        const char* name;
        ::layout::EngineClass engine_class;
        // The first entry belongs to relationships 1 to 3 and the second to relationship 4. A list
        // shorter than the folded edges is allowed, as the first case shows.
        std::vector<::layout::Polyline> engine_routes;  // by folded edge
        RouteMap expected;
    };
    // The centres are (10, 5) for A, a 20 by 10 box at the origin, and (10, 105) for B, the same
    // box 100 lower. A single point is no usable route, so edge 1 gets the line between the
    // centres and edge 2 gets it reversed. Edge 4 stays empty in both cases, as GHOST has no
    // centre.
    const std::vector<Case> cases{
        {"local engine", ::layout::EngineClass::local, {{{10, 10}, {10, 100}}},
         {{1, {{10, 10}, {10, 100}}}, {2, {}}, {3, {}}, {4, {}}}},
        {"outside engine with one point", ::layout::EngineClass::outside_program, {{{10, 10}}, {}},
         {{1, {{10, 5}, {10, 105}}}, {2, {{10, 105}, {10, 5}}}, {3, {{10, 5}, {10, 105}}}, {4, {}}}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        answer.edge_routes = c.engine_routes;
        const ::layout::testing::ScriptedEngine engine{"scripted", answer, c.engine_class};
        DiagramGraph graph;
        for (const char* name : {"A", "B"}) {
            diagram::DiagramNode n;
            n.name = name;
            graph.add_node(std::move(n));
        }
        for (const auto& [from, to] : {std::pair{1u, 2u}, std::pair{2u, 1u}, std::pair{1u, 2u}}) {
            diagram::DiagramEdge e;
            e.from = from;
            e.to = to;
            graph.add_edge(std::move(e));
        }
        // Without this edge the graph would hold three edges against four relationships. Node 99
        // is not in the graph.
        diagram::DiagramEdge ghost;  // stands for the relationship to no entity
        ghost.from = 1;
        ghost.to = 99;
        graph.add_edge(std::move(ghost));
        DecliningRouter router;
        const LayoutResult result =
            compute_er_layout_full(engine, input, canonical, {}, false, &router, &graph, LayoutConfig{}, nullptr);
        EXPECT_EQ(router.calls, 1);
        // The router must see empty entries for edges that have no route yet, whereas the final
        // result below may not contain them.
        EXPECT_EQ(router.seen, c.expected);
        EXPECT_FALSE(result.edge_routes.contains(4));  // never an empty entry
        for (const auto& [id, route] : result.edge_routes) EXPECT_GE(route.size(), 2u) << id;
    }
}

TEST(ErLayout, InputWithoutNodesGivesTheEmptyResult) {
    ::layout::LayoutInput input;
    input.edges = {::layout::testing::edge("A", "B")};
    const ::layout::DagreEngine engine{::layout::DagreParameters{}};
    // Widths are passed in although there are no nodes, to show that the early empty result does
    // not carry them along.
    ErRenderData widths{{"A", {1, 2, 3, 4}}};
    const LayoutResult result = compute_er_layout_full(engine, input, {{"A", "B", 0}}, widths, true, nullptr,
                                                       nullptr, LayoutConfig{}, nullptr);
    EXPECT_TRUE(result.nodes.empty());
    EXPECT_TRUE(result.edge_routes.empty());
    EXPECT_TRUE(result.er_column_widths.empty());
    EXPECT_FALSE(compute_er_layout_structure(engine, input, {}, nullptr, LayoutConfig{}).layout.applied_spacing);
}

TEST(ErLayout, FullRunEmptiesTheRequestAndKeepsTheTables) {
    const ErDiagramModel model = model_of({"A", "B"}, {{"A", "B"}});
    const DiagramGraph graph = diagram::erdiag::build_er_graph(model);
    ErLayoutRequest request = build_er_layout_request(model, graph, real_style());
    request.graph = &graph;
    const ::layout::DagreEngine engine{::layout::DagreParameters{}};
    // This has to run before the full layout, which empties the request and would leave nothing to
    // place.
    const diagram::layout::StructureLayout structure = run_er_structure_request(request, engine);
    EXPECT_TRUE(structure.layout.applied_spacing);
    EXPECT_TRUE(structure.layout.edge_routes.empty());
    ASSERT_EQ(request.input.nodes.size(), 2u);  // the structure entry leaves the request alone

    const LayoutResult result = run_er_layout(request, engine);
    // The full run consumes the request, so a second layout needs a newly built one.
    EXPECT_TRUE(request.input.nodes.empty());
    EXPECT_TRUE(request.edges.empty());
    EXPECT_TRUE(request.render_data.empty());
    EXPECT_EQ(result.node_ids_by_name.at("A"), 1u);
    EXPECT_EQ(result.node_ids_by_name.at("B"), 2u);
    ASSERT_TRUE(result.er_column_widths.contains("A"));
    // Entities without attributes have only the padding of the type and name columns.
    EXPECT_EQ(result.er_column_widths.at("A"), (std::array<float, 4>{20, 20, 0, 0}));
    EXPECT_FLOAT_EQ(result.nodes.at(1).height, 32.0f);
    // The structure places the boxes where the full layout does.
    EXPECT_EQ(structure.layout.node_ids_by_name, result.node_ids_by_name);
    ASSERT_EQ(structure.layout.nodes.size(), result.nodes.size());
    // Comparing positions guards against the two entry points drifting apart: a caller may take
    // the structure first and expect the boxes not to jump when the full layout arrives.
    for (const auto& [id, box] : result.nodes) {
        EXPECT_FLOAT_EQ(structure.layout.nodes.at(id).x, box.x);
        EXPECT_FLOAT_EQ(structure.layout.nodes.at(id).y, box.y);
    }
}

TEST(ErFolding, OneEngineEdgePerPairOfEntities) {
    using ::layout::testing::edge;
    ::layout::LayoutInput input;
    input.edges = {edge("A", "B"), edge("B", "A"), edge("a", "B"), edge("C", "C"), edge("C", "C"), edge("A", "B")};
    ErEngineRun run;
    fold_parallel_relationships(run, input, {{"A", "B", 0}, {"B", "A", 0}});
    ASSERT_EQ(run.input.edges.size(), 3u);  // A-B, a-B (case counts), C-C
    // Folded ids are numbered anew from 1 and are not relationship ids: folded edge 2 is a-B,
    // which is relationship 3.
    EXPECT_EQ(run.folded_ids, (std::vector<std::uint32_t>{1, 2, 3}));
    // Only the relationship that opened an engine edge holds its index; those folded into it hold
    // nothing. Input edge 2 opened folded edge 1, while edges 1 and 5 joined A-B and edge 4 joined
    // C-C.
    const std::vector<std::optional<std::size_t>> expected{0, std::nullopt, 1, 2, std::nullopt, std::nullopt};
    EXPECT_EQ(run.input_to_folded, expected);
    ASSERT_EQ(run.folded_canonical.size(), 3u);
    EXPECT_EQ(run.folded_canonical[0].source, "A");
    EXPECT_TRUE(run.folded_canonical[1].source.empty());  // past the canonical list's end
}

// The pair's engine edge keeps room for every label of the pair, one after
// the other along the flow; a self-relationship's label adds none.
TEST(ErFolding, ThePairsEngineEdgeHoldsAllItsLabels) {
    using ::layout::testing::edge;
    struct Case {
        const char* name;
        diagram::Direction direction;
        glm::vec2 room;
    };
    // Along the flow the labels add up, with twice the pad of 8 between neighbours; across it the
    // widest one counts. Going down, the pair needs 10 + 16 + 12 + 16 + 8 = 62 in height and 40 in
    // width. The fourth edge has an empty label and adds neither length nor a gap.
    const Case cases[] = {
        {"down", diagram::Direction::top_bottom, {40, 10 + 16 + 12 + 16 + 8}},
        {"right", diagram::Direction::left_right, {30 + 16 + 40 + 16 + 20, 12}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        ::layout::LayoutInput input;
        input.direction = c.direction;
        input.edge_label_pad = 8;
        input.edges = {edge("A", "B"), edge("B", "A"), edge("C", "C"), edge("A", "B"), edge("C", "C"),
                       edge("A", "B")};
        const glm::vec2 sizes[] = {{30, 10}, {40, 12}, {50, 50}, {0, 0}, {60, 60}, {20, 8}};
        for (std::size_t i = 0; i < input.edges.size(); ++i) input.edges[i].label_size = sizes[i];
        ErEngineRun run;
        fold_parallel_relationships(run, input, {});
        ASSERT_EQ(run.input.edges.size(), 2u);
        EXPECT_EQ(run.input.edges[0].label_size, c.room);
        // The self-relationship keeps the label size of its first edge; the later one of 60 by 60
        // neither adds to it nor enlarges it.
        EXPECT_EQ(run.input.edges[1].label_size, glm::vec2(50, 50));
        EXPECT_EQ(input.edges[0].label_size, glm::vec2(30, 10));  // the caller's edges stay
    }
}

TEST(ErFolding, UnfoldingHandsEveryRelationshipItsPairsChain) {
    using ::layout::testing::edge;
    ::layout::LayoutInput input;
    input.edges = {edge("A", "B"), edge("B", "A"), edge("A", "B"), edge("C", "C"), edge("C", "C")};
    const std::vector<CanonicalEdge> canonical{{"A", "B", 0}, {"B", "A", 1}, {"A", "B", 0}, {"C", "C", 0}};
    ErEngineRun run;
    fold_parallel_relationships(run, input, canonical);
    diagram::layout::LayeredStructure record;
    // The record is keyed by folded id: 1 is the A-B edge and 2 is the C-C edge. The unfolded one
    // is keyed by relationship id, so the chain under 2 moves to 4 and key 2 then holds the
    // reversed A-B chain.
    record.chains = {{1, {{0, 0}, {5, 5}, {9, 9}}}, {2, {{1, 1}, {2, 2}}}};
    record.edge_label_sizes = {{1, {30, 12}}, {2, {10, 10}}};
    record.node_ranks[7] = {};  // carried through
    const auto unfolded = unfold_engine_routes(record, run, {1, 2, 3, 4, 5}, canonical);
    ASSERT_TRUE(unfolded);
    const RouteMap chains{{1, {{0, 0}, {5, 5}, {9, 9}}}, {2, {{9, 9}, {5, 5}, {0, 0}}}, {3, {{0, 0}, {5, 5}, {9, 9}}},
                          {4, {{1, 1}, {2, 2}}}};  // 5 lies past the canonical list
    EXPECT_EQ(unfolded->chains, chains);
    // Each folded relationship points to the one whose engine edge it shares. The first of a pair
    // has no entry, and neither has 5, which got no chain.
    EXPECT_EQ(unfolded->aliases, (std::unordered_map<std::uint32_t, std::uint32_t>{{2, 1}, {3, 1}}));
    // Label sizes go only to the relationship that opened the engine edge, since that size already
    // covers the pair's labels: folded 1 stays at 1 and folded 2 moves to 4.
    EXPECT_EQ(unfolded->edge_label_sizes.size(), 2u);
    EXPECT_TRUE(unfolded->edge_label_sizes.contains(1));
    EXPECT_TRUE(unfolded->edge_label_sizes.contains(4));
    EXPECT_TRUE(unfolded->node_ranks.contains(7));
    // Without a record from the engine there is nothing to unfold, and the result is empty as
    // well.
    EXPECT_FALSE(unfold_engine_routes(std::nullopt, run, {1, 2, 3, 4, 5}, canonical));
}

TEST(ErLayoutRequest, RelationshipsToMissingEntitiesAreLeftOutAsInTheGraph) {
    ErDiagramModel model = model_of({"A", "B"}, {{"A", "GHOST"}, {"B", "A"}});
    const DiagramGraph graph = diagram::erdiag::build_er_graph(model);
    const ErLayoutRequest request = build_er_layout_request(model, graph, real_style());
    // Request and graph must skip the same relationships, because edges are matched by position.
    // If just one of them kept the edge to GHOST, the edge from B to A would take the wrong id.
    ASSERT_EQ(request.input.edges.size(), graph.edges.size());
    ASSERT_EQ(request.edges.size(), 1u);
    EXPECT_EQ(request.edges[0].source, "B");
    EXPECT_EQ(request.edges[0].target, "A");
    EXPECT_GT(request.input.edges[0].label_size.x, 0.0f);

    // The graph still holds A and B here, but the nodes come from the model, which has none, so
    // its relationship goes too.
    const ErLayoutRequest none = build_er_layout_request(model_of({}, {{"A", "B"}}), graph, real_style());
    EXPECT_TRUE(none.input.nodes.empty());
    EXPECT_TRUE(none.input.edges.empty());
}

TEST(ErLayoutRequest, AliasLabelsTheNodeButNotItsKeys) {
    ErDiagramModel model = model_of({"C"}, {});
    model.entities[0].alias = "Customer";
    const ErLayoutRequest request = build_er_layout_request(model, DiagramGraph{}, real_style());
    ASSERT_EQ(request.input.nodes.size(), 1u);
    // The id and the key of the column widths stay the entity name, which relationships refer to;
    // the alias is only the text shown.
    EXPECT_EQ(request.input.nodes[0].id, "C");
    EXPECT_EQ(request.input.nodes[0].label, "Customer");
    EXPECT_TRUE(request.render_data.contains("C"));
}

}  // namespace
