/*
 * Checks how lines are cut into spans, one per top-level block, before any block is built. The
 * iterator walks the lines once, carrying a scan state for open comments and details, and each
 * span records its first line, its line count and the packed state at its start. That record is
 * what lets a single block be rebuilt, or a walk resumed, without reading the lines above it. The
 * first test looks at the line ranges alone, the second at the recorded states.
 */
#include "ui2/md/block_spans.hpp"

#include <gtest/gtest.h>

#include <string>
#include <utility>
#include <vector>

#include "diagram/parser/line_index.hpp"

namespace {

using ui2::md::BlockSpan;
using ui2::md::ScanState;

// (first line, line count) of every span of the text.
std::vector<std::pair<int, int>> spans_of(const std::string& text, ScanState state = {}) {
    const std::vector<std::string_view> lines = diagram::parser::split_lines_keep_last(text);
    std::vector<std::pair<int, int>> out;
    // The packed state and the valid flag are left out here; the second test compares them.
    for (const BlockSpan& span : ui2::md::collect_block_spans(lines, state)) {
        out.emplace_back(span.first_line, span.line_count);
    }
    return out;
}

TEST(MdBlockSpans, CutsLinesIntoOneSpanPerBlock) {
    using Spans = std::vector<std::pair<int, int>>;
    // Blank lines belong to the span before them, and leading ones to the first span, so
    // "\n\na\n\n\nb\n" gives five lines and then two; text of blanks alone has no span. A blank
    // line ends a list or a quote, but not while a fence or comment inside it is open. A row after
    // a paragraph line starts a table only if a delimiter row follows, so the cut depends on the
    // line after it. Matching cell counts are needed too: "a|b" over "-|-|-" stays one paragraph.
    const struct {
        const char* name;
        std::string text;
        Spans spans;
    } cases[] = {
        {"setext_equals", "a\n===", {{0, 2}}},
        {"stars_are_a_rule", "a\n***", {{0, 1}, {1, 1}}},
        {"dashes_underline", "a\n---", {{0, 2}}},
        {"spaced_dashes_are_a_rule", "a\n- - -", {{0, 1}, {1, 1}}},
        {"heading_ends_at_once", "# h\ntext", {{0, 1}, {1, 1}}},
        {"indented_code_over_blank", "    a\n\n    b", {{0, 3}}},
        {"indented_code_then_text", "    a\n\nb", {{0, 2}, {2, 1}}},
        {"indented_code_then_blanks_at_end", "    a\n\n", {{0, 3}}},
        {"blank_ends_a_list", "- a\n\n- b", {{0, 2}, {2, 1}}},
        {"nested_item", "- a\n  - b", {{0, 2}}},
        {"other_marker", "- a\n1. b", {{0, 1}, {1, 1}}},
        {"other_bullet", "- a\n* b", {{0, 1}, {1, 1}}},
        {"lazy_line_ends_a_list", "- a\nb", {{0, 1}, {1, 1}}},
        {"fence_in_item", "- a\n  ```\n\n  ```\n- b", {{0, 5}}},
        {"fence_below_item", "- a\n```\n\n```\n- b", {{0, 1}, {1, 3}, {4, 1}}},
        {"comment_in_item", "- a <!--\n\nx -->\n- b", {{0, 4}}},
        {"quote_then_text", "> a\nb", {{0, 1}, {1, 1}}},
        {"quote_lines", "> a\n> b", {{0, 2}}},
        {"quote_with_open_comment", "> a <!--\n\nb -->\nc", {{0, 3}, {3, 1}}},
        {"table", "| a | b |\n|---|---|\n| 1 | 2 |\n| 3 | 4 |", {{0, 4}}},
        {"table_ends_at_text", "| a | b |\n|---|---|\nc\n", {{0, 2}, {2, 2}}},
        {"cell_counts_differ", "a|b\n-|-|-", {{0, 2}}},
        {"row_after_paragraph_starts_a_table", "a\n| x | y |\n|---|---|", {{0, 1}, {1, 2}}},
        {"row_at_the_end_continues", "a\n| x | y |", {{0, 2}}},
        {"row_without_delimiter_continues", "a\n| x | y |\nb", {{0, 3}}},
        {"paragraph_takes_comment_lines", "text <!--\nx\n-->", {{0, 3}}},
        {"comment_block", "<!--\n\n-->\nx", {{0, 3}, {3, 1}}},
        {"definitions", "[a]: /u\n[b]: /v\ntext", {{0, 2}, {2, 1}}},
        {"unclosed_fence", "```\na\n\nb", {{0, 4}}},
        {"pre_block", "<pre>\n\nx\n</pre>\ny", {{0, 4}, {4, 1}}},
        {"unclosed_details", "<details>\na\n\nb", {{0, 4}}},
        {"nested_details", "<details>\n<details>\n</details>\n</details>\nx", {{0, 4}, {4, 1}}},
        {"details_on_one_line", "<details>a</details>\nx", {{0, 1}, {1, 1}}},
        {"leading_and_trailing_blanks", "\n\na\n\n\nb\n", {{0, 5}, {5, 2}}},
        {"only_blanks", "\n \n\t", {}},
        {"empty", "", {}},
    };
    for (const auto& c : cases) EXPECT_EQ(spans_of(c.text), c.spans) << c.name;
}

// A span is rebuilt from its first line and the packed state there.
TEST(MdBlockSpans, RecordsTheStateAtEachSpan) {
    const std::vector<std::string_view> lines = {"a", "", "</details>", "b", "<details>", "c"};
    const ScanState depth1{.details_depth = 1};
    ui2::md::BlockSpanIterator it(lines, 0, depth1);
    const BlockSpan expected[] = {
        {0, 2, depth1.pack(), true},
        {2, 1, depth1.pack(), true},
        {3, 1, 0, true},
        {4, 2, 0, true},
    };
    for (const BlockSpan& want : expected) {
        EXPECT_EQ(it.next(), want) << want.first_line;
        // The iterator stands right behind the span it returned, so consecutive spans leave no gap
        // and do not overlap.
        EXPECT_EQ(it.current_line, want.first_line + want.line_count);
    }
    EXPECT_EQ(it.state, (ScanState{.details_depth = 1}));  // the last details element stays open
    // At the end next() returns an invalid span and stays there, so calling it again is harmless.
    EXPECT_FALSE(it.next().valid);
    EXPECT_EQ(it.current_line, 6);

    // A walk can start at any span.
    ui2::md::BlockSpanIterator from(lines, 3, {});
    EXPECT_EQ(from.next(), (BlockSpan{3, 1, 0, true}));

    const ScanState nested{.nested = true};
    const std::vector<std::string_view> item = {"<pre>", "x"};
    EXPECT_EQ(ui2::md::collect_block_spans(item, nested),
              (std::vector<BlockSpan>{{0, 2, nested.pack(), true}}));  // "pre" is text in list content
}

}  // namespace
