/*
 * Checks how a pointer in a laid-out Gantt chart is turned into bars, grips, drop slots and drag
 * modes. A slot is a section and a place within it, found from the layout and then translated to
 * an index in the model by task id. The two fixtures differ in order and content on purpose, so
 * indices cannot be carried over directly.
 */
#include "diagram/interaction/gantt_geometry.hpp"

#include <gtest/gtest.h>

namespace {

using namespace diagram;
using namespace diagram::interaction;
using layout::gantt::GanttBarLayout;
using layout::gantt::GanttLayoutResult;

GanttBarLayout bar(std::string id, ui2::Rect box, bool milestone = false) {
    GanttBarLayout b;
    b.task_id = std::move(id);
    b.box = box;
    b.milestone = milestone;
    return b;
}

// Two sections of two and one bars, an empty third section; rows 20 high.
GanttLayoutResult chart() {
    // The id "a" occurs in both sections, one bar has no id and the milestone has no width, which
    // gives the lookups their awkward cases.
    GanttLayoutResult c;
    c.milestone_half_size = 10.0f;
    c.sections.resize(3);
    c.sections[0].bars = {bar("a", {0, 0, 50, 20}), bar("b", {60, 30, 50, 20})};
    c.sections[1].bars = {bar("a", {0, 60, 10, 20}), bar("", {0, 90, 10, 20}), bar("m", {100, 120, 0, 20}, true)};
    return c;
}

gantt::GanttDiagramModel model() {
    gantt::GanttDiagramModel m;
    // One section fewer than the layout, and tasks in the order x, b, a.
    m.sections.resize(2);
    for (const char* id : {"x", "b", "a"}) {
        gantt::GanttTask t;
        t.id = id;
        m.sections[0].tasks.push_back(t);
    }
    m.sections[0].tasks[1].links.push_back({"https://example.invalid/b", 0});
    return m;
}

// Five bars leave three entries: the second "a" and the bar without an id are dropped. The
// milestone becomes a square around its point, from 100 - 10 to 100 + 10.
TEST(GanttBarBounds, FirstOfAnIdAndMilestoneSquares) {
    const RectMap bounds = gantt_bar_bounds(chart());
    EXPECT_EQ(bounds.size(), 3u);
    EXPECT_EQ(bounds.at("a"), glm::vec4(0, 0, 50, 20));
    EXPECT_EQ(bounds.at("m"), glm::vec4(90, 120, 20, 20));
}

// The grip is the smaller of 6 and half the width: it starts at 94 on a bar of 100, but at 4 on a
// bar of 8, so the front half can still be used for moving. Milestones have none.
TEST(OnBarEndGrip, LastSixOrHalfTheBar) {
    const ui2::Rect wide{0, 0, 100, 20};
    const ui2::Rect narrow{0, 0, 8, 20};
    EXPECT_TRUE(on_bar_end_grip({94, 5}, wide, false));
    EXPECT_FALSE(on_bar_end_grip({93.9f, 5}, wide, false));
    EXPECT_TRUE(on_bar_end_grip({4, 5}, narrow, false));
    EXPECT_FALSE(on_bar_end_grip({3.9f, 5}, narrow, false));
    EXPECT_FALSE(on_bar_end_grip({99, 5}, wide, true));
}

TEST(GanttSlots, InsertBeforeOrAppend) {
    const GanttLayoutResult c = chart();
    struct Case {
        float y;
        GanttSlot slot;
    };
    // A bar's middle is the border: the first one's is 10, so 9.9 goes before it and 10 after. 45
    // is past the middle of "b" at 40 and lands before the next section's first bar. Below
    // everything the slot appends to the last section with bars, not to the empty one.
    const std::vector<Case> cases{{-5, {0, 0}}, {9.9f, {0, 0}}, {10, {0, 1}}, {45, {1, 0}}, {500, {1, 3}}};
    for (const Case& k : cases) EXPECT_EQ(gantt_slot_at(c, k.y), k.slot) << k.y;
    EXPECT_EQ(gantt_slot_at(GanttLayoutResult{}, 5), (GanttSlot{0, 0}));

    EXPECT_FLOAT_EQ(gantt_slot_y(c, {0, 1}), 30);
    // An append slot has no bar to stand on, so it takes the bottom of the last one, 30 + 20.
    EXPECT_FLOAT_EQ(gantt_slot_y(c, {0, 2}), 50);
    EXPECT_FLOAT_EQ(gantt_slot_y(c, {2, 0}), -1);
    EXPECT_FLOAT_EQ(gantt_slot_y(c, {3, 0}), -1);
    EXPECT_FLOAT_EQ(gantt_slot_y(c, {-1, 0}), -1);
}

// The bar at the slot gives an id, and the model is searched for it. A slot past the last bar
// gives the model's task count, and an unknown section gives 0.
TEST(GanttModelIndex, ByTheIdOfTheLaidOutTask) {
    const GanttLayoutResult c = chart();
    const gantt::GanttDiagramModel m = model();
    EXPECT_EQ(gantt_model_index(m, c, {0, 0}), 2);  // "a" is third in the model
    EXPECT_EQ(gantt_model_index(m, c, {0, 1}), 1);
    EXPECT_EQ(gantt_model_index(m, c, {0, 2}), 3);  // append
    EXPECT_EQ(gantt_model_index(m, c, {1, 0}), 0);  // the model's section is empty
    EXPECT_EQ(gantt_model_index(m, c, {5, 0}), 0);
}

TEST(GanttDragMode, MovesTurnIntoReorderWhenMostlyVertical) {
    using M = diagram::interaction::GanttDragMode;
    struct Case {
        M mode;
        glm::vec2 delta;
        bool keep;
        M expected;
    };
    // The vertical part must be strictly larger, so (5, 5) stays a move. The keep flag blocks the
    // switch, and resizing does not turn into reordering.
    const std::vector<Case> cases{
        {M::move, {1, 5}, false, M::reorder},        {M::move_milestone, {1, -5}, false, M::reorder},
        {M::move, {5, 5}, false, M::move},           {M::move, {1, 5}, true, M::move},
        {M::resize_end, {1, 5}, false, M::resize_end},
    };
    for (const Case& c : cases) EXPECT_EQ(gantt_drag_mode(c.mode, c.delta, c.keep), c.expected);
}

TEST(GanttTaskFirstRef, FirstLinkOfTheTask) {
    const gantt::GanttDiagramModel m = model();
    EXPECT_EQ(gantt_task_first_ref(m, "b"), "https://example.invalid/b");
    EXPECT_FALSE(gantt_task_first_ref(m, "a"));
    EXPECT_FALSE(gantt_task_first_ref(m, "missing"));
}

}  // namespace
