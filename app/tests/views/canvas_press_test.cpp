/*
 * Checks which handle lies under a point and which single gesture a press on the canvas arms. The
 * first test works on a bare rectangle; the press tests lay out a small Mermaid flowchart in the
 * fixture and press at points worked out from its node boxes. Gestures leave their mark as flags
 * on the shared application state, and those flags are compared. A selection has to be made before
 * the press, because handles count for a selected node alone. The last test covers the smallest
 * size a node may take.
 */
#include "app/views/canvas_press.hpp"

#include <gtest/gtest.h>

#include "tests/views/canvas_gesture_fixture.hpp"

namespace app {
namespace {

using diagram::interaction::Corner;
using diagram::interaction::Side;

constexpr std::string_view kTwoNodes = "flowchart TD\n    A[Alpha] --> B[Beta]\n";

// Handle centres sit 8 units outside the rectangle {x, y, width, height}, so the top left one is
// at (92, 92) and the top one at (140, 92). A corner needs a distance below 10, hence y 82.01 hits
// and 82 misses; a side takes 10 itself and misses at 10.1.
TEST(CanvasHandles, CornersHitStrictlyInsideTenAndSidesAtTen) {
    const glm::vec4 rect{100.0f, 100.0f, 80.0f, 40.0f};
    const struct {
        glm::vec2 point;
        std::optional<Corner> corner;
    } corners[] = {
        {{92.0f, 92.0f}, Corner::top_left},
        {{92.0f, 82.0f}, std::nullopt},  // exactly 10 away
        {{92.0f, 82.01f}, Corner::top_left},
        {{188.0f, 148.0f}, Corner::bottom_right},
        {{92.0f, 148.0f}, Corner::bottom_left},
        {{188.0f, 92.0f}, Corner::top_right},
        {{140.0f, 120.0f}, std::nullopt},
    };
    for (const auto& c : corners) {
        EXPECT_EQ(hit_test_resize_handle(c.point, rect), c.corner) << c.point.x << "," << c.point.y;
    }
    const struct {
        glm::vec2 point;
        std::optional<Side> side;
    } sides[] = {
        {{140.0f, 92.0f}, Side::top},
        {{140.0f, 82.0f}, Side::top},  // exactly 10 away still connects
        {{140.0f, 81.9f}, std::nullopt},
        {{188.0f, 120.0f}, Side::right},
        {{140.0f, 148.0f}, Side::bottom},
        {{92.0f, 120.0f}, Side::left},
    };
    for (const auto& c : sides) {
        const auto hit = hit_test_connect_handle(c.point, rect);
        EXPECT_EQ(hit.has_value(), c.side.has_value()) << c.point.x << "," << c.point.y;
        if (hit && c.side) {
            EXPECT_EQ(hit->side, *c.side);
        }
    }
}

// What one press arms, by where it lands: handles of the selected node
// first, then nodes, then empty canvas.
TEST(CanvasPress, ArmsOneGestureInPriorityOrder) {
    enum class Armed { resize, connect, node_drag, marquee, click };
    struct Case {
        const char* name;
        bool select_alpha;
        bool shift;
        // Captureless lambdas turn into this pointer; the point is worked out per case, because
        // the boxes come from the chart the fixture has laid out.
        glm::vec2 (*where)(testing::CanvasGestures&);
        Armed armed;
    };
    const Case cases[] = {
        {"corner of the selected node", true, false,
         [](testing::CanvasGestures& g) { const glm::vec4 b = g.box("A"); return glm::vec2{b.x - 8.0f, b.y - 8.0f}; },
         Armed::resize},
        {"side of the selected node", true, false,
         [](testing::CanvasGestures& g) { const glm::vec4 b = g.box("A"); return glm::vec2{b.x + b.z * 0.5f, b.y - 8.0f}; },
         Armed::connect},
        {"corner of an unselected node", false, false,
         [](testing::CanvasGestures& g) { const glm::vec4 b = g.box("A"); return glm::vec2{b.x - 8.0f, b.y - 8.0f}; },
         Armed::marquee},
        {"a node", false, false, [](testing::CanvasGestures& g) { return g.centre("B"); }, Armed::node_drag},
        {"a selected node", true, false, [](testing::CanvasGestures& g) { return g.centre("A"); }, Armed::node_drag},
        {"shift on an unselected node", false, true, [](testing::CanvasGestures& g) { return g.centre("B"); },
         Armed::click},
        {"the edge between them", false, false,
         [](testing::CanvasGestures& g) {
             const glm::vec4 a = g.box("A");
             const glm::vec4 b = g.box("B");
             // Midway between the bottom of A (y plus the height, held in w) and the top of B, on
             // the vertical centre line of A.
             return glm::vec2{a.x + a.z * 0.5f, (a.y + a.w + b.y) * 0.5f};
         },
         Armed::click},
        {"empty canvas", false, false, [](testing::CanvasGestures&) { return glm::vec2{700.0f, 550.0f}; },
         Armed::marquee},
    };
    for (const Case& c : cases) {
        testing::CanvasGestures g(kTwoNodes);
        if (c.select_alpha) g.app.canvas.selection.select_node("A");
        const std::unordered_set<std::string> before = g.app.canvas.selection.nodes;
        const glm::vec2 at = c.where(g);
        if (c.shift) {
            g.press(at, {ui2::input::Key::LeftShift});
        } else {
            g.press(at);
        }
        const CanvasInteractionState& canvas = g.app.canvas;
        // Each flag is compared with its own enumerator, so a press that arms a second gesture
        // beside the expected one fails too.
        EXPECT_EQ(canvas.resize.armed, c.armed == Armed::resize) << c.name;
        EXPECT_EQ(canvas.connect.armed, c.armed == Armed::connect) << c.name;
        EXPECT_EQ(canvas.node_drag.is_pending(), c.armed == Armed::node_drag) << c.name;
        EXPECT_EQ(canvas.marquee_pressed, c.armed == Armed::marquee) << c.name;
        EXPECT_EQ(g.app.view.click_candidate, c.armed == Armed::click) << c.name;
        if (c.shift) {
            EXPECT_EQ(canvas.selection.nodes, before) << c.name;
        }
    }
}

TEST(CanvasPress, DoesNothingOutsideTheCanvasOrDuringAPan) {
    testing::CanvasGestures g(kTwoNodes);
    g.press({900.0f, 100.0f});
    // Ends the outside press, which must not count as a click; the checks at the end cover this
    // pair and the press during the pan.
    g.release({900.0f, 100.0f});
    g.app.view.space_pan = true;
    g.press(g.centre("B"));
    EXPECT_FALSE(g.app.canvas.node_drag.is_pending());
    EXPECT_FALSE(g.app.view.click_candidate);
    EXPECT_TRUE(g.app.canvas.selection.nodes.empty());
}

TEST(CanvasPress, ActivityFlowchartsArmNoConnect) {
    testing::CanvasGestures g(kTwoNodes);
    // The chart is read as plain Mermaid and relabelled afterwards, so the same spot that arms a
    // connect in the table above now arms none.
    std::get<FlowchartFamilyState>(g.app.diagram_state).subtype = FlowchartSubtype::plantuml_activity;
    g.app.canvas.selection.select_node("A");
    const glm::vec4 b = g.box("A");
    g.press({b.x + b.z * 0.5f, b.y - 8.0f});
    EXPECT_FALSE(g.app.canvas.connect.armed);
}

// A Start terminal is exactly 22 by 22, an ordinary node at least 40 by 20, and a name not in the
// graph gets that same floor. A long label raises the width: the one on A needs more than 100.
TEST(MinNodeSize, TerminalsAndPlainNodesHaveTheirFloors) {
    testing::CanvasGestures g("flowchart TD\n    A[A label much wider than forty units]\n    B[B]\n    C\n");
    diagram::DiagramNode* start = g.flowchart().graph.find_node_by_name_mut("C");
    ASSERT_NE(start, nullptr);
    start->ensure_activity_info().role = diagram::ActivityRole::Start;
    EXPECT_EQ(min_node_size(g.app, "C"), (glm::vec2{22.0f, 22.0f}));
    EXPECT_GT(min_node_size(g.app, "A").x, 100.0f) << "the label fits";
    const glm::vec2 small = min_node_size(g.app, "B");
    EXPECT_GE(small.x, 40.0f);
    EXPECT_GE(small.y, 20.0f);
    EXPECT_EQ(min_node_size(g.app, "missing"), (glm::vec2{40.0f, 20.0f}));
}

}  // namespace
}  // namespace app
