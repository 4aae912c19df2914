/*
 * Draws an entity-relationship diagram: relationship lines with their end markers and labels, then
 * entity boxes with a header, attribute rows and highlight rings. draw_er_diagram drives the work,
 * joining graph edges, layout and model through edge ids and entity names. Label places are
 * settled before the first line is drawn, because the label drawing is handed the same RenderCache
 * that the placement step fills. Entity colours are folded from class definitions and inline
 * styles, with the theme filling the gaps. Geometry stays in diagram units until it goes to the
 * context, when zoom and offset turn it into screen units.
 */
#include "diagram/render/er_render.hpp"

#include <algorithm>
#include <cmath>
#include <map>
#include <utility>

#include "diagram/css_color.hpp"
#include "diagram/graph.hpp"
#include "diagram/render/edge_draw.hpp"
#include "diagram/render/edge_path.hpp"
#include "diagram/render/node_box.hpp"
#include "diagram/render/style_values.hpp"
#include "ui2/render_context/render_context.hpp"
#include "util/text.hpp"

namespace diagram::render {

namespace {

// Between the boxes of labels lined up along the routes of one pair.
constexpr float kParallelLabelGap = 4.0f;

ui2::CornerRadii radii(float r) noexcept { return {r, r, r, r}; }

// Zoom is applied before the offset, so the offset is in screen units and does not grow with the
// zoom.
glm::vec2 to_screen(glm::vec2 p, const RenderViewport& v) noexcept { return p * v.zoom + v.offset; }

// Empty, unparsable and fully transparent colours all come back as nullopt, so callers treat them
// as "not set" and keep whatever colour they had before.
std::optional<glm::vec4> visible_color(std::string_view text) {
    if (text.empty()) return std::nullopt;
    const std::optional<glm::vec4> c = parse_css_color(text, CssColorMode::Css);
    if (!c || c->a <= 0.0f) return std::nullopt;
    return c;
}

// The view points into the entity's own strings, so it must not outlive the entity.
std::string_view display_name(const erdiag::ErEntity& entity) noexcept {
    return entity.alias ? std::string_view(*entity.alias) : std::string_view(entity.name);
}

}  // namespace

EdgeLabelStyle default_er_edge_label_style() noexcept {
    EdgeLabelStyle s;
    s.font_size = 11;
    s.padding = 3.0f;
    return s;
}

// Overwrites just the fields for which the declaration holds a usable value; the rest keep what
// earlier declarations set. That makes the order of calls the precedence: the last usable value
// wins, field by field.
void fold_style_declarations(ErEntityStyle& style, const StyleDefinition& d) {
    if (auto c = visible_color(d.fill)) style.fill = c;
    if (auto c = visible_color(d.stroke)) style.stroke = c;
    if (auto c = visible_color(d.color)) style.color = c;
    // A width such as " 2px" is trimmed, loses its unit and becomes 2. Zero, negative, infinite or
    // unreadable widths leave the earlier width in place.
    std::string_view width = util::trim_ascii(d.stroke_width);
    if (width.size() >= 2 && width.substr(width.size() - 2) == "px") width.remove_suffix(2);
    if (const std::optional<float> w = util::parse_float(width); w && std::isfinite(*w) && *w > 0.0f) {
        style.stroke_width = *w;
    }
}

// Several definitions may share a name; they are folded in list order, so a later one overrides an
// earlier one field by field. A name without a definition changes nothing.
void merge_class_styles(std::span<const erdiag::ErClassDef> definitions, std::string_view name, ErEntityStyle& style) {
    for (const erdiag::ErClassDef& def : definitions) {
        if (def.name == name) fold_style_declarations(style, def.style);
    }
}

// Folds from the weakest source to the strongest: the "default" class, included classes, the
// entity's classes, the included inline style, and last the entity's inline style. Reordering
// these calls changes which one wins.
ErEntityStyle resolve_er_entity_style(const erdiag::ErEntity& entity, std::span<const erdiag::ErClassDef> definitions) {
    ErEntityStyle style;
    merge_class_styles(definitions, "default", style);
    for (const std::string& name : entity.included_classes) merge_class_styles(definitions, name, style);
    for (const std::string& name : entity.classes) merge_class_styles(definitions, name, style);
    if (entity.included_style) fold_style_declarations(style, *entity.included_style);
    if (entity.style) fold_style_declarations(style, *entity.style);
    return style;
}

// One custom fill colours both body and header, whereas the theme has a separate colour for each.
ErEntityColors resolve_er_entity_colors(const erdiag::ErEntity& entity,
                                        std::span<const erdiag::ErClassDef> definitions, const ErTheme& theme) {
    const ErEntityStyle style = resolve_er_entity_style(entity, definitions);
    ErEntityColors c;
    c.body_fill = style.fill.value_or(theme.body_fill);
    c.header_fill = style.fill.value_or(theme.header_fill);
    c.stroke = style.stroke.value_or(theme.stroke);
    // An explicit text colour wins. With just a custom fill, the header text is chosen to contrast
    // with that fill, since the theme's text colour was picked for the theme's header.
    if (style.color) {
        c.header_text = *style.color;
    } else if (style.fill) {
        c.header_text = contrast_text_color(*style.fill);
    } else {
        c.header_text = theme.header_text;
    }
    c.stroke_width = style.stroke_width.value_or(theme.stroke_width);
    c.header_height = theme.header_height;
    c.title_font_size = theme.title_font_size;
    return c;
}

// The spelled-out key words take precedence over the bit set and keep their own order. From bits
// the order is fixed: keys 5 has bits 1 and 4 set and gives "PK,UK". Without either source the
// result is empty, and the caller's cell then draws nothing.
std::string er_key_text(const erdiag::ErAttribute& attribute) {
    std::string out;
    const auto add = [&out](std::string_view word) {
        if (!out.empty()) out += ',';
        out.append(word);
    };
    if (!attribute.key_spelling.empty()) {
        for (const std::string& word : attribute.key_spelling) add(word);
        return out;
    }
    if (attribute.keys & 1) add("PK");
    if (attribute.keys & 2) add("FK");
    if (attribute.keys & 4) add("UK");
    return out;
}

// The box and the four column widths are in diagram units. Widths are ordered type, name, keys,
// comment; a zero for keys or comment drops that column. The box has to be at least header height
// plus one row height per attribute, because rows are placed by index and not clipped here.
void draw_er_entity(ui2::IUIRenderContext& context, const erdiag::ErEntity& entity, const ui2::Rect& box,
                    const std::array<float, 4>& widths, const ErTheme& theme, const RenderViewport& viewport,
                    int depth, std::span<const erdiag::ErClassDef> definitions) {
    const ErEntityColors colors = resolve_er_entity_colors(entity, definitions, theme);
    // The raw style is needed next to the resolved colours: the row text depends on whether a
    // colour or fill was really set, which can't be told once theme values have been filled in.
    const ErEntityStyle style = resolve_er_entity_style(entity, definitions);
    const glm::vec4 row_text = resolve_text_color(style.color, style.fill, theme.row_text);
    const float s = viewport.zoom;
    const ui2::Rect screen{box.x * s + viewport.offset.x, box.y * s + viewport.offset.y, box.width * s,
                           box.height * s};
    const float r = theme.corner_radius * s;
    // Keeps the header inside a box that is shorter than the theme's header height.
    const float header = std::min(colors.header_height, box.height);
    const float line = colors.stroke_width * s;

    context.fill_rounded_rect(screen, colors.body_fill, depth + 2, radii(r));
    const bool has_rows = !entity.attributes.empty();
    // With rows below, the header's lower corners are square so that it meets the first row along
    // a straight edge.
    const ui2::CornerRadii header_radii = has_rows ? ui2::CornerRadii{r, r, 0.0f, 0.0f} : radii(r);
    context.fill_rounded_rect({screen.x, screen.y, screen.width, header * s}, colors.header_fill, depth + 3,
                              header_radii);
    context.stroke_rounded_rect(screen, colors.stroke, depth + 2, radii(r), line);
    const TextCarrier carrier = make_text_carrier(context, theme.label_settings);
    draw_text_row(context, display_name(entity), {box.x, box.y, box.width, header}, carrier, colors.title_font_size,
                  ui2::TextAlign::Centre,
                  colors.header_text, viewport, depth + 5);
    if (!has_rows) return;

    const float rows_top = box.y + header;
    const float bottom = box.y + box.height;
    context.draw_line(to_screen({box.x, rows_top}, viewport), to_screen({box.x + box.width, rows_top}, viewport),
                      colors.stroke, depth + 4, line);
    // Column lines sit at running sums of the widths. Widths 60, 80, 30 and 0 give lines at 60 and
    // 140 from the left edge and none for the comment column.
    const float w0 = widths[0], w1 = widths[1], w2 = widths[2], w3 = widths[3];
    const auto column_line = [&](float x) {
        context.draw_line(to_screen({x, rows_top}, viewport), to_screen({x, bottom}, viewport), colors.stroke,
                          depth + 4, line);
    };
    column_line(box.x + w0);
    if (w2 > 0.0f) column_line(box.x + w0 + w1);
    if (w3 > 0.0f) column_line(box.x + w0 + w1 + w2);

    const float p = theme.cell_padding;
    const float h = theme.row_height;
    // Padding is taken off both sides of the column; the clamp stops a column narrower than twice
    // the padding from yielding a negative text width.
    const auto cell = [&](float left, float width, float y, std::string_view text, std::int32_t size,
                          const glm::vec4& color) {
        if (text.empty()) return;
        draw_text_row(context, text, {left + p, y, std::max(0.0f, width - 2.0f * p), h}, carrier, size,
                      ui2::TextAlign::Start, color,
                      viewport, depth + 5);
    };
    for (std::size_t i = 0; i < entity.attributes.size(); ++i) {
        const erdiag::ErAttribute& a = entity.attributes[i];
        const float y = rows_top + static_cast<float>(i) * h;
        // The first row needs no line of its own, since the line under the header already lies at
        // its top.
        if (i > 0) {
            context.draw_line(to_screen({box.x, y}, viewport), to_screen({box.x + box.width, y}, viewport),
                              colors.stroke, depth + 4, line);
        }
        cell(box.x, w0, y, a.type, theme.row_font_size, row_text);
        cell(box.x + w0, w1, y, a.name, theme.row_font_size, row_text);
        if (w2 > 0.0f) cell(box.x + w0 + w1, w2, y, er_key_text(a), theme.key_font_size, theme.key_text);
        if (w3 > 0.0f) cell(box.x + w0 + w1 + w2, w3, y, a.comment, theme.row_font_size, row_text);
    }
}

// Both a missing cardinality and a code outside 0 to 4 give nullopt, which draw_er_relationship
// turns into a line end without a marker.
std::optional<MarkerKind> er_marker_kind(std::optional<erdiag::ErCardinality> cardinality) noexcept {
    if (!cardinality) return std::nullopt;
    switch (*cardinality) {
        case 0: return MarkerKind::ErExactlyOne;
        case 1: return MarkerKind::ErZeroOrOne;
        case 2: return MarkerKind::ErZeroOrMore;
        case 3: return MarkerKind::ErOneOrMore;
        case 4: return MarkerKind::ErMany;
        default: return std::nullopt;
    }
}

// Tells how far a label centred on the anchor can slide each way before its box reaches the end of
// the segment. The box's half size is projected onto the segment's direction: with direction (1,
// 0), half size (20, 8) and 50 before the anchor, 30 remain. A label longer than the segment gets
// 0, not a negative room.
glm::vec2 label_room_along_segment(const PathAnchor& anchor, glm::vec2 half) noexcept {
    const float d = std::abs(anchor.direction.x) * half.x + std::abs(anchor.direction.y) * half.y;
    return {std::max(anchor.length_before - d, 0.0f), std::max(anchor.length_after - d, 0.0f)};
}

// Builds one slot for each labelled edge that has a usable route, anchored at the route's
// midpoint. The slots and edge_ids grow together, so index i in one belongs to index i in the
// other. Self loops are left out. The measure function must return half sizes, because
// label_room_along_segment treats them so.
void collect_er_label_slots(std::span<const ErLabelCandidate> candidates, const layout::LayoutResult& layout,
                            glm::vec2 padding, const LabelMeasureFn& measure, std::vector<EdgeLabelSlot>& slots,
                            std::vector<std::uint32_t>& edge_ids) {
    // The vectors are reused between calls, so entries from the last layout must go first.
    slots.clear();
    edge_ids.clear();
    for (const ErLabelCandidate& c : candidates) {
        if (c.label.empty() || c.self_loop) continue;
        const auto route = layout.edge_routes.find(c.edge_id);
        if (route == layout.edge_routes.end() || route->second.size() < 2) continue;
        const PathAnchor anchor =
            path_midpoint_anchor(route->second.data(), route->second.size(), padding.x, padding.y);
        EdgeLabelSlot slot;
        slot.edge_id = c.edge_id;
        slot.anchor = anchor.point;
        slot.size = measure(c.edge_id, c.label);
        slot.direction = anchor.direction;
        const glm::vec2 room = label_room_along_segment(anchor, slot.size);
        slot.room_before = room.x;
        slot.room_after = room.y;
        slots.push_back(slot);
        edge_ids.push_back(c.edge_id);
    }
}

// Finds places for the labels of relationships that join the same two entities, so that they line
// up one after another instead of sitting on top of each other. The result holds just the moved
// labels; an edge that is absent from it keeps its normal place.
std::unordered_map<std::uint32_t, glm::vec2> stacked_er_label_points(std::span<const ErLabelCandidate> candidates,
                                                                      const layout::LayoutResult& layout,
                                                                      glm::vec2 padding, const LabelMeasureFn& measure,
                                                                      float gap) {
    std::unordered_map<std::uint32_t, glm::vec2> points;
    // The keys and the stored pointers refer to the candidates, so both are valid just for the
    // duration of this call.
    std::map<std::pair<std::string_view, std::string_view>, std::vector<const ErLabelCandidate*>> pairs;
    for (const ErLabelCandidate& c : candidates) {
        if (c.label.empty() || c.self_loop || c.first == c.second) continue;
        const auto route = layout.edge_routes.find(c.edge_id);
        if (route == layout.edge_routes.end() || route->second.size() < 2) continue;
        // minmax sorts the two names, so A to B and B to A fall into the same group.
        pairs[std::minmax(c.first, c.second)].push_back(&c);
    }
    struct Member {
        std::uint32_t edge_id;
        PathAnchor anchor;
        float extent;  // half the label's length along the line-up
    };
    std::vector<Member> members;
    for (const auto& [key, group] : pairs) {
        // A lone label has nothing to avoid.
        if (group.size() < 2) continue;
        members.clear();
        glm::vec2 axis{0.0f};
        // Starts with the gaps between labels; the loop below adds the full length of each label
        // to get the length of the whole line-up.
        float length = gap * static_cast<float>(group.size() - 1);
        for (const ErLabelCandidate* c : group) {
            const std::vector<glm::vec2>& route = layout.edge_routes.at(c->edge_id);
            PathAnchor anchor = path_midpoint_anchor(route.data(), route.size(), padding.x, padding.y);
            // Routes of one pair may run either way: line up along the first.
            if (members.empty()) axis = anchor.direction;
            // A route running against the first one has its direction flipped, so that positive
            // offsets mean the same way for the whole group. Without this, offsets of -12 and +22
            // on opposite routes would both move the labels to the same side, where they could
            // overlap.
            if (anchor.direction.x * axis.x + anchor.direction.y * axis.y < 0.0f) anchor.direction = -anchor.direction;
            const glm::vec2 half = measure(c->edge_id, c->label);
            const float extent = std::abs(anchor.direction.x) * half.x + std::abs(anchor.direction.y) * half.y;
            length += 2.0f * extent;
            members.push_back({c->edge_id, anchor, extent});
        }
        // The line-up is centred on zero. With extents 20 and 10 and a gap of 4 the length is 64,
        // so it starts at -32; the first label is centred at -12 and covers -32 to 8, the second
        // at 22 and covers 12 to 32.
        float at = -0.5f * length;
        for (const Member& m : members) {
            // The offset is applied from each route's own midpoint, not from a common centre, so a
            // label stays beside its own line.
            points.emplace(m.edge_id, m.anchor.point + m.anchor.direction * (at + m.extent));
            at += 2.0f * m.extent + gap;
        }
    }
    return points;
}

// Draws the line and, when a cache is given and the label isn't empty, its label. A route with
// fewer than two points draws nothing. A given label_point is passed on as a fixed place for the
// label; without it the request carries just the route and margins.
void draw_er_relationship(ui2::IUIRenderContext& context, const erdiag::ErRelationship& relationship,
                          std::uint32_t edge_id, std::span<const glm::vec2> route, const ErTheme& theme,
                          const RenderViewport& viewport, int depth, bool hovered, bool selected,
                          const RenderCache* labels, std::optional<glm::vec2> label_point) {
    if (route.size() < 2) return;
    EdgeDrawStyle style;
    // Selection beats hover, and a selected line keeps the normal width even while the pointer is
    // on it.
    if (selected) {
        style.stroke_color = theme.selection_color;
        style.line_width = theme.edge_width;
    } else if (hovered) {
        style.stroke_color = theme.hover_color;
        style.line_width = theme.hover_width;
    } else {
        style.stroke_color = theme.edge_color;
        style.line_width = theme.edge_width;
    }
    style.dashed = relationship.dotted;
    style.dash_length = theme.dash_length;
    style.marker_stroke_width = style.line_width;
    // An unknown cardinality returns the spec untouched, so neither its size nor its present flag
    // is set.
    const auto marker = [&theme](std::optional<erdiag::ErCardinality> code) {
        MarkerSpec spec;
        if (const auto kind = er_marker_kind(code)) {
            spec.kind = *kind;
            spec.width = theme.marker_size.x;
            spec.length = theme.marker_size.y;
            spec.present = true;
        }
        return spec;
    };
    // The first cardinality belongs to the route's start, so the route has to run from the
    // relationship's first entity to its second; a reversed route would swap the markers.
    style.start_marker = marker(relationship.first_cardinality);
    style.end_marker = marker(relationship.second_cardinality);
    draw_edge(context, route.data(), route.size(), style, viewport, depth, depth + 1);

    if (!labels || relationship.label.empty()) return;
    EdgeLabelRequest request;
    request.text = relationship.label;
    request.edge_id = edge_id;
    request.route = route.data();
    request.route_count = route.size();
    // These are the same margins that draw_er_diagram uses for the midpoint anchors when it places
    // labels. Changing one side alone would make the two disagree about where the middle of a
    // route is.
    request.start_margin = theme.label_padding.x;
    request.end_margin = theme.label_padding.y;
    request.self_loop = relationship.first == relationship.second;
    if (label_point) {
        request.fixed_point = *label_point;
        request.has_fixed_point = true;
    }
    const EdgeInteraction interaction{theme.hover_color, theme.selection_color, selected, hovered};
    const TextCarrier carrier = make_text_carrier(context, theme.label_settings);
    draw_edge_label(context, request, carrier, theme.edge_label_style, interaction, labels, viewport, depth + 4);
}

// Passing null for labels turns off label placement and label drawing alike. Nothing at all is
// drawn for a diagram without entities.
void draw_er_diagram(const ErDrawContext& draw, const DiagramGraph& graph, const erdiag::ErDiagramModel& diagram,
                     const ErNodeIds& node_ids, const ErRelationshipIndex& relationships,
                     const ErColumnWidthMap& widths, const ErTheme& theme, RenderCache* labels) {
    if (diagram.entities.empty()) return;
    ui2::IUIRenderContext& context = draw.context;
    const layout::LayoutResult& layout = draw.layout;
    // Maps a graph edge back to its relationship. The bounds check covers an index that no longer
    // fits the model; such edges are skipped by both loops below.
    const auto relationship_of = [&](std::uint32_t edge_id) -> const erdiag::ErRelationship* {
        const auto it = relationships.find(edge_id);
        if (it == relationships.end() || it->second >= diagram.relationships.size()) return nullptr;
        return &diagram.relationships[it->second];
    };

    std::unordered_map<std::uint32_t, glm::vec2> label_points;
    // This has to come before the drawing loop, which takes its label points and the filled cache
    // from here.
    if (labels) {
        std::vector<ErLabelCandidate> candidates;
        candidates.reserve(diagram.relationships.size());
        for (const DiagramEdge& edge : graph.edges) {
            const erdiag::ErRelationship* rel = relationship_of(edge.id);
            if (!rel || layout.edge_routes.count(edge.id) == 0) continue;
            candidates.push_back({edge.id, rel->label, rel->first == rel->second, rel->first, rel->second});
        }
        const TextCarrier carrier = make_text_carrier(context, theme.label_settings);
        const LabelMeasureFn measure = make_label_measure_fn(context, carrier, theme.edge_label_style);
        label_points = stacked_er_label_points(candidates, layout, theme.label_padding, measure, kParallelLabelGap);
        if (theme.spread_labels.enabled != 0) {
            collect_er_label_slots(candidates, layout, theme.label_padding, measure, labels->label_candidates,
                                   labels->labelled_edges);
            // The spreading starts from the lined-up places.
            for (EdgeLabelSlot& slot : labels->label_candidates) {
                // The slot was built around the route's midpoint, so moving its anchor must also
                // move the room around it. With 30 free on both sides and a shift of 12 along the
                // route, 42 remain before and 18 after. Just the part of the shift along the
                // slot's direction counts, and neither side drops below zero.
                const auto point = label_points.find(static_cast<std::uint32_t>(slot.edge_id));
                if (point == label_points.end()) continue;
                const glm::vec2 shift = point->second - slot.anchor;
                const float along = shift.x * slot.direction.x + shift.y * slot.direction.y;
                slot.anchor = point->second;
                slot.room_before = std::max(slot.room_before + along, 0.0f);
                slot.room_after = std::max(slot.room_after - along, 0.0f);
            }
            cached_edge_label_positions(*labels, labels->label_candidates.data(), labels->label_candidates.size(),
                                        nullptr, 0, theme.spread_labels, labels->labelled_edges.data(),
                                        labels->labelled_edges.size());
        }
    }

    for (const DiagramEdge& edge : graph.edges) {
        const erdiag::ErRelationship* rel = relationship_of(edge.id);
        if (!rel) continue;
        const auto route = layout.edge_routes.find(edge.id);
        if (route == layout.edge_routes.end() || route->second.size() < 2) continue;
        const bool hovered = theme.interaction.hovered_id == edge.id || is_emphasized(theme.interaction, edge.id);
        // Id 0 stands for "no focused edge", so it must not match an edge.
        const bool selected = theme.focused_edge_id != 0 && theme.focused_edge_id == edge.id;
        const auto point = label_points.find(edge.id);
        draw_er_relationship(context, *rel, edge.id, route->second, theme, draw.viewport, draw.depth, hovered,
                             selected, labels,
                             point == label_points.end() ? std::nullopt : std::optional<glm::vec2>(point->second));
    }

    ViewRenderState local;
    // The draw order state comes from the caller if given, else from the label cache, else from a
    // local that starts empty on each call.
    ViewRenderState& order_state = draw.order ? *draw.order : labels ? labels->view_state : local;
    std::vector<std::int32_t> keys;
    std::vector<const layout::NodeBox*> boxes;
    keys.reserve(diagram.entities.size());
    boxes.reserve(diagram.entities.size());
    // Keys and boxes get one entry per entity, even for one without a layout box, so that an index
    // from the draw order fits the entities, keys and boxes alike.
    for (const erdiag::ErEntity& entity : diagram.entities) {
        const layout::NodeBox* box = nullptr;
        if (const auto id = node_ids.find(entity.name); id != node_ids.end()) {
            if (const auto b = layout.nodes.find(id->second); b != layout.nodes.end()) box = &b->second;
        }
        keys.push_back(box ? box->z_order : 0);
        boxes.push_back(box);
    }
    const std::vector<std::uint32_t>& order = node_draw_order(order_state, keys);
    const float s = draw.viewport.zoom;
    const HighlightRing ring{theme.hover_color, theme.hover_width};
    static const std::array<float, 4> kNoWidths{};
    for (std::size_t k = 0; k < order.size(); ++k) {
        const std::size_t i = order[k];
        // Entities without a layout box are dropped here and not earlier, to keep those indexes
        // aligned.
        if (i >= diagram.entities.size() || !boxes[i]) continue;
        const layout::NodeBox& b = *boxes[i];
        const ui2::Rect screen{b.x * s + draw.viewport.offset.x, b.y * s + draw.viewport.offset.y, b.width * s,
                               b.height * s};
        if (!is_visible_in_viewport(screen, draw.visible)) continue;
        const erdiag::ErEntity& entity = diagram.entities[i];
        // Each place in the order owns 32 depth steps, and the offsets used for a box and its
        // rings reach 16, so neighbouring boxes don't mix. The third box starts 64 above the
        // first. Boxes outside the view still use up their place, so scrolling doesn't change the
        // depth of the others.
        const int depth = draw.depth + 32 * static_cast<int>(k);
        const auto w = widths.find(entity.name);
        // An entity without measured widths gets zeros, which leaves out its key and comment
        // columns.
        draw_er_entity(context, entity, b, w == widths.end() ? kNoWidths : w->second,
                       theme, draw.viewport, depth, diagram.class_defs);
        draw_node_rings_rounded(context, entity.name, screen, ring, theme.interaction, theme.corner_radius * s, {},
                                {depth + 3, depth + 5, depth + 5, depth + 16}, draw.viewport);
    }
}

}  // namespace diagram::render
