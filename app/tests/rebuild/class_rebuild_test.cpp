#include <gtest/gtest.h>

#include <vector>

#include "app/rebuild/class_rebuild.hpp"
#include "diagram/classdiag/class_graph.hpp"

namespace app::detail {
namespace {

namespace cd = diagram::classdiag;

// Two stacked classes joined by a relation with a qualifier at each end.
struct Stacked {
    cd::ClassDiagramModel model;
    diagram::DiagramGraph graph;
    cd::RelationByEdge relation_by_edge;
    diagram::layout::LayoutResult layout;

    Stacked() {
        model.classes = {cd::ClassInfo("Bank"), cd::ClassInfo("Account")};
        cd::ClassRelation r;
        r.from = "Bank";
        r.to = "Account";
        r.qualifier_from = "number";
        r.qualifier_to = "branch";
        model.relations.push_back(r);
        graph = cd::build_class_graph(model, &relation_by_edge);
        layout.nodes[1] = {{0.0f, 0.0f, 160.0f, 40.0f}, 0};
        layout.nodes[2] = {{0.0f, 200.0f, 160.0f, 40.0f}, 0};
        layout.edge_routes[1] = {{80.0f, 40.0f}, {80.0f, 200.0f}};
    }
};

TEST(ClassRebuild, QualifierBoxesSitOutsideTheirClassesAndTheRouteEndsOnThem) {
    Stacked s;
    const std::vector<diagram::layout::classdiag::QualifierSizes> sizes{{40.0f, 20.0f, 30.0f, 16.0f}};
    const std::vector<diagram::render::QualifierBox> boxes =
        place_qualifier_boxes(s.model, s.graph, s.relation_by_edge, sizes, s.layout);
    ASSERT_EQ(boxes.size(), 2u);
    EXPECT_TRUE(boxes[0].from_end);
    EXPECT_EQ(boxes[0].edge_id, 1u);
    EXPECT_EQ((std::vector<float>{boxes[0].rect.x, boxes[0].rect.y, boxes[0].rect.width, boxes[0].rect.height}),
              (std::vector<float>{60.0f, 40.0f, 40.0f, 20.0f}));
    EXPECT_FALSE(boxes[1].from_end);
    EXPECT_EQ((std::vector<float>{boxes[1].rect.x, boxes[1].rect.y, boxes[1].rect.width, boxes[1].rect.height}),
              (std::vector<float>{65.0f, 184.0f, 30.0f, 16.0f}));
    const std::vector<glm::vec2>& route = s.layout.edge_routes.at(1);
    EXPECT_EQ(route.front(), glm::vec2(80.0f, 60.0f));
    EXPECT_EQ(route.back(), glm::vec2(80.0f, 184.0f));
}

// Routes are placed on again after every drag, also where nothing moved:
// a second placement keeps the boxes and the route ends, even for an end
// near a corner of its class.
TEST(ClassRebuild, PlacingQualifiersAgainChangesNothing) {
    Stacked s;
    s.layout.edge_routes[1] = {{5.0f, 40.0f}, {5.0f, 120.0f}, {150.0f, 120.0f}, {150.0f, 200.0f}};
    const std::vector<diagram::layout::classdiag::QualifierSizes> sizes{{40.0f, 20.0f, 30.0f, 16.0f}};
    const auto first = place_qualifier_boxes(s.model, s.graph, s.relation_by_edge, sizes, s.layout);
    const std::vector<glm::vec2> route = s.layout.edge_routes.at(1);
    const auto second = place_qualifier_boxes(s.model, s.graph, s.relation_by_edge, sizes, s.layout);
    EXPECT_EQ(s.layout.edge_routes.at(1), route);
    ASSERT_EQ(first.size(), 2u);
    ASSERT_EQ(second.size(), 2u);
    for (std::size_t i = 0; i < first.size(); ++i) {
        EXPECT_EQ(second[i].rect, first[i].rect) << i;
        EXPECT_EQ(second[i].from_end, first[i].from_end) << i;
    }
    EXPECT_EQ(route.front(), glm::vec2(5.0f, 60.0f));
}

TEST(ClassRebuild, EndsWithoutQualifierOrRouteGetNoBox) {
    Stacked s;
    EXPECT_TRUE(place_qualifier_boxes(s.model, s.graph, s.relation_by_edge, {{0.0f, 0.0f, 0.0f, 0.0f}}, s.layout).empty());
    s.layout.edge_routes.clear();
    EXPECT_TRUE(place_qualifier_boxes(s.model, s.graph, s.relation_by_edge, {{40.0f, 20.0f, 30.0f, 16.0f}}, s.layout)
                    .empty());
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
