/*
 * Checks the menu that assigns, removes and resets styles for several selected flowchart nodes at
 * once. The tests open one styled diagram, set a selection, read the menu built from it and apply
 * changes to the target the menu carries. Results are read back from the document and the undo
 * history.
 */
#include "app/canvas/selection_styles.hpp"

#include <gtest/gtest.h>

#include "app/edits/history_navigation.hpp"
#include "inline_edit_fixture.hpp"

namespace {

using app::SelectionStyleChange;
using app::testing::element_named;

// A gets its class hot from the ::: suffix, while C has a local style line, the kind of override
// that the reset entry counts.
constexpr std::string_view kStyled =
    "flowchart TD\n"
    "    classDef hot fill:#f80\n"
    "    classDef alpha fill:#0f0\n"
    "    classDef Zeta fill:#00f\n"
    "    A:::hot --> B\n"
    "    B --> C\n"
    "    style C fill:#f00\n";

class SelectionStyles : public app::testing::InlineEditTest {
protected:
    // Gives an empty list when no menu is available for the selection.
    std::vector<std::string> labels() {
        std::vector<std::string> out;
        if (const auto menu = app::selection_style_menu(app())) {
            for (const app::SelectionStyleItem& item : menu->items) out.push_back(item.label);
        }
        return out;
    }
    // Returns the stored JSON array as text, or an empty string without classes. The node must
    // exist in the open document.
    std::string classes_of(std::string_view node) {
        const model::Element* e = app().canonical.document->find_element(element_named(app(), node));
        return std::string(model::find_property(e->properties, "element_css_classes"));
    }
};

// In byte order capitals come before small letters, so Zeta precedes alpha. The counts show how
// many selected nodes have the class: of A and B only A is hot, hence 1/2.
TEST_F(SelectionStyles, ListsClassesInByteOrderWithTheirCounts) {
    app::AppState& state = open(kStyled);
    state.canvas.selection.set_nodes({"A", "B"});
    EXPECT_EQ(labels(), (std::vector<std::string>{"Assign Zeta (0/2)", "Assign alpha (0/2)", "Assign hot (1/2)",
                                                  "Reset local overrides (0/2)"}));
    const auto menu = app::selection_style_menu(state);
    ASSERT_TRUE(menu);
    EXPECT_EQ(menu->items.front().id, "selection_style_class_Zeta");
    EXPECT_EQ(menu->items.back().id, "selection_style_reset");
    EXPECT_FALSE(menu->items.back().enabled) << "nothing to reset";

    state.canvas.selection.set_nodes({"A", "B", "C"});
    EXPECT_EQ(labels().back(), "Reset local overrides (1/3, mixed)");
}

TEST_F(SelectionStyles, AssignAndRemoveAreOneUndoStepEach) {
    app::AppState& state = open(kStyled);
    state.canvas.selection.set_nodes({"A", "B"});
    const auto menu = app::selection_style_menu(state);
    ASSERT_TRUE(menu);
    const std::size_t steps = state.history.size();
    // A already has the class, so it must not be listed twice, and both nodes together make one
    // history step.
    app::apply_selection_style_change(state, ui, *menu->target, SelectionStyleChange::assign, "hot");
    EXPECT_EQ(state.history.size(), steps + 1);
    EXPECT_EQ(classes_of("A"), R"(["hot"])");
    EXPECT_EQ(classes_of("B"), R"(["hot"])");
    state.canvas.selection.set_nodes({"A", "B"});  // a rebuild drops the selection
    // Once all selected nodes have the class, the entry turns from assign to remove.
    EXPECT_EQ(labels().at(2), "Remove hot (2/2)");

    app::apply_selection_style_change(state, ui, *menu->target, SelectionStyleChange::remove, "hot");
    EXPECT_EQ(state.history.size(), steps + 2);
    EXPECT_EQ(classes_of("A"), "");
    EXPECT_EQ(classes_of("B"), "");

    ASSERT_EQ(app::undo(state, &ui), app::EditResult::Applied);
    EXPECT_EQ(classes_of("B"), R"(["hot"])");
}

TEST_F(SelectionStyles, OnlyForSeveralNodesOfAWritableFlowchart) {
    app::AppState& state = open(kStyled);
    state.canvas.selection.set_nodes({"A"});
    EXPECT_FALSE(app::can_open_flowchart_selection_styles(state)) << "one node";
    state.canvas.selection.set_nodes({"A", "B"});
    EXPECT_TRUE(app::can_open_flowchart_selection_styles(state));
    state.editor.read_only = true;
    EXPECT_FALSE(app::can_open_flowchart_selection_styles(state)) << "read-only editor";
    // Made writable again so that the next refusal can only come from the unknown node.
    state.editor.read_only = false;
    state.canvas.selection.set_nodes({"A", "nowhere"});
    EXPECT_FALSE(app::selection_style_menu(state)) << "a node without an element";
}

}  // namespace
