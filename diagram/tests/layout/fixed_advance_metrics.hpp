/*
 * Gives layout code text metrics whose widths can be worked out by hand. FixedAdvanceFonts is
 * handed over through fn(), makes one FixedAdvanceMetrics for each size asked for and shares one
 * counter among them, so its measures() is the total while measures_at() covers one size. The
 * function from fn() and the metrics point back into the FixedAdvanceFonts object, so it must
 * outlive them and stay in place.
 */
#pragma once

// Text metrics for layout tests: every code point is half the font size
// wide, every line 1.25 times the font size high; words wrap at spaces and
// a cut last line is marked with an ellipsis. Counts its measures.

#include <map>
#include <string_view>

#include "diagram/layout/text_metrics.hpp"

namespace diagram::layout::fakes {

class FixedAdvanceMetrics final : public ITextMetrics {
public:
    FixedAdvanceMetrics(int size, std::uint32_t font_id, int* counter)
        : size_(size), font_id_(font_id), counter_(counter) {}

    static float advance_of(int size) { return 0.5f * static_cast<float>(size); }
    static float line_of(int size) { return 1.25f * static_cast<float>(size); }

    // The result is held in last_ and overwritten by the next call on the same object, so a caller
    // must copy what it wants to keep. A max_lines or max_width of 0 or less means no limit.
    const MeasuredText& measure(std::string_view text, std::int32_t max_lines, float max_width) const override {
        if (counter_) ++*counter_;
        ++measures_;
        last_ = {};
        last_.font_size = size_;
        last_.line_box.line_height = line_of(size_);
        last_.line_box.line_advance = line_of(size_);
        last_.line_box.ascent = 0.8f * static_cast<float>(size_);
        const float advance = advance_of(size_);
        const auto width_of = [&](std::size_t from, std::size_t to) {
            float w = 0.0f;
            for (std::size_t i = from; i < to; ++i) {
                // UTF-8 continuation bytes are skipped, so a two-byte character counts once.
                if ((static_cast<unsigned char>(text[i]) & 0xC0) != 0x80) w += advance;
            }
            return w;
        };
        const auto push = [&](std::size_t from, std::size_t to) {
            ui2::text::MeasuredLine line;
            line.start = static_cast<std::int32_t>(from);
            line.length = static_cast<std::int32_t>(to - from);
            line.width = width_of(from, to);
            last_.lines.push_back(line);
        };
        std::size_t start = 0;
        // The <= lets empty text, or the end after a final newline, still give one empty line.
        while (start <= text.size()) {
            const std::size_t end = std::min(text.find('\n', start), text.size());
            // Greedy words of [start, end).
            std::size_t line_start = start;
            std::size_t line_end = start;  // end of the last word that fits
            std::size_t i = start;
            while (i <= end) {
                const std::size_t space = std::min(text.find(' ', i), end);
                // A word too wide by itself stays whole, as a break needs some text before it on
                // the line. At size 12 and a limit of 30, "ab cd ef" breaks after "ab cd": 5 * 6 =
                // 30 fits, 8 * 6 = 48 does not.
                if (max_width > 0.0f && line_end > line_start && width_of(line_start, space) > max_width) {
                    push(line_start, line_end);
                    line_start = i;
                }
                line_end = space;
                i = space + 1;
            }
            push(line_start, line_end);
            start = end + 1;
        }
        // The ellipsis is added after wrapping, so a cut line can end up wider than max_width.
        if (max_lines > 0 && static_cast<std::int32_t>(last_.lines.size()) > max_lines) {
            last_.lines.resize(static_cast<std::size_t>(max_lines));
            last_.lines.back().ellipsized = true;
            last_.lines.back().width += advance;
        }
        for (const auto& line : last_.lines) last_.width = std::max(last_.width, line.width);
        const auto n = static_cast<float>(last_.lines.size());
        last_.height = line_of(size_) + (n - 1.0f) * line_of(size_);
        return last_;
    }

    ui2::text::SizedFont font_metrics() const override {
        ui2::text::SizedFont font;
        font.font.index = font_id_;
        font.font.generation = 1;
        font.size_px = size_;
        font.quantised_px = size_;
        return font;
    }

    int measures() const noexcept { return measures_; }

private:
    int size_;
    std::uint32_t font_id_;
    int* counter_;
    mutable int measures_ = 0;
    mutable MeasuredText last_;
};

// One metrics object per size, made on first use.
class FixedAdvanceFonts {
public:
    explicit FixedAdvanceFonts(std::uint32_t font_id = 7) : font_id_(font_id) {}

    const FixedAdvanceMetrics& at(int size) {
        auto it = by_size_.find(size);
        // Map nodes do not move, so references handed out earlier stay valid as more sizes are
        // added.
        if (it == by_size_.end()) it = by_size_.emplace(size, FixedAdvanceMetrics(size, font_id_, &measures_)).first;
        return it->second;
    }
    MetricsFn fn() {
        return [this](int size) -> const ITextMetrics& { return at(size); };
    }
    int measures() const noexcept { return measures_; }
    // Looks up without creating, so asking about an unused size adds no entry.
    int measures_at(int size) const {
        const auto it = by_size_.find(size);
        return it == by_size_.end() ? 0 : it->second.measures();
    }

private:
    std::uint32_t font_id_;
    int measures_ = 0;
    std::map<int, FixedAdvanceMetrics> by_size_;
};

}  // namespace diagram::layout::fakes
