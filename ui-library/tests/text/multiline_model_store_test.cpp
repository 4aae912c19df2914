// Per-element multiline models: edit-log slices, font resolution, purging
// of destroyed elements and switching an input's wrapping.

#include "ui2/text/multiline_model_store.hpp"

#include <gtest/gtest.h>

#include "textmodel_support.hpp"
#include "ui2/core/context.hpp"
#include "ui2/core/scrollbars.hpp"

namespace {

using ui2::ElementId;
using ui2::FontHandle;
using ui2::text::FontFamily;
using ui2::text::TextEditRecord;

TEST(EditSlice, TakesTheEntriesAfterTheModelRevision) {
    // Each record reads as revision, start, old end and new end, so the three insert one byte at
    // 0, 1 and 2. The log covers revisions 4 to 6, and a slice is usable only if it can begin at
    // the model's revision plus one.
    const std::vector<TextEditRecord> log = {{4, 0, 0, 1}, {5, 1, 1, 2}, {6, 2, 2, 3}};
    struct Case {
        int64_t model, buffer;
        bool password, use;
        std::size_t size;
        int64_t first;
    };
    const Case cases[] = {
        {5, 6, false, true, 1, 6},   // one entry newer
        {3, 6, false, true, 3, 4},   // the log starts at model + 1
        {2, 6, false, false, 0, 0},  // the log no longer reaches back
        {6, 6, false, true, 0, 0},   // nothing new: an empty slice
        {7, 6, false, false, 0, 0},  // model ahead of the buffer
        {5, 6, true, false, 0, 0},   // password inputs always sync fully
    };
    for (const Case& c : cases) {
        const auto s = ui2::text::choose_edit_slice(c.model, c.buffer, log, c.password);
        EXPECT_EQ(s.use_edits, c.use) << c.model;
        // The size check is fatal so that a slice of the wrong length ends the test before front()
        // could be called on an empty one.
        ASSERT_EQ(s.edits.size(), c.size) << c.model;
        if (c.size) {
            EXPECT_EQ(s.edits.front().revision, c.first);
        }
    }
    // The model is two revisions behind and an empty log cannot supply revisions 2 and 3, so the
    // edits must be refused.
    EXPECT_FALSE(ui2::text::choose_edit_slice(1, 3, {}, false).use_edits);
}

TEST(LabelFont, ResolvesThroughFamilyThenTheme) {
    // The handles belong to no loaded font. resolve_label_font receives only families and a style
    // number, so distinct indices are enough to show which slot was picked.
    const FontHandle R{1, 1}, B{2, 1}, I{3, 1}, BI{4, 1}, S{5, 1};
    const FontHandle TR{11, 1}, TB{12, 1}, TI{13, 1};
    // The slots are listed as regular, bold, italic, bold italic and semibold, which is not the
    // order of the style numbers: style 1 picks S, the fifth slot, while style 2 picks B, the
    // second. An unknown style such as 9 gives the regular face.
    const FontFamily full{R, B, I, BI, S};
    const FontFamily italic_only{{}, {}, I, {}, {}};
    const FontFamily bold_only{{}, B, {}, {}, {}};
    const FontFamily theme{TR, TB, TI, {}, {}};
    const FontFamily theme_without_regular{{}, TB, TI, {}, {}};
    struct Case {
        FontFamily label;
        uint8_t style;
        const FontFamily* theme;
        FontHandle expect;
    };
    const Case cases[] = {
        {full, 0, &theme, R},   {full, 1, &theme, S},  {full, 2, nullptr, B}, {full, 3, nullptr, I},
        {full, 4, nullptr, BI}, {full, 9, nullptr, R},
        {FontFamily{R, B, {}, {}, {}}, 1, nullptr, B},       // semibold falls to bold
        {italic_only, 4, &theme, I},                         // bold italic falls to italic
        {FontFamily{}, 4, &theme, TB},                       // theme row: bold_italic, bold
        {FontFamily{}, 3, &theme, TI},
        {bold_only, 0, &theme, TR},                          // regular style ignores bold
        {bold_only, 0, nullptr, FontHandle{}},
        {FontFamily{}, 2, &theme_without_regular, FontHandle{}},  // theme needs a regular slot
    };
    for (const Case& c : cases) {
        EXPECT_EQ(ui2::text::resolve_label_font(c.label, c.style, c.theme), c.expect)
            << int(c.style) << " " << c.expect.index;
    }
}

// The text stack is declared before the context, so the context is destroyed first, while the
// fonts and engine its models were laid out with still exist.
class Store : public testing::Test {
protected:
    // Builds an element that satisfies multiline_model_for: a multiline text input plus a label
    // that names a font. With the default size and a padding of 4, the text area is 192 by 92.
    ElementId make_input(std::string text, bool wrap, glm::vec2 size = {200, 100}) {
        ui2::Element e;
        e.computed_size = size;
        const ElementId id = ctx.create(std::move(e), 0);
        ui2::TextInputTrait in;
        in.multiline = true;
        in.wrap = wrap;
        in.padding = 4.0f;
        in.buffer.replace_all(std::move(text));
        ctx.set_trait(id, std::move(in));
        ui2::LabelTrait label;
        label.style.family.regular = stack.font;
        ctx.set_trait(id, std::move(label));
        return id;
    }
    // Each call brings the element's model up to date with its traits and buffer. A test that
    // changes the input has to call this again before it looks at the lines.
    ui2::text::MultilineTextModel& model(ElementId id) {
        return ui2::text::multiline_model_for(ctx, *ctx.find_element(id), stack.engine);
    }
    ui2::TextInputTrait& input(ElementId id) { return ctx.trait<ui2::TextInputTrait>(id); }

    textmodel_test::TextStack stack;
    ui2::UIContext ctx;
};

TEST_F(Store, ParametersComeFromTheElement) {
    const ElementId id = make_input("hello", true, {100, 50});
    auto& label = ctx.trait<ui2::LabelTrait>(id);
    label.style.size = 10;
    label.text_scale = 1.5f;
    label.line_spacing = 1.4f;
    auto& m = model(id);
    EXPECT_EQ(m.params.font, stack.font);
    // The pixel size is the label size times its text scale: 10 * 1.5 = 15.
    EXPECT_EQ(m.params.pixel_size, 15);
    EXPECT_FLOAT_EQ(m.params.line_height_factor, 1.4f);
    // The padding is taken off both sides: 100 - 2 * 4 = 92.
    EXPECT_FLOAT_EQ(m.params.wrap_width, 92.0f);
    EXPECT_TRUE(m.layout_enabled);

    // A width below twice the padding wraps at 0.
    const ElementId narrow = make_input("x", true, {6, 50});
    // Here 6 - 2 * 4 would be -2, so the result is clamped instead of passing a negative width on.
    EXPECT_FLOAT_EQ(model(narrow).params.wrap_width, 0.0f);
}

TEST_F(Store, UnchangedInputsCostNothingAndEditsAreSeen) {
    const ElementId id = make_input("one\ntwo", false);
    auto& m = model(id);
    EXPECT_EQ(&model(id), &m);
    // The second lookup returned the same model and found nothing to do, so the count still stands
    // at the one scan that built it.
    EXPECT_EQ(m.full_rescans, 1);
    input(id).buffer.replace_all("one\ntwo\nthree");
    EXPECT_EQ(model(id).line_count(), 3);
    EXPECT_EQ(model(id).line_text(2), "three");
}

TEST_F(Store, BufferEditsReachTheModelThroughTheChangeLog) {
    const ElementId id = make_input("one\ntwo", false);
    auto& m = model(id);
    // The offsets follow one another: the insertion turns the text into "one!\ntwo", and byte 5 of
    // that is the "t". Both edits happen before the next lookup, so the model receives them as one
    // slice of two records.
    input(id).buffer.insert(3, "!");
    input(id).buffer.erase(5, 1);
    EXPECT_EQ(model(id).line_text(0), "one!");
    EXPECT_EQ(model(id).line_text(1), "wo");
    EXPECT_EQ(m.full_rescans, 1);  // applied as one edit, no rescan

    // A trait replaced whole restarts its revisions: at the same revision the
    // text still counts.
    ui2::TextInputTrait fresh = input(id);
    fresh.buffer = ui2::GapBuffer{};
    for (const char* text : {"x", "y", "abc!\nwo"}) fresh.buffer.replace_all(text);
    // The first buffer went through three changes, a replacement, an insertion and an erasure, so
    // three replacements bring the new one to the same revision. Without this match the test would
    // not reach the case where only the text differs.
    ASSERT_EQ(static_cast<int64_t>(fresh.buffer.revision), m.revision);
    ctx.set_trait(id, std::move(fresh));
    EXPECT_EQ(model(id).line_text(0), "abc!");
}

TEST_F(Store, PasswordInputsModelTheMaskedText) {
    const ElementId id = make_input("p\xC3\xA9w", false);
    input(id).mask = "*";
    // The input holds four bytes but three code points, and each code point gives one mask
    // character. Offsets differ too: "w" is at byte 3 of the buffer and at byte 2 of the mask, so
    // edit log offsets do not fit the masked text.
    EXPECT_EQ(model(id).text, "***");
}

TEST_F(Store, DestroyedElementsLoseTheirModels) {
    const ElementId a = make_input("a", false);
    const ElementId b = make_input("b", false);
    model(a);
    model(b);
    auto& store = ui2::text::multiline_model_store(ctx);
    EXPECT_EQ(store.models.size(), 2u);
    ctx.destroy(a);
    // The count is read only after another lookup, so the test holds whether a model is dropped at
    // destruction or by the next call.
    model(b);
    EXPECT_EQ(store.models.size(), 1u);
    EXPECT_EQ(store.models.count(a), 0u);
}

TEST_F(Store, ElementLookupsReportAbsence) {
    const ElementId id = make_input("a", true);
    EXPECT_EQ(ui2::text::model_for_element(ctx, id), nullptr);  // no store yet
    model(id);
    EXPECT_NE(ui2::text::model_for_element(ctx, id), nullptr);
    EXPECT_EQ(ui2::text::model_for_element(ctx, 9999), nullptr);
    EXPECT_NE(ui2::text::wrapping_model_for_element(ctx, id), nullptr);
    input(id).wrap = false;
    // No sync runs after the flag is cleared, so the model was last built with wrapping on. The
    // null result shows that the input's current flag decides.
    EXPECT_EQ(ui2::text::wrapping_model_for_element(ctx, id), nullptr);
    const ElementId plain = ctx.create(ui2::Element{}, 0);
    EXPECT_EQ(ui2::text::wrapping_model_for_element(ctx, plain), nullptr);
}

TEST_F(Store, TheThemeSuppliesAMissingFont) {
    const ElementId id = make_input("x", false);
    ctx.trait<ui2::LabelTrait>(id).style.family = {};
    // With neither a label font nor a theme font there is nothing to measure with, so the model
    // exists with layout turned off.
    EXPECT_FALSE(model(id).layout_enabled);
    ui2::text::set_context_theme_fonts(ctx, FontFamily{stack.font, {}, {}, {}, {}});
    // The text did not change. The newly resolved font alone must be enough for the next lookup to
    // turn layout on.
    EXPECT_TRUE(model(id).layout_enabled);
}

TEST(StoreDeathTest, NeedsAMultilineInput) {
    textmodel_test::TextStack stack;
    ui2::UIContext ctx;
    const ElementId id = ctx.create(ui2::Element{}, 0);
    // Asking for a model of an element without a text input breaks a precondition and ends the
    // process. The death test runs the call in a child process and matches the message it prints.
    EXPECT_DEATH(ui2::text::multiline_model_for(ctx, *ctx.find_element(id), stack.engine),
                 "element must be a multiline TextInput");
}

TEST_F(Store, WrapSwitchWithoutAModelOnlyChangesTheFlag) {
    const ElementId id = make_input("text", false);
    input(id).scroll_offset = {30, 12};
    input(id).max_scroll = {40, 20};
    ui2::text::set_text_input_wrap(ctx, id, true);
    EXPECT_TRUE(input(id).wrap);
    // Wrapped text does not scroll sideways, so x drops to 0 in both the offset and its maximum.
    // The vertical values stay, as there is no model yet to compute new ones from.
    EXPECT_EQ(input(id).scroll_offset, glm::vec2(0, 12));
    EXPECT_EQ(input(id).max_scroll, glm::vec2(0, 20));
}

TEST_F(Store, WrapSwitchKeepsTheTopLineInView) {
    std::string text;
    for (int i = 0; i < 40; ++i) text += "line " + std::to_string(i) + " with some words to wrap\n";
    const ElementId id = make_input(text, false, {120, 100});
    auto& m = model(id);
    const float h = m.visual_line_height;
    // A byte offset still names the same text after wrapping, whereas the visual line number
    // changes. It is what ties the view before the switch to the view after it.
    const int top_offset = m.line_start(10);
    input(id).scroll_offset = {0, 10 * h};
    input(id).selection_ranges = {0, 0};  // caret at 0, scrolled out of view
    ui2::text::set_text_input_wrap(ctx, id, true);
    auto* wrapped = ui2::text::model_for_element(ctx, id);
    ASSERT_NE(wrapped, nullptr);
    // Forty lines that end in a newline make 41 with the empty last one, so more than 41 visual
    // lines proves that some line wrapped.
    EXPECT_GT(wrapped->visual_line_count(), 41);
    const auto p = wrapped->position_of(top_offset);
    EXPECT_FLOAT_EQ(input(id).scroll_offset.y, static_cast<float>(p.visual_line) * h);
    EXPECT_FLOAT_EQ(input(id).scroll_offset.x, 0.0f);
    EXPECT_FLOAT_EQ(input(id).max_scroll.x, 0.0f);
    EXPECT_GT(input(id).max_scroll.y, input(id).scroll_offset.y);
}

TEST_F(Store, WrapSwitchKeepsAVisibleCaretInPlace) {
    std::string text;
    for (int i = 0; i < 30; ++i) text += "row " + std::to_string(i) + " has several words in it\n";
    const ElementId id = make_input(text, false, {140, 120});
    auto& m = model(id);
    const float h = m.visual_line_height;
    const int caret = m.line_start(12) + 2;
    input(id).scroll_offset = {0, 10 * h};
    input(id).selection_ranges = {static_cast<uint32_t>(caret), static_cast<uint32_t>(caret)};
    const auto before = m.position_of(caret);
    const float y_in_view = static_cast<float>(before.visual_line) * h - 10 * h;
    ui2::text::set_text_input_wrap(ctx, id, true);
    auto* wrapped = ui2::text::model_for_element(ctx, id);
    const auto after = wrapped->position_of(caret);
    EXPECT_FLOAT_EQ(static_cast<float>(after.visual_line) * h - input(id).scroll_offset.y, y_in_view);
}

TEST_F(Store, WrapSwitchRefreshesTheScrollbars) {
    std::string text;
    for (int i = 0; i < 3; ++i) text += "a line that is long enough to need scrolling sideways " + std::to_string(i) + "\n";
    const ElementId id = make_input(text, false, {150, 100});
    auto& m = model(id);
    // The scroll range is set by hand from the unwrapped model. The view is the element's size
    // less the padding: 150 - 8 = 142 wide and 100 - 8 = 92 high.
    input(id).max_scroll = m.content_overflow(false, 142, 92, 0);
    // The bars have to exist before they can be laid out, and v_scrollbar is read only after both
    // steps.
    ui2::ensure_scrollbars(ctx);
    ui2::layout_scrollbars(ctx);
    const ElementId v = input(id).v_scrollbar;
    ASSERT_NE(v, 0u);
    EXPECT_FALSE(ctx.trait<ui2::ScrollbarTrait>(v).visible);  // four short lines fit
    // No scrollbar layout call follows, so the visible bar and its thumb checked below must come
    // from the switch itself.
    ui2::text::set_text_input_wrap(ctx, id, true);
    // Wrapped, the lines overflow the view and the bar shows a thumb.
    ASSERT_GT(input(id).max_scroll.y, 0.0f);
    EXPECT_TRUE(ctx.trait<ui2::ScrollbarTrait>(v).visible);
    EXPECT_GT(ctx.trait<ui2::ScrollbarTrait>(v).thumb.height, 0.0f);
    EXPECT_FLOAT_EQ(input(id).max_scroll.x, 0.0f);
}

}  // namespace
