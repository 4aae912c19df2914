/*
 * Checks the height estimates for blocks that have not been laid out, using round text metrics so
 * that the expected numbers can be worked out by hand. A text's character count times the
 * character width, divided by the available width and rounded up, gives its lines; containers
 * narrow the width for their children and add gaps, and code and table rows add padding. Most
 * blocks are built directly rather than parsed, which fixes the number of characters exactly.
 */
#include "ui2/md/block_estimate.hpp"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "ui2/md/parser.hpp"

namespace {

using namespace ui2::md;

Block paragraph_of(std::size_t chars) { return Block{ParagraphBlock{{PlainText{std::string(chars, 'x')}}}}; }

TEST(BlockEstimateTest, HeightsByKind) {
    PreviewTheme theme;
    theme.base_px = 14;
    // A line is 20 high and a character 7 wide, so 50 characters are 350 wide and exactly fill the
    // usual test width.
    const BlockTextMetrics m{20.0f, 7.0f};
    ListItem item;
    item.children.push_back(paragraph_of(50));  // 350 wide
    // Code gets 24 on top of its lines, and a final line end opens another line: "a\nb\n" is 3 *
    // 20 + 24 = 84. Widths below 1 are raised to 1, so 21 px of text takes 21 lines. With the line
    // break counted, 49 + 1 + 1 characters are 357 wide and need a second line. Counted in bytes,
    // the two accented letters would be 28 wide and wrap at 14.
    const struct {
        const char* name;
        Block block;
        float width;
        float height;
    } cases[] = {
        {"two lines", paragraph_of(100), 350.0f, 40.0f},
        {"one line", paragraph_of(10), 350.0f, 20.0f},
        {"empty paragraph", Block{ParagraphBlock{}}, 350.0f, 20.0f},
        {"width of 1 or less divides by 1", paragraph_of(3), 0.5f, 420.0f},
        {"code lines", Block{CodeBlock{"", "a\nb\n", CodeOrigin::Fenced}}, 350.0f, 84.0f},
        {"empty code", Block{CodeBlock{}}, 350.0f, 44.0f},
        {"empty list", Block{ListBlock{}}, 350.0f, 0.0f},
        // Items are two characters narrower: 350 px of text takes two lines at 336.
        {"list", Block{ListBlock{false, 1, {item, item}}}, 350.0f, 40.0f + 3.0f + 40.0f},
        {"rule", Block{RuleBlock{}}, 350.0f, 1.0f},
        {"quote is 11 narrower", Block{QuoteBlock{{paragraph_of(50)}}}, 361.0f, 20.0f},
        {"closed details is its summary", Block{DetailsBlock{{PlainText{"s"}}, false, {paragraph_of(1000)}}}, 350.0f,
         20.0f},
        {"open details", Block{DetailsBlock{{PlainText{"s"}}, true, {paragraph_of(10), paragraph_of(10)}}}, 350.0f,
         20.0f + 3.0f + 20.0f + 3.0f + 20.0f},
        {"line breaks count a character",
         Block{ParagraphBlock{{PlainText{std::string(49, 'x')}, LineBreak{}, PlainText{"y"}}}}, 350.0f, 40.0f},
        {"code points, not bytes", Block{ParagraphBlock{{PlainText{"\xC3\xA9\xC3\xA9"}}}}, 14.0f, 20.0f},
    };
    for (const auto& c : cases) EXPECT_FLOAT_EQ(estimate_block_height(c.block, theme, m, c.width), c.height) << c.name;
}

TEST(BlockEstimateTest, HeadingLineFollowsItsSize) {
    PreviewTheme theme;
    theme.base_px = 14;
    const BlockTextMetrics m{20.0f, 7.0f};
    const Block h1{HeadingBlock{1, false, {PlainText{"Title"}}}};
    // A level 1 heading is taken as 27 px over a base of 14, so its single line grows from 20 to
    // about 38.6.
    EXPECT_NEAR(estimate_block_height(h1, theme, m, 350.0f), 27.0f / 14.0f * 20.0f, 0.001f);
    theme.line_height = 1.8f;
    EXPECT_NEAR(estimate_block_height(h1, theme, m, 350.0f), 27.0f / 14.0f * 20.0f * 1.5f, 0.001f);
    theme.base_px = 0;  // no division by zero: the list keeps its own estimate for 0
    EXPECT_FLOAT_EQ(estimate_block_height(h1, theme, m, 350.0f), 0.0f);
}

TEST(BlockEstimateTest, TablesByColumnCharacters) {
    const PreviewTheme theme;
    const BlockTextMetrics m{20.0f, 7.0f};
    const MarkdownDocument doc = parse_document("| aa | b |\n|---|---|\n| 1 | 2 |\n| 3 | 4 |");
    ASSERT_EQ(doc.blocks.size(), 1u);
    const auto& table = std::get<TableBlock>(doc.blocks[0]);
    // A column is its longest cell plus 16: 2 * 7 + 16 = 30 and 7 + 16 = 23.
    EXPECT_EQ(estimate_table_column_widths(table, m), (std::vector<float>{30.0f, 23.0f}));
    // One border of 1 and three rows, header included, each a line of 20 with 8 of padding.
    EXPECT_FLOAT_EQ(estimate_block_height(doc.blocks[0], theme, m, 720.0f), 1.0f + 3.0f * (20.0f + 8.0f));

    // A long cell squeezed to its share wraps: 100 characters in 48 - 16.
    TableBlock wide;
    // Both columns want the same width, so each gets half of 96. Its 700 px of text in 32 px gives
    // 21.875, rounded up to 22 lines.
    wide.header = {{PlainText{std::string(100, 'x')}}, {PlainText{std::string(100, 'y')}}};
    wide.alignments.resize(2);
    EXPECT_FLOAT_EQ(estimate_block_height(Block{wide}, theme, m, 96.0f), 1.0f + 22.0f * 20.0f + 8.0f);

    TableBlock headless;
    headless.rows = {TableRow{}, TableRow{}};
    // The header row is counted even when it has no cells, so two body rows give three rows in
    // total.
    EXPECT_FLOAT_EQ(estimate_block_height(Block{headless}, theme, m, 100.0f), 1.0f + 3.0f * 28.0f);
}

TEST(BlockEstimateTest, ListOfBlocksAddsGaps) {
    const PreviewTheme theme;
    const BlockTextMetrics m{20.0f, 7.0f};
    EXPECT_FLOAT_EQ(estimate_block_list_height({}, theme, m, 100.0f), 0.0f);
    // The paragraph's 20, a gap of 3 and the rule's 1. Gaps stand only between blocks, which is
    // why the empty list above is 0.
    EXPECT_FLOAT_EQ(estimate_block_list_height({paragraph_of(1), Block{RuleBlock{}}}, theme, m, 100.0f), 24.0f);
}

}  // namespace
