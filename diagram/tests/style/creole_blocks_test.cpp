/*
 * Exercises the block level of the creole parser: each input line becomes one block with a kind, a
 * level and either styled spans or table cells. Most tests parse a short text at a fixed base size
 * and inspect the blocks, or flatten them with rich_text_to_plain to compare the remaining text.
 * The last test covers the span and text helpers that work on the parsed result.
 */
#include <gtest/gtest.h>

#include "diagram/style/creole.hpp"

namespace diagram {
namespace {

constexpr int kBase = 12;

struct BlockCase {
    const char* line;
    RichBlockKind kind;
    int level;
    const char* plain;  // span texts joined
};

TEST(ParseCreole, BlockKinds) {
    using K = RichBlockKind;
    // A marker counts only in its exact form. "** item" is a level 2 bullet because a space
    // follows the stars, while "**bold** item" is a paragraph with bold text. Two equals signs on
    // both sides make a titled separator, three at the front make a heading that keeps its
    // trailing signs, and five are plain text.
    const BlockCase cases[] = {
        {"----", K::Separator, 0, ""},
        {"...", K::Paragraph, 0, "..."},
        {"==Title==", K::Separator, 0, "Title"},
        {"== Title ==", K::Separator, 0, " Title "},
        {"===Title===", K::Heading, 3, "Title==="},
        {"= Intro", K::Heading, 1, "Intro"},
        {"=====x", K::Paragraph, 0, "=====x"},
        {"=", K::Paragraph, 0, "="},
        {"* item", K::Bullet, 1, "item"},
        {"  ** item", K::Bullet, 2, "item"},
        {"**bold** item", K::Paragraph, 0, "bold item"},
        {"*", K::Paragraph, 0, "*"},
        {"* ", K::Bullet, 1, ""},
        {"# n", K::Numbered, 1, "n"},
        {"|a|", K::TableRow, 0, ""},
        {"|a", K::Paragraph, 0, "|a"},
        {"  lead", K::Paragraph, 0, "  lead"},
        {"a\\nb <br> c", K::Paragraph, 0, "a\\nb <br> c"},
    };
    for (const auto& c : cases) {
        const RichText text = parse_creole(c.line, kBase);
        // Stops before text[0] is read if the parser returned no block.
        ASSERT_EQ(text.size(), 1u) << c.line;
        EXPECT_EQ(text[0].kind, c.kind) << c.line;
        EXPECT_EQ(text[0].level, c.level) << c.line;
        EXPECT_EQ(rich_text_to_plain(text), c.plain) << c.line;
    }
}

TEST(ParseCreole, Lines) {
    // Empty input still yields one default block, so its first block can be read.
    EXPECT_EQ(parse_creole("", kBase), (RichText{RichBlock{}}));
    const RichText two = parse_creole("a\n", kBase);
    ASSERT_EQ(two.size(), 2u);
    EXPECT_TRUE(two[1].spans.empty());
    // The carriage return of a CRLF line end is dropped and does not reach the text.
    EXPECT_EQ(rich_text_to_plain(parse_creole("a\r\nb", kBase)), "a\nb");
}

TEST(ParseCreole, SeparatorStyles) {
    EXPECT_EQ(parse_creole("====", kBase)[0].separator, SeparatorStyle::Double);
    EXPECT_EQ(parse_creole("....", kBase)[0].separator, SeparatorStyle::Dotted);
    // A title between the dots does not change the separator style.
    EXPECT_EQ(parse_creole("..x..", kBase)[0].separator, SeparatorStyle::Dotted);
}

TEST(ParseCreole, HeadingStyles) {
    const RichBlock h1 = parse_creole("= Intro", kBase)[0];
    EXPECT_EQ(h1.spans[0].face, TextFace::Bold);
    // A level 1 heading raises the base size of 12 to 16, whereas the level 4 heading below is
    // italic and leaves the size unset.
    EXPECT_EQ(h1.spans[0].size, 16);

    const RichBlock h4 = parse_creole("==== note", kBase)[0];
    EXPECT_EQ(h4.spans[0].face, TextFace::Italic);
    EXPECT_FALSE(h4.spans[0].size);

    // An explicit size tag wins over the size the heading would set.
    EXPECT_EQ(parse_creole("= <size:20>big", kBase)[0].spans[0].size, 20);
    // Inline markup adds to the face of the heading: bold plus italic gives BoldItalic.
    EXPECT_EQ(parse_creole("== //it//", kBase)[0].spans[0].face, TextFace::BoldItalic);
    EXPECT_EQ(parse_creole("==== **b**", kBase)[0].spans[0].face, TextFace::BoldItalic);
}

TEST(ParseCreole, Numbering) {
    auto numbers = [](const char* text) {
        std::vector<int> out;
        for (const RichBlock& b : parse_creole(text, kBase)) out.push_back(b.number);
        return out;
    };
    // Levels count separately, so the nested item does not disturb the outer count: 1, then 1
    // inside, then 2. A paragraph has number 0 and restarts the list after it.
    EXPECT_EQ(numbers("# a\n## b\n# c"), (std::vector<int>{1, 1, 2}));
    EXPECT_EQ(numbers("# a\n# b\n## c\n# d"), (std::vector<int>{1, 2, 1, 3}));
    EXPECT_EQ(numbers("# a\ntext\n# b"), (std::vector<int>{1, 0, 1}));
    EXPECT_EQ(numbers("## a\n## b"), (std::vector<int>{1, 2}));
}

TEST(ParseCreole, TableRows) {
    const RichBlock header = parse_creole("| =H1 | =H2 |", kBase)[0];
    ASSERT_EQ(header.cells.size(), 2u);
    for (const RichTableCell& cell : header.cells) {
        EXPECT_TRUE(cell.header);
        EXPECT_EQ(cell.spans[0].face, TextFace::Bold);
    }
    EXPECT_TRUE(header.spans.empty());

    // The last bar closes a cell and opens none, so "|a||" has the cell "a" and one empty cell.
    EXPECT_EQ(parse_creole("|a||", kBase)[0].cells.size(), 2u);
    const RichBlock empty = parse_creole("||", kBase)[0];
    ASSERT_EQ(empty.cells.size(), 1u);
    EXPECT_TRUE(empty.cells[0].spans.empty());

    const RichTableCell red = parse_creole("|<#red> x|", kBase)[0].cells[0];
    EXPECT_EQ(red.background, glm::vec4(1, 0, 0, 1));
    EXPECT_EQ(red.spans[0].text, "x");
    // An unknown colour leaves the background unset, but the tag is still removed from the text.
    // Only a tag without its closing bracket stays visible.
    const RichTableCell bad = parse_creole("|<#zzz> x|", kBase)[0].cells[0];
    EXPECT_FALSE(bad.background);
    EXPECT_EQ(bad.spans[0].text, "x");
    EXPECT_EQ(parse_creole("|<#red x|", kBase)[0].cells[0].spans[0].text, "<#red x");
}

TEST(RichText, StyleAndPlainText) {
    RichSpan a;
    a.text = "a";
    RichSpan b = a;
    b.text = "b";
    EXPECT_TRUE(a.same_style(b));
    b.link = "x";
    EXPECT_FALSE(a.same_style(b));
    RichSpan c = a;
    // A colour of all zeros is still a set colour, so it differs from a span that has none.
    c.color = glm::vec4(0.0f);
    EXPECT_FALSE(a.same_style(c));

    EXPECT_TRUE(is_plain_rich_text({}));
    EXPECT_TRUE(is_plain_rich_text(parse_creole("plain\ntext", kBase)));
    EXPECT_FALSE(is_plain_rich_text(parse_creole("* item", kBase)));
    EXPECT_FALSE(is_plain_rich_text(parse_creole("\"\"mono\"\"", kBase)));

    EXPECT_EQ(rich_text_to_plain(parse_creole("a\nb", kBase)), "a\nb");
    // Cell text is not part of the plain form, so a table row contributes an empty string.
    EXPECT_EQ(rich_text_to_plain(parse_creole("|x|", kBase)), "");
    EXPECT_EQ(rich_text_to_plain(parse_creole("<&star>", kBase)), kRichPlaceholder);
}

}  // namespace
}  // namespace diagram
