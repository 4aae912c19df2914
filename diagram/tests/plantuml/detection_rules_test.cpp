/*
 * Tests the building blocks of diagram detection on single statements, before their evidence is
 * combined for a whole document. The classifier turns a statement into a KindEvidence, which
 * fields() flattens to a string so that expectations fit in a table. The link tests go one level
 * deeper, to the scanners that find endpoints, measure arrows and decide which kinds of diagram a
 * link could belong to.
 */
#include "diagram/plantuml/detection_rules.hpp"

#include <gtest/gtest.h>

#include <string>
#include <string_view>

namespace {

namespace pu = diagram::parser::plantuml;
using diagram::DiagramType;

// The evidence written as its set fields: "decisive:20", "sequence", ...
std::string fields(const pu::KindEvidence& e) {
    std::string out;
    // Joins names with single spaces in the order of the calls below, so the expected strings must
    // use that order: "usecase component_hint", never the reverse.
    const auto add = [&out](bool set, std::string_view name) {
        if (!set) return;
        if (!out.empty()) out += ' ';
        out += name;
    };
    // Nothing has been added yet, so plain assignment is enough. The number is the underlying
    // value of the DiagramType; inserting an enumerator before these shifts the numbers in the
    // tables.
    if (e.decisive) out = "decisive:" + std::to_string(static_cast<int>(*e.decisive));
    add(e.sequence, "sequence");
    add(e.state, "state");
    add(e.activity, "activity");
    add(e.class_decl, "class_decl");
    add(e.usecase, "usecase");
    add(e.gantt, "gantt");
    add(e.class_or_component, "class_or_component");
    add(e.component_hint, "component_hint");
    // The C4 type is a plain field that holds some value even when unused, so has_c4 decides
    // whether it is printed.
    if (e.has_c4) add(true, "c4:" + std::to_string(static_cast<int>(e.c4_type)));
    if (e.fallback) add(true, "fallback:" + std::to_string(static_cast<int>(*e.fallback)));
    return out;
}

TEST(DetectionRules, StatementEvidence) {
    // An empty string means the statement says nothing about the kind. Small differences matter:
    // "entity Order" is only sequence evidence, but an opening brace makes it decisive for another
    // kind. "Person" needs its parenthesis to count as a C4 macro, and "starting" is not "start".
    // An include yields a fallback, whereas a macro call yields a C4 level.
    const struct {
        std::string_view statement;
        std::string_view evidence;
    } cases[] = {
        {"}", ""},
        {"skinparam shadowing false", ""},
        {"hide empty members", ""},
        {"title Orders", ""},
        {"!pragma layout smetana", ""},
        {"!include <C4/C4_Container>", "fallback:23"},
        {"!include C4_Context.puml", "fallback:22"},
        {"Container(a, \"A\")", "c4:23"},
        {"Rel(a, b, \"x\")", "c4:22"},
        {"Deployment_Node(n, \"N\") {", "c4:26"},
        {"Person(u, \"U\")", "c4:22"},
        {"ComponentDb_Ext(c, \"C\")", "c4:24"},
        {"Person", ""},
        {"class Order", "decisive:20"},
        {"abstract class Base", "decisive:20"},
        {"entity Order", "sequence"},
        {"entity Order {", "decisive:20"},
        {"+class Foo", "decisive:20"},
        {"interface Foo", "class_or_component"},
        {"interface Foo {", "decisive:20"},
        {"() \"Port A\"", "class_or_component"},
        {"() Foo", "class_or_component"},
        {"[Web Server]", "decisive:18"},
        {"usecase Login", "decisive:18"},
        {"component Web", "decisive:18"},
        {"[*] --> Idle", "state"},
        {"[H*]", "state"},
        {"[H] --> A", "usecase component_hint"},
        {"state Idle {", "state"},
        {"[Build] requires 3 days", "gantt"},
        {"Project starts 2024-01-01", "gantt"},
        {"[-> Bob : in", "sequence"},
        {":User:", "decisive:18"},
        {":Process order;", "activity"},
        // The link probe comes before the colon probe.
        {":User: --> (Login)", "usecase component_hint"},
        {":a", "activity"},
        {"start", "decisive:17"},
        {"stop", "decisive:17"},
        {"starting", ""},
        {"if (x) then", "decisive:17"},
        {"fork", "decisive:17"},
        {"#red:Check;", "decisive:17"},
        {"<<input>>:Read;", "decisive:17"},
        {"Alice -> Bob : hello", "sequence"},
        {"Alice -> Bob ++", "sequence"},
        {"(*) --> First", "decisive:17"},
        {"A <|-- B", "class_or_component"},
        {"A -up-> B", "class_decl"},
        {"(Login) --> (Logout)", "usecase component_hint"},
        {":User: --> [Server]", "usecase component_hint"},
        {"== Phase 2 ==", "sequence"},
        {"autonumber", "sequence"},
        {"activate Bob", "sequence"},
        {"participant Bob", "sequence"},
        {"...", "component_hint"},
        {"....", "usecase component_hint"},
        {"* item", "activity"},
        {"----", "activity"},
        {"**** x", ""},
        {"package P {", "class_decl"},
        {"package P { }", "class_decl"},
        {"together {", "class_decl"},
        {"namespace a.b", "class_decl"},
        {"node N", "usecase component_hint"},
        {"actor User", "sequence component_hint"},
        {"agent A", "component_hint"},
        {"(Login)", "usecase component_hint"},
        {"note \"n\" as N1", "class_decl"},
    };
    for (const auto& c : cases) {
        // The statement is printed on failure, since the loop gives no other hint which row broke.
        EXPECT_EQ(fields(pu::classify_statement(c.statement)), c.evidence) << c.statement;
    }
}

// Pins the table sizes and both ends of the keyword list, so that adding, dropping or reordering
// an entry there has to be done knowingly here as well.
TEST(DetectionRules, TablesKeepTheirSize) {
    EXPECT_EQ(pu::kDetectionProbes.size(), 10u);
    EXPECT_EQ(pu::kDetectionRules.size(), 20u);
    EXPECT_EQ(pu::kSequenceKeywords.front(), "autonumber");
    EXPECT_EQ(pu::kSequenceKeywords.back(), "end");
}

// A macro counts only with its exact case and an opening parenthesis right after the name, so
// "Container" and "container(a)" give nothing. What follows the parenthesis, such as a trailing
// brace, does not matter.
TEST(DetectionRules, C4MacroLevel) {
    EXPECT_EQ(pu::c4_macro_level("System_Boundary(b, \"B\") {"), DiagramType::PlantumlC4Context);
    EXPECT_EQ(pu::c4_macro_level("Node_L(n, \"N\")"), DiagramType::PlantumlC4Deployment);
    EXPECT_EQ(pu::c4_macro_level("ContainerInstance(i)"), DiagramType::PlantumlC4Deployment);
    EXPECT_FALSE(pu::c4_macro_level("Container_Instance(i)"));  // the Mermaid spelling
    EXPECT_FALSE(pu::c4_macro_level("Container"));
    EXPECT_FALSE(pu::c4_macro_level("container(a)"));
    // The start marker, plain or as "(*top)", must be followed by an arrow. The marker alone or
    // before an ordinary word is not enough.
    EXPECT_TRUE(pu::is_legacy_activity_arrow("(*top) --> A"));
    EXPECT_TRUE(pu::is_legacy_activity_arrow("(*) .> A"));
    EXPECT_FALSE(pu::is_legacy_activity_arrow("(*)"));
    EXPECT_FALSE(pu::is_legacy_activity_arrow("(*) A"));
}

TEST(LinkShapes, StatementShapes) {
    // The three flags are independent, so one statement can fit several kinds: "Alice -> Bob :
    // hello" sets them all. A message may lack its target, as in "Alice ->", but a relation may
    // not. The arrow is filled only in the rows where the use case flag is set. In "A --o B" the o
    // belongs to the arrow; in "A --obj" a letter follows it, so the arrow is "--" and obj is the
    // name.
    const struct {
        std::string_view statement;
        bool sequence;
        bool relation;
        bool usecase;
        std::string_view arrow;
    } cases[] = {
        {"Alice -> Bob : hello", true, true, true, "->"},
        {"Alice ->", true, false, false, ""},
        {"Alice -> : x", true, false, false, ""},
        {"Alice --", false, false, false, ""},
        {"Alice -> Bob ++", true, false, false, ""},
        {"Alice -> Bob --++ : x", true, false, false, ""},
        {"A --> B ++", true, false, false, ""},
        {"A \"1\" --> \"*\" B", false, true, true, "-->"},
        {"(Login) --> (Logout)", false, false, true, "-->"},
        {":User: --> [Server]", false, false, true, "-->"},
        {"(A, B) .. C", false, true, false, ""},
        {"[*] --> A", false, false, false, ""},
        {"A -> B #red <<s>> : x", true, true, true, "->"},
        {"A -> B <<s", false, false, false, ""},
        {"A --o B", false, true, true, "--o"},
        {"A --obj", false, true, true, "--"},
    };
    for (const auto& c : cases) {
        const pu::LinkShape shape = pu::scan_link_statement(c.statement);
        EXPECT_EQ(shape.sequence_message, c.sequence) << c.statement;
        EXPECT_EQ(shape.class_relation, c.relation) << c.statement;
        EXPECT_EQ(shape.usecase_link, c.usecase) << c.statement;
        EXPECT_EQ(shape.arrow, c.arrow) << c.statement;
    }
}

TEST(LinkShapes, Endpoints) {
    using K = pu::LinkEndpointKind;
    // The end is the offset just past the endpoint: "(Login)/ x" gives 8, seven characters plus
    // the slash. A dot joins a name only when a name character follows directly, so "a.b.c-->"
    // ends at 5 but "a..b" at 1. Empty quotes or brackets, "(*)" and "[*]" are no endpoints. Kind
    // and end in the rows that find nothing are fillers.
    const struct {
        std::string_view text;
        bool found;
        K kind;
        std::size_t end;
    } cases[] = {
        {"\"a b\" x", true, K::quoted, 5}, {"\"\" x", false, K::identifier, 0}, {"() Foo x", true, K::interface, 6},
        {"()  \"F\"", true, K::interface, 7}, {"(*) x", false, K::identifier, 0}, {"(a, b) x", true, K::pair, 6},
        {"(Login)/ x", true, K::usecase, 8}, {":User: x", true, K::actor, 6}, {"[*] x", false, K::identifier, 0},
        {"[Web] x", true, K::component, 5}, {"[] x", false, K::identifier, 0}, {"[a[b]", false, K::identifier, 0},
        {"a.b.c-->", true, K::identifier, 5}, {"a..b", true, K::identifier, 1}, {"a. b", true, K::identifier, 1},
        {"-x", false, K::identifier, 0},
    };
    for (const auto& c : cases) {
        const auto e = pu::scan_link_endpoint(c.text, 0);
        // Must stop the test on a mismatch: past this point the result is read whenever it exists,
        // and filler values would be compared.
        ASSERT_EQ(e.has_value(), c.found) << c.text;
        if (!e) continue;
        EXPECT_EQ(e->kind, c.kind) << c.text;
        EXPECT_EQ(e->end, c.end) << c.text;
    }
}

TEST(LinkShapes, InferFromLinks) {
    // The arrow and its surroundings decide together. "A ..> B" alone says nothing, but an o at
    // its tail or a quoted multiplicity points to a class or component diagram. A quoted text
    // followed by "as" is a participant name instead, which makes the link a message.
    const struct {
        std::string_view statement;
        std::string_view evidence;
    } cases[] = {
        {"A -up-> B", "class_decl"},
        {"User --> (Login)", "usecase component_hint"},
        {"A ..> B", ""},
        {"A o..> B", "class_or_component"},
        {"A \"1\" --> B", "class_or_component"},
        {"A --> \"many\" B", "class_or_component"},
        {"A --> \"Name\" as N", "sequence"},
        {"A --> [Comp]", "usecase component_hint"},
        {"A --> [*]", "sequence"},
        {"A ~~> B", "usecase component_hint"},
        {"A x-- B", "sequence"},
        {"Alice -> Bob", "sequence"},
        {"Alice -", ""},
        {"x", ""},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(fields(pu::infer_from_links(c.statement)), c.evidence) << c.statement;
    }
}

TEST(LinkShapes, ArrowLengths) {
    // The second argument is the offset where the arrow starts, and the result is its length, with
    // 0 for no arrow. The "A " in front puts that offset at 2.
    EXPECT_EQ(pu::sequence_arrow_length("A -> B", 2), 2u);
    EXPECT_EQ(pu::sequence_arrow_length("A -- B", 2), 0u);  // no head
    EXPECT_EQ(pu::sequence_arrow_length("A ->x B", 2), 3u);
    EXPECT_EQ(pu::class_arrow_length("A --> B", 2), 3u);
    // The same text is measured by both rules: a tilde line is no class arrow, but it is a use
    // case arrow of length 3.
    EXPECT_EQ(pu::class_arrow_length("A ~~> B", 2), 0u);
    EXPECT_EQ(pu::usecase_arrow_length("A ~~> B", 2), 3u);
    // The literal holds two dashes and two backslashes, so the head starts at offset 2. An x is
    // not accepted as a head by this function.
    EXPECT_EQ(pu::find_arrow_head("--\\\\"), 2u);
    EXPECT_FALSE(pu::find_arrow_head("--x"));
}

}  // namespace
