#include "ui2/components/drag_drop.hpp"

#include <algorithm>
#include <cmath>
#include <utility>

#include "ui2/core/component_registry.hpp"
#include "ui2/core/context.hpp"
#include "ui2/core/element_builder.hpp"
#include "ui2/runtime/processors.hpp"
#include "ui2/runtime/ui_system_input.hpp"

namespace ui2 {

namespace {

constexpr float kGhostOpacity = 0.85f;
constexpr glm::vec2 kMissingSourceSize{40.0f, 20.0f};

struct DragSourceEntry {
    DragSourceConfig config;
    DragSourceCallbacks callbacks;
};

struct DropTargetEntry {
    DropTargetConfig config;
    DropTargetCallbacks callbacks;
};

enum class DragPhase : uint32_t { Idle = 0, Pending = 1, Dragging = 2 };

struct DragDropState {
    DragPhase phase = DragPhase::Idle;
    ElementId source = 0;
    ElementId ghost = 0;
    ElementId target = 0;  // the accepting target under the pointer
    DragPayload payload;
    glm::vec2 start{0.0f};        // pointer at the press
    glm::vec2 grab_offset{0.0f};  // source's top-left corner minus start
};

DragDropState& drag_state(UIContext& ctx) { return detail::context_object<DragDropState>(ctx); }

const DragDropState* find_drag_state(const UIContext& ctx) {
    return detail::find_context_object<DragDropState>(ctx);
}

void reset(DragDropState& s) { s = DragDropState{}; }

// Every callback runs on a copy: it may replace or remove its own entry.
template <class Fn, class... Args>
void call_copy(const Fn& stored, Args&&... args) {
    if (!stored) return;
    Fn copy = stored;
    copy(std::forward<Args>(args)...);
}

void call_leave(UIContext& ctx, ElementId target) {
    if (target == 0) return;
    if (const DropTargetEntry* t = find_component<DropTargetEntry>(ctx, target)) call_copy(t->callbacks.on_leave);
}

bool accepts(const DropTargetEntry& target, const DragPayload& payload) {
    const std::vector<std::string>& types = target.config.accepts;
    if (std::find(types.begin(), types.end(), payload.type) == types.end()) return false;
    if (!target.config.can_accept) return true;
    const std::function<bool(const DragPayload&)> filter = target.config.can_accept;
    return filter(payload);
}

// The topmost element under the point whose target entry takes the payload;
// targets that refuse it are passed over.
ElementId target_under(UIContext& ctx, glm::vec2 point, const DragPayload& payload) {
    for (ElementId id : ctx.elements_at(point, 0)) {
        const DropTargetEntry* target = find_component<DropTargetEntry>(ctx, id);
        if (target != nullptr && accepts(*target, payload)) return id;
    }
    return 0;
}

void place_ghost(UIContext& ctx, ElementId ghost, glm::vec2 top_left) {
    Element* e = ctx.find_element(ghost);
    if (e == nullptr) return;
    e->position = top_left;
    ctx.mark_dirty(ghost, Dirty::Layout | Dirty::Paint | Dirty::Created);
}

void begin_drag(UIContext& ctx, DragDropState& s, const DragSourceEntry& stored) {
    const DragSourceEntry entry = stored;
    s.payload.type = entry.config.type;
    s.payload.data = entry.config.payload ? entry.config.payload() : std::any{};
    s.phase = DragPhase::Dragging;

    glm::vec2 position{0.0f};
    glm::vec2 size = kMissingSourceSize;
    if (const Element* source = ctx.find_element(s.source)) {
        position = source->computed_position;
        size = source->computed_size;
    }
    s.grab_offset = position - s.start;

    ElementBuilder ghost;
    ghost.name(kDragGhostName)
        .width(Size::fixed(size.x))
        .height(Size::fixed(size.y))
        .z_order(kDragGhostZOrder)
        .opacity(kGhostOpacity);
    s.ghost = ctx.create(std::move(ghost), 0);
    if (entry.config.build_preview && s.ghost != 0) {
        UIParentScope scope(ctx, s.ghost);
        entry.config.build_preview(ctx);
    }
    place_ghost(ctx, s.ghost, s.grab_offset + s.start);
    if (entry.callbacks.on_drag_start) entry.callbacks.on_drag_start();
}

void end_drag(UIContext& ctx, DragEndReason reason) {
    DragDropState& s = drag_state(ctx);
    const ElementId source = s.source;
    call_leave(ctx, s.target);
    if (s.ghost != 0 && ctx.contains(s.ghost)) ctx.destroy(s.ghost);
    s.ghost = 0;
    if (const DragSourceEntry* e = find_component<DragSourceEntry>(ctx, source)) {
        call_copy(e->callbacks.on_drag_end, reason);
    }
    reset(drag_state(ctx));
}

void cancel_drag(UIContext& ctx) {
    if (const DragSourceEntry* e = find_component<DragSourceEntry>(ctx, drag_state(ctx).source)) {
        call_copy(e->callbacks.on_cancel);
    }
    end_drag(ctx, DragEndReason::Cancelled);
}

// A callback that ended or restarted the drag leaves nothing for the caller
// to finish.
bool still_dragging(const DragDropState& s, ElementId source) {
    return s.phase == DragPhase::Dragging && s.source == source;
}

void step_drag(UIContext& ctx, const InputState& in) {
    DragDropState& s = drag_state(ctx);
    if (!ctx.contains(s.source)) {
        if (s.ghost != 0 && ctx.contains(s.ghost)) ctx.destroy(s.ghost);
        reset(s);
        return;
    }
    if (s.target != 0 && !ctx.contains(s.target)) s.target = 0;
    if (in.escape_pressed) {
        cancel_drag(ctx);
        return;
    }
    const ElementId source = s.source;
    if (in.pointer_released) {
        const ElementId target = target_under(ctx, in.pointer_position, s.payload);
        if (target == 0) {
            end_drag(ctx, DragEndReason::NoTarget);
            return;
        }
        if (const DropTargetEntry* t = find_component<DropTargetEntry>(ctx, target)) {
            const DragPayload payload = s.payload;
            call_copy(t->callbacks.on_drop, payload);
        }
        if (still_dragging(s, source)) end_drag(ctx, DragEndReason::Dropped);
        return;
    }

    place_ghost(ctx, s.ghost, in.pointer_position + s.grab_offset);
    const ElementId under = target_under(ctx, in.pointer_position, s.payload);
    if (under == s.target) return;
    const ElementId old = s.target;
    call_leave(ctx, old);
    if (!still_dragging(s, source)) return;
    s.target = under;
    if (under == 0) return;
    if (const DropTargetEntry* t = find_component<DropTargetEntry>(ctx, under)) {
        const DragPayload payload = s.payload;
        call_copy(t->callbacks.on_enter, payload);
    }
}

template <class Entry>
void erase_entry(UIContext& ctx, ElementId id) {
    if (auto* registry = detail::find_context_object<ComponentRegistry<Entry>>(ctx)) registry->erase(id);
}

template <class Entry>
void clear_entries(UIContext& ctx) {
    if (auto* registry = detail::find_context_object<ComponentRegistry<Entry>>(ctx)) registry->clear();
}

}  // namespace

void make_drag_source(UIContext& ctx, ElementId id, DragSourceConfig config, DragSourceCallbacks callbacks) {
    register_component(ctx, id, DragSourceEntry{std::move(config), std::move(callbacks)});
}

void make_drop_target(UIContext& ctx, ElementId id, DropTargetConfig config, DropTargetCallbacks callbacks) {
    register_component(ctx, id, DropTargetEntry{std::move(config), std::move(callbacks)});
}

void remove_drag_source(UIContext& ctx, ElementId id) { erase_entry<DragSourceEntry>(ctx, id); }
void remove_drop_target(UIContext& ctx, ElementId id) { erase_entry<DropTargetEntry>(ctx, id); }

void clear_drag_drop(UIContext& ctx) {
    clear_entries<DragSourceEntry>(ctx);
    clear_entries<DropTargetEntry>(ctx);
}

bool is_drag_source(const UIContext& ctx, ElementId id) { return has_component<DragSourceEntry>(ctx, id); }
bool is_drop_target(const UIContext& ctx, ElementId id) { return has_component<DropTargetEntry>(ctx, id); }
size_t drag_source_count(const UIContext& ctx) { return component_count<DragSourceEntry>(ctx); }
size_t drop_target_count(const UIContext& ctx) { return component_count<DropTargetEntry>(ctx); }

bool is_dragging(const UIContext& ctx) {
    const DragDropState* s = find_drag_state(ctx);
    return s != nullptr && s->phase == DragPhase::Dragging;
}

ElementId drag_source_id(const UIContext& ctx) {
    const DragDropState* s = find_drag_state(ctx);
    return s != nullptr ? s->source : 0;
}

ElementId drop_target_id(const UIContext& ctx) {
    const DragDropState* s = find_drag_state(ctx);
    return s != nullptr ? s->target : 0;
}

ElementId drag_ghost_id(const UIContext& ctx) { return is_dragging(ctx) ? find_drag_state(ctx)->ghost : 0; }

glm::vec2 drag_offset(const UIContext& ctx) {
    return is_dragging(ctx) ? find_drag_state(ctx)->grab_offset : glm::vec2{0.0f};
}

void process_drag_drop(UIContext& ctx, const InputState& in) {
    DragDropState& s = drag_state(ctx);
    switch (s.phase) {
        case DragPhase::Idle:
            // Only the element under the pointer itself, not its ancestors.
            if (in.pointer_pressed && in.hit_element != 0 && is_drag_source(ctx, in.hit_element)) {
                s.phase = DragPhase::Pending;
                s.source = in.hit_element;
                s.start = in.pointer_position;
            }
            return;
        case DragPhase::Pending: {
            if (in.pointer_released || !in.primary_button_down) {
                reset(s);
                return;
            }
            const DragSourceEntry* entry = find_component<DragSourceEntry>(ctx, s.source);
            if (entry == nullptr) {
                reset(s);
                return;
            }
            const glm::vec2 d = in.pointer_position - s.start;
            if (std::sqrt(d.x * d.x + d.y * d.y) >= entry->config.threshold) begin_drag(ctx, s, *entry);
            return;
        }
        case DragPhase::Dragging:
            step_drag(ctx, in);
            return;
    }
}

bool drag_drop_input(UIContext& ctx, const InputState& state) {
    const bool before = is_dragging(ctx);
    process_drag_drop(ctx, state);
    return is_dragging(ctx) || (before && state.escape_pressed);
}

void cancel_active_drag(UIContext& ctx) {
    if (drag_state(ctx).phase == DragPhase::Dragging) cancel_drag(ctx);
}

void install_drag_drop_hooks() {
    runtime::WidgetHooks& hooks = runtime::widget_hooks();
    hooks.drag_and_drop = drag_drop_input;
    hooks.reset_drag_and_drop = cancel_active_drag;
}

}  // namespace ui2
