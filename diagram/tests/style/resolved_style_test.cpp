/*
 * Checks how a list of name and value declarations becomes a ResolvedStyle whose members stay
 * unset until a readable value arrives. Declarations apply in order, and a name or value that
 * can't be read changes nothing, so many cases compare the result with an empty style. The last
 * test lays one resolved style over another.
 */
#include "diagram/style/resolved_style.hpp"

#include <gtest/gtest.h>

namespace diagram {
namespace {

const glm::vec4 kRed{1, 0, 0, 1};
const glm::vec4 kClear{0, 0, 0, 0};

ResolvedStyle resolve(StyleDeclarations d) { return ResolvedStyle(d); }

TEST(ResolvedStyle, EmptyListSetsNothing) {
    const ResolvedStyle r = resolve({});
    EXPECT_EQ(r, ResolvedStyle{});
    EXPECT_FALSE(r.font.is_set());
}

TEST(ResolvedStyle, Colours) {
    // The later "bogus" does not undo the red that the earlier declaration set.
    EXPECT_EQ(resolve({{"fill", "#F00"}, {"fill", "bogus"}}).fill, kRed);
    EXPECT_EQ(resolve({{"stroke", "TRANSPARENT"}}).stroke, kClear);
    EXPECT_EQ(resolve({{"stroke", "none"}}).stroke, kClear);
    EXPECT_EQ(resolve({{"color", " red "}}).color, kRed);
    // Property names match by exact case, unlike colour keywords such as TRANSPARENT above.
    EXPECT_EQ(resolve({{"Fill", "red"}}), ResolvedStyle{});
    EXPECT_EQ(resolve({{"background", "red"}}), ResolvedStyle{});
    EXPECT_EQ(resolve({{"fill", "f00"}}).fill, std::nullopt);  // CSS mode wants the "#"
    EXPECT_EQ(resolve({{"fill", "rgb(255, 0, 0)"}}).fill, kRed);
}

TEST(ResolvedStyle, Opacities) {
    EXPECT_EQ(resolve({{"opacity", "50%"}}).opacity, 0.5f);
    // Numbers outside 0 to 1 are clamped, not rejected: 7 becomes 1 and -2 becomes 0.
    EXPECT_EQ(resolve({{"opacity", "7"}}).opacity, 1.0f);
    EXPECT_EQ(resolve({{"opacity", "-2"}}).opacity, 0.0f);
    EXPECT_EQ(resolve({{"fill-opacity", "0.3"}}).fill_opacity, 0.3f);
    EXPECT_EQ(resolve({{"stroke-opacity", "0.4"}}).stroke_opacity, 0.4f);
    // An unreadable opacity is not tried as a colour.
    EXPECT_EQ(resolve({{"opacity", "red"}}), ResolvedStyle{});
}

TEST(ResolvedStyle, StrokeWidths) {
    // Blanks around the value are trimmed, but the unit must be lower case and touch the number.
    // An empty optional means the member stays unset.
    const std::pair<const char*, std::optional<float>> cases[] = {
        {"2px", 2.0f}, {" 3.5 ", 3.5f}, {"0", 0.0f}, {"2 px", {}}, {"2PX", {}},
        {"+2", {}},    {"-1", {}},      {"inf", {}}, {"nan", {}},  {"", {}},
    };
    for (const auto& [value, expected] : cases) {
        EXPECT_EQ(resolve({{"stroke-width", value}}).stroke_width, expected) << value;
        // The bare parser returns 0 for unreadable text, so here "0" and "-1" look alike; only the
        // optional member tells them apart.
        EXPECT_EQ(parse_stroke_width(value), expected.value_or(0.0f)) << value;
    }
}

TEST(ResolvedStyle, DashesAndFont) {
    // "none" sets an empty list, which differs from unset: it can replace an earlier pattern.
    EXPECT_EQ(resolve({{"stroke-dasharray", "none"}}).stroke_dasharray, std::vector<float>{});
    EXPECT_EQ(resolve({{"stroke-dasharray", "none"}, {"stroke-dasharray", "5 5"}}).stroke_dasharray,
              (std::vector<float>{5, 5}));
    EXPECT_EQ(resolve({{"stroke-dasharray", "5,"}}).stroke_dasharray, std::nullopt);

    EXPECT_EQ(resolve({{"font-weight", "600"}}).font.weight, ui2::text::FontWeight::SemiBold);
    const ResolvedStyle f = resolve({{"font-weight", "700"}, {"font-style", "italic"}});
    EXPECT_EQ(f.font.weight, ui2::text::FontWeight::Bold);
    EXPECT_EQ(f.font.style, ui2::text::FontSlant::Italic);
    EXPECT_FALSE(f.font.size);
    EXPECT_FALSE(f.font.family);
    const ResolvedStyle g = resolve({{"font-size", "14px"}, {"font-family", "monospace"}});
    EXPECT_EQ(g.font.size, 14);
    EXPECT_EQ(g.font.family, ui2::text::FontRole::monospace);
}

TEST(ResolvedStyle, OverlayKeepsUnsetMembers) {
    ResolvedStyle base = resolve({{"fill", "red"}, {"font-size", "20px"}, {"stroke-dasharray", "4 2"}});
    // The overlay merges the font member by member, so the weight is added and size 20 stays. The
    // empty dash list counts as set and therefore replaces 4 2.
    base.overlay(resolve({{"font-weight", "bold"}, {"stroke-dasharray", "none"}}));
    EXPECT_EQ(base.fill, kRed);
    EXPECT_EQ(base.font.size, 20);
    EXPECT_EQ(base.font.weight, ui2::text::FontWeight::Bold);
    EXPECT_EQ(base.stroke_dasharray, std::vector<float>{});
}

}  // namespace
}  // namespace diagram
