/*
 * Builds status bars and progress bars under a 600 x 400 window and checks the elements that
 * result. Each test fills a config, calls the builder, then reads the tree back through the
 * returned ids. Colours, padding and requested sizes can be read at once, but computed sizes and
 * positions need a layout pass first. An id of 0 stands for a part that was not built.
 */
#include "ui2/components/bars.hpp"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "ui2/popup/theme.hpp"
#include "widget_fixture.hpp"

namespace {

using ui2::ElementId;

class BarsTest : public WidgetFixture {
protected:
    // The 600 width here is the source of every 600.0f expected below.
    BarsTest() { window = box("window", {0, 0}, {600, 400}); }

    const ui2::LabelTrait& label(ElementId id) { return ctx.trait<ui2::LabelTrait>(id); }

    ElementId window = 0;
};

// The centre and right cells are optional: a text or a width brings the centre cell into being,
// and a text without a width gets the default, 80 for the centre and 140 for the right. The left
// cell is there in every case and takes what remains, for example 600 - 80 - 140 = 380.
TEST_F(BarsTest, StatusBarCells) {
    struct Case {
        const char* what;
        ui2::StatusBarConfig config;
        float center_width;  // 0: no centre cell
        float right_width;   // 0: no right cell
    };
    ui2::StatusBarConfig defaults;
    ui2::StatusBarConfig center_only_width;
    // No centre text is set, so this case shows that a width by itself reserves an empty cell.
    center_only_width.center_width = 120.0f;
    ui2::StatusBarConfig texts;
    texts.left_text = "Ready";
    texts.center_text = "UTF-8";
    texts.right_text = "Ln 3, Col 7";
    ui2::StatusBarConfig wide = texts;
    wide.center_width = 50.0f;
    wide.right_width = 200.0f;
    const Case cases[] = {
        {"defaults", defaults, 0, 0},
        {"a centre width alone", center_only_width, 120, 0},
        {"texts with default widths", texts, 80, 140},
        {"given widths", wide, 50, 200},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const ui2::StatusBarIds ids = ui2::status_bar(ctx, window, c.config);
        ctx.update_layout();
        ASSERT_NE(ids.bar, 0u);
        EXPECT_EQ(el(ids.bar).name, "status_bar");
        EXPECT_EQ(el(ids.left).name, "status_bar_left");
        EXPECT_FLOAT_EQ(el(ids.bar).computed_size.x, 600.0f);
        EXPECT_FLOAT_EQ(el(ids.bar).computed_size.y, 22.0f);
        EXPECT_FLOAT_EQ(el(ids.left).computed_size.x, 600.0f - c.center_width - c.right_width);
        EXPECT_EQ(label(ids.left).text, c.config.left_text);
        EXPECT_EQ(label(ids.left).h_align, ui2::TextAlign::Start);
        EXPECT_EQ(label(ids.left).v_align, ui2::TextAlign::Centre);
        // Padding is ordered left, top, right, bottom; the default 8 goes on the outer side of the
        // left and right cells, and the centre cell has none.
        EXPECT_EQ(el(ids.left).padding, glm::vec4(8, 0, 0, 0));
        // Collects the cells in their expected child order, left, centre, right, so a missing cell
        // leaves no gap in the comparison.
        std::vector<ElementId> expected{ids.left};
        if (c.center_width > 0) {
            ASSERT_NE(ids.center, 0u);
            expected.push_back(ids.center);
            EXPECT_EQ(el(ids.center).name, "status_bar_center");
            EXPECT_FLOAT_EQ(el(ids.center).computed_size.x, c.center_width);
            EXPECT_EQ(label(ids.center).text, c.config.center_text);
            EXPECT_EQ(label(ids.center).h_align, ui2::TextAlign::Centre);
        EXPECT_EQ(label(ids.center).v_align, ui2::TextAlign::Centre);
            EXPECT_EQ(el(ids.center).padding, glm::vec4(0.0f));
        } else {
            EXPECT_EQ(ids.center, 0u);
        }
        if (c.right_width > 0) {
            ASSERT_NE(ids.right, 0u);
            expected.push_back(ids.right);
            EXPECT_EQ(el(ids.right).name, "status_bar_right");
            EXPECT_FLOAT_EQ(el(ids.right).computed_size.x, c.right_width);
            // The window starts at x 0, so the right cell's far edge must land exactly on 600.
            EXPECT_FLOAT_EQ(el(ids.right).computed_position.x + c.right_width, 600.0f);
            EXPECT_EQ(label(ids.right).h_align, ui2::TextAlign::End);
        EXPECT_EQ(label(ids.right).v_align, ui2::TextAlign::Centre);
            EXPECT_EQ(el(ids.right).padding, glm::vec4(0, 0, 8, 0));
        } else {
            EXPECT_EQ(ids.right, 0u);
        }
        EXPECT_EQ(children(ids.bar), expected);
        // Removes the bar so that the next case is laid out alone in the window.
        ctx.destroy(ids.bar);
    }
}

TEST_F(BarsTest, StatusBarStyleFallsBackToTheTheme) {
    const ui2::UITheme& t = ui2::default_theme();
    ui2::StatusBarConfig config;
    config.right_text = "r";
    config.background = {1, 0, 0, 1};  // ignored without has_background
    // Zero and negative sizes both count as unset and give the default 11.
    for (int size : {0, -3}) {
        config.font_size = size;
        const ui2::StatusBarIds ids = ui2::status_bar(ctx, window, config);
        EXPECT_EQ(el(ids.bar).panel_color, t.color_bg_statusbar);
        EXPECT_EQ(el(ids.bar).height, ui2::Size::fixed(22.0f));
        for (ElementId cell : {ids.left, ids.right}) {
            EXPECT_EQ(label(cell).style.size, 11);
            EXPECT_EQ(label(cell).style.color, t.color_text_dim);
        }
    }
    // Colours take effect through their flags, while size, height and padding are used as given.
    // The red background set earlier now applies, and right_text is still "r".
    config.has_background = true;
    config.text_color = {0, 1, 0, 1};
    config.has_text_color = true;
    config.font_size = 15;
    config.height = 30.0f;
    config.padding = 3.0f;
    const ui2::StatusBarIds own = ui2::status_bar(ctx, window, config);
    EXPECT_EQ(el(own.bar).panel_color, glm::vec4(1, 0, 0, 1));
    EXPECT_EQ(el(own.bar).height, ui2::Size::fixed(30.0f));
    EXPECT_EQ(label(own.right).style.color, glm::vec4(0, 1, 0, 1));
    EXPECT_EQ(label(own.right).style.size, 15);
    EXPECT_EQ(el(own.left).padding.x, 3.0f);
    EXPECT_EQ(el(own.right).padding.z, 3.0f);

    // The plain text overload fills the left cell; with no config at all the bar still has that
    // one cell.
    const ui2::StatusBarIds short_form = ui2::status_bar(ctx, window, "Saved");
    EXPECT_EQ(label(short_form.left).text, "Saved");
    EXPECT_EQ(short_form.center + short_form.right, 0u);
    EXPECT_EQ(children(ui2::status_bar(ctx, window).bar).size(), 1u);
}

TEST_F(BarsTest, ProgressBarShares) {
    struct Case {
        float value;
        float fill_weight;  // 0: no fill
        float rest_weight;  // 0: no rest
        // The fill's right corners are rounded only when it reaches the track's end; at 0.25 with
        // radius 5 they stay square.
        bool round_right;
    };
    const Case cases[] = {
        {-0.5f, 0, 1, false}, {0.0f, 0, 1, false}, {0.25f, 0.25f, 0.75f, false},
        {1.0f, 1, 0, true},   {2.0f, 1, 0, true},  {std::numeric_limits<float>::quiet_NaN(), 0, 1, false},
    };
    const glm::vec4 blue{0, 0, 1, 1};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.value);
        ui2::ProgressBarConfig config;
        config.value = c.value;
        config.fill_color = blue;
        config.corner_radius = 5.0f;
        const ElementId track = ui2::progress_bar(ctx, window, config);
        ctx.update_layout();
        const std::vector<ElementId> parts = children(track);
        ASSERT_EQ(parts.size(), (c.fill_weight > 0 ? 1u : 0u) + (c.rest_weight > 0 ? 1u : 0u));
        // The fill comes first when present; without it the rest is child 0, so the index moves on
        // only after a fill.
        size_t next = 0;
        if (c.fill_weight > 0) {
            const ui2::Element& fill = el(parts[next++]);
            EXPECT_EQ(fill.width, ui2::Size::flex(c.fill_weight));
            EXPECT_EQ(fill.panel_color, blue);
            EXPECT_FLOAT_EQ(fill.computed_size.x, 600.0f * c.fill_weight);
            const float right = c.round_right ? 5.0f : 0.0f;
            EXPECT_EQ(fill.corner_radius, glm::vec4(5.0f, right, right, 5.0f));
        }
        if (c.rest_weight > 0) {
            const ui2::Element& rest = el(parts[next]);
            EXPECT_EQ(rest.width, ui2::Size::flex(c.rest_weight));
            // The rest carries no panel, leaving the track's own colour visible there.
            EXPECT_FALSE(rest.trait_bits & ui2::ElementFlag::Panel) << "nothing drawn";
        }
        ctx.destroy(track);
    }
}

TEST_F(BarsTest, ProgressBarTrack) {
    const ElementId plain = ui2::progress_bar(ctx, window, 0.5f, {1, 0, 0, 1});
    ctx.update_layout();
    EXPECT_FLOAT_EQ(el(plain).computed_size.x, 600.0f);
    EXPECT_FLOAT_EQ(el(plain).computed_size.y, 6.0f);
    EXPECT_EQ(el(plain).panel_color, glm::vec4(1, 1, 1, 0.08f));
    EXPECT_EQ(el(plain).corner_radius, glm::vec4(3.0f)) << "the theme's corner_radius_sm";

    ui2::UITheme theme;
    theme.corner_radius_sm = 4.0f;
    // The theme is set on the context and read when a bar is built, so the next bar takes radius 4
    // without being handed the theme.
    ui2::set_context_theme(ctx, theme);
    EXPECT_EQ(el(ui2::progress_bar(ctx, window, 0.5f, {1, 0, 0, 1})).corner_radius, glm::vec4(4.0f));
    ui2::ProgressBarConfig square;
    // At full value the fill is the only child, which is why children(flat)[0] below is the fill.
    square.value = 1.0f;
    // An explicit 0 means square corners and must not fall back to the theme's radius of 4.
    square.corner_radius = 0.0f;
    square.height = 10.0f;
    square.track_color = {0, 0, 0, 1};
    const ElementId flat = ui2::progress_bar(ctx, window, square);
    EXPECT_EQ(el(flat).corner_radius, glm::vec4(0.0f));
    EXPECT_EQ(el(children(flat)[0]).corner_radius, glm::vec4(0.0f));
    EXPECT_EQ(el(flat).height, ui2::Size::fixed(10.0f));
    EXPECT_EQ(el(flat).panel_color, glm::vec4(0, 0, 0, 1));
}

TEST_F(BarsTest, NothingIsBuiltUnderAParentThatIsGone) {
    const ElementId gone = box("gone", {0, 0}, {10, 10});
    ctx.destroy(gone);
    // Counted after the destroy, so any difference at the end can come only from the builders.
    const size_t before = ctx.element_count();
    ui2::StatusBarConfig config;
    // Both optional texts are set so that a builder ignoring the missing parent would have all its
    // cells to create.
    config.center_text = "c";
    config.right_text = "r";
    const ui2::StatusBarIds ids = ui2::status_bar(ctx, gone, config);
    // One sum checks that no part of the bar got an id.
    EXPECT_EQ(ids.bar + ids.left + ids.center + ids.right, 0u);
    EXPECT_EQ(ui2::progress_bar(ctx, gone, 0.5f, {1, 1, 1, 1}), 0u);
    EXPECT_EQ(ctx.element_count(), before);
}

}  // namespace
