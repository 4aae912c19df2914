/*
 * Caches caret geometry per element and answers pointer and line-selection queries from it.
 * layout_for hashes the inputs of the layout, returns the stored entry on a match, and otherwise
 * measures the text again and overwrites the entry. Positions are stored relative to the element,
 * so hit_test needs the element's origin from its caller. For masked inputs, stops are measured on
 * the shown masks and then mapped back to stored bytes. prune drops entries whose elements have
 * left the context.
 */
#include "ui2/input/caret_layout_cache.hpp"

#include <algorithm>
#include <cmath>
#include <functional>
#include <optional>
#include <string>

#include "ui2/core/context.hpp"
#include "ui2/core/log.hpp"
#include "ui2/elements/label_text_layout.hpp"
#include "ui2/elements/text_placement.hpp"
#include "ui2/input/masked_text.hpp"
#include "ui2/popup/theme.hpp"
#include "ui2/text/text_measure.hpp"

namespace ui2 {

namespace {

// Element::once_warnings mark of the caret font warning.
constexpr uint16_t kCaretFontWarned = 0x4000;

uint64_t combine(uint64_t h, uint64_t v) noexcept {
    return h ^ (v + 0x9e3779b97f4a7c15ull + (h << 6) + (h >> 2));
}
uint64_t combine_signed(uint64_t h, int64_t v) noexcept { return combine(h, static_cast<uint64_t>(v)); }
// Rounds to whole steps, so the caller's factor sets the precision: times 100, widths 12.341 and
// 12.344 both become 1234 and share a key. The clamp keeps large values within the range of the
// integer cast.
uint64_t combine_scaled(uint64_t h, double v) noexcept {
    return combine_signed(h, static_cast<int64_t>(std::round(std::clamp(v, -1e15, 1e15))));
}

}  // namespace

// Copies the measured stops and guarantees at least one stop and one line start, so empty text
// still has a caret place at offset 0.
LineStartIndex line_start_index_of(const text::CaretStops& stops) {
    LineStartIndex index;
    index.stops.reserve(stops.stops.size());
    for (const text::CaretStop& stop : stops.stops) index.stops.push_back({stop.offset, stop.x, stop.line});
    index.line_start_indices.assign(stops.line_first_stop.begin(), stops.line_first_stop.end());
    if (index.stops.empty()) index.stops.push_back({0, 0.0f, 0});
    if (index.line_start_indices.empty()) index.line_start_indices.push_back(0);
    return index;
}

// Returns a reference to the stored entry: the next rebuild for the same element overwrites it,
// and prune may remove it. Multiline inputs are rejected by the assertion.
const CaretLayout& CaretLayoutCache::layout_for(UIContext& ctx, Element& element, IUITextMeasure& measure) {
    static const LabelTrait default_label{};
    const LabelTrait* found = ctx.try_trait<LabelTrait>(element.id);
    const LabelTrait& label = found != nullptr ? *found : default_label;
    TextInputTrait* input = ctx.try_trait<TextInputTrait>(element.id);
    if (input != nullptr && input->multiline) {
        log::assert_fail(
            "CaretLayoutCache: multiline TextInput must use MultilineTextModel (text/multiline_model_store), not the "
            "whole-text caret cache");
    }

    const UITheme* theme = find_context_theme(ctx);
    // Kept in a named local because resolve_font_face works with its address; only the font handle
    // is used after that.
    const FontFamilyHandles theme_family = theme != nullptr ? style_family(theme->ui_font) : FontFamilyHandles{};
    const std::optional<FontFaceChoice> face =
        resolve_font_face(label.style, theme != nullptr ? &theme_family : nullptr);
    const FontHandle font = face && face->handle.valid() ? face->handle : FontHandle{};

    // A masked input is keyed and laid out by what it shows; the stored text
    // enters only as character byte lengths, which caret offsets need.
    std::string scratch;
    const std::string_view shown = input != nullptr ? std::string_view(display_text(*input, scratch))
                                                    : std::string_view(label.text);
    const bool masked = input != nullptr && is_masked(*input) && !shown.empty();
    // The mark is a bit on the element, so the warning is written once per element rather than on
    // each call.
    if (!font.valid() && !shown.empty() && (element.once_warnings & kCaretFontWarned) == 0) {
        element.once_warnings = static_cast<uint16_t>(element.once_warnings | kCaretFontWarned);
        log::write_line(log::Level::Warn,
                        "caret: elem='{}' has text but no resolvable font (neither TextStyle::family nor "
                        "UITheme::fonts) — caret geometry degenerate",
                        element.name);
    }

    std::vector<int32_t> starts;
    int32_t prefix = 0;
    uint64_t h = std::hash<std::string_view>{}(shown);
    if (masked) {
        starts = char_starts(input->buffer.text());
        // The shown masks do not reveal stored byte lengths. A stored "ab" and a two-byte
        // character followed by "b" look alike, but the second character starts at byte 1 in one
        // and 2 in the other, so the lengths join the key.
        for (std::size_t i = 1; i < starts.size(); ++i) h = combine_signed(h, starts[i] - starts[i - 1]);
        prefix = mask_prefix_bytes(*input);
        h = combine_signed(h, prefix);
    }
    // The generation fills the upper 32 bits, so a reused font index with a new generation gives
    // another key.
    h = combine(h, static_cast<uint64_t>(font.index) | static_cast<uint64_t>(font.generation) << 32);
    h = combine_signed(h, label.style.size);
    h = combine_scaled(h, 100.0 * label.max_width);
    h = combine_scaled(h, 1000.0 * label.text_scale);
    // Size enters the key but position does not; moving an element therefore keeps its entry,
    // which works because offsets are stored relative to it.
    h = combine_scaled(h, element.computed_size.x);
    h = combine_scaled(h, element.computed_size.y);
    h = combine(h, static_cast<unsigned>(label.h_align));
    h = combine(h, static_cast<unsigned>(label.v_align));
    h = combine_scaled(h, 100.0 * label.line_spacing);
    h = combine(h, label.shrink_to_fit);
    h = combine_signed(h, label.min_fit_size);
    h = combine(h, label.single_line);
    h = combine_signed(h, detail::effective_max_lines(label));
    if (input != nullptr) {
        h = combine(h, input->wrap ? 1u : 0u);
        h = combine(h, masked ? 1u : 0u);
    }

    const auto it = entries_.find(element.id);
    if (it != entries_.end() && it->second.key_hash == h) return it->second;

    CaretLayout layout;
    layout.key_hash = h;
    // Padding is ordered left, top, right, bottom. The sizes stop at 0 when the padding exceeds
    // the element.
    const Rect content{element.computed_position.x + element.padding.x, element.computed_position.y + element.padding.y,
                       std::max(0.0f, element.computed_size.x - element.padding.x - element.padding.z),
                       std::max(0.0f, element.computed_size.y - element.padding.y - element.padding.w)};
    const TextBlockLayout block = detail::layout_label(content, label, element.width.mode, shown, measure, font);
    text::CaretStops stops;
    // Without a font the stops stay empty, and line_start_index_of supplies the single placeholder
    // stop.
    if (font.valid()) {
        const detail::TextRequest request = detail::make_text_request(
            label, shown, font, element.width.mode, detail::usable_width(content.width), &measure);
        stops = measure.layout(request.font, shown, text::TextWrap{request.wrap_width});
    }
    layout.index = line_start_index_of(stops);
    layout.end_byte = static_cast<int32_t>(shown.size());

    const int limit = detail::effective_max_lines(label);
    std::vector<int32_t>& line_starts = layout.index.line_start_indices;
    // Drops stops on lines beyond the limit. Line starts are indices into the stops: with {0, 4,
    // 9} and a limit of 2, the cut is 9, leaving nine stops and the starts {0, 4}. The end byte
    // then moves to the last stop kept.
    if (limit > 0 && static_cast<std::size_t>(limit) < line_starts.size()) {
        const auto cut = static_cast<std::size_t>(line_starts[static_cast<std::size_t>(limit)]);
        line_starts.resize(static_cast<std::size_t>(limit));
        if (cut <= layout.index.stops.size()) layout.index.stops.resize(cut);
        if (layout.index.stops.empty()) {
            layout.index.stops.push_back({0, 0.0f, 0});
            layout.end_byte = 0;
        } else {
            layout.end_byte = layout.index.stops.back().offset;
        }
    }
    if (masked) {
        // Stops past the clear prefix sit on masks; move them to the stored
        // characters. The prefix keeps its bytes.
        const std::size_t m = input->mask.size();
        // Counts the stored characters that start before the prefix ends, which is how many the
        // clear prefix covers.
        const auto prefix_chars = static_cast<std::size_t>(
            std::lower_bound(starts.begin(), starts.end(), prefix) - starts.begin());
        const auto to_stored = [&](int32_t shown_byte) {
            if (shown_byte <= prefix) return shown_byte;
            // Rounds up to a whole mask. With a 3-byte mask and no prefix, shown byte 3 is
            // character 1 and byte 4 is character 2; the index is then capped at the last known
            // start.
            const std::size_t ch = prefix_chars + (static_cast<std::size_t>(shown_byte - prefix) + m - 1) / m;
            return starts[std::min(ch, starts.size() - 1)];
        };
        for (LineStartIndex::CaretStop& stop : layout.index.stops) stop.offset = to_stored(stop.offset);
        layout.end_byte = to_stored(layout.end_byte);
    }

    layout.metrics = block.metrics;
    // Made relative to the element, as are the line positions below, so that the entry survives a
    // move.
    layout.top_offset = block.top - element.computed_position.y;
    layout.line_pitch = block.line_advance;
    // At least one line is kept, so an empty text still has an x position for the caret.
    const std::size_t lines = std::max<std::size_t>(1, static_cast<std::size_t>(std::max(block.line_count, 1)));
    layout.line_x.reserve(lines);
    for (std::size_t i = 0; i < lines; ++i) {
        layout.line_x.push_back(block.line_x(static_cast<int>(i)) - element.computed_position.x);
    }
    layout.line_widths = block.line_widths;
    ++rebuilds_;
    // Stored after the layout is complete; the entry's former content for this element is
    // replaced.
    CaretLayout& stored = entries_[element.id];
    stored = std::move(layout);
    return stored;
}

int32_t line_end_byte(const CaretLayout& layout, std::string_view text, int32_t line) {
    const std::vector<int32_t>& starts = layout.index.line_start_indices;
    if (starts.empty()) {
        log::assert_fail("line_end_byte: line_start_indices must not be empty");
    }
    const auto length = static_cast<int32_t>(text.size());
    if (line < 0 || static_cast<std::size_t>(line) + 1 >= starts.size()) return length;
    const auto next = static_cast<std::size_t>(starts[static_cast<std::size_t>(line) + 1]);
    if (next >= layout.index.stops.size()) return length;
    const int32_t e = layout.index.stops[next].offset;
    if (e > 0 && e - 1 < length && text[static_cast<std::size_t>(e - 1)] == '\n') return e - 1;
    return std::min(e, length);
}

// Returns the byte range of the line holding the offset, without its newline. For "ab\ncd" and
// offset 4 this is {3, 5}.
std::pair<int32_t, int32_t> compute_line_select(const CaretLayout& layout, std::string_view text, int32_t offset) {
    const std::vector<int32_t>& starts = layout.index.line_start_indices;
    if (starts.empty()) {
        log::assert_fail("compute_line_select: line_start_indices must not be empty");
    }
    const int32_t line = starts.size() <= 1 ? 0 : std::max(layout.index.line_of_offset(offset), 0);
    const auto first = static_cast<std::size_t>(starts[static_cast<std::size_t>(line)]);
    const int32_t start = first < layout.index.stops.size() ? layout.index.stops[first].offset : 0;
    return {start, line_end_byte(layout, text, line)};
}

int32_t CaretLayoutCache::hit_test(const CaretLayout& layout, glm::vec2 origin, glm::vec2 point) {
    const auto& stops = layout.index.stops;
    const auto& starts = layout.index.line_start_indices;
    if (stops.empty() || starts.empty()) return 0;
    // The lower bound of 1 prevents a division by zero for a layout without a line height.
    const float pitch = std::max(layout.line_pitch, 1.0f);
    const auto lines = static_cast<int32_t>(starts.size());
    const auto line = std::clamp(static_cast<int32_t>(std::floor((point.y - origin.y - layout.top_offset) / pitch)), 0,
                                 lines - 1);
    const auto from = static_cast<std::size_t>(starts[static_cast<std::size_t>(line)]);
    const std::size_t to = line + 1 < lines ? static_cast<std::size_t>(starts[static_cast<std::size_t>(line) + 1])
                                            : stops.size();
    const float line_x = static_cast<std::size_t>(line) < layout.line_x.size()
                             ? layout.line_x[static_cast<std::size_t>(line)]
                             : 0.0f;
    const float x = point.x - origin.x - line_x;
    if (from >= stops.size()) return stops.back().offset;
    // Keeps the search on this line and leaves it at least one stop, even if the next line starts
    // at the same index.
    const std::size_t last = std::min(std::max(to, from + 1), stops.size()) - 1;
    for (std::size_t k = from; k < last; ++k) {
        // The boundary is halfway between neighbouring stops. With stops at 0, 10 and 20, x = 4
        // picks the first and x = 5 the second; past the last midpoint the loop ends and the
        // line's last stop is used.
        if ((stops[k].x + stops[k + 1].x) * 0.5f > x) return stops[k].offset;
    }
    return stops[last].offset;
}

// layout_for adds entries but does not remove any, so this is what stops layouts of deleted
// elements from piling up.
void CaretLayoutCache::prune(const UIContext& ctx) {
    std::erase_if(entries_, [&ctx](const auto& entry) { return !ctx.contains(entry.first); });
}

}  // namespace ui2
