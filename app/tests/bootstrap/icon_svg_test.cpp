#include <string>

#include <gtest/gtest.h>

#include "../../../ui-library/tests/support/locale_scope.hpp"
#include "app/bootstrap/icon_registry.hpp"

namespace {

namespace icons = app::icons;

std::string prepared(std::string_view svg, int px, int inset) {
    const icons::PreparedSvg result = icons::prepare_icon_svg(svg.data(), svg.size(), px, inset);
    return result.rewritten ? std::string(result.text.begin(), result.text.end()) : std::string("(unchanged)");
}

constexpr std::string_view kIcon = R"(<svg viewBox="0 0 24 24"><path stroke-width="2" d="M0 0"/></svg>)";

struct StrokeCase {
    int px, inset;
    const char* stroke;
    const char* view_box;
};
constexpr StrokeCase kStrokeCases[] = {
    {16, 0, "3", "0 0 24 24"},  // 1.33 pixels widened to 2
    {16, 1, "3.42857143", "-1.71428571 -1.71428571 27.4285714 27.4285714"},
    {32, 0, "2.25", "-0.375 -0.375 24 24"},  // 3 pixels: moved half a pixel
    {48, 0, "2", "0 0 24 24"},
};

void expect_stroke_cases() {
    for (const StrokeCase& c : kStrokeCases) {
        SCOPED_TRACE(testing::Message() << c.px << " px, inset " << c.inset);
        EXPECT_EQ(prepared(kIcon, c.px, c.inset), std::string("<svg viewBox=\"") + c.view_box +
                                                      "\"><path stroke-width=\"" + c.stroke + "\" d=\"M0 0\"/></svg>");
    }
}

TEST(IconSvgPreparation, StrokesCoverWholePixelsAndOddOnesSitOnPixelCentres) { expect_stroke_cases(); }

// The program runs in the user's locale; numbers in SVG keep their point.
TEST(IconSvgPreparation, NumbersKeepTheirPointUnderACommaLocale) {
    const ui2_test::ScopedLocale german("de_DE.utf8");
    if (!german.active()) GTEST_SKIP() << "de_DE.utf8 is not installed";
    expect_stroke_cases();
    EXPECT_EQ(icons::format_svg_number(-1.0 / 3.0), "-0.333333333");
    EXPECT_EQ(icons::format_svg_number(1e-7), "1e-07");
    EXPECT_EQ(icons::format_svg_number(123456789012.0), "1.23456789e+11");
}

TEST(IconSvgPreparation, TextTheScannerCannotUseIsLeftAlone) {
    const std::pair<const char*, std::string> cases[] = {
        {"too small", prepared(kIcon, 2, 0)},
        {"no room for the margin", prepared(kIcon, 8, 4)},
        {"no stroke width", prepared(R"(<svg viewBox="0 0 24 24"><path d="M0 0"/></svg>)", 16, 0)},
        {"a wide view box", prepared(R"(<svg viewBox="0 0 48 24"><path stroke-width="2"/></svg>)", 16, 0)},
        {"no view box", prepared(R"(<svg width="24"><path stroke-width="2"/></svg>)", 16, 0)},
        {"three numbers", prepared(R"(<svg viewBox="0 0 24"><path stroke-width="2"/></svg>)", 16, 0)},
        {"a signed width", prepared(R"(<svg viewBox="0 0 24 24"><path stroke-width="+2"/></svg>)", 16, 0)},
        {"a width with a unit", prepared(R"(<svg viewBox="0 0 24 24"><path stroke-width="2px"/></svg>)", 16, 0)},
        {"a zero width", prepared(R"(<svg viewBox="0 0 24 24"><path stroke-width="0"/></svg>)", 16, 0)},
        {"a width in a style", prepared(R"(<svg viewBox="0 0 24 24"><path style="stroke-width:2"/></svg>)", 16, 0)},
        {"an unstroked element",
         prepared(R"(<svg viewBox="0 0 24 24"><path stroke="none" stroke-width="2"/></svg>)", 16, 0)},
        {"a width beyond single precision",
         prepared(R"(<svg viewBox="0 0 24 24"><path stroke-width="1e39"/></svg>)", 16, 0)},
        {"a view box too small for a scale",
         prepared(R"(<svg viewBox="0 0 1e-50 1e-50"><path stroke-width="2"/></svg>)", 16, 0)},
        {"a width only inside the view box's value",
         prepared(R"(<svg viewBox='0 0 24 24 stroke-width="2"'/>)", 16, 0)},
    };
    for (const auto& [what, text] : cases) EXPECT_EQ(text, "(unchanged)") << what;

    // Only the element that says it draws no stroke keeps its width.
    EXPECT_EQ(prepared(R"(<svg viewBox="0,0,24,24"><a stroke='none' stroke-width="1"/><b stroke-width="1"/></svg>)", 16,
                       0),
              R"(<svg viewBox="0 0 24 24"><a stroke='none' stroke-width="1"/><b stroke-width="3"/></svg>)");
    // Words inside the view box's value are no attributes of their own.
    EXPECT_EQ(prepared(R"(<svg viewBox='0 0 24 24 stroke-width="9"'><b stroke-width="1"/></svg>)", 16, 0),
              R"(<svg viewBox='0 0 24 24'><b stroke-width="3"/></svg>)");
    // A huge width keeps its size in pixels; its parity still moves the drawing.
    EXPECT_EQ(prepared(R"(<svg viewBox="0 0 24 24"><b stroke-width="3e20"/></svg>)", 16, 0),
              R"(<svg viewBox="0 0 24 24"><b stroke-width="3.00000006e+20"/></svg>)");
}

TEST(IconSvgPreparation, AttributeValuesAreFoundOnlyForWholeNames) {
    const auto value = [](std::string_view text, std::string_view name) -> std::string {
        const std::size_t at = text.find(name);
        const auto span = icons::find_svg_attribute_value(text.data(), text.size(), at, name.size());
        return span ? std::string(text.substr(span->first, span->second - span->first)) : "(none)";
    };
    EXPECT_EQ(value(R"(<p w = '3'/>)", "w"), "3");
    EXPECT_EQ(value("<p\tw=\"a b\"/>", "w"), "a b");
    EXPECT_EQ(value(R"(<p xw="3"/>)", "w"), "(none)");
    EXPECT_EQ(value(R"(<p w:"3"/>)", "w"), "(none)");
    EXPECT_EQ(value(R"(<p w="3)", "w"), "(none)");
    EXPECT_EQ(value(R"(<p w=")", "w"), "(none)");
    EXPECT_EQ(value(R"(<p w=3/>)", "w"), "(none)");

    EXPECT_EQ(icons::format_svg_number(1.0 / 3.0), "0.333333333");
    EXPECT_FLOAT_EQ(icons::icon_stroke_pixels(0.5f, 2.0f), 2.0f);
    EXPECT_FLOAT_EQ(icons::icon_stroke_pixels(1.25f, 2.0f), 3.0f);  // halves away from zero
    EXPECT_FLOAT_EQ(icons::icon_stroke_pixels(2.0f, 3.0f), 6.0f);
}

}  // namespace
