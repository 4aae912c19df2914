/*
 * Renders a whole class diagram as a fixed sequence of passes: decorations, group boxes, label
 * placement, relations, class boxes and notes. It also supplies the default styles and the
 * geometry that places notes and measures the full extent of the content. Notes are found through
 * the same chain as classes, from name to node id to layout box, with a computed rectangle when
 * that chain breaks. Middle labels are positioned in the cache before the relations are drawn,
 * because the drawing pass receives that cache. Geometry stays in layout units until it is culled
 * or painted.
 */
#include "diagram/render/class_render.hpp"

#include <algorithm>

#include "diagram/activity_structure.hpp"
#include "diagram/layout/class_box.hpp"
#include "diagram/layout/text_metrics.hpp"
#include "diagram/render/edge_label_candidates.hpp"
#include "diagram/render/label_text.hpp"
#include "diagram/render/node_box.hpp"
#include "diagram/render/node_shape_paint.hpp"
#include "diagram/render/notes.hpp"
#include "diagram/render/style_values.hpp"
#include "ui2/render_context/render_context.hpp"

namespace diagram::render {
namespace {

// The offset is added after scaling, so it is in view units and isn't affected by the zoom.
ui2::Rect to_view(const ui2::Rect& r, const RenderViewport& t) {
    return {r.x * t.zoom + t.offset.x, r.y * t.zoom + t.offset.y, r.width * t.zoom, r.height * t.zoom};
}

// Two lookups, from name to id and from id to box. A miss in either gives an empty result, and the
// caller picks the fallback.
std::optional<ui2::Rect> node_rect(const layout::LayoutResult& layout,
                                   const std::unordered_map<std::string, std::uint32_t>& node_by_name,
                                   std::string_view name) {
    const auto id = node_by_name.find(std::string(name));
    if (id == node_by_name.end()) return std::nullopt;
    const auto box = layout.nodes.find(id->second);
    if (box == layout.nodes.end()) return std::nullopt;
    return ui2::Rect{box->second.x, box->second.y, box->second.width, box->second.height};
}

// The title is left out because the decoration calls take model.title as a separate argument.
Decorations decorations_of(const classdiag::ClassDiagramModel& model) {
    Decorations d;
    d.header = model.chrome.header;
    d.footer = model.chrome.footer;
    d.caption = model.chrome.caption;
    d.legend = model.chrome.legend;
    return d;
}

void grow(geometry::Bounds& bounds, const ui2::Rect& r) { bounds.include_rect({r.x, r.y}, {r.width, r.height}); }

ui2::Rect layout_bounds_with_notes(const RenderArgs& args, const ClassRenderInputs& inputs) {
    const geometry::Bounds own = args.layout.content_bounds();
    // An empty layout gives a zero rectangle at the origin, and notes aren't considered in that
    // case.
    if (own.is_empty()) return {0.0f, 0.0f, 0.0f, 0.0f};
    geometry::Bounds b = own;
    // Notes and keys are parallel lists, so the shorter one sets the limit.
    const std::size_t n = std::min(inputs.model.notes.size(), inputs.note_keys.size());
    for (std::size_t i = 0; i < n; ++i) {
        grow(b, class_note_rect(args.layout, inputs.node_by_name, inputs.model.notes[i], inputs.note_keys[i]));
    }
    return geometry::rect_of(b);
}

// Fills the cache with label candidates and the edges they belong to, then computes positions from
// both. The two lists go into the same call, so they must come from the same collection step.
void place_relation_labels(const RenderArgs& args, const ClassRenderInputs& inputs, const ClassRenderConfig& config,
                           RenderCache& cache) {
    const ActivityStructure activity(inputs.graph);
    const TextCarrier carrier = make_text_carrier(args.context, config.label_settings());
    const LabelMeasureFn measure = make_label_measure_fn(args.context, carrier, config.edge_label_style);
    collect_edge_label_candidates(inputs.graph, activity, args.layout, config.arrow_length, config.arrow_length,
                                  measure, cache.label_candidates, cache.labelled_edges);
    cached_edge_label_positions(cache, cache.label_candidates.data(), cache.label_candidates.size(), nullptr, 0,
                                config.label_placement, cache.labelled_edges.data(), cache.labelled_edges.size());
}

// Draws each note with its rings and its connectors to targets.
void draw_notes(const RenderArgs& args, const ClassRenderInputs& inputs, const ClassRenderConfig& config) {
    const auto& notes = inputs.model.notes;
    const std::size_t n = std::min(notes.size(), inputs.note_keys.size());
    const RenderViewport& t = args.viewport;
    const int layer = args.base_layer;
    const TextCarrier carrier = make_text_carrier(args.context, config.label_settings());
    const HighlightRing highlight{config.second_highlight.color, config.second_highlight.width};
    for (std::size_t i = 0; i < n; ++i) {
        const classdiag::ClassNote& note = notes[i];
        const std::string& key = inputs.note_keys[i];
        const ui2::Rect rect = class_note_rect(args.layout, inputs.node_by_name, note, key);
        // The test covers only the note's own rectangle, and a note that fails it is skipped
        // together with its connectors.
        if (!is_visible_in_viewport(to_view(rect, t), args.visible_area)) continue;
        std::optional<glm::vec4> fill;
        // The colour list may be shorter than the notes. A missing or unset entry leaves fill
        // empty, and the configured paint is resolved without an override.
        if (i < inputs.styles.note_colors.size() && inputs.styles.note_colors[i].set)
            fill = inputs.styles.note_colors[i].rgba;
        const NotePaint paint = resolve_label_paint(config.note_paint, fill);
        draw_note(args.context, rect, note.text, carrier, paint, t, layer + 5, layer + 14);
        // The rings identify their element by key, so a note without one gets none.
        if (!key.empty()) {
            NodeShapeGeometry shape;
            shape.outline = ShapeOutline::Rectangle;
            shape.box = rect;
            draw_node_rings(args.context, key, shape_to_view(shape, t), highlight, config.interaction,
                            config.search_highlight, {layer + 8, layer + 12, layer + 12, layer + 23}, t);
        }
        // Draws one connector, or nothing when the target is empty or can't be resolved. The
        // target may be a node or another note's alias. Connectors go on layer + 2, under the note
        // body at layer + 5.
        const auto connect = [&](std::string_view target) {
            if (target.empty()) return;
            const std::optional<ui2::Rect> to =
                note_target_rect(args.layout, inputs.node_by_name, notes, inputs.note_keys, target);
            if (!to) return;
            draw_note_connector(args.context, rect, *to, paint.border_color, false, t, paint.border_width,
                                config.dash_length, layer + 2);
        };
        connect(note.target);
        for (const std::string& target : note.anchors) connect(target);
    }
}

}  // namespace

// Colours are RGBA from 0 to 1. Each text line height exceeds its font size, as with 26 for the
// title's 18, so keep both in step when changing either.
DecorationStyle default_class_decoration_style() noexcept {
    DecorationStyle d;
    d.header_color = {0.53f, 0.53f, 0.53f, 1.0f};
    d.title_color = {0.1f, 0.15f, 0.2f, 1.0f};
    d.caption_color = {0.1f, 0.15f, 0.2f, 1.0f};
    d.header_font_size = 11;
    d.title_font_size = 18;
    d.caption_font_size = 14;
    d.header_line_height = 16.0f;
    d.title_line_height = 26.0f;
    d.caption_line_height = 20.0f;
    d.gap = 12.0f;
    d.legend_color = {0.1f, 0.15f, 0.2f, 1.0f};
    d.legend_font_size = 13;
    d.legend_line_height = 18.0f;
    d.legend_padding = 6.0f;
    d.legend_box.fill = {0.91f, 0.91f, 0.91f, 1.0f};
    d.legend_box.stroke = {0.35f, 0.35f, 0.35f, 1.0f};
    d.legend_box.stroke_width = 1.0f;
    d.legend_box.corner_radius = 7.5f;
    d.legend_box.title_band = 0.0f;
    d.legend_box.padding = 4.0f;
    return d;
}

BoxStyle default_class_group_box_style() noexcept {
    BoxStyle b;  // the fields that differ from a plain box
    // The alpha of 0.7 lets an enclosing group show through the boxes nested in it.
    b.fill = {0.9f, 0.93f, 0.98f, 0.7f};
    b.stroke = {0.6f, 0.68f, 0.8f, 1.0f};
    b.corner_radius = 6.0f;
    // A starting value for one title line. class_group_box_style replaces it with a height
    // measured from the actual label.
    b.title_band = 20.0f;
    b.title_font_size = 11;
    b.title_color = {0.3f, 0.4f, 0.55f, 1.0f};
    b.selection_ring = {0.6f, 0.68f, 0.8f, 1.0f};
    b.header_band = HeaderBand::FullWidth;
    return b;
}

NotePaint default_class_note_paint() noexcept {
    NotePaint p;
    p.fill = {1.0f, 0.973f, 0.863f, 1.0f};
    p.border_color = {0.7f, 0.65f, 0.5f, 1.0f};
    p.border_width = 1.0f;
    p.fold = 8.0f;
    p.text_color = {0.2f, 0.2f, 0.15f, 1.0f};
    // class_note_rect measures text at a fixed size of 11. Changing this value alone would make
    // its fallback box and the drawn text disagree.
    p.font_size = 11;
    return p;
}

// Takes the shared edge label style and changes nothing but the font size.
EdgeLabelStyle default_class_edge_label_style() noexcept {
    EdgeLabelStyle s = default_edge_label_style();
    s.font_size = 11;
    return s;
}

// Prefers the layout box found by key. Without one, the note is placed at (40, 40) and sized to
// its text plus 20 by 16 of padding, so text measuring 100 by 30 gives 120 by 46. Notes lacking a
// box all share that origin.
ui2::Rect class_note_rect(const layout::LayoutResult& layout,
                          const std::unordered_map<std::string, std::uint32_t>& node_by_name,
                          const classdiag::ClassNote& note, std::string_view note_key) {
    if (const std::optional<ui2::Rect> r = node_rect(layout, node_by_name, note_key)) return *r;
    const layout::ITextMetrics& metrics = layout::thread_metrics(ui2::text::FontRole::ui, 11);
    // The measurement yields height first and width second. Swapping the names would compile and
    // transpose the box.
    const auto [height, width] = layout::measure_label_lines(note.text, metrics, LabelTextFormat::Plain, nullptr);
    return {40.0f, 40.0f, width + 20.0f, height + 16.0f};
}

// Resolves a name to a node first and to a note alias second, so a node wins when both share a
// name, and the first note wins among equal aliases. draw_notes filters out empty names
// beforehand, since one could match a note without an alias.
std::optional<ui2::Rect> note_target_rect(const layout::LayoutResult& layout,
                                          const std::unordered_map<std::string, std::uint32_t>& node_by_name,
                                          std::span<const classdiag::ClassNote> notes,
                                          std::span<const std::string> note_keys, std::string_view name) {
    if (const std::optional<ui2::Rect> r = node_rect(layout, node_by_name, name)) return r;
    const std::size_t n = std::min(notes.size(), note_keys.size());
    for (std::size_t i = 0; i < n; ++i) {
        if (notes[i].alias == name) return class_note_rect(layout, node_by_name, notes[i], note_keys[i]);
    }
    return std::nullopt;
}

// Extends the starting rectangle by the relation end labels and qualifier boxes. The routes
// themselves aren't added, so start must already cover them. End labels have no stored position,
// so the segment collection and placement done for drawing are repeated here with the same inputs.
// This overwrites the shared scratch, which draw_relations fills again for itself.
ui2::Rect class_diagram_content_bounds(const ui2::Rect& start, const classdiag::ClassDiagramModel& model,
                                       const std::unordered_map<std::uint32_t, std::size_t>& relation_by_edge,
                                       const layout::LayoutResult& layout, std::span<const QualifierBox> qualifiers,
                                       std::span<const AssociationJunction> junctions,
                                       const ClassRenderConfig& config) {
    RenderScratch local;
    RenderScratch& scratch = config.scratch ? *config.scratch : local;
    geometry::Bounds b;
    grow(b, start);
    collect_relation_segments(model, relation_by_edge, layout, junctions, scratch.segments, scratch.joined_route);
    scratch.segment_grid.build(scratch.segments.data(), scratch.segments.size());
    for (const auto& [edge_id, route] : layout.edge_routes) {
        const auto rel = relation_by_edge.find(edge_id);
        if (rel == relation_by_edge.end() || rel->second >= model.relations.size()) continue;
        const std::vector<glm::vec2>& points = relation_route_points(rel->second, route, junctions, layout, scratch.route);
        place_relation_end_labels(model.relations[rel->second], points.data(), points.size(), config,
                                  scratch.end_labels, scratch.segments.data(), scratch.segments.size(),
                                  &scratch.segment_grid);
        for (const EndLabelPlacement& placed : scratch.end_labels) grow(b, placed.rect);
    }
    // Qualifier boxes come with finished rectangles and need no placement.
    for (const QualifierBox& q : qualifiers) grow(b, q.rect);
    return geometry::rect_of(b);
}

// Runs the passes from back to front. The cache may be null, in which case the relation labels
// aren't placed in advance.
void render_class_diagram(const RenderArgs& args, const ClassRenderInputs& inputs, const ClassRenderConfig& config,
                          RenderCache* cache) {
    const classdiag::ClassDiagramModel& model = inputs.model;
    // With no classes, namespaces or notes, even a title or legend isn't drawn.
    if (model.classes.empty() && model.namespaces.empty() && model.notes.empty()) return;
    const RenderViewport& t = args.viewport;
    const int layer = args.base_layer;

    const Decorations decorations = decorations_of(model);
    // The extent is computed only when decorations exist, because they are laid out around it and
    // measuring it repeats the label placement.
    if (has_decorations(decorations, model.title)) {
        const ui2::Rect start = layout_bounds_with_notes(args, inputs);
        const ui2::Rect content = class_diagram_content_bounds(start, model, inputs.relation_by_edge, args.layout,
                                                               inputs.qualifier_boxes, inputs.junctions, config);
        const DecorationLayout placed = layout_decorations(decorations, model.title, content, config.decorations);
        draw_decorations(args.context, decorations, model.title, placed, config.decorations,
                         make_text_carrier(args.context, config.label_settings()), t, layer + 10, layer);
    }

    draw_class_groups(args.context, inputs, args.layout, config, t, layer, args.visible_area);
    // This has to run before draw_relations, which passes the cache on to the label drawing, and
    // it needs a cache to hold the positions.
    if (config.label_placement.enabled == 1 && cache) place_relation_labels(args, inputs, config, *cache);
    draw_relations(args, inputs, config, cache);
    draw_class_boxes(args, inputs, config, cache);
    draw_notes(args, inputs, config);
}

}  // namespace diagram::render
