/*
 * Checks how a block is flattened into a stream of text segments and into the plain text used for
 * selection. Blocks come from the parser or, where a case needs exact or unusual content, are
 * built by hand. Both results are compared for the same block because they must agree: joining the
 * texts of the selectable segments in order gives the plain text, while markers, task boxes and
 * other decoration appear in the stream but take up no plain text offsets.
 */
#include "ui2/md/block_segments.hpp"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "../support/md_dump.hpp"
#include "ui2/md/parser.hpp"

namespace {

using namespace ui2::md;
using ui2_test::quoted;

// One word per segment: its kind, its text, "->target" and the style; a
// "~" marks a segment outside the plain text.
std::string dump_segments(const Block& block) {
    // The table is indexed by the numeric value of the segment kind, so its order must follow the
    // enum; a kind added in the middle shifts the names behind it.
    static const char* const names[] = {"plain", "styled", "code",  "link",  "auto", "image", "br",   "heading",
                                        "marker", "box",   "quote", "details", "cell", "line", "rule", "sep"};
    std::string out;
    for (const PlainSegment& s : flatten_block_segments(block)) {
        if (!out.empty()) out += ' ';
        if (!s.selectable) out += '~';
        out += names[static_cast<int>(s.kind)];
        out += ui2_test::dump_style(s.style);
        // An empty text is left out of the dump, so an empty code line shows as a bare "line". The
        // segment itself is still listed.
        if (!s.text.empty()) out += quoted(s.text);
        if (s.target) out += "->" + *s.target;
    }
    return out;
}

Block only_block(const std::string& text) {
    MarkdownDocument doc = parse_document(text);
    // A wrong block count is reported without stopping, as a function that returns a value cannot
    // use ASSERT. The fallback below avoids calling front() on an empty vector.
    EXPECT_EQ(doc.blocks.size(), 1u) << quoted(text);
    return doc.blocks.empty() ? Block{ParagraphBlock{}} : doc.blocks.front();
}

// Skips the parser, so that the line ends in text reach the flattening exactly as written.
Block code(std::string text) { return Block{CodeBlock{"", std::move(text), CodeOrigin::Fenced}}; }

// Sets the start number directly, which allows -1 and INT32_MAX.
Block ordered_list(int32_t start, int items) {
    ListBlock list;
    list.ordered = true;
    list.start = start;
    for (int i = 0; i < items; ++i) list.items.push_back(ListItem{false, false, {Block{ParagraphBlock{{PlainText{"x"}}}}}});
    return Block{std::move(list)};
}

struct StreamCase {
    const char* name;
    Block block;
    std::string segments;
    std::string plain;
};

TEST(MdBlockSegments, FlattensEveryBlockKind) {
    // Separators depend on the container: items, the blocks inside an item, table rows and the
    // step from a summary to its body use one line feed, while blocks in a quote or in a details
    // body use two. They stay even next to nothing, so an empty summary still gives "\nb" and a
    // trailing rule leaves "S\na\n\n". CRLF, LF and CR in code all become one line feed, and a
    // final one opens an empty last line. Item numbers wrap from INT32_MAX to the smallest value
    // instead of overflowing.
    const StreamCase cases[] = {
        {"atx_heading", only_block("## Title *it*"), "~heading plain\"Title \" styled(italic)\"it\"", "Title it"},
        {"paragraph_without_runs", only_block("[a]: /u"), "", ""},
        {"rule", only_block("***"), "~rule", ""},
        {"hard_break", only_block("a\\\nb"), "plain\"a\" br\"\\n\" plain\"b\"", "a\nb"},
        {"runs", only_block("`c` [l](/u) <https://x.y> ![alt](i.png) **b**"),
         "code\"c\" plain\" \" link\"l\"->/u plain\" \" auto\"https://x.y\"->https://x.y plain\" \" "
         "image\"alt\"->i.png plain\" \" styled(bold)\"b\"",
         "c l https://x.y alt b"},
        {"code_lf", code("a\nb"), "line\"a\" br\"\\n\" line\"b\"", "a\nb"},
        {"code_crlf", code("a\r\nb"), "line\"a\" br\"\\n\" line\"b\"", "a\nb"},
        {"code_cr", code("a\rb"), "line\"a\" br\"\\n\" line\"b\"", "a\nb"},
        {"code_empty", code(""), "line", ""},
        {"code_final_line_end", code("a\n"), "line\"a\" br\"\\n\" line", "a\n"},
        {"ordered_from_9", ordered_list(9, 3),
         "~marker\"9. \" plain\"x\" sep\"\\n\" ~marker\"10. \" plain\"x\" sep\"\\n\" ~marker\"11. \" plain\"x\"",
         "x\nx\nx"},
        {"ordered_from_minus_1", ordered_list(-1, 2), "~marker\"-1. \" plain\"x\" sep\"\\n\" ~marker\"0. \" plain\"x\"",
         "x\nx"},
        {"ordered_wraps", ordered_list(INT32_MAX, 2),
         "~marker\"2147483647. \" plain\"x\" sep\"\\n\" ~marker\"-2147483648. \" plain\"x\"", "x\nx"},
        {"no_items", Block{ListBlock{}}, "", ""},
        {"bullets_of_any_marker", only_block("* a\n* b"),
         "~marker\"\xE2\x80\xA2 \" plain\"a\" sep\"\\n\" ~marker\"\xE2\x80\xA2 \" plain\"b\"", "a\nb"},
        {"plus_bullets", only_block("+ a"), "~marker\"\xE2\x80\xA2 \" plain\"a\"", "a"},
        {"task_items", only_block("- [x] done\n- [ ] open"),
         "~marker\"\xE2\x80\xA2 \" ~box\"\xE2\x98\x91 \" plain\"done\" sep\"\\n\" ~marker\"\xE2\x80\xA2 \" "
         "~box\"\xE2\x98\x90 \" plain\"open\"",
         "done\nopen"},
        {"item_with_two_paragraphs",
         Block{ListBlock{false, 1, {ListItem{false, false, {Block{ParagraphBlock{{PlainText{"a"}}}},
                                                            Block{ParagraphBlock{{PlainText{"b"}}}}}}}}},
         "~marker\"\xE2\x80\xA2 \" plain\"a\" sep\"\\n\" plain\"b\"", "a\nb"},
        {"nested_list", only_block("- a\n  - b\n  - c"),
         "~marker\"\xE2\x80\xA2 \" plain\"a\" sep\"\\n\" ~marker\"\xE2\x80\xA2 \" plain\"b\" sep\"\\n\" "
         "~marker\"\xE2\x80\xA2 \" plain\"c\"",
         "a\nb\nc"},
        {"quote_with_two_paragraphs", only_block("> a\n>\n> b"), "~quote plain\"a\" sep\"\\n\\n\" plain\"b\"",
         "a\n\nb"},
        {"details_summary_only", only_block("<details>\n<summary>S</summary>\n</details>"), "~details plain\"S\"",
         "S"},
        {"details_empty_summary", Block{DetailsBlock{{}, false, {Block{ParagraphBlock{{PlainText{"b"}}}}}}},
         "~details sep\"\\n\" plain\"b\"", "\nb"},
        {"details_two_children", Block{DetailsBlock{{PlainText{"S"}}, true, {Block{ParagraphBlock{{PlainText{"a"}}}},
                                                                             Block{RuleBlock{}}}}},
         "~details plain\"S\" sep\"\\n\" plain\"a\" sep\"\\n\\n\" ~rule", "S\na\n\n"},
        {"table", only_block("| a | b |\n|---|---|\n|  | d |\n| e | f |"),
         "plain\"a\" cell\" | \" plain\"b\" sep\"\\n\" cell\" | \" plain\"d\" sep\"\\n\" plain\"e\" cell\" | \" "
         "plain\"f\"",
         "a | b\n | d\ne | f"},
        {"row_without_cells", Block{TableBlock{{}, {}, {TableRow{}}}}, "sep\"\\n\"", "\n"},
        {"empty_runs_keep_their_segment", Block{ParagraphBlock{{PlainText{""}, LinkSpan{"", "/u", SpanStyle::None}}}},
         "plain link->/u", ""},
    };
    for (const StreamCase& c : cases) {
        // The stream is compared first because it shows which segment is wrong; the plain text
        // then confirms what a selection covers.
        EXPECT_EQ(dump_segments(c.block), c.segments) << c.name;
        EXPECT_EQ(block_plain_text(c.block), c.plain) << c.name;
    }
}

TEST(MdBlockSegments, ValuelessBlockThrows) {
    ParagraphBlock paragraph{{PlainText{"a"}}};
    InlineRun& run = paragraph.runs.front();
    // Refers to the run inside paragraph, so the damage done through it below is carried along
    // when the paragraph is copied into a block.
    struct Boom {
        // The conversion throws after emplace has destroyed the old value and before a new one
        // exists, which is the way to get a variant without a value.
        operator PlainText() const { throw 1; }
    };
    ASSERT_ANY_THROW(run.emplace<PlainText>(Boom{}));
    // Confirms the setup: if the variant had kept its old value, the check below would test an
    // ordinary paragraph.
    ASSERT_TRUE(run.valueless_by_exception());
    // Such a run must surface as an exception rather than be skipped, since a missing segment
    // would silently shift the text offsets behind it.
    EXPECT_THROW(flatten_block_segments(Block{paragraph}), std::bad_variant_access);
}

}  // namespace
