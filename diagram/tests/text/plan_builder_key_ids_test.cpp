#include "diagram/text/plan_builder.hpp"

#include <gtest/gtest.h>

#include <string>
#include <string_view>
#include <vector>

namespace diagram::text {
namespace {

// Keys that differ only past the first word, in length, or by a zero byte
// must keep their own ids through the table's growth.
TEST(KeyIds, EveryKeyKeepsItsOwnIdThroughGrowth) {
    std::vector<std::string> keys = {"",         "a",         "ab",          std::string("a\0", 2),
                                     "abcdefgh", "abcdefghi", "abcdefgh\x01", "@relation:1",
                                     "@relation:10"};
    for (int i = 0; i < 500; ++i) keys.push_back("g" + std::to_string(i) + "n" + std::to_string(i % 7));
    KeyIds ids;
    for (std::size_t i = 0; i < keys.size(); ++i) EXPECT_EQ(ids.insert(keys[i]), i) << i;
    EXPECT_EQ(ids.size(), keys.size());
    for (std::size_t i = 0; i < keys.size(); ++i) {
        std::string copy = keys[i];  // other memory, same text
        EXPECT_EQ(ids.find(copy), i) << i;
        EXPECT_EQ(ids.insert(copy), i) << i;
    }
    EXPECT_EQ(ids.size(), keys.size());
    for (std::string_view unknown : {"b", "abcdefg", "abcdefghij", "@relation:2", "g0n1"})
        EXPECT_EQ(ids.find(unknown), KeyIds::npos) << unknown;
}

// A view looked up by where it lies must not stand for a shorter or longer
// view at the same place, nor for a key it was never an alias of.
TEST(KeyIds, AliasesAnswerOnlyForTheirOwnView) {
    const std::string text = "blockblock2";
    KeyIds ids;
    std::uint32_t block = ids.insert("block");
    std::uint32_t block2 = ids.insert("block2");
    std::string_view whole(text);
    std::string_view head = whole.substr(0, 5);
    ids.alias(head);
    ids.alias(whole);  // not a key: no alias is kept
    struct Case {
        std::string_view view;
        std::uint32_t want;
    };
    const Case cases[] = {
        {head, block},
        {whole.substr(5), block2},
        {whole.substr(0, 4), KeyIds::npos},
        {whole, KeyIds::npos},
        {whole.substr(0, 6), KeyIds::npos},
    };
    for (const Case& c : cases) EXPECT_EQ(ids.find(c.view), c.want) << c.view;
}

}  // namespace
}  // namespace diagram::text
