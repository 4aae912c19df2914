/*
 * Builds small state diagram models by hand, or in one test by parsing Mermaid text, and checks
 * how notes, states, transitions and composites become an ordered text plan. The helpers at the
 * top make the model parts, plan_of runs the planner with defaults, and the *_lines helpers
 * flatten the outline into strings so that one vector comparison covers keys, homes and flags.
 * Targets in a plan point back into the model, so a model has to outlive the plans made from it.
 * The last tests cover passes that work on the same keys: descriptions put beside composite
 * blocks, region keys and composite look-up.
 */
#include "diagram/statediag/state_text_plan.hpp"

#include "diagram/statediag/state_reader.hpp"

#include <gtest/gtest.h>

#include <map>
#include <string>
#include <vector>

namespace diagram::statediag {
namespace {

using text::Statement;

StateInfo state(std::string id, StateKind kind = StateKind::Normal) {
    StateInfo s;
    s.id = std::move(id);
    s.kind = kind;
    return s;
}

// The anchor is the index of another note in model.notes; without one the note hangs on its target
// state. The last argument is the number of states read before the note, which decides where the
// note is placed among them.
StateNote note(std::string target, NoteSide side = NoteSide::Right, std::optional<std::size_t> anchor = {},
               std::uint64_t states_before = 0) {
    StateNote n;
    n.target = std::move(target);
    n.position = side;
    n.anchor = anchor;
    n.state_count = states_before;
    return n;
}

// With an empty key the plan names the relation by its index instead: the third transition becomes
// @relation:2, while the key t1 gives @relation:t1.
Transition transition(std::string from, std::string to, std::string key = {}) {
    Transition t;
    t.from = std::move(from);
    t.to = std::move(to);
    t.relationship_id = std::move(key);
    return t;
}

// Without regions the plan puts the members into a single region, so a composite C with the member
// a prints as "C | a".
CompositeInfo composite(std::string id, std::vector<std::string> members,
                        std::vector<std::vector<std::string>> regions = {}) {
    CompositeInfo c;
    c.id = std::move(id);
    c.members = std::move(members);
    c.regions = std::move(regions);
    return c;
}

// The default predicate declares no state, so a test that wants declared states passes its own. No
// kept statements are handed over here, which is why KeptStatementsArePlaced calls the planner
// directly.
StateTextPlan plan_of(const StateDiagramModel& model, StatePlanOptions options = kMermaidPlanOptions,
                      const StateDeclarationTest& test = [](const StateInfo&) { return false; }) {
    return make_state_text_plan(model, test, {}, options, {});
}

// One line per node: key, home, then declared, before-relations,
// introduction, in-text and in-place flags.
std::vector<std::string> node_lines(const StateTextPlan& plan) {
    // Read the five digits by position: 01000 is a node to declare before the relations, 10001 one
    // that is declared and named in place.
    std::vector<std::string> out;
    for (const text::OutlineNode& n : plan.outline.nodes)
        out.push_back(std::string(n.key) + " @" + std::string(n.home) + "/" + std::to_string(n.region) + " " +
                      std::to_string(n.declared) + std::to_string(n.declare_before_relations) +
                      std::to_string(int(n.introduction)) + std::to_string(n.declared_in_text) +
                      std::to_string(n.named_in_place));
    return out;
}

// The bar is written before a region's members, so an empty region still shows as a bare bar and
// the ones behind it keep their positions.
std::vector<std::string> region_lines(const StateTextPlan& plan) {
    std::vector<std::string> out;
    for (const text::OutlineBlock& b : plan.outline.blocks) {
        std::string line(b.key);
        for (const auto& region : b.regions) {
            line += " |";
            for (std::string_view m : region) line += " " + std::string(m);
        }
        out.push_back(line);
    }
    return out;
}

// A line without the "in @" part is a relation bound to no scope. That differs from "in @/0",
// which is bound to region 0 of the top level.
std::vector<std::string> relation_lines(const StateTextPlan& plan) {
    std::vector<std::string> out;
    for (const text::OutlineRelation& r : plan.outline.relations)
        out.push_back(std::string(r.key) + " " + std::string(r.from) + "->" + std::string(r.to) +
                      (r.bound ? " in @" + std::string(r.scope) + "/" + std::to_string(r.scope_region) : ""));
    return out;
}

// ---- note chains ----

TEST(StateNoteChains, ChainOrderAnchorsAndSides) {
    // order holds note indexes in the sequence of the walk, but anchors and sides are indexed by
    // the note itself. In two_on_a_root the order is 1, 0, 2, yet the first side is that of note
    // 0: its Right, hung on a Left note, becomes Bottom.
    struct Case {
        const char* name;
        std::vector<StateNote> notes;
        std::vector<std::size_t> order;
        std::vector<std::string> anchors;
        std::vector<NoteSide> sides;
    };
    using S = NoteSide;
    // A note anchored on itself or past the end, such as 9 in a list of two, counts as a root and
    // keeps its target. Children follow their parent before the next root, so depth_first gives 0,
    // 1, 3, 2. Notes in a cycle are still listed, but their state name is empty. A side that would
    // point back at the parent is turned: Right on Left gives Bottom, and Bottom on Top gives
    // Right.
    const Case cases[] = {
        {"none", {}, {}, {}, {}},
        {"two_on_a_root", {note("", S::Right, 1), note("A", S::Left), note("", S::Top, 1)}, {1, 0, 2},
         {"A", "A", "A"}, {S::Bottom, S::Left, S::Top}},
        {"depth_first", {note("A"), note("", S::Right, 0), note("B"), note("", S::Right, 1)}, {0, 1, 3, 2},
         {"A", "A", "B", "A"}, {S::Right, S::Right, S::Right, S::Right}},
        {"cycle_only", {note("A", S::Left, 1), note("B", S::Right, 0)}, {0, 1}, {"", ""}, {S::Left, S::Bottom}},
        {"self_and_out_of_range_are_roots", {note("A", S::Left, 0), note("B", S::Right, 9)}, {0, 1}, {"A", "B"},
         {S::Left, S::Right}},
        {"bottom_on_top_turns_right", {note("A", S::Top), note("", S::Bottom, 0)}, {0, 1}, {"A", "A"},
         {S::Top, S::Right}},
        {"floating_on_floating_turns_bottom", {note("", S::Floating), note("", S::Floating, 0)}, {0, 1}, {"", ""},
         {S::Floating, S::Bottom}},
        {"left_on_floating_stays", {note("", S::Floating), note("", S::Left, 0)}, {0, 1}, {"", ""},
         {S::Floating, S::Left}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        StateDiagramModel model;
        model.notes = c.notes;
        EXPECT_EQ(notes_in_chain_order(model), c.order);
        std::vector<std::string> anchors;
        // Anchors are asked for in model order, not chain order, to match the column in the table.
        for (std::size_t i = 0; i < model.notes.size(); ++i) anchors.emplace_back(note_anchor(model, i));
        EXPECT_EQ(anchors, c.anchors);
        EXPECT_EQ(effective_note_positions(model), c.sides);
    }
}

// A chain of notes on notes as long as a pasted text can make runs on no
// call stack.
TEST(StateNoteChains, LongChainsDoNotRecurse) {
    StateDiagramModel model;
    model.notes.push_back(note("A"));
    for (std::size_t i = 1; i < 200000; ++i) model.notes.push_back(note("", NoteSide::Right, i - 1));
    const std::vector<std::size_t> order = notes_in_chain_order(model);
    // This has to stop the test on failure, because back() on an empty vector is undefined.
    ASSERT_EQ(order.size(), model.notes.size());
    EXPECT_EQ(order.back(), model.notes.size() - 1);
    // Note 0 alone names a state, so the answer for the last note has to come through 199999
    // links.
    EXPECT_EQ(note_anchor(model, model.notes.size() - 1), "A");
}

TEST(StateNoteChains, NotesFollowTheLastStateReadBeforeThem) {
    StateDiagramModel model;
    // The indexes matter below: a is 0 and f is 5, so a note made after 5 states has e, index 4,
    // as the last state read.
    for (const char* id : {"a", "b", "c", "d", "e", "f"}) model.states.push_back(state(id));
    model.composites = {composite("c", {"d", "e"})};
    model.notes = {
        note("b", NoteSide::Right, {}, 5),        // top level: after the last state read
        note("b", NoteSide::Left, {}, 1),         // never before its anchor
        note("d", NoteSide::Right, {}, 5),        // inside c: after e, the last of its region
        note("", NoteSide::Right, 0, 5),          // on note 0: after note 0
        note("b", NoteSide::Floating, {}, 5),     // floating: not in the body
        note("nowhere", NoteSide::Right, {}, 5),  // on no state
        note("d", NoteSide::Right, {}, 6),        // read after f, outside c: after f
    };
    const auto after = notes_after_states(model);
    // Copying into a std::map gives a fixed key order, so the comparison does not depend on the
    // container that is returned.
    std::map<std::size_t, std::vector<std::size_t>> sorted(after.begin(), after.end());
    // Keys are state indexes and values are note indexes. Note 1 was read after a alone, yet it
    // waits for its anchor b at index 1. Under index 4 note 3 comes straight after note 0, on
    // which it hangs, and so ahead of note 2. Notes 4 and 5 have no entry.
    const std::map<std::size_t, std::vector<std::size_t>> expected{{1, {1}}, {4, {0, 3, 2}}, {5, {6}}};
    EXPECT_EQ(sorted, expected);
    EXPECT_TRUE(notes_after_states(StateDiagramModel{}).empty());
}

// ---- the plan ----

TEST(StateTextPlan, EmptyModelSetsTheOptionsOnly) {
    const StateDiagramModel model;
    const StateTextPlan plan = plan_of(model);
    EXPECT_TRUE(plan.names.empty());
    EXPECT_TRUE(plan.transition_keys.empty());
    EXPECT_TRUE(plan.targets.empty());
    EXPECT_TRUE(plan.outline.nodes.empty() && plan.outline.blocks.empty() && plan.outline.relations.empty());
    EXPECT_TRUE(plan.body.steps.empty());
    EXPECT_TRUE(plan.body.losses.empty());
    const text::TextOutline& o = plan.outline;
    // The options are turned into ints so that one comparison covers them all. The values are
    // matched by position, so an option added here needs its value at the same place in the second
    // list.
    EXPECT_EQ(std::vector<int>({o.relations_name_new_nodes, o.relations_in_blocks, o.homeless_to_top_level,
                                o.declare_after_relation, o.blocks_claim_named_nodes, o.endpoints_inside_scope,
                                o.relation_declares_nodes, int(o.member_mode), o.block_reopening}),
              std::vector<int>({1, 1, 0, 1, 0, 0, 0, 1, 1}));
    EXPECT_EQ(plan_of(model, kPlantUmlPlanOptions).outline.member_mode, text::MemberMode::regions);
}

TEST(StateTextPlan, NamesKeysAndFlags) {
    StateDiagramModel model;
    // The repeated a must give one node, not two. ghost, named by a transition below, is missing
    // here on purpose and still gets a node.
    model.states = {state("@odd"), state("c", StateKind::Choice), state("a"), state("a"), state("[*]_end_root", StateKind::End)};
    model.transitions = {transition("[*]_start_root", "a"), transition("a", "ghost", "t1"),
                         transition("a", "[*]_end_root"), transition("c", "@odd")};
    // Four states were read before this note, the fourth being the repeated a, so its node comes
    // right after a and ahead of the end state.
    model.notes = {note("a", NoteSide::Right, {}, 4)};
    int asked = 0;
    const StateTextPlan plan = plan_of(model, kMermaidPlanOptions, [&](const StateInfo& s) {
        ++asked;
        return s.id == "a";
    });
    // The predicate is asked once per state that may be declared: not for
    // the repeated id, pseudo-states or ends without a state.
    EXPECT_EQ(asked, 3);
    // The leading @ of an id is escaped, which keeps it apart from keys such as @relation:0 that
    // the plan forms itself. The choice state has its declare-before-relations digit set although
    // the predicate said no. The start state and ghost, known from transitions alone, come after
    // the nodes taken from model.states.
    const std::vector<std::string> nodes{
        "\\@odd @/0 00000",         "c @/0 01000", "a @/0 10000", "__note_0 @/0 10001",
        "[*]_end_root @/0 00101",   "[*]_start_root @/0 00001", "ghost @/0 00000",
    };
    EXPECT_EQ(node_lines(plan), nodes);
    // Relations that touch a start or end state are bound to a scope, here region 0 of the top
    // level; the other two stay unbound. Three transitions have no id and use their index, 0, 2
    // and 3.
    const std::vector<std::string> relations{
        "@relation:0 [*]_start_root->a in @/0",
        "@relation:t1 a->ghost",
        "@relation:2 a->[*]_end_root in @/0",
        "@relation:3 c->\\@odd",
    };
    EXPECT_EQ(relation_lines(plan), relations);
    EXPECT_EQ(plan.transition_key(1), "@relation:t1");
    // Targets are stored under the escaped key, so the raw id finds nothing.
    EXPECT_EQ(plan.targets.count("@odd"), 0u);
    text::BodyStep step;
    step.key = "\\@odd";
    EXPECT_EQ(plan.target_of(step).state, &model.states[0]);
    step.key = "__note_0";
    EXPECT_EQ(plan.target_of(step).note, std::optional<std::size_t>(0));
    step.key = "missing";
    // An unknown key does not throw: state, composite, id and note all come back empty, so a
    // caller has to test them before use.
    const StatePlanTarget none = plan.target_of(step);
    EXPECT_TRUE(!none.state && !none.composite && none.id.empty() && !none.note);

    // In PlantUML the start state is introduced by its relation and no note
    // becomes a node.
    const std::vector<std::string> plantuml = node_lines(plan_of(model, kPlantUmlPlanOptions));
    EXPECT_EQ(plantuml.size(), nodes.size() - 1);
    EXPECT_EQ(plantuml.back(), "ghost @/0 00000");
    // The third digit is the introduction, 1 here against 0 for the same node in the Mermaid list
    // above.
    EXPECT_EQ(plantuml[plantuml.size() - 2], "[*]_start_root @/0 00101");
}

TEST(StateTextPlan, RegionsOfCompositesAndTheirPseudoStates) {
    StateDiagramModel model;
    model.states = {state("C"), state("a"), state("b"), state("c")};
    // The number after _r is a region index counted from 0, so _r1 joins b in region 1. _r7 lies
    // beyond the three regions and ends up in the last one, and _r without a number in the first;
    // in both cases the transition's target is there too.
    model.composites = {composite("C", {"a", "b", "c", "[*]_start_C_r1", "[*]_start_C_r7", "[*]_start_C_r"},
                                  {{"a"}, {"b"}, {"c"}})};
    model.transitions = {transition("[*]_start_C_r1", "b"), transition("[*]_start_C_r7", "c"),
                         transition("[*]_start_C_r", "a")};
    // C and a were read before the note, so it follows a, and the pseudo-state is added behind it.
    model.notes = {note("a", NoteSide::Right, {}, 2)};
    const StateTextPlan plan = plan_of(model);
    const std::vector<std::string> regions{
        "C | a __note_0 [*]_start_C_r | b [*]_start_C_r1 | c [*]_start_C_r7"};
    EXPECT_EQ(region_lines(plan), regions);
    const std::vector<std::string> relations{
        "@relation:0 [*]_start_C_r1->b in @C/1",
        "@relation:1 [*]_start_C_r7->c in @C/2",
        "@relation:2 [*]_start_C_r->a in @C/0",
    };
    EXPECT_EQ(relation_lines(plan), relations);
    // The losses need not be empty here; they just must not be of a kind that refuses the write.
    EXPECT_FALSE(text::write_is_refused(plan.body.losses));
}

// A note stands in its state's region after the members already named, so
// that a member read after it is not pulled ahead of it.
TEST(StateTextPlan, NotesInACompositeFollowTheMembersReadBeforeThem) {
    const StateDiagramModel model = parser::statediag::parse_state_diagram(
        "stateDiagram-v2\nstate S {\n  [*] --> a\n  a --> b\n  note right of a : on a\n  --\n  [*] --> c\n}\n", 0,
        "");
    const StateTextPlan plan = plan_of(model);
    // The start state of the second region has the suffix _r1, its index counted from 0, while
    // that of the first region has no suffix.
    EXPECT_EQ(region_lines(plan), std::vector<std::string>{"S | [*]_start_S a b __note_0 | [*]_start_S_r1 c"});
    std::vector<std::string> steps;
    for (const text::BodyStep& s : plan.body.steps) steps.push_back(std::to_string(s.kind) + " " + std::string(s.key));
    // The numbers are step kinds: 4 opens the block, 5 stands between its regions, 6 closes it, 2
    // is a relation and 0 a node written by itself. a, b and c get no step, as the predicate
    // declares none of them and the transitions name them. The note has to come before 5, or it
    // would land in the second region.
    const std::vector<std::string> expected{"4 S", "2 @relation:0", "2 @relation:1", "0 __note_0",
                                            "5 S", "2 @relation:2", "6 S"};
    EXPECT_EQ(steps, expected);
    EXPECT_TRUE(plan.body.losses.empty());
}

// Kept statements of the user's text take their places in the plan; one
// whose place names nothing of the diagram is noted after the plan's own
// notes, and stays in the plan.
TEST(StateTextPlan, KeptStatementsArePlaced) {
    StateDiagramModel model;
    model.states = {state("A"), state("B")};
    model.transitions = {transition("A", "B")};
    // The two statements give their places in different ways: the first by the key it stands
    // before, the second by a home block, and the model has no block called NoBlock.
    std::vector<text::StatementToPlace> kept(2);
    kept[0].statement = Statement(7, "@setting:hide", "hide empty description");
    kept[0].before = "@relation:0";
    kept[1].statement = Statement(7, "@setting:skin", "skinparam x y");
    kept[1].home = "NoBlock";
    // kept is moved in, so the text read back at the end has to come from the plan.
    StateTextPlan plan = make_state_text_plan(model, [](const StateInfo&) { return true; }, {}, kPlantUmlPlanOptions,
                                              std::move(kept));
    std::vector<std::string> steps;
    for (const text::BodyStep& s : plan.body.steps) steps.push_back(std::to_string(s.kind) + " " + std::string(s.key));
    // The setting stands directly before its relation. The declared states follow the relation,
    // and the statement whose home is not found goes to the very end.
    const std::vector<std::string> expected{"3 @setting:hide", "2 @relation:0", "0 A", "0 B", "3 @setting:skin"};
    EXPECT_EQ(steps, expected);
    ASSERT_FALSE(plan.body.losses.empty());
    EXPECT_EQ(plan.body.losses.back().subject, "@setting:skin");
    text::BodyStep step;
    step.key = "@setting:hide";
    EXPECT_EQ(plan.copy_placed_statement(step).text, "hide empty description");
}

// Data from stored documents can list a member that is no state: the plan
// leaves it out with a note instead of throwing.
TEST(StateTextPlan, UnknownCompositeMemberIsNoted) {
    StateDiagramModel model;
    model.states = {state("C"), state("a")};
    model.composites = {composite("C", {"a", "lost"})};
    const StateTextPlan plan = plan_of(model);
    EXPECT_EQ(region_lines(plan), std::vector<std::string>{"C | a"});
    ASSERT_EQ(plan.body.losses.size(), 1u);
    // The subject is the composite that lists the member, not the lost member itself.
    EXPECT_EQ(plan.body.losses[0].subject, "C");
    EXPECT_EQ(plan.body.losses[0].message, kUnknownMemberMessage);
}

TEST(StateTextPlan, MovingKeepsViewsValid) {
    StateDiagramModel model;
    for (int i = 0; i < 40; ++i) model.states.push_back(state("s" + std::to_string(i)));
    StateTextPlan plan = plan_of(model);
    // A short std::string usually keeps its characters inside the object, so moving it changes
    // their address and a view of "s39" would dangle. The plan therefore has to keep its names in
    // storage whose elements stay where they are when the plan moves.
    StateTextPlan moved = std::move(plan);
    text::BodyStep step;
    step.key = "s39";
    // This address lies in the model and not in the plan, so the move must leave it unchanged.
    EXPECT_EQ(moved.target_of(step).state, &model.states[39]);
    EXPECT_EQ(moved.outline.nodes.back().key, "s39");
}

// ---- shared passes ----

TEST(StateTextPasses, CompositeDescriptionsFollowTheirBlocks) {
    StateDiagramModel model;
    model.states = {state("Outer"), state("Inner"), state("@at"), state("Plain")};
    model.composites = {composite("Outer", {"Inner"}), composite("Inner", {}), composite("@at", {}),
                        composite("NoState", {})};
    // Kind 4 is a statement that opens a composite's block; the kind 1 statement further down is a
    // description line.
    auto block = [](std::string key, std::vector<Statement> body = {}) {
        Statement s(4, std::move(key), "state {");
        s.opens_block = true;
        s.body = std::move(body);
        return s;
    };
    // Inner is nested to show that bodies are searched as well. The escaped \@at belongs to the
    // state @at and gets a description, while the raw @at matches no composite. NoState is a
    // composite without a state, so there is nothing to describe.
    std::vector<Statement> list;
    list.push_back(block("Outer", {block("Inner")}));
    list.push_back(block("\\@at"));
    list.push_back(block("@at"));
    list.push_back(Statement(1, "Inner", "Inner line"));
    list.push_back(block("NoState"));
    const std::vector<Statement> out =
        insert_composite_descriptions(list, model, [](const StateInfo& s) { return std::vector<std::string>{s.id}; });
    std::vector<std::string> keys;
    for (const Statement& s : out) keys.push_back(std::to_string(s.kind) + " " + s.key + " " + s.text);
    const std::vector<std::string> expected{"4 Outer state {", "1 Outer Outer", "4 \\@at state {", "1 \\@at @at",
                                            "4 @at state {", "1 Inner Inner line", "4 NoState state {"};
    EXPECT_EQ(keys, expected);
    // The description of Inner goes into the body of Outer, right behind the block of Inner, so
    // that body grows from one statement to two.
    ASSERT_EQ(out[0].body.size(), 2u);
    EXPECT_EQ(out[0].body[1].text, "Inner");

    const std::vector<Statement> same =
        insert_composite_descriptions(list, model, [](const StateInfo&) { return std::vector<std::string>{}; });
    // With no description lines the result has the same statements in the same order.
    ASSERT_EQ(same.size(), list.size());
    for (std::size_t i = 0; i < same.size(); ++i) EXPECT_EQ(same[i].key, list[i].key);
}

TEST(StateTextPasses, RegionKeysAndCompositeLookUp) {
    StateDiagramModel model;
    model.composites = {composite("A", {}), composite("B", {}), composite("B", {})};
    // B is listed twice with different region ids. Both look-ups below take the first entry, so
    // "other" turns up in no key.
    model.composites[1].region_ids = {"left", "right"};
    model.composites[2].region_ids = {"other"};
    const StateTextPlan plan = plan_of(model);
    // Region indexes start at 0 but the fallback names at 1, so index 0 gives r1. B has ids for
    // two regions: index 1 uses "right", and index 2, past the list, falls back to r3.
    EXPECT_EQ(composite_region_key(plan, "A", 0), "@region:A/r1");
    EXPECT_EQ(composite_region_key(plan, "B", 2), "@region:B/r3");
    EXPECT_EQ(composite_region_key(plan, "B", 1), "@region:B/right");
    // A slash separates the name from the region, so a slash inside the name is escaped. @x first
    // becomes \@x, like a node key, and that backslash is then escaped in turn, which gives two.
    EXPECT_EQ(composite_region_key(plan, "a/b", 1), "@region:a\\/b/r2");
    EXPECT_EQ(composite_region_key(plan, "@x", 1), "@region:\\\\@x/r2");
    EXPECT_EQ(find_composite(model, "B"), &model.composites[1]);
    EXPECT_EQ(find_composite(model, "none"), nullptr);
}

}  // namespace
}  // namespace diagram::statediag
