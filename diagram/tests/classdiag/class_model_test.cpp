/*
 * Pins the rules that turn class diagram records into names, keys and lookups: note keys and note
 * node names, package and deployment keywords, figures, relation ends and member records. Records
 * are filled field by field in memory, with no diagram text read, and passed to free functions
 * whose results are compared with exact strings, values or addresses. Exact strings matter because
 * a key is made of a prefix, a separator byte and a running number. Several tests cast an integer
 * outside the range they otherwise use to an enum, to fix the fallback result.
 */
#include "diagram/classdiag/class_model.hpp"
#include "diagram/classdiag/class_queries.hpp"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace diagram::classdiag {
namespace {

// Sets just the three fields that place a note, so alias, link and text keep their defaults and a
// test adds them where it needs them.
ClassNote note_on(std::string target, NoteSide position, std::string member = {}) {
    ClassNote n;
    n.target = std::move(target);
    n.position = position;
    n.member = std::move(member);
    return n;
}

// The number after # counts earlier matching notes and is not the list index. The member note at
// index 2 gets no number although two notes already sit left of Order, so the member takes part in
// the match. The plain note at index 4 gets #3, which fits notes 0, 1 and 3, the aliased one
// included.
TEST(NoteKey, WorkedListGivesEachFormAndCount) {
    std::vector<ClassNote> notes;
    notes.push_back(note_on("Order", NoteSide::Left));
    notes.push_back(note_on("Order", NoteSide::Left));
    notes.push_back(note_on("Order", NoteSide::Left, "total"));
    ClassNote aliased = note_on("Order", NoteSide::Left);
    aliased.alias = "N1";
    notes.push_back(aliased);
    notes.push_back(note_on("Order", NoteSide::Left));
    // A note with only a link is numbered among the linked notes: indexes 5 and 7 give 0 and 1.
    // The empty note between them has nothing to be named by and takes its list index, 6.
    ClassNote link1;
    link1.link = "r1";
    notes.push_back(link1);
    notes.push_back(ClassNote{});
    ClassNote link2;
    link2.link = "r2";
    notes.push_back(link2);
    notes.push_back(note_on("Order", NoteSide::Floating));
    // Position 9 has no name of its own and falls back to "floating". The lower-case target
    // differs from "Order", so the floating note before it is not counted and no #1 appears.
    ClassNote odd = note_on("order", static_cast<NoteSide>(9));
    odd.text = "ignored";
    notes.push_back(odd);

    // The literals are split after \x1f because a hex escape swallows the hex digits that follow
    // it: joined to "floating", the f would become part of the escape.
    const std::vector<std::string> expected{
        "__note_of_Order\x1f" "left",        "__note_of_Order\x1f" "left#1", "__note_of_Order\x1f" "left::total",
        "__note_alias_N1",                  "__note_of_Order\x1f" "left#3", "__note_link_0",
        "__note_6",                         "__note_link_1",                "__note_of_Order\x1f" "floating",
        "__note_of_order\x1f" "floating",
    };
    // Stops the test on a size mismatch, since the loop below indexes both lists with one counter.
    ASSERT_EQ(notes.size(), expected.size());
    for (std::size_t i = 0; i < notes.size(); ++i) EXPECT_EQ(note_key(notes[i], i, notes), expected[i]) << i;
}

TEST(NoteKey, ReadsOnlyNotesBeforeTheIndex) {
    // A reader keys the note it is about to append from the list so far.
    std::vector<ClassNote> before{note_on("A", NoteSide::Right)};
    // The index equals the list size here, so the note being keyed is not in the list. One earlier
    // match gives #1.
    EXPECT_EQ(note_key(note_on("A", NoteSide::Right), 1, before), "__note_of_A\x1f" "right#1");
    EXPECT_EQ(note_key(note_on("A", NoteSide::Right), 0, {}), "__note_of_A\x1f" "right");
    // A member without a target does not place a note, so the key falls back to the index, 5, even
    // though the list holds one note.
    ClassNote member_only;
    member_only.member = "x";
    EXPECT_EQ(note_key(member_only, 5, before), "__note_5");
}

// note_node_id prepends the prefix without looking at its input, so an empty name gives the bare
// prefix and a prefixed name gets it twice. The reverse check needs something after the prefix,
// which means the node id of an empty name is not recognised as a note.
TEST(NoteNodeNames, PrefixNeedsAtLeastOneByteAfterIt) {
    EXPECT_EQ(note_node_id("N1"), "__note_N1");
    EXPECT_EQ(note_name_of_node(note_node_id("N1")), "N1");
    EXPECT_EQ(note_node_id(""), "__note_");
    EXPECT_EQ(note_node_id("__note_x"), "__note___note_x");
    struct Case {
        const char* text;
        bool is_note;
        const char* name;
    };
    // A text that is not a note id gives an empty name. The match is case-sensitive, and for an
    // alias key the part "alias_" stays in the name.
    for (const Case& c : {Case{"__note_", false, ""}, Case{"__Note_x", false, ""}, Case{"note_x", false, ""},
                          Case{"__note_alias_A", true, "alias_A"}, Case{"", false, ""}}) {
        EXPECT_EQ(is_note_node_id(c.text), c.is_note) << c.text;
        EXPECT_EQ(note_name_of_node(c.text), c.name) << c.text;
    }
}

// The is_ functions compare exactly, while the match_ functions ignore case and return the
// spelling of the table, or an empty string when nothing fits. "Node" is therefore no package
// keyword, yet it matches "node".
TEST(PackageKeywords, ExactAndFoldedMatching) {
    ASSERT_EQ(package_keywords().size(), 18u);
    // First and last entries are checked along with the count, so a change in the order of the
    // table shows up here too.
    EXPECT_EQ(package_keywords().front(), "package");
    EXPECT_EQ(package_keywords().back(), "process");
    struct Case {
        const char* word;
        bool is_package;
        const char* matched;
        bool is_deployment;
        const char* deployment;
    };
    // The two keyword sets differ: "component" opens a package but is not a deployment keyword,
    // while "node" is both. "nodes" shows that a longer word does not match by its beginning.
    const Case cases[] = {
        {"package", true, "package", false, ""},  {"namespace", true, "namespace", false, ""},
        {"Node", false, "node", false, "node"},   {"node", true, "node", true, "node"},
        {"component", true, "component", true, ""}, {"COMPONENT", false, "component", false, ""},
        {"PACKAGE", false, "package", false, ""}, {"nodes", false, "", false, ""},
        {"", false, "", false, ""},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(is_package_keyword(c.word), c.is_package) << c.word;
        EXPECT_EQ(match_package_keyword(c.word), c.matched) << c.word;
        EXPECT_EQ(is_deployment_keyword(c.word), c.is_deployment) << c.word;
        EXPECT_EQ(match_deployment_keyword(c.word), c.deployment) << c.word;
    }
}

TEST(PackageNames, GroupNameTitleAndDeploymentKeyword) {
    ClassNamespace p;
    EXPECT_EQ(p.keyword, "package");
    // An empty id still gives the bare prefix, not an empty group name.
    EXPECT_EQ(package_group_name(p), "__pkg__");
    p.id = "billing";
    // The label holds a backslash and an n as two characters, and package_title turns them into a
    // real line break. The stereotype set below goes through the same function but keeps its two
    // characters.
    p.label = "Billing\\nDept";
    EXPECT_EQ(package_group_name(p), "__pkg__billing");
    EXPECT_EQ(package_title(p), "Billing\nDept");
    p.stereotype = "Do\\nmain";
    EXPECT_EQ(package_title(p), "<<Do\\nmain>> Billing\nDept");
    EXPECT_EQ(p.deployment_keyword(), "");
    p.keyword = "cloud";
    EXPECT_EQ(p.deployment_keyword(), "cloud");
    // The lookup is exact, so a capital letter is enough to make the package a plain one with no
    // deployment keyword.
    p.keyword = "Cloud";
    EXPECT_EQ(p.deployment_keyword(), "");
}

// Each of the values 1 to 4 has a name in two vocabularies, and each vocabulary must read back
// what it writes. A new figure needs both names and a wider loop.
TEST(Figures, KeywordsAndNamesRoundTrip) {
    for (int v = 1; v <= 4; ++v) {
        auto figure = static_cast<ClassFigure>(v);
        EXPECT_EQ(parse_figure_name(figure_name(figure)), figure);
        EXPECT_EQ(parse_class_figure(class_figure_name(figure)), figure);
    }
    EXPECT_EQ(figure_name(ClassFigure::None), "");
    EXPECT_EQ(figure_name(static_cast<ClassFigure>(7)), "");
    // The two parsers report failure differently: parse_figure_name returns None,
    // parse_class_figure an empty optional.
    EXPECT_EQ(parse_figure_name(""), ClassFigure::None);
    EXPECT_FALSE(parse_class_figure("").has_value());
    // A lollipop has no PlantUML keyword, and an empty keyword parses to None, so this figure does
    // not survive a round trip through the keywords.
    EXPECT_EQ(figure_plantuml_keyword(ClassFigure::Lollipop), "");
    EXPECT_EQ(figure_plantuml_keyword(ClassFigure::AssociationDiamond), "<>");
    EXPECT_EQ(parse_plantuml_figure_keyword("<>"), ClassFigure::AssociationDiamond);
    EXPECT_EQ(parse_plantuml_figure_keyword(""), ClassFigure::None);
    // The words of the other vocabularies, a capital letter and a leading space are refused: the
    // keyword parser neither trims nor folds case.
    for (const char* word : {"association_diamond", "lollipop", "Circle", " circle"})
        EXPECT_EQ(parse_plantuml_figure_keyword(word), ClassFigure::None) << word;
    EXPECT_EQ(parse_figure_name("<>"), ClassFigure::None);
    EXPECT_TRUE(is_circle_figure(ClassFigure::Lollipop));
    EXPECT_TRUE(is_diamond_figure(ClassFigure::AssociationDiamond));
    EXPECT_FALSE(is_circle_figure(static_cast<ClassFigure>(5)));
    EXPECT_FALSE(is_diamond_figure(static_cast<ClassFigure>(5)));
}

TEST(ClassRecords, DefaultsAndDisplayName) {
    ClassInfo c("Duck");
    EXPECT_EQ(c.declared_visibility, structure::MemberVisibility::None);
    EXPECT_EQ(c.figure, ClassFigure::None);
    EXPECT_FALSE(c.style || c.included_style || c.spot);
    EXPECT_EQ(display_name_of(c), "Duck");
    // Only an empty label falls back to the id. A single space counts as a label and is shown as
    // it is.
    c.label = " ";
    EXPECT_EQ(display_name_of(c), " ");
    ClassRelation r;
    EXPECT_EQ(r.kind, ClassRelationKind::Link);
    EXPECT_EQ(r.co_head, ClassRelationKind::Link);
    EXPECT_EQ(r.min_length, 1);
}

// Duplicates are resolved in opposite ways: find_package returns the first package with the id,
// while index_classes_by_id keeps the last class. Both give addresses inside the model's vectors,
// so a later resize of those vectors makes them invalid.
TEST(ModelQueries, SeparatorFindIndexAndTogetherKey) {
    ClassDiagramModel m;
    EXPECT_EQ(namespace_separator(m), ".");
    // "none" and "null" in any of these spellings switch the separator off. The comparison covers
    // the whole text, so "none " with its trailing space is kept as a literal separator.
    for (const char* none : {"NONE", "Null", "none"}) {
        m.separator = none;
        EXPECT_EQ(namespace_separator(m), "") << none;
    }
    for (const char* kept : {"none ", "::", "nul"}) {
        m.separator = kept;
        EXPECT_EQ(namespace_separator(m), kept);
    }
    EXPECT_EQ(find_package(m, ""), nullptr);
    EXPECT_EQ(find_package(m, "a"), nullptr);
    // The middle package keeps an empty id, which lets find_namespace find it by an empty name. On
    // the empty model above, the same name gives null.
    m.namespaces.resize(3);
    m.namespaces[0].id = "a";
    m.namespaces[2].id = "a";
    EXPECT_EQ(find_package(m, "a"), &m.namespaces[0]);
    EXPECT_EQ(find_namespace(m, ""), &m.namespaces[1]);

    // The index counts from 0 and the key from 1, so index 9 gives together10.
    EXPECT_EQ(together_key(0), "@setting:together1");
    EXPECT_EQ(together_key(9), "@setting:together10");

    m.classes = {ClassInfo("A"), ClassInfo("B"), ClassInfo("A")};
    auto index = index_classes_by_id(m);
    EXPECT_EQ(index.size(), 2u);
    EXPECT_EQ(index.at("A"), &m.classes[2]);
    EXPECT_TRUE(index_classes_by_id(ClassDiagramModel{}).empty());
}

// Inheritance and extension are stored child first but written parent first, so an unmirrored one
// counts as reversed and mirroring cancels that. With heads on both ends this extra turn is
// dropped and mirrored alone decides. Composition, association and the unknown value 40 also
// follow mirrored alone.
TEST(ModelQueries, WrittenOrderFollowsKindAndMirror) {
    struct Case {
        ClassRelationKind kind;
        bool mirrored;
        bool bidirectional;
        bool reversed;
    };
    const Case cases[] = {
        {ClassRelationKind::Inheritance, false, false, true},  {ClassRelationKind::Inheritance, true, false, false},
        {ClassRelationKind::Extension, false, false, true},    {ClassRelationKind::Inheritance, false, true, false},
        {ClassRelationKind::Inheritance, true, true, true},    {ClassRelationKind::Composition, false, false, false},
        {ClassRelationKind::Composition, true, false, true},   {ClassRelationKind::Association, false, false, false},
        {static_cast<ClassRelationKind>(40), false, false, false},
    };
    for (const Case& c : cases) {
        ClassRelation r;
        r.from = "F";
        r.to = "T";
        r.multiplicity_from = "1";
        r.kind = c.kind;
        r.mirrored = c.mirrored;
        r.bidirectional = c.bidirectional;
        EXPECT_EQ(is_relation_written_reversed(r), c.reversed) << int(c.kind);
        // The multiplicity must move with its class. Only the from end has one here, so the first
        // written multiplicity is "1" for F and empty when T comes first.
        WrittenEnds ends = written_ends(r);
        EXPECT_EQ(ends.swapped, c.reversed);
        EXPECT_EQ(*ends.first, c.reversed ? "T" : "F");
        EXPECT_EQ(*ends.first_multiplicity, c.reversed ? "" : "1");
    }
}

// Despite the word name, the result is the id for each of the three alternatives: "swim" and "x y"
// are ignored.
TEST(ModelQueries, MemberNameOfEveryAlternative) {
    structure::ClassMemberStructured s;
    s.name = "swim";
    s.id = "m1";
    structure::ClassMemberRaw raw;
    raw.text = "x y";
    raw.id = "m2";
    structure::ClassMemberDivider divider;
    divider.id = "m3";
    EXPECT_EQ(member_name_of(structure::ClassMember(s)), "m1");
    EXPECT_EQ(member_name_of(structure::ClassMember(raw)), "m2");
    EXPECT_EQ(member_name_of(structure::ClassMember(divider)), "m3");
}

TEST(MemberRecords, TypeAfterMovesAnEarlierType) {
    structure::ClassMemberStructured s;
    s.set_type_after("int");
    EXPECT_EQ(s.type_position, structure::TypePosition::After);
    // Puts the record by hand into the state of a member whose type was written before the name.
    // The next call must then move "String" to leading_type instead of overwriting it, and mark
    // both positions as used.
    s.type_position = structure::TypePosition::Before;
    s.type = "String";
    s.set_type_after("Text");
    EXPECT_EQ(s.leading_type, "String");
    EXPECT_EQ(s.type, "Text");
    EXPECT_EQ(s.type_position, structure::TypePosition::Both);
    EXPECT_EQ(structure::visibility_of_char('~'), structure::MemberVisibility::Package);
    // A character that is no visibility sign gives None, not an error.
    EXPECT_EQ(structure::visibility_of_char('*'), structure::MemberVisibility::None);
}

}  // namespace
}  // namespace diagram::classdiag
