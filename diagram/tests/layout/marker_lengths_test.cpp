/*
 * Checks the lengths used for edge markers: the default per diagram kind, the length per marker
 * kind, and the source-end lengths written into class and ER graphs. Both setters pair edges with
 * model entries, some of which made no edge, so the data has gaps that would expose pairing by
 * plain position. Edges begin at 5, a length none of the tested markers has, so an untouched edge
 * can be told from one set to 0.
 */
#include "diagram/layout/marker_lengths.hpp"

#include <gtest/gtest.h>

#include <unordered_map>
#include <vector>

#include "diagram/classdiag/class_model.hpp"
#include "diagram/graph.hpp"
#include "diagram/mermaid/er_reader.hpp"
#include "diagram/mermaid/er_writer.hpp"

namespace {

using diagram::DiagramType;

TEST(MarkerLengths, DefaultArrowLengthByKind) {
    // The cast value 200 gets 11, the same as Unknown.
    const std::vector<std::pair<DiagramType, float>> cases = {
        {DiagramType::Flowchart, 11},        {DiagramType::Unknown, 11},
        {DiagramType::Class, 8},             {DiagramType::State, 8},
        {DiagramType::PlantumlActivity, 11}, {DiagramType::PlantumlClass, 8},
        {DiagramType::PlantumlState, 8},     {DiagramType::PlantumlGantt, 11},
        {DiagramType::Er, 18},               {static_cast<DiagramType>(200), 11},
    };
    for (const auto& [kind, length] : cases)
        EXPECT_FLOAT_EQ(diagram::layout::default_arrow_length(kind), length) << static_cast<int>(kind);
    // Walks raw enum values and lets is_c4_kind pick which to check. If it picked none, the loop
    // would pass without testing anything, hence the direct checks after it.
    for (int k = 0; k <= 28; ++k) {
        const auto kind = static_cast<DiagramType>(k);
        if (diagram::is_c4_kind(kind)) {
            EXPECT_FLOAT_EQ(diagram::layout::default_arrow_length(kind), 8.0f) << k;
        }
    }
    EXPECT_TRUE(diagram::is_c4_kind(DiagramType::C4Context));
    EXPECT_TRUE(diagram::is_c4_kind(DiagramType::PlantumlC4Deployment));
    EXPECT_FALSE(diagram::is_c4_kind(DiagramType::PlantumlClass));
    EXPECT_FALSE(diagram::is_c4_kind(DiagramType::Gantt));
}

// Ids run from 1 while positions run from 0, so edges[0] is edge 1.
diagram::DiagramGraph graph_with_edges(std::size_t count) {
    diagram::DiagramGraph graph;
    for (std::size_t i = 0; i < count; ++i) {
        diagram::DiagramEdge edge;
        edge.id = static_cast<std::uint32_t>(i + 1);
        edge.source_marker_length = 5.0f;
        graph.edges.push_back(edge);
    }
    return graph;
}

TEST(MarkerLengths, ClassEdgesTakeTheMarkerOfTheRelationTheyDraw) {
    using K = diagram::classdiag::ClassRelationKind;
    diagram::classdiag::ClassDiagramModel model;
    model.relations.resize(3);
    model.relations[0].kind = K::Composition;
    model.relations[1].kind = K::Inheritance;
    model.relations[2].kind = K::Aggregation;
    auto graph = graph_with_edges(4);
    // Edge 1 draws relation 0, edge 2 relation 2 (relation 1 made no edge),
    // edge 3 names a relation the model lacks, edge 4 draws none.
    const std::unordered_map<std::uint32_t, std::size_t> relation_by_edge{{1, 0}, {2, 2}, {3, 7}};
    diagram::layout::set_class_source_marker_lengths(model, graph, relation_by_edge);
    EXPECT_FLOAT_EQ(graph.edges[0].source_marker_length, 12.0f);
    // Taking relation 1 by position would give the inheritance length 0 instead of 12.
    EXPECT_FLOAT_EQ(graph.edges[1].source_marker_length, 12.0f);
    EXPECT_FLOAT_EQ(graph.edges[2].source_marker_length, 5.0f);
    EXPECT_FLOAT_EQ(graph.edges[3].source_marker_length, 5.0f);

    model.relations[2].kind = K::Inheritance;
    diagram::layout::set_class_source_marker_lengths(model, graph, relation_by_edge);
    // A relation without a source marker writes 0 over the earlier 12 rather than leaving it.
    EXPECT_FLOAT_EQ(graph.edges[1].source_marker_length, 0.0f);
}

TEST(MarkerLengths, ErEdgesTakeTheirFirstCardinalitysFoot) {
    diagram::erdiag::ErDiagramModel model;
    model.entities.resize(2);
    model.entities[0].name = "A";
    model.entities[1].name = "B";
    const auto relationship = [](std::string first, std::string second, std::optional<std::uint8_t> foot) {
        diagram::erdiag::ErRelationship r;
        r.first = std::move(first);
        r.second = std::move(second);
        r.first_cardinality = foot;
        return r;
    };
    model.relationships = {relationship("A", "B", 0),      // exactly one
                           relationship("A", "NOPE", 2),   // names no entity: no edge
                           relationship("B", "A", 9),      // no such code
                           relationship("A", "B", std::nullopt)};
    auto graph = diagram::erdiag::build_er_graph(model);
    // Four relationships give three edges, so edges[1] belongs to the third relationship and
    // edges[2] to the fourth.
    ASSERT_EQ(graph.edges.size(), 3u);
    // Overwrites whatever the builder stored, so each 0 below must come from the setter.
    for (auto& edge : graph.edges) edge.source_marker_length = 5.0f;
    diagram::DiagramEdge extra;
    extra.id = 99;
    extra.source_marker_length = 5.0f;
    graph.edges.push_back(extra);
    diagram::layout::set_er_source_marker_lengths(model, graph);
    EXPECT_FLOAT_EQ(graph.edges[0].source_marker_length, 7.0f);
    // An unknown code and a missing cardinality are both written as 0; neither leaves the 5 in
    // place.
    EXPECT_FLOAT_EQ(graph.edges[1].source_marker_length, 0.0f);
    EXPECT_FLOAT_EQ(graph.edges[2].source_marker_length, 0.0f);
    EXPECT_FLOAT_EQ(graph.edges[3].source_marker_length, 5.0f);  // no relationship of its own
}

TEST(MarkerLengths, MarkerLengthForKind) {
    EXPECT_FLOAT_EQ(diagram::layout::marker_length_for_kind(diagram::render::MarkerKind::FilledTriangle), 8.0f);
    EXPECT_FLOAT_EQ(diagram::layout::marker_length_for_kind(diagram::render::MarkerKind::OpenArrow), 8.0f);
    EXPECT_FLOAT_EQ(diagram::layout::marker_length_for_kind(diagram::render::MarkerKind::HollowDiamond), 12.0f);
    // The same 18 as the default arrow length of ER diagrams.
    EXPECT_FLOAT_EQ(diagram::layout::marker_length_for_kind(diagram::render::MarkerKind::ErZeroOrMore), 18.0f);
}

}  // namespace
