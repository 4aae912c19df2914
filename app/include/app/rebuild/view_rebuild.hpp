#pragma once

// One view of the canonical model turned into the diagram state the canvas
// draws and export writes: the record every per-type rebuild reads, the
// guarded stages that keep a build's first failure, and the dispatcher.

#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <variant>

#include "app/edits/diagram_state.hpp"
#include "app/pipeline/build_context.hpp"
#include "app/pipeline/document_status.hpp"
#include "app/pipeline/engine_provider.hpp"
#include "diagram/layout/layout_config.hpp"
#include "model/canonical_document.hpp"
#include "model/fields/resolved_view.hpp"

namespace diagram::layout {
class IEdgeRouter;
}

namespace app {

// How a rebuild places the view; stored by number.
enum class ViewRebuildMode : std::int32_t {
    full = 0,           // the engine lays the view out; new nodes are seeded beside their neighbours
    geometry_only = 2,  // the previous state, with the stored geometry laid over it again
    restore = 3,        // every position from the stored layout; no engine runs
};

// What laid a layout out when no engine did.
inline constexpr std::string_view kRestoredLayoutSource = "restored";

namespace detail {

// Borrows everything; the caller keeps the pointees alive for one rebuild.
struct ViewRebuild {
    ViewRebuild(const model::ResolvedView& view, const diagram::layout::LayoutConfig& layout_config,
                const pipeline::BuildContext& build, ViewRebuildMode mode, const DiagramState* previous,
                pipeline::EngineReport* usage);

    const model::ResolvedView* view;
    const diagram::layout::LayoutConfig* layout_config;  // its node spacing is the seeding gap
    const pipeline::BuildContext* build;
    ViewRebuildMode mode;
    const DiagramState* previous;   // the view's state before; null on a first build
    pipeline::EngineReport* usage;  // what produced the layout; may be null
    diagram::DiagramType diagram_kind;
};

// Names an element's node in the rebuilt graph.
using ElementKeyFn = std::function<std::string(const model::Element&)>;

// The "import_name" property when not empty, else the id (flowcharts).
std::string element_import_name_or_id(const model::Element& element);
// The "import_name" property when not empty, else the name (state and C4).
std::string element_import_name_or_name(const model::Element& element);
std::string element_name_key(const model::Element& element);  // ER

// The build has a failure slot and it holds a failure.
bool build_has_failure(const pipeline::BuildContext& build);

// Runs the stage. With a slot, a std::exception is logged and kept in the
// slot when it is still empty (a build's first failure wins); false then.
// Without one, the exception passes to the caller. The context is read when
// the failure is caught, so the stage may rename it (the engine it got).
bool run_guarded_stage(std::optional<LayoutFailure>* slot, const std::string& context, LayoutStage stage,
                       const std::function<void()>& run);

// The router a graph rebuild routes with: the layout context's live
// session, the engine's fixed-position router, or none.
struct SessionRouter {
    diagram::layout::IEdgeRouter* router = nullptr;
};
struct FixedPositionRouter {
    const layout::IFixedPositionRouter* router = nullptr;
};
struct NoRouter {};

struct LayoutRunOptions {
    std::variant<SessionRouter, FixedPositionRouter, NoRouter> router = NoRouter{};
    const diagram::layout::LayoutConfig* layout_config = nullptr;
};

// The session router when the kind routes the build's engine with an edge
// router and the build has a layout context (brought up to date over the
// graph and layout first); else the engine's fixed-position router, if any.
LayoutRunOptions make_layout_run_options(const ViewRebuild& rebuild, const diagram::DiagramGraph& graph,
                                         const diagram::layout::LayoutResult& layout);

// The rebuild of the view's type for every type but Mixed; the empty state
// for a type without one.
DiagramState rebuild_view_of_type(const ViewRebuild& rebuild);

}  // namespace detail

// The state of the view: its type's rebuild, or the empty state for an
// unknown view, a type without a rebuild, or a non-Generic view whose listed
// elements all fail to resolve. A failure a guarded stage caught lands in
// the build's failure slot and gives the empty state.
DiagramState rebuild_view_state(const model::CanonicalDocument& document, const std::string& view_id,
                                const diagram::layout::LayoutConfig& layout_config, ViewRebuildMode mode,
                                const pipeline::BuildContext& build, const DiagramState* previous,
                                pipeline::EngineReport* usage, const model::ResolveScope& scope);

}  // namespace app
