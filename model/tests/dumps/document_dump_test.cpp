/*
 * Pins the sorted text lines that document_semantic_lines produces for one view, and the object
 * pairing and diffing built on such lines. The tests assemble a document with DocumentBuilder or
 * DependencyFixture, dump view "v" and compare the lines of one prefix letter: E for elements, R
 * for relations, V, D, C, P, O and S for the rest. Names replace ids and defaults drop out, so two
 * documents with different ids can give equal dumps. A scope, where given, lets the view reach
 * elements held by a dependency.
 */
#include <gtest/gtest.h>

#include <algorithm>

#include "dump_fixtures.hpp"
#include "model/dumps/document_dump.hpp"

namespace dt = diagram::text;
using namespace dump_fixtures;
using model::ElementKind;
using model::RelationshipKind;

namespace {

// The lines are copied out in their dump order, so callers can pass a temporary dump and keep the
// result. The prefixes include the trailing space, which ties the match to the whole line kind.
std::vector<std::string> with_prefix(const dt::SemanticLines& lines, std::string_view prefix) {
    std::vector<std::string> out;
    for (const std::string& line : lines) {
        if (line.starts_with(prefix)) out.push_back(line);
    }
    return out;
}

TEST(DocumentDumpTest, ElementAndRelationLines) {
    DocumentBuilder b;
    model::Element web = element("w", "Web", {{"stroke", "red"}}, ElementKind::Container);
    web.tags = {"a", "b"};
    b.add(std::move(web)).add(element("d", "Db", {{"join_id", "w"}}));
    b.add(relation("r1", "w", "d", RelationshipKind::Flow, "reads", {{"edge_arrow_type", "Filled"}}))
        .add(relation("r2", "w", "d", RelationshipKind::Flow, "reads"));
    const model::CanonicalDocument doc = b.build();
    const dt::SemanticLines lines = dt::document_semantic_lines(doc, "v");
    // Web was added first but Db comes first, since the dump is sorted. The colour name "red" is
    // printed in its hex form.
    EXPECT_EQ(with_prefix(lines, "E "),
              (std::vector<std::string>{"E Db | 0 | Db |  |  | ,, | join_id=w; ",
                                        "E Web | 3 | Web |  | a,b, | ,, | stroke=#FF0000; "}));
    // The filled arrow is the default for a Flow relation and leaves no trace, so r1 prints the
    // same line as r2. Both lines stay: equal objects are counted, not merged.
    EXPECT_EQ(with_prefix(lines, "R "),
              (std::vector<std::string>{"R Web -> Db | 1 | reads |  | ", "R Web -> Db | 1 | reads |  | "}));
    EXPECT_TRUE(std::is_sorted(lines.begin(), lines.end()));
}

TEST(DocumentDumpTest, ViewPropertiesAndFrontMatter) {
    DocumentBuilder b(model::ViewType::Generic,
                      {{"mermaid_front_matter", "title: T\n"}, {"empty", ""}, {"a", "1"}});
    const model::CanonicalDocument doc = b.build();
    // The front matter property is not listed among the V lines. A property with an empty value
    // still is, as "empty=".
    EXPECT_EQ(with_prefix(dt::document_semantic_lines(doc, "v"), "V "),
              (std::vector<std::string>{"V a=1", "V empty="}));
}

TEST(DocumentDumpTest, DirectiveRanksSkipUnorderedOnes) {
    using diagram::text::Dialect;
    DocumentBuilder b(model::ViewType::ClassDiagram, {{"puml_subtype", "class"}});
    b.view.raw_directives = {{"d1", "skinparam a", Dialect::plantuml},
                             {"d2", "legend right\nx\nendlegend", Dialect::plantuml},
                             {"d3", "left to right direction", Dialect::plantuml},
                             {"d4", "hide empty", Dialect::plantuml},
                             {"d5", "legend", Dialect::mermaid},
                             {"d6", "placed", Dialect::plantuml}};
    // This placement names directive d6, and that alone takes d6 out of the ranking; its text is
    // otherwise ordinary.
    model::StatementPlacement placed;
    placed.statement = {model::TriviaTarget::directive, "", "d6"};
    b.view.placements.push_back(placed);
    const model::CanonicalDocument doc = b.build();
    std::vector<std::string> d = with_prefix(dt::document_semantic_lines(doc, "v"), "D ");
    // Ranks count just the directives whose order matters. d4 is fourth in the list but gets rank
    // 1, because d2 and d3 are unordered, and d5 follows with rank 2. The number after the rank is
    // the dialect, 0 for Mermaid and 1 for PlantUML. The same word "legend" is unordered in
    // PlantUML and ranked in Mermaid.
    EXPECT_EQ(d, (std::vector<std::string>{"D 0 1 skinparam a", "D 1 1 hide empty", "D 2 0 legend",
                                           "D unordered 1 left to right direction",
                                           "D unordered 1 legend right\nx\nendlegend", "D unordered 1 placed"}));
}

// The same directive is unordered in the class diagram of the test above. In a Generic view it
// takes part in the ranking and gets 0.
TEST(DocumentDumpTest, DirectionKeepsItsRankWhereTheTextKeepsItsOrder) {
    DocumentBuilder b(model::ViewType::Generic);
    b.view.raw_directives = {{"d1", "left to right direction", diagram::text::Dialect::plantuml}};
    const model::CanonicalDocument doc = b.build();
    EXPECT_EQ(with_prefix(dt::document_semantic_lines(doc, "v"), "D "),
              (std::vector<std::string>{"D 0 1 left to right direction"}));
}

TEST(DocumentDumpTest, TriviaAndPlacementLines) {
    DocumentBuilder b;
    b.add(element("w", "Web"));
    // Trivia without a dialect argument keep verbatim unset, which matters for the last entry: a
    // verbatim kind with no dialect prints 0, as comments do.
    auto trivia = [](model::TriviaTarget target, std::string owner, model::TriviaSlot slot, model::TriviaKind kind,
                     std::string text, std::optional<diagram::text::Dialect> dialect = std::nullopt) {
        model::ViewTrivia t;
        t.anchor = {target, std::move(owner), {}};
        t.slot = slot;
        t.kind = kind;
        t.text = std::move(text);
        t.verbatim = dialect;
        return t;
    };
    using T = model::TriviaTarget;
    using S = model::TriviaSlot;
    using K = model::TriviaKind;
    // The printed slot is not always the stored one. The header entry is stored as after but
    // printed as @before, the title entry is stored as before but printed as @after, and body_end
    // is folded into @after. Header and title have no owner, so nothing follows the slot.
    b.view.trivia = {trivia(T::header, "", S::after, K::comment, "%% head"),
                     trivia(T::element, "w", S::after, K::comment, "%% c"),
                     trivia(T::element, "w", S::before, K::gap, ""),
                     trivia(T::title, "", S::before, K::verbatim, "v", diagram::text::Dialect::plantuml),
                     trivia(T::element, "w", S::body_end, K::verbatim, "x")};
    model::StatementPlacement p;
    p.statement = {T::setting, "s", "k"};
    p.scope = {model::ObjectKind::element, "w"};
    // The kind is cast from a bare number instead of named. The dump must answer with "none" here
    // and not print the id "x".
    p.next = {static_cast<model::ObjectKind>(9), "x"};
    b.view.placements.push_back(p);
    const model::CanonicalDocument doc = b.build();
    const dt::SemanticLines lines = dt::document_semantic_lines(doc, "v");
    EXPECT_EQ(with_prefix(lines, "C "),
              (std::vector<std::string>{"C 0 %% c @after Web", "C 0 %% head @before ", "C 0 x @after Web",
                                        "C 2 v @after ", "C gap  @before Web"}));
    // The scope id "w" is turned into the element's name, while the setting keeps its owner and
    // key as "s/k".
    EXPECT_EQ(with_prefix(lines, "P "), (std::vector<std::string>{"P 22 s/k in Web before none"}));
}

TEST(DocumentDumpTest, OrderAndSequenceLines) {
    DocumentBuilder b(model::ViewType::SequenceDiagram);
    b.add(element("a", "A"));
    // Even a default ViewContent has to yield exactly one S line.
    b.view.content = model::ViewContent{};
    const model::CanonicalDocument doc = b.build();
    const dt::SemanticLines lines = dt::document_semantic_lines(doc, "v");
    // A group with no members still prints its header, so an empty group is visible in a
    // comparison.
    EXPECT_EQ(with_prefix(lines, "O "), (std::vector<std::string>{"O nodes A", "O relations", "O subgraphs"}));
    EXPECT_EQ(with_prefix(lines, "S ").size(), 1u);
}

TEST(DocumentDumpTest, MissingViewGivesNothing) {
    DocumentBuilder b;
    b.add(element("w", "Web"));
    const model::CanonicalDocument doc = b.build();
    EXPECT_TRUE(dt::document_semantic_lines(doc, "nope").empty());
}

TEST(DocumentDumpTest, ScopeDecidesWhichElementsAppear) {
    const DependencyFixture f;
    // Declared before the assertion because the macro wraps the assignment in its own block, and
    // the lines are needed after it.
    dt::SemanticLines with_scope;
    ASSERT_NO_THROW(with_scope = dt::document_semantic_lines(f.doc, "v", f.scope));
    EXPECT_EQ(with_prefix(with_scope, "E ").size(), 2u);
    // The dependency's element has the id "x", so the end "dep/x" matches no element id and is
    // printed as it stands instead of as the name X.
    EXPECT_EQ(with_prefix(with_scope, "R "), (std::vector<std::string>{"R A -> dep/x | 1 | calls |  | "}));
    const dt::SemanticLines without = dt::document_semantic_lines(f.doc, "v");
    // Without the scope "dep/x" resolves to nothing. Only A is left, and the relation is dropped
    // with its unresolved end.
    EXPECT_EQ(with_prefix(without, "E ").size(), 1u);
    EXPECT_TRUE(with_prefix(without, "R ").empty());
}

TEST(DocumentDumpTest, ReprintedDocumentWithOtherIdsComparesEqual) {
    // Builds the same content twice with different id prefixes. The fill is also spelled
    // differently, "red" against "#ff0000", and note_link and the trivia anchor hold the prefixed
    // relation id. All of these must come out alike for the diff to be empty.
    auto build = [](const std::string& prefix) {
        const std::string link = prefix + "r";
        DocumentBuilder b;
        b.add(element(prefix + "a", "A", {{"fill", prefix == "p" ? "red" : "#ff0000"}}))
            .add(element(prefix + "b", "B", {{"note_anchors", "[\"A\"]"}, {"note_link", link.c_str()}}));
        b.add(relation(prefix + "r", prefix + "a", prefix + "b", RelationshipKind::Flow, "x"));
        model::ViewTrivia t;
        t.anchor = {model::TriviaTarget::relation, prefix + "r", {}};
        t.text = "%% c";
        b.view.trivia.push_back(t);
        return b.build();
    };
    const model::CanonicalDocument p = build("p");
    const model::CanonicalDocument q = build("q");
    // An empty string from the diff means that the two dumps are equal.
    EXPECT_EQ(dt::diff_semantic_lines(dt::document_semantic_lines(p, "v"), dt::document_semantic_lines(q, "v")), "");
}

}  // namespace

namespace {

// Runs the unresolvable end "dep/x" through the listed view types, since the view type decides
// which order groups and lines are built. The type's number is added to the message so that a
// failure shows which one threw.
TEST(DocumentDumpTest, DanglingEndNeverThrowsInAnyViewType) {
    using VT = model::ViewType;
    for (const VT type : {VT::Generic, VT::ClassDiagram, VT::C4Context, VT::C4Deployment, VT::StateDiagram,
                          VT::ERDiagram, VT::SequenceDiagram, VT::Mixed}) {
        DependencyFixture f;
        f.doc.find_mutable_view("v")->type = type;
        f.doc.find_mutable_element("a")->properties.emplace("state_declared", "true");
        dt::SemanticLines lines;
        EXPECT_NO_THROW(lines = dt::document_semantic_lines(f.doc, "v", f.scope)) << static_cast<int>(type);
        // A dump that came back empty would also pass the no-throw check, so some output is
        // required too.
        EXPECT_FALSE(lines.empty());
    }
}

}  // namespace

namespace {

// Objects pair by their whole dump line, whatever their ids; twin lines
// pair one to one, in the order of the second view.
TEST(PairViewObjectsTest, PairsByDumpLineInTheSecondViewsOrder) {
    DocumentBuilder a;
    a.add(element("a1", "Start")).add(element("a2", "Ship")).add(element("a3", "Bill"));
    a.add(relation("ar1", "a1", "a2", RelationshipKind::Flow, "go"))
        .add(relation("ar2", "a1", "a2", RelationshipKind::Flow, "go"))
        .add(relation("ar3", "a2", "a3"));
    DocumentBuilder b;
    model::Element bill = element("b3", "Bill");
    // The description changes Bill's dump line, so a3 and b3 stay unpaired although their names
    // agree.
    bill.description = "only here";
    b.add(std::move(bill)).add(element("b2", "Ship")).add(element("b1", "Start")).add(element("b9", "New"));
    b.add(relation("br3", "b2", "b3"))
        .add(relation("br1", "b1", "b2", RelationshipKind::Flow, "go"))
        .add(relation("br2", "b1", "b2", RelationshipKind::Flow, "go"))
        .add(relation("br4", "b1", "b2", RelationshipKind::Flow, "go"));
    const model::CanonicalDocument first = a.build();
    const model::CanonicalDocument second = b.build();

    const dt::PairedObjects paired = dt::pair_view_objects(first, "v", second, "v", {});
    // The returned ids belong to the first view but follow the second view's order: Ship, then
    // Start. New has no partner and adds nothing.
    EXPECT_EQ(paired.element_ids, (std::vector<std::string>{"a2", "a1"}));
    // ar3 pairs with br3 even though the Bill elements do not pair, because a relation line holds
    // only the names of its ends. The second view has three "go" lines and the first has two, so
    // ar1 and ar2 go to br1 and br2, and br4 is left over.
    EXPECT_EQ(paired.relationship_ids, (std::vector<std::string>{"ar3", "ar1", "ar2"}));

    // A view id that the second document does not have gives no pairs instead of an error.
    const dt::PairedObjects none = dt::pair_view_objects(first, "v", second, "missing", {});
    EXPECT_TRUE(none.element_ids.empty());
    EXPECT_TRUE(none.relationship_ids.empty());
}

// The first view resolves through its scope: a dependency's element pairs
// with the same element held by the second document.
TEST(PairViewObjectsTest, TheFirstViewResolvesThroughItsScope) {
    DependencyFixture fixture;
    DocumentBuilder b;
    b.add(element("x", "X"));
    const model::CanonicalDocument second = b.build();
    const dt::PairedObjects scoped = dt::pair_view_objects(fixture.doc, "v", second, "v", fixture.scope);
    const dt::PairedObjects unscoped = dt::pair_view_objects(fixture.doc, "v", second, "v", {});
    // The single pair is X, reached through "dep/x". A has no counterpart in the second document.
    EXPECT_EQ(scoped.element_ids.size(), 1u);
    EXPECT_TRUE(unscoped.element_ids.empty());
}

}  // namespace
