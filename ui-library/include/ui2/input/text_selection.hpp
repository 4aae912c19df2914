#pragma once

// Selections of label text that run across elements: between labels of one
// selection scope, or between items of a virtual list.

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "ui2/core/element.hpp"

namespace ui2 {

class UIContext;

// Document text between two offsets; labels showing pieces of one document
// share one source (LabelTrait::selection_source holds it).
using SelectionTextSource = std::function<std::string(int32_t from, int32_t to)>;

// One end: an element id (or an item index) and a byte offset, not clamped.
struct SelectionPoint {
    int32_t element = 0;
    int32_t offset = 0;
    friend bool operator==(const SelectionPoint&, const SelectionPoint&) = default;
};

enum class SelectionRole : uint8_t { None = 0, Single = 1, First = 2, Middle = 3, Last = 4 };

struct NormalizedRange {
    SelectionPoint start{};
    SelectionPoint end{};
    bool valid = false;

    SelectionRole role_of_index(int32_t index) const noexcept;
};

// What a pointer drag extends a selection by.
enum class SelectionGranularity : int32_t { Character = 0, Word = 1, Line = 2 };

struct CrossSelection {
    ElementId scope = 0;
    SelectionPoint anchor{};
    SelectionPoint focus{};
    bool active = false;
    SelectionGranularity granularity = SelectionGranularity::Character;

    bool collapsed() const noexcept { return anchor == focus; }
    NormalizedRange normalized_range(UIContext& ctx) const;
    SelectionRole role_of(UIContext& ctx, ElementId id) const;
    // Copy text: plain labels joined by "\n", source pieces set apart by "\n\n".
    std::string selected_text(UIContext& ctx) const;
    // Label texts joined by the separator; sources are not consulted.
    std::string joined_text(UIContext& ctx, const std::string& separator) const;
};

struct VirtualizedSelection {
    ElementId list = 0;
    SelectionPoint anchor{-1, 0};
    SelectionPoint focus{-1, 0};
    bool active = false;

    bool collapsed() const noexcept { return anchor == focus; }
    void clear() noexcept { *this = VirtualizedSelection{}; }
    NormalizedRange normalized_range() const noexcept;
    SelectionRole role_of(int32_t index) const noexcept;
    // Keeps the ends inside the list's items, or clears the selection.
    void clamp_to_items(int32_t item_count, const std::function<int32_t(int32_t)>& item_length);
    // Item slices joined by "\n\n".
    std::string selected_text(UIContext& ctx) const;
    std::string selected_text_from_items(UIContext& ctx) const;
};

// Role of an element at its position in a scope list, for a valid range.
SelectionRole role_in_list(const std::vector<ElementId>& list, const NormalizedRange& range, ElementId id);
// The scope's elements from first to last, both included; empty when either is
// missing or first comes after last.
std::vector<ElementId> elements_between(UIContext& ctx, ElementId scope, ElementId first, ElementId last);

}  // namespace ui2
