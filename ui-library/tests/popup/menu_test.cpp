#include "ui2/popup/menu.hpp"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "popup_fixture.hpp"
#include "ui2/popup/popup_manager.hpp"

namespace {

using ui2::ContextMenuItem;
using ui2::ElementId;
using ui2::internal::PopupItemStyle;

class ArrowIcons : public ui2::IIconProvider {
public:
    uint32_t find_icon(std::string_view name) override { return name == "chevron-right" ? 7u : 0u; }
    ui2::IconImage icon_image(uint32_t, int) override { return {}; }
};

ContextMenuItem entry(std::string label) {
    ContextMenuItem item;
    item.label = std::move(label);
    return item;
}

ContextMenuItem parent_entry(std::string label, std::vector<ContextMenuItem> children) {
    ContextMenuItem item = entry(std::move(label));
    item.children = std::move(children);
    return item;
}

PopupItemStyle test_style() {
    PopupItemStyle s;
    s.font_size = 12;
    s.text_color = {1.0f, 0.5f, 1.0f, 1.0f};
    s.disabled_text_color = {0.3f, 0.3f, 0.3f, 1.0f};
    s.item_height = 24.0f;
    s.submenu_hover_delay = 0.0f;
    return s;
}

class MenuTest : public PopupFixture {
protected:
    std::vector<ElementId> build(const std::vector<ContextMenuItem>& items, const PopupItemStyle& style,
                                 ui2::internal::MenuRowHoverFn hover = {},
                                 ui2::internal::MenuOpenSubmenuFn open = {}) {
        panel_id = box({0, 0}, {160, 200});
        std::vector<unsigned> ids;
        ui2::internal::build_menu_items(
            ctx, 0, panel_id, items, style, 0, {},
            [this](const std::vector<int>& path, const std::string& label, int id) {
                selected_path = path;
                selected_label = label;
                selected_id = id;
            },
            std::move(hover), std::move(open), &ids);
        return std::vector<ElementId>(ids.begin(), ids.end());
    }

    // Text a row shows: its button label, or the label of its first label child.
    std::string row_text(ElementId row) {
        const ui2::ButtonTrait* b = ctx.try_trait<ui2::ButtonTrait>(row);
        if (b && !b->label.empty()) return b->label;
        for (uint32_t index : el(row).children) {
            const ui2::Element* child = ctx.element_at(index);
            if (const ui2::LabelTrait* l = child ? ctx.try_trait<ui2::LabelTrait>(child->id) : nullptr) return l->text;
        }
        return {};
    }

    std::vector<ElementId> children(ElementId id) {
        std::vector<ElementId> out;
        for (uint32_t index : el(id).children) out.push_back(ctx.element_at(index)->id);
        return out;
    }

    ElementId panel_id = 0;
    std::vector<int> selected_path;
    std::string selected_label;
    int selected_id = -1;
};

struct TextCase {
    const char* name;
    ContextMenuItem item;
    bool icons;
    std::string text;
    bool compound;
};

TEST_F(MenuTest, RowTextAndForm) {
    ContextMenuItem checked = entry("Wrap");
    checked.checked = true;
    checked.icon = "*";
    ContextMenuItem hint = entry("Copy");
    hint.shortcut = "Ctrl+C";
    const std::vector<TextCase> cases = {
        {"plain", entry("Open"), false, "Open", false},
        {"checked icon", checked, false, "\u2713 * Wrap", false},
        {"submenu without icon", parent_entry("More", {entry("x")}), false, "More \u25B8", false},
        {"submenu with icon", parent_entry("More", {entry("x")}), true, "More", true},
        {"shortcut", hint, false, "Copy", true},
    };
    ArrowIcons icons;
    for (const TextCase& c : cases) {
        PopupItemStyle style = test_style();
        style.icons = c.icons ? &icons : nullptr;
        const std::vector<ElementId> ids = build({c.item}, style);
        ASSERT_EQ(ids.size(), 1u) << c.name;
        EXPECT_EQ(row_text(ids[0]), c.text) << c.name;
        EXPECT_EQ(!children(ids[0]).empty(), c.compound) << c.name;
        const ui2::Element& row = el(ids[0]);
        EXPECT_FLOAT_EQ(row.height.value, 24.0f) << c.name;
        EXPECT_TRUE(row.interactable) << c.name;
        EXPECT_NE(row.trait_bits & ui2::ElementFlag::Focusable, 0u) << c.name;
    }
}

TEST_F(MenuTest, CompoundRowChildrenAndCentredSpacer) {
    ArrowIcons icons;
    ContextMenuItem item = parent_entry("More", {entry("x")});
    item.shortcut = "F2";
    for (ui2::TextAlign align : {ui2::TextAlign::Start, ui2::TextAlign::Centre}) {
        PopupItemStyle style = test_style();
        style.icons = &icons;
        style.item_text_align = align;
        const ElementId row = build({item}, style)[0];
        const std::vector<ElementId> kids = children(row);
        ASSERT_EQ(kids.size(), align == ui2::TextAlign::Centre ? 4u : 3u);
        if (align == ui2::TextAlign::Centre) {
            EXPECT_FALSE(ctx.has_trait<ui2::LabelTrait>(kids[0]));
            EXPECT_FLOAT_EQ(el(kids[0]).width.value, 12.0f);
        }
        const ui2::IconTrait* icon = ctx.try_trait<ui2::IconTrait>(kids.back());
        ASSERT_NE(icon, nullptr);
        EXPECT_EQ(icon->icon_id, 7);
        EXPECT_FLOAT_EQ(icon->width, 12.0f);
        const glm::vec4 secondary = style.text_color * glm::vec4(0.6f, 0.6f, 0.6f, 0.8f);
        EXPECT_EQ(icon->tint, secondary);
        const ui2::LabelTrait* hint = ctx.try_trait<ui2::LabelTrait>(kids[kids.size() - 2]);
        ASSERT_NE(hint, nullptr);
        EXPECT_EQ(hint->text, "F2");
    }
}

TEST_F(MenuTest, DisabledEntryNeverSelectsOrOpens) {
    ContextMenuItem item = parent_entry("Gone", {entry("x")});
    item.enabled = false;
    item.shortcut = "Del";
    int opened = 0;
    PopupItemStyle style = test_style();
    const ElementId row = build({item}, style, {}, [&](unsigned, int, const std::vector<int>&,
                                                       const std::vector<ContextMenuItem>&) { ++opened; })[0];
    const ui2::ButtonTrait& b = ctx.trait<ui2::ButtonTrait>(row);
    EXPECT_FALSE(b.enabled);
    EXPECT_FALSE(b.on_click);
    EXPECT_FALSE(b.on_hover);
    EXPECT_FALSE(b.on_hover_delay);
    const std::vector<ElementId> kids = children(row);
    ASSERT_EQ(kids.size(), 2u);
    EXPECT_EQ(ctx.trait<ui2::LabelTrait>(kids[0]).style.color, style.disabled_text_color);
    EXPECT_EQ(ctx.trait<ui2::LabelTrait>(kids[1]).style.color,
              style.text_color * glm::vec4(0.6f, 0.6f, 0.6f, 0.8f));
    EXPECT_EQ(opened, 0);
}

TEST_F(MenuTest, HoverWiringByDelay) {
    struct Case {
        float delay;
        bool hover_opens;
    };
    for (const Case& c : {Case{0.0f, true}, Case{0.25f, false}}) {
        std::vector<int> levels;
        int opened = 0;
        PopupItemStyle style = test_style();
        style.submenu_hover_delay = c.delay;
        const std::vector<ElementId> ids =
            build({entry("a"), parent_entry("b", {entry("x")})}, style, [&](int level) { levels.push_back(level); },
                  [&](unsigned, int, const std::vector<int>&, const std::vector<ContextMenuItem>&) { ++opened; });
        ui2::ButtonTrait& plain = ctx.trait<ui2::ButtonTrait>(ids[0]);
        ui2::ButtonTrait& sub = ctx.trait<ui2::ButtonTrait>(ids[1]);
        ASSERT_TRUE(plain.on_hover);
        plain.on_hover();
        EXPECT_EQ(levels, std::vector<int>{1});
        ASSERT_TRUE(sub.on_hover);
        sub.on_hover();
        EXPECT_EQ(opened, c.hover_opens ? 1 : 0) << c.delay;
        if (!c.hover_opens) {
            EXPECT_FLOAT_EQ(sub.hover_delay, 0.25f);
            ASSERT_TRUE(sub.on_hover_delay);
            sub.on_hover_delay();
            EXPECT_EQ(opened, 1);
            EXPECT_EQ(levels, (std::vector<int>{1, 1}));
        }
    }
}

TEST_F(MenuTest, SeparatorsAndHeadersAreListedButInert) {
    ContextMenuItem sep;
    sep.separator = true;
    ContextMenuItem head = entry("Section");
    head.header = true;
    PopupItemStyle style = test_style();
    style.separator_height = 3.0f;
    style.item_text_align = ui2::TextAlign::Centre;
    const std::vector<ElementId> ids = build({sep, head, entry("a")}, style);
    ASSERT_EQ(ids.size(), 3u);
    EXPECT_FLOAT_EQ(el(ids[0]).height.value, 3.0f);
    EXPECT_NE(el(ids[0]).trait_bits & ui2::ElementFlag::Panel, 0u);
    for (ElementId id : {ids[0], ids[1]}) {
        EXPECT_FALSE(ctx.has_trait<ui2::ButtonTrait>(id));
        EXPECT_EQ(el(id).trait_bits & ui2::ElementFlag::Focusable, 0u);
    }
    EXPECT_EQ(ctx.trait<ui2::LabelTrait>(ids[1]).text, "Section");
    EXPECT_FLOAT_EQ(el(ids[1]).padding.x, 8.0f);  // non-start alignment pads by 8
    EXPECT_TRUE(build({}, style).empty());
}

// ---------------------------------------------------------------- submenus

class SubmenuTest : public MenuTest {
protected:
    ui2::internal::SubmenuStateFn state() {
        return [this](ui2::UIContext&) { return ui2::internal::SubmenuChainState{root, &chain}; };
    }

    ElementId open_root(glm::vec2 at, const std::vector<ContextMenuItem>& items, const PopupItemStyle& style) {
        const ElementId target = box({0, 0}, {10, 10});
        root = ui2::open_popup_at(ctx, target, at, ui2::internal::build_popup_panel(style), {}, 0);
        std::vector<unsigned> ids;
        ui2::internal::build_menu_items(
            ctx, 0, root, items, style, 0, {},
            [this](const std::vector<int>& path, const std::string& label, int id) {
                selected_path = path;
                selected_label = label;
                selected_id = id;
            },
            [this](int level) { ui2::internal::close_submenus_from(ctx, chain, level); },
            [this, style](unsigned row, int depth, const std::vector<int>& path,
                          const std::vector<ContextMenuItem>& kids) {
                ui2::internal::open_submenu_chain(
                    ctx, 0, state(), depth, path, row, kids, style,
                    [this](const std::vector<int>& p, const std::string& l, int id) {
                        selected_path = p;
                        selected_label = l;
                        selected_id = id;
                    },
                    [this](int level) { ui2::internal::close_submenus_from(ctx, chain, level); });
            },
            &ids);
        rows.assign(ids.begin(), ids.end());
        ctx.update_layout();
        return root;
    }

    ElementId open_from(ElementId row) {
        ui2::ButtonTrait& b = ctx.trait<ui2::ButtonTrait>(row);
        b.on_hover();
        return chain.empty() ? 0 : chain.back();
    }

    ElementId root = 0;
    std::vector<unsigned> chain;
    std::vector<ElementId> rows;
};

struct PlaceCase {
    float menu_x;
    float viewport_w;
    float expected_x;
};

TEST_F(SubmenuTest, PlacementBesideTheMenu) {
    for (const PlaceCase& c : {PlaceCase{100, 800, 262}, PlaceCase{600, 800, 438}, PlaceCase{50, 300, 0}}) {
        ctx.clear();
        chain.clear();
        ctx.set_viewport_size({c.viewport_w, 600.0f});
        PopupItemStyle style = test_style();
        style.padding = 4.0f;
        open_root({c.menu_x, 50}, {entry("a"), parent_entry("b", {entry("x")})}, style);
        const ElementId sub = open_from(rows[1]);
        ASSERT_NE(sub, 0u) << c.menu_x;
        EXPECT_FLOAT_EQ(el(sub).computed_position.x, c.expected_x) << c.menu_x;
        EXPECT_FLOAT_EQ(el(sub).computed_position.y, el(rows[1]).computed_position.y - 4.0f) << c.menu_x;
    }
}

TEST_F(SubmenuTest, SelectionPathThroughASubmenu) {
    ContextMenuItem third = entry("Third");
    third.id = 33;
    open_root({100, 50}, {entry("a"), parent_entry("b", {entry("x"), entry("y"), third})}, test_style());
    const ElementId sub = open_from(rows[1]);
    const std::vector<ElementId> sub_rows = children(sub);
    ASSERT_EQ(sub_rows.size(), 3u);
    ctx.trait<ui2::ButtonTrait>(sub_rows[2]).on_click();
    EXPECT_EQ(selected_path, (std::vector<int>{1, 2}));
    EXPECT_EQ(selected_label, "Third");
    EXPECT_EQ(selected_id, 33);
    EXPECT_EQ(el(sub).z_order, el(root).z_order + ui2::kPopupLayerStep);
}

TEST_F(SubmenuTest, OpeningFromALevelClosesDeeperLevels) {
    const auto leaf = parent_entry("deep", {entry("z")});
    open_root({10, 10}, {parent_entry("b", {leaf, parent_entry("other", {entry("w")})})}, test_style());
    const ElementId level1 = open_from(rows[0]);
    const std::vector<ElementId> level1_rows = children(level1);
    const ElementId level2 = open_from(level1_rows[0]);
    ASSERT_EQ(chain.size(), 2u);
    const ElementId level2b = open_from(level1_rows[1]);
    EXPECT_FALSE(ctx.contains(level2));
    EXPECT_TRUE(ctx.contains(level2b));
    EXPECT_EQ(chain, (std::vector<unsigned>{level1, level2b}));
}

TEST_F(SubmenuTest, SecondLevelAvoidsOverlappingTheTopMenu) {
    // The top menu sits far right so level 1 flips left; level 2's right
    // candidate then lands on the top menu and flips left as well.
    open_root({560, 10}, {parent_entry("b", {parent_entry("c", {entry("z")})})}, test_style());
    const ElementId level1 = open_from(rows[0]);
    EXPECT_FLOAT_EQ(el(level1).computed_position.x, 398.0f);
    const ElementId level2 = open_from(children(level1)[0]);
    EXPECT_FLOAT_EQ(el(level2).computed_position.x, 236.0f);
}

TEST_F(SubmenuTest, RefusalsReturnZero) {
    open_root({10, 10}, {entry("a")}, test_style());
    EXPECT_EQ(ui2::internal::open_submenu_chain(ctx, 0, state(), 0, {0}, rows[0], {}, test_style(), {}, {}), 0u);
    EXPECT_EQ(ui2::internal::open_submenu_chain(ctx, 0, state(), 0, {0}, 9999, {entry("x")}, test_style(), {}, {}),
              0u);
    EXPECT_TRUE(chain.empty());
}

struct CloseCase {
    int level;
    size_t remaining;
};

TEST_F(SubmenuTest, CloseFromLevel) {
    for (const CloseCase& c : {CloseCase{0, 0}, CloseCase{1, 0}, CloseCase{2, 1}, CloseCase{5, 2}}) {
        ctx.clear();
        chain.clear();
        open_root({10, 10}, {parent_entry("b", {parent_entry("c", {entry("z")})})}, test_style());
        const ElementId level1 = open_from(rows[0]);
        const ElementId level2 = open_from(children(level1)[0]);
        ASSERT_EQ(chain.size(), 2u);
        ui2::internal::close_submenus_from(ctx, chain, c.level);
        EXPECT_EQ(chain.size(), c.remaining) << c.level;
        EXPECT_EQ(ctx.contains(level1), c.remaining >= 1) << c.level;
        EXPECT_EQ(ctx.contains(level2), c.remaining >= 2) << c.level;
    }
}

// ---------------------------------------------------------------- panels

TEST_F(MenuTest, PanelFromStyle) {
    PopupItemStyle style = test_style();
    style.popup_width = 180.0f;
    style.item_gap = 2.0f;
    style.scrollbar_width = 5.0f;
    style.padding = 6.0f;
    style.corner_radius = 4.0f;
    style.border_width = 1.0f;
    style.border_color = {1, 0, 0, 1};
    style.panel_visual.color = {0.2f, 0.2f, 0.2f, 1.0f};
    const ui2::BuildResult r = ui2::internal::build_popup_panel(style);
    EXPECT_EQ(r.element.width, ui2::Size::fixed(180.0f));
    EXPECT_EQ(r.element.height.mode, ui2::Size::Mode::Fit);
    EXPECT_FLOAT_EQ(r.element.max_height, 260.0f);
    EXPECT_FLOAT_EQ(r.element.gap, 2.0f);
    EXPECT_EQ(r.element.direction, ui2::LayoutDirection::Vertical);
    EXPECT_EQ(r.element.padding, glm::vec4(6.0f));
    EXPECT_EQ(r.element.corner_radius, glm::vec4(4.0f));
    EXPECT_FLOAT_EQ(r.element.border_width, 1.0f);
    EXPECT_EQ(r.element.panel_color, style.panel_visual.color);
    ASSERT_TRUE(r.scroll.has_value());
    EXPECT_EQ(r.scroll->flags, 1);
    EXPECT_FLOAT_EQ(r.scroll->thickness, 5.0f);
}

struct ShadowCase {
    glm::vec4 color;
    float blur;
    glm::vec2 offset;
    bool applied;
};

TEST_F(MenuTest, ShadowNeedsColourAndShape) {
    for (const ShadowCase& c : {ShadowCase{{0, 0, 0, 0.5f}, 0, {0, 0}, false}, ShadowCase{{0, 0, 0, 0.5f}, 3, {0, 0}, true},
                                ShadowCase{{0, 0, 0, 0.5f}, 0, {0, 2}, true}, ShadowCase{{0, 0, 0, 0}, 3, {0, 2}, false}}) {
        PopupItemStyle style = test_style();
        style.shadow_color = c.color;
        style.shadow_blur = c.blur;
        style.shadow_offset = c.offset;
        ui2::ElementBuilder b;
        ui2::internal::apply_popup_panel_style(b, style);
        EXPECT_EQ(b.panel_set, c.applied);
        if (c.applied) {
            EXPECT_FLOAT_EQ(b.element.shadow_blur, c.blur);
        }
    }
}

TEST_F(MenuTest, NegativeMaxHeightWarnsPerPanel) {
    PopupItemStyle style = test_style();
    style.max_height = -5.0f;
    const ui2::BuildResult a = ui2::internal::build_popup_panel(style);
    const ui2::BuildResult b = ui2::internal::build_popup_panel(style);
    EXPECT_FLOAT_EQ(a.element.max_height, -1.0f);
    EXPECT_EQ(log.count(2, "max_height(-5) below sentinel -1, clamping to -1"), 2u);
}

}  // namespace
