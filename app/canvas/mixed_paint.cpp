/*
 * Paints a mixed canvas made of group frames, diagram parts and links between them.
 * draw_mixed_state sets the order: layer 0 frames, then each part through draw_part_state, then
 * the links, then layer 1 frames at a higher z. Selection and hover arrive with ids qualified by
 * part, and are narrowed to each part's local ids before it is drawn. The SceneStep carries the
 * view, the base z and the highlights through all of this.
 */
#include <cmath>
#include <functional>
#include <string>
#include <variant>

#include "app/canvas/canvas_view.hpp"
#include "app/edits/node_identity.hpp"
#include "app/views/part_ids.hpp"
#include "diagram/render/edge_draw.hpp"
#include "diagram/render/edge_label.hpp"
#include "diagram/render/label_text.hpp"
#include "ui2/render_context/render_context.hpp"

namespace app {

namespace dr = diagram::render;

namespace {

// Lengths are in scene units; draw_frame multiplies them by the zoom, while font_size goes through
// text_pixel_size.
struct FrameStyle {
    glm::vec4 fill{0.3f, 0.42f, 0.6f, 0.1f};
    glm::vec4 border{0.45f, 0.55f, 0.75f, 0.65f};
    float border_width = 1.0f;
    float corner_radius = 8.0f;
    float header_height = 26.0f;
    float padding = 4.0f;
    int font_size = 11;
    glm::vec4 title_color{0.62f, 0.7f, 0.85f, 1.0f};
};

// An empty result means the id does not split or belongs to another part; callers read it as "not
// in this part".
std::string_view local_id_in_part(std::string_view qualified, std::string_view part_id) {
    const std::optional<PartNodeId> split = split_part_node_id(qualified);
    if (!split || split->part_id != part_id) return {};
    return split->node_id;
}

void draw_frame(const MixedGroup& group, const std::string& label, const FrameStyle& style, const SceneStep& step,
                int z) {
    // Scene to screen is position times zoom plus offset: x 100 at zoom 2 with offset 30 lands at
    // 230. Sizes take the zoom without the offset.
    const float s = step.view.zoom;
    const ui2::Rect rect{group.frame.x * s + step.view.offset.x, group.frame.y * s + step.view.offset.y,
                         group.frame.width * s, group.frame.height * s};
    const float r = style.corner_radius * s;
    const ui2::CornerRadii radii{r, r, r, r};
    step.context.fill_rounded_rect(rect, style.fill, z, radii);
    step.context.stroke_rounded_rect(rect, style.border, z + 1, radii, style.border_width * s);
    if (label.empty()) return;
    const int px = dr::text_pixel_size(style.font_size, step.view);
    if (!dr::text_is_drawn(px, step.view)) return;
    // The padding comes off both sides and the width stops at 0, so a very narrow frame gives no
    // negative rectangle. A frame 100 wide at zoom 0.5 has a 46 wide header: 50 minus 2 on each
    // side.
    const float pad = style.padding * s;
    const ui2::Rect header{rect.x + pad, rect.y, std::max(0.0f, rect.width - 2.0f * pad),
                           std::min(rect.height, style.header_height * s)};
    step.context.draw_text_in_rect(step.context.resolve_font_role(0).regular, px, label, header,
                                   ui2::TextAlign::Start, ui2::TextAlign::Centre, style.title_color, z + 2);
}

void draw_link(const MixedLink& link, const dr::FlowchartRenderConfig& theme, const SceneStep& step) {
    const std::size_t n = link.points.size();
    if (n < 2 || link.style == MixedLinkStyle::hidden) return;
    const bool selected = step.highlights.selected_edge_id != nullptr && *step.highlights.selected_edge_id == link.id;
    dr::EdgeDrawStyle style;
    // Selection colour wins over the link's own colour, which counts if its alpha is above 0;
    // otherwise the theme decides. Width treats 0 the same way, as "not set".
    style.stroke_color = selected            ? step.highlights.live_highlight.selection_color
                         : link.color.a > 0.0f ? link.color
                                               : theme.edge_color;
    style.line_width = link.width > 0.0f ? link.width : theme.edge_width;
    // Applied after the fallback, so it scales an own width as well as the theme's: width 2 with a
    // factor of 1.5 gives 3.
    if (link.style == MixedLinkStyle::thick) style.line_width *= theme.thick_factor;
    style.dashed = link.style == MixedLinkStyle::broken;
    style.dash_length = theme.dash_length;
    style.marker_fill = theme.marker_fill;
    // An arrowhead without a marker kind keeps the default spec, and the label margins below then
    // test its present flag.
    const auto marker = [&theme](model::Arrowhead head) {
        dr::MarkerSpec spec;
        if (const std::optional<dr::MarkerKind> kind = dr::marker_kind_of_arrow(head)) {
            spec = {*kind, theme.arrow_width, theme.arrow_length, 0, true};
        }
        return spec;
    };
    style.start_marker = marker(link.start_arrow);
    style.end_marker = marker(link.end_arrow);
    dr::draw_edge(step.context, link.points.data(), n, style, step.view, step.z, step.z + 1);
    if (link.style == MixedLinkStyle::unlabelled || link.label.empty()) return;
    dr::EdgeLabelRequest request;
    request.text = link.label;
    request.route = link.points.data();
    request.route_count = n;
    // An end with a marker reserves the arrow's length, which keeps that stretch of the route out
    // of the label's range.
    request.start_margin = style.start_marker.present ? theme.arrow_length : 0.0f;
    request.end_margin = style.end_marker.present ? theme.arrow_length : 0.0f;
    dr::LabelSettings settings = theme.label_settings();
    settings.image_renderer = step.inputs.image_drawer;
    settings.layout_cache = step.inputs.render_cache;
    const dr::TextCarrier carrier = dr::make_text_carrier(step.context, settings);
    const dr::EdgeInteraction interaction{step.highlights.live_highlight.highlight_color,
                                          step.highlights.live_highlight.selection_color, selected, false};
    dr::draw_edge_label(step.context, request, carrier, theme.edge_label_style, interaction, step.inputs.render_cache,
                        step.view, step.z + 2);
}

}  // namespace

// Ids of other parts and ids that do not split are dropped, so the result can be empty even when
// the canvas has a selection.
std::unordered_set<std::string> selection_in_part(const CanvasSelection& selection, std::string_view part_id) {
    std::unordered_set<std::string> local;
    for (const std::string& id : selection.nodes) {
        const std::string_view own = local_id_in_part(id, part_id);
        if (!own.empty()) local.emplace(own);
    }
    return local;
}

void draw_mixed_frames(const MixedState& mixed, const SceneStep& step, int z, std::uint8_t layer) {
    for (const MixedGroup& group : mixed.groups) {
        // Written as a negated comparison so that NaN sizes are skipped along with zero and
        // negative ones.
        if (!(group.frame.width > 0.0f) || !(group.frame.height > 0.0f) || group.layer != layer) continue;
        FrameStyle style;
        // Layer 1 frames get an opaque fill, and a header as tall as the frame centres the title
        // vertically over the whole box. Their label gains the count, as in "Name  (5)".
        if (layer == 1) {
            style.fill = {0.2f, 0.24f, 0.32f, 1.0f};
            style.header_height = group.frame.height;
        }
        const CanvasInteractionState* canvas = step.highlights.selection;
        // The selected border needs both the selection and a render config, since its colour and
        // width come from the config; without one the default border stays.
        if (canvas != nullptr && canvas->selection.contains(group_key(group.element_id)) &&
            step.inputs.render_config != nullptr) {
            style.border = step.inputs.render_config->interaction.selection_color;
            style.border_width = step.inputs.render_config->interaction.selection_stroke_width;
        }
        const std::string label =
            layer == 1 ? group.label + "  (" + std::to_string(group.count) + ")" : group.label;
        draw_frame(group, label, style, step, z);
    }
}

void draw_mixed_state(const MixedState& mixed, const SceneStep& step) {
    draw_mixed_frames(mixed, step, step.z, 0);
    for (const MixedPart& part : mixed.parts) {
        // A copy per part, because the hover id is rewritten to the part's local form. If the
        // hovered node is elsewhere, the id becomes empty.
        CanvasHighlights highlights = step.highlights;
        const std::string hover(local_id_in_part(step.highlights.live_highlight.hover_node_id, part.id));
        highlights.live_highlight.hover_node_id = hover;
        highlights.theme_highlight.hover_node_id = hover;
        std::unordered_set<std::string> selected;
        if (step.highlights.selection != nullptr) selected = selection_in_part(step.highlights.selection->selection, part.id);
        // The step points at the local selected set, so it must not be kept beyond this loop pass.
        // A null pointer means the canvas has no selection state; an empty set means nothing in
        // this part is selected. The part id is mixed into view_key because local node ids can
        // repeat between parts, and equal keys would make such parts look alike.
        const SceneStep own{step.inputs,
                            highlights,
                            step.context,
                            step.view,
                            step.z,
                            step.visible_rect,
                            step.highlights.selection != nullptr ? &selected : nullptr,
                            step.view_key ^ (std::hash<std::string>{}(part.id) * 0x9E3779B97F4A7C15ull)};
        draw_part_state(part.state, own);
    }
    const dr::FlowchartRenderConfig theme =
        step.inputs.render_config != nullptr ? *step.inputs.render_config : dr::FlowchartRenderConfig{};
    for (const MixedLink& link : mixed.links) draw_link(link, theme, step);
    // The base z grows with the number of parts: three parts put these frames at step.z + 128, and
    // none still gives step.z + 32, above the links' labels at step.z + 2.
    draw_mixed_frames(mixed, step, step.z + 32 * (static_cast<int>(mixed.parts.size()) + 1), 1);
}

}  // namespace app
