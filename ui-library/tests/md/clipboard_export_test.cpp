/*
 * Checks the Markdown written when part of a block is copied. A range is given as byte offsets
 * into the block's plain text, and the export must bring back the markup around it, such as list
 * markers, fences or link targets, and escape text that would otherwise read as markup. One test
 * compares exact output for chosen ranges, one covers ranges outside the text, and the last parses
 * the copies of many ranges again and compares their content with what was selected. The helpers
 * that flatten blocks give both the offsets and the content for comparison.
 */
#include "ui2/md/clipboard_export.hpp"

#include <gtest/gtest.h>

#include <random>
#include <string>
#include <vector>

#include "../support/md_dump.hpp"
#include "ui2/md/block_segments.hpp"
#include "ui2/md/parser.hpp"
#include "util/read_whole_file.hpp"

namespace {

using namespace ui2::md;
using ui2_test::quoted;

Block only_block(const std::string& text) {
    MarkdownDocument doc = parse_document(text);
    EXPECT_EQ(doc.blocks.size(), 1u) << quoted(text);
    // An empty document has already been reported above; the empty paragraph keeps the table being
    // built from reading a missing block.
    return doc.blocks.empty() ? Block{ParagraphBlock{}} : doc.blocks.front();
}

// Builds runs the parser would not deliver in this form, such as text with raw line feeds or an
// image with a fractional width.
Block paragraph(std::vector<InlineRun> runs) { return Block{ParagraphBlock{std::move(runs)}}; }

// The whole block, or the part from the first byte of `from` in its plain
// text to the last byte of `to` (both found from the start).
std::string copy(const Block& block, const std::string& from = "", const std::string& to = "") {
    const std::string plain = block_plain_text(block);
    if (from.empty()) return export_block_markdown(block, 0, static_cast<int>(plain.size()));
    const std::size_t start = plain.find(from);
    // The search begins at start, not behind from, so "l" to "l" selects one byte. The end offset
    // is exclusive, hence the size of to is added below.
    const std::size_t last = plain.find(to, start);
    EXPECT_NE(start, std::string::npos) << from;
    EXPECT_NE(last, std::string::npos) << to;
    return export_block_markdown(block, static_cast<int>(start), static_cast<int>(last + to.size()));
}

struct CopyCase {
    const char* name;
    Block block;
    std::string from, to;  // the range; both empty for the whole block
    std::string markdown;
};

TEST(MdClipboardExport, WritesSelectedBlocks) {
    ListBlock two_paragraph_item{false, 1, {ListItem{false, false, {paragraph({PlainText{"a"}}), paragraph({PlainText{"b"}})}}}};
    const Block closed_details = only_block("<details>\n<summary>S</summary>\n\nBody\n</details>");
    // The list starts at 8, so its second and third items are numbered 9 and 10 and their markers
    // differ in width.
    ListBlock two_digit_items{true, 8, {ListItem{false, false, {paragraph({PlainText{"a"}})}}}};
    two_digit_items.items.push_back(ListItem{false, false, {paragraph({PlainText{"b"}}), paragraph({PlainText{"c"}})}});
    two_digit_items.items.push_back(ListItem{false, false, {paragraph({PlainText{"d"}}), paragraph({PlainText{"e"}})}});
    // The fence is longer than any run of tildes in the code: four inside give five outside. A
    // heading's final hash is escaped if it stands behind a blank, so "a #" needs it and "C#" does
    // not. Part of an autolink turns into a link with its own label, as the shortened address
    // would point elsewhere. A continuation line is indented by the width of its marker, three
    // after "9. " and four after "10. ". A table copy without its header gets an empty one,
    // because a table cannot be read back without it, and a single cell becomes a paragraph.
    const CopyCase cases[] = {
        {"heading_level_3", only_block("### x *y*"), "", "", "### x *y*"},
        {"setext_heading_as_atx", only_block("T\n--"), "", "", "## T"},
        // A closing sequence would swallow them.
        {"heading_ending_in_hashes", only_block("## C \\#"), "", "", "## C \\#"},
        {"heading_of_hashes_only", only_block("# \\#\\#"), "", "", "# \\##"},
        {"heading_part_ending_in_a_hash", only_block("# a # b"), "a", "#", "# a \\#"},
        {"hash_inside_a_heading_word", only_block("# C#"), "", "", "# C#"},
        {"tilde_fenced_code", only_block("```cpp\nl1\nl2\n```"), "", "", "~~~cpp\nl1\nl2\n~~~"},
        {"indented_code_fenced_too", only_block("    a\n    b"), "", "", "~~~\na\nb\n~~~"},
        {"code_with_tildes", only_block("```\n~~~~ x\n```"), "", "", "~~~~~\n~~~~ x\n~~~~~"},
        {"code_cut_in_first_line", only_block("```cpp\nl1\nl2\n```"), "l", "l", "~~~cpp\nl\n~~~"},
        {"code_line_end_selected", only_block("```\nl1\nl2\n```"), "1", "l", "~~~\n1\nl\n~~~"},
        {"quote_of_two_paragraphs", only_block("> a\n> b\n>\n> c"), "", "", "> a b\n> \n> c"},
        {"rule_gives_nothing", only_block("---"), "", "", ""},
        {"rule_in_quote_adds_no_separator", only_block("> a\n>\n> ***\n>\n> b"), "", "", "> a\n> \n> b"},
        {"hard_break_kept", only_block("a\\\nb"), "", "", "a\\\nb"},
        {"hard_break_outside_range", only_block("ab\\\nc"), "a", "b", "ab"},
        {"final_hard_break_left_out", only_block("ab\\\nc"), "b", "\n", "b"},
        {"part_of_autolink", only_block("<https://x.y/p>"), "x.y", "y", "[x.y](https://x.y/p)"},
        {"part_of_link_keeps_url", only_block("[label](/u)"), "ab", "b", "[ab](/u)"},
        {"image_of_fractional_width", paragraph({ImageSpan{"a", "i.png", std::nullopt, 120.4f, 0.0f}}), "", "",
         "<img src=\"i.png\" alt=\"a\" width=\"120\">"},
        {"lines_that_read_as_blocks",
         paragraph({PlainText{"# h\n12. x\n    code\n\tcode\n> q\n---\n===\n- i\n+ j\n~~~\n|---|\n- [x] t\nplain"}}), "",
         "",
         "\\# h\n12\\. x\n&#32;   code\n&#9;code\n\\> q\n\\---\n\\===\n\\- i\n\\+ j\n\\~\\~\\~\n\\|---|\n\\- \\[x] t\nplain"},
        {"leading_line_feeds_dropped", paragraph({PlainText{"a\n\nb"}}), "\n", "b", "b"},
        {"bullets_and_tasks", only_block("* [x] done\n* [ ] open\n* plain"), "", "",
         "- [x] done\n- [ ] open\n- plain"},
        {"task_item_continuation", Block{ListBlock{false, 1, {ListItem{true, true, {paragraph({PlainText{"a"}}),
                                                                                   paragraph({PlainText{"b"}})}}}}},
         "", "", "- [x] a\n  b"},
        {"item_of_two_paragraphs", Block{two_paragraph_item}, "", "", "- a\n  b"},
        {"continuation_as_wide_as_the_number", Block{two_digit_items}, "b", "e", "9. b\n   c\n10. d\n    e"},
        {"nested_list", only_block("1. a\n   - b\n   - c\n2. d"), "", "", "1. a\n   - b\n   - c\n2. d"},
        {"numbers_from_the_whole_list", only_block("7. a\n8. b\n9. c"), "b", "c", "8. b\n9. c"},
        {"markers_not_selected", only_block("- [x] a\n- b"), "a", "a", "- [x] a"},
        {"one_cell_is_a_paragraph", only_block("| h | i |\n|---|---|\n| # x* | y |"), "#", "*", "\\# x\\*"},
        {"two_body_cells", only_block("| h | i |\n|:-:|--:|\n| a | b |\n| c | d |"), "c", "d",
         "|  |  |\n| :---: | ---: |\n| c | d |"},
        {"header_to_second_row", only_block("| h | i |\n|:--|---|\n| a | b |\n| c | d |"), "h", "c",
         "| h | i |\n| --- | --- |\n| a | b |\n| c |  |"},
        {"only_selected_columns", only_block("| h | i | j |\n|---|---|--:|\n| a | b | c |"), "b", "c",
         "|  |  |\n| --- | ---: |\n| b | c |"},
        {"cell_break_and_bar", Block{TableBlock{{TableAlign::Default, TableAlign::Default},
                                                {{PlainText{"a"}, LineBreak{}, PlainText{"b"}}, {PlainText{"c|d"}}},
                                                {}}},
         "", "", "| a<br>b | c\\|d |\n| --- | --- |"},
        {"details_open", only_block("<details open>\n<summary>S *s*</summary>\n\nBody\n</details>"), "", "",
         "<details open>\n<summary>S *s*</summary>\n\nBody\n</details>"},
        {"details_body_only", closed_details, "B", "y",
         "<details>\n<summary></summary>\n\nBody\n</details>"},
        {"details_summary_only", closed_details, "S", "S",
         "<details>\n<summary>S</summary>\n\n\n</details>"},
        {"details_separator_only", closed_details, "\n", "\n", ""},
    };
    for (const CopyCase& c : cases) EXPECT_EQ(copy(c.block, c.from, c.to), c.markdown) << c.name;
}

TEST(MdClipboardExport, RangeBounds) {
    const Block block = only_block("abc");
    // Offsets are clamped to the text: -5 becomes 0 and 1000 becomes 3. An empty or reversed
    // range, or one that lies behind the end, copies nothing.
    EXPECT_EQ(export_block_markdown(block, -5, 2), "ab");
    EXPECT_EQ(export_block_markdown(block, 2, 2), "");
    EXPECT_EQ(export_block_markdown(block, 2, 1), "");
    EXPECT_EQ(export_block_markdown(block, 1, 1000), "bc");
    EXPECT_EQ(export_block_markdown(block, 5, 9), "");
}

// Each fixture block's content texts, in order and without white space:
// what a copy must keep when it is read back.
std::string content_of(const std::vector<PlainSegment>& segments, std::size_t start, std::size_t end) {
    std::string out;
    // Counts bytes of selectable text, so it runs in step with the offsets of the plain text that
    // start and end refer to.
    std::size_t consumed = 0;
    for (const PlainSegment& s : segments) {
        if (!s.selectable) continue;
        const std::size_t begin = consumed;
        consumed += s.text.size();
        // Cell separators are skipped after their bytes were counted; skipping them earlier would
        // shift the offsets of the cells behind them. Their text is not compared because a copy of
        // one cell has no separator.
        if (s.kind == SegmentKind::CellSeparator) continue;
        // Cuts the range to this segment and makes it relative: for a segment at bytes 4 to 9 and
        // a range from 6 to 20, lo is 2 and hi is 5. A segment outside the range gets lo equal to
        // hi and adds nothing.
        const std::size_t lo = std::clamp(start, begin, consumed) - begin;
        const std::size_t hi = std::clamp(end, begin, consumed) - begin;
        for (const char c : s.text.substr(lo, hi - lo)) {
            // White space is ignored because the export may drop leading line feeds and the parser
            // joins lines with spaces, neither of which loses content.
            if (c != ' ' && c != '\n' && c != '\t') out += c;
        }
    }
    return out;
}

std::string read_back_content(const std::string& markdown) {
    std::string out;
    // A copy may read back as several blocks, so the contents of the blocks are joined in order.
    // The end of npos takes each block whole.
    for (const Block& block : parse_document(markdown).blocks) {
        out += content_of(flatten_block_segments(block), 0, std::string::npos);
    }
    return out;
}

// Mixes the block kinds with text that is easy to get wrong in a copy: headings ending in hashes,
// an escaped bar in a cell, an empty cell, tildes and backticks in code, and a hash in the middle
// of a line.
const char* const kRoundTripFixture =
    "# Heading *em* `code` and_under\n"
    "\n"
    "Sharp \\#\n"
    "===\n"
    "\n"
    "### \\#\\#\n"
    "\n"
    "Para **bold** [link](/u) <https://x.y> ![img](i.png) &amp; \\*not\\* 1 < 2  \n"
    "after a break, caf\xC3\xA9 ~~gone~~ <u>under</u> <kbd>K</kbd>\n"
    "\n"
    "> quote *a*\n"
    ">\n"
    "> - item\n"
    "> - [x] task\n"
    "\n"
    "7. one\n"
    "8. two\n"
    "   - nested `c`\n"
    "\n"
    "| h1 | h2 | h3 |\n"
    "|:--:|---:|----|\n"
    "| a\\|b | **c** | `|` |\n"
    "|  | d | e<br>f |\n"
    "\n"
    "```cpp\n"
    "int x = 1;\n"
    "~~~~ `x`\n"
    "```\n"
    "\n"
    "<details open>\n"
    "<summary>Sum *s*</summary>\n"
    "\n"
    "Body # not heading\n"
    "\n"
    "- [ ] in details\n"
    "</details>\n"
    "\n"
    "---\n";

// Every range of short blocks, a seeded sample of the long ones.
std::vector<std::pair<std::size_t, std::size_t>> ranges_of(std::size_t size, std::mt19937& rng) {
    std::vector<std::pair<std::size_t, std::size_t>> ranges;
    // At 48 bytes this is 48 * 49 / 2 = 1176 ranges, which is still cheap; the number grows with
    // the square of the size. A block without plain text, such as a rule, gives no ranges.
    if (size <= 48) {
        for (std::size_t s = 0; s < size; ++s) {
            for (std::size_t e = s + 1; e <= size; ++e) ranges.emplace_back(s, e);
        }
    } else {
        for (int i = 0; i < 600; ++i) {
            const std::size_t s = rng() % size;
            // The length is at least 1 and at most what is left, so the end never passes size.
            // Offsets are bytes, so a range may also cut through a character of several bytes.
            ranges.emplace_back(s, s + 1 + rng() % (size - s));
        }
        // The whole block is added by hand, as the random sample could miss it.
        ranges.emplace_back(0, size);
    }
    return ranges;
}

std::string read_fixture(const char* name) {
    const util::FileReadResult file =
        util::read_whole_file((std::filesystem::path(KORVANE_TEST_DATA) / "md" / name).string());
    // The macro must name the test data directory at build time. A failed read is reported here
    // with its message, since ASSERT is not possible in a function that returns a value.
    EXPECT_TRUE(file.ok()) << name << ": " << file.message;
    return file.bytes;
}

// Any range of any fixture block copies to Markdown that reads back with
// the same texts: nothing lost, nothing added, no escape left visible.
TEST(MdClipboardExport, EveryRangeReadsBackTheSameTexts) {
    const struct {
        const char* name;
        std::string text;
    } fixtures[] = {{"blocks", kRoundTripFixture}, {"mixed.md", read_fixture("mixed.md")}};
    // The fixed seed, used without a library distribution, gives the same ranges in each run, so a
    // failure can be repeated. The generator is shared by the blocks, so adding a long one changes
    // the ranges sampled after it.
    std::mt19937 rng(5);
    for (const auto& fixture : fixtures) {
        const MarkdownDocument doc = parse_document(fixture.text);
        // Without enough blocks the loops below would pass while checking almost nothing.
        ASSERT_GE(doc.blocks.size(), 8u) << fixture.name;
        for (std::size_t b = 0; b < doc.blocks.size(); ++b) {
            const Block& block = doc.blocks[b];
            // Flattened once per block, as the segments do not depend on the range.
            const std::vector<PlainSegment> segments = flatten_block_segments(block);
            for (const auto& [s, e] : ranges_of(block_plain_text(block).size(), rng)) {
                const std::string markdown = export_block_markdown(block, static_cast<int>(s), static_cast<int>(e));
                // Stops at the first mismatch, since one fault would fail in many overlapping
                // ranges. The message holds the block, the range and the copied text, which is
                // enough to turn it into a case for the table above.
                ASSERT_EQ(read_back_content(markdown), content_of(segments, s, e))
                    << fixture.name << " block " << b << " [" << s << ", " << e << "): " << quoted(markdown);
            }
        }
    }
}

}  // namespace
