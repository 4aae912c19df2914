#pragma once

// What the engine choice records about the active document's layout: the
// engine its text asks for, and the ELK outcome awaited for it.

#include <cstdint>
#include <optional>
#include <string>

#include "app/edits/diagram_state.hpp"
#include "layout/engine_kind.hpp"

namespace app {

struct AppState;

// The answer to an ELK layout request made by an earlier projection.
struct ElkLayoutOutcome {
    std::string text;
    std::int32_t status = 0;  // 200: answered
    std::uint64_t request_id = 0;

    // Answered, with something to lay out from.
    bool succeeded() const noexcept { return status == 200 && !text.empty(); }
};

struct LayoutFallbackState {
    std::uint64_t generation = 0;
    std::int32_t fallback_code = 0;  // 0: no fallback in force
    // 0: no layout pending; 1: a first layout is computed, nothing to show
    // yet; 2: a new layout is computed while the previous one stays shown.
    std::int32_t progress_code = 0;
    std::optional<ElkLayoutOutcome> pending;
    // The outcome the rebuild running now lays out from.
    std::optional<ElkLayoutOutcome> active_request;
    bool applied = false;  // an ELK outcome was laid out once
    // An ELK request of this generation awaits its answer. ELK engines answer
    // within the layout run, so nothing sets it today.
    bool in_flight = false;

    // A new rebuild: the generation advances and what was awaited is dropped.
    void reset() noexcept {
        ++generation;
        in_flight = false;
        fallback_code = 0;
        pending.reset();
    }
    bool awaiting_first_result() const noexcept { return in_flight && !applied; }
};

// Whether a relayout holds the shown state aside while an ELK engine lays
// the view out: there is one, the rebuild is not a geometry update, and the
// engine is an ELK one.
bool should_stash_for_elk(bool has_state, bool geometry_only, layout::LayoutEngineKind kind) noexcept;

// What the canvas shows while an ELK answer is awaited: 0 nothing; 2 the
// previous layout, updated when the answer comes, once one was laid out and
// there is one to show; 1 otherwise.
std::int32_t progress_code_for(bool engine_pending, bool in_flight, bool awaiting_first_result,
                               bool has_previous_state) noexcept;

// The shown state, held aside for one relayout.
class DiagramStateStash {
public:
    // Holds the active state when should_stash_for_elk says so.
    DiagramStateStash(DiagramState& active, bool geometry_only, layout::LayoutEngineKind kind);

    // The held state when candidate is the active one and a state is held.
    const DiagramState* previous_state_for(const DiagramState* candidate) const noexcept;
    // Puts the held state back; nothing when none is held.
    void restore();
    // The held state (the empty one when none is), leaving none held.
    DiagramState take();

private:
    DiagramState* target_;
    DiagramState held_;
};

// After a relayout installed its new state: while the engine's answer is
// still to come for a request in flight, the canvas shows the progress code
// (the previous state put back once an ELK layout was shown before) and the
// status says so; true then, and the relayout holds the build back.
bool adopt_interim_layout(AppState& app, bool engine_pending, DiagramState& previous);

// An engine the document's text asks for.
struct LayoutRequestRecord {
    // How the engine choice came to it; a request of origin 2 is never noticed.
    std::int32_t origin = 0;
    layout::LayoutEngineKind engine = layout::LayoutEngineKind::dagre;
    std::string text;  // the request as written
};

struct DocumentLayoutRequest {
    std::string path;  // the document the request belongs to
    std::optional<LayoutRequestRecord> request;
    bool present = false;
};

}  // namespace app
