#pragma once

// Registration list of the open modal overlays of a context, bottom first,
// and the questions the UI asks about modality.

#include <cstddef>
#include <cstdint>
#include <functional>
#include <optional>
#include <vector>

namespace ui2 {

class UIContext;

struct ModalRegistration {
    uint32_t id = 0;
    bool close_on_escape = false;
    bool top_layer = false;
    // Set for a modal that a press outside every modal dismisses; it asks
    // the overlay to close.
    std::function<void()> on_outside_press;
};

// The per-context stack as kept in the context's storage table.
struct ModalStackState {
    std::vector<ModalRegistration> entries;
};

// Z-order of the first overlay of each band, and the distance between overlays.
inline constexpr int32_t kModalBaseZ = 10000;
inline constexpr int32_t kModalTopLayerBaseZ = 1817360;
inline constexpr int32_t kModalZStep = 16384;

namespace detail {
// Prunes stale entries, appends the registration and hooks the element's destruction.
void register_modal(UIContext& ctx, uint32_t id, bool close_on_escape, bool top_layer,
                    std::function<void()> on_outside_press = {});
// Removes the first registration with the id, if any.
void unregister_modal(UIContext& ctx, uint32_t id);
void clear_modal_stack(UIContext& ctx);
}  // namespace detail

// Queries; none of them creates the stack. Entries whose element no longer
// exists are reported and ignored.
namespace ModalStack {
bool has_open_modal(UIContext& ctx);
bool is_modal(UIContext& ctx, uint32_t id);
uint32_t top_modal(UIContext& ctx);
// True with no modal open.
bool top_closes_on_escape(UIContext& ctx);
size_t open_modal_count(UIContext& ctx);
// Top first.
std::vector<uint32_t> open_modal_ids(UIContext& ctx);
bool is_inside_modal(UIContext& ctx, uint32_t id);
// computed_z of the topmost modal that is the element or one of its ancestors.
std::optional<int32_t> modal_effective_z(UIContext& ctx, uint32_t id);
bool is_blocked_by_modal(UIContext& ctx, uint32_t id);
enum class ModalState : uint8_t { None = 0, Inside = 1, Outside = 2 };
// How an element stands to the open modals; nothing under the pointer (0)
// is outside.
ModalState state_of(UIContext& ctx, uint32_t id);
// A modal is open and the element lies outside the top one, which keeps
// keyboard focus inside it.
bool outside_focus_trap(UIContext& ctx, uint32_t id);
// A press landed outside every open modal: from the top down, each modal
// registered with an outside-press closer is asked to close, up to the first
// one without a closer or that refuses (a modal that stays keeps those
// beneath it).
void dismiss_on_outside_press(UIContext& ctx);
int32_t next_modal_z(UIContext& ctx);
int32_t next_top_layer_modal_z(UIContext& ctx);
}  // namespace ModalStack

}  // namespace ui2
