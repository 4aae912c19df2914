#include "diagram/classdiag/class_reader.hpp"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace diagram::classdiag {
namespace {

using parser::ParseError;

// The order must follow the numeric values of ClassRelationKind, because describe uses the cast
// enum as an index.
const char* const kKindNames[] = {"Inheritance", "Composition", "Aggregation", "Association",
                                  "Link",        "Extension",   "CrossLink",   "Square",
                                  "Plus",        "Lollipop",    "ArrowTriangle"};

ClassDiagramReading read(const std::string& body) { return read_mermaid_class_diagram("classDiagram\n" + body); }

// "line:severity:kind:message", one per diagnostic.
std::vector<std::string> diagnostics_of(const ClassDiagramReading& reading) {
    std::vector<std::string> out;
    for (const ParseError& d : reading.diagnostics) {
        out.push_back(std::to_string(d.line) + ":" + (d.severity == parser::Severity::Error ? "error" : "warning") +
                      ":" + std::string(parser::parse_error_kind_name(d.kind)) + ":" + d.message);
    }
    return out;
}

// Pairs each key with its first line, so one comparison covers both the naming and the order of
// the statements.
std::vector<std::string> keys_of(const ClassDiagramReading& reading) {
    std::vector<std::string> out;
    for (const text::StatementSpan& s : reading.statements) out.push_back(std::to_string(s.first_line) + " " + s.key);
    return out;
}

// Parts are added only when they differ from their defaults, so a plain relation stays at three
// words and an unexpected flag shows up as extra text.
std::string describe(const ClassRelation& r) {
    std::string out = r.from + " " + kKindNames[static_cast<int>(r.kind)] + " " + r.to;
    // Link stands for no head at the second end, which is why it is left out.
    if (r.co_head != ClassRelationKind::Link) out += std::string(" co=") + kKindNames[static_cast<int>(r.co_head)];
    if (r.line_style == model::LineStyle::Dashed) out += " dashed";
    if (r.mirrored) out += " mirrored";
    if (r.bidirectional) out += " both";
    if (!r.multiplicity_from.empty()) out += " from=" + r.multiplicity_from;
    if (!r.multiplicity_to.empty()) out += " to=" + r.multiplicity_to;
    if (!r.label.empty()) out += " label=" + r.label;
    return out;
}

std::string relations_of(const ClassDiagramReading& reading) {
    std::string out;
    for (const ClassRelation& r : reading.model.relations) out += (out.empty() ? "" : "; ") + describe(r);
    return out;
}

// One relation has one stored direction however it is drawn: both "A <|-- B" and "B --|> A" give B
// Inheritance A, and mirrored records which form was written.
TEST(MermaidClassReader, Relations) {
    struct Case {
        const char* body;
        const char* relations;
    };
    // Multiplicities follow the classes, not the page: in A "1" <-- "many" B the from end is B, so
    // from is "many". Name tokens with only a space between them join, giving "AB" and "Bextra",
    // and a generic part such as ~T~ does not enter the id. Words like class and note still serve
    // as names before an arrow.
    const Case cases[] = {
        {"A <|-- B", "B Inheritance A"},
        {"B --|> A", "B Inheritance A mirrored"},
        {"A *-- B", "A Composition B"},
        {"B --* A", "A Composition B mirrored"},
        {"A *--> B", "A Composition B co=Association"},
        {"A o-- B", "A Aggregation B"},
        {"A .. B", "A Link B dashed"},
        {"A ..> B", "A Association B dashed"},
        {"A --> B", "A Association B"},
        {"A <-- B", "B Association A mirrored"},
        {"A <|--|> B", "A Inheritance B both"},
        {"A <--> B", "A Association B both"},
        {"A \"1\" --> \"many\" B", "A Association B from=1 to=many"},
        {"A \"1\" <-- \"many\" B", "B Association A mirrored from=many to=1"},
        {"A B --> C", "AB Association C"},
        {"A --> B extra", "A Association Bextra"},
        {"A~T~ --> B", "A Association B"},
        {"A --> B : uses it", "A Association B label=uses it"},
        {"Duck*-- Pond", "Duck Composition Pond"},
        {"class --> note", "class Association note"},
        {"A -- B\nB -- C", "A Link B; B Link C"},
        // An "o" that starts a word is the second name, not a head.
        {"A --oz", "A Link oz"},
        {"A --o1", "A Link o1"},
        {"A --o z", "z Aggregation A mirrored"},
    };
    for (const Case& c : cases) EXPECT_EQ(relations_of(read(c.body)), c.relations) << c.body;
}

// Each lollipop end makes a class of its own. The second "() B" is not merged with the first but
// becomes "()B#2", which gives four classes for two relations. The label keeps the bare name for
// display.
TEST(MermaidClassReader, LollipopEnds) {
    const ClassDiagramReading right = read("A --() B\nC --() B");
    EXPECT_EQ(relations_of(right), "A Link ()B; C Link ()B#2");
    ASSERT_EQ(right.model.classes.size(), 4u);
    EXPECT_EQ(right.model.classes[1].id, "()B");
    EXPECT_EQ(right.model.classes[1].label, "B");
    EXPECT_EQ(right.model.classes[1].figure, ClassFigure::Lollipop);
    EXPECT_EQ(relations_of(read("A ()-- B")), "()A Link B");
}

// The expected lists are complete, so an additional diagnostic fails a case as much as a lacking
// one. Broken structure is an error, while text that is skipped, read in part or read differently
// from mermaid.js is a warning.
TEST(MermaidClassReader, Diagnostics) {
    struct Case {
        const char* body;
        std::vector<std::string> diagnostics;
    };
    const Case cases[] = {
        {"A B", {"2:error:syntax:Expected relation between 'A' and 'B'"}},
        {"A -->", {"2:error:syntax:Expected class name after relation"}},
        {"class", {"2:error:syntax:Expected class name after 'class'"}},
        {"class Duck {\n+swim()", {"2:error:syntax:Unclosed class body for 'Duck'"}},
        {"namespace", {"2:error:syntax:Expected namespace name"}},
        {"namespace N", {"2:error:syntax:Expected '{' after namespace name 'N'"}},
        {"namespace N x", {"2:error:syntax:Expected '{' after namespace name 'N'"}},
        {"namespace N {\nclass A", {"2:error:syntax:Unclosed namespace 'N'"}},
        {"namespace N {\nA --> B\n}", {"3:error:syntax:Unexpected token in namespace body"}},
        {"note for", {"2:error:syntax:Expected class name after 'note for'"}},
        {"note for Duck", {"2:error:syntax:Expected quoted text after 'note'"}},
        {"}", {"2:error:syntax:Unexpected token '}'"}},
        {"href", {"2:error:syntax:Unexpected token 'href'"}},
        {"namespace A {\nclass Square\n}\nnamespace B {\nclass Square\n}",
         {"6:warning:note:Class 'Square' already declared in namespace 'A', reassigning"}},
        {"A --> B %% x", {"2:warning:note:trailing comment is not a comment in mermaid.js"}},
        {"Duck", {"2:warning:unrecognised:unrecognised statement: Duck"}},
        {"direction XY", {"2:warning:unrecognised:unrecognised statement: direction XY"}},
        {"Duck:::hot", {"2:warning:unrecognised:unrecognised statement: Duck:::hot"}},
        {"accTitle", {"2:warning:unrecognised:unrecognised statement: accTitle"}},
        {"direction LR extra", {"2:warning:partially-read:statement not fully read: direction LR extra"}},
        {"A --> B \"x\"", {"2:warning:partially-read:statement not fully read: A --> B \"x\""}},
        {"A : List<int> items", {"2:warning:note:mermaid.js sanitizes this member as HTML and draws `List items`"}},
        {"\"~T~\" --> B", {"2:error:syntax:Unexpected token '~T~'"}},
        {"accDescr {\n  never closed\nA --> B", {}},
        {"class Duck {\n  <<entity>>\n}", {}},
        // The unfinished tag is read as the renderer's sanitiser reads it.
        {"note \"*<a**\"", {}},
        {"A --> B\nclass A\n+x", {"4:error:syntax:Unexpected token '+'"}},
    };
    for (const Case& c : cases) EXPECT_EQ(diagnostics_of(read(c.body)), c.diagnostics) << c.body;
}

// Keys name a statement by what it concerns. Relations are numbered from 0 across the diagram,
// members from m1 within their class, whether they stand in the body or after a colon.
TEST(MermaidClassReader, StatementKeys) {
    struct Case {
        const char* text;
        std::vector<std::string> keys;
    };
    // Lines that open and close a block each give an entry with the same key, as 3 A and 5 A do,
    // but a brace that closes on a member's line adds none. A line with two relations keeps only
    // the first key. Where a statement names several targets, the first is used: "a,b" gives a. A
    // class called @odd gets a backslash, which keeps it apart from keys such as @header. The
    // header word is case-sensitive, so "classdiagram" gives no statements.
    const Case cases[] = {
        {"classDiagram\nA --> B\nB --> C", {"1 @header", "2 @relation:0", "3 @relation:1"}},
        {"classDiagram-v2\ndirection LR", {"1 @header", "2 @direction"}},
        {"classDiagram\nclass Duck {\n+swim()\n+quack() }\nDuck : x",
         {"1 @header", "2 Duck", "3 @member:Duck/m1", "4 @member:Duck/m2", "5 @member:Duck/m3"}},
        {"classDiagram\nclass `@odd`", {"1 @header", "2 \\@odd"}},
        {"classDiagram\nstyle Duck fill:#f9f\nclassDef a,b fill:red\ncssClass \"A,B\" hot\nclick Duck href \"https://x.org\"",
         {"1 @header", "2 @style:Duck", "3 @classDef:a", "4 @cssClass:hot/A", "5 @click:Duck"}},
        {"classDiagram\naccTitle: T\naccDescr {\n  one\n  two\n}",
         {"1 @header", "2 @acc", "3 @acc", "6 @acc"}},
        {"%%{init: {}}%%\nclassDiagram\nA --> B", {"1 @header", "2 @header", "3 @relation:0"}},
        {"classDiagram\nnote for Duck \"hi\"\nnote \"free\"\nnote for Duck \"again\"",
         {"1 @header", "2 __note_of_Duck\x1f" "floating", "3 __note_1", "4 __note_of_Duck\x1f" "floating#1"}},
        {"classDiagram\nA --> B ; A --> C", {"1 @header", "2 @relation:0"}},
        {"classDiagram\nnamespace N {\n  class A {\n    +x\n  }\n  note \"n\"\n}",
         {"1 @header", "2 N", "3 A", "4 @member:A/m1", "5 A", "6 __note_0", "7 N"}},
        {"classdiagram\nA --> B", {}},
    };
    for (const Case& c : cases) EXPECT_EQ(keys_of(read_mermaid_class_diagram(c.text)), c.keys) << c.text;
}

// The slash separates owner and member id in the key, so a slash inside the owner's name is
// escaped to keep the two parts distinguishable.
TEST(MermaidClassReader, MemberKeysEscapeOwnerNames) {
    const ClassDiagramReading reading = read("`a/b` : x");
    ASSERT_EQ(reading.statements.size(), 2u);
    EXPECT_EQ(reading.statements[1].key, "@member:a\\/b/m1");
}

// Classes are stored in order of first mention, so the indexes below follow the statements: Shape,
// Duck, Node, Bird, Pond.
TEST(MermaidClassReader, ClassStatements) {
    const ClassDiagramReading r = read(
        "class Shape~T~\n"
        "class Duck[\"Wild duck\"]:::hot:::hot <<entity>>\n"
        "class Node #ff0000\n"
        "class Bird {\n"
        "  <<interface>>\n"
        "  +fly() bool\n"
        "  +int x %% not a comment\n"
        "  +count {field}\n"
        "}\n"
        "<<service>> Pond");
    ASSERT_EQ(r.model.classes.size(), 5u);
    EXPECT_EQ(r.model.classes[0].id, "Shape");
    EXPECT_EQ(r.model.classes[0].generic_type, "T");
    const ClassInfo& duck = r.model.classes[1];
    EXPECT_EQ(duck.element_label, "Wild duck");
    // The class was attached twice, and the repeated name is stored once.
    EXPECT_EQ(duck.css_classes, std::vector<std::string>{"hot"});
    EXPECT_EQ(duck.stereotype, "entity");
    EXPECT_EQ(r.model.classes[2].raw_suffix, "#ff0000");
    const ClassInfo& bird = r.model.classes[3];
    EXPECT_EQ(bird.stereotype, "interface");
    // The annotation inside the body sets the stereotype and does not count as a member, which
    // leaves three.
    ASSERT_EQ(bird.members.size(), 3u);
    // Inside a class body %% does not start a comment but belongs to the member. The empty
    // comment_lines checked at the end confirms that it was not recorded as one either.
    EXPECT_EQ(std::get<structure::ClassMemberStructured>(bird.members[1]).name, "int x %% not a comment");
    const auto& count = std::get<structure::ClassMemberStructured>(bird.members[2]);
    EXPECT_EQ(count.classifier_kind, structure::ClassifierKind::Field);
    EXPECT_EQ(count.id, "m3");
    EXPECT_EQ(r.body_annotation_lines, std::vector<std::int32_t>{6});
    EXPECT_EQ(r.model.classes[4].stereotype, "service");
    // The message is evaluated only if the check fails, so front() is not called on an empty list.
    EXPECT_TRUE(r.diagnostics.empty()) << diagnostics_of(r).front();
    EXPECT_TRUE(r.comment_lines.empty());
}

// Opening Shapes a second time adds to the existing namespace, so three blocks give two records.
// The opening brace may also stand on the line after the name.
TEST(MermaidClassReader, NamespacesAndNotes) {
    const ClassDiagramReading r = read(
        "namespace Shapes[Geometry]\n{\n  class Square\n  namespace Inner {\n    class Dot\n  }\n}\n"
        "namespace Shapes {\n  class Circle\n}\n"
        "note for Square \"a #quot;b#quot;\"");
    ASSERT_EQ(r.model.namespaces.size(), 2u);
    EXPECT_EQ(r.model.namespaces[0].id, "Shapes");
    EXPECT_EQ(r.model.namespaces[0].keyword, "namespace");
    // The extra parentheses keep the macro from splitting its arguments at the comma inside the
    // braces.
    EXPECT_EQ(r.model.namespaces[0].class_ids, (std::vector<std::string>{"Square", "Circle"}));
    EXPECT_EQ(r.model.namespaces[1].class_ids, std::vector<std::string>{"Dot"});
    // Inner is written inside Shapes, yet it is recorded without a parent and Dot is listed under
    // Inner alone.
    EXPECT_TRUE(r.model.namespaces[1].parent_id.empty());
    ASSERT_EQ(r.model.notes.size(), 1u);
    EXPECT_EQ(r.model.notes[0].target, "Square");
    // The quote entities are decoded after the quoted text has been delimited, so they can put
    // quotes inside a note without ending it.
    EXPECT_EQ(r.model.notes[0].text, "a \"b\"");
    EXPECT_TRUE(r.ok());
}

// Style, cssClass, click, callback and link statements create the classes they name, so no class
// statement is needed: Duck is 0, A 1, B 2 and Pond 3.
TEST(MermaidClassReader, StyleAndInteraction) {
    const ClassDiagramReading r = read(
        "style Duck fill:#f9f,stroke:#333\n"
        "style Duck color:red\n"
        "classDef hot fill:red\n"
        "classDef hot stroke:blue\n"
        "cssClass \"A,B\" hot\n"
        "click Duck href \"HTTPS://example.org\" \"tip\" _blank\n"
        "click A call quack(1, 2)\n"
        "callback B quack\n"
        "link Pond \"javascript:alert(1)\" \"t\"\n");
    const ClassInfo& duck = r.model.classes[0];
    ASSERT_TRUE(duck.style.has_value());
    // A second style statement replaces the first as a whole and is not merged with it: color is
    // set and the earlier fill is gone.
    EXPECT_TRUE(duck.style->fill.empty());
    EXPECT_FALSE(duck.style->color.empty());
    // Repeated classDef statements, unlike style, are both kept in order, each with its own line,
    // so combining them is left to whoever uses the list.
    ASSERT_EQ(r.model.class_defs.size(), 2u);
    EXPECT_EQ(r.model.class_defs[1].name, "hot");
    EXPECT_EQ(r.model.class_defs[1].line, 5);
    EXPECT_FALSE(r.model.class_defs[1].included);
    EXPECT_EQ(r.model.classes[1].css_classes, std::vector<std::string>{"hot"});
    EXPECT_EQ(r.model.classes[2].css_classes, std::vector<std::string>{"hot"});
    // The scheme is stored in lower case although it was written as HTTPS.
    EXPECT_EQ(duck.link_url, "https://example.org");
    EXPECT_EQ(duck.link_tooltip, "tip");
    EXPECT_EQ(duck.link_target, "_blank");
    EXPECT_EQ(r.model.classes[1].callback_name, "quack");
    EXPECT_EQ(r.model.classes[1].callback_args, "1, 2");
    EXPECT_EQ(r.model.classes[2].callback_name, "quack");
    // A refused link keeps its text, so a rewrite keeps the statement.
    const ClassInfo& pond = r.model.classes[3];
    EXPECT_EQ(pond.link_url, "javascript:alert(1)");
    EXPECT_EQ(pond.link_tooltip, "t");
    EXPECT_EQ(diagnostics_of(r),
              std::vector<std::string>{"10:warning:note:link not followed: only http, https, mailto and tel links "
                                       "open; the statement is kept as written"});
}

TEST(MermaidClassReader, ClaimedLinesGoToIncludedFields) {
    // Lines 3 to 5 and 7 came from included content.
    const std::vector<std::int32_t> claims{-1, -1, 0, 0, 0, -1, 0};
    const ClassDiagramReading r = read_mermaid_class_diagram(
        "classDiagram\nA --> B\nstyle A fill:red\ncssClass \"B\" hot\nclassDef hot fill:red\nbogus bogus\nDuck", 0,
        "", claims);
    EXPECT_EQ(r.included_style_lines, (std::vector<std::int32_t>{3, 4}));
    EXPECT_TRUE(r.model.classes[0].included_style.has_value());
    EXPECT_FALSE(r.model.classes[0].style.has_value());
    EXPECT_EQ(r.model.classes[1].included_css_classes, std::vector<std::string>{"hot"});
    ASSERT_EQ(r.model.class_defs.size(), 1u);
    EXPECT_TRUE(r.model.class_defs[0].included);
    EXPECT_EQ(keys_of(r), (std::vector<std::string>{"1 @header", "2 @relation:0"}));
    EXPECT_EQ(diagnostics_of(r),
              std::vector<std::string>{"6:error:syntax:Expected relation between 'bogus' and 'bogus'"});
}

TEST(MermaidClassReader, DocumentLevel) {
    // The third argument supplies the title when the text has none.
    const ClassDiagramReading empty = read_mermaid_class_diagram("classDiagram", 0, "Fallback");
    EXPECT_TRUE(empty.model.classes.empty());
    EXPECT_EQ(empty.model.title, "Fallback");
    EXPECT_EQ(empty.model.direction, Direction::top_bottom);

    const ClassDiagramReading r = read_mermaid_class_diagram(
        "---\ntitle: T\n---\n%% first\nclassDiagram extra\ndirection RL\naccTitle: The #35; title\nA --> B");
    EXPECT_EQ(r.model.direction, Direction::right_left);
    EXPECT_FALSE(r.model.front_matter.empty());
    ASSERT_EQ(r.comment_lines.size(), 1u);
    EXPECT_EQ(r.comment_lines[0].line, 4);
    EXPECT_EQ(r.comment_lines[0].text, "first");
    EXPECT_EQ(r.model.acc_title, "The # title");
    EXPECT_EQ(r.line_to_relation.at(7), "A->B");
    EXPECT_EQ(r.line_to_class.at(7), "A");
    EXPECT_TRUE(r.diagnostics.empty());
    // Statements must come out in line order, and equal first lines are allowed. Starting at 1
    // leaves a previous element to compare with.
    for (std::size_t i = 1; i < r.statements.size(); ++i)
        EXPECT_LE(r.statements[i - 1].first_line, r.statements[i].first_line);
}

}  // namespace
}  // namespace diagram::classdiag
