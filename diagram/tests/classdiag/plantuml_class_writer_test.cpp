/*
 * Checks the PlantUML text written for a class diagram model, from single declarations, relations
 * and notes up to whole documents. Most tests fill a ClassDiagramModel by hand and pass it to
 * write_plantuml_class_text, which returns statements grouped in document parts. They then look at
 * the statements and their keys directly, or render the document and compare the text. The last
 * tests start from PlantUML source, parse it, write it and compare either the text or the parsed
 * model.
 */
#include "diagram/classdiag/plantuml_class_writer.hpp"

#include "diagram/plantuml/class_grammar.hpp"
#include "diagram/text/label_text.hpp"
#include "diagram/text/placement.hpp"
#include "diagram/text/statement_keys.hpp"
#include "diagram/text/writer_core.hpp"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace diagram::classdiag {
namespace {

using text::Statement;
using K = ClassRelationKind;

// The returned reference points into the model's own list. Callers finish with it before they add
// another class, since adding an element may move the earlier ones.
ClassInfo& add_class(ClassDiagramModel& model, std::string id) { return model.classes.emplace_back(std::move(id)); }

ClassRelation& add_relation(ClassDiagramModel& model, std::string from, K kind, std::string to) {
    ClassRelation& r = model.relations.emplace_back();
    r.from = std::move(from);
    r.to = std::move(to);
    r.kind = kind;
    // The new relation is already counted, so one is subtracted and the first relation is called
    // "r_0". Link notes find their relation through this name, so the numbering must match the
    // order of the calls.
    r.import_name = "r_" + std::to_string(model.relations.size() - 1);
    return r;
}

ClassNamespace& add_package(ClassDiagramModel& model, std::string id, std::string keyword = "package") {
    ClassNamespace& n = model.namespaces.emplace_back();
    // The id is copied here before the next line moves it into the label. In the opposite order
    // the id would be taken from a moved-from string.
    n.id = id;
    n.label = std::move(id);
    n.keyword = std::move(keyword);
    return n;
}

std::string render(const text::TextDocument& document, const text::Trivia& trivia = {}) {
    return text::render_document_text(document, text::dialect_profile(text::Dialect::plantuml), trivia).text;
}

// The text between "@startuml" and "@enduml".
std::string body_of(const ClassDiagramModel& model) {
    std::string text = render(write_plantuml_class_text(model, {}));
    const std::string start = "@startuml\n'!korx_diagram class\n";
    const std::string end = "@enduml\n";
    // The frame is cut only where it matches exactly. With a different first or last line the text
    // keeps its frame, so the comparison in the calling test fails and shows it. Settings and
    // notes are not cut, as they lie between the two frame lines.
    if (text.starts_with(start)) text.erase(0, start.size());
    if (text.ends_with(end)) text.erase(text.size() - end.size());
    return text;
}

// Joins the writer's loss reports into one string, one "subject: message" line each, so that a
// test can compare their number, order and wording at once.
std::string notes_of(const text::TextDocument& document) {
    std::string out;
    for (const text::WriteNote& note : document.notes) out += note.subject + ": " + note.message + "\n";
    return out;
}

// Takes the opening text of the listed statements only. Nested bodies, closing lines,
// continuations and keys are left out and need checks of their own.
std::vector<std::string> texts_of(const std::vector<Statement>& list) {
    std::vector<std::string> out;
    for (const Statement& s : list) out.push_back(s.text);
    return out;
}

TEST(PlantumlClassWriter, EmptyModelGivesOnlyStartAndEnd) {
    const text::TextDocument document = write_plantuml_class_text({}, {});
    for (std::size_t p = 0; p < document.parts.size(); ++p) {
        // Even an empty diagram gets one header statement and one closing statement, and every
        // other part must stay empty.
        const bool framed = p == text::document_part::header || p == text::document_part::closing;
        EXPECT_EQ(document.parts[p].size(), framed ? 1u : 0u) << "part " << p;
    }
    EXPECT_EQ(document.parts[text::document_part::closing][0].text, "@enduml");
    EXPECT_TRUE(document.notes.empty());
}

TEST(PlantumlClassWriter, HeaderSettings) {
    ClassDiagramModel m;
    m.config_entries.push_back({"d1", "skinparam shadowing false", false});
    m.direction = Direction::right_left;
    m.separator = "none";
    m.title = "Shop";
    m.mainframe = "Orders";
    add_class(m, "a.b");
    const text::TextDocument document = write_plantuml_class_text(m, {});
    EXPECT_EQ(texts_of(document.parts[text::document_part::settings]),
              (std::vector<std::string>{"skinparam shadowing false", "right to left direction", "set separator none"}));
    // Index 1 is the direction line, because the configuration entry comes before it and the
    // separator after it.
    EXPECT_EQ(document.parts[text::document_part::settings][1].key, "@direction");
    EXPECT_EQ(texts_of(document.parts[text::document_part::title]),
              (std::vector<std::string>{"title Shop", "mainframe Orders"}));
    // With no separator a dotted name is one class name.
    EXPECT_EQ(texts_of(document.parts[text::document_part::body]), (std::vector<std::string>{"class a.b"}));

    // Top to bottom is the direction that needs no statement. With the entries and the separator
    // cleared too, the settings part must be empty, while title and mainframe do not count because
    // they are written to a part of their own.
    m.direction = Direction::top_bottom;
    m.config_entries.clear();
    m.separator.clear();
    EXPECT_TRUE(write_plantuml_class_text(m, {}).parts[text::document_part::settings].empty());
}

TEST(PlantumlClassWriter, HideStatementFollowsItsClass) {
    ClassDiagramModel m;
    add_class(m, "Foo");
    add_class(m, "Other");
    m.config_entries.push_back({"d1", "hide Foo", false});
    m.config_entries.push_back({"d2", "hide Bar", false});
    const text::TextDocument document = write_plantuml_class_text(m, {});
    // "hide Foo" names a class of the model, so it moves to the body right after that class. "hide
    // Bar" names none and stays among the settings.
    EXPECT_EQ(texts_of(document.parts[text::document_part::settings]), (std::vector<std::string>{"hide Bar"}));
    const std::string body = body_of(m);
    EXPECT_NE(body.find("class Foo\nhide Foo\n"), std::string::npos) << body;
}

TEST(PlantumlClassWriter, StyleComments) {
    ClassDiagramModel m;
    ClassStyleDef& warn = m.class_defs.emplace_back();
    warn.name = "warn";
    warn.style.fill = "#f88";
    ClassStyleDef& kept = m.class_defs.emplace_back();
    kept.name = "shared";
    // An included definition must not be written as a statement here. That leaves three: the
    // definition of "warn" and one class line for each of the two css classes of Order.
    kept.included = true;
    add_class(m, "Order").css_classes = {"warn", "big"};
    const text::TextDocument document = write_plantuml_class_text(m, {});
    const std::vector<Statement>& styles = document.parts[text::document_part::styles];
    ASSERT_EQ(styles.size(), 3u);
    EXPECT_EQ(styles[0].key, text::class_def_key("warn"));
    EXPECT_TRUE(styles[0].text.starts_with("'!korx_classdef warn fill")) << styles[0].text;
    EXPECT_EQ(styles[1].text, "'!korx_class Order warn");
    // The key takes the style name first and the class second, the reverse of the order in the
    // written line.
    EXPECT_EQ(styles[1].key, text::css_class_key("warn", "Order"));
    EXPECT_EQ(styles[2].text, "'!korx_class Order big");
}

// One declaration test: setup fills an empty model and body is the exact text expected between the
// frame lines. The function pointer accepts the lambdas below only while they capture nothing.
struct DeclarationCase {
    const char* name;
    void (*setup)(ClassDiagramModel&);
    const char* body;
};

const DeclarationCase kDeclarationCases[] = {
    {"label and alias", [](ClassDiagramModel& m) { add_class(m, "LN").element_label = "Long Name"; },
     "class \"Long Name\" as LN\n"},
    {"label equal to the id", [](ClassDiagramModel& m) { add_class(m, "Foo").element_label = "Foo"; },
     "class \"Foo\"\n"},
    {"id with a blank", [](ClassDiagramModel& m) { add_class(m, "a b"); }, "class \"a b\"\n"},
    {"abstract", [](ClassDiagramModel& m) { add_class(m, "Foo").stereotype = "abstract"; }, "abstract class Foo\n"},
    {"enumeration", [](ClassDiagramModel& m) { add_class(m, "Foo").stereotype = "enumeration"; }, "enum Foo\n"},
    {"custom keyword", [](ClassDiagramModel& m) { add_class(m, "Foo").stereotype = "bean"; },
     "class Foo <<bean>>\n"},
    {"keyword equal to the stereotype",
     [](ClassDiagramModel& m) {
         // With the same word in both fields the class keeps the "class" keyword and shows the
         // word as a stereotype. With the stereotype field alone, a known word such as
         // "enumeration" becomes the keyword itself.
         ClassInfo& c = add_class(m, "Foo");
         c.stereotype = "interface";
         c.stereotype_name = "interface";
     },
     "class Foo <<interface>>\n"},
    {"diamond over keyword",
     [](ClassDiagramModel& m) {
         // The figure wins over the stereotype, so no "abstract" appears in the line.
         ClassInfo& c = add_class(m, "Foo");
         c.figure = ClassFigure::Diamond;
         c.stereotype = "abstract";
     },
     "diamond Foo\n"},
    {"spot",
     [](ClassDiagramModel& m) {
         ClassInfo& c = add_class(m, "Foo");
         c.spot = StereotypeSpot{"S", "#FF7700"};
         c.stereotype_name = "Singleton";
     },
     "class Foo << (S,#FF7700) Singleton >>\n"},
    {"visibility", [](ClassDiagramModel& m) { add_class(m, "Foo").declared_visibility = structure::MemberVisibility::Private; },
     "-class Foo\n"},
    {"generics and tags",
     [](ClassDiagramModel& m) {
         // Fixes the order of the trailing pieces: generic type directly after the name, then the
         // tags, then the raw suffix unchanged.
         ClassInfo& c = add_class(m, "Box");
         c.generic_type = "T";
         c.tags = {"$a", "$b"};
         c.raw_suffix = "#red";
     },
     "class Box<T> $a $b #red\n"},
    {"class inside its package",
     [](ClassDiagramModel& m) {
         // Inside its package the class is written by its short name. The next case has the same
         // class with no package block around it, and there the full id "pkg.A" must appear.
         add_package(m, "pkg").class_ids = {"pkg.A"};
         add_class(m, "pkg.A").label = "A";
     },
     "package pkg {\n    class A\n}\n"},
    {"class without its package", [](ClassDiagramModel& m) { add_class(m, "pkg.A").label = "A"; }, "class pkg.A\n"},
    {"package with label and alias",
     [](ClassDiagramModel& m) {
         ClassNamespace& n = add_package(m, "mp");
         n.label = "My Pkg";
         n.alias = "mp";
         n.class_ids = {"X"};
         add_class(m, "X");
     },
     "package \"My Pkg\" as mp {\n    class X\n}\n"},
    {"together block keeps the package scope",
     [](ClassDiagramModel& m) {
         add_package(m, "pkg").class_ids = {"pkg.A", "pkg.B"};
         add_class(m, "pkg.A").label = "A";
         add_class(m, "pkg.B").label = "B";
         // Both classes are listed by the package and by the block, yet each is written once,
         // inside the block. The owner id places the block in the package, and the short names
         // show that the package scope still applies inside it.
         TogetherBlock& t = m.togethers.emplace_back();
         t.class_ids = {"pkg.A", "pkg.B"};
         t.owner_id = "pkg";
     },
     "package pkg {\n    together {\n        class A\n        class B\n    }\n}\n"},
    {"nested namespace",
     [](ClassDiagramModel& m) {
         add_package(m, "a", "namespace");
         ClassNamespace& b = add_package(m, "a.b", "namespace");
         b.label = "b";
         // The parent id causes the nesting. The dotted id alone is not what is written, as the
         // inner block shows the label "b".
         b.parent_id = "a";
         b.class_ids = {"a.b.C"};
         add_class(m, "a.b.C").label = "C";
     },
     "namespace a {\n    namespace b {\n        class C\n    }\n}\n"},
};

TEST(PlantumlClassWriter, Declarations) {
    for (const DeclarationCase& c : kDeclarationCases) {
        ClassDiagramModel m;
        c.setup(m);
        EXPECT_EQ(body_of(m), c.body) << c.name;
    }
}

TEST(PlantumlClassWriter, MemberLines) {
    ClassDiagramModel m;
    ClassInfo& order = add_class(m, "Order");
    structure::ClassMemberStructured method;
    method.visibility = structure::MemberVisibility::Public;
    method.is_static = true;
    method.is_abstract = true;
    method.classifier_kind = structure::ClassifierKind::Method;
    method.is_method = true;
    method.name = "total";
    method.params = "a";
    method.type = "int";
    // The type position decides the spelling: After gives "total(a) : int", while Before, used for
    // the field below, gives "List items".
    method.type_position = structure::TypePosition::After;
    method.id = "m1";
    structure::ClassMemberStructured field;
    field.name = "items";
    field.type = "List";
    field.type_position = structure::TypePosition::Before;
    field.ie.mandatory = true;
    // The line break in the stereotype is dropped, giving <<FK>>, because a member has to fit on
    // one line. For the same reason the tab in the raw member below is written as a backslash and
    // a "t".
    field.ie.stereotype = "F\nK";
    field.id = "m2";
    structure::ClassMemberRaw raw;
    raw.text = "a\tb";
    raw.id = "m3";
    structure::ClassMemberDivider divider;
    divider.text = "--";
    divider.id = "m4";
    order.members = {method, field, raw, divider};
    const text::TextDocument document = write_plantuml_class_text(m, {});
    const Statement& s = document.parts[text::document_part::body].at(0);
    EXPECT_EQ(s.text, "class Order {");
    EXPECT_EQ(s.closing, "}");
    EXPECT_EQ(texts_of(s.body), (std::vector<std::string>{"{static} {abstract} {method} +total(a) : int",
                                                           "* List items <<FK>>", "a\\tb", "--"}));
    // Member keys combine the class id with the member's own id, so they do not depend on the
    // member's text or position.
    EXPECT_EQ(s.body[0].key, text::member_key("Order", "m1"));
    EXPECT_EQ(s.body[1].key, text::member_key("Order", "m2"));
}

// One relation test: setup changes a plain link from A to B, and line is the relation line
// expected after "class A".
struct RelationCase {
    const char* name;
    void (*setup)(ClassRelation&);
    const char* line;
};

const RelationCase kRelationCases[] = {
    {"plain", [](ClassRelation&) {}, "A -- B"},
    {"composition", [](ClassRelation& r) { r.kind = K::Composition; }, "A *-- B"},
    {"composition mirrored",
     [](ClassRelation& r) {
         // Mirroring swaps the ends and turns the symbol with them, so the diamond stays beside A
         // and the meaning is the same as in the case above.
         r.kind = K::Composition;
         r.mirrored = true;
     },
     "B --* A"},
    {"inheritance names the target first", [](ClassRelation& r) { r.kind = K::Inheritance; }, "B <|-- A"},
    {"length 0", [](ClassRelation& r) { r.min_length = 0; }, "A - B"},
    {"sideways", [](ClassRelation& r) {
         // Length 0 gives a single dash, and the hint is set into the arrow, which then has a dash
         // on both sides of the word.
         r.min_length = 0;
         r.direction_hint = EdgeDirectionHint::Left;
     },
     "A -left- B"},
    {"cardinalities",
     [](ClassRelation& r) {
         r.multiplicity_from = "1";
         r.multiplicity_to = "*";
     },
     "A \"1\" -- \"*\" B"},
    {"role", [](ClassRelation& r) { r.role_from = "owner"; }, "A /owner -- B"},
    {"role with a blank", [](ClassRelation& r) { r.role_from = "the owner"; }, "A /\"the owner\" -- B"},
    {"qualifiers",
     [](ClassRelation& r) {
         r.qualifier_from = "k";
         r.qualifier_to = "k";
     },
     "A [k] -- [k] B"},
    {"members",
     [](ClassRelation& r) {
         r.member_from = "m";
         r.member_to = "a b";
     },
     "A::m -- B::\"a b\""},
    {"label", [](ClassRelation& r) { r.label = "uses\nit"; }, "A -- B : uses\\nit"},
    {"text colour and stereotype",
     [](ClassRelation& r) {
         // The colour is stored with its hash sign but written without it, after "#text:". The
         // stereotype follows the colour, and both come before the label.
         r.link_style.second_text = "#FF0000";
         r.link_style.third_text = "S";
         r.label = "x";
     },
     "A -- B #text:FF0000 <<S>> : x"},
    {"dotted", [](ClassRelation& r) {
         r.kind = K::Association;
         r.line_style = model::LineStyle::Dashed;
     },
     "A ..> B"},
    {"crow's feet",
     [](ClassRelation& r) {
         // Each end has its own symbol: the value 2 at A is written as "}o" and the value 0 at B
         // as "||".
         r.crow_foot_from = 2;
         r.crow_foot_to = 0;
     },
     "A }o--|| B"},
    {"swapped ends mirror the direction",
     [](ClassRelation& r) {
         // Inheritance names the target first, so the line runs from B to A. The hint Up must then
         // be written as "down", and the role of the from end moves to the right side, next to A.
         r.kind = K::Inheritance;
         r.direction_hint = EdgeDirectionHint::Up;
         r.role_from = "sub";
     },
     "B <|-down- /sub A"},
};

TEST(PlantumlClassWriter, RelationLines) {
    for (const RelationCase& c : kRelationCases) {
        ClassDiagramModel m;
        add_class(m, "A");
        add_class(m, "B");
        // The kind set here is only the start value, and cases about other kinds replace it in
        // their setup.
        c.setup(add_relation(m, "A", K::Link, "B"));
        // B is first named by the relation.
        EXPECT_EQ(body_of(m), std::string("class A\n") + c.line + "\n") << c.name;
    }
}

TEST(PlantumlClassWriter, AssociationClass) {
    ClassDiagramModel m;
    m.assoc_bindings.push_back({"A", "B", "C", ".."});
    const text::TextDocument document = write_plantuml_class_text(m, {});
    const std::vector<Statement>& body = document.parts[text::document_part::body];
    ASSERT_FALSE(body.empty());
    // The binding is the last body statement, and its key is built from the association class C
    // alone, not from the pair it is attached to.
    EXPECT_EQ(body.back().text, "(A, B) .. C");
    EXPECT_EQ(body.back().key, text::setting_key("assoc:C"));
}

TEST(PlantumlClassWriter, ReferencesByUniqueLabel) {
    ClassDiagramModel m;
    add_package(m, "pkg").class_ids = {"pkg.A", "pkg.B"};
    add_class(m, "pkg.A").label = "A";
    add_class(m, "pkg.B").label = "B";
    // This second "B" makes the label ambiguous, while "A" still names a single class and may be
    // used in its short form.
    add_class(m, "other.B").label = "B";
    add_relation(m, "pkg.A", K::Link, "pkg.B");
    m.assoc_bindings.push_back({"pkg.A", "other.B", "pkg.B", ".."});
    const std::string body = body_of(m);
    // "B" names two classes: the id is written.
    EXPECT_NE(body.find("A -- pkg.B"), std::string::npos) << body;
    EXPECT_NE(body.find("(A, other.B) .. pkg.B"), std::string::npos) << body;

    // With the separator switched off a dotted id is one plain name, so even the unique label "A"
    // is no longer used in place of the id.
    m.separator = "none";
    EXPECT_NE(body_of(m).find("pkg.A -- pkg.B"), std::string::npos);
}

TEST(PlantumlClassWriter, ReferenceSpelling) {
    struct Case {
        const char* name;
        const char* label;
        const char* written;
    };
    // Each class is related to Z; Y and Dup2 make the labels "Y" and "Dup"
    // ambiguous.
    const Case cases[] = {
        {"C1", "Customer", "Customer"},  // unique label
        {"X", "Y", "X"},                 // label is another class's id
        {"Dup1", "Dup", "Dup1"},         // label shared with Dup2
        {"C2", "Big Customer", "C2"},    // a quoted label would not be read as this class
        {"C3", "a.b", "C3"},             // a label with the separator reads as an id
        {"Plain", "", "Plain"},
    };
    ClassDiagramModel m;
    add_class(m, "Z");
    add_class(m, "Y");
    add_class(m, "Dup2").label = "Dup";
    for (const Case& c : cases) {
        add_class(m, c.name).label = c.label;
        add_relation(m, c.name, K::Link, "Z");
    }
    const text::TextDocument document = write_plantuml_class_text(m, {});
    std::vector<std::string> relations;
    // Relations are picked by their statement kind, because class declarations stand in the same
    // part. The size check that follows must stop the test on a mismatch, as the loop after it
    // uses one index for both lists.
    for (const Statement& s : document.parts[text::document_part::body])
        if (s.kind == 3) relations.push_back(s.text);
    ASSERT_EQ(relations.size(), std::size(cases));
    for (std::size_t i = 0; i < std::size(cases); ++i)
        EXPECT_EQ(relations[i], std::string(cases[i].written) + " -- Z") << cases[i].name;
}

TEST(PlantumlClassWriter, NameQuoting) {
    struct Case {
        const char* name;
        const char* written;
    };
    // A name stays bare when it is made of identifiers joined by dots or "::". A leading digit, a
    // dash or an empty piece after "::" forces quotes, and a quote inside the name is dropped.
    for (const Case& c : {Case{"Foo_1.Bar", "Foo_1.Bar"}, Case{"ns::Type", "ns::Type"}, Case{"1abc", "\"1abc\""},
                          Case{"a-b", "\"a-b\""}, Case{"ns::", "\"ns::\""}, Case{"ns::1", "\"ns::1\""},
                          Case{"", "\"\""}, Case{"a\"b", "\"ab\""}})
        EXPECT_EQ(declared_name_text(c.name), c.written) << c.name;
    // Other rules hold here: an inner quote is kept, so a"b becomes "a"b", and an empty text stays
    // empty instead of becoming a pair of quotes.
    for (const Case& c : {Case{"field", "field"}, Case{"a b", "\"a b\""}, Case{"x:y", "\"x:y\""},
                          Case{"#x", "\"#x\""}, Case{"a\"b", "\"a\"b\""}, Case{"", ""}})
        EXPECT_EQ(quote_unless_simple(c.name), c.written) << c.name;
}

TEST(PlantumlClassWriter, RelativeNames) {
    ClassDiagramModel m;
    EXPECT_EQ(relative_name(m, "pkg.sub.A", "pkg.sub"), "A");
    EXPECT_EQ(relative_name(m, "pkg.sub.A", "pkg"), "sub.A");
    EXPECT_EQ(relative_name(m, "pkg.A", "other"), "pkg.A");
    // Removing the scope would leave an empty name, so the full text is returned. The same holds
    // for a name equal to its scope.
    EXPECT_EQ(relative_name(m, "pkg.", "pkg"), "pkg.");
    EXPECT_EQ(relative_name(m, "pkg", "pkg"), "pkg");
    // Capital "NULL" switches the separator off as well, so no prefix is recognised and the name
    // comes back whole.
    m.separator = "NULL";
    EXPECT_EQ(relative_name(m, "pkg.A", "pkg"), "pkg.A");
}

TEST(PlantumlClassWriter, DroppedQuotesAreReported) {
    ClassDiagramModel m;
    add_class(m, "a\"b");
    add_class(m, "C").element_label = "say \"hi\"";
    add_relation(m, "a\"b", K::Link, "C");
    const text::TextDocument document = write_plantuml_class_text(m, {});
    EXPECT_EQ(texts_of(document.parts[text::document_part::body]),
              (std::vector<std::string>{"class \"ab\"", "class \"say hi\" as C", "\"ab\" -- C"}));
    // Each class is reported once, under its id with the quote still in it. The relation repeats
    // the name without its quote but adds no third report.
    EXPECT_EQ(notes_of(document), "a\"b: " + std::string(kQuotedTextLossMessage) + "\nC: " +
                                      std::string(kQuotedTextLossMessage) + "\n");
}

// Builds a note with the given text, target and side. Without a side it is floating, which is
// written as a quoted text with an alias instead of a block beside a class.
ClassNote note_of(std::string text, std::string target, NoteSide position = NoteSide::Floating) {
    ClassNote note;
    note.text = std::move(text);
    note.target = std::move(target);
    note.position = position;
    return note;
}

TEST(PlantumlClassWriter, AttachedNotes) {
    ClassDiagramModel m;
    add_class(m, "Order");
    ClassNote& note = m.notes.emplace_back(note_of("paid", "Order", NoteSide::Right));
    EXPECT_EQ(body_of(m), "class Order\n\nnote right of Order\n    paid\nend note\n");
    // A member name with a blank is quoted after "::", and the fill colour comes last on the
    // opening line.
    note.member = "grand total";
    note.fill = "#yellow";
    const text::TextDocument document = write_plantuml_class_text(m, {});
    EXPECT_EQ(texts_of(document.parts[text::document_part::notes]),
              (std::vector<std::string>{"note right of Order::\"grand total\" #yellow"}));
}

TEST(PlantumlClassWriter, NoteKeysCountEarlierNotesOnOneAnchor) {
    ClassDiagramModel m;
    add_class(m, "A");
    m.notes.push_back(note_of("one", "A", NoteSide::Left));
    m.notes.push_back(note_of("free", ""));
    m.notes.push_back(note_of("two", "A", NoteSide::Left));
    m.notes.push_back(note_of("right", "A", NoteSide::Right));
    m.notes.back().member = "x";
    m.notes.push_back(note_of("three", "A", NoteSide::Left));
    const text::TextDocument document = write_plantuml_class_text(m, {});
    std::vector<std::string> keys;
    for (const Statement& s : document.parts[text::document_part::notes])
        if (!s.key.empty()) keys.push_back(s.key);
    std::vector<std::string> expected;
    // The key of a note depends on the notes before it, so note_key gets the index and the whole
    // list. Three left notes share the anchor A, with a floating and a right one between them,
    // which must not disturb the count.
    for (std::size_t i = 0; i < m.notes.size(); ++i)
        expected.push_back(text::escape_leading_marker(note_key(m.notes[i], i, m.notes)));
    EXPECT_EQ(keys, expected);
}

TEST(PlantumlClassWriter, FloatingNotesAndLinks) {
    ClassDiagramModel m;
    add_class(m, "Order");
    add_class(m, "Shop");
    ClassNote& floating = m.notes.emplace_back(note_of("a", "Order"));
    floating.anchors = {"Shop"};
    // An anchor listed here is written before the alias, as "Shop .. N1", while the target Order
    // comes after it, as "N1 .. Order".
    floating.named_first_anchors = {"Shop"};
    m.notes.push_back(note_of("b", ""));
    const text::TextDocument document = write_plantuml_class_text(m, {});
    const std::vector<Statement>& notes = document.parts[text::document_part::notes];
    ASSERT_EQ(notes.size(), 3u);
    EXPECT_EQ(notes[0].text, "note \"a\" as N1");
    // The links of one note form a single statement: the first link is its text and the others are
    // continuation lines. That is why two notes with two links give three statements, not four.
    EXPECT_EQ(notes[1].kind, 9);
    EXPECT_EQ(notes[1].text, "N1 .. Order");
    EXPECT_EQ(notes[1].continuation, (std::vector<std::string>{"Shop .. N1"}));
    EXPECT_EQ(notes[2].text, "note \"b\" as N2");
}

TEST(PlantumlClassWriter, GeneratedAliasesSkipTakenNames) {
    ClassDiagramModel m;
    add_class(m, "A");
    m.notes.push_back(note_of("zero", ""));
    m.notes.push_back(note_of("one", "A", NoteSide::Left));
    m.notes.push_back(note_of("two", ""));
    ClassNote& named = m.notes.emplace_back(note_of("three", ""));
    // The alias N1 is taken, so "zero" gets N2 and "two" gets N3. The attached note uses up no
    // number, but the link note "four" does, although it is written without an alias, so "five"
    // becomes N5.
    named.alias = "N1";
    add_relation(m, "A", K::Link, "A");
    ClassNote& on_link = m.notes.emplace_back(note_of("four", ""));
    on_link.link = "r_0";
    m.notes.push_back(note_of("five", ""));
    const text::TextDocument document = write_plantuml_class_text(m, {});
    const std::vector<Statement>& notes = document.parts[text::document_part::notes];
    EXPECT_EQ(texts_of(notes), (std::vector<std::string>{"note \"zero\" as N2", "note left of A",
                                                          "note \"two\" as N3", "note \"three\" as N1",
                                                          "note \"five\" as N5"}));
}

TEST(PlantumlClassWriter, LinkNotesFollowEachRelation) {
    ClassDiagramModel m;
    add_class(m, "A");
    add_class(m, "B");
    // This relation has no name and the last note below has an empty link. The two empty strings
    // must not count as a match, or that note would be written under "A -- A".
    add_relation(m, "A", K::Link, "A").import_name.clear();
    add_relation(m, "A", K::Link, "B");
    add_relation(m, "B", K::Link, "B");
    for (const char* link : {"r_1", "r_1", "r_2", ""}) {
        ClassNote& n = m.notes.emplace_back(note_of(std::string("on ") + link, ""));
        n.link = link;
    }
    // Two notes on one relation keep their order and both stand before the next relation. The
    // three link notes use up the numbers 1 to 3, which makes the floating one N4.
    const std::string body = body_of(m);
    EXPECT_NE(body.find("A -- A\nA -- B\nnote on link : on r_1\nnote on link : on r_1\nB -- B\nnote on link : on r_2\n"),
              std::string::npos)
        << body;
    // The note without a link is a floating one, after the body.
    EXPECT_NE(body.find("\nnote \"on \" as N4\n"), std::string::npos) << body;
}

// Reads PlantUML class text and writes it again.
std::string rewrite(std::string_view source) {
    parser::plantuml::ClassParseResult reading = parser::plantuml::parse_class_diagram(source);
    // Lines the parser kept as raw text are put back as configuration entries, numbered from "d1",
    // since the writer reads the model and would otherwise lose them.
    for (std::size_t i = 0; i < reading.raw_lines.size(); ++i)
        reading.model.config_entries.push_back({"d" + std::to_string(i + 1), reading.raw_lines[i], false});
    text::TriviaReading kept;
    kept.text = source;
    kept.kept_lines = reading.trivia;
    // Only a pointer to the statement spans is stored, so the parse result has to stay alive until
    // place_trivia has returned.
    kept.spans = &reading.statements;
    kept.claimed_lines = reading.line_claims;
    const text::Trivia trivia = text::place_trivia(kept);
    // The same trivia goes to the writer and to the renderer, so comments and blank lines of the
    // source can return to their places.
    return render(write_plantuml_class_text(reading.model, trivia), trivia);
}

TEST(PlantumlClassWriter, RoundTrip) {
    const char* const texts[] = {
        "@startuml\n"
        "'!korx_diagram class\n"
        "left to right direction\n"
        "\n"
        "' the shop\n"
        "package shop {\n"
        "    ' orders first\n"
        "    class Order {\n"
        "        +total() : int\n"
        "        -items : List\n"
        "    }\n"
        "    abstract class Item\n"
        "}\n"
        "class \"Long Name\" as LN <<bean>>\n"
        "enum Colour\n"
        "Order \"1\" *-- \"many\" Item : holds\n"
        "LN ..> Order\n"
        "Item <|-- LN\n"
        "@enduml\n",
        "@startuml\n"
        "'!korx_diagram class\n"
        "class A\n"
        "' between\n"
        "class B\n"
        "A -left- B\n"
        "A }o--|| B\n"
        "A::x -- \"k\" B::y\n"
        "A --> B #text:FF0000 <<uses>> : calls\n"
        "@enduml\n",
        "@startuml\n"
        "'!korx_diagram class\n"
        "title Shop\n"
        "\n"
        "class Order\n"
        "Order --> Item\n"
        "note on link : many\n"
        "\n"
        "note right of Order\n"
        "    paid\n"
        "end note\n"
        "' free one\n"
        "note \"free\" as N1\n"
        "N1 .. Item\n"
        "\n"
        "'!korx_classdef warn fill=#ff8888\n"
        "'!korx_class Order warn\n"
        "\n"
        "header top\n"
        "@enduml\n",
    };
    // The sources are already spelled the way the writer spells them, including the indentation of
    // four blanks and the marker line, so the result must equal the input to the last character.
    for (const char* text : texts) EXPECT_EQ(rewrite(text), text);
}

TEST(PlantumlClassWriter, LabelReferenceReadsBackAsTheSameClass) {
    // The source is not in the writer's own spelling, so models are compared instead of texts. Two
    // classes end in "A" and one in "Only". If the writer shortened a name that does not lead back
    // to its class, the second reading would show a different end or an additional class.
    const std::string source =
        "@startuml\n"
        "package p {\n"
        "  class A\n"
        "}\n"
        "class q.A\n"
        "class x.Only\n"
        "p.A -- x.Only\n"
        "@enduml\n";
    const parser::plantuml::ClassParseResult first = parser::plantuml::parse_class_diagram(source);
    const std::string written = render(write_plantuml_class_text(first.model, {}));
    const parser::plantuml::ClassParseResult again = parser::plantuml::parse_class_diagram(written);
    // Stops the test when the relation was lost or doubled, because the checks below read element
    // 0.
    ASSERT_EQ(again.model.relations.size(), 1u) << written;
    EXPECT_EQ(again.model.relations[0].from, first.model.relations[0].from) << written;
    EXPECT_EQ(again.model.relations[0].to, first.model.relations[0].to) << written;
    EXPECT_EQ(again.model.classes.size(), first.model.classes.size()) << written;
}

}  // namespace
}  // namespace diagram::classdiag
