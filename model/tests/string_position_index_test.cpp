/*
 * Checks an index that maps a text to the position of its first occurrence in a list, on a small
 * table and against a linear search.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "model/string_position_index.hpp"

namespace {

TEST(StringPositionIndex, FindsTheFirstPositionOfEachText) {
    // "b" and "a" occur twice and must give 0 and 1, not 3 and 5. The empty text is an ordinary
    // entry at position 2.
    const std::vector<std::string> texts = {"b", "a", "", "b", "long text past the short buffer", "a"};
    const model::StringPositionIndex index(texts);
    const struct {
        const char* text;
        std::size_t position;
    } cases[] = {
        {"b", 0}, {"a", 1}, {"", 2}, {"long text past the short buffer", 4},
        {"c", model::StringPositionIndex::npos}, {"B", model::StringPositionIndex::npos},
    };
    for (const auto& c : cases) EXPECT_EQ(index.find(c.text), c.position) << '"' << c.text << '"';
    EXPECT_FALSE(model::StringPositionIndex().contains(""));
}

// Many texts, so that hash runs and the sorted table are exercised.
TEST(StringPositionIndex, AgreesWithALinearSearchOnManyTexts) {
    std::vector<std::string> texts;
    // This makes 1700 distinct texts, and the numbers 0 to 1299 occur twice. The search below goes
    // up to 1799, so its last hundred must give npos.
    for (int i = 0; i < 3000; ++i) texts.push_back("id-" + std::to_string(i % 1700));
    const model::StringPositionIndex index(texts);
    for (int i = 0; i < 1800; ++i) {
        const std::string text = "id-" + std::to_string(i);
        const auto it = std::find(texts.begin(), texts.end(), text);
        const std::size_t expected = it == texts.end() ? model::StringPositionIndex::npos : std::size_t(it - texts.begin());
        ASSERT_EQ(index.find(text), expected) << text;
    }
}

}  // namespace
