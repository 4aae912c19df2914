/*
 * Checks how qualifier boxes are placed at the ends of class relations, how association junctions
 * are listed, and which text notation each class diagram kind is measured with. The layouts are
 * written by hand, so the expected rectangles and route points follow from plain arithmetic. A
 * placement reads the qualifier sizes, node rectangles and edge routes, refills the box list and
 * moves the route ends, so a second call sees the routes the first one left. The graph has to be
 * built before it is indexed, and both before a layout is keyed by node and edge ids.
 */
#include <gtest/gtest.h>

#include <vector>

#include "app/rebuild/class_rebuild.hpp"
#include "app/rebuild/seeding.hpp"
#include "diagram/classdiag/class_graph.hpp"

namespace app::detail {
namespace {

namespace cd = diagram::classdiag;

// Two stacked classes joined by a relation with a qualifier at each end.
struct Stacked {
    ClassState state;

    // Builds the state in the order a placement needs it: model, graph, name index, then sizes and
    // layout. The layout uses the literal ids 1 and 2 for the nodes and 1 for the edge, so it
    // depends on the classes being added in this order.
    Stacked() {
        state.model.classes = {cd::ClassInfo("Bank"), cd::ClassInfo("Account")};
        cd::ClassRelation r;
        r.from = "Bank";
        r.to = "Account";
        r.qualifier_from = "number";
        r.qualifier_to = "branch";
        state.model.relations.push_back(r);
        state.flowchart.graph = cd::build_class_graph(state.model, &state.relation_by_edge);
        index_nodes_by_key(state.flowchart.node_index, state.flowchart.graph);
        // One entry per relation: width and height of the box at the from end, then at the to end.
        // An end of size zero has no qualifier.
        state.qualifier_sizes = {{40.0f, 20.0f, 30.0f, 16.0f}};
        state.flowchart.layout.nodes[1] = {{0.0f, 0.0f, 160.0f, 40.0f}, 0};
        state.flowchart.layout.nodes[2] = {{0.0f, 200.0f, 160.0f, 40.0f}, 0};
        state.flowchart.layout.edge_routes[1] = {{80.0f, 40.0f}, {80.0f, 200.0f}};
    }

    // Returns the live list inside the state. The next call refills it, so a test that compares
    // two placements has to copy the first result.
    const std::vector<diagram::render::QualifierBox>& place() {
        state.place_relation_end_labels();
        return state.qualifier_boxes;
    }
    std::vector<glm::vec2>& route() { return state.flowchart.layout.edge_routes.at(1); }
};

TEST(ClassRebuild, QualifierBoxesSitOutsideTheirClassesAndTheRouteEndsOnThem) {
    Stacked s;
    const std::vector<diagram::render::QualifierBox>& boxes = s.place();
    ASSERT_EQ(boxes.size(), 2u);
    EXPECT_TRUE(boxes[0].from_end);
    EXPECT_EQ(boxes[0].edge_id, 1u);
    // The box is 40 wide and centred on the route's x of 80, so it starts at 60; it hangs from
    // Bank's bottom edge at y 40 and reaches down to 60, where the route now starts.
    EXPECT_EQ((std::vector<float>{boxes[0].rect.x, boxes[0].rect.y, boxes[0].rect.width, boxes[0].rect.height}),
              (std::vector<float>{60.0f, 40.0f, 40.0f, 20.0f}));
    EXPECT_FALSE(boxes[1].from_end);
    // Here the box lies above its class: 200 - 16 = 184 for the top and 80 - 15 = 65 for the left
    // side.
    EXPECT_EQ((std::vector<float>{boxes[1].rect.x, boxes[1].rect.y, boxes[1].rect.width, boxes[1].rect.height}),
              (std::vector<float>{65.0f, 184.0f, 30.0f, 16.0f}));
    EXPECT_EQ(s.route().front(), glm::vec2(80.0f, 60.0f));
    EXPECT_EQ(s.route().back(), glm::vec2(80.0f, 184.0f));
}

// Routes are placed on again after every drag, also where nothing moved:
// a second placement keeps the boxes and the routes, also for ends near a
// corner of their class and a slanted route whose box is pushed to a corner.
TEST(ClassRebuild, PlacingQualifiersAgainChangesNothing) {
    struct Case {
        std::vector<glm::vec2> route;
        glm::vec2 start;  // after the first placement
    };
    // The first route leaves Bank downwards, 5 from its left corner, and its start moves from y 40
    // to 60, the box height. The second leaves the right side at a slant: past a box 40 wide it
    // would be at y 50, but the start is held at (200, 40).
    const Case cases[] = {
        {{{5.0f, 40.0f}, {5.0f, 120.0f}, {150.0f, 120.0f}, {150.0f, 200.0f}}, {5.0f, 60.0f}},
        {{{160.0f, 30.0f}, {300.0f, 100.0f}, {300.0f, 220.0f}, {160.0f, 220.0f}}, {200.0f, 40.0f}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.start.x);
        Stacked s;
        s.route() = c.route;
        // Both results are copied; references would follow the second placement and make the
        // comparison hold by itself.
        const std::vector<diagram::render::QualifierBox> first = s.place();
        const std::vector<glm::vec2> route = s.route();
        EXPECT_EQ(route.front(), c.start);
        const std::vector<diagram::render::QualifierBox> second = s.place();
        EXPECT_EQ(s.route(), route);
        ASSERT_EQ(first.size(), 2u);
        ASSERT_EQ(second.size(), 2u);
        for (std::size_t i = 0; i < first.size(); ++i) {
            EXPECT_EQ(second[i].rect, first[i].rect) << i;
            EXPECT_EQ(second[i].from_end, first[i].from_end) << i;
        }
    }
}

TEST(ClassRebuild, EndsWithoutQualifierOrRouteGetNoBox) {
    Stacked s;
    s.state.qualifier_sizes = {{0.0f, 0.0f, 0.0f, 0.0f}};
    EXPECT_TRUE(s.place().empty());
    // With the sizes back, only the missing route can be the reason for an empty result.
    s.state.qualifier_sizes = {{40.0f, 20.0f, 30.0f, 16.0f}};
    s.state.flowchart.layout.edge_routes.clear();
    EXPECT_TRUE(s.place().empty());
}

// A relation drawn through an association class's junction ends there, not
// at its target class: its target qualifier gets no box and the route's
// end stays on the junction.
TEST(ClassRebuild, NoQualifierBoxAtAnAssociationJunction) {
    ClassState state;
    state.model.classes = {cd::ClassInfo("A"), cd::ClassInfo("B"), cd::ClassInfo("C")};
    cd::ClassRelation r;
    r.from = "A";
    r.to = "B";
    r.qualifier_from = "key";
    r.qualifier_to = "slot";
    state.model.relations.push_back(r);
    state.model.assoc_bindings.push_back({"A", "B", "C", ".."});
    state.flowchart.graph = cd::build_class_graph(state.model, &state.relation_by_edge);
    index_nodes_by_key(state.flowchart.node_index, state.flowchart.graph);
    state.junctions = class_junctions(state.model, state.flowchart.graph);
    ASSERT_EQ(state.junctions.size(), 1u);
    state.qualifier_sizes = {{40.0f, 20.0f, 30.0f, 16.0f}};
    const std::uint32_t edge = state.relation_by_edge.begin()->first;
    diagram::layout::LayoutResult& layout = state.flowchart.layout;
    // A above the junction, B to the junction's right below it.
    layout.nodes[state.flowchart.node_index.at("A")] = {{0.0f, 0.0f, 160.0f, 40.0f}, 0};
    layout.nodes[state.flowchart.node_index.at("B")] = {{200.0f, 160.0f, 160.0f, 40.0f}, 0};
    // An 8 by 8 square centred on (80, 120), so the route from A ends on its top edge at y 116.
    layout.nodes[state.junctions[0].node_id] = {{76.0f, 116.0f, 8.0f, 8.0f}, 0};
    layout.edge_routes[edge] = {{80.0f, 40.0f}, {80.0f, 116.0f}};
    state.place_relation_end_labels();
    ASSERT_EQ(state.qualifier_boxes.size(), 1u);
    EXPECT_TRUE(state.qualifier_boxes[0].from_end);
    EXPECT_EQ(layout.edge_routes.at(edge), (std::vector<glm::vec2>{{80.0f, 60.0f}, {80.0f, 116.0f}}));
}

TEST(ClassRebuild, JunctionsNameTheirLegsAndLink) {
    cd::ClassDiagramModel model;
    model.classes = {cd::ClassInfo("A"), cd::ClassInfo("B"), cd::ClassInfo("C")};
    cd::ClassRelation r;
    r.from = "A";
    r.to = "B";
    model.relations.push_back(r);
    model.assoc_bindings.push_back({"A", "B", "C", ".."});
    const diagram::DiagramGraph graph = cd::build_class_graph(model);
    const std::vector<diagram::render::AssociationJunction> junctions = class_junctions(model, graph);
    ASSERT_EQ(junctions.size(), 1u);
    // The bound pair A and B has a relation of its own, so the junction lies on that relation and
    // names it by its index 0 in the model. The binding's ".." shows up as the dashed flag.
    EXPECT_TRUE(junctions[0].through);
    EXPECT_EQ(junctions[0].relation, 0u);
    EXPECT_EQ(graph.find_node(junctions[0].node_id)->name, "__assoc_point_0");
    EXPECT_NE(junctions[0].edge_a, 0u);
    EXPECT_NE(junctions[0].edge_b, 0u);
    EXPECT_NE(junctions[0].edge_c, 0u);
    EXPECT_EQ(junctions[0].dashed, 1);
}

TEST(ClassRebuild, PlantUmlKindsMeasureMarkup) {
    const diagram::layout::LayoutConfig layout;
    EXPECT_EQ(class_layout_config(diagram::DiagramType::PlantumlClass, layout).notation,
              diagram::LabelTextFormat::Creole);
    const auto mermaid = class_layout_config(diagram::DiagramType::Class, layout);
    EXPECT_EQ(mermaid.notation, diagram::LabelTextFormat::MermaidClass);
    EXPECT_EQ(mermaid.base, (std::array<float, 4>{35.0f, 42.0f, 0.0f, 8.0f}));
    EXPECT_TRUE(static_cast<bool>(mermaid.text_metrics));
}

}  // namespace
}  // namespace app::detail
