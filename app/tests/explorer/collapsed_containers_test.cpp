/*
 * Checks which subgraphs count as folded and how a fold reaches the laid-out graph. Folded names
 * are kept per active document path, and toggle_collapsed adds or removes one name in that set.
 * The relayout variant also rebuilds the diagram and can apply an edit command in the same step.
 */
#include "app/explorer/collapsed_containers.hpp"

#include <gtest/gtest.h>

#include "model/canonical_document.hpp"
#include "tests/edits/edit_fixture.hpp"

namespace app {
namespace {

// G and H are siblings, so folding one leaves the other's nodes alone.
constexpr std::string_view kTwoGroups =
    "flowchart TD\n"
    "    subgraph G[Outer]\n"
    "        A[Alpha]\n"
    "    end\n"
    "    subgraph H[Inner]\n"
    "        C[Gamma] --> D[Delta]\n"
    "    end\n";

using Names = std::unordered_set<std::string>;

struct CollapsedContainers : ::testing::Test {
    CollapsedContainers() : open(testing::open_document(kTwoGroups)), app(*open.app) {}

    // Turns the null of a document without a set into an empty set. Tests that care about the
    // difference call active_collapsed_containers directly.
    Names folded() const {
        const Names* names = active_collapsed_containers(app);
        return names != nullptr ? *names : Names{};
    }
    const diagram::DiagramNode* node(std::string_view name) const {
        return std::get<FlowchartFamilyState>(app.diagram_state).flowchart.graph.find_node_by_name(name);
    }

    testing::OpenDocument open;
    // Refers into open, so it must be declared after it: members are initialised in declaration
    // order.
    AppState& app;
};

TEST_F(CollapsedContainers, EachDocumentKeepsItsOwnSet) {
    EXPECT_EQ(active_collapsed_containers(app), nullptr);
    toggle_collapsed(app, "G");
    EXPECT_EQ(folded(), (Names{"G"}));
    toggle_collapsed(app, "");
    EXPECT_EQ(folded(), (Names{"G"})) << "an empty name is no container";

    const std::string first = app.active_path;
    app.active_path = "other.mmd";
    EXPECT_EQ(active_collapsed_containers(app), nullptr);
    toggle_collapsed(app, "H");
    EXPECT_EQ(folded(), (Names{"H"}));
    app.active_path = first;
    toggle_collapsed(app, "G");
    EXPECT_EQ(folded(), Names{}) << "a second toggle unfolds";
}

// H is folded only by its stored property. The first toggle copies that into the new set before
// adding G, otherwise folding G would unfold H. From then on the set decides, so toggling H
// unfolds it although the property still says collapsed.
TEST_F(CollapsedContainers, TheFirstToggleKeepsWhatTheViewFolds) {
    model::Element* inner = app.canonical.document->find_mutable_element(testing::element_named(app, "H"));
    ASSERT_NE(inner, nullptr);
    model::insert_or_assign_property(inner->properties, "mermaid_shape_data", R"({"view":"collapsed"})");
    toggle_collapsed(app, "G");
    EXPECT_EQ(folded(), (Names{"G", "H"}));
    toggle_collapsed(app, "H");
    EXPECT_EQ(folded(), (Names{"G"}));
}

TEST_F(CollapsedContainers, ARelayoutShowsTheFoldAndACommandTakesItsPlace) {
    toggle_collapsed_and_relayout(app, nullptr, "H", nullptr);
    ASSERT_NE(node("H"), nullptr) << "the folded group is one node";
    // The badge counts the hidden nodes, here C and D.
    EXPECT_EQ(node("H")->count_badge, 2);
    EXPECT_EQ(node("C"), nullptr);

    // Read after the first toggle, so the difference below counts the command alone.
    const std::size_t steps = app.history.size();
    toggle_collapsed_and_relayout(app, nullptr, "H", testing::move_node(app, "A"));
    EXPECT_EQ(app.history.size(), steps + 1) << "the command is applied";
    EXPECT_EQ(folded(), Names{});
    EXPECT_NE(node("C"), nullptr) << "and the view is built with the new set";
}

}  // namespace
}  // namespace app
