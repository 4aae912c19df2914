/*
 * Checks how colours, floats and hex bytes are written as text and read back. A colour becomes hex
 * when its channels are whole bytes, otherwise rgba() with the fraction kept. One test changes the
 * process-wide numeric locale and puts it back at its end.
 */
#include "diagram/style/model_text.hpp"

#include <clocale>

#include <gtest/gtest.h>

#include "diagram/css_color.hpp"

namespace diagram {
namespace {

TEST(CssColorText, Forms) {
    // A channel times 255 decides the form: 0.2 gives 51, hex 33, while 0.5 gives 127.5 and -0.25
    // gives -63.75, which no byte holds. Alpha goes last, and hex leaves it out when it is 1.
    const std::pair<glm::vec4, const char*> cases[] = {
        {{1, 0, 0, 1}, "#FF0000"},
        {{0, 0.2f, 1, 1}, "#0033FF"},
        {{0.5f, 0, 0, 1}, "rgba(127.5, 0, 0, 1)"},
        {{1, 1, 1, 0.5f}, "rgba(255, 255, 255, 0.5)"},
        {{1.5f, 0, 0, 1}, "rgba(382.5, 0, 0, 1)"},
        {{-0.25f, 0, 0, 1}, "rgba(-63.75, 0, 0, 1)"},
        {{1, 0, 0, 0}, "#FF000000"},
        {{1, 0, 0, 0.2f}, "#FF000033"},
    };
    for (const auto& [color, expected] : cases) {
        EXPECT_EQ(css_color_text(color), expected);
    }
}

TEST(CssColorText, ExactBytesReadBackUnchanged) {
    for (const glm::vec4 c : {glm::vec4{1, 0, 0, 0.2f}, glm::vec4{0.2f, 0.4f, 0.6f, 0}, glm::vec4{0, 0, 0, 1}}) {
        EXPECT_EQ(parse_color_or_transparent(css_color_text(c)), c) << css_color_text(c);
    }
}

TEST(FormatNumberG, Cases) {
    EXPECT_EQ(format_number_g(2), "2");
    EXPECT_EQ(format_number_g(0.1f), "0.1");
    EXPECT_EQ(format_number_g(1234567), "1.23457e+06");
    EXPECT_EQ(format_number_g(0.00001f), "1e-05");
}

TEST(ModelText, CommaLocaleStillWritesPoint) {
    const char* previous = std::setlocale(LC_NUMERIC, nullptr);
    // Copied, since a later setlocale call may overwrite the string behind the pointer.
    const std::string saved = previous ? previous : "C";
    if (std::setlocale(LC_NUMERIC, "de_DE.UTF-8") == nullptr) GTEST_SKIP() << "no de_DE locale";
    EXPECT_EQ(css_color_text({0.5f, 0, 0, 1}), "rgba(127.5, 0, 0, 1)");
    EXPECT_EQ(format_number_g(2.5f), "2.5");
    EXPECT_EQ(parse_float_or("2.5", 0), 2.5f);
    std::setlocale(LC_NUMERIC, saved.c_str());
}

TEST(ModelText, TolerantReaders) {
    EXPECT_EQ(parse_color_or_transparent("ff0000"), glm::vec4(1, 0, 0, 1));
    EXPECT_EQ(parse_color_or_transparent("nonsense"), glm::vec4(0.0f));
    // The whole text must be a finite number, so a trailing unit gives the fallback.
    EXPECT_EQ(parse_float_or("1.5px", 7), 7);
    EXPECT_EQ(parse_float_or("1.5", 7), 1.5f);
    EXPECT_EQ(parse_float_or("inf", 7), 7);
    EXPECT_EQ(hex_byte_text(0.2f), "33");
}

}  // namespace
}  // namespace diagram
