/*
 * Shows a state's description when the pointer is over the title tab of the state's frame.
 * build_frame_tooltip creates an inactive element, and update_frame_tooltip later finds it by
 * name, so nothing is shown unless the build step has run. On an update the hit test walks the
 * states in diagram coordinates and returns the tab and its description. The update then converts
 * the tab to the overlay parent's coordinates and moves, fills and activates the element, or hides
 * it when there is no hit.
 */
#include "app/canvas/frame_tooltip.hpp"

#include <variant>

#include "diagram/layout/text_metrics.hpp"
#include "diagram/render/state_render.hpp"
#include "ui2/core/context.hpp"
#include "ui2/core/context_template_impl.hpp"
#include "ui2/core/element_builder.hpp"

namespace app {

namespace {

constexpr std::string_view kTipName = "frame_tip";

// Points on the four edges count as inside.
bool inside(glm::vec2 p, const ui2::Rect& r) {
    return p.x >= r.x && p.x <= r.x + r.width && p.y >= r.y && p.y <= r.y + r.height;
}

// Measures the label, or the name when the label is empty.
float frame_title_width(const diagram::DiagramSubgraph& subgraph, int font_size) {
    const diagram::layout::ITextMetrics& metrics =
        diagram::layout::metrics_for_size(diagram::layout::MetricsFn{}, ui2::text::FontRole::ui, font_size);
    return diagram::layout::text_width(metrics, subgraph.label.empty() ? subgraph.name : subgraph.label);
}

}  // namespace

// The first state in model order whose tab holds the point wins. States without a description are
// skipped, as there would be nothing to show.
FrameHit state_frame_hit_at(const StateDiagramState& state, glm::vec2 point) {
    const diagram::render::StateRenderConfig config;
    const float tab_height = config.composite.title_band;
    const FlowchartState& flow = state.flowchart;
    for (const diagram::statediag::StateInfo& info : state.model.states) {
        if (info.description.empty()) continue;
        const diagram::DiagramSubgraph* subgraph = flow.graph.find_subgraph_by_name(info.id);
        if (subgraph == nullptr && !info.framed) continue;  // a simple state has no frame
        std::optional<ui2::Rect> box;
        // A state with a subgraph takes its box from the subgraph boxes, a framed one without a
        // subgraph from its node. If the layout has no entry, box stays empty and the state is
        // passed over.
        if (subgraph != nullptr) {
            if (const auto found = flow.layout.subgraph_boxes.find(subgraph->id); found != flow.layout.subgraph_boxes.end())
                box = found->second;
        } else if (const auto node = flow.node_index.find(info.id); node != flow.node_index.end()) {
            if (const auto found = flow.layout.nodes.find(node->second); found != flow.layout.nodes.end())
                box = static_cast<const ui2::Rect&>(found->second);
        }
        if (!box) continue;
        // Rejects points outside the title band before the text is measured. With a frame at y 100
        // and a band of 20, y from 100 to 120 goes on to the exact tab test.
        if (point.x < box->x || point.x > box->x + box->width || point.y < box->y || point.y > box->y + tab_height)
            continue;
        const float title = subgraph != nullptr ? frame_title_width(*subgraph, config.composite.title_font_size) : 0.0f;
        const ui2::Rect tab = diagram::render::frame_title_tab(config, *box, subgraph == nullptr, title);
        if (inside(point, tab)) return {info.description, tab, true};
    }
    return {};
}

FrameHit frame_hit_at(const AppState& app, glm::vec2 point) {
    if (const auto* state = std::get_if<StateDiagramState>(&app.diagram_state)) return state_frame_hit_at(*state, point);
    if (const auto* mixed = std::get_if<MixedState>(&app.diagram_state)) {
        // The point goes to the parts unchanged, so their boxes are tested in one shared space;
        // the first part with a hit ends the search.
        for (const MixedPart& part : mixed->parts) {
            const auto* state = std::get_if<StateDiagramState>(&part.state);
            if (state == nullptr) continue;
            if (FrameHit hit = state_frame_hit_at(*state, point); hit.found) return hit;
        }
    }
    return {};
}

void build_frame_tooltip(ui2::UIContext& ui, std::uint32_t parent) {
    ui2::ElementBuilder tip;
    tip.name(std::string(kTipName)).active(false);
    const ui2::ElementId id = ui.create(std::move(tip), parent);
    ui.add_trait(id, ui2::TooltipTrait{});
}

void update_frame_tooltip(AppState& app, ui2::UIContext& ui, bool show, const diagram::render::RenderViewport& view,
                          glm::vec2 point, glm::vec2 origin) {
    const ui2::ElementId id = ui.find_id(kTipName);
    ui2::Element* tip = ui.find_element(id);
    if (tip == nullptr) return;
    const ui2::Element* parent = ui.find_element(app.canvas_overlay_element);
    // Without the overlay parent no position can be worked out, so that case is treated as no hit
    // and hides the tooltip.
    const FrameHit hit = show && parent != nullptr ? frame_hit_at(app, point) : FrameHit{};
    if (!hit.found) {
        if (tip->active) ui.set_active(id, false);
        return;
    }
    // Diagram to screen, then relative to the parent. With tab x 50, zoom 2, offset 10, origin 100
    // and parent 80 the result is 130.
    const glm::vec2 position =
        glm::vec2(hit.tab.x, hit.tab.y) * view.zoom + view.offset + origin - parent->computed_position;
    const float width = hit.tab.width * view.zoom;
    const float height = hit.tab.height * view.zoom;
    // Layout is marked dirty only when the geometry differs, so a pointer resting on one tab
    // causes no new layout.
    if (tip->position != position || tip->width.value != width || tip->height.value != height ||
        tip->width.mode != ui2::Size::Mode::Fixed || tip->height.mode != ui2::Size::Mode::Fixed) {
        tip->position = position;
        tip->width = ui2::Size::fixed(width);
        tip->height = ui2::Size::fixed(height);
        ui.mark_dirty(id, ui2::Dirty::Layout);
    }
    if (ui2::TooltipTrait* text = ui.try_trait<ui2::TooltipTrait>(id); text != nullptr && text->text != hit.description)
        text->text = std::string(hit.description);
    // Activated last, once place and text are set.
    if (!tip->active) ui.set_active(id, true);
}

}  // namespace app
