/*
 * Checks how a state's title and description set the size of its box, how far they push down a
 * composite's header, and how the text measure is put together from a font callback. Text is
 * measured by a fake with a fixed width per character, so the expected sizes can be worked out by
 * hand from character and line counts.
 */
#include "diagram/statediag/state_box_metrics.hpp"

#include <gtest/gtest.h>

#include "diagram/statediag/state_paint.hpp"

#include <algorithm>
#include <string>

namespace diagram::statediag {
namespace {

// Lines split at LF; each character 10 wide in the title size, 6 in the
// description size; lines 12 high.
struct FixedMetrics final : layout::ITextMetrics {
    explicit FixedMetrics(float advance) : advance(advance) {}
    // The result lives in one member that the next call overwrites, so a caller must take what it
    // needs before measuring again with the same object. Empty text still counts as one line, 12
    // high, and a final line feed adds an empty line.
    const layout::MeasuredText& measure(std::string_view text, std::int32_t, float) const override {
        measured = {};
        std::size_t start = 0;
        float widest = 0.0f;
        while (true) {
            const std::size_t end = std::min(text.find('\n', start), text.size());
            measured.lines.push_back({});
            widest = std::max(widest, advance * static_cast<float>(end - start));
            if (end == text.size()) break;
            start = end + 1;
        }
        measured.width = widest;
        measured.height = 12.0f * static_cast<float>(measured.lines.size());
        return measured;
    }
    ui2::text::SizedFont font_metrics() const override { return {}; }

    float advance;
    mutable layout::MeasuredText measured;
};

struct Measures {
    FixedMetrics title{10.0f};
    FixedMetrics description{6.0f};
    // The measure points at this object's members, so the Measures object must outlive it.
    StateTextMeasure plain() const { return {&title, &description, LabelTextFormat::Plain, nullptr}; }
};

TEST(StateBoxMetrics, DescriptionSizesTheBox) {
    const Measures m;
    struct Case {
        std::string title;
        std::string description;
        glm::vec2 size;
        glm::vec2 description_size;
    };
    const std::vector<Case> cases = {
        // No description: the minimum size, however long the title.
        {"abcde", "", {80, 40}, {0, 0}},
        {std::string(50, 'x'), "", {80, 40}, {0, 0}},
        // The description (20 characters: 120 wide, one 12-high line) is widest.
        {"abcde", std::string(20, 'd'), {130, 50}, {120, 12}},
        // The title (10 characters: 100, plus 20) is widest.
        {std::string(10, 't'), "ddd", {120, 50}, {110, 12}},
        // Three lines: 36 high and 2 between lines, plus 32 above and 6 below.
        {"t", "a\nb\nc", {80, 78}, {70, 40}},
    };
    for (const Case& c : cases) {
        const StateBoxMetrics box = state_box_metrics(c.title, c.description, m.plain(), {80, 40});
        EXPECT_EQ(box.size, c.size) << c.description;
        EXPECT_EQ(box.description_size, c.description_size) << c.description;
        // With a description the title band is 28 high and the description starts 4 below it, at
        // 32; without one the title takes the whole minimum height of 40. The description's width
        // is the box width less 5 on both sides, so a 130 wide box leaves 120.
        EXPECT_EQ(box.title_height, c.description.empty() ? 40.0f : 28.0f) << c.description;
        EXPECT_EQ(box.description_origin, c.description.empty() ? glm::vec2(0) : glm::vec2(5, 32)) << c.description;
    }
}

TEST(StateBoxMetrics, CompositeHeaderGrowsOnlyForPlainFigures) {
    const Measures m;
    StateInfo state;
    EXPECT_EQ(composite_header_height(state, m.plain(), 28.0f), 28.0f);
    state.description = "a\nb";
    // Two lines are 24 high plus 2 between them, so 26; with the gaps of 4 and 6 the header grows
    // from 28 to 64. A framed state keeps 28 even with the same description.
    EXPECT_EQ(composite_header_height(state, m.plain(), 28.0f), 28.0f + 4.0f + 26.0f + 6.0f);
    state.framed = true;
    EXPECT_EQ(composite_header_height(state, m.plain(), 28.0f), 28.0f);
}

TEST(StateBoxMetrics, TextMeasureFoldsGroupedFormatsAndPicksSizes) {
    int asked_title = 0;
    int asked_description = 0;
    const FixedMetrics fixed{1.0f};
    // The reference return type matters: without it the lambda would return by value, and the
    // address check below could not hold.
    const layout::MetricsFn fn = [&](int size) -> const layout::ITextMetrics& {
        (size == kStateTitleFontSize ? asked_title : asked_description) += 1;
        return fixed;
    };
    const StateTextMeasure measure = make_state_text_measure(fn, LabelTextFormat::Plain, nullptr);
    // Both counts must be checked before the second measure is made further down, because that one
    // asks for the fonts again.
    EXPECT_EQ(asked_title, 1);
    EXPECT_EQ(asked_description, 1);
    EXPECT_EQ(measure.title_metrics, &fixed);
    EXPECT_EQ(make_state_text_measure(fn, static_cast<LabelTextFormat>(4), nullptr).format,
              fold_grouped_format_to_markdown(static_cast<LabelTextFormat>(4)));
    EXPECT_EQ(description_font_size(13), 11);
    EXPECT_EQ(description_font_size(14), 12);
    // The description font is two smaller than the given size, but zero stays zero and does not
    // turn negative.
    EXPECT_EQ(description_font_size(0), 0);
}

}  // namespace
}  // namespace diagram::statediag
