/*
 * Checks the two ways a colour is found: by a dotted capture name, which may have no colour, and
 * by a highlight class number. Expected colours are written out here and compared exactly, so a
 * palette change must be made in both places.
 */
#include <gtest/gtest.h>

#include "editor/highlight_language.hpp"
#include "editor/highlight_palette.hpp"

namespace editor {
namespace {

TEST(CaptureColor, FirstNameThatPrefixesAtADot) {
    const glm::vec4 keyword{0.34f, 0.61f, 0.84f, 1.0f};
    const glm::vec4 string{0.81f, 0.57f, 0.47f, 1.0f};
    const glm::vec4 punctuation{0.55f, 0.55f, 0.55f, 1.0f};
    // A table name matches itself or a longer name that continues with a dot: "keyword" covers
    // "keyword.control" but not "keywords". It does not work the other way, so "text.title" has a
    // colour while its parent "text" has none.
    const std::pair<std::string_view, const glm::vec4*> cases[] = {
        {"keyword", &keyword},       {"keyword.control", &keyword}, {"keywords", nullptr},
        {"string.special", &string}, {"punctuation.bracket", &punctuation}, {"text.title", &keyword},
        {"text", nullptr},           {"text.titles", nullptr},      {"none", nullptr},
        {"", nullptr},               {"constructor", nullptr},      {"escape", nullptr},
    };
    for (const auto& [name, expected] : cases) {
        const glm::vec4* got = capture_color(name);
        if (!expected) {
            EXPECT_EQ(got, nullptr) << name;
        } else {
            // The assertion leaves the test on null, before the next line dereferences the
            // pointer.
            ASSERT_NE(got, nullptr) << name;
            EXPECT_EQ(*got, *expected) << name;
        }
    }
}

TEST(HighlightClassColor, Palette) {
    EXPECT_EQ(highlight_class_color(5), glm::vec4(1.0f, 0.84f, 0.0f, 1.0f));
    EXPECT_EQ(highlight_class_color(4), highlight_class_color(7));
    EXPECT_EQ(highlight_class_color(8), glm::vec4(0.60f, 0.60f, 0.60f, 1.0f));
}

}  // namespace
}  // namespace editor
