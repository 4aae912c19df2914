/*
 * Checks which state ids the transitions of a diagram already introduce and which states still
 * need a declaration of their own. The two helpers build bare states and transitions, and each
 * test puts them in a model, runs collect_implicit_declarations and compares the result. The tests
 * collect again after each change to the model.
 */
#include "diagram/statediag/state_declarations.hpp"

#include <gtest/gtest.h>

#include <string>
#include <unordered_set>
#include <vector>

namespace {

namespace sd = diagram::statediag;
using IdSet = std::unordered_set<std::string>;

sd::StateInfo state(std::string id, sd::StateKind kind = sd::StateKind::Normal) {
    sd::StateInfo info;
    info.id = std::move(id);
    info.kind = kind;
    return info;
}

sd::Transition transition(std::string from, std::string to) {
    sd::Transition t;
    t.from = std::move(from);
    t.to = std::move(to);
    return t;
}

TEST(ImplicitDeclarationsTest, FlatDiagramKeepsTheFirstPlainState) {
    sd::StateDiagramModel model;
    // The history state takes part in no transition, so its id is missing from the expected set.
    model.states = {state("A"), state("B"), state("[H]_root", sd::StateKind::History)};
    model.transitions = {transition("A", "B")};
    sd::ImplicitDeclarations declarations = sd::collect_implicit_declarations(model);
    EXPECT_EQ(declarations.ids, (IdSet{"A", "B"}));
    // A and B are both plain and both implied by the transition, yet the first is kept, so A needs
    // a declaration although its id is in ids.
    EXPECT_EQ(declarations.keep_id, "A");
    EXPECT_TRUE(declarations.needs_declaration(model.states[0]));
    EXPECT_FALSE(declarations.needs_declaration(model.states[1]));

    // A description makes B need its own declaration, so no plain state has to be kept and A can
    // rest on the transition alone.
    model.states[1].description = "text";
    declarations = sd::collect_implicit_declarations(model);
    EXPECT_EQ(declarations.keep_id, "");
    EXPECT_FALSE(declarations.needs_declaration(model.states[0]));
    EXPECT_TRUE(declarations.needs_declaration(model.states[1]));

    // The label exists only on this copy, not in the collected model, which shows that
    // needs_declaration looks at the state passed in.
    sd::StateInfo labelled = model.states[0];
    labelled.label = "Other";
    EXPECT_TRUE(declarations.needs_declaration(labelled));
}

TEST(ImplicitDeclarationsTest, TransitionsAreScopedByRegion) {
    sd::StateDiagramModel model;
    sd::CompositeInfo a;
    a.id = "A";
    // p sits alone in the first region, q and r share the second, and "out" is no member of A.
    a.members = {"p", "q", "r"};
    a.regions = {{"p"}, {"q", "r"}};
    a.parent = "root";
    model.composites = {a};
    struct Case {
        sd::Transition transition;
        IdSet ids;
    };
    // An endpoint counts only where the transition itself lives. From q to r stays in one region
    // and yields both; from p to q crosses regions and yields none; from q to "out" yields just
    // "out".
    const Case cases[] = {
        {transition("q", "r"), {"q", "r"}},
        {transition("p", "q"), {}},
        {transition("q", "out"), {"out"}},
        {transition("[*]_start_A", "p"), {"[*]_start_A"}},
        {transition("[*]_start_root", "out"), {"[*]_start_root", "out"}},
    };
    for (const Case& c : cases) {
        model.transitions = {c.transition};
        EXPECT_EQ(sd::collect_implicit_declarations(model).ids, c.ids) << c.transition.from << " " << c.transition.to;
    }
    // As a member of A the start id shares a scope with p, so both ids now count, where the table
    // above expected the start id alone.
    model.composites[0].members.push_back("[*]_start_A");
    model.transitions = {transition("[*]_start_A", "p")};
    EXPECT_EQ(sd::collect_implicit_declarations(model).ids, (IdSet{"[*]_start_A", "p"}));
}

}  // namespace
