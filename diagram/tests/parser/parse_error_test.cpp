/*
 * These tests pin the diagnostics a parser reports: their names, their message excerpts, the
 * fields each builder fills in, and the rules that keep one line from being reported twice. The
 * builder tests look at single records, while the later ones append to a list and ask what it
 * already says about a line. Coverage is tested twice, through a plain list search and through a
 * CoveredLines object that follows the list as it changes. Notes are left out of coverage in both.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "diagram/parser/parse_error.hpp"

namespace diagram::parser {
namespace {

// These are the three UTF-8 bytes of the ellipsis character. They are added after the cut, so a
// shortened excerpt can take 83 bytes.
const std::string kEllipsis = "\xE2\x80\xA6";

// The numeric values matter here: 0 to 4 are the kinds that mean a line was lost, so inserting or
// reordering kinds changes that range. Values outside the known kinds get the name "unknown" and
// are not lost lines.
TEST(ParseErrorNames, KindNamesAndLostLineKinds) {
    const std::pair<int, std::string_view> names[] = {
        {0, "unrecognised"}, {1, "partially-read"}, {2, "swallowed-block"}, {3, "stray-delimiter"},
        {4, "include"},      {5, "unrewritable"},   {6, "note"},            {7, "included-content"},
        {8, "syntax"},       {9, "unsupported"},    {10, "unknown"},        {-1, "unknown"},
    };
    for (const auto& [value, name] : names) {
        auto kind = static_cast<ParseErrorKind>(value);
        EXPECT_EQ(parse_error_kind_name(kind), name) << value;
        EXPECT_EQ(is_lost_line_kind(kind), value >= 0 && value <= 4) << value;
    }
}

// Trimming comes before measuring, so 80 letters with blanks around them stay whole. With 79
// letters and a two-byte character, the cut at 80 would split that character and moves back to 79.
// A statement made only of continuation bytes has no boundary to stop at, so only the ellipsis
// remains.
TEST(ParseErrorExcerpt, CutsAtEightyBytesOnACharacterBoundary) {
    const std::string eighty(80, 'a');
    const std::string e_acute = "\xC3\xA9";
    struct Case {
        const char* what;
        std::string statement;
        std::string expected;
    } cases[] = {
        {"exactly 80", eighty, "m: " + eighty},
        {"81 ascii", eighty + "b", "m: " + eighty + kEllipsis},
        {"trimmed first", "  \t" + eighty + "\r\n", "m: " + eighty},
        {"multibyte across the cut", std::string(79, 'a') + e_acute, "m: " + std::string(79, 'a') + kEllipsis},
        {"blank", " \t ", "m: "},
        {"only continuation bytes", std::string(81, '\x80'), "m: " + kEllipsis},
    };
    for (const Case& c : cases) EXPECT_EQ(message_with_excerpt("m", c.statement), c.expected) << c.what;
}

TEST(ParseErrorBuilders, FixedFields) {
    struct Case {
        const char* what;
        ParseError error;
        std::int32_t column;
        ParseErrorKind kind;
        Severity severity;
        std::string message;
    } cases[] = {
        {"unrecognised", make_unrecognised_statement_warning(3, 4, " x "), 4, ParseErrorKind::Unrecognised,
         Severity::Warning, "unrecognised statement: x"},
        {"unrecognised custom", make_unrecognised_warning(3, 2, "bad arrow", "a -> "), 2, ParseErrorKind::Unrecognised,
         Severity::Warning, "bad arrow: a ->"},
        {"partial", make_partially_read_warning(3, 5, "a b"), 5, ParseErrorKind::PartiallyRead, Severity::Warning,
         "statement not fully read: a b"},
        {"delimiter", make_unmatched_delimiter_warning(3, 1, "end"), 1, ParseErrorKind::StrayDelimiter,
         Severity::Warning, "unmatched block delimiter: end"},
        {"unrewritable", make_unrewritable_warning(3, "why"), 1, ParseErrorKind::Unrewritable, Severity::Warning,
         "why"},
        {"markdown", make_markdown_rewrite_warning(3), 1, ParseErrorKind::Unrewritable, Severity::Warning,
         "mermaid.js draws this markdown otherwise once the canonical text spells it"},
        {"note", make_note_diagnostic(3, 7, "fyi"), 7, ParseErrorKind::Note, Severity::Warning, "fyi"},
        {"mermaid comment", make_mermaid_trailing_comment_note(3), 0, ParseErrorKind::Note, Severity::Warning,
         "trailing comment is not a comment in mermaid.js"},
        {"plantuml comment", make_trailing_comment_note(3), 0, ParseErrorKind::Note, Severity::Warning,
         "a trailing ' comment does not read in PlantUML; the text writes it on a line of its own"},
        {"defined", make_already_defined_error(3, 9, "Foo"), 9, ParseErrorKind::Syntax, Severity::Error,
         "'Foo' is already defined"},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(c.error.line, 3) << c.what;
        EXPECT_EQ(c.error.end_line, 3) << c.what;
        EXPECT_EQ(c.error.column, c.column) << c.what;
        EXPECT_EQ(c.error.kind, c.kind) << c.what;
        EXPECT_EQ(c.error.severity, c.severity) << c.what;
        EXPECT_EQ(c.error.message, c.message) << c.what;
        EXPECT_EQ(c.error.from_include, 0) << c.what;
    }
}

TEST(ParseErrorBuilders, SwallowedBlockSpansLines) {
    ParseError e = make_swallowed_block_warning(5, 9, "unclosed state block", "state X {");
    EXPECT_EQ(e.column, 0);
    EXPECT_EQ(e.end_line, 9);
    EXPECT_EQ(e.kind, ParseErrorKind::SwallowedBlock);
    EXPECT_EQ(e.message, "unclosed state block: state X {");
    EXPECT_EQ(make_swallowed_block_warning(5, 2, "m", "").end_line, 5);
}

// One row for the choice of kind; judge_by_column tells the builder whether the column may decide
// how much of the statement was read.
struct UnreadCase {
    const char* statement;
    std::int32_t column;
    bool judge_by_column;
    ParseErrorKind kind;
};

class UnreadStatement : public ::testing::TestWithParam<UnreadCase> {};

// A block delimiter wins first, whatever the column or flag. Otherwise, when judging by column, a
// column at or before the first non-blank character means nothing was read, and a later one means
// the statement was read in part. Without that judgement the kind is PartiallyRead.
TEST_P(UnreadStatement, ChoosesTheKind) {
    const UnreadCase& c = GetParam();
    ParseError e = make_unread_statement_warning(2, c.column, c.judge_by_column, c.statement);
    EXPECT_EQ(e.kind, c.kind) << c.statement;
    EXPECT_EQ(e.column, c.column);
}

// Columns count from 1, so for "   x" column 4 is still the first character and the statement is
// unrecognised. In "a -> b" column 3 lies past the start, hence partially read. Delimiters match
// as whole statements in any case: "End Note" is one, "endifs" and "end if" are not.
INSTANTIATE_TEST_SUITE_P(
    Cases, UnreadStatement,
    ::testing::Values(UnreadCase{"ENDIF", 3, true, ParseErrorKind::StrayDelimiter},
                      UnreadCase{"  End Note ", 1, false, ParseErrorKind::StrayDelimiter},
                      UnreadCase{"  }  ", 1, true, ParseErrorKind::StrayDelimiter},
                      UnreadCase{"endifs", 1, true, ParseErrorKind::Unrecognised},
                      UnreadCase{"end if", 1, true, ParseErrorKind::Unrecognised},
                      UnreadCase{"a -> b", 1, true, ParseErrorKind::Unrecognised},
                      UnreadCase{"a -> b", 0, true, ParseErrorKind::Unrecognised},
                      UnreadCase{"   x", 4, true, ParseErrorKind::Unrecognised},
                      UnreadCase{"a -> b", 3, true, ParseErrorKind::PartiallyRead},
                      UnreadCase{"ab", 40, true, ParseErrorKind::PartiallyRead},
                      UnreadCase{"a -> b", 1, false, ParseErrorKind::PartiallyRead}));

TEST(ParseErrorLists, ErrorSeverityAndUnrecognisedLines) {
    std::vector<ParseError> errors{make_note_diagnostic(1, 0, "n"), make_unrecognised_statement_warning(2, 1, "x"),
                                   make_partially_read_warning(3, 1, "y")};
    EXPECT_FALSE(has_error_diagnostic(errors));
    EXPECT_TRUE(has_unrecognised_on_line(errors.data(), errors.size(), 0, 2));
    EXPECT_FALSE(has_unrecognised_on_line(errors.data(), errors.size(), 2, 2));
    EXPECT_FALSE(has_unrecognised_on_line(errors.data(), errors.size(), 0, 3));
    EXPECT_FALSE(has_unrecognised_on_line(nullptr, 0, 0, 2));
    errors.push_back(make_already_defined_error(4, 1, "a"));
    EXPECT_TRUE(has_error_diagnostic(errors));
}

TEST(ParseErrorLists, OncePerLine) {
    std::vector<ParseError> errors;
    std::int32_t last = -1;
    EXPECT_TRUE(add_error_once_per_line(last, errors, make_unrecognised_statement_warning(3, 1, "a")));
    EXPECT_FALSE(add_error_once_per_line(last, errors, make_unrecognised_statement_warning(3, 2, "b")));
    EXPECT_TRUE(add_error_once_per_line(last, errors, make_unrecognised_statement_warning(4, 1, "c")));
    EXPECT_TRUE(add_error_once_per_line(last, errors, make_unrecognised_statement_warning(3, 1, "d")));
    EXPECT_EQ(errors.size(), 3u);
    EXPECT_EQ(last, 3);
}

// One existing record, the line to report next, and whether that report should be added.
struct CoverCase {
    const char* what;
    ParseError existing;
    std::int32_t line;
    bool appended;
};

class PartiallyReadCoverage : public ::testing::TestWithParam<CoverCase> {};

// A partially read warning is dropped when a record other than a note already covers its line;
// otherwise it goes to the end of the list with the given line and column.
TEST_P(PartiallyReadCoverage, AppendsOnlyOnUncoveredLines) {
    const CoverCase& c = GetParam();
    std::vector<ParseError> errors{c.existing};
    add_partially_read_warning(errors, c.line, 2, "stmt");
    EXPECT_EQ(errors.size(), c.appended ? 2u : 1u) << c.what;
    if (c.appended) {
        EXPECT_EQ(errors.back().kind, ParseErrorKind::PartiallyRead);
        EXPECT_EQ(errors.back().line, c.line);
        EXPECT_EQ(errors.back().column, 2);
    }
}

// Sets only the fields that decide coverage; the rest keep their defaults.
ParseError spanning(std::int32_t line, std::int32_t end_line, ParseErrorKind kind) {
    ParseError e;
    e.line = line;
    e.end_line = end_line;
    e.kind = kind;
    return e;
}

INSTANTIATE_TEST_SUITE_P(
    Cases, PartiallyReadCoverage,
    ::testing::Values(CoverCase{"inside a block", spanning(5, 9, ParseErrorKind::SwallowedBlock), 7, false},
                      CoverCase{"block end", spanning(5, 9, ParseErrorKind::SwallowedBlock), 9, false},
                      CoverCase{"after a block", spanning(5, 9, ParseErrorKind::SwallowedBlock), 10, true},
                      CoverCase{"note does not cover", spanning(7, 7, ParseErrorKind::Note), 7, true},
                      CoverCase{"reversed range", spanning(7, 3, ParseErrorKind::Unrecognised), 7, false},
                      CoverCase{"reversed range elsewhere", spanning(7, 3, ParseErrorKind::Unrecognised), 5, true}));

// One CoveredLines follows a list as records are appended between look-ups,
// in any order of lines, spans touching, overlapping and nested.
TEST(CoveredLinesTest, FollowsAGrowingList) {
    std::vector<ParseError> errors;
    CoveredLines covered;
    // The same object sees the list at every look-up, so records pushed between calls must be
    // picked up without rebuilding it by hand.
    auto covers = [&](std::int32_t line) { return covered.covers(errors, line); };
    EXPECT_FALSE(covers(1));
    errors.push_back(spanning(10, 12, ParseErrorKind::SwallowedBlock));
    errors.push_back(spanning(3, 3, ParseErrorKind::Unrecognised));
    EXPECT_TRUE(covers(11));
    EXPECT_TRUE(covers(3));
    EXPECT_FALSE(covers(4));
    errors.push_back(spanning(13, 15, ParseErrorKind::SwallowedBlock));  // touches 10-12
    errors.push_back(spanning(4, 4, ParseErrorKind::Note));
    errors.push_back(spanning(1, 30, ParseErrorKind::Note));
    EXPECT_TRUE(covers(15));
    EXPECT_FALSE(covers(4));
    EXPECT_FALSE(covers(16));
    errors.push_back(spanning(8, 20, ParseErrorKind::SwallowedBlock));  // swallows 10-15
    errors.push_back(spanning(11, 11, ParseErrorKind::Unrecognised));   // inside
    errors.push_back(spanning(25, 22, ParseErrorKind::Unrecognised));   // reversed: its first line only
    for (std::int32_t line = 0; line < 32; ++line) {
        bool naive = false;
        for (const ParseError& e : errors) {
            naive = naive || (e.kind != ParseErrorKind::Note && e.line <= line && line <= std::max(e.line, e.end_line));
        }
        EXPECT_EQ(covers(line), naive) << line;
    }
    errors.resize(1);  // a list cut short is read again
    EXPECT_FALSE(covers(3));
    EXPECT_TRUE(covers(12));
    add_partially_read_warning(errors, covered, 12, 1, "stmt");
    add_partially_read_warning(errors, covered, 13, 1, "stmt");
    add_partially_read_warning(errors, covered, 13, 4, "stmt");
    ASSERT_EQ(errors.size(), 2u);
    EXPECT_EQ(errors.back().line, 13);
}

}  // namespace
}  // namespace diagram::parser
