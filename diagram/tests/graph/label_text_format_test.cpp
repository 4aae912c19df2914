/*
 * Pins the label text format functions with two tables: one runs six predicates and folds over raw
 * format codes, the other maps diagram type codes to the format of their labels. Both cast plain
 * bytes to the enums, so codes without an enumerator are covered too.
 */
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
LabelTextFormat code_of(std::uint8_t value) { return static_cast<LabelTextFormat>(value); }

TEST(LabelTextFormat, CaseTable) {
    // Code 3 separates the three folds: it collapses to 4, becomes 2 as markdown and moves to 5.
    // Codes 6 and 255 count as rich yet come back unchanged.
    const FormatRow rows[] = {
        {0, false, false, false, 0, 0, 0}, {1, true, true, false, 1, 1, 1},
        {2, true, false, false, 2, 2, 2},  {3, true, false, true, 4, 2, 5},
        {4, true, false, true, 4, 2, 4},   {5, true, false, true, 4, 2, 5},
        {6, true, false, false, 6, 6, 6},  {255, true, false, false, 255, 255, 255},
    };
    for (const auto& r : rows) {
        SCOPED_TRACE(static_cast<int>(r.format));
        EXPECT_EQ(diagram::is_rich_text_format(code_of(r.format)), r.rich);
        EXPECT_EQ(diagram::is_primary_rich_format(code_of(r.format)), r.primary);
        EXPECT_EQ(diagram::is_grouped_rich_format(code_of(r.format)), r.grouped);
        EXPECT_EQ(diagram::collapse_text_format(code_of(r.format)), code_of(r.collapsed));
        EXPECT_EQ(diagram::fold_grouped_format_to_markdown(code_of(r.format)), code_of(r.to_markdown));
        EXPECT_EQ(diagram::fold_format_three_to_five(code_of(r.format)), code_of(r.three_to_five));
    }
}

TEST(LabelTextFormatOfKind, EachKindWritesItsOwnDialect) {
    using diagram::DiagramType;
    // Codes 0-28 in order, then codes past the table.
    const std::uint8_t formats[] = {0, 2, 0, 3, 3, 4, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0,
                                    1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1};
    // The index is the diagram type code, so a dropped entry would shift every later kind; the
    // count stops the build instead.
    static_assert(std::size(formats) == 29);
    for (std::size_t code = 0; code < std::size(formats); ++code) {
        SCOPED_TRACE(code);
        EXPECT_EQ(diagram::label_text_format_of_kind(static_cast<DiagramType>(code)), code_of(formats[code]));
    }
    // 29 is the first code without an entry and 255 the largest byte; both fall back to Plain.
    for (const std::uint8_t past : {29, 200, 255}) {
        EXPECT_EQ(diagram::label_text_format_of_kind(static_cast<DiagramType>(past)), LabelTextFormat::Plain) << int(past);
    }
}

}  // namespace
