#pragma once

// The one rebuild of the active view that every change of what the canvas
// shows ends in, and what it tells its caller.

#include <cstdint>
#include <functional>

#include "app/app_state.hpp"
#include "model/command/canonical_command.hpp"

namespace app {

enum class RebuildReason : std::int32_t {
    model_rebuild = 0,
    restored_model_rebuild = 1,
    canonical_change = 2,
    history_navigation = 3,
    project_edit = 4,
    refresh = 5,
    routing_failure = 6,
};

enum class RebuildOutcome : std::uint32_t {
    none = 0,      // no active view; nothing changed
    applied = 1,
    deferred = 2,  // the view's ELK layout is still being computed
    failed = 3,    // the previous picture stays; on_failure has run
};

struct RebuildRequest {
    explicit RebuildRequest(RebuildReason why) : reason(why) {}

    RebuildReason reason;
    // Read for canonical changes and history steps only.
    model::command::LayoutImpact layout_impact = model::command::LayoutImpact::Structural;
    bool write_back = false;  // read by the caller's write-back, not here
    std::function<void()> on_failure;  // may be empty; runs once when the build fails
};

// The impact the rebuild works with: the request's for canonical changes and
// history steps, a full rebuild that writes no layout back for restored
// models and failed routing, a structural one otherwise.
model::command::LayoutImpact effective_layout_impact(const RebuildRequest& request) noexcept;

RebuildOutcome rebuild_active_view(AppState& app, const RebuildRequest& request);

// A model is loaded and holds the view that active_view_id names.
bool has_active_view(const AppState& app);

}  // namespace app
