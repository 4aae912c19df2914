/*
 * Keeps the open modals of a context in a list, oldest first, and answers whether an element may
 * receive input or focus while they are open. The last live entry is the top modal, whatever its z
 * order. Queries read the list without changing it and skip entries whose element is gone.
 * Registration adds a destroy callback to the element, so a modal destroyed without being
 * unregistered still leaves the list. Popups are treated as reachable content wherever they were
 * opened from.
 */
#include "ui2/popup/modal_stack.hpp"

#include <algorithm>
#include <utility>

#include "ui2/core/component_registry.hpp"
#include "ui2/core/context.hpp"
#include "ui2/core/log.hpp"

namespace ui2 {

namespace {

constexpr const char* kStaleEntry =
    "ModalStack: overlay id={} is registered but no longer exists (destroy-hook should have removed it) -- "
    "ignoring stale entry";

// Null means the context holds no modal state yet; callers treat that like an empty list.
const std::vector<ModalRegistration>* entries_of(const UIContext& ctx) noexcept {
    const ModalStackState* s = detail::find_context_object<ModalStackState>(ctx);
    return s ? &s->entries : nullptr;
}

// Looks the entry's element up; reports it when it is gone.
bool live(const UIContext& ctx, const ModalRegistration& r) {
    if (ctx.contains(r.id)) return true;
    log::write_line(log::Level::Error, kStaleEntry, r.id);
    return false;
}

bool same_or_ancestor(const UIContext& ctx, uint32_t candidate, uint32_t id) {
    return candidate == id || ctx.is_ancestor(candidate, id);
}

// Next free z in one of two separate bands: the highest z_order among existing modals of that band
// plus kModalZStep, or the band's base value if there are none. The flag any lets the first value
// count even when it is negative.
int32_t band_z(UIContext& ctx, bool top_layer) {
    const auto* list = entries_of(ctx);
    bool any = false;
    int32_t highest = 0;
    if (list) {
        for (const ModalRegistration& r : *list) {
            if (r.top_layer != top_layer) continue;
            const Element* e = ctx.find_element(r.id);
            if (!e) continue;
            highest = any ? std::max(highest, e->z_order) : e->z_order;
            any = true;
        }
    }
    if (!any) return top_layer ? kModalTopLayerBaseZ : kModalBaseZ;
    return highest + kModalZStep;
}

}  // namespace

namespace detail {

void register_modal(UIContext& ctx, uint32_t id, bool close_on_escape, bool top_layer,
                    std::function<void()> on_outside_press) {
    auto& entries = context_object<ModalStackState>(ctx).entries;
    // Stale entries are dropped, and logged by live, before the new one goes on top.
    entries.erase(std::remove_if(entries.begin(), entries.end(),
                                 [&ctx](const ModalRegistration& r) { return !live(ctx, r); }),
                  entries.end());
    entries.push_back(ModalRegistration{id, close_on_escape, top_layer, std::move(on_outside_press)});
    Element* e = ctx.find_element(id);
    if (!e) return;
    UIContext* context = &ctx;
    // Runs for a regular close too. If unregister_modal came first, the id is not found and
    // nothing is logged, so unregister before destroying the element. The list is fetched again
    // here because it may have changed since registration.
    e->destroy_callbacks.emplace_back([context, id] {
        auto& list = context_object<ModalStackState>(*context).entries;
        auto it = std::find_if(list.begin(), list.end(), [id](const ModalRegistration& r) { return r.id == id; });
        if (it == list.end()) return;
        log::write_line(log::Level::Warn,
                        "ModalStack: overlay id={} was destroyed without close_modal() -- dropping its "
                        "registration so it stops blocking input",
                        id);
        list.erase(it);
    });
}

void unregister_modal(UIContext& ctx, uint32_t id) {
    auto& entries = context_object<ModalStackState>(ctx).entries;
    auto it = std::find_if(entries.begin(), entries.end(), [id](const ModalRegistration& r) { return r.id == id; });
    if (it != entries.end()) entries.erase(it);
}

// Forgets the registrations without touching the elements or running their handlers. Their destroy
// callbacks later find no entry and return.
void clear_modal_stack(UIContext& ctx) { context_object<ModalStackState>(ctx).entries.clear(); }

}  // namespace detail

namespace ModalStack {

bool has_open_modal(UIContext& ctx) {
    const auto* list = entries_of(ctx);
    if (!list) return false;
    for (const ModalRegistration& r : *list) {
        if (live(ctx, r)) return true;
    }
    return false;
}

bool is_modal(UIContext& ctx, uint32_t id) {
    const auto* list = entries_of(ctx);
    if (!list) return false;
    for (const ModalRegistration& r : *list) {
        if (r.id == id && live(ctx, r)) return true;
    }
    return false;
}

// Id of the newest live modal, or 0 if there is none.
uint32_t top_modal(UIContext& ctx) {
    const auto* list = entries_of(ctx);
    if (!list) return 0;
    for (auto it = list->rbegin(); it != list->rend(); ++it) {
        if (live(ctx, *it)) return it->id;
    }
    return 0;
}

// With no live modal the answer is true, so Escape is not held back.
bool top_closes_on_escape(UIContext& ctx) {
    const auto* list = entries_of(ctx);
    if (!list) return true;
    for (auto it = list->rbegin(); it != list->rend(); ++it) {
        if (live(ctx, *it)) return it->close_on_escape;
    }
    return true;
}

size_t open_modal_count(UIContext& ctx) {
    const auto* list = entries_of(ctx);
    if (!list) return 0;
    size_t n = 0;
    for (const ModalRegistration& r : *list) n += live(ctx, r) ? 1 : 0;
    return n;
}

std::vector<uint32_t> open_modal_ids(UIContext& ctx) {
    std::vector<uint32_t> ids;
    const auto* list = entries_of(ctx);
    if (!list) return ids;
    for (auto it = list->rbegin(); it != list->rend(); ++it) {
        if (live(ctx, *it)) ids.push_back(it->id);
    }
    return ids;
}

bool is_inside_modal(UIContext& ctx, uint32_t id) {
    const auto* list = entries_of(ctx);
    if (!list) return false;
    for (const ModalRegistration& r : *list) {
        if (live(ctx, r) && same_or_ancestor(ctx, r.id, id)) return true;
    }
    return false;
}

// Searches from the newest modal down, so content of nested modals gets the z of the innermost
// registration made last. Having passed live, the element can be dereferenced without a null
// check.
std::optional<int32_t> modal_effective_z(UIContext& ctx, uint32_t id) {
    const auto* list = entries_of(ctx);
    if (!list) return std::nullopt;
    for (auto it = list->rbegin(); it != list->rend(); ++it) {
        if (!live(ctx, *it) || !same_or_ancestor(ctx, it->id, id)) continue;
        return ctx.find_element(it->id)->computed_z;
    }
    return std::nullopt;
}

// Being inside any open modal is enough, not just the top one. Id 0 is not blocked.
bool is_blocked_by_modal(UIContext& ctx, uint32_t id) {
    const bool open = has_open_modal(ctx);
    if (id == 0 || !open) return false;
    if (is_inside_modal(ctx, id)) return false;
    return !ctx.popups().is_in_popup(ctx, id);
}

ModalState state_of(UIContext& ctx, uint32_t id) {
    if (!has_open_modal(ctx)) return ModalState::None;
    // Id 0 must be tested here, since is_blocked_by_modal returns false for it. Popup content
    // comes out as Inside.
    if (id == 0 || is_blocked_by_modal(ctx, id)) return ModalState::Outside;
    return ModalState::Inside;
}

// Stricter than is_blocked_by_modal: just the top modal and popups count. With modal B opened over
// A, an element in A is not blocked but lies outside the trap.
bool outside_focus_trap(UIContext& ctx, uint32_t id) {
    const uint32_t top = top_modal(ctx);
    if (top == 0 || id == 0) return false;
    return !same_or_ancestor(ctx, top, id) && !ctx.popups().is_in_popup(ctx, id);
}

// Closes modals from the top down until one has no handler or stays open. With A and C having
// handlers and B between them having none, only C is asked to close.
void dismiss_on_outside_press(UIContext& ctx) {
    const auto* list = entries_of(ctx);
    if (!list) return;
    // The closers run after the walk: closing a modal changes the list.
    std::vector<std::pair<uint32_t, std::function<void()>>> closers;
    for (auto it = list->rbegin(); it != list->rend(); ++it) {
        if (!live(ctx, *it)) continue;
        if (!it->on_outside_press) break;
        closers.emplace_back(it->id, it->on_outside_press);
    }
    for (auto& [id, close] : closers) {
        // An earlier closer may already have closed this modal as well, so its own closer is
        // skipped.
        if (!is_modal(ctx, id)) continue;
        close();
        if (is_modal(ctx, id)) break;  // it refused to close
    }
}

int32_t next_modal_z(UIContext& ctx) { return band_z(ctx, false); }
int32_t next_top_layer_modal_z(UIContext& ctx) { return band_z(ctx, true); }

}  // namespace ModalStack

}  // namespace ui2
