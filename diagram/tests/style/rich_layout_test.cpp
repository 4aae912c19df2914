/*
 * Checks the steps that turn parsed blocks into positioned lines: joining runs into styled text,
 * splitting lines into segments, breaking runs at a width limit, and stacking paragraphs, lists,
 * separators and tables. Small builders make the runs and blocks by hand, and only the last test
 * goes through the creole parser. Most expected text widths come from the same metrics the layout
 * is given, so they follow the installed font, while list, separator and table geometry is checked
 * against fixed numbers.
 */
#include "diagram/style/rich_layout.hpp"

#include "diagram/layout/text_metrics.hpp"
#include "diagram/style/creole.hpp"

#include <gtest/gtest.h>

#include <string>
#include <vector>

using ui2::text::FontSlant;
using ui2::text::FontWeight;

namespace {

using namespace diagram;

RichSpan run(std::string text) {
    RichSpan s;
    s.text = std::move(text);
    return s;
}

RichSpan bold(std::string text) {
    RichSpan s = run(std::move(text));
    s.face = TextFace::Bold;
    return s;
}

// An icon takes its width from its size, which gives a test an exact width that no font can
// change.
RichSpan icon_run(int size) {
    RichSpan s = run(kRichPlaceholder);
    s.icon = "openiconic-star";
    s.size = size;
    return s;
}

RichBlock paragraph(std::vector<RichSpan> spans) {
    RichBlock b;
    b.spans = std::move(spans);
    return b;
}

RichTextLayoutOptions options(int size = 12) {
    RichTextLayoutOptions o;
    o.font_size = size;
    return o;
}

// The regular ui font, used to work out expected widths. Bold or monospace text needs metrics of
// its own, because its characters may differ in width.
const layout::ITextMetrics& base(int size = 12) { return layout::cached_thread_metrics(ui2::text::FontRole::ui, {}, size); }

// Puts a bar after each run, so a result shows run boundaries as well as line breaks: "alpha
// |beta|" is one line of two runs. A line without runs becomes an empty string.
std::vector<std::string> line_texts(const WrappedLines& lines) {
    std::vector<std::string> out;
    for (const auto& line : lines) {
        std::string text;
        for (const auto& r : line) text += r.text + "|";
        out.push_back(text);
    }
    return out;
}

TEST(StyledLineText, SpansForStyledRunsOnly) {
    RichSpan mono_a = run("a");
    mono_a.monospace = true;
    RichSpan mono_c = run("c");
    mono_c.monospace = true;
    mono_c.color = glm::vec4(1, 0, 0, 1);
    // Only "a" and "c" get spans, at 0 to 1 and 2 to 3. The unstyled "b" still moves the offset
    // on, while the empty bold run adds neither text nor a span.
    std::vector<RichSpan> runs{mono_a, run("b"), bold(""), mono_c};
    StyledLineText t = build_styled_line_text(runs.data(), runs.size());
    EXPECT_EQ(t.text, "abc");
    ASSERT_EQ(t.spans.size(), 2u);
    EXPECT_EQ(t.spans[0].start, 0);
    EXPECT_EQ(t.spans[0].end, 1);
    EXPECT_EQ(t.spans[1].start, 2);
    EXPECT_EQ(t.spans[1].end, 3);
    // These are indices into spans, not text offsets: both spans are monospace, so the list is 0
    // and 1.
    EXPECT_EQ(t.monospace_spans, (std::vector<std::uint64_t>{0, 1}));

    std::vector<RichSpan> two{run("ab"), bold("cd")};
    t = build_styled_line_text(two.data(), two.size());
    ASSERT_EQ(t.spans.size(), 1u);
    EXPECT_EQ(t.spans[0].start, 2);
    EXPECT_EQ(t.spans[0].end, 4);
    EXPECT_TRUE(t.monospace_spans.empty());
}

TEST(LineContent, SegmentsWhenARunHasMediaOrLink) {
    const auto o = options();
    std::vector<RichSpan> runs{run("see "), icon_run(12)};
    // A single icon switches the whole line to segments, so even the ordinary "see " gets one with
    // its own width.
    RichTextLineContent c = build_line_content(runs.data(), runs.size(), o);
    EXPECT_TRUE(c.styled.text.empty());
    ASSERT_EQ(c.segments.size(), 2u);
    EXPECT_EQ(c.segments[0].styled.text, "see ");
    EXPECT_FLOAT_EQ(c.segments[0].width, layout::text_width(base(), "see "));
    EXPECT_FLOAT_EQ(c.segments[1].width, 12.0f);
    RichSpan linked = run("here");
    linked.link = "https://example.org";
    c = build_line_content(&linked, 1, o);
    EXPECT_EQ(c.segments.size(), 1u);
    // A count of 1 leaves the icon out, and the same text goes back to the styled form.
    c = build_line_content(runs.data(), 1, o);
    EXPECT_TRUE(c.segments.empty());
    EXPECT_EQ(c.styled.text, "see ");
}

TEST(BreakRuns, FillsAgainstTheLimitAndTrimsBlanks) {
    const auto o = options();
    const float a = layout::text_width(base(), "alpha");
    const float blank = layout::text_width(base(), " ");
    // Measured in bold, since each run is measured in its own face and the sum must match the
    // limit exactly.
    const float b =
        layout::text_width(layout::cached_thread_metrics(
                               ui2::text::FontRole::ui, ui2::text::FaceStyle{FontWeight::Bold, FontSlant::Upright}, 12),
                           "beta");
    std::vector<RichSpan> runs{run("alpha "), bold("beta")};
    // The limit is inclusive: text exactly as wide as the limit stays on one line, and 0.01 less
    // moves "beta" down. The blank before the break is then dropped, so the first line is "alpha"
    // without it.
    EXPECT_EQ(line_texts(break_runs_into_lines(runs.data(), runs.size(), o, a + blank + b)),
              (std::vector<std::string>{"alpha |beta|"}));
    EXPECT_EQ(line_texts(break_runs_into_lines(runs.data(), runs.size(), o, a + blank + b - 0.01f)),
              (std::vector<std::string>{"alpha|", "beta|"}));
    // Blanks that open the block stay; blanks never start a continuation line.
    std::vector<RichSpan> lead{run("  a  "), bold("b")};
    EXPECT_EQ(line_texts(break_runs_into_lines(lead.data(), lead.size(), o, layout::text_width(base(), "  a"))),
              (std::vector<std::string>{"  a|", "b|"}));
    std::vector<RichSpan> blanks{run("  "), bold(" ")};
    // With nothing but blanks, the two that open the block stay and the bold one after them is
    // dropped.
    EXPECT_EQ(line_texts(break_runs_into_lines(blanks.data(), blanks.size(), o, 1000.0f)),
              (std::vector<std::string>{"  |"}));
    // No runs still give one empty line rather than none, so a blank paragraph keeps its place. A
    // null pointer is fine when the count is 0.
    EXPECT_EQ(line_texts(break_runs_into_lines(nullptr, 0, o, 10.0f)), (std::vector<std::string>{""}));
}

TEST(BreakRuns, SplitsLongWordsAtCharacterBoundaries) {
    RichTextLayoutOptions o = options();
    RichSpan mono = run("aaaaaaaaaa");
    mono.monospace = true;
    const float one = layout::text_width(layout::cached_thread_metrics(ui2::text::FontRole::monospace, {}, 12), "a");
    std::vector<RichSpan> runs{mono, bold("")};
    // Three characters fit into 3.5 widths, so ten are cut into 3, 3, 3 and 1. The empty bold run
    // leaves no trace in the lines.
    EXPECT_EQ(line_texts(break_runs_into_lines(runs.data(), runs.size(), o, one * 3.5f)),
              (std::vector<std::string>{"aaa|", "aaa|", "aaa|", "a|"}));
    // A character wider than the limit still gets a line of its own.
    RichSpan wide = run("\xC3\xA9\xC3\xA9");
    std::vector<RichSpan> accents{wide, bold("")};
    const WrappedLines lines = break_runs_into_lines(accents.data(), accents.size(), o, 1.0f);
    EXPECT_EQ(line_texts(lines), (std::vector<std::string>{"\xC3\xA9|", "\xC3\xA9|"}));
}

TEST(BreakRuns, WordsAfterACutWordFillItsLastLine) {
    RichTextLayoutOptions o = options();
    const float one = layout::text_width(layout::cached_thread_metrics(ui2::text::FontRole::monospace, {}, 12), "a");
    // 33 characters at a limit of 10.5 give three full lines of ten and a rest of "abc". The word
    // starts on a new line although "B" leaves room beside it.
    const std::string word = "abcdefghijabcdefghijabcdefghijabc";
    const struct {
        std::string tail;
        std::vector<std::string> lines;
    } cases[] = {
        {" z", {"B|", "abcdefghij|", "abcdefghij|", "abcdefghij|", "abc z|"}},
        {" zzzzzzz", {"B|", "abcdefghij|", "abcdefghij|", "abcdefghij|", "abc|", "zzzzzzz|"}},
        {"", {"B|", "abcdefghij|", "abcdefghij|", "abcdefghij|", "abc|"}},
    };
    for (const auto& c : cases) {
        RichSpan mono = run(" " + word + c.tail);
        mono.monospace = true;
        std::vector<RichSpan> runs{bold("B"), mono};
        EXPECT_EQ(line_texts(break_runs_into_lines(runs.data(), runs.size(), o, one * 10.5f)), c.lines) << c.tail;
    }
}

TEST(RichLayout, PlainLabelsAreMeasuredAsPlainText) {
    const auto o = options(14);
    // No blocks at all count as plain and still take the height of one empty line.
    RichTextLayout empty = compute_rich_text_layout({}, o, 0.0f);
    EXPECT_TRUE(empty.is_plain);
    EXPECT_TRUE(empty.plain_text.empty());
    EXPECT_FLOAT_EQ(empty.height, layout::measure_lines(base(14), "", 0.0f).height);

    RichTextLayout plain = compute_rich_text_layout({paragraph({run("a")}), paragraph({run("b")})}, o, 0.0f);
    EXPECT_TRUE(plain.is_plain);
    // Unstyled paragraphs are joined with a line break, and lines stays empty, so a caller has to
    // check is_plain before it reads lines.
    EXPECT_EQ(plain.plain_text, "a\nb");
    EXPECT_TRUE(plain.lines.empty());
}

TEST(RichLayout, LinesStackWithSpacing) {
    RichTextLayoutOptions o = options(12);
    o.line_spacing = 3.0f;
    const layout::MeasuredText& m = base(12).measure("", 0, 0.0f);
    // The advance is the step from one line to the next; the line height is what the last line
    // adds to the total.
    const float A = m.line_box.line_advance, B = m.line_box.line_height;

    RichTextLayout one = compute_rich_text_layout({paragraph({bold("a")})}, o, 0.0f);
    ASSERT_FALSE(one.is_plain);
    ASSERT_EQ(one.lines.size(), 1u);
    EXPECT_EQ(one.lines[0].y, 0.0f);
    const layout::MeasuredText& bm =
        layout::cached_thread_metrics(ui2::text::FontRole::ui,
                                      ui2::text::FaceStyle{FontWeight::Bold, FontSlant::Upright}, 12)
            .measure("", 0, 0.0f);
    EXPECT_FLOAT_EQ(one.height, bm.line_box.line_height);

    RichTextLayout two = compute_rich_text_layout({paragraph({run("x"), bold("y")}), paragraph({run("z")})}, o, 0.0f);
    ASSERT_EQ(two.lines.size(), 2u);
    // The first line mixes regular and bold, so the larger of the two advances counts. The spacing
    // of 3 comes between lines only and is not added below the last.
    EXPECT_FLOAT_EQ(two.lines[1].y, std::max(A, bm.line_box.line_advance) + 3.0f);
    EXPECT_FLOAT_EQ(two.height, two.lines[1].y + B);
}

TEST(RichLayout, ListMarkersAndSeparators) {
    const auto o = options(12);
    RichBlock numbered = paragraph({run("item")});
    numbered.kind = RichBlockKind::Numbered;
    numbered.level = 1;
    numbered.number = 7;
    RichTextLayout l = compute_rich_text_layout({numbered}, o, 0.0f);
    ASSERT_EQ(l.lines.size(), 1u);
    EXPECT_EQ(l.lines[0].marker_text, "7.");
    EXPECT_EQ(l.lines[0].marker_kind, ListMarkerKind::Number);
    EXPECT_EQ(l.lines[0].marker_x, 0.0f);
    // The indent includes the blank after the dot, although marker_text does not.
    EXPECT_FLOAT_EQ(l.lines[0].indent, layout::text_width(base(), "7. "));

    numbered.level = 3;
    numbered.number = 10;
    l = compute_rich_text_layout({numbered}, o, 0.0f);
    // Each outer level adds the width of "1. " whatever the numbers are, so level 3 starts two
    // such steps in. Only the item's own marker, here "10. ", is measured as written.
    EXPECT_FLOAT_EQ(l.lines[0].marker_x, 2.0f * layout::text_width(base(), "1. "));
    EXPECT_FLOAT_EQ(l.lines[0].indent, l.lines[0].marker_x + layout::text_width(base(), "10. "));

    struct Bullet {
        int level;
        ListMarkerKind kind;
        float indent, marker_x, size;
    } bullets[] = {{1, ListMarkerKind::Disc, 12.0f, 5.5f, 5.0f}, {2, ListMarkerKind::Square, 16.0f, 10.75f, 3.5f}};
    for (const Bullet& b : bullets) {
        RichBlock item = paragraph({run("x")});
        item.kind = RichBlockKind::Bullet;
        item.level = b.level;
        l = compute_rich_text_layout({item}, o, 0.0f);
        EXPECT_EQ(l.lines[0].marker_kind, b.kind);
        EXPECT_NEAR(l.lines[0].indent, b.indent, 1e-4f);
        EXPECT_NEAR(l.lines[0].marker_x, b.marker_x, 1e-4f);
        EXPECT_NEAR(l.lines[0].marker_size, b.size, 1e-4f);
    }

    // A wrapped list item keeps its marker on the first line only.
    RichBlock long_item = paragraph({run("one two three four five six")});
    long_item.kind = RichBlockKind::Bullet;
    long_item.level = 1;
    // The limit leaves just the width of "one two" beside the 12 pixel indent. Continuation lines
    // keep that indent, so their text lines up with the first line.
    l = compute_rich_text_layout({long_item}, o, 12.0f + layout::text_width(base(), "one two"));
    ASSERT_GE(l.lines.size(), 3u);
    EXPECT_EQ(l.lines[1].marker_kind, ListMarkerKind::None);
    for (const auto& line : l.lines) EXPECT_EQ(line.indent, 12.0f);

    RichBlock rule;
    rule.kind = RichBlockKind::Separator;
    rule.separator = SeparatorStyle::Dotted;
    l = compute_rich_text_layout({rule}, o, 0.0f);
    ASSERT_EQ(l.lines.size(), 1u);
    EXPECT_EQ(l.lines[0].kind, RichTextLineKind::Separator);
    // A bare rule adds height but no width to the layout. With a title, the line is as wide as the
    // text plus 24.
    EXPECT_EQ(l.lines[0].width, 0.0f);
    EXPECT_NEAR(l.lines[0].advance, 10.0f, 1e-4f);
    EXPECT_NEAR(l.height, 10.0f, 1e-4f);
    rule.spans = {run("Title")};
    l = compute_rich_text_layout({rule}, o, 0.0f);
    EXPECT_FLOAT_EQ(l.lines[0].width, 24.0f + layout::text_width(base(), "Title"));
}

TEST(RichLayout, BaseFaceMergesIntoSpans) {
    RichTextLayoutOptions o = options(12);
    o.face = TextFace::Italic;
    // The base face adds to a run's own: bold on an italic base becomes bold italic, and a run
    // without a face takes the italic.
    RichTextLayout l = compute_rich_text_layout({paragraph({bold("b"), run("r")})}, o, 0.0f);
    ASSERT_FALSE(l.is_plain);
    ASSERT_EQ(l.lines[0].runs.size(), 2u);
    EXPECT_EQ(l.lines[0].runs[0].face, TextFace::BoldItalic);
    EXPECT_EQ(l.lines[0].runs[1].face, TextFace::Italic);
    o.face = TextFace::Regular;
    l = compute_rich_text_layout({paragraph({bold("b"), run("r")})}, o, 0.0f);
    // A regular base leaves the face unset instead of storing Regular, so such a run still counts
    // as unstyled.
    EXPECT_FALSE(l.lines[0].runs[1].face.has_value());
}

TEST(RichLayout, TablesSizeColumnsByTheirWidestCell) {
    const auto o = options(10);
    auto row = [](std::vector<int> widths) {
        RichBlock b;
        b.kind = RichBlockKind::TableRow;
        for (int w : widths) {
            RichTableCell cell;
            cell.spans = {icon_run(w)};
            b.cells.push_back(cell);
        }
        return b;
    };
    RichBlock short_row = row({30});
    short_row.cells[0].background = glm::vec4(1, 0, 0, 1);
    // The columns are 30 and 50 wide, the larger of 10 and 30 and the only cell of the second.
    // Each adds 5.2, so the second starts at 30 + 5.2 = 35.2 and the row is 80 + 10.4 = 90.4 wide.
    RichTextLayout l = compute_rich_text_layout({row({10, 50}), short_row, paragraph({bold("after")})}, o, 5.0f);
    ASSERT_GE(l.lines.size(), 3u);  // the paragraph wraps at 5 pixels
    for (int i = 0; i < 2; ++i) {
        const RichTextLine& r = l.lines[i];
        EXPECT_EQ(r.kind, RichTextLineKind::TableRow);
        // The row with one cell is filled up to the column count, and the added cell has neither
        // runs nor a background.
        ASSERT_EQ(r.cells.size(), 2u);
        EXPECT_NEAR(r.width, 90.4f, 1e-3f);
        EXPECT_NEAR(r.cells[1].x, 35.2f, 1e-3f);
        EXPECT_NEAR(r.indent, 2.6f, 1e-4f);
    }
    EXPECT_FALSE(l.lines[0].is_last_row);
    EXPECT_TRUE(l.lines[1].is_last_row);
    EXPECT_TRUE(l.lines[1].cells[0].background.has_value());
    EXPECT_FALSE(l.lines[1].cells[1].background.has_value());
    EXPECT_TRUE(l.lines[1].cells[1].runs.empty());
    EXPECT_GT(l.lines[2].y, l.lines[1].y);
    EXPECT_NEAR(l.width, 90.4f, 1e-3f);  // never narrowed by the wrap width
}

TEST(RichLayout, CreoleLabelEndToEnd) {
    const RichText parsed = parse_creole("**Title**\n* one\n* two\n----\n|= a |= b |\n| c | d |", 12);
    RichTextLayout l = compute_rich_text_layout(parsed, options(12), 0.0f);
    ASSERT_FALSE(l.is_plain);
    EXPECT_GE(l.lines.size(), 5u);
    // Starts below zero because the first line has y 0 and the check is strict.
    float last_y = -1.0f;
    for (const auto& line : l.lines) {
        EXPECT_GT(line.y, last_y);
        last_y = line.y;
    }
    EXPECT_GT(l.height, last_y);
}

}  // namespace
