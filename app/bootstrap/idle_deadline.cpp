/*
 * Works out the earliest time at which the application has something to do without new input. Each
 * source of timed work offers a candidate, and merge keeps the smallest; no value means that
 * nothing is due. Times are in nanoseconds on the clock of the caller's now_ns.
 */
#include "app/bootstrap/idle_deadline.hpp"

#include <algorithm>
#include <cmath>

#include "app/app_state.hpp"
#include "app/bootstrap/document_save.hpp"
#include "app/bootstrap/icon_registry.hpp"
#include "app/pipeline/status_location.hpp"

namespace app {

namespace {

void merge(std::optional<std::int64_t>& earliest, std::int64_t candidate) {
    earliest = earliest ? std::min(*earliest, candidate) : candidate;
}

// An ELK layout is awaited, or its answer waits to be laid out.
bool elk_answer_awaited(const LayoutFallbackState& elk) { return elk.fallback_code != 0 || elk.pending.has_value(); }

bool needs_polling(const AppState& app) {
    if (app.document_text.rebuild_pending) return true;
    if (elk_answer_awaited(app.elk)) return true;
    if (app.icon_registry != nullptr && app.icon_registry->pending_count() > 0) return true;
    return app.storage_backend && app.storage_backend->has_pending_work();
}

}  // namespace

// Rounded up because the cast would cut off a part of a nanosecond. For example, 0.5 seconds adds
// 500,000,000, and a negative count gives a time before now_ns.
std::int64_t deadline_after(std::int64_t now_ns, float seconds) noexcept {
    const float ns = std::ceil(seconds * 1'000'000'000.0f);
    return now_ns + static_cast<std::int64_t>(ns);
}

std::optional<std::int64_t> next_service_deadline(const AppState& app, std::int64_t now_ns) {
    std::optional<std::int64_t> earliest;
    // A history preview leaves out the file watcher and autosave, but the hint and polling below
    // still count.
    if (!app.previewing_local_history) {
        if (!document_mutation_busy(app) && !app.change_watcher.path().empty()) {
            merge(earliest, deadline_after(now_ns, app.change_watcher.countdown()));
        }
        const AutosaveState& autosave = app.autosave;
        if (autosave.armed && can_edit_active_document(app)) {
            // Only the rest of the delay is left to wait, since autosave.seconds of it have
            // already run.
            merge(earliest, deadline_after(now_ns, AutosaveState::kDelaySeconds - autosave.seconds));
        }
    }
    // The feedback hint shows, hides and goes on the application clock.
    const ActivityBarIds& bar = app.activity_bar;
    if (bar.feedback_button != 0 && bar.hint_deadline_set) {
        // Clamped at zero so that a hint deadline already passed is due now.
        merge(earliest, deadline_after(now_ns, std::max(0.0f, bar.hint_deadline - app.ui_clock)));
    }
    // This work offers no time of its own, so it asks for one fixed step from now; a nearer
    // deadline still wins.
    if (needs_polling(app)) merge(earliest, now_ns + kPollingStepNs);
    return earliest;
}

}  // namespace app
