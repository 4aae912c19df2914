/*
 * Tests the operations on label token lists: classifying and appending tokens, trimming, escaping,
 * and placing emphasis delimiters before the list is rendered to text. Lists are built by hand
 * with small helpers, so each step is checked without a parser. A token's kind matters as much as
 * its text, since the same characters are escaped as text but copied through as markup. Several
 * functions also take a spacing number, 0 or 1, that decides whether blank tags count as breaks.
 */
#include "diagram/mermaid/markdown_label_tokens.hpp"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

using namespace diagram::mermaid;
using Kind = MarkdownLabelTokenKind;

// A small label builder: each item is one token. Text items carry a style:
// 'p' plain, 's' strong, 'e' emphasis, 'b' both.
struct Item {
    Kind kind;
    const char* text;
    char style = 'p';
};

// Turns the style letter into the two flags. An unknown letter sets neither, the same as 'p'.
MarkdownLabelTokenList make(std::initializer_list<Item> items) {
    MarkdownLabelTokenList list;
    for (const Item& p : items) {
        MarkdownLabelToken t;
        t.kind = p.kind;
        t.text = p.text;
        t.strong = (p.style == 's' || p.style == 'b') ? 1 : 0;
        t.emphasis = (p.style == 'e' || p.style == 'b') ? 1 : 0;
        list.push_back(t);
    }
    return list;
}

Item T(const char* text, char style = 'p') { return {Kind::Text, text, style}; }
Item M(const char* text, char style = 'p') { return {Kind::Markup, text, style}; }

TEST(TokenTests, SpaceBlankAndBreak) {
    // A space counts as blank in either kind, and so does a lone opening or closing tag, as
    // neither shows anything. A tag with content, an entity code and a newline are not blank.
    const MarkdownLabelTokenList l = make({T(" "), M(" "), M("\n"), M("<b>"), M("</i>"), M("<b>x</b>"), T("x"),
                                           M("#35;")});
    EXPECT_TRUE(is_space_token(l[0]));
    EXPECT_TRUE(is_space_token(l[1]));
    EXPECT_TRUE(is_space_text_token(l[0]));
    EXPECT_FALSE(is_space_text_token(l[1]));
    EXPECT_TRUE(is_blank_token(l[0]));
    EXPECT_FALSE(is_blank_token(l[2]));
    EXPECT_TRUE(is_blank_token(l[3]));
    EXPECT_TRUE(is_blank_token(l[4]));
    EXPECT_FALSE(is_blank_token(l[5]));
    EXPECT_FALSE(is_blank_token(l[6]));
    EXPECT_FALSE(is_blank_token(l[7]));
    EXPECT_TRUE(is_break_token(l[2], 0));
    EXPECT_FALSE(is_break_token(l[3], 0));
    // Under spacing 1 a blank tag also counts as a break, but a blank text token still does not.
    EXPECT_TRUE(is_break_token(l[3], 1));
    EXPECT_FALSE(is_break_token(l[0], 1));
    // Even with empty text a delimiter is not blank, so trimming by blankness cannot take it away.
    MarkdownLabelToken delimiter;
    delimiter.kind = Kind::Delimiter;
    delimiter.text = "";
    EXPECT_FALSE(is_blank_token(delimiter));
}

TEST(AppendTextTokens, OneTokenPerCharacter) {
    MarkdownLabelTokenList list;
    // Characters of one to four bytes become one token each. The style word holds one flag per
    // byte, so 0x0101 sets both strong and emphasis.
    append_text_tokens(list, "a\xC3\xA9\xE2\x82\xAC\xF0\x9F\x98\x80", 0x0101);
    ASSERT_EQ(list.size(), 4u);
    EXPECT_EQ(list[1].text, "\xC3\xA9");
    EXPECT_EQ(list[2].text, "\xE2\x82\xAC");
    EXPECT_EQ(list[3].text.size(), 4u);
    EXPECT_EQ(list[0].strong, 1);
    EXPECT_EQ(list[0].emphasis, 1);

    MarkdownLabelTokenList cut;
    // A sequence cut off at the end stays together as one token with the bytes it has, so nothing
    // is lost.
    append_text_tokens(cut, "x\xE2\x82", 0);
    ASSERT_EQ(cut.size(), 2u);
    EXPECT_EQ(cut[1].text, "\xE2\x82");
    append_text_tokens(cut, "", 0);
    EXPECT_EQ(cut.size(), 2u);
}

TEST(TokenListEdits, EraseFindTrailingAndRunEnds) {
    MarkdownLabelTokenList list = make({T("a"), T("b"), T(" "), T("\t"), M(" "), T("c")});
    // Removes "b" and the space and tab after it. The run of spaces ends at the markup token,
    // which is kept although its text is a space too.
    erase_token_and_spaces_after(list, 1);
    ASSERT_EQ(list.size(), 3u);
    EXPECT_EQ(list[1].text, " ");
    EXPECT_EQ(list[1].kind, Kind::Markup);

    const MarkdownLabelTokenList tail = make({T("a"), T(" "), M("<i>")});
    // Returns the index where the blank tail begins, and the tag counts as part of it. A list of
    // blanks gives 0.
    EXPECT_EQ(find_trailing_blanks(tail, 0, tail.size()), 1u);
    const MarkdownLabelTokenList blanks = make({T(" "), T(" ")});
    EXPECT_EQ(find_trailing_blanks(blanks, 0, 2), 0u);

    const MarkdownLabelTokenList runs = make({T("a", 's'), T("b", 's'), T("c"), T("d", 's')});
    // A token in the style gets the index just past its run, others get their own index: the first
    // two point to 2, the plain one at 2 to itself, and the last to 4.
    EXPECT_EQ(style_run_ends(runs, EmphasisStyle::Strong), (std::vector<std::size_t>{2, 2, 2, 4}));
    EXPECT_EQ(style_run_ends(runs, EmphasisStyle::Emphasis), (std::vector<std::size_t>{0, 1, 2, 3}));
}

struct WriterCase {
    const char* name;
    MarkdownLabelTokenList input;
    bool class_member;
    const char* expected;
};

class EmphasisWriter : public ::testing::TestWithParam<WriterCase> {};

TEST_P(EmphasisWriter, WritesDelimiters) {
    const WriterCase& c = GetParam();
    const MarkdownLabelTokenList out = c.class_member ? write_class_member_emphasis_delimiters(c.input, 0)
                                                      : write_emphasis_delimiters(c.input, 0);
    EXPECT_EQ(render_tokens(out, true), c.expected);
    for (const MarkdownLabelToken& t : out) {
        // Delimiters must carry no style or escape of their own, or later steps could treat them
        // as styled text or put a backslash before them.
        if (t.kind == Kind::Delimiter) {
            EXPECT_EQ(t.style_word(), 0);
            EXPECT_EQ(t.escaped, 0);
        }
    }
}

// The style that lasts longer opens outermost, so a both-styled x before a strong y gives
// "***x*y**". A break between two strong runs is taken into the run, but leading breaks and runs
// of breaks alone get no delimiters. Member labels use underscores for a run that reaches the end
// and stars elsewhere. The names become test names, so they may hold letters, digits and
// underscores.
INSTANTIATE_TEST_SUITE_P(
    Cases, EmphasisWriter,
    ::testing::Values(
        WriterCase{"empty", {}, false, ""},
        WriterCase{"both_then_strong", make({T("x", 'b'), T("y", 's')}), false, "***x*y**"},
        WriterCase{"both_then_emph", make({T("x", 'b'), T("y", 'e')}), false, "***x**y*"},
        WriterCase{"strong_only_breaks", make({T("a"), M("\n", 's'), M("\n", 's'), T("b")}), false, "a\n\nb"},
        WriterCase{"strong_across_break", make({T("a", 's'), M("\n", 's'), T("b", 's')}), false, "**a\nb**"},
        WriterCase{"break_gap_not_styled", make({T("a", 's'), M("\n"), T("b", 's')}), false, "**a\nb**"},
        WriterCase{"leading_break", make({M("\n", 's'), T("a", 's')}), false, "\n**a**"},
        WriterCase{"member_end_run", make({T("a"), T("x", 'e')}), true, "a_x_"},
        WriterCase{"member_middle_run", make({T("x", 'e'), T("a")}), true, "*x*a"},
        WriterCase{"member_both", make({T("x", 'b')}), true, "___x___"},
        WriterCase{"underscores_not_in_general", make({T("x", 's')}), false, "**x**"}),
    [](const ::testing::TestParamInfo<WriterCase>& info) { return std::string(info.param.name); });

TEST(SettleBreakStyles, BlankMarkupRunsLoseTheirStyleUnderSpacing1) {
    const MarkdownLabelTokenList list = make({T("a", 's'), M("<i>", 's'), T("b", 's')});
    const MarkdownLabelTokenList settled = settle_break_styles(list, 1);
    EXPECT_EQ(settled[1].strong, 1);  // both neighbours are strong
    const MarkdownLabelTokenList alone = settle_break_styles(make({T("a"), M("<i>", 's'), T("b")}), 0);
    EXPECT_EQ(alone[1].strong, 0);  // a run of blank markup only
}

TEST(EscapeAllPunctuation, SkipsQuoteAmpersandAndLess) {
    // Backslashes go to ASCII punctuation in text tokens. The quote, ampersand and less-than sign
    // are left out, and so is the star in a markup token.
    MarkdownLabelTokenList list = make({T("*"), T("\""), T("&"), T("<"), T("a"), M("*"), T("\xC3\xA9"), T("~")});
    escape_all_punctuation(list);
    const std::vector<int> expected{1, 0, 0, 0, 0, 0, 0, 1};
    for (std::size_t i = 0; i < list.size(); ++i) EXPECT_EQ(list[i].escaped, expected[i]) << i;
    EXPECT_EQ(render_tokens(list, true), "\\*\"&<a*\xC3\xA9\\~");
}

TEST(RenderTokens, NeutralisesMarkupOnlyInTextRuns) {
    // With false, "<" before a letter becomes "&lt;" and an ampersand that starts an entity
    // becomes "&amp;", while the one before a space stays. With true, text is written as it is.
    // The markup tag is copied in both cases.
    const MarkdownLabelTokenList list = make({T("<"), T("b"), T(">"), M("<i>"), T("&"), T("a"), T("m"), T("p"),
                                              T(";"), T(" "), T("&"), T(" ")});
    EXPECT_EQ(render_tokens(list, false), "&lt;b><i>&amp;amp; & ");
    EXPECT_EQ(render_tokens(list, true), "<b><i>&amp; & ");
}

TEST(TrimTokenList, Table) {
    EXPECT_TRUE(trim_token_list(make({T(" "), T("\t")}), false, false).empty());
    // The last argument keeps leading blanks; trailing ones go either way.
    EXPECT_EQ(render_tokens(trim_token_list(make({T(" "), T("a"), T(" ")}), false, true), true), " a");
    EXPECT_EQ(render_tokens(trim_token_list(make({T(" "), T("a"), T(" ")}), false, false), true), "a");
    // The first flag also trims around inner breaks, and in the last case it reaches into the text
    // of a single markup token.
    EXPECT_EQ(render_tokens(trim_token_list(make({T("a"), T(" "), M("\n"), T(" "), T("b")}), true, false), true),
              "a\nb");
    EXPECT_EQ(render_tokens(trim_token_list(make({T("a"), T(" "), M("\n"), T(" "), T("b")}), false, false), true),
              "a \n b");
    EXPECT_EQ(render_tokens(trim_token_list(make({T("a"), M("<p>  \n   x  \n  </p>")}), true, false), true),
              "a<p>\nx\n</p>");
}

TEST(EscapeLabelLines, SplitsAtEveryNewline) {
    // Empty text still gives one line, and a final newline opens an empty last line.
    EXPECT_EQ(escape_label_lines(""), std::vector<std::string>{""});
    EXPECT_EQ(escape_label_lines("a\n").size(), 2u);
    EXPECT_EQ(escape_label_lines("a\nb"), (std::vector<std::string>{"a", "b"}));
}

TEST(PlainMarkdownSafe, Table) {
    struct Case {
        const char* text;
        bool safe;
    };
    // Safe means that Markdown would show the text unchanged. The check is cautious: an
    // underscore, bracket, "<" or "&" anywhere fails, even in "a & b". Three leading spaces pass,
    // but four would start an indented code block.
    const Case cases[] = {
        {"", true},         {"   ", true},         {"plain words", true}, {"a_b", false},
        {"a\nb", false},    {"    x", false},      {"  - x", false},      {"1. x", false},
        {"a <b> c", false}, {"x &amp; y", false},  {"a & b", false},      {"# h", false},
        {"   x", true},     {"caf\xC3\xA9", true}, {"a [b]", false},
    };
    for (const Case& c : cases) EXPECT_EQ(is_plain_markdown_safe(c.text), c.safe) << c.text;
}

TEST(ModeFlags, Table) {
    EXPECT_FALSE(keeps_entity_placeholders(LabelVariant::plain));
    EXPECT_FALSE(keeps_entity_placeholders(LabelVariant::raw_html));
    EXPECT_TRUE(keeps_entity_placeholders(LabelVariant::kept_codes));
    EXPECT_TRUE(keeps_entity_placeholders(LabelVariant::raw_html_kept_codes));
    // Variant 2 keeps codes as placeholders and variant 3 sets the Markdown string flag; the plain
    // markdown mode maps to the default.
    EXPECT_EQ(rich_markup_flags_for_text_mode(diagram::LabelTextMode::markdown_variant_2),
              (LabelMode{LabelVariant::kept_codes, false}));
    EXPECT_EQ(rich_markup_flags_for_text_mode(diagram::LabelTextMode::markdown_variant_3),
              (LabelMode{LabelVariant::plain, true}));
    EXPECT_EQ(rich_markup_flags_for_text_mode(diagram::LabelTextMode::markdown), LabelMode{});
}

}  // namespace
