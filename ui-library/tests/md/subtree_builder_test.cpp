/*
 * Turns markdown into element trees and checks what comes out: run styles, wrapped words,
 * paragraphs, code cards, image cells and whole documents. A block is parsed or put together by
 * hand, built below the fixture's root, and then read back through its labels and traits. The rule
 * behind many of the tests is that the selectable labels, joined in order, equal the block's plain
 * text, since selection and copying work by byte offsets into that text. Hooks are fixture state
 * read during a build, so a test sets them before it builds.
 */
#include "ui2/md/subtree_builder.hpp"

#include <gtest/gtest.h>

#include <filesystem>
#include <optional>
#include <string>
#include <vector>

#include "md_build_fixture.hpp"
#include "ui2/core/component_registry.hpp"
#include "ui2/elements/selectable_text.hpp"
#include "ui2/input/text_selection.hpp"
#include "ui2/layout/image_config.hpp"
#include "ui2/md/block_segments.hpp"
#include "ui2/md/clipboard_export.hpp"
#include "util/read_whole_file.hpp"

namespace {

using namespace ui2::md;
using ui2::ElementId;
using ui2::Size;

ui2::FontHandle font(uint32_t n) { return ui2::FontHandle{n, 1}; }

// ---------------------------------------------------------------- run styles

TEST(RunStyleTest, SpansOfStyledRuns) {
    PreviewTheme theme;
    theme.code_font = font(7);
    // What the span must carry for one kind and set of bits. An empty optional means the span
    // leaves that property unset, so it differs from a value that happens to equal the label's
    // own.
    struct Case {
        const char* name;
        RunKind kind;
        SpanStyle bits;
        std::optional<ui2::text::FontStyle> face;
        std::optional<glm::vec4> color;
        std::optional<glm::vec4> background;
        bool underline;
        bool strike;
        std::optional<int32_t> size;
        int32_t baseline;
        bool mono;
    };
    using FS = ui2::text::FontStyle;
    // Sizes are worked from the base of 20 used below. Subscript and superscript together shrink
    // once, 20 * 0.75 = 15, not twice, and the downward shift wins. The offset of 5 also holds for
    // small subscript text, so it follows the base size and not the shrunk one.
    const Case cases[] = {
        {"bold italic", RunKind::Styled, SpanStyle::Bold | SpanStyle::Italic, FS::BoldItalic, {}, {}, false, false, {}, 0, false},
        {"struck code keeps the strike, code colour", RunKind::Code, SpanStyle::Strike, {}, theme.code_text_color,
         theme.inline_code_background, false, true, {}, 0, true},
        {"struck link is link coloured", RunKind::Link, SpanStyle::Strike, {}, theme.link_color, {}, true, true, {}, 0,
         false},
        {"auto link", RunKind::AutoLink, SpanStyle::None, {}, theme.link_color, {}, true, false, {}, 0, false},
        {"kbd replaces the mark", RunKind::Styled, SpanStyle::Mark | SpanStyle::Kbd, {}, {},
         theme.inline_code_background, false, false, {}, 0, true},
        {"mark", RunKind::Styled, SpanStyle::Mark, {}, {}, theme.mark_background, false, false, {}, 0, false},
        {"sub and sup shift down", RunKind::Styled, SpanStyle::Subscript | SpanStyle::Superscript, {}, {}, {}, false,
         false, 15, 5, false},
        {"superscript", RunKind::Styled, SpanStyle::Superscript, {}, {}, {}, false, false, 15, -5, false},
        {"small big", RunKind::Styled, SpanStyle::Small | SpanStyle::Big, {}, {}, {}, false, false, 21, 0, false},
        {"small sub", RunKind::Styled, SpanStyle::Small | SpanStyle::Subscript, {}, {}, {}, false, false, 13, 5, false},
        {"image alt", RunKind::Image, SpanStyle::Bold, FS::Italic, theme.image_alt_color, {}, false, false, {}, 0, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // The arguments after the style bits are the run's start, its end and the base size in
        // pixels. Start and end have to come back unchanged in the span.
        const std::optional<ui2::text::RichTextSpan> span = make_run_span(theme, c.kind, c.bits, 2, 5, 20);
        ASSERT_TRUE(span);
        EXPECT_EQ(span->start, 2);
        EXPECT_EQ(span->end, 5);
        EXPECT_EQ(span->font_style, c.face);
        EXPECT_EQ(span->color, c.color);
        EXPECT_EQ(span->background, c.background);
        EXPECT_EQ(span->underline, c.underline);
        EXPECT_EQ(span->strikethrough, c.strike);
        EXPECT_EQ(span->size_px, c.size);
        EXPECT_EQ(span->baseline_offset, c.baseline);
        EXPECT_EQ(span->font.has_value(), c.mono);
    }
    // These runs need no span at all, and the result is an empty optional. A plain run gets none
    // even with the bold bit set, and centring is a matter for the label or row, not for a range
    // of its text.
    EXPECT_FALSE(make_run_span(theme, RunKind::Plain, SpanStyle::Bold, 0, 1, 14));
    EXPECT_FALSE(make_run_span(theme, RunKind::Styled, SpanStyle::Center, 0, 1, 14));
    EXPECT_FALSE(make_run_span(theme, RunKind::LineBreak, SpanStyle::None, 0, 1, 14));
}

// The monospace font is looked up in steps: without a code font there is no override, bold text
// uses the bold code font once it is set and the regular one until then, and italic alone stays on
// the regular one. Bold italic counts as bold here.
TEST(RunStyleTest, MonospaceFontFollowsTheFace) {
    PreviewTheme theme;
    EXPECT_FALSE(make_run_span(theme, RunKind::Code, SpanStyle::None, 0, 1, 14)->font) << "no code font, no override";
    theme.code_font = font(7);
    EXPECT_EQ(make_run_span(theme, RunKind::Code, SpanStyle::Bold, 0, 1, 14)->font, font(7));
    theme.code_bold_font = font(8);
    EXPECT_EQ(make_run_span(theme, RunKind::Code, SpanStyle::Bold, 0, 1, 14)->font, font(8));
    EXPECT_EQ(make_run_span(theme, RunKind::Code, SpanStyle::Bold | SpanStyle::Italic, 0, 1, 14)->font, font(8));
    EXPECT_EQ(make_run_span(theme, RunKind::Code, SpanStyle::Italic, 0, 1, 14)->font, font(7));
    EXPECT_EQ(make_run_span(theme, RunKind::Styled, SpanStyle::Samp, 0, 1, 14)->font, font(7));
}

TEST(RunStyleTest, ScaledSizesNeverGoBelowOnePixel) {
    const PreviewTheme theme;
    // The base is 1 px and both bits shrink it, yet the size must still be 1, since a size of 0
    // would leave nothing to draw.
    EXPECT_EQ(make_run_span(theme, RunKind::Styled, SpanStyle::Small | SpanStyle::Subscript, 0, 1, 1)->size_px, 1);
    // The factors multiply: small and big together give 1.0625, and the subscript's 0.75 brings
    // that to 0.796875. The same 1.0625 turns 20 px into 21.25, hence the 21 in the table of
    // spans.
    EXPECT_FLOAT_EQ(resolve_run_style(theme, RunKind::Styled, SpanStyle::Small | SpanStyle::Big | SpanStyle::Subscript)
                        .scale,
                    0.79687506f);
}

// A piece ends after the run of spaces that follows a word, so the pieces joined together give
// back the text byte for byte. Offsets summed over word labels rely on that. Leading spaces form a
// piece of their own, and empty text gives no pieces.
TEST(SplitWrapWordsTest, EveryPieceKeepsItsBlanks) {
    const struct {
        const char* text;
        std::vector<std::string_view> pieces;
    } cases[] = {
        {"ab  cd", {"ab  ", "cd"}},
        {"  cd", {"  ", "cd"}},
        {"ab ", {"ab "}},
        {"", {}},
        {"a\tb", {"a\tb"}},  // only the space is a blank
        {"a b c", {"a ", "b ", "c"}},
    };
    for (const auto& c : cases) EXPECT_EQ(split_wrap_words(c.text), c.pieces) << '"' << c.text << '"';
}

// ---------------------------------------------------------------- segment cursor

using SegmentCursorDeathTest = ::testing::Test;

// Each takes from a fresh cursor over the stream of one plain run "a".
void take_wrong_kind(const std::vector<PlainSegment>& stream) {
    SegmentCursor cursor{stream.data(), stream.size(), 0};
    cursor.take(SegmentKind::LinkSpan);
}
// The first take uses up the only segment. The second asks for the right kind but has nothing left
// to read, which must abort instead of reading past the array.
void take_past_the_end(const std::vector<PlainSegment>& stream) {
    SegmentCursor cursor{stream.data(), stream.size(), 0};
    cursor.take(SegmentKind::PlainText);
    cursor.take(SegmentKind::PlainText);
}
// Nothing has been taken, so one segment is left over. A builder that skips content would end in
// this state.
void leave_a_segment(const std::vector<PlainSegment>& stream) {
    const SegmentCursor cursor{stream.data(), stream.size(), 0};
    cursor.expect_consumed();
}

// The cursor does not recover from a mismatch, because a builder out of step would give its labels
// the wrong offsets. The numbers in the patterns are the values of the segment kinds, 0 for plain
// text and 3 for a link, so reordering that enum changes the expected messages. The (.|\n)* lets
// other output stand between the detail and the assertion line.
TEST_F(SegmentCursorDeathTest, DisagreementWithTheStreamAborts) {
    const std::vector<PlainSegment> stream = flatten_block_segments(Block{ParagraphBlock{{PlainText{"a"}}}});
    EXPECT_DEATH(take_wrong_kind(stream),
                 "segment kind mismatch at 0 \\(got 0, expected 3\\)(.|\n)*\\[ASSERT\\] md builder desynced from "
                 "flatten_block_segments");
    EXPECT_DEATH(take_past_the_end(stream),
                 "segment stream exhausted \\(expected kind 0\\)(.|\n)*md builder desynced from flatten_block_segments");
    EXPECT_DEATH(leave_a_segment(stream),
                 "segment stream not fully consumed(.|\n)*md builder desynced from flatten_block_segments");
    // The counterpart to the three deaths: taking the one segment with its own kind and then
    // checking the end passes quietly.
    SegmentCursor cursor{stream.data(), stream.size(), 0};
    EXPECT_EQ(cursor.take(SegmentKind::PlainText).text, "a");
    cursor.expect_consumed();
}

// ---------------------------------------------------------------- inline content

class InlineBuildTest : public ui2_test::MdBuildFixture {};

TEST_F(InlineBuildTest, PlainParagraphIsOneSelectableLabelWithSpans) {
    // Without a link or an image the whole paragraph fits in one label. Offsets count the shown
    // text and not the markdown: in "a b c" the bold b is 2 to 3 and the code c is 4 to 5.
    const ElementId block = build("a **b** `c`");
    const std::vector<ElementId> labels = labels_below(block);
    ASSERT_EQ(labels.size(), 1u);
    const ui2::LabelTrait& l = label(labels[0]);
    EXPECT_EQ(l.text, "a b c");
    EXPECT_TRUE(l.selectable);
    EXPECT_EQ(l.style.size, 14);
    EXPECT_EQ(l.style.color, theme.text_color);
    EXPECT_EQ(el(labels[0]).width, Size::fill(1.0f));
    ASSERT_EQ(l.rich_spans.size(), 2u);
    EXPECT_EQ(l.rich_spans[0].start, 2);
    EXPECT_EQ(l.rich_spans[0].end, 3);
    EXPECT_EQ(l.rich_spans[1].start, 4);
    EXPECT_EQ(l.rich_spans[1].end, 5);
    // Text without styling gets no spans at all, not one span over the whole label.
    EXPECT_TRUE(label(labels_below(build("plain"))[0]).rich_spans.empty());
}

TEST_F(InlineBuildTest, HeadingIsBoldAtItsSize) {
    const ElementId block = build("## Title");
    const ui2::LabelTrait& l = label(labels_below(block)[0]);
    EXPECT_EQ(l.text, "Title");
    EXPECT_EQ(l.style.face, ui2::TextFace::Bold);
    // Level 2 at the base of 14 px: 14 * 1.55 = 21.7, rounded to 22.
    EXPECT_EQ(l.style.size, 22);
    EXPECT_EQ(l.style.color, theme.heading_color);
}

// The centre bit can be set on several kinds of run, but only a styled text run acts on it. Code
// keeps the start alignment in its label, and a link keeps its row uncentred.
TEST_F(InlineBuildTest, OnlyStyledTextCentres) {
    const Block centred{ParagraphBlock{{StyledText{"a", SpanStyle::Center}}}};
    const Block code{ParagraphBlock{{CodeSpan{"a", SpanStyle::Center}}}};
    const Block link{ParagraphBlock{{LinkSpan{"a", "u", SpanStyle::Center}}}};
    // The auto link forces the paragraph into a flow of rows, so the centring asked for by the
    // styled run has to show up on the row instead of on a single label.
    const Block centred_flow{ParagraphBlock{{StyledText{"a", SpanStyle::Center}, AutoLink{"u"}}}};
    EXPECT_EQ(label(labels_below(build(centred))[0]).h_align, ui2::TextAlign::Centre);
    EXPECT_EQ(label(labels_below(build(code))[0]).h_align, ui2::TextAlign::Start);
    // Flows align their rows.
    const ElementId link_block = build(link);
    // The path down is block, then the flow's vertical column, then its first row.
    const ElementId link_row = children(children(link_block)[0])[0];
    EXPECT_EQ(el(link_row).container_extra, 0);
    const ElementId centred_block = build(centred_flow);
    EXPECT_EQ(el(children(children(centred_block)[0])[0]).container_extra, 1);
}

TEST_F(InlineBuildTest, LinkParagraphIsAFlowOfWordLabels) {
    std::vector<std::string> clicked;
    hooks.on_link_click = [&](const std::string& url) { clicked.push_back(url); };
    // One link is enough to switch the paragraph from a single label to a flow: a vertical column
    // of wrapping rows, with one label for each word so that a long link can break across lines.
    const ElementId block = build("[two words](javascript:alert%281%29)");
    const std::vector<ElementId> flow = children(block);
    ASSERT_EQ(flow.size(), 1u);
    EXPECT_EQ(el(flow[0]).direction, ui2::LayoutDirection::Vertical);
    const std::vector<ElementId> rows = children(flow[0]);
    ASSERT_EQ(rows.size(), 1u);
    EXPECT_TRUE(el(rows[0]).wrap);
    // A row opens with a label of a single space that has no width and is not selectable, so the
    // real words start at index 1 and the extra space never reaches copied text.
    EXPECT_EQ(texts(rows[0]), (std::vector<std::string>{" ", "two ", "words"}));
    const std::vector<ElementId> words = children(rows[0]);
    EXPECT_FALSE(label(words[0]).selectable);
    EXPECT_EQ(el(words[0]).width, Size::fixed(0.0f));
    EXPECT_TRUE(label(words[1]).selectable);
    EXPECT_EQ(label(words[1]).style.color, theme.link_color);
    ASSERT_EQ(label(words[1]).rich_spans.size(), 1u);
    EXPECT_TRUE(label(words[1]).rich_spans[0].underline);
    // The target reaches the hook as written; the hook's owner vets it.
    press(words[2]);
    EXPECT_EQ(clicked, (std::vector<std::string>{"javascript:alert%281%29"}));
}

TEST_F(InlineBuildTest, LinksWithoutTheHookAreNotClickable) {
    const ElementId block = build("<http://x.test>");
    const ElementId word = label_with(block, "http://x.test");
    ASSERT_NE(word, 0u);
    // The click handler is left off altogether, not set to one that does nothing, so the word does
    // not act as a link when nobody listens.
    EXPECT_FALSE(label(word).on_click);
}

// The link has no text and so no label, but it still has an entry in the segment stream. The
// builder has to take that entry, or the cursor would be out of step for what follows. The link
// also still makes the paragraph a flow, which the leading space label shows.
TEST_F(InlineBuildTest, EmptyLinkBuildsNoLabelButTakesItsSegment) {
    const Block block{ParagraphBlock{{PlainText{"a "}, LinkSpan{"", "u", SpanStyle::None}}}};
    EXPECT_EQ(texts(build(block)), (std::vector<std::string>{" ", "a "}));
}

// A break is a label of its own between two rows, holding a newline at zero width. It takes no
// room in the layout but keeps the newline in the selectable text, so the joined labels still
// match the plain text. Two breaks in a row leave an empty row between them, which has only its
// leading space label.
TEST_F(InlineBuildTest, LineBreaksInAFlowStartRowsAndKeepTheirText) {
    const Block block{ParagraphBlock{{AutoLink{"u"}, LineBreak{}, LineBreak{}, PlainText{"b"}}}};
    const ElementId id = build(block);
    const std::vector<ElementId> parts = children(children(id)[0]);
    // row, break, empty row, break, row
    ASSERT_EQ(parts.size(), 5u);
    EXPECT_EQ(label(parts[1]).text, "\n");
    EXPECT_EQ(el(parts[1]).width, Size::fixed(0.0f));
    EXPECT_EQ(texts(parts[2]), (std::vector<std::string>{" "}));
    EXPECT_EQ(selectable_text(id), block_plain_text(block));
}

TEST_F(InlineBuildTest, RuleAndQuote) {
    const ElementId rule = build("---");
    const ElementId line = children(rule)[0];
    // The rule is a child panel one pixel high, filled with the rule colour; it needs no text.
    EXPECT_EQ(el(line).height, Size::fixed(1.0f));
    EXPECT_EQ(el(line).panel_color, theme.rule_color);

    const ElementId quote = build("> # H\n>\n> text");
    const ElementId box = children(quote)[0];
    EXPECT_EQ(el(box).border_sides, 8);
    EXPECT_FLOAT_EQ(el(box).border_width, 3.0f);
    EXPECT_EQ(el(box).border_color, theme.quote_bar_color);
    EXPECT_FLOAT_EQ(el(box).padding.x, 11.0f);
    // The quote mutes its body text, but a heading inside keeps its own colour and bold face.
    EXPECT_EQ(label(label_with(box, "H")).style.color, theme.heading_color);
    EXPECT_EQ(label(label_with(box, "H")).style.face, ui2::TextFace::Bold);
    EXPECT_EQ(label(label_with(box, "text")).style.color, theme.muted_text_color);
    // The gap between the two inner blocks is a label too, with fully transparent text. It is
    // invisible but supplies the two newlines that the block's plain text has at this place.
    EXPECT_EQ(label(label_with(box, "\n\n")).style.color, glm::vec4(0.0f));
}

// ---------------------------------------------------------------- code cards

class CodeCardTest : public ui2_test::MdBuildFixture {};

TEST_F(CodeCardTest, CardWithHeaderAndCopy) {
    std::vector<std::string> copied;
    hooks.on_copy = [&](const std::string& text) { copied.push_back(text); };
    // A Windows line ending tells the two uses of the text apart: the label shows "a\nb" with the
    // carriage return dropped, while the copy button hands over "a\r\nb". The empty info string
    // makes the header fall back to "Code".
    const ElementId block = build(Block{CodeBlock{"", "a\r\nb", CodeOrigin::Fenced}});
    const ElementId card = named(block, "md_code_card");
    ASSERT_NE(card, 0u);
    EXPECT_EQ(el(card).panel_color, theme.code_background);
    EXPECT_EQ(el(card).corner_radius, glm::vec4(4.0f));
    const ElementId header = named(card, "md_code_header");
    ASSERT_NE(header, 0u);
    EXPECT_EQ(el(header).height, Size::fixed(30.0f));
    EXPECT_EQ(texts(header), (std::vector<std::string>{"Code"}));
    // The header's caption stays out of selection, so selecting across the card yields the code
    // alone.
    EXPECT_FALSE(label(children(header)[0]).selectable);
    const ElementId copy = named(header, "md_code_copy");
    ASSERT_NE(copy, 0u);
    const ui2::ButtonTrait& button = ctx.trait<ui2::ButtonTrait>(copy);
    EXPECT_EQ(button.label, "Copy");
    EXPECT_EQ(button.hovered.color, theme.inline_code_background);
    EXPECT_EQ(ctx.trait<ui2::TooltipTrait>(copy).text, "Copy code");
    click(copy);
    EXPECT_EQ(copied, (std::vector<std::string>{"a\r\nb"}));  // the block's text, as stored
    const ElementId scroll = named(card, "md_code_scroll");
    EXPECT_EQ(ctx.trait<ui2::ScrollTrait>(scroll).flags, 2);
    const ElementId code = named(scroll, "md_code_text");
    EXPECT_EQ(label(code).text, "a\nb");
    EXPECT_TRUE(label(code).selectable);
    EXPECT_EQ(label(code).style.color, theme.code_text_color);
}

// The header exists for the copy button, so without the copy hook the card holds only the scroll
// area. An empty fence still builds its text label, with an empty string in it.
TEST_F(CodeCardTest, WithoutCopyHookOnlyScrollAndText) {
    const ElementId block = build("```python\n```");
    const ElementId card = named(block, "md_code_card");
    EXPECT_EQ(named(card, "md_code_header"), 0u);
    ASSERT_EQ(children(card).size(), 1u);
    EXPECT_EQ(texts(card), (std::vector<std::string>{""}));
    // The same markdown built again with the hook set now has a header, and it shows the info
    // string in place of "Code".
    hooks.on_copy = [](const std::string&) {};
    EXPECT_EQ(texts(named(build("```python\n```"), "md_code_header")), (std::vector<std::string>{"python"}));
}

// Plays back one prepared list of tokens per call and records what it was asked. Calls past the
// end of the list get no tokens. Adding 10 to the state makes the hand-over visible: a line that
// receives 10 must have been given the result of the line before it.
struct ScriptedHighlighter : LineHighlighter {
    std::vector<std::pair<std::string, int32_t>> calls;
    std::vector<std::vector<HighlightToken>> tokens;
    LineHighlight highlight_line(std::string_view line, int32_t state) override {
        calls.emplace_back(std::string(line), state);
        const std::size_t i = calls.size() - 1;
        return {i < tokens.size() ? tokens[i] : std::vector<HighlightToken>{}, state + 10};
    }
};

TEST_F(CodeCardTest, LineTokensMoveToTheirLineAndStayInside) {
    ScriptedHighlighter highlighter;
    const glm::vec4 red{1, 0, 0, 1};
    // Token offsets count from the start of their line, and the builder moves them into the whole
    // text. In "xy\nab\ncd" the lines start at 0, 3 and 6, and each is 2 bytes long.
    highlighter.tokens = {
        {{-3, 1, red}},                 // starts before the line
        {{0, 1, red}, {1, 99, red}},   // ends past the line
        {{5, 9, red}, {1, 1, red}},    // wholly past it, and empty
    };
    std::vector<std::string> infos;
    // The hook returns a plain pointer and the test keeps ownership, so the highlighter has to
    // outlive the build. It is asked for once for the block, not once per line.
    hooks.make_line_highlighter = [&](std::string_view info) {
        infos.emplace_back(info);
        return &highlighter;
    };
    const ElementId block = build("~~~cpp\nxy\nab\ncd\n~~~");
    EXPECT_EQ(infos, (std::vector<std::string>{"cpp"}));
    EXPECT_EQ(highlighter.calls,
              (std::vector<std::pair<std::string, int32_t>>{{"xy", 0}, {"ab", 10}, {"cd", 20}}));
    const ui2::LabelTrait& code = label(named(block, "md_code_text"));
    ASSERT_EQ(code.rich_spans.size(), 3u);
    // On the first line -3 to 1 is cut to 0 to 1. On the second, 0 to 1 becomes 3 to 4, and 1 to
    // 99 is cut to 1 to 2 and becomes 4 to 5. Both tokens of the third line are empty once cut, so
    // they are dropped and three spans remain.
    const std::pair<int32_t, int32_t> ranges[] = {{0, 1}, {3, 4}, {4, 5}};
    for (std::size_t i = 0; i < 3; ++i) {
        EXPECT_EQ(code.rich_spans[i].start, ranges[i].first) << i;
        EXPECT_EQ(code.rich_spans[i].end, ranges[i].second) << i;
        EXPECT_EQ(code.rich_spans[i].color, red);
    }
}

// Two hooks can colour a code block. The one for the whole text is asked first, and a result from
// it, as here with one span, ends the matter. Only an empty optional passes the block on to the
// line highlighter.
TEST_F(CodeCardTest, WholeTextHighlightWinsOverLines) {
    bool asked_for_lines = false;
    hooks.make_line_highlighter = [&](std::string_view) -> LineHighlighter* {
        asked_for_lines = true;
        return nullptr;
    };
    ui2::text::RichTextSpan span;
    span.start = 0;
    span.end = 1;
    hooks.highlight_code = [&](std::string_view info, const std::string& text) {
        EXPECT_EQ(info, "js");
        EXPECT_EQ(text, "x");
        return std::optional<std::vector<ui2::text::RichTextSpan>>({span});
    };
    EXPECT_EQ(label(named(build("```js\nx\n```"), "md_code_text")).rich_spans.size(), 1u);
    EXPECT_FALSE(asked_for_lines);
    // With the first hook declining, the line hook is asked and returns null, which means no
    // highlighting: the code is shown without spans and the build goes on.
    hooks.highlight_code = [](std::string_view, const std::string&) {
        return std::optional<std::vector<ui2::text::RichTextSpan>>();
    };
    EXPECT_TRUE(label(named(build("```js\nx\n```"), "md_code_text")).rich_spans.empty());
    EXPECT_TRUE(asked_for_lines);
}

// ---------------------------------------------------------------- image cells

class ImageCellTest : public ui2_test::MdBuildFixture {
protected:
    // make_image creates an image element in the given state, or a plain
    // element without one when the status is empty.
    void images(std::optional<ui2::ImageLoadStatus> status, int32_t w = 0, int32_t h = 0, std::string error = "") {
        // The hook runs later, during a build, when the arguments of this function are gone. They
        // are therefore captured by value, while the record of calls is reached through the
        // fixture, which lives for the whole test.
        hooks.make_image = [=, this](ui2::UIContext& c, uint32_t parent, const std::string& src,
                                     const std::string& alt) -> uint32_t {
            made.emplace_back(src, alt);
            const ElementId id = c.create(ui2::ElementBuilder{}, parent);
            if (status) {
                ui2::ImageConfig config;
                config.status = *status;
                config.natural_width = w;
                config.natural_height = h;
                config.error = error;
                // The load state is a component on the image element, and the builder reads it
                // from there. Leaving it out stands for a hook that returns an element of some
                // other sort.
                ui2::register_component<ui2::ImageConfig>(c, id, config);
            }
            return id;
        };
    }
    // The path is block, flow column, first row, then index 1, because index 0 is the row's
    // leading space label. This only finds the cell when the image is the first thing in its
    // paragraph.
    ElementId cell_of(ElementId block) { return children(children(children(block)[0])[0])[1]; }

    // Source and alt text of the calls so far, in order. It grows over the builds of a test and is
    // not cleared when the hook is replaced.
    std::vector<std::pair<std::string, std::string>> made;
};

TEST_F(ImageCellTest, ChromeOfEachState) {
    // The placeholder glyph appears until the image is loaded, and a message only when there is
    // something to report. A failure shows its own reason if it has one and a general text
    // otherwise. An element without a load state counts as neither loaded nor failed.
    const struct {
        const char* name;
        bool hook;
        std::optional<ui2::ImageLoadStatus> status;
        std::string error;
        std::vector<std::string> texts;
    } cases[] = {
        {"no hook", false, {}, "", {"\xF0\x9F\x96\xBC ", "A", "Image unavailable"}},
        {"loading", true, ui2::ImageLoadStatus::Loading, "", {"\xF0\x9F\x96\xBC ", "A"}},
        {"loaded", true, ui2::ImageLoadStatus::Ready, "", {"A"}},
        {"failed", true, ui2::ImageLoadStatus::Failed, "", {"\xF0\x9F\x96\xBC ", "A", "Image could not be loaded"}},
        {"failed with a reason", true, ui2::ImageLoadStatus::Failed, "no such file",
         {"\xF0\x9F\x96\xBC ", "A", "no such file"}},
        {"no image state", true, {}, "", {"\xF0\x9F\x96\xBC ", "A"}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // Starts from no hooks again, so the image hook of the previous case cannot leak into this
        // one.
        hooks = {};
        if (c.hook) images(c.status, 10, 10, c.error);
        const Block block = only_block("![A](pic.png)");
        const ElementId id = build(block);
        EXPECT_EQ(texts(cell_of(id)), c.texts);
        // The glyph and the messages are decoration and must stay out of the selectable text, or
        // the offsets would no longer match the plain text.
        EXPECT_EQ(selectable_text(id), block_plain_text(block)) << "the alt text is always selectable";
    }
    EXPECT_EQ(made.front(), (std::pair<std::string, std::string>{"pic.png", "A"}));
}

TEST_F(ImageCellTest, LoadedAltIsHiddenAndPlaceholderGlyphDimmed) {
    images(ui2::ImageLoadStatus::Ready, 10, 10);
    const ElementId loaded = cell_of(build("![A](p)"));
    const ElementId alt = label_with(loaded, "A");
    // Once the picture is shown, its alt text is kept at zero width and 1 px instead of being
    // removed. It takes no visible room, yet a selection across the image still includes it.
    EXPECT_EQ(el(alt).width, Size::fixed(0.0f));
    EXPECT_EQ(label(alt).style.size, 1);
    hooks = {};
    const ElementId missing = cell_of(build("![A](p)"));
    const ui2::LabelTrait& glyph = label(label_with(missing, "\xF0\x9F\x96\xBC "));
    EXPECT_FALSE(glyph.selectable);
    // The glyph uses the alt text's colour at 60 percent of its opacity, so it stays fainter than
    // the alt text in any theme.
    EXPECT_FLOAT_EQ(glyph.style.color->a, theme.image_alt_color.a * 0.6f);
    const ui2::LabelTrait& italic = label(label_with(missing, "A"));
    EXPECT_EQ(italic.style.face, ui2::TextFace::Italic);
    EXPECT_FALSE(label(label_with(missing, "Image unavailable")).selectable);
}

TEST_F(ImageCellTest, RetryAndReloadHandTheSourceOver) {
    std::vector<std::string> reloads;
    images(ui2::ImageLoadStatus::Failed);
    hooks.on_image_reload = [&](const std::string& src) { reloads.push_back(src); };
    const ElementId cell = cell_of(build("![A](../../etc/passwd)"));
    const std::vector<ElementId> parts = children(cell);
    const ElementId image = parts[0];
    // The failed image element remains the cell's first child but is collapsed to nothing, so the
    // messages and the button take its place without a gap.
    EXPECT_EQ(el(image).width, Size::fixed(0.0f));
    EXPECT_EQ(el(image).height, Size::fixed(0.0f));
    const ElementId retry = parts.back();
    EXPECT_EQ(ctx.trait<ui2::ButtonTrait>(retry).label, "Retry");
    EXPECT_EQ(ctx.trait<ui2::ButtonTrait>(retry).label_style.color, theme.link_color);
    click(retry);
    const ui2::ContextMenuTrait& menu = ctx.trait<ui2::ContextMenuTrait>(cell);
    ASSERT_EQ(menu.items.size(), 1u);
    EXPECT_EQ(menu.items[0].label, "Reload image");
    // Calls the menu's handler directly, without opening the menu. The button and the menu item
    // lead to the same hook, hence two equal entries below.
    menu.on_select({}, "Reload image", -1);
    // Sources reach the hook as written; its owner confines the path.
    EXPECT_EQ(reloads, (std::vector<std::string>{"../../etc/passwd", "../../etc/passwd"}));

    // Without a reload hook neither control is built, so the cell has no menu and does not end in
    // a button. The image hook is still the failing one.
    hooks.on_image_reload = nullptr;
    const ElementId plain = cell_of(build("![A](p)"));
    EXPECT_FALSE(ctx.has_trait<ui2::ContextMenuTrait>(plain));
    EXPECT_FALSE(ctx.has_trait<ui2::ButtonTrait>(children(plain).back()));
}

TEST_F(ImageCellTest, AnIdOfNoElementCountsAsNoImage) {
    // The hook's result is not taken on faith. This number belongs to no element, so the cell has
    // to look as if there were no hook at all. The given width and height matter here, because
    // applying them would mean touching an element that does not exist.
    hooks.make_image = [](ui2::UIContext&, uint32_t, const std::string&, const std::string&) { return 987654u; };
    const ElementId cell = cell_of(build("<img src=\"p\" alt=\"A\" width=\"50\" height=\"50\">"));
    EXPECT_EQ(texts(cell), (std::vector<std::string>{"\xF0\x9F\x96\xBC ", "A", "Image unavailable"}));
}

// The whole cell acts as the link, and it does so even while it shows only the placeholder, as
// there is no image hook here. The last check shows that the link in the markdown makes the
// difference, not the presence of the click hook.
TEST_F(ImageCellTest, LinkedImageOpensTheLink) {
    std::vector<std::string> clicked;
    hooks.on_link_click = [&](const std::string& url) { clicked.push_back(url); };
    const ElementId cell = cell_of(build("[![A](pic.png)](https://x.test/page)"));
    EXPECT_TRUE(el(cell).interactable);
    press(cell);
    EXPECT_EQ(clicked, (std::vector<std::string>{"https://x.test/page"}));
    EXPECT_FALSE(el(cell_of(build("![A](pic.png)"))).interactable);
}

TEST_F(ImageCellTest, DisplaySizeFromTheGivenAndTheOwnSize) {
    // The picture itself is 400 by 100, a ratio of 0.25. A width alone keeps that ratio. A height
    // of 30 alone gives a width of 30 * 400 / 100 = 120. With both given, 50 by 50 has a ratio of
    // 1, which the picture can only fill by being stretched.
    const struct {
        const char* markdown;
        float width;               // 0: no display width
        std::optional<float> ratio;  // height over width
        bool stretched;
    } cases[] = {
        {"<img src=\"p\" alt=\"A\" width=\"200\">", 200.0f, 0.25f, false},
        {"<img src=\"p\" alt=\"A\" height=\"30\">", 120.0f, 0.25f, false},
        {"<img src=\"p\" alt=\"A\" width=\"50\" height=\"50\">", 50.0f, 1.0f, true},
        {"![A](p)", 0.0f, {}, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.markdown);
        images(ui2::ImageLoadStatus::Ready, 400, 100);
        const ElementId cell = cell_of(build(c.markdown));
        const ElementId image = children(cell)[0];
        const ui2::ImageConfig* config = ui2::find_component<ui2::ImageConfig>(ctx, image);
        ASSERT_NE(config, nullptr);
        EXPECT_EQ(config->fit == ui2::ImageFit::Stretch, c.stretched);
        if (c.width == 0.0f) {
            // With no size in the markdown there is no cap on the width, shown as -1, and no
            // measuring rule either; the image keeps its own sizing.
            EXPECT_FLOAT_EQ(el(image).max_width, -1.0f);
            EXPECT_FALSE(ctx.has_trait<ui2::MeasureTrait>(image));
            continue;
        }
        // The display width is an upper limit and not a fixed size: cell and image fill the space
        // they get up to that width, so a narrow page shrinks them. Both need the cap, as the
        // image sits inside the cell.
        for (const ElementId id : {cell, image}) {
            EXPECT_EQ(el(id).width, Size::fill(1.0f));
            EXPECT_FLOAT_EQ(el(id).max_width, c.width);
        }
        EXPECT_EQ(el(image).height, Size::fit());
        const ui2::MeasureTrait& rule = ctx.trait<ui2::MeasureTrait>(image);
        // The height follows the width actually granted. At 80 px the 0.25 ratio gives 20 and the
        // square one gives 80, whatever the display width was.
        EXPECT_FLOAT_EQ(rule.measure(80.0f).y, 80.0f * *c.ratio);
    }
}

// ---------------------------------------------------------------- dispatch and documents

class DocumentBuildTest : public ui2_test::MdBuildFixture {};

TEST_F(DocumentBuildTest, HooksTakeOverBlocksByIndex) {
    std::vector<std::string> calls;
    // Runs for the blocks in document order with their index. An empty optional leaves the block
    // to the built-in builder, and an id is used as the block's element.
    hooks.custom_block = [&](ui2::UIContext& c, uint32_t parent, const Block& b, int index) -> std::optional<uint32_t> {
        calls.push_back("block " + std::to_string(index) + " kind " + std::to_string(static_cast<int>(b.kind())));
        if (index != 2) return std::nullopt;
        return c.create(ui2::ElementBuilder{}, parent);
    };
    // Comes second: a code block reaches this hook only after the general hook has declined it,
    // which the order of the recorded calls shows. Declining here as well leads to the normal code
    // card.
    hooks.custom_code_block = [&](ui2::UIContext&, uint32_t, std::string_view info, const std::string& text)
        -> std::optional<uint32_t> {
        calls.push_back("code " + std::string(info) + " " + text);
        return std::nullopt;
    };
    const MarkdownDocument doc = parse_document("a\n\n```mermaid\ngraph\n```\n\nc\n\nd");
    const std::vector<uint32_t> ids = build_document_subtree(ctx, root(), doc, theme, hooks);
    ASSERT_EQ(ids.size(), 4u);
    EXPECT_EQ(calls, (std::vector<std::string>{"block 0 kind 1", "block 1 kind 2", "code mermaid graph",
                                               "block 2 kind 1", "block 3 kind 1"}));
    EXPECT_TRUE(children(ids[2]).empty()) << "the hook's element";
    EXPECT_EQ(texts(ids[3]), (std::vector<std::string>{"d"}));
    // A document without blocks is no error and gives an empty list.
    EXPECT_TRUE(build_document_subtree(ctx, root(), MarkdownDocument{}, theme, hooks).empty());
}

TEST_F(DocumentBuildTest, EveryFixtureBlockKeepsBuilderAndStreamInStep) {
    // Turns on the optional parts, so that headers, buttons, image cells and open details sections
    // all appear in the trees. Each of them adds elements that could wrongly end up in the
    // selectable text.
    hooks.on_copy = [](const std::string&) {};
    hooks.on_link_click = [](const std::string&) {};
    hooks.make_image = [](ui2::UIContext& c, uint32_t parent, const std::string&, const std::string&) {
        return c.create(ui2::ElementBuilder{}, parent);
    };
    hooks.register_table_widths = [](int, ui2::md::TableLayout) {};
    // Reports every details section as open, since a closed one keeps the labels of its body out
    // of selection.
    hooks.is_details_open = [](int, int, bool) { return true; };
    hooks.on_details_toggled = [](int, int, bool) {};
    const util::FileReadResult mixed =
        util::read_whole_file((std::filesystem::path(KORVANE_TEST_DATA) / "md" / "mixed.md").string());
    // Stops the test if the file cannot be read. An empty text would otherwise have no blocks and
    // pass without checking anything.
    ASSERT_TRUE(mixed.ok()) << mixed.message;
    const std::string fixtures[] = {
        "# T *i*\n\npara [l](u) ![i](s) `c`  \nnext\n\n- a\n- [x] b\n  1. c\n\n> q\n>\n> ```\n> z\n> ```\n\n"
        "| h | <b>g</b> |\n|:-:|--:|\n| 1 | 2 |\n\n<details open><summary>S</summary>\n\n- x\n\n</details>\n\n***\n",
        mixed.bytes,
    };
    for (const std::string& text : fixtures) {
        const MarkdownDocument doc = parse_document(text);
        const std::vector<uint32_t> ids = build_document_subtree(ctx, root(), doc, theme, hooks);
        // One id per block in the same order, which the loop below relies on when it pairs them by
        // index.
        ASSERT_EQ(ids.size(), doc.blocks.size());
        for (std::size_t i = 0; i < ids.size(); ++i) {
            EXPECT_EQ(selectable_text(ids[i]), block_plain_text(doc.blocks[i])) << "block " << i;
            const std::vector<ElementId> labels = ui2::selectable_elements_including_nested(ctx, ids[i]);
            // A block may have no selectable label at all, and then there is no first one to look
            // at.
            if (!labels.empty()) {
                EXPECT_NE(label(labels[0]).selection_source, nullptr) << "block " << i;
            }
        }
    }
}

TEST_F(DocumentBuildTest, SelectionSourcesCopyMarkdownOfTheSelectedBytes) {
    const MarkdownDocument doc = parse_document("a [b c](u) **d**\n\n<details><summary>S</summary>\n\nbody\n</details>");
    const std::vector<uint32_t> ids = build_document_subtree(ctx, root(), doc, theme, hooks);
    ASSERT_EQ(ids.size(), 2u);
    const std::vector<ElementId> labels = ui2::selectable_elements_including_nested(ctx, ids[0]);
    ASSERT_GE(labels.size(), 3u);
    int32_t offset = 0;
    // The labels of one block share a single source object, and a label's offset says where its
    // text starts within the block. For "a b c d" the labels "a ", "b " and "c" start at 0, 2 and
    // 4. The leading space label of the row is not selectable and so does not count.
    const void* shared = label(labels[0]).selection_source.get();
    ASSERT_NE(shared, nullptr);
    for (const ElementId id : labels) {
        EXPECT_EQ(label(id).selection_source.get(), shared);
        EXPECT_EQ(label(id).source_offset, offset);
        offset += static_cast<int32_t>(label(id).text.size());
    }
    const auto& source = *static_cast<const ui2::SelectionTextSource*>(shared);
    EXPECT_EQ(source(2, 5), export_block_markdown(doc.blocks[0], 2, 5));
    // After the loop the offset is the length of the block's whole text, so this range covers all
    // of it and must give back the original markdown, link target and markers included.
    EXPECT_EQ(source(0, offset), "a [b c](u) **d**");
    // A closed body keeps its labels out of selection: no source.
    for (const ElementId id : labels_below(ids[1])) EXPECT_EQ(label(id).selection_source, nullptr);
}

// A selection across labels is copied as markdown and not as the text on screen. Its ends are an
// element and a byte offset within that element's label, which the source offsets turn into a
// range of the block.
TEST_F(DocumentBuildTest, CrossSelectionCopiesBlocksAsMarkdown) {
    const MarkdownDocument doc = parse_document("one **two** [three four](u) five\n\n- a\n- b");
    const std::vector<uint32_t> ids = build_document_subtree(ctx, root(), doc, theme, hooks);
    ASSERT_EQ(ids.size(), 2u);
    const ElementId two = label_with(ids[0], "two");
    const ElementId four = label_with(ids[0], "four");
    ASSERT_NE(two, 0u);
    ASSERT_NE(four, 0u);

    ui2::CrossSelection selection;
    selection.scope = root();
    selection.active = true;
    // From inside one word label to inside another: "wo three fo".
    selection.anchor = {static_cast<int32_t>(two), 1};
    selection.focus = {static_cast<int32_t>(four), 2};
    const std::string plain = block_plain_text(doc.blocks[0]);
    const auto start = static_cast<int>(plain.find("wo"));
    // The plain text is "one two three four five". "wo" starts at 5, and "wo three fo" is 11 bytes
    // long, so the range is 5 to 16. That agrees with the labels: "two" starts at 4, plus 1, and
    // "four" at 14, plus 2.
    EXPECT_EQ(selection.selected_text(ctx), export_block_markdown(doc.blocks[0], start, start + 11));
    // Cutting through a styled word or a link keeps the markup whole around the part that is left,
    // so the copy is still valid markdown.
    EXPECT_EQ(selection.selected_text(ctx), "**wo** [three fo](u)");

    const std::vector<ElementId> items = ui2::selectable_elements_including_nested(ctx, ids[1]);
    selection.anchor = {static_cast<int32_t>(label_with(ids[0], "one ")), 0};
    // The last label is "b", and offset 1 is the end of its single byte, so the selection now runs
    // from the start of the first block to the end of the second.
    selection.focus = {static_cast<int32_t>(items.back()), 1};
    // Blocks are exported one by one and joined with a blank line. The list markers come back
    // although they are not part of the selected words.
    EXPECT_EQ(selection.selected_text(ctx), "one **two** [three four](u) five\n\n- a\n- b");
}

}  // namespace
