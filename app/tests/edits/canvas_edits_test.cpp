#include "app/edits/canvas_edits.hpp"

#include <gtest/gtest.h>

#include "tests/edits/edit_fixture.hpp"

namespace app {
namespace {

using testing::element_named;
using testing::kCommentedFlowchart;
using testing::open_document;

TEST(CanvasEdits, ANodeOrNoteEditChangesTheElementItShows) {
    struct Case {
        const char* name;
        std::string (*node_id)(const AppState&);
        std::size_t entries;
    };
    const Case cases[] = {
        {"a plain node", [](const AppState&) { return std::string("B"); }, 1},
        {"a note id", [](const AppState& app) { return "__note_" + element_named(app, "B"); }, 1},
        {"a node that shows nothing", [](const AppState&) { return std::string("Z"); }, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        auto open = open_document(kCommentedFlowchart);
        AppState& app = *open.app;
        edit_node_element(app, nullptr, c.node_id(app), [](model::Element& element) { element.name = "Verify"; });
        EXPECT_EQ(app.history.size(), c.entries);
        EXPECT_EQ(app.document_text.text.find("B[Verify]") != std::string::npos, c.entries == 1);
    }
}

TEST(CanvasEdits, AnEdgeEditChangesItsRelationship) {
    auto open = open_document(kCommentedFlowchart);
    AppState& app = *open.app;
    const auto& graph = (*graph_state_part(app.diagram_state)).graph;
    ASSERT_EQ(graph.edges.size(), 2u);
    edit_edge_relationship(app, nullptr, graph.edges[1].id,
                           [](model::Relationship& relationship) { relationship.label = "yes"; });
    EXPECT_NE(app.document_text.text.find("B -->|yes| C"), std::string::npos) << app.document_text.text;

    edit_edge_relationship(app, nullptr, 999, [](model::Relationship& relationship) { relationship.label = "no"; });
    EXPECT_EQ(app.history.size(), 1u);
}

TEST(CanvasEdits, RequestsThatAreNotReadyChangeNothing) {
    auto open = open_document(kCommentedFlowchart);
    AppState& app = *open.app;
    const std::string b = element_named(app, "B");
    using model::command::ModelEditScope;
    using model::command::PreparationStatus;

    EXPECT_EQ(make_element_edit_request(app, ModelEditScope::shared_model, b, [](model::Element&) {}).status,
              PreparationStatus::unchanged);
    EXPECT_EQ(make_element_edit_request(app, ModelEditScope::owning_document, b,
                                        [](model::Element& element) { element.name = "x"; })
                  .status,
              PreparationStatus::not_prepared);

    auto stale = make_element_edit_request(app, ModelEditScope::shared_model, b,
                                           [](model::Element& element) { element.name = "Later"; });
    ASSERT_EQ(apply_canonical_change(app, nullptr, testing::rename(app, "B", "Sooner")), EditResult::Applied);
    EXPECT_EQ(apply_shared_model_edit(app, nullptr, std::move(stale)), EditResult::Rejected);
    EXPECT_EQ(app.history.size(), 1u);
}

}  // namespace
}  // namespace app
