/*
 * Drives the node colour pickers without pointer input: a test selects nodes, opens a picker,
 * calls its change callback and reads the written property back from the document. A change is
 * written at once as a preview, and a whole session makes one history entry. What becomes of that
 * entry is settled when the picker goes away: poll_color_picker notices the missing picker and
 * keeps the preview if the session counts as committed, else takes it back. The picker id, the
 * preview step count and the committed flag in the app's color_picker state tie the calls
 * together.
 */
#include "app/rebuild/color_pickers.hpp"

#include <gtest/gtest.h>

#include "app/edits/canvas_edits.hpp"
#include "tests/canvas/inline_edit_fixture.hpp"
#include "ui2/components/color_picker.hpp"

namespace app {
namespace {

using Target = ColorPickerState::Target;

class ColorPickers : public testing::InlineEditTest {
public:
    AppState& open_flow() { return open(testing::kCommentedFlowchart); }

    // Reads the value from the document, not from the graph that is drawn. A missing element gives
    // a text that no colour equals.
    std::string property(const char* node, std::string_view key) {
        const model::Element* element = app().canonical.document->find_element(testing::element_named(app(), node));
        if (element == nullptr) return "(no element)";
        return std::string(model::property_value(element->properties, key));
    }
    std::shared_ptr<ui2::ColorPickerInstance> picker() { return ui2::find_color_picker(ui, app().color_picker.picker_id); }
    // A change of colour, as the picker reports it.
    void change(const glm::vec4& color, bool counts_for_commit = true) {
        auto instance = picker();
        ASSERT_NE(instance, nullptr);
        // The flag is what makes a later close or destroy count as a commit. Left alone, the same
        // colour change remains an uncommitted preview.
        if (counts_for_commit) instance->changed = true;
        // The callback is empty when the app has no model, and an empty one must not be called.
        ASSERT_TRUE(instance->callbacks.on_change);
        instance->callbacks.on_change(color);
    }
    void open_single(const char* node, Target target = Target::Fill) {
        app().canvas.selection.set_nodes({node});
        open_node_color_picker(app(), ui, app().canvas_element, target);
    }
};

TEST_F(ColorPickers, ColoursAreWrittenAsCssText) {
    struct Case {
        glm::vec4 color;
        Target target;
        const char* key;
        const char* text;
    };
    // Opaque colours become six hex digits. A partly transparent one needs the rgba form to carry
    // its alpha of 0.5, and the fully transparent black is written as eight zeros.
    const Case cases[] = {
        {{1, 0, 0, 1}, Target::Fill, "fill", "#FF0000"},
        {{1, 0, 0, 0.5f}, Target::Stroke, "stroke", "rgba(255, 0, 0, 0.5)"},
        {{0, 0, 0, 0}, Target::Text, "text_color", "#00000000"},
        {{0, 1, 0, 1}, Target::Edge, "edge_color", "#00FF00"},
    };
    open_flow();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        open_single("A", c.target);
        change(c.color);
        EXPECT_EQ(property("A", c.key), c.text);
    }
}

TEST_F(ColorPickers, TheFirstColourIsTheNodesOrGrey) {
    diagram::DiagramNode node;
    // Alpha 0 counts as not set, so the red underneath is ignored and grey is offered; the half
    // transparent text colour below is taken as it is.
    node.fill = {1, 0, 0, 0};
    node.stroke = {0, 0, 1, 1};
    node.text_color = {0, 1, 0, 0.5f};
    const glm::vec4 grey{0.5f, 0.5f, 0.5f, 1.0f};
    EXPECT_EQ(initial_node_color(&node, Target::Fill), grey);
    EXPECT_EQ(initial_node_color(&node, Target::Stroke), node.stroke);
    EXPECT_EQ(initial_node_color(&node, Target::Text), node.text_color);
    EXPECT_EQ(initial_node_color(&node, Target::Edge), grey);
    EXPECT_EQ(initial_node_color(nullptr, Target::Stroke), grey);
}

TEST_F(ColorPickers, SeveralNodesStartFromTheFirstInGraphOrder) {
    AppState& state = open_flow();
    diagram::DiagramGraph& graph = std::get<FlowchartFamilyState>(state.diagram_state).flowchart.graph;
    graph.find_node_by_name_mut("A")->fill = {1, 0, 0, 0};  // not set
    graph.find_node_by_name_mut("B")->fill = {0, 0, 1, 1};
    graph.find_node_by_name_mut("C")->fill = {0, 1, 0, 1};
    // C is selected first, yet B comes earlier in the graph and gives the blue start.
    state.canvas.selection.set_nodes({"C", "B"});
    open_multi_node_color_picker(state, ui, state.canvas_element, Target::Fill);
    ASSERT_NE(picker(), nullptr);
    EXPECT_EQ(picker()->initial_color, glm::vec4(0, 0, 1, 1));
    // A is now the earliest, and its unset fill gives grey; the search does not go on to C's
    // green.
    state.canvas.selection.set_nodes({"C", "A"});
    open_multi_node_color_picker(state, ui, state.canvas_element, Target::Fill);
    EXPECT_EQ(picker()->initial_color, glm::vec4(0.5f, 0.5f, 0.5f, 1.0f));
}

TEST_F(ColorPickers, ADragIsOneEntryKeptByTheCommit) {
    AppState& state = open_flow();
    const std::size_t steps = state.history.size();
    open_single("A");
    // The last step is i = 149, which is 0x95 and gives the #950000 expected below. All 150
    // changes share one history entry.
    for (int i = 0; i < 150; ++i) change({i / 255.0f, 0, 0, 1});
    EXPECT_EQ(state.history.size(), steps + 1);
    EXPECT_EQ(state.color_picker.preview_steps, 1);
    // A poll with the picker still open leaves the preview as it is.
    poll_color_picker(state, ui);
    ui2::close_color_picker(ui, state.color_picker.picker_id);
    EXPECT_TRUE(state.color_picker.committed);
    poll_color_picker(state, ui);
    EXPECT_EQ(property("A", "fill"), "#950000");
    EXPECT_EQ(state.history.size(), steps + 1);
}

TEST_F(ColorPickers, APickerThatVanishesUncommittedTakesItsPreviewBack) {
    AppState& state = open_flow();
    const std::string before = property("A", "fill");
    open_single("A");
    poll_color_picker(state, ui);
    change({0, 0, 1, 1}, false);
    change({0, 1, 1, 1}, false);
    // Destroyed without a close and without the changed flag, so the next poll undoes the preview.
    ui.destroy(state.color_picker.picker_id);
    poll_color_picker(state, ui);
    EXPECT_EQ(property("A", "fill"), before);
    EXPECT_EQ(state.color_picker.preview_steps, 0);
}

TEST_F(ColorPickers, ARevertLeavesOtherWorkAlone) {
    AppState& state = open_flow();
    open_single("A");
    poll_color_picker(state, ui);
    change({0, 0, 1, 1}, false);
    // Another edit lands while the picker is open.
    edit_node_element(state, &ui, "B", [](model::Element& element) { element.properties.slot("stroke") = "#123456"; });
    // The newer edit now lies on top of the preview in the history. Undoing the preview would
    // reach that edit first, so the poll keeps both.
    ui.destroy(state.color_picker.picker_id);
    poll_color_picker(state, ui);
    EXPECT_EQ(property("B", "stroke"), "#123456");
    EXPECT_EQ(property("A", "fill"), "#0000FF");
}

TEST_F(ColorPickers, AnotherPickerClosesTheFirstWhichKeepsItsChanges) {
    AppState& state = open_flow();
    open_single("A");
    poll_color_picker(state, ui);
    change({0, 0, 1, 1});
    open_single("B");
    EXPECT_FALSE(state.color_picker.committed) << "the first picker's commit belongs to it";
    poll_color_picker(state, ui);
    change({1, 1, 0, 1}, false);
    // Only B's preview is uncommitted; A's was settled when its picker closed.
    ui.destroy(state.color_picker.picker_id);
    poll_color_picker(state, ui);
    EXPECT_EQ(property("A", "fill"), "#0000FF");
    EXPECT_NE(property("B", "fill"), "#FFFF00");
}

TEST_F(ColorPickers, SeveralNodesAtOnce) {
    AppState& state = open_flow();
    const std::size_t steps = state.history.size();
    state.canvas.selection.set_nodes({"A", "B", "C"});
    open_multi_node_color_picker(state, ui, state.canvas_element, Target::Stroke);
    poll_color_picker(state, ui);
    for (int i = 0; i < 150; ++i) change({0, i / 255.0f, 0, 1});
    EXPECT_EQ(state.history.size(), steps + 1) << "a drag is one entry";
    for (const char* node : {"A", "B", "C"}) EXPECT_EQ(property(node, "stroke"), "#009500");

    // Every node holds the colour already: nothing is recorded.
    const std::uint64_t revision = state.history.revision();
    change({0, 149 / 255.0f, 0, 1});
    EXPECT_EQ(state.history.revision(), revision);

    // There is no close here, but the changes above set the picker's changed flag, so vanishing
    // still commits.
    ui.destroy(state.color_picker.picker_id);
    poll_color_picker(state, ui);
    EXPECT_TRUE(state.color_picker.committed);
    EXPECT_EQ(property("B", "stroke"), "#009500");

    // Uncommitted, the whole session goes back in one undo.
    open_multi_node_color_picker(state, ui, state.canvas_element, Target::Stroke);
    poll_color_picker(state, ui);
    for (int i = 0; i < 20; ++i) change({1, 0, i / 255.0f, 1}, false);
    // One entry for the first session and one for this, however many changes each had.
    EXPECT_EQ(state.history.size(), steps + 2);
    ui.destroy(state.color_picker.picker_id);
    poll_color_picker(state, ui);
    for (const char* node : {"A", "B", "C"}) EXPECT_EQ(property(node, "stroke"), "#009500");
}

TEST_F(ColorPickers, WhenNoPickerOpens) {
    AppState& state = open_flow();
    state.canvas.selection.set_nodes({"A", "B"});
    open_node_color_picker(state, ui, state.canvas_element, Target::Fill);
    EXPECT_EQ(state.color_picker.picker_id, 0u) << "not one node";
    state.canvas.selection.set_nodes({"A"});
    open_multi_node_color_picker(state, ui, state.canvas_element, Target::Fill);
    EXPECT_EQ(state.color_picker.picker_id, 0u) << "not several";

    // Without a model the picker opens and changes nothing.
    state.canonical.has_model = false;
    open_node_color_picker(state, ui, state.canvas_element, Target::Fill);
    ASSERT_NE(picker(), nullptr);
    EXPECT_FALSE(picker()->callbacks.on_change);

    state.diagram_state = GanttState{};
    // The id is kept to show that a refused open leaves the earlier picker in place.
    const std::uint32_t open_id = state.color_picker.picker_id;
    open_node_color_picker(state, ui, state.canvas_element, Target::Fill);
    EXPECT_EQ(state.color_picker.picker_id, open_id) << "no flowchart";
}

}  // namespace
}  // namespace app
