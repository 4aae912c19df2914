/*
 * Runs overlay_colored_spans on a table of base and overlay spans and compares the combined list
 * as text, so that one string covers order, bounds and colour. Overlays win wherever they meet a
 * base span, and the output vector is replaced but keeps its storage.
 */
#include "ui2/render_context/colored_span.hpp"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>

namespace {

using ui2::ColoredSpan;

const glm::vec4 kRed{1, 0, 0, 1};
const glm::vec4 kBlue{0, 0, 1, 1};
const glm::vec4 kYellow{1, 1, 0, 1};
const glm::vec4 kGreen{0, 1, 0, 1};

// "s-e:c" per span, c being the first letter of the colour.
std::string describe(const std::vector<ColoredSpan>& spans) {
    std::string out;
    for (const auto& s : spans) {
        // A colour outside the four known ones shows up as '?' and so fails the comparison.
        char c = '?';
        if (s.color == kRed) c = 'r';
        if (s.color == kBlue) c = 'b';
        if (s.color == kYellow) c = 'y';
        if (s.color == kGreen) c = 'g';
        out += std::to_string(s.start) + "-" + std::to_string(s.end) + ":" + c + " ";
    }
    return out;
}

// The name becomes part of the test's name, so it must be unique and made of letters, digits and
// underscores.
struct Case {
    const char* name;
    std::vector<ColoredSpan> base;
    std::vector<ColoredSpan> overlays;
    std::string expected;
};

class OverlayColoredSpans : public ::testing::TestWithParam<Case> {};

TEST_P(OverlayColoredSpans, Combines) {
    const Case& c = GetParam();
    std::vector<ColoredSpan> out = {{99, 100, kGreen}};  // replaced
    ui2::overlay_colored_spans(c.base.data(), c.base.size(), c.overlays.data(), c.overlays.size(), out);
    EXPECT_EQ(describe(out), c.expected);
}

// In covered_base_removed the overlay 3-9 cuts red back to 0-3, swallows blue 4-8 and still runs
// on to 9. An empty base span survives only when there are no overlays.
INSTANTIATE_TEST_SUITE_P(
    Cases, OverlayColoredSpans,
    ::testing::Values(
        Case{"inside", {{0, 10, kRed}}, {{3, 5, kYellow}}, "0-3:r 3-5:y 5-10:r "},
        Case{"edges_and_beyond", {{0, 10, kRed}}, {{0, 2, kYellow}, {8, 12, kYellow}}, "0-2:y 2-8:r 8-12:y "},
        Case{"covered_base_removed", {{0, 4, kRed}, {4, 8, kBlue}}, {{3, 9, kYellow}}, "0-3:r 3-9:y "},
        Case{"no_overlays_keeps_empty", {{0, 4, kRed}, {6, 6, kBlue}}, {}, "0-4:r 6-6:b "},
        Case{"no_base_sorts_overlays", {}, {{1, 2, kYellow}, {0, 1, kBlue}}, "0-1:b 1-2:y "},
        Case{"base_after_overlays", {{0, 2, kRed}, {20, 30, kBlue}}, {{1, 5, kYellow}}, "0-1:r 1-5:y 20-30:b "},
        Case{"empty_base_skipped", {{3, 3, kRed}, {4, 6, kBlue}}, {{0, 1, kYellow}}, "0-1:y 4-6:b "},
        Case{"overlay_spanning_bases", {{0, 3, kRed}, {5, 9, kBlue}}, {{2, 6, kYellow}}, "0-2:r 2-6:y 6-9:b "}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(OverlayColoredSpansCapacity, ReusesOutputStorage) {
    const std::vector<ColoredSpan> base = {{0, 10, kRed}};
    const std::vector<ColoredSpan> over = {{3, 5, kYellow}};
    std::vector<ColoredSpan> out;
    out.reserve(16);
    // Three results fit the reserved 16, so an unchanged address shows that the vector was
    // refilled in place.
    const ColoredSpan* storage = out.data();
    ui2::overlay_colored_spans(base.data(), base.size(), over.data(), over.size(), out);
    EXPECT_EQ(out.data(), storage);
    EXPECT_EQ(out.size(), 3u);
}

}  // namespace
