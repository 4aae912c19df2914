/*
 * Tests how the kind of a whole PlantUML document is detected. The first start marker opens the
 * search, a directive comment at the top settles the kind at once, and otherwise statements are
 * read line by line, skipping notes, legends, styles and similar blocks. A decisive statement
 * settles the result, while weaker evidence is merged and weighed at the end. The later tests
 * check the parts of that walk on their own: directive text, file extensions, line splitting,
 * block openers and the merge.
 */
#include "diagram/plantuml/diagram_type.hpp"

#include <gtest/gtest.h>

#include <string>
#include <string_view>

namespace {

namespace pu = diagram::parser::plantuml;
using diagram::DiagramType;

// One row of the tables whose bodies are framed by document().
struct DetectCase {
    std::string_view body;  // the lines after "@startuml"
    DiagramType kind;
};

// The frame is needed because a text without a start marker is always Unknown, whatever its
// statements say.
std::string document(std::string_view body) { return "@startuml\n" + std::string(body) + "\n@enduml\n"; }

TEST(DetectDiagramType, KindsFromStatements) {
    // Rows with several statements show what outranks what. A class declaration beats a later
    // message. "() Foo" turns "interface Foo" into a component diagram in either order. A plain
    // link beats a state declaration, unless one of its ends is a declared note. For C4, an
    // include outranks the macros, so C4_Context with a Component call stays Context, but it loses
    // to a class declaration. Without an include the more detailed macro level wins, in either
    // order.
    const DetectCase cases[] = {
        // Decisive statements.
        {"class Foo\nAlice -> Bob : hi", DiagramType::PlantumlClass},
        {"entity Order {\n}", DiagramType::PlantumlClass},
        {"+class Foo", DiagramType::PlantumlClass},
        {"[Web Server]", DiagramType::PlantumlComponent},
        {"usecase Login", DiagramType::PlantumlComponent},
        {":User:", DiagramType::PlantumlComponent},
        {":User: as U", DiagramType::PlantumlComponent},
        {":User: --> (Login)", DiagramType::PlantumlComponent},
        {"start\n:step;\nstop", DiagramType::PlantumlActivity},
        {"if (x) then\nendif", DiagramType::PlantumlActivity},
        {"#red:Check;", DiagramType::PlantumlActivity},
        {"(*) --> First", DiagramType::PlantumlActivity},
        {"fork", DiagramType::PlantumlActivity},
        // Evidence and preference.
        {"entity Order", DiagramType::PlantumlSequence},
        {"Alice -> Bob : hello", DiagramType::PlantumlSequence},
        {"== Phase 2 ==", DiagramType::PlantumlSequence},
        {"autonumber", DiagramType::PlantumlSequence},
        {"Participant Bob", DiagramType::PlantumlSequence},
        {"[*] --> Idle", DiagramType::PlantumlState},
        {"state Idle", DiagramType::PlantumlState},
        {"State Idle", DiagramType::PlantumlState},
        {"[Build] requires 3 days", DiagramType::PlantumlGantt},
        {":Process order;", DiagramType::PlantumlActivity},
        {"* item", DiagramType::PlantumlActivity},
        {"----", DiagramType::PlantumlActivity},
        {"interface Foo", DiagramType::PlantumlClass},
        {"interface Foo\n() Foo", DiagramType::PlantumlComponent},
        {"() Foo\ninterface Foo", DiagramType::PlantumlComponent},
        {"A <|-- B", DiagramType::PlantumlClass},
        {"A -up-> B", DiagramType::PlantumlClass},
        {"User --> (Login)", DiagramType::PlantumlComponent},
        {"node N", DiagramType::PlantumlComponent},
        {"....", DiagramType::PlantumlComponent},
        {"...", DiagramType::PlantumlComponent},
        {"namespace a.b {\n}", DiagramType::PlantumlClass},
        // A note link is no class relation.
        {"state A\nnote as N1 : floating\nN1 -- A", DiagramType::PlantumlState},
        {"state A\nnote \"n\" as N1\nA .. N1 : x", DiagramType::PlantumlState},
        {"state A\nB -- A", DiagramType::PlantumlClass},
        {"skinparam shadowing false\nhide empty members\ntitle Orders", DiagramType::PlantumlUnknown},
        {"}", DiagramType::PlantumlUnknown},
        {"", DiagramType::PlantumlUnknown},
        // C4: macro levels, the include library, macro order.
        {"Person(u, \"User\")", DiagramType::PlantumlC4Context},
        {"Container(a, \"A\")", DiagramType::PlantumlC4Container},
        {"Deployment_Node(n, \"N\")", DiagramType::PlantumlC4Deployment},
        {"Rel(a, b, \"uses\")", DiagramType::PlantumlC4Context},
        {"Component(c, \"C\")\nContainer(a, \"A\")", DiagramType::PlantumlC4Component},
        {"Person(u, \"U\")\nContainer(a, \"A\")", DiagramType::PlantumlC4Container},
        {"!include <C4/C4_Container>\nPerson(u, \"User\")", DiagramType::PlantumlC4Container},
        {"!include C4_Context.puml\nComponent(c, \"C\")", DiagramType::PlantumlC4Context},
        {"!include <C4/C4_Dynamic>", DiagramType::PlantumlC4Dynamic},
        {"!include <C4/C4_Container>\nclass A", DiagramType::PlantumlClass},
        {"!include foo.puml", DiagramType::PlantumlUnknown},
    };
    for (const DetectCase& c : cases) {
        // The body is printed on failure to show which row broke.
        EXPECT_EQ(pu::detect_diagram_type(document(c.body)), c.kind) << c.body;
    }
}

TEST(DetectDiagramType, BlocksAreNotInspected) {
    // Each hidden "class X" would be decisive if it were read, so any other result proves the
    // block was skipped. The "autonumber" or message after the closing line proves that reading
    // resumes there. In the last row the comment inside the action does not end it, and its
    // activity evidence outweighs the later "autonumber".
    const DetectCase cases[] = {
        {"note left of A\nclass X\nend note\nAlice -> Bob : hi", DiagramType::PlantumlSequence},
        {"note left of A\nclass X\nEndNote\nautonumber", DiagramType::PlantumlSequence},
        {"legend right\nclass X\nendlegend\nautonumber", DiagramType::PlantumlSequence},
        {"title\nclass X\nend title\nautonumber", DiagramType::PlantumlSequence},
        {"skinparam class {\nclass X\n}\nautonumber", DiagramType::PlantumlSequence},
        {"<style>\nclass X\n</style>\nautonumber", DiagramType::PlantumlSequence},
        // One-line forms open nothing.
        {"<style>x</style>\nclass X", DiagramType::PlantumlClass},
        {"note left of A : text\nclass X", DiagramType::PlantumlClass},
        {"title Orders\nclass X", DiagramType::PlantumlClass},
        // An unclosed block hides everything after it.
        {"note over A\nclass X", DiagramType::PlantumlUnknown},
        // A multi-line action counts as activity; its lines are not read.
        {":first line\nclass X\nlast line;", DiagramType::PlantumlActivity},
        {":first line\n' class X\nlast line;\nautonumber", DiagramType::PlantumlActivity},
    };
    for (const DetectCase& c : cases) {
        EXPECT_EQ(pu::detect_diagram_type(document(c.body)), c.kind) << c.body;
    }
}

TEST(DetectDiagramType, MarkersAndDirective) {
    // Only the first start marker counts, and reading stops at its end marker. Line ends may be
    // \n, \r\n or a lone \r. The directive must be the first line that is not blank after the
    // marker, so a title before it disables it. It may be indented, but a trailing space, a
    // capital letter or a space after the apostrophe makes it an ordinary comment, as does
    // "gantt", which has no directive. The statements then decide, here "autonumber" for sequence.
    const struct {
        std::string_view text;
        DiagramType kind;
    } cases[] = {
        {"", DiagramType::PlantumlUnknown},
        {"class A", DiagramType::PlantumlUnknown},
        {"@startmindmap\n* a\n@endmindmap", DiagramType::PlantumlUnknown},
        {"@startgantt\n[Task] lasts 2 days\n@endgantt", DiagramType::PlantumlGantt},
        {"@startgantt\n@endgantt\n@startuml\nclass A\n@enduml", DiagramType::PlantumlGantt},
        {"@startuml\nclass A\n@enduml\n@startgantt\n@endgantt", DiagramType::PlantumlClass},
        {"  @startuml(id=a)\nclass A", DiagramType::PlantumlClass},
        {"@startuml\r\nclass A\r\n@enduml", DiagramType::PlantumlClass},
        {"@startuml\rclass A\r@enduml", DiagramType::PlantumlClass},
        {"@startuml\n@enduml\nclass A", DiagramType::PlantumlUnknown},
        {"@startuml\n\n  \n'!korx_diagram state\nclass A\n@enduml", DiagramType::PlantumlState},
        {"@startuml\n  '!korx_diagram c4-dynamic\n@enduml", DiagramType::PlantumlC4Dynamic},
        {"@startuml\ntitle T\n'!korx_diagram state\nclass A\n@enduml", DiagramType::PlantumlClass},
        {"@startuml\n'!korx_diagram class \nautonumber\n@enduml", DiagramType::PlantumlSequence},
        {"@startuml\n'!korx_diagram Class\nautonumber\n@enduml", DiagramType::PlantumlSequence},
        {"@startuml\n' !korx_diagram class\nautonumber\n@enduml", DiagramType::PlantumlSequence},
        {"@startuml\n'!korx_diagram gantt\nautonumber\n@enduml", DiagramType::PlantumlSequence},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(pu::detect_diagram_type(c.text), c.kind) << c.text;
        // The overload that takes an already split text must agree with the one that takes the raw
        // text.
        EXPECT_EQ(pu::detect_diagram_type(diagram::parser::LineIndex(c.text)), c.kind) << c.text;
    }
}

TEST(DetectDiagramType, DirectiveTextBothWays) {
    // Walks the table itself, so a new row is checked both ways without a change here.
    for (const pu::DirectiveKind& row : pu::kDirectiveKinds) {
        const std::string comment = pu::diagram_directive_comment(row.type);
        EXPECT_EQ(comment, "'!korx_diagram " + std::string(row.name));
        // The parser expects the comment without its apostrophe, so the first character is cut
        // off.
        EXPECT_EQ(pu::parse_diagram_directive(std::string_view(comment).substr(1)), row.type);
        EXPECT_EQ(pu::directive_kind_from_name(row.name), row.type);
        EXPECT_EQ(pu::directive_kind_name(row.type), row.name);
    }
    // Types without a row in the table give an empty string instead of a directive that could not
    // be read back.
    EXPECT_EQ(pu::diagram_directive_comment(DiagramType::PlantumlGantt), "");
    EXPECT_EQ(pu::diagram_directive_comment(DiagramType::PlantumlUnknown), "");
    EXPECT_EQ(pu::diagram_directive_comment(DiagramType::PlantumlComponent), "'!korx_diagram component");
    EXPECT_EQ(pu::directive_kind_from_name("foo"), DiagramType::PlantumlUnknown);
    EXPECT_EQ(pu::directive_kind_name(DiagramType::Flowchart), "");
    // Near misses: no name, an empty name, a trailing space, a cut-off name, no space before the
    // name, and a leading space. The match is exact, with no trimming.
    for (std::string_view text : {"!korx_diagram", "!korx_diagram ", "!korx_diagram state ", "!korx_diagram sta",
                                  "!korx_diagramstate", " !korx_diagram state"}) {
        EXPECT_FALSE(pu::parse_diagram_directive(text)) << text;
    }
}

TEST(DetectDiagramType, PlantumlExtensions) {
    // Only the part after the last dot counts, so "a.puml.txt" fails, while ".puml" passes with
    // nothing before the dot. Case is ignored. The last row has a two-byte UTF-8 letter in its
    // extension, which must simply not match.
    const struct {
        std::string_view name;
        bool plantuml;
    } cases[] = {
        {"Diagram.PUML", true}, {"a.Wsd", true}, {"a.pu", true}, {"x/y.plantuml", true}, {".puml", true},
        {"a.pum", false},      {"puml", false}, {"", false},    {"a.puml.txt", false}, {"a.p\xC3\xBC", false},
    };
    for (const auto& c : cases) EXPECT_EQ(pu::has_plantuml_extension(c.name), c.plantuml) << c.name;
}

TEST(DetectDiagramType, WalkPieces) {
    std::string_view text = "a\r\nb\rc\n\nd";
    std::size_t at = 0;
    std::string lines;
    // The text has five lines, counting the empty one between the two \n. The sixth call goes past
    // the end and must return an empty line and leave the position at the text size.
    for (int i = 0; i < 6; ++i) {
        lines += std::string(pu::next_text_line(text, at)) + "|";
    }
    EXPECT_EQ(lines, "a|b|c||d||");
    EXPECT_EQ(at, text.size());

    // Leading blanks are skipped and quotes removed. A plain name may contain dots but stops
    // before a type parameter, so "a.b.C<T> {" gives "a.b.C". Empty or unclosed quotes and a bare
    // brace give no name.
    EXPECT_EQ(pu::declared_name_at("  \"My Name\" as M"), "My Name");
    EXPECT_EQ(pu::declared_name_at("a.b.C<T> {"), "a.b.C");
    EXPECT_FALSE(pu::declared_name_at("\"\" x"));
    EXPECT_FALSE(pu::declared_name_at("\"open"));
    EXPECT_FALSE(pu::declared_name_at("  {"));

    // A block opens only when its text is still to come. A colon or a quoted text completes a note
    // on its line, and any text completes a title. A legend may be followed by position words
    // alone. The keyword must be a whole word, so "notes" and "legendary" open nothing.
    const struct {
        std::string_view statement;
        pu::OpenBlock block;
    } blocks[] = {
        {"note", pu::OpenBlock::note},          {"note left of A", pu::OpenBlock::note},
        {"note left: x", pu::OpenBlock::none},  {"note \"x\" as N", pu::OpenBlock::none},
        {"notes", pu::OpenBlock::none},         {"skinparam class {", pu::OpenBlock::brace},
        {"title", pu::OpenBlock::title},        {"title x", pu::OpenBlock::none},
        {"legend", pu::OpenBlock::legend},      {"legend top left", pu::OpenBlock::legend},
        {"legend x", pu::OpenBlock::none},      {"legendary", pu::OpenBlock::none},
        {"<style>", pu::OpenBlock::style},      {"<style> a {", pu::OpenBlock::style},
        {"<style>x</style>", pu::OpenBlock::none},
    };
    for (const auto& c : blocks) EXPECT_EQ(pu::opened_block_kind(c.statement), c.block) << c.statement;
}

TEST(DetectDiagramType, EvidenceMerge) {
    using T = DiagramType;
    // Builds evidence that carries a C4 level and nothing else.
    const auto c4 = [](T type) {
        pu::KindEvidence e;
        e.has_c4 = true;
        e.c4_type = type;
        return e;
    };
    // The levels rank Context, Container, Component, Deployment, and the higher one survives in
    // either order. Dynamic does not replace Context.
    const struct {
        T first;
        T second;
        T merged;
    } cases[] = {
        {T::PlantumlC4Context, T::PlantumlC4Container, T::PlantumlC4Container},
        {T::PlantumlC4Container, T::PlantumlC4Context, T::PlantumlC4Container},
        {T::PlantumlC4Component, T::PlantumlC4Container, T::PlantumlC4Component},
        {T::PlantumlC4Container, T::PlantumlC4Deployment, T::PlantumlC4Deployment},
        {T::PlantumlC4Deployment, T::PlantumlC4Component, T::PlantumlC4Deployment},
        {T::PlantumlC4Context, T::PlantumlC4Dynamic, T::PlantumlC4Context},
    };
    for (const auto& c : cases) {
        // A fresh sum for each row: the first merge fills in the level and the second has to
        // compete with it.
        pu::KindEvidence sum;
        sum.merge(c4(c.first));
        sum.merge(c4(c.second));
        EXPECT_EQ(sum.c4_type, c.merged);
        EXPECT_TRUE(sum.has_c4);
    }
    pu::KindEvidence sum;
    pu::KindEvidence first;
    // For fallbacks the order decides, not the rank: the first one merged stays.
    first.fallback = T::PlantumlC4Container;
    pu::KindEvidence second;
    second.fallback = T::PlantumlC4Context;
    second.state = true;
    second.decisive = T::PlantumlClass;
    sum.merge(first);
    sum.merge(second);
    EXPECT_EQ(sum.fallback, T::PlantumlC4Container);
    EXPECT_TRUE(sum.state);
    // Merging does not carry a decisive kind over, so code that needs it has to look at the
    // evidence of the single statement, not at the sum.
    EXPECT_FALSE(sum.decisive);
}

}  // namespace
