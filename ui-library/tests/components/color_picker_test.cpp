/*
 * Drives the colour picker popup in a UI context without a window. The fixture opens a picker on
 * an anchor box, then feeds it hand-built input frames or calls the handlers stored on its
 * elements, and records what the change and commit callbacks receive. Tests compare those records
 * with the picker's state, its field texts, its layout and its recorded draw commands. Opening a
 * picker or switching its mode refreshes the stored element ids, which later steps depend on.
 */
#include "ui2/components/color_picker.hpp"

#include <string>
#include <variant>
#include <vector>

#include <gtest/gtest.h>

#include "../render_context/recording_backend.hpp"
#include "../support/log_capture.hpp"
#include "ui2/components/recent_colors.hpp"
#include "ui2/core/component_registry.hpp"
#include "ui2/core/context.hpp"
#include "ui2/core/element_builder.hpp"
#include "ui2/elements/number_input.hpp"
#include "ui2/layout/layout_pass.hpp"
#include "ui2/layout/measure_function.hpp"
#include "ui2/popup/popup_manager.hpp"
#include "ui2/popup/theme.hpp"
#include "ui2/render_context/draw_command_recorder.hpp"
#include "ui2/runtime/ui_system_input.hpp"
#include "ui2/text/headless_text_stack.hpp"

namespace {

using ui2::ElementId;

// Drag values come back from pixel positions. Near 300 a float step is about 3e-5 pixels, or
// 1.4e-7 of a bar 224 wide, so this leaves ample room.
constexpr float kEps = 1e-5f;

// Raster target of the recorder; text is not drawn here.
class Canvas : public ui2::RenderContextPrimitivesBase {
public:
    explicit Canvas(ui2::IUIRenderBackend& b) : RenderContextPrimitivesBase(b, nullptr, nullptr, nullptr) {}
    void draw_text(ui2::FontHandle, int, std::string_view, const glm::vec2&, const glm::vec4&, int) override {}
    void draw_text_in_rect(ui2::FontHandle, int, std::string_view, const ui2::Rect&, ui2::TextAlign, ui2::TextAlign,
                           const glm::vec4&, int) override {}
    void draw_styled_text(ui2::FontHandle, const ui2::text::FontFamily&, int, std::string_view,
                          const ui2::text::RichTextSpan*, std::size_t, const ui2::Rect&, ui2::TextAlign,
                          ui2::TextAlign, const glm::vec4&, int) override {}
    ui2::TextLayoutSummary layout_text(ui2::FontHandle, int, std::string_view) override { return {}; }
};

// Picks out one command type in recorded order, which the tests rely on when they index cells. The
// commands are copied, so the result stays valid when the list passed in is a temporary.
template <class Cmd>
std::vector<Cmd> all_of(const ui2::DrawCommandList& list) {
    std::vector<Cmd> out;
    for (const auto& c : list.commands) {
        if (const Cmd* cmd = std::get_if<Cmd>(&c)) out.push_back(*cmd);
    }
    return out;
}

// Holds a fresh context for each test, with two boxes: one to anchor pickers and one to press
// outside them. The callbacks given by open() append to changes and commits, so a test that counts
// calls across several pickers has to clear them or count on.
class ColorPickerTest : public ::testing::Test {
protected:
    ColorPickerTest() : stack(ui2::text::builtin_font_specs(), nullptr) {
        // Layout and text measuring are set up before the boxes are added, because add_box lays
        // out the tree at once.
        ui2::install_layout_pass(ctx);
        ctx.set_measure_func(ui2::runtime::make_measure_function(ctx, stack.text_measure(), &stack.layout_engine()));
        ctx.set_viewport_size({800.0f, 600.0f});
        ui2::UITheme theme;
        theme.ui_font = stack.resolve(ui2::text::FontRole::ui);
        ui2::set_context_theme(ctx, theme);
        anchor = add_box("swatch_field", {100, 100});
        outside = add_box("elsewhere", {600, 500});
    }

    ElementId add_box(const std::string& name, glm::vec2 at) {
        ui2::ElementBuilder b;
        b.name(name).position(at).width(ui2::Size::fixed(60)).height(ui2::Size::fixed(20)).interactable(true);
        const ElementId id = ctx.create(std::move(b), 0);
        // Placement of a popup depends on its anchor's computed position, so the box must be laid
        // out before a picker opens on it.
        ctx.update_layout();
        return id;
    }

    // Leaves popup_of_ids alone: a test that goes on to call click_mode must store the returned id
    // there itself. The ids belong to the picker opened last, even if an earlier one is still
    // open.
    ElementId open(glm::vec4 initial, ui2::RecentColors* recent = nullptr) {
        ui2::ColorPickerConfig config;
        // Handed over as a pointer, so a commit shows up in the caller's own list.
        config.recent_colors = recent;
        ui2::ColorPickerCallbacks callbacks;
        callbacks.on_change = [this](const glm::vec4& c) { changes.push_back(c); };
        callbacks.on_commit = [this](const glm::vec4& before, const glm::vec4& after) {
            commits.push_back({before, after});
        };
        const ElementId popup = ui2::open_color_picker(ctx, anchor, initial, config, std::move(callbacks));
        ids = ui2::color_picker_element_ids(ctx, popup);
        return popup;
    }

    // Packs a box as x, y, width, height into one vector. The element must exist, since the lookup
    // is dereferenced without a test.
    glm::vec4 rect(ElementId id) {
        const ui2::Element& e = *ctx.find_element(id);
        return {e.computed_position, e.computed_size};
    }
    // A point at fractions of the element's box; outside it for fractions beyond 0..1.
    glm::vec2 at(ElementId id, float fx, float fy) {
        // For the hue bar at x 108 and width 224, fraction 0.5 gives 220, and -3 gives -564, far
        // left of the bar.
        const glm::vec4 r = rect(id);
        return {r.x + fx * r.z, r.y + fy * r.w};
    }
    std::vector<ElementId> children(ElementId id) {
        std::vector<ElementId> out;
        for (uint32_t index : ctx.children_of(id)) out.push_back(ctx.element_at(index)->id);
        return out;
    }
    std::string text_of(ElementId field) { return ctx.try_trait<ui2::TextInputTrait>(field)->buffer.text(); }
    // A dash stands in for a field the current mode lacks, so the result has four entries in any
    // mode.
    std::vector<std::string> channel_texts() {
        std::vector<std::string> out;
        for (ElementId id : ids.channel_ids) out.push_back(id != 0 ? text_of(id) : "-");
        return out;
    }
    // Index 0 is RGB, 1 is HSL and 2 is HEX. Needs popup_of_ids to name the open picker.
    void click_mode(int index) {
        const ElementId button = children(ids.mode_row_id).at(static_cast<std::size_t>(index));
        // The handler is copied out before the call, because switching modes changes the picker's
        // elements and the call should not run from storage that may go away.
        auto on_click = ctx.try_trait<ui2::ButtonTrait>(button)->on_click;
        on_click();
        // The switch replaces the input fields, so ids read before it no longer apply.
        ids = ui2::color_picker_element_ids(ctx, popup_of_ids);
    }
    // Runs one input frame. The target is stated by the test instead of being found from the
    // pointer, so the two can disagree on purpose; target 0 means nothing was hit. Press and
    // release in the same frame make a click.
    void frame(ElementId target, glm::vec2 pointer, bool pressed, bool released, bool escape = false) {
        ui2::InputState s;
        s.hit_element = target;
        s.pointer_position = pointer;
        s.pointer_pressed = pressed;
        s.pointer_released = released;
        s.escape_pressed = escape;
        ui2::update_color_pickers(ctx, s);
    }
    ui2::DrawCommandList draw(ElementId id) {
        ui2::render_testing::RecordingBackend backend;
        Canvas canvas(backend);
        ui2::DrawCommandList list;
        ui2::DrawCommandRecorder recorder(canvas, list);
        const glm::vec4 r = rect(id);
        // Calls the element's own renderer with base layer 10, so the layers 11 and 12 expected by
        // the tests are one and two above it.
        ctx.try_trait<ui2::CustomRenderTrait>(id)->render(recorder, ui2::Rect{r.x, r.y, r.z, r.w}, 10);
        return list;
    }

    // Declared before the context so that it is destroyed after it: the context's measure function
    // refers to this stack.
    ui2::text::HeadlessTextStack stack;
    ui2::UIContext ctx;
    ui2_test::LogCapture log;
    ElementId anchor = 0;
    ElementId outside = 0;
    ElementId popup_of_ids = 0;
    ui2::ColorPickerElementIds ids;
    std::vector<glm::vec4> changes;
    // Pairs of the colour at opening and the colour at closing.
    std::vector<std::pair<glm::vec4, glm::vec4>> commits;
};

TEST_F(ColorPickerTest, OpensBelowTheAnchorWithSquareBarsModesAndChannels) {
    const ElementId popup = open({1.0f, 0.5f, 0.0f, 1.0f});
    ASSERT_NE(popup, 0u);
    EXPECT_TRUE(ui2::is_color_picker_open(ctx, popup));
    EXPECT_TRUE(ui2::is_popup(ctx, popup));
    EXPECT_EQ(rect(popup).x, 100.0f);
    // The anchor spans y 100 to 120, and the popup starts at its lower edge.
    EXPECT_EQ(rect(popup).y, 120.0f);
    EXPECT_EQ(rect(popup).z, ui2::kColorPickerWidth);
    // The square starts 8 pixels in from the popup's corner, and the parts are stacked 4 apart:
    // 128 + 160 + 4 = 292 for the hue bar, then 292 + 14 + 4 = 310 for the alpha bar.
    EXPECT_EQ(rect(ids.sv_id), glm::vec4(108, 128, 224, 160));
    EXPECT_EQ(rect(ids.hue_id), glm::vec4(108, 292, 224, 14));
    EXPECT_EQ(rect(ids.alpha_id), glm::vec4(108, 310, 224, 14));

    const std::vector<ElementId> modes = children(ids.mode_row_id);
    ASSERT_EQ(modes.size(), 3u);
    const char* labels[] = {"RGB", "HSL", "HEX"};
    for (std::size_t i = 0; i < 3; ++i) {
        const ui2::ButtonTrait& b = *ctx.try_trait<ui2::ButtonTrait>(modes[i]);
        EXPECT_EQ(b.label, labels[i]);
        // The highlighted button marks the current mode, which is RGB in a new context.
        EXPECT_EQ(b.normal.color, i == 0 ? glm::vec4(0.3f, 0.3f, 0.5f, 1) : glm::vec4(0.18f, 0.18f, 0.22f, 1));
        EXPECT_EQ(b.hovered.color, glm::vec4(0.35f, 0.35f, 0.55f, 1));
    }
    EXPECT_EQ(channel_texts(), (std::vector<std::string>{"255", "127.5", "0", "255"}));
    EXPECT_EQ(ids.hex_id, 0u);
    EXPECT_TRUE(changes.empty());

    // Near the bottom of the window it opens above its anchor.
    const ElementId low = add_box("low_field", {100, 560});
    const ElementId above = ui2::open_color_picker(ctx, low, {0, 0, 0, 1}, {}, {});
    EXPECT_FLOAT_EQ(rect(above).y + rect(above).w, 560.0f);
    EXPECT_TRUE(ui2::is_color_picker_open(ctx, popup)) << "a second picker leaves the first open";
}

TEST_F(ColorPickerTest, AMissingAnchorOpensNothing) {
    // A failed open returns 0 and must leave neither a picker instance nor a popup behind. Queries
    // with an unknown id then answer closed, with zero ids, instead of failing.
    EXPECT_EQ(ui2::open_color_picker(ctx, 9999, {1, 1, 1, 1}, {}, {}), 0u);
    EXPECT_EQ(ui2::component_count<std::shared_ptr<ui2::ColorPickerInstance>>(ctx), 0u);
    EXPECT_FALSE(ctx.has_popups());
    EXPECT_FALSE(ui2::is_color_picker_open(ctx, 0));
    EXPECT_EQ(ui2::color_picker_element_ids(ctx, 12345).sv_id, 0u);
}

TEST_F(ColorPickerTest, HslModeShowsHalfTransparentBlackAndIsRememberedForTheNextPicker) {
    popup_of_ids = open({0.0f, 0.0f, 0.0f, 0.5f});
    const auto picker = ui2::find_color_picker(ctx, popup_of_ids);
    EXPECT_EQ(picker->colour, (ui2::Hsva{0, 0, 0, 0.5f}));
    click_mode(1);
    // HSL changes the first three fields; alpha stays on the 0 to 255 scale, so one half still
    // reads 127.5.
    EXPECT_EQ(channel_texts(), (std::vector<std::string>{"0", "0", "0", "127.5"}));
    const std::vector<ElementId> modes = children(ids.mode_row_id);
    ASSERT_EQ(modes.size(), 3u);
    EXPECT_EQ(ctx.try_trait<ui2::ButtonTrait>(modes[1])->normal.color, glm::vec4(0.3f, 0.3f, 0.5f, 1));
    EXPECT_TRUE(changes.empty()) << "switching modes changes no colour";

    ui2::close_color_picker(ctx, popup_of_ids);
    popup_of_ids = open({1, 0, 0, 1});
    // The mode outlives the picker but has to belong to the context: other tests expect RGB on
    // their first open, even when run in the same process after this one.
    EXPECT_EQ(ui2::find_color_picker(ctx, popup_of_ids)->mode, ui2::ColorMode::Hsl);
    EXPECT_EQ(channel_texts(), (std::vector<std::string>{"0", "100", "50", "255"}));
}

TEST_F(ColorPickerTest, HexEntryAppliesOnlyOnSubmitAndIsRewrittenInFull) {
    popup_of_ids = open({0.2f, 0.2f, 0.2f, 1.0f});
    click_mode(2);
    ASSERT_NE(ids.hex_id, 0u);
    // The four channel fields are gone in hex mode, and their ids go back to 0.
    EXPECT_EQ(ids.channel_ids, (std::array<ElementId, 4>{}));
    EXPECT_EQ(text_of(ids.hex_id), "#333333FF");
    auto* field = ctx.try_trait<ui2::TextInputTrait>(ids.hex_id);
    EXPECT_EQ(field->normal_visual.color, ui2::UITheme{}.color_bg_field);
    EXPECT_EQ(field->caret_color, ui2::UITheme{}.color_cursor);

    // Writes to the buffer directly, without the submit handler, as unfinished typing would leave
    // it.
    field->buffer.replace_all("ff0000");  // typing alone changes nothing
    EXPECT_TRUE(changes.empty());
    const auto submit = field->on_submit;
    // Seven digits, a letter that is not hexadecimal, and empty text. A refusal reports no change
    // and leaves the field's text as it was, so the user can correct it.
    for (const char* refused : {"ff00000", "#ff00G0", ""}) submit(refused);
    EXPECT_TRUE(changes.empty());
    EXPECT_EQ(text_of(ids.hex_id), "ff0000");
    submit("ff0000");
    ASSERT_EQ(changes.size(), 1u);
    EXPECT_EQ(changes[0], glm::vec4(1, 0, 0, 1));
    // The accepted six digits come back in upper case with the hash and the implied opaque alpha,
    // which shows that the field is refilled from the colour and not from what was typed.
    EXPECT_EQ(text_of(ids.hex_id), "#FF0000FF");
}

TEST_F(ColorPickerTest, ChannelInputsEditTheColourThroughTheirNumberInputs) {
    popup_of_ids = open({1.0f, 0.0f, 0.0f, 1.0f});
    // A value typed into G and submitted.
    auto submit = ctx.try_trait<ui2::TextInputTrait>(ids.channel_ids[1])->on_submit;
    submit("128");
    ASSERT_EQ(changes.size(), 1u);
    EXPECT_NEAR(changes[0].g, 128.0f / 255.0f, kEps);
    // The other fields keep their values, so an edit of G does not disturb R, B or alpha.
    EXPECT_EQ(channel_texts(), (std::vector<std::string>{"255", "128", "0", "255"}));

    // A wheel step over the alpha field.
    ui2::InputState wheel;
    // The wheel acts on the field under the pointer without focus. One notch down lowers 255 by 1,
    // and the new number reaches the picker through the same change callback.
    wheel.hover_target = ids.channel_ids[3];
    wheel.wheel_moved = true;
    wheel.wheel_y = -1.0f;
    ui2::process_number_inputs(ctx, wheel);
    ASSERT_EQ(changes.size(), 2u);
    EXPECT_NEAR(changes[1].a, 254.0f / 255.0f, kEps);
    EXPECT_EQ(channel_texts()[3], "254");

    // HSL: an H edit on a grey leaves it grey.
    ui2::close_color_picker(ctx, popup_of_ids);
    changes.clear();
    popup_of_ids = open({0.5f, 0.5f, 0.5f, 1.0f});
    click_mode(1);
    // The handler is fetched again, since the earlier copy belonged to a field of the picker just
    // closed.
    submit = ctx.try_trait<ui2::TextInputTrait>(ids.channel_ids[0])->on_submit;
    submit("120");
    ASSERT_EQ(changes.size(), 1u);
    // The edit is still reported although the colour is the same. The hue field falls back to 0
    // because a grey cannot hold the 120 in RGB.
    EXPECT_EQ(changes[0], glm::vec4(0.5f, 0.5f, 0.5f, 1.0f));
    EXPECT_EQ(channel_texts(), (std::vector<std::string>{"0", "0", "50", "255"}));
}

TEST_F(ColorPickerTest, CommitRunsOnceOnCloseAndOnlyAfterAChange) {
    ui2::RecentColors recent;
    const ElementId untouched = open({0, 0, 1, 1}, &recent);
    ui2::close_color_picker(ctx, untouched);
    // A repeated close finds no picker and does nothing. Without a change there is neither a
    // commit nor an entry in the recent list.
    ui2::close_color_picker(ctx, untouched);
    EXPECT_TRUE(commits.empty());
    EXPECT_TRUE(recent.colors.empty());
    EXPECT_FALSE(ui2::is_color_picker_open(ctx, untouched));
    EXPECT_EQ(ui2::component_count<std::shared_ptr<ui2::ColorPickerInstance>>(ctx), 0u);

    const ElementId popup = open({0, 0, 1, 1}, &recent);
    // The left end of the bar is hue 0, so blue turns to red at full saturation and value.
    frame(ids.hue_id, at(ids.hue_id, 0.0f, 0.5f), true, true);  // a click at the red end of the hue bar
    ASSERT_EQ(changes.size(), 1u);
    EXPECT_EQ(changes[0], glm::vec4(1, 0, 0, 1));
    EXPECT_TRUE(commits.empty()) << "nothing is committed while the picker is open";
    ui2::close_color_picker(ctx, popup);
    // The second close goes through the popup manager, to show that both ways of closing share one
    // commit.
    ui2::close_popup(ctx, popup);
    ASSERT_EQ(commits.size(), 1u);
    EXPECT_EQ(commits[0].first, glm::vec4(0, 0, 1, 1));
    EXPECT_EQ(commits[0].second, glm::vec4(1, 0, 0, 1));
    EXPECT_EQ(recent.colors, (std::vector<glm::vec4>{{1, 0, 0, 1}}));
}

TEST_F(ColorPickerTest, PressesOutsideEveryPopupCloseItAndTheDismissKeyToo) {
    // A dropdown's list open at the same time.
    ui2::ElementBuilder list;
    list.name("other_list")
        .width(ui2::Size::fixed(80))
        .height(ui2::Size::fixed(40))
        .layout(ui2::LayoutDirection::Vertical);
    const ElementId other = ui2::open_popup(ctx, outside, list.build(), {});
    ui2::ElementBuilder row;
    row.name("other_row").width(ui2::Size::fill()).height(ui2::Size::fixed(20)).interactable(true);
    // Made a child of the list, so a press on it counts as inside that popup through its parent.
    const ElementId other_row = ctx.create(std::move(row), other);
    ctx.update_layout();

    const ElementId popup = open({1, 1, 1, 1});
    struct Case {
        const char* label;
        ElementId target;
        bool stays;
    };
    // The same picker is used throughout the table, so the case that closes it has to come last.
    const Case cases[] = {
        {"inside another popup", other_row, true},
        {"on another popup", other, true},
        {"on its own panel", popup, true},
        {"on a part", ids.mode_row_id, true},
        {"on an element outside", outside, false},
    };
    for (const Case& c : cases) {
        // The pointer stays at 0, 0 whichever target is named, so the outcome depends on the hit
        // element and not on the position.
        frame(c.target, {0, 0}, true, false);
        EXPECT_EQ(ui2::is_color_picker_open(ctx, popup), c.stays) << c.label;
    }
    const ElementId second = open({1, 1, 1, 1});
    frame(0, {790, 590}, true, false);  // empty space
    EXPECT_FALSE(ui2::is_color_picker_open(ctx, second));
    const ElementId third = open({1, 1, 1, 1});
    // The dismiss key works without a press and with nothing under the pointer.
    frame(0, {0, 0}, false, false, true);
    EXPECT_FALSE(ui2::is_color_picker_open(ctx, third));
    EXPECT_TRUE(commits.empty());
    EXPECT_EQ(ui2::component_count<std::shared_ptr<ui2::ColorPickerInstance>>(ctx), 0u);
    // Closing pickers leaves popups of other kinds open.
    EXPECT_TRUE(ui2::is_popup(ctx, other));
}

TEST_F(ColorPickerTest, SquareDragSetsSaturationAndValueEveryFrameUntilRelease) {
    const ElementId popup = open({1, 0, 0, 1});
    // A handle to the live instance and not a copy, so later reads show the state after each
    // frame.
    const auto picker = ui2::find_color_picker(ctx, popup);
    // Saturation runs left to right and value from bottom to top, so y fraction 0.5 gives value
    // 0.5 and the top edge gives 1.
    frame(ids.sv_id, at(ids.sv_id, 0.25f, 0.5f), true, false);
    EXPECT_TRUE(picker->dragging_sv);
    EXPECT_NEAR(picker->colour.saturation, 0.25f, kEps);
    EXPECT_NEAR(picker->colour.value, 0.5f, kEps);
    // Target 0 here: once begun, a drag follows the pointer even when it is over no part of the
    // picker.
    frame(0, at(ids.sv_id, 0.25f, 0.5f), false, false);  // no movement still reports
    EXPECT_EQ(changes.size(), 2u);

    struct Case {
        float fx, fy;
        float saturation, value;
    };
    // Positions beyond the square are clamped on each axis separately. With x 0.5 and y -1 the
    // saturation stays 0.5 while the value stops at 1; x 2 and y 3 give the bottom right corner, 1
    // and 0.
    const Case cases[] = {{0.5f, -1.0f, 0.5f, 1.0f}, {2.0f, 3.0f, 1.0f, 0.0f}, {-1.0f, 0.75f, 0.0f, 0.25f}};
    for (const Case& c : cases) {
        frame(0, at(ids.sv_id, c.fx, c.fy), false, false);
        EXPECT_NEAR(picker->colour.saturation, c.saturation, kEps) << c.fx << "," << c.fy;
        EXPECT_NEAR(picker->colour.value, c.value, kEps) << c.fx << "," << c.fy;
    }
    // The text fields must follow the drag, not just the stored colour.
    const std::array<float, 4> shown = ui2::channel_display_values(picker->colour, ui2::ColorMode::Rgb);
    EXPECT_EQ(channel_texts()[0], ui2::format_number_value(shown[0]));

    frame(0, at(ids.sv_id, 1.0f, 0.0f), false, true);  // the release position still applies
    EXPECT_FALSE(picker->dragging_sv);
    EXPECT_NEAR(picker->colour.value, 1.0f, kEps);
    const std::size_t reported = changes.size();
    // With the drag over, a moving pointer must not report anything or close the picker.
    frame(0, at(ids.sv_id, 0.5f, 0.5f), false, false);
    EXPECT_EQ(changes.size(), reported);
    EXPECT_TRUE(ui2::is_color_picker_open(ctx, popup));
}

TEST_F(ColorPickerTest, BarsDragHueAndAlphaClampedToTheBar) {
    const ElementId popup = open({1, 0, 0, 1});
    const auto picker = ui2::find_color_picker(ctx, popup);
    frame(ids.alpha_id, at(ids.alpha_id, 0.5f, 0.5f), true, false);
    EXPECT_NEAR(picker->colour.alpha, 0.5f, kEps);
    // A bar reads the x position alone: y fraction 9 is ignored and x 1.5 is clamped to 1.
    frame(0, at(ids.alpha_id, 1.5f, 9.0f), false, true);
    EXPECT_EQ(picker->colour.alpha, 1.0f);
    EXPECT_FALSE(picker->dragging_alpha);
    frame(ids.hue_id, at(ids.hue_id, 0.5f, 0.5f), true, false);
    EXPECT_NEAR(picker->colour.hue, 0.5f, kEps);
    frame(0, at(ids.hue_id, -3.0f, 0.5f), false, true);
    EXPECT_EQ(picker->colour.hue, 0.0f);
    // Two alpha frames and two hue frames, one report for each.
    EXPECT_EQ(changes.size(), 4u);
    EXPECT_EQ(changes.back(), glm::vec4(1, 0, 0, 1));

    // A part without width takes no value.
    ctx.find_element(ids.hue_id)->computed_size.x = 0.0f;
    frame(ids.hue_id, at(ids.hue_id, 0.5f, 0.5f), true, true);
    EXPECT_EQ(changes.size(), 4u);
}

TEST_F(ColorPickerTest, DrawsTheSquareBarsAndSwatches) {
    ui2::RecentColors recent;
    recent.colors = {{1, 0, 0, 1}, {0, 1, 0, 0.5f}};
    const ElementId popup = open({1, 0, 0, 1}, &recent);
    const auto picker = ui2::find_color_picker(ctx, popup);
    // Set on the instance directly to move the marker off the corner without running any callback.
    picker->colour.saturation = 0.5f;
    picker->colour.value = 0.75f;
    const glm::vec4 sv = rect(ids.sv_id);

    const ui2::DrawCommandList square = draw(ids.sv_id);
    const auto cells = all_of<ui2::FillRectCmd>(square);
    // The square is painted as 20 by 20 flat cells, from top left to bottom right.
    ASSERT_EQ(cells.size(), 400u);
    // A cell's share is 11.2 by 8 pixels; the extra half pixel makes it overlap its neighbours, so
    // no gaps show.
    EXPECT_EQ(cells[0].rect, (ui2::Rect{sv.x, sv.y, sv.z / 20 + 0.5f, sv.w / 20 + 0.5f}));
    // Cells take the colour at their centre: 0.5 / 20 = 0.025 for saturation, and 1 - 0.025 =
    // 0.975 for value, as rows run downwards.
    EXPECT_EQ(cells[0].color, glm::vec4(ui2::hsv_to_rgb(0.0f, 0.025f, 0.975f), 1));
    EXPECT_EQ(cells[399].color, glm::vec4(ui2::hsv_to_rgb(0.0f, 19.5f / 20, 1.0f - 19.5f / 20), 1));
    EXPECT_EQ(cells[0].z, 10);
    const auto marker = all_of<ui2::FillCircleCmd>(square);
    const auto ring = all_of<ui2::StrokeCircleCmd>(square);
    ASSERT_EQ(marker.size(), 1u);
    ASSERT_EQ(ring.size(), 1u);
    // Value 0.75 puts the marker a quarter of the way down, since y is measured from the top.
    EXPECT_EQ(marker[0].center, glm::vec2(sv.x + 0.5f * sv.z, sv.y + 0.25f * sv.w));
    EXPECT_EQ(marker[0].z, 11);
    EXPECT_EQ(ring[0].z, 12);
    EXPECT_EQ(ring[0].color, glm::vec4(1));

    const ui2::DrawCommandList hue = draw(ids.hue_id);
    EXPECT_EQ(all_of<ui2::FillRectCmd>(hue).size(), 36u);
    ASSERT_EQ(all_of<ui2::DrawLineCmd>(hue).size(), 1u);
    EXPECT_EQ(all_of<ui2::DrawLineCmd>(hue)[0].z, 11);

    // 224 x 14: two rows of 32 checker cells, then 36 segments ending at the bar's right edge.
    const glm::vec4 bar = rect(ids.alpha_id);
    const auto alpha = all_of<ui2::FillRectCmd>(draw(ids.alpha_id));
    // The checker cells are 7 pixels square: 224 / 7 = 32 across and 14 / 7 = 2 down. They come
    // first in the list, so index 64 is the first colour segment.
    ASSERT_EQ(alpha.size(), 64u + 36u);
    EXPECT_EQ(alpha[0].color, glm::vec4(0.8f, 0.8f, 0.8f, 1));
    EXPECT_EQ(alpha[1].color, glm::vec4(0.4f, 0.4f, 0.4f, 1));
    EXPECT_EQ(alpha[64].color, glm::vec4(ui2::hsv_to_rgb(0.0f, 0.5f, 0.75f), 0));
    EXPECT_EQ(alpha[64].z, 11);
    const ui2::Rect last = alpha.back().rect;
    EXPECT_FLOAT_EQ(last.x + last.width, bar.x + bar.z);
    // Segment i has alpha i / 36, taken at its left edge. The first is fully transparent and the
    // last stops short of opaque, unlike the square's cells, which use their centres.
    EXPECT_NEAR(alpha.back().color.a, 35.0f / 36.0f, kEps);

    const ElementId row = ctx.find_descendant(popup, "color_picker_recent");
    ASSERT_NE(row, 0u);
    const std::vector<ElementId> swatches = children(row);
    ASSERT_EQ(swatches.size(), 2u);
    EXPECT_EQ(rect(swatches[1]).z, 14.0f);
    const ui2::DrawCommandList swatch = draw(swatches[1]);
    ASSERT_EQ(all_of<ui2::FillRectCmd>(swatch).size(), 1u);
    // The swatch keeps its stored alpha, with no checker drawn beneath it.
    EXPECT_EQ(all_of<ui2::FillRectCmd>(swatch)[0].color, glm::vec4(0, 1, 0, 0.5f));
    ASSERT_EQ(all_of<ui2::StrokeRoundedRectCmd>(swatch).size(), 1u);
    EXPECT_EQ(all_of<ui2::StrokeRoundedRectCmd>(swatch)[0].color, glm::vec4(0.5f, 0.5f, 0.5f, 0.6f));
}

TEST_F(ColorPickerTest, ARecentSwatchPicksItsColourAndTheCommitMovesItToTheFront) {
    ui2::RecentColors recent;
    recent.colors = {{1, 0, 0, 1}, {0, 1, 0, 1}};
    const ElementId popup = open({0, 0, 1, 1}, &recent);
    const std::vector<ElementId> swatches = children(ctx.find_descendant(popup, "color_picker_recent"));
    // Copied before the call, as with the mode buttons.
    auto pick = ctx.try_trait<ui2::PointerTrait>(swatches[1])->on_click;
    pick();
    ASSERT_EQ(changes.size(), 1u);
    EXPECT_EQ(changes[0], glm::vec4(0, 1, 0, 1));
    EXPECT_EQ(channel_texts(), (std::vector<std::string>{"0", "255", "0", "255"}));
    EXPECT_TRUE(ui2::is_color_picker_open(ctx, popup));
    ui2::close_color_picker(ctx, popup);
    // Green was already in the list, so the commit moves it instead of adding a second entry.
    EXPECT_EQ(recent.colors, (std::vector<glm::vec4>{{0, 1, 0, 1}, {1, 0, 0, 1}}));

    // An empty list shows no row.
    ui2::RecentColors none;
    const ElementId bare = open({0, 0, 1, 1}, &none);
    EXPECT_EQ(ctx.find_descendant(bare, "color_picker_recent"), 0u);
}

TEST_F(ColorPickerTest, ClosedByItsOwnCallbackOrWithItsElementsItLeavesNothingBehind) {
    // The change callback closes the picker in the middle of a drag frame.
    ui2::ColorPickerCallbacks callbacks;
    ElementId popup = 0;
    int commits_seen = 0;
    // Captures the id by reference because the callback is built before the picker exists; the
    // value is read when the first change arrives, after opening has returned.
    callbacks.on_change = [&](const glm::vec4&) { ui2::close_color_picker(ctx, popup); };
    callbacks.on_commit = [&](const glm::vec4&, const glm::vec4&) { ++commits_seen; };
    popup = ui2::open_color_picker(ctx, anchor, {1, 1, 1, 1}, {}, std::move(callbacks));
    ids = ui2::color_picker_element_ids(ctx, popup);
    // The press starts a drag and changes the hue, so the picker is closed and its elements are
    // removed while its own update is still running.
    frame(ids.hue_id, at(ids.hue_id, 0.5f, 0.5f), true, false);
    EXPECT_FALSE(ui2::is_color_picker_open(ctx, popup));
    EXPECT_FALSE(ctx.contains(ids.hue_id));
    EXPECT_EQ(commits_seen, 1);
    // The release for that drag arrives with the picker gone and must find nothing to act on.
    frame(0, {0, 0}, false, true);

    // Destroyed as an element, or with its anchor: the close handler runs once.
    const ElementId destroyed = open({1, 1, 1, 1});
    // A click at the left end sets alpha to 0. Without this change, destroying the picker would
    // have nothing to commit.
    frame(ids.alpha_id, at(ids.alpha_id, 0.0f, 0.5f), true, true);
    ctx.destroy(destroyed);
    EXPECT_EQ(commits.size(), 1u);
    const ElementId orphaned = open({1, 1, 1, 1});
    // This picker was never edited, so removing it along with its anchor leaves the commit count
    // at 1.
    ctx.destroy(anchor);
    ctx.update_layout();
    EXPECT_FALSE(ctx.contains(orphaned));
    EXPECT_FALSE(ctx.has_popups());
    EXPECT_EQ(ui2::component_count<std::shared_ptr<ui2::ColorPickerInstance>>(ctx), 0u);
    EXPECT_EQ(commits.size(), 1u);
    // A press when no picker is left must pass without effect.
    frame(0, {0, 0}, true, false);
}

}  // namespace
