/*
 * Runs PlantUML text through a small document loop and compares what the shared frame code kept,
 * skipped and reported with literal values. read() hands the first token of a statement to
 * read_shared_statement, which writes into the Reading through a sink, and what it declines
 * becomes content. The frame diagnostics are appended after the loop, since they depend on which
 * marks and content the loop met. The remaining tests call the frame helpers directly on a text, a
 * line index or comment tokens.
 */
#include "diagram/plantuml/frame.hpp"

#include <gtest/gtest.h>

#include <array>
#include <string>
#include <string_view>
#include <vector>

#include "diagram/plantuml/token_stream.hpp"

namespace {

namespace pu = diagram::parser::plantuml;
using diagram::parser::ParseError;
using diagram::parser::TokenClass;
using pu::TokenKind;

// Shared statements such as skinparam or hide are recognised although this list lacks them, and
// "class A" still counts as content although it holds class.
constexpr std::array<std::string_view, 2> kKeywords{"as", "class"};

// A grammar's document loop: shared statements first, anything else is
// content read to the end of its line.
struct Reading {
    std::vector<std::string> kept;
    // Tells whether a direction phrase was read at all: direction starts as top_to_bottom, so its
    // value alone cannot show that.
    std::vector<int> direction_lines;
    std::vector<int> unread_lines;
    std::vector<int> content_lines;
    std::string diagnostics;
    pu::DirectionKind direction = pu::DirectionKind::top_to_bottom;
};

// Prints "line-end_line:column severity kind message". The kind is the enumerator's integer, so
// reordering that enum changes the expected texts. Diagnostics about a missing mark carry no
// position and print as "0-0:0".
std::string show(const ParseError& e) {
    return std::to_string(e.line) + "-" + std::to_string(e.end_line) + ":" + std::to_string(e.column) +
           (e.severity == diagram::parser::Severity::Error ? " error " : " warning ") +
           std::to_string(static_cast<int>(e.kind)) + " " + e.message;
}

Reading read(std::string_view text) {
    Reading r;
    pu::StatementScanner scanner(text, kKeywords, TokenClass::DottedWord);
    bool saw_start = false;
    bool saw_end = false;
    std::vector<ParseError> diagnostics;
    // The sink writes through to these locals: saw_start is set nowhere else in the loop, yet the
    // frame check below reads it. The locals must therefore outlive the sink.
    pu::SharedStatementSink sink{r.kept, saw_start, &r.direction, &r.direction_lines, &diagnostics};
    // The bound ends the loop if the scanner stops advancing. A test text has to fit in 1000
    // turns, or its tail goes unread.
    for (int guard = 0; guard < 1000; ++guard) {
        const pu::Token t = scanner.next_token();
        if (t.kind == TokenKind::end_of_text) break;
        // Skipped before the shared reader sees them, so a text made of comments and blank lines
        // has no content and needs no frame marks.
        if (t.kind == TokenKind::line_end || t.kind == TokenKind::comment) continue;
        // Reading goes on past the end mark, so a statement after it is still recorded as content.
        if (t.kind == TokenKind::end_uml) {
            saw_end = true;
            continue;
        }
        const pu::SharedStatementResult result = pu::read_shared_statement(scanner, t, sink);
        if (result == pu::SharedStatementResult::read) continue;
        if (result == pu::SharedStatementResult::unread) {
            // Nothing is skipped here, because the shared reader has already consumed the
            // statement. Leftover tokens would come round again and be recorded as content.
            r.unread_lines.push_back(t.line);
            continue;
        }
        r.content_lines.push_back(t.line);
        // An end mark met during the skip does not reach the end_uml branch above, so the return
        // value has to set the flag.
        if (pu::skip_rest_of_statement(scanner)) saw_end = true;
    }
    // Runs last because it needs the final flags. Diagnostics from the sink therefore come before
    // those about the frame.
    pu::append_frame_diagnostics(diagnostics, scanner, saw_start, saw_end, !r.content_lines.empty());
    for (const ParseError& e : diagnostics) r.diagnostics += (r.diagnostics.empty() ? "" : "\n") + show(e);
    return r;
}

TEST(DocumentFrame, FrameDiagnostics) {
    struct Case {
        std::string_view text;
        std::string_view diagnostics;
    };
    const Case cases[] = {
        {"@startuml\nA\n@enduml\n", ""},
        {"class A", "0-0:0 error 8 missing @startuml"},
        {"' only a comment\n\n", ""},
        {"@startuml\n' nothing\n", ""},
        {"@startuml\nA\n", "0-0:0 error 8 missing @enduml"},
        {"@startuml\nA\n/' open\nB\n@enduml\n\n",
         "3-4:0 warning 2 unterminated block comment: /' open"},
        {"A\n/' open\n", "2-2:0 warning 2 unterminated block comment: /' open\n0-0:0 error 8 missing @startuml"},
        {"@startuml\n/' open\n@startuml\nA\n@enduml", ""},
        {"@startuml Name @enduml\nA\n", "0-0:0 error 8 missing @enduml"},
    };
    for (const Case& c : cases) EXPECT_EQ(read(c.text).diagnostics, c.diagnostics) << c.text;
}

TEST(DocumentFrame, SharedStatementsAreKeptVerbatim) {
    struct Case {
        std::string_view text;
        std::vector<std::string> kept;
        std::vector<int> content_lines;
    };
    // Verbatim has two exceptions: the gap after the keyword shrinks to one blank and trailing
    // blanks go, so "skinparam  ArrowColor   red " keeps its three inner blanks. Block lines keep
    // their indentation. The content line numbers show that a block was consumed whole. "<b>bold"
    // and "hidden A" merely resemble shared statements and stay content.
    const Case cases[] = {
        {"skinparam  ArrowColor   red \nA", {"skinparam ArrowColor   red"}, {2}},
        {"SkinParam state {\n  a  \n  b }\nA", {"SkinParam state {\n  a\n  b }"}, {4}},
        {"skinparam state { x }\nA", {"skinparam state { x }"}, {2}},
        {"hide empty members\nshow\nallowmixing", {"hide empty members", "show", "allowmixing"}, {}},
        {"!theme plain\n!pragma layout smetana\n!include <C4/C4_Context>",
         {"!theme plain", "!pragma layout smetana", "!include <C4/C4_Context>"},
         {}},
        {"<style>\nnode { x: 1 }\n</style>\nA", {"<style>\nnode { x: 1 }\n</style>"}, {4}},
        {"<style> a </style>\nA", {"<style> a </style>"}, {2}},
        {"<b>bold\nA", {}, {1, 2}},
        {"hidden A", {}, {1}},
    };
    for (const Case& c : cases) {
        const Reading r = read(c.text);
        EXPECT_EQ(r.kept, c.kept) << c.text;
        EXPECT_EQ(r.content_lines, c.content_lines) << c.text;
    }
}

TEST(DocumentFrame, UnreadStatements) {
    const Reading r = read("@startuml\n!define X 1\n@startuml\nA\n@enduml");
    EXPECT_EQ(r.unread_lines, (std::vector<int>{2, 3}));
    EXPECT_EQ(r.content_lines, (std::vector<int>{4}));
    EXPECT_EQ(r.diagnostics, "");
}

TEST(DocumentFrame, UnbalancedBraceSwallowsNothingPastTheDiagramEnd) {
    const Reading r = read("@startuml\nskinparam state {\n  BackgroundColor red\n@enduml\nA\n");
    ASSERT_EQ(r.kept.size(), 1u);
    EXPECT_EQ(r.kept[0], "skinparam state {\n  BackgroundColor red");
    EXPECT_EQ(r.content_lines, (std::vector<int>{5}));
    EXPECT_EQ(r.diagnostics, "2-3:0 warning 2 no '}' closes the block: skinparam state {");

    const Reading at_end = read("@startuml\nskinparam state {\n@enduml\n");
    ASSERT_EQ(at_end.kept.size(), 1u);
    EXPECT_EQ(at_end.kept[0], "skinparam state {");
    EXPECT_EQ(at_end.diagnostics, "2-2:0 warning 2 no '}' closes the block: skinparam state {");
}

TEST(DocumentFrame, DirectionPhrases) {
    const Reading r = read("@startuml\nleft to right direction ' why\nA\n@enduml");
    EXPECT_EQ(r.direction, pu::DirectionKind::left_to_right);
    EXPECT_EQ(r.direction_lines, (std::vector<int>{2}));
    EXPECT_EQ(r.content_lines, (std::vector<int>{3}));
    EXPECT_EQ(r.diagnostics, "");

    // The phrase counts although a word follows it. Columns start at 1, so "now", after 24
    // characters, is reported at 25.
    const Reading extra = read("@startuml\ntop to bottom direction now\n@enduml");
    EXPECT_EQ(extra.direction_lines, (std::vector<int>{2}));
    EXPECT_EQ(extra.diagnostics, "2-2:25 warning 1 statement not fully read: top to bottom direction now");

    // Not a known pair of sides, so the line falls through to content.
    const Reading broken = read("@startuml\nleft to top\n@enduml");
    EXPECT_TRUE(broken.direction_lines.empty());
    EXPECT_EQ(broken.content_lines, (std::vector<int>{2}));
}

TEST(DocumentFrame, LastContentLine) {
    struct Case {
        std::string_view text;
        int line;
    };
    // Lines count from 1, and 0 means no content. Blank lines and end marks are passed over from
    // the bottom; "@end" already counts as a mark while "@en" is content.
    for (const Case& c : {Case{"@startuml\nA\n@enduml\n\n\n", 2}, Case{"A\nB", 2}, Case{"", 0}, Case{"A\n \n\t\n", 1},
                          Case{"@enduml", 0}, Case{"@end\n", 0}, Case{"x\n@en", 2}}) {
        EXPECT_EQ(pu::last_content_line(diagram::parser::LineIndex(c.text)), c.line) << c.text;
    }
}

TEST(DocumentFrame, StartLineName) {
    // The name is whatever follows the start mark on its line, trimmed of blanks and a carriage
    // return. Parentheses stay part of it, and a text without a start line gives an empty name.
    EXPECT_EQ(pu::start_line_name("@startuml Billing\nA -> B\n@enduml"), "Billing");
    EXPECT_EQ(pu::start_line_name("' c\n  @startuml(id=x)  \n"), "(id=x)");
    EXPECT_EQ(pu::start_line_name("@startgantt  Plan \r\n"), "Plan");
    EXPECT_EQ(pu::start_line_name("@startuml\n"), "");
    EXPECT_EQ(pu::start_line_name("A -> B"), "");
}

TEST(DocumentFrame, CommentsBecomeTriviaLines) {
    const std::string_view text = "A ' line note  \n/'\n  first\n  second '/\n";
    // The helpers below take the scanner together with the token, so it is kept after the loop has
    // read to the end.
    pu::StatementScanner scanner(text, kKeywords, TokenClass::DottedWord);
    std::vector<pu::Token> comments;
    for (pu::Token t = scanner.next_token(); t.kind != TokenKind::end_of_text; t = scanner.next_token()) {
        if (t.kind == TokenKind::comment) comments.push_back(t);
    }
    ASSERT_EQ(comments.size(), 2u);
    EXPECT_FALSE(pu::is_block_comment(scanner, comments[0]));
    EXPECT_TRUE(pu::is_block_comment(scanner, comments[1]));
    const auto line = pu::comment_trivia_lines(scanner, comments[0]);
    ASSERT_EQ(line.size(), 1u);
    EXPECT_EQ(line[0].line, 1);
    EXPECT_EQ(line[0].text, "line note");
    const auto block = pu::comment_trivia_lines(scanner, comments[1]);
    ASSERT_EQ(block.size(), 2u);
    EXPECT_EQ(block[0].line, 3);
    EXPECT_EQ(block[1].line, 4);
}

}  // namespace
