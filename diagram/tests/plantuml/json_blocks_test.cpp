/*
 * Checks the helpers that read brace blocks and other multi-line pieces of PlantUML text. They
 * share one convention: the caller passes the opening line, an end offset, the whole text and the
 * offset of the next line, and the readers move that offset past the lines they take. A block must
 * close before an "@end" line and before the end offset. The last test covers recognising a json
 * line, its name and the note left for it.
 */
#include "diagram/plantuml/json_blocks.hpp"

#include <gtest/gtest.h>

#include <string>
#include <string_view>

namespace {

namespace pp = diagram::parser::plantuml;

TEST(BraceBalance, CountsFromTheStart) {
    // The second argument is the offset where counting starts. Starting at 1 in "} {" skips the
    // closing brace and gives 1, and an offset past the end gives 0.
    EXPECT_EQ(pp::brace_balance_from("a { b { c } }", 0), 0);
    EXPECT_EQ(pp::brace_balance_from("a { b {", 0), 2);
    EXPECT_EQ(pp::brace_balance_from("} {", 1), 1);
    EXPECT_EQ(pp::brace_balance_from("{\"}\"", 0), 0);  // quotes do not hide braces
    EXPECT_EQ(pp::brace_balance_from("{", 1), 0);
    EXPECT_EQ(pp::brace_balance_from("{", 99), 0);
}

// The text after the opening line, as the readers are given it.
struct Doc {
    std::string text;
    // Must stay declared after text, because its initialiser searches the member and not the
    // moved-from parameter.
    std::size_t next;  // offset of the line after the first

    explicit Doc(std::string t) : text(std::move(t)), next(text.find('\n') + 1) {}
    // The view points into text, so the Doc has to outlive it.
    std::string_view first_line() const { return std::string_view(text).substr(0, next - 1); }
};

TEST(JsonBlock, ClosesBeforeAnEndLine) {
    struct Case {
        const char* text;
        bool closes;
    };
    const Case cases[] = {
        {"json Config {\na: 1\n}\n@enduml\n", true},
        {"json Config { a: 1 }\n@enduml\n", true},
        {"json Config\nx\n", true},  // nothing opens
        {"json Config {\na: 1\n@enduml\n}\n", false},
        {"json Config {\na: 1\n  @endjson\n}\n", false},
        {"json Config {\na: {\n}\n", false},
        {"json Config {\n\n\n}", true},
        {"json Config {\n", false},
        {"json C {{\n}}\n", true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        const Doc doc(c.text);
        // Drops the five characters of "json ", leaving the name and the opening brace.
        const std::string_view rest = doc.first_line().substr(5);
        EXPECT_EQ(pp::json_block_closes(rest, doc.text.size(), doc.text, doc.next), c.closes);
    }
    // The end offset bounds the search even inside a longer text.
    const Doc doc("x {\na\n}\n");
    // The text has "}" at offset 6 and next is 4, so an end of 6 stops just before the closing
    // brace.
    EXPECT_FALSE(pp::json_block_closes("x {", doc.next + 2, doc.text, doc.next));
    EXPECT_FALSE(pp::json_block_closes("x {", 1000, doc.text, 1000));
}

TEST(BraceContinuation, TakesLinesUntilTheBracesBalance) {
    struct Case {
        const char* text;
        const char* continuation;
        int lines;
        bool closed;
        std::size_t stops_at;  // offset of what is left unread
    };
    // Each line taken is added with a newline in front, so the result can be appended to the
    // opening line. Trailing blanks and carriage returns are cut, leading blanks kept. In the
    // first row the lines start at 4 and 6, and the reader stops at 10, where "after" begins. A
    // balance below zero, as in "x { } }", also counts as closed.
    const Case cases[] = {
        {"x {\na\nb }\nafter\n", "\na\nb }", 2, true, 10},
        {"x {\n  a  \r\n}\n", "\n  a\n}", 2, true, 13},
        {"x {}\nafter\n", "", 0, true, 5},
        {"x\nafter\n", "", 0, true, 2},
        {"x { } }\nafter\n", "", 0, true, 8},  // balance from the first "{" only
        // An unclosed block stops before "@end" lines and is reported unclosed.
        {"skinparam state {\nA\n@enduml\nB\n}\n", "\nA", 1, false, 20},
        {"skinparam state {\nA\n  @endjson\n}\n", "\nA", 1, false, 20},
        {"x {\na", "\na", 1, false, 5},
        {"x {\n", "", 0, false, 4},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        const Doc doc(c.text);
        // Passed by reference: it goes in as the first unread line and comes out as the next one.
        std::size_t pos = doc.next;
        const pp::BraceContinuation got = pp::read_brace_continuation(doc.first_line(), doc.text.size(), doc.text, pos);
        EXPECT_EQ(got.text, c.continuation);
        EXPECT_EQ(got.line_count, c.lines);
        EXPECT_EQ(got.closed, c.closed);
        EXPECT_EQ(pos, c.stops_at);
    }
}

TEST(BraceContinuation, NeverReadsPastTheBodyEnd) {
    // The body ends before "}", as when a grammar reads a composite's inside.
    const std::string text = "skinparam x {\na\nb\n}\n";
    // Offset 18, so both inner lines are taken and the closing brace stays for whoever reads the
    // enclosing body.
    const std::size_t body_end = text.find('}');
    std::size_t pos = text.find('\n') + 1;
    const pp::BraceContinuation got = pp::read_brace_continuation("skinparam x {", body_end, text, pos);
    EXPECT_FALSE(got.closed);
    EXPECT_EQ(got.text, "\na\nb");
    EXPECT_EQ(got.line_count, 2);
    EXPECT_EQ(pos, body_end);

    // An end offset past the text is held to the text.
    pos = text.find('\n') + 1;
    EXPECT_TRUE(pp::read_brace_continuation("skinparam x {", 10'000, text, pos).closed);
    EXPECT_EQ(pos, text.size());
}

TEST(LinesUntil, IncludesTheClosingLine) {
    struct Case {
        const char* text;
        const char* result;
        int lines;
    };
    // The closing tag is compared without surrounding blanks but with its letter case, so
    // "</STYLE>" does not match and reading runs to the end of the text.
    const Case cases[] = {
        {"a\n  </style>  \nb\n", "\na\n  </style>", 2},
        {"a\n</STYLE>\nb", "\na\n</STYLE>\nb", 3},
        {"", "", 0},
        {"</style>", "\n</style>", 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        const std::string text = c.text;
        std::size_t pos = 0;
        // Starts at -1 so that the empty text, which expects 0, shows the count is set and not
        // left alone.
        int lines = -1;
        EXPECT_EQ(pp::read_lines_until(text.size(), text, pos, "</style>", lines), c.result);
        EXPECT_EQ(lines, c.lines);
    }
}

TEST(JsonLine, NameAndTest) {
    struct Case {
        const char* line;
        bool is_json;
        const char* name;
    };
    // The keyword matches in either letter case but needs a space after it, not a tab. "json {" is
    // still a json line, with an empty name.
    const Case cases[] = {
        {"json  Config  {", true, "Config"},
        {"JSON Config {", true, "Config"},
        {"json Config", true, "Config"},
        {"json\tConfig {", false, ""},
        {"jsonConfig {", false, ""},
        {"json", false, ""},
        {"json {", true, ""},
        {"class json {", false, ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.line);
        EXPECT_EQ(pp::is_json_line(c.line), c.is_json);
        EXPECT_EQ(pp::json_element_name(c.line), c.name);
    }
    const diagram::parser::ParseError note = pp::json_kept_note(4, 3);
    EXPECT_EQ(note.message, "json element is kept, not drawn");
    EXPECT_EQ(note.kind, diagram::parser::ParseErrorKind::Note);
    EXPECT_EQ(note.severity, diagram::parser::Severity::Warning);
    EXPECT_EQ(note.line, 4);
    EXPECT_EQ(note.end_line, 4);
    EXPECT_EQ(note.column, 3);
}

}  // namespace
