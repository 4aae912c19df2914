/*
 * Checks that the active state accessors return a pointer for the alternative AppState holds and
 * null for the others, also when the variant is left valueless by a throw.
 */
#include "app/rebuild/state_access.hpp"

#include <stdexcept>
#include <utility>

#include <gtest/gtest.h>

namespace app {
namespace {

// The accessor of each type answers for its own alternative only, with the
// same object through both overloads.
TEST(StateAccess, EachAccessorFindsOnlyItsAlternative) {
    struct Case {
        const char* name;
        DiagramState state;
        DiagramStateIndex holds;
    };
    // The empty, sequence and mixed rows match none of the six accessors checked below, so all six
    // must return null for them.
    const Case cases[] = {
        {"none", std::monostate{}, DiagramStateIndex::empty},
        {"flowchart", FlowchartFamilyState{}, DiagramStateIndex::flowchart_family},
        {"sequence", SequenceState{}, DiagramStateIndex::sequence},
        {"class", ClassState{}, DiagramStateIndex::class_diagram},
        {"state", StateDiagramState{}, DiagramStateIndex::state_diagram},
        {"ER", ErState{}, DiagramStateIndex::er},
        {"gantt", GanttState{}, DiagramStateIndex::gantt},
        {"C4", C4State{}, DiagramStateIndex::c4},
        {"mixed", MixedState{}, DiagramStateIndex::mixed},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        AppState app;
        app.diagram_state = c.state;
        // The const reference is what selects the const overloads.
        const AppState& view = app;
        // Generic, so one lambda serves each state type. Comparing the addresses as void pointers
        // also covers the null case, where both overloads must return null.
        auto check = [&](auto* mutable_state, const auto* const_state, DiagramStateIndex index) {
            EXPECT_EQ(mutable_state != nullptr, c.holds == index);
            EXPECT_EQ(static_cast<const void*>(mutable_state), static_cast<const void*>(const_state));
        };
        check(active_flowchart_state(app), active_flowchart_state(view), DiagramStateIndex::flowchart_family);
        check(active_class_state(app), active_class_state(view), DiagramStateIndex::class_diagram);
        check(active_state_diagram_state(app), active_state_diagram_state(view), DiagramStateIndex::state_diagram);
        check(active_er_state(app), active_er_state(view), DiagramStateIndex::er);
        check(active_gantt_state(app), active_gantt_state(view), DiagramStateIndex::gantt);
        check(active_c4_state(app), active_c4_state(view), DiagramStateIndex::c4);
    }
}

// Thrown in the middle of emplace, after the old ClassState is gone, which is how the variant
// loses its value.
struct ThrowsOnConversion {
    operator MarkdownState() const { throw std::runtime_error("no state"); }
};

TEST(StateAccess, AValuelessStateHasNoAlternative) {
    AppState app;
    app.diagram_state = ClassState{};
    EXPECT_THROW(app.diagram_state.emplace<MarkdownState>(ThrowsOnConversion{}), std::runtime_error);
    // Stops the test here if the variant kept a value, since the null checks below would then say
    // nothing about the valueless case.
    ASSERT_TRUE(app.diagram_state.valueless_by_exception());
    EXPECT_EQ(active_class_state(app), nullptr);
    EXPECT_EQ(active_flowchart_state(app), nullptr);
    EXPECT_EQ(active_c4_state(std::as_const(app)), nullptr);
}

}  // namespace
}  // namespace app
