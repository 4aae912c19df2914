/*
 * Checks the labels at the two ends of a class relation: each sits against the class's side, and
 * the route is shortened to begin at the label's outer edge. attach_end_label does this for one
 * end and changes the route it is given. place_relation_end_labels applies it to whole layouts,
 * looking up each edge's relation and both classes by name, and returns a list that end_label_at
 * searches. Sizes are measured beforehand and passed in, in the same order as the relations.
 */
#include "layout/routing/relation_end_labels.hpp"

#include <gtest/gtest.h>

namespace {

using namespace diagram::layout;
using Route = std::vector<glm::vec2>;

void expect_route(const Route& got, const Route& want) {
    // A fatal failure leaves only this helper, not the calling test. It still protects the loop
    // from indexing past the shorter route.
    ASSERT_EQ(got.size(), want.size());
    for (std::size_t i = 0; i < got.size(); ++i) {
        EXPECT_NEAR(got[i].x, want[i].x, 1e-3f) << "point " << i;
        EXPECT_NEAR(got[i].y, want[i].y, 1e-3f) << "point " << i;
    }
}

void expect_box(const ui2::Rect& got, const ui2::Rect& want) {
    EXPECT_NEAR(got.x, want.x, 1e-3f);
    EXPECT_NEAR(got.y, want.y, 1e-3f);
    EXPECT_NEAR(got.width, want.width, 1e-3f);
    EXPECT_NEAR(got.height, want.height, 1e-3f);
}

TEST(AttachEndLabel, LabelAgainstTheSideTheRouteLeaves) {
    const ui2::Rect cls{0, 0, 100, 50};
    // A 30 by 12 label on the bottom side is centred on the route: x = 50 - 15 = 35, and the route
    // then starts at 50 + 12 = 62. In the turning case the route first reaches y = 62 at x = 80,
    // so the earlier points are dropped and the label moves to 80 - 15 = 65. In the clamped case x
    // = 150 is pulled back to the side's end at 100.
    struct Case {
        const char* what;
        Route route;
        ui2::Rect label;
        Route expected;
    } cases[] = {
        {"leaves the bottom", {{50, 50}, {50, 200}}, {35, 50, 30, 12}, {{50, 62}, {50, 200}}},
        {"leaves the right side: the depth is the label's width", {{100, 25}, {300, 25}}, {100, 19, 30, 12},
         {{130, 25}, {300, 25}}},
        {"leaves the top", {{50, 0}, {50, -100}}, {35, -12, 30, 12}, {{50, -12}, {50, -100}}},
        {"leaves the left side", {{0, 25}, {-100, 25}}, {-30, 19, 30, 12}, {{-30, 25}, {-100, 25}}},
        {"turns within the depth: the corner gives way to the start point",
         {{50, 50}, {50, 55}, {80, 55}, {80, 200}}, {65, 50, 30, 12}, {{80, 62}, {80, 200}}},
        {"never gets as far as the depth", {{50, 50}, {50, 55}, {300, 55}}, {35, 50, 30, 12},
         {{50, 62}, {300, 55}}},
        {"a corner point is nearest to the bottom first", {{100, 50}, {100, 200}}, {85, 50, 30, 12},
         {{100, 62}, {100, 200}}},
        {"clamped to the side's length", {{150, 50}, {150, 200}}, {85, 50, 30, 12}, {{100, 62}, {150, 200}}},
        {"a start moved out past a corner keeps its side", {{130, 50}, {300, 150}}, {100, 44, 30, 12},
         {{130, 50}, {300, 150}}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // A copy, because the call below shortens the route in place. The route can therefore be
        // checked only after the box.
        Route r = c.route;
        expect_box(attach_end_label(r, cls, {30, 12}), c.label);
        expect_route(r, c.expected);
    }
}

TEST(RelationEndLabels, PlacedSortedAndFound) {
    LayoutResult result;
    result.nodes[1] = {0, 0, 100, 50};
    result.nodes[2] = {0, 300, 100, 50};
    result.edge_routes[9] = {{50, 50}, {50, 300}};
    result.edge_routes[4] = {{50, 50}, {50, 300}};
    result.edge_routes[6] = {{50, 50}, {50, 300}};  // skipped relation
    result.edge_routes[7] = {{50, 50}};             // too short
    result.edge_routes[8] = {{50, 50}, {50, 300}};  // no relation
    const NameToNodeId ids{{"A", 1}, {"B", 2}};
    // Edge 5 points at relation 7, past the end of the list, and has no route either. Edge 7 has a
    // valid relation, so only its single-point route keeps it out.
    const EdgeToRelation relation_of{{9, 0}, {4, 1}, {6, 2}, {7, 0}, {5, 7}};
    std::vector<RelationEndTexts> relations(3);
    relations[0] = {"A", "B", "1", "*", false};
    // The unknown target class must not cost this relation its source label.
    relations[1] = {"A", "Missing", "src", "", false};
    relations[2] = {"A", "B", "x", "y", true};
    // Each entry holds source width and height, then target width and height.
    const std::vector<EndLabelSizes> sizes{{30, 12, 20, 10}, {30, 12, 0, 0}, {30, 12, 30, 12}};
    std::vector<RelationEndLabel> out{RelationEndLabel{}};  // cleared first
    place_relation_end_labels(result, ids, relation_of, relations, sizes, out);
    // Edge 4 gives its source label and edge 9 gives both. They come out by edge id, with the
    // source before the target.
    ASSERT_EQ(out.size(), 3u);
    EXPECT_EQ(out[0].edge_id, 4u);
    EXPECT_TRUE(out[0].is_source);
    EXPECT_EQ(out[1].edge_id, 9u);
    EXPECT_TRUE(out[1].is_source);
    EXPECT_EQ(out[2].edge_id, 9u);
    EXPECT_FALSE(out[2].is_source);
    EXPECT_EQ(out[2].relation_index, 0u);
    // The target class starts at y = 300, so a 20 by 10 label centred on x = 50 covers 40 to 60
    // and 290 to 300.
    expect_box(out[2].box, {40, 290, 20, 10});
    expect_route(result.edge_routes[9], {{50, 62}, {50, 290}});
    expect_route(result.edge_routes[6], {{50, 50}, {50, 300}});
    expect_route(result.edge_routes[8], {{50, 50}, {50, 300}});

    // Edges 4 and 9 have the same source label box, 35 to 65 by 50 to 62. The point is that box's
    // corner, and the first entry in the list wins.
    EXPECT_EQ(end_label_at(out, {65, 62}), std::optional<std::uint32_t>(4));  // on the border
    EXPECT_EQ(end_label_at(out, {45, 295}), std::optional<std::uint32_t>(9));
    EXPECT_EQ(end_label_at(out, {500, 500}), std::nullopt);
}

// A route that stops at an association-class junction short of the target
// class: the target class's box is not where the route ends.
TEST(RelationEndLabels, NoTargetLabelWhereTheRouteEndsAtAJunction) {
    LayoutResult result;
    result.nodes[1] = {0, 0, 100, 50};
    result.nodes[2] = {200, 150, 100, 50};
    result.edge_routes[1] = {{50, 50}, {50, 120}};
    const NameToNodeId ids{{"A", 1}, {"B", 2}};
    const EdgeToRelation relation_of{{1, 0}};
    std::vector<RelationEndTexts> relations(1);
    // The target text and its size are both present, so the last flag is what suppresses the
    // label.
    relations[0] = {"A", "B", "k", "s", false, true};
    const std::vector<EndLabelSizes> sizes{{30, 12, 20, 10}};
    std::vector<RelationEndLabel> out;
    place_relation_end_labels(result, ids, relation_of, relations, sizes, out);
    ASSERT_EQ(out.size(), 1u);
    EXPECT_TRUE(out[0].is_source);
    // Only the source end is shortened; the junction point at (50, 120) has to stay where it is.
    expect_route(result.edge_routes[1], {{50, 62}, {50, 120}});
}

TEST(RelationEndLabels, MeasuredWithTheRealMetrics) {
    std::vector<RelationEndTexts> relations(2);
    relations[0] = {"A", "B", "0..1", "", false};
    relations[1] = {"A", "B", "", "many more", false};
    int calls = 0;
    const MetricsFn provider = [&calls](int size) -> const ITextMetrics& {
        ++calls;
        EXPECT_EQ(size, 12);
        return thread_metrics(ui2::text::FontRole::ui, size);
    };
    const std::vector<EndLabelSizes> sizes =
        measure_relation_end_labels(relations, provider, diagram::LabelTextFormat::Plain);
    // The metrics are fetched once for the whole list, not once per label.
    EXPECT_EQ(calls, 1);
    ASSERT_EQ(sizes.size(), 2u);
    EXPECT_GT(sizes[0][0], 4.0f);
    EXPECT_GT(sizes[0][1], 4.0f);
    // An empty text measures 0 by 0, not one line high, so an end without text takes no room.
    EXPECT_EQ(sizes[0][2], 0.0f);
    EXPECT_EQ(sizes[0][3], 0.0f);
    EXPECT_EQ(sizes[1][0], 0.0f);
    EXPECT_GT(sizes[1][2], sizes[0][0]);
    // Single-line labels share a height whatever their text.
    EXPECT_FLOAT_EQ(sizes[1][3], sizes[0][1]);
}

TEST(RelationEndLabels, AxisAndTextHelpers) {
    EXPECT_EQ(extent_along_flow(diagram::Direction::top_bottom, {10, 20}), 20);
    EXPECT_EQ(extent_along_flow(diagram::Direction::bottom_top, {10, 20}), 20);
    EXPECT_EQ(extent_along_flow(diagram::Direction::left_right, {10, 20}), 10);
    EXPECT_EQ(extent_along_flow(diagram::Direction::right_left, {10, 20}), 10);
    // The offset runs across the flow: along x when the diagram flows vertically, along y when it
    // flows horizontally.
    EXPECT_EQ(cross_offset(diagram::Direction::top_bottom, {10, 20}), glm::vec2(13, 0));
    EXPECT_EQ(cross_offset(diagram::Direction::left_right, {10, 20}), glm::vec2(0, 26));
    // No measured lines still count as one line.
    EXPECT_EQ(line_count_or_one({}), 1);
    const std::vector<ui2::text::MeasuredLine> lines(3);
    EXPECT_EQ(line_count_or_one(lines), 3);

    // Overrides just these two methods, so font_key below comes from the interface's own default.
    // measure returns a reference, which is why the result is kept as a member.
    struct Bare : ITextMetrics {
        const MeasuredText& measure(std::string_view, std::int32_t, float) const override { return m; }
        ui2::text::SizedFont font_metrics() const override { return {}; }
        MeasuredText m;
    };
    EXPECT_EQ(Bare{}.font_key(), 0u);
}

}  // namespace
