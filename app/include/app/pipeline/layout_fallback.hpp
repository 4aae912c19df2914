#pragma once

// What the engine choice records about the active document's layout: the
// engine its text asks for, and the ELK outcome awaited for it.

#include <cstdint>
#include <optional>
#include <string>

#include "layout/engine_kind.hpp"

namespace app {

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

    // A new rebuild: the generation advances and what was awaited is dropped.
    void reset() noexcept {
        ++generation;
        fallback_code = 0;
        pending.reset();
    }
};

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
