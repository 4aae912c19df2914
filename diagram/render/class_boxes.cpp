/*
 * Draws the nodes of a class diagram. draw_class_boxes walks the classes in draw order, skips
 * those without a layout box or outside the visible area, resolves a style, and paints either a
 * box with header and member rows or a shape with its texts below the middle. Geometry is kept in
 * diagram units and converted late, so each call must match what its receiver expects. Text
 * buffers come from the config's scratch object when there is one, and every label is drawn before
 * its buffer is filled again.
 */
#include <algorithm>

#include "diagram/classdiag/class_drawing_queries.hpp"
#include "diagram/layout/text_metrics.hpp"
#include "diagram/node_geometry.hpp"
#include "diagram/render/class_render.hpp"
#include "diagram/render/edge_draw.hpp"
#include "diagram/render/label_text.hpp"
#include "diagram/render/node_box.hpp"
#include "diagram/render/node_shape_paint.hpp"
#include "diagram/render/notes.hpp"
#include "diagram/render/shape_text_insets.hpp"
#include "diagram/render/style_values.hpp"
#include "ui2/render_context/render_context.hpp"

namespace diagram::render {
namespace {

using classdiag::ClassInfo;

// Carries the set flag over into an optional, so resolve_text_color can tell an unset fill from a
// fill that was given.
std::optional<glm::vec4> color_of(const classdiag::StyleColor& c) {
    return c.set ? std::optional<glm::vec4>(c.rgba) : std::nullopt;
}

// The member format: 3 for the grouped rich formats, 1 for creole, else plain.
LabelTextFormat carrier_format(LabelTextFormat label_format) { return classdiag::member_label_format(label_format); }

// Only the position takes the offset; the size is just scaled. With zoom 2 and offset 5, an x of
// 10 becomes 25 and a width of 10 becomes 20.
ui2::Rect to_view(const ui2::Rect& r, const RenderViewport& t) {
    return {r.x * t.zoom + t.offset.x, r.y * t.zoom + t.offset.y, r.width * t.zoom, r.height * t.zoom};
}

// Callers pass the rectangle in diagram units, because screen_space keeps its default here.
// draw_member_row sets that flag, since it converts its rectangle itself.
TextPlacement centred(const ui2::Rect& rect) {
    TextPlacement at;
    at.rect = rect;
    at.block_align = ui2::TextAlign::Centre;
    at.vertical_align = ui2::TextAlign::Centre;
    at.layout_option = 1;
    return at;
}

// The row offset counts from body_top, the lower edge of the header. The text parameter is a
// reusable buffer whose former content is discarded.
void draw_member_row(ui2::IUIRenderContext& context, const structure::ClassMember& member,
                     const classdiag::MemberRow& row, const ui2::Rect& box, const ClassRenderConfig& config,
                     std::int32_t font_size, float body_top, const glm::vec4& color, const RenderViewport& t,
                     int layer, std::string& text) {
    const classdiag::MemberRowMetrics& m = config.member_metrics;
    const float side = config.member_side_padding;
    // The indent moves the left edge and is also taken off the width, so the right edge stays put.
    // With a box 100 wide, side padding 6 and font size 12, an indented row starts at 18 and is 76
    // wide, ending at 94 like the others.
    const float indent = row.indent ? static_cast<float>(font_size) : 0.0f;
    const float s = t.zoom;
    TextPlacement at;
    // The extra spacing of one line, line_height minus member_text_height, is taken off the row
    // height so that the text is centred on its glyph area. Both sizes stop at zero when the box
    // is too small.
    at.rect = {(box.x + side + indent) * s + t.offset.x, (body_top + row.y) * s + t.offset.y,
               std::max(box.width - 2.0f * side - indent, 0.0f) * s,
               std::max(row.height - (m.line_height - config.member_text_height), 0.0f) * s};
    at.screen_space = true;
    at.vertical_align = ui2::TextAlign::Centre;
    const LabelTextFormat format = carrier_format(config.label_format);
    text.clear();
    classdiag::append_member_label(member, format, text);
    const TextCarrier carrier = make_text_carrier_with_format(context, config.label_settings(), format);
    draw_label_text(context, carrier, font_size, text, at, color, layer + 10, t);
}

// Without a title this is one unbroken line through the middle of the row. With a title, the line
// is drawn as two pieces that leave a gap exactly as wide as the measured text.
void draw_member_separator_row(ui2::IUIRenderContext& context, const structure::ClassMemberDivider& member,
                               const ui2::Rect& row, const ClassRenderConfig& config, std::int32_t font_size,
                               const RenderViewport& t, const glm::vec4& color, int layer) {
    const classdiag::DividerInfo sep = classdiag::read_divider(member);
    const float y = row.y + row.height * 0.5f;
    const float x0 = row.x;
    const float x1 = row.x + row.width;
    if (sep.title.empty()) {
        draw_member_separator_line(context, sep.kind, config, t, layer + 9, x0, x1, y);
        return;
    }
    const LabelTextFormat format = carrier_format(config.label_format);
    const layout::ITextMetrics& metrics = layout::thread_metrics(ui2::text::FontRole::ui, font_size);
    // The layout cache is optional, and a null pointer is passed on when the config has none.
    RichTextCache* cache = config.label_layout_cache ? &config.label_layout_cache->labels : nullptr;
    const float w = layout::measure_markup_text_in_style(metrics, 0, cache, format, sep.title, 0.0f).width;
    // The gap is capped at the row width. In a row from 0 to 100 a title 40 wide leaves lines from
    // 0 to 30 and from 70 to 100. A title wider than the row leaves two pieces of no length, which
    // draw_member_separator_line drops.
    const float m = std::min(w, row.width);
    const float c = row.x + row.width * 0.5f;
    draw_member_separator_line(context, sep.kind, config, t, layer + 9, x0, c - m * 0.5f, y);
    draw_member_separator_line(context, sep.kind, config, t, layer + 9, c + m * 0.5f, x1, y);
    const TextCarrier carrier = make_text_carrier_with_format(context, config.label_settings(), format);
    draw_label_text(context, carrier, font_size, sep.title, centred({c - m * 0.5f, row.y, m, row.height}), color,
                    layer + 10, t);
}

// The header band has to be drawn first, because its returned lower edge limits the title and is
// where the member rows begin. The n parameter is the lowest layer of this node, and the parts are
// stacked by fixed offsets from it.
void draw_class_box(ui2::IUIRenderContext& context, const ClassInfo& info, const NodeShapeGeometry& shape,
                    const ClassRenderConfig& config, const ClassBoxStyle& style, const RenderViewport& t, int n,
                    RenderScratch& scratch) {
    const classdiag::MemberRowMetrics& m = config.member_metrics;
    const ui2::Rect& box = shape.box;
    // Zero or a negative number in the style means that no own value was given, so the config
    // value applies.
    const std::int32_t font_size = style.font_size > 0 ? style.font_size : config.font_size;
    const float stroke_width = style.stroke_width > 0.0f ? style.stroke_width : config.stroke_width;
    const std::string_view stereotype = classdiag::class_stereotype_text(info);
    // The band grows by the stereotype line only when there is a stereotype to show.
    const float band = m.header_height + (stereotype.empty() ? 0.0f : m.stereotype_height);

    HeaderBandStyle header;
    header.body_fill = style.body_fill;
    header.band_fill = style.header_fill;
    header.stroke_color = style.stroke;
    header.title_color = style.header_text_color;
    header.stroke_width = stroke_width;
    header.band_height = band;
    header.title_font_size = font_size;
    header.dash_kind = style.header_style;
    const TextCarrier plain = make_text_carrier_with_format(context, config.label_settings(), LabelTextFormat::Plain);
    const float bottom = draw_header_band(context, shape, {}, plain, false, header,
                                          {n + 6, n + 7, n + 11, n + 10, n + 11}, t);

    // Stereotype and title share this horizontal span. A badge takes 28 units from its left, so
    // the texts are centred in what is left, not in the whole box.
    float text_x = box.x;
    float text_w = box.width;
    if (classdiag::shows_badge(info, config.plantuml_style())) {
        // The badge centre lies 17 units from the left edge, halfway down the header band. It is
        // converted to view coordinates in the call below, unlike the text rectangles, which stay
        // in diagram units.
        const glm::vec2 centre{box.x + 6.0f + 11.0f, box.y + band * 0.5f};
        draw_letter_badge(context, plain, classdiag::badge_letter(info), centre * t.zoom + t.offset,
                          style.badge_color, style.stroke, t, n + 9, n + 10);
        text_x += 28.0f;
        text_w = std::max(text_w - 28.0f, 0.0f);
    }

    float title_top = box.y;
    if (!stereotype.empty()) {
        // Grouped rich formats get the opening brackets as entities, so that they are not taken
        // for the start of a tag.
        const bool grouped = is_grouped_rich_format(config.label_format);
        // This buffer may be the same one that draw_class_members later uses for its labels, so
        // the stereotype must be drawn before that call.
        std::string& line = scratch.text;
        line.assign(grouped ? "&lt;&lt;" : "<<");
        line += stereotype;
        line += ">>";
        const LabelTextFormat format = grouped                   ? config.label_format
                                       : config.plantuml_style() ? LabelTextFormat::Creole
                                                                 : LabelTextFormat::Plain;
        const TextCarrier carrier = make_text_carrier_with_format(context, config.label_settings(), format);
        draw_label_text(context, carrier, config.stereotype_font_size, line,
                        centred({text_x, box.y + config.stereotype_top_offset, text_w, 10.0f}),
                        style.header_text_color, n + 10, t);
        // The title moves below the 10 unit stereotype line. Without a stereotype it is centred
        // over the full header height.
        title_top = box.y + config.stereotype_top_offset + 10.0f;
    }

    // The call fills scratch.title and returns the format that text is written in, which can
    // differ from the configured one, so the carrier must be made from the result.
    const LabelTextFormat title_format = classdiag::class_title_label(scratch.title, info, config.label_format);
    const TextCarrier title_carrier = make_text_carrier_with_format(context, config.label_settings(), title_format);
    draw_label_text(context, title_carrier, font_size, scratch.title,
                    centred({text_x, title_top, text_w, std::max(bottom - title_top, 0.0f)}), style.header_text_color,
                    n + 10, t);

    // Members have their own size and fall back to the secondary font size, not to the title's.
    const std::int32_t member_size = style.member_font_size > 0 ? style.member_font_size : config.secondary_font_size;
    draw_class_members(context, info.members, box, config, member_size, t, bottom,
                       style.text_color, n);
}

// Paints the outline first and then, if this shape kind shows texts, puts the stereotype and label
// in a band under the middle of the layout rectangle. The rect parameter is that full rectangle,
// while shape may be much smaller.
void draw_class_shape_node(ui2::IUIRenderContext& context, const ClassInfo& info, const DiagramNode& node,
                           const NodeShapeGeometry& shape, const ui2::Rect& rect, const ClassRenderConfig& config,
                           const ClassBoxStyle& style, const RenderViewport& t, int n) {
    ShapeStyle paint;
    paint.fill_color = style.header_fill;
    paint.stroke_color = style.stroke;
    // The shape is handed over in view coordinates, so the stroke width has to be scaled here as
    // well.
    paint.stroke_width = (style.stroke_width > 0.0f ? style.stroke_width : config.stroke_width) * t.zoom;
    paint_node_shape(context, shape_to_view(shape, t), false, paint, {n + 6, n + 11});
    if (!classdiag::shape_shows_texts(classdiag::class_shape_kind(info))) return;

    // The band starts 12 units under the middle, which is 4 units below the circle of radius 8
    // that draw_class_boxes uses. A rectangle 60 high leaves a band from 42 to 60; below a height
    // of 24 the band has no height left.
    const float band_y = rect.y + rect.height * 0.5f + 12.0f;
    const ui2::Rect band{rect.x, band_y, rect.width, std::max(rect.y + rect.height - band_y, 0.0f)};
    const TextCarrier carrier = make_text_carrier(context, config.label_settings());
    if (!info.stereotype.empty()) {
        std::string line = "\xC2\xAB";
        line += info.stereotype;
        line += "\xC2\xBB";
        draw_label_text(context, carrier, config.stereotype_font_size, line, centred({band.x, band.y, band.width, 18.0f}),
                        style.text_color, n + 10, t);
    }
    // The label is fitted into a plain rectangle over the band and not into the drawn outline,
    // which could be too small to hold text.
    NodeShapeGeometry plain;
    plain.outline = ShapeOutline::Rectangle;
    plain.box = band;
    const DecorationReserve reserve = node.decoration_reserve();
    const ui2::Rect text = common::shape_text_rect(plain, {10.0f, 8.0f}, {reserve.stereotype, 0.0f});
    const std::int32_t font_size = style.font_size > 0 ? style.font_size : config.font_size;
    // A node without a label shows the class id instead.
    draw_label_text(context, carrier, font_size, node.label.empty() ? std::string_view(info.id) : node.label,
                    centred(text), style.text_color, n + 10, t);
}

}  // namespace

// Starts from the config colours and lets the record override them one by one. A null record
// leaves the config colours in place, so callers may pass null for classes that have no style
// entry.
ClassBoxStyle resolve_class_box_style(const classdiag::ClassBoxStyle* record, const ClassRenderConfig& config) noexcept {
    ClassBoxStyle out;
    out.body_fill = config.class_fill;
    out.header_fill = config.class_header_fill;
    out.stroke = config.class_stroke;
    out.header_text_color = config.class_header_text;
    out.text_color = config.class_text;
    if (!record) return out;
    const std::optional<glm::vec4> fill = color_of(record->fill);
    const std::optional<glm::vec4> text = color_of(record->text_color);
    // One fill colour covers body and header alike, which removes the contrast between the two
    // config fills.
    if (fill) out.body_fill = out.header_fill = *fill;
    if (record->stroke.set) out.stroke = record->stroke.rgba;
    // Both text colours are resolved from the same text and fill, and differ only in the config
    // colour they are given as a default.
    out.header_text_color = resolve_text_color(text, fill, config.class_header_text);
    out.text_color = resolve_text_color(text, fill, config.class_text);
    out.font_size = record->font_size;
    out.member_font_size = record->label_font_size;
    // Zero stands for an unset width; draw_class_box and draw_class_shape_node replace it with the
    // config width.
    out.stroke_width = record->stroke_width_set ? record->stroke_width : 0.0f;
    out.header_style = record->line_style;
    out.badge_color = record->spot_color;
    return out;
}

// The coordinates are in diagram units, as the viewport is passed on with the points, whereas dash
// length and stroke width are multiplied by the zoom here.
void draw_member_separator_line(ui2::IUIRenderContext& context, classdiag::DividerKind kind,
                                const ClassRenderConfig& config, const RenderViewport& t, int layer, float x0, float x1,
                                float y) {
    using K = classdiag::DividerKind;
    // Drops spans without length, which titled dividers can produce, and raw kind values beyond
    // the four handled below.
    if (x0 >= x1 || static_cast<std::uint8_t>(kind) > 3) return;
    const float s = t.zoom;
    const float w = config.stroke_width * s;
    const auto line = [&](float at, float width, bool dashed) {
        const glm::vec2 points[2] = {{x0, at}, {x1, at}};
        stroke_dashed_polyline(context, points, 2, dashed, config.member_separator_color, t, 2.0f * s, width, layer);
    };
    switch (kind) {
        case K::Dash: line(y, w, false); break;
        case K::Underscore: line(y, w * 0.5f, false); break;
        case K::Equals:
            // The two strokes lie one unit either side of y, so the pair stays centred in the row:
            // for y 50 they are at 49 and 51.
            line(y - 1.0f, w, false);
            line(y + 1.0f, w, false);
            break;
        case K::Dot: line(y, w, true); break;
    }
}

// Lays out the rows, then draws rows and section lines together from top to bottom. Row positions
// and section tops are both offsets from body_top.
void draw_class_members(ui2::IUIRenderContext& context, const std::vector<structure::ClassMember>& members,
                        const ui2::Rect& box, const ClassRenderConfig& config, std::int32_t member_font_size,
                        const RenderViewport& t, float body_top, const glm::vec4& text_color, int n) {
    RenderScratch local;
    // The layout and the label buffer are separate members of the scratch object, so writing label
    // text does not disturb the rows being iterated.
    RenderScratch& scratch = config.scratch ? *config.scratch : local;
    classdiag::MemberRowLayout& layout = scratch.members;
    classdiag::lay_out_member_rows(members, config.member_metrics, layout);
    const float s = t.zoom;
    const auto draw_line = [&](float offset) {
        const float y = (body_top + offset) * s + t.offset.y;
        // This call receives no viewport, so the end points and the width are converted by hand.
        context.draw_line({box.x * s + t.offset.x, y}, {(box.x + box.width) * s + t.offset.x, y},
                          config.member_separator_color, n + 9, config.stroke_width * s);
    };
    // This index only moves forward, so each section line is drawn once. Lines that lie below the
    // last row, or belong to a class without rows, are left to the loop at the end.
    std::size_t next_line = 0;
    for (const classdiag::MemberRow& row : layout.rows) {
        // A line at the same offset as a row comes before it. With section tops 0 and 40 and rows
        // at 0, 20 and 40, the lines are drawn ahead of the first and third rows.
        while (next_line < layout.section_tops.size() && layout.section_tops[next_line] <= row.y) {
            draw_line(layout.section_tops[next_line++]);
        }
        // Keeps the access below within the member list.
        if (row.index >= members.size()) continue;
        const structure::ClassMember& member = members[row.index];
        if (const auto* divider = std::get_if<structure::ClassMemberDivider>(&member)) {
            draw_member_separator_row(context, *divider, {box.x, body_top + row.y, box.width, row.height}, config,
                                      member_font_size, t, text_color, n);
        } else {
            draw_member_row(context, member, row, box, config, member_font_size, body_top, text_color, t, n,
                            scratch.text);
        }
    }
    while (next_line < layout.section_tops.size()) draw_line(layout.section_tops[next_line++]);
}

// Works in two passes: the first collects one sort key per class, the second draws in the order
// derived from those keys.
void draw_class_boxes(const RenderArgs& args, const ClassRenderInputs& inputs, const ClassRenderConfig& config,
                      RenderCache* cache) {
    RenderScratch local;
    RenderScratch& scratch = config.scratch ? *config.scratch : local;
    const classdiag::ClassDiagramModel& model = inputs.model;
    const layout::LayoutResult& layout = args.layout;
    const RenderViewport& t = args.viewport;

    const auto node_id_of = [&](const ClassInfo& info) -> std::optional<std::uint32_t> {
        const auto it = inputs.node_by_name.find(info.id);
        if (it == inputs.node_by_name.end()) return std::nullopt;
        return it->second;
    };
    // The keys run parallel to model.classes. A class without a node or layout box still pushes 0,
    // because a missing key would shift all later indices.
    std::vector<std::int32_t>& keys = scratch.order_keys;
    keys.clear();
    for (const ClassInfo& info : model.classes) {
        std::int32_t key = 0;
        if (const auto id = node_id_of(info)) {
            if (const auto box = layout.nodes.find(*id); box != layout.nodes.end()) key = box->second.z_order;
        }
        keys.push_back(key);
    }
    // The state reference may point at this local object, so it has to live as long as state and
    // order are in use.
    ViewRenderState fallback;
    ViewRenderState& state = view_state_or_default(args.view_state, cache, fallback);
    const std::vector<std::uint32_t>& order = node_draw_order(state, keys);

    const HighlightRing highlight{config.second_highlight.color, config.second_highlight.width};
    for (std::size_t k = 0; k < order.size(); ++k) {
        const std::uint32_t index = order[k];
        // The order is a list of indices, so one beyond the class list is skipped before it is
        // used.
        if (index >= model.classes.size()) continue;
        const ClassInfo& info = model.classes[index];
        const auto id = node_id_of(info);
        if (!id) continue;
        const auto found = layout.nodes.find(*id);
        if (found == layout.nodes.end()) continue;
        const layout::NodeBox& b = found->second;
        const ui2::Rect rect = b;
        // The comparison takes place in view coordinates, hence the conversion of the layout box.
        if (!is_visible_in_viewport(to_view(rect, t), args.visible_area)) continue;

        // The style list may be shorter than the class list; the classes beyond its end are drawn
        // with config values.
        const classdiag::ClassBoxStyle* record =
            index < inputs.styles.class_styles.size() ? &inputs.styles.class_styles[index] : nullptr;
        const ClassBoxStyle style = resolve_class_box_style(record, config);
        // Each place in the order owns 32 layers. With base 0 the third node starts at 64, and the
        // highest offset passed on here, 23, gives 87, still under the next node's 96. Skipped
        // nodes keep their place, so layers do not shift when a neighbour leaves the view.
        const int n = args.base_layer + 32 * static_cast<int>(k);
        const DiagramNode* node = inputs.graph.find_node(*id);
        const ui2::Rect shape_box = rect;
        NodeShapeGeometry shape;
        // A special shape needs the graph node for its geometry; if the graph has none, the class
        // is drawn as an ordinary box.
        if (classdiag::class_shape_kind(info) != 0 && node) {
            if (node->is_interface_element() || classdiag::is_interface_or_circle_keyword(node->element_kind_text())) {
                // The circle has a fixed size, whatever the layout box measures. In a box of 100
                // by 60 at the origin it sits at 42, 22.
                shape.outline = ShapeOutline::Circle;
                shape.box = {rect.x + rect.width * 0.5f - 8.0f, rect.y + rect.height * 0.5f - 8.0f, 16.0f, 16.0f};
            } else {
                shape = node_shape_geometry(*node, shape_box, 0.0f);
            }
            draw_class_shape_node(args.context, info, *node, shape, rect, config, style, t, n);
        } else {
            shape.outline = ShapeOutline::RoundedRectangle;
            shape.box = shape_box;
            shape.corner_radius = config.corner_radius;
            shape.scale = 1.0f;
            draw_class_box(args.context, info, shape, config, style, t, n, scratch);
        }
        // The rings follow the shape as drawn, so a small circle is ringed closely and not around
        // its whole layout box.
        draw_node_rings(args.context, info.id, shape_to_view(shape, t), highlight, config.interaction,
                        config.search_highlight, {n + 8, n + 12, n + 12, n + 23}, t);
    }
}

}  // namespace diagram::render
