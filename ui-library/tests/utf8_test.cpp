#include "ui2/utf8.hpp"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

std::string bytes(std::initializer_list<int> b) {
    std::string s;
    for (int c : b) s.push_back(static_cast<char>(c));
    return s;
}

TEST(Utf8Encode, EncodesEachLengthClass) {
    struct Case {
        uint32_t cp;
        std::string expected;
    };
    const Case cases[] = {
        {0x41, "A"},
        {0x7F, bytes({0x7F})},
        {0x80, bytes({0xC2, 0x80})},
        {0xE9, bytes({0xC3, 0xA9})},
        {0x7FF, bytes({0xDF, 0xBF})},
        {0x800, bytes({0xE0, 0xA0, 0x80})},
        {0x20AC, bytes({0xE2, 0x82, 0xAC})},
        {0xD800, bytes({0xED, 0xA0, 0x80})},  // surrogates are not validated
        {0xFFFF, bytes({0xEF, 0xBF, 0xBF})},
        {0x10000, bytes({0xF0, 0x90, 0x80, 0x80})},
        {0x1F600, bytes({0xF0, 0x9F, 0x98, 0x80})},
        {0x10FFFF, bytes({0xF4, 0x8F, 0xBF, 0xBF})},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(ui2::utf8_encode(c.cp), c.expected) << std::hex << c.cp;
        std::string out = "x";
        ui2::utf8_append(c.cp, out);
        EXPECT_EQ(out, "x" + c.expected) << std::hex << c.cp;
    }
}

TEST(Utf8Length, CountsNonContinuationBytes) {
    EXPECT_EQ(ui2::utf8_length(""), 0);
    EXPECT_EQ(ui2::utf8_length(bytes({0x61, 0xC3, 0xA9, 0xE2, 0x82, 0xAC})), 3);
    EXPECT_EQ(ui2::utf8_length(bytes({0x80})), 0);
    EXPECT_EQ(ui2::utf8_length(bytes({0xC3})), 1);  // truncated sequence counts its lead
}

TEST(Utf8FloorBoundary, SnapsToCharacterStart) {
    const std::string s = bytes({0x61, 0xC3, 0xA9});  // "aé"
    struct Case {
        int index;
        int expected;
    };
    const Case cases[] = {{-4, 0}, {0, 0}, {1, 1}, {2, 1}, {3, 3}, {9, 3}};
    for (const Case& c : cases) EXPECT_EQ(ui2::utf8_floor_boundary(s, c.index), c.expected) << c.index;

    // A run of continuation bytes at the start stops at 0.
    EXPECT_EQ(ui2::utf8_floor_boundary(bytes({0x80, 0x80, 0x41}), 1), 0);
    EXPECT_EQ(ui2::utf8_floor_boundary("", 5), 0);
}

TEST(Utf8IsCharacterStart, FollowsTheFoldingsReading) {
    // "a", U+20AC, a stray continuation byte, a cut sequence, "b"
    const std::string s = bytes({0x61, 0xE2, 0x82, 0xAC, 0x82, 0xE2, 0x82, 0x62});
    const bool expected[] = {true, true, false, false, true, true, false, true, true, false};
    for (std::size_t pos = 0; pos < std::size(expected); ++pos) {
        EXPECT_EQ(ui2::utf8_is_character_start(s, pos), expected[pos]) << pos;
    }
    EXPECT_TRUE(ui2::utf8_is_character_start("", 0));
    // A run of stray continuation bytes: each one is a character of its own.
    EXPECT_TRUE(ui2::utf8_is_character_start(bytes({0x80, 0x80, 0x80, 0x80, 0x80}), 4));
}

struct FoldCase {
    const char* name;
    std::string source;
    std::string folded;
    std::vector<uint32_t> offsets;  // including the final entry
};

class Utf8CaseFold : public ::testing::TestWithParam<FoldCase> {};

TEST_P(Utf8CaseFold, FoldsWithOffsets) {
    const FoldCase& c = GetParam();
    const ui2::FoldedText mapped = ui2::utf8_casefold_mapped(c.source);
    EXPECT_EQ(mapped.text, c.folded);
    EXPECT_EQ(mapped.source_offsets, c.offsets);
    EXPECT_EQ(mapped.source_offsets.size(), mapped.text.size() + 1);
    EXPECT_EQ(ui2::utf8_casefold(c.source), c.folded);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, Utf8CaseFold,
    ::testing::Values(
        FoldCase{"empty", "", "", {0}},
        FoldCase{"ascii", "AbZ", "abz", {0, 1, 2, 3}},
        FoldCase{"sharp_s", bytes({0x53, 0x74, 0x72, 0x61, 0xC3, 0x9F, 0x65}), "strasse", {0, 1, 2, 3, 4, 4, 6, 7}},
        FoldCase{"dotted_capital_i", bytes({0xC4, 0xB0}), bytes({0x69, 0xCC, 0x87}), {0, 0, 0, 2}},
        FoldCase{"sigma_no_final_rule", bytes({0xCE, 0xA3, 0xCE, 0x91, 0xCE, 0xA3}),
                 bytes({0xCF, 0x83, 0xCE, 0xB1, 0xCF, 0x83}), {0, 0, 2, 2, 4, 4, 6}},
        FoldCase{"bad_continuation", bytes({0xC3, 0x28}), bytes({0xEF, 0xBF, 0xBD, 0x28}), {0, 0, 0, 1, 2}},
        FoldCase{"encoded_surrogate", bytes({0xED, 0xA0, 0x80}), bytes({0xEF, 0xBF, 0xBD}), {0, 0, 0, 3}},
        FoldCase{"overlong_two_byte", bytes({0xC1, 0x81}), bytes({0xEF, 0xBF, 0xBD, 0xEF, 0xBF, 0xBD}),
                 {0, 0, 0, 1, 1, 1, 2}},
        FoldCase{"truncated_at_end", bytes({0x41, 0xE2, 0x82}), bytes({0x61, 0xEF, 0xBF, 0xBD, 0xEF, 0xBF, 0xBD}),
                 {0, 1, 1, 1, 2, 2, 2, 3}},
        FoldCase{"three_byte_second_bad", bytes({0xE2, 0x82, 0x41}), bytes({0xEF, 0xBF, 0xBD, 0x61}),
                 {0, 0, 0, 2, 3}},
        FoldCase{"four_byte_third_bad", bytes({0xF0, 0x9F, 0x98, 0x41}), bytes({0xEF, 0xBF, 0xBD, 0x61}),
                 {0, 0, 0, 3, 4}},
        FoldCase{"above_max", bytes({0xF4, 0x90, 0x80, 0x80}), bytes({0xEF, 0xBF, 0xBD}), {0, 0, 0, 4}},
        FoldCase{"deseret_range", bytes({0xF0, 0x90, 0x90, 0x80}), bytes({0xF0, 0x90, 0x90, 0xA8}),
                 {0, 0, 0, 0, 4}},
        FoldCase{"alternating_pair", bytes({0xC4, 0x80, 0xC4, 0x81}), bytes({0xC4, 0x81, 0xC4, 0x81}),
                 {0, 0, 2, 2, 4}},
        FoldCase{"micro_sign", bytes({0xC2, 0xB5}), bytes({0xCE, 0xBC}), {0, 0, 2}},
        FoldCase{"ffi_ligature", bytes({0xEF, 0xAC, 0x83}), "ffi", {0, 0, 0, 3}},
        FoldCase{"newer_capital_unchanged", bytes({0xE1, 0xB2, 0x89}), bytes({0xE1, 0xB2, 0x89}), {0, 0, 0, 3}}),
    [](const auto& info) { return std::string(info.param.name); });

}  // namespace
