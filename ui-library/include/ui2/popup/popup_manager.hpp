#pragma once

// Open popups of one context: placement, stacking, closing and the queries
// the input layer asks on every press.

#include <cstddef>
#include <cstdint>
#include <functional>
#include <optional>
#include <vector>

#include <glm/vec2.hpp>

#include "ui2/core/element.hpp"

namespace ui2 {

class UIContext;
struct BuildResult;

// z_order of a popup that stacks on nothing and is outside every modal.
inline constexpr int32_t kPopupBaseLayer = 665360;
// Distance between a popup and the popup (or modal) it stacks on.
inline constexpr int32_t kPopupLayerStep = 128;

struct PopupEntry {
    uint32_t popup_id = 0;
    uint32_t anchor_id = 0;
    bool flipped = false;         // sits above its anchor
    bool anchored = true;         // placed under its anchor after every layout
    bool dismissable = true;      // closes on a press outside it
    bool explicit_layer = false;  // z_order fixed by the caller
    bool in_modal = false;        // the root anchor lies inside an open modal
    std::function<void()> on_close;
    // An element that counts as part of the popup for popup_hit_state; no
    // value keeps the popup out of that classification, 0 adds no element.
    std::optional<uint32_t> owner;
};

enum class PopupHitState : uint8_t { NoPopup = 0, Inside = 1, Outside = 2 };

struct PopupLayer {
    int32_t z = kPopupBaseLayer;
    bool in_modal = false;
};

class PopupManager {
public:
    using Entry = PopupEntry;

    PopupManager() = default;
    PopupManager(PopupManager&&) noexcept = default;
    PopupManager& operator=(PopupManager&&) noexcept = default;
    PopupManager(const PopupManager&) = delete;
    PopupManager& operator=(const PopupManager&) = delete;

    ElementId open_below(UIContext& ctx, ElementId anchor, BuildResult built, bool dismissable,
                         std::function<void()> on_close, std::optional<ElementId> owner);
    ElementId open_at(UIContext& ctx, ElementId anchor, glm::vec2 point, BuildResult built, bool dismissable,
                      bool anchored, std::function<void()> on_close, std::optional<int32_t> layer,
                      std::optional<ElementId> owner);

    void close_popup(UIContext& ctx, ElementId popup);
    void close_at_index(UIContext& ctx, size_t index);
    void close_all(UIContext& ctx);
    void close_dismissable(UIContext& ctx);
    // Places every popup again after a layout pass; closes those whose anchor
    // or element went away.
    void reposition_all(UIContext& ctx);
    void restack_from(UIContext& ctx, size_t index);
    // Layer for a popup hanging from anchor, stacked only on the first count entries.
    PopupLayer popup_layer(UIContext& ctx, ElementId anchor, int32_t layer, bool layer_given, size_t count) const;
    void install_orphan_destroy_hook(UIContext& ctx, ElementId popup);

    // Context reset: drops every entry; no close callback runs.
    void clear() noexcept { entries_.clear(); }
    bool empty() const noexcept { return entries_.empty(); }
    size_t size() const noexcept { return entries_.size(); }
    // Newest last.
    std::vector<Entry>& entries() noexcept { return entries_; }
    const std::vector<Entry>& entries() const noexcept { return entries_; }

    bool is_popup(ElementId id) const noexcept;
    bool is_in_popup(const UIContext& ctx, ElementId id) const noexcept;
    PopupHitState popup_hit_state(UIContext& ctx, ElementId id) const;
    bool is_outside_top_popup(UIContext& ctx, ElementId id) const;
    void move_by(UIContext& ctx, ElementId popup, glm::vec2 delta);
    void resize(UIContext& ctx, ElementId popup, glm::vec2 requested, glm::vec2 min_size);

    // The non-popup element a chain of popups hangs from.
    ElementId root_anchor(const UIContext& ctx, ElementId anchor) const noexcept;

private:
    ElementId open(UIContext& ctx, ElementId anchor, BuildResult built, bool below, glm::vec2 point,
                   bool dismissable, bool anchored, std::function<void()> on_close,
                   std::optional<int32_t> layer, std::optional<ElementId> owner);
    void on_orphan_destroyed(UIContext& ctx, ElementId popup);
    size_t find(ElementId popup) const noexcept;

    std::vector<Entry> entries_;
};

// Top-left corner of a box kept inside the viewport; a box larger than the
// viewport is pinned at 0.
glm::vec2 clamp_to_viewport(glm::vec2 pos, glm::vec2 size, glm::vec2 viewport) noexcept;
// Moves the element and its descendants to the corner without a layout pass.
void place_element_at(UIContext& ctx, ElementId id, Element& element, glm::vec2 pos);
// Per axis: a positive max wins, else the size stays within the available
// space unless min is larger.
glm::vec2 fit_size_in_viewport(glm::vec2 requested, glm::vec2 min_size, glm::vec2 max_size,
                               glm::vec2 available) noexcept;
// Fixed width and height, then the pending layout.
void set_fixed_size(UIContext& ctx, ElementId id, glm::vec2 size);

// ---- popup operations of a context; the id returned is the popup's, 0 when
// nothing was opened.

ElementId open_popup(UIContext& ctx, ElementId anchor, Element element, bool dismissable,
                     std::function<void()> on_close);
ElementId open_popup(UIContext& ctx, ElementId anchor, const BuildResult& built, bool dismissable,
                     std::function<void()> on_close);
// Dismissable, and the anchor counts as part of the popup.
ElementId open_popup(UIContext& ctx, ElementId anchor, const BuildResult& built, std::function<void()> on_close);
ElementId open_popup_at(UIContext& ctx, ElementId anchor, glm::vec2 point, Element element, bool dismissable,
                        bool anchored, std::function<void()> on_close, std::optional<int32_t> layer = {});
ElementId open_popup_at(UIContext& ctx, ElementId anchor, glm::vec2 point, const BuildResult& built,
                        bool dismissable, bool anchored, std::function<void()> on_close,
                        std::optional<int32_t> layer = {});
// Dismissable and not anchored; owner takes part in popup_hit_state.
ElementId open_popup_at(UIContext& ctx, ElementId anchor, glm::vec2 point, const BuildResult& built,
                        std::function<void()> on_close, ElementId owner);
void close_popup(UIContext& ctx, ElementId popup);
void close_all_popups(UIContext& ctx);
void close_dismissable_popups(UIContext& ctx);
bool is_popup(UIContext& ctx, ElementId id);
bool is_in_popup(UIContext& ctx, ElementId id);
PopupHitState popup_hit_state(UIContext& ctx, ElementId id);
bool is_outside_top_popup(UIContext& ctx, ElementId id);
void move_popup_by(UIContext& ctx, ElementId popup, glm::vec2 delta);
void resize_popup(UIContext& ctx, ElementId popup, glm::vec2 requested_size, glm::vec2 min_size);
void resize_element_in_viewport(UIContext& ctx, ElementId id, glm::vec2 requested_size, glm::vec2 min_size,
                                glm::vec2 max_size);

}  // namespace ui2
