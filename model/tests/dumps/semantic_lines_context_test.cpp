/*
 * Pins the exact strings a semantic context gives to the elements and relationships of one view,
 * and the helpers that work from those strings. Each context test assembles a document with a
 * builder, constructs a SemanticContext from document, view id and scope, and then reads its view,
 * printed_names and reference_names. Expected lists follow the view's element order, so the order
 * of the add calls is part of the test data. The last tests call the helpers for ordinals,
 * property text and order matching directly, without building a context themselves.
 */
#include <gtest/gtest.h>

#include <algorithm>

#include "dump_fixtures.hpp"
#include "model/dumps/semantic_lines.hpp"

namespace dt = diagram::text;
using namespace dump_fixtures;
using model::ElementKind;
using model::RelationshipKind;

namespace {

// Goes through printed_name, which falls back to the id, so an element without a name shows up in
// the list as its raw id instead of vanishing.
std::vector<std::string> names_in_view_order(const dt::SemanticContext& context) {
    std::vector<std::string> out;
    for (const model::Element* e : context.view.elements) out.push_back(dt::printed_name(context.printed_names, e->id));
    return out;
}

// Tests that start from this builder expect role prefixes and ordinals, while the default builder
// leaves two equal display names identical.
DocumentBuilder activity() { return DocumentBuilder(model::ViewType::Generic, {{"puml_subtype", "activity"}}); }

TEST(DumpPlainNamingTest, DisplayNamesAndNoteOrdinals) {
    DocumentBuilder b;
    // The two Billing elements share a name on purpose, and import_name wins over the display name
    // for e3. n1 and n2 differ only in import_name, so their text, anchors and side give the same
    // base. "__not" falls one letter short of the "__note" beginning that marks a generated note
    // name.
    b.add(element("e1", "Billing"))
        .add(element("e2", "Billing"))
        .add(element("e3", "Other", {{"import_name", "billing_svc"}}))
        .add(element("n1", "Remember", {{"import_name", "__note_1"}, {"note_anchors", "[\"e1\"]"}, {"note_side", "left"}}))
        .add(element("n2", "Remember", {{"import_name", "__note_2"}, {"note_anchors", "[\"e1\"]"}, {"note_side", "left"}}))
        .add(element("n3", "Six", {{"import_name", "__note"}}))
        .add(element("n4", "Short", {{"import_name", "__not"}}));
    const model::CanonicalDocument doc = b.build();
    const dt::SemanticContext c(doc, "v", {});
    // The ordinal counts notes with the same base, so n1 and n2 end in #0 and #1. n3 has neither
    // anchors nor side, which leaves both fields empty in "note:Six||#0".
    EXPECT_EQ(names_in_view_order(c),
              (std::vector<std::string>{"Billing", "Billing", "billing_svc", "note:Remember|[\"e1\"]|left#0",
                                        "note:Remember|[\"e1\"]|left#1", "note:Six||#0", "__not"}));
    // The map is keyed by element id, so equal printed names still take one entry each.
    EXPECT_EQ(c.printed_names.size(), 7u);
}

TEST(DumpActivityNamingTest, RolesGroupsAndStructuralNames) {
    DocumentBuilder b = activity();
    // merge_id and join_id hold import names, not element ids: "m1" on the if element leads to
    // element m. Loop ends are found through flows instead. r1 leaves the while condition on
    // branch "no", which makes x its exit, and r3 leaves the repeat condition on "back_edge",
    // which makes re its entry. r2 has the same branch as r1 but starts at an if condition, so y
    // gets no owner from it.
    b.add(element("s1", "Ship"))
        .add(element("s2", "Ship"))
        .add(element("g", "Checkout", {{"is_group", "true"}, {"activity_role", "partition"}}))
        .add(element("if", "paid?", {{"activity_role", "if-cond"}, {"merge_id", "m1"}, {"join_id", "j1"}}))
        .add(element("m", "", {{"activity_role", "merge"}, {"import_name", "m1"}}))
        .add(element("j", "", {{"activity_role", "join"}, {"import_name", "j1"}}))
        .add(element("w", "more?", {{"activity_role", "while-cond"}}))
        .add(element("x", "", {{"activity_role", "merge"}}))
        .add(element("ic", "ok?", {{"activity_role", "if-cond"}}))
        .add(element("y", "", {{"activity_role", "merge"}}))
        .add(element("r", "again?", {{"activity_role", "repeat-cond"}}))
        .add(element("re", "", {{"activity_role", "repeat-entry"}}))
        .add(element("re2", "", {{"activity_role", "repeat-entry"}}))
        .add(element("n1", "fragile", {{"note_anchors", "[\"Ship\"]"}}, ElementKind::Note))
        .add(element("n2", "lost", {{"note_anchors", "[\"Nowhere\"]"}}, ElementKind::Note))
        .add(element("n3", "plain", {{"note_anchors", "bad"}}, ElementKind::Note))
        .add(relation("r1", "w", "x", RelationshipKind::Flow, "", {{"activity_branch", "no"}}))
        .add(relation("r2", "ic", "y", RelationshipKind::Flow, "", {{"activity_branch", "no"}}))
        .add(relation("r3", "r", "re", RelationshipKind::Flow, "", {{"activity_branch", "back_edge"}}));
    const model::CanonicalDocument doc = b.build();
    const dt::SemanticContext c(doc, "v", {});
    // An owned node carries its owner's full name, ordinal included, and takes no ordinal of its
    // own. Nodes without an owner, y and re2, fall back to role, colon and ordinal. The anchor
    // "Ship" fits two steps and resolves to the first, ":Ship#0". An anchor that matches nothing
    // prints <dangling>, while "bad" is not a readable list and so counts as having no anchor.
    EXPECT_EQ(names_in_view_order(c),
              (std::vector<std::string>{":Ship#0", ":Ship#1", "group:Checkout#0", "if-cond:paid?#0",
                                        "merge(if-cond:paid?#0)", "join(if-cond:paid?#0)", "while-cond:more?#0",
                                        "exit(while-cond:more?#0)", "if-cond:ok?#0", "merge:#0",
                                        "repeat-cond:again?#0", "entry(repeat-cond:again?#0)", "repeat-entry:#0",
                                        "note@:Ship#0:fragile#0", "note@<dangling>:lost#0", "note@:plain#0"}));
}

TEST(DumpActivityNamingTest, OwnerWithoutNameFallsBackToRoleText) {
    // The merge's owner is a note, which is named only later.
    DocumentBuilder b = activity();
    b.add(element("m", "", {{"activity_role", "merge"}, {"import_name", "m1"}}))
        .add(element("n", "owner", {{"merge_id", "m1"}}, ElementKind::Note));
    const model::CanonicalDocument doc = b.build();
    const dt::SemanticContext c(doc, "v", {});
    // The merge gets the same text as one without an owner. The note has no anchors, so nothing
    // stands between "note@" and the colon.
    EXPECT_EQ(names_in_view_order(c), (std::vector<std::string>{"merge:#0", "note@:owner#0"}));
}

TEST(DumpContextTest, RelationshipEndOutsideTheViewKeepsItsId) {
    const DependencyFixture f;
    // Construction is tried on a temporary first, so an exception over the outside end is reported
    // here and stops the test before the context is used.
    ASSERT_NO_THROW(dt::SemanticContext(f.doc, "v", f.scope));
    const dt::SemanticContext c(f.doc, "v", f.scope);
    ASSERT_EQ(c.view.relationships.size(), 1u);
    // The source end prints its name, A, while the target has no printed name and so appears as
    // its id, "dep/x".
    EXPECT_EQ(c.reference_names.at("r1"), "relation A>dep/x:calls");
    EXPECT_EQ(c.printed_names.count("dep/x"), 0u);
    EXPECT_EQ(c.printed_names.at("x"), "X");
}

TEST(DumpContextTest, ReferenceNamesAndMissingView) {
    DocumentBuilder b;
    // The import name "r2" equals the id of the second relationship, so both compete for one key
    // in reference_names.
    b.add(element("a", "A")).add(element("b", "B", {{"import_name", "r2"}}));
    b.add(relation("r1", "a", "b", RelationshipKind::Flow, "calls")).add(relation("r2", "b", "a"));
    const model::CanonicalDocument doc = b.build();
    const dt::SemanticContext c(doc, "v", {});
    // Elements are entered under their printed name and relationships under their id, which is why
    // the two can collide.
    EXPECT_EQ(c.reference_names.at("A"), "A");
    EXPECT_EQ(c.reference_names.at("r1"), "relation A>r2:calls");
    EXPECT_EQ(c.reference_names.at("r2"), "r2");  // the element's entry stays
    // An unknown view id is not an error: the context is built with everything empty.
    const dt::SemanticContext none(doc, "missing", {});
    EXPECT_TRUE(none.view.elements.empty());
    EXPECT_TRUE(none.printed_names.empty());
    EXPECT_TRUE(none.reference_names.empty());
}

// Holds two relationships from a to b with an opposite one between them, so an ordinal counted per
// pair of ends can be told from a position in the view.
class DumpAnchorTest : public testing::Test {
protected:
    DumpAnchorTest() {
        DocumentBuilder b;
        b.add(element("a", "A")).add(element("b", "B"));
        b.add(relation("r1", "a", "b")).add(relation("r2", "b", "a")).add(relation("r3", "a", "b"));
        // The directive has to be in the builder's view before build() produces the document.
        b.view.raw_directives.push_back({"d1", "skinparam x", diagram::text::Dialect::plantuml});
        doc = b.build();
    }
    model::CanonicalDocument doc;
};

TEST_F(DumpAnchorTest, AnchorHomeAndPartKeyTexts) {
    using T = model::TriviaTarget;
    using K = model::ObjectKind;
    const dt::SemanticContext c(doc, "v", {});
    EXPECT_EQ(dt::anchor_text({T::element, "a", ""}, c), "A");
    EXPECT_EQ(dt::anchor_text({T::relation, "r1", ""}, c), "relation A->B#0");
    // r3 is the third relationship in the view but the second from A to B, hence #1. r2 runs the
    // other way and starts again at #0.
    EXPECT_EQ(dt::anchor_text({T::relation, "r3", ""}, c), "relation A->B#1");
    EXPECT_EQ(dt::anchor_text({T::relation, "r2", ""}, c), "relation B->A#0");
    // An unknown relationship id is printed as it stands, without an ordinal.
    EXPECT_EQ(dt::anchor_text({T::relation, "zz", ""}, c), "relation zz");
    EXPECT_EQ(dt::anchor_text({T::stream, "s", "t"}, c), "stream s/t");
    // A title target has no anchor text, even with owner and part filled in.
    EXPECT_EQ(dt::anchor_text({T::title, "x", "y"}, c), "");
    EXPECT_EQ(dt::home_text({K::relation, "r3"}, c), "relation A->B#1");
    EXPECT_EQ(dt::home_text({K::stream, "s"}, c), "stream s");
    EXPECT_EQ(dt::home_text({K::element, "b"}, c), "B");
    // This kind value ends in the fallback text, although "b" is the id of an existing element.
    EXPECT_EQ(dt::home_text({static_cast<K>(7), "b"}, c), "none");
    const model::View& view = *doc.find_view("v");
    // The part id is looked up among the view's raw directives and replaced by the directive's
    // text. When none matches, as on the next line, the key is a number for the target followed by
    // owner and part.
    EXPECT_EQ(dt::part_key_text({T::directive, "", "d1"}, view), "directive skinparam x");
    EXPECT_EQ(dt::part_key_text({T::directive, "f", "n"}, view), "6 f/n");
    // This variant takes document and view id in place of a ready context, and must return the
    // same texts as the calls above.
    EXPECT_EQ(dt::anchor_text_in_document(doc, "v", {T::directive, "", "d1"}), "directive skinparam x");
    EXPECT_EQ(dt::anchor_text_in_document(doc, "v", {T::relation, "r3", ""}), "relation A->B#1");
}

TEST(DumpIdentityKeyTest, CountsPerKindEndsAndBranch) {
    DocumentBuilder b;
    b.add(element("a", "a")).add(element("b", "b"));
    b.add(relation("r1", "a", "b", RelationshipKind::Dependency))
        .add(relation("r2", "a", "b", RelationshipKind::Dependency))
        .add(relation("r3", "a", "b", RelationshipKind::Flow))
        .add(relation("r4", "a", "b", RelationshipKind::Dependency, "", {{"activity_branch", "yes"}}));
    const model::CanonicalDocument doc = b.build();
    const dt::SemanticContext c(doc, "v", {});
    using P = std::pair<std::string, std::string>;
    // A key is made of kind number, ends, branch and ordinal, and the ordinal counts only
    // relationships equal in all the others. r1 and r2 get #0 and #1, r3 restarts because its kind
    // differs, and r4 because of its branch "yes". An empty branch leaves the space before the #
    // in place.
    EXPECT_EQ(dt::relationship_identity_keys(c),
              (std::vector<P>{{"2 a>b #0", "r1"}, {"2 a>b #1", "r2"}, {"1 a>b #0", "r3"}, {"2 a>b yes#0", "r4"}}));
}

TEST(DumpOrdinalKeyTest, KeepsTheFirstNameButAdvances) {
    model::IdTextMap names;
    dt::OrdinalCounter counter;
    const model::Element e = element("e", "x");
    dt::assign_ordinal_key(names, counter, e, "base");
    // The second call finds the id already named and leaves "base#0" alone, but still uses up
    // ordinal 1, so the counter stands at 2.
    dt::assign_ordinal_key(names, counter, e, "base");
    EXPECT_EQ(names.at("e"), "base#0");
    EXPECT_EQ(counter.at("base"), 2);
}

TEST(DumpPropertyTextTest, SortedAndReferencesMapped) {
    const model::IdTextMap names{{"e1", "Left"}, {"e2", "Right"}};
    // Ids are replaced only under the reference keys note_anchors, join_id and merge_id, so
    // "plain" keeps "e1" although that id has a name. An id without a name stays as written, and
    // import_name is left out of the text. Each list item is followed by a comma, the last one
    // too.
    const std::pair<model::PropertyMap, std::string> cases[] = {
        {{{"b", "x"}, {"a", "y"}}, "a=y; b=x; "},
        {{{"note_anchors", "[\"e1\",\"e2\"]"}}, "note_anchors=[Left,Right,]; "},
        {{{"join_id", "e1"}}, "join_id=Left; "},
        {{{"merge_id", "unmapped"}}, "merge_id=unmapped; "},
        {{{"plain", "e1"}}, "plain=e1; "},
        {{{"import_name", "e1"}}, ""},
        {{}, ""},
    };
    for (const auto& [properties, text] : cases) EXPECT_EQ(dt::property_text(properties, names), text) << text;
}

TEST(DumpWrittenOrderTest, MapsRereadOrderBackToPrintedIds) {
    DocumentBuilder p;
    p.add(element("p1", "A")).add(element("p2", "B")).add(element("p3", "OnlyPrinted"));
    p.add(relation("pr1", "p1", "p2")).add(relation("pr2", "p2", "p1"));
    DocumentBuilder r;
    // No id is shared between the two documents, so the match can rest only on names and ends.
    r.add(element("x9", "New")).add(element("x2", "B")).add(element("x1", "A"));
    r.add(relation("xr2", "x2", "x1")).add(relation("xr1", "x1", "x2"));
    const model::CanonicalDocument printed = p.build();
    const model::CanonicalDocument reread = r.build();
    const dt::WrittenOrder order = dt::match_written_order(printed, "v", reread, "v", {});
    // The reread order is New, B, A. New has no printed counterpart and is skipped, B gives p2 and
    // A gives p1. p3 was not reread, so it is missing from the result.
    EXPECT_EQ(order.element_ids, (std::vector<std::string>{"p2", "p1"}));
    EXPECT_EQ(order.relationship_ids, (std::vector<std::string>{"pr2", "pr1"}));
}

}  // namespace
