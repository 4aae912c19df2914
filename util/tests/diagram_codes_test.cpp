/*
 * Pins small code mappings and key builders: label text formats, path shape insets, directive
 * ordinals and stream keys. The first three are checked value by value, including codes outside
 * the known range. Stream keys depend on a counter that the caller keeps, so their calls form a
 * sequence whose order matters.
 */
#include "diagram/label_text_format.hpp"
#include "diagram/render/path_shape_inset.hpp"
#include "diagram/text/stream_key.hpp"

#include <gtest/gtest.h>

#include <cstdint>
#include <string>

namespace {

struct FormatRow {
    std::uint8_t format;
    bool rich, primary, grouped;
    std::uint8_t collapsed, to_markdown, three_to_five;
};

TEST(LabelTextFormat, CaseTable) {
    // Codes 3, 4 and 5 form the group: one mapping folds them all to 4, another all to 2, and the
    // last moves only 3 to 5. Codes 6 and 255 count as rich yet pass through each mapping
    // unchanged.
    const FormatRow rows[] = {
        {0, false, false, false, 0, 0, 0}, {1, true, true, false, 1, 1, 1},
        {2, true, false, false, 2, 2, 2},  {3, true, false, true, 4, 2, 5},
        {4, true, false, true, 4, 2, 4},   {5, true, false, true, 4, 2, 5},
        {6, true, false, false, 6, 6, 6},  {255, true, false, false, 255, 255, 255},
    };
    for (const auto& r : rows) {
        // Without the cast the 8-bit code would print as a character.
        SCOPED_TRACE(static_cast<int>(r.format));
        EXPECT_EQ(diagram::is_rich_text_format(r.format), r.rich);
        EXPECT_EQ(diagram::is_primary_rich_format(r.format), r.primary);
        EXPECT_EQ(diagram::is_grouped_rich_format(r.format), r.grouped);
        EXPECT_EQ(diagram::collapse_text_format(r.format), r.collapsed);
        EXPECT_EQ(diagram::fold_grouped_format_to_markdown(r.format), r.to_markdown);
        EXPECT_EQ(diagram::fold_format_three_to_five(r.format), r.three_to_five);
    }
}

TEST(PathShapeInset, CaseTable) {
    // Codes 7, 10 and 13 sit beside codes with an inset and get none, so the lookup cannot be a
    // range test.
    const std::pair<std::uint32_t, float> rows[] = {
        {6, 8.0f}, {9, 8.0f}, {11, 8.0f}, {12, 5.0f}, {0, 0.0f},
        {7, 0.0f}, {10, 0.0f}, {13, 0.0f}, {34, 0.0f}, {0xFFFFFFFFu, 0.0f},
    };
    for (const auto& [shape, inset] : rows) {
        SCOPED_TRACE(shape);
        EXPECT_EQ(diagram::render::path_shape_inset(shape), inset);
    }
}

TEST(DirectiveOrdinal, CaseTable) {
    const std::pair<std::uint64_t, const char*> rows[] = {
        {0, "d0"}, {1, "d1"}, {12, "d12"}, {18446744073709551615ull, "d18446744073709551615"},
    };
    for (const auto& [n, text] : rows) EXPECT_EQ(diagram::text::directive_ordinal(n), text);
}

TEST(NextStreamKey, SequenceOfCallsOnOneCounter) {
    const std::pair<std::int32_t, const char*> calls[] = {
        {7, "@stream:7/0"}, {7, "@stream:7/1"}, {7, "@stream:7/2"},
        {8, "@stream:8/0"}, {7, "@stream:7/0"},  // only the previous line is remembered
        {-3, "@stream:0/0"}, {0, "@stream:0/1"},  // a negative line counts as 0
        {-1, "@stream:0/2"}, {2147483647, "@stream:2147483647/0"},
    };
    diagram::text::StreamKeyCounter counter;
    EXPECT_EQ(counter.current_line, -1);
    EXPECT_EQ(counter.keys_on_line, 0);
    for (const auto& [line, key] : calls) {
        SCOPED_TRACE(key);
        EXPECT_EQ(diagram::text::next_stream_key(counter, line), key);
    }
    EXPECT_EQ(counter.current_line, 2147483647);
    // The count is also the next ordinal: one key was issued on the last line, so it stands at 1.
    EXPECT_EQ(counter.keys_on_line, 1);
}

TEST(NextStreamKey, FreshCounterStartsLineZeroAtOrdinalZero) {
    diagram::text::StreamKeyCounter counter;
    EXPECT_EQ(diagram::text::next_stream_key(counter, 0), "@stream:0/0");
}

}  // namespace
