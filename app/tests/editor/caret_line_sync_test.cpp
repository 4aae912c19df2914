/*
 * Checks how the caret's line in the source editor picks the highlighted line and the linked node
 * or edge. The first test asks the line lookup directly with a small graph; the others open a
 * flowchart, place the caret and call sync_caret_line, which writes its result to the editor
 * state. Keyboard focus decides the path: with it the caret leads, without it the link stays and a
 * reveal from the canvas can move the highlighted line alone. Lines count from zero throughout.
 */
#include "app/editor/caret_line_sync.hpp"

#include <gtest/gtest.h>

#include "app/editor/source_reveal.hpp"
#include "app/reading/source_index.hpp"
#include "diagram/graph.hpp"
#include "editor_fixture.hpp"
#include "ui2/runtime/ui_system_input.hpp"
#include "ui2/text/text_measure.hpp"

namespace app {
namespace {

// A -> B twice, then B -> C; edge ids 7, 8 and 9.
diagram::DiagramGraph three_nodes() {
    diagram::DiagramGraph graph;
    for (const char* name : {"A", "B", "C"}) {
        diagram::DiagramNode node;
        node.name = name;
        graph.add_node(std::move(node));
    }
    // The ids are copied out by name, so the edges do not depend on how the graph numbers its
    // nodes.
    const std::uint32_t a = graph.find_node_by_name("A")->id;
    const std::uint32_t b = graph.find_node_by_name("B")->id;
    const std::uint32_t c = graph.find_node_by_name("C")->id;
    const std::pair<std::uint32_t, std::uint32_t> ends[] = {{a, b}, {a, b}, {b, c}};
    std::uint32_t id = 7;
    for (const auto& [from, to] : ends) {
        diagram::DiagramEdge edge;
        edge.from = from;
        edge.to = to;
        const std::uint32_t added = graph.add_edge(std::move(edge));
        // Replaces the id given by add_edge with a known one; the edge just added is the last in
        // the list.
        graph.edges.back().id = id++;
        (void)added;
    }
    return graph;
}

TEST(CaretLinkOfLine, NodesByNameAndTheFirstEdgeOfAnArrowStatement) {
    const diagram::DiagramGraph graph = three_nodes();
    LineMap lines;
    lines[0] = "A";
    lines[1] = "A->B";
    lines[2] = "B->C";
    lines[3] = "A->B->C";  // split at the first arrow: "B->C" names no node
    lines[4] = "A->X";
    lines[5] = "";
    const SourceIndex index = SourceIndex::from_line_keys(lines);
    struct Case {
        int line;
        CaretLink link;
    };
    const Case cases[] = {{0, {"A", 0}}, {1, {"", 7}}, {2, {"", 9}}, {3, {"", 0}},
                          {4, {"", 0}},  {5, {"", 0}}, {6, {"", 0}}};
    for (const Case& c : cases) EXPECT_EQ(caret_link_of_line(index, &graph, c.line), c.link) << c.line;
    // Without a graph an edge cannot be looked up, but a node link still comes from the line's key
    // alone.
    EXPECT_EQ(caret_link_of_line(index, nullptr, 1), CaretLink{});
    EXPECT_EQ(caret_link_of_line(index, nullptr, 0), (CaretLink{"A", 0}));
}

// Lines 10 pixels high.
class TenPixelLines final : public ui2::IUITextMeasure {
public:
    std::pair<float, float> measure(const ui2::text::SizedFont&, std::string_view text, ui2::text::TextWrap) override {
        // Six pixels for each byte, so widths are predictable without a font.
        return {static_cast<float>(text.size()) * 6.0f, 10.0f};
    }
    ui2::text::FontMetrics font_metrics(const ui2::text::SizedFont&) override {
        ui2::text::FontMetrics metrics{};
        metrics.line_height = 10.0f;
        return metrics;
    }
    std::span<const ui2::text::MeasuredLine> wrap_lines(const ui2::text::SizedFont&, std::string_view,
                                                        ui2::text::TextWrap,
                                                        std::vector<ui2::text::MeasuredLine>& out) override {
        // Adds no lines and hands back the caller's buffer as it came.
        return out;
    }
    ui2::text::CaretStops layout(const ui2::text::SizedFont&, std::string_view, ui2::text::TextWrap) override {
        return {};
    }
};

class CaretLineSync : public ::testing::Test, public testing::EditorHarness {
protected:
    ui2::UIInput ui_input;

    AppState& open_flow() {
        AppState& state = open("flowchart LR\n    A --> B\n    B\n\n    C\n");
        LineMap lines;
        lines[1] = "A->B";
        lines[2] = "B";
        lines[4] = "C";
        state.editor.source_index = SourceIndex::from_line_keys(lines);
        return state;
    }
    // Puts a collapsed caret before the first match of the given text and gives the editor the
    // keyboard. A failed assertion leaves this helper only, not the calling test.
    void caret_at(std::string_view before) {
        const std::string& text = editor_text();
        // A text that is not found gives -1 here, which the next check catches.
        const auto at = static_cast<std::int32_t>(text.find(before));
        ASSERT_GE(at, 0) << before;
        ui_input.focus_text(ui, app().editor.element, at, at);
    }
};

TEST_F(CaretLineSync, TheCaretLineLinksWhatItDefines) {
    AppState& state = open_flow();
    ASSERT_TRUE(shows_node("A"));
    caret_at("B\n\n");
    sync_caret_line(state, ui, ui_input);
    EXPECT_EQ(state.editor.highlighted_line, 2);
    EXPECT_EQ(state.editor.linked_node_id, "B");
    EXPECT_EQ(state.editor.linked_edge_index, 0);

    caret_at("A --> B");
    sync_caret_line(state, ui, ui_input);
    EXPECT_EQ(state.editor.highlighted_line, 1);
    EXPECT_EQ(state.editor.linked_node_id, "");
    EXPECT_NE(state.editor.linked_edge_index, 0) << "the edge from A to B";

    caret_at("\n\n    C");
    ui_input.focus_text(ui, state.editor.element, 0, static_cast<std::int32_t>(editor_text().find("\n\n    C")) + 1);
    sync_caret_line(state, ui, ui_input);
    EXPECT_EQ(state.editor.highlighted_line, 3);
    EXPECT_EQ(state.editor.linked_node_id, "");
    EXPECT_EQ(state.editor.linked_edge_index, 0);
}

TEST_F(CaretLineSync, WithoutTheKeyboardTheLinkAndTheBandStay) {
    AppState& state = open_flow();
    caret_at("B\n\n");
    sync_caret_line(state, ui, ui_input);
    // From here on the caret no longer leads, so a further sync must not clear what it set before.
    ui_input.blur(ui);
    sync_caret_line(state, ui, ui_input);
    EXPECT_EQ(state.editor.highlighted_line, 2);
    EXPECT_EQ(state.editor.linked_node_id, "B");

    // A reveal from the canvas moves the band to the revealed statement.
    TenPixelLines measure;
    state.font_resources.set_text_measurer(&measure);
    ui.find_element(state.editor.element)->computed_size = {400.0f, 100.0f};
    reveal_statement_in_source(state, ui, "C");
    ASSERT_EQ(state.editor.revealed_line, 4);
    sync_caret_line(state, ui, ui_input);
    EXPECT_EQ(state.editor.highlighted_line, 4);
    EXPECT_EQ(state.editor.linked_node_id, "B");

    // A line past a text that shrank meanwhile: the last line.
    state.editor.cursor_line = 40;
    sync_caret_line(state, ui, ui_input);
    EXPECT_EQ(state.editor.highlighted_line, 5);
    // The measurer is local to the test, so the state must let go of the pointer before it is
    // destroyed.
    state.font_resources.set_text_measurer(nullptr);
}

TEST_F(CaretLineSync, ARevealWhileTypingMovesTheCaretInstead) {
    AppState& state = open_flow();
    TenPixelLines measure;
    state.font_resources.set_text_measurer(&measure);
    ui.find_element(state.editor.element)->computed_size = {400.0f, 20.0f};
    ui2::TextInputTrait& field = input();
    field.max_scroll = {0.0f, 2000.0f};
    field.focused = true;
    reveal_statement_in_source(state, ui, "C");
    EXPECT_TRUE(field.caret_request_pending);
    EXPECT_EQ(field.caret_request, static_cast<std::int32_t>(editor_text().find("    C")));
    EXPECT_FLOAT_EQ(field.scroll_offset.y, 0.0f) << "no centring while the editor has the keyboard";
    EXPECT_EQ(state.editor.cursor_line, 4);
    state.font_resources.set_text_measurer(nullptr);
}

TEST_F(CaretLineSync, NoEditorNoLink) {
    AppState& state = open_flow();
    state.editor.linked_node_id = "A";
    state.editor.linked_edge_index = 3;
    // Element 0 stands for no editor. Unlike a lost focus, which keeps the link, this clears a
    // stale one.
    state.editor.element = 0;
    sync_caret_line(state, ui, ui_input);
    EXPECT_EQ(state.editor.linked_node_id, "");
    EXPECT_EQ(state.editor.linked_edge_index, 0);
}

}  // namespace
}  // namespace app
