#pragma once

// The selections that pointer drags and selection keys make in label text
// and in virtual lists.
//
// The input frame calls update once per frame with the pointer and key
// state and its click counting, focus and clipboard services; the steps
// update takes (press_label, drag_label, release, ...) are public for
// callers that route the pointer themselves.

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include <glm/vec2.hpp>

#include "ui2/input/text_selection.hpp"

namespace ui2 {

namespace input {
class IUIInputSource;
}

class UIContext;
class CaretLayoutCache;
class IUITextMeasure;
class VirtualList;
struct CaretLayout;

// A position in a virtual list: item index and byte in the item's text, and
// the label hit (0 when only the item's row was found).
struct ListHit {
    int32_t item = -1;
    int32_t byte = 0;
    ElementId text_element = 0;
};

// The position under the pointer in the list hosted by list_element. Over a
// label of a realised row it is the byte under the pointer, counted in the
// row's joined label text; elsewhere the item at the pointer's height, at
// its start above the item's middle and at its end below.
ListHit hit_test_list(UIContext& ctx, const VirtualList& list, ElementId list_element, ElementId under_pointer,
                      glm::vec2 pointer, CaretLayoutCache& cache, IUITextMeasure& measure);

// One frame of pointer and key state for the selection handler, and the
// services of the input frame it calls. Click counting and keyboard focus
// stay with the input frame.
struct SelectionFrame {
    const input::IUIInputSource* keys = nullptr;  // this frame's keys; null: none
    bool held = false;                            // the primary button
    bool pressed = false;                         // went down this frame
    bool released = false;                        // went up this frame
    glm::vec2 pointer{0.0f};
    float dt = 0.0f;  // seconds
    ElementId under_pointer = 0;
    ElementId focused = 0;           // keyboard focus at the start of the frame
    bool splitter_hovered = false;   // a splitter divider lies under the pointer
    bool splitter_dragging = false;
    std::vector<ElementId> order;    // selectable labels as the selection view lists them; may be empty
    // Counts a press on the element: 1, 2 for a double click, 3 or more.
    std::function<int32_t(ElementId)> count_click;
    // Focuses the element for a pointer press; true when it holds the focus then.
    std::function<bool(ElementId)> request_focus;
    std::function<void()> clear_focus;
    std::function<void(const std::string&)> set_clipboard;
};

class TextSelectionHandler {
public:
    // One frame: the list selection follows its list, then selection keys
    // (Ctrl+C copies, Escape clears, Ctrl+A selects all, Shift with the
    // arrows extends), a press starts a selection (or ends one when it lands
    // elsewhere), and a held button drags it and scrolls towards the pointer.
    void update(UIContext& ctx, const SelectionFrame& frame, CaretLayoutCache& cache, IUITextMeasure& measure);

    // First step of each frame: the virtualized selection follows its list
    // (cleared when the list is gone, ends clamped to its items).
    void sync_virtualized_selection(UIContext& ctx);
    // Everything cleared; the list positions become (-1, 0).
    void reset() { *this = TextSelectionHandler{}; }
    void end_drag() noexcept {
        dragging = false;
        pending_click_element = 0;
    }

    // A press on the selectable label target of scope at byte offset, the
    // click_count-th of a run of quick clicks: 1 places a collapsed selection
    // (and keeps the label's click callback for release), 2 selects the word
    // at the offset, 3 or more the line (layout is the label's caret
    // layout). Starts a drag and ends any list selection.
    void press_label(UIContext& ctx, ElementId scope, ElementId target, int32_t offset, int32_t click_count,
                     const CaretLayout& layout);
    // A drag step over the label target at byte offset: the moving end
    // follows, snapped to words or lines after a double or triple click
    // while it stays in the anchor's label.
    void drag_label(UIContext& ctx, ElementId target, int32_t offset, const CaretLayout& layout);
    // A press at hit in the list hosted by list_element: a collapsed list
    // selection replaces the label selection and a drag starts.
    void press_list(UIContext& ctx, ElementId list_element, const ListHit& hit);
    // A drag step in the list: the moving end follows.
    void drag_list(const ListHit& hit) noexcept;
    // Ctrl+A in a list: from the first item's start to the last item's end.
    void select_all_items(UIContext& ctx);

    // Button released: a plain click on a label with a click callback runs
    // it (and leaves no selection) when nothing got selected.
    void release(UIContext& ctx);

    // Shift+Right or Shift+Left: the moving end steps one character, into
    // the next or previous label of order at a label's edge (order empty:
    // the scope's selectable labels).
    void extend_by_character(UIContext& ctx, bool forward, const std::vector<ElementId>& order);
    // Ctrl+A: every selectable label of the active selection's scope.
    void select_all(UIContext& ctx);
    // Escape or a press elsewhere.
    void clear_cross() noexcept {
        cross = CrossSelection{};
        dragging = false;
    }

    CrossSelection cross;
    VirtualizedSelection virtualized;
    bool dragging = false;
    ElementId pending_click_element = 0;  // label whose click callback runs on release
};

// The selectable label of the scope whose vertical centre is nearest to y
// (the earlier one on a tie), 0 when the scope has none.
ElementId nearest_selectable_element(UIContext& ctx, ElementId scope, float y);

// While a selection drag runs with the pointer outside the content box of
// the start element or its scrolling ancestors, scrolls them towards it:
// (distance - 2) x 4 px/s beyond a 2 px dead zone, at most 2000 px/s, each
// axis by the innermost container that can still move on it. dt in seconds.
void auto_scroll_ancestors(UIContext& ctx, ElementId start, glm::vec2 pointer, float dt);

}  // namespace ui2
