#include "diagram/plantuml/color_spec.hpp"

#include <gtest/gtest.h>

#include <string>
#include <utility>

namespace {

namespace pp = diagram::parser::plantuml;

TEST(PlantUmlColorList, RewritesReadableColours) {
    const std::pair<std::string, std::string> cases[] = {
        {"red;#0f0;nonsense", "#FF0000;#00FF00;nonsense"},
        {";red", "#FF0000"},
        {"red;", "#FF0000"},
        {"red;;blue", "#FF0000;;#0000FF"},
        {"#add", "#AADDDD"},
        {"#80FF0080", "#80FF0080"},
        {"#", "#"},
        {"", ""},
        {"rgb(1,2,3)", "rgb(1,2,3)"},
    };
    for (const auto& [text, expected] : cases) EXPECT_EQ(pp::parse_inline_color_spec(text), expected) << text;
}

TEST(PlantUmlColorList, HexDigitsWithAlpha) {
    EXPECT_EQ(pp::color_hex_digits(glm::vec4(1.0f, 0.0f, 0.0f, 0.5f), false), "FF000080");
    EXPECT_EQ(pp::color_hex_digits(glm::vec4(0.0f, 0.0f, 1.0f, 1.0f), true), "0000ff");
}

}  // namespace
