/*
 * Tests the variant that holds the active diagram, and the scope that makes one part of a mixed
 * view active for a while. Callers get an index and a pointer to the flowchart part from the
 * variant, and the pointer is null for a state without a graph. The scope puts a part's diagram in
 * the place of the mixed view, and when it closes it brings the mixed view back with the edited
 * diagram in the part. The graphs differ in size, so a node count tells which state a test is
 * looking at.
 */
#include "app/edits/diagram_state.hpp"

#include <gtest/gtest.h>

#include <string>
#include <utility>
#include <variant>

namespace app {
namespace {

using diagram::DiagramType;

// Adds nodes named from N0 upwards, so graph_of(3) holds N0, N1 and N2. Only the graph is filled;
// the layout and everything else keep their defaults.
FlowchartState graph_of(int nodes) {
    FlowchartState state;
    for (int i = 0; i < nodes; ++i) {
        diagram::DiagramNode node;
        node.name = "N" + std::to_string(i);
        state.graph.add_node(std::move(node));
    }
    return state;
}

// Converting to a state throws, which leaves the variant valueless.
struct ThrowsOnConversion {
    operator MarkdownState() const { throw std::runtime_error("no state"); }
};

TEST(DiagramState, AlternativesByIndexAndTheirFlowchartPart) {
    struct Case {
        const char* name;
        DiagramState state;
        DiagramStateIndex index;
        std::size_t graph_nodes;  // of the flowchart part
    };
    // Each state with a graph has a node count of its own, from 1 to 5, so a part taken from the
    // wrong member would be noticed.
    Case cases[] = {
        {"empty", std::monostate{}, DiagramStateIndex::empty, 0},
        {"flowchart family", FlowchartFamilyState{graph_of(1)}, DiagramStateIndex::flowchart_family, 1},
        {"sequence", SequenceState{}, DiagramStateIndex::sequence, 0},
        {"class", ClassState{graph_of(2), {}}, DiagramStateIndex::class_diagram, 2},
        {"state", StateDiagramState{graph_of(3), {}, {}, {}}, DiagramStateIndex::state_diagram, 3},
        {"ER", ErState{graph_of(4), {}}, DiagramStateIndex::er, 4},
        {"gantt", GanttState{}, DiagramStateIndex::gantt, 0},
        {"C4", C4State{graph_of(5), C4Kind::component, std::nullopt, {}}, DiagramStateIndex::c4, 5},
        {"Markdown", MarkdownState{}, DiagramStateIndex::markdown, 0},
        {"image", ImageState{}, DiagramStateIndex::image, 0},
        {"mixed", MixedState{}, DiagramStateIndex::mixed, 0},
    };
    for (Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(diagram_state_index(c.state), c.index);
        // The enum has to list its values in the order of the variant's alternatives. An
        // alternative added to just one of them shifts the numbers and fails here.
        EXPECT_EQ(static_cast<std::size_t>(c.index), c.state.index());
        FlowchartState* part = graph_state_part(c.state);
        const DiagramState& shown = c.state;
        // The const and the plain accessor must return the same address, that is, a pointer into
        // the state and not to a copy.
        EXPECT_EQ(part, graph_state_part(shown));
        // Ties the two answers together: a part exists exactly where is_graph_based says so.
        // Callers may therefore test either one.
        ASSERT_EQ(part != nullptr, is_graph_based(c.index));
        if (part != nullptr) {
            EXPECT_EQ(part->graph.nodes.size(), c.graph_nodes);
        }
    }
    // These five values agree in number with DiagramType, so neither enum can be renumbered alone.
    EXPECT_EQ(static_cast<int>(DiagramStateIndex::sequence), static_cast<int>(DiagramType::Sequence));
    EXPECT_EQ(static_cast<int>(DiagramStateIndex::class_diagram), static_cast<int>(DiagramType::Class));
    EXPECT_EQ(static_cast<int>(DiagramStateIndex::state_diagram), static_cast<int>(DiagramType::State));
    EXPECT_EQ(static_cast<int>(DiagramStateIndex::er), static_cast<int>(DiagramType::Er));
    EXPECT_EQ(static_cast<int>(DiagramStateIndex::gantt), static_cast<int>(DiagramType::Gantt));
}

TEST(DiagramState, AValuelessStateHasNoIndexAndNoPart) {
    DiagramState state = ClassState{graph_of(1), {}};
    // emplace destroys the ClassState before it constructs the new alternative. The conversion
    // throws between the two, so the variant holds neither.
    EXPECT_THROW(state.emplace<MarkdownState>(ThrowsOnConversion{}), std::runtime_error);
    ASSERT_TRUE(state.valueless_by_exception());
    EXPECT_EQ(diagram_state_index(state), DiagramStateIndex::valueless);
    EXPECT_FALSE(is_graph_based(diagram_state_index(state)));
    // No accessor throws on it: it reads as a state without a graph.
    EXPECT_EQ(graph_state_part(state), nullptr);
    EXPECT_EQ(graph_state_part(std::as_const(state)), nullptr);

    // Assigning a proper state ends the valueless condition, so the variant can be used again.
    state = FlowchartFamilyState{graph_of(2)};
    EXPECT_EQ(diagram_state_index(state), DiagramStateIndex::flowchart_family);
}

TEST(DiagramState, MixedPartsKeepTheirKindAndFlowchartPart) {
    MixedState mixed;
    // The parts follow the order of the part variant's alternatives, and the one at position n has
    // n nodes. The class part, for example, is at position 2, has index 2 and holds two nodes.
    // That is why the loop can use its counter as the expected index and as the expected count.
    mixed.parts.push_back({"none", std::monostate{}});
    mixed.parts.push_back({"flow", FlowchartFamilyState{graph_of(1)}});
    mixed.parts.push_back({"class", ClassState{graph_of(2), {}}});
    mixed.parts.push_back({"state", StateDiagramState{graph_of(3), {}, {}, {}}});
    mixed.parts.push_back({"er", ErState{graph_of(4), {}}});
    mixed.parts.push_back({"c4", C4State{graph_of(5), C4Kind::context, std::nullopt, {}}});
    mixed.groups.push_back({"g1", "Group", {0, 0, 10, 10}});

    // The local history keeps copies of the live state.
    const DiagramState live = std::move(mixed);
    const DiagramState copy = live;
    const auto& parts = std::get<MixedState>(copy).parts;
    ASSERT_EQ(parts.size(), 6u);
    for (std::size_t kind = 0; kind < parts.size(); ++kind) {
        SCOPED_TRACE(parts[kind].id);
        EXPECT_EQ(parts[kind].state.index(), kind);
        const FlowchartState* part = graph_state_part(parts[kind].state);
        ASSERT_EQ(part != nullptr, kind != 0);
        if (part != nullptr) {
            EXPECT_EQ(part->graph.nodes.size(), kind);
        }
    }
    EXPECT_EQ(std::get<MixedState>(copy).groups.front().element_id, "g1");
    // Copying must leave the source as it was, so the live state still has all its parts.
    EXPECT_EQ(std::get<MixedState>(live).parts.size(), 6u);
}

TEST(DiagramState, MoveAssignmentByTheSourceAlternative) {
    // An empty source releases the target's alternative.
    DiagramState c4 = C4State{graph_of(2), C4Kind::dynamic, diagram::c4::C4DiagramModel{}, {{"b", 1}}};
    c4 = DiagramState{};
    EXPECT_EQ(diagram_state_index(c4), DiagramStateIndex::empty);

    // The same alternative is reused; the source keeps its index, emptied.
    DiagramState target = ClassState{graph_of(1), {}};
    ClassState filled{graph_of(3), {}};
    // Two classes and three nodes, against a single node in the target, so the counts found after
    // the move can come only from the source.
    filled.model.classes.resize(2);
    DiagramState source = std::move(filled);
    target = std::move(source);
    EXPECT_EQ(diagram_state_index(target), DiagramStateIndex::class_diagram);
    EXPECT_EQ(std::get<ClassState>(target).flowchart.graph.nodes.size(), 3u);
    EXPECT_EQ(std::get<ClassState>(target).model.classes.size(), 2u);
    // A variant that has been moved from keeps its alternative and is not valueless. It can still
    // be asked for its ClassState, whose containers are now empty.
    EXPECT_EQ(diagram_state_index(source), DiagramStateIndex::class_diagram);
    EXPECT_TRUE(std::get<ClassState>(source).model.classes.empty());
    EXPECT_TRUE(std::get<ClassState>(source).flowchart.graph.nodes.empty());

    // Another alternative replaces the target's, with its subtype.
    DiagramState sequence = SequenceState{};
    // Gives the old alternative some content, so that the assignment has something to destroy when
    // the kind changes.
    std::get<SequenceState>(sequence).model.participants.resize(4);
    sequence = DiagramState{FlowchartFamilyState{graph_of(1), FlowchartSubtype::plantuml_component}};
    ASSERT_EQ(diagram_state_index(sequence), DiagramStateIndex::flowchart_family);
    EXPECT_EQ(std::get<FlowchartFamilyState>(sequence).subtype, FlowchartSubtype::plantuml_component);
    EXPECT_EQ(graph_state_part(sequence)->graph.nodes.size(), 1u);
}

TEST(DiagramState, SubtypeAndC4KindFollowTheDiagramType) {
    // For these four types the mapping works in both directions, so type and subtype can be turned
    // into each other without loss.
    const struct {
        DiagramType type;
        FlowchartSubtype subtype;
    } subtypes[] = {
        {DiagramType::Flowchart, FlowchartSubtype::mermaid_flowchart},
        {DiagramType::PlantumlActivity, FlowchartSubtype::plantuml_activity},
        {DiagramType::PlantumlComponent, FlowchartSubtype::plantuml_component},
        {DiagramType::PlantumlClass, FlowchartSubtype::plantuml_class},
    };
    for (const auto& c : subtypes) {
        EXPECT_EQ(flowchart_subtype_of(c.type), c.subtype);
        EXPECT_EQ(diagram_type_of(c.subtype), c.type);
    }
    EXPECT_EQ(static_cast<int>(FlowchartSubtype::plantuml_class), 3);
    // A type without a subtype of its own falls back to mermaid_flowchart. The way back is lost
    // for it: Er would return as Flowchart.
    EXPECT_EQ(flowchart_subtype_of(DiagramType::Er), FlowchartSubtype::mermaid_flowchart);

    // The two notations share their kinds, as C4Context and PlantumlC4Context both give context,
    // so a kind alone does not tell the diagram type. A type that is not C4 falls back to context
    // as well.
    const struct {
        DiagramType type;
        C4Kind kind;
    } kinds[] = {
        {DiagramType::C4Context, C4Kind::context},           {DiagramType::C4Container, C4Kind::container},
        {DiagramType::C4Component, C4Kind::component},       {DiagramType::C4Dynamic, C4Kind::dynamic},
        {DiagramType::C4Deployment, C4Kind::deployment},     {DiagramType::PlantumlC4Context, C4Kind::context},
        {DiagramType::PlantumlC4Deployment, C4Kind::deployment}, {DiagramType::Flowchart, C4Kind::context},
    };
    for (const auto& c : kinds) EXPECT_EQ(c4_kind_of(c.type), c.kind) << static_cast<int>(c.type);
    // Pins the number, so a kind inserted before deployment fails here.
    EXPECT_EQ(static_cast<int>(C4Kind::deployment), 4);
}

}  // namespace
}  // namespace app

namespace app {
namespace {

// A mixed view of an empty part, a PlantUML class-notation flowchart and a
// state diagram, plus one group frame.
DiagramState mixed_view() {
    MixedState mixed;
    mixed.parts.push_back({"none", std::monostate{}});
    mixed.parts.push_back({"flow", FlowchartFamilyState{graph_of(2), FlowchartSubtype::plantuml_class}});
    mixed.parts.push_back({"state", StateDiagramState{graph_of(3), {}, {}, {}}});
    mixed.groups.push_back({"g1", "Group", {0, 0, 10, 10}});
    return mixed;
}

// Returns a reference into the state, which must hold a mixed view at that moment. While a scope
// has a part installed it does not, and std::get would throw.
MixedPart& part(DiagramState& state, std::size_t i) { return std::get<MixedState>(state).parts[i]; }

// Zero means either a part without a graph or a graph without nodes.
std::size_t part_nodes(DiagramState& state, std::size_t i) {
    const FlowchartState* graph = graph_state_part(part(state, i).state);
    return graph == nullptr ? 0 : graph->graph.nodes.size();
}

TEST(MixedPartScope, APartWithoutADiagramInstallsNothing) {
    DiagramState active = mixed_view();
    {
        // The empty part has no diagram to install, so the mixed view stays active throughout, and
        // closing the scope must not change it.
        MixedPartScope scope(active, part(active, 0));
        EXPECT_EQ(diagram_state_index(active), DiagramStateIndex::mixed);
    }
    ASSERT_EQ(diagram_state_index(active), DiagramStateIndex::mixed);
    EXPECT_EQ(std::get<MixedState>(active).parts.size(), 3u);
    EXPECT_EQ(part_nodes(active, 2), 3u);
}

TEST(MixedPartScope, ThePartIsActiveInsideAndKeepsItsEditsAfter) {
    DiagramState active = mixed_view();
    {
        // The part given to the scope lives inside the very state that is about to be replaced.
        // The scope therefore has to keep the mixed view alive while the part's diagram stands in
        // its place.
        MixedPartScope scope(active, part(active, 2));
        ASSERT_EQ(diagram_state_index(active), DiagramStateIndex::state_diagram);
        diagram::DiagramNode added;
        added.name = "added";
        // The node is added to the active state and not to the part. Closing the scope carries it
        // over, so part 2 goes from three nodes to four while part 1 keeps its two.
        graph_state_part(active)->graph.add_node(std::move(added));
    }
    ASSERT_EQ(diagram_state_index(active), DiagramStateIndex::mixed);
    EXPECT_EQ(std::get<MixedState>(active).parts.size(), 3u);
    EXPECT_EQ(std::get<MixedState>(active).groups.size(), 1u);
    EXPECT_EQ(part_nodes(active, 2), 4u);
    EXPECT_EQ(part_nodes(active, 1), 2u);
}

TEST(MixedPartScope, AFlowchartPartTakesItsSubtypeAlong) {
    DiagramState active = mixed_view();
    {
        MixedPartScope scope(active, part(active, 1));
        ASSERT_EQ(diagram_state_index(active), DiagramStateIndex::flowchart_family);
        EXPECT_EQ(std::get<FlowchartFamilyState>(active).subtype, FlowchartSubtype::plantuml_class);
        // The subtype has to travel both ways: plantuml_class came in with the part, and this new
        // value must be in the part afterwards.
        std::get<FlowchartFamilyState>(active).subtype = FlowchartSubtype::plantuml_activity;
    }
    // Taken only after the scope has closed, because the active state is a mixed view again from
    // then on.
    const auto& back = std::get<FlowchartFamilyState>(part(active, 1).state);
    EXPECT_EQ(back.subtype, FlowchartSubtype::plantuml_activity);
    EXPECT_EQ(back.flowchart.graph.nodes.size(), 2u);
}

TEST(MixedPartScope, WhatTheScopeLeavesActiveDecidesWhatThePartHolds) {
    struct Case {
        const char* what;
        // Gives the state that is active when the scope closes.
        DiagramState (*leave)();
        DiagramStateIndex after;  // of the active state after the scope
        std::size_t part_index;   // of the state part afterwards
        std::size_t part_nodes;
    };
    // Index 3 with three nodes is the state diagram that part 2 held from the start, so those rows
    // expect no change. Index 2 with five nodes is the class diagram that took its place. The
    // zeros in the last row only say that there is no part to look at.
    const Case cases[] = {
        // No part can hold these: the part keeps the diagram it had.
        {"gantt", [] { return DiagramState{GanttState{}}; }, DiagramStateIndex::mixed, 3, 3},
        {"nothing", [] { return DiagramState{std::monostate{}}; }, DiagramStateIndex::mixed, 3, 3},
        {"markdown", [] { return DiagramState{MarkdownState{}}; }, DiagramStateIndex::mixed, 3, 3},
        // Another graph diagram goes into the part.
        {"class", [] { return DiagramState{ClassState{graph_of(5), {}}}; }, DiagramStateIndex::mixed, 2, 5},
        // A mixed view of the scope's own stays active.
        {"mixed", [] { return DiagramState{MixedState{}}; }, DiagramStateIndex::mixed, 0, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        DiagramState active = mixed_view();
        {
            MixedPartScope scope(active, part(active, 2));
            // Replaces the whole active state while the scope is open, so on closing the scope has
            // to go by the kind it finds and not by the one it installed.
            active = c.leave();
        }
        ASSERT_EQ(diagram_state_index(active), c.after);
        // The mixed view made inside the scope has no parts, which tells it apart from the
        // original with three. Looking up part 2 in it would run past the end, so the case stops
        // here.
        if (std::get<MixedState>(active).parts.empty()) {
            EXPECT_EQ(c.part_index, 0u);
            continue;
        }
        EXPECT_EQ(part(active, 2).state.index(), c.part_index);
        EXPECT_EQ(part_nodes(active, 2), c.part_nodes);
        // The neighbouring part must come through untouched, whatever was left active.
        EXPECT_EQ(part_nodes(active, 1), 2u);
    }
}

}  // namespace
}  // namespace app
