/*
 * Pins three parts of the Gantt layout: how tasks fall into row groups, how far the finished chart
 * reaches, and which points a dependency arrow passes through. The grouping test turns its result
 * into one string, so order, membership and indices are compared together. The bounds test alters
 * one result between checks, so its later numbers depend on the earlier edits.
 */
#include "diagram/layout/gantt_layout.hpp"

#include <gtest/gtest.h>

namespace {

using namespace diagram::layout::gantt;
using diagram::gantt::GanttDiagramModel;
using diagram::gantt::GanttTask;

GanttTask task(const char* id, std::vector<const char*> resources = {}) {
    GanttTask t;
    t.id = id;
    for (const char* r : resources) t.resources.push_back({r, 100, 0});
    return t;
}

// Writes a group as its name, a colon, its tasks as id#index and a semicolon, so a group without
// tasks still shows, as in "Empty:;".
std::string groups_text(const std::vector<GanttRowGroup>& groups) {
    std::string out;
    for (const GanttRowGroup& g : groups) {
        out += g.name + ":";
        for (const GanttTaskRef& ref : g.tasks) out += " " + ref.task->id + "#" + std::to_string(ref.global_index);
        out += ";";
    }
    return out;
}

TEST(GanttRowGroups, BySectionAndByResource) {
    GanttDiagramModel m;
    m.sections.push_back({"S1", "s1", {task("a", {"Alice", "Bob"}), task("b"), task("skip", {"Carol"})}});
    m.sections.push_back({"Empty", "s2", {}});
    m.sections.push_back({"S3", "s3", {task("c", {"Bob"}), task("d", {"Alice"})}});
    const auto keep = [](const GanttTask& t, std::uint64_t) { return t.id != "skip"; };
    // Indices also count tasks the filter drops: skip holds 2, so c is 3.
    EXPECT_EQ(groups_text(group_gantt_rows(m, false, keep)), "S1: a#0 b#1;Empty:;S3: c#3 d#4;");
    // A task goes under its first resource only, so a is missing from Bob. Tasks without a
    // resource come last, although b precedes c in the model.
    EXPECT_EQ(groups_text(group_gantt_rows(m, true, keep)), "Alice: a#0 d#4;Bob: c#3;(no resource): b#1;");
    m.sections[0].tasks[1].resources.push_back({"Bob", 50, 0});
    EXPECT_EQ(groups_text(group_gantt_rows(m, true, keep)), "Alice: a#0 d#4;Bob: b#1 c#3;");
}

TEST(GanttLayoutResultQueries, ContentBounds) {
    GanttLayoutResult r;
    r.chart_right = 800;
    r.grid_bottom = 200;
    r.milestone_half_size = 10;
    r.tick_label_width = 60;
    EXPECT_EQ(r.content_bounds(), (ui2::Rect{0, 0, 800, 200}));

    GanttSectionLayout s;
    GanttBarLayout narrow;  // a label wider than its bar goes outside it
    narrow.box = {700, 90, 20, 20};
    narrow.label_width = 100;
    GanttBarLayout noted;
    noted.box = {600, 120, 100, 20};
    noted.note = "n";
    noted.note_size = {150, 12};
    GanttBarLayout right_label;
    right_label.milestone = true;
    right_label.label_right = true;
    right_label.box = {500, 150, 2, 20};
    right_label.label_width = 400;
    s.bars = {narrow, noted, right_label};
    // The section is copied in, so later edits go through r.sections.
    r.sections.push_back(s);
    EXPECT_FLOAT_EQ(r.content_bounds().width, 922);  // 500 + 10 + 4 + 400 + 8
    r.sections[0].bars[1].note_below = true;
    r.sections[0].bars.pop_back();
    EXPECT_FLOAT_EQ(r.content_bounds().width, 832);  // 700 + 20 + 4 + 100 + 8
    r.axis_ticks = {{-10, "a"}, {900, "b"}};
    // Tick labels are centred on their tick: -10 - 30 gives the left edge -40, and 900 + 30 gives
    // 930, hence the width 970.
    EXPECT_EQ(r.content_bounds(), (ui2::Rect{-40, 0, 970, 200}));
}

TEST(GanttDependencyRoute, Routes) {
    // End of 0..100 to the start of 200..300 in a lower row: drops at 80.
    const ArrowRoute drop = dependency_route({0, 0, 100, 20}, {200, 40, 100, 20}, true, false);
    ASSERT_EQ(drop.count, 3u);
    // The drop is 20 before the source's end at 100 and leaves from its bottom edge.
    EXPECT_EQ(drop.points[0], (glm::vec2{80, 20}));
    EXPECT_EQ(drop.points[1], (glm::vec2{80, 50}));
    EXPECT_EQ(drop.points[2], (glm::vec2{200, 50}));
    EXPECT_EQ(drop.dir_x, 1.0f);
    EXPECT_EQ(drop.dir_y, 0.0f);
    // End of 100..200 to the start of 50..80: a detour left of both.
    const ArrowRoute detour = dependency_route({100, 0, 100, 20}, {50, 40, 30, 20}, true, false);
    ASSERT_EQ(detour.count, 4u);
    EXPECT_EQ(detour.points[0], (glm::vec2{200, 10}));
    // The detour column lies 10 left of the leftmost start: 50 - 10 = 40.
    EXPECT_EQ(detour.points[1], (glm::vec2{40, 10}));
    EXPECT_EQ(detour.points[2], (glm::vec2{40, 50}));
    EXPECT_EQ(detour.points[3], (glm::vec2{50, 50}));
    // Into the end of a bar above: the drop leaves from the top edge, the head points left.
    const ArrowRoute up = dependency_route({0, 40, 100, 20}, {0, 0, 50, 20}, false, true);
    ASSERT_EQ(up.count, 3u);
    // The drop stands 6 right of the target's end at 50.
    EXPECT_EQ(up.points[0], (glm::vec2{56, 40}));
    EXPECT_EQ(up.dir_x, -1.0f);
}

}  // namespace
