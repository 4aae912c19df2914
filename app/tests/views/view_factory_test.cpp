/*
 * Tests how a view behaviour is chosen from the active diagram state and the read-only rule, and
 * how AnyViewBehavior owns the chosen object. The factory tests open a flowchart document, then
 * replace or break its diagram_state before asking for a behaviour. The holder tests use
 * behaviours that count their live instances or throw while being built. Callers see two different
 * empty outcomes: a null get() for kind none, and a throwing get() once an emplace has failed.
 */
#include "app/views/view_factory.hpp"

#include <stdexcept>
#include <variant>

#include <gtest/gtest.h>

#include "app/views/content_bounds.hpp"
#include "diagram/interaction/alignment_lines.hpp"
#include "tests/edits/edit_fixture.hpp"
#include "tests/support/stub_view_behavior.hpp"

namespace app {
namespace {

// Converting from it throws, which leaves a variant being emplaced valueless.
struct ThrowsOnConversion {
    // Being a template, the conversion fits whichever alternative is emplaced, so one type breaks
    // both ErState and ClassState here.
    template <class T>
    operator T() const {
        throw std::runtime_error("conversion");
    }
};

TEST(ViewFactory, ChoosesByTheActiveStateAndTheReadOnlyRule) {
    testing::OpenDocument open = testing::open_document(testing::kCommentedFlowchart);
    AppState& app = *open.app;
    ASSERT_EQ(diagram_state_index(app.diagram_state), DiagramStateIndex::flowchart_family);
    EXPECT_EQ(make_view_behavior(app).kind(), ViewBehaviorKind::flowchart);

    // A history preview is read-only to make_view_behavior, which works the rule out itself.
    // make_view_behavior_for takes the answer as its argument, so true gives the flowchart
    // behaviour even during a preview.
    app.previewing_local_history = true;
    EXPECT_EQ(make_view_behavior(app).kind(), ViewBehaviorKind::read_only);
    EXPECT_EQ(make_view_behavior_for(app, false).kind(), ViewBehaviorKind::read_only);
    EXPECT_EQ(make_view_behavior_for(app, true).kind(), ViewBehaviorKind::flowchart);
    // Fitting a read-only document still measures it.
    EXPECT_TRUE(active_diagram_content_bounds(app).has_value());
    // Read-only is a real object that hits nothing and reports no bounds, unlike kind none, whose
    // pointer is null.
    AnyViewBehavior read_only = make_view_behavior(app);
    ASSERT_NE(read_only.get(), nullptr);
    EXPECT_FALSE(read_only.get()->hit_test({40.0f, 40.0f}));
    EXPECT_FALSE(read_only.get()->content_bounds());
    app.previewing_local_history = false;

    const struct {
        DiagramState state;
        ViewBehaviorKind kind;
    } cases[] = {
        {std::monostate{}, ViewBehaviorKind::none},       {MarkdownState{}, ViewBehaviorKind::none},
        {SequenceState{}, ViewBehaviorKind::sequence},    {ClassState{}, ViewBehaviorKind::class_diagram},
        {StateDiagramState{}, ViewBehaviorKind::state},   {ErState{}, ViewBehaviorKind::er},
        {GanttState{}, ViewBehaviorKind::gantt},          {C4State{}, ViewBehaviorKind::c4},
        {ImageState{}, ViewBehaviorKind::image},          {MixedState{}, ViewBehaviorKind::mixed},
    };
    for (const auto& entry : cases) {
        app.diagram_state = entry.state;
        AnyViewBehavior behavior = make_view_behavior(app);
        EXPECT_EQ(behavior.kind(), entry.kind) << app.diagram_state.index();
        // The pointer is null exactly when the kind is none, so callers have to test get() before
        // using it.
        EXPECT_EQ(behavior.get() == nullptr, entry.kind == ViewBehaviorKind::none);
    }
}

TEST(ViewFactory, AValuelessStateGetsNoBehaviourAndNoThrow) {
    testing::OpenDocument open = testing::open_document(testing::kCommentedFlowchart);
    AppState& app = *open.app;
    // A throwing emplace may leave the variant without a value, but the standard does not promise
    // that it will; the assertion after it makes sure the case under test was really reached.
    EXPECT_THROW(app.diagram_state.emplace<ErState>(ThrowsOnConversion{}), std::runtime_error);
    ASSERT_TRUE(app.diagram_state.valueless_by_exception());
    EXPECT_EQ(make_view_behavior(app).kind(), ViewBehaviorKind::none);
    EXPECT_NO_THROW(EXPECT_FALSE(active_diagram_content_bounds(app)));
}

TEST(ViewFactory, MixedPartBehavioursAreBoundToThePart) {
    testing::OpenDocument open = testing::open_document(testing::kCommentedFlowchart);
    AppState& app = *open.app;
    // The part carries its own ErState while app.diagram_state stays a flowchart without CUSTOMER,
    // so finding the box below shows that the behaviour reads the part and not the app.
    MixedPart part{"p", ErState{}};
    ErState& er = std::get<ErState>(part.state);
    diagram::DiagramNode customer;
    customer.name = "CUSTOMER";
    const std::uint32_t id = er.flowchart.graph.add_node(std::move(customer));
    // Layout boxes are keyed by the number add_node returns, while node_bounds is asked by name,
    // so both the graph and the layout must be filled. The 3 comes back as the order of the box.
    er.flowchart.layout.nodes[id] = diagram::layout::NodeBox{{10.0f, 20.0f, 120.0f, 60.0f}, 3};

    AnyViewBehavior behavior = make_mixed_part_behavior(app, part);
    EXPECT_EQ(behavior.kind(), ViewBehaviorKind::er);
    ASSERT_NE(behavior.get(), nullptr);
    const std::optional<NodeBox> box = behavior.get()->node_bounds("CUSTOMER");
    ASSERT_TRUE(box);
    EXPECT_EQ(box->rect, glm::vec4(10.0f, 20.0f, 120.0f, 60.0f));
    EXPECT_EQ(box->order, 3);

    MixedPart empty{"q", std::monostate{}};
    EXPECT_EQ(make_mixed_part_behavior(app, empty).kind(), ViewBehaviorKind::none);

    // A valueless part throws, whereas a valueless app.diagram_state gives kind none; the two
    // entry points differ on this.
    MixedPart broken{"r", ErState{}};
    EXPECT_THROW(broken.state.emplace<ClassState>(ThrowsOnConversion{}), std::runtime_error);
    EXPECT_THROW(make_mixed_part_behavior(app, broken), std::bad_variant_access);
}

TEST(ViewFactory, EveryBehaviourExpandsAnIdToItselfAndOnlyGraphsMove) {
    testing::OpenDocument open = testing::open_document(testing::kCommentedFlowchart);
    AppState& app = *open.app;
    // Fetches the flowchart anew on each call. The loop below moves the state out and assigns
    // another alternative, which destroys the old one and would leave a stored reference dangling.
    const auto flowchart = [&app]() -> const FlowchartState& {
        return std::get<FlowchartFamilyState>(app.diagram_state).flowchart;
    };
    ASSERT_NE(flowchart().graph.find_node_by_name("A"), nullptr);
    const std::uint32_t a = flowchart().graph.find_node_by_name("A")->id;
    const diagram::layout::NodeBox before = flowchart().layout.nodes.at(a);

    // Behaviours made for other kinds ignore moves whatever state they meet.
    const DiagramState kinds[] = {SequenceState{}, GanttState{}, ImageState{}, MixedState{}};
    for (const DiagramState& kind : kinds) {
        // The other kind is in place just long enough to make its behaviour; then the flowchart
        // returns, so the behaviour meets a state it was not made for.
        DiagramState saved = std::move(app.diagram_state);
        app.diagram_state = kind;
        AnyViewBehavior behavior = make_view_behavior(app);
        app.diagram_state = std::move(saved);
        ASSERT_NE(behavior.get(), nullptr);
        behavior.get()->set_node_positions({{"A", {500.0f, 500.0f}}});
        EXPECT_EQ(behavior.get()->expand_node_ids("a"), std::vector<std::string>{"a"});
    }
    app.previewing_local_history = true;
    AnyViewBehavior read_only = make_view_behavior(app);
    read_only.get()->set_node_positions({{"A", {500.0f, 500.0f}}});
    EXPECT_EQ(read_only.get()->expand_node_ids("a"), std::vector<std::string>{"a"});
    // Five attempts, four kinds and the read-only one, have left both the box and the overrides as
    // they were.
    EXPECT_EQ(flowchart().layout.nodes.at(a), before);
    EXPECT_FALSE(flowchart().overrides.has_position(a));

    app.previewing_local_history = false;
    AnyViewBehavior graph = make_view_behavior(app);
    EXPECT_EQ(graph.get()->expand_node_ids("a"), std::vector<std::string>{"a"});
    graph.get()->set_node_positions({{"A", {500.0f, 500.0f}}});
    // The same call through the flowchart behaviour does register, as a position override for the
    // node.
    EXPECT_TRUE(flowchart().overrides.has_position(a));
}

// Counts live instances through a pointer shared by all of them, so a behaviour that is leaked or
// destroyed twice shows as a wrong count. A move adds an instance, and the source still counts
// until its own destructor runs. The counter and the list belong to the test and must outlive the
// behaviour.
struct CountingBehavior final : IDiagramViewBehavior {
    CountingBehavior(int* alive, std::vector<std::string>* moved) : alive(alive), moved(moved) { ++*alive; }
    CountingBehavior(CountingBehavior&& other) noexcept : alive(other.alive), moved(other.moved) { ++*alive; }
    ~CountingBehavior() override { --*alive; }

    std::optional<InlineEditTarget> node_text_edit_target(const std::string&, bool, glm::vec2) const override {
        return std::nullopt;
    }
    std::optional<std::string> hit_test(glm::vec2) const override { return "hit"; }
    void set_node_position(const std::string& id, glm::vec2, bool) override { moved->push_back(id); }
    void snap_node_to_grid(const std::string&, bool, float) override {}
    std::optional<ContentBounds> content_bounds() const override { return std::nullopt; }

    int* alive;
    std::vector<std::string>* moved;
};

TEST(AnyViewBehavior, HoldsOneBehaviourAcrossMovesAndDestroysIt) {
    int alive = 0;
    std::vector<std::string> positions;
    {
        AnyViewBehavior empty;
        EXPECT_EQ(empty.get(), nullptr);
        AnyViewBehavior held;
        held.emplace<CountingBehavior>(ViewBehaviorKind::flowchart, &alive, &positions);
        EXPECT_EQ(alive, 1);
        // Moving the holder builds a second instance and destroys the first, so the count goes
        // from 1 to 2 and back to 1, and the source ends up empty.
        AnyViewBehavior moved = std::move(held);
        EXPECT_EQ(alive, 1);
        EXPECT_EQ(held.get(), nullptr);
        ASSERT_NE(moved.get(), nullptr);
        EXPECT_EQ(moved.kind(), ViewBehaviorKind::flowchart);
        EXPECT_EQ(moved.get()->hit_test({0.0f, 0.0f}), "hit");

        // The defaults: one id moves alone, positions go one by one without making room.
        EXPECT_EQ(moved.get()->expand_node_ids("a"), std::vector<std::string>{"a"});
        EXPECT_EQ(moved.get()->drag_set_for("a"), std::unordered_set<std::string>{"a"});
        // The list of moves reaches CountingBehavior through its single-node override, which
        // records the id.
        moved.get()->set_node_positions({{"a", {1.0f, 2.0f}}});
        EXPECT_EQ(positions, std::vector<std::string>{"a"});
        EXPECT_TRUE(moved.get()->guide_lines({}).vertical.empty());
    }
    // Checked after the inner scope closes, when the holders have run their destructors; a count
    // above 0 would be a leak.
    EXPECT_EQ(alive, 0);
}

struct ThrowingBehavior final : testing::StubViewBehavior {
    ThrowingBehavior() { throw std::runtime_error("no"); }
};

// A failed emplace is not the same as a fresh holder: the kind becomes valueless and both getters
// throw, where an untouched holder returns null.
TEST(AnyViewBehavior, AFailedConstructionLeavesItValueless) {
    AnyViewBehavior holder;
    EXPECT_THROW(holder.emplace<ThrowingBehavior>(ViewBehaviorKind::gantt), std::runtime_error);
    EXPECT_EQ(holder.kind(), ViewBehaviorKind::valueless);
    EXPECT_THROW(holder.get(), std::bad_variant_access);
    EXPECT_THROW(static_cast<const AnyViewBehavior&>(holder).get_const(), std::bad_variant_access);
}

}  // namespace
}  // namespace app
