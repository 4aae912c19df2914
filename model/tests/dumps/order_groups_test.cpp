/*
 * Covers how the members of a view are sorted into the ordered groups behind the O lines, and how
 * two documents are compared group by group. The view type picks the set of groups: nodes and
 * subgraphs, classes and packages, or C4 boundaries. order_lines prints the groups of view "v" for
 * most tests, and order_difference_anchors turns a difference in order into anchors of the first
 * document. Members are compared by name, because the ids of a reread document differ.
 */
#include <gtest/gtest.h>

#include "dump_fixtures.hpp"
#include "model/dumps/order_groups.hpp"

namespace dt = diagram::text;
using namespace dump_fixtures;
using model::RelationshipKind;

namespace {

// The returned lines own their text, so callers can pass a document that lives only for the call.
std::vector<std::string> order_lines(const model::CanonicalDocument& doc, const model::ResolveScope& scope = {}) {
    const dt::SemanticContext c(doc, "v", scope);
    std::vector<std::string> lines;
    dt::append_order_lines(c, lines);
    return lines;
}

TEST(DumpNodeGroupsTest, NodesSubgraphsAndRelations) {
    DocumentBuilder b;
    b.add(element("a", "A"))
        .add(element("b", "B"))
        .add(element("g", "G", {{"is_group", "true"}}))
        .add(element("k", "K", {{"component_container_kind", ""}, {"is_group", "true"}}))
        .add(element("k2", "K2", {{"component_container_kind", "node"}}));
    b.add(relation("r1", "a", "b")).add(relation("c1", "k2", "a", RelationshipKind::Composition));
    // component_container_kind outranks is_group when it is present. K has it empty and is listed
    // as a node despite is_group, while K2 has a value and is a subgraph without is_group. The
    // composition from K2 to A is left out of the relations group, so only A>B remains.
    EXPECT_EQ(order_lines(b.build()),
              (std::vector<std::string>{"O nodes A B K", "O subgraphs G K2", "O relations A>B"}));
}

TEST(DumpNodeGroupsTest, StateAndErViewsTakeNodeGroups) {
    for (const auto type : {model::ViewType::StateDiagram, model::ViewType::ERDiagram, model::ViewType::Mixed}) {
        DocumentBuilder b(type);
        b.add(element("a", "A"));
        EXPECT_EQ(order_lines(b.build()), (std::vector<std::string>{"O nodes A", "O subgraphs", "O relations"}));
    }
}

TEST(DumpNodeGroupsTest, DanglingEndPrintsItsId) {
    const DependencyFixture f;
    // The node dep/x is found through the scope and prints its name X. The relation looks for an
    // element with the id "dep/x", finds none and falls back to that id.
    EXPECT_EQ(order_lines(f.doc, f.scope),
              (std::vector<std::string>{"O nodes A X", "O subgraphs", "O relations A>dep/x"}));
}

// Package P holds A and B, and Q holds C, each through a composition relation from the package.
// The builder is returned instead of the document, so a test can add to the view before it builds.
DocumentBuilder class_view() {
    DocumentBuilder b(model::ViewType::ClassDiagram);
    b.add(element("p", "P", {{"is_group", "true"}}))
        .add(element("q", "Q", {{"is_group", "true"}}))
        .add(element("a", "A"))
        .add(element("b", "B"))
        .add(element("c", "C"));
    b.add(relation("m1", "p", "a", RelationshipKind::Composition))
        .add(relation("m2", "p", "b", RelationshipKind::Composition))
        .add(relation("m3", "q", "c", RelationshipKind::Composition))
        .add(relation("r1", "a", "c", RelationshipKind::Association));
    return b;
}

TEST(DumpClassGroupsTest, PackagesInOrderAfterClasses) {
    const std::vector<std::string> lines = order_lines(class_view().build());
    // Classes are first listed flat in view order, whatever package they are in. The package
    // compositions become the member lists, so the association A>C is the only relation left.
    EXPECT_EQ(lines, (std::vector<std::string>{"O classes A B C", "O package P: A B", "O package Q: C",
                                               "O packages P Q", "O notes", "O relations A>C"}));
}

TEST(DumpClassGroupsTest, RelationToElementOutsideTheViewDoesNotThrow) {
    DocumentBuilder b = class_view();
    b.add(relation("r9", "a", "zz", RelationshipKind::Association));
    model::CanonicalDocument doc = b.build();
    // The element joins the document but not the view's list, so r9 has an end that exists and yet
    // lies outside the view.
    doc.add_element(element("zz", "Z"));
    std::vector<std::string> lines;
    // Must stop the test on a throw, since back() on an empty vector is undefined.
    ASSERT_NO_THROW(lines = order_lines(doc));
    // r9 was added last, so its absence here shows that the relation was left out and not merely
    // moved.
    EXPECT_EQ(lines.back(), "O relations A>C");
}

TEST(DumpClassGroupsTest, DependencyEndDoesNotThrow) {
    DependencyFixture f;
    f.doc.find_mutable_view("v")->type = model::ViewType::ClassDiagram;
    EXPECT_NO_THROW(order_lines(f.doc, f.scope));
}

TEST(DumpOrderDifferenceTest, FirstDifferenceOfEachGroup) {
    DocumentBuilder p;
    p.add(element("pa", "A")).add(element("pb", "B")).add(relation("pr", "pa", "pb"));
    const model::CanonicalDocument printed = p.build();
    struct Case {
        const char* name;
        std::vector<const char*> reread_nodes;
        // False where the reread nodes lack B, because the relation would then point at an id that
        // was never added.
        bool relation;
        std::vector<std::string> ids;
    };
    // Swapped differs at the first node, A against B, and gives the anchors of both. An extra node
    // at the end gives none, as the printed document has nothing at that place. In LastMissing, B
    // has no counterpart and gives pb; A matches, so pa can come only from the lost relation A>B.
    const Case cases[] = {
        {"Swapped", {"B", "A"}, true, {"pa", "pb"}},
        {"Same", {"A", "B"}, true, {}},
        {"ExtraAtEnd", {"A", "B", "New"}, true, {}},
        {"LastMissing", {"A"}, false, {"pb", "pa"}},
    };
    for (const Case& c : cases) {
        DocumentBuilder r;
        for (const char* name : c.reread_nodes) r.add(element(std::string("x") + name, name));
        if (c.relation) r.add(relation("xr", "xA", "xB"));
        const model::CanonicalDocument reread = r.build();
        std::vector<std::string> ids;
        for (const model::TriviaAnchor& key : dt::order_difference_anchors(printed, "v", {}, reread, "v")) {
            // A relation that differs is reported through an element too, never through the
            // relation itself.
            EXPECT_EQ(key.target, model::TriviaTarget::element);
            ids.push_back(key.owner);
        }
        EXPECT_EQ(ids, c.ids) << c.name;
    }
}

TEST(DumpOrderDifferenceTest, MissingGroupComparesWithEmpty) {
    DocumentBuilder p;
    p.add(element("pa", "A"));
    DocumentBuilder r(model::ViewType::ClassDiagram);
    r.add(element("xa", "A"));
    const model::CanonicalDocument printed = p.build();
    const model::CanonicalDocument reread = r.build();
    const auto keys = dt::order_difference_anchors(printed, "v", {}, reread, "v");
    // The class view has no "O nodes" group. The printed one is compared with an empty list, so A
    // counts as lost although the reread view has it among its classes.
    ASSERT_EQ(keys.size(), 1u);
    EXPECT_EQ(keys[0].owner, "pa");
}

}  // namespace

namespace {

using model::ElementKind;

TEST(DumpC4GroupsTest, TopLevelOnlyAndNoNotesPart) {
    DocumentBuilder b(model::ViewType::C4Container);
    b.add(element("a", "A", {}, ElementKind::Container)).add(element("b", "B", {}, ElementKind::Container));
    b.add(relation("r", "a", "b"));
    // Elements without a boundary go under an empty alias, hence "in :". No notes line appears, as
    // the view has no puml_subtype.
    EXPECT_EQ(order_lines(b.build()),
              (std::vector<std::string>{"O c4 in : A B", "O c4 boundaries", "O c4 relations A>B"}));
}

TEST(DumpC4GroupsTest, ContainmentGroupsByBoundaryAlias) {
    DocumentBuilder b(model::ViewType::C4Context);
    b.add(element("bb", "b", {}, ElementKind::Boundary))
        .add(element("ba", "a", {}, ElementKind::Boundary))
        .add(element("x", "X", {{"boundary_alias", "b"}}, ElementKind::System))
        .add(element("y", "Y", {{"boundary_alias", "a"}}, ElementKind::System));
    // boundary_alias is matched with the boundary's name and not its id: X names "b", while that
    // boundary's id is "bb". The member groups are sorted by alias, a before b, but the boundaries
    // line keeps the view's order, b before a.
    EXPECT_EQ(order_lines(b.build()),
              (std::vector<std::string>{"O c4 in a: Y", "O c4 in b: X", "O c4 boundaries b a", "O c4 relations"}));
}

TEST(DumpC4GroupsTest, NotesPartListsNotesWithStoredOwner) {
    DocumentBuilder with_part(model::ViewType::C4Context, {{"puml_subtype", "plantuml"}});
    with_part.add(element("x", "X", {{"import_name", "sys"}}, ElementKind::System));
    // puml_subtype brings in the notes group even while it is empty. build() copies the document,
    // so the builder can take another element afterwards.
    EXPECT_EQ(order_lines(with_part.build()).back(), "O c4 notes");
    with_part.add(element("n", "careful", {{"note_anchors", "[\"sys\"]"}}, ElementKind::Note));
    const model::CanonicalDocument doc = with_part.build();
    const dt::SemanticContext c(doc, "v", {});
    const std::vector<dt::OrderGroup> groups = dt::c4_order_groups(c);
    ASSERT_EQ(groups.back().header, "O c4 notes");
    ASSERT_EQ(groups.back().member_keys.size(), 1u);
    // The key is the owner as stored in note_anchors, "sys", which is X's import_name and neither
    // its id nor its name.
    EXPECT_EQ(groups.back().member_keys[0], (std::vector<std::string>{"sys"}));
}

TEST(DumpC4GroupsTest, DependencyEndDoesNotThrow) {
    DependencyFixture f;
    f.doc.find_mutable_view("v")->type = model::ViewType::C4Context;
    EXPECT_NO_THROW(order_lines(f.doc, f.scope));
}

}  // namespace
