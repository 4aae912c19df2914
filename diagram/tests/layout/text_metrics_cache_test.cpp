/*
 * Checks what the layout cache of RealTextMetrics does when it is full and when the object is
 * copied. The tests watch two numbers: layout_count, which rises when text is really laid out, and
 * cached_layouts, the entries held now. Counts are compared with a value read just before, so
 * earlier measuring does not matter.
 */
#include "diagram/layout/text_metrics.hpp"

#include <gtest/gtest.h>

#include <memory>
#include <optional>
#include <string>

namespace {

using namespace diagram::layout;

RealTextMetrics fresh_metrics() {
    // The new object shares the thread's measurer and font but starts with an empty cache, which
    // the exact entry counts below rely on.
    const RealTextMetrics& base = cached_thread_metrics(ui2::text::FontRole::ui, {}, 13);
    return RealTextMetrics(base.measurer(), base.font_key(), base.font_metrics());
}

void fill_to_bound(RealTextMetrics& m) {
    // Each new text adds one entry. The loop has to stop right at the bound, since one more miss
    // would empty the cache again.
    for (int i = 0; m.cached_layouts() < RealTextMetrics::kMaxLayouts; ++i) {
        std::string text = "t";
        text += std::to_string(i);
        m.measure(text, 0, 0.0f);
    }
}

struct ClearingCase {
    const char* name;
    // 0 means no limit on the number of lines.
    std::int32_t max_lines;
};

class MetricsCacheClearing : public ::testing::TestWithParam<ClearingCase> {};

// A miss at a full cache empties it, even when the text itself was known,
// and the fresh entry then serves on its own.
TEST_P(MetricsCacheClearing, MissAtTheBoundStartsOver) {
    RealTextMetrics m = fresh_metrics();
    // The text's unwrapped layout is among the full cache's entries.
    const float full = text_width(m, "alpha beta gamma");
    fill_to_bound(m);
    const std::uint64_t before = m.layout_count();
    const float narrow = full / 2.0f;
    // Measured on a separate object so that m's cache stays full, and held by value because that
    // object is gone after this statement. Half the full width makes the unwrapped layout too wide
    // to be reused.
    const MeasuredText expected = fresh_metrics().measure("alpha beta gamma", GetParam().max_lines, narrow);

    const MeasuredText& first = m.measure("alpha beta gamma", GetParam().max_lines, narrow);
    EXPECT_EQ(m.layout_count(), before + 1);
    EXPECT_EQ(m.cached_layouts(), 1u);
    EXPECT_EQ(first.width, expected.width);
    ASSERT_EQ(first.lines.size(), expected.lines.size());
    for (std::size_t i = 0; i < expected.lines.size(); ++i) {
        EXPECT_EQ(first.lines[i].start, expected.lines[i].start);
        EXPECT_EQ(first.lines[i].length, expected.lines[i].length);
        EXPECT_EQ(first.lines[i].width, expected.lines[i].width);
    }

    m.measure("alpha beta gamma", GetParam().max_lines, narrow);
    EXPECT_EQ(m.layout_count(), before + 1);
    // The unwrapped layout went with the clearing.
    m.measure("alpha beta gamma", 0, 0.0f);
    EXPECT_EQ(m.layout_count(), before + 2);
    EXPECT_EQ(m.cached_layouts(), 2u);
}

INSTANTIATE_TEST_SUITE_P(Limits, MetricsCacheClearing,
                         ::testing::Values(ClearingCase{"Unlimited", 0}, ClearingCase{"TwoLines", 2}),
                         [](const auto& info) { return std::string(info.param.name); });

// A copy keeps the cached layouts and their recorded widths, and stays
// usable after the original is gone.
TEST(MetricsCacheCopy, CopiesServeWiderLayoutsOnTheirOwn) {
    // A long string keeps its characters on the heap, so a copied cache that still pointed into
    // the original's text would show up after the reset.
    const std::string text = "a text long enough to leave the short string buffer";
    for (bool assign : {false, true}) {
        auto original = std::make_unique<RealTextMetrics>(fresh_metrics());
        const float full = original->measure(text, 0, 1000.0f).width;
        original->measure("other", 0, 0.0f);
        std::optional<RealTextMetrics> copy;
        if (assign) {
            copy.emplace(fresh_metrics());
            *copy = *original;
        } else {
            copy.emplace(*original);
        }
        original.reset();
        const std::uint64_t before = copy->layout_count();
        // The copied layout was made for width 1000 and needs only full, so it also serves full +
        // 1. A third of the width does not fit and adds a third entry to the two copied ones.
        EXPECT_EQ(copy->measure(text, 0, full + 1.0f).width, full) << assign;
        EXPECT_EQ(copy->layout_count(), before) << assign;
        copy->measure(text, 0, full / 3.0f);
        EXPECT_EQ(copy->layout_count(), before + 1) << assign;
        EXPECT_EQ(copy->cached_layouts(), 3u) << assign;
    }
}

}  // namespace
