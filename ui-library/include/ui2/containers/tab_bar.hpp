#pragma once

// A horizontal strip of tab pills with optional badges, close buttons and
// active-tab indicators; each tab may own a content element shown only while
// it is the active tab.

#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include <glm/vec4.hpp>

#include "ui2/core/traits.hpp"
#include "ui2/render_context/icon_provider.hpp"
#include "ui2/render_context/types.hpp"

namespace ui2 {

class UIContext;

struct TabBadge {
    std::string text;  // shown when there is no icon provider
    glm::vec4 background{0.0f, 0.0f, 0.0f, 1.0f};
    glm::vec4 foreground{1.0f};
    IIconProvider* icons = nullptr;  // not owned
    std::string icon;
};

struct TabConfig {
    std::string label;
    uint32_t content = 0;  // element shown only while this tab is active; 0 none
    bool closable = false;
    std::optional<TabBadge> badge;
    std::string id;  // key of the element names; the label when empty
};

// Unset colours and sizes not above 0 take the theme's values.
struct TabBarConfig {
    std::vector<TabConfig> tabs;
    std::string id_prefix;
    float tab_height = 0.0f;  // 36 when not above 0
    float padding_x = 0.0f;
    float tab_gap = 0.0f;
    int32_t font_size = 0;
    std::optional<glm::vec4> active_bg;
    std::optional<glm::vec4> inactive_bg;
    std::optional<glm::vec4> hover_bg;
    std::optional<glm::vec4> active_text;
    std::optional<glm::vec4> inactive_text;
    std::optional<glm::vec4> dimmed_text;
    std::optional<Visual> background;
    std::optional<glm::vec4> hover_text;  // unset: hovering keeps the label colour
    float indicator_height = 0.0f;
    std::optional<glm::vec4> indicator_color;
    bool show_indicator = false;
    bool scrollable = false;
    IIconProvider* close_icons = nullptr;  // not owned; null: close buttons show "x"
    std::string close_icon;
    float corner_radius = 0.0f;
    float vertical_inset = 0.0f;
    float hover_border_width = 0.0f;
    glm::vec4 hover_border_color{0.0f};
    float leading_padding = 0.0f;
    float min_tab_width = 0.0f;
    float max_tab_width = 0.0f;
    float tab_padding_left = 0.0f;
    float tab_padding_right = 0.0f;
    float tab_content_gap = 0.0f;
    float tab_separator_width = 0.0f;
    glm::vec4 tab_separator_color{0.0f};
    float bottom_border_width = 0.0f;
    glm::vec4 bottom_border_color{0.0f};
    std::optional<glm::vec4> close_overlay;
    float close_icon_alpha = 0.0f;
};

struct TabBarCallbacks {
    using Callback = std::function<void(int index, const std::string& label)>;
    Callback on_select;
    Callback on_close;
    // When set, the bar passes the request on instead of acting itself.
    Callback on_select_request;
    Callback on_close_request;
};

struct TabBarIds {
    uint32_t bar = 0;
    uint32_t scroll = 0;  // 0 when the bar does not scroll

    uint64_t packed() const noexcept { return (static_cast<uint64_t>(scroll) << 32) | bar; }
    static TabBarIds from_packed(uint64_t v) noexcept {
        return {static_cast<uint32_t>(v & 0xffffffffu), static_cast<uint32_t>(v >> 32)};
    }
};

namespace detail {

struct ResolvedTabStyle {
    FontHandle font{};
    int32_t font_size = 12;
    float tab_height = 36.0f;
    float padding_x = 16.0f;
    glm::vec4 active_bg{0.0f};
    glm::vec4 inactive_bg{0.0f};
    glm::vec4 hover_bg{0.0f};
    glm::vec4 active_text{1.0f};
    glm::vec4 inactive_text{1.0f};
    glm::vec4 dimmed_text{1.0f};
    Visual background{};
    float indicator_height = 0.0f;
    glm::vec4 indicator_color{0.0f};
    bool show_indicator = false;
    IIconProvider* close_icons = nullptr;
    std::string close_icon;
    std::string id_prefix;
    float corner_radius = 0.0f;
    float vertical_inset = 0.0f;
    float hover_border_width = 0.0f;
    glm::vec4 hover_border_color{0.0f};
    float leading_padding = 0.0f;
    float min_tab_width = 0.0f;
    float max_tab_width = 0.0f;
    float tab_padding_left = 0.0f;
    float tab_padding_right = 0.0f;
    float tab_content_gap = 0.0f;
    float tab_separator_width = 0.0f;
    glm::vec4 tab_separator_color{0.0f};
    float bottom_border_width = 0.0f;
    glm::vec4 bottom_border_color{0.0f};
    glm::vec4 close_hover_overlay{0.0f};
    glm::vec4 close_pressed_overlay{0.0f};
    float close_icon_alpha = 0.0f;
    std::optional<glm::vec4> hover_text;
};

struct TabEntry {
    TabConfig config;
    uint32_t pill = 0;
    uint32_t label = 0;
    uint32_t badge = 0;
    uint32_t close = 0;
    uint32_t indicator = 0;
    bool dimmed = false;
};

struct TabBarState {
    std::vector<TabEntry> tabs;
    ResolvedTabStyle style;
    TabBarCallbacks::Callback on_select;
    TabBarCallbacks::Callback on_close;
    TabBarCallbacks::Callback on_select_request;
    TabBarCallbacks::Callback on_close_request;
    int32_t active = -1;
    uint32_t scroll = 0;
};

}  // namespace detail

// Builds the bar under `parent` with its initial tabs (the first one active).
// `name` must not be null: std::logic_error, and nothing is created.
TabBarIds tab_bar(UIContext& ctx, uint32_t parent, const TabBarConfig& config, TabBarCallbacks callbacks,
                  const char* name);

// Operations on a built bar. An id without tab bar state, or an index out of
// range, changes nothing and answers 0, false, -1 or an empty list.

// The new tab's pill id; the first tab of an empty bar becomes active.
uint32_t tab_bar_add_tab(UIContext& ctx, uint32_t bar, const TabConfig& tab);
// Closes the tab as the user would, callbacks included.
bool tab_bar_remove_tab(UIContext& ctx, uint32_t bar, int32_t index);
// Destroys every tab without callbacks.
bool tab_bar_clear_tabs(UIContext& ctx, uint32_t bar);
// No callbacks; true only when the active tab changed.
bool tab_bar_set_active(UIContext& ctx, uint32_t bar, int32_t index);
bool tab_bar_clear_active(UIContext& ctx, uint32_t bar);
bool tab_bar_set_dimmed(UIContext& ctx, uint32_t bar, int32_t index, bool dimmed);
// Restyles the tab's badge; false when the tab was built without one.
bool tab_bar_set_badge(UIContext& ctx, uint32_t bar, int32_t index, const TabBadge& badge);
int32_t tab_bar_active_index(UIContext& ctx, uint32_t bar);
bool is_tab_bar(UIContext& ctx, uint32_t bar);
size_t tab_bar_count(UIContext& ctx);
std::vector<uint32_t> tab_bar_pill_ids(UIContext& ctx, uint32_t bar);
uint32_t tab_bar_label_id(UIContext& ctx, uint32_t bar, int32_t index);
uint32_t tab_bar_badge_id(UIContext& ctx, uint32_t bar, int32_t index);
uint32_t tab_bar_close_id(UIContext& ctx, uint32_t bar, int32_t index);
uint32_t tab_bar_indicator_id(UIContext& ctx, uint32_t bar, int32_t index);
void destroy_all_tab_bars(UIContext& ctx);

}  // namespace ui2
