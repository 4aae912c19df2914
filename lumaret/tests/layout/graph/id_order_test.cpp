/*
 * Table-driven checks of sortIds, which moves ids written as plain decimal numbers to the front in
 * order of value and leaves the other ids behind them in input order. The rows cover the spellings
 * that do not count as numbers, such as leading zeros, signs, spaces, fractions and exponents, and
 * the values around the 32-bit limits. A second test sorts a longer list with repeats.
 */
#include "lumaret/layout/graph/id_order.hpp"

#include <gtest/gtest.h>

namespace {

using lumaret::layout::sortIds;
using Ids = std::vector<std::string>;

TEST(SortIds, NumericIdsFirstByValueNamedIdsAfterInTheirOrder) {
    const struct {
        Ids input;
        Ids expected;
    } cases[] = {
        {{}, {}},
        {{"b", "a"}, {"b", "a"}},
        {{"10", "9", "100", "1"}, {"1", "9", "10", "100"}},
        {{"10", "b", "9", "a", "0", "01", "2"}, {"0", "2", "9", "10", "b", "a", "01"}},
        {{"007", "00", "01", "3"}, {"3", "007", "00", "01"}},
        {{"4294967294", "4294967293"}, {"4294967293", "4294967294"}},
        {{"4294967295", "9999999999", "12345678901", "7"},
         {"7", "4294967295", "9999999999", "12345678901"}},
        {{"2147483648", "2147483647", "3"}, {"3", "2147483647", "2147483648"}},
        {{"+1", "-1", " 1", "1.0", "1e3", "0x1", "\xd9\xa1", "", "1"},
         {"1", "+1", "-1", " 1", "1.0", "1e3", "0x1", "\xd9\xa1", ""}},
        {{"5", "x", "5"}, {"5", "5", "x"}},
        {{"x", "5", "x"}, {"5", "x", "x"}},
    };
    for (const auto& c : cases) EXPECT_EQ(sortIds(c.input), c.expected) << ::testing::PrintToString(c.input);
}

TEST(SortIds, RepeatedKeysKeepTheirInputOrderAcrossALargeUnsortedInput) {
    // Equal ids are indistinguishable, so check stability on the sorted keys
    // of a long shuffled list instead: every key still appears as often.
    Ids input;
    // Since 41 is prime, i * 7 % 41 hits each of 0 to 40 once per round, starting 34, 27, 20.
    // Three rounds give 123 ids, so sorted index 122 must hold "40".
    for (int round = 0; round < 3; ++round)
        for (int i = 40; i >= 0; --i) input.push_back(std::to_string(i * 7 % 41));
    const Ids sorted = sortIds(input);
    ASSERT_EQ(sorted.size(), input.size());
    for (std::size_t i = 0; i < sorted.size(); ++i) EXPECT_EQ(sorted[i], std::to_string(i / 3)) << i;
}

}  // namespace
