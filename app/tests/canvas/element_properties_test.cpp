/*
 * Exercises the requests that open a properties form for a diagram node or relationship. A
 * successful request is left in modals.canvas_edits.properties, a single slot that the tests read
 * back, and a refused one returns false and leaves the slot empty. The same conditions are then
 * tested through the canvas selection, which only reports whether a form could be offered. All
 * tests start from the same sample flowchart.
 */
#include "app/canvas/element_properties.hpp"

#include <functional>

#include <gtest/gtest.h>

#include "tests/edits/edit_fixture.hpp"

namespace app {
namespace {

struct ElementProperties : ::testing::Test {
    ElementProperties() : open(testing::open_document(testing::kCommentedFlowchart)), app(*open.app) {}

    // Needs at least one relationship in the model, since front() on an empty container is
    // undefined; the sample flowchart supplies it.
    std::string first_relationship() const { return app.canonical.document->relationships().front().id; }

    // Must stay declared before app: members are initialised in declaration order, and app is
    // bound to the state that open holds.
    testing::OpenDocument open;
    AppState& app;
};

TEST_F(ElementProperties, ANodeWithAnEditableElementQueuesItsForm) {
    ASSERT_TRUE(try_open_node_properties(app, "B", 1, glm::vec2{5.0f, 6.0f}));
    ASSERT_TRUE(app.modals.canvas_edits.properties);
    // A reference into the pending slot, so its fields are read before the second request below
    // overwrites them.
    const PendingElementProps& asked = *app.modals.canvas_edits.properties;
    EXPECT_EQ(asked.target_id, testing::element_named(app, "B"));
    EXPECT_FALSE(asked.relationship);
    EXPECT_EQ(asked.mode, 1);
    EXPECT_EQ(asked.anchor_point, glm::vec2(5.0f, 6.0f));
    EXPECT_TRUE(app.modals.canvas_edits.any());

    ASSERT_TRUE(open_edge_properties(app, first_relationship(), 1, {1, 2, 3, 4}));
    EXPECT_TRUE(app.modals.canvas_edits.properties->relationship) << "a later request replaces the first";
    EXPECT_EQ(app.modals.canvas_edits.properties->anchor_rect, glm::vec4(1, 2, 3, 4));
}

TEST_F(ElementProperties, NothingIsQueuedWithoutAnEditableTarget) {
    const struct {
        const char* name;
        std::function<void(AppState&)> arrange;
        const char* node;
        bool edge_opens;  // the form of the first relationship
    } cases[] = {
        {"an unknown node", [](AppState&) {}, "nobody", true},
        {"a read-only document", [](AppState& a) { a.read_only_area.file = a.active_path; }, "B", false},
        {"a history preview", [](AppState& a) { a.previewing_local_history = true; }, "B", false},
        {"no model", [](AppState& a) { a.canonical.has_model = false; }, "B", false},
    };
    for (const auto& entry : cases) {
        SCOPED_TRACE(entry.name);
        // Each case gets its own document, because arrange changes the state for good and a form
        // queued by one case would still be pending in the next.
        testing::OpenDocument fresh = testing::open_document(testing::kCommentedFlowchart);
        AppState& state = *fresh.app;
        entry.arrange(state);
        EXPECT_FALSE(try_open_node_properties(state, entry.node, 0, std::nullopt));
        // The variant without a result must refuse as well. Both node calls come before the edge
        // request, which may fill the slot and would hide a wrongly queued node form.
        open_node_properties(state, entry.node, 0, std::nullopt);
        EXPECT_FALSE(state.modals.canvas_edits.properties);
        const std::string relationship = state.canonical.document->relationships().front().id;
        // With an unknown node the document itself is still editable, so the relationship's form
        // opens; the other three cases block the whole document and refuse both kinds.
        EXPECT_EQ(open_edge_properties(state, relationship, 1, {}), entry.edge_opens);
        EXPECT_EQ(state.modals.canvas_edits.properties.has_value(), entry.edge_opens);
    }
    EXPECT_FALSE(open_edge_properties(app, "no such relationship", 1, {}));
}

TEST_F(ElementProperties, TheSelectionOffersAFormForOneNodeOrItsEdge) {
    const struct {
        const char* name;
        std::vector<std::string> nodes;
        bool edge;
        bool available;
    } cases[] = {
        {"nothing", {}, false, false},
        {"one node", {"A"}, false, true},
        {"a node without an element", {"nobody"}, false, false},
        {"two nodes", {"A", "B"}, false, false},
        {"an edge", {}, true, true},
    };
    for (const auto& entry : cases) {
        SCOPED_TRACE(entry.name);
        // The selection accepts names that match no element, so "nobody" is selected here and it
        // is the availability check that has to turn it down.
        app.canvas.selection.set_nodes({entry.nodes.begin(), entry.nodes.end()});
        if (entry.edge) app.canvas.selection.select_edge(first_relationship());
        EXPECT_EQ(selection_properties_available(app), entry.available);
        app.canvas.selection.clear();
    }
    // The same selection passes in the "one node" case above, so the refusal comes from the
    // read-only file alone.
    app.canvas.selection.select_node("A");
    app.read_only_area.file = app.active_path;
    EXPECT_FALSE(selection_properties_available(app));
}

}  // namespace
}  // namespace app
