/*
 * Gathers what a diagram layout needs into a BuildContext: engines, text metrics, routing options,
 * service pointers and an image size lookup. Settings are first captured from AppState into
 * BuildInputs, a context is then made from them for one diagram type, and the image lookup is
 * bound last because it reaches back into AppState. For the active view the engine choice also
 * passes through a cache in AppState, so that rebuilds can stay on the engine used before. Inputs
 * and contexts hold raw pointers into AppState and must not outlive it.
 */
#include "app/pipeline/build_context.hpp"

#include <cstdio>
#include <memory>
#include <span>
#include <unordered_map>

#include "app/pipeline/engine_selection.hpp"
#include "app/pipeline/status_line.hpp"
#include "app/pipeline/view_navigation.hpp"
#include "app/preview/image_assets.hpp"
#include "app/preview/markdown_image_provider.hpp"
#include "layout/engines/diagram_type_layout_table.hpp"
#include "model/fields/resolved_view.hpp"
#include "ui2/assets/async_image_loader.hpp"
#include "ui2/assets/image_decode.hpp"
#include "ui2/assets/svg_raster.hpp"

namespace app::pipeline {

namespace {

// Index into the per-type engine tables. A value at or past kDiagramKinds falls back to slot 0, so
// the lookups stay within the table for any enum value.
std::size_t type_index(diagram::DiagramType type) noexcept {
    const auto index = static_cast<std::size_t>(type);
    return index < LayoutSettings::kDiagramKinds ? index : 0;
}

// The defaults every context starts from: the type's engines from the table
// and the default text metrics.
void start_context(BuildContext& context, diagram::DiagramType type) {
    const layout::DiagramTypeLayoutRow& row = layout::diagram_type_layout_row(type);
    context.diagram_type = type;
    context.engine_kind = row.default_engine;
    context.secondary_engine_kind = row.secondary_engine;
    context.text_metrics = &diagram::layout::default_thread_metrics();
}

glm::vec2 size_of(const ui2::assets::ImageInfo& info) {
    return {static_cast<float>(info.width), static_cast<float>(info.height)};
}

// The decoded size of the image's bytes: a raster header, else the SVG's own size.
glm::vec2 size_from_bytes(std::span<const std::uint8_t> bytes) {
    // Raster probing comes first; the SVG reader is asked only when no raster header was
    // recognised. A size of (0, 0) means neither could tell.
    const ui2::assets::ImageInfo raster = ui2::assets::probe_image_size(bytes);
    if (raster.ok) return size_of(raster);
    const ui2::assets::ImageInfo svg = ui2::assets::svg_intrinsic_size(bytes.data(), bytes.size());
    return svg.ok ? size_of(svg) : glm::vec2(0.0f, 0.0f);
}

// A texture the loader already holds gives the size without reading the file. Otherwise the bytes
// are read through the image provider, and a read that fails gives (0, 0).
glm::vec2 read_image_size(AppState& app, const std::string& path) {
    if (app.image_loader) {
        if (const auto texture = app.image_loader->lookup(path)) {
            return {static_cast<float>(texture->width), static_cast<float>(texture->height)};
        }
    }
    // Only a MarkdownImageAssetProvider will do here. When the app has none, or one of another
    // type, a temporary takes its place, and own keeps it alive until the function returns.
    const auto* provider = dynamic_cast<const MarkdownImageAssetProvider*>(app.image_provider.get());
    std::unique_ptr<MarkdownImageAssetProvider> own;
    if (provider == nullptr) provider = (own = std::make_unique<MarkdownImageAssetProvider>()).get();
    const ui2::assets::ReadResult read = provider->read(path);
    if (read.status != ui2::assets::ReadStatus::read) return {0.0f, 0.0f};
    return size_from_bytes(read.bytes);
}

}  // namespace

BuildContext::BuildContext(const BuildInputs& inputs, diagram::DiagramType type) {
    // The defaults must come first: the assignments below replace some of them, while
    // secondary_engine_kind stays as the table row gave it.
    start_context(*this, type);
    kernels = inputs.kernels;
    engine_provider = kernels != nullptr ? kernels->engine_provider.get() : nullptr;
    layout_context = inputs.layout_context;
    engine_by_type = inputs.engine_by_type;
    // Tells retarget_build_context to take the engine from the copied table instead of the row's
    // default.
    has_engine_by_type = true;
    engine_kind = engine_by_type[type_index(type)];
    elk_url = inputs.elk_url;
    elk_timeout_ms = inputs.elk_timeout_ms;
    engine_request = inputs.engine_request;
    routing_options = inputs.routing_options;
    // A null pointer keeps the default thread metrics, so text_metrics is not overwritten with
    // null.
    if (inputs.text_metrics != nullptr) text_metrics = inputs.text_metrics;
    timestamp = inputs.timestamp;
    view_entry = inputs.view_entry;
    collapsed_names = inputs.collapsed_names;
    layout_debug = inputs.layout_debug;
    uses_inputs = true;
}

BuildContext::BuildContext(diagram::DiagramType type) {
    start_context(*this, type);
    uses_inputs = true;
}

BuildContext::BuildContext(IEngineProvider* provider, const LayoutSettings& routing_settings,
                           diagram::DiagramType type) {
    start_context(*this, type);
    engine_provider = provider;
    routing_options = diagram::layout::routing_options_from(routing_settings);
}

// Local time without a zone suffix. The tm fields need offsets: tm_year counts from 1900 and
// tm_mon from 0, so a tm_mon of 0 prints as 01.
std::string format_build_timestamp(std::time_t time) {
    std::tm local{};
    localtime_r(&time, &local);
    char text[80];
    std::snprintf(text, sizeof text, "%04d-%02d-%02dT%02d:%02d:%02d", local.tm_year + 1900, local.tm_mon + 1,
                  local.tm_mday, local.tm_hour, local.tm_min, local.tm_sec);
    return text;
}

// Copies the settings but only points at the services, the layout context and the text metrics.
// The engine_request field is not filled here; make_active_build_context adds it for the active
// view.
BuildInputs capture_build_inputs(AppState& app) {
    BuildInputs inputs;
    inputs.kernels = &app.layout_services;
    inputs.layout_context = app.layout_context.get();
    inputs.engine_by_type = effective_engine_table(app.settings.layout.engine_by_type);
    inputs.engine_override_by_type = app.settings.layout.chosen_engine_by_type;
    inputs.view_entry = active_view_entry(app);
    inputs.elk_url = app.settings.layout.elk_url;
    inputs.elk_timeout_ms = app.settings.layout.elk_timeout_ms;
    inputs.text_metrics = app.text_metrics ? &*app.text_metrics : nullptr;
    inputs.routing_options = diagram::layout::routing_options_from(app.settings.layout);
    inputs.timestamp = format_build_timestamp(std::time(nullptr));
    inputs.layout_debug = app.layout_debug_live;
    // A document without an entry for its path leaves collapsed_names as it was constructed.
    if (const auto folded = app.collapsed_containers.find(app.active_path); folded != app.collapsed_containers.end())
        inputs.collapsed_names = folded->second;
    return inputs;
}

// Moves an existing context to another diagram type, changing the type and the two engine kinds
// and nothing else. Spacing, routing, metrics and the image lookup carry over, so any value chosen
// for the old type alone has to be reset by the caller.
void retarget_build_context(BuildContext& context, diagram::DiagramType type) {
    const layout::DiagramTypeLayoutRow& row = layout::diagram_type_layout_row(type);
    context.diagram_type = type;
    context.engine_kind = context.has_engine_by_type ? context.engine_by_type[type_index(type)] : row.default_engine;
    context.secondary_engine_kind = row.secondary_engine;
}

// The effective engine and the user's override are read at the same index, so both describe the
// view's own kind.
EngineChoice engine_selection_for_view(const BuildInputs& inputs, const model::ResolvedView& view) {
    const diagram::DiagramType kind = diagram_kind_of_block(view);
    const std::size_t index = type_index(kind);
    return engine_selection_for_view_kind(inputs.engine_by_type[index], inputs.engine_override_by_type[index], view,
                                          kind);
}

BuildContext build_context_for_view(const BuildInputs& inputs, const model::ResolvedView& view,
                                    const EngineChoice& selection) {
    BuildContext context(inputs, diagram_kind_of_block(view));
    // Replaces the engine the constructor took from the table, so the selection passed in has the
    // last word.
    context.engine_kind = selection.engine;
    return context;
}

void bind_main_thread_resources(BuildContext& context, AppState& app) {
    // Failures are remembered too: a reference is looked up once per copy.
    context.image_size_of = [app = &app, sizes = std::unordered_map<std::string, glm::vec2>()](
                                const std::string& reference) mutable -> glm::vec2 {
        // The zero size goes in before the lookup. An unresolved path or unreadable image then
        // finds that entry on the next call and returns early.
        const auto [entry, inserted] = sizes.try_emplace(reference, glm::vec2(0.0f, 0.0f));
        if (!inserted) return entry->second;
        const std::string path = resolve_asset_path(*app, reference);
        if (!path.empty()) entry->second = read_image_size(*app, path);
        return entry->second;
    };
}

BuildContext make_build_context(AppState& app, diagram::DiagramType type) {
    BuildContext context(capture_build_inputs(app), type);
    bind_main_thread_resources(context, app);
    return context;
}

// Context for the view on screen. It resolves the view, works out the engine selection, lets the
// cache override the engine, and then records the outcome for the next call.
BuildContext make_active_build_context(AppState& app, std::int32_t engine_hint) {
    const model::CanonicalDocument* document = app.canonical.document ? &*app.canonical.document : nullptr;
    const std::string view_id = active_view_id(app);
    if (document == nullptr || document->find_view(view_id) == nullptr) {
        // With no view there is nothing to select for. Clearing the cache stops an old engine from
        // being kept later, and a pending engine request is left untaken on this path.
        app.engine_selection_cache = EngineSelectionCache{};
        return make_build_context(app, diagram::DiagramType::Flowchart);
    }
    BuildInputs inputs = capture_build_inputs(app);
    inputs.engine_request = take_pending_engine_request(app);
    const model::ResolvedView view = model::resolve_view(*document, view_id, model::ResolveScope{});
    const EngineChoice selection = engine_selection_for_view(inputs, view);

    EngineSelectionCache& cache = app.engine_selection_cache;
    // The cached engine survives only for the same view. An engine_hint of 2 keeps it even if the
    // selection has changed; with 0 or 1 the selection must equal the cached one.
    const bool keeps_engine = cache.engaged && cache.view_id == view_id && (engine_hint > 1 || cache.selection == selection);
    EngineChoice used = selection;
    if (keeps_engine) used.engine = cache.engine_kind;

    BuildContext context = build_context_for_view(inputs, view, used);
    bind_main_thread_resources(context, app);
    // Stores the fresh selection next to the engine really used. If hint 2 kept engine A while the
    // selection moved to B, the entry holds selection B with engine A, and a later call with hint
    // 0 and selection B still keeps A.
    cache = EngineSelectionCache{view_id, selection, context.engine_kind, true};
    return context;
}

// Spacings that the context does not set are left at LayoutConfig's own defaults.
diagram::layout::LayoutConfig layout_config_for(const BuildContext& context) {
    diagram::layout::LayoutConfig config;
    config.text_metrics = context.text_metrics;
    if (context.node_spacing) config.node_spacing = *context.node_spacing;
    if (context.layer_spacing) config.layer_spacing = *context.layer_spacing;
    return config;
}

bool is_dagre_or_grid_band(layout::LayoutEngineKind kind) noexcept {
    return kind == layout::LayoutEngineKind::dagre || kind == layout::LayoutEngineKind::grid_band;
}

}  // namespace app::pipeline
