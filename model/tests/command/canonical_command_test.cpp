/*
 * Checks how CompositeCanonicalCommand combines its children: the layout impact it reports, the
 * order in which it undoes them, where its label comes from, and who owns a command after append
 * or clone. Three small factories supply children of different impact, and the undo tests run
 * through expect_undoes_exactly, which applies, reverts and applies again while comparing the
 * document's text.
 */
#include "model/command/canonical_command.hpp"

#include <gtest/gtest.h>

#include <functional>

#include "command_fixture.hpp"
#include "model/command/view_geometry_commands.hpp"
#include "model/command/view_membership_commands.hpp"

namespace model::command {
namespace {

using Commands = std::vector<std::unique_ptr<ICanonicalCommand>>;

// Stands for the weakest impact, Geometry. The map of old entries is empty and the new one puts
// node a at 9, 9.
std::unique_ptr<ICanonicalCommand> move_a() {
    return std::make_unique<MoveNodesCommand>("main", NodeEntries{}, NodeEntries{{"a", testing::stored_node(9, 9)}});
}
// Stands for the middle impact: despite the name it resets the layout of view main, and next to a
// move it raises the composite from Geometry to Fields.
std::unique_ptr<ICanonicalCommand> update_a() {
    return std::make_unique<ResetViewLayoutCommand>("main", testing::small_document(), 1);
}
// Stands for the strongest impact, Structural, and is the one factory whose command edits the
// model.
std::unique_ptr<ICanonicalCommand> create_x() {
    return std::make_unique<SetViewElementCommand>("main", "x", Element{"x", ElementKind::Generic, "X", "", {}, {}, "", "", ""},
                                                   testing::small_document());
}

TEST(CompositeCommand, TakesTheStrongestLayoutImpact) {
    struct Case {
        const char* what;
        // Factories rather than commands, because the case list is built from an initializer list,
        // which copies its elements, and a unique_ptr cannot be copied.
        std::vector<std::function<std::unique_ptr<ICanonicalCommand>()>> children;
        LayoutImpact impact;
        bool edits_model;
    };
    // The strongest child decides wherever it stands: create, move, update stays Structural
    // although weaker children follow. Without children the result is the weakest, Geometry. One
    // child that edits the model is enough for edits_model to be true.
    const std::vector<Case> cases = {
        {"empty", {}, LayoutImpact::Geometry, false},
        {"move and fields", {move_a, update_a}, LayoutImpact::Fields, false},
        {"move and move", {move_a, move_a}, LayoutImpact::Geometry, false},
        {"move and create", {move_a, create_x}, LayoutImpact::Structural, true},
        {"create then move", {create_x, move_a, update_a}, LayoutImpact::Structural, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Commands children;
        for (const auto& make : c.children) children.push_back(make());
        const CompositeCanonicalCommand composite(std::move(children));
        EXPECT_EQ(composite.layout_impact(), c.impact);
        EXPECT_EQ(composite.requires_full_relayout(), c.impact == LayoutImpact::Structural);
        EXPECT_EQ(composite.edits_model(), c.edits_model);
    }
}

TEST(CompositeCommand, AnEmptyCompositeDoesNothing) {
    CanonicalDocument doc = testing::small_document();
    CompositeCanonicalCommand composite{Commands{}};
    // Passing false drops the helper's demand that apply changes the text; the undo comparisons
    // still run.
    testing::expect_undoes_exactly(doc, composite, false);
    EXPECT_EQ(composite.label(), "Composite");
    EXPECT_EQ(composite.type_name(), "composite");
    EXPECT_TRUE(composite.affected_ids().empty());
    EXPECT_TRUE(composite.removed_ids().empty());
}

// A creation followed by a move of the created node reverts cleanly: the
// move goes back first.
TEST(CompositeCommand, RevertsItsChildrenInReverseOrder) {
    CanonicalDocument doc = testing::small_document();
    Commands children;
    children.push_back(create_x());
    children.push_back(std::make_unique<MoveNodesCommand>("main", NodeEntries{},
                                                          NodeEntries{{"x", testing::stored_node(1, 2)}}));
    CompositeCanonicalCommand composite(std::move(children));
    testing::expect_undoes_exactly(doc, composite);
    // Without a label of its own the composite takes label and type name from its first child,
    // here the creation. Both children touch x, and the set holds it once.
    EXPECT_EQ(composite.label(), "Create element 'X'");
    EXPECT_EQ(composite.type_name(), "set_view_element");
    EXPECT_EQ(composite.affected_ids(), IdSet{"x"});
}

TEST(CompositeCommand, LabelsAppendingAndCopies) {
    Commands children;
    children.push_back(move_a());
    CompositeCanonicalCommand labelled(std::move(children), "Align");
    std::unique_ptr<ICanonicalCommand> child = create_x();
    EXPECT_TRUE(labelled.append(child));
    // A successful append takes the command over and leaves the caller's pointer null.
    EXPECT_EQ(child, nullptr);
    EXPECT_EQ(labelled.label(), "Align");
    EXPECT_EQ(labelled.removed_ids(), IdSet{});

    CompositeCanonicalCommand unlabelled{Commands{}};
    std::unique_ptr<ICanonicalCommand> move = move_a();
    unlabelled.append(move);
    std::unique_ptr<ICanonicalCommand> create = create_x();
    unlabelled.append(create);
    // The label follows the first child even when the children were appended later; the creation
    // added second does not change it.
    EXPECT_EQ(unlabelled.label(), "Move 1 node(s)");

    auto copy = labelled.clone();
    std::unique_ptr<ICanonicalCommand> more = move_a();
    copy->append(more);
    // The clone is deep: appending to the copy leaves the source at two children, and the first
    // child of each is a separate object.
    EXPECT_EQ(labelled.children().size(), 2u);
    EXPECT_NE(static_cast<CompositeCanonicalCommand&>(*copy).children()[0].get(), labelled.children()[0].get());

    // Only the composite takes children.
    std::unique_ptr<ICanonicalCommand> other = move_a();
    std::unique_ptr<ICanonicalCommand> offered = move_a();
    EXPECT_FALSE(other->append(offered));
    // A refused append leaves the command with the caller, who can still use it.
    EXPECT_NE(offered, nullptr);
}

}  // namespace
}  // namespace model::command
