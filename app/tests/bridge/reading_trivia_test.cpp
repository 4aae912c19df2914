/*
 * Checks what a reading keeps from source lines that became no statement, and what it reports
 * about lines that it lost. A ReadingSource joins the text with statement spans, kept comments,
 * diagnostics and line claims, all matched by 1-based line number. trivia_of_reading turns those
 * inputs into ordered entries, and unread_line_diagnostics reports lines that none of them
 * accounts for. The tests switch inputs on one at a time against the same source, so the order of
 * the assignments matters.
 */
#include "app/bridge/reading_trivia.hpp"

#include <gtest/gtest.h>

namespace {

using app::bridge::ReadingSource;
using diagram::parser::ParseError;
using diagram::parser::ParseErrorKind;
using diagram::parser::Severity;
using diagram::text::Dialect;
using diagram::text::StatementKeyMap;
using diagram::text::TriviaLine;

TriviaLine comment(int line, std::string text) {
    TriviaLine t;
    t.line = line;
    t.text = std::move(text);
    return t;
}

ParseError warning(int line, ParseErrorKind kind = ParseErrorKind::Unrecognised, Severity s = Severity::Warning,
                   int end_line = 0) {
    ParseError e;
    e.line = line;
    e.kind = kind;
    e.severity = s;
    e.end_line = end_line;
    return e;
}

// The verbatim and comment texts of a trivia, by kind, in order.
std::vector<std::string> texts_of(const diagram::text::Trivia& trivia) {
    std::vector<std::string> out;
    for (const auto& e : trivia.entries) {
        // Blank entries are left out, so an expected list says nothing about blank lines. Every
        // other kind that is not verbatim gets the "c:" prefix.
        if (e.kind == diagram::text::kKeptBlank) continue;
        out.push_back((e.kind == diagram::text::kKeptVerbatim ? "v:" : "c:") + e.text);
    }
    return out;
}

std::vector<int> lines_of(const std::vector<ParseError>& errors) {
    std::vector<int> out;
    for (const auto& e : errors) out.push_back(e.line);
    return out;
}

TEST(TriviaOfReading, KeepsUnclaimedLinesAndUnreadLinesVerbatim) {
    const std::string text = "flowchart TD\n%% one\n  \tjunk here\r\nA --> B\n%% two\n";
    StatementKeyMap keys;
    keys.spans = {{1, 1, "@header", "@header", "", false}, {4, 4, "A", "A", "", false}};
    // The kept lines are given out of order, and the result must still follow the line numbers.
    const std::vector<TriviaLine> kept = {comment(5, "two"), comment(2, "one")};
    const std::vector<ParseError> diagnostics = {warning(3), warning(3), warning(4, ParseErrorKind::Unrecognised,
                                                                              Severity::Error),
                                                 warning(1, ParseErrorKind::Syntax)};
    ReadingSource source;
    source.text = text;
    source.statement_keys = &keys;
    source.trivia_lines = kept;
    source.diagnostics = diagnostics;

    const auto plain = app::bridge::trivia_of_reading(source);
    EXPECT_EQ(texts_of(plain), (std::vector<std::string>{"c:one", "c:two"}));

    source.keep_unrecognised_lines = true;
    const auto kept_unread = app::bridge::trivia_of_reading(source);
    EXPECT_EQ(texts_of(kept_unread), (std::vector<std::string>{"c:one", "v:junk here", "c:two"}));
    for (const auto& e : kept_unread.entries) {
        if (e.kind == diagram::text::kKeptVerbatim) {
            // The source sets no dialect in this test, so the entry shows the Mermaid default.
            EXPECT_EQ(e.dialect, Dialect::mermaid);
        }
    }

    // Lines of included text are claimed: their kept lines go. Lines past
    // the claims are unclaimed.
    const std::vector<int> claims = {-1, 0, -1};
    source.line_claims = claims;
    EXPECT_EQ(texts_of(app::bridge::trivia_of_reading(source)), (std::vector<std::string>{"v:junk here", "c:two"}));
    const std::vector<int> all_claimed = {-1, 0, 0, -1, 0};
    source.line_claims = all_claimed;
    EXPECT_TRUE(texts_of(app::bridge::trivia_of_reading(source)).empty());
}

TEST(TriviaOfReading, IncludeLinesBecomeOneVerbatimLine) {
    const std::string text = "flowchart TD\n%% @include a.mmd\n%% @include b.mmd\nA\n";
    StatementKeyMap keys;
    keys.spans = {{1, 1, "@header", "@header", "", false}, {3, 3, "@setting:include", "", "", false},
                  {4, 4, "A", "A", "", false}};
    const std::vector<TriviaLine> kept = {comment(2, "@include a.mmd")};
    const std::vector<ParseError> diagnostics = {warning(2)};
    ReadingSource source;
    source.text = text;
    source.statement_keys = &keys;
    source.trivia_lines = kept;
    source.diagnostics = diagnostics;
    source.keep_unrecognised_lines = true;
    source.keep_include_lines = true;
    EXPECT_EQ(app::bridge::unclaimed_include_lines(source), (std::vector<int>{2}));
    EXPECT_EQ(texts_of(app::bridge::trivia_of_reading(source)), (std::vector<std::string>{"v:%% @include a.mmd"}));
}

TEST(TriviaOfReading, PrintBackRefinesTheResultOnlyWhenALineIsKept) {
    struct Case {
        const char* text;
        std::vector<TriviaLine> kept;
        bool printed;
    };
    const Case cases[] = {
        {"A\n%% c\n", {comment(2, "c")}, true},
        {"A\n", {}, false},
    };
    for (const Case& c : cases) {
        StatementKeyMap keys;
        keys.spans = {{1, 1, "A", "A", "", false}};
        ReadingSource source;
        source.text = c.text;
        source.statement_keys = &keys;
        source.trivia_lines = c.kept;
        int calls = 0;
        // The callback counts its calls and returns an empty document. Printing back may refine
        // the trivia, but this useless result must not lose the kept comment, so the entry count
        // still has to match.
        source.print_back = [&](const diagram::text::Trivia&) {
            ++calls;
            return diagram::text::TextDocument{};
        };
        const diagram::text::Trivia trivia = app::bridge::trivia_of_reading(source);
        EXPECT_EQ(calls > 0, c.printed) << c.text;
        EXPECT_EQ(trivia.entries.size(), c.kept.size()) << c.text;
    }
}

TEST(LineTextWithoutIndent, DropsIndentAndOneCr) {
    const diagram::parser::LineIndex lines(" \t a b \r\n\t \nx");
    EXPECT_EQ(app::bridge::line_text_without_indent(lines, 1), "a b ");
    EXPECT_EQ(app::bridge::line_text_without_indent(lines, 2), "");
    EXPECT_EQ(app::bridge::line_text_without_indent(lines, 3), "x");
    // Line numbers start at one, so 0 is out of range just as 9 is, and both give an empty text.
    EXPECT_EQ(app::bridge::line_text_without_indent(lines, 0), "");
    EXPECT_EQ(app::bridge::line_text_without_indent(lines, 9), "");
}

TEST(UnreadLineDiagnostics, ReportsWhatNothingAccountsFor) {
    // 1 header, 2 unread, 3 blank, 4 statement, 5-7 one diagnostic, 8 kept,
    // 9 repeated, 10 unread indented, 11 claimed, 12 epilogue, 13 after.
    const std::string text =
        "flowchart TD\nlost one\n \t\r\nA\nx\ny\nz\n%% kept\nB\n   lost two  \nincluded\nend\nafter\n";
    StatementKeyMap keys;
    keys.spans = {{1, 1, "@header", "@header", "", false}, {4, 4, "A", "A", "", false},
                  {12, 12, "@epilogue", "@epilogue", "", true}};
    keys.repeated_lines = {9};
    const std::vector<TriviaLine> kept = {comment(8, "kept")};
    const std::vector<ParseError> diagnostics = {warning(5, ParseErrorKind::Syntax, Severity::Error, 7)};
    std::vector<int> claims(13, -1);
    claims[10] = 0;
    ReadingSource source;
    source.text = text;
    source.statement_keys = &keys;
    source.trivia_lines = kept;
    source.diagnostics = diagnostics;
    source.line_claims = claims;

    const auto out = app::bridge::unread_line_diagnostics(source);
    EXPECT_EQ(lines_of(out), (std::vector<int>{2, 10, 13}));
    ASSERT_EQ(out.size(), 3u);
    EXPECT_EQ(out[0].message, "the reading keeps nothing of this line: 'lost one'");
    EXPECT_EQ(out[0].kind, ParseErrorKind::PartiallyRead);
    EXPECT_EQ(out[0].severity, Severity::Warning);
    // The message drops the indent but keeps the two trailing spaces, as line_text_without_indent
    // does.
    EXPECT_EQ(out[1].message, "the reading keeps nothing of this line: 'lost two  '");
    EXPECT_EQ(out[2].message, "a line after the end of the diagram is not part of it");
    EXPECT_EQ(out[2].kind, ParseErrorKind::Note);

    // An epilogue whose flag is clear does not end the diagram.
    keys.spans[2].closes_block = false;
    EXPECT_EQ(app::bridge::unread_line_diagnostics(source).back().kind, ParseErrorKind::PartiallyRead);
}

TEST(UnreadLineDiagnostics, EdgeCases) {
    StatementKeyMap keys;
    ReadingSource source;
    source.statement_keys = &keys;
    // With empty text and no spans there is nothing to report.
    EXPECT_TRUE(app::bridge::unread_line_diagnostics(source).empty());

    // A flagged prologue covers every line up to it.
    const std::string text = "a\nb\nc\nd\n";
    keys.spans = {{3, 3, "@prologue", "@prologue", "", true}};
    source.text = text;
    EXPECT_EQ(lines_of(app::bridge::unread_line_diagnostics(source)), (std::vector<int>{4}));

    // PlantUML block comment delimiters and diagram directives are silent.
    const std::string puml = "@startuml\n  /'  \n'/\n'!korx_diagram component\n' plain\n'!korx_diagram\n@enduml\n";
    keys.spans = {{1, 1, "@prologue", "@prologue", "", false}, {7, 7, "@epilogue", "@epilogue", "", true}};
    source.text = puml;
    source.dialect = Dialect::plantuml;
    EXPECT_EQ(lines_of(app::bridge::unread_line_diagnostics(source)), (std::vector<int>{5, 6}));
    source.dialect = Dialect::mermaid;
    // The exemptions belong to PlantUML. Under Mermaid the same text has five unread lines between
    // prologue and epilogue.
    EXPECT_EQ(lines_of(app::bridge::unread_line_diagnostics(source)), (std::vector<int>{2, 3, 4, 5, 6}));
}

}  // namespace
