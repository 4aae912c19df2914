/*
 * Builds breadcrumb bars in a widget context and checks the elements, traits, layout and clicks
 * that result. The fixture supplies a 600 x 40 toolbar as parent, a text measure with fixed
 * widths, and a click callback that records into a vector, so expected sizes and events can be
 * worked out by hand. Tests build a bar from a config, then look up its parts through the ids in
 * the returned result. Scrolling bars add a viewport, a content element and two chevrons, whose
 * enabled state follows the scroll offset. Later tests rebuild or destroy a bar and then use the
 * old ids.
 */
#include "ui2/components/breadcrumb.hpp"

#include <gtest/gtest.h>

#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "ui2/popup/theme.hpp"
#include "ui2/render_context/icon_provider.hpp"
#include "widget_fixture.hpp"

namespace {

using ui2::BreadcrumbConfig;
using ui2::BreadcrumbStyle;
using ui2::ElementId;

// With a fixed width per byte the layout sums are exact: a 10-character label is 70 wide, and its
// side padding of 6 + 6 makes the segment 82.
constexpr float kCharWidth = 7.0f;

// Owns its label, because the callback hands over only a view of the text. The defaulted equality
// lets a whole click sequence be compared in one expectation.
struct Click {
    int index = 0;
    std::string label;
    friend bool operator==(const Click&, const Click&) = default;
};

// Gives each chevron name its own id, so a test can tell left from right. The image stays empty
// because the tests here compare ids and never look at pixels.
class FakeIcons : public ui2::IIconProvider {
public:
    uint32_t find_icon(std::string_view name) override {
        if (name == "chevron-left") return 11;
        if (name == "chevron-right") return 12;
        return 0;
    }
    ui2::IconImage icon_image(uint32_t, int) override { return {}; }
};

class BreadcrumbTest : public WidgetFixture {
protected:
    // The measure function goes in before any bar is built, since bar layout depends on text
    // widths. It looks the text up by element id: a label's text first, then a button's label,
    // which wins if an element has both. An element with neither measures 0 wide.
    BreadcrumbTest() {
        // Texts are kCharWidth per byte and 14 high.
        ctx.set_measure_func([c = &ctx](ui2::Element& e, glm::vec2) -> std::optional<glm::vec2> {
            std::string_view text;
            if (const auto* l = c->try_trait<ui2::LabelTrait>(e.id)) text = l->text;
            if (const auto* b = c->try_trait<ui2::ButtonTrait>(e.id)) text = b->label;
            return glm::vec2(kCharWidth * static_cast<float>(text.size()), 14.0f);
        });
        toolbar = box("toolbar", {0, 0}, {600, 40});
        // Captures the fixture, so bars built with these callbacks append to the clicks of the
        // running test.
        callbacks.on_segment_click = [this](int index, std::string_view label) {
            clicks.push_back({index, std::string(label)});
        };
    }
    // Marks each item clickable. A test that wants a dead segment switches it off by index
    // afterwards, which leaves the last item as the one exception the bar itself has to make.
    static BreadcrumbConfig path(std::vector<std::string> labels, BreadcrumbStyle style = BreadcrumbStyle::Text) {
        BreadcrumbConfig config;
        for (std::string& label : labels) config.items.push_back({std::move(label), true});
        config.style = style;
        return config;
    }
    // The fixed width matters: content can only overflow a bounded bar. Of the default 200, two
    // chevrons of 26 leave 148 for the viewport.
    BreadcrumbConfig scrolling(std::vector<std::string> labels, float width = 200.0f) {
        BreadcrumbConfig config = path(std::move(labels));
        config.overflow = ui2::BreadcrumbOverflow::Scroll;
        config.width = ui2::Size::fixed(width);
        return config;
    }
    // Runs the handler of a text segment directly, without hit testing. Pills and chevrons are
    // buttons and go through click() instead. A failed assertion here leaves only this helper, not
    // the calling test.
    void click_segment(ElementId id) {
        const ui2::PointerTrait* p = ctx.try_trait<ui2::PointerTrait>(id);
        ASSERT_NE(p, nullptr) << "no pointer trait on " << id;
        // The handler is copied first because it may destroy the bar, and with it the trait that
        // holds the function being run.
        std::function<void()> copy = p->on_click;
        if (copy) copy();
    }
    const ui2::LabelTrait& label(ElementId id) { return ctx.trait<ui2::LabelTrait>(id); }
    const ui2::ButtonTrait& button(ElementId id) { return ctx.trait<ui2::ButtonTrait>(id); }
    const ui2::ScrollTrait& scroll(const ui2::BreadcrumbResult& r) { return ctx.trait<ui2::ScrollTrait>(r.viewport); }

    ElementId toolbar = 0;
    ui2::BreadcrumbCallbacks callbacks;
    std::vector<Click> clicks;
};

TEST_F(BreadcrumbTest, TextSegmentsWithSeparators) {
    // The last item is clickable in the config too, so its missing pointer trait further down
    // comes from its position alone.
    BreadcrumbConfig config = path({"/", "home", "docs", "notes"});
    config.items[2].clickable = false;
    const ui2::BreadcrumbResult r = ui2::breadcrumb_bar(ctx, toolbar, config, callbacks);
    // Computed sizes are valid only after a layout pass, and the height check below reads one.
    ctx.update_layout();
    ASSERT_NE(r.bar, 0u);
    EXPECT_EQ(el(r.bar).name, "breadcrumb");
    // One sum covers four ids: a bar that does not scroll leaves the viewport, the content element
    // and both chevrons at 0.
    EXPECT_EQ(r.viewport + r.segments + r.chevron_left + r.chevron_right, 0u);
    EXPECT_FLOAT_EQ(el(r.bar).computed_size.y, 26.0f) << "the theme's row height";
    EXPECT_EQ(el(r.bar).gap, 0.0f);
    EXPECT_FALSE(el(r.bar).trait_bits & ui2::ElementFlag::Panel) << "no background colour given";

    // n segments and n - 1 separators, alternating.
    const std::vector<ElementId> row = children(r.bar);
    ASSERT_EQ(r.segment_ids.size(), 4u);
    ASSERT_EQ(row.size(), 7u);
    const ui2::UITheme& t = ui2::default_theme();
    for (size_t i = 0; i < row.size(); ++i) {
        SCOPED_TRACE(i);
        const ui2::Element& e = el(row[i]);
        EXPECT_EQ(e.height, ui2::Size::fill());
        // Even places hold segments and odd ones separators, so place i maps to segment i / 2:
        // place 4 is segment 2, "docs".
        if (i % 2 == 0) {
            EXPECT_EQ(row[i], r.segment_ids[i / 2]);
            EXPECT_EQ(e.padding, glm::vec4(6, 0, 6, 0));
            EXPECT_EQ(label(row[i]).text, config.items[i / 2].label);
            EXPECT_EQ(label(row[i]).h_align, ui2::TextAlign::Start);
        EXPECT_EQ(label(row[i]).v_align, ui2::TextAlign::Centre);
        } else {
            EXPECT_EQ(label(row[i]).text, ">");
            EXPECT_EQ(label(row[i]).style.color, t.color_text_dim);
            EXPECT_EQ(label(row[i]).h_align, ui2::TextAlign::Centre);
        EXPECT_EQ(label(row[i]).v_align, ui2::TextAlign::Centre);
            EXPECT_EQ(e.padding, glm::vec4(4, 0, 4, 0));
            EXPECT_FALSE(e.interactable);
        }
    }
    // Clickable but the last, and not the one that asked not to be.
    const std::vector<bool> clickable{true, true, false, false};
    // The flag and the trait have to agree: a segment that takes no clicks is neither interactable
    // nor given pointer handlers.
    for (size_t i = 0; i < 4; ++i) {
        EXPECT_EQ(el(r.segment_ids[i]).interactable, clickable[i]) << i;
        EXPECT_EQ(ctx.has_trait<ui2::PointerTrait>(r.segment_ids[i]), clickable[i]) << i;
    }
    EXPECT_EQ(label(r.segment_ids[0]).style.color, t.color_text_secondary);
    EXPECT_EQ(label(r.segment_ids[3]).style.color, t.color_text_primary) << "the current location";
    EXPECT_EQ(label(r.segment_ids[0]).style.size, t.font_size_body);

    // Clicking out of order shows that each handler carries its own index and label rather than a
    // shared or last-built one.
    click_segment(r.segment_ids[1]);
    click_segment(r.segment_ids[0]);
    EXPECT_EQ(clicks, (std::vector<Click>{{1, "home"}, {0, "/"}}));
}

TEST_F(BreadcrumbTest, HoverRecoloursAClickableTextSegment) {
    BreadcrumbConfig config = path({"a", "b"});
    // Each role gets a different colour, so a mix-up between normal, hover, current and separator
    // shows up as a wrong value.
    config.text_color = glm::vec4(1, 0, 0, 1);
    config.hover_color = glm::vec4(0, 1, 0, 1);
    config.current_color = glm::vec4(0, 0, 1, 1);
    config.separator_color = glm::vec4(1, 1, 0, 1);
    config.background_color = glm::vec4(0.2f, 0.2f, 0.2f, 1);
    const ui2::BreadcrumbResult r = ui2::breadcrumb_bar(ctx, toolbar, config, callbacks);
    EXPECT_EQ(el(r.bar).panel_color, glm::vec4(0.2f, 0.2f, 0.2f, 1));
    // Child 1 is the separator, standing between the two segments.
    EXPECT_EQ(label(children(r.bar)[1]).style.color, glm::vec4(1, 1, 0, 1));
    EXPECT_EQ(label(r.segment_ids[1]).style.color, glm::vec4(0, 0, 1, 1));
    const ElementId first = r.segment_ids[0];
    // Both handlers are copied out of the trait, so they can still be called after the bar and its
    // traits are destroyed.
    const std::function<void()> enter = ctx.trait<ui2::PointerTrait>(first).on_hover;
    const std::function<void()> leave = ctx.trait<ui2::PointerTrait>(first).on_hover_end;
    ASSERT_TRUE(enter && leave);
    enter();
    EXPECT_EQ(label(first).style.color, glm::vec4(0, 1, 0, 1));
    // A colour change has to mark the element for repainting, or the hover would not become
    // visible.
    EXPECT_TRUE(el(first).dirty & ui2::Dirty::Paint);
    leave();
    EXPECT_EQ(label(first).style.color, glm::vec4(1, 0, 0, 1));
    // The handlers now refer to an element that no longer exists. They have to cope with the
    // failed lookup themselves, as nothing stops the calls below.
    ctx.destroy(r.bar);
    enter();  // a late pointer event after the bar is gone
    leave();
}

TEST_F(BreadcrumbTest, OddPaths) {
    // No items: the bar alone.
    const ui2::BreadcrumbResult none = ui2::breadcrumb_bar(ctx, toolbar, path({}), callbacks);
    EXPECT_TRUE(children(none.bar).empty());
    EXPECT_TRUE(none.segment_ids.empty());

    // One item is the last: current colour, never clickable, no separator.
    BreadcrumbConfig single = path({"root"});
    const ui2::BreadcrumbResult one = ui2::breadcrumb_bar(ctx, toolbar, single, callbacks);
    // Equal lists mean the bar holds the segment and nothing else, so no separator was added.
    EXPECT_EQ(children(one.bar), one.segment_ids);
    EXPECT_FALSE(el(one.segment_ids[0]).interactable);
    // The same single item as a pill: it counts as the current location and gets the accent panel.
    single.style = BreadcrumbStyle::Pills;
    const ui2::BreadcrumbResult pill = ui2::breadcrumb_bar(ctx, toolbar, single, callbacks);
    EXPECT_EQ(el(pill.segment_ids[0]).panel_color, ui2::default_theme().color_accent);

    // An empty separator still separates; a given height is used.
    BreadcrumbConfig blank = path({"a", "b", "c"});
    blank.separator.clear();
    blank.height = 30.0f;
    const ui2::BreadcrumbResult sep = ui2::breadcrumb_bar(ctx, toolbar, blank, callbacks);
    // Three segments and two separators. Emptying the separator text removes neither the element
    // nor its padding of 4 on each side, so the spacing stays.
    ASSERT_EQ(children(sep.bar).size(), 5u);
    EXPECT_EQ(label(children(sep.bar)[1]).text, "");
    EXPECT_EQ(el(children(sep.bar)[1]).padding, glm::vec4(4, 0, 4, 0));
    EXPECT_EQ(el(sep.bar).height, ui2::Size::fixed(30.0f));

    // A click without a callback does nothing.
    const ui2::BreadcrumbResult quiet = ui2::breadcrumb_bar(ctx, toolbar, path({"a", "b"}), {});
    // The helper asserts that a pointer trait exists, so the segment is still wired for clicks
    // with an empty callback, and the handler has to check the callback before calling it.
    click_segment(quiet.segment_ids[0]);
    EXPECT_TRUE(clicks.empty());
}

TEST_F(BreadcrumbTest, PillSegments) {
    BreadcrumbConfig config = path({"/", "usr", "lib", "x"}, BreadcrumbStyle::Pills);
    // Gives the path all three kinds of pill: buttons at 0 and 2, a plain one at 1 because of this
    // flag, and the current one at 3.
    config.items[1].clickable = false;
    ui2::UITheme theme;
    theme.color_button_bg = {0.5f, 0.5f, 0.5f, 1.0f};
    theme.color_bg_surface = {0.1f, 0.2f, 0.3f, 1.0f};
    theme.corner_radius_sm = 4.0f;
    // Provided on the toolbar before the bar is built, so the colours expected below come from
    // this theme and not from the default one.
    ui2::provide_theme(ctx, toolbar, &theme);
    const ui2::BreadcrumbResult r = ui2::breadcrumb_bar(ctx, toolbar, config, callbacks);
    EXPECT_EQ(children(r.bar), r.segment_ids) << "no separators";
    EXPECT_EQ(el(r.bar).gap, 2.0f);
    const ui2::ButtonTrait& pill = button(r.segment_ids[0]);
    EXPECT_EQ(pill.label, "/");
    EXPECT_EQ(pill.label_style.color, theme.color_text_secondary);
    EXPECT_EQ(pill.normal.color, theme.color_bg_surface);
    EXPECT_EQ(pill.disabled.color, theme.color_bg_surface);
    EXPECT_EQ(pill.hovered.color, theme.color_button_bg);
    // The pressed colour is the button background times 0.8 with alpha left alone: 0.5 becomes 0.4
    // while alpha stays 1.
    EXPECT_EQ(pill.pressed.color, glm::vec4(0.4f, 0.4f, 0.4f, 1.0f));
    EXPECT_EQ(el(r.segment_ids[0]).corner_radius, glm::vec4(4.0f));
    EXPECT_TRUE(el(r.segment_ids[0]).trait_bits & ui2::ElementFlag::Focusable);
    // Clickable pills are real buttons, so this takes the fixture's click path and not
    // click_segment.
    click(r.segment_ids[2]);
    EXPECT_EQ(clicks, (std::vector<Click>{{2, "lib"}}));

    // Plain pills: a centred label, the last on the accent.
    for (size_t i : {1u, 3u}) {
        EXPECT_FALSE(ctx.has_trait<ui2::ButtonTrait>(r.segment_ids[i])) << i;
        EXPECT_EQ(label(r.segment_ids[i]).h_align, ui2::TextAlign::Centre);
        EXPECT_EQ(label(r.segment_ids[i]).v_align, ui2::TextAlign::Centre);
    }
    // Segment 1 is merely not clickable and gets no panel at all. Segment 3 is the current
    // location, and its accent panel sets it apart.
    EXPECT_FALSE(el(r.segment_ids[1]).trait_bits & ui2::ElementFlag::Panel);
    EXPECT_EQ(el(r.segment_ids[3]).panel_color, theme.color_accent);
    EXPECT_EQ(label(r.segment_ids[3]).style.color, theme.color_text_primary);
}

TEST_F(BreadcrumbTest, ScrollingBarOpensAtItsRightEnd) {
    // Three segments of 10 characters: 3 * (70 + 12) + 2 * (7 + 8) = 276 wide.
    const ui2::BreadcrumbResult r =
        ui2::breadcrumb_bar(ctx, toolbar, scrolling({"0123456789", "abcdefghij", "ABCDEFGHIJ"}), callbacks);
    // The test runs no layout of its own before reading sizes and offsets, so the bar has to be
    // laid out and scrolled by the time it is returned.
    ASSERT_NE(r.viewport, 0u);
    EXPECT_EQ(children(r.bar), (std::vector<ElementId>{r.chevron_left, r.viewport, r.chevron_right}));
    EXPECT_EQ(children(r.viewport), (std::vector<ElementId>{r.segments}));
    EXPECT_EQ(el(r.viewport).name, "breadcrumb_viewport");
    EXPECT_EQ(el(r.segments).name, "breadcrumb_segments");
    EXPECT_EQ(el(r.chevron_left).name, "breadcrumb_chevron_left");
    EXPECT_EQ(el(r.chevron_right).name, "breadcrumb_chevron_right");
    EXPECT_TRUE(el(r.viewport).clip_children);
    EXPECT_EQ(scroll(r).flags, 2) << "horizontal only";
    EXPECT_FALSE(scroll(r).show_scrollbars);
    EXPECT_EQ(scroll(r).thickness, 6.0f);

    // Square chevrons with the text glyphs; the viewport takes the rest.
    EXPECT_FLOAT_EQ(el(r.chevron_left).computed_size.x, 26.0f);
    EXPECT_FLOAT_EQ(el(r.chevron_left).computed_size.y, 26.0f);
    EXPECT_EQ(button(r.chevron_left).label, "\u2039");
    EXPECT_EQ(button(r.chevron_right).label, "\u203A");
    // 200 less the two square chevrons of 26 leaves 148.
    const float w = 200.0f - 2.0f * 26.0f;
    EXPECT_FLOAT_EQ(el(r.viewport).computed_size.x, w);

    // The furthest offset is content less viewport: 276 - 148 = 128. The bar opens there, so the
    // end of the path is what shows.
    const float max = 276.0f - w;
    EXPECT_FLOAT_EQ(scroll(r).max_offset.x, max);
    EXPECT_FLOAT_EQ(scroll(r).offset.x, max);
    // Scrolling moves the content element left inside a fixed viewport, which is why the offset is
    // subtracted from the viewport's position.
    EXPECT_FLOAT_EQ(el(r.segments).computed_position.x, el(r.viewport).computed_position.x - max)
        << "the content moved with the offset";
    // At the right end there is room only to the left, so just that chevron is enabled.
    EXPECT_TRUE(button(r.chevron_left).enabled);
    EXPECT_FALSE(button(r.chevron_right).enabled);
}

TEST_F(BreadcrumbTest, ChevronsPageByFourFifthsOfTheViewport) {
    // Segments of 40 characters: 3 * 292 + 2 * 15 = 906 wide.
    const std::string long_label(40, 'x');
    const ui2::BreadcrumbResult r =
        ui2::breadcrumb_bar(ctx, toolbar, scrolling({long_label, long_label, long_label}), callbacks);
    // The viewport is 148 wide, so the furthest offset is 906 - 148 = 758 and one page is 0.8 *
    // 148 = 118.4.
    const float w = 200.0f - 52.0f;
    const float max = 906.0f - w;
    // Read once, because paging moves the content and not the viewport.
    const float viewport_x = el(r.viewport).computed_position.x;
    ASSERT_FLOAT_EQ(scroll(r).offset.x, max);

    struct Step {
        ElementId chevron;
        float offset;
        bool left_enabled, right_enabled;
    };
    // The offsets run 758, 639.6, 521.2, 639.6 and back to 758. Both chevrons are enabled in
    // between, and the right one goes off again on reaching the end.
    const Step steps[] = {
        {r.chevron_left, max - 0.8f * w, true, true},
        {r.chevron_left, max - 1.6f * w, true, true},
        {r.chevron_right, max - 0.8f * w, true, true},
        {r.chevron_right, max, true, false},  // stops at the end
        {r.chevron_right, max, true, false},
    };
    for (const Step& s : steps) {
        // A disabled chevron takes no clicks from the input layer.
        if (!button(s.chevron).enabled) break;
        click(s.chevron);
        // Brings the enabled flags in line with the new offset. It has to follow each click before
        // the flags are read, here and as the condition of the loop below.
        ui2::refresh_breadcrumb_chevrons(ctx, r);
        EXPECT_FLOAT_EQ(scroll(r).offset.x, s.offset);
        EXPECT_FLOAT_EQ(el(r.segments).computed_position.x, viewport_x - s.offset);
        EXPECT_EQ(button(r.chevron_left).enabled, s.left_enabled);
        EXPECT_EQ(button(r.chevron_right).enabled, s.right_enabled);
    }
    // Left from below 0.8 of the width stops at 0.
    for (int i = 0; i < 8 && button(r.chevron_left).enabled; ++i) {
        click(r.chevron_left);
        ui2::refresh_breadcrumb_chevrons(ctx, r);
    }
    EXPECT_FLOAT_EQ(scroll(r).offset.x, 0.0f);
    EXPECT_FALSE(button(r.chevron_left).enabled);
    EXPECT_TRUE(button(r.chevron_right).enabled);
}

TEST_F(BreadcrumbTest, ShortOrEmptyPathsDisableBothChevrons) {
    // Two one-letter segments take 2 * (7 + 12) + 15 = 53 of the 148 available, and the empty path
    // takes nothing. Neither can scroll, so the furthest offset is 0 and both directions are off.
    for (const auto& labels : {std::vector<std::string>{}, std::vector<std::string>{"a", "b"}}) {
        const ui2::BreadcrumbResult r = ui2::breadcrumb_bar(ctx, toolbar, scrolling(labels), callbacks);
        EXPECT_FLOAT_EQ(scroll(r).max_offset.x, 0.0f);
        EXPECT_FALSE(button(r.chevron_left).enabled) << labels.size();
        EXPECT_FALSE(button(r.chevron_right).enabled) << labels.size();
        EXPECT_EQ(r.segment_ids.size(), labels.size());
    }
}

TEST_F(BreadcrumbTest, ChevronIconsAndTheFitWidthWarning) {
    FakeIcons icons;
    BreadcrumbConfig config = scrolling({"a"});
    config.icons = &icons;
    // The chevron icon follows the text settings: this size becomes a 15 x 15 icon and the text
    // colour below becomes its tint.
    config.font_size = 15;
    config.text_color = glm::vec4(1, 0, 1, 1);
    const ui2::BreadcrumbResult r = ui2::breadcrumb_bar(ctx, toolbar, config, callbacks);
    const ui2::ButtonTrait& left = button(r.chevron_left);
    EXPECT_EQ(left.icon_provider, &icons);
    EXPECT_EQ(left.icon_id, 11);
    EXPECT_EQ(button(r.chevron_right).icon_id, 12);
    EXPECT_EQ(left.icon_tint, glm::vec4(1, 0, 1, 1));
    EXPECT_EQ(left.icon_size, glm::vec2(15.0f));
    // An icon replaces the text glyph, so the label has to be empty or both would be drawn.
    EXPECT_TRUE(left.label.empty());
    const glm::vec4 bg = ui2::default_theme().color_button_bg;
    EXPECT_EQ(left.normal.color, bg);
    // The states derive from one background colour: disabled halves its alpha, hovered multiplies
    // by 1.2 with a cap at 1, and pressed multiplies by 0.8.
    EXPECT_EQ(left.disabled.color, glm::vec4(bg.r, bg.g, bg.b, bg.a * 0.5f));
    EXPECT_FLOAT_EQ(left.hovered.color.b, std::min(1.0f, bg.b * 1.2f));
    EXPECT_FLOAT_EQ(left.pressed.color.r, bg.r * 0.8f);
    // Checked before the second bar is built, so the warning that follows can only come from the
    // Fit width.
    EXPECT_FALSE(log.has(2, "breadcrumb: overflow=Scroll with Fit width -- the container grows with its content "
                            "and overflow never triggers; give it a bounded width (Fill/Flex/Fixed)"));

    config.width = ui2::Size::fit();
    ui2::breadcrumb_bar(ctx, toolbar, config, callbacks);
    EXPECT_TRUE(log.has(2, "breadcrumb: overflow=Scroll with Fit width -- the container grows with its content "
                           "and overflow never triggers; give it a bounded width (Fill/Flex/Fixed)"));
}

TEST_F(BreadcrumbTest, RebuildReplacesOnlyTheSegments) {
    ui2::BreadcrumbResult r = ui2::breadcrumb_bar(ctx, toolbar, scrolling({"a", "b"}), callbacks);
    // Keeps the first ids, because the rebuild overwrites the segment ids in r.
    const ui2::BreadcrumbResult frame = r;
    const std::string long_label(30, 'y');
    // Each label is 30 * 7 = 210 wide, more than the viewport's 148, while the first path needed
    // only 53. The rebuild therefore has to turn scrolling on as well as swap the segments.
    BreadcrumbConfig next = scrolling({long_label, long_label, long_label});
    next.style = BreadcrumbStyle::Pills;
    ui2::rebuild_breadcrumb_segments(ctx, r, next, callbacks);
    EXPECT_EQ(r.bar, frame.bar);
    EXPECT_EQ(r.viewport, frame.viewport);
    EXPECT_EQ(r.segments, frame.segments);
    EXPECT_EQ(r.chevron_left, frame.chevron_left);
    // The old segments have to be destroyed, not just dropped from the result, or they would pile
    // up with each navigation.
    for (ElementId old : frame.segment_ids) EXPECT_FALSE(ctx.contains(old));
    EXPECT_EQ(children(r.segments), r.segment_ids) << "pills: no separators";
    EXPECT_TRUE(ctx.has_trait<ui2::ButtonTrait>(r.segment_ids[0]));
    EXPECT_GT(scroll(r).max_offset.x, 0.0f);
    EXPECT_FLOAT_EQ(scroll(r).offset.x, scroll(r).max_offset.x) << "scrolled to the end again";
    EXPECT_TRUE(button(r.chevron_left).enabled);

    // A bar without a viewport rebuilds in place; an empty record does nothing.
    ui2::BreadcrumbResult plain = ui2::breadcrumb_bar(ctx, toolbar, path({"a", "b"}), callbacks);
    ui2::rebuild_breadcrumb_segments(ctx, plain, path({"x", "y", "z"}), callbacks);
    // Three new segments and two separators. Leftovers from the old path would raise the count.
    EXPECT_EQ(children(plain.bar).size(), 5u);
    const size_t before = ctx.element_count();
    ui2::BreadcrumbResult empty;
    ui2::rebuild_breadcrumb_segments(ctx, empty, path({"x"}), callbacks);
    EXPECT_EQ(ctx.element_count(), before);
}

TEST_F(BreadcrumbTest, ASegmentClickMayDestroyTheBar) {
    ui2::BreadcrumbResult r;
    ui2::BreadcrumbCallbacks navigate;
    // Captures r by reference, since the bar's id is known only after breadcrumb_bar returns. The
    // handler runs later, when r has been filled in.
    navigate.on_segment_click = [&](int index, std::string_view label) {
        // The label is copied before the destroy, because the view may point into text that goes
        // away with the bar.
        clicks.push_back({index, std::string(label)});
        ctx.destroy(r.bar);
    };
    r = ui2::breadcrumb_bar(ctx, toolbar, scrolling({"a", "b", "c"}), navigate);
    click_segment(r.segment_ids[0]);
    EXPECT_EQ(clicks, (std::vector<Click>{{0, "a"}}));
    EXPECT_FALSE(ctx.contains(r.viewport));
    // The stale record: the refresh and the rebuild do nothing.
    const size_t before = ctx.element_count();
    // Empties the log, so the count below covers only the two calls made with the stale record.
    log.clear();
    ui2::refresh_breadcrumb_chevrons(ctx, r);
    ui2::rebuild_breadcrumb_segments(ctx, r, scrolling({"x"}), navigate);
    EXPECT_EQ(ctx.element_count(), before);
    // The calls have to notice the missing elements before touching them. An unchanged element
    // count alone would not show lookups that failed and were logged.
    EXPECT_EQ(log.count(3, "does not exist"), 0u);
}

TEST_F(BreadcrumbTest, NothingIsBuiltUnderAParentThatIsGone) {
    const ElementId gone = box("gone", {0, 0}, {10, 10});
    ctx.destroy(gone);
    // Counted after the destroy, so a single element left behind by the failed build would show.
    const size_t before = ctx.element_count();
    const ui2::BreadcrumbResult r = ui2::breadcrumb_bar(ctx, gone, scrolling({"a", "b"}), callbacks);
    // Failure is reported through a result whose ids are all 0, not through a half-built bar.
    EXPECT_EQ(r.bar + r.viewport + r.segments + r.chevron_left + r.chevron_right, 0u);
    EXPECT_TRUE(r.segment_ids.empty());
    EXPECT_EQ(ctx.element_count(), before);
}

}  // namespace
