// Shaped-line cache and the caret, hit-test and selection geometry of a
// multiline model.

#include <gtest/gtest.h>

#include "textmodel_support.hpp"
#include "ui2/text/multiline_model.hpp"

namespace {

using ui2::text::MultilineLayoutParams;
using ui2::text::MultilineTextModel;

// Holds one model and the text stack it shapes with. sync installs new text, next_frame moves the
// same text on by a frame, and the tests then read the model's cache and geometry directly.
class Geometry : public testing::Test {
protected:
    void sync(std::string_view text, uintptr_t frame, bool wrap = false, float width = 0.0f) {
        MultilineLayoutParams p;
        p.font = stack.font;
        p.pixel_size = 16;
        p.wrap = wrap ? 1 : 0;
        p.wrap_width = width;
        // The revision goes up with each new text; next_frame repeats the last one, so only the
        // frame number differs.
        m.sync(text, ++rev, p, stack.engine, {}, false, frame);
    }
    // Same text and parameters: only the frame moves on.
    void next_frame(uintptr_t frame) {
        // Works on a copy, so the argument does not refer to the model's own params while sync
        // runs.
        MultilineLayoutParams p = m.params;
        m.sync(m.text, rev, p, stack.engine, {}, true, frame);
    }
    textmodel_test::TextStack stack;
    MultilineTextModel m;
    int64_t rev = 0;
};

TEST_F(Geometry, EqualLinesShareOneShapedEntry) {
    sync("\nab\n\nab", 1);
    for (int i = 0; i < m.line_count(); ++i) m.shaped(i);
    EXPECT_EQ(m.shaped_cache.size(), 2u);
    EXPECT_EQ(m.shaped_this_frame, 2);
    EXPECT_EQ(m.shaped(1), m.shaped(3));
}

TEST_F(Geometry, UnusedLinesLeaveAfterOneIdleFrame) {
    sync("keep\nidle", 1);
    m.shaped(0);
    m.shaped(1);
    next_frame(2);  // both were used in frame 1
    EXPECT_EQ(m.shaped_cache.size(), 2u);
    EXPECT_EQ(m.shaped_last_frame, 2);
    m.keep_lines_alive(-5, 0);  // line 0 only
    next_frame(3);
    EXPECT_EQ(m.shaped_cache.size(), 1u);
    EXPECT_TRUE(m.shaped_cache.count(m.line_entries[0].hash));
    next_frame(3);  // same frame: nothing evicted
    EXPECT_EQ(m.shaped_cache.size(), 1u);
    // Asking for an evicted line shapes it again; the counter reads 1 because it counts work in
    // the current frame only.
    const ui2::text::ShapedLine* again = m.shaped(1);
    EXPECT_EQ(m.shaped_this_frame, 1);
    EXPECT_NE(again, nullptr);
}

TEST_F(Geometry, PositionsAndHitTests) {
    sync("ab\ncd", 1);
    const float b_end = m.shaped(0)->caret_stops.stops.back().x;
    ASSERT_GT(b_end, 0.0f);
    struct Case {
        int offset;
        int visual_line;
        bool at_line_end;
    };
    // Offset 2 is the end of "ab" and 3 the start of "cd". Offsets outside the text are clamped:
    // -4 acts as 0, and 99 as 5, the end of the last line.
    const Case cases[] = {{0, 0, false}, {2, 0, true}, {3, 1, false}, {-4, 0, false}, {99, 1, true}};
    for (const Case& c : cases) {
        const auto p = m.position_of(c.offset);
        EXPECT_EQ(p.visual_line, c.visual_line) << c.offset;
        if (c.at_line_end) {
            EXPECT_GT(p.x, 0.0f) << c.offset;
        } else {
            EXPECT_FLOAT_EQ(p.x, 0.0f) << c.offset;
        }
    }
    EXPECT_FLOAT_EQ(m.position_of(2).x, b_end);
    EXPECT_EQ(m.offset_at(0, -10.0f), 0);
    EXPECT_EQ(m.offset_at(0, 1000.0f), 2);
    EXPECT_EQ(m.offset_at(7, 1000.0f), 5);  // beyond the last visual line
    EXPECT_EQ(m.offset_at(1, 0.0f), 3);
}

TEST_F(Geometry, TerminatorPositionsReadAsTheLineEnd) {
    sync("ab\r\ncd", 1);
    EXPECT_EQ(m.position_of(3).visual_line, 0);
    EXPECT_FLOAT_EQ(m.position_of(3).x, m.position_of(2).x);
}

TEST_F(Geometry, VisualLineBoundsUnderWrapping) {
    sync("alpha beta gamma delta\nz", 1, true, 60.0f);
    const int rows = m.line_entries[0].visual_lines;
    ASSERT_GT(rows, 1);
    EXPECT_EQ(m.visual_line_start(0), 0);
    // Inside a wrapped line one row ends where the next begins, so the rows leave no gap. Only
    // after the last row is there a step, from 22 to 23, for the terminator.
    for (int v = 0; v + 1 < rows; ++v) EXPECT_EQ(m.visual_line_end(v), m.visual_line_start(v + 1));
    EXPECT_EQ(m.visual_line_end(rows - 1), 22);  // excludes the terminator
    EXPECT_EQ(m.visual_line_start(rows), 23);
    // The offset that ends one row and starts the next is on the next row, at x 0.
    const int joint = m.visual_line_start(1);
    EXPECT_EQ(m.position_of(joint).visual_line, 1);
    EXPECT_FLOAT_EQ(m.position_of(joint).x, 0.0f);
    EXPECT_EQ(m.offset_at(1, 0.0f), joint);
}

TEST_F(Geometry, ContentOverflow) {
    sync("a rather long first line\nb\nc", 1);
    const float h = m.visual_line_height;
    ASSERT_GT(h, 1.0f);
    const float widest = m.max_line_width();
    struct Case {
        bool wrap;
        float w, h, margin;
        glm::vec2 expect;
    };
    // Overflow is content size minus view size, not below zero. Three lines in a view one line
    // high leave 2 * h; the margin widens the content, so x is widest + 5 - 10. Wrapping removes
    // the horizontal part, a negative margin counts as 0, and a view size of zero or less gives no
    // overflow on that axis.
    const Case cases[] = {
        {false, 10, h, 5, {widest + 5 - 10, 2 * h}},
        {true, 10, h, 5, {0, 2 * h}},
        {false, 10, 0, -3, {widest - 10, 0}},
        {false, 1e6f, 1e6f, 0, {0, 0}},
        {false, 0, -1, 0, {0, 0}},
    };
    for (const Case& c : cases) {
        const glm::vec2 o = m.content_overflow(c.wrap, c.w, c.h, c.margin);
        EXPECT_FLOAT_EQ(o.x, c.expect.x) << c.wrap << " " << c.w;
        EXPECT_FLOAT_EQ(o.y, c.expect.y) << c.wrap << " " << c.h;
    }
}

TEST_F(Geometry, SelectionRectangles) {
    sync("ab\ncd\n", 1);
    const float h = m.visual_line_height;
    // A selected line break is drawn as a box one space wide, but at least one pixel, so it stays
    // visible with a face that has no space advance.
    const float space = std::max(m.metrics.space_advance, 1.0f);
    const float ab = m.position_of(2).x;
    using ui2::text::selection_rects;

    // An empty selection gives no rectangles, and neither does a band whose last line comes before
    // its first.
    EXPECT_TRUE(selection_rects(m, 1, 1, 0, 5).empty());
    EXPECT_TRUE(selection_rects(m, 0, 4, 2, 1).empty());

    // Over the line break: line 0's rectangle grows by the break box.
    auto r = selection_rects(m, 0, 4, 0, 5);
    ASSERT_EQ(r.size(), 2u);
    EXPECT_FLOAT_EQ(r[0].x, 0.0f);
    EXPECT_FLOAT_EQ(r[0].width, ab + space);
    EXPECT_FLOAT_EQ(r[1].y, h);

    // Only the break selected: the box alone.
    r = selection_rects(m, 2, 3, 0, 5);
    ASSERT_EQ(r.size(), 1u);
    EXPECT_FLOAT_EQ(r[0].x, ab);
    EXPECT_FLOAT_EQ(r[0].width, space);
    EXPECT_FLOAT_EQ(r[0].height, h);

    // The band of visual lines cuts the rest off.
    r = selection_rects(m, 0, 6, 1, 1);
    ASSERT_EQ(r.size(), 1u);  // "cd" widened by its break box
    EXPECT_FLOAT_EQ(r[0].y, h);
    // Offset 5 is the end of "cd", so its x is the text width, and the selected break adds one
    // space.
    EXPECT_FLOAT_EQ(r[0].width, m.position_of(5).x + space);
}

}  // namespace
