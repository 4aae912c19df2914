/*
 * Turns the anchor and focus of a selection into an ordered range, tells which part of it an
 * element covers, and collects the selected text. CrossSelection spans labels in a scope and takes
 * their order from the scope's cached element list. VirtualizedSelection spans items of a virtual
 * list, where the endpoint's element is an item index and can be compared directly. Text
 * extraction in both starts from normalized_range, and an invalid range yields an empty string.
 */
#include "ui2/input/text_selection.hpp"

#include <algorithm>
#include <memory>
#include <optional>

#include "ui2/containers/virtual_list.hpp"
#include "ui2/core/context.hpp"
#include "ui2/core/log.hpp"
#include "ui2/elements/selectable_text.hpp"

namespace ui2 {

namespace {

// The position found here defines the order of elements; the numeric value of an id does not. No
// value means that the element is not in the list.
std::optional<std::size_t> position_in(const std::vector<ElementId>& list, int32_t id) {
    const auto it = std::find(list.begin(), list.end(), static_cast<ElementId>(id));
    if (it == list.end()) return std::nullopt;
    return static_cast<std::size_t>(it - list.begin());
}

int32_t clamp_offset(int32_t offset, std::size_t length) {
    return std::clamp<int32_t>(offset, 0, static_cast<int32_t>(length));
}

// Compares nothing: the caller passes the endpoints already in order.
NormalizedRange ordered(const SelectionPoint& first, const SelectionPoint& second) {
    return NormalizedRange{first, second, true};
}

// The cast is unchecked, so selection_source must hold a SelectionTextSource or be null. Labels
// that return the same pointer are read as one run by selected_text.
const SelectionTextSource* source_of(const LabelTrait& label) {
    return static_cast<const SelectionTextSource*>(label.selection_source.get());
}

VirtualList* list_of(UIContext& ctx, ElementId id) {
    const VirtualListTrait* trait = ctx.try_trait<VirtualListTrait>(id);
    return trait != nullptr ? trait->list : nullptr;
}

// Both bounds are inclusive. The lo == hi case has to come before the First test, or a lone item
// would be reported as First.
SelectionRole role_between(int32_t index, int32_t lo, int32_t hi) {
    if (index < lo || index > hi) return SelectionRole::None;
    if (lo == hi) return SelectionRole::Single;
    if (index == lo) return SelectionRole::First;
    if (index == hi) return SelectionRole::Last;
    return SelectionRole::Middle;
}

}  // namespace

// Within one element the offsets decide the order and no scope is needed. Across elements the list
// positions decide: with the anchor in the third label and the focus in the first, the range
// starts at the focus. Inactive and collapsed selections give an invalid range.
NormalizedRange CrossSelection::normalized_range(UIContext& ctx) const {
    if (!active) return NormalizedRange{};
    if (anchor.element == focus.element) {
        if (anchor.offset == focus.offset) return NormalizedRange{};
        return focus.offset < anchor.offset ? ordered(focus, anchor) : ordered(anchor, focus);
    }
    if (scope == 0) return NormalizedRange{};
    const std::vector<ElementId>& list = cached_selectable_elements(ctx, scope);
    const auto a = position_in(list, anchor.element);
    const auto f = position_in(list, focus.element);
    // An endpoint that is no longer listed cannot be ordered, so the selection counts as invalid
    // until both are found.
    if (!a || !f) {
        log::write_line(log::Level::Warn, "CrossSelection::normalized_range: element not found in scope {}", scope);
        return NormalizedRange{};
    }
    return *f < *a ? ordered(focus, anchor) : ordered(anchor, focus);
}

// Works on positions in list, so range must already be ordered by that same list. If the element
// or either endpoint is absent, the role is None.
SelectionRole role_in_list(const std::vector<ElementId>& list, const NormalizedRange& range, ElementId id) {
    const auto s = position_in(list, range.start.element);
    const auto e = position_in(list, range.end.element);
    const auto p = position_in(list, static_cast<int32_t>(id));
    if (!s || !e || !p || *p < *s || *p > *e) return SelectionRole::None;
    if (*p == *s) return *p == *e ? SelectionRole::Single : SelectionRole::First;
    if (*p == *e) return SelectionRole::Last;
    return SelectionRole::Middle;
}

SelectionRole CrossSelection::role_of(UIContext& ctx, ElementId id) const {
    if (!active) return SelectionRole::None;
    // Answered without the list, so a selection inside one element works with scope 0 as well. A
    // collapsed selection gives None even for its own element.
    if (anchor.element == focus.element) {
        return anchor.offset != focus.offset && static_cast<ElementId>(anchor.element) == id ? SelectionRole::Single
                                                                                              : SelectionRole::None;
    }
    const NormalizedRange range = normalized_range(ctx);
    if (!range.valid) return SelectionRole::None;
    return role_in_list(cached_selectable_elements(ctx, scope), range, id);
}

// Includes both ends, hence the + 1 on the end iterator. The result is empty if an element is not
// listed or if first comes after last.
std::vector<ElementId> elements_between(UIContext& ctx, ElementId scope, ElementId first, ElementId last) {
    const std::vector<ElementId>& list = cached_selectable_elements(ctx, scope);
    const auto a = position_in(list, static_cast<int32_t>(first));
    const auto b = position_in(list, static_cast<int32_t>(last));
    if (!a || !b || *a > *b) return {};
    return std::vector<ElementId>(list.begin() + static_cast<std::ptrdiff_t>(*a),
                                  list.begin() + static_cast<std::ptrdiff_t>(*b) + 1);
}

// Neighbouring labels that share a source are fetched with a single call, so the source also
// supplies whatever lies between them. Labels without a source are cut one by one from their own
// text.
std::string CrossSelection::selected_text(UIContext& ctx) const {
    const NormalizedRange range = normalized_range(ctx);
    if (!range.valid) return {};
    const auto start_id = static_cast<ElementId>(range.start.element);
    const auto end_id = static_cast<ElementId>(range.end.element);
    // A selection inside one element skips the scope lookup, which would find nothing for scope 0.
    const std::vector<ElementId> list =
        start_id == end_id ? std::vector<ElementId>{start_id} : elements_between(ctx, scope, start_id, end_id);
    std::string out;
    bool last_from_source = false;
    std::size_t i = 0;
    while (i < list.size()) {
        const LabelTrait* first = ctx.try_trait<LabelTrait>(list[i]);
        if (first == nullptr) {
            ++i;
            continue;
        }
        const SelectionTextSource* source = source_of(*first);
        const std::size_t run_begin = i;
        const LabelTrait* last = first;
        ++i;
        // Extends the run while the next label has the same source pointer. An element without a
        // label, or with another source, ends it. last is kept because the run's end offset is
        // relative to that label.
        while (source != nullptr && i < list.size()) {
            const LabelTrait* next = ctx.try_trait<LabelTrait>(list[i]);
            if (next == nullptr || source_of(*next) != source) break;
            last = next;
            ++i;
        }
        // The selection's own offsets apply only where the run touches an end of the list; inner
        // runs are taken from 0 to the full length. Clamping covers label text that has become
        // shorter than the stored offset.
        const int32_t from = run_begin == 0 ? clamp_offset(range.start.offset, first->text.size()) : 0;
        const int32_t to = i == list.size() ? clamp_offset(range.end.offset, last->text.size())
                                            : static_cast<int32_t>(last->text.size());
        std::string piece;
        if (source != nullptr) {
            // source_offset shifts label offsets into the source's coordinates. If the first label
            // starts at 10 with from 3, and the last starts at 40 with to 5, the source is asked
            // for 13 to 45.
            const int32_t a = first->source_offset + from;
            const int32_t b = last->source_offset + to;
            if (a <= b && *source) piece = (*source)(a, b);
        } else if (to > from) {
            piece = first->text.substr(static_cast<std::size_t>(from), static_cast<std::size_t>(to - from));
        }
        // Empty pieces are dropped before the separator is added, so they leave no stray blank
        // lines.
        if (piece.empty()) continue;
        // The condition covers both neighbours: a blank line separates two pieces if either came
        // from a source, and a single newline separates two plain labels.
        if (!out.empty()) out += last_from_source || source != nullptr ? "\n\n" : "\n";
        out += piece;
        last_from_source = source != nullptr;
    }
    return out;
}

// Uses the labels' own text and ignores selection sources. Unlike selected_text it keeps the
// separator for an empty label: "a", "" and "b" joined with "," give "a,,b".
std::string CrossSelection::joined_text(UIContext& ctx, const std::string& separator) const {
    if (!active || collapsed()) return {};
    const NormalizedRange range = normalized_range(ctx);
    if (!range.valid) return {};
    // Clamps both offsets, and returns an empty string when nothing remains between them.
    const auto slice = [](const LabelTrait& label, int32_t from, int32_t to) {
        from = clamp_offset(from, label.text.size());
        to = clamp_offset(to, label.text.size());
        return from < to ? label.text.substr(static_cast<std::size_t>(from), static_cast<std::size_t>(to - from))
                         : std::string();
    };
    const auto start_id = static_cast<ElementId>(range.start.element);
    const auto end_id = static_cast<ElementId>(range.end.element);
    std::vector<ElementId> list;
    if (start_id != end_id) {
        list = elements_between(ctx, scope, start_id, end_id);
        if (list.empty()) return {};
    }
    if (start_id == end_id || list.size() == 1) {
        const LabelTrait* label = ctx.try_trait<LabelTrait>(start_id);
        return label != nullptr ? slice(*label, range.start.offset, range.end.offset) : std::string();
    }
    std::string out;
    for (std::size_t i = 0; i < list.size(); ++i) {
        const LabelTrait* label = ctx.try_trait<LabelTrait>(list[i]);
        if (label == nullptr) continue;
        const bool is_first = i == 0;
        const bool is_last = i + 1 == list.size();
        const int32_t from = is_first ? range.start.offset : 0;
        const int32_t to = is_last ? range.end.offset : static_cast<int32_t>(label->text.size());
        out += slice(*label, from, to);
        if (!is_last) out += separator;
    }
    return out;
}

// Item indices give the order, so no context or element list is needed.
NormalizedRange VirtualizedSelection::normalized_range() const noexcept {
    const NormalizedRange invalid{{-1, 0}, {-1, 0}, false};
    if (!active) return invalid;
    if (anchor.element == focus.element) {
        if (anchor.offset == focus.offset) return invalid;
        return focus.offset < anchor.offset ? ordered(focus, anchor) : ordered(anchor, focus);
    }
    return focus.element < anchor.element ? ordered(focus, anchor) : ordered(anchor, focus);
}

// Compares element values as indices, which fits ranges from VirtualizedSelection. A
// CrossSelection range holds element ids, whose numeric order says nothing about position;
// role_in_list handles those.
SelectionRole NormalizedRange::role_of_index(int32_t index) const noexcept {
    if (!valid) return SelectionRole::None;
    return role_between(index, start.element, end.element);
}

// The smaller index is the first whichever way the selection was made: anchor 5 and focus 2 make
// item 2 First and item 5 Last.
SelectionRole VirtualizedSelection::role_of(int32_t index) const noexcept {
    if (!active || collapsed()) return SelectionRole::None;
    return role_between(index, std::min(anchor.element, focus.element), std::max(anchor.element, focus.element));
}

// An endpoint outside the list clears the whole selection instead of moving to another item.
// Otherwise only the offsets are pulled in: offset 12 in an item of length 8 becomes 8.
// item_length is called only once both indices are known to be in range.
void VirtualizedSelection::clamp_to_items(int32_t item_count, const std::function<int32_t(int32_t)>& item_length) {
    if (!active) return;
    if (anchor.element < 0 || focus.element < 0 || std::max(anchor.element, focus.element) >= item_count) {
        clear();
        return;
    }
    const int32_t anchor_length = item_length(anchor.element);
    anchor.offset = std::min(std::max(anchor.offset, 0), anchor_length);
    const int32_t focus_length = item_length(focus.element);
    focus.offset = std::min(std::max(focus.offset, 0), focus_length);
}

namespace {

// Calls piece(i, from, to) for each item of the range with from < to.
template <class Piece>
std::string join_items(const VirtualizedSelection& selection, const VirtualList& list, Piece&& piece) {
    if (!selection.active || selection.collapsed()) return {};
    const NormalizedRange range = selection.normalized_range();
    if (!range.valid) return {};
    // Ends past the list (not yet clamped this frame) stop at its last item.
    const int32_t last = std::min(range.end.element, list.item_count() - 1);
    std::string out;
    // With 4 items and a range ending at 9, the loop stops at item 3. That item is not the range's
    // end element, so the callbacks take it to its full length. An empty list makes last -1 and
    // the loop does not run.
    for (int32_t i = std::max(range.start.element, 0); i <= last; ++i) {
        std::string slice = piece(list, i, range);
        if (slice.empty()) continue;
        if (!out.empty()) out += "\n\n";
        out += slice;
    }
    return out;
}

}  // namespace

// Asks the list for each item's length first and then only for the part needed. The end offsets
// apply to the first and last item of the range; items between them are taken whole.
std::string VirtualizedSelection::selected_text(UIContext& ctx) const {
    const VirtualList* virtual_list = list_of(ctx, list);
    if (virtual_list == nullptr) return {};
    return join_items(*this, *virtual_list, [](const VirtualList& l, int32_t i, const NormalizedRange& r) {
        const int32_t length = l.item_text_length(i);
        const int32_t from = i == r.start.element ? std::max(r.start.offset, 0) : 0;
        const int32_t to = i == r.end.element ? std::min(std::max(r.end.offset, 0), length) : length;
        return from < to ? l.item_text_range(i, from, to) : std::string();
    });
}

// Follows the same range rules as selected_text, but cuts the pieces out of the string item_text
// returns, so here the offsets count bytes of that string.
std::string VirtualizedSelection::selected_text_from_items(UIContext& ctx) const {
    const VirtualList* virtual_list = list_of(ctx, list);
    if (virtual_list == nullptr) return {};
    return join_items(*this, *virtual_list, [](const VirtualList& l, int32_t i, const NormalizedRange& r) {
        const std::string text = l.item_text(i);
        const auto length = static_cast<int32_t>(text.size());
        const int32_t from = i == r.start.element ? std::max(r.start.offset, 0) : 0;
        const int32_t to = i == r.end.element ? std::min(std::max(r.end.offset, 0), length) : length;
        return from < to ? text.substr(static_cast<std::size_t>(from), static_cast<std::size_t>(to - from))
                         : std::string();
    });
}

}  // namespace ui2
