#pragma once

// Where a caret can stand in the text of a label or single-line text input,
// kept per element and rebuilt only when what shapes the text changed.

#include <cstdint>
#include <unordered_map>
#include <vector>

#include "ui2/core/element.hpp"
#include "ui2/render_context/line_start_index.hpp"
#include "ui2/text/caret_stops.hpp"
#include "ui2/text/font_manager.hpp"

namespace ui2 {

class UIContext;
class IUITextMeasure;

// The caret stops and line starts of measured text as a line-start index;
// never without a stop and a line.
LineStartIndex line_start_index_of(const text::CaretStops& stops);

struct CaretLayout {
    LineStartIndex index;        // offsets into the stored text
    int32_t end_byte = 0;
    text::FontMetrics metrics{};  // of the resolved font; zero when none resolved
    uint64_t key_hash = 0;
    float top_offset = 0.0f;      // first line's top below the element's top edge
    float line_pitch = 0.0f;
    std::vector<float> line_x;    // line origins from the element's left edge
    std::vector<float> line_widths;
};

class CaretLayoutCache {
public:
    // The element's entry, rebuilt when its key changed. Multiline text
    // inputs have no entry here (an assertion).
    const CaretLayout& layout_for(UIContext& ctx, Element& element, IUITextMeasure& measure);
    void invalidate(ElementId id) { entries_.erase(id); }
    // Drops the entries of elements that no longer exist.
    void prune(const UIContext& ctx);
    std::size_t size() const noexcept { return entries_.size(); }
    uint64_t rebuild_count() const noexcept { return rebuilds_; }

private:
    std::unordered_map<ElementId, CaretLayout> entries_;
    uint64_t rebuilds_ = 0;
};

}  // namespace ui2
