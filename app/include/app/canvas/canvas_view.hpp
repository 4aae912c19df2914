#pragma once

// Painting the active document's canvas into a render context, as the
// window and the exports do: background, grid, the diagram in bands of 32
// layers, then the status overlay.

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <unordered_set>

#include <glm/vec2.hpp>
#include <glm/vec4.hpp>

#include "app/app_state.hpp"
#include "app/views/content_bounds.hpp"
#include "diagram/render/interaction.hpp"
#include "diagram/render/text_carrier.hpp"
#include "diagram/render/viewport.hpp"
#include "ui2/render_context/types.hpp"

namespace ui2 {
class IUIRenderContext;
}
namespace diagram::render {
class OpacityLayerTarget;
}

namespace app {

// What a paint leaves out; the window clears every flag, the exports set them.
struct RenderOptions {
    bool no_grid = false;
    bool no_selection_highlight = false;  // the selected edge and the selection's sets
    bool no_live_highlight = false;       // hover and the source editor's link
    bool no_guides = false;
    bool no_connect_preview = false;
    bool no_marquee = false;
    bool no_size_label = false;
    bool no_diagnostics_overlay = false;
    bool static_output = false;   // not interactive: no canvas buttons
    double elapsed_seconds = 0.0;  // the clock of animated edges
    // Draws document images; null: the canvas's own drawer over the image loader.
    const diagram::render::LabelImageRenderer* image_drawer = nullptr;
    // Where translucent groups are composited; null: no group layers.
    diagram::render::OpacityLayerTarget* opacity_layers = nullptr;
    std::optional<glm::vec2> hover_point;  // diagram units; none during a drag
};

// The options of an export: every flag set, nothing live.
RenderOptions export_render_options(const diagram::render::LabelImageRenderer* image_drawer,
                                    diagram::render::OpacityLayerTarget* opacity_layers);

// The highlights of one paint.
struct CanvasHighlights {
    diagram::render::InteractionHighlight theme_highlight;  // the flowchart family's
    diagram::render::InteractionHighlight live_highlight;   // every other type's
    const CanvasInteractionState* selection = nullptr;      // null when the selection is not drawn
    const std::string* selected_edge_id = nullptr;          // set while an edge is selected
    float gantt_drop_marker = -1.0f;                        // y of a gantt reorder's drop; -1: none
};

struct LabelPlacementInputs {
    bool enabled = false;
    float padding_px = 4.0f;
    std::int32_t max_iterations = 8;
    float convergence_threshold_px = 0.5f;
};

// What the per-type drawing steps read besides the state.
struct SceneDrawInputs {
    const diagram::render::FlowchartRenderConfig* render_config = nullptr;
    LabelPlacementInputs label_placement;
    diagram::DiagramType diagram_kind = diagram::DiagramType::Unknown;
    bool plantuml_dialect = false;
    const std::string* title = nullptr;
    diagram::render::RenderCache* render_cache = nullptr;
    const std::unordered_set<std::string>* collapsed_groups = nullptr;
    const CanvasHighlights* highlights = nullptr;  // null: no highlight
    float ui_scale = 1.0f;
    bool interactive = true;
    double elapsed_seconds = 0.0;
    const diagram::render::LabelImageRenderer* image_drawer = nullptr;
    diagram::render::OpacityLayerTarget* opacity_layers = nullptr;
    std::optional<glm::vec2> hover_point;
    // What the canvas draws is unchanged while this stays; null: nothing is
    // kept between frames for culling.
    std::optional<std::uint64_t> view_generation;
    std::uint64_t view_key = 0;  // of the view the cache keeps its state under
};

// True for a title the kind does not draw itself.
bool draws_generic_title(diagram::DiagramType kind, std::string_view title) noexcept;

// The whole canvas: background, grid, the diagram, the diagnostics and the
// status overlay. view maps diagram units to canvas pixels; pointer is in pixels.
void paint_diagram_canvas(const AppState& app, ui2::IUIRenderContext& context,
                          const diagram::render::RenderViewport& view, const ui2::Rect& canvas_rect, int z,
                          glm::vec2 pointer, const RenderOptions& options);

// The diagram with its highlights, then the size label of a resized node.
void render_active_diagram(const AppState& app, ui2::IUIRenderContext& context,
                           const diagram::render::RenderViewport& view, int z,
                           const std::optional<glm::vec4>& visible_rect, glm::vec2 pointer,
                           const RenderOptions& options);

// How many bands of 32 layers the diagram takes.
int diagram_layer_count(const AppState& app);

// Hover, editor link and selection as the options let them through.
diagram::render::InteractionHighlight make_live_highlight(const AppState& app, const RenderOptions& options);

// One diagram state by its alternative, then the generic title.
void draw_diagram_state(const DiagramState& state, const SceneDrawInputs& inputs, ui2::IUIRenderContext& context,
                        const diagram::render::RenderViewport& view, int z,
                        const std::optional<glm::vec4>& visible_rect);

// The arguments every per-type step takes besides its state.
struct SceneStep {
    const SceneDrawInputs& inputs;
    const CanvasHighlights& highlights;
    ui2::IUIRenderContext& context;
    const diagram::render::RenderViewport& view;
    int z = 0;
    const std::optional<glm::vec4>& visible_rect;
    const std::unordered_set<std::string>* selected_nodes = nullptr;  // local ids; null: no selection drawn
    std::uint64_t view_key = 0;  // a mixed view's parts each have their own
};

void draw_flowchart_state(const FlowchartState& state, const SceneStep& step);
void draw_class_state(const ClassState& state, const SceneStep& step);
void draw_state_diagram_state(const StateDiagramState& state, const SceneStep& step);
void draw_er_state(const ErState& state, const SceneStep& step);
void draw_c4_state(const C4State& state, const SceneStep& step);
// A mixed view: the frames below the parts, each part with the hover and the
// selection in its own ids, the links between parts, then the collapsed
// groups above everything.
void draw_mixed_state(const MixedState& state, const SceneStep& step);
// The frames of one layer (0 below the parts, 1 above them) at z.
void draw_mixed_frames(const MixedState& state, const SceneStep& step, int z, std::uint8_t layer);
// One part of a mixed view by its kind; nothing for an empty part.
void draw_part_state(const MixedPartState& state, const SceneStep& step);
// The local ids of the selected nodes that belong to the part.
std::unordered_set<std::string> selection_in_part(const CanvasSelection& selection, std::string_view part_id);

// "119x80" for a box of 119.9 by 80.2 units.
std::string size_label_text(glm::vec2 size);
// The label of a resized node's size in a dark box beside the pointer.
void draw_size_label(ui2::IUIRenderContext& context, glm::vec2 size, glm::vec2 pointer, int z);

// The y of a gantt reorder's drop: the top of the row's bar at the drop
// index, the bottom of its last bar past the end; -1 for a missing or empty row.
float gantt_drop_position(const diagram::layout::gantt::GanttLayoutResult& layout, std::int32_t row,
                          std::int32_t drop_index);

}  // namespace app
