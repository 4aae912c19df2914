/*
 * These tests parse whole PlantUML class diagrams and check the document-level results: statement
 * spans, diagnostics, comments kept as trivia, and which classes survive. Small helpers turn a
 * ClassParseResult into lists of strings, so a test can compare the full outcome, including its
 * order, in one expectation. The cases cover the start and end markers, blocks that close early,
 * late or not at all, and statements that are repeated or clash. Spans, diagnostics, trivia and
 * line claims count lines from 1, whereas class_at_line and relation_at_line count from 0.
 */
#include "diagram/plantuml/class_grammar.hpp"

#include <gtest/gtest.h>

#include <string>
#include <string_view>
#include <vector>

namespace {

namespace pu = diagram::parser::plantuml;
using diagram::parser::ParseError;

// "first-last key [scope]" plus " closing" for closing spans.
std::vector<std::string> spans_of(const pu::ClassParseResult& r) {
    std::vector<std::string> out;
    for (const auto& s : r.statements) {
        std::string line = std::to_string(s.first_line) + "-" + std::to_string(s.last_line) + " " + s.key;
        // The scope is left out at the top level, where the parent key is empty.
        if (!s.parent_key.empty()) line += " [" + s.parent_key + "]";
        if (s.closes_block) line += " closing";
        out.push_back(std::move(line));
    }
    return out;
}

// "line:column severity kind: message".
std::vector<std::string> diagnostics_of(const pu::ClassParseResult& r) {
    std::vector<std::string> out;
    for (const ParseError& e : r.diagnostics) {
        // Anything that is not an error prints as a warning. Position 0:0 stands for a problem of
        // the whole document, such as a missing marker.
        out.push_back(std::to_string(e.line) + ":" + std::to_string(e.column) +
                      (e.severity == diagram::parser::Severity::Error ? " error " : " warning ") +
                      std::string(diagram::parser::parse_error_kind_name(e.kind)) + ": " + e.message);
    }
    return out;
}

// Ids come in model order and carry the package prefix, for example p.A, so the list also shows
// where a class was placed.
std::vector<std::string> class_ids(const pu::ClassParseResult& r) {
    std::vector<std::string> out;
    for (const auto& c : r.model.classes) out.push_back(c.id);
    return out;
}

TEST(ClassGrammar, ReadsTheSampleDocument) {
    const pu::ClassParseResult r = pu::parse_class_diagram(
        "@startuml\n"
        "skinparam shadowing false\n"
        "class A extends B\n"
        "A \"1\" *-- \"many\" C : has\n"
        "@enduml\n");
    EXPECT_EQ(spans_of(r), (std::vector<std::string>{"1-1 @prologue", "2-2 @directive:d1", "3-3 A", "4-4 @relation:1",
                                                     "5-5 @epilogue closing"}));
    // The directive is kept word for word in raw_lines besides having its span.
    EXPECT_EQ(r.raw_lines, std::vector<std::string>{"skinparam shadowing false"});
    ASSERT_EQ(r.model.relations.size(), 2u);
    const auto& extends = r.model.relations[0];
    EXPECT_EQ(extends.import_name, "r_0");
    EXPECT_EQ(extends.from, "A");
    EXPECT_EQ(extends.to, "B");
    EXPECT_EQ(extends.kind, diagram::classdiag::ClassRelationKind::Inheritance);
    EXPECT_EQ(extends.line_style, model::LineStyle::Solid);
    const auto& has = r.model.relations[1];
    EXPECT_EQ(has.import_name, "r_1");
    EXPECT_EQ(has.from, "A");
    EXPECT_EQ(has.to, "C");
    EXPECT_EQ(has.kind, diagram::classdiag::ClassRelationKind::Composition);
    EXPECT_EQ(has.multiplicity_from, "1");
    EXPECT_EQ(has.multiplicity_to, "many");
    EXPECT_EQ(has.label, "has");
    EXPECT_EQ(r.relation_at_line.at(3), "A->C");
    EXPECT_TRUE(r.diagnostics.empty());
    // Key 2 is the third line. B, named after "extends", does not take that entry.
    EXPECT_EQ(r.class_at_line.at(2), "A");
}

// The expected list must match in full and in order, so an empty list states that the text yields
// no diagnostic.
struct DiagnosticCase {
    std::string_view text;
    std::vector<std::string> expected;
};

TEST(ClassGrammar, ReportsFrameAndStatementProblems) {
    // Text that is empty or holds only comments needs no markers, but one statement is enough to
    // require them. An unclosed block comment swallows the rest of the text, so it is reported
    // alone, with no second message about the missing end. Columns count from 1 and point at
    // differing places: an unrecognised line reports column 1 in spite of its indent, "class A as
    // B extra" reports 9, where "as" starts, and the direction statement reports 25, where the
    // surplus "x" starts.
    const std::vector<DiagnosticCase> cases = {
        {"", {}},
        {"' a comment\n\n/' block '/\n", {}},
        {"class A\n", {"0:0 error syntax: missing @startuml"}},
        {"@enduml\nclass A\n", {"0:0 error syntax: missing @startuml"}},
        {"@startuml\nclass A\n", {"0:0 error syntax: missing @enduml"}},
        {"@startuml\nclass A\n/' never closed\nclass B\n",
         {"3:0 warning swallowed-block: unterminated block comment: /' never closed"}},
        {"@startuml\n  foo bar baz\n@enduml\n", {"2:1 warning unrecognised: unrecognised statement: foo bar baz"}},
        {"@startuml\n}\n@enduml\n", {"2:1 warning stray-delimiter: unmatched block delimiter: }"}},
        {"@startuml\nclass A as B extra\n@enduml\n",
         {"2:9 warning partially-read: statement not fully read: class A as B extra"}},
        {"@startuml\nleft to right direction x y\n@enduml\n",
         {"2:25 warning partially-read: statement not fully read: left to right direction x y"}},
        {"@startuml\nclass A ' about A\n@enduml\n",
         {"2:0 warning note: a trailing ' comment does not read in PlantUML; the text writes it on a line of its own"}},
    };
    for (const DiagnosticCase& c : cases) EXPECT_EQ(diagnostics_of(pu::parse_class_diagram(c.text)), c.expected) << c.text;
}

// Classes before the start and after the end are dropped without a diagnostic. Comments are
// treated less evenly: one before the start marker is kept as trivia, one after the end marker is
// not.
TEST(ClassGrammar, ReadsNothingOutsideTheMarkers) {
    const pu::ClassParseResult r = pu::parse_class_diagram(
        "class Before\n"
        "' kept before the start\n"
        "@startuml\n"
        "class A\n"
        "@enduml\n"
        "class After\n"
        "' not kept\n");
    EXPECT_EQ(class_ids(r), std::vector<std::string>{"A"});
    EXPECT_TRUE(r.diagnostics.empty());
    ASSERT_EQ(r.trivia.size(), 1u);
    EXPECT_EQ(r.trivia[0].line, 2);
    EXPECT_EQ(r.trivia[0].text, "kept before the start");
}

TEST(ClassGrammar, RecordsSettingStatementsOnce) {
    const pu::ClassParseResult r = pu::parse_class_diagram(
        "@startuml\n"
        "left to right direction\n"
        "!include common.puml\n"
        "skinparam class {\n"
        "  BackgroundColor red\n"
        "}\n"
        "left to right direction\n"
        "@enduml\n"
        "@startuml\n");
    EXPECT_EQ(spans_of(r), (std::vector<std::string>{"1-1 @prologue", "2-2 @direction", "4-6 @directive:d2",
                                                     "8-8 @epilogue closing"}));
    EXPECT_EQ(r.model.direction, diagram::Direction::left_right);
    EXPECT_EQ(r.raw_lines.size(), 2u);
    EXPECT_EQ(r.line_claims, (std::vector<std::int32_t>{2, 7}));
}

// Before the end marker a further start marker is recorded and does not reset anything: the class
// read earlier remains.
TEST(ClassGrammar, SecondStartMarkerRecordsAnotherPrologue) {
    const pu::ClassParseResult r = pu::parse_class_diagram("@startuml\nclass A\n@startuml\n@enduml\n");
    EXPECT_EQ(spans_of(r), (std::vector<std::string>{"1-1 @prologue", "2-2 A", "3-3 @prologue", "4-4 @epilogue closing"}));
}

TEST(ClassGrammar, SpansComeOutInLineOrder) {
    // The closing brace of the package is recorded after the class inside it
    // but the class body's members are recorded as they come.
    const pu::ClassParseResult r = pu::parse_class_diagram(
        "@startuml\n"
        "package p {\n"
        "class A {\n"
        "  +x : int\n"
        "  --\n"
        "}\n"
        "}\n"
        "@enduml\n");
    // The separator "--" takes a member number like a real member, hence m2. A closing span
    // repeats the key and scope of the block it ends, so opening and closing spans differ only in
    // lines and the closing flag.
    EXPECT_EQ(spans_of(r), (std::vector<std::string>{"1-1 @prologue", "2-2 p", "3-3 p.A [p]", "4-4 @member:p.A/m1 [p.A]",
                                                     "5-5 @member:p.A/m2 [p.A]", "6-6 p.A [p] closing",
                                                     "7-7 p closing", "8-8 @epilogue closing"}));
}

// The count and several positions are fixed here, so adding or moving a keyword means changing
// this test too.
TEST(ClassGrammar, KeywordListHoldsEachWordOnce) {
    const auto keywords = pu::class_keywords();
    ASSERT_EQ(keywords.size(), 48u);
    EXPECT_EQ(keywords[0], "abstract");
    EXPECT_EQ(keywords[1], "class");
    EXPECT_EQ(keywords[2], "interface");
    EXPECT_EQ(keywords[20], "together");
    EXPECT_EQ(keywords[21], "note");
    EXPECT_EQ(keywords[22], "as");
    EXPECT_EQ(keywords[23], "title");
    EXPECT_EQ(keywords[24], "skinparam");
    EXPECT_EQ(keywords.back(), "json");
    // Both calls must return a view of the same storage, not a list built anew per call.
    EXPECT_EQ(pu::class_keywords().data(), keywords.data());
}

// The stereotype is stored in lower case however the keyword was typed.
TEST(ClassGrammar, KeywordsReadInAnyCase) {
    const pu::ClassParseResult r = pu::parse_class_diagram("@startuml\nAbstract Class Foo\nINTERFACE Bar\n@enduml\n");
    ASSERT_EQ(r.model.classes.size(), 2u);
    EXPECT_EQ(r.model.classes[0].stereotype, "abstract");
    EXPECT_EQ(r.model.classes[1].stereotype, "interface");
}

// The error points at the line that opened the body, not at the end of the text. Duck is kept
// without members, because its lines are not taken as a body, and Goose is therefore read as a
// class of its own.
TEST(ClassGrammar, UnclosedClassBodyIsReportedAndLeavesLaterLinesAlone) {
    const pu::ClassParseResult r = pu::parse_class_diagram(
        "@startuml\n"
        "class Duck {\n"
        "  +swim()\n"
        "class Goose\n"
        "@enduml\n");
    const std::vector<std::string> d = diagnostics_of(r);
    // Only the first diagnostic is fixed; others may follow it. The assertion keeps the index
    // below in range.
    ASSERT_FALSE(d.empty());
    EXPECT_EQ(d[0], "2:1 error syntax: Unclosed class body for 'Duck'");
    EXPECT_EQ(class_ids(r), (std::vector<std::string>{"Duck", "Goose"}));
    EXPECT_TRUE(r.model.classes[0].members.empty());
}

TEST(ClassGrammar, BodyStillOpenAtTheEndIsReported) {
    // The only "}" stands in a block comment, which the reading skips.
    const pu::ClassParseResult r = pu::parse_class_diagram(
        "@startuml\n"
        "class A {\n"
        "/'\n"
        "}\n"
        "'/\n"
        "@enduml\n");
    // The comparison covers the complete list, so the brace in the comment must neither close the
    // body nor be reported as unmatched.
    EXPECT_EQ(diagnostics_of(r), std::vector<std::string>{"2:1 error syntax: Unclosed class body for 'A'"});
}

TEST(ClassGrammar, BodyLinesGoToTheBodyEvenWhenTheyLookLikeStatements) {
    const pu::ClassParseResult r = pu::parse_class_diagram(
        "@startuml\n"
        "class A {\n"
        "  class B\n"
        "  A --> B\n"
        "  ' a comment\n"
        "}\n"
        "@enduml\n");
    EXPECT_EQ(class_ids(r), std::vector<std::string>{"A"});
    EXPECT_TRUE(r.model.relations.empty());
    // Both statement-like lines become members, while the comment goes to the trivia and takes no
    // member place.
    ASSERT_EQ(r.model.classes[0].members.size(), 2u);
    ASSERT_EQ(r.trivia.size(), 1u);
    EXPECT_EQ(r.trivia[0].text, "a comment");
}

TEST(ClassGrammar, BraceAfterAClassClosesTheEnclosingPackage) {
    const pu::ClassParseResult r = pu::parse_class_diagram(
        "@startuml\n"
        "package p {\n"
        "class A }\n"
        "class B\n"
        "@enduml\n");
    // B has no prefix, which shows that the brace on the line of A ended p before B was read.
    EXPECT_EQ(class_ids(r), (std::vector<std::string>{"p.A", "B"}));
    EXPECT_TRUE(r.diagnostics.empty());
}

TEST(ClassGrammar, EndMarkerLeftByABlockLineEndsTheReading) {
    const pu::ClassParseResult r = pu::parse_class_diagram("@startuml\npackage p { class A @enduml\n");
    // No epilogue span follows, since the marker was met on the package's own line.
    EXPECT_EQ(spans_of(r).back(), "2-2 p");
    // Other diagnostics are allowed here; just the message about a missing end marker would mean
    // that the marker was overlooked.
    for (const std::string& d : diagnostics_of(r)) EXPECT_EQ(d.find("missing @enduml"), std::string::npos) << d;
}

// The link creates Foo as a class, and the later package takes over that id. The class then has to
// go from the class list, from the together group and from the line lookup, or these would name a
// class that no longer exists.
TEST(ClassGrammar, PackageTakingAClassIdLeavesNoTraceOfTheClass) {
    const pu::ClassParseResult r = pu::parse_class_diagram(
        "@startuml\n"
        "together {\n"
        "Foo -- Bar\n"
        "}\n"
        "package Foo\n"
        "@enduml\n");
    EXPECT_EQ(class_ids(r), std::vector<std::string>{"Bar"});
    ASSERT_EQ(r.model.togethers.size(), 1u);
    EXPECT_EQ(r.model.togethers[0].class_ids, std::vector<std::string>{"Bar"});
    for (const auto& [line, id] : r.class_at_line) EXPECT_EQ(id, "Bar") << line;
}

TEST(ClassGrammar, BlockCommentsBecomeTriviaLines) {
    const pu::ClassParseResult r = pu::parse_class_diagram(
        "@startuml\n"
        "/'\n"
        "first\n"
        "second\n"
        "'/\n"
        "'!korx_diagram class\n"
        "@enduml\n");
    // Each inner line of the block becomes an entry with its own line number, without the
    // delimiters. The "!korx_diagram" comment is not counted as trivia.
    ASSERT_EQ(r.trivia.size(), 2u);
    EXPECT_EQ(r.trivia[0].line, 3);
    EXPECT_EQ(r.trivia[0].text, "first");
    EXPECT_EQ(r.trivia[1].line, 4);
}

TEST(ClassGrammar, PreprocessorWarningsComeLast) {
    const pu::ClassParseResult r = pu::parse_class_diagram("@startuml\n!define X 1\n!define X 2\nclass A\n");
    const std::vector<std::string> d = diagnostics_of(r);
    // At least two entries are needed, since the size is unsigned and subtracting 2 from less
    // would wrap around.
    ASSERT_GE(d.size(), 2u);
    // The missing end marker is found when reading finishes, and the message about the doubly
    // defined name still comes after it, although its cause stands earlier in the text.
    EXPECT_EQ(d[d.size() - 2], "0:0 error syntax: missing @enduml");
    EXPECT_NE(d.back().find("unrewritable"), std::string::npos);
}

}  // namespace
