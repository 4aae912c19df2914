/*
 * Checks where an element gets its theme from and which defaults a fresh theme holds. The lookup
 * walks from the element up its parents and takes the nearest provider, then falls back to the
 * context theme, then to the shared default theme. Providers are pointers registered per element
 * and removed by a destroy hook, so many tests compare addresses or count entries and hooks. The
 * walk is limited to 64 elements, and several tests probe both sides of that limit along with its
 * warning.
 */
#include "ui2/popup/theme.hpp"

#include <gtest/gtest.h>

#include <vector>

#include "popup_fixture.hpp"
#include "ui2/core/component_registry.hpp"

namespace {

using ui2::ElementId;

// Adds parent chains of a chosen length, which the depth tests need.
class ThemeProviderTest : public PopupFixture {
protected:
    // A chain of elements, each the child of the one before; [0] is a root.
    std::vector<ElementId> chain(int length) {
        // The root is created up front, so the result has at least one element and back() is valid
        // in the loop.
        std::vector<ElementId> ids{box({0, 0}, {1, 1})};
        while (static_cast<int>(ids.size()) < length) ids.push_back(box({0, 0}, {1, 1}, ids.back()));
        return ids;
    }
};

TEST_F(ThemeProviderTest, NearestProviderWinsAndCoversTheElementItself) {
    const ElementId top = box({0, 0}, {10, 10});
    const ElementId mid = box({0, 0}, {10, 10}, top);
    const ElementId leaf = box({0, 0}, {10, 10}, mid);
    ui2::UITheme a, b;
    ui2::provide_theme(ctx, top, &a);
    EXPECT_EQ(ui2::find_provider_up<ui2::UITheme>(ctx, leaf), &a);
    // The walk begins at the element itself, so a provider covers its own element as well.
    EXPECT_EQ(ui2::find_provider_up<ui2::UITheme>(ctx, top), &a);
    ui2::provide_theme(ctx, mid, &b);
    EXPECT_EQ(ui2::find_provider_up<ui2::UITheme>(ctx, leaf), &b);
    // The provider on mid works downwards; its parent still sees the theme of its own.
    EXPECT_EQ(ui2::find_provider_up<ui2::UITheme>(ctx, top), &a);
    EXPECT_EQ(&ui2::theme_for(ctx, leaf), &b);
}

TEST_F(ThemeProviderTest, ProvidingTwiceKeepsOneEntryAndDestroyRemovesIt) {
    const ElementId e = box({0, 0}, {10, 10});
    ui2::UITheme a, b;
    ui2::provide_theme(ctx, e, &a);
    // The second call swaps the pointer in the existing entry. A second destroy hook must not be
    // added, which the callback count below confirms.
    ui2::provide_theme(ctx, e, &b);
    EXPECT_EQ(ui2::component_count<ui2::ProviderSlot<ui2::UITheme>>(ctx), 1u);
    EXPECT_EQ(el(e).destroy_callbacks.size(), 1u);
    EXPECT_EQ(ui2::find_provider_up<ui2::UITheme>(ctx, e), &b);
    ctx.destroy(e);
    EXPECT_EQ(ui2::component_count<ui2::ProviderSlot<ui2::UITheme>>(ctx), 0u);

    // The hook mark went with the element: a new one gets its own hook.
    const ElementId next = box({0, 0}, {10, 10});
    ui2::provide_theme(ctx, next, &a);
    EXPECT_EQ(el(next).destroy_callbacks.size(), 1u);
    ctx.destroy(next);
    EXPECT_EQ(ui2::component_count<ui2::ProviderSlot<ui2::UITheme>>(ctx), 0u);
}

// Nothing would ever erase an entry of an element that does not exist.
TEST_F(ThemeProviderTest, ProvidingOnAMissingElementIsRefused) {
    ui2::UITheme a;
    ui2::provide_theme(ctx, 4242, &a);
    EXPECT_EQ(ui2::component_count<ui2::ProviderSlot<ui2::UITheme>>(ctx), 0u);
    EXPECT_EQ(log.count(2, "register_component: element 4242 does not exist"), 1u);
    EXPECT_EQ(ui2::find_provider_up<ui2::UITheme>(ctx, 4242), nullptr);
    // No provider and no context theme exist, so even an unknown id yields a usable theme, the
    // shared default.
    EXPECT_EQ(&ui2::theme_for(ctx, 4242), &ui2::default_theme());
}

TEST_F(ThemeProviderTest, WalkStopsAfterSixtyFourElements) {
    // The walk checks the start element and up to 63 ancestors. From ids[64] it covers ids[64] to
    // ids[1] and misses the root; from ids[63] it reaches ids[0] as its 64th element.
    const std::vector<ElementId> ids = chain(65);
    ui2::UITheme far;
    ui2::provide_theme(ctx, ids[0], &far);
    // ids[64] is 64 levels below ids[0]: 65 elements apart.
    EXPECT_EQ(ui2::find_provider_up<ui2::UITheme>(ctx, ids[64]), nullptr);
    EXPECT_EQ(log.count(2, "consume<T>: kMaxTreeWalkDepth reached without finding provider"), 1u);
    EXPECT_EQ(ui2::find_provider_up<ui2::UITheme>(ctx, ids[63]), &far);
    // Still one line in total: the walk that found its provider on the last permitted element
    // added no warning.
    EXPECT_EQ(log.count(2, "kMaxTreeWalkDepth"), 1u);
}

TEST_F(ThemeProviderTest, SixtyFourLevelWalkFallsBackToTheContextTheme) {
    struct Case {
        int length;          // elements in the chain, the provider on the root
        bool provided;       // the deepest element finds it
        std::size_t warned;  // lines of the depth warning
    };
    const Case cases[] = {
        {63, true, 0},
        {64, true, 0},   // the root is the 64th element checked
        {65, false, 1},  // 64 checked without it
        {80, false, 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.length);
        // The log keeps its lines across rounds, so it is emptied for the count to belong to this
        // chain length.
        log.clear();
        const std::vector<ElementId> ids = chain(c.length);
        ui2::UITheme provided;
        ui2::provide_theme(ctx, ids.front(), &provided);
        // This call creates the context theme if there is none yet. It has to come before
        // theme_for(), or the fallback would be the default theme and the address would not match.
        ui2::UITheme& own = ui2::context_theme(ctx);
        const ui2::UITheme* got = &ui2::theme_for(ctx, ids.back());
        EXPECT_EQ(got, c.provided ? &provided : &own);
        EXPECT_EQ(log.count(2, "kMaxTreeWalkDepth"), c.warned);
        // Removes the provider entry before `provided` goes out of scope at the end of the round,
        // so no entry is left pointing to a dead theme.
        ctx.destroy(ids.front());
    }
}

TEST_F(ThemeProviderTest, AChainWithoutProviderEndingAtTheSixtyFourthRootWarnsToo) {
    const std::vector<ElementId> ids = chain(64);
    ui2::UITheme elsewhere;
    // A provider on an unrelated root: entries of this type exist, but none on the path that is
    // walked.
    ui2::provide_theme(ctx, box({0, 0}, {1, 1}), &elsewhere);
    EXPECT_EQ(ui2::find_provider_up<ui2::UITheme>(ctx, ids.back()), nullptr);
    // The warning depends on having checked 64 elements, not on whether more parents remain. Here
    // the 64th is the root and it still appears; from ids[62] the walk ends after 63 and stays
    // quiet.
    EXPECT_EQ(log.count(2, "kMaxTreeWalkDepth"), 1u);
    log.clear();
    EXPECT_EQ(ui2::find_provider_up<ui2::UITheme>(ctx, ids[62]), nullptr);
    EXPECT_EQ(log.count(2, "kMaxTreeWalkDepth"), 0u);
}

TEST_F(ThemeProviderTest, DefaultsWithoutAnyTheme) {
    const ElementId e = box({0, 0}, {10, 10});
    const ui2::UITheme& t = ui2::theme_for(ctx, e);
    EXPECT_EQ(&t, &ui2::default_theme());
    EXPECT_EQ(t.font_size_normal, 13);
    EXPECT_FLOAT_EQ(t.popup.item_height, 28.0f);
    // Looking up a theme must not create a context theme as a side effect. The call to
    // context_theme() below does create one, and from then on it takes the place of the default.
    EXPECT_EQ(ui2::find_context_theme(ctx), nullptr);
    ui2::context_theme(ctx).popup.font_size = 20;
    EXPECT_EQ(ui2::find_context_theme(ctx), &ui2::context_theme(ctx));
    EXPECT_EQ(ui2::theme_for(ctx, e).popup.font_size, 20);
}

TEST_F(ThemeProviderTest, SettingTheContextThemeReplacesItWhole) {
    ui2::UITheme theme;
    theme.font_size_normal = 26;
    theme.table.row_height = 40.0f;
    ui2::set_context_theme(ctx, theme);
    ASSERT_NE(ui2::find_context_theme(ctx), nullptr);
    EXPECT_EQ(ui2::find_context_theme(ctx)->font_size_normal, 26);
    // A default theme brings 26 back to 13 and 40 back to 28, so nothing of the earlier theme is
    // merged in.
    ui2::set_context_theme(ctx, ui2::UITheme{});
    EXPECT_EQ(ui2::find_context_theme(ctx)->font_size_normal, 13);
    EXPECT_FLOAT_EQ(ui2::find_context_theme(ctx)->table.row_height, 28.0f);
}

// Defaults the widgets rely on where their configurations leave values unset.
TEST(ThemeDefaults, FollowTheTable) {
    const ui2::UITheme t;
    struct Colour {
        const char* name;
        glm::vec4 got;
        glm::vec4 want;
    };
    // Colours are compared exactly, component by component, so a changed default has to be
    // repeated here with the same literal. The name identifies the row on failure.
    const Colour colours[] = {
        {"color_bg_surface", t.color_bg_surface, {0.14f, 0.14f, 0.18f, 1.0f}},
        {"color_placeholder", t.color_placeholder, {0.4f, 0.4f, 0.5f, 1.0f}},
        {"color_focus_ring", t.color_focus_ring, {0.3f, 0.55f, 0.95f, 1.0f}},
        {"color_selection", t.color_selection, {0.2f, 0.4f, 0.7f, 1.0f}},
        {"color_slider_thumb", t.color_slider_thumb, {0.85f, 0.85f, 0.9f, 1.0f}},
        {"dropdown.bg_normal", t.dropdown.bg_normal, {0.15f, 0.15f, 0.18f, 1.0f}},
        {"dropdown.border_open", t.dropdown.border_open, {0.3f, 0.55f, 0.95f, 1.0f}},
        {"text_input.bg_focused", t.text_input.bg_focused, {0.12f, 0.12f, 0.16f, 1.0f}},
        {"text_input.border_unfocused", t.text_input.border_unfocused, {0.5f, 0.5f, 0.55f, 0.3f}},
        {"table.row_bg_alt", t.table.row_bg_alt, {0.12f, 0.12f, 0.15f, 1.0f}},
        {"chart.label_color", t.chart.label_color, {0.55f, 0.55f, 0.6f, 1.0f}},
        {"tree_view.hover_bg", t.tree_view.hover_bg, {0.2f, 0.2f, 0.25f, 0.5f}},
        {"confirm_dialog.cancel_bg_hover", t.confirm_dialog.cancel_bg_hover, {0.264f, 0.312f, 0.408f, 1.0f}},
        {"tooltip.shadow.color", t.tooltip.shadow.color, {0.0f, 0.0f, 0.0f, 0.5f}},
        {"color_menubar_active", t.color_menubar_active, {0.3f, 0.55f, 0.95f, 0.25f}},
    };
    for (const Colour& c : colours) EXPECT_EQ(c.got, c.want) << c.name;

    struct Metric {
        const char* name;
        float got;
        float want;
    };
    // Integer and enum values are cast to float to share one table. The last row thus pins the
    // numeric value of the alignment, and reordering the TextAlign enumerators could break it.
    const Metric metrics[] = {
        {"spacing_lg", t.spacing_lg, 12.0f},
        {"spacing_xxl", t.spacing_xxl, 20.0f},
        {"corner_radius_sm", t.corner_radius_sm, 3.0f},
        {"input_height", t.input_height, 28.0f},
        {"toggle_height", t.toggle_height, 26.0f},
        {"dropdown.corner_radius", t.dropdown.corner_radius, 3.0f},
        {"text_input.corner_radius", t.text_input.corner_radius, 3.0f},
        {"table.header_height", t.table.header_height, 32.0f},
        {"table.cell_padding_h", t.table.cell_padding_h, 6.0f},
        {"tooltip.delay_ms", t.tooltip.delay_ms, 400.0f},
        {"statusbar_height", t.statusbar_height, 22.0f},
        {"menu_bar_height", t.menu_bar_height, 24.0f},
        {"table.font_size", static_cast<float>(t.table.font_size), 13.0f},
        {"chart.label_size_px", static_cast<float>(t.chart.label_size_px), 11.0f},
        {"popup.item_text_align", static_cast<float>(t.popup.item_text_align), 1.0f},
    };
    for (const Metric& m : metrics) EXPECT_FLOAT_EQ(m.got, m.want) << m.name;
    // A fresh theme has no fonts, so code that draws text has to handle an invalid handle until a
    // font is set.
    EXPECT_FALSE(t.ui_font.regular.valid());
    EXPECT_FALSE(t.mono_font.semibold.valid());
}

}  // namespace
