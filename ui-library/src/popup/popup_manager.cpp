/*
 * Opens, stacks, places and closes popups, each tied to an anchor element. Entries are kept oldest
 * first, and that order decides z layers, how nested popups are traced back to their origin and
 * which popup is on top. Opening creates the element, registers it, runs a layout to learn its
 * size and then places it within the viewport. Closing removes the entry before destroying the
 * element, recomputes the layers of later popups and runs on_close last. reposition_all keeps
 * anchored popups at their anchors and closes those whose anchor is gone or inactive; the free
 * functions forward to the context's manager.
 */
#include "ui2/popup/popup_manager.hpp"

#include <utility>

#include "ui2/core/build_result.hpp"
#include "ui2/core/context.hpp"
#include "ui2/core/log.hpp"
#include "ui2/popup/modal_stack.hpp"

namespace ui2 {

namespace {

bool same_or_inside(const UIContext& ctx, ElementId container, ElementId id) {
    return container == id || ctx.is_ancestor(container, id);
}

// Holds copies of the anchor's geometry, so open can still use them after it has created an
// element and run a layout.
struct AnchorBox {
    glm::vec2 pos{0.0f};
    glm::vec2 size{0.0f};
};

// Corner under the anchor, or above it when the popup does not fit below.
glm::vec2 below_anchor(const AnchorBox& anchor, float popup_height, float viewport_height, bool& flipped) {
    // An exact fit stays below. With an anchor at y 560 of height 20, a popup of height 100 and a
    // viewport of 600, 580 + 100 is too much, so y becomes 460. The flipped position can be
    // negative; callers clamp it.
    glm::vec2 p{anchor.pos.x, anchor.pos.y + anchor.size.y};
    flipped = p.y + popup_height > viewport_height;
    if (flipped) p.y = anchor.pos.y - popup_height;
    return p;
}

}  // namespace

// Shifts a box back into view without resizing it. A box 200 wide at 700 in a viewport of 800
// moves to 600. One larger than the viewport starts at 0 and runs over the far edge.
glm::vec2 clamp_to_viewport(glm::vec2 pos, glm::vec2 size, glm::vec2 viewport) noexcept {
    auto axis = [](float v, float extent, float room) {
        if (v < 0.0f) return 0.0f;
        const float limit = room - extent > 0.0f ? room - extent : 0.0f;
        return v < limit ? v : limit;
    };
    return {axis(pos.x, size.x, viewport.x), axis(pos.y, size.y, viewport.y)};
}

void place_element_at(UIContext& ctx, ElementId id, Element& element, glm::vec2 pos) {
    if (pos.x == element.position.x && pos.y == element.position.y) return;
    // Must be taken before computed_position is overwritten. It carries the popup's content along
    // without a new layout. A popup already at its target returns above and leaves the render list
    // alone.
    const glm::vec2 delta = pos - element.computed_position;
    element.position = pos;
    element.computed_position = pos;
    const size_t index = ctx.index_of(id);
    if (index != kNoIndex) ctx.shift_subtree_positions(index, delta, 0, 0);
    ctx.invalidate_render_list();
}

// A maximum of 0 or less means none is set; the available space then limits the size, but not
// below the minimum. A request of 500 with minimum 100 and 300 available gives 300, and with 50
// available gives 100. A positive maximum replaces the available space and, applied last, also
// wins over the minimum.
glm::vec2 fit_size_in_viewport(glm::vec2 requested, glm::vec2 min_size, glm::vec2 max_size,
                               glm::vec2 available) noexcept {
    auto axis = [](float req, float lo, float hi, float avail) {
        const float limit = hi > 0.0f ? hi : (avail > lo ? avail : lo);
        const float size = req > lo ? req : lo;
        return size < limit ? size : limit;
    };
    return {axis(requested.x, min_size.x, max_size.x, available.x),
            axis(requested.y, min_size.y, max_size.y, available.y)};
}

void set_fixed_size(UIContext& ctx, ElementId id, glm::vec2 size) {
    Element* e = ctx.find_element(id);
    if (!e) return;
    e->width = Size::fixed(size.x);
    e->height = Size::fixed(size.y);
    // The layout runs at once, so callers can read the new geometry on return.
    ctx.mark_dirty(id, Dirty::Layout);
    ctx.update_layout();
    ctx.invalidate_render_list();
}

// ---------------------------------------------------------------- opening

ElementId PopupManager::root_anchor(const UIContext& ctx, ElementId anchor) const noexcept {
    // Follows nested popups back to the element outside them. One pass from newest to oldest is
    // enough, because a popup opened from inside another comes later in the list. If P2 is
    // anchored to a row in P1 and P1 to a button, starting from P2 gives the button.
    ElementId r = anchor;
    for (auto it = entries_.rbegin(); it != entries_.rend(); ++it) {
        if (same_or_inside(ctx, it->popup_id, r)) r = it->anchor_id;
    }
    return r;
}

// An explicit layer is used as it is. Otherwise the popup goes one step above the newest earlier
// popup in the same modal context, or starts from the modal's z or the base layer. Just the first
// count entries are considered, so restacking can ask for a layer as if later popups did not
// exist.
PopupLayer PopupManager::popup_layer(UIContext& ctx, ElementId anchor, int32_t layer, bool layer_given,
                                     size_t count) const {
    if (layer_given) return {layer, false};
    const std::optional<int32_t> modal_z = ModalStack::modal_effective_z(ctx, root_anchor(ctx, anchor));
    const bool in_modal = modal_z.has_value();
    const PopupLayer fallback{in_modal ? *modal_z + kPopupLayerStep : kPopupBaseLayer, in_modal};
    if (count > entries_.size()) count = entries_.size();
    for (size_t i = count; i-- > 0;) {
        const Entry& e = entries_[i];
        // Popups with an explicit layer are passed over, so one placed unusually high does not
        // lift those opened after it.
        if (e.explicit_layer || e.in_modal != in_modal) continue;
        const Element* popup = ctx.find_element(e.popup_id);
        if (!popup) continue;
        // Two popups belong to the same modal if their root anchors have the same effective modal
        // z.
        if (in_modal && ModalStack::modal_effective_z(ctx, root_anchor(ctx, e.anchor_id)) != modal_z) continue;
        return {popup->z_order + kPopupLayerStep, in_modal};
    }
    return fallback;
}

// Returns 0 if the anchor does not exist or the element cannot be created; on_close is then
// discarded without being called. Dismissable and owner are just stored here for later queries.
ElementId PopupManager::open(UIContext& ctx, ElementId anchor, BuildResult built, bool below, glm::vec2 point,
                             bool dismissable, bool anchored, std::function<void()> on_close,
                             std::optional<int32_t> layer, std::optional<ElementId> owner) {
    const Element* a = ctx.find_element(anchor);
    if (!a) return 0;
    const AnchorBox box{a->computed_position, a->computed_size};
    const PopupLayer z = popup_layer(ctx, anchor, layer.value_or(0), layer.has_value(), entries_.size());

    built.element.position = below ? glm::vec2{box.pos.x, box.pos.y + box.size.y} : point;
    built.element.pivot = {0.0f, 0.0f};
    built.element.anchor = Anchor::TopLeft;
    built.element.z_order = z.z;

    // The popup is created with parent 0 instead of under its anchor, so it is not destroyed along
    // with it. The pop must follow, or later elements would see this default parent.
    ctx.push_default_parent(0);
    const ElementId id = ctx.create_element(std::move(built), 0);
    ctx.pop_default_parent();
    if (id == 0 || !ctx.contains(id)) return 0;

    Entry entry;
    entry.popup_id = id;
    entry.anchor_id = anchor;
    // A popup opened below its anchor follows it whatever the argument says.
    entry.anchored = below ? true : anchored;
    entry.dismissable = dismissable;
    entry.explicit_layer = layer.has_value();
    entry.in_modal = z.in_modal;
    entry.on_close = std::move(on_close);
    entry.owner = owner;
    entries_.push_back(std::move(entry));
    install_orphan_destroy_hook(ctx, id);

    // Flipping and clamping need the popup's computed size, which this layout provides.
    ctx.update_layout();

    Element* popup = ctx.find_element(id);
    if (!popup) return id;
    glm::vec2 corner = point;
    if (below) {
        bool flipped = false;
        corner = below_anchor(box, popup->computed_size.y, ctx.viewport_size().y, flipped);
        const size_t i = find(id);
        if (flipped && i != kNoIndex) entries_[i].flipped = true;
    }
    place_element_at(ctx, id, *popup, clamp_to_viewport(corner, popup->computed_size, ctx.viewport_size()));
    return id;
}

ElementId PopupManager::open_below(UIContext& ctx, ElementId anchor, BuildResult built, bool dismissable,
                                   std::function<void()> on_close, std::optional<ElementId> owner) {
    return open(ctx, anchor, std::move(built), true, {}, dismissable, true, std::move(on_close), std::nullopt, owner);
}

ElementId PopupManager::open_at(UIContext& ctx, ElementId anchor, glm::vec2 point, BuildResult built,
                                bool dismissable, bool anchored, std::function<void()> on_close,
                                std::optional<int32_t> layer, std::optional<ElementId> owner) {
    return open(ctx, anchor, std::move(built), false, point, dismissable, anchored, std::move(on_close), layer,
                owner);
}

// The callback keeps raw pointers to the manager and the context, so both must outlive the popup
// element.
void PopupManager::install_orphan_destroy_hook(UIContext& ctx, ElementId popup) {
    Element* e = ctx.find_element(popup);
    if (!e) return;
    PopupManager* self = this;
    UIContext* context = &ctx;
    e->destroy_callbacks.emplace_back([self, context, popup] { self->on_orphan_destroyed(*context, popup); });
}

// Handles a popup destroyed from elsewhere. During a regular close the entry is already gone, so
// the lookup fails and neither the warning nor a second on_close happens.
void PopupManager::on_orphan_destroyed(UIContext& ctx, ElementId popup) {
    const size_t i = find(popup);
    if (i == kNoIndex) return;
    log::write_line(log::Level::Warn,
                    "PopupManager: popup id={} was destroyed without close_popup() -- dropping its registration",
                    popup);
    // Moved out before the erase destroys the entry, and called last, so the callback meets an
    // updated list and may open or close popups itself.
    std::function<void()> on_close = std::move(entries_[i].on_close);
    entries_.erase(entries_.begin() + static_cast<std::ptrdiff_t>(i));
    restack_from(ctx, i);
    if (on_close) on_close();
}

// ---------------------------------------------------------------- closing

size_t PopupManager::find(ElementId popup) const noexcept {
    for (size_t i = 0; i < entries_.size(); ++i) {
        if (entries_[i].popup_id == popup) return i;
    }
    return kNoIndex;
}

// An unknown id is ignored, so closing a popup twice does no harm.
void PopupManager::close_popup(UIContext& ctx, ElementId popup) {
    const size_t i = find(popup);
    if (i != kNoIndex) close_at_index(ctx, i);
}

void PopupManager::close_at_index(UIContext& ctx, size_t index) {
    if (index >= entries_.size()) return;
    std::function<void()> on_close = std::move(entries_[index].on_close);
    const ElementId popup = entries_[index].popup_id;
    // The entry has to go before the element: destroying it fires the orphan hook, which would
    // otherwise take this for an unexpected loss. Popups anchored inside this one are separate
    // entries and go when reposition_all no longer finds their anchor.
    entries_.erase(entries_.begin() + static_cast<std::ptrdiff_t>(index));
    ctx.destroy(popup);
    restack_from(ctx, index);
    if (on_close) on_close();
}

// Runs upwards from the removed position, because each layer builds on older ones that must
// already be final. After the middle of three stacked popups closes, the third drops by one step.
void PopupManager::restack_from(UIContext& ctx, size_t index) {
    for (size_t i = index; i < entries_.size(); ++i) {
        if (entries_[i].explicit_layer) continue;
        Element* popup = ctx.find_element(entries_[i].popup_id);
        if (!popup) continue;
        const int32_t z = popup_layer(ctx, entries_[i].anchor_id, 0, false, i).z;
        // Looked up again after the layer computation instead of relying on the earlier pointer.
        popup = ctx.find_element(entries_[i].popup_id);
        if (popup) popup->z_order = z;
    }
}

void PopupManager::close_all(UIContext& ctx) {
    // Ids are collected first because closing changes entries_ and on_close may change it further.
    // Newest popups close first, and one opened by a callback meanwhile is not in the list.
    std::vector<ElementId> ids;
    for (auto it = entries_.rbegin(); it != entries_.rend(); ++it) ids.push_back(it->popup_id);
    for (ElementId id : ids) close_popup(ctx, id);
}

void PopupManager::close_dismissable(UIContext& ctx) {
    std::vector<ElementId> ids;
    for (auto it = entries_.rbegin(); it != entries_.rend(); ++it) {
        if (it->dismissable) ids.push_back(it->popup_id);
    }
    for (ElementId id : ids) close_popup(ctx, id);
}

// Brings popups back in line after the anchors or the viewport have changed.
void PopupManager::reposition_all(UIContext& ctx) {
    const glm::vec2 viewport = ctx.viewport_size();
    for (size_t i = 0; i < entries_.size();) {
        const ElementId anchor_id = entries_[i].anchor_id;
        const ElementId popup_id = entries_[i].popup_id;
        const Element* anchor = ctx.find_element(anchor_id);
        if (!anchor || !ctx.is_effectively_active(anchor_id) || !ctx.contains(popup_id)) {
            // The index is not advanced, since the next entry has moved into this slot. A popup
            // anchored inside the closed one comes later in the list, so a whole chain can go in
            // one pass.
            close_at_index(ctx, i);
            continue;
        }
        anchor = ctx.find_element(anchor_id);
        Element* popup = ctx.find_element(popup_id);
        // A popup that is not anchored keeps its own position and is just clamped to the viewport.
        glm::vec2 corner = popup->position;
        if (entries_[i].anchored) {
            bool flipped = false;
            corner = below_anchor({anchor->computed_position, anchor->computed_size}, popup->computed_size.y,
                                  viewport.y, flipped);
            entries_[i].flipped = flipped;
        }
        place_element_at(ctx, popup_id, *popup, clamp_to_viewport(corner, popup->computed_size, viewport));
        ++i;
    }
}

// ---------------------------------------------------------------- queries

bool PopupManager::is_popup(ElementId id) const noexcept { return id != 0 && find(id) != kNoIndex; }

bool PopupManager::is_in_popup(const UIContext& ctx, ElementId id) const noexcept {
    if (id == 0) return false;
    for (const Entry& e : entries_) {
        if (same_or_inside(ctx, e.popup_id, id)) return true;
    }
    return false;
}

// Tells whether an element belongs to the active chain of popups that have an owner. The newest
// eligible popup starts the chain, and from there only popups containing the previous one's anchor
// count, so unrelated popups in between are skipped. With a modal open, the chain must originate
// inside the top modal. NoPopup means no entry qualified.
PopupHitState PopupManager::popup_hit_state(UIContext& ctx, ElementId id) const {
    if (entries_.empty()) return PopupHitState::NoPopup;
    const ElementId modal = ModalStack::top_modal(ctx);
    ElementId chain = 0;
    PopupHitState result = PopupHitState::NoPopup;
    for (size_t i = entries_.size(); i-- > 0;) {
        const Entry& e = entries_[i];
        if (!e.owner.has_value() || !ctx.is_effectively_active(e.popup_id)) continue;
        if (modal != 0 && !same_or_inside(ctx, modal, root_anchor(ctx, e.anchor_id))) continue;
        if (chain != 0 && !same_or_inside(ctx, e.popup_id, chain)) continue;
        chain = e.anchor_id;
        if (id == 0) return PopupHitState::Outside;
        if (same_or_inside(ctx, e.popup_id, id)) return PopupHitState::Inside;
        // An owner of 0 still makes the popup take part, but has no element that counts as inside.
        if (*e.owner != 0 && same_or_inside(ctx, *e.owner, id)) return PopupHitState::Inside;
        result = PopupHitState::Outside;
    }
    return result;
}

// Judges by the newest eligible dismissable popup alone, so an element in its parent popup counts
// as outside. Without such a popup the answer is false, even for id 0.
bool PopupManager::is_outside_top_popup(UIContext& ctx, ElementId id) const {
    for (size_t i = entries_.size(); i-- > 0;) {
        const Entry& e = entries_[i];
        if (!e.dismissable || !ctx.is_effectively_active(e.popup_id)) continue;
        if (ModalStack::is_blocked_by_modal(ctx, e.popup_id)) continue;
        return id == 0 || !same_or_inside(ctx, e.popup_id, id);
    }
    return false;
}

void PopupManager::move_by(UIContext& ctx, ElementId popup, glm::vec2 delta) {
    const size_t i = find(popup);
    if (i == kNoIndex) return;
    // Detaches the popup, or the next reposition_all would pull it back to its anchor.
    entries_[i].anchored = false;
    Element* e = ctx.find_element(popup);
    if (!e) return;
    const glm::vec2 corner = clamp_to_viewport(e->computed_position + delta, e->computed_size, ctx.viewport_size());
    place_element_at(ctx, popup, *e, corner);
}

void PopupManager::resize(UIContext& ctx, ElementId popup, glm::vec2 requested, glm::vec2 min_size) {
    const size_t i = find(popup);
    if (i == kNoIndex) return;
    entries_[i].anchored = false;
    const Element* e = ctx.find_element(popup);
    if (!e) return;
    // The top left corner stays put, so the room is what lies to its right and below. At x 500 in
    // a viewport 800 wide the popup can grow to 300, or to its minimum width if that is larger.
    const glm::vec2 available = ctx.viewport_size() - e->computed_position;
    set_fixed_size(ctx, popup, fit_size_in_viewport(requested, min_size, {0.0f, 0.0f}, available));
}

// ---------------------------------------------------------------- context operations

namespace {
BuildResult plain(Element element) {
    BuildResult built;
    built.element = std::move(element);
    return built;
}
}  // namespace

// Opened without an owner, so popup_hit_state passes over this popup.
ElementId open_popup(UIContext& ctx, ElementId anchor, Element element, bool dismissable,
                     std::function<void()> on_close) {
    return ctx.popups().open_below(ctx, anchor, plain(std::move(element)), dismissable, std::move(on_close),
                                   std::nullopt);
}
ElementId open_popup(UIContext& ctx, ElementId anchor, const BuildResult& built, bool dismissable,
                     std::function<void()> on_close) {
    return ctx.popups().open_below(ctx, anchor, built, dismissable, std::move(on_close), std::nullopt);
}
// The anchor also becomes the owner, so popup_hit_state counts an element in the anchor as inside.
// The popup is dismissable.
ElementId open_popup(UIContext& ctx, ElementId anchor, const BuildResult& built, std::function<void()> on_close) {
    return ctx.popups().open_below(ctx, anchor, built, true, std::move(on_close), anchor);
}
ElementId open_popup_at(UIContext& ctx, ElementId anchor, glm::vec2 point, Element element, bool dismissable,
                        bool anchored, std::function<void()> on_close, std::optional<int32_t> layer) {
    return ctx.popups().open_at(ctx, anchor, point, plain(std::move(element)), dismissable, anchored,
                                std::move(on_close), layer, std::nullopt);
}
ElementId open_popup_at(UIContext& ctx, ElementId anchor, glm::vec2 point, const BuildResult& built,
                        bool dismissable, bool anchored, std::function<void()> on_close,
                        std::optional<int32_t> layer) {
    return ctx.popups().open_at(ctx, anchor, point, built, dismissable, anchored, std::move(on_close), layer,
                                std::nullopt);
}
// Dismissable and not anchored: the popup stays at the given point apart from clamping. The owner
// can differ from the anchor, as with submenus, which are anchored to a row but share one owner.
ElementId open_popup_at(UIContext& ctx, ElementId anchor, glm::vec2 point, const BuildResult& built,
                        std::function<void()> on_close, ElementId owner) {
    return ctx.popups().open_at(ctx, anchor, point, built, true, false, std::move(on_close), std::nullopt, owner);
}
void close_popup(UIContext& ctx, ElementId popup) { ctx.popups().close_popup(ctx, popup); }
void close_all_popups(UIContext& ctx) { ctx.popups().close_all(ctx); }
void close_dismissable_popups(UIContext& ctx) { ctx.popups().close_dismissable(ctx); }
bool is_popup(UIContext& ctx, ElementId id) { return ctx.popups().is_popup(id); }
bool is_in_popup(UIContext& ctx, ElementId id) { return ctx.popups().is_in_popup(ctx, id); }
PopupHitState popup_hit_state(UIContext& ctx, ElementId id) { return ctx.popups().popup_hit_state(ctx, id); }
bool is_outside_top_popup(UIContext& ctx, ElementId id) { return ctx.popups().is_outside_top_popup(ctx, id); }
void move_popup_by(UIContext& ctx, ElementId popup, glm::vec2 delta) { ctx.popups().move_by(ctx, popup, delta); }
void resize_popup(UIContext& ctx, ElementId popup, glm::vec2 requested_size, glm::vec2 min_size) {
    ctx.popups().resize(ctx, popup, requested_size, min_size);
}
// Works on any element, not just popups, and leaves popup entries alone. A positive max_size
// replaces the viewport limit on that axis.
void resize_element_in_viewport(UIContext& ctx, ElementId id, glm::vec2 requested_size, glm::vec2 min_size,
                                glm::vec2 max_size) {
    const Element* e = ctx.find_element(id);
    if (!e) return;
    const glm::vec2 available = ctx.viewport_size() - e->computed_position;
    set_fixed_size(ctx, id, fit_size_in_viewport(requested_size, min_size, max_size, available));
}

}  // namespace ui2
