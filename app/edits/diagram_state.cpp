/*
 * Translates between diagram types and the kinds of diagram state, finds the flowchart inside a
 * state, and lends one part of a mixed view to the active state for the lifetime of a
 * MixedPartScope. The compile-time checks tie DiagramStateIndex to the order of the variant's
 * alternatives, which the plain cast in diagram_state_index relies on. The scope object moves the
 * part in, and on destruction moves the edited diagram back and restores what was active before.
 */
#include "app/edits/diagram_state.hpp"

#include <type_traits>

namespace app {

namespace {

// True when the alternative at the enum value's position is the given type. Swapping two
// alternatives, or two enum values, then stops the build instead of making the index name the
// wrong diagram.
template <class State, DiagramStateIndex index>
constexpr bool holds_at = std::is_same_v<std::variant_alternative_t<static_cast<std::size_t>(index), DiagramState>, State>;

static_assert(holds_at<std::monostate, DiagramStateIndex::empty>);
static_assert(holds_at<FlowchartFamilyState, DiagramStateIndex::flowchart_family>);
static_assert(holds_at<SequenceState, DiagramStateIndex::sequence>);
static_assert(holds_at<ClassState, DiagramStateIndex::class_diagram>);
static_assert(holds_at<StateDiagramState, DiagramStateIndex::state_diagram>);
static_assert(holds_at<ErState, DiagramStateIndex::er>);
static_assert(holds_at<GanttState, DiagramStateIndex::gantt>);
static_assert(holds_at<C4State, DiagramStateIndex::c4>);
static_assert(holds_at<MarkdownState, DiagramStateIndex::markdown>);
static_assert(holds_at<ImageState, DiagramStateIndex::image>);
static_assert(holds_at<MixedState, DiagramStateIndex::mixed>);
// Catches an alternative appended at the end, which the position checks above would not notice.
static_assert(std::variant_size_v<DiagramState> == 11);
// A rebuild swaps states in by moving; a failed move would leave the live
// state valueless.
static_assert(std::is_nothrow_move_constructible_v<DiagramState>);
static_assert(std::is_copy_constructible_v<DiagramState>);
// ~MixedPartScope puts a part's state back by moving, and an exception leaving a destructor would
// end the program.
static_assert(std::is_nothrow_move_constructible_v<MixedPartState>);

// std::visit raises std::bad_variant_access for a valueless state.
template <class Variant>
auto* visit_flowchart_of(Variant& state) {
    using Result = std::conditional_t<std::is_const_v<Variant>, const FlowchartState*, FlowchartState*>;
    // An alternative that is a FlowchartState is returned itself, one with a flowchart member
    // gives that member, and the rest give null. A new alternative with such a member is picked up
    // without a change here. Result follows the constness of the variant, so one body serves the
    // const and the mutable overloads.
    return std::visit(
        [](auto& alternative) -> Result {
            using Alternative = std::remove_cvref_t<decltype(alternative)>;
            if constexpr (std::is_same_v<Alternative, FlowchartState>) {
                return &alternative;
            } else if constexpr (requires { alternative.flowchart; }) {
                return &alternative.flowchart;
            } else {
                return nullptr;
            }
        },
        state);
}

// Tests for a valueless state first, so callers get null where the _or_throw functions, which skip
// this test, raise an exception.
template <class Variant>
auto* flowchart_of(Variant& state) {
    using Result = std::conditional_t<std::is_const_v<Variant>, const FlowchartState*, FlowchartState*>;
    if (state.valueless_by_exception()) return Result{nullptr};
    return visit_flowchart_of(state);
}

}  // namespace

// Any type without a case of its own becomes mermaid_flowchart, even one that is no flowchart. The
// way back through diagram_type_of is therefore exact for the three PlantUML types, while the
// other types return as Flowchart.
FlowchartSubtype flowchart_subtype_of(diagram::DiagramType type) noexcept {
    using diagram::DiagramType;
    switch (type) {
        case DiagramType::PlantumlActivity: return FlowchartSubtype::plantuml_activity;
        case DiagramType::PlantumlComponent: return FlowchartSubtype::plantuml_component;
        case DiagramType::PlantumlClass: return FlowchartSubtype::plantuml_class;
        default: return FlowchartSubtype::mermaid_flowchart;
    }
}

diagram::DiagramType diagram_type_of(FlowchartSubtype subtype) noexcept {
    using diagram::DiagramType;
    switch (subtype) {
        case FlowchartSubtype::plantuml_activity: return DiagramType::PlantumlActivity;
        case FlowchartSubtype::plantuml_component: return DiagramType::PlantumlComponent;
        case FlowchartSubtype::plantuml_class: return DiagramType::PlantumlClass;
        case FlowchartSubtype::mermaid_flowchart: break;
    }
    return DiagramType::Flowchart;
}

C4Kind c4_kind_of(diagram::DiagramType type) noexcept {
    using diagram::DiagramType;
    // The cast needs the enum values from C4Context to C4Deployment to be consecutive and in the
    // order of C4Kind. C4Context itself gives offset 0, as PlantumlC4Context does below, so both
    // families meet in the same kinds. A type in neither family gives context.
    if (type >= DiagramType::C4Context && type <= DiagramType::C4Deployment) {
        return static_cast<C4Kind>(static_cast<int>(type) - static_cast<int>(DiagramType::C4Context));
    }
    if (diagram::is_plantuml_c4_kind(type)) {
        return static_cast<C4Kind>(static_cast<int>(type) - static_cast<int>(DiagramType::PlantumlC4Context));
    }
    return C4Kind::context;
}

DiagramStateIndex diagram_state_index(const DiagramState& state) noexcept {
    // A valueless variant reports variant_npos as its index, so it gets its own enum value before
    // the cast.
    if (state.valueless_by_exception()) return DiagramStateIndex::valueless;
    return static_cast<DiagramStateIndex>(state.index());
}

// The pointer leads into the state passed in and is good until that state takes another
// alternative. Null means that the state has no flowchart part.
FlowchartState* graph_state_part(DiagramState& state) { return flowchart_of(state); }
const FlowchartState* graph_state_part(const DiagramState& state) { return flowchart_of(state); }
FlowchartState* graph_state_part(MixedPartState& state) { return flowchart_of(state); }
const FlowchartState* graph_state_part(const MixedPartState& state) { return flowchart_of(state); }
FlowchartState* graph_state_part_or_throw(DiagramState& state) { return visit_flowchart_of(state); }
const FlowchartState* graph_state_part_or_throw(const DiagramState& state) { return visit_flowchart_of(state); }
const FlowchartState* graph_state_part_or_throw(const MixedPartState& state) { return visit_flowchart_of(state); }

// An empty or valueless part leaves saved_ unset, which tells the destructor that nothing was
// swapped. Both the active state and the part must outlive the scope.
MixedPartScope::MixedPartScope(DiagramState& active, MixedPart& part) : active_(active), part_(&part) {
    if (part.state.valueless_by_exception() || std::holds_alternative<std::monostate>(part.state)) return;
    // Copied before anything moves, so that a failed copy leaves both as they were.
    kept_.emplace(part.state);
    saved_.emplace(std::move(active_));
    // From here until the scope ends the part holds a moved-from diagram, so its content has to be
    // reached through the active state.
    std::visit(
        [this](auto& diagram) {
            if constexpr (!std::is_same_v<std::remove_cvref_t<decltype(diagram)>, std::monostate>) {
                active_ = std::move(diagram);
            }
        },
        part.state);
}

MixedPartScope::~MixedPartScope() {
    if (!saved_) return;
    // Returns before part_ is used, so neither the part nor the active state is written.
    if (std::holds_alternative<MixedState>(active_)) return;  // a new mixed view wins
    bool returned = false;
    if (!active_.valueless_by_exception()) {
        std::visit(
            [this, &returned](auto& diagram) {
                using Diagram = std::remove_cvref_t<decltype(diagram)>;
                // These five kinds are taken back into the part. If the active state has meanwhile
                // become something else, such as a sequence, returned stays false and the part
                // gets the copy made at construction.
                if constexpr (std::is_same_v<Diagram, FlowchartFamilyState> || std::is_same_v<Diagram, ClassState> ||
                              std::is_same_v<Diagram, StateDiagramState> || std::is_same_v<Diagram, ErState> ||
                              std::is_same_v<Diagram, C4State>) {
                    part_->state = std::move(diagram);
                    returned = true;
                }
            },
            active_);
    }
    if (!returned) part_->state = std::move(*kept_);
    active_ = std::move(*saved_);
}

}  // namespace app
