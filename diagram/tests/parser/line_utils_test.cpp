/*
 * These tests pin the low-level text helpers that work on lines, blanks, keywords and brackets.
 * Most of them run a table of inputs against one helper and stream the input on failure, so a
 * broken row names itself. Line numbers count from 1, while positions inside a text are byte
 * offsets from 0. The block collector is fed through a small queue-backed line source, so no real
 * parser is needed.
 */
#include <gtest/gtest.h>

#include <deque>
#include <string>
#include <vector>

#include "diagram/parser/line_utils.hpp"

namespace diagram::parser {
namespace {

// LF, CRLF and a lone CR each end a line. "x\r\r\n" therefore has three: "x" ends at the first CR,
// an empty line ends at the CRLF, and an empty one follows. A number outside the text, such as 0,
// also gives an empty view, so an empty result does not prove that the line exists.
TEST(LineUtils, NthLine) {
    struct Case {
        std::string_view text;
        int n;
        std::string_view line;
    } cases[] = {
        {"a\r\nb", 1, "a"}, {"a\r\nb", 2, "b"}, {"a\r\nb", 3, ""}, {"a\n", 2, ""},
        {"a\n", 0, ""},     {"a\n\nc", 3, "c"}, {"a\n\nc", 2, ""}, {"x\r\r\n", 1, "x"},
        {"x\r\r\n", 2, ""}, {"x\r\r\n", 3, ""}, {"a\rb", 2, "b"},   {"\rclick x", 2, "click x"},
    };
    for (const Case& c : cases) EXPECT_EQ(nth_line(c.text, c.n), c.line) << c.text << " #" << c.n;
}

// The walking helpers count and cut lines as the line table does.
TEST(LineUtils, WalkersAgreeWithTheLineTable) {
    // The texts mix the terminators in awkward orders. In "\n\r" the two bytes are two separate
    // line ends, unlike "\r\n", which is one.
    for (std::string_view text : {"", "a", "a\n", "\n", "\n\n", "a\n\nb", "a\r\nb\r", "a\rb", "\r\r\n\n",
                                  "gantt\n\rclick x", "a\r\r\nb", "\n\r"}) {
        const LineIndex index(text);
        EXPECT_EQ(static_cast<std::size_t>(count_lines(text)), index.line_count()) << text;
        for (std::size_t n = 1; n <= index.line_count(); ++n) {
            EXPECT_EQ(nth_line(text, static_cast<int>(n)), index.line(n)) << text << n;
        }
    }
}

TEST(LineUtils, TextBeforeOnLine) {
    // Byte offsets are a 0, b 1, LF 2, tab 3, CR 4, % 5 and x 6. Offset 3 is the start of the
    // second line, so "ab" no longer counts there.
    const std::string_view text = "ab\n\t\r%x";
    EXPECT_FALSE(has_text_before_on_line(text, 0));
    EXPECT_TRUE(has_text_before_on_line(text, 2));
    EXPECT_FALSE(has_text_before_on_line(text, 3));
    EXPECT_FALSE(has_text_before_on_line(text, 5));  // after a tab and a CR
    EXPECT_TRUE(has_text_before_on_line(text, 6));
    EXPECT_TRUE(has_text_before_on_line(text, 100));  // clamped to the end
}

// Only space and tab are blanks here; CR and LF survive trimming. A start offset past the end
// comes back unchanged, as 7 does for "ab".
TEST(LineUtils, Blanks) {
    EXPECT_EQ(skip_blanks_from(" \tx", 0), 2u);
    EXPECT_EQ(skip_blanks_from("  ", 0), 2u);
    EXPECT_EQ(skip_blanks_from("ab", 7), 7u);
    EXPECT_EQ(trim_blanks(" \ta b\t "), "a b");
    EXPECT_EQ(trim_blanks("\r a \n"), "\r a \n");
    EXPECT_EQ(trim_blanks_right("a \t"), "a");
}

TEST(LineUtils, Utf8Prefix) {
    // The accented letter takes two bytes, so a limit of 1 falls inside it and backs up to 0
    // rather than splitting the character.
    const std::string_view e_acute_x = "\xC3\xA9x";
    EXPECT_EQ(utf8_prefix(e_acute_x, 2), "\xC3\xA9");
    EXPECT_EQ(utf8_prefix(e_acute_x, 1), "");
    EXPECT_EQ(utf8_prefix(e_acute_x, 9), e_acute_x);
    EXPECT_EQ(utf8_prefix("abc", 0), "");
}

TEST(LineUtils, Keywords) {
    EXPECT_TRUE(iequals_ascii("END", "end"));
    // The second bytes, 0x84 and 0xA4, differ by 0x20 just as ASCII cases do, so folding that
    // flips this bit on every byte would wrongly match.
    EXPECT_FALSE(iequals_ascii("\xC3\x84", "\xC3\xA4"));  // A and a with diaeresis
    EXPECT_FALSE(iequals_ascii("end", "ends"));
    const std::string_view table[] = {"Note", "End"};
    ASSERT_TRUE(find_keyword_ci(table, 2, "end"));
    // The result is the spelling held in the table, not the one searched for.
    EXPECT_EQ(*find_keyword_ci(table, 2, "end"), "End");
    EXPECT_FALSE(find_keyword_ci(table, 2, "en"));
    EXPECT_EQ(to_lower_ascii("AbC-9"), "abc-9");
}

// The keyword matches by exact case and must be followed by a blank or the end of the line, which
// is why "!include_once" is refused. The rest loses its surrounding blanks and a final CR.
TEST(LineUtils, StartsWithKeyword) {
    struct Case {
        std::string_view line;
        std::string_view keyword;
        bool starts;
        std::string_view rest;
    } cases[] = {
        {"!include_once x", "!include", false, "untouched"},
        {"!include\tname", "!include", true, "name"},
        {"!include", "!include", true, ""},
        {"!include  \r", "!include", true, ""},
        {"!inc", "!include", false, "untouched"},
        {"!INCLUDE x", "!include", false, "untouched"},
    };
    for (const Case& c : cases) {
        // The sentinel shows that the output argument is left alone when the keyword does not
        // match.
        std::string_view rest = "untouched";
        EXPECT_EQ(starts_with_keyword(c.line, c.keyword, rest), c.starts) << c.line;
        EXPECT_EQ(rest, c.rest) << c.line;
    }
}

// Quotes come off only as a pair, and a backslash does not protect the closing one. Brackets are
// less strict: a closing ">>" goes even without an opener, whereas "<<a" keeps its unclosed
// opener.
TEST(LineUtils, QuotesAndBrackets) {
    const std::pair<std::string_view, std::string_view> quotes[] = {
        {"\"a b\"", "a b"}, {"\"", "\""}, {"\"\"", ""}, {"a\"", "a\""}, {"\"a\\\"", "a\\"},
    };
    for (const auto& [in, out] : quotes) EXPECT_EQ(strip_double_quotes(in), out) << in;
    const std::pair<std::string_view, std::string_view> brackets[] = {
        {"<<interface>>", "interface"}, {"<<>>", ""}, {"<<a", "<<a"}, {">>", ""}, {"<<>", "<<>"}, {"a>>", "a"},
    };
    for (const auto& [in, out] : brackets) EXPECT_EQ(strip_stereotype_brackets(in), out) << in;
}

LineSource lines_of(std::vector<std::string> lines) {
    auto queue = std::make_shared<std::deque<std::string>>(lines.begin(), lines.end());
    // The queue is held by shared pointer, so copies of this callable draw from one sequence
    // instead of each replaying it.
    return [queue]() -> std::optional<std::string> {
        if (queue->empty()) return std::nullopt;
        std::string line = std::move(queue->front());
        queue->pop_front();
        return line;
    };
}

// Lines are trimmed and joined with LF, without a trailing one. Blank lines before the first text
// are dropped unless asked for, but later ones stay: "", " ", "a", "", "b" gives "a\n\nb". A
// missing end marker is no failure; the text then runs to the end of the source.
TEST(LineUtils, CollectBlockText) {
    struct Case {
        const char* what;
        std::vector<std::string> lines;
        bool ignore_case;
        bool keep_leading_blank;
        std::string text;
    } cases[] = {
        {"stops at marker", {" a ", "b", "end note", "c"}, false, false, "a\nb"},
        {"marker case", {"a", "END NOTE", "b"}, true, false, "a"},
        {"marker case exact", {"a", "END NOTE", "b"}, false, false, "a\nEND NOTE\nb"},
        {"leading blanks vanish", {"", " ", "a", "", "b"}, false, false, "a\n\nb"},
        {"leading blanks kept", {"", "a"}, false, true, "\na"},
        {"runs to the end", {"a"}, false, false, "a"},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(collect_block_text(lines_of(c.lines), "end note", c.ignore_case, c.keep_leading_blank), c.text)
            << c.what;
    }
}

}  // namespace
}  // namespace diagram::parser
