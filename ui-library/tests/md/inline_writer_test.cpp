/*
 * Checks the writing of runs as Markdown from two sides. WritesRuns compares the exact spelling
 * from a table, in and outside table cells and under several locales; the read-back test leaves
 * the spelling open and asks that parse_inline_text give the same runs again. merged_dump brings
 * both sides of that comparison to one form. The last test covers the helpers that choose a fence
 * length and escape link destinations and HTML.
 */
#include "ui2/md/inline_writer.hpp"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "../support/locale_scope.hpp"
#include "../support/md_dump.hpp"
#include "ui2/md/inline_parser.hpp"
#include "ui2/md/link_syntax.hpp"

namespace {

using namespace ui2::md;
using ui2_test::quoted;

struct WriterCase {
    const char* name;
    std::vector<InlineRun> runs;
    std::string markdown;     // outside tables
    // The comparison falls back on markdown when this is empty, so a row cannot expect an empty
    // cell beside non-empty Markdown.
    std::string cell;         // in a table cell; "" means the same as `markdown`
};

const SpanStyle kBold = SpanStyle::Bold;
const SpanStyle kItalic = SpanStyle::Italic;

std::vector<WriterCase> writer_cases() {
    // A marker is used where the parser would read it back: "b " ends in a blank, which ** cannot
    // close after, so it is written with <strong>. Code that begins with a backtick gets a longer
    // fence and a blank at both ends; code of blanks gets none, because the parser keeps those as
    // they are. Image sizes are rounded, 120.4 to 120 and 2.5 to 3, and a size of 0 is left out.
    // In a cell a break is <br>, since a table row is one line.
    return {
        {"empty", {}, "", ""},
        {"bold_between_plain", {PlainText{"x "}, StyledText{"b", kBold}, PlainText{" y"}}, "x **b** y", ""},
        {"bold_ending_in_blank", {PlainText{"x "}, StyledText{"b ", kBold}, PlainText{"y"}}, "x <strong>b </strong>y",
         ""},
        {"bold_italic", {StyledText{"t", kBold | kItalic}}, "***t***", ""},
        {"bold_then_bold_underlined", {StyledText{"a", kBold}, StyledText{"b", kBold | SpanStyle::Underline}},
         "**a<u>b</u>**", ""},
        {"underline_sub_mark",
         {StyledText{"u", SpanStyle::Underline}, PlainText{" "}, StyledText{"s", SpanStyle::Subscript}, PlainText{" "},
          StyledText{"m", SpanStyle::Mark}},
         "<u>u</u> <sub>s</sub> <mark>m</mark>", ""},
        {"strike", {PlainText{"a "}, StyledText{"s", SpanStyle::Strike}}, "a ~~s~~", ""},
        {"code_with_double_backtick", {CodeSpan{"a``b", SpanStyle::None}}, "```a``b```", ""},
        {"code_starting_with_backtick", {CodeSpan{"`a", SpanStyle::None}}, "`` `a ``", ""},
        {"code_of_blanks", {CodeSpan{"  ", SpanStyle::None}}, "`  `", ""},
        {"code_with_blank_ends", {CodeSpan{" a ", SpanStyle::None}}, "`  a  `", ""},
        {"link_label_bracket", {LinkSpan{"a]b", "/u", SpanStyle::None}}, "[a\\]b](/u)", ""},
        {"link_destination_blank_and_paren", {LinkSpan{"a", "x y)", SpanStyle::None}}, "[a](x%20y\\))", ""},
        {"autolink", {AutoLink{"https://x.y/a b"}}, "<https://x.y/a%20b>", ""},
        {"image_with_width", {ImageSpan{"a\"b", "i.png", std::nullopt, 120.4f, 0.0f}},
         "<img src=\"i.png\" alt=\"a&quot;b\" width=\"120\">", ""},
        {"image_with_half_height", {ImageSpan{"a", "i.png", std::nullopt, 0.0f, 2.5f}},
         "<img src=\"i.png\" alt=\"a\" height=\"3\">", ""},
        {"image_without_size", {ImageSpan{"a[1]", "i.png", std::nullopt, 0.0f, 0.0f}}, "![a\\[1\\]](i.png)", ""},
        {"image_in_link", {ImageSpan{"a", "i.png", std::string("/l"), 0.0f, 0.0f}}, "[![a](i.png)](/l)", ""},
        {"bang_before_link", {PlainText{"see!"}, LinkSpan{"l", "/u", SpanStyle::None}}, "see\\![l](/u)", ""},
        {"underscores", {PlainText{"snake_case end_ a_ b _x"}}, "snake_case end\\_ a\\_ b \\_x", ""},
        {"underscore_beside_non_ascii", {PlainText{"\xC3\xA9_\xC3\xA9"}}, "\xC3\xA9_\xC3\xA9", ""},
        {"letters_are_ascii_only", {PlainText{"<\xC3\xA9 &\xC3\xA9; &#\xC3\xA9;"}}, "<\xC3\xA9 &\xC3\xA9; &#\xC3\xA9;", ""},
        {"references", {PlainText{"&amp; & &; &#; &#65; a&b"}}, "\\&amp; & &; \\&#; \\&#65; a&b", ""},
        {"inline_syntax", {PlainText{"*a* [b] `c` \\d ~~e~~ ~f <g> </h> <!-- < 1"}},
         "\\*a\\* \\[b] \\`c\\` \\\\d \\~\\~e\\~\\~ ~f \\<g> \\</h> \\<!-- < 1", ""},
        {"hard_break", {PlainText{"a"}, LineBreak{}, PlainText{"b"}}, "a\\\nb", "a<br>b"},
        {"bars", {PlainText{"a|b"}, CodeSpan{"c|d", SpanStyle::None}}, "a|b`c|d`", "a\\|b`c\\|d`"},
        {"escaped_bars", {CodeSpan{"\\|", SpanStyle::None}, PlainText{" \\|"}}, "`\\|` \\\\|", "`\\|` \\\\\\|"},
    };
}

TEST(MdInlineWriter, WritesRuns) {
    for (const char* locale_name : {"C", "de_DE.utf8", ui2_test::kLatin1Locale}) {
        const ui2_test::ScopedLocale locale(locale_name);
        if (!locale.active()) continue;
        for (const WriterCase& c : writer_cases()) {
            EXPECT_EQ(inline_runs_to_markdown(c.runs, false), c.markdown) << c.name << " in " << locale_name;
            EXPECT_EQ(inline_runs_to_markdown(c.runs, true), c.cell.empty() ? c.markdown : c.cell)
                << c.name << " in " << locale_name;
        }
    }
}

// Neighbouring runs of one kind, style and target merged: the parser may
// split text where the writer's input did not.
std::string merged_dump(const std::vector<InlineRun>& runs) {
    std::vector<InlineRun> out;
    for (const InlineRun& run : runs) {
        // Equal index() means the same alternative, so the std::get calls on run below cannot
        // throw.
        if (!out.empty() && out.back().index() == run.index()) {
            InlineRun& last = out.back();
            // Plain text has no style to compare: "s" followed by " and more" becomes "s and
            // more".
            if (auto* a = std::get_if<PlainText>(&last)) {
                a->text += std::get<PlainText>(run).text;
                continue;
            }
            if (auto* a = std::get_if<StyledText>(&last); a && a->style == std::get<StyledText>(run).style) {
                a->text += std::get<StyledText>(run).text;
                continue;
            }
            if (auto* a = std::get_if<LinkSpan>(&last);
                a && a->style == std::get<LinkSpan>(run).style && a->url == std::get<LinkSpan>(run).url) {
                a->text += std::get<LinkSpan>(run).text;
                continue;
            }
        }
        // Runs whose style or target differs arrive here, and so do code spans, breaks, autolinks
        // and images, which are kept apart even when two stand side by side.
        out.push_back(run);
    }
    return ui2_test::dump_runs(out);
}

// Whatever spelling is chosen, the runs read back with the same texts,
// styles and targets.
TEST(MdInlineWriter, OutputReadsBackAsTheSameRuns) {
    // These cases put markers in awkward places: a letter right after the closing one, a blank
    // right after the opening one, literal stars touching a bold run.
    const std::vector<std::vector<InlineRun>> cases = {
        {StyledText{"it", kItalic}, PlainText{"s and more"}},
        {PlainText{"a"}, StyledText{"b", kBold}, PlainText{"c"}},
        {StyledText{" lead", kBold}, PlainText{"x"}},
        {StyledText{"a_b", kItalic}, PlainText{"_"}},
        {PlainText{"**"}, StyledText{"x", kBold}, PlainText{"**"}},
        {StyledText{"x", kBold | kItalic | SpanStyle::Strike | SpanStyle::Kbd}},
        {PlainText{"1 < 2 & 3 > 0 [x] (y) !"}, LinkSpan{"l*", "/a(b)", kBold}},
    };
    const ParseContext none;
    for (const std::vector<InlineRun>& runs : cases) {
        const std::string markdown = inline_runs_to_markdown(runs, false);
        EXPECT_EQ(merged_dump(parse_inline_text(markdown, &none)), merged_dump(runs)) << quoted(markdown);
    }
}

TEST(MdInlineWriter, FencesAndEscapes) {
    // The fence is one longer than the longest run of its character in the text, but no shorter
    // than the third argument: "a``b`" has a run of two and needs three, while "~" would need two
    // and gets three.
    EXPECT_EQ(make_fence("", '`', 1), "`");
    EXPECT_EQ(make_fence("a``b`", '`', 1), "```");
    EXPECT_EQ(make_fence("~~~~", '~', 3), "~~~~~");
    EXPECT_EQ(make_fence("~", '~', 3), "~~~");
    // The control byte 0x01, the blank, the quote and angle brackets are percent-encoded; 0x7F and
    // the bytes of UTF-8 text pass through. Parentheses and the backslash get a backslash.
    EXPECT_EQ(escape_link_destination(std::string("a\x01\x20\"<>\x7F\xC3\xA9(\\)", 12)),
              "a%01%20%22%3C%3E\x7F\xC3\xA9\\(\\\\\\)");
    // The explicit length keeps the zero byte, which would otherwise end the literal and leave an
    // empty string.
    EXPECT_EQ(escape_link_destination(std::string("\0", 1)), "%00");
    EXPECT_EQ(escape_html("\"a&b<c>'"), "&quot;a&amp;b&lt;c&gt;'");
}

}  // namespace
