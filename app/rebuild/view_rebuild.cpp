/*
 * Builds the diagram state for one view of a document. rebuild_view_state finds and resolves the
 * view, deals with sequence views and empty views itself, and packs the rest into a ViewRebuild,
 * which goes either to the mixed rebuild or to the one for the view's type. A std::monostate
 * result means that no diagram was built, for an unknown view id as well as for an unsupported
 * type. The helpers in detail choose names for elements, turn exceptions into recorded failures
 * and pick the router for a layout run.
 */
#include "app/rebuild/view_rebuild.hpp"

#include <exception>

#include "app/pipeline/layout_context.hpp"
#include "app/pipeline/sequence_layout_config.hpp"
#include "app/pipeline/status_line.hpp"
#include "app/rebuild/c4_rebuild.hpp"
#include "app/rebuild/er_rebuild.hpp"
#include "app/rebuild/class_rebuild.hpp"
#include "app/rebuild/flowchart_rebuild.hpp"
#include "app/rebuild/mixed_rebuild.hpp"
#include "app/rebuild/state_rebuild.hpp"
#include "layout/engines/diagram_type_layout_table.hpp"
#include "layout/routing/edge_router.hpp"
#include "layout/sequence/sequence_passes.hpp"
#include "model/bridge/sequence_bridge.hpp"

namespace app {

namespace detail {

namespace {

// An empty import_name gives way to the fallback, so the result is empty only when the fallback is
// empty too.
std::string import_name_or(const model::Element& element, const std::string& otherwise) {
    const std::string_view name = model::find_property(element.properties, "import_name");
    return name.empty() ? otherwise : std::string(name);
}

}  // namespace

// Keeps pointers to view, layout_config and build and copies none of them, so all three must
// outlive this object. The diagram kind is worked out once here, and the router choice later
// relies on it.
ViewRebuild::ViewRebuild(const model::ResolvedView& view, const diagram::layout::LayoutConfig& layout_config,
                         const pipeline::BuildContext& build, ViewRebuildMode mode, const DiagramState* previous,
                         pipeline::EngineReport* usage)
    : view(&view),
      layout_config(&layout_config),
      build(&build),
      mode(mode),
      previous(previous),
      usage(usage),
      diagram_kind(diagram_kind_of_block(view)) {}

std::string element_import_name_or_id(const model::Element& element) { return import_name_or(element, element.id); }

std::string element_import_name_or_name(const model::Element& element) {
    return import_name_or(element, element.name);
}

std::string element_name_key(const model::Element& element) { return element.name; }

// Without a failure slot there is nowhere to record a failure, so the answer is false then, too.
bool build_has_failure(const pipeline::BuildContext& build) {
    return build.layout_failure != nullptr && build.layout_failure->has_value();
}

// Runs one stage and tells whether it finished. Without a slot, an exception goes straight on to
// the caller; with one, a std::exception is logged and turned into false. If two stages fail
// against the same slot, both are logged but the slot keeps the first. Exceptions of other types
// pass through in either case.
bool run_guarded_stage(std::optional<LayoutFailure>* slot, const std::string& context, LayoutStage stage,
                       const std::function<void()>& run) {
    if (slot == nullptr) {
        run();
        return true;
    }
    try {
        run();
        return true;
    } catch (const std::exception& error) {
        LayoutFailure failure = log_layout_failure(context, stage, error);
        if (!slot->has_value()) *slot = std::move(failure);
        return false;
    }
}

// Sets the layout config and at most one router. A missing layout context, engine provider or
// router is no error: the options then come back without a router being set.
LayoutRunOptions make_layout_run_options(const ViewRebuild& rebuild, const diagram::DiagramGraph& graph,
                                         const diagram::layout::LayoutResult& layout) {
    LayoutRunOptions options;
    options.layout_config = rebuild.layout_config;
    const pipeline::BuildContext& build = *rebuild.build;
    if (layout::engine_uses_edge_router(rebuild.diagram_kind, build.engine_kind)) {
        // An engine that uses the edge router does not fall back to a fixed-position router, so
        // this branch returns on each of its paths.
        if (build.layout_context == nullptr) return options;
        const diagram::layout::RouterSelection selection =
            diagram::layout::router_options_for(rebuild.diagram_kind, build.engine_kind);
        diagram::layout::IEdgeRouter* router =
            build.layout_context->ensure_router_session(graph, layout, *rebuild.layout_config, selection);
        // The options hold the router by plain pointer and must not be used once it is gone.
        if (router != nullptr) options.router = SessionRouter{router};
        return options;
    }
    if (build.engine_provider != nullptr) {
        if (const layout::IFixedPositionRouter* fixed = build.engine_provider->fixed_position_router(build.engine_kind)) {
            options.router = FixedPositionRouter{fixed};
        }
    }
    return options;
}

// The five C4 types share one rebuild. Sequence and mixed views are handled by rebuild_view_state
// before this call; passed in here, they would end in the default case.
DiagramState rebuild_view_of_type(const ViewRebuild& rebuild) {
    switch (rebuild.view->view_type) {
        case model::ViewType::Generic: return rebuild_flowchart_state(rebuild);
        case model::ViewType::C4Context:
        case model::ViewType::C4Container:
        case model::ViewType::C4Component:
        case model::ViewType::C4Dynamic:
        case model::ViewType::C4Deployment: return rebuild_c4_state(rebuild);
        case model::ViewType::StateDiagram: return rebuild_state_diagram_state(rebuild);
        case model::ViewType::ERDiagram: return rebuild_er_state(rebuild);
        case model::ViewType::ClassDiagram: return rebuild_class_state(rebuild);
        // The other types' rebuilds are not built yet.
        default: return std::monostate{};
    }
}

}  // namespace detail

namespace {

bool lists_elements(const model::View& view) { return !view.element_ids.empty(); }

// Sequence diagrams are laid out from their own model, without an engine.
DiagramState rebuild_sequence_state(const model::View& view, const model::ResolvedView& resolved) {
    const auto* content = std::get_if<model::ViewContent>(&view.content);
    if (content == nullptr) return std::monostate{};
    SequenceState state;
    state.model = model_bridge::sequence_model_to_diagram(*content);
    // A view read from PlantUML keeps that notation's layout rules.
    state.kind = diagram_kind_of_block(resolved);
    // The model and the kind must be set before this line, since the layout is computed from the
    // one and its config is chosen by the other.
    state.layout =
        diagram::layout::seqdiag::compute_sequence_layout(state.model, pipeline::sequence_layout_config(state.kind));
    return state;
}

}  // namespace

DiagramState rebuild_view_state(const model::CanonicalDocument& document, const std::string& view_id,
                                const diagram::layout::LayoutConfig& layout_config, ViewRebuildMode mode,
                                const pipeline::BuildContext& build, const DiagramState* previous,
                                pipeline::EngineReport* usage, const model::ResolveScope& scope) {
    const model::View* view = document.find_view(view_id);
    if (view == nullptr) return std::monostate{};
    const model::ResolvedView resolved = model::resolve_view(document, view_id, scope);
    // Sequence views leave before the check for empty elements: they are built from the view's
    // content, so an empty element list says nothing about them.
    if (view->type == model::ViewType::SequenceDiagram) return rebuild_sequence_state(*view, resolved);
    // With no resolved elements, a mixed view goes on only if it has regions, and a generic view
    // goes on regardless. Another type stops here if it lists elements: a class view with three
    // ids that all fail to resolve gives no diagram, while one that lists none is still rebuilt.
    if (resolved.elements.empty()) {
        if (view->type == model::ViewType::Mixed) {
            if (view->regions.empty()) return std::monostate{};
        } else if (view->type != model::ViewType::Generic && lists_elements(*view)) {
            return std::monostate{};
        }
    }
    // The object points at the local resolved view, so it is good only within this call.
    const detail::ViewRebuild rebuild(resolved, layout_config, build, mode, previous, usage);
    if (view->type == model::ViewType::Mixed) {
        // The mixed rebuild gets null when no set of folded names was given, which it can tell
        // apart from an empty set. The pointer leads into the build context, not to a copy.
        const std::optional<std::unordered_set<std::string>>& folded = build.collapsed_names;
        return detail::rebuild_mixed_state(rebuild, *view, document, folded ? &*folded : nullptr);
    }
    return detail::rebuild_view_of_type(rebuild);
}

}  // namespace app
