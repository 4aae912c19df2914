#include "ui2/render_context/line_start_index.hpp"

#include <gtest/gtest.h>

namespace {

using ui2::LineStartIndex;

// Three lines: "ab\n" at x 0, 10, 20; "cd\n" at 0, 10, 20; "e" at 0, 10.
LineStartIndex three_lines() {
    LineStartIndex idx;
    idx.stops = {{0, 0}, {1, 10}, {2, 20}, {3, 0}, {4, 10}, {5, 20}, {6, 0}, {7, 10}};
    idx.line_start_indices = {0, 3, 6};
    return idx;
}

TEST(LineStartIndex, LineOfOffset) {
    const LineStartIndex idx = three_lines();
    const std::pair<int, int> cases[] = {{-5, 0}, {0, 0}, {2, 0}, {3, 1}, {5, 1}, {6, 2}, {100, 2}};
    for (auto [offset, line] : cases) EXPECT_EQ(idx.line_of_offset(offset), line) << offset;

    LineStartIndex one;
    one.stops = {{0, 0}, {5, 50}};
    one.line_start_indices = {0};
    for (int offset : {-1, 0, 3, 99}) EXPECT_EQ(one.line_of_offset(offset), 0);
    EXPECT_EQ(LineStartIndex{}.line_of_offset(3), 0);
}

TEST(LineStartIndex, XOfOffset) {
    LineStartIndex idx;
    idx.stops = {{0, 0}, {2, 10}, {5, 30}};  // multi-byte characters between stops
    idx.line_start_indices = {0};
    struct Case {
        int offset;
        int line;
        float x;
    };
    const Case cases[] = {
        {2, 0, 10},   // exact
        {3, 0, 10},   // between stops: the stop before
        {-1, 0, 0},   // before the line: its first stop
        {9, 0, 30},   // after: its last stop
        {2, -1, 10},  // all lines, exact
        {3, -1, 0},   // all lines, no exact stop
        {2, 1, 0},    // line out of range
    };
    for (const Case& c : cases) EXPECT_FLOAT_EQ(idx.x_of_offset(c.offset, c.line), c.x) << c.offset << "/" << c.line;

    LineStartIndex empty_line;
    empty_line.stops = {{0, 0}, {1, 10}};
    empty_line.line_start_indices = {0, 2};  // line 1 has no stops
    EXPECT_FLOAT_EQ(empty_line.x_of_offset(1, 1), 0.0f);
}

TEST(LineStartIndex, OffsetAtX) {
    const LineStartIndex idx = three_lines();
    struct Case {
        int line;
        float x;
        int offset;
    };
    const Case cases[] = {
        {0, -3, 0}, {0, 4.9f, 0}, {0, 5, 1},  // exactly at a midpoint: the right-hand stop
        {0, 14, 1}, {0, 99, 2},   {1, 16, 5}, {9, 6, 7},  // beyond the last line: the last line
        {-2, 12, 1},               // negative: line 0
    };
    for (const Case& c : cases) EXPECT_EQ(idx.offset_at_x(c.line, c.x), c.offset) << c.line << "/" << c.x;
    EXPECT_EQ(LineStartIndex{}.offset_at_x(0, 5), 0);
}

TEST(LineStartIndex, OffsetAtPoint) {
    const LineStartIndex idx = three_lines();
    struct Case {
        glm::vec2 p;
        float line_height;
        int offset;
    };
    const Case cases[] = {
        {{12, 5}, 10, 1},     // line 0 (h = 12)
        {{12, 13}, 10, 4},    // line 1
        {{12, -40}, 10, 1},   // above the text: line 0
        {{12, 500}, 10, 7},   // below: the last line
        {{12, 50}, 0, 1},     // no line height: line 0
        {{12, 3e38f}, 10, 7}, // far away still clamps
    };
    for (const Case& c : cases) EXPECT_EQ(idx.offset_at_point(c.p, c.line_height, 1.2f), c.offset) << c.p.y;
}

TEST(LineStartIndex, SelectionRects) {
    const LineStartIndex idx = three_lines();
    const auto all = idx.selection_rects(1, 7, 10, 1.2f);
    ASSERT_EQ(all.size(), 3u);
    const float h = 12.0f;
    const float expected[3][4] = {{10, 0, 10, h}, {0, h, 20, h}, {0, 2 * h, 10, h}};
    for (int i = 0; i < 3; ++i) {
        EXPECT_FLOAT_EQ(all[i].x, expected[i][0]);
        EXPECT_FLOAT_EQ(all[i].y, expected[i][1]);
        EXPECT_FLOAT_EQ(all[i].width, expected[i][2]);
        EXPECT_FLOAT_EQ(all[i].height, expected[i][3]);
        EXPECT_EQ(all[i].line, i);
    }
    // Ending exactly at a line's first stop gives nothing on that line.
    const auto up_to_line1 = idx.selection_rects(0, 3, 10, 1.2f);
    ASSERT_EQ(up_to_line1.size(), 1u);
    EXPECT_EQ(up_to_line1[0].line, 0);
    EXPECT_TRUE(idx.selection_rects(4, 4, 10, 1.2f).empty());
    EXPECT_TRUE(idx.selection_rects(5, 2, 10, 1.2f).empty());
    EXPECT_TRUE(LineStartIndex{}.selection_rects(0, 5, 10, 1.2f).empty());
}

}  // namespace
