#include "app/canvas/node_toolbar_menus.hpp"

#include <gtest/gtest.h>

#include "app/canvas/node_toolbar.hpp"
#include "app/edits/history_navigation.hpp"
#include "inline_edit_fixture.hpp"
#include "ui2/popup/popup_manager.hpp"

namespace {

using app::testing::element_named;

TEST(FlowchartShapeList, HoldsTheMenusShapesWithTheirLabels) {
    const auto& list = app::flowchart_shape_list();
    ASSERT_EQ(list.size(), 53u);
    EXPECT_EQ(list.front().label, "Rect");
    EXPECT_EQ(list[1].shape, model::NodeShape::RoundedRect);
    EXPECT_EQ(list[17].label, "Manual input");
    EXPECT_EQ(list[17].shape, model::NodeShape::SlopedRect);
    EXPECT_EQ(list.back().shape, model::NodeShape::Person);
    for (const app::FlowchartShapeEntry& entry : list) {
        EXPECT_NE(entry.shape, model::NodeShape::Bar) << entry.label;
        EXPECT_NE(entry.shape, model::NodeShape::Note) << entry.label;
    }
}

TEST(NodeShapeProperty, DropsTheMermaidShapeAndItsDataKey) {
    struct Case {
        const char* name;
        model::PropertyMap before;
        std::string shape_data;
    };
    const Case cases[] = {
        {"plain", {}, ""},
        {"mermaid shape", {{"mermaid_shape", "doc"}}, ""},
        {"shape data keeps its other keys", {{"mermaid_shape_data", R"({"shape":"doc","label":"x"})"}},
         R"({"label":"x"})"},
        {"shape data of only the shape", {{"mermaid_shape_data", R"({"shape":"doc"})"}}, ""},
    };
    for (const Case& c : cases) {
        model::PropertyMap p = c.before;
        app::set_node_shape_property(p, model::NodeShape::Hexagon);
        EXPECT_EQ(model::find_property(p, "node_shape"), "Hexagon") << c.name;
        EXPECT_FALSE(model::has_property(p, "mermaid_shape")) << c.name;
        EXPECT_EQ(model::find_property(p, "mermaid_shape_data"), c.shape_data) << c.name;
    }
}

TEST(C4KindNames, ReadAsTheMenuShowsThem) {
    EXPECT_EQ(app::c4_kind_display_name(structure::C4ElementKind::SystemDbExt), "System DB (External)");
    EXPECT_EQ(app::c4_kind_display_name(structure::C4ElementKind::DescriptionComponent), "Component (description)");
    EXPECT_EQ(app::c4_kind_display_name(structure::C4ElementKind::Actor), "Actor");
    EXPECT_EQ(app::c4_kind_display_name(static_cast<structure::C4ElementKind>(200)), "Person");
}

class ShapeMenu : public app::testing::InlineEditTest {
protected:
    std::string shape_of(std::string_view node) {
        const model::Element* e = app().canonical.document->find_element(element_named(app(), node));
        return std::string(model::find_property(e->properties, "node_shape"));
    }
};

TEST_F(ShapeMenu, AShapeOnThreeNodesIsOneUndoStep) {
    app::AppState& state = open(app::testing::kCommentedFlowchart);
    const std::string before_a = shape_of("A");
    const std::size_t steps = state.history.size();
    app::apply_node_shape(state, ui, {"A", "B", "C"}, model::NodeShape::RoundedRect);
    EXPECT_EQ(state.history.size(), steps + 1);
    for (const char* node : {"A", "B", "C"}) EXPECT_EQ(shape_of(node), "RoundedRect") << node;
    EXPECT_NE(state.document_text.text.find("A("), std::string::npos) << state.document_text.text;

    ASSERT_EQ(app::undo(state, &ui), app::EditResult::Applied);
    EXPECT_EQ(shape_of("A"), before_a);
    EXPECT_EQ(shape_of("B"), before_a);
    EXPECT_EQ(shape_of("C"), before_a);
}

TEST_F(ShapeMenu, OpensWithTheShapesAndClosesOnASecondClick) {
    app::AppState& state = open(app::testing::kCommentedFlowchart);
    app::build_node_toolbar(ui, state);
    app::open_node_shape_menu(state, ui);
    EXPECT_EQ(state.node_toolbar.shape_popup, 0u) << "no selection, no menu";

    state.canvas.selection.set_nodes({"A", "B"});
    app::open_node_shape_menu(state, ui);
    const ui2::Element* popup = ui.find_element(state.node_toolbar.shape_popup);
    ASSERT_NE(popup, nullptr);
    EXPECT_EQ(popup->name, "shape_popup");
    ASSERT_EQ(popup->children.size(), 53u);
    EXPECT_EQ(ui.element_at(popup->children[17])->name, "shape_item_Manual input");
    EXPECT_EQ(ui.element_at(popup->children[9])->name, "shape_item_Trapezoid inv.");

    const std::uint32_t id = state.node_toolbar.shape_popup;
    app::open_node_shape_menu(state, ui);
    EXPECT_EQ(state.node_toolbar.shape_popup, 0u);
    EXPECT_FALSE(ui2::is_popup(ui, id));
}

}  // namespace
