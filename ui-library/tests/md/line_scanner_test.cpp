/*
 * Checks the scanner that sorts Markdown lines into kinds, and small text routines for lines,
 * cells and tags. scan_line takes a line and a ScanState: it reads what earlier lines left open,
 * such as a fence, a <pre>, a <details> or a comment, and updates it for the next line, so lines
 * have to be passed in document order. Single-line tests begin with a fresh state, walk tests
 * carry one through several lines, and the pack tests fix how that state fits into a 24-bit word.
 * Log reports and their formatting are tested as well.
 */
#include "ui2/md/line_scanner.hpp"

#include "ui2/core/log.hpp"
#include "ui2/md/parser.hpp"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "../support/log_capture.hpp"

namespace {

using ui2::md::ByteRange;
using ui2::md::LineKind;
using ui2::md::LineScan;
using ui2::md::ScanState;

// Every field, so that a case also catches fields set where they should not be.
std::string describe(const LineScan& s) {
    // The kind is printed as its enum number, so a failure message has to be read against
    // LineKind. A field added to LineScan must be added here too, or no case will compare it.
    std::string out = "kind=" + std::to_string(static_cast<int>(s.kind));
    const auto add = [&out](const char* name, long long v) {
        // Zero is left out, so "- x" prints its kind, content_offset=2, marker=45 and
        // content_indent=2, with the marker as its character code.
        if (v != 0) out += std::string(" ") + name + "=" + std::to_string(v);
    };
    add("indent", s.indent);
    add("content_offset", s.content_offset);
    add("level", s.level);
    add("setext_level", s.setext_level);
    add("closing", s.closing);
    add("info_begin", static_cast<long long>(s.info.begin));
    add("info_end", static_cast<long long>(s.info.end));
    add("ordered", s.ordered);
    add("number", s.number);
    add("marker", s.marker);
    add("content_indent", s.content_indent);
    add("task_checked", s.task_checked);
    add("task", s.task);
    add("task_offset", static_cast<long long>(s.task_offset));
    return out;
}

LineScan scan_fresh(std::string_view line) {
    ScanState state;
    return ui2::md::scan_line(line, state);
}

struct LineCase {
    const char* line;
    LineScan expect;
};

// One line from a fresh state: the kind and every position it reports.
TEST(MdLineScanner, ClassifiesSingleLines) {
    using K = LineKind;
    // indent and content_indent count columns, content_offset and task_offset count bytes. A tab
    // adds four columns wherever it stands: " \tcode" has indent 1 + 4 = 5 but its content begins
    // at byte 2, and "-\tx" has content_indent 1 + 4 = 5. "---" is a Rule that also reports
    // setext_level 2, so a caller can still take it as an underline; "- - -" reports none. A list
    // number may have nine digits but not ten, and a task box at the end of the line does not
    // count.
    const LineCase cases[] = {
        {"", {.kind = K::Blank}},
        {" \t ", {.kind = K::Blank}},
        {"plain words", {.kind = K::Text}},
        {"  indented words", {.kind = K::Text, .indent = 2, .content_offset = 2}},
        // indentation
        {"    code", {.kind = K::IndentedCode, .indent = 4, .content_offset = 4}},
        {" \tcode", {.kind = K::IndentedCode, .indent = 5, .content_offset = 2}},
        {"   \t- x", {.kind = K::IndentedCode, .indent = 7, .content_offset = 4}},
        // HTML blocks
        {" <pre>", {.kind = K::Text, .indent = 1, .content_offset = 1}},
        {"<PRE class=x>", {.kind = K::HtmlPre}},
        {"<pre>x</pre>", {.kind = K::HtmlPre}},
        {"<prefix>", {.kind = K::Text}},
        {"<details>", {.kind = K::Details}},
        {"</details>", {.kind = K::Text}},  // nothing open to close
        // fences
        {"``` js x", {.kind = K::Fence, .info = {4, 6}}},
        {"~~~ \t lang", {.kind = K::Fence, .info = {6, 10}}},
        {"```", {.kind = K::Fence, .info = {3, 3}}},
        {"  ```a", {.kind = K::Fence, .indent = 2, .content_offset = 2, .info = {5, 6}}},
        {"```a`b", {.kind = K::Text}},
        {"~~~a`b", {.kind = K::Fence, .info = {3, 6}}},
        {"``", {.kind = K::Text}},
        {"``~", {.kind = K::Text}},
        // comments
        {"<!-- c", {.kind = K::HtmlComment}},
        {"  <!-- c -->", {.kind = K::HtmlComment, .indent = 2, .content_offset = 2}},
        // definitions
        {"[a]: /u", {.kind = K::Definition}},
        {"   [a]: /u 't'", {.kind = K::Definition, .indent = 3, .content_offset = 3}},
        {"[a]: <>", {.kind = K::Definition}},
        {"[a] : /u", {.kind = K::Text}},
        {"[a[b]]: /u", {.kind = K::Text}},
        {"[a]:", {.kind = K::Text}},
        {"[a]: /u junk", {.kind = K::Text}},
        // headings
        {"# Title", {.kind = K::AtxHeading, .content_offset = 2, .level = 1}},
        {"  ##\t\tx", {.kind = K::AtxHeading, .indent = 2, .content_offset = 6, .level = 2}},
        {"###", {.kind = K::AtxHeading, .content_offset = 3, .level = 3}},
        {"###### x", {.kind = K::AtxHeading, .content_offset = 7, .level = 6}},
        {"####### x", {.kind = K::Text}},
        {"#x", {.kind = K::Text}},
        // rules and underlines
        {"---", {.kind = K::Rule, .setext_level = 2}},
        {"- - -", {.kind = K::Rule}},
        {"***", {.kind = K::Rule}},
        {"_ _\t_", {.kind = K::Rule}},
        {"--", {.kind = K::SetextUnderline, .level = 2, .setext_level = 2}},
        {"-", {.kind = K::Text}},
        {"=", {.kind = K::SetextUnderline, .level = 1, .setext_level = 1}},
        {"===  ", {.kind = K::SetextUnderline, .level = 1, .setext_level = 1}},
        {"==-", {.kind = K::Text}},
        // list items
        {"- x", {.kind = K::ListItem, .content_offset = 2, .marker = '-', .content_indent = 2}},
        {"-\tx", {.kind = K::ListItem, .content_offset = 2, .marker = '-', .content_indent = 5}},
        {"  +   x", {.kind = K::ListItem, .indent = 2, .content_offset = 6, .marker = '+', .content_indent = 6}},
        {"1) x",
         {.kind = K::ListItem, .content_offset = 3, .ordered = true, .number = 1, .marker = ')', .content_indent = 3}},
        {"123456789. x",
         {.kind = K::ListItem,
          .content_offset = 11,
          .ordered = true,
          .number = 123456789,
          .marker = '.',
          .content_indent = 11}},
        {"1234567890. x", {.kind = K::Text}},
        {"1.", {.kind = K::Text}},
        {"1.x", {.kind = K::Text}},
        {"- [x] done",
         {.kind = K::ListItem,
          .content_offset = 6,
          .marker = '-',
          .content_indent = 2,
          .task_checked = true,
          .task = true,
          .task_offset = 3}},
        {"* [ ]\t\tx",
         {.kind = K::ListItem, .content_offset = 7, .marker = '*', .content_indent = 2, .task = true, .task_offset = 3}},
        {"- [x]", {.kind = K::ListItem, .content_offset = 2, .marker = '-', .content_indent = 2}},
        {"- [y] x", {.kind = K::ListItem, .content_offset = 2, .marker = '-', .content_indent = 2}},
        // quotes
        {"> q", {.kind = K::Quote, .content_offset = 2}},
        {" >q", {.kind = K::Quote, .indent = 1, .content_offset = 2}},
        // tables
        {"a | b", {.kind = K::TableRow}},
        {"|a", {.kind = K::TableRow}},
        {"a|", {.kind = K::TableRow}},
        {"| --- | :-: |", {.kind = K::TableDelimiter}},
        {"---|---", {.kind = K::TableDelimiter}},
        {"a \\| b", {.kind = K::Text}},
    };
    for (const LineCase& c : cases) {
        EXPECT_EQ(describe(scan_fresh(c.line)), describe(c.expect)) << "line: " << c.line;
    }
}

struct WalkCase {
    const char* name;
    std::vector<std::string> lines;
    ScanState start;
    std::vector<LineKind> kinds;
    ScanState end;
};

// Lines walked in order: what each line is, given what the lines before it
// left open, and the state left at the end.
TEST(MdLineScanner, CarriesStateAcrossLines) {
    using K = LineKind;
    // With nested set, <pre> and <details> are plain text and leave the state alone.
    const ScanState nested{.nested = true};
    const ScanState depth1{.details_depth = 1};
    // Three is the highest depth: a further <details> is text, and four on one line stop at three.
    const ScanState depth3{.details_depth = 3};
    // A closing fence uses the opener's character, is at least as long, is indented less than four
    // columns and has nothing but blanks after it. In the first case "````x" is content because of
    // the x, and "````" then closes the fence of three. While a comment is open, a line of
    // backticks is an HtmlComment and opens no fence. List items and quotes can open a comment for
    // the lines below them, a table row cannot. Backticks without a partner do not hide a comment
    // opener, a matched code span does.
    const WalkCase cases[] = {
        {"fence_closed_by_longer_run",
         {"```", "````x", "````", "after"},
         {},
         {K::Fence, K::Text, K::Fence, K::Text},
         {}},
        {"fence_open_at_end", {"````", "```", "x"}, {}, {K::Fence, K::Text, K::Text},
         {.in_fence = true, .fence_length = 4}},
        {"tilde_fence_ignores_backticks", {"~~~", "```", "~~~~  \t"}, {}, {K::Fence, K::Text, K::Fence}, {}},
        {"fence_close_with_text_is_content", {"```", "``` x", "   ```"}, {}, {K::Fence, K::Text, K::Fence}, {}},
        {"four_columns_is_no_close", {" ```", "    ```", "\t```"}, {}, {K::Fence, K::Text, K::Text},
         {.in_fence = true, .fence_length = 3, .fence_indent = 1}},
        {"fence_content_ignores_html", {"```", "<pre>", "<!--", "<details>", "```"}, {},
         {K::Fence, K::Text, K::Text, K::Text, K::Fence}, {}},
        {"blank_line_inside_fence", {"```", "", "```"}, {}, {K::Fence, K::Text, K::Fence}, {}},
        {"pre_block", {"<pre>", "```", "# x", "a </PRE> b", "```"}, {},
         {K::HtmlPre, K::Text, K::Text, K::HtmlPre, K::Fence},
         {.in_fence = true, .fence_length = 3}},
        {"pre_closed_on_its_line", {"<pre>x</pre>", "# h"}, {}, {K::HtmlPre, K::AtxHeading}, {}},
        {"pre_in_list_content", {"<pre>"}, nested, {K::Text}, nested},
        {"details_in_list_content", {"<details>"}, nested, {K::Text}, nested},
        {"details_depth_caps_at_three", {"<details><details><details><details>"}, {}, {K::Details}, depth3},
        {"details_at_depth_three_is_text", {"<details>"}, depth3, {K::Text}, depth3},
        {"details_body_close_is_text", {"body</details>"}, depth1, {K::Text}, depth1},
        {"details_close", {"</details>"}, depth1, {K::Details}, {}},
        {"details_open_and_close_on_one_line", {"<details><summary>s</summary>x</details>"}, {}, {K::Details}, {}},
        {"details_opens_comment", {"<details><!-- x", "```", "-->", "y"}, {},
         {K::Details, K::HtmlComment, K::HtmlComment, K::Text}, depth1},
        {"details_closed_comment", {"<details><!-- </details> --> x"}, {}, {K::Details}, depth1},
        {"comment_after_text", {"text <!-- x", "```", "z --> w", "```"}, {},
         {K::Text, K::HtmlComment, K::HtmlComment, K::Fence},
         {.in_fence = true, .fence_length = 3}},
        {"escaped_comment_opener", {"text \\<!-- x", "y"}, {}, {K::Text, K::Text}, {}},
        {"comment_in_code_span", {"a `<!--` b", "y"}, {}, {K::Text, K::Text}, {}},
        {"unmatched_backticks_skip_as_a_run", {"a `` <!-- b", "y"}, {}, {K::Text, K::HtmlComment},
         {.in_comment = true}},
        {"comment_closed_then_reopened", {"<!-- a --> b <!-- c", "d"}, {}, {K::HtmlComment, K::HtmlComment},
         {.in_comment = true}},
        {"comment_closed_on_its_line", {"<!-- a --> b", "c"}, {}, {K::HtmlComment, K::Text}, {}},
        {"list_item_opens_comment", {"- a <!-- b", "c"}, {}, {K::ListItem, K::HtmlComment}, {.in_comment = true}},
        {"quote_opens_comment", {"> a <!--", "c"}, {}, {K::Quote, K::HtmlComment}, {.in_comment = true}},
        {"table_row_leaves_comment_state", {"a | <!-- b", "c"}, {}, {K::TableRow, K::Text}, {}},
        {"comment_hides_fence", {"<!--", "```", "-->", "```"}, {},
         {K::HtmlComment, K::HtmlComment, K::HtmlComment, K::Fence},
         {.in_fence = true, .fence_length = 3}},
    };
    for (const WalkCase& c : cases) {
        ScanState state = c.start;
        std::vector<LineKind> kinds;
        for (const std::string& line : c.lines) kinds.push_back(ui2::md::scan_line(line, state).kind);
        EXPECT_EQ(kinds, c.kinds) << c.name;
        // Comparing the whole state shows leftovers too: after a fence closes, its length and
        // indent must be back at zero.
        EXPECT_EQ(state, c.end) << c.name;
    }
}

TEST(MdLineScanner, ClosingFlagMarksTheLineThatCloses) {
    // Opening and closing lines have the same kind, so closing is what tells them apart; <pre> and
    // </pre> both give HtmlPre.
    const struct {
        std::vector<std::string> lines;
        std::vector<bool> closing;
    } cases[] = {
        {{"```", "x", "```"}, {false, false, true}},
        {{"<pre>", "</pre>"}, {false, true}},
        {{"<details>", "</details>"}, {false, true}},
    };
    for (const auto& c : cases) {
        ScanState state;
        std::vector<bool> closing;
        for (const std::string& line : c.lines) closing.push_back(ui2::md::scan_line(line, state).closing);
        EXPECT_EQ(closing, c.closing) << c.lines.front();
    }
}

// The only test that scans runs above 31: the report is once per process.
TEST(MdLineScanner, LongFenceIsClampedAndReportedOnce) {
    // Has to exist before the first scan below, which is the one that writes the report.
    ui2_test::LogCapture log;
    ScanState state;
    EXPECT_EQ(ui2::md::scan_line(std::string(40, '`'), state).kind, LineKind::Fence);
    EXPECT_EQ(state.fence_length, 31);
    EXPECT_EQ(ui2::md::scan_line(std::string(30, '`'), state).kind, LineKind::Text);
    // The clamped length decides: 31 backticks close a fence opened with 40, and the 30 above were
    // too few.
    EXPECT_TRUE(ui2::md::scan_line(std::string(31, '`'), state).closing);
    EXPECT_FALSE(state.in_fence);
    EXPECT_EQ(ui2::md::scan_line(std::string(50, '~'), state).kind, LineKind::Fence);

    // A document with such a fence: 30 backticks are content, 31 close it.
    const ui2::md::MarkdownDocument doc = ui2::md::parse_document(
        std::string(40, '`') + "\n" + std::string(30, '`') + "\n" + std::string(31, '`') + "\nafter");
    ASSERT_EQ(doc.blocks.size(), 2u);
    EXPECT_EQ(std::get<ui2::md::CodeBlock>(doc.blocks[0]).text, std::string(30, '`'));
    EXPECT_EQ(std::get<ui2::md::ParagraphBlock>(doc.blocks[1]).runs,
              (std::vector<ui2::md::InlineRun>{ui2::md::PlainText{"after"}}));

    // Three fences above were longer than 31, with 40, 50 and 40 characters; one line was logged,
    // and it names the first.
    ASSERT_EQ(log.lines().size(), 1u);
    EXPECT_TRUE(log.has(app::kLogWarn,
                        "md::scan_line: fence delimiter of 40 chars clamped to 31 (5-bit ScanState field cap)"));
}

TEST(MdScanState, PacksIntoTwentyFourBits) {
    // Bits from the lowest up: in_fence and fence_tilde share 0 and 1, fence_length has 2 to 6,
    // fence_indent 7 and 8, reserved0 9 to 14, reserved1 15 to 18; in_pre, details_depth with two
    // bits, nested and in_comment fill 19 to 23. The fence case is 1 + 2 + 20 + 384 = 407. Moving
    // a field breaks these words even if pack and unpack still agree with each other.
    const struct {
        const char* name;
        ScanState state;
        uint32_t word;
    } cases[] = {
        {"fresh", {}, 0},
        {"fence", {.in_fence = true, .fence_tilde = true, .fence_length = 5, .fence_indent = 3},
         1u | 2u | (5u << 2) | (3u << 7)},
        {"html", {.in_pre = true, .details_depth = 2, .nested = true, .in_comment = true},
         (1u << 19) | (2u << 20) | (1u << 22) | (1u << 23)},
        {"reserved", {.reserved0 = 63, .reserved1 = 15}, (63u << 9) | (15u << 15)},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(c.state.pack(), c.word) << c.name;
        EXPECT_EQ(ScanState::unpack(c.word), c.state) << c.name;
    }
}

TEST(MdScanState, PackClampsAndUnpackIgnoresHighBits) {
    // These values tell clamping from masking: 200 cut to five bits would be 8, and 9 cut to two
    // bits would be 1, but 31 and 3 are expected.
    const ScanState wide{.fence_length = 200, .fence_indent = 9, .reserved0 = 255, .reserved1 = 255,
                         .details_depth = 7};
    const ScanState clamped = ScanState::unpack(wide.pack());
    EXPECT_EQ(clamped.fence_length, 31);
    EXPECT_EQ(clamped.fence_indent, 3);
    EXPECT_EQ(clamped.reserved0, 63);
    EXPECT_EQ(clamped.reserved1, 15);
    EXPECT_EQ(clamped.details_depth, 3);
    // Bits 24 to 31 are dropped, and the 24 below them survive the round trip.
    EXPECT_EQ(ScanState::unpack(0xFFFFFFFFu).pack(), 0xFFFFFFu);
}

TEST(MdTextRoutines, EscapesAndCodeSpans) {
    // An odd number of backslashes right before pos escapes the character, since pairs are escaped
    // backslashes: two give false, three give true.
    const struct {
        const char* text;
        std::size_t pos;
        bool escaped;
    } escapes[] = {{"a*", 1, false}, {"\\*", 1, true}, {"\\\\*", 2, false}, {"\\\\\\*", 3, true}, {"*", 0, false}};
    for (const auto& c : escapes) EXPECT_EQ(ui2::md::is_escaped(c.text, c.pos), c.escaped) << c.text;

    using ui2::md::CodeSpanMatch;
    // The three numbers are where the content begins, where it ends and where the span ends: in "x
    // ``a`b`` y" the content is bytes 4 to 6, so 7 is its end and 9 follows the closing run. A
    // default match means none was found.
    const struct {
        const char* text;
        std::size_t pos;
        CodeSpanMatch match;
    } spans[] = {
        {"`a`", 0, {1, 2, 3}},
        {"x ``a`b`` y", 2, {4, 7, 9}},
        {"``a```b``", 0, {2, 7, 9}},  // a run of another length is skipped whole
        {"`a", 0, {}},
        {"```", 0, {}},               // the opening run reaches the end
        {"a`", 0, {}},                // no backtick at pos
    };
    for (const auto& c : spans) EXPECT_EQ(ui2::md::match_code_span(c.text, c.pos), c.match) << c.text;
}

TEST(MdTextRoutines, CommentTracking) {
    // The line is read left to right, so "x --> <!-- y" closes a comment and opens another. In
    // "<!-->" the dashes belong to the opener and cannot also close it, so the comment stays open.
    // A code span hides an opener, but not if its backtick runs differ in length or the first
    // backtick is escaped.
    const struct {
        const char* line;
        bool before;
        bool after;
    } cases[] = {
        {"a <!-- b", false, true},   {"a <!--", false, true},     {"a <!-- b --> c", false, false},
        {"a --> b", true, false},    {"a b", true, true},         {"x --> <!-- y", true, true},
        {"\\<!-- b", false, false},  {"`<!--`", false, false},    {"``<!--`", false, true},
        {"\\`<!--`", false, true},   {"<!-->", false, true},      {"", true, true},
    };
    for (const auto& c : cases) {
        bool state = c.before;
        ui2::md::update_comment_state(c.line, state);
        EXPECT_EQ(state, c.after) << c.line;
    }
}

TEST(MdTextRoutines, UnderlinesAndDelimiterCells) {
    // A single "-" gives 0 while a single "=" is enough; blanks may follow the run but not split
    // it.
    const struct {
        const char* text;
        int level;
    } underlines[] = {{"=", 1}, {"===", 1}, {"-", 0}, {"--", 2}, {"--- \t", 2}, {"-- -", 0}, {"=-", 0}, {"", 0},
                      {"x", 0}};
    for (const auto& c : underlines) EXPECT_EQ(ui2::md::setext_underline_level(c.text), c.level) << c.text;

    // A delimiter cell is one or more dashes with at most one colon at either end.
    const struct {
        const char* cell;
        bool delimiter;
    } cells[] = {{"-", true}, {":---", true}, {"---:", true}, {":-:", true}, {"", false}, {":", false},
                 {"::-", false}, {"- -", false}, {"-:-", false}};
    for (const auto& c : cells) EXPECT_EQ(ui2::md::is_delimiter_cell(c.cell), c.delimiter) << c.cell;
}

TEST(MdTextRoutines, SplitsTableRows) {
    // The outer bars are dropped first, so "|||" leaves one bar and two empty cells. An escaped
    // bar neither splits nor counts as an outer one, and its backslash stays in the cell text.
    const struct {
        const char* row;
        std::vector<std::string_view> cells;
    } cases[] = {
        {"a | b", {"a", "b"}},
        {"  | a |  b |  ", {"a", "b"}},
        {"a||b", {"a", "", "b"}},
        {"a \\| b", {"a \\| b"}},
        {"a |b\\|", {"a", "b\\|"}},
        {"", {""}},
        {"|", {""}},
        {"||", {""}},
        {"|||", {"", ""}},  // only "|" and "||" collapse to one cell
    };
    for (const auto& c : cases) {
        std::vector<std::string_view> cells;
        for (const ByteRange& r : ui2::md::split_table_row(c.row)) cells.push_back(r.in(c.row));
        EXPECT_EQ(cells, c.cells) << c.row;
    }
    EXPECT_TRUE(ui2::md::same_cell_count("a | b", "|-|-|"));
    EXPECT_FALSE(ui2::md::same_cell_count("a | b", "a | b | c"));
}

TEST(MdTextRoutines, TagTests) {
    // The name is matched without regard to case and must end there: "<PrE" at the end of the text
    // matches, "<prex>" does not. pos has to be on the "<", and closing picks between "<pre" and
    // "</pre".
    const struct {
        const char* text;
        std::size_t pos;
        const char* name;
        bool closing;
        bool at;
    } cases[] = {
        {"<pre>", 0, "pre", false, true},      {"<PrE", 0, "pre", false, true},
        {"<pre/>", 0, "pre", false, true},     {"<pre\tx>", 0, "pre", false, true},
        {"<prex>", 0, "pre", false, false},    {"<pr", 0, "pre", false, false},
        {"</pre>", 0, "pre", true, true},      {"</pre>", 0, "pre", false, false},
        {"<pre>", 0, "pre", true, false},      {"x<pre>", 1, "pre", false, true},
        {"x<pre>", 0, "pre", false, false},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(ui2::md::is_tag_at(c.text, c.pos, c.name, c.closing), c.at) << c.text << " " << c.name;
    }
    EXPECT_EQ(ui2::md::find_tag("a <b <</details> x", 0, "details", true), 6);
    // Positions are counted from the start of the text, not from where the search began: starting
    // at 1 skips the first tag and finds the second at 10.
    EXPECT_EQ(ui2::md::find_tag("<details> <details>", 1, "details", false), 10);
    EXPECT_EQ(ui2::md::find_tag("<detailsx>", 0, "details", false), -1);
    EXPECT_EQ(ui2::md::find_tag("<pre>", 9, "pre", false), -1);
}

TEST(MdLog, FormatsTwoIntegers) {
    // Placeholders take a, then b; a third "{}" stays as text, and numbers without a placeholder
    // are dropped. "%d" is copied as it stands.
    const struct {
        const char* format;
        int32_t a;
        int32_t b;
        const char* text;
    } cases[] = {
        {"{} of {}", 40, 31, "40 of 31"},
        {"x {} y", -7, 1, "x -7 y"},
        {"none", 1, 2, "none"},
        {"{}{}{}", 1, 2, "12{}"},
        {"%d {}", 2147483647, 0, "%d 2147483647"},
    };
    for (const auto& c : cases) EXPECT_EQ(ui2::log::format_message_int2(c.format, c.a, c.b), c.text) << c.format;
}

}  // namespace
