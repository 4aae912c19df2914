/*
 * Chooses the view behavior that fits the diagram in the app, or one part of a mixed diagram, and
 * hands it back by value in a type-erased holder. The holder keeps the concrete object in its own
 * storage_: behavior_ points at the live object, relocate_ carries it into another holder's
 * storage, and kind_ records which behavior it is. A state without a behavior yields a holder
 * without an object, so callers have to expect null from get().
 */
#include "app/views/view_factory.hpp"

#include <variant>

#include "app/app_state.hpp"
#include "app/edits/active_document.hpp"
#include "app/views/basic_behaviors.hpp"
#include "app/views/graph_behaviors.hpp"
#include "app/views/mixed_behavior.hpp"

namespace app {

// The assignment begins with reset(), which reads behavior_, so the members need their default
// values before this body runs.
AnyViewBehavior::AnyViewBehavior(AnyViewBehavior&& other) noexcept { *this = std::move(other); }

AnyViewBehavior& AnyViewBehavior::operator=(AnyViewBehavior&& other) noexcept {
    if (this == &other) return *this;
    reset();
    if (other.behavior_ != nullptr) {
        // The object lives inside the holder, so copying the pointer would leave it aimed at the
        // other holder's storage. relocate_ returns the address of the object in this storage.
        behavior_ = other.relocate_(other.storage_, storage_);
        relocate_ = other.relocate_;
        // Stops the other holder's reset() from running a destructor on the object it has just
        // handed over.
        other.behavior_ = nullptr;
    }
    // Copied even when there is no object, so a valueless holder passes that state on and get()
    // throws on the target as well.
    kind_ = other.kind_;
    other.kind_ = ViewBehaviorKind::none;
    return *this;
}

void AnyViewBehavior::reset() noexcept {
    // The object sits in storage_, so it is destroyed in place and no heap memory is released.
    if (behavior_ != nullptr) behavior_->~IDiagramViewBehavior();
    behavior_ = nullptr;
    relocate_ = nullptr;
    kind_ = ViewBehaviorKind::none;
}

IDiagramViewBehavior* AnyViewBehavior::get() {
    if (kind_ == ViewBehaviorKind::valueless) throw std::bad_variant_access();
    return behavior_;
}

const IDiagramViewBehavior* AnyViewBehavior::get_const() const {
    if (kind_ == ViewBehaviorKind::valueless) throw std::bad_variant_access();
    return behavior_;
}

AnyViewBehavior make_view_behavior_for_type(AppState& app) {
    AnyViewBehavior behavior;
    switch (diagram_state_index(app.diagram_state)) {
        case DiagramStateIndex::flowchart_family:
            behavior.emplace<FlowchartViewBehavior>(ViewBehaviorKind::flowchart, app);
            break;
        case DiagramStateIndex::sequence: behavior.emplace<SequenceViewBehavior>(ViewBehaviorKind::sequence, app); break;
        case DiagramStateIndex::class_diagram:
            behavior.emplace<ClassViewBehavior>(ViewBehaviorKind::class_diagram, app);
            break;
        case DiagramStateIndex::state_diagram: behavior.emplace<StateViewBehavior>(ViewBehaviorKind::state, app); break;
        case DiagramStateIndex::er: behavior.emplace<ErViewBehavior>(ViewBehaviorKind::er, app); break;
        case DiagramStateIndex::gantt: behavior.emplace<GanttViewBehavior>(ViewBehaviorKind::gantt, app); break;
        case DiagramStateIndex::c4: behavior.emplace<C4ViewBehavior>(ViewBehaviorKind::c4, app); break;
        case DiagramStateIndex::image: behavior.emplace<ImageViewBehavior>(ViewBehaviorKind::image, app); break;
        case DiagramStateIndex::mixed: behavior.emplace<MixedViewBehavior>(ViewBehaviorKind::mixed, app); break;
        // These states build no behavior. A valueless diagram state is not an error here, unlike
        // in make_mixed_part_behavior, which throws.
        case DiagramStateIndex::empty:
        case DiagramStateIndex::markdown:
        case DiagramStateIndex::valueless: break;
    }
    return behavior;
}

AnyViewBehavior make_view_behavior(AppState& app) {
    if (is_active_document_read_only(app)) {
        AnyViewBehavior behavior;
        behavior.emplace<ReadOnlyViewBehavior>(ViewBehaviorKind::read_only);
        return behavior;
    }
    return make_view_behavior_for_type(app);
}

// With any_state set, the read-only check is skipped and the behavior follows the diagram type
// alone. reveal_pending_target uses this to get node bounds in read-only documents too.
AnyViewBehavior make_view_behavior_for(AppState& app, bool any_state) {
    return any_state ? make_view_behavior_for_type(app) : make_view_behavior(app);
}

AnyViewBehavior make_mixed_part_behavior(AppState& app, MixedPart& part) {
    // std::get_if returns null for a valueless variant, so without this check such a part would
    // look like one that merely has no behavior.
    if (part.state.valueless_by_exception()) throw std::bad_variant_access();
    AnyViewBehavior behavior;
    if (auto* family = std::get_if<FlowchartFamilyState>(&part.state)) {
        // The pointer leads into part.state, so it holds only while the part stays in place and
        // keeps this alternative.
        behavior.emplace<FlowchartViewBehavior>(ViewBehaviorKind::flowchart, app, &family->flowchart);
    } else if (auto* class_state = std::get_if<ClassState>(&part.state)) {
        behavior.emplace<ClassViewBehavior>(ViewBehaviorKind::class_diagram, app, class_state);
    } else if (auto* state = std::get_if<StateDiagramState>(&part.state)) {
        behavior.emplace<StateViewBehavior>(ViewBehaviorKind::state, app, state);
    } else if (auto* er = std::get_if<ErState>(&part.state)) {
        behavior.emplace<ErViewBehavior>(ViewBehaviorKind::er, app, er);
    } else if (auto* c4 = std::get_if<C4State>(&part.state)) {
        behavior.emplace<C4ViewBehavior>(ViewBehaviorKind::c4, app, c4);
    }
    return behavior;
}

}  // namespace app
