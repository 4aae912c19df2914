#include "ui2/input/masked_text.hpp"

#include <algorithm>

#include "ui2/core/traits.hpp"
#include "util/unicode.hpp"

namespace ui2 {

namespace {

// Walks characters once, answering "how many characters start below offset"
// for non-decreasing offsets.
class CharCounter {
public:
    explicit CharCounter(std::string_view text) : text_(text) {}
    std::size_t chars_before(int64_t offset) {
        const auto limit = static_cast<std::size_t>(std::clamp<int64_t>(offset, 0, static_cast<int64_t>(text_.size())));
        if (limit < byte_) {
            byte_ = 0;
            chars_ = 0;
        }
        while (byte_ < limit) {
            byte_ = std::min(text_.size(), byte_ + util::utf8_sequence_length(static_cast<unsigned char>(text_[byte_])));
            ++chars_;
        }
        return chars_;
    }

private:
    std::string_view text_;
    std::size_t byte_ = 0;
    std::size_t chars_ = 0;
};

}  // namespace

std::vector<int32_t> char_starts(std::string_view text) {
    std::vector<int32_t> starts;
    std::size_t i = 0;
    while (i < text.size()) {
        starts.push_back(static_cast<int32_t>(i));
        i = std::min(text.size(), i + util::utf8_sequence_length(static_cast<unsigned char>(text[i])));
    }
    starts.push_back(static_cast<int32_t>(text.size()));
    return starts;
}

bool is_masked(const TextInputTrait& input) noexcept { return !input.mask.empty(); }

std::string mask_text(std::string_view text, std::string_view mask) {
    CharCounter counter(text);
    const std::size_t n = counter.chars_before(static_cast<int64_t>(text.size()));
    std::string out;
    out.reserve(n * mask.size());
    for (std::size_t i = 0; i < n; ++i) out.append(mask);
    return out;
}

const std::string& display_text(TextInputTrait& input, std::string& scratch) {
    const std::string& text = input.buffer.text();
    if (!is_masked(input) || text.empty()) return text;
    scratch = mask_text(text, input.mask);
    return scratch;
}

int32_t display_offset(TextInputTrait& input, int32_t offset) {
    if (!is_masked(input)) return offset;
    CharCounter counter(input.buffer.text());
    return static_cast<int32_t>(counter.chars_before(offset) * input.mask.size());
}

std::vector<ColoredSpan> convert_spans_for_mask(const std::vector<ColoredSpan>& spans, std::string_view text,
                                                std::size_t mask_length) {
    std::vector<ColoredSpan> out;
    out.reserve(spans.size());
    CharCounter counter(text);
    for (const ColoredSpan& span : spans) {
        ColoredSpan moved = span;
        moved.start = static_cast<int32_t>(counter.chars_before(span.start) * mask_length);
        moved.end = static_cast<int32_t>(counter.chars_before(std::max(span.start, span.end)) * mask_length);
        if (moved.start < moved.end) out.push_back(moved);
    }
    return out;
}

}  // namespace ui2
