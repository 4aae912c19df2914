/*
 * Tests the collection of multi-line blocks up to their closing line, the ways to join the
 * collected lines, and the title statement, which has both a one-line and a block form. The plain
 * collectors work on a text with an end offset and return the lines, the closer and where to go
 * on; the cursor versions also move a cursor past the block. A block without a closer must leave
 * the reading position alone so that its lines can be read as ordinary statements.
 */
#include "diagram/plantuml/blocks.hpp"

#include <gtest/gtest.h>

#include <array>
#include <string>
#include <string_view>
#include <vector>

#include "diagram/plantuml/titles.hpp"

namespace {

namespace pu = diagram::parser::plantuml;
using diagram::parser::ParseErrorKind;
using diagram::parser::TokenClass;

// Copies the views into strings so that they can be compared with the expected vector.
std::vector<std::string> strings(const std::vector<std::string_view>& views) {
    return {views.begin(), views.end()};
}

TEST(BlockLines, Collection) {
    struct Case {
        std::string_view text;  // the opener's line is not part of it
        std::string_view name;
        bool found;
        std::vector<std::string> lines;
        std::string_view closer;
        unsigned consumed;
    };
    // The closer may be in any case, with or without blanks between its words, but nothing may
    // follow it on the line. Body lines keep their blanks and lose just the line break, including
    // a carriage return. The consumed count includes the closer's line: two body lines give 3. A
    // "@startuml" or "@enduml" line ends the search, and then no partial lines are returned.
    const Case cases[] = {
        {"  first\nsecond  \nend note\nafter", "note", true, {"  first", "second  "}, "end note", 3},
        {"  first\r\nsecond  \r\n  endnote  \r\nafter", "note", true, {"  first", "second  "}, "endnote", 3},
        {"text\n@enduml\nendlegend", "legend", false, {}, "", 0},
        {"text\n  @startuml\nend legend", "legend", false, {}, "", 0},
        {"END  Note", "note", true, {}, "END  Note", 1},
        {"endnotes\nend", "note", false, {}, "", 0},
        {"x\nEndLegend", "legend", true, {"x"}, "EndLegend", 2},
        {"end\tlegend", "legend", true, {}, "end\tlegend", 1},
        {"end legend x", "legend", false, {}, "", 0},
        {"", "note", false, {}, "", 0},
    };
    for (const Case& c : cases) {
        const pu::BlockLines b = pu::collect_block_lines(c.text.size(), c.text, 0, c.name);
        EXPECT_EQ(b.found, c.found) << c.text;
        EXPECT_EQ(strings(b.lines), c.lines) << c.text;
        EXPECT_EQ(b.closer, c.closer) << c.text;
        EXPECT_EQ(b.consumed, c.consumed) << c.text;
    }
}

TEST(BlockLines, NextOffset) {
    const std::string_view text = "a\nend note\nrest";
    const pu::BlockLines b = pu::collect_block_lines(text.size(), text, 0, "note");
    ASSERT_TRUE(b.found);
    EXPECT_EQ(text.substr(b.next), "rest");
    const std::string_view last = "a\nend note";
    // When the closer is the last line and has no line break, the next offset is the text size and
    // not one past it.
    EXPECT_EQ(pu::collect_block_lines(last.size(), last, 0, "note").next, last.size());
    // The end offset stops the search before the closer.
    EXPECT_FALSE(pu::collect_block_lines(4, text, 0, "note").found);
}

// This collector compares the closer with its case, so "End" does not match "end", but it still
// ignores blanks around it.
TEST(BlockLines, ExactCloser) {
    const std::string_view upper = "x\nEnd\n";
    EXPECT_FALSE(pu::collect_lines_until(upper.size(), upper, 0, "end").found);
    const std::string_view padded = "x\n  end  \n";
    const pu::BlockLines b = pu::collect_lines_until(padded.size(), padded, 0, "end");
    EXPECT_TRUE(b.found);
    EXPECT_EQ(b.consumed, 2u);
}

TEST(BlockLines, Joining) {
    // The third line holds a backslash and an "n", not a line break. The unescaping join turns the
    // pair into a real line break and trims like the trimming join does; the other two keep the
    // pair as written.
    const std::vector<std::string_view> lines{"  first", "second  ", "a\\nb"};
    EXPECT_EQ(pu::join_trimmed_lines(lines), "first\nsecond\na\\nb");
    EXPECT_EQ(pu::join_and_unescape_lines(lines), "first\nsecond\na\nb");
    EXPECT_EQ(pu::join_lines(lines), "  first\nsecond  \na\\nb");
    EXPECT_EQ(pu::join_trimmed_lines({}), "");
}

TEST(BlockLines, UnclosedBlockWarning) {
    const auto e = pu::report_unclosed_block(12, "note", "note over A");
    EXPECT_EQ(e.line, 12);
    // The warning covers the opener's line alone, as there is no closer to end it at.
    EXPECT_EQ(e.end_line, 12);
    EXPECT_EQ(e.column, 0);
    EXPECT_EQ(e.severity, diagram::parser::Severity::Warning);
    EXPECT_EQ(e.kind, ParseErrorKind::Unrecognised);
    EXPECT_EQ(e.message, "no 'end note' closes the block: note over A");
}

constexpr std::array<std::string_view, 1> kKeywords{"title"};

struct TitleCase {
    std::string_view text;  // starts with the "title" keyword
    std::string title;
    std::string_view next;  // the first token after the statement
    int diagnostics;
};

TEST(Title, LineAndBlock) {
    // A bare "title" at the end of the text sets an empty title without a warning. A block that is
    // not closed before the end or before "@enduml" keeps the old title, warns once and leaves
    // "First" as the next token.
    const TitleCase cases[] = {
        {"title My diagram  \nA", "My diagram", "A", 0},
        {"title two\\nlines\nA", "two\nlines", "A", 0},
        {"title\nFirst\n  Second \nend title\nA", "First\nSecond", "A", 0},
        {"title  \nFirst\nendtitle\nA", "First", "A", 0},
        {"title\r\nFirst\r\nEND TITLE\r\nA", "First", "A", 0},
        {"title\nFirst\nA", "old", "First", 1},
        {"title\nFirst\n@enduml\nend title", "old", "First", 1},
        {"title", "", "", 0},
    };
    for (const TitleCase& c : cases) {
        pu::StatementScanner scanner(c.text, kKeywords, TokenClass::DottedWord);
        // The keyword has to be consumed first, because read_title goes on from the position
        // behind it.
        const pu::Token keyword = scanner.next_token();
        ASSERT_EQ(keyword.kind, pu::TokenKind::keyword);
        std::string title = "old";
        std::vector<diagram::parser::ParseError> diagnostics;
        pu::read_title(scanner, keyword.line, title, diagnostics);
        EXPECT_EQ(title, c.title) << c.text;
        ASSERT_EQ(static_cast<int>(diagnostics.size()), c.diagnostics) << c.text;
        if (c.diagnostics > 0) {
            EXPECT_EQ(diagnostics[0].message, "no 'end title' closes the block: title");
        }
        // Line ends are skipped so that the check depends just on the first real token after the
        // statement.
        pu::Token next = scanner.next_token();
        while (next.kind == pu::TokenKind::line_end) next = scanner.next_token();
        EXPECT_EQ(next.text, c.next) << c.text;
    }
}

TEST(Title, BlockCollectorsMoveTheCursor) {
    const std::string_view text = "note\nx\nend note\ny";
    diagram::parser::Cursor cursor(text);
    const pu::BlockLines b = pu::collect_block_from_next_line(cursor, 1, "note");
    ASSERT_TRUE(b.found);
    EXPECT_EQ(cursor.line, 4);
    EXPECT_EQ(cursor.column, 1);
    EXPECT_EQ(text.substr(cursor.pos), "y");

    diagram::parser::Cursor from(text);
    from.restore(5, 2, 1);
    ASSERT_TRUE(pu::collect_block_from_cursor(from, "note").found);
    EXPECT_EQ(from.line, 4);
    EXPECT_EQ(text.substr(from.pos), "y");

    diagram::parser::Cursor unclosed(text);
    EXPECT_FALSE(pu::collect_block_from_next_line(unclosed, 1, "legend").found);
    // A failed search must not move the cursor.
    EXPECT_EQ(unclosed.pos, 0u);
}

}  // namespace
