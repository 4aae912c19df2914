/*
 * Covers the menus that open from the node toolbar: the shape list with its effect on a node's
 * properties, and the C4 kinds with their display names. The plain tests call the list and name
 * functions directly. The ShapeMenu tests open a document, build the toolbar, select nodes and
 * then open a menu, in that order, because a menu opens for the selection and hangs on the
 * toolbar. The id of the open popup is kept in the app state, where 0 means that none is open.
 */
#include "app/canvas/node_toolbar_menus.hpp"

#include <algorithm>

#include <gtest/gtest.h>

#include "app/canvas/node_toolbar.hpp"
#include "app/edits/history_navigation.hpp"
#include "app/edits/node_identity.hpp"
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
    // Bar and Note are shapes of the model that the flowchart menu must not offer.
    for (const app::FlowchartShapeEntry& entry : list) {
        EXPECT_NE(entry.shape, model::NodeShape::Bar) << entry.label;
        EXPECT_NE(entry.shape, model::NodeShape::Note) << entry.label;
    }
}

TEST(NodeShapeProperty, DropsTheMermaidShapeAndItsDataKey) {
    // An expected text of "" stands for a key that is absent: the plain case starts with no
    // properties and still compares equal to it.
    struct Case {
        const char* name;
        model::PropertyMap before;
        std::string shape_data;
    };
    // A leftover mermaid shape would compete with the new node_shape. From
    // {"shape":"doc","label":"x"} just the shape goes and the label stays; once nothing else is
    // left, the data key reads as empty.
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
    // 200 is no kind of the enum, so this checks that an unknown value falls back to "Person".
    EXPECT_EQ(app::c4_kind_display_name(static_cast<structure::C4ElementKind>(200)), "Person");
}

class ShapeMenu : public app::testing::InlineEditTest {
protected:
    // Turns the node's name on the canvas into its element id first, as properties are stored on
    // the element. The node must exist, because the result is used without a check.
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
    // Three nodes change but the history grows by one entry, so the single undo below has to
    // restore all three.
    EXPECT_EQ(state.history.size(), steps + 1);
    for (const char* node : {"A", "B", "C"}) EXPECT_EQ(shape_of(node), "RoundedRect") << node;
    // Round brackets are the flowchart syntax for a rounded rectangle, so the new shape has
    // reached the text as well as the model.
    EXPECT_NE(state.document_text.text.find("A("), std::string::npos) << state.document_text.text;

    ASSERT_EQ(app::undo(state, &ui), app::EditResult::Applied);
    EXPECT_EQ(shape_of("A"), before_a);
    EXPECT_EQ(shape_of("B"), before_a);
    EXPECT_EQ(shape_of("C"), before_a);
}

TEST_F(ShapeMenu, OpensWithTheShapesAndClosesOnASecondClick) {
    app::AppState& state = open(app::testing::kCommentedFlowchart);
    app::build_node_toolbar(ui, state);
    ui.set_active(state.node_toolbar.container, true);  // shown, as when its button is clicked
    app::open_node_shape_menu(state, ui);
    EXPECT_EQ(state.node_toolbar.shape_popup, 0u) << "no selection, no menu";

    state.canvas.selection.set_nodes({"A", "B"});
    app::open_node_shape_menu(state, ui);
    const ui2::Element* popup = ui.find_element(state.node_toolbar.shape_popup);
    ASSERT_NE(popup, nullptr);
    EXPECT_EQ(popup->name, "shape_popup");
    ASSERT_EQ(popup->children.size(), 53u);
    // The items follow the order of the shape list: entry 17 is "Manual input" there too.
    EXPECT_EQ(ui.element_at(popup->children[17])->name, "shape_item_Manual input");
    EXPECT_EQ(ui.element_at(popup->children[9])->name, "shape_item_Trapezoid inv.");

    // Kept aside because closing sets the stored id back to 0, and the old popup is still to be
    // looked up.
    const std::uint32_t id = state.node_toolbar.shape_popup;
    app::open_node_shape_menu(state, ui);
    EXPECT_EQ(state.node_toolbar.shape_popup, 0u);
    EXPECT_FALSE(ui2::is_popup(ui, id));
}

constexpr std::string_view kContext =
    "schema_version: 1\n"
    "korvane_document: diagram\n"
    "meta:\n"
    "  id: doc1\n"
    "elements:\n"
    "  - id: user\n"
    "    type: Generic\n"
    "    name: User\n"
    "    properties: {import_name: user, c4_element_kind: Person}\n"
    "  - id: shop\n"
    "    type: Generic\n"
    "    name: Shop\n"
    "    properties: {import_name: shop}\n"
    "view:\n"
    "  id: v1\n"
    "  type: C4Context\n"
    "  element_ids: [user, shop]\n";

TEST_F(ShapeMenu, TheKindMenuOffersTheViewsKindsAndThePresentOne) {
    app::AppState& state = open(kContext, "context.yaml");
    app::C4State drawn;  // the canvas nodes of the two elements
    // Maps node ids to element ids; the two are spelled alike here. The menu needs this to find
    // the kind of a selected node.
    drawn.flowchart.node_elements["user"] = "user";
    drawn.flowchart.node_elements["shop"] = "shop";
    state.diagram_state = std::move(drawn);
    state.document_status.kind = diagram::DiagramType::C4Context;
    const std::vector<structure::C4ElementKind> offered = app::c4_kind_menu_entries(state, "user");
    ASSERT_FALSE(offered.empty());
    // The user already is a Person, which the view offers anyway, so the present kind must not be
    // added a second time.
    EXPECT_EQ(std::count(offered.begin(), offered.end(), structure::C4ElementKind::Person), 1);

    const std::optional<std::string> shop = app::element_id_for_node(state, "shop");
    ASSERT_TRUE(shop);
    // The kind is written straight into the model, without a command, since just the menu's
    // reading of it is under test.
    model::set_property(state.canonical.document->find_mutable_element(*shop)->properties, "c4_element_kind",
                        "ComponentDb");
    const std::vector<structure::C4ElementKind> with_present = app::c4_kind_menu_entries(state, "shop");
    EXPECT_EQ(with_present.size(), offered.size() + 1);
    EXPECT_EQ(with_present.back(), structure::C4ElementKind::ComponentDb) << "a kind the view lacks comes last";

    app::build_node_toolbar(ui, state);
    ui.set_active(state.node_toolbar.container, true);
    state.canvas.selection.select_node("shop");
    app::open_c4_kind_menu(state, ui);
    const ui2::Element* popup = ui.find_element(state.node_toolbar.kind_popup);
    ASSERT_NE(popup, nullptr);
    ASSERT_EQ(popup->children.size(), with_present.size());
    EXPECT_EQ(ui.element_at(popup->children[0])->name, "kind_item_0");
    // Items are named by their index from 0, so the last is one below the count.
    EXPECT_EQ(ui.element_at(popup->children.back())->name, "kind_item_" + std::to_string(with_present.size() - 1));
}

}  // namespace
