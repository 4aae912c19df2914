#include <gtest/gtest.h>

#include <string>

#include "state_reader_fixture.hpp"

namespace diagram::parser::statediag {
namespace {

using namespace test;

// One row of the table: a body and the only diagnostic it may yield. The rows are filled by
// position, so adding or moving a field means changing the rows too.
struct DiagnosticCase {
    std::string name;
    std::string body;  // after the header line; text line 2 is body line 1
    std::string message;  // the whole message, excerpt included
    Severity severity;
    ParseErrorKind kind;
    std::int32_t line;
};

class StateReaderDiagnostics : public ::testing::TestWithParam<DiagnosticCase> {};

// A second diagnostic fails a row just as a missing one does, so a body must have one thing to
// report and nothing else.
TEST_P(StateReaderDiagnostics, ExactlyOneWithTextKindAndLine) {
    const DiagnosticCase& c = GetParam();
    const StateDiagramModel model = read_body(c.body);
    // A wrong count ends the test here, because front() on an empty vector is undefined.
    ASSERT_EQ(model.diagnostics.size(), 1u) << c.body;
    const ParseError& e = model.diagnostics.front();
    EXPECT_EQ(e.message, c.message);
    EXPECT_EQ(e.severity, c.severity);
    EXPECT_EQ(e.kind, c.kind);
    EXPECT_EQ(e.line, c.line);
    // Warnings leave a read without errors. Only the two rows that declare F both as a block and
    // with a stereotype carry Severity::Error and so expect false.
    EXPECT_EQ(model.read_without_errors(), c.severity != Severity::Error);
}

// Where a message ends in an excerpt, the excerpt leaves out indentation and line end: StateAlone
// is written with two leading spaces and quoted as "state A". The kind depends on how much of a
// statement was used: a style on an unknown state is Unrecognised, while a class line naming known
// A and unknown X is PartiallyRead. The row's name becomes part of the test name, so it must be
// unique and hold only letters, digits and underscores.
INSTANTIATE_TEST_SUITE_P(
    Table, StateReaderDiagnostics,
    ::testing::Values(
        DiagnosticCase{"CompositeThenStereotype", "state F {\n  X\n}\nstate F <<fork>>\n",
                       "State 'F' declared as compound and annotation (<<fork>>) simultaneously", Severity::Error,
                       ParseErrorKind::Syntax, 5},
        DiagnosticCase{"StereotypeThenComposite", "state F <<fork>>\nstate F {\n  X\n}\n",
                       "State 'F' declared as annotation and compound simultaneously", Severity::Error,
                       ParseErrorKind::Syntax, 3},
        DiagnosticCase{"ClassDefWithoutDeclarations", "classDef hot\n",
                       "mermaid.js cannot lex this statement: classDef hot", Severity::Warning,
                       ParseErrorKind::Unrecognised, 2},
        DiagnosticCase{"ClassWithoutClassName", "A\nclass A\n", "mermaid.js cannot lex this statement: class A",
                       Severity::Warning, ParseErrorKind::Unrecognised, 3},
        DiagnosticCase{"StyleWithoutDeclarations", "A\nstyle A\n", "mermaid.js cannot lex this statement: style A",
                       Severity::Warning, ParseErrorKind::Unrecognised, 3},
        DiagnosticCase{"StateWithQuoteOnly", "state \"d\"\n", "mermaid.js cannot lex this statement: state \"d\"",
                       Severity::Warning, ParseErrorKind::Unrecognised, 2},
        DiagnosticCase{"DirectionNotAlone", "direction RL;\n",
                       "mermaid.js reads the whole line as `direction`: direction RL;", Severity::Warning,
                       ParseErrorKind::PartiallyRead, 2},
        DiagnosticCase{"StateLinePartlyDrawn", "state foo Outer {\n}\n",
                       "mermaid.js draws nothing of a part of this `state` line: state foo Outer {",
                       Severity::Warning, ParseErrorKind::PartiallyRead, 2},
        DiagnosticCase{"StateAlone", "  state A\n",
                       "mermaid.js draws nothing of `state` without a block, an alias or a fork, join or choice: state A",
                       Severity::Warning, ParseErrorKind::Unrecognised, 2},
        DiagnosticCase{"LateStereotype", "A --> B\nstate A <<fork>>\n",
                       "a stereotype after the first mention of a state keeps it a plain state, as mermaid.js draws it",
                       Severity::Warning, ParseErrorKind::Note, 3},
        DiagnosticCase{"MarkerAlone", "[*]\n", "mermaid.js draws nothing of a `[*]` without an arrow: [*]",
                       Severity::Warning, ParseErrorKind::Unrecognised, 2},
        DiagnosticCase{"MarkerBeforeName", "[*] foo\n",
                       "mermaid.js draws nothing of a `[*]` without an arrow: [*] foo", Severity::Warning,
                       ParseErrorKind::PartiallyRead, 2},
        DiagnosticCase{"StyleOnUnknownState", "style X fill:#f00\n",
                       "mermaid.js draws nothing of a class, style or click on a state no statement names: style X "
                       "fill:#f00",
                       Severity::Warning, ParseErrorKind::Unrecognised, 2},
        DiagnosticCase{"ClassOnKnownAndUnknownState", "A\nclass A,X hot\n",
                       "mermaid.js draws nothing of a class, style or click on a state no statement names: class A,X "
                       "hot",
                       Severity::Warning, ParseErrorKind::PartiallyRead, 3},
        DiagnosticCase{"InsideItself", "state A {\n  state B {\n    A\n  }\n}\n",
                       "state 'A' cannot stand inside itself", Severity::Warning, ParseErrorKind::PartiallyRead, 4},
        DiagnosticCase{"Hide", "hide empty description\n", "unrecognised statement: hide empty description",
                       Severity::Warning, ParseErrorKind::Unrecognised, 2},
        DiagnosticCase{"Scale", "scale 300 width\n", "unrecognised statement: scale 300 width", Severity::Warning,
                       ParseErrorKind::Unrecognised, 2},
        DiagnosticCase{"ArrowWithoutTarget", "A -->\n", "statement not fully read: A -->", Severity::Warning,
                       ParseErrorKind::PartiallyRead, 2},
        DiagnosticCase{"ArrowBeforeLabel", "A --> : go\n", "statement not fully read: A --> : go", Severity::Warning,
                       ParseErrorKind::PartiallyRead, 2},
        DiagnosticCase{"UnreadNote", "note left : x\n", "unrecognised statement: note left : x", Severity::Warning,
                       ParseErrorKind::Unrecognised, 2}),
    [](const auto& info) { return info.param.name; });

// Without a header the statements are not read at all: the arrow declares neither A nor B, and
// nothing but the header error is reported.
TEST(StateReaderHeader, MissingHeaderIsTheOnlyDiagnostic) {
    const StateDiagramModel model = parse_state_diagram("A --> B\n%% c\n", 0, "");
    ASSERT_EQ(model.diagnostics.size(), 1u);
    const ParseError& e = model.diagnostics.front();
    EXPECT_EQ(e.message, "missing stateDiagram header");
    // Real lines start at 1, so 0 says that the error belongs to no line of the text.
    EXPECT_EQ(e.line, 0);
    EXPECT_EQ(e.severity, Severity::Error);
    EXPECT_EQ(e.kind, ParseErrorKind::Syntax);
    EXPECT_FALSE(model.read_without_errors());
    EXPECT_TRUE(model.states.empty());
}

// The header is found in either letter case, with or without "-v2", at the very end of the text
// without a newline, with more words behind it, and after a line of stray words or a comment. None
// of these may cause a diagnostic, and each must leave an "@header" record.
TEST(StateReaderHeader, HeaderFormsAndWhatStandsBeforeThem) {
    for (const char* text : {"stateDiagram-v2", "stateDiagram\n", "STATEDIAGRAM-V2 LR\nA\n", "stray words\nstateDiagram\nA\n",
                             "%% kept\nstateDiagram-v2\nA\n",
                             "stateDiagram-v2 direction LR\nA\n"}) {
        const StateDiagramModel model = parse_state_diagram(text, 0, "");
        EXPECT_TRUE(model.diagnostics.empty()) << text;
        EXPECT_TRUE(test::has_key(model, "@header")) << text;
    }
    // A comment ahead of the header is still collected, under its own line in the text.
    const StateDiagramModel commented = parse_state_diagram("%% kept\nstateDiagram-v2\nA\n", 0, "");
    ASSERT_EQ(commented.comments.size(), 1u);
    EXPECT_EQ(commented.comments.front().line, 1);
}

TEST(StateReaderHeader, FrontMatterTitleIsNoHeaderAndDefaultTitleWins) {
    const std::string text = "---\ntitle: stateDiagram notes\n---\nstateDiagram-v2\nA\n";
    const StateDiagramModel own = parse_state_diagram(text, 0, "");
    EXPECT_TRUE(own.diagnostics.empty());
    EXPECT_EQ(own.title, "stateDiagram notes");
    ASSERT_FALSE(own.statement_lines.empty());
    const auto header = std::find_if(own.statement_lines.begin(), own.statement_lines.end(),
                                     [](const auto& r) { return r.key == "@header"; });
    ASSERT_NE(header, own.statement_lines.end());
    EXPECT_EQ(header->first_line, 4);
    // The third argument replaces the front matter title when it is given; the reads above pass it
    // empty and get the title from the text.
    EXPECT_EQ(parse_state_diagram(text, 0, "Given").title, "Given");
}

TEST(StateReaderHeader, StartOffsetKeepsLinesOfTheWholeText) {
    const std::string text = "junk stateDiagram\nstateDiagram-v2\n  A : x\n";
    const StateDiagramModel model = parse_state_diagram(text, 18, "");
    ASSERT_NE(test::find_state(model, "A"), nullptr);
    const auto header = std::find_if(model.statement_lines.begin(), model.statement_lines.end(),
                                     [](const auto& r) { return r.key == "@header"; });
    ASSERT_NE(header, model.statement_lines.end());
    EXPECT_EQ(header->first_line, 2);
}

// The line has two spaces, "style ", 100 letters and " fill:#f00", 116 bytes without the
// indentation and so well past the limit. The state of that long name is not declared, which is
// what brings up the warning.
TEST(StateReaderWarn, ColumnIsFirstTextAndExcerptIsCutAt80Bytes) {
    const std::string long_line = "  style " + std::string(100, 'x') + " fill:#f00";
    const StateDiagramModel model = read_body(long_line + "\n");
    ASSERT_EQ(model.diagnostics.size(), 1u);
    const ParseError& e = model.diagnostics.front();
    // Columns count from 1 as lines do: two spaces put the first text at column 3.
    EXPECT_EQ(e.column, 3);
    const std::string prefix = "mermaid.js draws nothing of a class, style or click on a state no statement names: ";
    ASSERT_TRUE(e.message.starts_with(prefix));
    EXPECT_TRUE(e.message.substr(prefix.size()).starts_with("style xxx"));
    // The size is in bytes: 80 of the excerpt plus at most 3 for the mark that it was cut.
    EXPECT_LE(e.message.size() - prefix.size(), 80u + 3u);  // and an ellipsis
}

TEST(StateReaderNesting, NinthNestedBlockIsRefusedAndItsStatesStayOutside) {
    std::string body;
    for (int i = 1; i <= 9; ++i) body += "state S" + std::to_string(i) + " {\n";
    body += "Inner\n";
    for (int i = 1; i <= 9; ++i) body += "}\n";
    body += "After\n";
    const StateDiagramModel model = read_body(body);
    const auto refused = diagnostics_with(model, "state nesting depth limit exceeded");
    ASSERT_EQ(refused.size(), 1u);
    EXPECT_EQ(refused.front()->line, 10);
    EXPECT_EQ(refused.front()->kind, ParseErrorKind::PartiallyRead);
    EXPECT_EQ(model.composites.size(), 8u);
    const auto s8 = std::find_if(model.composites.begin(), model.composites.end(),
                                 [](const auto& c) { return c.id == "S8"; });
    ASSERT_NE(s8, model.composites.end());
    EXPECT_NE(std::find(s8->members.begin(), s8->members.end(), "Inner"), s8->members.end());
    // Braces stay matched: the state after the blocks stands at the top level.
    for (const auto& c : model.composites) {
        EXPECT_EQ(std::find(c.members.begin(), c.members.end(), "After"), c.members.end()) << c.id;
    }
    EXPECT_TRUE(diagnostics_with(model, "unclosed state block").empty());
}

// The other side of the limit: eight levels pass without any diagnostic, so the limit itself is
// allowed and only the level after it is refused.
TEST(StateReaderNesting, EightNestedBlocksAreAccepted) {
    std::string body;
    for (int i = 1; i <= 8; ++i) body += "state S" + std::to_string(i) + " {\n";
    body += "Inner\n";
    for (int i = 1; i <= 8; ++i) body += "}\n";
    const StateDiagramModel model = read_body(body);
    EXPECT_TRUE(model.diagnostics.empty());
    EXPECT_EQ(model.composites.size(), 8u);
}

TEST(StateReaderNesting, UnclosedBlocksAreReportedOnceAtTheOuterBlock) {
    const StateDiagramModel model = read_body("A\nstate Outer {\n  state Inner {\n    X\n");
    const auto unclosed = diagnostics_with(model, "unclosed state block");
    ASSERT_EQ(unclosed.size(), 1u);
    EXPECT_EQ(unclosed.front()->line, 3);
    EXPECT_EQ(unclosed.front()->kind, ParseErrorKind::SwallowedBlock);
    EXPECT_EQ(unclosed.front()->message, "unclosed state block: state Outer {");
    // An unclosed block is no error: what was read of the diagram still counts as a read without
    // errors.
    EXPECT_TRUE(model.read_without_errors());
}

}  // namespace
}  // namespace diagram::parser::statediag
