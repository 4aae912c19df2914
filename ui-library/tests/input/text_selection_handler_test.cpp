/*
 * Checks where the ends of a text selection land after clicks, drags and keys, over labels under
 * one scope and over a virtual list. Some tests call the handler's steps directly with byte
 * offsets; others build a frame and run update, so hit testing, focus and clipboard take part. A
 * press sets the anchor and the granularity, drags move the focus, and release ends the drag and
 * may run the pressed label's callback. A point pairs an element id with a byte offset for labels,
 * but an item index with a byte offset for lists.
 */
#include "ui2/input/text_selection_handler.hpp"

#include <gtest/gtest.h>

#include <cmath>
#include <initializer_list>
#include <memory>
#include <string>
#include <vector>

#include "../element_renderer/draw_test_support.hpp"
#include "../support/log_capture.hpp"
#include "ui2/containers/virtual_list.hpp"
#include "ui2/core/context.hpp"
#include "ui2/input/caret_layout_cache.hpp"
#include "ui2/runtime/ui_system_input.hpp"
#include "ui2/text/text_measure.hpp"

namespace {

using ui2::ElementId;
using ui2::SelectionPoint;

// Selectable labels with a real font under one selection scope.
class LabelSelectionTest : public ::testing::Test {
protected:
    LabelSelectionTest() : measure(text.fonts, text.engine) {
        ui2::Element s;
        s.name = "scope";
        s.trait_bits |= ui2::ElementFlag::SelectionScope;
        s.computed_size = {400, 400};
        scope = ctx.create(std::move(s), 0);
    }
    // A fatal assertion cannot stand in a constructor; in SetUp its failure also skips the test
    // body, which would otherwise measure with no font.
    void SetUp() override { ASSERT_TRUE(text.font.valid()); }

    ElementId label(std::string s, glm::vec2 at, glm::vec2 size = {300, 20}) {
        ui2::Element e;
        e.name = "label" + std::to_string(ctx.element_count());
        e.computed_position = at;
        e.computed_size = size;
        const ElementId id = ctx.create(std::move(e), scope);
        ui2::LabelTrait l;
        l.text = std::move(s);
        l.selectable = 1;
        l.style.family.regular = text.font;
        l.style.size = 14;
        ctx.set_trait<ui2::LabelTrait>(id, std::move(l));
        return id;
    }
    const ui2::CaretLayout& layout(ElementId id) { return cache.layout_for(ctx, *ctx.find_element(id), measure); }
    SelectionPoint point(ElementId id, int32_t offset) { return {static_cast<int32_t>(id), offset}; }

    // Declared before measure because members are initialized in declaration order and measure is
    // built from its fonts and engine.
    draw_test::TextStack text;
    ui2::text::EngineTextMeasure measure;
    ui2::UIContext ctx;
    ui2::CaretLayoutCache cache;
    ui2::TextSelectionHandler handler;
    ElementId scope = 0;
};

TEST_F(LabelSelectionTest, DoubleClickSelectsTheWordUnderThePointer) {
    const ElementId id = label("hello world, foo", {10, 10});
    struct Case {
        int32_t offset;
        int32_t start;
        int32_t end;
    };
    // The words fill bytes 0 to 5, 6 to 11 and 13 to 16, ends exclusive, and the comma 11 to 12. A
    // shared border belongs to what starts there: 11 gives the comma, not world. A space or the
    // end of the text looks back instead.
    const Case cases[] = {
        {0, 0, 5},     // byte 0 selects the first word
        {6, 6, 11},    // the first byte of a word selects that word, not the one before
        {8, 6, 11},    // inside a word
        {10, 6, 11},   // its last character
        {5, 0, 5},     // the space after a word: the word before
        {11, 11, 12},  // a punctuation run is a word of its own
        {16, 13, 16},  // the end of the text: the last word
    };
    for (const Case& c : cases) {
        handler.press_label(ctx, scope, id, c.offset, 2, layout(id));
        EXPECT_EQ(handler.cross.anchor, point(id, c.start)) << c.offset;
        EXPECT_EQ(handler.cross.focus, point(id, c.end)) << c.offset;
        EXPECT_EQ(handler.cross.granularity, ui2::SelectionGranularity::Word) << c.offset;
        EXPECT_TRUE(handler.dragging);
    }
    // Nothing to select: the caret stays.
    const ElementId blank = label("   ", {10, 40});
    // A double click on spaces finds no word, so the granularity falls back to Character as well.
    handler.press_label(ctx, scope, blank, 0, 2, layout(blank));
    EXPECT_EQ(handler.cross.anchor, point(blank, 0));
    EXPECT_TRUE(handler.cross.collapsed());
    EXPECT_EQ(handler.cross.granularity, ui2::SelectionGranularity::Character);
}

TEST_F(LabelSelectionTest, TripleClickSelectsTheLineWithoutItsLineFeed) {
    const ElementId id = label("first line\nsecond", {10, 10}, {300, 60});
    const ui2::CaretLayout& l = layout(id);
    // Two lines mean that the line feed alone broke the text. A wrap inside a line would move the
    // line ends expected below.
    ASSERT_EQ(l.index.line_start_indices.size(), 2u);
    for (const int32_t clicks : {3, 4}) {
        handler.press_label(ctx, scope, id, 2, clicks, l);
        EXPECT_EQ(handler.cross.anchor, point(id, 0));
        EXPECT_EQ(handler.cross.focus, point(id, 10));
        EXPECT_EQ(handler.cross.granularity, ui2::SelectionGranularity::Line);
    }
    handler.press_label(ctx, scope, id, 14, 3, l);
    EXPECT_EQ(handler.cross.anchor, point(id, 11));
    EXPECT_EQ(handler.cross.focus, point(id, 17));
    // Byte 11 follows the line feed at 10 and counts to the second line, not as the end of the
    // first.
    EXPECT_EQ(ui2::compute_line_select(l, "first line\nsecond", 11), (std::pair<int32_t, int32_t>{11, 17}));
}

TEST_F(LabelSelectionTest, WordDragSnapsToWordStartsBeforeTheAnchorAndEndsAfterIt) {
    const ElementId id = label("one two three four", {10, 10});
    // The words start at 0, 4, 8 and 14 and end at 3, 7, 13 and 18. Before the anchor 8 the focus
    // takes a word's start, 5 giving 4; after it a word's end, 15 giving 18, so the words reached
    // are covered whole in either direction.
    handler.press_label(ctx, scope, id, 9, 2, layout(id));  // "three"
    ASSERT_EQ(handler.cross.anchor, point(id, 8));
    handler.drag_label(ctx, id, 5, layout(id));
    EXPECT_EQ(handler.cross.focus, point(id, 4));
    handler.drag_label(ctx, id, 4, layout(id));  // a word's first byte keeps that word
    EXPECT_EQ(handler.cross.focus, point(id, 4));
    handler.drag_label(ctx, id, 15, layout(id));
    EXPECT_EQ(handler.cross.focus, point(id, 18));
    // In another label the focus follows the pointer byte for byte.
    const ElementId next = label("other", {10, 40});
    handler.drag_label(ctx, next, 2, layout(next));
    EXPECT_EQ(handler.cross.focus, point(next, 2));
}

TEST_F(LabelSelectionTest, PlainClickRunsTheLabelCallbackOnlyWithoutASelection) {
    const ElementId id = label("link text", {10, 10});
    int clicks = 0;
    ctx.trait<ui2::LabelTrait>(id).on_click = [&] { ++clicks; };
    handler.press_label(ctx, scope, id, 3, 1, layout(id));
    EXPECT_EQ(handler.pending_click_element, id);
    // Anchor and focus are still equal here, so release treats the press as a click, runs the
    // callback and drops the selection.
    handler.release(ctx);
    EXPECT_EQ(clicks, 1);
    EXPECT_FALSE(handler.cross.active);
    EXPECT_FALSE(handler.dragging);

    handler.press_label(ctx, scope, id, 3, 1, layout(id));
    handler.drag_label(ctx, id, 7, layout(id));
    handler.release(ctx);
    EXPECT_EQ(clicks, 1);
    EXPECT_TRUE(handler.cross.active);
    EXPECT_EQ(handler.cross.focus, point(id, 7));
}

TEST_F(LabelSelectionTest, ShiftArrowsCrossIntoNeighbouringLabelsAndSelectAllTakesTheScope) {
    const ElementId a = label("ab\xC3\xA9", {10, 10});  // "abé"
    const ElementId b = label("cd", {10, 40});
    handler.press_label(ctx, scope, a, 2, 1, layout(a));
    // The bytes are a 0, b 1 and the last character 2 to 4, so one step from 2 must land on 4; 3
    // would split the character.
    handler.extend_by_character(ctx, true, {});
    EXPECT_EQ(handler.cross.focus, point(a, 4));  // over the two-byte character
    // Crossing takes a step of its own: the focus goes from the end of one label to the start of
    // the next without passing over a character.
    handler.extend_by_character(ctx, true, {});
    EXPECT_EQ(handler.cross.focus, point(b, 0));
    handler.extend_by_character(ctx, false, {});
    EXPECT_EQ(handler.cross.focus, point(a, 4));
    handler.cross.focus = point(b, 2);
    handler.extend_by_character(ctx, true, {a, b});  // the last label's end: nowhere to go
    EXPECT_EQ(handler.cross.focus, point(b, 2));

    handler.select_all(ctx);
    EXPECT_EQ(handler.cross.anchor, point(a, 0));
    EXPECT_EQ(handler.cross.focus, point(b, 2));
    handler.clear_cross();
    EXPECT_FALSE(handler.cross.active);
    handler.select_all(ctx);  // only while a selection is active
    EXPECT_FALSE(handler.cross.active);
}

TEST_F(LabelSelectionTest, HitTestFindsTheNearestStopOnTheLineUnderThePoint) {
    const ElementId id = label("first line\nsecond", {10, 10}, {300, 60});
    const ui2::CaretLayout& l = layout(id);
    const glm::vec2 origin{10, 10};
    const float top = origin.y + l.top_offset;
    const float x3 = l.index.x_of_offset(3, 0), x4 = l.index.x_of_offset(4, 0);
    auto hit = [&](float x, float y) { return ui2::CaretLayoutCache::hit_test(l, origin, {x, y}); };
    EXPECT_EQ(hit(origin.x + l.line_x[0] + x3 + 0.2f * (x4 - x3), top + 1), 3);
    EXPECT_EQ(hit(origin.x + l.line_x[0] + x3 + 0.8f * (x4 - x3), top + 1), 4);
    EXPECT_EQ(hit(origin.x + l.line_x[0] + 0.5f * (x3 + x4), top + 1), 4);  // a midpoint goes right
    EXPECT_EQ(hit(origin.x + 1000, top + 1), 10);  // past the end: the line's last stop
    EXPECT_EQ(hit(origin.x - 50, top - 100), 0);   // above: the first line
    EXPECT_EQ(hit(origin.x + 1000, top + 1000), 17);
    EXPECT_EQ(hit(origin.x - 50, top + l.line_pitch + 1), 11);
}

TEST_F(LabelSelectionTest, NearestLabelByVerticalCentre) {
    EXPECT_EQ(ui2::nearest_selectable_element(ctx, scope, 50), 0u);
    const ElementId a = label("a", {10, 10});  // centre 20
    EXPECT_EQ(ui2::nearest_selectable_element(ctx, scope, 500), a);
    const ElementId b = label("b", {10, 40});  // centre 50
    // The centres are 20 and 50. From 34 they are 14 and 16 away, from 35 both 15, from 36 they
    // are 16 and 14.
    EXPECT_EQ(ui2::nearest_selectable_element(ctx, scope, 34), a);
    EXPECT_EQ(ui2::nearest_selectable_element(ctx, scope, 35), a);  // a tie keeps the earlier
    EXPECT_EQ(ui2::nearest_selectable_element(ctx, scope, 36), b);
}

TEST_F(LabelSelectionTest, MaskedCaretStopsKeepTheClearPrefix) {
    ui2::Element e;
    e.name = "secret";
    e.computed_position = {10, 100};
    e.computed_size = {200, 30};
    const ElementId id = ctx.create(std::move(e), 0);
    ui2::TextInputTrait in;
    in.buffer.replace_all("ab\xC3\xA9");  // "ab" then a two-byte character
    in.mask = "*";
    in.mask_visible_prefix = 2;
    ctx.set_trait<ui2::TextInputTrait>(id, std::move(in));
    // This label has no text of its own; it gives the font and size, while the characters come
    // from the input's buffer.
    ui2::LabelTrait l;
    l.style.family.regular = text.font;
    l.style.size = 14;
    ctx.set_trait<ui2::LabelTrait>(id, std::move(l));
    std::vector<int32_t> offsets;
    for (const auto& stop : layout(id).index.stops) offsets.push_back(stop.offset);
    // Stops keep the buffer's byte offsets, not those of the masked text: the last character is
    // masked as one * but spans bytes 2 to 4, so 3 is no stop and the end is 4.
    EXPECT_EQ(offsets, (std::vector<int32_t>{0, 1, 2, 4}));
    EXPECT_EQ(layout(id).end_byte, 4);
}

// ---- one frame at a time

class SelectionUpdateTest : public LabelSelectionTest {
protected:
    SelectionUpdateTest() {
        a = label("alpha beta", {10, 10});
        b = label("gamma", {10, 40});
        ui2::Element button;
        button.name = "button";
        button.interactable = true;
        button.computed_position = {10, 200};
        button.computed_size = {80, 20};
        this->button = ctx.create(std::move(button), scope);
    }
    // A frame with the pointer over the byte of a label (or at p) and these keys.
    ui2::SelectionFrame frame(ElementId under, glm::vec2 p) {
        // The handler reaches focus, click count and clipboard through these callbacks, which read
        // from or write to the fixture. focused is copied into the frame, so a focus change made
        // during one update shows up there in the next frame.
        ui2::SelectionFrame f;
        f.keys = &keys;
        f.pointer = p;
        f.dt = 0.016f;
        f.under_pointer = under;
        f.focused = focused;
        // The element is ignored: a test sets clicks to 2 before a press to make it a double
        // click.
        f.count_click = [this](ElementId) { return clicks; };
        f.request_focus = [this](ElementId id) {
            focused = id;
            return true;
        };
        f.clear_focus = [this] { focused = 0; };
        f.set_clipboard = [this](const std::string& t) { clipboard.push_back(t); };
        return f;
    }
    glm::vec2 at_byte(ElementId id, int32_t offset) {
        const ui2::CaretLayout& l = layout(id);
        const ui2::Element& e = *ctx.find_element(id);
        return {e.computed_position.x + l.line_x[0] + l.index.x_of_offset(offset, 0) + 0.5f,
                e.computed_position.y + l.top_offset + 2.0f};
    }
    void step(ui2::SelectionFrame f) {
        // Keys are set before the step, so update has to read them before begin_frame opens the
        // next frame.
        handler.update(ctx, f, cache, measure);
        keys.begin_frame();
    }
    void press(ElementId under, glm::vec2 p) {
        auto f = frame(under, p);
        f.pressed = f.held = true;
        step(f);
    }
    void drag(ElementId under, glm::vec2 p) {
        auto f = frame(under, p);
        f.held = true;
        step(f);
    }
    void release(ElementId under, glm::vec2 p) {
        auto f = frame(under, p);
        f.released = true;
        step(f);
    }
    void chord(std::initializer_list<uint16_t> held, uint16_t key) {
        for (uint16_t k : held) keys.set_key(k, true);
        keys.set_key(key, true);
        step(frame(0, {0, 0}));
        for (uint16_t k : held) keys.set_key(k, false);
        keys.set_key(key, false);
        keys.begin_frame();
    }

    ui2::input::Input keys;
    ElementId a = 0, b = 0, button = 0, focused = 0;
    int32_t clicks = 1;
    std::vector<std::string> clipboard;
};

TEST_F(SelectionUpdateTest, PressDragCopyAndEscape) {
    press(a, at_byte(a, 6));
    EXPECT_EQ(focused, a);
    EXPECT_EQ(handler.cross.anchor, point(a, 6));
    EXPECT_EQ(handler.cross.scope, scope);
    drag(b, at_byte(b, 3));
    EXPECT_EQ(handler.cross.focus, point(b, 3));
    release(b, at_byte(b, 3));
    EXPECT_FALSE(handler.dragging);

    // The added 226 must stop the copy: the same chord without it, next, does copy.
    chord({224, 226}, 6);  // Ctrl+Alt+C is no copy
    EXPECT_TRUE(clipboard.empty());
    chord({224}, 6);
    ASSERT_EQ(clipboard.size(), 1u);
    EXPECT_EQ(clipboard[0], handler.cross.selected_text(ctx));
    EXPECT_FALSE(clipboard[0].empty());

    chord({225}, 80);  // Shift+Left
    EXPECT_EQ(handler.cross.focus, point(b, 2));
    chord({}, 41);
    EXPECT_FALSE(handler.cross.active);
    EXPECT_EQ(focused, 0u);
}

TEST_F(SelectionUpdateTest, DoubleClickOnAWordsFirstByteSelectsThatWord) {
    press(a, at_byte(a, 0));
    release(a, at_byte(a, 0));
    clicks = 2;
    press(a, at_byte(a, 6));
    EXPECT_EQ(handler.cross.anchor, point(a, 6));
    EXPECT_EQ(handler.cross.focus, point(a, 10));
    drag(a, at_byte(a, 1));  // back over "alpha": snapped to its start
    EXPECT_EQ(handler.cross.focus, point(a, 0));
}

TEST_F(SelectionUpdateTest, PressesElsewhereEndTheSelection) {
    press(a, at_byte(a, 1));
    drag(a, at_byte(a, 4));
    release(a, at_byte(a, 4));
    ASSERT_TRUE(handler.cross.active);
    press(button, {20, 205});  // an interactable element that is no text
    EXPECT_FALSE(handler.cross.active);
    EXPECT_EQ(focused, 0u);

    // A press on the scope's background takes the label nearest in height.
    press(scope, {350, 45});
    EXPECT_TRUE(handler.cross.active);
    // At height 45 the centre of b at 50 is nearer than that of a at 20. x 350 is right of the
    // text, so the offset is the end of gamma, byte 5.
    EXPECT_EQ(handler.cross.anchor.element, static_cast<int32_t>(b));
    EXPECT_EQ(handler.cross.anchor.offset, 5);
    // No selection starts over a splitter divider.
    auto f = frame(a, at_byte(a, 1));
    f.pressed = f.held = true;
    f.splitter_hovered = true;
    step(f);
    // The selection from the press before is gone too: such a press starts nothing and also ends
    // the active one.
    EXPECT_FALSE(handler.cross.active);
}

// ---- virtual lists

// Five items of 30 px from y 100 (the host's top); items 0 and 1 have rows,
// each with two labels.
class ItemList : public ui2::VirtualList {
public:
    ItemList(ui2::UIContext& ctx, std::vector<ElementId> rows)
        : VirtualList(ctx, 0, ui2::VirtualListConfig{5, 30.0f}), rows_(std::move(rows)) {}
    int item_count() const override { return count; }
    float item_offset(int i) const override { return 30.0f * static_cast<float>(i); }
    float item_height(int) const override { return 30.0f; }
    // Not clamped: with the host's top at 100, a pointer at 900 gives floor(800 / 30) = 26, though
    // the list has five items. The hit test is expected to settle on the last item itself.
    int index_at_offset(float y) const override { return static_cast<int>(std::floor(y / 30.0f)); }
    // Equals the bytes of a row's two labels, abc and defg, 3 + 4, so fine and coarse hits share
    // one scale.
    int item_text_length(int) const override { return 7; }
    ElementId element_for_index(int i) const override {
        return i >= 0 && i < static_cast<int>(rows_.size()) ? rows_[static_cast<std::size_t>(i)] : 0;
    }
    int index_for_element(ElementId id) const override {
        for (std::size_t k = 0; k < rows_.size(); ++k) {
            if (rows_[k] == id) return static_cast<int>(k);
        }
        return -1;
    }
    int count = 5;
    std::vector<ElementId> rows_;
};

class ListSelectionTest : public LabelSelectionTest {
protected:
    ListSelectionTest() {
        ui2::Element h;
        h.name = "host";
        h.computed_position = {0, 100};
        h.computed_size = {400, 150};
        host = ctx.create(std::move(h), 0);
        for (int r = 0; r < 2; ++r) {
            ui2::Element row;
            row.name = "row" + std::to_string(r);
            row.computed_position = {0, 100 + 30.0f * r};
            row.computed_size = {400, 30};
            rows.push_back(ctx.create(std::move(row), host));
            // cells runs row by row: row r has abc at 2 * r and defg at 2 * r + 1.
            cells.push_back(cell(rows.back(), "abc", {0, 100 + 30.0f * r}));
            cells.push_back(cell(rows.back(), "defg", {200, 100 + 30.0f * r}));
        }
        list = std::make_unique<ItemList>(ctx, rows);
        // The trait holds a bare pointer; the fixture's unique_ptr owns the list and must keep it
        // while the host is in use.
        ctx.set_trait<ui2::VirtualListTrait>(host, ui2::VirtualListTrait{list.get()});
    }
    ElementId cell(ElementId row, std::string s, glm::vec2 at) {
        ui2::Element e;
        e.name = "cell" + std::to_string(ctx.element_count());
        e.computed_position = at;
        e.computed_size = {150, 30};
        const ElementId id = ctx.create(std::move(e), row);
        // Unlike label(), selectable is not set here: hits over a list count these texts all the
        // same.
        ui2::LabelTrait l;
        l.text = std::move(s);
        l.style.family.regular = text.font;
        l.style.size = 14;
        ctx.set_trait<ui2::LabelTrait>(id, std::move(l));
        return id;
    }
    ui2::ListHit hit(ElementId under, glm::vec2 p) {
        return ui2::hit_test_list(ctx, *list, host, under, p, cache, measure);
    }
    float x_of(ElementId id, int32_t offset) {
        const ui2::CaretLayout& l = layout(id);
        return ctx.find_element(id)->computed_position.x + l.line_x[0] + l.index.x_of_offset(offset, 0);
    }

    ui2_test::LogCapture log;  // the list has no container of its own
    ElementId host = 0;
    std::vector<ElementId> rows, cells;
    std::unique_ptr<ItemList> list;
};

TEST_F(ListSelectionTest, HitsCountBytesOverTheRowsLabelsElseTakeTheItemsEnds) {
    const float y1 = 100 + 30 + 10;  // inside row 1
    // The second label of row 1, just after its second character: 3 + 2.
    const float x = x_of(cells[3], 2) + 0.5f;
    const ui2::ListHit in_label = hit(cells[3], {x, y1});
    EXPECT_EQ(in_label.item, 1);
    EXPECT_EQ(in_label.byte, 5);
    EXPECT_EQ(in_label.text_element, cells[3]);
    // The row outside its labels, and items without rows, take the coarse rule.
    struct Case {
        ElementId under;
        float y;
        int32_t item;
        int32_t byte;
    };
    // Items are 30 high, and the middle decides: the upper half gives byte 0, the lower half the
    // item's end, 7. At 110 the point is 10 into item 0, at 120 it is 20 into it; at 195 it is 5
    // into item 3, at 240 it is 20 into item 4. Below the list the end of the last item is taken.
    for (const Case c : {Case{rows[0], 110, 0, 0}, Case{rows[0], 120, 0, 7}, Case{host, 100 + 95, 3, 0},
                         Case{0, 100 + 140, 4, 7}, Case{host, 900, 4, 7}}) {
        // 170 lies between the labels, which cover 0 to 150 and 200 to 350.
        const ui2::ListHit h = hit(c.under, {170, c.y});
        EXPECT_EQ(h.item, c.item) << c.y;
        EXPECT_EQ(h.byte, c.byte) << c.y;
        EXPECT_EQ(h.text_element, 0u) << c.y;
    }
    // A scrolled host moves the items up.
    ui2::ScrollTrait s;
    s.flags = 1;
    s.offset = {0, 60};
    ctx.set_trait<ui2::ScrollTrait>(host, std::move(s));
    // 5 below the host's top plus 60 scrolled is 65, in item 2, which covers 60 to 90.
    EXPECT_EQ(hit(host, {170, 105}).item, 2);
}

TEST_F(ListSelectionTest, PressDragSelectAllAndShrinkingList) {
    const ElementId plain = label("plain", {10, 400});
    handler.press_label(ctx, scope, plain, 1, 1, layout(plain));
    ASSERT_TRUE(handler.cross.active);
    handler.press_list(ctx, host, {1, 2, cells[2]});
    EXPECT_FALSE(handler.cross.active);  // the list selection replaces it
    EXPECT_TRUE(handler.virtualized.active);
    EXPECT_EQ(handler.virtualized.anchor, (SelectionPoint{1, 2}));
    handler.drag_list({3, 7, 0});
    EXPECT_EQ(handler.virtualized.focus, (SelectionPoint{3, 7}));
    // A range survives release; a click without a drag, in the next test, does not.
    handler.release(ctx);
    EXPECT_TRUE(handler.virtualized.active);

    handler.select_all_items(ctx);
    EXPECT_EQ(handler.virtualized.anchor, (SelectionPoint{0, 0}));
    EXPECT_EQ(handler.virtualized.focus, (SelectionPoint{4, 7}));
    list->count = 3;  // the focus item is gone
    // Item 4 is past the new count of 3. The selection is cleared, not cut back to item 2.
    handler.sync_virtualized_selection(ctx);
    EXPECT_FALSE(handler.virtualized.active);

    handler.press_list(ctx, host, {-1, 0, 0});  // an empty list starts nothing
    EXPECT_FALSE(handler.virtualized.active);
}

TEST_F(ListSelectionTest, AClickOnALinkCellRunsItsCallback) {
    int clicks = 0;
    ctx.trait<ui2::LabelTrait>(cells[1]).on_click = [&] { ++clicks; };
    handler.press_list(ctx, host, {0, 4, cells[1]});
    EXPECT_EQ(handler.pending_click_element, cells[1]);
    // No drag came between, so both ends are still {0, 4} and release treats this as a click.
    handler.release(ctx);
    EXPECT_EQ(clicks, 1);
    EXPECT_FALSE(handler.virtualized.active);
}

TEST_F(ListSelectionTest, UpdateStartsAndEndsListSelections) {
    ElementId focused = 0;
    ui2::input::Input keys;
    auto frame = [&](ElementId under, glm::vec2 p, bool pressed) {
        ui2::SelectionFrame f;
        f.keys = &keys;
        f.pressed = f.held = pressed;
        f.pointer = p;
        f.under_pointer = under;
        f.request_focus = [&](ElementId id) {
            focused = id;
            return true;
        };
        f.clear_focus = [&] { focused = 0; };
        handler.update(ctx, f, cache, measure);
        keys.begin_frame();
    };
    frame(rows[1], {170, 150}, true);  // below the middle of item 1: its end
    EXPECT_TRUE(handler.virtualized.active);
    EXPECT_EQ(handler.virtualized.anchor, (SelectionPoint{1, 7}));
    // The pointer was over a row, but the focus goes to the host, the element with the list trait.
    EXPECT_EQ(focused, host);
    keys.set_key(41, true);  // Escape
    frame(0, {0, 0}, false);
    EXPECT_FALSE(handler.virtualized.active);
    EXPECT_EQ(focused, 0u);

    // An interactable element in a row that is not text ends the selection.
    frame(rows[0], {170, 110}, true);
    ASSERT_TRUE(handler.virtualized.active);
    ui2::Element b;
    b.name = "row_button";
    b.interactable = true;
    const ElementId button = ctx.create(std::move(b), rows[0]);
    frame(button, {170, 110}, true);
    EXPECT_FALSE(handler.virtualized.active);
    EXPECT_FALSE(handler.dragging);
}

// ---- auto-scroll

TEST(SelectionAutoScroll, SpeedGrowsBeyondTheDeadZoneUpToItsCap) {
    ui2::UIContext ctx;
    ui2::Element e;
    e.computed_position = {0, 100};
    e.computed_size = {300, 200};
    const ElementId area = ctx.create(std::move(e), 0);
    ui2::Element inner;
    // child ends at 150, so a pointer at 301 giving no movement shows that the distance is taken
    // from the scrolling area's edge at 300.
    inner.computed_position = {0, 100};
    inner.computed_size = {300, 50};
    const ElementId child = ctx.create(std::move(inner), area);
    struct Case {
        float y;
        float scrolled;  // after one second
    };
    // The numbers fit 4 px per second for each pixel beyond a dead zone of 2, capped at 2000: at
    // 310 that is (10 - 2) * 4 = 32, at 302 it is 0, at 5000 the cap applies, and at 90, 10 above
    // the area, it is -32.
    for (const Case c : {Case{301, 0}, Case{302, 0}, Case{310, 32}, Case{5000, 2000}, Case{90, -32}}) {
        ui2::ScrollTrait s;
        s.flags = 1;
        s.max_offset = {0, 5000};
        s.offset = {0, 1000};
        // Setting the trait anew puts the offset back to 1000, so the cases do not add up.
        ctx.set_trait<ui2::ScrollTrait>(area, std::move(s));
        ui2::auto_scroll_ancestors(ctx, child, {150, c.y}, 1.0f);
        EXPECT_FLOAT_EQ(ctx.trait<ui2::ScrollTrait>(area).offset.y, 1000 + c.scrolled) << c.y;
        EXPECT_EQ(ctx.trait<ui2::ScrollTrait>(area).offset.x, 0.0f);
    }
    // Clamped to the scroll range.
    ctx.trait<ui2::ScrollTrait>(area).offset = {0, 4990};
    // (100 - 2) * 4 * 0.5 = 196 would lead to 5186, so the offset stops at 5000.
    ui2::auto_scroll_ancestors(ctx, child, {150, 400}, 0.5f);
    EXPECT_FLOAT_EQ(ctx.trait<ui2::ScrollTrait>(area).offset.y, 5000);
}

}  // namespace
