#include "app/views/view_factory.hpp"

#include <variant>

#include "app/app_state.hpp"

namespace app {

AnyViewBehavior::AnyViewBehavior(AnyViewBehavior&& other) noexcept { *this = std::move(other); }

AnyViewBehavior& AnyViewBehavior::operator=(AnyViewBehavior&& other) noexcept {
    if (this == &other) return *this;
    reset();
    if (other.behavior_ != nullptr) {
        behavior_ = other.relocate_(other.storage_, storage_);
        relocate_ = other.relocate_;
        other.behavior_ = nullptr;
    }
    kind_ = other.kind_;
    other.kind_ = ViewBehaviorKind::none;
    return *this;
}

void AnyViewBehavior::reset() noexcept {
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

// No behaviour is built for any type yet.
AnyViewBehavior make_view_behavior_for_type(AppState&) { return {}; }

AnyViewBehavior make_view_behavior(AppState& app) { return make_view_behavior_for_type(app); }

AnyViewBehavior make_view_behavior_for(AppState& app, bool any_state) {
    return any_state ? make_view_behavior_for_type(app) : make_view_behavior(app);
}

AnyViewBehavior make_mixed_part_behavior(AppState&, MixedPart&) { return {}; }

}  // namespace app
