#pragma once

// The step every relayout of the active document ends in: the view's new
// diagram state, with what laid it out.

#include <optional>
#include <string>

#include "app/edits/diagram_state.hpp"
#include "app/pipeline/build_context.hpp"
#include "app/pipeline/document_status.hpp"
#include "app/rebuild/view_rebuild.hpp"
#include "layout/engine_kind.hpp"
#include "model/canonical_document.hpp"
#include "model/fields/resolved_view.hpp"

namespace app {

// What one build of the active view reports.
struct RelayoutOutcome {
    std::string active_engine;  // "restored" when no engine ran
    bool engine_pending = false;
    std::optional<LayoutFailure> failure;  // the build's first
    layout::LayoutEngineKind effective_engine = layout::LayoutEngineKind::dagre;
    bool effective_engine_known = false;
};

// Rebuilds the view once, and once more with the build's retry engine when
// an ELK engine was asked for and another one answered. With an outcome,
// its failure is the build's failure slot, an exception anywhere in the
// rebuild is recorded there, and a failure gives the empty state. The
// caller's build context is left as it was.
DiagramState build_active_diagram_state(const model::CanonicalDocument& document, const std::string& view_id,
                                        const diagram::layout::LayoutConfig& layout_config, ViewRebuildMode mode,
                                        const pipeline::BuildContext& build, const DiagramState* previous,
                                        RelayoutOutcome* outcome, const model::ResolveScope& scope);

// The view's "title" property; empty without one.
std::string view_title(const model::CanonicalDocument& document, const model::ResolvedView& view);

}  // namespace app
