#pragma once

// Drag and drop between elements: a source carries a typed payload, a drop
// target takes the payload types it lists. A press on a source that travels
// the source's threshold starts a drag; a ghost follows the pointer, the
// accepting target under the pointer is told when the pointer enters and
// leaves it and receives the drop. Escape, or a reset of the input, cancels.

#include <any>
#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include <glm/vec2.hpp>

#include "ui2/core/element.hpp"

namespace ui2 {

class UIContext;
struct InputState;

struct DragPayload {
    std::string type;  // what targets match against
    std::any data;     // the source's value; empty when it gives none
};

// Why a drag ended, as the source is told.
enum class DragEndReason : int32_t {
    Dropped = 0,    // on an accepting target
    Cancelled = 1,  // Escape or an input reset
    NoTarget = 2,   // released where no target accepts
};

struct DragSourceConfig {
    std::string type;
    std::function<std::any()> payload;             // asked once, when the drag begins
    std::function<void(UIContext&)> build_preview;  // builds the ghost's content
    float threshold = 5.0f;                        // pixels of travel before the drag begins
};

struct DragSourceCallbacks {
    std::function<void()> on_drag_start;              // after the ghost is built
    std::function<void(DragEndReason)> on_drag_end;  // last call of every drag
    std::function<void()> on_cancel;                  // before on_drag_end on a cancel
};

struct DropTargetConfig {
    std::vector<std::string> accepts;                      // payload types taken; none: nothing
    std::function<bool(const DragPayload&)> can_accept;  // a further filter; empty: all of those types
};

struct DropTargetCallbacks {
    std::function<void(const DragPayload&)> on_drop;
    std::function<void(const DragPayload&)> on_enter;  // became the accepting target under the pointer
    std::function<void()> on_leave;                     // stopped being it, or its drag ended
};

inline constexpr const char* kDragGhostName = "__drag_ghost__";
inline constexpr int32_t kDragGhostZOrder = 1948432;

// Registration: a second call for an element replaces its entry. An entry
// goes with its element.
void make_drag_source(UIContext& ctx, ElementId id, DragSourceConfig config, DragSourceCallbacks callbacks);
void make_drop_target(UIContext& ctx, ElementId id, DropTargetConfig config, DropTargetCallbacks callbacks);
void remove_drag_source(UIContext& ctx, ElementId id);
void remove_drop_target(UIContext& ctx, ElementId id);
// Forgets every source and target; a drag under way keeps its payload.
void clear_drag_drop(UIContext& ctx);

bool is_drag_source(const UIContext& ctx, ElementId id);
bool is_drop_target(const UIContext& ctx, ElementId id);
size_t drag_source_count(const UIContext& ctx);
size_t drop_target_count(const UIContext& ctx);
bool is_dragging(const UIContext& ctx);
// The pressed or dragged source, 0 when none.
ElementId drag_source_id(const UIContext& ctx);
// The accepting target under the pointer during a drag, 0 when none.
ElementId drop_target_id(const UIContext& ctx);
ElementId drag_ghost_id(const UIContext& ctx);
// The source's top-left corner minus the press point while dragging.
glm::vec2 drag_offset(const UIContext& ctx);

// One frame of the drag state machine.
void process_drag_drop(UIContext& ctx, const InputState& state);
// The input processor's body: runs the frame and answers whether it took the
// input (a drag under way, or the Escape that cancelled one).
bool drag_drop_input(UIContext& ctx, const InputState& state);
// Cancels a drag under way, as Escape would; the frame driver calls it after
// the input state was reset.
void cancel_active_drag(UIContext& ctx);
// Hands the processor and the reset to the runtime's per-frame hooks.
void install_drag_drop_hooks();

}  // namespace ui2
