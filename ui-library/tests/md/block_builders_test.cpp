/*
 * Feeds small Markdown texts through the block builders and compares the resulting block tree,
 * dumped as indented text, with an expected dump. The table tests share one path: the text is
 * split into lines, the lines are built into blocks from a default scan state, and the dump shows
 * kind, attributes and inline runs, with children indented below their parent. The last tests call
 * the steps directly, to cover a start state inside a comment, an empty span and the joining and
 * trimming of lines.
 */
#include "ui2/md/block_builders.hpp"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "../support/md_dump.hpp"
#include "diagram/parser/line_index.hpp"

namespace {

using ui2::md::ScanState;

// The lines are views into text, so text has to outlive the build; here the caller's string does.
// The dump is a separate string and can be returned.
std::string build(const std::string& text, ScanState state = {}) {
    const std::vector<std::string_view> lines = diagram::parser::split_lines_keep_last(text);
    return ui2_test::dump_blocks(ui2::md::build_blocks(lines, state, nullptr));
}

struct BuildCase {
    const char* name;
    std::string text;
    std::string blocks;
};

// EXPECT rather than ASSERT lets the remaining cases run after a mismatch, and the case name tells
// which one failed.
void expect_blocks(const std::vector<BuildCase>& cases) {
    for (const BuildCase& c : cases) EXPECT_EQ(build(c.text), c.blocks) << c.name;
}

TEST(MdBlockBuilders, HeadingsParagraphsAndRules) {
    // Several cases sit on a limit: six hashes make a heading but seven are text, and a closing
    // run of hashes counts only after a blank, so "# A#" keeps its hash. Two trailing spaces break
    // the line inside a paragraph but vanish at its end. A link definition on its own gives a
    // paragraph without runs, yet after a text line it is just more text.
    expect_blocks({
        {"setext_1", "a\n===", "heading 1 setext: plain \"a\"\n"},
        {"setext_2", "a\nb\n---", "heading 2 setext: plain \"a b\"\n"},
        {"lone_underline", "===", "paragraph: plain \"===\"\n"},
        {"rule", "a\n\n***\n- - -", "paragraph: plain \"a\"\nrule\nrule\n"},
        {"atx_levels", "# a\n###### f\n####### g", "heading 1: plain \"a\"\nheading 6: plain \"f\"\nparagraph: plain \"####### g\"\n"},
        {"atx_closing_run", "# Title ##", "heading 1: plain \"Title\"\n"},
        {"atx_run_without_blank", "# A#", "heading 1: plain \"A#\"\n"},
        {"atx_only_hashes", "# #\n###", "heading 1: \nheading 3: \n"},
        {"atx_trailing_blanks", "##  x \t# \t", "heading 2: plain \"x\"\n"},
        {"hard_break_inside", "a  \nb  ", "paragraph: plain \"a\" | br | plain \"b\"\n"},
        {"lines_lose_indentation", "a\n   b", "paragraph: plain \"a b\"\n"},
        {"definition_continues_a_paragraph", "a\n[x]: /u", "paragraph: plain \"a [x]: /u\"\n"},
        {"definition_span", "[x]: /u", "paragraph: \n"},
        {"closing_details_at_top", "</details>", "paragraph: plain \"</details>\"\n"},
        {"ten_digits", "1234567890. x", "paragraph: plain \"1234567890. x\"\n"},
    });
}

TEST(MdBlockBuilders, CodeBlocks) {
    // A fenced line loses at most the indentation of its opening fence: behind a fence indented by
    // two, "    b" keeps two spaces. The line end before the closing fence is not part of the
    // code, while an unclosed fence keeps its trailing blank lines and indented code drops them.
    // In a pre block character references are decoded but inner tags stay as text, and a closing
    // code tag is removed only when it stands directly before the closing pre.
    expect_blocks({
        {"indented_fence", "  ```js\n  a\n    b\n \tc\n  ```", "code fenced js: \"a\\n  b\\nc\"\n"},
        {"tilde_fence_with_info", "~~~ py x\nprint()\n~~~\nafter", "code fenced py: \"print()\"\nparagraph: plain \"after\"\n"},
        {"unclosed_fence", "```\na\n\n", "code fenced: \"a\\n\\n\"\n"},
        {"empty_fence", "```\n```", "code fenced: \"\"\n"},
        {"indented", "    a\n\n    b", "code indented: \"a\\n\\nb\"\n"},
        {"indented_tab_and_blank", "\ta\n      b\n  \n    c\n\n", "code indented: \"a\\n  b\\n\\nc\"\n"},
        {"pre_with_language", "<pre><code class='language-py'>x = 1\n</code></pre>", "code pre py: \"x = 1\"\n"},
        {"pre_language_up_to_quote", "<pre><code class=\"a language-c++ b\">x</code></pre>", "code pre c++: \"x\"\n"},
        {"pre_references", "<pre>\na &lt; b <i>c</i>\n</pre>\nd", "code pre: \"a < b <i>c</i>\"\nparagraph: plain \"d\"\n"},
        {"pre_on_one_line", "<pre>x</pre>", "code pre: \"x\"\n"},
        {"pre_unclosed", "<pre class=x>\nx\n\ny", "code pre: \"x\\n\\ny\"\n"},
        {"pre_code_kept_without_pre_code_close", "<pre><code>x</code> y</pre>", "code pre: \"x</code> y\"\n"},
    });
}

TEST(MdBlockBuilders, Lists) {
    // Nesting depends on the column where the item's text begins. After "- " that is column 2, so
    // two spaces nest the next marker; after a dash and a tab the text begins further right, so
    // the same two spaces start a sibling item. A task box needs text behind it: "- [x]" alone is
    // an item with the text "[x]".
    expect_blocks({
        {"two_items", "- a\n- b", "list\n  item\n    paragraph: plain \"a\"\n  item\n    paragraph: plain \"b\"\n"},
        {"nested", "- a\n  - b",
         "list\n  item\n    paragraph: plain \"a\"\n    list\n      item\n        paragraph: plain \"b\"\n"},
        {"ordered", "1. a\n2. b", "ordered list start=1\n  item\n    paragraph: plain \"a\"\n  item\n    paragraph: plain \"b\"\n"},
        {"ordered_paren", "3) x", "ordered list start=3\n  item\n    paragraph: plain \"x\"\n"},
        {"tasks", "- [ ] a\n- [x] b\n- [X] c\n- [x]",
         "list\n  item [ ]\n    paragraph: plain \"a\"\n  item [x]\n    paragraph: plain \"b\"\n  item [x]\n    paragraph: plain "
         "\"c\"\n  item\n    paragraph: plain \"[x]\"\n"},
        {"tab_after_marker", "-\tx\n     y\n  - z",
         "list\n  item\n    paragraph: plain \"x y\"\n  item\n    paragraph: plain \"z\"\n"},
        {"fence_in_item", "- a\n  ```\n  - x\n  ```\n- b",
         "list\n  item\n    paragraph: plain \"a\"\n    code fenced: \"- x\"\n  item\n    paragraph: plain \"b\"\n"},
        {"pre_in_item_is_text", "- <pre>\n  x", "list\n  item\n    paragraph: plain \"<pre> x\"\n"},
    });
}

TEST(MdBlockBuilders, QuotesAndDetails) {
    // Details are recognised at the top level and inside other details, three deep at most, so the
    // fourth opening tag is text and the first closing tag ends the third element. A closing tag
    // counts only at the start of a line or in an element written on one line, and not inside a
    // comment; what follows it on that line is dropped. After "b" on the same line it is text,
    // which leaves the element open and makes "c" part of its body.
    expect_blocks({
        {"quote", "> a\n> b", "quote\n  paragraph: plain \"a b\"\n"},
        {"quote_blocks", "> # h\n>\n> - x", "quote\n  heading 1: plain \"h\"\n  list\n    item\n      paragraph: plain \"x\"\n"},
        {"quote_of_details_is_text", "> <details>", "quote\n  paragraph: plain \"<details>\"\n"},
        {"details", "<details open><summary>S</summary>\nbody\n</details>",
         "details open: plain \"S\"\n  paragraph: plain \"body\"\n"},
        {"details_closed", "<DETAILS class=\"x\">\n<summary>*S*</summary> rest\n\nbody\n</details>\nafter",
         "details: styled(italic) \"S\"\n  paragraph: plain \"rest\"\n  paragraph: plain \"body\"\nparagraph: plain "
         "\"after\"\n"},
        {"open_with_value", "<details Open=\"\">\nx\n</details>", "details open: \n  paragraph: plain \"x\"\n"},
        {"open_in_a_value_only", "<details title=open>\nx\n</details>", "details: \n  paragraph: plain \"x\"\n"},
        {"summary_not_closed", "<details>\n<summary>S\n</details>", "details: \n  paragraph: plain \"<summary>S\"\n"},
        {"on_one_line", "<details><summary>S</summary>body</details>", "details: plain \"S\"\n  paragraph: plain \"body\"\n"},
        {"one_line_with_comment", "<details>a<!-- </details> --> b</details> c", "details: \n  paragraph: plain \"a b\"\n"},
        {"nested", "<details>\n<details>\nx\n</details>\n</details>",
         "details: \n  details: \n    paragraph: plain \"x\"\n"},
        {"three_deep_at_most", "<details>\n<details>\n<details>\n<details>\nx\n</details>\n</details>\n</details>",
         "details: \n  details: \n    details: \n      paragraph: plain \"<details> x\"\n"},
        {"unclosed", "<details>\n# h", "details: \n  heading 1: plain \"h\"\n"},
        {"closing_line_dropped", "<details>\na\n</details> b\nc", "details: \n  paragraph: plain \"a\"\nparagraph: plain \"c\"\n"},
        {"close_after_text_is_text", "<details>\na\nb</details>\nc", "details: \n  paragraph: plain \"a b</details> c\"\n"},
    });
}

TEST(MdBlockBuilders, Tables) {
    // The header and the delimiter row must have the same number of cells, otherwise the lines are
    // a paragraph. Body rows are fitted to the header instead: missing cells are added empty and
    // extra ones cut. Cells are split before code spans are read, so the bar in `x|y` gives a
    // header of two cells over one delimiter and no table results.
    expect_blocks({
        {"pads_rows", "| a | b |\n|:-|-:|\n| 1 |",
         "table default right\n  header [plain \"a\"][plain \"b\"]\n  row [plain \"1\"][]\n"},
        {"cuts_rows_and_aligns", "a | b\n:-: | --- | -:\n1 | 2 | 3\n",
         "paragraph: plain \"a | b :-: | --- | -: 1 | 2 | 3\"\n"},
        {"center_and_cut", "a | b\n:-: | ---\n1 | 2 | 3\n",
         "table center default\n  header [plain \"a\"][plain \"b\"]\n  row [plain \"1\"][plain \"2\"]\n"},
        {"escaped_bar", "| a \\| b | c |\n|---|---|", "table default default\n  header [plain \"a | b\"][plain \"c\"]\n"},
        {"inline_in_cells", "| *a* | `x` |\n|---|---|\n| [l](u) | \\q |",
         "table default default\n  header [styled(italic) \"a\"][code \"x\"]\n  row [link \"l\" -> u][plain \"\\\\q\"]\n"},
        {"bar_in_code_splits", "| `x|y` |\n|---|", "paragraph: plain \"| \" | code \"x|y\" | plain \" | |---|\"\n"},
    });
}

// A span that starts inside a comment reads as if the comment opened before it.
TEST(MdBlockBuilders, SpanStartingInsideAComment) {
    const std::vector<std::string_view> lines = {"x -->", "y"};
    // The text up to the end of the comment disappears, but the line break behind it still counts
    // as a space, hence " y".
    const ui2::md::Block block = ui2::md::build_block(lines, ScanState{.in_comment = true}, nullptr);
    EXPECT_EQ(ui2_test::dump_blocks({block}), "paragraph: plain \" y\"\n");
    // An empty span is valid input and gives a paragraph without runs.
    EXPECT_EQ(ui2_test::dump_blocks({ui2::md::build_block({}, {}, nullptr)}), "paragraph: \n");
}

TEST(MdBlockBuilders, TextSteps) {
    const std::vector<std::string_view> lines = {"  a  ", "\tb", "", "c \t", " ", ""};
    // Leading blanks go from each line, but trailing ones stay because two of them mark a hard
    // break. The last line is the exception and is trimmed at its end; here it is empty, so "c \t"
    // keeps its blanks.
    EXPECT_EQ(ui2::md::join_paragraph_lines(lines), "a  \nb\n\nc \t\n\n");
    EXPECT_EQ(ui2::md::trim_trailing_blank_lines(lines).size(), 4u);
    // With the two blank lines gone, "c \t" is now the last line and loses its trailing blanks.
    EXPECT_EQ(ui2::md::join_paragraph_lines(ui2::md::trim_trailing_blank_lines(lines)), "a  \nb\n\nc");
}

}  // namespace
