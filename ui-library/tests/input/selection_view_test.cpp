/*
 * Checks what build_selection_view writes into a TextSelectionView: the caret's place and blink
 * phase, the selection rectangles of a text input and the highlights over selectable labels. The
 * fixture owns the context, the caret layout cache and the selection records; a test creates
 * elements, fills one of those records, runs the builder and reads the view. Expected x values
 * come from the same cache that the builder is given, so they follow the loaded font instead of
 * fixed pixel numbers. Rich labels and multiline inputs are laid out by the text engine, so their
 * tests pass it to the builder directly.
 */
#include <cmath>
#include <limits>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "../element_renderer/draw_test_support.hpp"
#include "ui2/containers/virtual_list.hpp"
#include "ui2/core/context.hpp"
#include "ui2/input/caret_layout_cache.hpp"
#include "ui2/input/selection_view.hpp"
#include "ui2/text/rich_layout_store.hpp"
#include "ui2/text/text_measure.hpp"

namespace {

using ui2::ElementId;

class SelectionViewTest : public ::testing::Test {
protected:
    // Creates the selection scope before a test body runs, because label() parents to it by
    // default. A cross selection over several labels has to name this element.
    SelectionViewTest() : measure(text.fonts, text.engine) {
        ui2::Element s;
        s.name = "scope";
        s.trait_bits |= ui2::ElementFlag::SelectionScope;
        s.computed_size = {400, 400};
        scope = ctx.create(std::move(s), 0);
    }
    void SetUp() override { ASSERT_TRUE(text.font.valid()); }

    // The padding shrinks the 300 by 20 box to a content box of 296 by 18 that starts 2 right of
    // and 1 below `at`. The highlight tests rely on those numbers.
    ElementId label(std::string s, glm::vec2 at, ElementId parent = 0) {
        ui2::Element e;
        e.name = "label";
        e.computed_position = at;
        e.computed_size = {300, 20};
        e.padding = {2, 1, 2, 1};
        // Parent 0 stands for the fixture's scope here, unlike in ctx.create, where these tests
        // pass 0 for elements outside the scope.
        const ElementId id = ctx.create(std::move(e), parent != 0 ? parent : scope);
        ui2::LabelTrait l;
        l.text = std::move(s);
        l.selectable = 1;
        l.style.family.regular = text.font;
        l.style.size = 14;
        ctx.set_trait<ui2::LabelTrait>(id, std::move(l));
        return id;
    }
    // The box starts at x 10 and the padding is 4, so text begins at x 14. The LabelTrait added at
    // the end carries no text; it supplies the font and size that the input is measured with.
    ElementId input(std::string s, std::string mask = "") {
        ui2::Element e;
        e.name = "input";
        e.computed_position = {10, 100};
        e.computed_size = {200, 30};
        const ElementId id = ctx.create(std::move(e), 0);
        ui2::TextInputTrait in;
        in.buffer.replace_all(std::move(s));
        in.mask = std::move(mask);
        in.padding = 4.0f;
        ctx.set_trait<ui2::TextInputTrait>(id, std::move(in));
        ui2::LabelTrait l;
        l.style.family.regular = text.font;
        l.style.size = 14;
        ctx.set_trait<ui2::LabelTrait>(id, std::move(l));
        return id;
    }
    // Passes a null layout engine, which is enough for plain labels and single-line inputs.
    // Whether the edit state counts as active is taken from edit.active, so a test must set that
    // flag to get a selection rectangle.
    void build(ElementId focused, float blink = 0.0f, bool composing = false) {
        ui2::build_selection_view(view, ctx, cache, focused, cross, virtualized, blink, edit, edit.active, composing,
                                  measure, nullptr);
    }
    // Gives x within the text's own first line, without element position or padding; callers add
    // those. The lookup may fill the cache if the builder has not done so yet.
    float x_of(ElementId id, int32_t offset) {
        return cache.layout_for(ctx, *ctx.find_element(id), measure).index.x_of_offset(offset, 0);
    }

    // Must stay above `measure`, which is constructed from its fonts and engine; members are
    // initialised in the order of declaration.
    draw_test::TextStack text;
    ui2::text::EngineTextMeasure measure;
    ui2::UIContext ctx;
    ui2::CaretLayoutCache cache;
    ui2::CrossSelection cross;
    ui2::VirtualizedSelection virtualized;
    ui2::TextEditState edit;
    ui2::TextSelectionView view;
    ElementId scope = 0;
};

TEST_F(SelectionViewTest, CaretBlinksWithAPeriodOf106Seconds) {
    const ElementId id = input("abc");
    struct Case {
        float timer;
        bool composing;
        bool on;
    };
    // The caret is on at 0.2, off at 0.6 and on again at 1.1, so one full cycle ends between 0.6
    // and 1.1. Composing holds it on at 0.6, where it would be off. A NaN timer counts as off
    // unless composing.
    const Case cases[] = {{0.2f, false, true},  {0.6f, false, false}, {0.6f, true, true},
                          {1.1f, false, true},  {std::nanf(""), false, false}, {std::nanf(""), true, true}};
    for (const Case& c : cases) {
        build(id, c.timer, c.composing);
        // The caret is present in both blink phases; caret_on alone carries the phase.
        EXPECT_TRUE(view.caret_present) << c.timer;
        EXPECT_EQ(view.caret_on, c.on) << c.timer << " composing " << c.composing;
    }
}

TEST_F(SelectionViewTest, SingleLineCaretIsCentredAndABackwardSelectionGivesOneRect) {
    const ElementId id = input("hello world");
    edit.active = true;
    // The anchor lies after the caret, so the builder has to order the two offsets before it makes
    // a rectangle. Otherwise the width would be negative.
    edit.anchor = 8;
    edit.caret = 3;
    build(id);
    const ui2::CaretLayout& layout = cache.layout_for(ctx, *ctx.find_element(id), measure);
    const float text_height = layout.metrics.line_height;
    ASSERT_GT(text_height, 0.0f);
    // The line is centred in the 30 high box that starts at y 100: a line height of 16 would give
    // 100 + 14 / 2 = 107.
    EXPECT_FLOAT_EQ(view.caret_y, 100.0f + (30.0f - text_height) * 0.5f);
    EXPECT_FLOAT_EQ(view.caret_x, 10.0f + 4.0f + x_of(id, 3));
    ASSERT_EQ(view.selection_rect_count, 1u);
    ASSERT_NE(view.selection_rects, nullptr);
    const ui2::Rect r = view.selection_rects[0];
    // 14 is the element's x of 10 plus the padding of 4. The rectangle starts at offset 3, the
    // smaller end, and reaches to offset 8.
    EXPECT_FLOAT_EQ(r.x, 14.0f + x_of(id, 3));
    EXPECT_FLOAT_EQ(r.width, x_of(id, 8) - x_of(id, 3));
    EXPECT_FLOAT_EQ(r.height, text_height);
}

TEST_F(SelectionViewTest, MaskedInputCaretStopsMapBackToStoredBytes) {
    const ElementId id = input("ab\xC3\xA9", "*");  // two letters and a two-byte character
    const ui2::CaretLayout& layout = cache.layout_for(ctx, *ctx.find_element(id), measure);
    std::vector<int32_t> offsets;
    for (const auto& stop : layout.index.stops) offsets.push_back(stop.offset);
    // The two-byte character fills bytes 2 and 3, so offset 3 is no caret stop. With stops counted
    // in the mask's text, the last would be 3 instead of 4, and edits would cut the character in
    // half.
    EXPECT_EQ(offsets, (std::vector<int32_t>{0, 1, 2, 4}));
    EXPECT_EQ(layout.end_byte, 4);
}

TEST_F(SelectionViewTest, CaretLayoutIsRebuiltOnlyWhenItsRoundedInputsChange) {
    const ElementId id = label("text", {0, 0});
    ui2::Element& e = *ctx.find_element(id);
    struct Step {
        float width;
        uint64_t rebuilds;
    };
    // 100.2 and 100.4 both round to 100 and share one layout; 100.6 rounds to 101 and forces the
    // second build. The counter is cumulative, so the expected numbers are totals.
    for (const Step& s : {Step{100.2f, 1}, Step{100.4f, 1}, Step{100.6f, 2}}) {
        e.computed_size.x = s.width;
        cache.layout_for(ctx, e, measure);
        EXPECT_EQ(cache.rebuild_count(), s.rebuilds) << s.width;
    }
}

// Builds twice with unchanged empty input, so the second call starts from a view that is already
// empty and must leave it that way.
TEST_F(SelectionViewTest, NothingFocusedOrSelectedTakesTheFastPathAndStaysEmpty) {
    build(0);
    build(0);
    EXPECT_FALSE(view.caret_present);
    EXPECT_EQ(view.selection_rects, nullptr);
    EXPECT_TRUE(view.label_highlights.empty());
    EXPECT_FALSE(view.item_range.valid);
    // -1 marks an endpoint without an element; 0 would not do, since element ids are stored in
    // this field as signed numbers and 0 is used for no element or no scope.
    EXPECT_EQ(view.item_range.start.element, -1);
}

TEST_F(SelectionViewTest, CrossSelectionHighlightsFirstMiddleAndLastLabels) {
    const ElementId a = label("first line", {0, 0});
    const ElementId b = label("middle", {0, 30});
    const ElementId c = label("last one", {0, 60});
    const ElementId button = ctx.create("button", 0);
    // The selection was made upwards: it starts at offset 4 of the lowest label and ends at offset
    // 6 of the top one. The highlights must still come out from top to bottom.
    cross = ui2::CrossSelection{scope, {static_cast<int32_t>(c), 4}, {static_cast<int32_t>(a), 6}, true};
    build(button);  // focus on something that is not a text input
    EXPECT_FALSE(view.caret_present);
    ASSERT_EQ(view.label_highlights.size(), 3u);
    const ui2::LabelHighlightRect& first = view.label_highlights[0];
    EXPECT_EQ(first.element, a);
    EXPECT_NEAR(first.x, 2.0f + x_of(a, 6), 1e-3f);
    // "first line" is 10 bytes long, so the first label is highlighted from offset 6 to its end.
    EXPECT_NEAR(first.w, x_of(a, 10) - x_of(a, 6), 1e-3f);
    const ui2::LabelHighlightRect& middle = view.label_highlights[1];
    EXPECT_EQ(middle.element, b);
    // A label between the two ends gets its whole content box, whatever its text width: x 0 + 2, y
    // 30 + 1, width 300 - 4, height 20 - 2. No text measuring is involved, so exact comparison
    // works.
    EXPECT_EQ((std::vector<float>{middle.x, middle.y, middle.w, middle.h}), (std::vector<float>{2, 31, 296, 18}));
    const ui2::LabelHighlightRect& last = view.label_highlights[2];
    EXPECT_EQ(last.element, c);
    EXPECT_NEAR(last.x, 2.0f, 1e-3f);
    EXPECT_NEAR(last.w, x_of(c, 4), 1e-3f);
    EXPECT_EQ(last.color, (glm::vec4{0.3f, 0.5f, 0.8f, 0.4f}));
}

TEST_F(SelectionViewTest, ScopeZeroAcrossElementsGivesNoHighlights) {
    const ElementId a = label("ab", {0, 0});
    const ElementId b = label("cd", {0, 30});
    // Both labels are children of a real scope, but the selection names scope 0. The builder then
    // has no list of labels to walk between two different elements, and the range stays invalid.
    cross = ui2::CrossSelection{0, {static_cast<int32_t>(a), 0}, {static_cast<int32_t>(b), 1}, true};
    build(0);
    EXPECT_TRUE(view.scope_list.empty());
    EXPECT_FALSE(view.cross_range.valid);
    EXPECT_TRUE(view.label_highlights.empty());
}

// Rows 0 and 1 are realised; each row holds two labels.
class RowList : public ui2::VirtualList {
public:
    RowList(ui2::UIContext& ctx, std::vector<ElementId> rows)
        : VirtualList(ctx, 0, ui2::VirtualListConfig{5, 30.0f}), rows_(std::move(rows)) {}
    int first_index() const override { return 0; }
    int last_index() const override { return static_cast<int>(rows_.size()) - 1; }
    // Returns 0 for an index without a row. The highlight test selects up to row 3, so the bounds
    // check keeps such an index from reading past rows_.
    ElementId element_for_index(int i) const override {
        return i >= 0 && i < static_cast<int>(rows_.size()) ? rows_[static_cast<std::size_t>(i)] : 0;
    }
    std::vector<ElementId> rows_;
};

TEST_F(SelectionViewTest, VirtualizedHighlightsCountOffsetsOverTheRowsLabels) {
    const ElementId row0 = ctx.create("row0", 0);
    const ElementId row1 = ctx.create("row1", 0);
    const ElementId a0 = label("abc", {0, 0}, row0);
    const ElementId b0 = label("defg", {100, 0}, row0);
    const ElementId a1 = label("hij", {0, 30}, row1);
    // Its id is not needed, but the label accounts for the third highlight: row 1 lies wholly
    // inside the range.
    label("klm", {100, 30}, row1);
    RowList list(ctx, {row0, row1});
    const ElementId list_id = ctx.create("list", 0);
    // The trait stores a pointer to `list`, so the list has to outlive the build below.
    ctx.set_trait<ui2::VirtualListTrait>(list_id, ui2::VirtualListTrait{&list});
    // From offset 5 of row 0 (inside its second label) to row 3, of which only 0 and 1 have rows.
    virtualized = ui2::VirtualizedSelection{list_id, {0, 5}, {3, 2}, true};
    build(0);
    ASSERT_EQ(view.label_highlights.size(), 3u);
    EXPECT_EQ(view.label_highlights[0].element, b0);
    // Offsets run on across the labels of a row. "abc" takes 0 to 3, so offset 5 of row 0 is
    // offset 2 in "defg", and "abc" gets no highlight.
    EXPECT_NEAR(view.label_highlights[0].w, x_of(b0, 4) - x_of(b0, 2), 1e-3f);
    EXPECT_EQ(view.label_highlights[1].element, a1);
    EXPECT_NEAR(view.label_highlights[1].w, x_of(a1, 3), 1e-3f);
    (void)a0;
}

}  // namespace

namespace {

TEST_F(SelectionViewTest, RichLabelsAreHighlightedFromTheirRichLayout) {
    const ElementId id = label("abcdef", {0, 0});
    ui2::LabelTrait& l = ctx.trait<ui2::LabelTrait>(id);
    ui2::text::RichTextSpan big;
    big.start = 0;
    big.end = 3;
    big.size_px = 28;
    l.rich_spans = {big};
    // The request keeps a pointer to this family and to the label's span array, so both must stay
    // in place until rich_layout_for has returned.
    const ui2::text::FontFamily family{text.font, {}, {}, {}, {}};
    ui2::text::RichLayoutRequest request;
    request.font = text.font;
    request.family = &family;
    request.text = l.text;
    request.spans = l.rich_spans.data();
    request.span_count = 1;
    request.size_px = 14;
    const ui2::text::TextLayout& layout = ui2::text::rich_layout_for(ctx, id, request, text.engine, nullptr);
    float before = 0.0f;  // pen after the three big glyphs
    for (const auto& run : layout.runs) {
        for (const auto& g : run.glyphs) {
            // Clusters are byte offsets into the text, so clusters 0 to 2 are the glyphs of "abc".
            // Their advances add up to the pen position where the selection at offset 3 begins.
            if (g.cluster < 3) before += g.x_offset + g.x_advance;
        }
    }
    // The rich and plain positions of offset 3 must differ clearly, or the two x checks below
    // could not tell which layout the builder used.
    ASSERT_GT(before, x_of(id, 3) + 1.0f);

    cross = ui2::CrossSelection{scope, {static_cast<int32_t>(id), 3}, {static_cast<int32_t>(id), 6}, true};
    ui2::build_selection_view(view, ctx, cache, 0, cross, virtualized, 0.0f, edit, false, false, measure,
                              &text.engine);
    ASSERT_EQ(view.label_highlights.size(), 1u);
    EXPECT_NEAR(view.label_highlights[0].x, 2.0f + before, 1e-3f);
    // The height comes from the ascent and descent of the laid-out line, not from the label's
    // content box.
    EXPECT_NEAR(view.label_highlights[0].h, layout.lines[0].ascent + layout.lines[0].descent, 1e-3f);

    // Without an engine the plain builder is used.
    build(0);
    ASSERT_EQ(view.label_highlights.size(), 1u);
    EXPECT_NEAR(view.label_highlights[0].x, 2.0f + x_of(id, 3), 1e-3f);
}

}  // namespace

namespace {

TEST_F(SelectionViewTest, MultilineCaretAndSelectionComeFromTheTextModel) {
    const ElementId id = input("first\nsecond\nthird");
    ctx.trait<ui2::TextInputTrait>(id).multiline = true;
    ctx.find_element(id)->computed_size = {200, 100};
    edit.active = true;
    edit.anchor = 2;
    edit.caret = 9;  // inside "second"
    ui2::build_selection_view(view, ctx, cache, id, cross, virtualized, 0.0f, edit, true, false, measure,
                              &text.engine);
    EXPECT_TRUE(view.caret_present);
    EXPECT_EQ(view.caret_line, 1);
    EXPECT_NEAR(view.caret_y, 100.0f + 4.0f + view.line_height, 1e-3f);
    ASSERT_EQ(view.selection_rect_count, 2u);  // the rest of line 0 and the start of line 1
    EXPECT_LT(view.selection_rects[0].y, view.selection_rects[1].y);
}

// Each report names the file and line of the failed check.
TEST_F(SelectionViewTest, MultilineInputWithoutALayoutEngineIsAnAssertion) {
    const ElementId id = input("a\nb");
    ctx.trait<ui2::TextInputTrait>(id).multiline = true;
    // The statement runs in a child process, so the abort does not end this test and the checks
    // after it still start from the same state.
    EXPECT_DEATH(build(id), "multiline TextInput requires UIInput::set_text_layout_engine "
                            "\\(.*selection_view_builder\\.cpp:[0-9]+\\)");
    EXPECT_DEATH((void)cache.layout_for(ctx, *ctx.find_element(id), measure),
                 "not the whole-text caret cache \\(.*caret_layout_cache\\.cpp:[0-9]+\\)");
    // A default CaretLayout has no line starts, which line_end_byte requires even for offset 0.
    EXPECT_DEATH((void)ui2::line_end_byte(ui2::CaretLayout{}, "a", 0),
                 "line_start_indices must not be empty \\(.*caret_layout_cache\\.cpp:[0-9]+\\)");
}

}  // namespace
