#pragma once

// The behaviour of the active document, held by value.

#include <cstddef>
#include <cstdint>
#include <new>
#include <type_traits>
#include <utility>

#include "app/views/view_behavior.hpp"

namespace app {

struct MixedPart;

// Which behaviour an AnyViewBehavior holds; stored numbers are kept.
enum class ViewBehaviorKind : std::uint8_t {
    none = 0,
    flowchart = 1,
    class_diagram = 2,
    er = 3,
    c4 = 4,
    state = 5,
    sequence = 6,
    gantt = 7,
    mixed = 8,
    read_only = 9,
    image = 10,
    valueless = 255,
};

// At most one behaviour, in three words of storage.
class AnyViewBehavior {
public:
    static constexpr std::size_t kStorage = 3 * sizeof(void*);

    AnyViewBehavior() = default;
    AnyViewBehavior(const AnyViewBehavior&) = delete;
    AnyViewBehavior& operator=(const AnyViewBehavior&) = delete;
    AnyViewBehavior(AnyViewBehavior&& other) noexcept;
    AnyViewBehavior& operator=(AnyViewBehavior&& other) noexcept;
    ~AnyViewBehavior() { reset(); }

    template <class Behavior, class... Args>
    Behavior& emplace(ViewBehaviorKind kind, Args&&... args) {
        static_assert(std::is_base_of_v<IDiagramViewBehavior, Behavior>);
        static_assert(sizeof(Behavior) <= kStorage && alignof(Behavior) <= alignof(void*));
        static_assert(std::is_trivially_copyable_v<Behavior> || std::is_nothrow_move_constructible_v<Behavior>);
        reset();
        kind_ = ViewBehaviorKind::valueless;
        Behavior* made = ::new (static_cast<void*>(storage_)) Behavior(std::forward<Args>(args)...);
        behavior_ = made;
        relocate_ = [](void* from, void* to) noexcept -> IDiagramViewBehavior* {
            Behavior* source = static_cast<Behavior*>(from);
            Behavior* moved = ::new (to) Behavior(std::move(*source));
            source->~Behavior();
            return moved;
        };
        kind_ = kind;
        return *made;
    }

    // Null when none is held; a valueless holder throws bad_variant_access.
    IDiagramViewBehavior* get();
    const IDiagramViewBehavior* get_const() const;
    ViewBehaviorKind kind() const noexcept { return kind_; }

private:
    void reset() noexcept;

    alignas(void*) unsigned char storage_[kStorage]{};
    IDiagramViewBehavior* behavior_ = nullptr;
    IDiagramViewBehavior* (*relocate_)(void* from, void* to) noexcept = nullptr;
    ViewBehaviorKind kind_ = ViewBehaviorKind::none;
};

// Read-only documents get the read-only behaviour, others their type's.
AnyViewBehavior make_view_behavior(AppState& app);
// By the active diagram state's alternative alone.
AnyViewBehavior make_view_behavior_for_type(AppState& app);
AnyViewBehavior make_view_behavior_for(AppState& app, bool any_state);
// Bound to the part's own state.
AnyViewBehavior make_mixed_part_behavior(AppState& app, MixedPart& part);

}  // namespace app
