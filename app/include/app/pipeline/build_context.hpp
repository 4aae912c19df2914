#pragma once

// Everything one diagram build needs from the application, taken in up to
// three steps: capture the inputs on the UI thread, construct the context
// for a diagram type on any thread, and bind the UI thread's resources on
// the UI thread only. A context that was never bound may serve a worker.

#include <array>
#include <cstdint>
#include <ctime>
#include <functional>
#include <optional>
#include <string>
#include <unordered_set>

#include <glm/vec2.hpp>

#include "app/app_state.hpp"
#include "app/pipeline/engine_choice.hpp"
#include "app/pipeline/layout_context.hpp"
#include "app/settings/engine_table.hpp"
#include "diagram/diagram_type.hpp"
#include "diagram/layout/layout_config.hpp"
#include "diagram/layout/text_metrics.hpp"
#include "layout/routing/routing_options.hpp"

namespace model {
struct ResolvedView;
}

namespace app::pipeline {

using EngineOverrides = std::array<std::optional<layout::LayoutEngineKind>, LayoutSettings::kDiagramKinds>;
// An image reference's size in pixels; 0, 0 when it cannot be told.
using ImageSizeFn = std::function<glm::vec2(const std::string& reference)>;

// A plain value: the pointers are borrowed from the state it was captured
// from, which must outlive every build made from it.
struct BuildInputs {
    LayoutKernels* kernels = nullptr;
    LayoutContext* layout_context = nullptr;
    EngineTable engine_by_type{};  // each an engine its type allows
    EngineOverrides engine_override_by_type{};
    const ViewportState* view_entry = nullptr;  // the active view's, if any
    std::string elk_url;
    std::int32_t elk_timeout_ms = 0;
    std::optional<PendingEngineRequest> engine_request;
    const diagram::layout::RealTextMetrics* text_metrics = nullptr;
    diagram::layout::RoutingOptions routing_options;
    std::string timestamp;  // local time of the capture
    // The containers folded on the canvas; none: the view's stored folding.
    std::optional<std::unordered_set<std::string>> collapsed_names;
    bool layout_debug = false;  // live layout debugging is on
};

struct BuildContext {
    // Engines from the inputs' table for the type.
    BuildContext(const BuildInputs& inputs, diagram::DiagramType type);
    // The type's own engines, without inputs.
    explicit BuildContext(diagram::DiagramType type);
    // For elements shared into a diagram: the given provider and routing settings.
    BuildContext(IEngineProvider* provider, const LayoutSettings& routing_settings, diagram::DiagramType type);

    IEngineProvider* engine_provider = nullptr;
    diagram::DiagramType diagram_type = diagram::DiagramType::Unknown;
    layout::LayoutEngineKind engine_kind = layout::LayoutEngineKind::dagre;
    layout::LayoutEngineKind secondary_engine_kind = layout::LayoutEngineKind::dagre;
    std::string elk_url;
    std::int32_t elk_timeout_ms = 0;
    std::optional<PendingEngineRequest> engine_request;
    // When an ELK engine was asked for and another answered, the build runs
    // once more with this kind.
    layout::LayoutEngineKind retry_engine_kind = layout::LayoutEngineKind::dagre;
    bool retry_engine = false;
    // A restored view's edges are routed once more by the in-house router.
    bool route_pass = false;
    LayoutKernels* kernels = nullptr;
    EngineTable engine_by_type{};
    bool has_engine_by_type = false;
    diagram::layout::RoutingOptions routing_options;
    // Never null: without the inputs' metrics, the default metrics of the
    // thread that constructed the context, which is the thread to use it on.
    const diagram::layout::ITextMetrics* text_metrics = nullptr;
    // The view's own spacing, when it sets one, over the configuration's.
    std::optional<float> node_spacing;
    std::optional<float> layer_spacing;
    ImageSizeFn image_size_of;  // empty until bound
    std::string timestamp;
    const ViewportState* view_entry = nullptr;
    LayoutContext* layout_context = nullptr;
    bool uses_inputs = false;
    std::optional<std::unordered_set<std::string>> collapsed_names;  // as in the inputs
    // Collect layout debug data: the class and ER layouts build a debug
    // report into their state, the state layout returns one.
    bool layout_debug = false;
    // The build's failure record: with one, a failed layout is stored here
    // (the first failure stays) and the build goes on; null lets it pass.
    std::optional<LayoutFailure>* layout_failure = nullptr;
};

// "YYYY-MM-DDTHH:MM:SS" in local time.
std::string format_build_timestamp(std::time_t time);

BuildInputs capture_build_inputs(AppState& app);

// The engine follows the new type: the context's table when it has one,
// else the type's default.
void retarget_build_context(BuildContext& context, diagram::DiagramType type);

// The view's own request (its front matter, or the legacy activity links,
// which only Graphviz draws) against the settings for its kind.
EngineChoice engine_selection_for_view(const BuildInputs& inputs, const model::ResolvedView& view);
BuildContext build_context_for_view(const BuildInputs& inputs, const model::ResolvedView& view,
                                    const EngineChoice& selection);

// Installs an image size lookup over the state's image loader and asset
// provider, which tries each reference once: the context belongs to the UI
// thread from then on.
void bind_main_thread_resources(BuildContext& context, AppState& app);

BuildContext make_build_context(AppState& app, diagram::DiagramType type);
// The context of the active view; while the last build of that view is
// remembered, an engine_hint above 1, or an unchanged selection, keeps the
// engine that build ran with.
BuildContext make_active_build_context(AppState& app, std::int32_t engine_hint);

diagram::layout::LayoutConfig layout_config_for(const BuildContext& context);

bool is_dagre_or_grid_band(layout::LayoutEngineKind kind) noexcept;

}  // namespace app::pipeline
