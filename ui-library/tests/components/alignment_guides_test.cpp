// Alignment guides: which edge snaps to which guide, the lines shown, the
// guides of a context's elements, the spacing labels and their drawing.

#include "ui2/components/alignment_guides.hpp"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "../render_context/recording_backend.hpp"
#include "widget_fixture.hpp"

namespace {

using ui2::AlignmentGuide;
using ui2::EdgeRect;
using ui2::GuideLine;

// Every guide gets the same 0 to 10 extent, since these tests depend on the positions alone.
std::vector<AlignmentGuide> at(std::initializer_list<float> positions) {
    std::vector<AlignmentGuide> out;
    for (float p : positions) out.push_back({p, 0.0f, 10.0f});
    return out;
}

// The last three fields are read only when snapped is true; a miss leaves them at 0.
struct XCase {
    const char* name;
    std::vector<AlignmentGuide> guides;
    float threshold;
    bool snapped;
    float dx;
    float line_x;
    int32_t distance;
};

// The dragged rectangle spans x 100..200 (centre 150).
class SnapOnX : public testing::TestWithParam<XCase> {};

// Only x guides are filled in, so a y snap would be an error in every case. On equal distance the
// left edge wins over the right, and the right over the centre.
TEST_P(SnapOnX, PicksTheNearestEdgeAndBreaksTiesInEdgeOrder) {
    const XCase& c = GetParam();
    ui2::AlignmentGuides guides;
    guides.x = c.guides;
    const ui2::SnapResult r = ui2::compute_snap({100, 200, 50, 80}, guides, c.threshold);
    EXPECT_FALSE(r.snapped_y);
    ASSERT_EQ(r.snapped_x, c.snapped);
    // Returning here keeps the checks below from indexing an empty list of lines.
    if (!c.snapped) {
        EXPECT_TRUE(r.lines.empty());
        return;
    }
    EXPECT_FLOAT_EQ(r.dx, c.dx);
    ASSERT_EQ(r.lines.size(), 1u);
    EXPECT_TRUE(r.lines[0].vertical);
    EXPECT_FLOAT_EQ(r.lines[0].position, c.line_x);
    EXPECT_EQ(r.lines[0].distance, c.distance);
}

// Offsets are guide minus edge. In the left and right tie, 97 - 100 = -3 and 203 - 200 = 3, and
// left wins with dx -3. In the right and centre tie, 202 - 200 = 2 beats 148 - 150 = -2. When one
// edge is equally far from two guides, the earlier guide wins, so 103 beats 97. The case names
// become test names, so they must be unique and keep to letters, digits and underscores.
INSTANTIATE_TEST_SUITE_P(
    Cases, SnapOnX,
    testing::Values(XCase{"exactly_at_threshold", at({105}), 5, true, 5, 105, 5},
                    XCase{"just_beyond", at({105.01f}), 5, false, 0, 0, 0},
                    XCase{"nearer_centre_beats_left", at({104, 151}), 5, true, 1, 151, 1},
                    XCase{"left_beats_right_on_a_tie", at({203, 97}), 5, true, -3, 97, 3},
                    XCase{"right_beats_centre_on_a_tie", at({148, 202}), 5, true, 2, 202, 2},
                    XCase{"earlier_guide_on_a_tie", at({103, 97}), 5, true, 3, 103, 3},
                    XCase{"distance_rounded", at({102.5f}), 5, true, 2.5f, 102.5f, 3},
                    XCase{"no_guides", {}, 5, false, 0, 0, 0}),
    [](const testing::TestParamInfo<XCase>& info) { return info.param.name; });

TEST(AlignmentGuides, BothAxesGiveTheVerticalLineFirstReachingPastBothRectangles) {
    ui2::AlignmentGuides guides;
    guides.x = {{203, -40, 30}};     // right edge, 3 px
    guides.y = {{81.5f, 150, 400}};  // bottom edge, 1.5 px
    const ui2::SnapResult r = ui2::compute_snap({100, 200, 50, 80}, guides, 4);
    ASSERT_TRUE(r.snapped_x);
    ASSERT_TRUE(r.snapped_y);
    EXPECT_FLOAT_EQ(r.dx, 3);
    EXPECT_FLOAT_EQ(r.dy, 1.5f);
    // Each line covers the guide's extent and the rectangle's, plus 10 at both ends: min(-40, 50)
    // - 10 = -50 and max(30, 80) + 10 = 90 for the vertical one. The distance is a rounded whole
    // number, so 1.5 becomes 2, while dy keeps the exact value.
    EXPECT_EQ(r.lines, (std::vector<GuideLine>{{true, 203, -50, 90, 3}, {false, 81.5f, 90, 410, 2}}));
    EXPECT_EQ(ui2::apply_snap({10, 20}, r), glm::vec2(13, 21.5f));

    // dx is still 3 in this copy, so the flag, not a zero offset, is what must hold x in place.
    ui2::SnapResult only_y = r;
    only_y.snapped_x = false;
    EXPECT_EQ(ui2::apply_snap({10, 20}, only_y), glm::vec2(10, 21.5f)) << "an axis without a snap is left alone";

    // A threshold of 1 lies below both distances, 3 and 1.5, so the same guides now give no snap.
    const ui2::SnapResult none = ui2::compute_snap({100, 200, 50, 80}, guides, 1);
    EXPECT_FALSE(none.snapped_x);
    EXPECT_FALSE(none.snapped_y);
    EXPECT_TRUE(none.lines.empty());
    EXPECT_EQ(ui2::apply_snap({10, 20}, none), glm::vec2(10, 20));
}

TEST(AlignmentGuides, NearestGuideIsInclusiveAndKeepsTheFirstOfEquals) {
    const std::vector<AlignmentGuide> guides = at({10, 30, 50});
    EXPECT_EQ(ui2::nearest_guide(guides, 20, 10)->position, 10) << "10 and 30 are equally near";
    EXPECT_EQ(ui2::nearest_guide(guides, 46, 4)->position, 50);
    // 30 and 50 are both 10 away from 40, just outside 9.9.
    EXPECT_FALSE(ui2::nearest_guide(guides, 40, 9.9f).has_value());
    EXPECT_FALSE(ui2::nearest_guide({}, 40, 100).has_value());
}

TEST(AlignmentGuides, BoundsOfRectsMovedByTheOffset) {
    // With no rectangles the result is all zeros; the offset is not applied to it.
    EXPECT_EQ(ui2::bounds_of_rects({}, {5, 5}), (EdgeRect{0, 0, 0, 0}));
    const std::vector<ui2::Rect> rects{{10, 20, 30, 40}, {-5, 50, 10, 10}, {0, 0, 100, 5}};
    // EdgeRect runs left, right, top, bottom. Left is -5 + 1 = -4, right is 0 + 100 + 1 = 101, top
    // is 0 + 2 = 2, and bottom is 60 + 2 = 62, reached by the first two rectangles alike.
    EXPECT_EQ(ui2::bounds_of_rects(rects, {1, 2}), (EdgeRect{-4, 101, 2, 62}));
}

class CollectGuides : public WidgetFixture {};

// Five elements are built and one counts. The others drop out for different reasons: named in the
// exclude list, zero size, inactive, or excluded from layout.
TEST_F(CollectGuides, SixGuidesPerLaidOutElementOutsideTheLeftOutOnes) {
    const ui2::ElementId a = box("a", {10, 20}, {40, 60});
    const ui2::ElementId dragged = box("dragged", {300, 300}, {10, 10});
    box("empty", {100, 100}, {0, 0});
    const ui2::ElementId off = box("off", {200, 200}, {10, 10});
    ctx.set_active(off, false);
    // Given a real 10 x 10 size so that its layout exclusion, not an empty box, is what keeps it
    // out.
    ui2::ElementBuilder floating;
    floating.name("floating").layout_excluded(true).width(ui2::Size::fixed(10)).height(ui2::Size::fixed(10));
    ctx.create(std::move(floating), a);
    // Guides come from laid-out geometry, so layout has to run after the last element is created
    // and before collecting.
    ctx.update_layout();

    const std::vector<ui2::ElementId> exclude{dragged};
    const ui2::AlignmentGuides g = ui2::collect_guides(ctx, exclude);
    // Order is near edge, far edge, centre: x 10, 10 + 40 = 50 and 30, each carrying the element's
    // y extent 20 to 80. The y guides mirror this with the x extent 10 to 50.
    EXPECT_EQ(g.x, (std::vector<AlignmentGuide>{{10, 20, 80}, {50, 20, 80}, {30, 20, 80}}));
    EXPECT_EQ(g.y, (std::vector<AlignmentGuide>{{20, 10, 50}, {80, 10, 50}, {50, 10, 50}}));
}

TEST(AlignmentGuides, SpacingLabelsBesideVerticalAndAboveHorizontalLines) {
    const std::vector<GuideLine> lines{{true, 100, 0, 40, 12}, {false, 60, 10, 50, 7}, {true, 5, 0, 10, 0}};
    // The fake measurer records each text it is asked for, which shows that a line without a label
    // is not even measured. Each character counts as 6 wide.
    std::vector<std::string> measured;
    const auto labels = ui2::build_spacing_labels(lines, [&](std::string_view text) {
        measured.emplace_back(text);
        return 6.0f * static_cast<float>(text.size());
    });
    EXPECT_EQ(measured, (std::vector<std::string>{"12", "7"})) << "a line with distance 0 gets no label";
    ASSERT_EQ(labels.size(), 2u);
    EXPECT_EQ(labels[0].text, "12");
    // The label box is text width plus 8, here 20, and starts 3 past the line, so its centre is
    // 100 + 3 + 10 = 113, halfway down the line at 20.
    EXPECT_EQ(labels[0].centre, glm::vec2(100 + 3 + (12 + 8) / 2.0f, 20));
    // Above a horizontal line the centre sits 12 higher: the gap of 3 plus half of the 18 high box
    // that draw_guides fills.
    EXPECT_EQ(labels[1].centre, glm::vec2(30, 48));
    EXPECT_FLOAT_EQ(labels[1].width, 6);
}

TEST(AlignmentGuides, DrawsDashedLinesAndLabelBoxes) {
    ui2::render_testing::RecordingBackend backend;
    const std::vector<GuideLine> lines{{true, 10, 0, 10, 3}, {false, 5, 0, 0, 0}};
    const std::vector<ui2::SpacingLabel> labels{{{40, 50}, "3", 6}};
    ui2::draw_guides(backend, lines, labels);
    // 10 px in 4 px steps: 0-4 drawn, 4-8 skipped, 8-10 drawn; the empty line draws nothing.
    ASSERT_EQ(backend.ops(), (std::vector<std::string>{"draw_line", "draw_line", "fill_quad"}));
    EXPECT_EQ(backend.calls[0].args, (std::vector<float>{10, 0, 10, 4, 1}));
    // The last dash is cut at the line's end, 10, instead of running its full 4 px to 12.
    EXPECT_EQ(backend.calls[1].args, (std::vector<float>{10, 8, 10, 10, 1}));
    EXPECT_EQ(backend.calls[0].z, 9990);
    // The box is the text width 6 plus 8, so 14 wide, passed with the label's centre as it stands.
    // Its z is one above the lines.
    EXPECT_EQ(backend.calls[2].args, (std::vector<float>{40, 50, 14, 18, 0.12f, 0.12f, 0.16f, 0.85f}));
    EXPECT_EQ(backend.calls[2].z, 9991);
}

}  // namespace
