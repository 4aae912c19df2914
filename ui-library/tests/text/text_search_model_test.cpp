/*
 * Checks a text search that folds case, keeps a current match and reports matches as byte ranges
 * in the original text. Tables cover matching and the decoder, while other tests change text,
 * query or selection on one model and look at what is kept or recomputed. Results do not depend on
 * whether the text or the query is set first, since a change to either searches again.
 */
#include "ui2/text/text_search_model.hpp"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

using ui2::TextMatch;
using ui2::TextSearchModel;
using ui2::TextSearchOptions;

std::vector<TextMatch> search(const std::string& text, const std::string& query, bool match_case = false,
                              bool whole_word = false) {
    TextSearchModel m;
    m.set_text(text);
    TextSearchOptions o;
    o.match_case = match_case;
    o.whole_word = whole_word;
    m.set_query(query, std::move(o));
    // With matches the first one is current right after a search; without any the index is -1.
    EXPECT_EQ(m.current_index(), m.count() ? 0 : -1);
    return m.match_list();
}

TEST(TextSearchModel, FindsNonOverlappingMatches) {
    struct Case {
        std::string text, query;
        bool match_case, whole_word;
        std::vector<TextMatch> expected;
    };
    // Ranges are half-open byte offsets in the unfolded text. In "aaaa" the search resumes at 2,
    // so {1, 3} is not reported. Sharp s takes bytes 4 and 5 and folds to "ss": the query "ss"
    // covers the whole letter, while "s" may not match half of it. The underscore counts as part
    // of a word, so only the last "ab" in "ab_ab ab" stands alone. Some literals are split because
    // a hex escape would otherwise swallow following letters such as "ab" or "e".
    const Case cases[] = {
        {"aaaa", "aa", false, false, {{0, 2}, {2, 4}}},
        {"Hello hello", "HELLO", false, false, {{0, 5}, {6, 11}}},
        {"Hello hello", "hello", true, false, {{6, 11}}},
        {"ab_ab ab", "ab", false, true, {{6, 8}}},
        {"ab\xD5\xA1" "ab", "ab", false, true, {{0, 2}, {4, 6}}},   // Armenian letter separates
        {"ab\xC3\x97" "ab", "ab", false, true, {{0, 2}, {4, 6}}},   // U+00D7 separates
        {"abcab", "ab", false, true, {}},
        {"Stra\xC3\x9F" "e", "ss", false, false, {{4, 6}}},         // sharp s folds to ss
        {"Stra\xC3\x9F" "e", "s", false, false, {{0, 1}}},          // never inside one character's folding
        {"\xE2\x84\xAA" "elvin", "kelvin", false, false, {{0, 8}}},  // Kelvin sign folds to k
        {"\xC4\xB0", "i", false, false, {}},                         // U+0130 folds to two characters
        {"\xE2\x82\xAC", "\x82", true, false, {}},                    // a stray byte never cuts a character
        {"\xE2\x82\xAC\x82", "\x82", true, false, {{3, 4}}},          // but matches a stray byte
        {"a\xFF" "b", "\xFF", false, false, {{1, 2}}},                 // invalid bytes fold alike
        {"", "a", false, false, {}},
        {"abc", "", false, false, {}},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(search(c.text, c.query, c.match_case, c.whole_word), c.expected) << c.text << " / " << c.query;
    }
}

TEST(TextSearchModel, RecomputeKeepsTheNearestMatchCurrent) {
    struct Case {
        std::string second_text;
        int expected_start;
    };
    // Old current starts at 20; ties go to the later match.
    const Case cases[] = {{std::string(12, '.') + "x" + std::string(15, '.') + "x", 28},
                          {std::string(13, '.') + "x" + std::string(14, '.') + "x", 13}};
    for (const Case& c : cases) {
        TextSearchModel m;
        m.set_text(std::string(20, '.') + "x");
        m.set_query("x", {});
        ASSERT_EQ(m.current_match().start, 20);
        m.set_text(c.second_text);
        EXPECT_EQ(m.current_match().start, c.expected_start);
    }
}

// The matches start at 0, 2 and 4. Stepping back from the first wraps to the last, and stepping on
// returns to the first.
TEST(TextSearchModel, SelectionWrapsAndCountsGenerations) {
    TextSearchModel m;
    m.set_text("x.x.x");
    m.set_query("x", {});
    const uint64_t g = m.generation_count();
    m.select_previous();
    EXPECT_EQ(m.current_index(), 2);
    m.select_next();
    EXPECT_EQ(m.current_index(), 0);
    // Picks the first match starting at or after the offset: 3 leads to the one at 4, and 99 has
    // none after it and wraps to the first.
    m.select_from(3);
    EXPECT_EQ(m.current_index(), 2);
    m.select_from(99);
    EXPECT_EQ(m.current_index(), 0);
    // Each of the four selections counts once, so a caller can compare the number to notice a
    // change.
    EXPECT_EQ(m.generation_count(), g + 4);
    m.set_text("x.x.x");  // unchanged: nothing
    EXPECT_EQ(m.generation_count(), g + 4);

    EXPECT_TRUE(m.sync_text("x", 7));
    EXPECT_EQ(m.count(), 1);
    // The revision alone decides, so a caller must pass a new one whenever its text changes.
    EXPECT_FALSE(m.sync_text("xx.xx", 7));  // same revision: the text is not even looked at
    EXPECT_EQ(m.count(), 1);
}

// A folded copy of old text would give stale offsets, so both set_text and sync_text must renew
// it. In the last text, sharp s lies at bytes 1 to 3, which moves the final "b" to 3 and lets "SS"
// match {1, 3}.
TEST(TextSearchModel, NewTextIsFoldedAgain) {
    TextSearchModel m;
    m.set_text("ABC");
    m.set_query("b", {});
    ASSERT_EQ(m.match_list(), (std::vector<TextMatch>{{1, 2}}));
    m.set_text("xxB");
    EXPECT_EQ(m.match_list(), (std::vector<TextMatch>{{2, 3}}));
    m.sync_text("B\xC3\x9F" "b", 4);
    EXPECT_EQ(m.match_list(), (std::vector<TextMatch>{{0, 1}, {3, 4}}));
    m.set_query("SS", {});
    EXPECT_EQ(m.match_list(), (std::vector<TextMatch>{{1, 3}}));
}

TEST(TextSearchModel, MatcherAloneFindsMatches) {
    TextSearchModel m;
    m.set_text("anything");
    TextSearchOptions o;
    o.match_case = true;
    // The query does not occur in the text, so these ranges can only come from the matcher.
    o.matcher = [](std::string_view, std::string_view) { return std::vector<TextMatch>{{1, 3}, {5, 6}}; };
    m.set_query("zzz", std::move(o));
    EXPECT_EQ(m.count(), 2);
    EXPECT_EQ(m.current_match(), (TextMatch{1, 3}));

    // Matches outside the text, overlapping or running backwards are dropped.
    TextSearchOptions stray;
    stray.matcher = [](std::string_view, std::string_view) {
        // The text has 8 bytes. {-1, 2} starts before it, {2, 4} overlaps the kept {1, 3}, {6, 5}
        // runs backwards and {5, 99} ends too late; {7, 8} touches the end and is kept.
        return std::vector<TextMatch>{{-1, 2}, {1, 3}, {2, 4}, {6, 5}, {5, 99}, {7, 8}};
    };
    m.set_query("zzz", std::move(stray));
    EXPECT_EQ(m.match_list(), (std::vector<TextMatch>{{1, 3}, {7, 8}}));
}

// The position is read and then moved past the decoded character. Malformed input yields U+FFFD
// and moves on by one byte, so decoding resumes at the very next byte. At the end the position
// stays put, so a loop has to test the bound itself.
TEST(DecodeUtf8At, DecodesAndRejects) {
    struct Case {
        std::string bytes;
        size_t at;
        uint32_t cp;
        size_t next;
    };
    const Case cases[] = {
        {"a", 0, 'a', 1},
        {"\xC3\xA9", 0, 0xE9, 2},
        {"\xE2\x82\xAC", 0, 0x20AC, 3},
        {"\xF0\x9F\x98\x80", 0, 0x1F600, 4},
        {"\xE2\x82", 0, 0xFFFD, 1},  // cut short
        {"\x80", 0, 0xFFFD, 1},
        {"a", 1, 0xFFFD, 1},          // at the end: does not advance
    };
    for (const Case& c : cases) {
        size_t p = c.at;
        EXPECT_EQ(ui2::decode_utf8_at(c.bytes.size(), c.bytes.data(), p), c.cp);
        EXPECT_EQ(p, c.next);
    }
    EXPECT_TRUE(ui2::is_word_code_point(0xE9));
    EXPECT_FALSE(ui2::is_word_code_point(0xF7));
    EXPECT_FALSE(ui2::is_word_code_point(0x2014));
}

}  // namespace
