// Line-number gutters, drawn into a command recorder over a target whose
// digits are 7 px wide.

#include "ui2/components/line_numbers.hpp"

#include <gtest/gtest.h>

#include <string>
#include <variant>
#include <vector>

#include "../render_context/recording_backend.hpp"
#include "../runtime/system_fixture.hpp"
#include "../support/test_fonts.hpp"
#include "ui2/core/element_builder.hpp"
#include "ui2/elements/text_input_edit.hpp"
#include "ui2/render_context/draw_command_recorder.hpp"
#include "ui2/text/multiline_model.hpp"
#include "ui2/text/multiline_model_store.hpp"

namespace {

using ui2::ElementId;
using ui2::LineNumbersConfig;
using ui2::LineNumbersState;
using ui2::Rect;

// Chosen so expected x positions can be worked out by hand: a two-digit number is 14 px wide, so
// one that ends at x 52 starts at 38.
constexpr float kDigit = 7.0f;

// Stands in for a real render target. Drawing does nothing here, since the recorder keeps the
// commands, and only text measuring gives a result, which is what right-aligning the numbers
// depends on.
class FixedWidthTarget : public ui2::RenderContextPrimitivesBase {
public:
    FixedWidthTarget() : RenderContextPrimitivesBase(backend, nullptr, nullptr, nullptr) {}
    void draw_text(ui2::FontHandle, int, std::string_view, const glm::vec2&, const glm::vec4&, int) override {}
    void draw_text_in_rect(ui2::FontHandle, int, std::string_view, const Rect&, ui2::TextAlign, ui2::TextAlign,
                           const glm::vec4&, int) override {}
    ui2::TextLayoutSummary layout_text(ui2::FontHandle, int, std::string_view text) override {
        ui2::TextLayoutSummary s;
        // Width grows by 7 for each byte, whatever the font and size, so a minus sign counts like
        // a digit: "-5" measures 14.
        s.width = kDigit * static_cast<float>(text.size());
        return s;
    }

    ui2::render_testing::MinimalBackend backend;
};

// One recorded text in a form that can be compared whole. Equality on the floats is exact, which
// works in the table test because every expected position is a whole pixel.
struct Drawn {
    std::string text;
    float x = 0.0f;
    float y = 0.0f;
    // Worked out from the colour of the text, not read from the gutter's state, so it shows what
    // was really drawn.
    bool current = false;
    friend bool operator==(const Drawn&, const Drawn&) = default;
};

// Lets a failed expectation print the text, position and mark instead of raw bytes.
std::ostream& operator<<(std::ostream& out, const Drawn& d) {
    return out << "\"" << d.text << "\"@" << d.x << "," << d.y << (d.current ? " current" : "");
}

// The two text colours must differ, because record() tells the current line by colour alone. The
// right padding of 8 puts the end of the numbers at 10 + 50 - 8 = 52 in the table test.
LineNumbersConfig test_config() {
    LineNumbersConfig c;
    c.font_size = 12;
    c.text_color = {0.5f, 0.5f, 0.5f, 1.0f};
    c.current_line_color = {1.0f, 1.0f, 0.0f, 1.0f};
    c.padding_right = 8.0f;
    return c;
}

// The texts a draw call made, with where they went.
template <class Draw>
std::vector<Drawn> record(const LineNumbersConfig& config, Draw&& draw) {
    // The target, list and recorder are new for each call, so commands from an earlier drawing
    // can't leak into the result.
    FixedWidthTarget target;
    ui2::DrawCommandList list;
    ui2::DrawCommandRecorder recorder(target, list);
    draw(recorder);
    std::vector<Drawn> out;
    for (const ui2::DrawCommand& command : list.commands) {
        // Commands of other kinds are passed over, so a gutter may record more than text without
        // changing the result.
        if (const auto* t = std::get_if<ui2::DrawTextCmd>(&command)) {
            out.push_back({t->text, t->position.x, t->position.y, t->color == config.current_line_color});
        }
    }
    return out;
}

// A gutter at (10, 100), 50 x 100: numbers end at x 52.
TEST(LineNumbers, DrawsTheRowsThatFit) {
    // An empty numbers list means the rows are counted from the state's line_count. Otherwise the
    // listed numbers are drawn, even though line_count is 0 in those cases.
    struct Case {
        const char* name;
        LineNumbersState state;
        std::vector<int> numbers;
        std::vector<Drawn> expected;
    };
    // The current line counts from 0 while the drawn numbers count from 1, so current 1 marks "2".
    // With -1 no row is marked.
    const auto rows = [](int count, float scroll, float inset, int current) {
        LineNumbersState s;
        s.line_count = count;
        s.scroll_y = scroll;
        s.top_inset = inset;
        s.line_height = 20.0f;
        s.current_line = current;
        return s;
    };
    // A row height of zero must draw nothing, even with five lines to show.
    LineNumbersState no_height = rows(5, 0, 0, 0);
    no_height.line_height = 0.0f;
    // The offset moves all rows down by 30, so the first one lands at 130 instead of 100.
    LineNumbersState offset = rows(2, 0, 0, -1);
    offset.offset_y = 30.0f;
    // Only rows that lie wholly inside 100 to 200 are drawn. When scrolled, row 0 starts at 100 +
    // 8 - 30 = 78, so "6" spans 178 to 198 and "7" would end at 218. With an inset of 90 even the
    // first row would end at 210. Wider numbers start further left: "100" is 21 px wide and starts
    // at 52 - 21 = 31.
    const Case cases[] = {
        // Row 0 starts 22 above the top: rows 0 and 1 are cut off, "3" is 18 below it.
        {"scrolled", rows(10, 30, 8, 0), {}, {{"3", 45, 118}, {"4", 45, 138}, {"5", 45, 158}, {"6", 45, 178}}},
        {"current_line", rows(2, 0, 0, 1), {}, {{"1", 45, 100}, {"2", 45, 120, true}}},
        {"text_element_offset", offset, {}, {{"1", 45, 130}, {"2", 45, 150}}},
        {"row_cut_at_the_bottom", rows(10, 0, 90, -1), {}, {}},
        {"no_row_height", no_height, {}, {}},
        {"no_lines", rows(0, 0, 0, 0), {}, {}},
        {"mapped_widths", rows(0, 0, 0, -1), {9, 10, 100}, {{"9", 45, 100}, {"10", 38, 120}, {"100", 31, 140}}},
        {"mapped_zero_and_negative", rows(0, 0, 0, -1), {0, -5}, {{"0", 45, 100}, {"-5", 38, 120}}},
    };
    const LineNumbersConfig config = test_config();
    for (const Case& c : cases) {
        const auto drawn = record(config, [&](ui2::IUIRenderContext& r) {
            ui2::draw_line_numbers(c.state, config, r, Rect{10, 100, 50, 100}, 3, nullptr, c.numbers);
        });
        EXPECT_EQ(drawn, c.expected) << c.name;
    }
}

// A row of a gutter and an editor in a window, laid out by the UI system.
class Gutter : public system_test::SystemTest {
protected:
    // The gutter is created before the editor, which places it first in the horizontal row. The
    // closing frame gives both elements the computed positions and sizes that draw_gutter() reads.
    void SetUp() override {
        font = ui.load_font(ui2_test::inter_regular());
        ASSERT_TRUE(font.valid());
        ui2::ElementBuilder row;
        row.name("row")
            .width(ui2::Size::fixed(300))
            .height(ui2::Size::fixed(200))
            .layout(ui2::LayoutDirection::Horizontal);
        host = ui.context().create(std::move(row), 0);
        config = test_config();
        config.font = font;
        handle = ui2::line_numbers(ui.context(), host, config);
        ui2::ElementBuilder e;
        e.name("editor").width(ui2::Size::flex(1)).height(ui2::Size::fill(1)).multiline();
        e.text_input(font, 14);
        editor = ui.context().create(std::move(e), host);
        frame();
    }
    ui2::TextInputTrait& entry() { return ui.context().trait<ui2::TextInputTrait>(editor); }
    // Copies the editor's lines, caret and scroll into the handle's state. Tests call it after
    // changing the editor and before they read that state.
    void sync() { ui2::sync_line_numbers(ui.context(), handle, editor, ui.ui_input()); }
    // Calls the element's own render callback with the rectangle from the last layout, so a newly
    // created gutter needs a frame() first. The callback is copied out of the trait before it
    // runs.
    std::vector<Drawn> draw_gutter(ElementId id) {
        const ui2::Element& e = *ui.context().find_element(id);
        const Rect rect{e.computed_position.x, e.computed_position.y, e.computed_size.x, e.computed_size.y};
        const auto render = ui.context().trait<ui2::CustomRenderTrait>(id).render;
        return record(config, [&](ui2::IUIRenderContext& r) { render(r, rect, 0); });
    }
    std::vector<std::string> numbers(const std::vector<Drawn>& drawn) {
        std::vector<std::string> out;
        for (const Drawn& d : drawn) out.push_back(d.text);
        return out;
    }

    ui2::FontHandle font;
    LineNumbersConfig config;
    ElementId host = 0;
    ElementId editor = 0;
    // Owns the state the gutter draws from; resetting it is how a test takes that state away.
    ui2::LineNumbersHandle handle;
};

TEST_F(Gutter, FollowsItsEntry) {
    const ui2::Element& gutter = *ui.context().find_element(handle.id);
    EXPECT_EQ(gutter.name, "line_numbers");
    EXPECT_EQ(gutter.width, ui2::Size::fixed(config.width));
    EXPECT_EQ(gutter.panel_color, config.background_color);

    // Two newlines make three lines, the last of them empty.
    ui2::set_text_input_value(ui.context(), editor, "ab\ncd\n");
    entry().scroll_offset.y = 12.0f;
    sync();
    EXPECT_EQ(handle.state->line_count, 3);  // the empty last line is numbered
    EXPECT_EQ(handle.state->current_line, 0);  // not being edited: line 1 is marked
    EXPECT_FLOAT_EQ(handle.state->scroll_y, 12.0f);
    EXPECT_FLOAT_EQ(handle.state->top_inset, entry().padding);
    EXPECT_EQ(handle.state->text_element, editor);

    // Edited with the caret on the third line.
    ui.ui_input().focus_text(ui.context(), editor, 6, 6);
    // The caret offset 6 lies just past the second newline (a, b, newline, c, d, newline take 0 to
    // 5), so the line index becomes 2.
    frame();
    sync();
    EXPECT_EQ(handle.state->current_line, 2);
    const float row = handle.state->line_height;
    EXPECT_GT(row, 1.0f);

    // A new text is counted again.
    ui2::set_text_input_value(ui.context(), editor, "one line");
    sync();
    EXPECT_EQ(handle.state->line_count, 1);

    // Only a change repaints.
    ui2::Element& e = *ui.context().find_element(handle.id);
    // The flags are cleared by hand so that the next check sees just what sync() sets. A sync with
    // unchanged values must leave the paint flag alone, or the gutter would repaint every frame.
    e.dirty = 0;
    sync();
    EXPECT_EQ(e.dirty & ui2::Dirty::Paint, 0);
    entry().scroll_offset.y = 3.0f;
    sync();
    EXPECT_NE(e.dirty & ui2::Dirty::Paint, 0);
}

// Before the entry is ever focused its rows already have the text's pitch.
TEST_F(Gutter, RowsFollowTheTextBeforeTheEntryIsFocused) {
    ui2::set_text_input_value(ui.context(), editor, "a\nb\nc");
    frame();
    const ui2::text::MultilineTextModel* model = ui2::text::model_for_element(ui.context(), editor);
    ASSERT_NE(model, nullptr);
    // Rules out a missing or placeholder pitch, which would make the equality below prove little.
    ASSERT_GT(model->visual_line_height, 1.0f);
    sync();
    EXPECT_FLOAT_EQ(handle.state->line_height, model->visual_line_height);
    ui.ui_input().focus_text(ui.context(), editor, 0, 0);
    frame();
    sync();
    EXPECT_FLOAT_EQ(handle.state->line_height, model->visual_line_height) << "focus changes no row";
}

// A wrapped line shows its number on its first row only.
TEST_F(Gutter, NumbersAWrappedLineOnce) {
    // Forty wide letters are more than the editor's share of the 300 px row can hold, which forces
    // the wrap this test needs.
    const std::string long_line(40, 'w');
    ui2::set_text_input_value(ui.context(), editor, "a\n" + long_line + "\nb");
    frame();
    ui2::text::MultilineTextModel* model = ui2::text::wrapping_model_for_element(ui.context(), editor);
    ASSERT_NE(model, nullptr);
    // Visual rows taken by the second line: the first row of the third line minus its own first
    // row. If the line wraps onto 3 rows, "2" and "3" must be drawn 3 row heights apart.
    const int second_rows = model->first_visual_line(2) - model->first_visual_line(1);
    ASSERT_GT(second_rows, 1) << "the long line must wrap";
    sync();
    entry().scroll_offset.y = 0.0f;
    const auto drawn = draw_gutter(handle.id);
    EXPECT_EQ(numbers(drawn), (std::vector<std::string>{"1", "2", "3"}));
    ASSERT_EQ(drawn.size(), 3u);
    EXPECT_FLOAT_EQ(drawn[2].y - drawn[1].y, static_cast<float>(second_rows) * handle.state->line_height);
}

// Dropping every copy of the handle blanks the gutter; the element stays.
TEST_F(Gutter, BlanksWithoutItsHandle) {
    sync();
    // An empty text still counts as one line.
    EXPECT_EQ(numbers(draw_gutter(handle.id)), (std::vector<std::string>{"1"}));
    // The id is saved first because resetting the handle loses it.
    const ElementId id = handle.id;
    // The element's callback must not keep the state alive by itself, otherwise the old number
    // would still be drawn.
    handle = {};
    EXPECT_TRUE(ui.context().contains(id));
    EXPECT_TRUE(draw_gutter(id).empty());
    handle.update(ui.context(), LineNumbersState{});  // no state: nothing
}

TEST_F(Gutter, MappedGutterShowsTheGivenNumbers) {
    // The numbers and the row height are given by the caller, so only the id comes back and no
    // sync() is needed before drawing.
    const ElementId mapped = ui2::mapped_line_numbers(ui.context(), host, editor, config, {5, 6, 7}, 20.0f);
    ASSERT_NE(mapped, 0u);
    frame();
    const auto drawn = draw_gutter(mapped);
    EXPECT_EQ(numbers(drawn), (std::vector<std::string>{"5", "6", "7"}));
    for (const Drawn& d : drawn) EXPECT_FALSE(d.current) << d;
    ASSERT_EQ(drawn.size(), 3u);
    EXPECT_FLOAT_EQ(drawn[1].y - drawn[0].y, 20.0f);
    // The first row starts below the gutter's top by the editor's padding, which keeps it level
    // with the editor's first line.
    EXPECT_FLOAT_EQ(drawn[0].y, ui.context().find_element(mapped)->computed_position.y + entry().padding);

    // Without a text entry to follow there is nothing to draw.
    const ElementId lone = ui2::mapped_line_numbers(ui.context(), host, host, config, {1}, 20.0f);
    frame();
    EXPECT_TRUE(draw_gutter(lone).empty());
}

TEST_F(Gutter, NothingUnderAMissingParent) {
    // From here on host names a dead element. Creation must report that through a zero id and a
    // null state rather than build a gutter without a parent.
    ui.context().destroy(host);
    EXPECT_EQ(ui2::line_numbers(ui.context(), host, config).id, 0u);
    EXPECT_EQ(ui2::line_numbers(ui.context(), host, config).state, nullptr);
    EXPECT_EQ(ui2::mapped_line_numbers(ui.context(), host, editor, config, {1}, 20.0f), 0u);
}

}  // namespace
