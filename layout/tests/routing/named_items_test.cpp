/*
 * Checks the boxes given to named items such as class notes, and the total extent of a diagram
 * that contains them. named_item_box goes from name to id to laid-out box, and falls back to a
 * placeholder measured from the text when either step finds nothing. extent_with_items pairs notes
 * with names by index and joins their boxes to the extent of the nodes and routes.
 */
#include "layout/routing/named_items.hpp"

#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "diagram/classdiag/class_model.hpp"
#include "layout/pipeline/label_measure.hpp"

namespace {

using diagram::classdiag::ClassNote;
using diagram::layout::extent_with_items;
using diagram::layout::LayoutResult;
using diagram::layout::named_item_box;

using Ids = std::unordered_map<std::string, std::uint32_t>;

ClassNote note(std::string text) {
    ClassNote n;
    n.text = std::move(text);
    return n;
}

// Measures with the library's own function, so the expected size follows the default metrics
// instead of being fixed here.
glm::vec2 label_box(std::string_view text) {
    const diagram::layout::LabelText label{text, diagram::LabelTextFormat::Plain,
                                           &diagram::layout::default_label_metrics({}), nullptr};
    return diagram::layout::measure_label_box(label, {});
}

TEST(NamedItemBox, LaidOutBoxElseAMeasuredPlaceholder) {
    LayoutResult result;
    result.nodes[1] = {10, 20, 30, 40, 5};
    const Ids ids{{"N1", 1}, {"lost", 2}};
    const std::string long_text = "a note long enough to need more than the least label box width";
    const glm::vec2 long_size = label_box(long_text);
    // If the long text fitted the least width of 100, its case below would prove no more than the
    // short ones.
    ASSERT_GT(long_size.x, 100.0f);

    struct Case {
        const char* name;
        std::string text;
        ui2::Rect box;
    };
    // A box found through the id wins and the text plays no part.
    const std::vector<Case> cases = {
        {"N1", "ignored", {10, 20, 30, 40}},
        // Short texts get the least label box.
        {"unknown", "hi", {40, 40, 100, 40}},
        {"lost", "hi", {40, 40, 100, 40}},  // named, but without a box
        {"unknown", long_text, {40, 40, long_size.x, long_size.y}},
    };
    for (const Case& c : cases) EXPECT_EQ(named_item_box(result, ids, c.text, c.name), c.box) << c.name;
}

TEST(ExtentWithItems, ContentGrownByTheItems) {
    const Ids ids{{"placed", 1}, {"far", 2}};
    LayoutResult result;
    result.nodes[1] = {100, 100, 50, 50, 0};
    const std::vector<ClassNote> notes = {note("n"), note("m")};

    // An unplaced note sits at (40, 40) and grows the extent up and left.
    const std::vector<std::string> unplaced = {"loose", "placed"};
    // The placeholder covers (40, 40) to (140, 80) and the node ends at (150, 150), so both sides
    // are 150 - 40 = 110.
    EXPECT_EQ(extent_with_items(result, ids, notes, unplaced), (ui2::Rect{40, 40, 110, 110}));

    // Routes count; a note laid out far away counts with its own box.
    result.edge_routes[1] = {{150, 125}, {300, 125}};
    result.nodes[2] = {200, 500, 20, 10, 0};
    const std::vector<std::string> far = {"far"};
    // The route reaches x = 300 and the far box y = 510, giving 300 - 100 = 200 by 510 - 100 =
    // 410.
    EXPECT_EQ(extent_with_items(result, ids, notes, far), (ui2::Rect{100, 100, 200, 410}));

    // Only paired entries count: more names than notes, or none.
    const std::vector<std::string> three = {"loose", "loose", "loose"};
    // One "loose" counted by mistake would pull the corner to (40, 40).
    EXPECT_EQ(extent_with_items(result, ids, std::span<const ClassNote>(notes).first(0), three),
              (ui2::Rect{100, 100, 200, 410}));
}

// The unplaced note would have a placeholder with area, yet it does not give an extent on its own.
// One zero side is enough for this: thin is 30 high but has no width.
TEST(ExtentWithItems, ContentWithoutAreaGivesZero) {
    const Ids ids;
    const std::vector<ClassNote> notes = {note("n")};
    const std::vector<std::string> names = {"loose"};
    LayoutResult point;
    point.edge_routes[1] = {{5, 5}};
    LayoutResult thin;
    thin.nodes[1] = {0, 0, 0, 30, 0};
    LayoutResult empty;
    LayoutResult no_points;
    no_points.edge_routes[1] = {};
    for (const LayoutResult* r : {&point, &thin, &empty, &no_points})
        EXPECT_EQ(extent_with_items(*r, ids, notes, names), (ui2::Rect{0, 0, 0, 0}));
}

}  // namespace
