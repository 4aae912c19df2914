/*
 * Checks the reader that turns C4-PlantUML text into a C4 diagram model together with records of
 * where each statement stood. A test passes source text through read, mostly with a body framed by
 * wrap, and then compares the result in compact string form through the dump helpers. These cover
 * the placements, the elements and the messages, so one expected list shows order, nesting and
 * line numbers at once. Line numbers count from 1 and include the "@startuml" line. The
 * parameterized suite pins the kind, severity and place of messages, and the last test covers the
 * keyword list.
 */
#include "diagram/c4/c4_plantuml_reader.hpp"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

namespace {

namespace c4 = diagram::c4;
namespace pp = diagram::parser::plantuml;
using diagram::parser::ParseError;
using diagram::parser::ParseErrorKind;
using diagram::parser::Severity;
using structure::C4ElementKind;

// Without claims no line counts as claimed, and the reader handles the whole text by itself.
pp::C4PlantUmlParseResult read(std::string_view text, std::span<const std::int32_t> claims = {}) {
    return pp::parse_c4_plantuml(text, claims);
}

// "<first>-<last> <key> [<enclosing>]" with " }" for a closing record.
std::vector<std::string> placement_dump(const pp::C4PlantUmlParseResult& result) {
    std::vector<std::string> out;
    for (const auto& r : result.statements) {
        std::string line = std::to_string(r.first_line) + "-" + std::to_string(r.last_line) + " " + r.key;
        if (!r.parent_key.empty()) line += " [" + r.parent_key + "]";
        if (r.closes_block) line += " }";
        // A freshly read record must carry the same key in key and read_key. The check sits in the
        // helper, so each test that dumps placements makes it too.
        EXPECT_EQ(r.key, r.read_key) << line;
        out.push_back(std::move(line));
    }
    return out;
}

// Kinds are printed as their enum numbers, for example 0 for Person, 2 for System, 4 for SystemDb
// and 8 for Container. Reordering C4ElementKind therefore breaks the expected strings although the
// reader is unchanged.
std::vector<std::string> element_dump(const c4::C4DiagramModel& model) {
    std::vector<std::string> out;
    for (const auto& e : model.elements) {
        std::string line = e.alias + ":" + std::to_string(static_cast<int>(e.kind)) + " " + e.label;
        if (!e.parent.empty()) line += " in " + e.parent;
        out.push_back(std::move(line));
    }
    return out;
}

// Gives line and message only; severity, kind and column are left out and need their own checks.
std::vector<std::string> message_dump(const pp::C4PlantUmlParseResult& result) {
    std::vector<std::string> out;
    for (const ParseError& e : result.errors) out.push_back(std::to_string(e.line) + ": " + e.message);
    return out;
}

std::string wrap(std::string_view body) { return "@startuml\n" + std::string(body) + "@enduml\n"; }

constexpr std::string_view kExample =
    "@startuml\n"
    "!include <C4/C4_Container>\n"
    "Person(u, \"User\")\n"
    "System_Boundary(b, \"Shop\") {\n"
    "  Container(api, \"API\", \"Go\", \"Serves the app\", $tags=\"backend\")\n"
    "}\n"
    "Rel(u, api, \"Uses\", \"HTTPS\")\n"
    "@enduml\n";

TEST(C4PlantUmlReader, ReadsTheExampleWithItsPlacementsLineMapsAndKeptInclude) {
    const auto result = read(kExample);
    EXPECT_TRUE(result.errors.empty()) << ::testing::PrintToString(message_dump(result));
    EXPECT_TRUE(pp::c4_reading_ok(result));
    EXPECT_EQ(placement_dump(result),
              (std::vector<std::string>{"1-1 @prologue", "2-2 @setting:include", "3-3 u", "4-4 b", "5-5 api [b]",
                                        "6-6 b }", "7-7 @relation:0", "8-8 @epilogue }"}));
    EXPECT_EQ(result.relationship_lines, (std::map<int, std::string>{{7, "u->api"}}));
    EXPECT_EQ(result.line_owners, (std::map<int, std::string>{{3, "u"}, {4, "b"}, {5, "api"}}));
    EXPECT_EQ(result.kept_directives, (std::vector<std::string>{"!include <C4/C4_Container>"}));
    ASSERT_EQ(result.model.header_entries.size(), 1u);
    EXPECT_EQ(result.model.header_entries[0].key, "@setting:include");
    // The key of a kept directive depends on its sort: an include is stored under
    // "@setting:include", a skinparam under a running name, here "d1".
    const auto skin = read(wrap("skinparam x y\n"));
    ASSERT_EQ(skin.model.header_entries.size(), 1u);
    EXPECT_EQ(skin.model.header_entries[0].key, "d1");
    EXPECT_EQ(result.model.header_entries[0].kind, 1);

    const c4::C4DiagramModel& model = result.model;
    EXPECT_EQ(model.notation, c4::C4Notation::PlantUml);
    EXPECT_FALSE(model.dynamic);
    ASSERT_TRUE(model.plantuml.has_value());
    // The boundary b is not in the element list; it appears only as the parent of api.
    EXPECT_EQ(element_dump(model), (std::vector<std::string>{"u:0 User", "api:8 API in b"}));
    ASSERT_EQ(model.elements.size(), 2u);
    EXPECT_EQ(model.elements[1].techn, "Go");
    EXPECT_EQ(model.elements[1].descr, "Serves the app");
    EXPECT_EQ(model.elements[1].tags, "backend");
    ASSERT_EQ(model.relationships.size(), 1u);
    EXPECT_EQ(model.relationships[0].label, "Uses");
    EXPECT_EQ(model.relationships[0].techn, "HTTPS");
    EXPECT_EQ(model.relationships[0].statement_key, "@relation:0");

    // A text without layout statements must leave the layout at its defaults. The literals that
    // follow pin the defaults themselves, which the comparison alone would not, as both sides
    // would change together.
    const c4::C4LayoutConfig defaults;
    EXPECT_EQ(model.layout, defaults);
    EXPECT_EQ(model.layout.min_width, 200.0f);
    EXPECT_EQ(model.layout.boundary_padding, 24.0f);
    EXPECT_EQ(model.layout.boundary_content_gap, 12.0f);
    EXPECT_EQ(model.layout.shapes_in_row, 4);
    EXPECT_EQ(model.layout.stack_threshold, 2);
    EXPECT_EQ(model.layout.boundaries_in_row, 2);
}

TEST(C4PlantUmlReader, FrameRules) {
    {
        // Blank text is no error. The model stays without a plantuml part and reports Mermaid as
        // its notation, so a caller can't tell PlantUML input by the lack of errors.
        const auto result = read("  \n\n");
        EXPECT_TRUE(result.errors.empty());
        EXPECT_EQ(result.model.notation, c4::C4Notation::Mermaid);
        EXPECT_FALSE(result.model.plantuml.has_value());
    }
    {
        const auto result = read("Person(a, \"A\")\n");
        EXPECT_EQ(message_dump(result), (std::vector<std::string>{"0: missing @startuml"}));
        EXPECT_EQ(result.errors[0].severity, Severity::Error);
        EXPECT_FALSE(pp::c4_reading_ok(result));
        EXPECT_TRUE(result.model.elements.empty());
    }
    {
        // Blank lines count but get no placement; no "@enduml", no epilogue.
        const auto result = read("\n\n@startuml\n\nPerson(a, \"A\")\n");
        EXPECT_TRUE(result.errors.empty());
        EXPECT_EQ(placement_dump(result), (std::vector<std::string>{"3-3 @prologue", "5-5 a"}));
    }
    {
        // "@startuml" inside a title or a comment starts nothing.
        const auto result = read("title see @startuml\n' @startuml here\n@startuml\nPerson(a, \"A\")\n@enduml\n");
        EXPECT_TRUE(result.errors.empty()) << ::testing::PrintToString(message_dump(result));
        EXPECT_EQ(placement_dump(result), (std::vector<std::string>{"3-3 @prologue", "4-4 a", "5-5 @epilogue }"}));
        // The title line stands before the real "@startuml", so its text must not reach the model.
        EXPECT_TRUE(result.model.title.empty());
    }
    {
        // A comment after a call is no stray text.
        const auto result = read("@startuml\nPerson(a, \"A\") ' the user\nRel(a, b) /' note '/\n@enduml\n");
        EXPECT_TRUE(result.errors.empty()) << ::testing::PrintToString(message_dump(result));
    }
    {
        // Nothing after "@enduml" is read.
        const auto result = read("@startuml\n@enduml\nPerson(a, \"A\")\n");
        EXPECT_TRUE(result.model.elements.empty());
        EXPECT_EQ(placement_dump(result), (std::vector<std::string>{"1-1 @prologue", "2-2 @epilogue }"}));
    }
}

// Line and column count from 1. Column 0 goes with the messages about something left open: a block
// comment, a boundary or a setting block.
struct MessageCase {
    const char* name;
    const char* body;
    const char* message;
    ParseErrorKind kind;
    Severity severity;
    int line;
    int column;
};

// Every reader message once, with its kind and place (line 2 is the first
// body line).
const MessageCase kMessageCases[] = {
    {"unrecognised line", "foo bar\n", "unrecognised statement: foo bar", ParseErrorKind::Unrecognised,
     Severity::Warning, 2, 1},
    {"text after a call", "Person(a, \"A\") junk\n", "statement not fully read: Person(a, \"A\") junk",
     ParseErrorKind::PartiallyRead, Severity::Warning, 2, 16},
    {"stray brace", "}\n", "unmatched block delimiter: }", ParseErrorKind::StrayDelimiter, Severity::Warning, 2, 1},
    {"open block comment", "/' never\nclosed\n", "unterminated block comment: /' never",
     ParseErrorKind::SwallowedBlock, Severity::Warning, 2, 0},
    {"element over boundary", "Boundary(x, \"X\")\nPerson(x, \"P\")\n", "'x' is already defined", ParseErrorKind::Syntax,
     Severity::Error, 3, 1},
    {"style of one figure", "Person(a, \"A\")\nUpdateElementStyle(a, $bgColor=\"red\")\n",
     "no effect in C4-PlantUML, which styles kinds and tags: UpdateElementStyle(a, $bgColor=\"red\")",
     ParseErrorKind::Unrecognised, Severity::Warning, 3, 1},
    {"end that is no name", "Rel(\"a b\", c)\n", "a relation end that is no name is not read: Rel(\"a b\", c)",
     ParseErrorKind::Unrecognised, Severity::Warning, 2, 1},
    {"landscape after the fact", "Rel_R(a, b)\nLAYOUT_LANDSCAPE()\n",
     "LAYOUT_LANDSCAPE() turns this direction otherwise where the canonical text writes it",
     ParseErrorKind::Unrewritable, Severity::Warning, 2, 1},
    {"unclosed boundary", "System_Boundary(s, \"S\") {\nPerson(a, \"A\")\n", "Unclosed boundary: s",
     ParseErrorKind::Syntax, Severity::Error, 2, 0},
    {"unknown bang line", "!foo bar\n", "unrecognised statement: !foo bar", ParseErrorKind::Unrecognised,
     Severity::Warning, 2, 1},
    {"too few ends", "RelIndex(1, a)\n", "unrecognised statement: RelIndex(1, a)", ParseErrorKind::Unrecognised,
     Severity::Warning, 2, 1},
    {"argument beyond the order", "Person(a, \"A\", \"d\", \"s\", \"t\", \"l\", \"ty\", \"extra\")\n",
     "statement not fully read: Person(a, \"A\", \"d\", \"s\", \"t\", \"l\", \"ty\", \"extra\")",
     ParseErrorKind::PartiallyRead, Severity::Warning, 2, 1},
    {"unbalanced setting", "skinparam rectangle {\nPerson(a, \"A\")\n",
     "no \"}\" closes the block of this setting: skinparam rectangle {", ParseErrorKind::SwallowedBlock,
     Severity::Warning, 2, 0},
};

class C4PlantUmlMessages : public ::testing::TestWithParam<MessageCase> {};

TEST_P(C4PlantUmlMessages, ReportsWithKindSeverityAndPlace) {
    const MessageCase& c = GetParam();
    const auto result = read(wrap(c.body));
    // The search takes the first error with this exact text, so a body may cause further messages
    // without failing the case. The whole list is printed if the text is not found.
    const auto found = std::find_if(result.errors.begin(), result.errors.end(),
                                    [&](const ParseError& e) { return e.message == c.message; });
    ASSERT_NE(found, result.errors.end()) << ::testing::PrintToString(message_dump(result));
    EXPECT_EQ(found->kind, c.kind);
    EXPECT_EQ(found->severity, c.severity);
    EXPECT_EQ(found->line, c.line);
    EXPECT_EQ(found->column, c.column);
    // Warnings leave the reading usable and an error does not. For a warning case this also proves
    // that no other message of the same body is an error.
    EXPECT_EQ(pp::c4_reading_ok(result), c.severity != Severity::Error);
}

// GoogleTest allows only letters, digits and underscores in test names, so spaces are replaced
// here. Case names must stay unique and free of other punctuation.
INSTANTIATE_TEST_SUITE_P(All, C4PlantUmlMessages, ::testing::ValuesIn(kMessageCases),
                         [](const auto& info) {
                             std::string name = info.param.name;
                             std::replace(name.begin(), name.end(), ' ', '_');
                             return name;
                         });

// A second declaration updates an element in place. The new SystemDb line for d stands outside the
// boundary, yet d keeps parent b and takes the new label and description. Person and System are
// close enough for p to change kind from 0 to 2, while turning the System s into a SystemDb is
// refused with an error and leaves s as it was.
TEST(C4PlantUmlReader, RedeclaredElementsKeepTheirPlaceParentAndStyleWithinOneShapeFamily) {
    const auto result = read(wrap("Boundary(b, \"B\") {\n"
                                  "SystemDb(d, \"First\")\n"
                                  "}\n"
                                  "Person(p, \"P\")\n"
                                  "SystemDb(d, \"Second\", \"descr\")\n"
                                  "System(p, \"Now a system\")\n"
                                  "System(s, \"S\")\n"
                                  "SystemDb(s, \"Db\")\n"));
    EXPECT_EQ(message_dump(result), (std::vector<std::string>{"9: 's' is already defined"}));
    EXPECT_EQ(element_dump(result.model),
              (std::vector<std::string>{"d:4 Second in b", "p:2 Now a system", "s:2 S"}));
    EXPECT_EQ(result.model.elements[0].descr, "descr");
}

// Rel(a, x) inside the outer block first creates a and x as implicit elements there. The later
// boundary x replaces the element x and inherits from it: the label stays "x" instead of "Other
// label", and the parent is "outer" although the boundary statement stands at the top level.
TEST(C4PlantUmlReader, BoundaryOverAnElementTakesItsLabelAndParent) {
    const auto result = read(wrap("Boundary(outer, \"O\") {\n"
                                  "Rel(a, x)\n"
                                  "}\n"
                                  "System_Boundary(x, \"Other label\") {\n"
                                  "Person(in, \"In\")\n"
                                  "}\n"));
    EXPECT_TRUE(result.errors.empty()) << ::testing::PrintToString(message_dump(result));
    EXPECT_EQ(element_dump(result.model), (std::vector<std::string>{"a:25 a in outer", "in:0 In in x"}));
    ASSERT_EQ(result.model.boundaries.size(), 2u);
    EXPECT_EQ(result.model.boundaries[1].label, "x");
    EXPECT_EQ(result.model.boundaries[1].parent, "outer");
}

// Four Boundary lines with blocks or without give three boundaries, because the second block of b
// reopens the first one instead of adding another. A boundary without a brace opens no block, so a
// needs no closing record, and neither does e, whose empty block ends on its own line.
TEST(C4PlantUmlReader, BoundaryBlocksOpenCloseAndReopen) {
    const auto result = read(wrap("Boundary(a, \"A\")\n"
                                  "Boundary(e, \"E\") { }\n"
                                  "Boundary(b, \"B\") {\n"
                                  "}\n"
                                  "Boundary(b, \"B\") {\n"
                                  "Person(p, \"P\")\n"
                                  "}\n"
                                  "}  ' not a brace\n"));
    EXPECT_EQ(result.model.boundaries.size(), 3u);
    EXPECT_EQ(element_dump(result.model), (std::vector<std::string>{"p:0 P in b"}));
    EXPECT_EQ(message_dump(result), (std::vector<std::string>{"9: unrecognised statement: }  ' not a brace"}));
    EXPECT_EQ(placement_dump(result),
              (std::vector<std::string>{"1-1 @prologue", "2-2 a", "3-3 e", "4-4 b", "5-5 b }", "6-6 b", "7-7 p [b]",
                                        "8-8 b }", "10-10 @epilogue }"}));
}

TEST(C4PlantUmlReader, NamelessBoundaryBlockIsClosedByItsOwnBrace) {
    const auto result = read(wrap("System_Boundary(outer, \"O\") {\n"
                                  "Boundary(\"\", \"Nameless\") {\n"
                                  "Person(p, \"P\")\n"
                                  "}\n"
                                  "Person(q, \"Q\")\n"
                                  "}\n"));
    EXPECT_EQ(element_dump(result.model), (std::vector<std::string>{"p:0 P in outer", "q:0 Q in outer"}));
    EXPECT_EQ(message_dump(result),
              (std::vector<std::string>{"3: statement not fully read: Boundary(\"\", \"Nameless\") {"}));
    EXPECT_TRUE(pp::c4_reading_ok(result));
    EXPECT_EQ(placement_dump(result).back(), "8-8 @epilogue }");
    EXPECT_EQ(placement_dump(result)[placement_dump(result).size() - 2], "7-7 outer }");
}

TEST(C4PlantUmlReader, RelationEndsGiveImplicitElementsOfTheirKinds) {
    // The form of an end sets the kind of the element it creates: [c] gives 26, (d) gives 27 and
    // :e: gives 28. The marks are not part of the alias, while the dot in f.g is.
    const auto result = read(wrap("Rel(a, b)\nRel([c], (d))\nRel(:e:, f.g)\n"));
    EXPECT_EQ(element_dump(result.model), (std::vector<std::string>{"a:28 a", "b:28 b", "c:26 c", "d:27 d", "e:28 e",
                                                                    "f.g:28 f.g"}));
    // The kind of a plain name depends on the rest of the text: a was 28 in the text above, but is
    // 25 here, where the other end is [b].
    const auto plain = read(wrap("Rel(a, [b])\n"));
    EXPECT_EQ(element_dump(plain.model), (std::vector<std::string>{"a:25 a", "b:26 b"}));
}

TEST(C4PlantUmlReader, ArrowRelations) {
    const auto result = read(wrap("Person(a, \"A\")\n"
                                  "a --> b : \"uses\\nit\"\n"
                                  "a <-- c\n"
                                  "a --> \"quoted name\"\n"
                                  "a ->\n"
                                  "a-->d\n"));
    ASSERT_EQ(result.model.relationships.size(), 4u);
    const auto& rels = result.model.relationships;
    // The source holds a backslash followed by n, which the reader turns into a real line break in
    // the label.
    EXPECT_EQ(rels[0].from + ">" + rels[0].to + " " + rels[0].label, "a>b uses\nit");
    EXPECT_TRUE(rels[0].arrow.has_value());
    EXPECT_EQ(rels[1].from + ">" + rels[1].to, "c>a");
    EXPECT_EQ(rels[2].to, "quoted name");
    EXPECT_EQ(rels[3].from + ">" + rels[3].to, "a>d");
    EXPECT_EQ(result.relationship_lines.at(4), "c->a");
    EXPECT_EQ(message_dump(result), (std::vector<std::string>{"6: unrecognised statement: a ->"}));
}

TEST(C4PlantUmlReader, UpdateLayoutConfig) {
    struct Case {
        const char* line;
        int shapes;
        int boundaries;
    };
    // Values that are not positive numbers are ignored, so "0", x and -1 leave the defaults of 4
    // shapes and 2 boundaries. Positional values are taken in the order shapes, boundaries. When
    // both forms give the shape count, the positional one wins: 5 stands against
    // $c4ShapeInRow="7".
    const Case cases[] = {
        {"UpdateLayoutConfig($c4ShapeInRow=\"0\")", 4, 2},
        {"UpdateLayoutConfig($c4ShapeInRow=\"6\", $c4BoundaryInRow=\"3\")", 6, 3},
        {"UpdateLayoutConfig(3, 1)", 3, 1},
        {"UpdateLayoutConfig(5, $c4ShapeInRow=\"7\")", 5, 2},
        {"UpdateLayoutConfig(x, -1)", 4, 2},
    };
    for (const Case& c : cases) {
        const auto result = read(wrap(std::string(c.line) + "\n"));
        EXPECT_EQ(result.model.layout.shapes_in_row, c.shapes) << c.line;
        EXPECT_EQ(result.model.layout.boundaries_in_row, c.boundaries) << c.line;
        // The statement keeps its placement even when its values are ignored.
        EXPECT_EQ(placement_dump(result)[1], "2-2 @setting:UpdateLayoutConfig") << c.line;
    }
}

// A switch is compared as a whole line. HIDE_LEGEND() with a trailing comment is therefore
// unrecognised and leaves legend_mode unset, whereas a call such as Person(a, "A") accepts a
// comment after it.
TEST(C4PlantUmlReader, SwitchesMatchTheWholeLine) {
    const auto result = read(wrap("SHOW_PERSON_PORTRAIT()\nHIDE_STEREOTYPE()\nLAYOUT_WITH_LEGEND()\nLAYOUT_AS_SKETCH()\n"
                                  "LAYOUT_LANDSCAPE()\nleft to right direction\nHIDE_LEGEND() ' hidden\n"));
    ASSERT_TRUE(result.model.plantuml.has_value());
    const auto& extras = *result.model.plantuml;
    EXPECT_EQ(extras.portrait_mode, c4::C4Visibility::show);
    EXPECT_EQ(extras.stereotype_mode, c4::C4Visibility::hide);
    EXPECT_TRUE(extras.layout_with_legend);
    EXPECT_TRUE(extras.layout_as_sketch);
    // The layout is still landscape after "left to right direction" on the next line; that line is
    // placed under the same "@setting:layout" key.
    EXPECT_EQ(extras.page_layout, c4::C4PageLayout::landscape);
    EXPECT_EQ(extras.legend_mode, c4::C4Visibility::unset);
    EXPECT_EQ(message_dump(result), (std::vector<std::string>{"8: unrecognised statement: HIDE_LEGEND() ' hidden"}));
    EXPECT_EQ(placement_dump(result)[1], "2-2 @setting:portrait");
    EXPECT_EQ(placement_dump(result)[6], "7-7 @setting:layout");
}

TEST(C4PlantUmlReader, LandscapeChecksOfLayoutHints) {
    // Before LAYOUT_LANDSCAPE(): warns; after it: quiet, unless NO_LAY_ROTATE
    // comes later and the rotation is off after all.
    const auto before = read(wrap("Lay_R(a, b)\nLAYOUT_LANDSCAPE()\n"));
    EXPECT_EQ(before.errors.size(), 1u);
    const auto after = read(wrap("LAYOUT_LANDSCAPE()\nLay_R(a, b)\n"));
    EXPECT_TRUE(after.errors.empty()) << ::testing::PrintToString(message_dump(after));
    const auto unrotated = read(wrap("LAYOUT_LANDSCAPE()\nLay_R(a, b)\n!NO_LAY_ROTATE = 1\n"));
    EXPECT_EQ(message_dump(unrotated),
              (std::vector<std::string>{
                  "3: LAYOUT_LANDSCAPE() turns this direction otherwise where the canonical text writes it"}));
    // A distance hint has no direction that a landscape layout could turn, so it gives no warning
    // even when it stands before the switch.
    const auto distance = read(wrap("Lay_Distance(a, b, 2)\nLAYOUT_LANDSCAPE()\n"));
    EXPECT_TRUE(distance.errors.empty());
    ASSERT_EQ(distance.model.plantuml->layout_hints.size(), 1u);
    EXPECT_EQ(distance.model.plantuml->layout_hints[0].dist, 2);
    EXPECT_EQ(placement_dump(distance)[1], "2-2 @setting:lay1");
}

// Property rows are collected until the next element or relation takes them, after which the row
// list starts empty again. The header is not used up: Key and Val, set once before the container,
// also apply to the relation.
TEST(C4PlantUmlReader, PropertiesGoToTheNextFigure) {
    const auto result = read(wrap("SetPropertyHeader(\"Key\", \"Val\")\n"
                                  "AddProperty(\"a\", \"1\")\n"
                                  "AddProperty(\"b\", \"2\")\n"
                                  "Container(c, \"C\")\n"
                                  "AddProperty(\"x\", \"y\")\n"
                                  "Rel(c, d)\n"
                                  "AddProperty(\"left\", \"over\")\n"));
    ASSERT_FALSE(result.model.elements.empty());
    const c4::C4Properties& properties = result.model.elements[0].properties;
    EXPECT_EQ(properties.header, (std::vector<std::string>{"Key", "Val"}));
    EXPECT_EQ(properties.rows, (std::vector<std::vector<std::string>>{{"a", "1"}, {"b", "2"}}));
    EXPECT_EQ(result.model.relationships[0].properties.rows, (std::vector<std::vector<std::string>>{{"x", "y"}}));
    EXPECT_EQ(result.model.relationships[0].properties.header, (std::vector<std::string>{"Key", "Val"}));
    EXPECT_EQ(placement_dump(result),
              (std::vector<std::string>{"1-1 @prologue", "2-2 c", "3-3 c", "4-4 c", "5-5 c",
                                        "6-6 @setting:AddProperty", "7-7 @relation:0", "8-8 @setting:AddProperty",
                                        "9-9 @epilogue }"}));
    // Rows still waiting at the end of the body belong to nothing, so the line is reported instead
    // of being lost silently.
    EXPECT_EQ(message_dump(result),
              (std::vector<std::string>{"8: unrecognised statement: AddProperty(\"left\", \"over\")"}));

    // Header statements that no figure follows are reported as well, each on its own line.
    const auto unused_header = read(wrap("WithoutPropertyHeader()\nSetPropertyHeader(\"K\")\n"));
    EXPECT_EQ(message_dump(unused_header),
              (std::vector<std::string>{"2: unrecognised statement: WithoutPropertyHeader()",
                                        "3: unrecognised statement: SetPropertyHeader(\"K\")"}));
}

// Index steps wait for the next relation and keep their written order, which matters because
// increment then setIndex(5) differs from the reverse. A call without an argument counts as a step
// of 1. The increment(3) after the last relation has no taker and is reported.
TEST(C4PlantUmlReader, IndexProceduresGoToTheNextRelation) {
    const auto result = read(wrap("increment()\nsetIndex(5)\nRel(a, b)\nincrement(3)\n"));
    ASSERT_EQ(result.model.relationships.size(), 1u);
    EXPECT_EQ(result.model.relationships[0].index_steps,
              (std::vector<c4::C4IndexStep>{{c4::C4IndexStepKind::Increment, 1}, {c4::C4IndexStepKind::SetIndex, 5}}));
    // Unlike property lines, index lines before a relation are placed under the key of that
    // relation.
    EXPECT_EQ(placement_dump(result)[1], "2-2 @relation:0");
    EXPECT_EQ(placement_dump(result)[2], "3-3 @relation:0");
    EXPECT_EQ(message_dump(result), (std::vector<std::string>{"5: unrecognised statement: increment(3)"}));

    struct Case {
        const char* line;
        bool read;
    };
    // The parentheses may be missing for increment, but setIndex needs a number. The name must
    // match in full, so increments(2) is no match although it starts with a known word.
    for (const Case c : {Case{"increment", true}, Case{"increment(2)", true}, Case{"setIndex()", false},
                         Case{"setIndex(x)", false}, Case{"increments(2)", false}}) {
        EXPECT_EQ(pp::read_index_procedure(c.line).has_value(), c.read) << c.line;
    }
}

// A note is written on one line after a colon, as a block up to "end note" or "endnote", or as
// quoted text with an alias. "note over" is none of these and is reported.
TEST(C4PlantUmlReader, NotesInTheirThreeForms) {
    const auto result = read(wrap("Person(a, \"A\")\n"
                                  "note right of a : one line\n"
                                  "note left of a\n"
                                  "first\n"
                                  "second\n"
                                  "end note\n"
                                  "note \"floating\" as N1\n"
                                  "note as N2\n"
                                  "block\n"
                                  "endnote\n"
                                  "note over a : no\n"
                                  "Rel(N1, a)\n"));
    ASSERT_TRUE(result.model.plantuml.has_value());
    const auto& notes = result.model.plantuml->notes;
    ASSERT_EQ(notes.size(), 4u);
    EXPECT_EQ(notes[0].target + "|" + notes[0].text, "a|one line");
    EXPECT_EQ(notes[0].position, diagram::NoteSide::Right);
    EXPECT_EQ(notes[1].text, "first\nsecond");
    EXPECT_EQ(notes[2].alias + "|" + notes[2].text, "N1|floating");
    EXPECT_EQ(notes[3].alias + "|" + notes[3].text, "N2|block");
    // A note without an alias gets a generated key such as __c4_note_0, while an alias like N1
    // serves as the key itself. A block note is one record over all its lines, 4 to 7 for the
    // second note.
    EXPECT_EQ(placement_dump(result),
              (std::vector<std::string>{"1-1 @prologue", "2-2 a", "3-3 __c4_note_0", "4-7 __c4_note_1", "8-8 N1",
                                        "9-11 N2", "13-13 @relation:0", "14-14 @epilogue }"}));
    EXPECT_EQ(message_dump(result), (std::vector<std::string>{"12: unrecognised statement: note over a : no"}));
    // A relation to a note adds no element.
    EXPECT_EQ(element_dump(result.model), (std::vector<std::string>{"a:0 A"}));

    // Without a closing line no note is stored, and the reader does not swallow what follows: the
    // line after the opening is read again as an ordinary statement, which gives the second
    // message.
    const auto unclosed = read(wrap("note as N\ntext\n"));
    EXPECT_TRUE(unclosed.model.plantuml->notes.empty());
    EXPECT_EQ(message_dump(unclosed), (std::vector<std::string>{"2: no 'end note' closes the block: note as N",
                                                                 "3: unrecognised statement: text"}));
}

TEST(C4PlantUmlReader, CommentsAndDirectiveComments) {
    const auto result = read(wrap("' a comment\n"
                                  "'!korx_diagram c4-container\n"
                                  "/' block\n"
                                  "   more '/ ignored\n"
                                  "Person(a, \"A\")\n"
                                  "Boundary(b, \"B\") { ' trailing\n"
                                  "}\n"));
    EXPECT_TRUE(result.errors.empty()) << ::testing::PrintToString(message_dump(result));
    std::vector<std::string> comments;
    for (const auto& c : result.comments) {
        comments.push_back(std::to_string(c.line) + (c.statement_bound ? "t " : " ") + c.text);
    }
    EXPECT_EQ(comments, (std::vector<std::string>{"2 a comment", "4 block", "5    more", "7t trailing"}));
    EXPECT_EQ(placement_dump(result)[1], "6-6 a");
}

TEST(C4PlantUmlReader, KeptDirectivesAndClaimedLines) {
    const std::string text = wrap("skinparam shadowing false\n"
                                  "skinparam rectangle {\n"
                                  "  BorderColor red\n"
                                  "}\n"
                                  "!include style.puml\n"
                                  "!NEW_C4_STYLE = 1\n"
                                  "header\n"
                                  "Page head\n"
                                  "end header\n"
                                  "Person(a, \"A\")\n");
    const auto result = read(text);
    EXPECT_TRUE(result.errors.empty()) << ::testing::PrintToString(message_dump(result));
    // A block is kept as a single directive with its line breaks, whether it ends with a brace or
    // with "end header".
    EXPECT_EQ(result.kept_directives,
              (std::vector<std::string>{"skinparam shadowing false", "skinparam rectangle {\n  BorderColor red\n}",
                                        "!include style.puml", "!NEW_C4_STYLE = 1",
                                        "header\nPage head\nend header"}));
    EXPECT_EQ(placement_dump(result),
              (std::vector<std::string>{"1-1 @prologue", "2-2 @directive:d1", "3-5 @directive:d2",
                                        "7-7 @directive:d4", "8-10 @directive:d5", "11-11 a", "12-12 @epilogue }"}));

    std::vector<std::int32_t> claims(12, -1);
    claims[1] = 0;  // line 2
    const auto claimed = read(text, claims);
    EXPECT_EQ(claimed.kept_directives.size(), 4u);
    EXPECT_EQ(placement_dump(claimed)[1], "3-5 @directive:d1");
}

TEST(C4PlantUmlReader, UnbalancedSettingBlockStopsAtTheBodyEnd) {
    const auto result = read("@startuml\nskinparam rectangle {\nPerson(a, \"A\")\n@enduml\nafter\n");
    ASSERT_EQ(result.kept_directives.size(), 1u);
    EXPECT_EQ(result.kept_directives[0], "skinparam rectangle {\nPerson(a, \"A\")");
    EXPECT_EQ(placement_dump(result),
              (std::vector<std::string>{"1-1 @prologue", "2-3 @directive:d1", "4-4 @epilogue }"}));
    ASSERT_EQ(result.errors.size(), 1u);
    EXPECT_EQ(result.errors[0].kind, ParseErrorKind::SwallowedBlock);
    EXPECT_EQ(result.errors[0].end_line, 3);
}

TEST(C4PlantUmlReader, IncludePlacementStaysOnlyAtTheHeadOfAnAgreeingText) {
    struct Case {
        const char* name;
        const char* text;
        bool kept;
    };
    // An include keeps its placement when it follows the bang directives and comes before other
    // statements. A person or a skinparam ahead of it, or a bang directive after it, takes the
    // placement away.
    const Case cases[] = {
        {"head", "@startuml\n!include <C4/C4_Container>\nPerson(a, \"A\")\n@enduml\n", true},
        {"after a bang directive", "@startuml\n!theme plain\n!include <C4/C4_Container>\n@enduml\n", true},
        {"after a person", "@startuml\nPerson(a, \"A\")\n!include <C4/C4_Container>\n@enduml\n", false},
        {"after a skinparam", "@startuml\nskinparam x y\n!include <C4/C4_Container>\n@enduml\n", false},
        {"before a bang directive", "@startuml\n!include <C4/C4_Container>\n!theme plain\n@enduml\n", false},
    };
    for (const Case& c : cases) {
        const auto result = read(c.text);
        const auto placements = placement_dump(result);
        const bool kept = std::any_of(placements.begin(), placements.end(), [](const std::string& p) {
            return p.find("@setting:include") != std::string::npos;
        });
        EXPECT_EQ(kept, c.kept) << c.name << ": " << ::testing::PrintToString(placements);
    }
}

TEST(C4PlantUmlReader, TitleTagsAndStyleUpdates) {
    const auto result = read(wrap("title My\\nshop\n"
                                  "AddElementTag(\"vip\", $bgColor=\"#ff0000\", $techn=\"T\", $type=\"Ty\")\n"
                                  "AddRelTag(\"async\", $lineStyle=DashedLine(), $textColor=\"blue\")\n"
                                  "UpdateElementStyle(person, $bgColor=\"green\")\n"
                                  "UpdateRelStyle(\"black\", \"grey\", $lineColor=\"red\")\n"
                                  "Rel(a, b)\n"
                                  "UpdateRelStyle(a, b, $textColor=\"red\")\n"));
    EXPECT_EQ(result.model.title, "My\nshop");
    const auto& extras = *result.model.plantuml;
    ASSERT_EQ(extras.tag_styles.size(), 3u);
    EXPECT_EQ(extras.tag_styles[0].name, "vip");
    EXPECT_EQ(extras.tag_styles[0].style.bg_color, "#ff0000");
    // With both $techn and $type given for an element tag, the value of $type ends up in techn.
    EXPECT_EQ(extras.tag_styles[0].techn, "Ty");
    EXPECT_EQ(extras.tag_styles[1].scope, c4::C4TagScope::rel);
    EXPECT_EQ(extras.tag_styles[1].rel_style.text_color, "blue");
    EXPECT_FALSE(extras.tag_styles[1].rel_style.line_style.empty());
    // UpdateElementStyle is accepted here because person names a kind; the same call with the
    // alias of a single figure is reported as having no effect.
    EXPECT_EQ(extras.tag_styles[2].scope, c4::C4TagScope::element_style);
    EXPECT_EQ(extras.tag_styles[2].style.bg_color, "green");
    // The two values without a name are the text colour and the line colour. A named argument
    // replaces its positional value here, so the line colour is red and not grey, the opposite of
    // UpdateLayoutConfig.
    EXPECT_EQ(extras.rel_style_update.text_color, "black");
    EXPECT_EQ(extras.rel_style_update.line_color, "red");
    EXPECT_EQ(placement_dump(result),
              (std::vector<std::string>{"1-1 @prologue", "2-2 @title", "3-3 @setting:tag:vip",
                                        "4-4 @setting:tag:async", "5-5 @setting:tag:person",
                                        "6-6 @setting:UpdateRelStyle", "7-7 @relation:0", "9-9 @epilogue }"}));
    ASSERT_EQ(result.errors.size(), 1u);
    EXPECT_EQ(result.errors[0].line, 8);
}

// The first text has both the dynamic include and a RelIndex call, so this check doesn't show
// which of them decides; the container example has neither and is not dynamic.
TEST(C4PlantUmlReader, DynamicComesFromTheWholeText) {
    EXPECT_TRUE(read("@startuml\n!include <C4/C4_Dynamic>\nRelIndex(1, a, b)\n@enduml\n").model.dynamic);
    EXPECT_FALSE(read(kExample).model.dynamic);
}

TEST(C4PlantUmlKeywords, FiftyWordsBuiltOnce) {
    const auto words = pp::c4_plantuml_keywords();
    ASSERT_EQ(words.size(), 50u);
    EXPECT_EQ(words.front(), "skinparam");
    EXPECT_EQ(words.back(), "LAYOUT_AS_SKETCH");
    // A second call must return the same storage, which lets callers keep the string views without
    // copying the list.
    EXPECT_EQ(pp::c4_plantuml_keywords().data(), words.data());
    // The list has a fixed order that starts with skinparam, so a copy is sorted. Sorting brings
    // equal words next to each other, and adjacent_find reaching the end proves that there are no
    // duplicates.
    std::vector<std::string_view> sorted(words.begin(), words.end());
    std::sort(sorted.begin(), sorted.end());
    EXPECT_EQ(std::adjacent_find(sorted.begin(), sorted.end()), sorted.end());
}

}  // namespace
