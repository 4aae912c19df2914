/*
 * Runs whole class diagrams through parse_class_diagram and compares the classes, packages,
 * members, statement keys and diagnostics that come out. Small helpers flatten the result into
 * strings so that a test can state its expectation as one list. Three tests work below that level:
 * two check the keyword table and its word list, and one checks where a comment may start. A line
 * the parser cannot finish still leaves its readable part in the model, so many tests check both
 * the model and the messages.
 */
#include "diagram/plantuml/class_grammar.hpp"

#include <gtest/gtest.h>

#include <string>
#include <string_view>
#include <variant>
#include <vector>

#include "diagram/plantuml/comment_position.hpp"

namespace {

namespace pu = diagram::parser::plantuml;
using diagram::classdiag::ClassFigure;
using diagram::classdiag::ClassInfo;
using structure::MemberVisibility;

pu::ClassParseResult read(std::string_view body) {
    return pu::parse_class_diagram("@startuml\n" + std::string(body) + "\n@enduml\n");
}

std::vector<std::string> keys_of(const pu::ClassParseResult& r) {
    std::vector<std::string> out;
    for (const auto& s : r.statements) out.push_back(std::to_string(s.first_line) + " " + s.key);
    return out;
}

// Messages read "line:column text", in the order in which they were reported.
std::vector<std::string> messages_of(const pu::ClassParseResult& r) {
    std::vector<std::string> out;
    for (const auto& e : r.diagnostics) out.push_back(std::to_string(e.line) + ":" + std::to_string(e.column) + " " + e.message);
    return out;
}

// The pointer refers into r and lives no longer than it; null means that no class has this id.
const ClassInfo* find_class(const pu::ClassParseResult& r, std::string_view id) {
    for (const ClassInfo& c : r.model.classes)
        if (c.id == id) return &c;
    return nullptr;
}

std::string member_text(const structure::ClassMember& m) {
    return std::visit(
        [](const auto& alternative) -> std::string {
            using T = std::decay_t<decltype(alternative)>;
            // The choice has to be made at compile time: structured members have a name and the
            // other alternatives a text, so an ordinary if would not compile for either.
            if constexpr (std::is_same_v<T, structure::ClassMemberStructured>) return alternative.id + " " + alternative.name;
            else return alternative.id + " " + alternative.text;
        },
        m);
}

std::vector<std::string> members_of(const pu::ClassParseResult& r, std::string_view id) {
    std::vector<std::string> out;
    // An unknown class gives an empty list, just like a class without members. A test that needs
    // the class to exist must check that separately.
    if (const ClassInfo* c = find_class(r, id))
        for (const auto& m : c->members) out.push_back(member_text(m));
    return out;
}

// The defaults let a row omit figure and visibility. For rows that declare nothing, the kind is
// not compared.
struct KeywordCase {
    std::string_view statement;
    bool declares;
    std::string_view kind;
    ClassFigure shape = ClassFigure::None;
    MemberVisibility visibility = MemberVisibility::None;
};

TEST(ClassKeywords, StartAHeader) {
    // A visibility sign must touch the keyword, so "+class" declares and "+ class" does not.
    // Keywords match in either case and a tab may follow them. "class{" starts a header even
    // without a name, while a bare "enum" and "diamond{" do not.
    const std::vector<KeywordCase> cases = {
        {"+class Foo", true, "", ClassFigure::None, MemberVisibility::Public},
        {"+ class Foo", false, ""},
        {"~interface I", true, "interface", ClassFigure::None, MemberVisibility::Package},
        {"#class P", true, "", ClassFigure::None, MemberVisibility::Protected},
        {"-enum E", true, "enumeration", ClassFigure::None, MemberVisibility::Private},
        {"abstract class Foo", true, "abstract"},
        {"abstract Foo", true, "abstract"},
        {"Abstract Class Foo", true, "abstract"},
        {"enum Colour{", true, "enumeration"},
        {"enum", false, ""},
        {"class{", true, ""},
        {"class\tFoo", true, ""},
        {"diamond D", true, "diamond", ClassFigure::Diamond},
        {"diamond{", false, ""},
        {"circle C", true, "circle", ClassFigure::Circle},
        {"note A", false, ""},
        {"Foo", false, ""},
    };
    for (const KeywordCase& c : cases) {
        pu::ClassGrammarState s(c.statement);
        // The caller takes the first token and hands it over; the function reads the rest of the
        // header from the state.
        const pu::Token first = s.reader.next();
        const std::optional<pu::ClassHeader> h = pu::parse_class_keyword(first, s);
        ASSERT_EQ(h.has_value(), c.declares) << c.statement;
        if (!h) continue;
        EXPECT_EQ(h->kind, c.kind) << c.statement;
        EXPECT_EQ(h->shape, c.shape) << c.statement;
        EXPECT_EQ(h->visibility, c.visibility) << c.statement;
    }
}

TEST(ClassKeywords, WordListFollowsTheTable) {
    std::vector<std::string_view> words;
    pu::collect_class_keyword_words(words);
    // Multi-word keywords are flattened and repeats are kept, so "abstract" appears once for each
    // entry that holds it. Just the first twelve and last seven words are fixed, which leaves the
    // middle free to change.
    const std::vector<std::string_view> head(words.begin(), words.begin() + 12);
    EXPECT_EQ(head, (std::vector<std::string_view>{"abstract", "class", "abstract", "class", "abstract", "abstract", "class",
                                                   "class", "interface", "interface", "enum", "enum"}));
    const std::vector<std::string_view> tail(words.end() - 7, words.end());
    EXPECT_EQ(tail, (std::vector<std::string_view>{"circle", "diamond", "extends", "implements", "namespace", "package",
                                                   "together"}));
}

TEST(ClassHeaders, ClausesFillTheClass) {
    // One clause or edge case per line: nested generics, an unclosed generic, repeated
    // stereotypes, spots, colours, tags and a quoted label.
    const pu::ClassParseResult r = read(
        "class Map<K, List<V>>\n"
        "class Half<T\n"
        "class Foo <<Entity>> <<Other>>\n"
        "class Two <<A, B>>\n"
        "interface Api <<(I,#ff0000) Service>>\n"
        "class Spotted <<(E,#ff0000) Entity>>\n"
        "class Painted #pink #line:blue\n"
        "class Tagged $a $b $a\n"
        "class L as \"Shown\" <T>");
    EXPECT_EQ(find_class(r, "Map")->generic_type, "K, List<V>");
    ASSERT_NE(find_class(r, "Half"), nullptr);
    // The unclosed "<T" is not taken as a generic. The class is still made, and the message points
    // at the "<" in column 11.
    EXPECT_EQ(find_class(r, "Half")->generic_type, "");
    EXPECT_EQ(find_class(r, "Foo")->stereotype, "Entity");
    EXPECT_EQ(find_class(r, "Foo")->stereotype_name, "Entity");
    // A comma list inside one group gives its first name and raises no message.
    EXPECT_EQ(find_class(r, "Two")->stereotype, "A");
    const ClassInfo* api = find_class(r, "Api");
    // The keyword already decides the stereotype here, so the name in the group goes to
    // stereotype_name alone.
    EXPECT_EQ(api->stereotype, "interface");
    EXPECT_EQ(api->stereotype_name, "Service");
    ASSERT_TRUE(api->spot.has_value());
    EXPECT_EQ(api->spot->letter, "I");
    EXPECT_EQ(api->spot->colour, "#ff0000");
    // On a plain class a group with a spot does not become the stereotype, unlike "<<Entity>>" on
    // Foo.
    EXPECT_EQ(find_class(r, "Spotted")->stereotype, "");
    EXPECT_FALSE(find_class(r, "Painted")->raw_suffix.empty());
    // The repeated "$a" is dropped and the order of first appearance kept.
    EXPECT_EQ(find_class(r, "Tagged")->tags, (std::vector<std::string>{"$a", "$b"}));
    EXPECT_EQ(find_class(r, "L")->element_label, "Shown");
    EXPECT_EQ(find_class(r, "L")->generic_type, "T");
    // Only the second stereotype group of Foo is left over.
    EXPECT_EQ(messages_of(r), (std::vector<std::string>{"3:11 statement not fully read: class Half<T",
                                                        "4:22 statement not fully read: class Foo <<Entity>> <<Other>>"}));
}

TEST(ClassHeaders, InheritanceClausesBecomeRelations) {
    // The comma in "Map<K, V>" must not split the list, and type arguments remain part of the
    // target's id. The last line has a clause without a target, which gives neither a relation nor
    // a message.
    const pu::ClassParseResult r = read(
        "class A extends B, C implements I\n"
        "class D extends Base<T> implements J,Map<K, V>\n"
        "class E extends");
    std::vector<std::string> relations;
    for (const auto& rel : r.model.relations) {
        // Relation ids count up across the whole diagram, in reading order. "implements" is drawn
        // dashed, "extends" solid.
        relations.push_back(rel.import_name + " " + rel.from + "->" + rel.to +
                            (rel.line_style == model::LineStyle::Dashed ? " dashed" : ""));
    }
    EXPECT_EQ(relations, (std::vector<std::string>{"r_0 A->B", "r_1 A->C", "r_2 A->I dashed", "r_3 D->Base<T>",
                                                   "r_4 D->J dashed", "r_5 D->Map<K, V> dashed"}));
    // A class first named after "implements" is created as an interface; one first named after
    // "extends" gets no stereotype.
    EXPECT_EQ(find_class(r, "I")->stereotype, "interface");
    EXPECT_EQ(find_class(r, "B")->stereotype, "");
    EXPECT_TRUE(r.diagnostics.empty());
}

TEST(ClassHeaders, RedeclaringKeepsWhatTheHeaderDoesNotCarry) {
    const pu::ClassParseResult r = read(
        "+class A<T> as \"Label\" <<S>>\n"
        "interface A <<Other>>\n"
        "class B <<X>>\n"
        "class B <<(C,#00ff00) Y>>\n"
        "class Same as \"Same\"");
    const ClassInfo* a = find_class(r, "A");
    // The second header changes the kind, but the generic, label and visibility it does not
    // mention survive.
    EXPECT_EQ(a->stereotype, "interface");
    EXPECT_EQ(a->generic_type, "T");
    EXPECT_EQ(a->element_label, "Label");
    EXPECT_EQ(a->declared_visibility, MemberVisibility::Public);
    // A plain "<<Other>>" does not replace the first stereotype name. With a spot it does, as B
    // shows by going from X to Y.
    EXPECT_EQ(a->stereotype_name, "S");
    const ClassInfo* b = find_class(r, "B");
    EXPECT_EQ(b->stereotype_name, "Y");
    ASSERT_TRUE(b->spot.has_value());
    // A label equal to the id is not stored.
    EXPECT_EQ(find_class(r, "Same")->element_label, "");
    EXPECT_EQ(r.model.classes.size(), 3u);
}

TEST(ClassStatements, ShortFormsAndQuotedNames) {
    const pu::ClassParseResult r = read(
        "() Port\n"
        "()  Wide\n"
        "<> Choice\n"
        "() \"Quoted Port\"\n"
        "() \"a\" x \"b\"\n"
        "class \"Long Name\" as L\n"
        "class \"Only Quoted\"");
    EXPECT_EQ(find_class(r, "Port")->figure, ClassFigure::Circle);
    EXPECT_EQ(find_class(r, "Port")->stereotype, "circle");
    EXPECT_NE(find_class(r, "Wide"), nullptr);
    EXPECT_EQ(find_class(r, "Choice")->figure, ClassFigure::AssociationDiamond);
    ASSERT_NE(find_class(r, "Quoted Port"), nullptr);
    EXPECT_EQ(find_class(r, "Quoted Port")->element_label, "");
    // The quoted name runs from the first quote to the last one on the line, so inner quotes
    // become part of the id.
    ASSERT_NE(find_class(r, "a\" x \"b"), nullptr);
    // With an alias the alias is the id and the quoted text the label; without one the quoted text
    // itself becomes the id.
    EXPECT_EQ(find_class(r, "L")->element_label, "Long Name");
    EXPECT_NE(find_class(r, "Only Quoted"), nullptr);
    EXPECT_TRUE(r.diagnostics.empty());
}

TEST(ClassStatements, TabAfterCircleMarkerIsNoDeclaration) {
    // The marker needs a blank after it. The test above accepts two blanks, but a tab does not
    // count.
    const pu::ClassParseResult r = read("()\tPort");
    EXPECT_EQ(find_class(r, "Port"), nullptr);
}

TEST(ClassStatements, BodiesOnOneLineAndOnMany) {
    const pu::ClassParseResult r = read(
        "class A { +x : int }\n"
        "class B { +y }  extra\n"
        "class C { ' opens\n"
        "}\n"
        "class D { +z\n"
        "}");
    EXPECT_EQ(members_of(r, "A").size(), 1u);
    EXPECT_EQ(members_of(r, "B").size(), 1u);
    // Text after an opening brace is read as a member when the brace closes on the same line. Here
    // it does not, so "+z" is reported and D stays empty, although the body still opens and the
    // next "}" closes it.
    EXPECT_EQ(members_of(r, "D").size(), 0u);
    EXPECT_EQ(messages_of(r),
              (std::vector<std::string>{"3:17 statement not fully read: class B { +y }  extra",
                                        "4:0 a trailing ' comment does not read in PlantUML; the text writes it on a line of its own",
                                        "6:11 statement not fully read: class D { +z"}));
}

TEST(ClassStatements, StrayTextAfterADeclaration) {
    // An unquoted word after "class A as" is not read as a label, so the message starts at "as" in
    // column 9, and a "}" without an open body is reported in the same way.
    const pu::ClassParseResult r = read("class A as B\nclass C }");
    EXPECT_EQ(messages_of(r), (std::vector<std::string>{"2:9 statement not fully read: class A as B",
                                                        "3:9 statement not fully read: class C }"}));
    EXPECT_EQ(find_class(r, "A")->element_label, "");
}

TEST(ClassMembers, BodyLinesGetIdsAndKeys) {
    const pu::ClassParseResult r = read(
        "class A {\n"
        "  -- Attributes --\n"
        "  -x\n"
        "  foo() }\n"
        "class B {\n"
        "  x : Map<{a}> }\n"
        "class C {\n"
        "}");
    // Ids count per class and include separators, which is why x is m2. The names come without
    // visibility sign and parentheses.
    EXPECT_EQ(members_of(r, "A"), (std::vector<std::string>{"m1 -- Attributes --", "m2 x", "m3 foo"}));
    // The braces inside "Map<{a}>" do not end the body; the last one on the line does.
    EXPECT_EQ(members_of(r, "B").size(), 1u);
    EXPECT_TRUE(members_of(r, "C").empty());
    const std::vector<std::string> keys = keys_of(r);
    EXPECT_NE(std::find(keys.begin(), keys.end(), "4 @member:A/m2"), keys.end());
    // A's closing line holds a member, whose span claimed it first.
    EXPECT_NE(std::find(keys.begin(), keys.end(), "5 @member:A/m3"), keys.end());
    // This closing line holds no member, so it goes to the class itself.
    EXPECT_NE(std::find(keys.begin(), keys.end(), "9 C"), keys.end());
    EXPECT_TRUE(r.diagnostics.empty());
    // An empty member list alone would not show that C exists.
    EXPECT_FALSE(find_class(r, "C") == nullptr);
}

TEST(ClassMembers, MemberStatementsNeedBlanksAroundTheColon) {
    const pu::ClassParseResult r = read(
        "class A\n"
        "A : x\n"
        "A : y()\n"
        "A: z\n"
        "A :w\n"
        "A :: v\n"
        "Foo : +bar()\n"
        "\"Quoted Name\" : q\n"
        "a-b : nope");
    // The ids go on counting across separate statements. The variants with a missing blank or a
    // double colon add nothing.
    EXPECT_EQ(members_of(r, "A"), (std::vector<std::string>{"m1 x", "m2 y"}));
    // A member statement creates its class when the name is new.
    EXPECT_EQ(members_of(r, "Foo"), std::vector<std::string>{"m1 bar"});
    EXPECT_EQ(members_of(r, "Quoted Name"), std::vector<std::string>{"m1 q"});
    EXPECT_EQ(find_class(r, "a-b"), nullptr);
    const std::vector<std::string> keys = keys_of(r);
    EXPECT_NE(std::find(keys.begin(), keys.end(), "4 @member:A/m2"), keys.end());
    EXPECT_EQ(messages_of(r).size(), 4u);  // "A: z", "A :w", "A :: v" and "a-b : nope" are unrecognised
}

TEST(ClassMembers, MemberOfAPackageIsNoMember) {
    const pu::ClassParseResult r = read("package P\nP : x");
    EXPECT_TRUE(r.model.classes.empty());
    // P already names a package, so the line is reported instead of creating a class P.
    EXPECT_EQ(messages_of(r).size(), 1u);
}

TEST(Packages, DeclarationsAndBlocks) {
    const pu::ClassParseResult r = read(
        "package com.acme {\n"
        "}\n"
        "package \"Quoted\" as Q\n"
        "node N\n"
        "node M {\n"
        "}\n"
        "package P1 <<Node>> {\n"
        "}\n"
        "package P2 <<Node>> <<Other>>\n"
        "package P3 <<Node, Other>>\n"
        "namespace N2 #lightblue {\n"
        "}");
    std::vector<std::string> packages;
    for (const auto& p : r.model.namespaces) packages.push_back(p.id + " " + p.keyword + " " + p.stereotype);
    // "com" appears because the dotted name makes its parent. A lone "<<Node>>" turns the keyword
    // into node, and a second group then becomes the stereotype. Inside a comma list Node is an
    // ordinary stereotype and the keyword stays "package". N is absent, since a node without a
    // block is no statement.
    EXPECT_EQ(packages, (std::vector<std::string>{"com package ", "com.acme package ", "Q package ", "M node ",
                                                  "P1 node ", "P2 node Other", "P3 package Node", "N2 namespace "}));
    EXPECT_FALSE(r.model.namespaces.back().fill.empty());
    EXPECT_EQ(messages_of(r).size(), 1u);  // "node N" is no statement
}

TEST(Packages, OneLineBlocks) {
    const pu::ClassParseResult r = read(
        "package p { class A interface B }\n"
        "package q { class C\n"
        "<> D\n"
        "}\n"
        "package s { () I class{ }\n"
        "package t { x }");
    // Several declarations may share the line of the block and they all join the package.
    EXPECT_EQ(r.model.namespaces[0].class_ids, (std::vector<std::string>{"p.A", "p.B"}));
    EXPECT_EQ(find_class(r, "p.B")->stereotype, "interface");
    // Without a closing brace on its line the block stays open, so D on the next line still
    // belongs to q.
    EXPECT_EQ(r.model.namespaces[1].class_ids, (std::vector<std::string>{"q.C", "q.D"}));
    EXPECT_EQ(find_class(r, "q.D")->figure, ClassFigure::AssociationDiamond);
    EXPECT_EQ(find_class(r, "s.I")->figure, ClassFigure::Circle);
    // A bare name is no declaration, so reading stops at the "x" in column 13.
    EXPECT_EQ(messages_of(r), std::vector<std::string>{"7:13 statement not fully read: package t { x }"});
}

TEST(Packages, TogetherBlocks) {
    const pu::ClassParseResult r = read(
        "together {\n"
        "class A\n"
        "}\n"
        "Together {\n"
        "}\n"
        "together\n"
        "together foo\n"
        "together { class B }");
    const std::vector<std::string> keys = keys_of(r);
    // Groups are numbered in the order they open, and "Together" counts like the lower-case form.
    EXPECT_NE(std::find(keys.begin(), keys.end(), "2 @setting:together1"), keys.end());
    EXPECT_NE(std::find(keys.begin(), keys.end(), "5 @setting:together2"), keys.end());
    // Without an opening brace the line is kept as raw text, with neither a group nor a message.
    EXPECT_EQ(r.raw_lines, (std::vector<std::string>{"together", "together foo"}));
    ASSERT_EQ(r.model.togethers.size(), 3u);
    EXPECT_EQ(r.model.togethers[0].class_ids, std::vector<std::string>{"A"});
    EXPECT_EQ(r.model.togethers[2].class_ids, std::vector<std::string>{"B"});
    EXPECT_TRUE(r.diagnostics.empty());
}

TEST(Packages, ClosingBraces) {
    const pu::ClassParseResult r = read(
        "package a {\n"
        "package b {\n"
        "} }\n"
        "} x\n"
        "}");
    // "} }" closes both blocks on one line. "} x" is then rejected as a whole, and the last brace
    // has no block left to close.
    EXPECT_EQ(messages_of(r), (std::vector<std::string>{"5:1 unrecognised statement: } x",
                                                        "6:1 unmatched block delimiter: }"}));
}

// The column counts from 1 and may lie outside the line.
struct CommentCase {
    std::string_view line;
    int column;
    bool text_before;
    bool may_start;
};

TEST(CommentPosition, LineAndBlockComments) {
    // A single quote starts a comment only when nothing but blanks stands before it, whereas "/'"
    // may also follow text. Columns of zero or below, or past the end of a blank line, count as
    // having no text before them. A lone "/" after text starts nothing.
    const std::vector<CommentCase> cases = {
        {"' note", 1, false, true},     {"    ' note", 5, false, true}, {"   ", 9, false, true},
        {"A --> B ' tail", 9, true, false}, {"A --> B /' c '/", 9, true, true}, {"' x", 0, false, true},
        {"' x", -3, false, true},      {"x/", 2, true, false},
    };
    for (const CommentCase& c : cases) {
        const pu::CommentPosition p = pu::block_comment_at_column(c.line, c.column);
        EXPECT_EQ(p.text_before, c.text_before) << c.line << " @" << c.column;
        EXPECT_EQ(p.may_start, c.may_start) << c.line << " @" << c.column;
    }
}

}  // namespace
