// Caret-stop searches: line of an offset, x of an offset, offset under an x,
// and selection rectangles, against a hand-built two-line table.

#include <gtest/gtest.h>

#include "ui2/render_context/line_start_index.hpp"
#include "ui2/text/caret_stops.hpp"
#include "ui2/text/font_manager.hpp"

namespace {

using ui2::text::CaretStop;
using ui2::text::CaretStops;

// "abc" wrapped after "ab": line 0 holds 0..2, line 1 repeats offset 2.
CaretStops wrapped() {
    CaretStops c;
    c.stops = {{0, 0, 0}, {1, 10, 0}, {2, 20, 0}, {2, 0, 1}, {3, 12, 1}};
    c.line_first_stop = {0, 3};
    c.text_length = 3;
    return c;
}

TEST(CaretStopQueries, LineOfOffset) {
    const CaretStops c = wrapped();
    const std::pair<int, int> cases[] = {{-5, 0}, {0, 0}, {1, 0}, {2, 1}, {3, 1}, {99, 1}};
    for (auto [offset, line] : cases) EXPECT_EQ(c.line_of_offset(offset), line) << offset;

    CaretStops one;
    one.stops = {{0, 0, 0}, {5, 50, 0}};
    one.line_first_stop = {0};
    EXPECT_EQ(one.line_of_offset(4), 0);
    EXPECT_EQ(CaretStops{}.line_of_offset(3), 0);

    // A first-stop index beyond the stops reads the last stop.
    CaretStops broken = wrapped();
    broken.line_first_stop = {0, 3, 40};
    EXPECT_EQ(broken.line_of_offset(3), 2);
    EXPECT_EQ(broken.line_of_offset(2), 1);
}

TEST(CaretStopQueries, XAtOffset) {
    const CaretStops c = wrapped();
    struct Case {
        int offset, line;
        float x;
    };
    const Case cases[] = {
        {1, 0, 10}, {2, 0, 20}, {2, 1, 0}, {3, 1, 12},
        {-1, 0, 0},   // before every stop of the line: the first stop
        {9, 0, 20},   // beyond: the nearest stop before it
        {1, 2, 0},    // no such line
        {3, -1, 12},  // any line, exact
        {7, -1, 0},   // any line, no exact stop
    };
    for (const Case& k : cases) EXPECT_FLOAT_EQ(c.x_at_offset(k.offset, k.line), k.x) << k.offset << "/" << k.line;
}

TEST(CaretStopQueries, OffsetAtX) {
    const CaretStops c = wrapped();
    struct Case {
        int line;
        float x;
        int offset;
    };
    const Case cases[] = {
        {0, -3, 0}, {0, 4.9f, 0}, {0, 5, 1},  // the midpoint goes right
        {0, 16, 2}, {0, 500, 2}, {1, 5, 2}, {1, 7, 3},
        {-4, 14, 1}, {9, 100, 3},              // lines clamp into the table
    };
    for (const Case& k : cases) EXPECT_EQ(c.offset_at_x(k.line, k.x), k.offset) << k.line << "/" << k.x;
    EXPECT_EQ(CaretStops{}.offset_at_x(0, 10), 0);
}

TEST(CaretStopQueries, SelectionRects) {
    const CaretStops c = wrapped();
    ui2::text::FontMetrics m;
    m.line_height = 10;
    using R = ui2::text::CaretSelectionRect;
    EXPECT_EQ(caret_selection_rects(c, 1, 3, m, 2.0f), (std::vector<R>{{10, 0, 10, 20, 0}, {0, 20, 12, 20, 1}}));
    EXPECT_EQ(caret_selection_rects(c, 0, 1, m, 1.0f), (std::vector<R>{{0, 0, 10, 10, 0}}));
    EXPECT_TRUE(caret_selection_rects(c, 2, 2, m, 1.0f).empty());
    EXPECT_TRUE(caret_selection_rects(c, 3, 1, m, 1.0f).empty());
    EXPECT_TRUE(caret_selection_rects(CaretStops{}, 0, 5, m, 1.0f).empty());
}

// The render layer's stop index answers from the same searches.
TEST(CaretStopQueries, AgreesWithTheRenderStopIndex) {
    const CaretStops c = wrapped();
    ui2::LineStartIndex idx;
    for (const CaretStop& s : c.stops) idx.stops.push_back({s.offset, s.x, s.line});
    idx.line_start_indices = c.line_first_stop;
    for (int line = -1; line <= 2; ++line) {
        for (int offset = -1; offset <= 4; ++offset) {
            EXPECT_EQ(c.x_at_offset(offset, line), idx.x_of_offset(offset, line)) << offset << "/" << line;
            EXPECT_EQ(c.line_of_offset(offset), idx.line_of_offset(offset));
        }
        for (float x = -5; x < 30; x += 2.5f) EXPECT_EQ(c.offset_at_x(line, x), idx.offset_at_x(line, x));
    }
}

}  // namespace
