/*
 * Runs small Mermaid C4 texts through read_mermaid_c4 and checks what comes back: model, errors,
 * statement records, line maps and comments. Most tests call read(), then flatten the records with
 * record_dump or the relations with relationship_dump, so that a whole result compares as one list
 * of strings. Line numbers in the expectations count from 1 over the whole input, header line
 * included. A table of cases fixes the wording, kind and place of the messages, and the later
 * tests follow what an odd or bad statement does to the rest of the result.
 */
#include "diagram/c4/c4_reader.hpp"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

namespace {

namespace c4 = diagram::c4;
using diagram::DiagramType;
using diagram::parser::ParseErrorKind;
using diagram::parser::Severity;

// Starts at the first line and passes an empty fallback title, so a model title can come only from
// the text itself.
c4::MermaidC4ParseResult read(std::string_view text, DiagramType kind = DiagramType::C4Context) {
    return c4::read_mermaid_c4(kind, text, 0, "");
}

// "<first>-<last> <key> [<parent>]" with " }" for a closing brace.
std::vector<std::string> record_dump(const c4::MermaidC4ParseResult& result) {
    std::vector<std::string> out;
    for (const auto& r : result.statements) {
        std::string line = std::to_string(r.first_line) + "-" + std::to_string(r.last_line) + " " + r.key;
        if (!r.parent_key.empty()) line += " [" + r.parent_key + "]";
        if (r.closes_block) line += " }";
        // Checked for every record a test dumps: after a fresh read the key still equals read_key,
        // also for relations that were renumbered. The check does not stop the test, and the
        // dumped line identifies the record.
        EXPECT_EQ(r.key, r.read_key) << line;
        out.push_back(std::move(line));
    }
    return out;
}

std::vector<std::string> relationship_dump(const c4::C4DiagramModel& model) {
    std::vector<std::string> out;
    for (const auto& r : model.relationships) out.push_back(r.statement_key + " " + r.from + "->" + r.to);
    return out;
}

// The errors in the table carry column 0, the warnings a column counted from 1. The last case has
// column 2, the place just after the brace that ends the accDescr block.
struct MessageCase {
    const char* name;
    const char* text;
    const char* message;
    ParseErrorKind kind;
    Severity severity;
    int line;
    int column;
};

// Every reader message once, with its kind and place.
const MessageCase kMessageCases[] = {
    {"missing keyword", "graph TD\nPerson(a, \"A\")", "Expected diagram keyword 'C4Context'", ParseErrorKind::Syntax,
     Severity::Error, 1, 0},
    {"unclosed boundary", "C4Context\nBoundary(b, \"B\") {\nPerson(a, \"A\")", "Unclosed boundary: b",
     ParseErrorKind::Syntax, Severity::Error, 2, 0},
    {"empty element label", "C4Context\nPerson(a, \"\")", "Empty alias or label in element definition",
     ParseErrorKind::Syntax, Severity::Error, 2, 0},
    {"empty boundary alias", "C4Context\nBoundary(\"\", \"B\") {\n}", "Empty alias or label in boundary definition",
     ParseErrorKind::Syntax, Severity::Error, 2, 0},
    {"duplicate alias", "C4Context\nPerson(a, \"A\")\nSystem(a, \"S\")", "Duplicate alias: a", ParseErrorKind::Syntax,
     Severity::Error, 3, 0},
    {"unclosed accDescr", "C4Context\naccDescr {\nno end", "unclosed accDescr block: accDescr {",
     ParseErrorKind::SwallowedBlock, Severity::Warning, 2, 0},
    {"stray brace", "C4Context\n}", "unmatched block delimiter: }", ParseErrorKind::StrayDelimiter, Severity::Warning, 2,
     1},
    {"unknown macro", "C4Context\nPersn(a, \"A\")", "unrecognised statement: Persn(a, \"A\")", ParseErrorKind::Unrecognised,
     Severity::Warning, 2, 1},
    {"extra element argument", "C4Context\nPerson(a, \"A\", \"d\", \"s\", \"t\", \"l\", \"x\")",
     "statement not fully read: Person(a, \"A\", \"d\", \"s\", \"t\", \"l\", \"x\")", ParseErrorKind::PartiallyRead,
     Severity::Warning, 2, 1},
    {"undeclared alias", "C4Context\nPerson(a, \"A\")\nRel(a, ghost, \"uses\")",
     "mermaid.js draws no diagram with a relation to an undeclared alias: Rel(a, ghost, \"uses\")",
     ParseErrorKind::Unrecognised, Severity::Warning, 3, 1},
    {"element style before declaration", "C4Context\nUpdateElementStyle(a, $bgColor=\"red\")\nPerson(a, \"A\")",
     "mermaid.js styles only an element or boundary defined before UpdateElementStyle: "
     "UpdateElementStyle(a, $bgColor=\"red\")",
     ParseErrorKind::Unrecognised, Severity::Warning, 2, 1},
    {"relation style without relation", "C4Context\nPerson(a, \"A\")\nUpdateRelStyle(a, a, $textColor=\"red\")",
     "mermaid.js styles only a relation defined before UpdateRelStyle: UpdateRelStyle(a, a, $textColor=\"red\")",
     ParseErrorKind::Unrecognised, Severity::Warning, 3, 1},
    {"statement after accDescr block", "C4Context\nPerson(a, \"A\")\naccDescr {\nabout\n} Person(b, \"B\")",
     "statement not fully read: } Person(b, \"B\")", ParseErrorKind::PartiallyRead, Severity::Warning, 5, 2},
};

TEST(MermaidC4Reader, EveryMessageHasItsKindAndPlace) {
    for (const MessageCase& c : kMessageCases) {
        SCOPED_TRACE(c.name);
        const c4::MermaidC4ParseResult result = read(c.text);
        // Stops this test at the first wrong count, because the lines below read the front error.
        // The streamed text is built only on failure, and the empty() test keeps front() away from
        // an empty list.
        ASSERT_EQ(result.errors.size(), 1u) << (result.errors.empty() ? "" : result.errors.front().message);
        const diagram::parser::ParseError& e = result.errors.front();
        EXPECT_EQ(e.message, c.message);
        EXPECT_EQ(e.kind, c.kind);
        EXPECT_EQ(e.severity, c.severity);
        EXPECT_EQ(e.line, c.line);
        EXPECT_EQ(e.column, c.column);
    }
}

TEST(MermaidC4Reader, MissingKeywordStopsReading) {
    // A comment before the keyword is still collected, without its percent signs. The first real
    // statement is not the keyword, so reading ends there and neither Person leaves an element or
    // a record.
    const auto result = read("%% first\nPerson(a, \"A\")\nPerson(b, \"B\")");
    EXPECT_TRUE(result.model.elements.empty());
    EXPECT_TRUE(result.statements.empty());
    ASSERT_EQ(result.comments.size(), 1u);
    EXPECT_EQ(result.comments.front().text, "first");
    EXPECT_FALSE(result.ok());
}

TEST(MermaidC4Reader, KeywordOfEachKind) {
    // The last pair has a kind outside the C4 family: Flowchart is read with the C4Context keyword
    // and gives a model that is not dynamic.
    const std::pair<DiagramType, const char*> kinds[] = {
        {DiagramType::C4Context, "C4Context"},     {DiagramType::C4Container, "C4Container"},
        {DiagramType::C4Component, "C4Component"}, {DiagramType::C4Dynamic, "C4Dynamic"},
        {DiagramType::C4Deployment, "C4Deployment"}, {DiagramType::Flowchart, "C4Context"},
    };
    for (const auto& [kind, keyword] : kinds) {
        SCOPED_TRACE(keyword);
        // Words after the keyword on its own line are ignored without a warning.
        const auto result = read(std::string(keyword) + " trailing words\nPerson(a, \"A\")", kind);
        EXPECT_TRUE(result.errors.empty());
        EXPECT_EQ(result.model.elements.size(), 1u);
        EXPECT_EQ(result.model.dynamic, kind == DiagramType::C4Dynamic);
        // A keyword with no statements after it is a complete, valid text.
        EXPECT_EQ(c4::read_mermaid_c4(kind, std::string(keyword) + "\n", 0, "").errors.size(), 0u);
    }
    // The keyword must end where the word ends; a longer word that merely starts with it is
    // refused.
    EXPECT_FALSE(read("C4ContextX\n").ok());
}

TEST(MermaidC4Reader, UndeclaredAliasesAreDroppedAndTheRestRenumbered) {
    const auto result = read(
        "C4Context\n"
        "Person(a, \"A\")\n"
        "System(s, \"S\")\n"
        "Rel(a, s, \"one\")\n"
        "Rel(a, ghost, \"two\")\n"
        "Rel(s, a, \"three\")\n"
        "UpdateRelStyle(a, ghost, $textColor=\"red\")\n"
        "UpdateRelStyle(s, a, $lineColor=\"blue\")\n");
    // The relations are read as 0 (a->s), 1 (a->ghost) and 2 (s->a). Once the one to ghost is
    // dropped, s->a moves up to index 1, and its statement key moves with it. The extra
    // parentheses keep the commas inside the braces from splitting the macro arguments.
    EXPECT_EQ(relationship_dump(result.model),
              (std::vector<std::string>{"@relation:0 a->s", "@relation:1 s->a"}));
    EXPECT_EQ(record_dump(result), (std::vector<std::string>{"1-1 @header", "2-2 a", "3-3 s", "4-4 @relation:0",
                                                             "6-6 @relation:1", "8-8 @linkStyle:@relation:1"}));
    // The removed relation and its style each leave a warning.
    ASSERT_EQ(result.errors.size(), 2u);
    EXPECT_EQ(result.errors[0].line, 5);
    EXPECT_EQ(result.errors[1].line, 7);
    // The style of a dropped relation gets the same message as the relation, followed by its own
    // statement text.
    EXPECT_EQ(result.errors[1].message,
              "mermaid.js draws no diagram with a relation to an undeclared alias: "
              "UpdateRelStyle(a, ghost, $textColor=\"red\")");
    // The colour has to land on s->a after the renumbering, which is why it is looked up at index
    // 1 and not 2.
    EXPECT_EQ(result.model.relationships[1].appearance.line_color, "blue");
    EXPECT_EQ(result.relationship_lines, (std::map<int, std::string>{{4, "a->s"}, {6, "s->a"}}));
}

TEST(MermaidC4Reader, EveryDroppedStatementLeavesAWarning) {
    const auto result = read(
        "C4Context\n"
        "Person(a, \"A\")\n"
        "Rel(a, ghost)\n"
        "UpdateRelStyle(a, ghost, $textColor=\"red\")\n"
        "Rel(ghost, a)\n");
    EXPECT_TRUE(result.model.relationships.empty());
    EXPECT_EQ(record_dump(result), (std::vector<std::string>{"1-1 @header", "2-2 a"}));
    std::vector<int> lines;
    for (const auto& e : result.errors) lines.push_back(e.line);
    EXPECT_EQ(lines, (std::vector<int>{3, 4, 5}));
    EXPECT_TRUE(result.relationship_lines.empty());
}

TEST(MermaidC4Reader, LayoutConfigTakesOnlyPositiveRowCounts) {
    struct Case {
        const char* statement;
        int shapes;
        int boundaries;
    };
    // The defaults are 4 shapes and 2 boundaries per row. Each value is judged on its own: in the
    // first case "3" is taken while "0" leaves the boundary count at 2. Without names, the shape
    // count comes first.
    const Case cases[] = {
        {"UpdateLayoutConfig($c4ShapeInRow=\"3\", $c4BoundaryInRow=\"0\")", 3, 2},
        {"UpdateLayoutConfig($c4BoundaryInRow=\"5\")", 4, 5},
        {"UpdateLayoutConfig(\"6\", \"1\")", 6, 1},
        {"UpdateLayoutConfig($c4ShapeInRow=\"-2\", $c4BoundaryInRow=\"x\")", 4, 2},
        {"UpdateLayoutConfig()", 4, 2},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.statement);
        const auto result = read(std::string("C4Context\n") + c.statement);
        // A refused value such as "-2" or "x" falls back silently, with no warning.
        EXPECT_TRUE(result.errors.empty());
        EXPECT_EQ(result.model.layout.shapes_in_row, c.shapes);
        EXPECT_EQ(result.model.layout.boundaries_in_row, c.boundaries);
        // The statement keeps its record even when it changes no setting, as with the empty
        // argument list.
        EXPECT_EQ(record_dump(result), (std::vector<std::string>{"1-1 @header", "2-2 @setting:UpdateLayoutConfig"}));
    }
}

// One text with every kind of record: keys, parents and spans in line order.
TEST(MermaidC4Reader, RecordsAndLineMapsOfANestedText) {
    const auto result = read(
        "---\n"
        "title: From front matter\n"
        "---\n"
        "C4Container\n"
        "%%{init: {\"theme\": \"dark\"}}%%\n"
        "accTitle: Shop #quot;A#quot;\n"
        "Person(user, \"User\")\n"
        "System_Boundary(shop, \"Shop\") { %% the shop\n"
        "  Container(web, \"Web\", \"React\")\n"
        "\n"
        "  Boundary(\\core, \"Core\")\n"
        "  {\n"
        "    ContainerDb(db, \"DB\", \"SQL\")\n"
        "  }\n"
        "}\n"
        "Rel(user, web, \"uses\")\n"
        "BiRel(web, db, \"reads\")\n"
        "UpdateElementStyle(web, $bgColor=\"grey\", $techn=\"Vue\")\n"
        "accDescr {\n"
        "  A small shop\n"
        "}\n",
        DiagramType::C4Container);
    EXPECT_TRUE(result.errors.empty()) << result.errors.front().message;
    EXPECT_EQ(record_dump(result),
              (std::vector<std::string>{
                  "1-1 @prologue", "2-2 @config:title [@prologue]", "3-3 @prologue }", "4-4 @header", "5-5 @header",
                  "6-6 @acc", "7-7 user", "8-8 shop", "9-9 web [shop]", "11-12 \\\\core [shop]",
                  "13-13 db [\\\\core]", "14-14 \\\\core [shop] }", "15-15 shop }", "16-16 @relation:0",
                  "17-17 @relation:1", "18-18 @style:web", "19-21 @acc"}));
    // Writers and lookups by line can rely on this order; two records that start on the same line
    // would still pass.
    EXPECT_TRUE(std::is_sorted(result.statements.begin(), result.statements.end(),
                               [](const auto& a, const auto& b) { return a.first_line < b.first_line; }));
    EXPECT_EQ(result.line_owners,
              (std::map<int, std::string>{{7, "user"}, {8, "shop"}, {9, "web"}, {10, "shop"}, {11, "\\core"},
                                          {12, "\\core"}, {13, "db"}, {14, "\\core"}, {15, "shop"}}));
    EXPECT_EQ(result.relationship_lines, (std::map<int, std::string>{{16, "user->web"}, {17, "web->db"}}));
    // The init directive also starts with percent signs, but it goes to config_text and is not
    // counted as a comment.
    ASSERT_EQ(result.comments.size(), 1u);
    EXPECT_EQ(result.comments[0].text, "the shop");
    EXPECT_TRUE(result.comments[0].statement_bound);

    const c4::C4DiagramModel& m = result.model;
    EXPECT_EQ(m.title, "From front matter");
    // The #quot; entities are decoded into real quotes.
    EXPECT_EQ(m.acc_title, "Shop \"A\"");
    // The block text loses its indentation and line breaks at both ends.
    EXPECT_EQ(m.acc_descr, "A small shop");
    EXPECT_NE(m.config_text.find("dark"), std::string::npos);
    ASSERT_EQ(m.elements.size(), 3u);
    EXPECT_EQ(m.elements[1].parent, "shop");
    EXPECT_EQ(m.elements[1].techn, "Vue");
    EXPECT_EQ(m.elements[1].style.bg_color, "grey");
    EXPECT_EQ(m.elements[2].parent, "\\core");
    ASSERT_EQ(m.boundaries.size(), 2u);
    EXPECT_EQ(m.boundaries[1].parent, "shop");
    EXPECT_TRUE(m.relationships[1].bidirectional);
}

TEST(MermaidC4Reader, BoundaryBracesOnTheirOwnLines) {
    // "{}" opens nothing; a boundary line without "{" followed by another
    // statement has no body, and the "}" then closes the enclosing boundary.
    const auto result = read(
        "C4Context\n"
        "Enterprise_Boundary(e, \"E\") {\n"
        "  Boundary(empty, \"Empty\") {}\n"
        "  Boundary(bare, \"Bare\")\n"
        "  Person(p, \"P\")\n"
        "}\n");
    EXPECT_TRUE(result.errors.empty()) << result.errors.front().message;
    ASSERT_EQ(result.model.elements.size(), 1u);
    EXPECT_EQ(result.model.elements[0].parent, "e");
    // Index 2 is bare: a boundary without a body still enters the model, with e as its parent.
    EXPECT_EQ(result.model.boundaries[2].parent, "e");
    EXPECT_EQ(record_dump(result), (std::vector<std::string>{"1-1 @header", "2-2 e", "3-3 empty [e]", "4-4 bare [e]",
                                                             "5-5 p [e]", "6-6 e }"}));
}

TEST(MermaidC4Reader, EmptyAliasBoundaryKeepsItsBracesPaired) {
    const auto result = read(
        "C4Context\n"
        "Boundary(\"\", \"Nameless\") {\n"
        "  Person(p, \"P\")\n"
        "}\n"
        "Person(q, \"Q\")\n");
    // Exactly one error: had the refused boundary not opened a block, its closing brace would be
    // reported as unmatched too.
    ASSERT_EQ(result.errors.size(), 1u);
    EXPECT_EQ(result.errors[0].message, "Empty alias or label in boundary definition");
    ASSERT_EQ(result.model.elements.size(), 2u);
    EXPECT_EQ(result.model.elements[0].parent, "__invalid__");
    EXPECT_EQ(result.model.elements[1].parent, "");
}

TEST(MermaidC4Reader, DuplicateBoundaryStillOpensItsBlock) {
    const auto result = read(
        "C4Context\n"
        "Person(a, \"A\")\n"
        "Boundary(a, \"Again\") {\n"
        "  Person(b, \"B\")\n"
        "}\n");
    ASSERT_EQ(result.errors.size(), 1u);
    EXPECT_EQ(result.errors[0].message, "Duplicate alias: a");
    // The second definition is thrown away and the person keeps the label A, yet the block still
    // opens under the repeated alias. The parent of b is therefore "a", which names an element and
    // not a boundary, so code that follows parents must cope with that.
    EXPECT_TRUE(result.model.boundaries.empty());
    EXPECT_EQ(result.model.elements[0].label, "A");
    EXPECT_EQ(result.model.elements[1].parent, "a");
}

TEST(MermaidC4Reader, ElementsWithTooFewArgumentsAddNothing) {
    // A missing argument differs from an empty one: Person(a) is passed over in silence, while
    // Person(a, "") is reported as an error. RelIndex needs more because its first argument is the
    // index, which leaves b as the only endpoint here.
    const auto result = read("C4Context\nPerson(a)\nRelIndex(a, b)\nRel(a)\n");
    EXPECT_TRUE(result.model.elements.empty());
    EXPECT_TRUE(result.errors.empty());
    EXPECT_TRUE(result.model.relationships.empty());
}

TEST(MermaidC4Reader, RelationStyles) {
    const auto result = read(
        "C4Dynamic\n"
        "Person(a, \"A\")\n"
        "System(s, \"S\")\n"
        "RelIndex(4, a, s, \"first\")\n"
        "Rel(a, s, \"second\")\n"
        "UpdateRelStyle(a, s, $offsetX=\"-5\", $offsetY=\"ten\", $textColor=\"red\")\n",
        DiagramType::C4Dynamic);
    EXPECT_TRUE(result.errors.empty()) << result.errors.front().message;
    ASSERT_EQ(result.model.relationships.size(), 2u);
    // Both relations run from a to s, and the style goes to the first of them; the second must
    // stay without any appearance.
    const auto& first = result.model.relationships[0];
    EXPECT_EQ(first.label, "first");
    EXPECT_EQ(first.index, 4);
    EXPECT_TRUE(first.appearance.has_offset_x);
    // Offsets may be negative. Text that is not a number, like "ten", leaves has_offset_y false
    // and causes no warning.
    EXPECT_EQ(first.appearance.offset_x, -5);
    EXPECT_FALSE(first.appearance.has_offset_y);
    EXPECT_EQ(first.appearance.text_color, "red");
    EXPECT_TRUE(result.model.relationships[1].appearance.empty());
}

TEST(MermaidC4Reader, BoundaryStyleAndTitleFallback) {
    const auto result = c4::read_mermaid_c4(DiagramType::C4Context,
                                            "C4Context\ntitle\nBoundary(b, \"B\") {\n}\n"
                                            "UpdateElementStyle(b, $fontColor=\"white\", $sprite=\"x\")\n",
                                            0, "Fallback");
    EXPECT_TRUE(result.errors.empty());
    // A title statement without text does not count as a title, so the fallback argument is used.
    EXPECT_EQ(result.model.title, "Fallback");
    // UpdateElementStyle finds boundaries by alias as well as elements.
    EXPECT_EQ(result.model.boundaries[0].style.font_color, "white");
    // A sprite given for a boundary is ignored without a warning.
    EXPECT_TRUE(result.model.boundaries[0].sprite.empty());
}

TEST(MermaidC4Reader, StatementAfterAccDescrBlockIsReadAndFlagged) {
    const auto result = read("C4Context\nPerson(a, \"A\")\naccDescr {\nabout\n} Person(b, \"B\")\nRel(a, b)\n");
    ASSERT_EQ(result.model.elements.size(), 2u);
    EXPECT_EQ(result.model.acc_descr, "about");
    EXPECT_EQ(result.model.relationships.size(), 1u);
    EXPECT_EQ(record_dump(result),
              (std::vector<std::string>{"1-1 @header", "2-2 a", "3-5 @acc", "6-6 @relation:0"}));
    ASSERT_EQ(result.errors.size(), 1u);
    EXPECT_EQ(result.errors[0].kind, ParseErrorKind::PartiallyRead);
}

TEST(MermaidC4Reader, FirstLineSkipsEarlierLines) {
    const auto result = c4::read_mermaid_c4(DiagramType::C4Context, "ignored\nC4Context\nPerson(a, \"A\")", 1, "");
    EXPECT_TRUE(result.errors.empty());
    EXPECT_EQ(record_dump(result), (std::vector<std::string>{"2-2 @header", "3-3 a"}));
    // A start past the last line finds no keyword and fails like any text without one.
    EXPECT_FALSE(c4::read_mermaid_c4(DiagramType::C4Context, "ignored\nC4Context", 9, "").ok());
}

}  // namespace
