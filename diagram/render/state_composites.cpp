/*
 * Draws the boxes of composite states and the dashed lines between their concurrent regions. The
 * box pass joins each subgraph to its layout box by id and to its state by name, then adapts a
 * copy of the configured box style. Separators take two steps: one function computes segments in
 * diagram units from the layout, and the other turns those segments into dashes on screen.
 * Subgraphs without a layout box are passed over in both passes.
 */
#include <algorithm>

#include <glm/geometric.hpp>

#include "diagram/render/edge_draw.hpp"
#include "diagram/render/label_text.hpp"
#include "diagram/render/node_box.hpp"
#include "diagram/render/state_render.hpp"
#include "diagram/render/style_values.hpp"
#include "ui2/render_context/render_context.hpp"

namespace diagram::render {
namespace {

ui2::Rect to_view(const ui2::Rect& r, const RenderViewport& t) {
    return {r.x * t.zoom + t.offset.x, r.y * t.zoom + t.offset.y, r.width * t.zoom, r.height * t.zoom};
}

// The bounds come from the member nodes that have a layout box. The lane's own subgraph box counts
// only when no member has one, and with neither the result is empty and the caller leaves the lane
// out.
std::optional<geometry::Bounds> lane_box(const DiagramSubgraph& lane, const layout::LayoutResult& layout) {
    geometry::Bounds b;
    for (std::uint32_t member : lane.members) {
        const auto it = layout.nodes.find(member);
        if (it != layout.nodes.end()) b.include_rect({it->second.x, it->second.y}, {it->second.width, it->second.height});
    }
    if (!b.is_empty()) return b;
    const auto own = layout.subgraph_boxes.find(lane.id);
    if (own == layout.subgraph_boxes.end()) return std::nullopt;
    return geometry::bounds_of(own->second);
}

}  // namespace

BoxStyle default_composite_box_style() noexcept {
    BoxStyle b;  // the fields that differ from a plain box
    b.fill = {0.9f, 0.93f, 0.98f, 0.7f};
    b.stroke = {0.6f, 0.68f, 0.8f, 1.0f};
    b.stroke_width = 1.5f;
    b.corner_radius = 8.0f;
    b.title_band = 20.0f;
    b.title_font_size = 11;
    b.title_color = {0.3f, 0.4f, 0.55f, 1.0f};
    b.header_band = HeaderBand::FullWidth;
    return b;
}

// The map holds views and raw pointers into the model, so the model must stay unchanged during the
// call. A subgraph whose name has no state is still drawn, with the configured style alone.
void draw_composite_states(const RenderArgs& args, const DiagramGraph& graph, const StateRenderConfig& config,
                           const std::unordered_map<std::string_view, const statediag::StateInfo*>& states) {
    const RenderViewport& t = args.viewport;
    const int base = args.base_layer;
    const LabelTextFormat format = fold_grouped_format_to_markdown(config.label_format);
    const TextCarrier carrier = make_text_carrier_with_format(args.context, config.label_settings(), format);
    for (const DiagramSubgraph& sub : graph.subgraphs) {
        // Lanes get no box here; they show only through the separators between them.
        if (sub.is_concurrency_lane()) continue;
        const auto box = args.layout.subgraph_boxes.find(sub.id);
        if (box == args.layout.subgraph_boxes.end()) continue;
        const ui2::Rect rect{box->second.x, box->second.y, box->second.width, box->second.height};
        if (!is_visible_in_viewport(to_view(rect, t), args.visible_area)) continue;
        const auto found = states.find(sub.name);
        const statediag::StateInfo* state = found == states.end() ? nullptr : found->second;

        // Working on a copy keeps one state's colours and widths from carrying over to the next
        // box.
        BoxStyle paint = config.composite;
        glm::vec4 put_aside{0.0f};
        bool patterned = false;
        statediag::StatePaint resolved;
        const float title = config.composite.title_band;
        // title is the configured band, while header is the height reserved for this subgraph's
        // label. A header taller than the title leaves a strip between the two for the
        // description.
        const float header = sub.label_band_height;
        if (state) {
            const std::optional<glm::vec4> own = statediag::state_fill_color(*state);
            paint.title_color = resolve_text_color(std::nullopt, own, config.composite.title_color);
            // Only the stroke of this result is read below; fill, title colour and width are set
            // on paint directly.
            resolved = statediag::resolve_state_paint(*state, {}, {paint.fill, paint.stroke, paint.title_color, paint.stroke_width});
            if (state->framed) {
                paint.title_style = BoxTitleStyle::FrameLabel;
                paint.header_band = HeaderBand::None;
                // A framed composite stays see-through unless the state has a fill of its own.
                paint.fill = own.value_or(glm::vec4(0.0f));
            } else {
                if (own) paint.fill = *own;
                // Without the header band, the lines under the title and header are drawn by
                // line_at further down, so they can follow the border's pattern.
                if (header > title || state->stroke_pattern != model::StrokePattern::Solid) paint.header_band = HeaderBand::None;
            }
            if (!state->stroke.empty()) paint.stroke = resolved.stroke;
            if (state->border_bold) paint.stroke_width *= 2.0f;
            if (state->stroke_pattern != model::StrokePattern::Solid) {
                patterned = true;
                // The box is drawn with a transparent stroke, and the real colour is kept for the
                // patterned outline and the divider lines. Otherwise a solid border would show
                // through the gaps.
                put_aside = paint.stroke;
                paint.stroke = glm::vec4(0.0f);
            }
            if (const auto gradient = statediag::state_fill_gradient(*state)) {
                // Clearing the fill keeps the box, drawn later on the same layer, from covering
                // the gradient.
                paint.fill = glm::vec4(0.0f);
                fill_gradient_rect(args.context, *gradient, t, base, rect, 8.0f);
            }
        }
        const BoxOutline outline = draw_node_box(args.context, sub.label, rect, paint, carrier, t, base);
        if (patterned) {
            stroke_patterned_rounded_rect(args.context, state->stroke_pattern, t, base + 1, rect, 8.0f, put_aside,
                                          paint.stroke_width);
        }
        if (state && !state->framed) {
            // For a patterned border paint.stroke is transparent by now, so the colour put aside
            // is used.
            const glm::vec4 line_color = patterned ? put_aside : paint.stroke;
            // The end points are converted to screen units here, but the width is passed unscaled,
            // as draw_patterned_line applies the zoom to it.
            const auto line_at = [&](float y) {
                const float sy = y * t.zoom + t.offset.y;
                draw_patterned_line(args.context, state->stroke_pattern, line_color, t, base + 1,
                                    {rect.x * t.zoom + t.offset.x, sy},
                                    {(rect.x + rect.width) * t.zoom + t.offset.x, sy}, paint.stroke_width);
            };
            bool description = false;
            if (title > header) {
                if (paint.header_band == HeaderBand::None) line_at(rect.y + title);
            } else if (paint.header_band == HeaderBand::None) {
                // Title 20 and header 52 give lines at 52 and 20 below the top with the
                // description between them; equal heights give a single line and no description.
                line_at(rect.y + header);
                if (title < header) {
                    line_at(rect.y + title);
                    description = true;
                }
            } else if (title < header) {
                line_at(rect.y + title);
                description = true;
            }
            if (description && !state->description.empty()) {
                TextPlacement at;
                at.rect = {rect.x + 5.0f, rect.y + title + 4.0f, rect.width - 10.0f, header - title};
                const TextCarrier text = make_text_carrier_with_format(args.context, config.label_settings(), format);
                draw_label_text(args.context, text, statediag::description_font_size(config.font_size),
                                state->description, at, paint.title_color, base + 2, t);
            }
        }
        // Layer base + 15 puts the outlines above the box, the divider lines at base + 1 and the
        // description at base + 2.
        draw_interaction_outlines(args.context, sub.name, outline, sub.id == config.interaction.selected_group_id,
                                  config.interaction, config.search_highlight,
                                  make_box_paint(config.composite, config.search_highlight, t.zoom), base + 15,
                                  base + 15);
    }
}

// Returns segments in diagram units, one fewer than the lanes found for each composite. A
// composite with fewer than two regions, or fewer than two lanes with bounds, adds none.
std::vector<SeparatorSegment> collect_region_separators(const statediag::StateDiagramModel& model,
                                                        const layout::LayoutResult& layout,
                                                        const DiagramGraph& graph, float title_band) {
    std::vector<SeparatorSegment> out;
    std::vector<geometry::Bounds> lanes;
    for (const statediag::CompositeInfo& composite : model.composites) {
        if (composite.regions.size() < 2) continue;
        const DiagramSubgraph* sub = graph.find_subgraph_by_name(composite.id);
        if (!sub) continue;
        const auto box = layout.subgraph_boxes.find(sub->id);
        if (box == layout.subgraph_boxes.end()) continue;
        const ui2::Rect& r = box->second;
        const float header = sub->label_band_height > 0.0f ? sub->label_band_height : title_band;
        lanes.clear();
        for (const DiagramSubgraph& lane : graph.subgraphs) {
            if (!lane.is_concurrency_lane() || lane.parent_id != sub->id) continue;
            if (const auto b = lane_box(lane, layout)) lanes.push_back(*b);
        }
        if (lanes.size() < 2) continue;
        bool stacked = false;
        if (composite.region_axis == statediag::RegionAxis::Stacked) {
            std::sort(lanes.begin(), lanes.end(), [](const auto& a, const auto& b) { return a.min_y < b.min_y; });
            stacked = true;
            // Stacking is checked against the real layout, not just taken from the model. Lanes
            // spanning 0 to 40 and 60 to 100 pass and are split at y 50; 0 to 40 and 30 to 80
            // overlap and get vertical lines instead. Lanes that just touch still pass.
            for (std::size_t i = 1; i < lanes.size(); ++i) stacked = stacked && lanes[i - 1].max_y <= lanes[i].min_y;
            if (stacked) {
                for (std::size_t i = 1; i < lanes.size(); ++i) {
                    const float y = (lanes[i - 1].max_y + lanes[i].min_y) * 0.5f;
                    out.push_back({{r.x, y}, {r.x + r.width, y}});
                }
            }
        }
        if (!stacked) {
            // The lanes may still be in vertical order from the check above, so they are sorted
            // again before neighbours are compared.
            std::sort(lanes.begin(), lanes.end(), [](const auto& a, const auto& b) { return a.min_x < b.min_x; });
            for (std::size_t i = 1; i < lanes.size(); ++i) {
                const float x = (lanes[i - 1].max_x + lanes[i].min_x) * 0.5f;
                // Vertical lines begin below the header so that they don't cross the composite's
                // title.
                out.push_back({{x, r.y + header}, {x, r.y + r.height}});
            }
        }
    }
    return out;
}

// Dash and gap scale with the zoom, so the pattern keeps its proportions. At zoom 1 a line of 30
// gets dashes at 0 to 8 and 18 to 26.
void draw_region_separators(ui2::IUIRenderContext& context, std::span<const SeparatorSegment> segments,
                            const StateRenderConfig& config, const RenderViewport& t, int layer) {
    const float s = t.zoom;
    const float dash = 8.0f * s;
    const float gap = 10.0f * s;
    for (const SeparatorSegment& seg : segments) {
        const glm::vec2 a = seg.from * s + t.offset;
        const glm::vec2 b = seg.to * s + t.offset;
        const float length = glm::length(b - a);
        // A segment without length has no direction to divide out. Zoom 0 ends here too, before
        // the loop below could run with a step of zero.
        if (!(length > 0.0f)) continue;
        const glm::vec2 dir = (b - a) / length;
        for (float at = 0.0f; at < length; at += dash + gap) {
            // The last dash is cut at the end of the line: with length 22 the second dash runs
            // from 18 to 22.
            context.draw_line(a + dir * at, a + dir * std::min(at + dash, length), config.region_separator, layer,
                              1.5f * s);
        }
    }
}

}  // namespace diagram::render
