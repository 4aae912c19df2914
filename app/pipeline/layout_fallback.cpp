/*
 * Keeps the previous diagram available while an ELK layout is still being computed. A stash moves
 * the active state aside before the layout runs, and its owner can look at it, put it back or take
 * it out. When the engine is still pending, adopt_interim_layout shows the earlier state again and
 * sets the progress code and status text to match.
 */
#include "app/pipeline/layout_fallback.hpp"

#include "app/app_state.hpp"

namespace app {

namespace {

constexpr std::string_view kComputingLayout = "Computing layout\xE2\x80\xA6";

bool holds_state(const DiagramState& state) noexcept {
    return !state.valueless_by_exception() && !std::holds_alternative<std::monostate>(state);
}

}  // namespace

bool should_stash_for_elk(bool has_state, bool geometry_only, layout::LayoutEngineKind kind) noexcept {
    return has_state && !geometry_only && layout::engine_is_elk(kind);
}

// Gives 0 when nothing is pending or in flight, 2 when an earlier diagram can be shown meanwhile,
// and 1 when there is none or the first result is still awaited.
std::int32_t progress_code_for(bool engine_pending, bool in_flight, bool awaiting_first_result,
                               bool has_previous_state) noexcept {
    if (!engine_pending || !in_flight) return 0;
    return has_previous_state && !awaiting_first_result ? 2 : 1;
}

DiagramStateStash::DiagramStateStash(DiagramState& active, bool geometry_only, layout::LayoutEngineKind kind)
    : target_(&active) {
    if (should_stash_for_elk(holds_state(active), geometry_only, kind)) held_ = std::move(active);
}

// Only a question about the stashed target is redirected to the held state; another pointer comes
// back unchanged.
const DiagramState* DiagramStateStash::previous_state_for(const DiagramState* candidate) const noexcept {
    return candidate == target_ && holds_state(held_) ? &held_ : candidate;
}

void DiagramStateStash::restore() {
    if (std::holds_alternative<std::monostate>(held_)) return;
    *target_ = std::move(held_);
    // A moved-from variant keeps its alternative, so without this reset a second restore would
    // move an emptied state over the target.
    held_ = std::monostate{};
}

DiagramState DiagramStateStash::take() {
    DiagramState out = std::move(held_);
    held_ = std::monostate{};
    return out;
}

bool adopt_interim_layout(AppState& app, bool engine_pending, DiagramState& previous) {
    LayoutFallbackState& elk = app.elk;
    const bool awaiting = elk.awaiting_first_result();
    if (!engine_pending || !elk.in_flight) return false;
    // While the first result is awaited, the previous state is not put back, and the progress code
    // becomes 1.
    const bool put_back = !awaiting && holds_state(previous);
    if (put_back) app.diagram_state = std::move(previous);
    elk.progress_code = progress_code_for(engine_pending, elk.in_flight, awaiting, put_back);
    if (app.document_ui.status_text && app.document_ui.status_text->get() != kComputingLayout) {
        app.document_ui.status_text->set(std::string(kComputingLayout));
    }
    return true;
}

}  // namespace app
