#pragma once

// Where a caret can stand in the text of a label or single-line text input,
// kept per element and rebuilt only when what shapes the text changed.

#include <cstdint>
#include <string_view>
#include <utility>
#include <unordered_map>
#include <vector>

#include <glm/vec2.hpp>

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

// End byte of a line; a line feed ending it is not part of it. The last
// line ends at the text's length.
int32_t line_end_byte(const CaretLayout& layout, std::string_view text, int32_t line);
// (start byte, end byte) of the line holding the offset, as a triple click
// selects it.
std::pair<int32_t, int32_t> compute_line_select(const CaretLayout& layout, std::string_view text, int32_t offset);

class CaretLayoutCache {
public:
    // Byte offset nearest to a point, for a layout of an element whose top
    // left corner is at origin: the line under the point (clamped to the
    // lines), then the first stop whose midpoint with the next lies right of
    // the point, else the line's last stop.
    static int32_t hit_test(const CaretLayout& layout, glm::vec2 origin, glm::vec2 point);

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
