#include <gtest/gtest.h>

#include "app/canvas/active_state.hpp"
#include "tests/views/canvas_gesture_fixture.hpp"

namespace app {
namespace {

constexpr std::string_view kTwoNodes = "flowchart TD\n    A[Alpha] --> B[Beta]\n";

struct Clicks : testing::CanvasGestures {
    Clicks() : CanvasGestures(kTwoNodes) {}

    void click(glm::vec2 at, std::initializer_list<std::uint16_t> keys = {}) {
        press(at, keys);
        release(at);
        app.ui_clock += 0.1f;
    }
    glm::vec2 edge_point() {
        const glm::vec4 a = box("A");
        const glm::vec4 b = box("B");
        return {a.x + a.z * 0.5f, (a.y + a.w + b.y) * 0.5f};
    }
    std::unordered_set<std::string>& selected() { return app.canvas.selection.nodes; }
};

TEST(CanvasClickRelease, SelectsTogglesAndClears) {
    Clicks c;
    c.click(c.centre("A"));
    EXPECT_EQ(c.selected(), (std::unordered_set<std::string>{"A"}));
    c.app.ui_clock += 1.0f;
    c.click(c.centre("B"), {ui2::input::Key::LeftShift});
    EXPECT_EQ(c.selected(), (std::unordered_set<std::string>{"A", "B"}));
    c.app.ui_clock += 1.0f;
    c.click({700.0f, 550.0f}, {ui2::input::Key::LeftShift});
    EXPECT_EQ(c.selected().size(), 2u) << "a Shift click on empty canvas keeps the selection";
    c.app.ui_clock += 1.0f;
    c.click({700.0f, 550.0f});
    EXPECT_TRUE(c.selected().empty()) << "a plain click on empty canvas clears it";
}

TEST(CanvasClickRelease, AnEdgeClickSelectsItsRelationshipAndADoubleClickEditsItsLabel) {
    Clicks c;
    const std::uint32_t edge = c.flowchart().graph.edges.front().id;
    const std::string relationship = hovered_edge_relationship(c.app, edge);
    ASSERT_FALSE(relationship.empty());
    c.click(c.edge_point());
    EXPECT_EQ(c.app.canvas.selection.edge, relationship);
    EXPECT_TRUE(c.selected().empty());
    EXPECT_FALSE(c.app.modals.canvas_edits.edge_label);
    c.click(c.edge_point());
    ASSERT_TRUE(c.app.modals.canvas_edits.edge_label);
    EXPECT_EQ(c.app.modals.canvas_edits.edge_label->relationship_id, relationship);
}

TEST(CanvasClickRelease, ADragNeverClicks) {
    Clicks c;
    c.app.canvas.selection.select_node("A");
    c.drag({700.0f, 500.0f}, {760.0f, 560.0f});
    EXPECT_FALSE(c.app.view.click_candidate);
    EXPECT_TRUE(c.selected().empty()) << "the band covered nothing";
    // The empty-canvas tracker hears a click, never a band.
    const struct {
        float moved;
        bool clicked;
    } cases[] = {{3.0f, false}, {2.0f, true}};
    for (const auto& m : cases) {
        c.app.click_trackers.empty_canvas.reset();
        c.press({700.0f, 500.0f});
        c.move({700.0f + m.moved, 500.0f});
        c.release({700.0f + m.moved, 500.0f});
        EXPECT_EQ(c.app.click_trackers.empty_canvas.last_time >= 0.0f, m.clicked) << m.moved;
    }
}

}  // namespace
}  // namespace app
