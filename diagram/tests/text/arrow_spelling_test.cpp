/*
 * Checks how arrow texts are normalised, compared, found at a position and matched against a
 * pattern. The first test calls the plain string helpers, and the other two run tables of cases.
 * The matching test runs each case with and without a shared LineRunCache, so a cached answer has
 * to equal the one worked out afresh.
 */
#include "diagram/text/arrow_spelling.hpp"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>

#include <string_view>

namespace {

// Normalising writes every run of one line character as exactly two, whatever its length: "->" and
// "---->" both become "-->". In "-.->" the runs are "-", "." and "-", which gives "--..-->".
TEST(ArrowSpelling, NormalizesAndComparesShapes) {
    EXPECT_EQ(diagram::normalize_arrow_runs("-->"), "-->");
    EXPECT_EQ(diagram::normalize_arrow_runs("->"), "-->");
    EXPECT_EQ(diagram::normalize_arrow_runs("---->"), "-->");
    EXPECT_EQ(diagram::normalize_arrow_runs("-.->"), "--..-->");
    EXPECT_EQ(diagram::normalize_arrow_runs(""), "");
    // Comparing shapes ignores the line character but not the length or the head, so "-->" equals
    // "..>" yet differs from "--->" and "--o".
    EXPECT_TRUE(diagram::same_arrow_shape("-->", "..>"));
    EXPECT_FALSE(diagram::same_arrow_shape("-->", "--->"));
    EXPECT_FALSE(diagram::same_arrow_shape("-->", "--o"));
    EXPECT_EQ(diagram::with_line_char("-.->", true), "...>");
    EXPECT_EQ(diagram::with_line_char("..>", false), "-->");
    EXPECT_TRUE(diagram::has_dotted_line("-.>"));
    EXPECT_FALSE(diagram::has_dotted_line("-->"));
}

TEST(ArrowSpelling, ArrowAtKeepsHeadsOffFollowingNames) {
    struct Case {
        std::string_view text;
        std::size_t pos;
        std::string_view arrow;
        bool exact;
        bool any_line;
    };
    // A head such as "o" could also be the start of a name, so "--o" is refused before "B" or "_"
    // but accepted before a space or the end. A ">" cannot belong to a name, so "-->B" matches.
    // Positions past the end and empty arrows give false.
    const Case cases[] = {
        {"A --o B", 2, "--o", true, true}, {"A --oB", 2, "--o", false, false}, {"A --o_", 2, "--o", false, false},
        {"A --o", 2, "--o", true, true},   {"A ..o B", 2, "--o", false, true}, {"A -->B", 2, "-->", true, true},
        {"A -", 2, "-->", false, false},   {"", 5, "-", false, false},         {"x", 0, "", false, false},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(diagram::arrow_at(c.text, c.pos, c.arrow), c.exact) << c.text;
        EXPECT_EQ(diagram::arrow_at_any_line(c.text, c.pos, c.arrow), c.any_line) << c.text;
    }
}

TEST(ArrowSpelling, MatchArrowRunsTakesWholeRuns) {
    struct Case {
        std::string_view text;
        std::size_t pos;
        std::string_view pattern;
        unsigned minimum;
        bool any;
        std::size_t length;
    };
    // A length of 0 means no match. A "-" in the pattern covers a whole run in the text, so "->"
    // takes all 5 characters of "---->". With minimum 2 the single dash of "->" is too short,
    // while minimum 0 lets ">" match with no line at all.
    const Case cases[] = {
        {"---->", 0, "->", 1, false, 5}, {"->", 0, "->", 2, false, 0},  {"..>", 0, "->", 1, true, 3},
        {"..>", 0, "->", 1, false, 0},   {"a-->b", 1, "->", 1, false, 3}, {"-->", 0, "", 1, false, 0},
        {"--o", 0, "-o", 1, false, 3},   {"--ox", 0, "-o", 1, false, 0}, {"--o ", 0, "-o", 1, false, 3},
        {"-", 0, "->", 1, false, 0},     {">", 0, "->", 0, false, 1},    {"-.->", 0, "-.->", 1, false, 4},
        {"x", 3, "-", 0, false, 0},
    };
    // One cache over every case and twice over: runs it remembers from one
    // text or one pass must not leak into another.
    diagram::LineRunCache runs;
    for (int pass = 0; pass < 2; ++pass) {
        for (const Case& c : cases) {
            EXPECT_EQ(diagram::match_arrow_runs(c.text, c.pos, c.pattern, c.minimum, c.any), c.length)
                << c.text << " / " << c.pattern;
            EXPECT_EQ(diagram::match_arrow_runs(c.text, c.pos, c.pattern, c.minimum, c.any, &runs), c.length)
                << c.text << " / " << c.pattern << " cached";
        }
    }
    // Views that share their start but end apart see runs of their own length.
    constexpr std::string_view dashes = "------>";
    // The full 7 characters hold 6 dashes and the head, so the run is 6 and the match 7. From size
    // 6 down the head is cut off: the run equals the size and nothing matches.
    for (std::size_t size = dashes.size(); size > 0; --size) {
        const std::string_view cut = dashes.substr(0, size);
        EXPECT_EQ(runs.run_length(cut, 0, '-'), std::min<std::size_t>(size, 6)) << size;
        EXPECT_EQ(diagram::match_arrow_runs(cut, 0, "->", 1, false, &runs), size == 7 ? 7u : 0u) << size;
    }
    // More runs than the cache holds.
    const std::string mixed = "-.-.-.-.-.-.-.-.-.->";
    // Dashes and dots alternate, so each run is 1 long and any other character gives 0. Asking for
    // dots over the same text afterwards shows that a remembered run also depends on its
    // character.
    for (std::size_t at = 0; at < mixed.size(); ++at) EXPECT_EQ(runs.run_length(mixed, at, '-'), mixed[at] == '-');
    for (std::size_t at = 0; at < mixed.size(); ++at) EXPECT_EQ(runs.run_length(mixed, at, '.'), mixed[at] == '.');
}

}  // namespace
