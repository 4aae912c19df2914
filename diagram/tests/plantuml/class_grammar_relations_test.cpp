/*
 * These tests feed PlantUML class diagram text to the parser and compare the relations, spans,
 * claims and diagnostics that come back. Most go through parse_class_diagram on a framed document,
 * then flatten each relation to one line with describe so that a single string comparison covers
 * its fields. Others build a ClassGrammarState by hand and call handle_relation_statement or
 * read_relation, which add to the state's result, so the order of calls within such a test
 * matters. Line numbers come in two bases: spans and diagnostics count from 1, while
 * relation_at_line and the line passed to read_relation count from 0.
 */
#include "diagram/plantuml/class_grammar.hpp"
#include "diagram/plantuml/class_relation_text.hpp"

#include <gtest/gtest.h>

#include <string>

namespace diagram::parser::plantuml {
namespace {

using classdiag::ClassRelation;
using K = classdiag::ClassRelationKind;

std::string with_frame(std::string_view body) { return "@startuml\n" + std::string(body) + "\n@enduml\n"; }

// The fields a relation statement sets, in one line.
std::string describe(const ClassRelation& r) {
    // Name and ends are printed in every case; most later fields appear only when they differ from
    // the default, so an unexpected setting shows up as extra text in the comparison.
    std::string out = r.import_name + " " + r.from + "->" + r.to;
    // Both enums print as numbers, so reordering their enumerators changes the expected strings
    // below. A plain line is kind 4, and a co_head of 4 stands beside a relation with no second
    // head: "A *--> B" gives 1/3, "A --> B" gives 3/4.
    out += " " + std::to_string(static_cast<int>(r.kind)) + "/" + std::to_string(static_cast<int>(r.co_head));
    if (r.mirrored) out += " mirrored";
    if (r.bidirectional) out += " both";
    if (r.line_style == model::LineStyle::Dashed) out += " dashed";
    if (r.direction_hint != EdgeDirectionHint::None) out += " dir" + std::to_string(static_cast<int>(r.direction_hint));
    // Length 1 is the default that "-->" yields. A single dash gives 0 and three dashes give 2,
    // and both are printed.
    if (r.min_length != 1) out += " len" + std::to_string(r.min_length);
    // One filled side prints the pair, with the bar in place, so that an empty side stays visible:
    // "A --> /owner B" gives role=|owner further down by the same scheme.
    if (!r.multiplicity_from.empty() || !r.multiplicity_to.empty())
        out += " mult=" + r.multiplicity_from + "|" + r.multiplicity_to;
    if (!r.member_from.empty() || !r.member_to.empty()) out += " member=" + r.member_from + "|" + r.member_to;
    if (!r.role_from.empty() || !r.role_to.empty()) out += " role=" + r.role_from + "|" + r.role_to;
    if (!r.qualifier_from.empty() || !r.qualifier_to.empty())
        out += " qualifier=" + r.qualifier_from + "|" + r.qualifier_to;
    if (r.crow_foot_from || r.crow_foot_to) {
        // Zero is a real foot value, as "||" reads to 0, so an absent foot has to print as "-" to
        // be told apart from it.
        auto foot = [](const std::optional<std::uint8_t>& f) { return f ? std::to_string(*f) : std::string("-"); };
        out += " feet=" + foot(r.crow_foot_from) + "|" + foot(r.crow_foot_to);
    }
    if (!r.label.empty()) out += " label=" + r.label;
    if (!r.link_style.color.empty()) out += " colour=" + r.link_style.color;
    if (!r.link_style.third_text.empty()) out += " stereotype=" + r.link_style.third_text;
    return out;
}

// Joins the diagnostics of whatever severity, one per line as line:column and message. An empty
// string therefore means that nothing at all was reported.
std::string warnings(const ClassParseResult& result) {
    std::string out;
    for (const ParseError& e : result.diagnostics)
        out += (out.empty() ? "" : "\n") + std::to_string(e.line) + ":" + std::to_string(e.column) + " " + e.message;
    return out;
}

TEST(ClassGrammarRelations, ReadsTheExampleDocument) {
    const ClassParseResult result = parse_class_diagram(
        "@startuml\nskinparam shadowing false\nclass A extends B\nA \"1\" *-- \"many\" C : has\n@enduml\n");
    ASSERT_EQ(result.model.relations.size(), 2u);
    const ClassRelation& extends = result.model.relations[0];
    EXPECT_EQ(extends.import_name, "r_0");
    EXPECT_EQ(extends.from, "A");
    EXPECT_EQ(extends.to, "B");
    EXPECT_EQ(extends.kind, K::Inheritance);
    EXPECT_EQ(describe(result.model.relations[1]), "r_1 A->C 1/4 mult=1|many label=has");
    // Key 3 is the fourth line of the text. The relation made by "extends" on the third line gets
    // no entry under key 2, because that line belongs to the class statement.
    EXPECT_EQ(result.relation_at_line.at(3), "A->C");
    EXPECT_FALSE(result.relation_at_line.contains(2));

    std::string keys;
    // An exclamation mark after the line number marks a span that closes a block; here only the
    // epilogue does.
    for (const text::StatementSpan& s : result.statements)
        keys += s.key + "@" + std::to_string(s.first_line) + (s.closes_block ? "!" : "") + " ";
    EXPECT_EQ(keys, "@prologue@1 @directive:d1@2 A@3 @relation:1@4 @epilogue@5! ");
    EXPECT_EQ(warnings(result), "");
}

TEST(ClassGrammarRelations, RelationStatements) {
    struct Case {
        std::string_view statement;
        std::string relation;
    };
    // The ends are stored by meaning, not by writing order: "B <-- A" still runs from A to B, and
    // its multiplicities and direction swap along with it, so "-up-" read backwards becomes dir2
    // instead of dir1. The mirrored flag remembers the writing, and its usual side depends on the
    // kind: "B <|-- A" is unmarked while "A --|> B" is mirrored. A colour inside the arrow wins
    // over one after the end, so green stays in "A -[#green]-> B #red".
    const Case cases[] = {
        {"A --> B", "r_0 A->B 3/4"},
        {"B <|-- A", "r_0 A->B 0/4"},
        {"A --|> B", "r_0 A->B 0/4 mirrored"},
        {"A ..|> B", "r_0 A->B 0/4 mirrored dashed"},
        {"A *--> B", "r_0 A->B 1/3"},
        {"A <--> B", "r_0 A->B 3/4 both"},
        {"A -up-> B", "r_0 A->B 3/4 dir1"},
        {"B <-up- A", "r_0 A->B 3/4 mirrored dir2"},
        {"A ---> B", "r_0 A->B 3/4 len2"},
        {"A -> B", "r_0 A->B 3/4 len0"},
        {"A \"1\" --> \"many\" B", "r_0 A->B 3/4 mult=1|many"},
        {"B \"many\" <-- \"1\" A", "r_0 A->B 3/4 mirrored mult=1|many"},
        {"A::x --> B::y", "r_0 A->B 3/4 member=x|y"},
        {"A --> /owner B", "r_0 A->B 3/4 role=|owner"},
        {"A [key] --> B", "r_0 A->B 3/4 qualifier=key|"},
        {"A [k1] --> [k2] B", "r_0 A->B 3/4 qualifier=k1|k2"},
        {"A -[#red]-> B", "r_0 A->B 3/4 colour=#FF0000"},
        {"A -[#red,dashed]-> B", "r_0 A->B 3/4 dashed colour=#FF0000"},
        {"A -[#green]-> B #red", "r_0 A->B 3/4 colour=#008000"},
        {"A --> B #line:red;line.dashed", "r_0 A->B 3/4 dashed colour=#FF0000"},
        {"A --> B <<uses>>", "r_0 A->B 3/4 stereotype=uses"},
        {"A --> B : uses", "r_0 A->B 3/4 label=uses"},
        {"A --> B : a [b] c", "r_0 A->B 3/4 label=a [b] c"},
        {"A --o", "r_0 A->o 4/4"},
        {"\"x y\" --> B", "r_0 x y->B 3/4"},
        // Crow's feet: one or many at A, zero or many at B.
        {"A }|..o{ B", "r_0 A->B 4/4 dashed feet=3|2"},
        {"A ||--|| B", "r_0 A->B 4/4 feet=0|0"},
        {"A --o{ B", "r_0 A->B 4/4 feet=-|2"},
    };
    // Each statement is parsed as a document of its own, so numbering restarts and every expected
    // string begins with r_0.
    for (const Case& c : cases) {
        const ClassParseResult result = parse_class_diagram(with_frame(c.statement));
        // The assertion leaves the test when the count is wrong, which keeps the index below in
        // range; the diagnostics are printed to show why nothing was read.
        ASSERT_EQ(result.model.relations.size(), 1u) << c.statement << "\n" << warnings(result);
        EXPECT_EQ(describe(result.model.relations[0]), c.relation) << c.statement;
        EXPECT_EQ(warnings(result), "") << c.statement;
    }
}

TEST(ClassGrammarRelations, SpansClassesAndLastRelation) {
    const ClassParseResult result = parse_class_diagram(with_frame("A --> B\nB --> C"));
    std::string keys;
    for (const text::StatementSpan& s : result.statements) keys += s.key + " ";
    // Ends that are not declared become classes in the model but get no spans of their own, so
    // only the two relations lie between the markers.
    EXPECT_EQ(keys, "@prologue @relation:0 @relation:1 @epilogue ");
    ASSERT_EQ(result.model.classes.size(), 3u);
    EXPECT_EQ(result.model.classes[2].id, "C");
    EXPECT_EQ(result.relation_at_line.at(1), "A->B");
    EXPECT_EQ(result.relation_at_line.at(2), "B->C");

    // The reader records the new relation as the last one and spans its line.
    ClassGrammarState state("C --> D\n");
    const Token first = state.reader.next();
    // The first token has already been taken from the reader, so it is handed over along with the
    // state.
    ASSERT_TRUE(handle_relation_statement(first, state));
    EXPECT_EQ(state.last_relation, std::optional<std::size_t>(0));
    ASSERT_EQ(state.result.statements.size(), 1u);
    EXPECT_EQ(state.result.statements[0].key, "@relation:0");
    EXPECT_EQ(state.result.statements[0].first_line, 1);

    // A second relation on a line keeps the first one's entry.
    EXPECT_TRUE(read_relation("E --> F", 0, state));
    EXPECT_EQ(state.result.relation_at_line.at(0), "C->D");
    // The second relation is still added to the model under the next number; only the line lookup
    // keeps its earlier value.
    EXPECT_EQ(state.result.model.relations[1].import_name, "r_1");
}

// Inside the package an unknown end is created there, so B becomes p.B. After the closing brace,
// "A" and "p.A" both lead to the same class, which makes the second relation a loop on p.A.
TEST(ClassGrammarRelations, EndsResolveInTheOpenPackage) {
    const ClassParseResult result = parse_class_diagram(with_frame("package p {\nclass A\nA --> B\n}\nA --> p.A"));
    ASSERT_EQ(result.model.relations.size(), 2u) << warnings(result);
    EXPECT_EQ(describe(result.model.relations[0]), "r_0 p.A->p.B 3/4");
    // Outside the package a simple name that one class carries finds it.
    EXPECT_EQ(describe(result.model.relations[1]), "r_1 p.A->p.A 3/4");
    // The parent key gives the package that was open where the statement stood, and is empty at
    // the top level even though both ends of that relation lie in p.
    std::string scopes;
    for (const text::StatementSpan& s : result.statements)
        if (s.key.starts_with("@relation:")) scopes += s.key + " in '" + s.parent_key + "' ";
    EXPECT_EQ(scopes, "@relation:0 in 'p' @relation:1 in '' ");
}

// The circle gets an id with "()" in front, which keeps it apart from a class called A, while its
// label stays the bare name. The marker may stand on either end.
TEST(ClassGrammarRelations, LollipopEnds) {
    const ClassParseResult result = parse_class_diagram(with_frame("A ()-- B\nC --() D"));
    ASSERT_EQ(result.model.relations.size(), 2u);
    EXPECT_EQ(describe(result.model.relations[0]), "r_0 ()A->B 4/4");
    EXPECT_EQ(describe(result.model.relations[1]), "r_1 C->()D 4/4");
    // The pointer refers into the result's own class list, so it holds only while that list is
    // unchanged.
    const classdiag::ClassInfo* circle = nullptr;
    for (const classdiag::ClassInfo& c : result.model.classes)
        if (c.id == "()A") circle = &c;
    ASSERT_NE(circle, nullptr);
    EXPECT_EQ(circle->figure, classdiag::ClassFigure::Lollipop);
    EXPECT_EQ(circle->label, "A");
}

// Unread parts do not cost the relation: it is added with what was understood. The fourth
// statement has an unknown arrow style, an unknown line style and a stray word, yet yields one
// warning for the line.
TEST(ClassGrammarRelations, PartlyReadStatementsWarnOncePerLine) {
    const std::string_view statements[] = {
        "A --> B uses",
        "A -[wavy]-> B",
        "A --> B #back:yellow",
        "A -[wavy]-> B #line.wavy extra",
        "A B --> C",
    };
    for (std::string_view statement : statements) {
        const ClassParseResult result = parse_class_diagram(with_frame(statement));
        EXPECT_EQ(result.model.relations.size(), 1u) << statement;
        ASSERT_EQ(result.diagnostics.size(), 1u) << statement << "\n" << warnings(result);
        const ParseError& e = result.diagnostics[0];
        EXPECT_EQ(e.kind, ParseErrorKind::PartiallyRead) << statement;
        EXPECT_EQ(e.line, 2) << statement;
        EXPECT_EQ(e.column, 1) << statement;
        EXPECT_TRUE(e.message.starts_with("statement not fully read: ")) << e.message;
    }
}

// Two words without an arrow make no relation, and neither do they once a class keyword opens the
// statement.
TEST(ClassGrammarRelations, StatementsThatAreNoRelation) {
    EXPECT_TRUE(parse_class_diagram(with_frame("A B")).model.relations.empty());
    // The arrow follows a second word: a class statement, not a relation.
    const ClassParseResult declared = parse_class_diagram(with_frame("class A --> B"));
    EXPECT_TRUE(declared.model.relations.empty());
}

// A floating note named N1 in a state, as the note reader leaves it.
void add_floating_note(ClassGrammarState& state) {
    // The reference points into the notes vector, so it must not be used after another note is
    // added.
    classdiag::ClassNote& note = state.result.model.notes.emplace_back();
    note.text = "hello";
    note.alias = "N1";
    note.position = NoteSide::Floating;
}

// A link between a class and a floating note's alias changes the note and adds no relation. The
// first class linked becomes the target, and a further one goes to the anchors. A, written before
// the note, is listed in named_first_anchors, while B, written after it, is not. Repeating a link
// adds no duplicate.
TEST(ClassGrammarRelations, LinksToFloatingNotes) {
    ClassGrammarState state("");
    add_floating_note(state);
    EXPECT_TRUE(read_relation("A .. N1", 4, state));
    EXPECT_TRUE(read_relation("N1 .. B", 5, state));
    EXPECT_TRUE(read_relation("A .. N1", 6, state));
    EXPECT_TRUE(state.result.model.relations.empty());
    EXPECT_FALSE(state.last_relation.has_value());
    const classdiag::ClassNote& note = state.result.model.notes[0];
    EXPECT_EQ(note.target, "A");
    EXPECT_EQ(note.anchors, std::vector<std::string>{"B"});
    EXPECT_EQ(note.named_first_anchors, std::vector<std::string>{"A"});
    EXPECT_EQ(state.result.line_claims, (std::vector<std::int32_t>{5, 6, 7}));
    EXPECT_TRUE(state.result.diagnostics.empty());

    // What a note link cannot keep is reported, not dropped.
    EXPECT_TRUE(read_relation("A .. N1 : a label", 7, state));
    ASSERT_EQ(state.result.diagnostics.size(), 1u);
    EXPECT_EQ(state.result.diagnostics[0].kind, ParseErrorKind::PartiallyRead);
    EXPECT_EQ(state.result.diagnostics[0].line, 8);

    // Without a source line nothing is recorded.
    EXPECT_TRUE(read_relation("A .. N1 : a label", -1, state));
    EXPECT_EQ(state.result.diagnostics.size(), 1u);
    // Five calls were made, but the one with line -1 adds neither a claim nor a diagnostic,
    // although it still returns true.
    EXPECT_EQ(state.result.line_claims.size(), 4u);
}

TEST(ClassGrammarRelations, NoteLinksNeedAFloatingNoteWithAnAlias) {
    ClassGrammarState state("");
    add_floating_note(state);
    // A note already tied to a relation no longer takes links by its alias, so N1 is read as an
    // ordinary class end and a relation is added instead.
    state.result.model.notes[0].link = "r_0";
    EXPECT_TRUE(read_relation("A .. N1", 0, state));
    EXPECT_EQ(state.result.model.relations.size(), 1u);
    EXPECT_TRUE(state.result.model.notes[0].target.empty());
}

// The link text is kept as written, so "..." stays three dots. Rejected forms lack the space
// around the link, mix dots with dashes, or miss one of the three names.
TEST(ClassGrammarRelations, AssociationClasses) {
    struct Case {
        std::string_view statement;
        std::string binding;  // empty: not read as an association class
    };
    const Case cases[] = {
        {"(A, B) .. C", "A B C .."},
        {"(A,B) -- C", "A B C --"},
        {"( A , B ) ... C", "A B C ..."},
        {"(A, B)..C", ""},
        {"(A, B) .- C", ""},
        {"(A) .. C", ""},
        {"(, B) .. C", ""},
        {"(A, B) ..", ""},
    };
    for (const Case& c : cases) {
        const ClassParseResult result = parse_class_diagram(with_frame(c.statement));
        std::string binding;
        for (const classdiag::AssocClassBinding& b : result.model.assoc_bindings)
            binding += b.class_a + " " + b.class_b + " " + b.assoc_class + " " + b.link;
        EXPECT_EQ(binding, c.binding) << c.statement;
        // For rejected statements only the absence of a binding is checked, not how else they are
        // read.
        if (c.binding.empty()) continue;
        // The binding stores names without creating classes for them.
        EXPECT_TRUE(result.model.classes.empty()) << c.statement;
        EXPECT_EQ(warnings(result), "") << c.statement;
        // Prologue, binding and epilogue make three spans, so the binding sits at index 1, and its
        // key is built from the association class alone.
        ASSERT_EQ(result.statements.size(), 3u) << c.statement;
        EXPECT_EQ(result.statements[1].key, "@setting:assoc:C") << c.statement;
        EXPECT_EQ(result.statements[1].first_line, 2) << c.statement;
    }
}

// Names of classes that exist resolve to their full ids, as Student does to p.Student. Enrollment
// is not declared, so it stays as written, without the package prefix.
TEST(ClassGrammarRelations, AssociationClassesNameExistingClasses) {
    const ClassParseResult result =
        parse_class_diagram(with_frame("package p {\nclass Student\nclass Course\n"
                                       "(Student, Course) .. Enrollment\n(Student, Course) .. Enrollment\n}"));
    ASSERT_EQ(result.model.assoc_bindings.size(), 2u);
    EXPECT_EQ(result.model.assoc_bindings[0].class_a, "p.Student");
    EXPECT_EQ(result.model.assoc_bindings[0].class_b, "p.Course");
    EXPECT_EQ(result.model.assoc_bindings[0].assoc_class, "Enrollment");
    std::size_t spans = 0;
    // The comparison adds 1 for each span that has the key.
    for (const text::StatementSpan& s : result.statements) spans += s.key == "@setting:assoc:Enrollment";
    // Two statements for one class: two records, two spans with one key.
    EXPECT_EQ(spans, 2u);
}

}  // namespace
}  // namespace diagram::parser::plantuml
