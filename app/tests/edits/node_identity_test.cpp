/*
 * Checks the translation between the ids of nodes on the canvas and the ids of document elements,
 * in both directions. Plain names go through the graph state's node to element map, while ids with
 * the note prefix carry the element id themselves and are checked against the document. The
 * reverse lookup prefers nodes that are drawn, and box lookups answer only for laid out nodes.
 */
#include "app/edits/node_identity.hpp"

#include <gtest/gtest.h>

#include "tests/edits/edit_fixture.hpp"

namespace app {
namespace {

using testing::element_named;
using testing::open_document;

TEST(NodeIdentity, CanvasIdsResolveToTheElementsTheyShow) {
    auto open = open_document("flowchart TD\n    A --> B\n");
    const AppState& app = *open.app;
    const std::string a = element_named(app, "A");
    const std::string b = element_named(app, "B");
    ASSERT_FALSE(a.empty());
    struct Case {
        std::string node_id;
        std::optional<std::string> element;
    };
    // The bare prefix and a prefix followed by an unknown element both resolve to nothing, so a
    // note id is never accepted on its prefix alone.
    const Case cases[] = {
        {"A", a},
        {"B", b},
        {"Z", std::nullopt},
        {"__note_" + b, b},  // the document's element, whatever the map says
        {"__note_", std::nullopt},
        {"__note_missing", std::nullopt},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.node_id);
        EXPECT_EQ(element_id_for_node(app, c.node_id), c.element);
        // The yes or no answer has to agree with the lookup for each id.
        EXPECT_EQ(node_has_element(app, c.node_id), c.element.has_value());
    }
}

TEST(NodeIdentity, WithoutAGraphOnlyNoteIdsResolve) {
    auto open = open_document("flowchart TD\n    A --> B\n");
    AppState& app = *open.app;
    const std::string a = element_named(app, "A");
    app.diagram_state = GanttState{};
    // Replacing the diagram state leaves the document in place, which is why the note id still
    // resolves while the three graph lookups come back empty.
    EXPECT_EQ(element_id_for_node(app, "A"), std::nullopt);
    EXPECT_EQ(element_id_for_node(app, "__note_" + a), a);
    EXPECT_EQ(node_id_for_element(app, a), std::nullopt);
    EXPECT_EQ(laid_out_node_box(app.diagram_state, "A"), std::nullopt);
}

// Two nodes show one element: the answer is the first in graph order,
// whatever order the hash map keeps.
TEST(NodeIdentity, NodeOfAnElementIsTheFirstInGraphOrder) {
    AppState app;
    FlowchartState state;
    for (const char* name : {"zeta", "alpha", "mid"}) {
        diagram::DiagramNode node;
        // Ids run 1, 2, 3 in the order zeta, alpha, mid, which is neither alphabetical nor the
        // order used to fill the map below.
        node.id = static_cast<std::uint32_t>(state.graph.nodes.size() + 1);
        node.name = name;
        state.graph.nodes.push_back(std::move(node));
    }
    // The nodes were pushed straight into the vector, so the graph's indexes have to be rebuilt by
    // hand.
    state.graph.rebuild_indexes();
    // The name hidden has no node in the graph, so it must not win over the three that do.
    for (const char* name : {"alpha", "mid", "zeta", "hidden"}) state.node_elements.emplace(name, "e1");
    state.node_elements.emplace("other", "e2");
    app.diagram_state = FlowchartFamilyState{std::move(state)};

    EXPECT_EQ(node_id_for_element(app, "e1"), "zeta");
    EXPECT_EQ(node_id_for_element(app, "e2"), "other");  // not drawn, but mapped
    EXPECT_EQ(node_id_for_element(app, "e3"), std::nullopt);
}

TEST(NodeIdentity, NodesAndGroupsMapBackToTheirCanvasIds) {
    auto open = open_document("flowchart TD\n    subgraph S\n        A\n    end\n    A --> B\n");
    const AppState& app = *open.app;
    for (const char* name : {"A", "B", "S"}) {
        SCOPED_TRACE(name);
        EXPECT_EQ(node_id_for_element(app, element_named(app, name)), name);
    }
    const std::optional<diagram::layout::NodeBox> box = laid_out_node_box(app.diagram_state, "A");
    ASSERT_TRUE(box);
    EXPECT_GT(box->width, 0.0f);
    // A group maps back to its canvas id like a node, but it has no node box.
    EXPECT_EQ(laid_out_node_box(app.diagram_state, "S"), std::nullopt);
}

}  // namespace
}  // namespace app
