/*
 * Checks how tildes in class labels become angle brackets or escaped literal tildes.
 * convert_generic_tildes rewrites the text in place from a given offset, while the two classify
 * functions return one mark per character: 1 opens, -1 closes and 0 leaves the character alone.
 */
#include "diagram/classdiag/label_spelling_tildes.hpp"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace diagram::classdiag {
namespace {

TEST(ConvertGenericTildesTest, BracketsAndLiteralTildes) {
    struct Case {
        const char* text;
        const char* expected;
    };
    const Case cases[] = {
        {"List~int~", "List<int>"},
        {"List~List~int~~", "List<List<int>>"},
        {"Map~K, V~", "Map<K, V>"},
        {"~get~T~", "\\~get<T>"},
        {"a~b~c~d", "a<b\\~c>d"},
        {"x~y", "x\\~y"},
        {"a\\~b~c~", "a\\~b<c>"},
        {"a\\~b", "a\\~b"},
        {"a~, b~, c~", "a\\~, b<, c>"},
        {"plain", "plain"},
        {"", ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        std::string text = c.text;
        convert_generic_tildes(text, 0);
        EXPECT_EQ(text, c.expected);
    }
}

TEST(ConvertGenericTildesTest, OnlyThePartFromTheStartChanges) {
    std::string text = "~a~ ~x";
    // Offset 4 is the second word's tilde, which has no partner and so is escaped. Offset 9 lies
    // past the end of a four-character text and must change nothing.
    convert_generic_tildes(text, 4);
    EXPECT_EQ(text, "~a~ \\~x");
    std::string past = "a~b~";
    convert_generic_tildes(past, 9);
    EXPECT_EQ(past, "a~b~");
}

TEST(ClassifyTildesSingleTest, OneRunIgnoresCommas) {
    using Marks = std::vector<std::int8_t>;
    EXPECT_EQ(classify_tildes_single("a~b"), (Marks{0, 0, 0}));
    EXPECT_EQ(classify_tildes_single("M~K,V~"), (Marks{0, 1, 0, 0, 0, -1}));
    EXPECT_EQ(classify_tildes_single("~a~b~"), (Marks{0, 0, 1, 0, -1}));
    EXPECT_EQ(classify_tildes_single("a~b~c~"), (Marks{0, 1, 0, 0, 0, -1}));
    EXPECT_EQ(classify_tildes_single("\\~x~y~"), (Marks{0, 0, 0, 1, 0, -1}));
    // The comma-aware marking splits the same text into segments.
    EXPECT_EQ(classify_generic_tildes("M~K,V~"), (Marks{0, 1, 0, 0, 0, -1}));
    // The lone tilde before the first comma stays 0, and the pair at positions 4 and 7 spans the
    // second comma.
    EXPECT_EQ(classify_generic_tildes("a~,b~,c~"), (Marks{0, 0, 0, 0, 1, 0, 0, -1}));
}

}  // namespace
}  // namespace diagram::classdiag
