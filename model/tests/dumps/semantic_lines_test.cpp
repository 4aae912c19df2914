/*
 * Covers the text primitives beneath the semantic dumps: sorting and comparing lines, printing
 * numbers and names, reading quoted lists, splitting fields and normalising front matter. The
 * functions take plain values and keep no state between the tests. Sorting comes before comparing,
 * and the diff tests follow that order.
 */
#include <gtest/gtest.h>

#include "model/dumps/semantic_lines.hpp"

namespace dt = diagram::text;

namespace {

struct DiffCase {
    const char* name;
    dt::SemanticLines first;
    dt::SemanticLines second;
    std::string report;
};

class DumpDiffTest : public testing::TestWithParam<DiffCase> {};

TEST_P(DumpDiffTest, ReportsMultisetDifference) {
    // Copied because sorting works in place and the parameter is const.
    dt::SemanticLines a = GetParam().first;
    dt::SemanticLines b = GetParam().second;
    dt::sort_semantic_lines(a);
    dt::sort_semantic_lines(b);
    EXPECT_EQ(dt::diff_semantic_lines(a, b), GetParam().report);
}

// In Counts, "b" occurs twice on the first side and once on the second, so one "- b" is reported.
// Lines found only in the second list get a plus sign.
INSTANTIATE_TEST_SUITE_P(
    Dumps, DumpDiffTest,
    testing::Values(DiffCase{"Equal", {"b", "a"}, {"a", "b"}, ""},
                    DiffCase{"BothEmpty", {}, {}, ""},
                    DiffCase{"Counts", {"a", "b", "b"}, {"b", "c"}, "- a\n- b\n+ c\n"},
                    DiffCase{"FirstEmpty", {}, {"x", "y"}, "+ x\n+ y\n"},
                    DiffCase{"TwiceAgainstOnce", {"x", "x"}, {"x"}, "- x\n"},
                    DiffCase{"HighBytesSortLast", {"\xc3\xa9", "z"}, {"z"}, "- \xc3\xa9\n"}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(DumpSortTest, ByUnsignedBytesShorterFirst) {
    // Read as a signed char, "\xff" would be negative and sort first. As an unsigned byte it comes
    // last.
    dt::SemanticLines lines{"ab", "\xff", "a", "B"};
    dt::sort_semantic_lines(lines);
    EXPECT_EQ(lines, (dt::SemanticLines{"B", "a", "ab", "\xff"}));
}

TEST(DumpValueTextTest, NumbersAreLocaleFreeAndFixed) {
    EXPECT_EQ(dt::fixed_six(0.5), "0.500000");
    EXPECT_EQ(dt::fixed_six(3.0), "3.000000");
    EXPECT_EQ(dt::fixed_six(-3.25), "-3.250000");
    EXPECT_EQ(dt::fixed_six(static_cast<double>(1.5f)), "1.500000");
    EXPECT_EQ(dt::decimal(-1), "-1");
    // The largest 64-bit unsigned value would not fit a signed conversion.
    EXPECT_EQ(dt::decimal_unsigned(18446744073709551615ull), "18446744073709551615");
}

TEST(DumpPrintedNameTest, FallsBackToTheId) {
    const model::IdTextMap names{{"e1", "Web"}};
    EXPECT_EQ(dt::printed_name(names, "e1"), "Web");
    EXPECT_EQ(dt::printed_name(names, "e2"), "e2");
    EXPECT_EQ(dt::printed_name(names, ""), "");
}

TEST(DumpQuotedListTest, ReadsOnlyTheStrictForm) {
    // One departure from the form, such as a space after the comma, a missing bracket or a stray
    // quote, empties the whole result instead of returning the items read so far. A bracket inside
    // quotes is ordinary text.
    const std::pair<const char*, std::vector<std::string>> cases[] = {
        {"[]", {}},
        {"name", {}},
        {"[\"x\",\"y\"]", {"x", "y"}},
        {"[\"\"]", {""}},
        {"[\"x\", \"y\"]", {}},
        {"[\"x\",\"y\"", {}},
        {"[\"a]\"]", {"a]"}},
        {"[\"x\"y\"]", {}},
    };
    for (const auto& [value, items] : cases) EXPECT_EQ(dt::parse_quoted_list(value), items) << value;
}

TEST(DumpSplitFieldsTest, CutsAtEverySeparator) {
    using V = std::vector<std::string_view>;
    // The leading letter and its space are removed first, then the rest is cut at each " | ". A
    // trailing separator yields an empty last field, and a bare "E" still yields one empty field.
    EXPECT_EQ(dt::split_line_fields("E a | b | "), (V{"a", "b", ""}));
    EXPECT_EQ(dt::split_line_fields("E "), (V{""}));
    EXPECT_EQ(dt::split_line_fields("E"), (V{""}));
    EXPECT_EQ(dt::split_line_fields("R a -> b |  | c"), (V{"a -> b", "", "c"}));
}

TEST(DumpFrontMatterTest, DropsTitlesAxesAndEmptySections) {
    // Removal cascades: once topAxis is gone, gantt has no content and goes, and then config does
    // too. Only a title at the top level is dropped. A header directly followed by an empty line
    // counts as empty, but a more deeply indented line of spaces keeps it. A missing final newline
    // is added.
    const std::pair<const char*, const char*> cases[] = {
        {"title: T\nconfig:\n  gantt:\n    topAxis: true\n", ""},
        {"config:\n  theme: dark", "config:\n  theme: dark\n"},
        {"config:\n  title: kept\n", "config:\n  title: kept\n"},
        {"  # note:\nx: 1\n", "  # note:\nx: 1\n"},
        {"a:\n\n  b: 1\n", "\n  b: 1\n"},
        {"  a:\nb:\n    c: 1\n", "b:\n    c: 1\n"},
        {"a:\nb:\n  c: 1\nd:\n", "b:\n  c: 1\n"},
        {"a:\n   \n", "a:\n   \n"},
        {"", ""},
    };
    for (const auto& [text, normalised] : cases) EXPECT_EQ(dt::normalize_front_matter(text), normalised) << text;
}

TEST(DumpFrontMatterTest, LongRunOfEmptyHeadersStaysFast) {
    std::string text;
    // The indents climb from 0 to 39 and start over, so sections nest and close many times, and
    // every header must still be recognised as empty.
    for (int i = 0; i < 20000; ++i) text += std::string(static_cast<std::size_t>(i % 40), ' ') + "k:\n";
    EXPECT_EQ(dt::normalize_front_matter(text), "");
}

}  // namespace
