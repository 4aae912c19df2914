#pragma once

// The plan both state text writers walk: every state, composite, transition
// end and (for Mermaid) note gets a statement key and a place in an outline
// of the diagram, so that a rewrite keeps the user's order. Beside it, the
// note chains and the passes the writers share.

#include "diagram/statediag/state_model.hpp"
#include "diagram/text/body_plan.hpp"
#include "diagram/text/outline.hpp"
#include "diagram/text/plan_placement.hpp"
#include "diagram/text/statement.hpp"
#include "diagram/text/trivia.hpp"

#include <cstddef>
#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

namespace diagram::statediag {

struct StatePlanOptions {
    std::uint8_t notes_follow_states = 0;  // notes become nodes, after the states read before them
    std::uint8_t start_states_plain = 0;   // a start pseudo-state is not introduced by its relation
    std::uint8_t outline_dialect = 2;      // 1 Mermaid, 2 PlantUML: how block members are tracked
};

inline constexpr StatePlanOptions kMermaidPlanOptions{1, 1, 1};
inline constexpr StatePlanOptions kPlantUmlPlanOptions{0, 0, 2};

// What the node of a step key writes.
struct StatePlanTarget {
    const StateInfo* state = nullptr;
    const CompositeInfo* composite = nullptr;
    std::string_view id;  // empty for a note
    std::optional<std::size_t> note;
};

// Where a node lives: the escaped name of its composite (empty at the top
// level) and the region inside it.
struct StateHome {
    std::string_view composite;
    std::int32_t region = 0;
    bool operator==(const StateHome&) const = default;
};

using StateDeclarationTest = std::function<bool(const StateInfo&)>;

// Views in the outline and the targets point into `names`,
// `transition_keys`, `placed_statements` and the model: a plan may be moved
// but not copied, and must not outlive its model.
class StateTextPlan {
public:
    StateTextPlan() = default;
    StateTextPlan(const StateTextPlan&) = delete;
    StateTextPlan& operator=(const StateTextPlan&) = delete;
    StateTextPlan(StateTextPlan&&) noexcept = default;
    StateTextPlan& operator=(StateTextPlan&&) noexcept = default;
    ~StateTextPlan() = default;

    // An all-empty target for a key the plan does not hold.
    StatePlanTarget target_of(const text::BodyStep& step) const;
    const std::string& transition_key(std::size_t index) const { return transition_keys[index]; }
    // A copy of the kept statement a kept-statement step stands for.
    text::Statement copy_placed_statement(const text::BodyStep& step) const {
        return text::copy_statement_by_key(placed_statements, step);
    }
    text::BodyPlan& body_plan() noexcept { return body; }
    const text::BodyPlan& body_plan() const noexcept { return body; }

    std::vector<text::StatementToPlace> placed_statements;
    std::vector<std::string> names;
    std::vector<std::string> transition_keys;
    std::unordered_map<std::string_view, StatePlanTarget> targets;
    text::TextOutline outline;
    text::BodyPlan body;
    const StateDiagramModel* model = nullptr;
};

inline constexpr std::string_view kUnknownMemberMessage = "a composite member that is no state is not written";

// Never throws for model content: a composite member that names nothing of
// the diagram is left out with a note in the body's losses.
StateTextPlan make_state_text_plan(const StateDiagramModel& model, const StateDeclarationTest& wants_declaration,
                                   const text::Trivia& trivia, StatePlanOptions options,
                                   std::vector<text::StatementToPlace> placed_statements);

// ---- shared passes ----

using StateDescription = std::function<std::vector<std::string>(const StateInfo&)>;

// After every block statement (at any depth) keyed by the escaped id of a
// composite that is also a state, a kind-1 statement under the same key
// with the description's lines, when it gives any.
std::vector<text::Statement> insert_composite_descriptions(std::vector<text::Statement> statements,
                                                           const StateDiagramModel& model,
                                                           const StateDescription& describe);

// The key of region `region` (from 0) of a composite, under its escaped id:
// its recorded region id, else "r" and region + 1.
std::string composite_region_key(const StateTextPlan& plan, std::string_view composite_id, std::int32_t region);

const CompositeInfo* find_composite(const StateDiagramModel& model, std::string_view name);

inline constexpr std::string_view kSplitRegionsMessage =
    "regions of a composite written in two pieces are read back otherwise";
inline constexpr std::string_view kOuterRegionMessage =
    "a start or end state of a region outside every composite joins the first region";

// Regions exist inside composites only: a note for each start or end state
// of a further region outside every composite, which a reading puts into
// the first region.
void add_outer_region_notes(const StateDiagramModel& model, std::vector<text::WriteNote>& notes);

// ---- note chains ----

// Every note index once; a note that hangs on another note comes after it,
// depth first from the roots in index order, then what only cycles reach.
std::vector<std::size_t> notes_in_chain_order(const StateDiagramModel& model);

// The target of the note a chain ends on; empty for a chain that runs into
// a cycle.
std::string_view note_anchor(const StateDiagramModel& model, std::size_t index);

// The side each note is drawn on, by note index: a note on a note never
// covers the note it hangs on.
std::vector<NoteSide> effective_note_positions(const StateDiagramModel& model);

// State index -> the notes written after that state, in chain order: after
// the last state read before the note in its anchor's own region, never
// before the anchor; after the last state read before it when that state
// lies outside the anchor's composite. Floating notes and notes on no state
// are absent.
std::unordered_map<std::size_t, std::vector<std::size_t>> notes_after_states(const StateDiagramModel& model);

}  // namespace diagram::statediag
