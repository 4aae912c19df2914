/*
 * Checks two key builders: one puts "d" before a number's decimal digits, the other builds
 * "@stream:<line>/<ordinal>" keys. The second keeps its state in a counter that the caller owns
 * and passes to each call. The rows of the sequence test therefore build on each other and can't
 * be reordered alone.
 */
#include "diagram/text/stream_key.hpp"

#include <gtest/gtest.h>

#include <cstdint>
#include <utility>

namespace {

TEST(DirectiveOrdinal, CaseTable) {
    const std::pair<std::uint64_t, const char*> rows[] = {
        {0, "d0"}, {1, "d1"}, {12, "d12"}, {18446744073709551615ull, "d18446744073709551615"},
    };
    for (const auto& [n, text] : rows) EXPECT_EQ(diagram::text::directive_ordinal(n), text);
}

TEST(NextStreamKey, SequenceOfCallsOnOneCounter) {
    const std::pair<std::int32_t, const char*> calls[] = {
        {7, "@stream:7/0"}, {7, "@stream:7/1"}, {7, "@stream:7/2"},
        {8, "@stream:8/0"}, {7, "@stream:7/0"},  // only the previous line is remembered
        {-3, "@stream:0/0"}, {0, "@stream:0/1"},  // a negative line counts as 0
        {-1, "@stream:0/2"}, {2147483647, "@stream:2147483647/0"},
    };
    diagram::text::StreamKeyCounter counter;
    EXPECT_EQ(counter.current_line, -1);
    EXPECT_EQ(counter.keys_on_line, 0);
    for (const auto& [line, key] : calls) {
        SCOPED_TRACE(key);
        EXPECT_EQ(diagram::text::next_stream_key(counter, line), key);
    }
    // The last row gave ordinal 0 on this line, so the counter holds 1, the ordinal the next key
    // there would get.
    EXPECT_EQ(counter.current_line, 2147483647);
    EXPECT_EQ(counter.keys_on_line, 1);
}

TEST(NextStreamKey, FreshCounterStartsLineZeroAtOrdinalZero) {
    diagram::text::StreamKeyCounter counter;
    EXPECT_EQ(diagram::text::next_stream_key(counter, 0), "@stream:0/0");
}

}  // namespace
