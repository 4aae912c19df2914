/*
 * Checks the helpers that turn numbers, colours, labels, points and icon names into SVG text.
 * Tables of picked cases fix the exact output, and for numbers and colours long sweeps over the
 * float range compare the helpers with slower references in this file built on the standard
 * formatting. The append variants are checked next to the returning ones, to show that they keep
 * the text already there. Escaped labels are also put into a document and read by two independent
 * parsers.
 */
#include "app/export/svg_text.hpp"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <cstdint>
#include <cstring>
#include <string>

#include <librsvg/rsvg.h>

#include <pugixml.hpp>

#include <gtest/gtest.h>

namespace {

namespace ex = app::export_utils;

TEST(SvgNumber, WholeValuesAsIntegersOthersWithTwoDecimals) {
    struct Case {
        float value;
        const char* text;
    };
    // 0.125 is an exact tie and goes to the even digit, 0.12. 1.005f is held slightly below 1.005,
    // so it rounds to 1.00 and loses its zeros. A small negative fraction keeps its sign as "-0",
    // while negative zero itself is written "0".
    const Case cases[] = {
        {3.0f, "3"},      {2.5f, "2.5"},           {0.125f, "0.12"},     {1.0f / 3.0f, "0.33"},
        {-0.004f, "-0"},  {-0.0f, "0"},            {1e7f, "10000000"},   {9999999.0f, "9999999"},
        {1.005f, "1"},    {-2.0f, "-2"},           {0.1f, "0.1"},        {12345.678f, "12345.68"},
        {1e8f, "100000000"}, {-1.5f, "-1.5"},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(ex::svg_number(c.value), c.text) << c.value;
        std::string appended = "x=";
        ex::append_svg_number(appended, c.value);
        EXPECT_EQ(appended, std::string("x=") + c.text) << c.value;
    }
}

// Two decimals as the standard fixed-point formatting rounds them, trailing
// zeros and point removed.
std::string two_decimals(float value) {
    // Large enough for any finite float: the longest has 39 digits before the point, plus a sign,
    // the point and two decimals.
    char buffer[64];
    const auto result =
        std::to_chars(buffer, buffer + sizeof buffer, static_cast<double>(value), std::chars_format::fixed, 2);
    // Stripping zeros cannot reach the whole part, since two decimals are always written and the
    // loop stops at the point: "10.00" becomes "10", not "1".
    const char* end = result.ptr;
    while (end[-1] == '0') --end;
    if (end[-1] == '.') --end;
    return std::string(static_cast<const char*>(buffer), end);
}

TEST(SvgNumber, FractionsRoundAsFixedPointFormattingAcrossTheRange) {
    // Exact ties (x.xx5 held exactly) go to the even digit; near ties go
    // the way their exact value lies.
    const float ties[] = {0.125f, 0.375f, 0.625f, 0.875f, 2.125f, -0.125f, -1.375f, 1024.625f, 0.005f, 0.015f,
                          2.675f, 1.115f, 8191.995f, 0.995f, -0.995f, 9999999.5f, -9999999.5f, 0.004999f, 0.0051f};
    for (const float value : ties) EXPECT_EQ(ex::svg_number(value), two_decimals(value)) << value;

    std::size_t compared = 0;
    // The sign is applied outside the stepping, so the bit pattern stays that of a positive float
    // and grows with its value.
    for (const float sign : {1.0f, -1.0f}) {
        // Every 389th float from 1e-4 to 1e7: all binades, all fraction bits.
        for (float magnitude = 1e-4f; magnitude < 1e7f;) {
            const float value = sign * magnitude;
            // Whole values take the integer form and have their own loop below.
            if (std::floor(value) != value) {
                // Stops at the first mismatch, where a plain expectation could report a million of
                // them.
                ASSERT_EQ(ex::svg_number(value), two_decimals(value)) << value;
                ++compared;
            }
            // Adding to the bit pattern moves that many representable floats upwards, through each
            // power of two alike. The step is odd, so the lowest fraction bits vary too.
            std::uint32_t bits = 0;
            std::memcpy(&bits, &magnitude, sizeof bits);
            bits += 389;
            std::memcpy(&magnitude, &bits, sizeof bits);
        }
    }
    // Guards against a sweep that passes because it compared almost nothing.
    EXPECT_GT(compared, 1000000U);

    // Whole values of both signs, every 13th below 1e7.
    for (std::int32_t whole = -9999999; whole < 10000000; whole += 13) {
        // Exact, because every integer below 2^24 fits a float. Starting from integers also keeps
        // out negative zero, for which the reference gives "-0" and the helper "0".
        const auto value = static_cast<float>(whole);
        ASSERT_EQ(ex::svg_number(value), two_decimals(value)) << whole;
    }
}

TEST(SvgColor, RoundsAndClampsChannels) {
    struct Case {
        glm::vec4 color;
        const char* text;
        const char* fill;
    };
    // 0.5 * 255 = 127.5 rounds up to 128. Channels out of range are clamped, a NaN channel counts
    // as 0 and a NaN alpha as opaque. An alpha of 0.99995 is opaque enough for a plain rgb(), yet
    // the fill still writes an opacity, which rounds to 1. The rgba() form keeps two decimals,
    // 0.50, where fill-opacity drops the zero.
    const Case cases[] = {
        {{1, 0, 0, 1}, "rgb(255,0,0)", " fill=\"rgb(255,0,0)\""},
        {{1, 0, 0, 0.5f}, "rgba(255,0,0,0.50)", " fill=\"rgb(255,0,0)\" fill-opacity=\"0.5\""},
        {{1, 0, 0, 0}, "rgba(255,0,0,0.00)", " fill=\"rgb(255,0,0)\" fill-opacity=\"0\""},
        {{1, 0, 0, 0.99995f}, "rgb(255,0,0)", " fill=\"rgb(255,0,0)\" fill-opacity=\"1\""},
        {{0.5f, 0.2f, 0.0f, 1}, "rgb(128,51,0)", " fill=\"rgb(128,51,0)\""},
        {{1.7f, -0.3f, 2.0f, 1.5f}, "rgb(255,0,255)", " fill=\"rgb(255,0,255)\""},
        {{NAN, 1, 0, NAN}, "rgb(0,255,0)", " fill=\"rgb(0,255,0)\""},
        {{0, NAN, 1, 0.25f}, "rgba(0,0,255,0.25)", " fill=\"rgb(0,0,255)\" fill-opacity=\"0.25\""},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(ex::svg_color(c.color), c.text);
        std::string appended = "fill:";
        ex::append_svg_color(appended, c.color);
        EXPECT_EQ(appended, std::string("fill:") + c.text);
        EXPECT_EQ(ex::fill_attributes(c.color), c.fill);
    }
}

// The colour text as the standard rounding and formatting give it.
std::string standard_color(const glm::vec4& color) {
    const auto channel = [](float v) {
        // NaN is replaced before the clamp, which would let it through, and lround has no defined
        // result for it.
        return std::to_string(std::lround(std::clamp(std::isnan(v) ? 0.0f : v, 0.0f, 1.0f) * 255.0f));
    };
    // A NaN alpha fails this comparison and so gives the opaque form. The same test below must
    // match it, or the name and the number of values would disagree.
    std::string text = color.a < 0.9999f ? "rgba(" : "rgb(";
    text += channel(color.r) + "," + channel(color.g) + "," + channel(color.b);
    if (color.a < 0.9999f) {
        char buffer[32];
        const float a = std::clamp(color.a, 0.0f, 1.0f);
        const auto end =
            std::to_chars(buffer, buffer + sizeof buffer, static_cast<double>(a), std::chars_format::fixed, 2);
        text += ",";
        text.append(buffer, end.ptr);
    }
    return text + ")";
}

TEST(SvgColor, ChannelsAndAlphaRoundAsTheStandardFormattingAcrossTheRange) {
    // Channel halves (k + 0.5) / 255 and their neighbours, alpha ties and the
    // translucency edge.
    const float edges[] = {0.5f / 255.0f, 127.5f / 255.0f, 254.5f / 255.0f, 0.005f, 0.015f, 0.125f, 0.995f,
                           0.99989f,     0.9999f,          -0.0f,           1e-30f, 0.99999994f};
    for (const float v : edges) {
        // Takes the float just below and just above each edge, where a rounding shortcut would
        // first go wrong.
        for (const float w : {std::nextafter(v, 0.0f), v, std::nextafter(v, 1.0f)}) {
            // Green runs the other way, so each value also tests a channel near the opposite end
            // of the range.
            const glm::vec4 color{w, 1.0f - w, w, w};
            EXPECT_EQ(ex::svg_color(color), standard_color(color)) << w;
        }
    }

    // Every 389th float from the smallest normal to 1, as channel and alpha.
    std::size_t compared = 0;
    // Steps through the bit patterns as in the number sweep; at this step there are over two
    // million values up to 1.
    for (float v = 1.17549435e-38f; v <= 1.0f;) {
        const glm::vec4 color{v, 1.0f - v, v, v};
        ASSERT_EQ(ex::svg_color(color), standard_color(color)) << v;
        ++compared;
        std::uint32_t bits = 0;
        std::memcpy(&bits, &v, sizeof bits);
        bits += 389;
        std::memcpy(&v, &bits, sizeof bits);
    }
    EXPECT_GT(compared, 2000000U);
}

TEST(XmlEscape, MarkupEscapedAndUnparsableBytesReplaced) {
    struct Case {
        std::string in;
        std::string out;
    };
    // "\x0C" is cut off from "feed" because the hex escape would otherwise swallow the letters
    // that follow. The string with a NUL needs its length given, or it would end there. After a
    // broken lead byte the next character is kept, so "\xC3(" yields one replacement and the
    // bracket. Tab, line feed and carriage return are allowed in XML and pass unchanged.
    const Case cases[] = {
        {"a<b>&\"c'", "a&lt;b&gt;&amp;&quot;c&#39;"},
        {"tab\tline\ncr\r", "tab\tline\ncr\r"},
        {"form\x0C" "feed\x01", "form\xEF\xBF\xBD" "feed\xEF\xBF\xBD"},
        {std::string("nul\0x", 5), "nul\xEF\xBF\xBDx"},
        {"caf\xC3\xA9 \xF0\x9F\x98\x80", "caf\xC3\xA9 \xF0\x9F\x98\x80"},
        {"bad\xC3(", "bad\xEF\xBF\xBD("},
        {"\xED\xA0\x80", "\xEF\xBF\xBD\xEF\xBF\xBD\xEF\xBF\xBD"},  // a surrogate, byte by byte
        {"\xEF\xBF\xBE", "\xEF\xBF\xBD"},                           // U+FFFE is no XML character
        {"", ""},
    };
    for (const Case& c : cases) EXPECT_EQ(ex::xml_escape(c.in), c.out);
}

// The fault this guards against: a label with a control character or a
// broken sequence made an SVG no parser accepts.
TEST(XmlEscape, HostileLabelsStillGiveADocumentParsersAccept) {
    // Combines markup, control characters and two stray bytes, each of which must turn into a
    // replacement character of its own.
    const std::string label = "A\x0C<B> & \"C\" \xFF\xC3 \x1B[0m";
    const std::string svg = "<svg xmlns=\"http://www.w3.org/2000/svg\" viewBox=\"0 0 100 20\" width=\"100\" "
                            "height=\"20\">\n<text x=\"2\" y=\"15\" data-label=\"" +
                            ex::xml_escape(label) + "\">" + ex::xml_escape(label) + "</text>\n</svg>\n";
    pugi::xml_document doc;
    const pugi::xml_parse_result parsed = doc.load_buffer(svg.data(), svg.size());
    ASSERT_TRUE(parsed) << parsed.description();
    const std::string text = doc.child("svg").child("text").text().get();
    EXPECT_EQ(text, "A\xEF\xBF\xBD<B> & \"C\" \xEF\xBF\xBD\xEF\xBF\xBD \xEF\xBF\xBD[0m");
    // The label is used as an attribute value and as element text, because quotes matter in the
    // one and not in the other; both must read back alike.
    EXPECT_EQ(std::string(doc.child("svg").child("text").attribute("data-label").value()), text);

    GError* error = nullptr;
    // A second parser, since one may accept what another refuses. On success the handle belongs to
    // the test and is released below.
    RsvgHandle* handle =
        rsvg_handle_new_from_data(reinterpret_cast<const guint8*>(svg.data()), svg.size(), &error);
    ASSERT_NE(handle, nullptr) << (error ? error->message : "");
    g_object_unref(handle);
}

TEST(SvgPoints, JoinsPointsWithSingleSpaces) {
    const glm::vec2 triangle[] = {{0, 0}, {10, 0}, {5, 8.25f}};
    EXPECT_EQ(ex::svg_points(triangle, 3), "0,0 10,0 5,8.25");
    // A count of 0 gives an empty string, which the context relies on for a polyline without
    // points.
    EXPECT_EQ(ex::svg_points(triangle, 0), "");
    std::string appended = "points=";
    ex::append_svg_points(appended, triangle, 2);
    EXPECT_EQ(appended, "points=0,0 10,0");
}

TEST(NeedsSpacePreserve, LeadingTrailingOrDoubledSpaces) {
    struct Case {
        const char* text;
        bool preserve;
    };
    // Only spaces count: doubled tabs do not ask for preservation.
    const Case cases[] = {{"", false}, {"a b", false}, {" a", true}, {"a ", true}, {"a  b", true}, {"a\t\tb", false}};
    for (const Case& c : cases) EXPECT_EQ(ex::needs_space_preserve(c.text), c.preserve) << c.text;
}

TEST(SvgAttributes, RemoveAttributeTakesOnlyWholeNames) {
    struct Case {
        const char* in;
        const char* name;
        const char* out;
    };
    // The blank before the attribute stays, which leaves two spaces in the first case. The "width"
    // inside "stroke-width" is no match, a tab separates names as well as a space does, and a
    // value without its closing quote is left alone.
    const Case cases[] = {
        {" width=\"24\" height=\"24\" viewBox=\"0 0 24 24\"", "width", "  height=\"24\" viewBox=\"0 0 24 24\""},
        {" stroke-width=\"2\" width=\"24\"", "width", " stroke-width=\"2\" "},
        {"width=\"1\"", "width", ""},
        {" stroke-width=\"2\"", "width", " stroke-width=\"2\""},
        {" width=\"open", "width", " width=\"open"},
        {"\twidth=\"3\"x", "width", "\tx"},
    };
    for (const Case& c : cases) {
        std::string attributes = c.in;
        ex::remove_attribute(attributes, c.name);
        EXPECT_EQ(attributes, c.out) << c.in;
    }
}

TEST(SvgAttributes, UseCurrentColorReplacesLowerCaseWhiteOnly) {
    // Two whites side by side make sure that the search goes on correctly after a replacement
    // longer than what it replaced.
    std::string text = "fill=\"#ffffff\" stroke=\"#FFFFFF\" a=\"#ffffff#ffffff\"";
    ex::use_current_color(text);
    EXPECT_EQ(text, "fill=\"currentColor\" stroke=\"#FFFFFF\" a=\"currentColorcurrentColor\"");
}

TEST(IconFilePath, RefusesNamesThatCouldLeaveTheFolder) {
    EXPECT_EQ(ex::icon_file_path("/app/icons", "database-2_x"), "/app/icons/database-2_x.svg");
    // The refused names hold a dot, a slash, a backslash, a space, a percent sign or a non-ASCII
    // letter, or are empty. An empty path is the sign of refusal.
    for (const char* name : {"", "../secret", "a/b", "a.b", "..", "name ", "caf\xC3\xA9", "a\\b", "%2e%2e"}) {
        EXPECT_EQ(ex::icon_file_path("/app/icons", name), "") << name;
    }
}

}  // namespace
