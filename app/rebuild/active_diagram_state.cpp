/*
 * Builds the state of one view under a guard that takes a failure sink, and runs the build once
 * more with another engine kind when the ELK engine asked for was replaced. The engine report
 * written during the last run then fills the caller's outcome, and a recorded failure turns the
 * result into an empty state. Both runs share a local copy of the build context, so the caller's
 * context stays as it was.
 */
#include "app/rebuild/active_diagram_state.hpp"

#include "app/pipeline/engine_selection.hpp"

namespace app {

namespace {

// The ELK engine asked for did not answer: the name is another engine's.
bool elk_engine_replaced(layout::LayoutEngineKind kind, const std::string& active_engine) {
    // A name that is not an engine request name does not count as a replacement, so it sets off no
    // retry.
    return is_engine_request_name(active_engine) && layout::engine_is_elk(kind) &&
           active_engine != layout::make_elk_engine_name(layout::engine_elk_algorithm(kind));
}

// The state is assigned inside the guarded stage, so a stage that is cut short hands back a
// default constructed one.
DiagramState rebuild_once(const model::CanonicalDocument& document, const std::string& view_id,
                          const diagram::layout::LayoutConfig& layout_config, ViewRebuildMode mode,
                          const pipeline::BuildContext& build, const DiagramState* previous,
                          pipeline::EngineReport& usage, const model::ResolveScope& scope) {
    DiagramState state;
    detail::run_guarded_stage(build.layout_failure, std::string(layout::engine_id(build.engine_kind)), LayoutStage::engine_layout,
                              [&] {
                                  state = rebuild_view_state(document, view_id, layout_config, mode, build, previous,
                                                             &usage, scope);
                              });
    return state;
}

}  // namespace

DiagramState build_active_diagram_state(const model::CanonicalDocument& document, const std::string& view_id,
                                        const diagram::layout::LayoutConfig& layout_config, ViewRebuildMode mode,
                                        const pipeline::BuildContext& build, const DiagramState* previous,
                                        RelayoutOutcome* outcome, const model::ResolveScope& scope) {
    pipeline::BuildContext context = build;
    if (outcome != nullptr) context.layout_failure = &outcome->failure;
    pipeline::EngineReport usage;
    DiagramState state = rebuild_once(document, view_id, layout_config, mode, context, previous, usage, scope);

    // A pending or failed first run is not repeated.
    const bool failed = detail::build_has_failure(context);
    if (context.retry_engine && !usage.pending && !failed && elk_engine_replaced(context.engine_kind, usage.engine)) {
        context.engine_kind = context.retry_engine_kind;
        context.retry_engine = false;
        // Starts from an empty report so that nothing of the first run, such as used_fallback,
        // reaches the outcome.
        usage = pipeline::EngineReport{};
        state = rebuild_once(document, view_id, layout_config, mode, context, previous, usage, scope);
    }
    if (outcome != nullptr) {
        outcome->engine_pending = usage.pending;
        if (is_engine_request_name(usage.engine)) {
            // Without a fallback this is the kind of the last run, which after a retry is
            // retry_engine_kind.
            outcome->effective_engine = usage.used_fallback ? pipeline::EngineRequest{}.fallback_kind : context.engine_kind;
            outcome->effective_engine_known = true;
        }
        outcome->active_engine = usage.engine;
        // The engine fields above are filled first, so the caller can read them beside the
        // failure.
        if (outcome->failure) return std::monostate{};
    }
    if (FlowchartState* flowchart = graph_state_part(state)) flowchart->overrides.clear_changed();
    return state;
}

// Gives an empty title when the document does not hold the view.
std::string view_title(const model::CanonicalDocument& document, const model::ResolvedView& view) {
    if (document.find_view(view.view_id) == nullptr) return {};
    return std::string(view.property("title"));
}

}  // namespace app
