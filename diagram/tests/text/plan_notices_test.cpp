/*
 * Pins the wording of notices: a count with singular or plural text, the same notice with names in
 * brackets, and the fixed preprocessor texts. The counting tests share kNotes, so their expected
 * strings differ in number and names alone.
 */
#include "diagram/text/plan_notices.hpp"

#include <gtest/gtest.h>

namespace diagram::text {
namespace {

constexpr NoticeWording kNotes{"note is dropped in Mermaid", "notes are dropped in Mermaid"};

TEST(CountedNotice, ChoosesTheWordingByCount) {
    struct Case {
        std::uint64_t count;
        std::string expected;
    };
    const Case cases[] = {
        {0, "0 notes are dropped in Mermaid"},
        {1, "1 note is dropped in Mermaid"},
        {2, "2 notes are dropped in Mermaid"},
        {18446744073709551615ull, "18446744073709551615 notes are dropped in Mermaid"},
    };
    for (const Case& c : cases) EXPECT_EQ(counted_notice(c.count, kNotes), c.expected);
}

TEST(CountedNotice, NamesAtMostThree) {
    struct Case {
        std::vector<std::string> names;
        std::string expected;
    };
    // The number comes from the length of the list, so five names still read as 5 while the
    // brackets stop after C. An empty name keeps its slot, which gives "(, B)".
    const Case cases[] = {
        {{}, "0 notes are dropped in Mermaid"},
        {{"Queue"}, "1 note is dropped in Mermaid (Queue)"},
        {{"A", "B", "C"}, "3 notes are dropped in Mermaid (A, B, C)"},
        {{"A", "B", "C", "D", "E"}, "5 notes are dropped in Mermaid (A, B, C)"},
        {{"", "B"}, "2 notes are dropped in Mermaid (, B)"},
    };
    for (const Case& c : cases) EXPECT_EQ(counted_notice_with_names(c.names, kNotes), c.expected);
}

TEST(PreprocessorNotice, TextsAndLengths) {
    // Indexed by the numeric value of the enumerator, so reordering the enum or rewording a text
    // means changing this list too.
    const std::size_t lengths[] = {91, 52, 64, 50, 52, 97};
    for (std::uint8_t v = 0; v < 6; ++v)
        EXPECT_EQ(preprocessor_notice_text(PreprocessorNotice(v)).size(), lengths[v]) << int(v);
    EXPECT_EQ(preprocessor_notice_text(PreprocessorNotice::undef_keeps_definitions),
              "!undef: the text keeps every definition to its end");
    EXPECT_TRUE(preprocessor_notice_text(PreprocessorNotice(6)).empty());
    EXPECT_TRUE(preprocessor_notice_text(PreprocessorNotice(255)).empty());
}

}  // namespace
}  // namespace diagram::text
