/*
 * Lets the user select label text with the pointer and the keyboard, either across the labels of
 * one scope (cross) or across the items of a virtual list (virtualized). Each frame, update first
 * fits the list selection to the items that still exist, then handles keys, then a press, then a
 * release or a drag step. Pointer positions become byte offsets through caret layouts and are
 * stored as the anchor and focus of a selection. Both kinds share the dragging flag and the
 * pending click element, and starting one drops the other. Focus requests may run callbacks that
 * change the element tree, so elements are looked up again after them.
 */
#include "ui2/input/text_selection_handler.hpp"

#include <algorithm>
#include <cmath>
#include <functional>

#include "ui2/containers/virtual_list.hpp"
#include "ui2/core/context.hpp"
#include "ui2/elements/scroll_offsets.hpp"
#include "ui2/elements/selectable_text.hpp"
#include "ui2/popup/modal_stack.hpp"
#include "ui2/runtime/ui_system_input.hpp"
#include "ui2/input/caret_layout_cache.hpp"
#include "ui2/input/text_edit_handler.hpp"
#include "ui2/input/text_positions.hpp"
#include "ui2/utf8.hpp"

namespace ui2 {

namespace {

// How far, in px, the pointer may leave a box before the box starts to scroll.
constexpr float kScrollDeadZone = 2.0f;
constexpr float kScrollGain = 4.0f;  // px/s per px beyond the dead zone
constexpr float kMaxScrollSpeed = 2000.0f;
constexpr uint16_t kKeyA = 4, kKeyC = 6, kKeyEscape = 41, kKeyRight = 79, kKeyLeft = 80;
constexpr uint8_t kShift = 2;

// Repeats count as well as the first press, so a held arrow keeps extending the selection.
bool shift_arrow(const input::IUIInputSource& keys, uint16_t key) {
    return (keys.key_pressed(key) || keys.key_repeated(key)) && (keys.key_event_modifiers(key) & kShift) != 0;
}

// The nearest element at or above id that hosts a virtual list, 0 for none.
ElementId list_host_of(UIContext& ctx, ElementId id) {
    const Element* e = ctx.find_element(id);
    // A chain of parents cannot be longer than the number of slots, so this bound ends the walk
    // even if the links form a loop.
    for (std::size_t steps = 0; e && steps <= ctx.slot_count(); ++steps) {
        if (ctx.has_trait<VirtualListTrait>(e->id)) return e->id;
        e = e->parent < 0 ? nullptr : ctx.element_at(static_cast<std::size_t>(e->parent));
    }
    return 0;
}

// Null both when the host has no list trait and when the trait has no list set, so callers need
// one check.
const VirtualList* list_of(UIContext& ctx, ElementId host) {
    const VirtualListTrait* trait = ctx.try_trait<VirtualListTrait>(host);
    return trait ? trait->list : nullptr;
}

// The pointer leads into the label's trait; do not keep it across a call that may change the tree.
const std::string* label_text(UIContext& ctx, ElementId id) {
    const LabelTrait* label = ctx.try_trait<LabelTrait>(id);
    return label ? &label->text : nullptr;
}

// Counts bytes, not characters, as all selection offsets do. An element without a label has length
// 0.
int32_t text_length(UIContext& ctx, ElementId id) {
    const std::string* text = label_text(ctx, id);
    return text ? static_cast<int32_t>(text->size()) : 0;
}

SelectionPoint at(ElementId id, int32_t offset) { return {static_cast<int32_t>(id), offset}; }

// Returns the px to scroll in this frame, as the speed is already multiplied by dt: negative
// before low, positive after high, 0 between them or within the dead zone. A pointer 12 px past
// high with dt 0.016 gives (12 - 2) * 4 = 40 px/s, so 0.64 px.
float scroll_speed(float position, float low, float high, float dt) {
    // Padding wider than the box would put high below low, and std::clamp needs ordered bounds;
    // the max guards that.
    const float d = position - std::clamp(position, low, std::max(low, high));
    if (std::fabs(d) <= kScrollDeadZone) return 0.0f;
    // The cap limits the speed per second and so must come before dt. It is reached 502 px outside
    // the box: (502 - 2) * 4 = 2000.
    const float speed = std::min((std::fabs(d) - kScrollDeadZone) * kScrollGain, kMaxScrollSpeed) * dt;
    return d < 0.0f ? -speed : speed;
}

// Labels below the element, depth first in child order.
void collect_labels(UIContext& ctx, ElementId root, std::vector<ElementId>& out, int depth = 0) {
    // Bounds the recursion; labels nested deeper than this are left out.
    if (depth > 64) return;
    for (uint32_t child : ctx.children_of(root)) {
        const Element* e = ctx.element_at(child);
        if (!e) continue;
        // A label goes in before the labels nested in it. hit_test_list adds up text lengths in
        // this order, so changing it would shift the byte offsets within a row.
        if (ctx.has_trait<LabelTrait>(e->id)) out.push_back(e->id);
        collect_labels(ctx, e->id, out, depth + 1);
    }
}

const Element* parent_element(UIContext& ctx, const Element& e) {
    return e.parent < 0 ? nullptr : ctx.element_at(static_cast<std::size_t>(e.parent));
}

// Picks an item from the pointer's height alone, for when no label is under the pointer. The upper
// half of the item gives its start, the lower half its end: for an item at y 100 with height 20, a
// pointer at 108 gives byte 0 and one at 112 the item's text length. The text element in the
// result is 0, which tells a drag that no label was hit.
ListHit coarse_list_hit(UIContext& ctx, const VirtualList& list, ElementId list_element, glm::vec2 pointer) {
    const Element* host = ctx.find_element(list_element);
    if (!host) return {};
    // Item offsets count from the top of the content, so the scroll offset is taken off: a list at
    // y 50 scrolled by 30 has its content start at y 20.
    float y0 = host->computed_position.y;
    if (const ScrollTrait* s = ctx.try_trait<ScrollTrait>(list_element)) y0 -= s->offset.y;
    if (list.item_count() <= 0) return {};
    // A pointer above the first item or below the last one picks that item.
    const int item = std::clamp(list.index_at_offset(pointer.y - y0), 0, list.item_count() - 1);
    const bool upper = y0 + list.item_offset(item) + list.item_height(item) * 0.5f > pointer.y;
    return {item, upper ? 0 : list.item_text_length(item), 0};
}

}  // namespace

// Finds the item and the byte under the pointer. It climbs from the hit element to check that the
// nearest list host is this list, climbs again to the element that stands for an item, and then
// tests that row's labels. The byte counts through the labels as if joined with nothing between
// them: byte 2 of a second label that follows a 4-byte one is 6. Each miss ends in
// coarse_list_hit.
ListHit hit_test_list(UIContext& ctx, const VirtualList& list, ElementId list_element, ElementId under_pointer,
                      glm::vec2 pointer, CaretLayoutCache& cache, IUITextMeasure& measure) {
    const Element* start = ctx.find_element(under_pointer);
    if (!start || under_pointer == list_element) return coarse_list_hit(ctx, list, list_element, pointer);
    // The pointer must be inside this list, not a nested one.
    const Element* walk = start;
    for (std::size_t steps = 0; walk && steps <= ctx.slot_count(); ++steps) {
        if (ctx.has_trait<VirtualListTrait>(walk->id)) break;
        walk = parent_element(ctx, *walk);
    }
    if (!walk || walk->id != list_element) return coarse_list_hit(ctx, list, list_element, pointer);

    walk = start;
    for (std::size_t steps = 0; walk && walk->id != list_element && steps <= ctx.slot_count(); ++steps) {
        // Elements inside a row give a negative index; the climb goes on until it meets the row
        // itself.
        const int item = list.index_for_element(walk->id);
        if (item >= 0) {
            std::vector<ElementId> labels;
            // collect_labels lists only what lies below its root, so a row that is itself a label
            // is added here, ahead of the others.
            if (ctx.has_trait<LabelTrait>(walk->id)) labels.push_back(walk->id);
            collect_labels(ctx, walk->id, labels);
            int32_t before = 0;
            for (ElementId id : labels) {
                Element* e = ctx.find_element(id);
                const Rect box{e->computed_position.x, e->computed_position.y, e->computed_size.x, e->computed_size.y};
                // Right and bottom edges are excluded, so a point on the edge shared by two labels
                // belongs to one of them.
                const bool inside = box.x <= pointer.x && pointer.x < box.x + box.width && box.y <= pointer.y &&
                                    pointer.y < box.y + box.height;
                if (inside) {
                    const CaretLayout& layout = cache.layout_for(ctx, *e, measure);
                    const int32_t offset = CaretLayoutCache::hit_test(layout, e->computed_position, pointer);
                    return {item, before + offset, id};
                }
                before += text_length(ctx, id);
            }
            // The row is known but the pointer is on none of its labels, as in a gap; the height
            // decides.
            break;
        }
        walk = parent_element(ctx, *walk);
    }
    return coarse_list_hit(ctx, list, list_element, pointer);
}

// Starts a list selection as a bare caret, with anchor and focus on the same byte. A hit with a
// negative item changes nothing.
void TextSelectionHandler::press_list(UIContext& ctx, ElementId list_element, const ListHit& hit) {
    if (hit.item < 0) return;
    cross = CrossSelection{};
    virtualized.list = list_element;
    virtualized.anchor = virtualized.focus = {hit.item, hit.byte};
    virtualized.active = true;
    dragging = true;
    // The label's click is only noted here. release runs it if the selection is still collapsed by
    // then.
    const LabelTrait* label = ctx.try_trait<LabelTrait>(hit.text_element);
    pending_click_element = label && label->on_click ? hit.text_element : 0;
}

// Moves the focus end and leaves the anchor alone. A miss keeps the focus of the last good hit.
void TextSelectionHandler::drag_list(const ListHit& hit) noexcept {
    if (virtualized.active && hit.item >= 0) virtualized.focus = {hit.item, hit.byte};
}

// Works with item indices, not elements, so it also covers items that have no element right now.
// With 50 items it runs from byte 0 of item 0 to the end of item 49.
void TextSelectionHandler::select_all_items(UIContext& ctx) {
    if (!virtualized.active) return;
    const VirtualListTrait* trait = ctx.try_trait<VirtualListTrait>(virtualized.list);
    if (!trait || !trait->list || trait->list->item_count() < 1) return;
    const int last = trait->list->item_count() - 1;
    virtualized.anchor = {0, 0};
    virtualized.focus = {last, trait->list->item_text_length(last)};
}

// The callbacks in the frame are optional: an empty one is skipped, and without request_focus a
// press goes on as if focus had been granted. The layouts come from the cache, so it must match
// the text that is on screen.
void TextSelectionHandler::update(UIContext& ctx, const SelectionFrame& frame, CaretLayoutCache& cache,
                                  IUITextMeasure& measure) {
    // Items may have gone since the last frame. Without this step, copy and drag below would work
    // with indices past the end.
    sync_virtualized_selection(ctx);
    auto copy = [&](const std::string& text) {
        // An empty selection text must not wipe what the clipboard holds.
        if (!text.empty() && frame.set_clipboard) frame.set_clipboard(text);
    };
    auto clear_focus = [&] {
        if (frame.clear_focus) frame.clear_focus();
    };

    // ---- keys
    if (const input::IUIInputSource* keys = frame.keys) {
        if (virtualized.active) {
            // Copy comes before Escape, so a frame that has both still copies the text.
            if (ctrl_chord_pressed(*keys, kKeyC) && !virtualized.collapsed()) copy(virtualized.selected_text(ctx));
            if (keys->key_pressed(kKeyEscape)) {
                virtualized.clear();
                dragging = false;
                clear_focus();
            }
            // Needs no check after Escape, because select_all_items does nothing once the
            // selection is inactive.
            if (ctrl_chord_pressed(*keys, kKeyA)) select_all_items(ctx);
        } else if (cross.active) {
            if (ctrl_chord_pressed(*keys, kKeyC) && !cross.collapsed()) copy(cross.selected_text(ctx));
            if (keys->key_pressed(kKeyEscape)) {
                clear_cross();
                clear_focus();
            }
            // Escape above may have ended the selection, so active is tested again for each of the
            // keys that follow.
            if (cross.active && ctrl_chord_pressed(*keys, kKeyA)) select_all(ctx);
            if (cross.active && shift_arrow(*keys, kKeyRight)) {
                extend_by_character(ctx, true, frame.order);
            } else if (cross.active && shift_arrow(*keys, kKeyLeft)) {
                extend_by_character(ctx, false, frame.order);
            }
        }
    }

    // ---- press
    if (frame.pressed) {
        // A click noted by an earlier press must not fire when this one is released.
        pending_click_element = 0;
        const ElementId under = frame.under_pointer;
        const Element* hit = ctx.find_element(under);
        bool started = false;
        bool handled = false;
        // Over a splitter the press belongs to the splitter, so no list is looked for.
        const ElementId host = hit && !frame.splitter_hovered ? list_host_of(ctx, under) : 0;
        const VirtualList* list = host ? list_of(ctx, host) : nullptr;
        if (list && !ModalStack::is_blocked_by_modal(ctx, host)) {
            // Keeps the label branch below from handling the same press a second time.
            handled = true;
            // An interactable element in a row, such as a button, keeps its press. The list
            // selection ends and no focus is asked for.
            if (hit->interactable && !is_text_selectable(ctx, under)) {
                if (virtualized.active) {
                    virtualized.clear();
                    dragging = false;
                }
                return;
            }
            // Taken before the focus request, whose callbacks may destroy the row or the list. The
            // result holds only plain numbers and an id, so it outlives them.
            const ListHit at_pointer = hit_test_list(ctx, *list, host, under, frame.pointer, cache, measure);
            if (frame.request_focus && !frame.request_focus(host)) return;
            if (!ctx.contains(host)) return;
            press_list(ctx, host, at_pointer);
            started = true;
        }
        if (!handled && hit && !frame.splitter_hovered) {
            ElementId target = 0, scope = 0;
            if (is_text_selectable(ctx, under)) {
                target = under;
                // The scope is fixed by the pressed label, and the drag later accepts only labels
                // of that scope.
                scope = selection_scope_of(ctx, under);
            } else if (!hit->interactable) {
                // A press on blank space starts at the label nearest in height, within the pressed
                // element's scope or the one around it. On an interactable element that is not
                // selectable, target stays 0 and nothing starts.
                scope = (hit->trait_bits & ElementFlag::SelectionScope) ? under : selection_scope_of(ctx, under);
                target = nearest_selectable_element(ctx, scope, frame.pointer.y);
            }
            Element* record = ctx.find_element(target);
            if (record && ctx.has_trait<LabelTrait>(target) && !ModalStack::is_blocked_by_modal(ctx, target)) {
                if (frame.request_focus && !frame.request_focus(target)) return;
                // The focus change may have run callbacks that removed the element or its label,
                // so the earlier pointer is not used again.
                record = ctx.find_element(target);
                if (!record || !ctx.has_trait<LabelTrait>(target)) return;
                const CaretLayout& layout = cache.layout_for(ctx, *record, measure);
                const int32_t offset = CaretLayoutCache::hit_test(layout, record->computed_position, frame.pointer);
                const int32_t clicks = frame.count_click ? frame.count_click(target) : 1;
                press_label(ctx, scope, target, offset, clicks, layout);
                started = true;
            }
        }
        // A press that began no selection ends the label selection and takes focus off a
        // selectable label. During a splitter drag both stay as they are.
        if (!started && !frame.splitter_dragging) {
            if (cross.active) clear_cross();
            if (frame.focused != 0 && is_text_selectable(ctx, frame.focused)) clear_focus();
        }
    }

    // ---- drag and release
    if (frame.released) {
        // No drag step runs on release, so the selection keeps the focus of the last held frame.
        release(ctx);
        return;
    }
    // Holding the pointer is not enough: dragging is set only by a press that started a selection
    // here.
    if (!frame.held || !dragging) return;
    ElementId scroll_from = 0;
    if (virtualized.active) {
        const VirtualList* list = list_of(ctx, virtualized.list);
        const Element* box = ctx.find_element(virtualized.list);
        if (!list || !box) return;
        // The padding holds left, top, right and bottom in x, y, z and w.
        const float left = box->computed_position.x + box->padding.x;
        const float right = box->computed_position.x + box->computed_size.x - box->padding.z;
        const float top = box->computed_position.y + box->padding.y;
        const float bottom = box->computed_position.y + box->computed_size.y - box->padding.w;
        glm::vec2 p = frame.pointer;
        ElementId under = frame.under_pointer;
        // Only the sideways case is corrected; above or below the list the pointer stays as it is,
        // and the coarse hit clamps it to the first or last item. The clamp stops at the largest
        // float below right, since box tests exclude the right edge.
        if (p.y >= top && p.y < bottom && right > left && (p.x < left || p.x >= right)) {
            // Beside the list: the row at the pointer's height.
            p.x = std::clamp(p.x, left, std::nextafter(right, left));
            float y0 = box->computed_position.y;
            if (const ScrollTrait* s = ctx.try_trait<ScrollTrait>(virtualized.list)) y0 -= s->offset.y;
            under = list->element_for_index(list->index_at_offset(p.y - y0));
            // An item without an element falls back to the list itself, which makes hit_test_list
            // use the coarse hit.
            if (under == 0) under = virtualized.list;
        }
        const ListHit at_pointer = hit_test_list(ctx, *list, virtualized.list, under, p, cache, measure);
        drag_list(at_pointer);
        // Starting at the label lets a scroll container inside the row move before the list does.
        scroll_from = at_pointer.text_element != 0 ? at_pointer.text_element : virtualized.list;
    } else if (cross.active) {
        const auto anchor = static_cast<ElementId>(cross.anchor.element);
        // With scope 0, or with no fitting label in the scope, the drag stays within the label
        // where it began.
        ElementId target = anchor;
        if (cross.scope != 0) {
            const ElementId under = frame.under_pointer;
            // A label of another scope is refused even when it is right under the pointer; the
            // nearest one in the own scope is used.
            if (is_text_selectable(ctx, under) && selection_scope_of(ctx, under) == cross.scope) {
                target = under;
            } else if (const ElementId near = nearest_selectable_element(ctx, cross.scope, frame.pointer.y)) {
                target = near;
            }
        }
        Element* record = ctx.find_element(target);
        if (!record || !ctx.has_trait<LabelTrait>(target)) return;
        const CaretLayout& layout = cache.layout_for(ctx, *record, measure);
        drag_label(ctx, target, CaretLayoutCache::hit_test(layout, record->computed_position, frame.pointer), layout);
        scroll_from = target;
    }
    // Scrolls after the focus is set. The next held frame hit tests the moved content, so the
    // selection grows while the pointer rests outside the box.
    if (scroll_from != 0) auto_scroll_ancestors(ctx, scroll_from, frame.pointer, frame.dt);
}

// Ends the selection when its list is gone, else clamps both ends to the current items and their
// text lengths.
void TextSelectionHandler::sync_virtualized_selection(UIContext& ctx) {
    if (!virtualized.active) return;
    const VirtualListTrait* trait = ctx.try_trait<VirtualListTrait>(virtualized.list);
    if (trait == nullptr || trait->list == nullptr) {
        virtualized.clear();
        dragging = false;
        return;
    }
    const VirtualList& list = *trait->list;
    virtualized.clamp_to_items(list.item_count(), [&list](int32_t i) { return list.item_text_length(i); });
    // Clamping may itself end the selection, so the flag is read again to stop the drag with it.
    if (!virtualized.active) dragging = false;
}

// One click sets a caret, two select a word, three or more a line. The granularity is stored so
// that drag_label can extend in the same unit. The layout must be that of the target's current
// text.
void TextSelectionHandler::press_label(UIContext& ctx, ElementId scope, ElementId target, int32_t offset,
                                       int32_t click_count, const CaretLayout& layout) {
    const LabelTrait* label = ctx.try_trait<LabelTrait>(target);
    if (!label) return;
    pending_click_element = 0;
    virtualized.clear();
    cross.scope = scope;
    cross.active = true;
    dragging = true;
    if (click_count == 2) {
        const WordSpan word = word_at(label->text, offset);
        cross.anchor = at(target, word.start);
        cross.focus = at(target, word.end);
        // An empty span means there was no word at the offset; dragging then goes by character.
        cross.granularity = word.start < word.end ? SelectionGranularity::Word : SelectionGranularity::Character;
        return;
    }
    if (click_count >= 3) {
        const auto [start, end] = compute_line_select(layout, label->text, offset);
        cross.anchor = at(target, start);
        cross.focus = at(target, end);
        cross.granularity = SelectionGranularity::Line;
        return;
    }
    cross.anchor = cross.focus = at(target, offset);
    cross.granularity = SelectionGranularity::Character;
    // Only a single click arms the label's callback, since the word and line cases return earlier.
    if (label->on_click) pending_click_element = target;
}

// Rounds the focus to whole words or lines only inside the anchor's label: before the anchor to
// the start of the unit, otherwise to its end. In "one two" with the anchor at 4, a word drag to
// byte 5 ends at 7 and one to byte 1 ends at 0. In other labels the exact byte is kept.
void TextSelectionHandler::drag_label(UIContext& ctx, ElementId target, int32_t offset, const CaretLayout& layout) {
    if (!cross.active) return;
    const std::string* text = label_text(ctx, target);
    if (!text) return;
    int32_t e = offset;
    if (static_cast<int32_t>(target) == cross.anchor.element) {
        const bool before = e < cross.anchor.offset;
        if (cross.granularity == SelectionGranularity::Line) {
            const auto [start, end] = compute_line_select(layout, *text, e);
            e = before ? start : end;
        } else if (cross.granularity == SelectionGranularity::Word) {
            e = before ? word_at(*text, e).start : word_end_boundary(*text, e);
        }
    }
    cross.focus = at(target, e);
}

// Ends the drag, then runs the noted click if the selection is still collapsed; a press that was
// dragged over text is a selection and not a click.
void TextSelectionHandler::release(UIContext& ctx) {
    const ElementId clicked = pending_click_element;
    end_drag();
    if (clicked == 0) return;
    const bool collapsed = virtualized.active ? virtualized.collapsed() : cross.collapsed();
    const LabelTrait* label = ctx.try_trait<LabelTrait>(clicked);
    if (!collapsed || !label || !label->on_click) return;
    auto on_click = label->on_click;  // the callback may destroy the label
    // The selection is dropped before the callback runs, so whatever the callback sets up is not
    // cleared afterwards.
    if (virtualized.active) {
        virtualized.clear();
    } else {
        cross = CrossSelection{};
    }
    on_click();
}

// Moves the focus by one whole UTF-8 character; from offset 0 a leading two-byte character takes
// it to 2. At a label's edge the step goes to the near edge of the next or previous label and
// passes no character there, so the press after it covers the first one.
void TextSelectionHandler::extend_by_character(UIContext& ctx, bool forward, const std::vector<ElementId>& order) {
    if (!cross.active) return;
    const auto focus = static_cast<ElementId>(cross.focus.element);
    const std::string* text = label_text(ctx, focus);
    const int32_t length = text ? static_cast<int32_t>(text->size()) : 0;
    if (text && forward && cross.focus.offset < length) {
        cross.focus.offset = utf8_next_boundary(*text, cross.focus.offset);
        return;
    }
    if (text && !forward && cross.focus.offset > 0) {
        cross.focus.offset = utf8_previous_boundary(*text, cross.focus.offset);
        return;
    }
    // The caller's order saves a tree walk; an empty one means the labels are collected here.
    const std::vector<ElementId> scope_order = order.empty() ? selectable_elements(ctx, cross.scope) : order;
    if (scope_order.empty()) return;
    const auto it = std::find(scope_order.begin(), scope_order.end(), focus);
    if (it == scope_order.end()) {
        // The focused label is no longer listed. Going back enters the last label at its end;
        // going forward leaves the focus alone.
        if (!forward) cross.focus = at(scope_order.back(), text_length(ctx, scope_order.back()));
        return;
    }
    if (forward && it + 1 != scope_order.end()) {
        cross.focus = at(*(it + 1), 0);
    } else if (!forward && it != scope_order.begin()) {
        cross.focus = at(*(it - 1), text_length(ctx, *(it - 1)));
    }
}

// Needs an active selection, because that supplies the scope.
void TextSelectionHandler::select_all(UIContext& ctx) {
    if (!cross.active) return;
    const std::vector<ElementId> labels = selectable_elements(ctx, cross.scope);
    if (labels.empty()) return;
    cross.anchor = at(labels.front(), 0);
    cross.focus = at(labels.back(), text_length(ctx, labels.back()));
    // A word or line unit left from a double or triple click would no longer fit a selection of
    // everything.
    cross.granularity = SelectionGranularity::Character;
}

// Compares vertical centres only; the horizontal position plays no part. With centres at 110 and
// 150 and y at 128, the distances are 18 and 22 and the first label wins. On a tie the earlier
// label stays. Returns 0 when the scope has no labels.
ElementId nearest_selectable_element(UIContext& ctx, ElementId scope, float y) {
    const std::vector<ElementId> labels = selectable_elements(ctx, scope);
    if (labels.empty()) return 0;
    ElementId best = labels.front();
    auto distance = [&](const Element& e) { return std::fabs(e.computed_position.y + e.computed_size.y * 0.5f - y); };
    for (std::size_t k = 1; k < labels.size(); ++k) {
        const Element* e = ctx.find_element(labels[k]);
        if (!e) continue;
        const Element* current = ctx.find_element(best);
        // The first label is taken unchecked above, so one that cannot be found gives way to the
        // next that can.
        if (!current || distance(*e) < distance(*current)) best = labels[k];
    }
    return best;
}

// Climbs from start, itself included, and scrolls each axis in the innermost container that can
// still move that way. Once an inner container is at its end, the next one out takes over that
// axis.
void auto_scroll_ancestors(UIContext& ctx, ElementId start, glm::vec2 pointer, float dt) {
    bool moved_x = false, moved_y = false;
    const Element* e = ctx.find_element(start);
    for (std::size_t steps = 0; e && steps <= ctx.slot_count() && !(moved_x && moved_y); ++steps) {
        const ElementId id = e->id;
        // Read before set_scroll_offset is called, so the walk does not touch e after the tree may
        // have changed.
        const Element* parent = e->parent < 0 ? nullptr : ctx.element_at(static_cast<std::size_t>(e->parent));
        if (const ScrollTrait* s = ctx.try_trait<ScrollTrait>(id)) {
            const float left = e->computed_position.x + e->padding.x;
            const float top = e->computed_position.y + e->padding.y;
            const float right = e->computed_position.x + e->computed_size.x - e->padding.z;
            const float bottom = e->computed_position.y + e->computed_size.y - e->padding.w;
            const float sx = moved_x ? 0.0f : scroll_speed(pointer.x, left, right, dt);
            const float sy = moved_y ? 0.0f : scroll_speed(pointer.y, top, bottom, dt);
            const glm::vec2 old = s->offset;
            // Flag 2 allows horizontal and flag 1 vertical scrolling; an axis without its flag
            // goes to 0. With a maximum of 100, an offset of 95 and a step of 8, the result is 100
            // and counts as moved. In the next frame 100 stays 100, so an outer container gets the
            // step.
            const glm::vec2 next{(s->flags & 2) ? std::clamp(old.x + sx, 0.0f, s->max_offset.x) : 0.0f,
                                 (s->flags & 1) ? std::clamp(old.y + sy, 0.0f, s->max_offset.y) : 0.0f};
            if (next != old) {
                moved_x = moved_x || next.x != old.x;
                moved_y = moved_y || next.y != old.y;
                set_scroll_offset(ctx, id, next);
            }
        }
        e = parent;
    }
}

}  // namespace ui2
