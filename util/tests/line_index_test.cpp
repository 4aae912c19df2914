#include "diagram/parser/line_index.hpp"

#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

namespace diagram::parser {
namespace {

using Views = std::vector<std::string_view>;

TEST(LineIndexTest, LinesAndCounts) {
    struct Case {
        std::string_view text;
        std::size_t count;
        std::size_t starts;
        Views lines;  // line 1, 2, ... then one past
    } cases[] = {
        {"a\r\nb\n", 2, 3, {"a", "b", ""}},
        {"", 0, 1, {"", ""}},
        {"a\n", 1, 2, {"a", ""}},
        {"a\nb", 2, 2, {"a", "b", ""}},
        {"a\rb\r", 2, 3, {"a", "b", ""}},
        {"a\r\r\nb", 3, 3, {"a", "", "b", ""}},
        {"\n\r", 2, 3, {"", "", ""}},
    };
    for (const Case& c : cases) {
        LineIndex index(c.text);
        EXPECT_EQ(index.line_count(), c.count) << c.text;
        EXPECT_EQ(index.start_count(), c.starts) << c.text;
        for (std::size_t n = 0; n < c.lines.size(); ++n) EXPECT_EQ(index.line(n + 1), c.lines[n]) << c.text << n;
        EXPECT_EQ(index.line(0), "");
        EXPECT_EQ(index.lines(), split_lines(c.text)) << c.text;
        EXPECT_EQ(index.lines_with_last(), split_lines_keep_last(c.text)) << c.text;
    }
}

// Both forms cut at LF, CR LF and a lone CR alike; they differ only in the
// piece after the last line end.
TEST(LineIndexTest, SplitFormsKnowEveryLineEnd) {
    struct Case {
        std::string text;
        Views lines;
        Views pieces;
    } cases[] = {
        {"", {}, {""}},
        {"a", {"a"}, {"a"}},
        {"a\n", {"a"}, {"a", ""}},
        {"\n", {""}, {"", ""}},
        {"\n\n", {"", ""}, {"", "", ""}},
        {"a\n\nb", {"a", "", "b"}, {"a", "", "b"}},
        {"a\r\nb\r", {"a", "b"}, {"a", "b", ""}},
        {"a\rb", {"a", "b"}, {"a", "b"}},
        {"a\r\nb\rc\nd", {"a", "b", "c", "d"}, {"a", "b", "c", "d"}},
        {"\r\r\n\n", {"", "", ""}, {"", "", "", ""}},
        {"a\n\r", {"a", ""}, {"a", "", ""}},
        {"gantt\n\rclick x", {"gantt", "", "click x"}, {"gantt", "", "click x"}},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(split_lines(c.text), c.lines) << c.text;
        const Views pieces = split_lines_keep_last(c.text);
        EXPECT_EQ(pieces, c.pieces) << c.text;
        for (std::string_view piece : pieces) {  // views into the text itself
            EXPECT_GE(piece.data(), c.text.data());
            EXPECT_LE(piece.data() + piece.size(), c.text.data() + c.text.size());
        }
    }
}

TEST(LineIndexTest, LinesWithTheirEnds) {
    const LineIndex index("a\r\nb\rc\n\nd");
    const Views want = {"a\r\n", "b\r", "c\n", "\n", "d", ""};
    for (std::size_t n = 0; n < want.size(); ++n) EXPECT_EQ(index.line_with_end(n + 1), want[n]) << n + 1;
    EXPECT_EQ(index.line_with_end(0), "");
}

// A reader takes its caller's table only when it is one of the very text it
// reads: equal bytes elsewhere, or a part of the text, get a table of their own.
TEST(LineIndexTest, ReadersTakeOnlyATableOfTheirOwnText) {
    const std::string text = "a\nb\rc";
    const std::string copy = text;
    const LineIndex given(text);
    std::optional<LineIndex> own;
    EXPECT_EQ(&line_index_for(text, &given, own), &given);
    EXPECT_FALSE(own);
    for (std::string_view other : {std::string_view(copy), std::string_view(text).substr(0, 3)}) {
        own.reset();
        const LineIndex& used = line_index_for(other, &given, own);
        ASSERT_TRUE(own);
        EXPECT_EQ(&used, &*own);
        EXPECT_EQ(used.text().data(), other.data());
        EXPECT_EQ(used.lines(), split_lines(other));
    }
    own.reset();
    EXPECT_EQ(line_index_for(text, nullptr, own).line_count(), 3u);
}

// Every offset, line ends included, lies on the line that a walk over the
// line ends counts there.
TEST(LineIndexTest, LineOfOffsetsMatchesTheLineEnds) {
    for (std::string_view text : {"ab\ncd", "a\r\nb\rc\n", "\r\r\n\n", "x\r", ""}) {
        const LineIndex index(text);
        std::size_t line = 1;
        for (std::size_t i = 0; i < text.size(); ++i) {
            EXPECT_EQ(index.line_of(i), line) << text << " @" << i;
            if (line_end_length(text, i) == 1) ++line;
        }
        EXPECT_EQ(index.offset_of_line(index.line_of(text.size())), index.starts().back()) << text;
    }
    const LineIndex index("a\nbc\rd");
    EXPECT_EQ(index.offset_of_line(2), 2u);
    EXPECT_EQ(index.offset_of_line(3), 5u);
    EXPECT_EQ(index.offset_of_line(9), 6u);
    EXPECT_EQ(index.line_of(100), 3u);
}

TEST(LineIndexTest, LineEndLength) {
    EXPECT_EQ(line_end_length("a\r\nb", 1), 2u);
    EXPECT_EQ(line_end_length("a\r\nb", 2), 1u);
    EXPECT_EQ(line_end_length("a\rb", 1), 1u);
    EXPECT_EQ(line_end_length("a\r", 1), 1u);
    EXPECT_EQ(line_end_length("ab", 0), 0u);
    EXPECT_EQ(line_end_length("ab", 5), 0u);
}

}  // namespace
}  // namespace diagram::parser
