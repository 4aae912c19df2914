#include "diagram/label_text_format.hpp"

#include <gtest/gtest.h>

#include <cstdint>

namespace {

using diagram::LabelTextFormat;

struct FormatRow {
    std::uint8_t format;
    bool rich, primary, grouped;
    std::uint8_t collapsed, to_markdown, three_to_five;
};

// Codes beyond the named ones pass through unchanged.
LabelTextFormat code(std::uint8_t value) { return static_cast<LabelTextFormat>(value); }

TEST(LabelTextFormat, CaseTable) {
    const FormatRow rows[] = {
        {0, false, false, false, 0, 0, 0}, {1, true, true, false, 1, 1, 1},
        {2, true, false, false, 2, 2, 2},  {3, true, false, true, 4, 2, 5},
        {4, true, false, true, 4, 2, 4},   {5, true, false, true, 4, 2, 5},
        {6, true, false, false, 6, 6, 6},  {255, true, false, false, 255, 255, 255},
    };
    for (const auto& r : rows) {
        SCOPED_TRACE(static_cast<int>(r.format));
        EXPECT_EQ(diagram::is_rich_text_format(code(r.format)), r.rich);
        EXPECT_EQ(diagram::is_primary_rich_format(code(r.format)), r.primary);
        EXPECT_EQ(diagram::is_grouped_rich_format(code(r.format)), r.grouped);
        EXPECT_EQ(diagram::collapse_text_format(code(r.format)), code(r.collapsed));
        EXPECT_EQ(diagram::fold_grouped_format_to_markdown(code(r.format)), code(r.to_markdown));
        EXPECT_EQ(diagram::fold_format_three_to_five(code(r.format)), code(r.three_to_five));
    }
}

}  // namespace
