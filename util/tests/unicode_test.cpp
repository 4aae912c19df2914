/*
 * Pins the Unicode helpers from the bottom up: first the generated range and folding tables, then
 * the UTF-8 decoder and encoder, then case folding, character classes and whole-text validation.
 * The table tests check order, counts and a few known rows, so a damaged table shows up there
 * before it surfaces as an odd fold or class. The decoder and encoder are pinned against literal
 * bytes and then against each other, and many later rows build their text with that same encoder.
 * Malformed input runs through the sections under one rule: a byte that starts no valid sequence
 * is handled as a single byte.
 */
#include "util/unicode.hpp"

#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "util/unicode_tables.hpp"

namespace {

using util::append_utf8;
using util::casefold_utf8;
using util::decode_utf8;

// Builds expected text from a code point through append_utf8 itself. An encoder fault would
// therefore also disturb the fold tests; AppendUtf8 is the test that compares the encoder with
// literal bytes.
std::string utf8(std::uint32_t cp) {
    std::string s;
    append_utf8(s, cp);
    return s;
}

// ---- generated tables -------------------------------------------------------

template <typename Range>
void expect_sorted_disjoint(const Range& ranges) {
    for (std::size_t i = 0; i < ranges.size(); ++i) {
        EXPECT_LE(ranges[i].first, ranges[i].last) << "row " << i;
        if (i > 0) {
            // Both bounds are inclusive, so a shared end point is already an overlap and must
            // fail. Ranges that merely touch, one ending at 0x2F and the next starting at 0x30,
            // pass.
            EXPECT_LT(ranges[i - 1].last, ranges[i].first) << "row " << i;
        }
    }
}

// Number of code points in all ranges together. The bounds are inclusive, hence the added 1: 0x21
// to 0x2F counts 15. The sum is a true count only if the ranges are disjoint, since an overlap
// would be counted twice.
template <typename Range>
std::uint64_t covered(const Range& ranges) {
    std::uint64_t n = 0;
    for (const auto& r : ranges) n += r.last - r.first + 1;
    return n;
}

TEST(UnicodeTables, CategoryRangesHaveTheUnicode15Shape) {
    const auto ps = util::punctuation_symbol_ranges();
    const auto ln = util::letter_number_ranges();
    // The sizes are asserted, not just expected, because the code below indexes the first rows and
    // calls back(), which a shorter or empty table would not allow.
    ASSERT_EQ(ps.size(), 338u);
    ASSERT_EQ(ln.size(), 747u);
    expect_sorted_disjoint(ps);
    expect_sorted_disjoint(ln);
    // The totals catch a bound that was altered without changing the number of rows or their
    // order, which the checks above would let through.
    EXPECT_EQ(covered(ps), 8612u);
    EXPECT_EQ(covered(ln), 137935u);

    // The two heads interlock: the digits 0x30 to 0x39 in the second list fill the gap between the
    // first two punctuation rows.
    const std::vector<std::pair<std::uint32_t, std::uint32_t>> ps_head = {
        {0x21, 0x2F}, {0x3A, 0x40}, {0x5B, 0x60}, {0x7B, 0x7E}};
    const std::vector<std::pair<std::uint32_t, std::uint32_t>> ln_head = {
        {0x30, 0x39}, {0x41, 0x5A}, {0x61, 0x7A}, {0xAA, 0xAA}, {0xB2, 0xB3}};
    for (std::size_t i = 0; i < ps_head.size(); ++i) {
        EXPECT_EQ(ps[i].first, ps_head[i].first);
        EXPECT_EQ(ps[i].last, ps_head[i].second);
    }
    for (std::size_t i = 0; i < ln_head.size(); ++i) {
        EXPECT_EQ(ln[i].first, ln_head[i].first);
        EXPECT_EQ(ln[i].last, ln_head[i].second);
    }
    // The last rows are pinned too, so a table that is cut short and padded, or extended at the
    // end, does not pass on its head alone.
    EXPECT_EQ(ps.back().first, 0x1FB94u);
    EXPECT_EQ(ps.back().last, 0x1FBCAu);
    EXPECT_EQ(ln.back().first, 0x31350u);
    EXPECT_EQ(ln.back().last, 0x323AFu);
}

TEST(UnicodeTables, CaseFoldRunsAreSortedDisjointAndOnStep) {
    const auto runs = util::case_fold_ranges();
    ASSERT_EQ(runs.size(), 86u);
    expect_sorted_disjoint(runs);
    for (const auto& r : runs) {
        // Step 1 folds each code point in the run. Step 2 folds every other one, for blocks in
        // which capital and small letters alternate.
        EXPECT_TRUE(r.step == 1 || r.step == 2) << std::hex << r.first;
        // The last code point must itself be one that the run folds. For 0x100 to 0x12E with step
        // 2 the distance is 46, which leaves no remainder.
        EXPECT_EQ((r.last - r.first) % r.step, 0u) << std::hex << r.first;
        // A delta of zero would fold a code point to itself, so such a row would do nothing.
        EXPECT_NE(r.delta, 0) << std::hex << r.first;
    }
    // Expected contents of one run; delta is signed because some runs fold downwards.
    struct Row {
        std::uint32_t first, last, step;
        std::int32_t delta;
    };
    // One sample for each kind of run: ASCII, step 2, a negative delta and two above 0xFFFF.
    // Adding the delta gives the folded letter, so 0x41 + 32 is 0x61 and 0x13F8 - 8 is 0x13F0.
    for (const Row& want : {Row{0x41, 0x5A, 1, 32}, Row{0x100, 0x12E, 2, 1}, Row{0x13F8, 0x13FD, 1, -8},
                            Row{0x10400, 0x10427, 1, 40}, Row{0x1E900, 0x1E921, 1, 34}}) {
        // Rows are looked up by their first code point, not by index. Without this flag a missing
        // run would compare nothing and the test would pass.
        bool found = false;
        for (const auto& r : runs) {
            if (r.first == want.first) {
                found = true;
                EXPECT_EQ(r.last, want.last);
                EXPECT_EQ(r.step, want.step);
                EXPECT_EQ(r.delta, want.delta);
            }
        }
        EXPECT_TRUE(found) << std::hex << want.first;
    }
}

// Checks the rows that a run with one delta cannot express or that stand alone: they must be in
// strict order, hold well-formed UTF-8 of one to three code points, and not repeat anything a run
// already folds.
TEST(UnicodeTables, CaseFoldMappingsAreSortedValidAndOutsideTheRuns) {
    const auto maps = util::case_fold_mappings();
    const auto runs = util::case_fold_ranges();
    ASSERT_EQ(maps.size(), 213u);
    int multi = 0;
    for (std::size_t i = 0; i < maps.size(); ++i) {
        const auto& m = maps[i];
        if (i > 0) {
            EXPECT_LT(maps[i - 1].code_point, m.code_point);
        }
        int count = 0;
        // Counts code points, not bytes, by decoding the replacement from end to end. The loop has
        // no increment of its own; the position moves by the decoded length.
        for (std::size_t p = 0; p < m.replacement.size();) {
            const auto d = decode_utf8(m.replacement, p);
            // Stops the test at a malformed replacement, since the count that follows would mean
            // nothing.
            ASSERT_TRUE(d.valid) << std::hex << m.code_point;
            p += d.length;
            ++count;
        }
        EXPECT_GE(count, 1);
        EXPECT_LE(count, 3);
        if (count > 1) ++multi;
        for (const auto& r : runs) {
            // Being between the bounds is not enough. 0x101 lies within the run from 0x100 to
            // 0x12E, but its distance of 1 is off step 2, so that run does not fold it and a
            // mapping for it would be no conflict.
            const bool in_run = m.code_point >= r.first && m.code_point <= r.last &&
                                (m.code_point - r.first) % r.step == 0;
            // A code point present in both tables would have two possible folds, and the result
            // would depend on which table is consulted first.
            EXPECT_FALSE(in_run) << std::hex << m.code_point;
        }
    }
    // Of the 213 mappings, 104 expand to more than one code point, which leaves 109 that replace
    // one by one.
    EXPECT_EQ(multi, 104);
}

// ---- decoding and encoding -------------------------------------------------

struct DecodeCase {
    const char* name;
    std::string text;
    std::size_t pos;
    bool valid;
    std::uint32_t code_point;
    std::size_t length;
};

// Parameterized so that each row runs and is reported as a test of its own; one failing row does
// not hide the others.
class DecodeUtf8 : public testing::TestWithParam<DecodeCase> {};

TEST_P(DecodeUtf8, Decodes) {
    const DecodeCase& c = GetParam();
    const auto d = decode_utf8(c.text, c.pos);
    EXPECT_EQ(d.valid, c.valid);
    // A failed decode must report code point 0 whatever the row says. That is also the result for
    // a real NUL byte, so only the valid flag tells the two apart.
    EXPECT_EQ(d.code_point, c.valid ? c.code_point : 0u);
    EXPECT_EQ(d.length, c.length);
}

// The malformed rows sit right at the limits. E0 9F BF would give 0x7FF, which fits in two bytes
// and so is overlong, while E0 A0 80 gives 0x800 and is the lowest valid form. ED A0 80 would be
// the surrogate 0xD800, and F4 90 80 80 would be 0x110000, one past the maximum. The row names
// become test names, so they must be unique and use only letters, digits and underscores.
INSTANTIATE_TEST_SUITE_P(
    Cases, DecodeUtf8,
    testing::Values(
        DecodeCase{"ascii", "A", 0, true, 0x41, 1},
        DecodeCase{"nul", std::string(1, '\0'), 0, true, 0, 1},
        DecodeCase{"two_bytes", "\xC3\xA9", 0, true, 0xE9, 2},
        DecodeCase{"three_bytes", "\xE2\x82\xAC", 0, true, 0x20AC, 3},
        DecodeCase{"four_bytes", "\xF0\x9F\x98\x80", 0, true, 0x1F600, 4},
        DecodeCase{"highest", "\xF4\x8F\xBF\xBF", 0, true, 0x10FFFF, 4},
        DecodeCase{"middle_of_text", "a\xC3\xA9z", 1, true, 0xE9, 2},
        DecodeCase{"at_end", "ab", 2, false, 0, 1},
        DecodeCase{"past_end", "ab", 7, false, 0, 1},
        DecodeCase{"empty", "", 0, false, 0, 1},
        DecodeCase{"continuation_byte", "\x80", 0, false, 0, 1},
        DecodeCase{"inside_sequence", "\xC3\xA9", 1, false, 0, 1},
        DecodeCase{"overlong_c0", "\xC0\xAF", 0, false, 0, 1},
        DecodeCase{"overlong_c1", "\xC1\xBF", 0, false, 0, 1},
        DecodeCase{"lead_f5", "\xF5\x80\x80\x80", 0, false, 0, 1},
        DecodeCase{"lead_ff", "\xFF", 0, false, 0, 1},
        DecodeCase{"truncated_two", "\xC3", 0, false, 0, 1},
        DecodeCase{"truncated_three", "\xE2\x82", 0, false, 0, 1},
        DecodeCase{"truncated_four", "x\xF0\x9F\x98", 1, false, 0, 1},
        DecodeCase{"bad_second_byte", "\xC3\x28", 0, false, 0, 1},
        DecodeCase{"bad_third_byte", "\xE2\x82\x28", 0, false, 0, 1},
        DecodeCase{"bad_fourth_byte", "\xF0\x9F\x98\x28", 0, false, 0, 1},
        DecodeCase{"overlong_three", "\xE0\x80\x80", 0, false, 0, 1},
        DecodeCase{"overlong_three_high", "\xE0\x9F\xBF", 0, false, 0, 1},
        DecodeCase{"lowest_three", "\xE0\xA0\x80", 0, true, 0x800, 3},
        DecodeCase{"overlong_four", "\xF0\x8F\xBF\xBF", 0, false, 0, 1},
        DecodeCase{"above_max", "\xF4\x90\x80\x80", 0, false, 0, 1},
        DecodeCase{"surrogate_low", "\xED\xA0\x80", 0, false, 0, 1},
        DecodeCase{"surrogate_high", "\xED\xBF\xBF", 0, false, 0, 1},
        DecodeCase{"below_surrogates", "\xED\x9F\xBF", 0, true, 0xD7FF, 3}),
    [](const testing::TestParamInfo<DecodeCase>& i) { return std::string(i.param.name); });

TEST(AppendUtf8, EncodesAtEachLengthBoundary) {
    // The values come in pairs around each change of length: 0x7F takes one byte and 0x80 two,
    // 0x7FF two and 0x800 three, 0xFFFF three and 0x10000 four.
    const std::vector<std::pair<std::uint32_t, std::string>> cases = {
        {0x0, std::string(1, '\0')}, {0x7F, "\x7F"},         {0x80, "\xC2\x80"},
        {0x7FF, "\xDF\xBF"},         {0x800, "\xE0\xA0\x80"}, {0x20AC, "\xE2\x82\xAC"},
        {0xFFFF, "\xEF\xBF\xBF"},    {0x10000, "\xF0\x90\x80\x80"}, {0x1F600, "\xF0\x9F\x98\x80"},
        {0x10FFFF, "\xF4\x8F\xBF\xBF"},
        // Not checked: a surrogate is written as its three bytes.
        {0xD800, "\xED\xA0\x80"}};
    for (const auto& [cp, bytes] : cases) EXPECT_EQ(utf8(cp), bytes) << std::hex << cp;

    std::string out = "x";
    append_utf8(out, 0xE9);
    EXPECT_EQ(out, "x\xC3\xA9") << "appends, keeping what was there";
}

TEST(AppendUtf8, RoundTripsEveryScalarValue) {
    std::string s;
    for (std::uint32_t cp = 0; cp <= 0x10FFFF; ++cp) {
        // Surrogates have to be skipped: the encoder writes them as three bytes, but the decoder
        // refuses those bytes, so they cannot make the round trip.
        if (cp >= 0xD800 && cp <= 0xDFFF) continue;
        // append_utf8 adds to what is there. Without the clear, decoding at 0 would read the first
        // code point again on each pass.
        s.clear();
        append_utf8(s, cp);
        const auto d = decode_utf8(s, 0);
        // Asserts stop at the first failure; with over a million values, a broken decoder would
        // otherwise flood the output.
        ASSERT_TRUE(d.valid) << std::hex << cp;
        ASSERT_EQ(d.code_point, cp);
        ASSERT_EQ(d.length, s.size()) << std::hex << cp;
    }
}

TEST(ReplaceInvalidUtf8, ReplacesEachByteThatStartsNoSequence) {
    // U+FFFD, the replacement character, in UTF-8.
    const std::string r = "\xEF\xBF\xBD";
    // Each offending byte gets its own replacement, not each broken sequence: the cut-off E2 82
    // gives two marks and an encoded surrogate three. Some literals are split in two because a hex
    // escape takes in as many hex digits as follow, so the b after \xFF would otherwise become
    // part of the escape.
    const struct {
        std::string text, replaced;
    } cases[] = {
        {"", ""},
        {"plain ascii", "plain ascii"},
        {"caf\xC3\xA9 " + utf8(0x4E2D) + utf8(0x1F600), "caf\xC3\xA9 " + utf8(0x4E2D) + utf8(0x1F600)},
        {std::string("a\0b", 3), std::string("a\0b", 3)},
        {"a\xFF" "b", "a" + r + "b"},
        {"\x80\xBF", r + r},
        {"ab\xE2\x82", "ab" + r + r},
        {"\xE2\x82" "A", r + r + "A"},
        {"\xC0\xAF", r + r},
        {"\xED\xA0\x80", r + r + r},
        {"\xF4\x90\x80\x80", r + r + r + r},
    };
    for (const auto& c : cases) EXPECT_EQ(util::replace_invalid_utf8(c.text), c.replaced) << c.text;
}

// ---- case folding ----------------------------------------------------------

struct FoldCase {
    const char* name;
    std::string text;
    std::string folded;
};

class CasefoldUtf8 : public testing::TestWithParam<FoldCase> {};

TEST_P(CasefoldUtf8, Folds) {
    EXPECT_EQ(casefold_utf8(GetParam().text), GetParam().folded);
}

// The rows cover both tables and the bytes that neither applies to. 0x12E is the last member of a
// step 2 run and goes to 0x12F, and 0x1E921 + 34 gives 0x1E943. Sigma folds the same way at the
// end of a word as elsewhere. Malformed bytes are copied as they are, and folding resumes right
// after them: in C3 28 C3 89 the first C3 and the bracket stay, then C3 89 becomes C3 A9.
INSTANTIATE_TEST_SUITE_P(
    Cases, CasefoldUtf8,
    testing::Values(
        FoldCase{"empty", "", ""},
        FoldCase{"ascii", "Hello, World 42!", "hello, world 42!"},
        FoldCase{"sharp_s", "\xC3\x9F", "ss"},
        FoldCase{"strasse", "Stra\xC3\x9F" "e", "strasse"},
        FoldCase{"capital_sharp_s", utf8(0x1E9E), "ss"},
        FoldCase{"kelvin_sign", utf8(0x212A), "k"},
        FoldCase{"capital_i_dot_above", utf8(0x130), "i" + utf8(0x307)},
        FoldCase{"dotless_i_unchanged", utf8(0x131), utf8(0x131)},
        FoldCase{"ligature_ffi", utf8(0xFB03), "ffi"},
        FoldCase{"iota_dialytika_tonos", utf8(0x390), utf8(0x3B9) + utf8(0x308) + utf8(0x301)},
        FoldCase{"micro_sign", utf8(0xB5), utf8(0x3BC)},
        FoldCase{"y_diaeresis", utf8(0x178), utf8(0xFF)},
        FoldCase{"long_s", utf8(0x17F), "s"},
        FoldCase{"latin_capital_e_acute", utf8(0xC9), utf8(0xE9)},
        FoldCase{"multiplication_sign_not_in_run", utf8(0xD7), utf8(0xD7)},
        FoldCase{"alternating_run_capital", utf8(0x100), utf8(0x101)},
        FoldCase{"alternating_run_small_off_step", utf8(0x101), utf8(0x101)},
        FoldCase{"alternating_run_last", utf8(0x12E), utf8(0x12F)},
        FoldCase{"greek_no_final_sigma", utf8(0x3A3) + utf8(0x391) + utf8(0x3A3),
                 utf8(0x3C3) + utf8(0x3B1) + utf8(0x3C3)},
        FoldCase{"cyrillic", utf8(0x416), utf8(0x436)},
        FoldCase{"cherokee_negative_delta", utf8(0x13F8), utf8(0x13F0)},
        FoldCase{"cherokee_small_to_capital", utf8(0xAB70), utf8(0x13A0)},
        FoldCase{"deseret_four_bytes", utf8(0x10400), utf8(0x10428)},
        FoldCase{"adlam_last_run", utf8(0x1E921), utf8(0x1E943)},
        FoldCase{"after_unicode_15_unchanged", utf8(0x1C89), utf8(0x1C89)},
        FoldCase{"latin_after_15_unchanged", utf8(0xA7CB), utf8(0xA7CB)},
        FoldCase{"lower_case_unchanged", "abc\xC3\xA9", "abc\xC3\xA9"},
        FoldCase{"cjk_unchanged", utf8(0x4E2D), utf8(0x4E2D)},
        FoldCase{"lone_ff_kept", "A\xFF" "B", "a\xFF" "b"},
        FoldCase{"truncated_at_end_kept", "AB\xE2\x82", "ab\xE2\x82"},
        FoldCase{"surrogate_kept_bytewise", "X\xED\xA0\x80Y", "x\xED\xA0\x80y"},
        FoldCase{"bad_continuation_then_fold", "\xC3(\xC3\x89", "\xC3(\xC3\xA9"},
        FoldCase{"overlong_kept", "\xC0\xC1\x81", "\xC0\xC1\x81"},
        FoldCase{"nul_kept", std::string("A\0B", 3), std::string("a\0b", 3)}),
    [](const testing::TestParamInfo<FoldCase>& i) { return std::string(i.param.name); });

TEST(CasefoldUtf8Table, FoldingIsIdempotent) {
    // Folded text folds to itself: catches a run or mapping whose target is
    // itself foldable (a wrong delta or a misplaced row).
    for (std::uint32_t cp = 0x80; cp <= 0x1FFFF; ++cp) {
        if (cp >= 0xD800 && cp <= 0xDFFF) continue;
        // The first result may hold several code points: 0x130 gives i followed by 0x307, and
        // folding that pair again must leave both alone.
        const std::string once = casefold_utf8(utf8(cp));
        ASSERT_EQ(casefold_utf8(once), once) << std::hex << cp;
    }
}

// ---- classes ---------------------------------------------------------------

struct ClassCase {
    std::uint32_t cp;
    bool space, punct, alnum;
};

TEST(UnicodeClasses, ClassifyCodePoints) {
    // Many rows stand on either side of a range end: 0x1FBCA closes the last punctuation range and
    // 0x1FBCB is outside it, and likewise 0x323AF and 0x323B0 for letters. The space rows include
    // 0xFEFF but leave out 0x85. The last two values lie above 0x10FFFF and must simply belong to
    // no class.
    const std::vector<ClassCase> cases = {
        {0x09, true, false, false},    {0x0A, true, false, false},   {0x0D, true, false, false},
        {0x0E, false, false, false},   {0x20, true, false, false},   {0x00, false, false, false},
        {0x21, false, true, false},    {0x2F, false, true, false},   {0x30, false, false, true},
        {0x39, false, false, true},    {0x3A, false, true, false},   {0x41, false, false, true},
        {0x5F, false, true, false},    {0x60, false, true, false},   {0x7E, false, true, false},
        {0x7F, false, false, false},   {0x85, false, false, false},  {0xA0, true, false, false},
        {0xA7, false, true, false},    {0xAA, false, false, true},   {0xB2, false, false, true},
        {0xB4, false, true, false},    {0x300, false, false, false}, {0x1680, true, false, false},
        {0x180E, false, false, false}, {0x1FFE, false, true, false}, {0x1FFF, false, false, false}, {0x2000, true, false, false},
        {0x200A, true, false, false},  {0x200B, false, false, false}, {0x2028, true, false, false},
        {0x2029, true, false, false},  {0x202F, true, false, false}, {0x205F, true, false, false},
        {0x20AC, false, true, false},  {0x3000, true, false, false}, {0x4E00, false, false, true},
        {0xFEFF, true, false, false},  {0x1C89, false, false, false}, {0x1FB94, false, true, false},
        {0x1FBCA, false, true, false}, {0x1FBCB, false, false, false}, {0x31350, false, false, true},
        {0x323AF, false, false, true}, {0x323B0, false, false, false}, {0x10FFFF, false, false, false},
        {0x110000, false, false, false}, {0xFFFFFFFF, false, false, false},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(util::is_unicode_space(c.cp), c.space) << std::hex << c.cp;
        EXPECT_EQ(util::is_unicode_punctuation_or_symbol(c.cp), c.punct) << std::hex << c.cp;
        EXPECT_EQ(util::is_unicode_letter_or_digit(c.cp), c.alnum) << std::hex << c.cp;
    }
}

// The length is read from the lead byte alone and says nothing about validity. 0xC0 gives 2 and
// 0xF7 gives 4, although decode_utf8 refuses a sequence starting with 0xC0. Continuation bytes and
// values from 0xF8 up give 1, so the result is not zero for any byte tested.
TEST(UnicodeClasses, SequenceLengthFromLeadByte) {
    const std::vector<std::pair<unsigned char, std::size_t>> cases = {
        {0x00, 1}, {0x7F, 1}, {0x80, 1}, {0xBF, 1}, {0xC0, 2}, {0xDF, 2}, {0xE0, 3},
        {0xEF, 3}, {0xF0, 4}, {0xF7, 4}, {0xF8, 1}, {0xFF, 1}};
    // The cast prints the lead byte as a number; streamed as a character it would be unreadable.
    for (const auto& [lead, n] : cases) EXPECT_EQ(util::utf8_sequence_length(lead), n) << int(lead);
}

// A text, a byte offset and the size in bytes of the white space expected there. Length 0 means
// that there is none at that offset.
struct SpaceCase {
    const char* name;
    std::string text;
    std::size_t pos;
    std::size_t length;
};

// Suite for measuring white space directly in UTF-8 text, with one test for each row below.
class UnicodeSpaceLength : public testing::TestWithParam<SpaceCase> {};

TEST_P(UnicodeSpaceLength, Measures) {
    EXPECT_EQ(util::unicode_space_length(GetParam().text, GetParam().pos), GetParam().length);
}

// Line feed measures 0 here although is_unicode_space accepts 0x0A, so the two functions are not
// interchangeable. Offsets at or past the end give 0, as does an offset inside a character: C2 A0
// measures 2 from its first byte and 0 from its second.
INSTANTIATE_TEST_SUITE_P(
    Cases, UnicodeSpaceLength,
    testing::Values(
        SpaceCase{"space", " ", 0, 1},
        SpaceCase{"tab", "\t", 0, 1},
        SpaceCase{"vertical_tab", "\v", 0, 1},
        SpaceCase{"form_feed", "\f", 0, 1},
        SpaceCase{"carriage_return", "\r", 0, 1},
        SpaceCase{"line_feed", "\n", 0, 0},
        SpaceCase{"letter", "a", 0, 0},
        SpaceCase{"no_break_space", "\xC2\xA0", 0, 2},
        SpaceCase{"next_line_c1", "\xC2\x85", 0, 0},
        SpaceCase{"ogham", "\xE1\x9A\x80", 0, 3},
        SpaceCase{"en_quad", "\xE2\x80\x80", 0, 3},
        SpaceCase{"hair_space", "\xE2\x80\x8A", 0, 3},
        SpaceCase{"zero_width_space", "\xE2\x80\x8B", 0, 0},
        SpaceCase{"medium_math_space", "\xE2\x81\x9F", 0, 3},
        SpaceCase{"ideographic_space", "a\xE3\x80\x80" "b", 1, 3},
        SpaceCase{"byte_order_mark", "\xEF\xBB\xBF", 0, 3},
        SpaceCase{"mongolian_vowel_separator", "\xE1\xA0\x8E", 0, 0},
        SpaceCase{"at_end", "  ", 2, 0},
        SpaceCase{"past_end", " ", 5, 0},
        SpaceCase{"truncated", "\xE3\x80", 0, 0},
        SpaceCase{"bad_continuation", "\xE3\x80 ", 0, 0},
        SpaceCase{"continuation_byte", "\xC2\xA0", 1, 0},
        SpaceCase{"four_bytes", "\xF0\x9F\x98\x80", 0, 0},
        // Overlong forms of ASCII blanks are malformed, not white space.
        SpaceCase{"overlong_space_two", "\xC0\xA0", 0, 0},
        SpaceCase{"overlong_tab_two", "\xC0\x89", 0, 0},
        SpaceCase{"overlong_space_three", "\xE0\x80\xA0", 0, 0}),
    [](const testing::TestParamInfo<SpaceCase>& i) { return std::string(i.param.name); });

}  // namespace

namespace {

TEST(ValidUtf8, WholeTextsByTheStrictRules) {
    // The texts are views so that the row with an embedded NUL keeps its full length of 3. The
    // long valid row joins 0x7F, 0x80, 0x800, 0x10000 and 0x10FFFF, the values at the edges of the
    // encoded lengths, while most invalid rows break a single rule each.
    const std::pair<std::string_view, bool> cases[] = {
        {"", true},
        {std::string_view("a\0b", 3), true},
        {"\x7f\xc2\x80\xe0\xa0\x80\xf0\x90\x80\x80\xf4\x8f\xbf\xbf", true},
        {"\xc0\xaf", false},          // overlong
        {"\xe0\x9f\xbf", false},      // overlong three bytes
        {"\xed\xa0\x80", false},      // surrogate
        {"\xf4\x90\x80\x80", false},  // above U+10FFFF
        {"ok\xe2\x82", false},        // cut off
        {"\x80", false},              // stray continuation
    };
    // The function takes the length before the pointer. PrintToString escapes the bytes, so a
    // failing row that is not valid text can still be read in the output.
    for (const auto& [text, valid] : cases)
        EXPECT_EQ(util::is_valid_utf8(text.size(), text.data()), valid) << ::testing::PrintToString(std::string(text));
}

}  // namespace
