#include "app/canvas/active_state.hpp"

#include <gtest/gtest.h>

#include <stdexcept>
#include <string>

#include "app/edits/canvas_edits.hpp"
#include "tests/edits/edit_fixture.hpp"

namespace app {
namespace {

struct ThrowsOnConversion {
    operator MarkdownState() const { throw std::runtime_error("no state"); }
};

TEST(ActiveState, TheGraphPartsOfAFlowchartAndOfNothingElse) {
    auto open = testing::open_document(testing::kCommentedFlowchart);
    AppState& app = *open.app;
    ASSERT_NE(active_graph_diagram_state(app), nullptr);
    const diagram::DiagramGraph& graph = active_graph_diagram_state(app)->graph;
    ASSERT_EQ(graph.edges.size(), 2u);
    const EdgeRelationIndex* index = active_edge_relation_index(app);
    ASSERT_NE(index, nullptr);
    EXPECT_EQ(index->relationship_for_edge(graph.edges[1].id), graph.edges[1].relationship_id);
    EXPECT_EQ(relationship_id_for_edge(app, graph.edges[1].id), graph.edges[1].relationship_id);
    EXPECT_NE(active_layout_result(app), nullptr);

    EXPECT_EQ(selected_edge_index(app), 0u);
    app.canvas.selection.edge = graph.edges[1].relationship_id;
    EXPECT_EQ(selected_edge_index(app), graph.edges[1].id);
    app.canvas.selection.edge = "no-such-relationship";
    EXPECT_EQ(selected_edge_index(app), 0u);

    app.canvas.selection.edge = graph.edges[1].relationship_id;
    const std::uint32_t edge = graph.edges[1].id;
    EXPECT_THROW(app.diagram_state.emplace<MarkdownState>(ThrowsOnConversion{}), std::runtime_error);
    ASSERT_TRUE(app.diagram_state.valueless_by_exception());
    EXPECT_EQ(active_graph_diagram_state(app), nullptr);
    EXPECT_EQ(active_edge_relation_index(app), nullptr);
    EXPECT_EQ(active_layout_result(app), nullptr);
    EXPECT_EQ(selected_edge_index(app), 0u);
    EXPECT_EQ(relationship_id_for_edge(app, edge), "");

    app.diagram_state = SequenceState{};
    EXPECT_EQ(active_edge_relation_index(app), nullptr);
}

TEST(ActiveState, TheActiveViewIdFallsBackToTheFirstView) {
    AppState app;
    EXPECT_EQ(active_view_id_ref(app), "");
    app.canonical.document.emplace();
    EXPECT_EQ(active_view_id_ref(app), "");
    model::View first;
    first.id = "first";
    app.canonical.document->add_view(first);
    EXPECT_EQ(active_view_id_ref(app), "first");
    app.canonical.active_view_id = "second";
    EXPECT_EQ(active_view_id_ref(app), "second");

    const std::uint64_t before = app.view.view_generation;
    EXPECT_EQ(*bump_view_generation(app), before + 1);
}

}  // namespace
}  // namespace app
