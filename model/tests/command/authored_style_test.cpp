/*
 * Pins down how normalize_style_value treats authored style text: which values it accepts and the
 * form it returns, which it refuses and with what message. Table rows pair a property and value
 * with a flag telling whether the target is an edge, because the same property can be valid on one
 * kind of target and refused on the other. Refusals arrive as std::invalid_argument and are turned
 * into plain strings before they are compared.
 */
#include "model/command/authored_style.hpp"

#include <gtest/gtest.h>

#include <stdexcept>

namespace model::command {
namespace {

constexpr const char* kWidthMessage = "strokeWidth must be greater than 0 and at most 100 pixels (e.g. 1.5 or 1.5px)";
constexpr const char* kLineStyleMessage = "Unknown edge line style; use Solid, Dashed, Dotted, Thick or Invisible";

// Returns the message of the std::invalid_argument, or "accepted" when nothing is thrown, so a
// value that slips through shows up as a text mismatch. An exception of another type is not caught
// here and fails the test.
std::string refusal(std::string_view property, const std::optional<std::string>& value, bool edge) {
    try {
        normalize_style_value(property, value, edge);
    } catch (const std::invalid_argument& error) {
        return error.what();
    }
    return "accepted";
}

TEST(AuthoredStyle, AcceptedValuesTakeTheirStoredForm) {
    struct Case {
        const char* property;
        const char* value;
        bool edge;
        const char* stored;
    };
    // A width keeps its authored spelling apart from a trailing px: 1.5px becomes 1.5, but 1e2 is
    // not rewritten as 100. A line style is matched without regard to case and stored capitalised,
    // so DOTTED becomes Dotted. Colours come back unchanged.
    const Case cases[] = {
        {"strokeWidth", "1.5px", false, "1.5"},
        {"strokeWidth", "12", true, "12"},
        {"strokeWidth", "100", false, "100"},
        {"strokeWidth", "100.000001", false, "100.000001"},  // 100 as a float
        {"strokeWidth", "1e2", false, "1e2"},
        {"strokeWidth", "0.25px", true, "0.25"},
        {"lineStyle", "DOTTED", true, "Dotted"},
        {"lineStyle", "invisible", true, "Invisible"},
        {"fill", "red", false, "red"},
        {"fill", "#A0B0C0", false, "#A0B0C0"},
        {"stroke", "rgb(1, 2, 3)", true, "rgb(1, 2, 3)"},
        {"text", "ff0000", true, "ff0000"},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(normalize_style_value(c.property, std::string(c.value), c.edge), std::optional<std::string>(c.stored))
            << c.property << " " << c.value;
    }
}

TEST(AuthoredStyle, RefusedValuesAndTargets) {
    struct Case {
        const char* property;
        std::optional<std::string> value;
        bool edge;
        std::string message;
    };
    // 1e39 is beyond the largest float, about 3.4e38. The property is checked against the target
    // even when there is no value, so a null fill on an edge is still refused, and property names
    // are case-sensitive. An empty string counts as a value, unlike null.
    const Case cases[] = {
        {"strokeWidth", "101", false, kWidthMessage},
        {"strokeWidth", "0", false, kWidthMessage},
        {"strokeWidth", "-1", true, kWidthMessage},
        {"strokeWidth", "px", false, kWidthMessage},
        {"strokeWidth", "2PX", false, kWidthMessage},
        {"strokeWidth", " 2", false, kWidthMessage},
        {"strokeWidth", "+2", false, kWidthMessage},
        {"strokeWidth", "inf", false, kWidthMessage},
        {"strokeWidth", "nan", false, kWidthMessage},
        {"strokeWidth", "1e39", false, kWidthMessage},
        {"strokeWidth", "", false, kWidthMessage},
        {"lineStyle", "wavy", true, kLineStyleMessage},
        {"lineStyle", std::nullopt, false, "Unsupported style property for this target: lineStyle"},
        {"fill", std::nullopt, true, "Unsupported style property for this target: fill"},
        {"Fill", "red", false, "Unsupported style property for this target: Fill"},
        {"fill", "notacolour", false, "Invalid authored color for fill"},
        {"text", "", true, "Invalid authored color for text"},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(refusal(c.property, c.value, c.edge), c.message) << c.property << " " << c.value.value_or("null");
    }
}

TEST(AuthoredStyle, NoValueStaysNoValueWhereTheTargetHasTheProperty) {
    for (const char* property : {"fill", "stroke", "text", "strokeWidth"}) {
        EXPECT_EQ(normalize_style_value(property, std::nullopt, false), std::nullopt) << property;
    }
    // Edges have lineStyle in place of fill; a null for fill here would throw, as the refusal
    // table shows.
    for (const char* property : {"stroke", "text", "strokeWidth", "lineStyle"}) {
        EXPECT_EQ(normalize_style_value(property, std::nullopt, true), std::nullopt) << property;
    }
}

}  // namespace
}  // namespace model::command
