#pragma once

// A mixed view brought up to date after nodes moved inside its parts: the
// moved nodes' edges routed again in each part, then the group frames and
// the links between parts composed again. Nothing is laid out anew.

#include <string_view>

#include "app/edits/diagram_state.hpp"
#include "app/rebuild/mixed_groups.hpp"
#include "diagram/layout/layout_config.hpp"
#include "model/canonical_document.hpp"

namespace app {
struct AppState;
}

namespace app::detail {

// What a refresh reads beside the mixed state; every pointer may be null.
struct MixedRefreshInputs {
    const model::CanonicalDocument* document = nullptr;  // the active document's model
    const model::CanonicalDocument* shown = nullptr;     // the model shown for it, when another
    const diagram::layout::LayoutConfig* layout_config = nullptr;
    const CollapsedGroupKeys* collapsed = nullptr;
    std::string_view view_id;  // the document's current view; empty: its first
};

// Sets the part's bounds around the boxes of its drawn layout; a part
// without a graph, or whose layout has no box, keeps the bounds it had.
void refresh_region_bounds(MixedPart& part);

// Routes the edges of the nodes that moved away from the base layout again
// in every part, in order, and sets the parts' bounds; then, when the view
// has frames or links, builds the frames again and composes the links again
// from the relationships they drew (reusing the routes of those with no
// end pinned by a stored position). A part without a diagram throws
// std::logic_error, a valueless one std::bad_variant_access; parts before
// it keep their refresh.
void refresh_mixed_regions(MixedState& mixed, const MixedRefreshInputs& inputs);
// The same over the active document of the application.
void refresh_mixed_regions(AppState& app, MixedState& mixed);

}  // namespace app::detail
