// The clamp rule, measure constraints and the flex distribution.

#include <gtest/gtest.h>

#include <vector>

#include "ui2/layout/layout_pass.hpp"
#include "ui2/layout/sizing.hpp"

namespace {

using ui2::Size;

// A negative min or max means the bound is not set, while 0 is a real bound.
struct ClampCase {
    float v, min, max, want;
};

TEST(ClampSize, Table) {
    // The minimum has the last word: 50 with bounds 80 and 60 becomes 80, although that is above
    // the maximum. A maximum of 0 still cuts, so 3 becomes 0, whereas -1 on both sides leaves 50
    // as it is.
    const ClampCase cases[] = {
        {50, 80, 60, 80},   // a set minimum wins over a smaller maximum
        {50, -1, 40, 40},   // maximum alone
        {50, -1, -1, 50},   // no bounds
        {70, 80, 60, 80},   // maximum below the minimum is ignored
        {90, 10, 60, 60},   // inside both: above max
        {5, 10, 60, 10},    // below min
        {0, 0, 0, 0},       // zero bounds are set bounds
        {3, 0, 0, 0},
    };
    for (const ClampCase& c : cases) {
        EXPECT_FLOAT_EQ(ui2::clamp_size(c.v, c.min, c.max), c.want) << c.v << " " << c.min << " " << c.max;
    }
}

struct ConstraintCase {
    const char* label;
    Size w, h;
    float min_w, max_w, min_h, max_h;
    float outer_w, outer_h;
    glm::vec2 want;
};

TEST(MeasureConstraint, Table) {
    const float U = ui2::kUnboundedExtent;
    // A fit height stays unbounded, because text must be free to grow downwards, while a fit width
    // is the outer width cut by the maximum. Other sizes are resolved first and then clamped: a
    // fill height of 0.5 in 200 is 100, and its maximum makes it 60; a fixed height of 30 is
    // raised to its minimum of 40. A flex size counts as the whole outer extent here, since its
    // share is not known yet.
    const ConstraintCase cases[] = {
        {"fit_fit", Size::fit(), Size::fit(), -1, -1, -1, -1, 300, 200, {300, U}},
        {"fit_width_max", Size::fit(), Size::fit(), -1, 120, -1, -1, 300, 200, {120, U}},
        {"fit_width_max_above_outer", Size::fit(), Size::fit(), -1, 500, -1, -1, 300, 200, {300, U}},
        {"fit_width_fixed_height", Size::fit(), Size::fixed(30), -1, -1, 40, -1, 300, 200, {300, 40}},
        {"fit_width_fill_height", Size::fit(), Size::fill(0.5f), -1, -1, -1, 60, 300, 200, {300, 60}},
        {"fit_width_flex_height", Size::fit(), Size::flex(1), -1, -1, -1, -1, 300, 200, {300, 200}},
        {"fixed_width_fit_height", Size::fixed(80), Size::fit(), -1, 50, -1, -1, 300, 200, {50, U}},
        {"fill_width_fit_height", Size::fill(0.5f), Size::fit(), -1, -1, -1, -1, 300, 200, {150, U}},
        {"flex_width_fit_height", Size::flex(2), Size::fit(), -1, -1, -1, -1, 300, 200, {300, U}},
    };
    for (const ConstraintCase& c : cases) {
        ui2::Element e;
        e.width = c.w;
        e.height = c.h;
        e.min_width = c.min_w;
        e.max_width = c.max_w;
        e.min_height = c.min_h;
        e.max_height = c.max_h;
        const glm::vec2 a = ui2::measure_constraint(e, c.outer_w, c.outer_h);
        EXPECT_FLOAT_EQ(a.x, c.want.x) << c.label;
        EXPECT_FLOAT_EQ(a.y, c.want.y) << c.label;
    }
}

// The numbers of an item are its index, weight, minimum and maximum, with -1 for an unset bound.
// The check indexes want by item, so it needs one entry per item.
struct FlexCase {
    const char* label;
    std::vector<ui2::FlexItem> items;
    float free_space;
    std::vector<float> want;
};

TEST(DistributeFlex, Table) {
    // An item that hits a bound is frozen there and the rest is shared again by weight. With 300
    // over weights 1, 1 and 2 the first share is 75, its maximum freezes it at 50, and the
    // remaining 250 splits into 250/3 and 500/3.
    const FlexCase cases[] = {
        {"equal_weights", {{0, 1, -1, -1}, {1, 1, -1, -1}}, 180, {90, 90}},
        {"first_frozen_at_max", {{0, 1, -1, 50}, {1, 1, -1, -1}, {2, 2, -1, -1}}, 300, {50, 250.0f / 3, 500.0f / 3}},
        {"minimum_forced_beyond_space", {{0, 1, 40, -1}, {1, 1, -1, -1}}, 50, {40, 10}},
        {"negative_space_gives_minimums", {{0, 1, 15, -1}, {1, 1, -1, -1}}, -30, {15, 0}},
        {"zero_weights_get_nothing", {{0, 0, -1, -1}, {1, 0, -1, -1}}, 100, {0, 0}},
        {"minimum_beats_max", {{0, 1, 80, 60}, {1, 1, -1, -1}}, 100, {80, 20}},
        {"all_capped_leaves_space", {{0, 1, -1, 10}, {1, 1, -1, 20}}, 100, {10, 20}},
    };
    for (const FlexCase& c : cases) {
        // No case expects a negative size, so an entry that was left unwritten fails the
        // comparison.
        std::vector<float> out(c.items.size(), -1.0f);
        ui2::distribute_flex(c.items.data(), c.items.size(), c.free_space, out.data());
        for (size_t k = 0; k < out.size(); ++k) EXPECT_NEAR(out[k], c.want[k], 1e-3) << c.label << " item " << k;
    }
}

}  // namespace
