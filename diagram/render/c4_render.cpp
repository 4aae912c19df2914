/*
 * Renders a whole C4 diagram from a finished layout and computes the extra bounds that its legend
 * and relationship labels need. render_c4_diagram bundles its inputs in a C4Pass, marks
 * relationships hidden by collapsed boundaries, draws the boundaries, places labels through the
 * cache, and then draws relationships, elements, notes and legend. Placement has to precede the
 * relationships, because they look up their label positions in that cache. Ids resolve through the
 * node and group maps, while styles, hidden flags and the edge table run parallel to the model's
 * lists by index.
 */
#include "diagram/render/c4_render.hpp"

#include <algorithm>

#include <glm/common.hpp>

#include "diagram/c4/c4_texts.hpp"
#include "diagram/css_color.hpp"
#include "diagram/render/edge_label_candidates.hpp"
#include "diagram/render/label_text.hpp"
#include "diagram/render/node_box.hpp"
#include "diagram/render/node_shape_paint.hpp"
#include "diagram/render/notes.hpp"
#include "ui2/render_context/render_context.hpp"
#include "util/text.hpp"

namespace diagram::render {
namespace {

using Collapsed = std::unordered_set<std::string>;

// Scales first and then adds the offset, so the offset is in screen units. At zoom 2 and offset
// 10, x 30 becomes 70.
ui2::Rect to_view(const ui2::Rect& r, const RenderViewport& t) {
    return {r.x * t.zoom + t.offset.x, r.y * t.zoom + t.offset.y, r.width * t.zoom, r.height * t.zoom};
}

// The returned view points into the map's own string, so it is valid only while that entry stays
// in place. An unknown id gives an empty view.
std::string_view parent_of(const std::unordered_map<std::string, std::string>& map, const std::string& id) {
    const auto it = map.find(id);
    return it == map.end() ? std::string_view{} : std::string_view(it->second);
}

// Holds the inputs shared by the drawing steps. Every member is a reference, so a pass must not
// outlive the objects it was built from.
struct C4Pass {
    const RenderArgs& args;
    const c4::C4DiagramModel& model;
    const layout::LayoutResult& scene;  // the C4 tables of the layout
    const C4IdMap& node_ids;
    const C4IdMap& group_ids;
    const C4RenderConfig& config;
    const Collapsed& collapsed;

    // Tests the id itself as well as its ancestors. Callers therefore pass an item's parent: a
    // collapsed boundary stays on screen while its contents disappear.
    bool hidden(std::string_view id) const {
        return c4::alias_in_set_or_ancestors(id, collapsed, scene.c4_boundary_parent);
    }
    std::optional<ui2::Rect> box(std::string_view id) const {
        return find_c4_item_box(id, args.layout, node_ids, group_ids);
    }
    bool visible(const ui2::Rect& r) const { return is_visible_in_viewport(to_view(r, args.viewport), args.visible_area); }
};

// Writes one byte per relationship, in model order, and the drawing loop relies on that when it
// indexes without a bounds check. One end inside a collapsed boundary is enough to hide the line,
// at any depth: if b0 holds b1 and b1 holds the element, collapsing b0 hides its relationships.
void fill_hidden(const C4Pass& pass, std::vector<std::uint8_t>& hidden) {
    hidden.clear();
    for (const c4::C4Relationship& r : pass.model.relationships) {
        const bool h = pass.hidden(parent_of(pass.scene.c4_element_parent, r.from)) ||
                       pass.hidden(parent_of(pass.scene.c4_element_parent, r.to));
        hidden.push_back(h ? 1 : 0);
    }
}

void draw_boundaries(const C4Pass& pass, const c4::C4RenderStyles& styles) {
    const C4RenderConfig& config = pass.config;
    const RenderViewport& t = pass.args.viewport;
    const int layer = pass.args.base_layer;
    // Elements get 32 layers each, so this lies past one such block per layout node. With three
    // nodes it is base + 98, while the third element in draw order reaches at most base + 64 + 25
    // = 89 with its rings.
    const int top = layer + 32 * static_cast<int>(pass.args.layout.nodes.size()) + 2;
    static const c4::C4ElementRenderStyle kNoStyle;
    for (std::size_t i = 0; i < pass.model.boundaries.size(); ++i) {
        const c4::C4Boundary& b = pass.model.boundaries[i];
        if (pass.hidden(b.parent)) continue;
        const std::optional<ui2::Rect> rect = pass.box(b.alias);
        if (!rect || !pass.visible(*rect)) continue;
        const auto text = pass.scene.c4_boundary_layouts.find(b.alias);
        // The block's address is taken inside the layout's table, which outlives this call; null
        // stands for a missing or empty text.
        const c4::C4TextBlock* description =
            text != pass.scene.c4_boundary_layouts.end() && !text->second.text.empty() ? &text->second.text : nullptr;
        const auto depth_it = pass.scene.c4_deployment_depth.find(b.alias);
        // A boundary without a recorded deployment depth counts as depth 1.
        const auto depth =
            static_cast<std::int32_t>(depth_it == pass.scene.c4_deployment_depth.end() ? 1 : depth_it->second);
        const c4::C4ElementRenderStyle& style = i < styles.boundaries.size() ? styles.boundaries[i] : kNoStyle;
        const BoxOutline outline = draw_c4_boundary(pass.args.context, pass.model, b, style, depth, description,
                                                    {rect->x, rect->y}, {rect->width, rect->height},
                                                    c4::boundary_is_empty(pass.model, b), config, t, layer);
        const auto group = pass.group_ids.find(b.alias);
        const bool focused = group != pass.group_ids.end() && group->second == config.interaction.selected_group_id;
        const BoxRingPaint ring{config.interaction.selection_color, {0.15f, 0.55f, 0.3f, 1.0f},
                                {0.2f, 0.7f, 0.4f, 0.16f},       config.search_highlight.ring_color,
                                config.boundary_border_width * t.zoom, config.search_highlight.ring_width * t.zoom};
        draw_interaction_outlines(pass.args.context, b.alias, outline, focused, config.interaction,
                                  config.search_highlight, ring, layer, top);
        // Only boundaries with something to fold get a button. It is placed in diagram units from
        // the top right corner and then converted, so it scales with the box: a box at x 0, width
        // 200, with side 16 and inset 6 puts the button at x 178.
        if (config.toggles_enabled &&
            c4::boundary_has_children(b, pass.scene.c4_boundary_elements, pass.scene.c4_boundary_children)) {
            const float side = config.toggle_size;
            const ui2::Rect square = to_view(
                {rect->x + rect->width - side - config.toggle_inset, rect->y + config.toggle_inset, side, side}, t);
            ToggleButtonStyle toggle;
            toggle.fill = config.toggle_fill;
            toggle.border = config.toggle_border;
            toggle.sign = config.toggle_mark_color;
            toggle.border_width = config.toggle_border_width * t.zoom;
            toggle.corner_radius = config.toggle_corner_radius * t.zoom;
            toggle.sign_fraction = config.toggle_mark_ratio;
            toggle.sign_width = config.toggle_mark_width * t.zoom;
            draw_toggle_button(pass.args.context, square, pass.collapsed.contains(b.alias), toggle, layer + 2);
        }
    }
}

// Draws elements in z-order. Sort keys are collected for all elements, including hidden ones, so
// that the indices in order match positions in the element list; filtering happens only in the
// drawing loop.
void draw_elements(const C4Pass& pass, const c4::C4RenderStyles& styles, RenderCache* cache) {
    const auto& elements = pass.model.elements;
    const layout::LayoutResult& layout = pass.args.layout;
    const auto node_box = [&](const std::string& id) -> const layout::NodeBox* {
        const auto node = pass.node_ids.find(id);
        if (node == pass.node_ids.end()) return nullptr;
        const auto box = layout.nodes.find(node->second);
        return box == layout.nodes.end() ? nullptr : &box->second;
    };
    // These fallbacks must live as long as the function, because keys and the returned order may
    // refer to storage inside them.
    RenderScratch local;
    RenderScratch& scratch = pass.config.scratch ? *pass.config.scratch : local;
    std::vector<std::int32_t>& keys = scratch.order_keys;
    keys.clear();
    for (const c4::C4Element& e : elements) {
        const layout::NodeBox* b = node_box(e.alias);
        // An element without a box still needs a key, or every later key would shift to the wrong
        // element. The loop below skips it.
        keys.push_back(b ? b->z_order : 0);
    }
    ViewRenderState fallback;
    ViewRenderState& slot = view_state_or_default(pass.args.view_state, cache, fallback);
    const std::vector<std::uint32_t>& order = node_draw_order(slot, keys);
    static const c4::C4ElementRenderStyle kNoStyle;
    static const c4::C4ElementTextLayout kNoText;
    const HighlightRing highlight{pass.config.second_highlight.color, pass.config.second_highlight.width};
    const RenderViewport& t = pass.args.viewport;
    for (std::size_t k = 0; k < order.size(); ++k) {
        const std::uint32_t i = order[k];
        // Guards the lookup in case the order holds an index past the current element list.
        if (i >= elements.size()) continue;
        const c4::C4Element& e = elements[i];
        if (pass.hidden(e.parent)) continue;
        const layout::NodeBox* b = node_box(e.alias);
        if (!b) continue;
        const ui2::Rect rect{b->x, b->y, b->width, b->height};
        if (!pass.visible(rect)) continue;
        // The layer follows the position k in the order, not the count of drawn elements, so
        // culling a neighbour does not move the others. The highest offset used here is 25, which
        // stays below the next element's start at 32.
        const int lk = pass.args.base_layer + 32 * static_cast<int>(k);
        const auto text = pass.scene.c4_element_layouts.find(e.alias);
        const NodeShapeGeometry shape = draw_c4_element(
            pass.args.context, pass.model, e, i < styles.elements.size() ? styles.elements[i] : kNoStyle,
            text == pass.scene.c4_element_layouts.end() ? kNoText : text->second, {rect.x, rect.y},
            {rect.width, rect.height}, pass.config, t, lk);
        draw_node_rings(pass.args.context, e.alias, shape_to_view(shape, t), highlight, pass.config.interaction,
                        pass.config.search_highlight, {lk + 12, lk + 13, lk + 14, lk + 25}, t);
    }
}

void draw_notes(const C4Pass& pass) {
    if (!pass.model.plantuml) return;
    const C4RenderConfig& config = pass.config;
    const RenderViewport& t = pass.args.viewport;
    // Starts after the last element's block of 32 layers, so notes lie over the elements. With two
    // elements, base + 64 is the start and the note uses base + 71 and base + 73.
    const int ln = pass.args.base_layer + 32 * static_cast<int>(pass.model.elements.size());
    const TextCarrier carrier = make_text_carrier(pass.args.context, config.label_settings());
    // Connectors go to base + 3, the layer that relationship lines also use, well below the notes
    // themselves.
    const auto connect = [&](const ui2::Rect& a, const ui2::Rect& b) {
        draw_note_connector(pass.args.context, a, b, config.note.paint.border_color, true, t,
                            config.note.paint.border_width, config.note.padding, pass.args.base_layer + 3);
    };
    const auto& notes = pass.model.plantuml->notes;
    for (std::size_t j = 0; j < notes.size(); ++j) {
        // The key is built from the note and its index, so the same index must be used wherever a
        // note's box is looked up.
        const std::optional<ui2::Rect> rect = pass.box(c4::note_key(notes[j], j));
        if (!rect) continue;
        draw_note(pass.args.context, *rect, notes[j].text, carrier, config.note.paint, t, ln + 7, ln + 9);
        if (notes[j].target.empty()) continue;
        if (const std::optional<ui2::Rect> target = pass.box(notes[j].target)) connect(*rect, *target);
    }
    // A note can also be attached through a relationship instead of its own target. Such a link
    // gets the note connector here, and only when both ends have a box.
    for (const c4::C4Relationship& r : pass.model.relationships) {
        const std::optional<c4::C4NoteLink> link = c4::note_link_of(pass.model, r);
        if (!link) continue;
        const std::optional<ui2::Rect> note = pass.box(c4::note_key(*link->note, link->note_index));
        const std::optional<ui2::Rect> other = pass.box(link->other);
        if (note && other) connect(*note, *other);
    }
}

// One shared instance serves both drawing and bounds, so the space reserved for the legend uses
// the same sizes as the legend drawn.
const DecorationStyle& legend_style() {
    static const DecorationStyle style;
    return style;
}

// A true result also guarantees that model.plantuml is set, and the legend functions dereference
// it on that basis.
bool shows_legend(const c4::C4DiagramModel& model) {
    return model.notation == c4::C4Notation::PlantUml && model.plantuml &&
           (model.plantuml->legend_mode == c4::C4Visibility::show || model.plantuml->layout_with_legend);
}

}  // namespace

// Groups are searched first. An id found among the groups but lacking a subgraph box returns
// nullopt at once and is not retried as a node.
std::optional<ui2::Rect> find_c4_item_box(std::string_view id, const layout::LayoutResult& layout,
                                          const C4IdMap& node_ids, const C4IdMap& group_ids) {
    const std::string key(id);
    if (const auto group = group_ids.find(key); group != group_ids.end()) {
        const auto box = layout.subgraph_boxes.find(group->second);
        if (box == layout.subgraph_boxes.end()) return std::nullopt;
        return ui2::Rect{box->second.x, box->second.y, box->second.width, box->second.height};
    }
    if (const auto node = node_ids.find(key); node != node_ids.end()) {
        const auto box = layout.nodes.find(node->second);
        if (box == layout.nodes.end()) return std::nullopt;
        return ui2::Rect{box->second.x, box->second.y, box->second.width, box->second.height};
    }
    return std::nullopt;
}

// Builds the input for label placement: a slot for each label that may slide along its route, and
// the boxes it should keep clear of. candidates, candidate_edges and edge_ids are filled together
// and stay parallel. The lists are cleared first, so a request can be reused.
void collect_c4_label_placement(const c4::C4DiagramModel& model, const layout::LayoutResult& layout,
                                const C4IdMap& node_ids, const C4IdMap& group_ids,
                                const Collapsed& collapsed, float margin, std::span<const std::uint8_t> hidden,
                                C4LabelRequest& request) {
    request.edge_ids.clear();
    request.candidates.clear();
    request.candidate_edges.clear();
    request.obstacles.clear();
    const auto& rels = model.relationships;
    for (std::size_t i = 0; i < rels.size(); ++i) {
        // A hidden list shorter than the relationships, even an empty one, leaves the remaining
        // entries visible.
        if (i < hidden.size() && hidden[i]) continue;
        if (i >= layout.c4_edge_of_relationship.size()) break;
        const std::uint32_t edge = layout.c4_edge_of_relationship[i];
        // Edge id 0 means that the layout gave this relationship no edge.
        if (edge == 0) continue;
        const auto label = layout.c4_relationship_labels.find(edge);
        const std::string_view text = label != layout.c4_relationship_labels.end() && !label->second.text.empty()
                                          ? std::string_view(label->second.text)
                                          : std::string_view(rels[i].label);
        // Relationships from an item to itself get no slot, nor do those without text.
        if (text.empty() || rels[i].from == rels[i].to) continue;
        const auto route = layout.edge_routes.find(edge);
        if (route == layout.edge_routes.end() || route->second.size() < 2) continue;
        const auto [start, end] = c4_arrow_end_margins(rels[i], margin);
        const PathAnchor anchor = path_midpoint_anchor(route->second.data(), route->second.size(), start, end);
        const glm::vec2 half = label == layout.c4_relationship_labels.end()
                                   ? glm::vec2(0.0f)
                                   : glm::vec2(label->second.width * 0.5f, label->second.height * 0.5f);
        // The room is measured from the anchor with the label's half size taken into account; x is
        // stored as the room before the anchor and y as the room after it.
        const glm::vec2 room = slide_room(anchor, half);
        EdgeLabelSlot slot;
        slot.edge_id = edge;
        slot.anchor = anchor.point;
        // size holds half extents, not the full width and height; the obstacles below use the same
        // centre and half-size form.
        slot.size = half;
        slot.direction = anchor.direction;
        slot.room_before = room.x;
        slot.room_after = room.y;
        request.candidates.push_back(slot);
        request.candidate_edges.push_back(edge);
        request.edge_ids.push_back(edge);
    }
    const auto obstacle = [&](const std::string& id) {
        const auto node = node_ids.find(id);
        if (node == node_ids.end()) return;
        const auto box = layout.nodes.find(node->second);
        if (box == layout.nodes.end()) return;
        const glm::vec2 half{box->second.width * 0.5f, box->second.height * 0.5f};
        request.obstacles.push_back({{box->second.x + half.x, box->second.y + half.y}, half});
    };
    for (const c4::C4Element& e : model.elements) {
        if (!c4::alias_in_set_or_ancestors(e.parent, collapsed, layout.c4_boundary_parent)) obstacle(e.alias);
    }
    if (model.plantuml) {
        for (std::size_t j = 0; j < model.plantuml->notes.size(); ++j) obstacle(c4::note_key(model.plantuml->notes[j], j));
    }
    for (const c4::C4Boundary& b : model.boundaries) {
        const auto group = group_ids.find(b.alias);
        if (group == group_ids.end()) continue;
        const auto box = layout.subgraph_boxes.find(group->second);
        if (box == layout.subgraph_boxes.end()) continue;
        const auto measured = layout.c4_boundary_layouts.find(b.alias);
        const float header = measured != layout.c4_boundary_layouts.end() ? measured->second.header_height
                                                                           : model.layout.boundary_header_height;
        const ui2::Rect& r = box->second;
        // Only the header strip of a boundary blocks labels, so its body stays available. A 300 by
        // 200 box at the origin with header 40 gives centre (150, 20) and half size (150, 20).
        request.obstacles.push_back({{r.x + r.width * 0.5f, r.y + header * 0.5f}, {r.width * 0.5f, header * 0.5f}});
    }
}

// Places the legend below the bounds and returns the bounds grown to contain it. When the legend
// is off or has no entries, the bounds come back unchanged and laid_out is not set, so callers
// must check that flag before using rect or rows.
C4LegendLayout layout_c4_legend(std::span<const c4::C4LegendEntry> entries, const ui2::Rect& bounds,
                                c4::C4Visibility legend_mode, bool with_legend, const DecorationStyle& style) {
    C4LegendLayout out;
    out.bounds = bounds;
    if ((legend_mode != c4::C4Visibility::show && !with_legend) || entries.empty()) return out;
    const float rh = style.legend_line_height;
    const float sw = rh - 4.0f;
    const float p = style.legend_padding;
    float cw = 0.0f;
    const TextBlockStyle text{style.legend_font_size, style.legend_line_height, style.legend_padding};
    for (const c4::C4LegendEntry& e : entries) {
        // Takes the padding off each measured text and adds it back once in lw. With line height
        // 20 and padding 8, a measured 100 gives 100 - 16 + 6 + 16 = 106, and a legend width of
        // 122.
        cw = std::max(cw, measure_text_block(e.label, text).x - 2.0f * p + 6.0f + sw);
    }
    const float lw = cw + 2.0f * p;
    const float lh = static_cast<float>(entries.size()) * rh + 2.0f * p;
    const float ly = bounds.y + bounds.height + style.gap;
    // with_legend centres the legend under the diagram; otherwise its right edge lines up with the
    // diagram's.
    const float lx = with_legend != 0 ? bounds.x + (bounds.width - lw) * 0.5f : bounds.x + bounds.width - lw;
    out.laid_out = true;
    out.rect = {lx, ly, lw, lh};
    for (std::size_t k = 0; k < entries.size(); ++k) {
        out.rows.push_back({lx + p, ly + p + static_cast<float>(k) * rh, lw - 2.0f * p, rh});
    }
    // A legend wider than the diagram sticks out, so the left edge may have to move too. For
    // bounds from 0 to 100 and a right-aligned legend of 122, lx is -22 and the new width is 100 +
    // 22 = 122.
    const float x0 = std::min(lx, bounds.x);
    out.bounds = {x0, bounds.y, std::max(lx + lw, bounds.x + bounds.width) - x0, ly + lh - bounds.y};
    return out;
}

glm::vec4 c4_legend_entry_color(const c4::C4DiagramModel& model, const c4::C4LegendEntry& entry,
                                const C4RenderConfig& config) {
    if (entry.is_element) {
        // Resolves the paint of a blank element that carries only the kind, so the swatch shows
        // that kind's fill without any single element's overrides.
        c4::C4Element element;
        element.kind = entry.element_kind;
        element.style = {};
        return resolve_c4_element_paint(c4::C4ElementRenderStyle{}, element,
                                        model.plantuml ? model.plantuml->box_style : c4::C4BoxStyle::Default, config)
            .fill;
    }
    if (entry.is_boundary) return config.boundary_border;
    if (entry.is_tag) {
        if (!model.plantuml) return config.relationship_color;
        if (entry.tag_index < model.plantuml->tag_styles.size()) {
            const c4::C4TagStyle& tag = model.plantuml->tag_styles[entry.tag_index];
            // The first colour that parses wins, in the order listed. Blank and unparsable values
            // are passed over: an empty background with border " red " gives red after trimming.
            // If none parses, control falls through to the checks below.
            for (std::string_view text : {std::string_view(tag.style.bg_color), std::string_view(tag.style.border_color),
                                          std::string_view(tag.style.font_color), std::string_view(tag.rel_style.line_color),
                                          std::string_view(tag.rel_style.text_color)}) {
                text = util::trim_ascii(text);
                if (text.empty()) continue;
                if (const auto c = parse_css_color(text, CssColorMode::Css)) return *c;
            }
        }
    }
    if (entry.is_relationship && model.plantuml) {
        if (const auto c = parse_css_color(model.plantuml->rel_style_update.line_color, CssColorMode::Css)) return *c;
    }
    return config.relationship_color;
}

void draw_c4_legend(ui2::IUIRenderContext& context, const c4::C4DiagramModel& model,
                    std::span<const c4::C4LegendEntry> entries, const layout::LayoutResult& layout,
                    const C4RenderConfig& config, const RenderViewport& t, int layer) {
    if (!shows_legend(model) || entries.empty()) return;
    geometry::Bounds b = layout.content_bounds();
    // An empty layout is replaced by a zero rectangle, so the legend is placed relative to the
    // origin.
    if (b.is_empty()) b = {0, 0, 0, 0};
    const DecorationStyle& style = legend_style();
    const C4LegendLayout legend =
        layout_c4_legend(entries, geometry::rect_of(b), model.plantuml->legend_mode, model.plantuml->layout_with_legend,
                         style);
    if (!legend.laid_out) return;
    const TextCarrier carrier = make_text_carrier(context, config.label_settings());
    draw_node_box(context, "", legend.rect, style.legend_box, carrier, t, layer);
    // The swatch size and the gap of 6 repeat the numbers in layout_c4_legend. Change them
    // together, or the labels will no longer fit the width measured there.
    const float sw = style.legend_line_height - 4.0f;
    const float r = 2.0f * t.zoom;
    for (std::size_t k = 0; k < entries.size() && k < legend.rows.size(); ++k) {
        const ui2::Rect& row = legend.rows[k];
        context.fill_rounded_rect(to_view({row.x, row.y + (row.height - sw) * 0.5f, sw, sw}, t),
                                  c4_legend_entry_color(model, entries[k], config), layer + 7, {r, r, r, r});
        draw_text_row(context, entries[k].label, {row.x + sw + 6.0f, row.y, row.width - sw - 6.0f, row.height}, carrier,
                      style.legend_font_size, ui2::TextAlign::Start, style.legend_color, t, layer + 9);
    }
}

ui2::Rect c4_bounds_with_legend(const c4::C4DiagramModel& model, const ui2::Rect& bounds) {
    if (!shows_legend(model)) return bounds;
    // The entries are derived from the model here, whereas drawing receives its list from the
    // caller; the reserved area fits the drawn legend only if both lists agree.
    const std::vector<c4::C4LegendEntry> entries = c4::legend_entries(model);
    return layout_c4_legend(entries, bounds, model.plantuml->legend_mode, model.plantuml->layout_with_legend,
                            legend_style())
        .bounds;
}

// Grows the bounds until they contain each sized label, never shrinking them. Bounds from 0 to 100
// with a label centred at 95 and half width 20 extend to 115.
ui2::Rect c4_bounds_with_relationship_labels(const ui2::Rect& bounds, const c4::C4DiagramModel& model,
                                             const layout::LayoutResult& layout, const PlacedEdgeLabels& placed) {
    const std::size_t n = std::min(model.relationships.size(), layout.c4_edge_of_relationship.size());
    if (n == 0) return bounds;
    glm::vec2 lo{bounds.x, bounds.y};
    glm::vec2 hi{bounds.x + bounds.width, bounds.y + bounds.height};
    // There is no config parameter, so the arrow margin is the default one.
    const float arrow = C4RenderConfig{}.arrow_size;
    for (std::size_t i = 0; i < n; ++i) {
        const std::uint32_t e = layout.c4_edge_of_relationship[i];
        const auto label = layout.c4_relationship_labels.find(e);
        if (label == layout.c4_relationship_labels.end() || label->second.width <= 0.0f || label->second.height <= 0.0f)
            continue;
        glm::vec2 c;
        glm::vec2 half{label->second.width * 0.5f, label->second.height * 0.5f};
        // A computed placement comes first, then a fixed point from the layout, then the middle of
        // the route. A placed entry stores the centre in x and y and the half size in z and w, so
        // it replaces the measured size as well.
        if (const auto p = placed.find(e); p != placed.end()) {
            c = {p->second.x, p->second.y};
            half = {p->second.z, p->second.w};
        } else if (label->second.has_fixed_point) {
            c = label->second.fixed_point;
        } else {
            const auto route = layout.edge_routes.find(e);
            if (route == layout.edge_routes.end() || route->second.size() < 2) continue;
            const auto [start, end] = c4_arrow_end_margins(model.relationships[i], arrow);
            c = path_label_point(route->second.data(), route->second.size(),
                                 model.relationships[i].from == model.relationships[i].to, AnchorPlacement::Middle,
                                 start, end);
        }
        lo = glm::min(lo, c - half);
        hi = glm::max(hi, c + half);
    }
    return {lo.x, lo.y, hi.x - lo.x, hi.y - lo.y};
}

void render_c4_diagram(const RenderArgs& args, const c4::C4DiagramModel& model, const c4::C4RenderStyles& styles,
                       const C4IdMap& node_ids, const C4IdMap& group_ids,
                       const C4RenderConfig& config, const Collapsed* collapsed, RenderCache* cache) {
    // Static because the pass keeps a reference to it when the caller supplies no collapsed set.
    static const Collapsed kNone;
    const C4Pass pass{args, model, args.layout, node_ids, group_ids, config, collapsed ? *collapsed : kNone};
    std::vector<std::uint8_t> local_hidden;
    // This buffer stays in use until the relationship loop ends, so nothing called in between may
    // reuse it; the line drawing borrows other scratch members.
    std::vector<std::uint8_t>& hidden = config.scratch ? config.scratch->hidden_relationships : local_hidden;
    fill_hidden(pass, hidden);

    draw_boundaries(pass, styles);

    // The return value is not used: the positions reach draw_c4_relationship through the cache, so
    // without a cache there is no point in collecting candidates.
    if (config.label_placement.enabled != 0 && cache) {
        C4LabelRequest request;
        collect_c4_label_placement(model, args.layout, node_ids, group_ids, pass.collapsed, config.arrow_size,
                                   hidden, request);
        cached_edge_label_positions(*cache, request.candidates.data(), request.candidates.size(),
                                    request.obstacles.data(), request.obstacles.size(), config.label_placement,
                                    request.candidate_edges.data(), request.candidate_edges.size());
    }

    // Labels start past one block of 32 layers per layout node, at base + 96 for three nodes,
    // while the lines stay near the base layer.
    const int label_layer = args.base_layer + 32 * static_cast<int>(args.layout.nodes.size());
    static const c4::C4RelRenderStyle kNoStyle;
    static const c4::C4RelationshipLabel kNoLabel;
    for (std::size_t i = 0; i < model.relationships.size(); ++i) {
        if (hidden[i]) continue;
        if (i >= args.layout.c4_edge_of_relationship.size()) break;
        const std::uint32_t edge = args.layout.c4_edge_of_relationship[i];
        if (edge == 0) continue;
        const auto route = args.layout.edge_routes.find(edge);
        if (route == args.layout.edge_routes.end()) continue;
        const auto label = args.layout.c4_relationship_labels.find(edge);
        draw_c4_relationship(args.context, model, model.relationships[i],
                             i < styles.relationships.size() ? styles.relationships[i] : kNoStyle, edge, route->second,
                             label == args.layout.c4_relationship_labels.end() ? kNoLabel : label->second, config,
                             args.viewport, args.base_layer, label_layer, cache);
    }

    draw_elements(pass, styles, cache);
    draw_notes(pass);
    draw_c4_legend(args.context, model, styles.legend, args.layout, config, args.viewport, args.base_layer);
}

}  // namespace diagram::render
