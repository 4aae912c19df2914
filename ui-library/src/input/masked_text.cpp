/*
 * Text and byte offsets are converted between a field's stored text and its masked display. The
 * display keeps a visible prefix unchanged and then repeats the whole mask string once per
 * remaining character, so offsets agree within the prefix and drift apart after it. Every
 * conversion past the prefix comes down to counting UTF-8 characters from the prefix end. Unmasked
 * fields pass through untouched.
 */
#include "ui2/input/masked_text.hpp"

#include <algorithm>

#include "ui2/core/traits.hpp"
#include "ui2/utf8.hpp"
#include "util/unicode.hpp"

namespace ui2 {

namespace {

// Needs at to be below the text size, since it reads that byte. The result is capped at the size,
// so a sequence cut off at the end of the text cannot lead past it.
std::size_t step(std::string_view text, std::size_t at) {
    return std::min(text.size(), at + util::utf8_sequence_length(static_cast<unsigned char>(text[at])));
}

// Walks characters once from a start byte, answering "how many characters
// start in [start, offset)" for non-decreasing offsets.
class CharCounter {
public:
    CharCounter(std::string_view text, std::size_t start) : text_(text), start_(start), byte_(start) {}
    // The position is kept between calls, so rising offsets cost one pass in total, while an
    // offset behind it restarts from start_. An offset inside a character counts that character:
    // with start 0, offset 1 in a two-byte character gives 1. Offsets before start_ give 0.
    std::size_t chars_before(int64_t offset) {
        const auto limit = static_cast<std::size_t>(std::clamp<int64_t>(offset, 0, static_cast<int64_t>(text_.size())));
        if (limit < byte_) {
            byte_ = start_;
            chars_ = 0;
        }
        while (byte_ < limit) {
            byte_ = step(text_, byte_);
            ++chars_;
        }
        return chars_;
    }

private:
    std::string_view text_;
    std::size_t start_ = 0;
    std::size_t byte_ = 0;
    std::size_t chars_ = 0;
};

}  // namespace

// The text size is added as a final entry, so the result is never empty: an empty text gives 0,
// and a one-byte character followed by a two-byte one gives 0, 1, 3.
std::vector<int32_t> char_starts(std::string_view text) {
    std::vector<int32_t> starts;
    std::size_t i = 0;
    while (i < text.size()) {
        starts.push_back(static_cast<int32_t>(i));
        i = step(text, i);
    }
    starts.push_back(static_cast<int32_t>(text.size()));
    return starts;
}

bool is_masked(const TextInputTrait& input) noexcept { return !input.mask.empty(); }

int32_t mask_prefix_bytes(std::string_view text, int32_t visible_prefix) {
    return visible_prefix > 0 ? utf8_byte_offset_of_char(text, visible_prefix) : 0;
}

int32_t mask_prefix_bytes(TextInputTrait& input) {
    return mask_prefix_bytes(input.buffer.text(), input.mask_visible_prefix);
}

// For "secret" with mask "*" and two visible characters, the prefix is 2 bytes and n is 4, giving
// "se****".
std::string mask_text(std::string_view text, std::string_view mask, int32_t visible_prefix) {
    const auto prefix = static_cast<std::size_t>(mask_prefix_bytes(text, visible_prefix));
    CharCounter counter(text, prefix);
    const std::size_t n = counter.chars_before(static_cast<int64_t>(text.size()));
    std::string out;
    out.reserve(prefix + n * mask.size());
    out.append(text.substr(0, prefix));
    for (std::size_t i = 0; i < n; ++i) out.append(mask);
    return out;
}

// The result refers either to the field's buffer or to scratch, so scratch must live as long as
// the result is used, and reusing it for another masked field changes the earlier result.
const std::string& display_text(TextInputTrait& input, std::string& scratch) {
    const std::string& text = input.buffer.text();
    if (!is_masked(input) || text.empty()) return text;
    scratch = mask_text(text, input.mask, input.mask_visible_prefix);
    return scratch;
}

// With text "abcd", a one-byte prefix and a three-byte mask, offset 3 has two hidden characters
// before it and becomes 1 + 2 * 3 = 7.
int32_t display_offset(TextInputTrait& input, int32_t offset) {
    if (!is_masked(input)) return offset;
    const std::string& text = input.buffer.text();
    const int32_t prefix = mask_prefix_bytes(text, input.mask_visible_prefix);
    const int32_t at = std::clamp<int32_t>(offset, 0, static_cast<int32_t>(text.size()));
    if (at <= prefix) return at;
    CharCounter counter(text, static_cast<std::size_t>(prefix));
    return prefix + static_cast<int32_t>(counter.chars_before(at) * input.mask.size());
}

int32_t to_text_offset(TextInputTrait& input, int32_t display) {
    if (!is_masked(input)) return display;
    const std::string& text = input.buffer.text();
    const int32_t prefix = mask_prefix_bytes(text, input.mask_visible_prefix);
    if (display <= prefix) return std::clamp<int32_t>(display, 0, static_cast<int32_t>(text.size()));
    // One stored character per mask; a display offset inside a mask counts it.
    const std::size_t m = input.mask.size();
    // Rounds up to whole masks. With a one-byte prefix and a three-byte mask, display offsets 5
    // and 7 both give 2 characters.
    const std::size_t chars = (static_cast<std::size_t>(display - prefix) + m - 1) / m;
    std::size_t at = static_cast<std::size_t>(prefix);
    // Stops at the end of the text, so a display offset beyond the last mask maps to the text
    // size.
    for (std::size_t k = 0; k < chars && at < text.size(); ++k) at = step(text, at);
    return static_cast<int32_t>(at);
}

// Maps coloured spans from text offsets to display offsets. All spans share one counter, so spans
// in ascending order are converted in a single pass; others give the same result with restarts.
std::vector<ColoredSpan> convert_spans_for_mask(const std::vector<ColoredSpan>& spans, std::string_view text,
                                                std::size_t mask_length, int32_t prefix_bytes) {
    std::vector<ColoredSpan> out;
    out.reserve(spans.size());
    const int32_t prefix = std::clamp<int32_t>(prefix_bytes, 0, static_cast<int32_t>(text.size()));
    CharCounter counter(text, static_cast<std::size_t>(prefix));
    auto convert = [&](int32_t offset) {
        if (offset <= prefix) return std::max(offset, 0);
        return prefix + static_cast<int32_t>(counter.chars_before(offset) * mask_length);
    };
    for (const ColoredSpan& span : spans) {
        ColoredSpan moved = span;
        moved.start = convert(span.start);
        // A span whose end lies before its start is treated as empty, and empty spans are dropped
        // below.
        moved.end = convert(std::max(span.start, span.end));
        if (moved.start < moved.end) out.push_back(moved);
    }
    return out;
}

}  // namespace ui2
