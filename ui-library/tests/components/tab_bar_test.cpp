/*
 * Checks tab bars from construction through selection, closing, hovering, badges, scrolling and
 * destruction. The tests run the handlers stored in the pills' and close buttons' ButtonTrait, or
 * call the tab_bar functions directly, then look up the parts by bar id and tab index and read
 * their traits. Callbacks write to a shared event list, which shows both what was reported and in
 * which order. User actions report to the owner, while most program calls stay silent, and
 * tab_bar_remove_tab is an exception. Indices shift when a tab is closed, so part ids have to be
 * looked up again afterwards.
 */
#include "ui2/containers/tab_bar.hpp"

#include <gtest/gtest.h>

#include <stdexcept>
#include <string>
#include <vector>

#include "../support/log_capture.hpp"
#include "ui2/core/context.hpp"
#include "ui2/core/traits.hpp"
#include "ui2/layout/layout_pass.hpp"
#include "ui2/layout/measure_function.hpp"
#include "ui2/popup/theme.hpp"
#include "ui2/text/headless_text_stack.hpp"

namespace {

using ui2::TabBarConfig;
using ui2::TabConfig;

// Knows two names and answers 0 for others, which stands for no icon. The images can stay empty
// because the tests compare icon ids only.
class NamedIcons : public ui2::IIconProvider {
public:
    uint32_t find_icon(std::string_view name) override { return name == "x" ? 7u : name == "dot" ? 9u : 0u; }
    ui2::IconImage icon_image(uint32_t, int) override { return {}; }
};

// A content of 0 means that the tab has no element to show or hide.
TabConfig tab(std::string label, bool closable = false, uint32_t content = 0) {
    TabConfig t;
    t.label = std::move(label);
    t.closable = closable;
    t.content = content;
    return t;
}

// A bar in a 600 px wide window on a context with the real layout pass and
// the headless text stack; callbacks are recorded as "select 1 b" lines.
class TabBarTest : public ::testing::Test {
protected:
    // Text measuring and the theme font both come from the headless stack, so label widths are
    // real without a window. All of it is set before the first element is created.
    TabBarTest() : stack(ui2::text::builtin_font_specs(), nullptr) {
        ui2::install_layout_pass(ctx);
        ctx.set_measure_func(ui2::runtime::make_measure_function(ctx, stack.text_measure(), &stack.layout_engine()));
        ui2::UITheme theme;
        theme.ui_font = stack.resolve(ui2::text::FontRole::ui);
        ui2::set_context_theme(ctx, theme);
        ctx.set_viewport_size({800.0f, 600.0f});
        ui2::Element e;
        e.name = "window";
        e.width = ui2::Size::fixed(600.0f);
        e.height = ui2::Size::fixed(400.0f);
        e.trait_bits |= ui2::ElementFlag::LayoutContainer;
        window = ctx.create(std::move(e), 0);
        ctx.update_layout();
    }

    // Each callback formats its own prefix, index and label into events. With requests set, the
    // two request callbacks are installed as well, and their presence changes what a click does:
    // the bar then asks and leaves the change to its owner.
    ui2::TabBarCallbacks recording(bool requests = false) {
        ui2::TabBarCallbacks c;
        // The inner lambda copies the pointer what, which stays valid because the callers pass
        // string literals.
        const auto rec = [this](const char* what) {
            return [this, what](int i, const std::string& label) {
                events.push_back(std::string(what) + " " + std::to_string(i) + " " + label);
            };
        };
        c.on_select = rec("select");
        c.on_close = rec("close");
        if (requests) {
            c.on_select_request = rec("select?");
            c.on_close_request = rec("close?");
        }
        return c;
    }

    uint32_t make(TabBarConfig config, ui2::TabBarCallbacks callbacks, const char* name = "bar") {
        return ui2::tab_bar(ctx, window, config, std::move(callbacks), name).bar;
    }
    uint32_t make_tabs(std::vector<TabConfig> tabs, bool requests = false) {
        TabBarConfig c;
        c.id_prefix = "file_tab_";
        c.tabs = std::move(tabs);
        return make(std::move(c), recording(requests));
    }

    // Runs the pill's handler without any hit test, so layout and pointer position play no part. A
    // bad index throws from at() instead of reading past the list.
    void click(uint32_t bar, int index) {
        ctx.trait<ui2::ButtonTrait>(ui2::tab_bar_pill_ids(ctx, bar).at(static_cast<size_t>(index))).on_click();
    }
    void click_close(uint32_t bar, int index) {
        ctx.trait<ui2::ButtonTrait>(ui2::tab_bar_close_id(ctx, bar, index)).on_click();
    }
    // Reads the text from the label elements and not from the configuration, so it shows what the
    // bar holds after tabs were closed.
    std::vector<std::string> labels(uint32_t bar) {
        std::vector<std::string> out;
        for (size_t i = 0; i < ui2::tab_bar_pill_ids(ctx, bar).size(); ++i) {
            out.push_back(ctx.trait<ui2::LabelTrait>(ui2::tab_bar_label_id(ctx, bar, static_cast<int>(i))).text);
        }
        return out;
    }
    // Ids of an element's children (the tree keeps their indices).
    std::vector<uint32_t> child_ids(uint32_t id) {
        std::vector<uint32_t> out;
        for (uint32_t index : ctx.children_of(id)) out.push_back(ctx.element_at(index)->id);
        return out;
    }
    // The element is a child of the window and not of the bar. A tab refers to it by id, and the
    // bar switches its active flag.
    uint32_t content(const char* name) {
        ui2::Element e;
        e.name = name;
        return ctx.create(std::move(e), window);
    }
    // Dereferences the optional colour, so it must be used on labels whose style has one set.
    glm::vec4 label_colour(uint32_t bar, int index) {
        return *ctx.trait<ui2::LabelTrait>(ui2::tab_bar_label_id(ctx, bar, index)).style.color;
    }

    // Declared before ctx because the measure function keeps using the stack. Members are
    // destroyed in reverse order, so the context goes first.
    ui2::text::HeadlessTextStack stack;
    ui2::UIContext ctx;
    ui2_test::LogCapture log;
    uint32_t window = 0;
    std::vector<std::string> events;
    // Holds the colours that the tests expect. The context gets its own UITheme, in which the
    // constructor changes just the font.
    const ui2::UITheme& theme = ui2::default_theme();
};

TEST_F(TabBarTest, BuildsNamedPartsWithThemeDefaults) {
    std::vector<TabConfig> tabs = {tab("main.md", true), tab("Notes", true)};
    tabs[1].id = "n1";
    // The fields are text, background colour, text colour, icon provider and icon name. Without a
    // provider the badge is a text label.
    tabs[1].badge = ui2::TabBadge{"M", {1, 0, 0, 1}, {1, 1, 1, 1}, nullptr, ""};
    TabBarConfig c;
    c.id_prefix = "file_tab_";
    c.tabs = tabs;
    c.show_indicator = true;
    c.indicator_height = 2.0f;
    c.bottom_border_width = 1.0f;
    const uint32_t bar = make(c, {});

    EXPECT_EQ(ctx.find_element(bar)->name, "bar");
    // 36 px of pills plus the 1 px bottom border. The size is read right after make(), so building
    // a bar has to include laying it out.
    EXPECT_FLOAT_EQ(ctx.find_element(bar)->computed_size.y, 37.0f);
    EXPECT_EQ(ctx.find_element(bar)->border_sides, 4);
    const auto name = [&](uint32_t id) { return ctx.find_element(id)->name; };
    // The first tab has no id, so its label serves as the key in the names of its parts.
    EXPECT_EQ(name(ui2::tab_bar_pill_ids(ctx, bar)[0]), "file_tab_main.md");
    EXPECT_EQ(name(ui2::tab_bar_label_id(ctx, bar, 0)), "file_tab_label_main.md");
    EXPECT_EQ(name(ui2::tab_bar_close_id(ctx, bar, 0)), "tab_close_main.md");
    EXPECT_EQ(name(ui2::tab_bar_indicator_id(ctx, bar, 0)), "tab_indicator_main.md");
    // 0 is the answer for a part that the tab does not have.
    EXPECT_EQ(ui2::tab_bar_badge_id(ctx, bar, 0), 0u);
    // A tab with an id keys its names by it, except the indicator.
    EXPECT_EQ(name(ui2::tab_bar_pill_ids(ctx, bar)[1]), "file_tab_n1");
    EXPECT_EQ(name(ui2::tab_bar_label_id(ctx, bar, 1)), "file_tab_label_n1");
    EXPECT_EQ(name(ui2::tab_bar_close_id(ctx, bar, 1)), "tab_close_n1");
    EXPECT_EQ(name(ui2::tab_bar_badge_id(ctx, bar, 1)), "tab_badge_n1");
    EXPECT_EQ(name(ui2::tab_bar_indicator_id(ctx, bar, 1)), "tab_indicator_Notes");

    // Order inside the pill: badge, label, close, indicator.
    const uint32_t pill = ui2::tab_bar_pill_ids(ctx, bar)[1];
    const std::vector<uint32_t> want = {ui2::tab_bar_badge_id(ctx, bar, 1), ui2::tab_bar_label_id(ctx, bar, 1),
                                        ui2::tab_bar_close_id(ctx, bar, 1), ui2::tab_bar_indicator_id(ctx, bar, 1)};
    EXPECT_EQ(child_ids(pill), want);

    const ui2::LabelTrait& label = ctx.trait<ui2::LabelTrait>(ui2::tab_bar_label_id(ctx, bar, 0));
    EXPECT_EQ(label.style.size, 12);
    EXPECT_TRUE(label.style.family.regular.valid());
    EXPECT_EQ(*label.style.color, theme.color_text_primary);
    EXPECT_EQ(label_colour(bar, 1), theme.color_text_secondary);
    EXPECT_EQ(ctx.trait<ui2::ButtonTrait>(ui2::tab_bar_close_id(ctx, bar, 0)).label, "x");
    EXPECT_EQ(ctx.trait<ui2::LabelTrait>(ui2::tab_bar_badge_id(ctx, bar, 1)).text, "M");
    EXPECT_EQ(ctx.trait<ui2::ButtonTrait>(pill).normal.color, theme.color_bg_base);
    EXPECT_EQ(ctx.trait<ui2::ButtonTrait>(pill).hovered.color, theme.color_bg_raised);
    // Both tabs own an indicator element, and the active flag decides which one shows.
    EXPECT_TRUE(ctx.find_element(ui2::tab_bar_indicator_id(ctx, bar, 0))->active);
    EXPECT_FALSE(ctx.find_element(ui2::tab_bar_indicator_id(ctx, bar, 1))->active);

    // Laid out: pills side by side inside the 36 px row, padded by 16.
    const ui2::Element& a = *ctx.find_element(ui2::tab_bar_pill_ids(ctx, bar)[0]);
    const ui2::Element& b = *ctx.find_element(pill);
    EXPECT_FLOAT_EQ(a.computed_size.y, 36.0f);
    // Two paddings of 16 px and the 18 px close button come to 50, so a greater width shows that
    // the label takes up room too.
    EXPECT_GT(a.computed_size.x, 32.0f + 18.0f);
    EXPECT_GE(b.computed_position.x, a.computed_position.x + a.computed_size.x);

    EXPECT_EQ(ui2::tab_bar_active_index(ctx, bar), 0);
    // The empty bar built here still counts as a bar, which is why the count below is 2.
    EXPECT_EQ(ui2::tab_bar_active_index(ctx, make_tabs({})), -1);
    EXPECT_EQ(ui2::tab_bar_count(ctx), 2u);
}

// The label gets what remains of the maximum width after both paddings and, on a closable tab, the
// close button and its gap. When nothing remains, as in 50 - 32 - 22 = -4, the limit is dropped
// instead of becoming negative.
TEST_F(TabBarTest, LabelLimitFromTheMaximumWidth) {
    struct Case {
        float max_width;
        bool closable;
        ui2::TextOverflow overflow;
        float limit;
    };
    const Case cases[] = {
        {120.0f, true, ui2::TextOverflow::Ellipsis, 66.0f},   // 120 - 32 - (18 + 4)
        {120.0f, false, ui2::TextOverflow::Ellipsis, 88.0f},  // 120 - 32
        {0.0f, true, ui2::TextOverflow::None, 0.0f},          // no maximum
        {50.0f, true, ui2::TextOverflow::None, 0.0f},         // nothing left for the label
    };
    for (const Case& k : cases) {
        TabBarConfig c;
        c.tabs = {tab("a rather long document name.md", k.closable)};
        c.padding_x = 16.0f;
        c.tab_content_gap = 4.0f;
        c.max_tab_width = k.max_width;
        const uint32_t bar = make(c, {});
        const ui2::LabelTrait& l = ctx.trait<ui2::LabelTrait>(ui2::tab_bar_label_id(ctx, bar, 0));
        EXPECT_EQ(l.overflow, k.overflow) << k.max_width;
        EXPECT_FLOAT_EQ(l.max_width, k.limit) << k.max_width;
        // A maximum of 0 means unlimited, so there is no width to compare with in that case.
        if (k.max_width > 0.0f) {
            EXPECT_LE(ctx.find_element(ui2::tab_bar_pill_ids(ctx, bar)[0])->computed_size.x, k.max_width);
        }
    }
}

// Activating a tab restyles its label and the previous one, and neither may lose its limit of 120
// - 32 - 22 = 66 on the way.
TEST_F(TabBarTest, LabelLimitHoldsAcrossActivations) {
    TabBarConfig c;
    c.tabs = {tab("a rather long document name.md", true), tab("another long document name.md", true)};
    c.padding_x = 16.0f;
    c.tab_content_gap = 4.0f;
    c.max_tab_width = 120.0f;
    c.show_indicator = true;
    c.indicator_height = 2.0f;
    const uint32_t bar = make(c, {});
    // Tab 0 starts out active, so each of these calls is a real switch and both tabs go through
    // gaining and losing activity.
    for (int active : {1, 0, 1}) {
        ui2::tab_bar_set_active(ctx, bar, active);
        ctx.update_layout();
        for (int i = 0; i < 2; ++i) {
            const ui2::LabelTrait& l = ctx.trait<ui2::LabelTrait>(ui2::tab_bar_label_id(ctx, bar, i));
            EXPECT_EQ(l.overflow, ui2::TextOverflow::Ellipsis) << active << " " << i;
            EXPECT_FLOAT_EQ(l.max_width, 66.0f) << active << " " << i;
        }
    }
}

TEST_F(TabBarTest, ClicksSelectOrRequest) {
    const uint32_t bar = make_tabs({tab("a"), tab("b"), tab("c")});
    click(bar, 0);  // the active tab: nothing
    EXPECT_TRUE(events.empty());
    click(bar, 2);
    EXPECT_EQ(ui2::tab_bar_active_index(ctx, bar), 2);
    EXPECT_EQ(events, std::vector<std::string>{"select 2 c"});
    EXPECT_EQ(label_colour(bar, 2), theme.color_text_primary);
    EXPECT_EQ(label_colour(bar, 0), theme.color_text_secondary);

    events.clear();
    // With request callbacks in place a click reports the wish and changes nothing, so the active
    // index stays at 0 until the owner acts.
    const uint32_t asked = make_tabs({tab("a"), tab("b")}, true);
    click(asked, 1);
    EXPECT_EQ(events, std::vector<std::string>{"select? 1 b"});
    EXPECT_EQ(ui2::tab_bar_active_index(ctx, asked), 0);
}

TEST_F(TabBarTest, ClosingMovesTheActiveTab) {
    struct Case {
        int active, closed;
        int want_active;
        std::vector<std::string> want_events;
        std::vector<std::string> want_labels;
    };
    // Closing the active tab picks its left neighbour, or the new first tab when it was the first,
    // and reports the close before the selection. Closing a tab left of the active one moves the
    // index from 2 to 1, but c stays active, so no selection is reported. Closing one to its right
    // changes neither.
    const Case cases[] = {
        {2, 2, 1, {"close 2 c", "select 1 b"}, {"a", "b", "d"}},
        {0, 0, 0, {"close 0 a", "select 0 b"}, {"b", "c", "d"}},
        {2, 0, 1, {"close 0 a"}, {"b", "c", "d"}},
        {1, 3, 1, {"close 3 d"}, {"a", "b", "c"}},
    };
    for (const Case& k : cases) {
        const uint32_t bar = make_tabs({tab("a", true), tab("b", true), tab("c", true), tab("d", true)});
        ui2::tab_bar_set_active(ctx, bar, k.active);
        // Drops the events of the previous case, since the list is shared by the whole test.
        events.clear();
        click_close(bar, k.closed);
        EXPECT_EQ(ui2::tab_bar_active_index(ctx, bar), k.want_active) << k.active << "/" << k.closed;
        EXPECT_EQ(events, k.want_events) << k.active << "/" << k.closed;
        EXPECT_EQ(labels(bar), k.want_labels);
        // The closed pill must leave the tree as well as the bar's list.
        EXPECT_EQ(ctx.children_of(bar).size(), 3u);
    }

    events.clear();
    const uint32_t single = make_tabs({tab("only", true)});
    click_close(single, 0);
    // With no neighbour to select, the index becomes -1 and no selection follows.
    EXPECT_EQ(ui2::tab_bar_active_index(ctx, single), -1);
    EXPECT_EQ(events, std::vector<std::string>{"close 0 only"});
}

TEST_F(TabBarTest, CloseRequestLeavesTheTabToTheOwner) {
    const uint32_t bar = make_tabs({tab("a", true), tab("b", true), tab("c", true)}, true);
    ui2::tab_bar_set_active(ctx, bar, 1);
    click_close(bar, 1);
    EXPECT_EQ(events, std::vector<std::string>{"close? 1 b"});
    EXPECT_EQ(labels(bar).size(), 3u);

    events.clear();
    // This is the owner's answer to the request. It performs the close and, unlike the other
    // program calls tested here, reports it through on_close and on_select.
    EXPECT_TRUE(ui2::tab_bar_remove_tab(ctx, bar, 1));
    EXPECT_EQ(events, (std::vector<std::string>{"close 1 b", "select 0 a"}));
    // Two tabs are left, so index 2 is now just past the end.
    EXPECT_FALSE(ui2::tab_bar_remove_tab(ctx, bar, 2));
    EXPECT_FALSE(ui2::tab_bar_remove_tab(ctx, bar, -1));
}

TEST_F(TabBarTest, CallbackMayDestroyTheBar) {
    uint32_t bar = 0;
    ui2::TabBarCallbacks c = recording();
    // Replaces the recording on_close but keeps the recording on_select, so a selection made after
    // the bar is gone would show up in events. bar is captured by reference because its id is
    // known only once make() returns.
    c.on_close = [&](int, const std::string&) {
        events.push_back("close");
        ctx.destroy(bar);
    };
    TabBarConfig config;
    config.tabs = {tab("a", true), tab("b", true)};
    bar = make(config, std::move(c));
    click_close(bar, 0);
    EXPECT_EQ(events, std::vector<std::string>{"close"});  // the select that would follow is skipped
    EXPECT_FALSE(ui2::is_tab_bar(ctx, bar));
}

TEST_F(TabBarTest, ProgramOperationsCallNothing) {
    const uint32_t one = content("one");
    const uint32_t shared = content("shared");
    // Two tabs share one content element, so hiding the content of an inactive tab must not hide
    // what the active tab shows.
    const uint32_t bar = make_tabs({tab("a", false, one), tab("b", false, shared), tab("c", false, shared)});
    EXPECT_TRUE(ctx.find_element(one)->active);
    EXPECT_FALSE(ctx.find_element(shared)->active);

    // The result tells whether anything changed: tab 0 is already active, and 3 is out of range.
    EXPECT_FALSE(ui2::tab_bar_set_active(ctx, bar, 0));
    EXPECT_FALSE(ui2::tab_bar_set_active(ctx, bar, 3));
    EXPECT_TRUE(ui2::tab_bar_set_active(ctx, bar, 2));
    EXPECT_FALSE(ctx.find_element(one)->active);
    EXPECT_TRUE(ctx.find_element(shared)->active);  // shared by the active tab
    EXPECT_TRUE(ui2::tab_bar_clear_active(ctx, bar));
    // The second call finds no active tab left to clear and returns false.
    EXPECT_FALSE(ui2::tab_bar_clear_active(ctx, bar));
    EXPECT_EQ(ui2::tab_bar_active_index(ctx, bar), -1);
    EXPECT_FALSE(ctx.find_element(shared)->active);

    // Makes tab 0 active again so that clearing the tabs has visible content to hide.
    ui2::tab_bar_set_active(ctx, bar, 0);
    EXPECT_TRUE(ui2::tab_bar_clear_tabs(ctx, bar));
    EXPECT_FALSE(ctx.find_element(one)->active);
    EXPECT_EQ(ui2::tab_bar_active_index(ctx, bar), -1);
    EXPECT_TRUE(ui2::tab_bar_pill_ids(ctx, bar).empty());
    EXPECT_TRUE(ctx.children_of(bar).empty());

    // The first tab added to an empty bar becomes active; later ones do not.
    const uint32_t first = ui2::tab_bar_add_tab(ctx, bar, tab("x", false, one));
    // Added while x is active, so it must take the secondary colour and leave the selection alone.
    const uint32_t second = ui2::tab_bar_add_tab(ctx, bar, tab("y"));
    EXPECT_EQ(ui2::tab_bar_pill_ids(ctx, bar), (std::vector<uint32_t>{first, second}));
    EXPECT_EQ(ui2::tab_bar_active_index(ctx, bar), 0);
    EXPECT_TRUE(ctx.find_element(one)->active);
    EXPECT_EQ(label_colour(bar, 1), theme.color_text_secondary);
    EXPECT_TRUE(events.empty());
}

TEST_F(TabBarTest, DimmingAndHoverColours) {
    TabBarConfig c;
    c.tabs = {tab("a"), tab("b"), tab("c")};
    const uint32_t plain = make(c, {});
    const uint32_t pill = ui2::tab_bar_pill_ids(ctx, plain)[1];
    // The handler has to set the control state itself, as no input pass runs in these tests.
    ctx.trait<ui2::ButtonTrait>(pill).on_hover();
    EXPECT_EQ(ctx.trait<ui2::ButtonTrait>(pill).state, ui2::ControlState::Hovered);
    EXPECT_EQ(label_colour(plain, 1), theme.color_text_secondary);  // no hover text: unchanged
    ctx.trait<ui2::ButtonTrait>(pill).on_hover_end();
    EXPECT_EQ(ctx.trait<ui2::ButtonTrait>(pill).state, ui2::ControlState::Normal);

    // Changed in the same configuration after the first bar was built, so the second bar differs
    // from it by hover text alone.
    c.hover_text = glm::vec4{1, 1, 0, 1};
    const uint32_t bar = make(c, {});
    EXPECT_TRUE(ui2::tab_bar_set_dimmed(ctx, bar, 1, true));
    EXPECT_FALSE(ui2::tab_bar_set_dimmed(ctx, bar, 5, true));
    EXPECT_EQ(label_colour(bar, 1), theme.color_text_dim);
    struct Case {
        int index;
        glm::vec4 hovered, after;
    };
    // Leaving a pill must bring back the colour it had before, so the dimmed tab returns to the
    // dim colour and not to the secondary one. The cases rely on tab 1 having been dimmed above.
    const Case cases[] = {
        {1, {1, 1, 0, 1}, theme.color_text_dim},
        {2, {1, 1, 0, 1}, theme.color_text_secondary},
        {0, theme.color_text_primary, theme.color_text_primary},  // the active tab keeps its colour
    };
    for (const Case& k : cases) {
        ui2::ButtonTrait& b = ctx.trait<ui2::ButtonTrait>(ui2::tab_bar_pill_ids(ctx, bar)[k.index]);
        b.on_hover();
        EXPECT_EQ(label_colour(bar, k.index), k.hovered) << k.index;
        b.on_hover_end();
        EXPECT_EQ(label_colour(bar, k.index), k.after) << k.index;
    }
    // Dimming never changes the active tab's colour.
    ui2::tab_bar_set_dimmed(ctx, bar, 0, true);
    EXPECT_EQ(label_colour(bar, 0), theme.color_text_primary);
    // The dimming of tab 0 was remembered while it was active, and it shows once another tab takes
    // over.
    ui2::tab_bar_set_active(ctx, bar, 2);
    EXPECT_EQ(label_colour(bar, 0), theme.color_text_dim);
}

// The close button is hidden through the alpha of its icon tint and stays in the tree, so its id
// and handlers remain usable on inactive tabs. The configured alpha applies to the active tab and
// to a hovered pill, and full alpha to a hovered close button.
TEST_F(TabBarTest, CloseIconShowsOnActiveOrHoveredTabs) {
    NamedIcons icons;
    TabBarConfig c;
    c.tabs = {tab("a", true), tab("b", true)};
    c.close_icons = &icons;
    c.close_icon = "x";
    c.close_icon_alpha = 0.6f;
    c.hover_border_width = 1.0f;
    c.hover_border_color = {0, 1, 0, 1};
    const uint32_t bar = make(c, {});
    const auto alpha = [&](int i) { return ctx.trait<ui2::ButtonTrait>(ui2::tab_bar_close_id(ctx, bar, i)).icon_tint.a; };
    const auto border = [&](int i) { return ctx.find_element(ui2::tab_bar_pill_ids(ctx, bar)[i])->border_width; };
    EXPECT_EQ(ctx.trait<ui2::ButtonTrait>(ui2::tab_bar_close_id(ctx, bar, 1)).icon_id, 7);
    EXPECT_FLOAT_EQ(alpha(0), 0.6f);
    EXPECT_FLOAT_EQ(alpha(1), 0.0f);
    // The active tab carries the hover border without being hovered.
    EXPECT_FLOAT_EQ(border(0), 1.0f);
    EXPECT_FLOAT_EQ(border(1), 0.0f);

    ui2::ButtonTrait& pill = ctx.trait<ui2::ButtonTrait>(ui2::tab_bar_pill_ids(ctx, bar)[1]);
    ui2::ButtonTrait& close = ctx.trait<ui2::ButtonTrait>(ui2::tab_bar_close_id(ctx, bar, 1));
    pill.on_hover();
    EXPECT_FLOAT_EQ(alpha(1), 0.6f);
    EXPECT_FLOAT_EQ(border(1), 1.0f);
    close.on_hover();
    EXPECT_FLOAT_EQ(alpha(1), 1.0f);
    // Leaving the close button ends the hover of the whole pill: icon and border both go, although
    // the pill's own on_hover_end is not called.
    close.on_hover_end();
    EXPECT_FLOAT_EQ(alpha(1), 0.0f);
    EXPECT_FLOAT_EQ(border(1), 0.0f);

    // Without icons the "x" stays as built.
    const uint32_t text_bar = make_tabs({tab("a", true), tab("b", true)});
    ui2::ButtonTrait& x = ctx.trait<ui2::ButtonTrait>(ui2::tab_bar_close_id(ctx, text_bar, 1));
    // With no icon provider there is no tint to switch, so hovering must leave the text button as
    // it was built.
    x.on_hover();
    x.on_hover_end();
    EXPECT_EQ(x.label, "x");
    EXPECT_EQ(x.label_style.size, 10);
}

TEST_F(TabBarTest, BadgesAreRestyledInPlace) {
    NamedIcons icons;
    std::vector<TabConfig> tabs = {tab("plain"), tab("text"), tab("icon")};
    tabs[1].badge = ui2::TabBadge{"M", {1, 0, 0, 1}, {1, 1, 1, 1}, nullptr, ""};
    tabs[2].badge = ui2::TabBadge{"", {0, 0, 1, 1}, {1, 1, 1, 1}, &icons, "dot"};
    const uint32_t bar = make_tabs(tabs);
    EXPECT_EQ(ctx.trait<ui2::IconTrait>(ui2::tab_bar_badge_id(ctx, bar, 2)).icon_id, 9);

    const ui2::TabBadge fresh{"S", {0, 1, 0, 1}, {0, 0, 0, 1}, nullptr, ""};
    // Setting a badge restyles an existing one and cannot add one, so a tab built without a badge
    // refuses it.
    EXPECT_FALSE(ui2::tab_bar_set_badge(ctx, bar, 0, fresh));
    EXPECT_EQ(ui2::tab_bar_badge_id(ctx, bar, 0), 0u);
    EXPECT_FALSE(ui2::tab_bar_set_badge(ctx, bar, 9, fresh));
    ASSERT_TRUE(ui2::tab_bar_set_badge(ctx, bar, 1, fresh));
    const uint32_t text_badge = ui2::tab_bar_badge_id(ctx, bar, 1);
    EXPECT_EQ(ctx.trait<ui2::LabelTrait>(text_badge).text, "S");
    EXPECT_EQ(*ctx.trait<ui2::LabelTrait>(text_badge).style.color, glm::vec4(0, 0, 0, 1));
    EXPECT_EQ(ctx.find_element(text_badge)->panel_color, glm::vec4(0, 1, 0, 1));
    // The badge keeps the kind it was built with. This one stays an icon, and its icon id falls to
    // 0 because the new badge names no provider.
    ASSERT_TRUE(ui2::tab_bar_set_badge(ctx, bar, 2, fresh));  // no provider: no icon
    EXPECT_EQ(ctx.trait<ui2::IconTrait>(ui2::tab_bar_badge_id(ctx, bar, 2)).icon_id, 0);
}

TEST_F(TabBarTest, ScrollingBarBringsTheActivePillIntoView) {
    TabBarConfig c;
    c.scrollable = true;
    c.tab_gap = 4.0f;
    // Thirty labelled pills with 4 px gaps need far more than the 600 px window, so the last one
    // starts out of view.
    for (int i = 0; i < 30; ++i) c.tabs.push_back(tab("document " + std::to_string(i)));
    const ui2::TabBarIds ids = ui2::tab_bar(ctx, window, c, recording(), "docs");
    ASSERT_NE(ids.scroll, 0u);
    // Packing the ids and unpacking them again must keep the scroll id.
    EXPECT_EQ(ui2::TabBarIds::from_packed(ids.packed()).scroll, ids.scroll);
    EXPECT_EQ(ctx.find_element(ids.scroll)->name, "docs_scroll");
    // In a scrollable bar the pills are children of the scroll element and not of the bar itself.
    EXPECT_EQ(child_ids(ids.scroll), ui2::tab_bar_pill_ids(ctx, ids.bar));
    const ui2::ScrollTrait& scroll = ctx.trait<ui2::ScrollTrait>(ids.scroll);
    EXPECT_EQ(scroll.flags, 2);
    EXPECT_FALSE(scroll.show_scrollbars);

    // No layout is requested between this call and the checks, so activation itself has to update
    // the offset and the pill positions.
    ui2::tab_bar_set_active(ctx, ids.bar, 29);
    EXPECT_GT(ctx.trait<ui2::ScrollTrait>(ids.scroll).offset.x, 0.0f);
    const ui2::Element& last = *ctx.find_element(ui2::tab_bar_pill_ids(ctx, ids.bar).back());
    const ui2::Element& view = *ctx.find_element(ids.scroll);
    // The pill's right edge has to lie within the view, with half a pixel allowed for rounding.
    EXPECT_LE(last.computed_position.x + last.computed_size.x, view.computed_position.x + view.computed_size.x + 0.5f);
    EXPECT_TRUE(events.empty());
}

TEST_F(TabBarTest, DestroyedBarsLoseTheirState) {
    const uint32_t bar = make_tabs({tab("a", true), tab("b")});
    const uint32_t other = make_tabs({tab("c")});
    EXPECT_EQ(ui2::tab_bar_count(ctx), 2u);
    ctx.destroy(bar);
    EXPECT_FALSE(ui2::is_tab_bar(ctx, bar));
    // Calls on a destroyed bar return neutral values: 0 for an id, false for a change, -1 for the
    // index and an empty list. Callers that still hold an old id therefore need no check of their
    // own.
    EXPECT_EQ(ui2::tab_bar_add_tab(ctx, bar, tab("z")), 0u);
    EXPECT_FALSE(ui2::tab_bar_set_active(ctx, bar, 1));
    EXPECT_FALSE(ui2::tab_bar_clear_tabs(ctx, bar));
    EXPECT_FALSE(ui2::tab_bar_set_dimmed(ctx, bar, 0, true));
    EXPECT_EQ(ui2::tab_bar_active_index(ctx, bar), -1);
    EXPECT_TRUE(ui2::tab_bar_pill_ids(ctx, bar).empty());
    EXPECT_EQ(ui2::tab_bar_close_id(ctx, bar, 0), 0u);
    EXPECT_FALSE(ui2::is_tab_bar(ctx, window));  // not a tab bar at all

    // Removes the elements of the remaining bar along with its state, which the next two checks
    // confirm separately.
    ui2::destroy_all_tab_bars(ctx);
    EXPECT_FALSE(ctx.contains(other));
    EXPECT_EQ(ui2::tab_bar_count(ctx), 0u);
}

// Two settings that compete for the pill's border are still accepted, with a single warning,
// whereas a null name throws.
TEST_F(TabBarTest, ConfigurationMistakes) {
    TabBarConfig c;
    c.tabs = {tab("a"), tab("b")};
    c.hover_border_width = 1.0f;
    c.tab_separator_width = 1.0f;
    c.tab_separator_color = {1, 0, 0, 1};
    const uint32_t bar = make(c, {});
    EXPECT_EQ(log.count(ui2::log::Level::Warn, "TabBarConfig: hover_border_width and tab_separator_width both set"), 1u);
    // The separator keeps its right-only side; the hover border wins on the active tab.
    const ui2::Element& active = *ctx.find_element(ui2::tab_bar_pill_ids(ctx, bar)[0]);
    const ui2::Element& idle = *ctx.find_element(ui2::tab_bar_pill_ids(ctx, bar)[1]);
    EXPECT_EQ(active.border_sides, 2);
    EXPECT_FLOAT_EQ(active.border_width, 1.0f);
    EXPECT_FLOAT_EQ(idle.border_width, 0.0f);
    EXPECT_EQ(active.fill_kind, ui2::VisualKind::None);

    // Taken before the throwing call to show that it leaves no element behind.
    const size_t before = ctx.element_count();
    EXPECT_THROW(ui2::tab_bar(ctx, window, c, {}, nullptr), std::logic_error);
    EXPECT_EQ(ctx.element_count(), before);
}

}  // namespace
