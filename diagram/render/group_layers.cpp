/*
 * Draws the group boxes of a flowchart and finds the opacity layer that a group, node or edge
 * should be painted on. init_layer_resolver must run first, since it stores the base context and
 * graph by address and maps nodes to groups. After that, layer_for_group opens layers on demand,
 * outermost group first, and caches one context per group, while the node and edge lookups reduce
 * to a group id and go through it. When no layer target or no opacity entry exists, all lookups
 * return the base context. draw_flowchart_groups then merges each visible group's style and paints
 * it on its layer.
 */
#include "diagram/render/group_layers.hpp"

#include <algorithm>
#include <array>
#include <cmath>
#include <optional>

#include "diagram/graph.hpp"
#include "diagram/layout/layout_result.hpp"
#include "diagram/render/label_text.hpp"
#include "diagram/render/node_box.hpp"
#include "diagram/render/notes.hpp"
#include "diagram/render/render_config.hpp"
#include "diagram/render/style_values.hpp"
#include "diagram/style/css_values.hpp"
#include "ui2/render_context/render_context.hpp"

namespace diagram::render {

namespace {

// Limits the walks up the parent chain, so a loop in parent_id cannot hang them, and sets the size
// of the chain array in layer_for_group.
constexpr int kMaxGroupDepth = 32;
constexpr glm::vec4 kCanvasColor{0.95f, 0.95f, 0.97f, 1.0f};

// Clear colours on a group count as "not set", so this test decides whether they override.
bool has_alpha(const glm::vec4& c) noexcept { return c.a > 0.0f; }

int box_kind_of(const DiagramSubgraph& group) noexcept { return static_cast<int>(group.frame_kind()); }

// Returns 0, meaning no group, for a node that was never mapped.
std::uint32_t group_of_node(const LayerResolver& resolver, std::uint32_t node_id) {
    const auto it = resolver.node_groups.find(node_id);
    return it == resolver.node_groups.end() ? 0 : it->second;
}

// The group's box style: the configuration's, then the kind, then the
// group's own colours and widths.
BoxStyle group_box_style(const DiagramSubgraph& group, const FlowchartRenderConfig& config) {
    BoxStyle style = config.group_box_style;
    const int kind = box_kind_of(group);
    apply_box_title_style(kind, style);
    // Groups of a non-zero kind start with a clear fill and are filled only if the group or its
    // class sets one below.
    if (kind != 0) style.fill = glm::vec4(0.0f);
    // Taken from the configuration, not from style, whose title colour the steps below may change.
    const glm::vec4 default_title = config.group_box_style.title_color;
    const ResolvedStyle& cls = group.style;
    if (has_alpha(group.fill)) {
        style.fill = group.fill;
        // A new fill calls for a new title colour to go with it. An explicit text colour is
        // applied later and so replaces this one.
        style.title_color = resolve_text_color(std::nullopt, group.fill, default_title);
    }
    if (has_alpha(group.stroke)) style.stroke = group.stroke;
    // Zero means "not set" here, while the class value further down is optional and can set a
    // width of 0.
    if (group.stroke_width > 0.0f) style.stroke_width = group.stroke_width;
    if (has_alpha(group.text_color)) style.title_color = group.text_color;
    // Class values come after the group's own and win over them. A class may also set a clear
    // fill, in which case the title goes back to the configured colour.
    if (cls.fill) {
        style.fill = *cls.fill;
        style.title_color = cls.fill->a > 0.0f ? resolve_text_color(std::nullopt, *cls.fill, default_title)
                                               : default_title;
    }
    if (cls.stroke) style.stroke = *cls.stroke;
    if (cls.stroke_width) style.stroke_width = *cls.stroke_width;
    if (cls.color) style.title_color = *cls.color;
    if (cls.font.size) style.title_font_size = *cls.font.size;
    if (cls.fill_opacity && !cls.color && !has_alpha(group.text_color)) {
        const std::optional<glm::vec4> flat = flatten_over_background(style.fill, cls.fill_opacity, kCanvasColor);
        if (flat) {
            style.fill = *flat;
            style.title_color = resolve_text_color(std::nullopt, *flat, default_title);
        }
    }
    if (cls.fill_opacity) style.fill.a *= *cls.fill_opacity;
    if (cls.stroke_opacity) style.stroke.a *= *cls.stroke_opacity;
    style.border_style = group.stroke_pattern;
    style.dash_pattern = {};
    if (cls.stroke_dasharray) style.dash_pattern = *cls.stroke_dasharray;
    style.opacity = cls.opacity.value_or(1.0f);
    // The band can grow to fit the label but never drops below the configured height: 20 with a
    // label band of 32 gives 32.
    style.title_band = std::max(style.title_band, group.label_band_height);
    return style;
}

}  // namespace

// A target passed in wins. Otherwise the context is asked whether it is one itself; if not, the
// result is null, which turns layers off in layers_active.
OpacityLayerTarget* find_opacity_target(ui2::IUIRenderContext& context, OpacityLayerTarget* given) noexcept {
    if (given) return given;
    return dynamic_cast<OpacityLayerTarget*>(&context);
}

// Values are held to 0 to 1, so 1.7 becomes 1. NaN and infinities count as opaque, because clamp
// would let NaN through.
float layer_opacity(float opacity) noexcept { return std::isfinite(opacity) ? std::clamp(opacity, 0.0f, 1.0f) : 1.0f; }

bool layers_active(const LayerResolver& resolver) noexcept {
    return resolver.target != nullptr && resolver.graph != nullptr && !resolver.graph->opacity_by_name.empty();
}

// Prepares the resolver for one graph. Only addresses of the context and graph are kept, so both
// must outlive its use, and it has to run again when either changes, as that also drops the cached
// layers.
void init_layer_resolver(LayerResolver& resolver, ui2::IUIRenderContext& base, const DiagramGraph& graph,
                         std::int32_t layer, OpacityLayerTarget* target) {
    resolver.base = &base;
    resolver.graph = &graph;
    resolver.layer = layer;
    resolver.target = find_opacity_target(base, target);
    resolver.node_groups.clear();
    resolver.group_layers.clear();
    // The maps may stay empty here, because the lookups make the same check and return the base
    // context before reading them.
    if (!layers_active(resolver)) return;
    for (const DiagramSubgraph& group : graph.subgraphs) {
        if (!group.is_plain()) continue;
        // Membership is entered before the loop over nodes, and the first entry for a node stays.
        for (std::uint32_t member : group.members) map_node_to_group(resolver, member, group.id);
    }
    for (const DiagramNode& node : graph.nodes) {
        // A node that shares its name with a group belongs to that group's layer. Others get 0,
        // unless the loop above has already placed them.
        const DiagramSubgraph* group = graph.find_subgraph_by_name(node.name);
        map_node_to_group(resolver, node.id, group ? group->id : 0);
    }
}

std::pair<std::unordered_map<std::uint32_t, std::uint32_t>::iterator, bool> map_node_to_group(
    LayerResolver& resolver, std::uint32_t node_id, std::uint32_t group_id) {
    // try_emplace leaves an existing entry alone, and the returned flag tells whether this call
    // added one.
    return resolver.node_groups.try_emplace(node_id, group_id);
}

// Returns the context for a group, opening layers for it and its ancestors where needed. It first
// climbs from the group to the nearest ancestor with a known layer, then comes back down so that
// each layer opens inside its parent's.
ui2::IUIRenderContext* layer_for_group(LayerResolver& resolver, std::uint32_t group_id) {
    if (!layers_active(resolver) || group_id == 0) return resolver.base;
    std::array<const DiagramSubgraph*, kMaxGroupDepth> chain{};
    int depth = 0;
    ui2::IUIRenderContext* context = resolver.base;
    std::uint32_t current = group_id;
    while (current != 0 && depth < kMaxGroupDepth) {
        // A known ancestor ends the climb, and its context becomes the parent for the groups
        // gathered so far.
        if (const auto known = resolver.group_layers.find(current); known != resolver.group_layers.end()) {
            context = known->second;
            break;
        }
        const DiagramSubgraph* group = resolver.graph->find_subgraph(current);
        if (!group) {
            // An unknown group is drawn on the base context. An unknown parent further up only
            // ends the chain, and the groups below it are treated as outermost.
            if (depth == 0) return resolver.base;
            break;
        }
        // Entered before moving to the parent, so a loop in parent_id finds this entry and stops.
        // The real context replaces it on the way down.
        resolver.group_layers.emplace(current, resolver.base);
        chain[static_cast<std::size_t>(depth++)] = group;
        current = group->parent_id;
    }
    const auto& opacities = resolver.graph->opacity_by_name;
    // The chain was filled from the inside out, so it is read backwards. If group 5 lies in group
    // 2, group 2 is handled first and its context is the one passed to open_layer for group 5.
    for (int i = depth - 1; i >= 0; --i) {
        const DiagramSubgraph* group = chain[static_cast<std::size_t>(i)];
        if (const auto o = opacities.find(group->name); o != opacities.end()) {
            const float opacity = layer_opacity(o->second);
            ui2::IUIRenderContext* opened = resolver.target->open_layer(context, resolver.layer, opacity);
            // If no layer could be opened, the parent's context stays in use, so the result is not
            // null.
            if (opened) context = opened;
        }
        // A group with no opacity of its own is stored too, with the context it inherits, so later
        // lookups end at once.
        resolver.group_layers[group->id] = context;
    }
    // Depth is still zero only when the requested group was already cached.
    if (depth == 0) return context;
    return resolver.group_layers[group_id];
}

// An edge belongs to the innermost group that holds both its ends. Ends in group 5 and group 7,
// both with parent 2, give the layer of group 2; ends with no group in common give the base
// context.
ui2::IUIRenderContext* layer_for_edge_ends(LayerResolver& resolver, std::uint32_t first_node,
                                           std::uint32_t second_node) {
    if (!layers_active(resolver)) return resolver.base;
    std::uint32_t a = group_of_node(resolver, first_node);
    const std::uint32_t b_start = group_of_node(resolver, second_node);
    for (int i = 0; a != 0 && i < kMaxGroupDepth; ++i) {
        // The second end's chain is climbed afresh for each ancestor of the first, so the first
        // match is the innermost one.
        std::uint32_t b = b_start;
        for (int j = 0; b != 0 && j < kMaxGroupDepth; ++j) {
            if (b == a) return layer_for_group(resolver, a);
            const DiagramSubgraph* group = resolver.graph->find_subgraph(b);
            if (!group) break;
            b = group->parent_id;
        }
        const DiagramSubgraph* group = resolver.graph->find_subgraph(a);
        if (!group) break;
        a = group->parent_id;
    }
    return resolver.base;
}

ui2::IUIRenderContext* layer_for_node(LayerResolver& resolver, std::uint32_t node_id) {
    if (!layers_active(resolver)) return resolver.base;
    return layer_for_group(resolver, group_of_node(resolver, node_id));
}

// Draws the boxes of all groups that have a layout box and are in view, with their outlines, links
// and toggle buttons. The resolver must have been set up for the same graph.
void draw_flowchart_groups(LayerResolver& resolver, ui2::IUIRenderContext& base, const DiagramGraph& graph,
                           const layout::LayoutResult& layout, const FlowchartRenderConfig& config,
                           const RenderViewport& viewport, std::int32_t layer, const VisibleArea& visible) {
    const float s = viewport.zoom;
    for (const DiagramSubgraph& group : graph.subgraphs) {
        const auto found = layout.subgraph_boxes.find(group.id);
        // A group without a layout box is not drawn.
        if (found == layout.subgraph_boxes.end()) continue;
        const ui2::Rect& box = found->second;
        const ui2::Rect screen{box.x * s + viewport.offset.x, box.y * s + viewport.offset.y, box.width * s,
                               box.height * s};
        if (!is_visible_in_viewport(screen, visible)) continue;

        const BoxStyle style = group_box_style(group, config);
        const LabelTextFormat format = group.effective_text_format(config.label_format);
        TextCarrier carrier = make_text_carrier_with_format(base, config.label_settings(), format);
        carrier = apply_font_override(base, font_override_of(group.style.font), carrier);
        // Safe to dereference once init_layer_resolver has set the base, since layer_for_group
        // falls back to it.
        ui2::IUIRenderContext& context = *layer_for_group(resolver, group.id);
        const int kind = box_kind_of(group);
        const ui2::Rect rect = box;

        BoxOutline outline;
        if (kind != 5) {
            outline = draw_node_box(context, group.label, rect, style, carrier, viewport, layer);
        } else {
            // draw_node_box is not called for this kind, so the outline is filled in by hand for
            // the interaction outlines further down.
            outline.kind = BoxOutlineKind::LaneBand;
            outline.rect = screen;
            if (style.fill.a > 0.0f) context.fill_rounded_rect(screen, style.fill, layer, ui2::CornerRadii{});
            const float w = style.stroke_width * s;
            // Only the left and right edges are drawn, one layer above the fill.
            context.draw_line({screen.x, screen.y}, {screen.x, screen.y + screen.height}, style.stroke, layer + 1, w);
            context.draw_line({screen.x + screen.width, screen.y},
                              {screen.x + screen.width, screen.y + screen.height}, style.stroke, layer + 1, w);
            if (!group.label.empty() && style.title_band > 0.0f) {
                const float p = style.padding;
                TextPlacement placement;
                // The title box is the band less the padding on all sides, in layout units: a band
                // of 24 with a padding of 4 leaves 16 for the text.
                placement.rect = {box.x + p, box.y + p, box.width - 2.0f * p, style.title_band - 2.0f * p};
                placement.block_align = ui2::TextAlign::Centre;
                placement.vertical_align = ui2::TextAlign::Centre;
                draw_label_text(context, carrier, style.title_font_size, group.label, placement, style.title_color,
                                layer + 2, viewport);
            }
        }

        const BoxRingPaint paint = make_box_paint(style, config.search_highlight, s);
        // Selection is matched by group id, while the group's name is what the function receives
        // to identify it.
        draw_interaction_outlines(context, group.name, outline, config.interaction.selected_group_id == group.id,
                                  config.interaction, config.search_highlight, paint, layer + 1, layer + 27);

        if (!group.link_url.empty()) {
            if (auto* links = dynamic_cast<LinkRegion*>(&context)) {
                links->add_link(group.link_url, {screen.x, screen.y, screen.width, style.title_band * s}, layer + 2);
            }
        }

        const float band = style.title_band * s;
        if (band > 0.0f && kind != 5 && config.group_toggles) {
            const TogglePaint& t = config.toggle_paint;
            const float side = t.size * s;
            const float m = t.margin * s;
            // The button sits in the top right corner, centred in the band. With screen.x = 100, a
            // width of 200, a side of 12, a margin of 4 and a band of 24, it starts at x = 284, 6
            // below the top.
            const ui2::Rect square{screen.x + screen.width - side - m, screen.y + (band - side) / 2.0f, side, side};
            ToggleButtonStyle toggle;
            toggle.fill = t.fill;
            toggle.border = t.stroke;
            toggle.sign = t.sign;
            toggle.border_width = t.border_width * s;
            toggle.corner_radius = t.corner_radius * s;
            toggle.sign_fraction = t.sign_fraction;
            toggle.sign_width = t.sign_width * s;
            draw_toggle_button(context, square, false, toggle, layer + 24);
        }
    }
}

}  // namespace diagram::render
