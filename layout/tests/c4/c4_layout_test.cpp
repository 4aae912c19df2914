/*
 * Runs the C4 layout from request to result and checks boxes, frames, routes and lookup tables. A
 * test builds a model, derives the graph from it, and calls compute_c4_layout with either the
 * built-in rows or an engine. Scripted engines return a fixed answer and count their runs, which
 * shows when the engine is asked and how its answer is used; one test runs a real layered engine.
 * Boxes and routes are keyed by graph ids, so the graph has to be rebuilt when a relationship is
 * added to the model.
 */
#include "layout/c4/c4_layout.hpp"

#include <gtest/gtest.h>

#include <vector>

#include "c4_fixtures.hpp"
#include "diagram/c4/c4_graph.hpp"
#include "diagram/c4/c4_reader.hpp"
#include "layout/engines/dagre_engine.hpp"
#include "tests/support/engine_fixtures.hpp"
#include "../../../diagram/tests/layout/fixed_advance_metrics.hpp"

namespace diagram::layout::c4 {
namespace {

using namespace testing;
using ::layout::LayoutOutput;
using ::layout::LayoutStatus;
using ::layout::testing::ScriptedEngine;

// The graph the C4 reader builds, in small: a node per element, a framed
// subgraph (with a node standing for it) per boundary, then an edge per
// relationship whose ends are nodes.
DiagramGraph graph_of(const C4DiagramModel& model) {
    DiagramGraph graph;
    for (const C4Element& e : model.elements) {
        DiagramNode n;
        n.name = e.alias;
        graph.add_node(std::move(n));
    }
    std::unordered_map<std::string, std::uint32_t> subgraphs;
    for (const C4Boundary& b : model.boundaries) {
        DiagramSubgraph sg;
        sg.name = b.alias;
        sg.framed = 1;
        for (const C4Element& e : model.elements) {
            // Elements were added as nodes above, so the lookup finds each one and the result can
            // be dereferenced.
            if (e.parent == b.alias) sg.members.push_back(graph.find_node_by_name(e.alias)->id);
        }
        subgraphs[b.alias] = graph.add_subgraph(std::move(sg));
        DiagramNode n;
        n.name = b.alias;
        // This hidden node lets a relationship name a boundary as its end, because edges join
        // nodes.
        n.expanded_group = 1;
        n.hidden = 1;
        graph.add_node(std::move(n));
    }
    // Parents are linked in a second pass, when each boundary has its id; a boundary may name a
    // parent that stands later in the model. A parent that names no boundary leaves parent_id at
    // its default.
    for (DiagramSubgraph& sg : graph.subgraphs) {
        const C4Boundary* b = model.find_boundary(sg.name);
        if (const auto parent = subgraphs.find(b->parent); parent != subgraphs.end()) sg.parent_id = parent->second;
    }
    for (const C4Relationship& r : model.relationships) {
        const DiagramNode* from = graph.find_node_by_name(r.from);
        const DiagramNode* to = graph.find_node_by_name(r.to);
        // A relationship with an unknown end gets no edge, so edge ids do not follow relationship
        // positions; the layout result reports 0 for such a one.
        if (from == nullptr || to == nullptr) continue;
        DiagramEdge edge;
        edge.from = from->id;
        edge.to = to->id;
        graph.add_edge(std::move(edge));
    }
    return graph;
}

// Person p above container c inside boundary B, and a relationship p to c.
struct Scene {
    C4DiagramModel model;
    DiagramGraph graph;
    fakes::FixedAdvanceFonts fonts;

    Scene() {
        add_element(model, "p", C4ElementKind::Person).descr = "A user";
        add_boundary(model, "B", C4BoundaryKind::System);
        add_element(model, "c", C4ElementKind::Container, "B").techn = "Java";
        add_relationship(model, "p", "c").label = "Uses";
        // nobody is not in the model: this relationship keeps its place in the per-relationship
        // tables but has no edge.
        add_relationship(model, "p", "nobody");
        graph = graph_of(model);
    }
    // The request points into this scene, so the scene must outlive it, and a graph assigned later
    // is seen through the same pointer.
    C4LayoutRequest request(bool use_engine) {
        C4LayoutRequest r;
        r.graph = &graph;
        r.model = &model;
        r.config = model.layout;
        r.metrics = fonts.fn();
        r.use_engine = use_engine;
        return r;
    }
    std::uint32_t node(const char* name) const { return graph.find_node_by_name(name)->id; }
};

// These tables are expected whatever the engine answered, even while it is pending. Relationship 0
// has edge 1 and the one to nobody has 0, the mark for no edge; labels are looked up by edge id.
void expect_tables_filled(const LayoutResult& result) {
    EXPECT_EQ(result.c4_element_parent.at("c"), "B");
    EXPECT_EQ(result.c4_boundary_elements.at(""), (std::vector<std::string>{"p"}));
    EXPECT_EQ(result.c4_boundary_children.at(""), (std::vector<std::string>{"B"}));
    EXPECT_EQ(result.c4_edge_of_relationship, (std::vector<std::uint32_t>{1, 0}));
    ASSERT_TRUE(result.c4_relationship_labels.contains(1));
    EXPECT_GT(result.c4_relationship_labels.at(1).width, 0.0f);
    EXPECT_TRUE(result.c4_element_layouts.contains("p"));
    EXPECT_TRUE(result.c4_element_layouts.contains("c"));
}

TEST(C4Layout, BuiltInRowsNeverAskTheEngine) {
    Scene scene;
    ScriptedEngine engine("scripted", LayoutOutput{});
    // An engine is passed in here too; use_engine decides whether it is run.
    const LayoutResult result = compute_c4_layout(scene.request(false), engine);
    EXPECT_EQ(engine.runs, 0);
    EXPECT_FALSE(result.engine_used);
    EXPECT_FALSE(result.engine_pending);
    expect_tables_filled(result);
    const NodeBox p = result.nodes.at(scene.node("p"));
    const NodeBox c = result.nodes.at(scene.node("c"));
    EXPECT_EQ(glm::vec2(p.x, p.y), glm::vec2(0, 0));
    const ui2::Rect frame = result.subgraph_boxes.at(scene.graph.subgraphs[0].id);
    EXPECT_LE(frame.x, c.x);
    EXPECT_LE(frame.y, c.y);
    EXPECT_GE(frame.x + frame.width, c.x + c.width);
    EXPECT_GE(frame.y + frame.height, c.y + c.height);
    EXPECT_GT(c.y, p.y + p.height);
    // A boundary is reported as a frame in subgraph_boxes; its hidden node gets no box.
    EXPECT_FALSE(result.nodes.contains(scene.node("B")));
    // The relationship runs from below p to above c.
    const auto& route = result.edge_routes.at(1);
    ASSERT_GE(route.size(), 2u);
    EXPECT_LT(route.front().y, route.back().y);
}

TEST(C4Layout, RelationshipToABoundaryEndsAtItsFrame) {
    Scene scene;
    add_relationship(scene.model, "p", "B");
    // The added relationship needs an edge, so the graph is built again.
    scene.graph = graph_of(scene.model);
    const ::layout::NullLayoutEngine engine;
    const LayoutResult result = compute_c4_layout(scene.request(false), engine);
    // Position 2 in the model, after the relationships to c and to nobody.
    const std::uint32_t edge = result.c4_edge_of_relationship.at(2);
    ASSERT_NE(edge, 0u);
    const auto& route = result.edge_routes.at(edge);
    ASSERT_GE(route.size(), 2u);
    const ui2::Rect frame = result.subgraph_boxes.at(scene.graph.subgraphs[0].id);
    // p lies above B, so the route ends at the top side of the frame, within 1 unit.
    EXPECT_NEAR(route.back().y, frame.y, 1.0f);
}

// Frames fitted after the rows keep the places the rows gave them, empty
// boundaries included.
TEST(C4Layout, RowFramesStayWhereTheRowsPutThem) {
    C4DiagramModel model;
    add_boundary(model, "Full", C4BoundaryKind::ContainerBoundary);
    add_element(model, "x", C4ElementKind::Container, "Full");
    add_boundary(model, "Empty1", C4BoundaryKind::Enterprise);
    add_boundary(model, "Empty2", C4BoundaryKind::Enterprise);
    const DiagramGraph graph = graph_of(model);
    fakes::FixedAdvanceFonts fonts;
    C4LayoutRequest request;
    request.graph = &graph;
    request.model = &model;
    request.config = model.layout;
    request.metrics = fonts.fn();
    C4PlacementTables rows;
    // The rows are placed once directly, as the reference. Just the corners are compared, within 1
    // unit, so a frame fitted to another size still passes if it starts at the same place.
    place_c4_rows(rows, model, model.layout, fonts.fn(), {});
    const ::layout::NullLayoutEngine engine;
    const LayoutResult result = compute_c4_layout(std::move(request), engine);
    for (const char* alias : {"Full", "Empty1", "Empty2"}) {
        SCOPED_TRACE(alias);
        const ui2::Rect placed = rows.boundaries.at(alias).box;
        const ui2::Rect frame = result.subgraph_boxes.at(graph.find_subgraph_by_name(alias)->id);
        EXPECT_NEAR(frame.x, placed.x, 1.0f);
        EXPECT_NEAR(frame.y, placed.y, 1.0f);
    }
}

TEST(C4Layout, EngineStatuses) {
    struct Case {
        const char* name;
        LayoutStatus status;
        bool used;
        bool pending;
        bool boxes;
    };
    // While pending, engine_used is true but there are no boxes; a failed answer counts as not
    // used, and the rows supply the boxes instead.
    const std::vector<Case> cases = {
        {"laid out", LayoutStatus::complete, true, false, true},
        {"not ready", LayoutStatus::pending, true, true, false},
        {"declined", LayoutStatus::failed, false, false, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Scene scene;
        LayoutOutput answer = LayoutOutput::empty(c.status);
        if (c.status == LayoutStatus::complete) {
            // The 1 by 1 sizes differ from what measuring gives, so the width check below can tell
            // which source was used.
            answer.nodes["p"] = {{500, 10}, {1, 1}};
            answer.nodes["c"] = {{500, 400}, {1, 1}};
        }
        ScriptedEngine engine("scripted", answer);
        const LayoutResult result = compute_c4_layout(scene.request(true), engine);
        EXPECT_EQ(engine.runs, 1);
        EXPECT_EQ(result.engine_used, c.used);
        EXPECT_EQ(result.engine_pending, c.pending);
        EXPECT_EQ(result.laid_out, c.boxes);
        expect_tables_filled(result);
        if (!c.boxes) {
            EXPECT_TRUE(result.nodes.empty());
            EXPECT_TRUE(result.subgraph_boxes.empty());
            EXPECT_TRUE(result.edge_routes.empty());
            continue;
        }
        const NodeBox p = result.nodes.at(scene.node("p"));
        if (c.status == LayoutStatus::complete) {
            // Positions from the engine, sizes as measured.
            EXPECT_EQ(glm::vec2(p.x, p.y), glm::vec2(500, 10));
            EXPECT_GT(p.width, 1.0f);
        } else {
            Scene rows;
            // The same model laid out with rows; the two graphs are built alike, so their ids
            // match and the maps can be compared whole.
            const LayoutResult expected = compute_c4_layout(rows.request(false), engine);
            EXPECT_EQ(result.nodes, expected.nodes);
            EXPECT_EQ(result.subgraph_boxes, expected.subgraph_boxes);
        }
    }
}

// An engine that places nodes but returns no group boxes (the null engine
// returns nothing at all): the boundaries are framed around their members
// and keep their headers, instead of losing their boxes.
TEST(C4Layout, BoundariesWithoutGroupBoxesAreFramedAroundTheirMembers) {
    Scene scene;
    scene.model.boundaries[0].descr = "Core banking";
    LayoutOutput answer;
    // p is left out of the answer as well, so just c has a place from the engine.
    answer.nodes["c"] = {{300, 300}, {1, 1}};
    for (const bool null_engine : {false, true}) {
        SCOPED_TRACE(null_engine);
        ScriptedEngine scripted("scripted", answer);
        const ::layout::NullLayoutEngine none;
        // The cast gives both branches a common type: neither engine class converts to the other,
        // and the reference then binds to one of them without a copy.
        const ::layout::ILayoutEngine& engine = null_engine ? static_cast<const ::layout::ILayoutEngine&>(none)
                                                            : scripted;
        const LayoutResult result = compute_c4_layout(scene.request(true), engine);
        EXPECT_TRUE(result.engine_used);
        const NodeBox c = result.nodes.at(scene.node("c"));
        const ui2::Rect frame = result.subgraph_boxes.at(scene.graph.subgraphs[0].id);
        EXPECT_GT(frame.width, c.width);
        // Strict comparisons: the frame must leave space at the left of c and above it, not merely
        // touch it.
        EXPECT_LT(frame.x, c.x);
        EXPECT_LT(frame.y, c.y);
        EXPECT_TRUE(result.c4_boundary_layouts.contains("B"));
    }
}

TEST(C4Layout, ReversedEdgesComeBackInTheirOwnDirection) {
    Scene scene;
    // Up makes the input builder swap the ends. The graph was built before this change and still
    // fits, because graph_of reads just the from and to of a relationship.
    scene.model.relationships[0].direction = structure::C4LayoutDirection::Up;
    LayoutOutput answer;
    answer.nodes["p"] = {{0, 0}, {1, 1}};
    answer.nodes["c"] = {{0, 600}, {1, 1}};
    // The engine sees c -> p and routes it from c up to p.
    answer.edge_routes = {{{100, 650}, {100, 50}}};
    ScriptedEngine engine("scripted", answer);
    const LayoutResult result = compute_c4_layout(scene.request(true), engine);
    const auto& route = result.edge_routes.at(1);
    ASSERT_GE(route.size(), 2u);
    // The route must be turned round again: the scripted points go up from 650 to 50, and the
    // result has to go down from p to c.
    EXPECT_LT(route.front().y, route.back().y);
}

TEST(C4Layout, EmptyModelOnTheEnginePathSkipsTheEngine) {
    C4DiagramModel model;
    DiagramGraph graph;
    C4LayoutRequest request;
    request.graph = &graph;
    request.model = &model;
    // No metrics are set; with no items there is no text to measure. The engine path is reported
    // as used though the engine did not run.
    request.use_engine = true;
    ScriptedEngine engine("scripted", LayoutOutput{});
    const LayoutResult result = compute_c4_layout(std::move(request), engine);
    EXPECT_EQ(engine.runs, 0);
    EXPECT_TRUE(result.engine_used);
    EXPECT_TRUE(result.nodes.empty());
    EXPECT_TRUE(result.c4_edge_of_relationship.empty());
}

TEST(C4Layout, DeploymentDepthOfACycleEnds) {
    C4DiagramModel model;
    // n1 lies in n2 and n2 in n1, so a walk up the parents has no top of its own. The depth must
    // come out bounded, and x inside the circle must still get a box.
    add_boundary(model, "n1", C4BoundaryKind::DeploymentNode, "n2");
    add_boundary(model, "n2", C4BoundaryKind::DeploymentNodeExt, "n1");
    add_element(model, "x", C4ElementKind::Container, "n2");
    const DiagramGraph graph = graph_of(model);
    fakes::FixedAdvanceFonts fonts;
    C4LayoutRequest request;
    request.graph = &graph;
    request.model = &model;
    request.metrics = fonts.fn();
    const ::layout::NullLayoutEngine engine;
    const LayoutResult result = compute_c4_layout(std::move(request), engine);
    EXPECT_LE(result.c4_deployment_depth.at("n1"), 3);
    // The circle is broken at its first boundary.
    EXPECT_EQ(result.c4_boundary_parent.at("n1"), "");
    // n1 gives up its parent while n2 keeps n1, so x stays reachable through n2.
    EXPECT_EQ(result.c4_boundary_children.at("n1"), (std::vector<std::string>{"n2"}));
    EXPECT_TRUE(result.nodes.contains(graph.find_node_by_name("x")->id));
    EXPECT_GT(result.nodes.at(graph.find_node_by_name("x")->id).width, 0.0f);
}

TEST(C4Layout, LabelsAndTextLayoutsForEveryItem) {
    Scene scene;
    scene.model.boundaries[0].descr = "Core banking";
    // Labels come back one per relationship in model order, so the positions match. The second has
    // no text and is narrower than "Uses".
    const auto labels = measure_relationship_labels(scene.model, scene.fonts.fn(), LabelTextFormat::Plain, nullptr);
    // One per relationship, also for one whose end names nothing.
    ASSERT_EQ(labels.size(), 2u);
    EXPECT_GT(labels[0].width, labels[1].width);

    C4ElementLayoutTable elements;
    C4BoundaryLayoutTable boundaries;
    measure_text_layouts(elements, boundaries, scene.model, scene.model.layout, scene.fonts.fn());
    EXPECT_EQ(elements.size(), 2u);
    EXPECT_EQ(elements.at("c").technology, "Java");
    EXPECT_TRUE(boundaries.contains("B"));
}

// Strict comparisons: boxes that merely touch do not overlap. With one spanning x 0 to 100 and the
// other starting at 100, the test 100 < 100 is false.
bool overlap(const ui2::Rect& a, const ui2::Rect& b) {
    return a.x < b.x + b.width && b.x < a.x + a.width && a.y < b.y + b.height && b.y < a.y + a.height;
}

// The whole engine road with the in-house layered engine: boxes do not
// overlap, frames hold their members, and a downward relationship points
// down.
TEST(C4Layout, LayeredEngineLaysOutTheEngineInput) {
    C4DiagramModel model;
    add_element(model, "user", C4ElementKind::Person);
    add_element(model, "admin", C4ElementKind::Person);
    add_boundary(model, "Shop", C4BoundaryKind::System);
    add_element(model, "web", C4ElementKind::Container, "Shop");
    add_element(model, "db", C4ElementKind::ContainerDb, "Shop");
    add_element(model, "mail", C4ElementKind::SystemExt);
    add_relationship(model, "user", "web").label = "Buys";
    add_relationship(model, "admin", "web");
    add_relationship(model, "web", "db", structure::C4LayoutDirection::Down).techn = "SQL";
    add_relationship(model, "web", "mail");
    // Here the graph comes from the library's own builder in place of graph_of.
    const DiagramGraph graph = diagram::c4::build_c4_graph(model);
    fakes::FixedAdvanceFonts fonts;
    C4LayoutRequest request;
    request.graph = &graph;
    request.model = &model;
    request.config = model.layout;
    request.metrics = fonts.fn();
    request.use_engine = true;
    const ::layout::DagreEngine engine{::layout::DagreParameters{}};
    const LayoutResult result = compute_c4_layout(std::move(request), engine);
    ASSERT_TRUE(result.engine_used);
    ASSERT_FALSE(result.engine_pending);

    std::vector<std::pair<std::string, ui2::Rect>> boxes;
    for (const C4Element& e : model.elements) {
        const NodeBox& b = result.nodes.at(graph.find_node_by_name(e.alias)->id);
        EXPECT_GT(b.width, 0.0f) << e.alias;
        boxes.emplace_back(e.alias, b);
    }
    for (std::size_t i = 0; i < boxes.size(); ++i) {
        // Starting at i + 1 tests each pair once and leaves out a box against itself; five
        // elements give 10 pairs.
        for (std::size_t j = i + 1; j < boxes.size(); ++j)
            EXPECT_FALSE(overlap(boxes[i].second, boxes[j].second)) << boxes[i].first << " " << boxes[j].first;
    }
    const ui2::Rect frame = result.subgraph_boxes.at(graph.find_subgraph_by_name("Shop")->id);
    for (const char* member : {"web", "db"}) {
        const NodeBox& b = result.nodes.at(graph.find_node_by_name(member)->id);
        EXPECT_LE(frame.x, b.x) << member;
        EXPECT_GE(frame.x + frame.width, b.x + b.width) << member;
        EXPECT_LE(frame.y, b.y) << member;
        EXPECT_GE(frame.y + frame.height, b.y + b.height) << member;
    }
    const NodeBox& web = result.nodes.at(graph.find_node_by_name("web")->id);
    const NodeBox& db = result.nodes.at(graph.find_node_by_name("db")->id);
    // The Down relationship puts db a rank below web, so their edges may touch but not cross.
    EXPECT_GE(db.y, web.y + web.height);
    for (const auto& [edge, route] : result.edge_routes) EXPECT_GE(route.size(), 2u) << edge;
    // The four relationships join known elements, so each has a route.
    EXPECT_EQ(result.edge_routes.size(), 4u);
}

// The reader gives the contents of a boundary without alias the parent
// "__invalid__": they are still measured and placed, at the top level.
TEST(C4Layout, ReadTextWithAnInvalidBoundaryPlacesItsContents) {
    const auto parsed = diagram::c4::read_mermaid_c4(DiagramType::C4Context,
                                                     "C4Context\n"
                                                     "Person(cust, \"Customer\")\n"
                                                     "System_Boundary(bank, \"Bank\") {\n"
                                                     "  System(core, \"Core\")\n"
                                                     "}\n"
                                                     "Boundary(, \"\") {\n"
                                                     "  System(lost, \"Lost\")\n"
                                                     "}\n"
                                                     "Rel(cust, core, \"Uses\")\n"
                                                     "Rel(cust, lost, \"Uses\")\n",
                                                     0, "");
    // These are cust, core and lost: the contents of the boundary without alias are kept. The
    // assert stops the test here, since the checks below need lost.
    ASSERT_EQ(parsed.model.elements.size(), 3u);
    const DiagramGraph graph = diagram::c4::build_c4_graph(parsed.model);
    fakes::FixedAdvanceFonts fonts;
    for (const bool use_engine : {false, true}) {
        SCOPED_TRACE(use_engine);
        C4LayoutRequest request;
        request.graph = &graph;
        request.model = &parsed.model;
        request.config = parsed.model.layout;
        request.metrics = fonts.fn();
        request.use_engine = use_engine;
        // The answer holds no nodes, so on the engine path the size of lost cannot come from the
        // engine; it comes from measuring.
        ScriptedEngine engine("scripted", LayoutOutput{});
        const LayoutResult result = compute_c4_layout(std::move(request), engine);
        const DiagramNode* lost = graph.find_node_by_name("lost");
        ASSERT_NE(lost, nullptr);
        EXPECT_EQ(result.c4_element_parent.at("lost"), "");
        const NodeBox box = result.nodes.at(lost->id);
        EXPECT_GT(box.width, 0.0f);
        EXPECT_GT(box.height, 0.0f);
        // The rows case leaves the loop body before the run count, which is expected to be 1 just
        // on the engine path.
        if (!use_engine) {
            EXPECT_GT(box.y, 0.0f);
            continue;
        }
        ASSERT_EQ(engine.runs, 1);
    }
}

}  // namespace
}  // namespace diagram::layout::c4
