#pragma once

// The rebuild of a mixed view: each part rebuilt by its own type's rebuild
// with the "dagre" engine, the parts placed on one canvas, then the group
// frames and the links between parts.

#include "app/edits/diagram_state.hpp"
#include "app/pipeline/build_context.hpp"
#include "app/rebuild/mixed_groups.hpp"
#include "app/rebuild/view_rebuild.hpp"
#include "diagram/layout/layout_config.hpp"
#include "model/canonical_document.hpp"
#include "model/fields/resolved_view.hpp"

namespace app::detail {

// The part's diagram from the rebuild of its view type, on a copy of the
// mixed view's build context that runs "dagre" without a router session
// or route pass (failures still land in the mixed view's slot). Empty for
// a type without a rebuild, or when the build holds a failure afterwards.
void rebuild_region_state(MixedPartState& result, const model::ResolvedView& region_view,
                          const diagram::layout::LayoutConfig& layout_config, ViewRebuildMode mode,
                          const pipeline::BuildContext& build);

// The mixed alternative, or the empty state when a part's rebuild, the
// placement or the links failed in this build (kept in its slot, which
// then also catches the placement's and the links' exceptions) or the
// composite layout is still pending. collapsed may be null: nothing is
// collapsed.
DiagramState rebuild_mixed_state(const ViewRebuild& rebuild, const model::View& view,
                                 const model::CanonicalDocument& document,
                                 const CollapsedGroupKeys* collapsed = nullptr);

}  // namespace app::detail
