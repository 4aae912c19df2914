/*
 * Checks the plan that puts a class diagram model into writing order as an outline of nodes,
 * blocks and relations. Each test builds a small model by hand, plans it for Mermaid or PlantUML,
 * and compares the outline as short strings that show order, nesting and declaration at once. The
 * plan hands back pointers into the model, so the model has to outlive it. The closing tests cover
 * the order of classes and packages, which follows the plan unless that plan is refused.
 */
#include "diagram/classdiag/class_text_plan.hpp"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace diagram::classdiag {
namespace {

using text::Dialect;

// Nodes as "key", with "@home" when in a block, "+" when declared, "#k" for a
// kind other than 0.
std::vector<std::string> nodes_of(const ClassTextPlan& plan) {
    std::vector<std::string> out;
    for (const text::OutlineNode& n : plan.outline.nodes) {
        std::string s(n.key);
        if (!n.home.empty()) s += "@" + std::string(n.home);
        if (n.declared) s += "+";
        // The number is the enum's own value, so reordering the enum changes the expected strings.
        // In these tests #1 appears on lollipops and #2 on blocks.
        if (n.introduction != text::NodeIntroduction::free) s += "#" + std::to_string(static_cast<int>(n.introduction));
        // Checked here so that every test listing its nodes also proves that the two flags agree.
        EXPECT_EQ(n.declared, n.declare_before_relations) << s;
        out.push_back(s);
    }
    return out;
}

// Reads only the first region of the block, and at() throws if the block has none.
std::vector<std::string> region_of(const ClassTextPlan& plan, std::string_view block) {
    for (const text::OutlineBlock& b : plan.outline.blocks)
        if (b.key == block) return {b.regions.at(0).begin(), b.regions.at(0).end()};
    // The failure is recorded before the empty list is returned, so a test that expects an empty
    // region cannot pass on a missing block.
    ADD_FAILURE() << "no block " << block;
    return {};
}

// Leave the name empty to get a relation that the plan keys by its position.
ClassRelation relation(std::string from, std::string to, std::string name = {}) {
    ClassRelation r;
    r.from = std::move(from);
    r.to = std::move(to);
    r.statement_name = std::move(name);
    return r;
}

ClassNamespace package(std::string id, std::vector<std::string> classes, std::string parent = {},
                       bool implicit = false) {
    ClassNamespace p;
    // The label takes the moved string first and the id is then copied from it, so both hold the
    // same text.
    p.id = p.label = std::move(id);
    p.class_ids = std::move(classes);
    p.parent_id = std::move(parent);
    p.implicit = implicit;
    return p;
}

// Plans with no kept comments and no placed statements; tests that need either call
// build_class_text_plan themselves.
ClassTextPlan plan_of(const ClassDiagramModel& m, Dialect dialect = Dialect::mermaid) {
    return build_class_text_plan(m, dialect, text::Trivia{}, {});
}

TEST(ClassTextPlan, KeysOfClassesRelationsAndStrayEnds) {
    ClassDiagramModel m;
    m.classes = {ClassInfo("@x"), ClassInfo("\\y"), ClassInfo("A")};
    m.relations = {relation("A", "Z"), relation("Z", "A", "r1"), relation("A", "@x"), relation("A", "A")};
    ClassTextPlan plan = plan_of(m);
    // An id that starts with @ or a backslash gets a backslash in front, which keeps it apart from
    // made-up keys such as @relation:0. Z is no class of the model, but relations name it, so it
    // gets a key after the classes.
    EXPECT_EQ(plan.entity_keys, (std::vector<std::string>{"\\@x", "\\\\y", "A", "Z"}));
    // A named relation still uses up its position: r1 stands at 1, so the next unnamed one is
    // keyed 2.
    EXPECT_EQ(plan.relation_keys,
              (std::vector<std::string>{"@relation:0", "@relation:r1", "@relation:2", "@relation:3"}));
    // Only the class with the backslash is declared, because no relation would introduce it.
    EXPECT_EQ(nodes_of(plan), (std::vector<std::string>{"\\@x", "\\\\y+", "A", "Z"}));
    ASSERT_EQ(plan.outline.relations.size(), 4u);
    EXPECT_EQ(plan.outline.relations[2].to, "\\@x");
    EXPECT_EQ(plan.outline.block_reopening, 1);
    EXPECT_EQ(plan.outline.relations_name_new_nodes, 1);
    EXPECT_FALSE(text::write_is_refused(plan.body_plan.losses));
}

TEST(ClassTextPlan, WrittenOrderDecidesRelationEnds) {
    ClassDiagramModel m;
    m.classes = {ClassInfo("Child"), ClassInfo("Parent")};
    ClassRelation r = relation("Child", "Parent");
    r.kind = ClassRelationKind::Inheritance;
    m.relations = {r};
    ClassTextPlan plan = plan_of(m);
    // The model points from child to parent, but the outline holds the ends as they will be
    // written, and an inheritance without a hint is written parent first.
    EXPECT_EQ(plan.outline.relations[0].from, "Parent");
    EXPECT_EQ(plan.outline.relations[0].to, "Child");
}

TEST(ClassTextPlan, BareRelationEndsDeclaredOnlyWhereTheDialectNeedsIt) {
    ClassDiagramModel m;
    m.classes = {ClassInfo("A"), ClassInfo("B")};
    m.relations = {relation("A", "B")};
    EXPECT_EQ(nodes_of(plan_of(m)), (std::vector<std::string>{"A", "B"}));
    // For the same model PlantUML declares the first class A and leaves B to the relation, while
    // Mermaid declares neither.
    EXPECT_EQ(nodes_of(plan_of(m, Dialect::plantuml)), (std::vector<std::string>{"A+", "B"}));
    EXPECT_EQ(plan_of(m, Dialect::plantuml).outline.block_reopening, 0);

    struct Case {
        const char* what;
        // A plain function pointer, so the lambdas in the table cannot capture anything.
        void (*change)(ClassInfo&);
        bool declared;
    };
    // A class named by a relation needs its own declaration only for content the relation cannot
    // carry. A label equal to the id adds nothing, and a CSS class alone does not force one
    // either.
    const Case cases[] = {
        {"element label", [](ClassInfo& c) { c.element_label = "x"; }, true},
        {"label equal to id", [](ClassInfo& c) { c.label = c.id; }, false},
        {"other label", [](ClassInfo& c) { c.label = "Other"; }, true},
        {"member", [](ClassInfo& c) { c.members.emplace_back(structure::ClassMemberRaw{}); }, true},
        {"visibility", [](ClassInfo& c) { c.declared_visibility = structure::MemberVisibility::Public; }, true},
        {"spot", [](ClassInfo& c) { c.spot = diagram::StereotypeSpot{}; }, true},
        {"css class only", [](ClassInfo& c) { c.css_classes = {"hot"}; }, false},
    };
    for (const Case& c : cases) {
        // Each case changes a fresh copy, so changes do not add up from row to row.
        ClassDiagramModel changed = m;
        c.change(changed.classes[0]);
        EXPECT_EQ(plan_of(changed).outline.nodes[0].declared, c.declared ? 1 : 0) << c.what;
    }
}

TEST(ClassTextPlan, ClassesTheTextNamedCountAsDeclaredForPlantUml) {
    ClassDiagramModel m;
    m.classes = {ClassInfo("A"), ClassInfo("B")};
    m.relations = {relation("A", "B")};
    // A kept comment under the key B shows that the text had named B. B then counts as declared in
    // the text, and A loses the declaration it gets in the PlantUML case above.
    text::TriviaEntry comment;
    comment.key = "B";
    comment.text = "' kept";
    const text::Trivia trivia({comment});
    ClassTextPlan plan = build_class_text_plan(m, Dialect::plantuml, trivia, {});
    EXPECT_EQ(nodes_of(plan), (std::vector<std::string>{"A", "B"}));
    EXPECT_EQ(plan.outline.nodes[1].declared_in_text, 1);
    EXPECT_EQ(plan.outline.nodes[0].declared_in_text, 0);
}

TEST(ClassTextPlan, PlacementProblemsFollowThePlanProblems) {
    ClassDiagramModel m;
    m.classes = {ClassInfo("A")};
    // The statement belongs to an entity that the model does not have, so it cannot be placed.
    std::vector<text::StatementToPlace> placed(1);
    placed[0].statement = text::Statement(9, "@click:Gone", "click Gone href \"x\"");
    placed[0].entity = "Gone";
    ClassTextPlan plan = build_class_text_plan(m, Dialect::plantuml, text::Trivia{}, std::move(placed));
    ASSERT_FALSE(plan.body_plan.losses.empty());
    // Looking at the last loss checks the order as well: placement problems come after those of
    // the plan itself.
    EXPECT_NE(plan.body_plan.losses.back().message.find("an entity"), std::string::npos)
        << plan.body_plan.losses.back().message;
}

TEST(ClassTextPlan, ClassWithoutRelationOrInPackageOrFollowedIsDeclared) {
    ClassDiagramModel m;
    m.classes = {ClassInfo("Alone"), ClassInfo("Inside"), ClassInfo("Followed"), ClassInfo("End")};
    m.namespaces = {package("P", {"Inside"})};
    m.relations = {relation("Inside", "End"), relation("Followed", "End")};
    std::vector<text::StatementToPlace> placed(1);
    placed[0].statement = text::Statement(9, "@click:Followed", "click Followed href \"x\"");
    placed[0].entity = "Followed";
    ClassTextPlan plan = build_class_text_plan(m, Dialect::mermaid, text::Trivia{}, std::move(placed));
    // Alone has no relation, Inside sits in a package and Followed has a click statement tied to
    // it, so all three are declared. End appears only as a relation end and stays bare.
    EXPECT_EQ(nodes_of(plan), (std::vector<std::string>{"Alone+", "P+#2", "Inside@P+", "Followed+", "End"}));
    EXPECT_EQ(region_of(plan, "P"), (std::vector<std::string>{"Inside"}));
    EXPECT_EQ(placed_statement_of_step(plan, {text::body_step_kind::kept_statement, "@click:Followed", 0}).text,
              "click Followed href \"x\"");
    // A key without a placed statement gives an empty statement, not a failure.
    EXPECT_TRUE(placed_statement_of_step(plan, {text::body_step_kind::kept_statement, "@click:Nope", 0}).text.empty());
}

TEST(ClassTextPlan, ImplicitPackagesPassTheirClassesToTheExplicitParent) {
    ClassDiagramModel m;
    m.classes = {ClassInfo("C")};
    // The implicit package a.b gets no block of its own, so its class C moves up to a, the nearest
    // explicit package.
    m.namespaces = {package("a", {}), package("a.b", {"C"}, "a", true)};
    ClassTextPlan plan = plan_of(m);
    ASSERT_EQ(plan.outline.blocks.size(), 1u);
    EXPECT_EQ(nodes_of(plan), (std::vector<std::string>{"a+#2", "C@a+"}));
    EXPECT_EQ(region_of(plan, "a"), (std::vector<std::string>{"C"}));
}

TEST(ClassTextPlan, ImplicitChainThatEndsNowhereGivesNoHome) {
    ClassDiagramModel m;
    m.classes = {ClassInfo("C")};
    // Neither chain reaches an explicit package: the parent x does not exist, and loop is its own
    // parent. The search has to stop in both cases and leave C and D outside any block.
    m.namespaces = {package("x.y", {"C"}, "x", true), package("loop", {}, "loop", true)};
    m.namespaces[1].class_ids = {"D"};
    m.classes.emplace_back("D");
    ClassTextPlan plan = plan_of(m);
    EXPECT_TRUE(plan.outline.blocks.empty());
    EXPECT_EQ(nodes_of(plan), (std::vector<std::string>{"C+", "D+"}));
}

TEST(ClassTextPlan, NestedPackagesInReverseOrderOpenOuterFirst) {
    ClassDiagramModel m;
    m.classes = {ClassInfo("C")};
    // The inner package comes first in the model, yet the outer block must open first because the
    // inner one is written inside it.
    m.namespaces = {package("outer.inner", {"C"}, "outer"), package("outer", {})};
    ClassTextPlan plan = plan_of(m);
    EXPECT_EQ(nodes_of(plan), (std::vector<std::string>{"outer+#2", "outer.inner@outer+#2", "C@outer.inner+"}));
    EXPECT_EQ(region_of(plan, "outer"), (std::vector<std::string>{"outer.inner"}));
    EXPECT_EQ(region_of(plan, "outer.inner"), (std::vector<std::string>{"C"}));
}

TEST(ClassTextPlan, EmptyPackagesAnchorAtTheNextBlockWithClassesOrAtTheEnd) {
    ClassDiagramModel m;
    m.classes = {ClassInfo("A"), ClassInfo("B")};
    // An empty package goes just before the next block that has classes, so empty1 lands ahead of
    // P, while empty2 has none after it and goes to the end.
    m.namespaces = {package("empty1", {}), package("P", {"B"}), package("empty2", {})};
    EXPECT_EQ(nodes_of(plan_of(m)),
              (std::vector<std::string>{"A+", "empty1+#2", "P+#2", "B@P+", "empty2+#2"}));

    ClassDiagramModel none;
    // With no classes at all the packages keep their model order, q before p, and the together
    // group follows.
    none.namespaces = {package("q", {}), package("p", {})};
    none.togethers.resize(1);
    EXPECT_EQ(nodes_of(plan_of(none)), (std::vector<std::string>{"q+#2", "p+#2", "@setting:together1+#2"}));
}

TEST(ClassTextPlan, TogetherGroupsHoldClassesOnlyInPlantUml) {
    ClassDiagramModel m;
    m.classes = {ClassInfo("A"), ClassInfo("B"), ClassInfo("L")};
    m.classes[2].figure = ClassFigure::Lollipop;
    m.namespaces = {package("P", {})};
    TogetherBlock outer;
    outer.class_ids = {"A"};
    outer.owner_id = "P";
    TogetherBlock inner;
    inner.class_ids = {"B"};
    // Parents are counted from 1, so this puts the group inside the first one.
    inner.parent = 1;
    m.togethers = {outer, inner};

    // Mermaid leaves the groups empty and without a home, so A and B stand at the top level.
    EXPECT_EQ(nodes_of(plan_of(m)), (std::vector<std::string>{"A+", "B+", "L#1", "P+#2", "@setting:together1+#2",
                                                              "@setting:together2+#2"}));
    EXPECT_TRUE(region_of(plan_of(m), "@setting:together1").empty());

    ClassTextPlan plan = plan_of(m, Dialect::plantuml);
    // A@@setting:together1 reads as key A, then the separator @, then the home @setting:together1.
    EXPECT_EQ(nodes_of(plan),
              (std::vector<std::string>{"P+#2", "@setting:together1@P+#2", "A@@setting:together1+",
                                        "@setting:together2@@setting:together1+#2", "B@@setting:together2+", "L#1"}));
    EXPECT_EQ(region_of(plan, "@setting:together1"),
              (std::vector<std::string>{"A", "@setting:together2"}));
}

TEST(ClassTextPlan, ParentCyclesEndAndAreReportedByThePlanner) {
    ClassDiagramModel m;
    m.classes = {ClassInfo("A")};
    // Each package names the other as its parent. Planning must still end, give one node to each
    // of the three entities, and report a loss.
    m.namespaces = {package("p", {"A"}, "q"), package("q", {}, "p")};
    ClassTextPlan plan = plan_of(m);
    EXPECT_EQ(plan.outline.nodes.size(), 3u);
    EXPECT_FALSE(plan.body_plan.losses.empty());
}

TEST(EntityOfKey, ClassesThenPackagesThenGroups) {
    ClassDiagramModel m;
    m.classes = {ClassInfo("X"), ClassInfo("")};
    m.namespaces = {package("X", {}), package("P", {})};
    m.togethers.resize(2);
    m.relations = {relation("X", "Stray")};
    ClassTextPlan plan = plan_of(m);
    // X is the id of both a class and a package, and the class wins the lookup.
    EXPECT_EQ(entity_of_key(plan, "X").class_info, &m.classes[0]);
    EXPECT_EQ(entity_of_key(plan, "").class_info, &m.classes[1]);
    EXPECT_EQ(entity_of_key(plan, "P").package, &m.namespaces[1]);
    // Groups are numbered from 1, which leaves 0 to mean that the key names no group.
    EXPECT_EQ(entity_of_key(plan, "@setting:together2").together, 2u);
    // A name known only as a relation end has a key in the plan but no class, package or group
    // behind it.
    EntityOfKey stray = entity_of_key(plan, "Stray");
    EXPECT_TRUE(!stray.class_info && !stray.package && stray.together == 0);
}

TEST(ClassEntityOrder, ListsClassesAndPackagesAsTheWriterFirstWritesThem) {
    EXPECT_TRUE(class_entity_order(ClassDiagramModel{}).empty());

    ClassDiagramModel m;
    m.classes = {ClassInfo("Parent"), ClassInfo("Child"), ClassInfo("Lolli"), ClassInfo("Boxed")};
    m.classes[2].figure = ClassFigure::Lollipop;
    // The implicit package P.q gets no entry in the order, and neither does Nowhere, which is only
    // a relation end.
    m.namespaces = {package("P", {"Boxed"}), package("P.q", {}, "P", true)};
    ClassRelation inherits = relation("Child", "Parent");
    inherits.kind = ClassRelationKind::Inheritance;
    m.relations = {inherits, relation("Lolli", "Nowhere")};
    const std::vector<ClassOrderEntry> order = class_entity_order(m);
    std::vector<std::string> names;
    // The index points into the namespaces or the classes depending on the kind of the entry, so
    // check the kind first.
    for (const ClassOrderEntry& e : order)
        names.push_back(e.is_package() ? "pkg " + m.namespaces[e.index].id : m.classes[e.index].id);
    EXPECT_EQ(names, (std::vector<std::string>{"Parent", "Child", "Lolli", "pkg P", "Boxed"}));
    EXPECT_EQ(class_body_order(m), order);
}

TEST(ClassEntityOrder, RefusedPlanStillListsEveryClassAndPackage) {
    ClassDiagramModel m;
    // Two classes share the id A, and the assertion below requires the plan to be refused before
    // the order is tested.
    m.classes = {ClassInfo("A"), ClassInfo("A"), ClassInfo("L")};
    m.classes[2].figure = ClassFigure::Lollipop;
    m.namespaces = {package("P", {}), package("P.i", {}, "P", true)};
    ASSERT_TRUE(text::write_is_refused(plan_of(m).body_plan.losses));
    // The order for a refused plan lists the packages first and then the classes in model order.
    // Both classes named A and the lollipop without a relation are kept, but the implicit package
    // is still left out.
    EXPECT_EQ(class_entity_order(m),
              (std::vector<ClassOrderEntry>{{ClassEntityKind::package, 0},
                                            {ClassEntityKind::class_, 0},
                                            {ClassEntityKind::class_, 1},
                                            {ClassEntityKind::class_, 2}}));
}

// A lollipop is introduced by a relation end, so with no relation naming it there is nothing to
// write and nothing to list.
TEST(ClassEntityOrder, LollipopWithoutRelationIsNotListed) {
    ClassDiagramModel m;
    m.classes = {ClassInfo("L"), ClassInfo("A")};
    m.classes[0].figure = ClassFigure::Lollipop;
    const std::vector<ClassOrderEntry> order = class_entity_order(m);
    ASSERT_EQ(order.size(), 1u);
    EXPECT_EQ(order[0], (ClassOrderEntry{ClassEntityKind::class_, 1}));
}

}  // namespace
}  // namespace diagram::classdiag
