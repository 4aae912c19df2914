/*
 * Draws the participants of a sequence diagram and what hangs from them: group boxes, lifelines,
 * activation bars, and head and foot boxes with icon, badge and text. Groups and activations come
 * from the layout alone, while lifelines and participants are looked up in the layout by
 * participant id. A participant's box becomes a shape in view units once, and body, labels and
 * rings are all placed from that shape. The colour and head rect helpers outside the unnamed
 * namespace turn layout values into the optionals and rects that drawing works with.
 */
#include <algorithm>
#include <array>
#include <string_view>

#include "diagram/render/node_shape_paint.hpp"
#include "diagram/render/notes.hpp"
#include "diagram/render/sequence_render.hpp"
#include "diagram/render/style_values.hpp"
#include "ui2/render_context/render_context.hpp"
#include "view_map.hpp"

namespace diagram::render {

using layout::seqdiag::ParticipantBox;

namespace {

using sequence::ParticipantKind;

// Label colour for kinds drawn with an icon. Their body is transparent, so the text colour meant
// for a filled box does not apply.
constexpr glm::vec4 kIconLabelText{0.15f, 0.15f, 0.2f, 1.0f};

// The colour is a pointer to a style member, not a value, so the table can be constant while the
// actual colour is read from whichever style is in use.
struct KindIcon {
    std::string_view name;
    glm::vec4 SequenceRenderStyle::*color;
};

// By participant kind, from actor (1) to queue (7).
constexpr std::array<KindIcon, 7> kKindIcons{{
    {"user", &SequenceRenderStyle::actor_icon},
    {"layout-template", &SequenceRenderStyle::boundary_icon},
    {"sliders-horizontal", &SequenceRenderStyle::control_icon},
    {"circle", &SequenceRenderStyle::entity_icon},
    {"database", &SequenceRenderStyle::database_icon},
    {"copy", &SequenceRenderStyle::collections_icon},
    {"list", &SequenceRenderStyle::queue_icon},
}};

// A range test, so it relies on the enum keeping the icon kinds next to each other, in the order
// of the table above.
bool has_icon(ParticipantKind kind) noexcept {
    return kind >= ParticipantKind::actor && kind <= ParticipantKind::queue;
}

// Call only when has_icon holds, since the index is not checked: actor (1) reads entry 0 and queue
// (7) reads entry 6.
const KindIcon& kind_icon(ParticipantKind kind) noexcept {
    return kKindIcons[static_cast<std::size_t>(kind) - static_cast<std::size_t>(ParticipantKind::actor)];
}

ui2::CornerRadii radii(float r) noexcept { return {r, r, r, r}; }

TextPlacement centred_on_screen(const ui2::Rect& rect) {
    TextPlacement p;
    p.rect = rect;
    p.screen_space = true;
    p.block_align = ui2::TextAlign::Centre;
    p.vertical_align = ui2::TextAlign::Centre;
    return p;
}

// A plain participant gets a rounded box. An icon kind has no outline but keeps its box, because
// icon, label and rings are still placed by it.
NodeShapeGeometry participant_shape(ParticipantKind kind, const ui2::Rect& box, const SequenceRenderStyle& style) {
    NodeShapeGeometry shape;
    shape.box = box;
    if (kind == ParticipantKind::participant) {
        shape.outline = ShapeOutline::RoundedRectangle;
        shape.corner_radius = style.participant_radius;
    } else if (has_icon(kind)) {
        shape.outline = ShapeOutline::None;
    } else {
        shape.outline = ShapeOutline::Rectangle;
        shape.box = {};
    }
    return shape;
}

// Where a destroyed participant's lifeline stops: at the destroying message.
float destroy_y(const sequence::ParticipantInfo& participant, const layout::seqdiag::SequenceLayout& layout, float top) {
    // The message number counts from 1, so 0 or less means none. Returning top gives the lifeline
    // no length.
    if (participant.destroyed_at <= 0 || layout.message_layouts.empty()) return top;
    // Converted to an index and held to the last message: number 9 with four messages reads index
    // 3.
    const std::size_t index = std::min<std::size_t>(static_cast<std::size_t>(participant.destroyed_at) - 1,
                                                    layout.message_layouts.size() - 1);
    return layout.message_layouts[index].y;
}

ui2::Rect foot_rect(const layout::seqdiag::FootBox& foot) noexcept { return {foot.x, foot.y, foot.width, foot.height}; }

}  // namespace

ui2::Rect participant_head_rect(const ParticipantBox& box) noexcept { return {box.x, box.y, box.width, box.height}; }

// Turns the valid flag into an optional, so callers can supply their style's colour with value_or
// or pass the absence on.
std::optional<glm::vec4> color_value(const layout::seqdiag::OptionalColor& color) noexcept {
    if (!color.valid) return std::nullopt;
    return glm::vec4{color.r, color.g, color.b, color.a};
}

layout::SequenceLabelColors participant_label_colors(const ParticipantBox& box) noexcept {
    layout::SequenceLabelColors colors;
    colors.fill = color_value(box.color);
    // An all-zero spot colour counts as not set and leaves the default of letter_badge in place.
    if (box.spot_color != glm::vec4(0.0f)) colors.letter_badge = box.spot_color;
    colors.letter_badge_offset = box.spot_inset;
    return colors;
}

// Draws the box behind each group of participants, with fill before outline on one layer, and then
// its title if it has one.
void draw_sequence_groups(ui2::IUIRenderContext& context, const layout::seqdiag::SequenceLayout& layout,
                          const SequenceRenderStyle& style, const RenderViewport& transform, int base_layer,
                          const VisibleArea& visible) {
    const float s = transform.zoom;
    const int layer = sequence_layer(base_layer, SequenceLayer::Group);
    const TextCarrier carrier = make_text_carrier(context, style.label_settings());
    for (const layout::seqdiag::BoxLayout& group : layout.box_layouts) {
        const ui2::Rect box = to_view(group.rect, transform);
        if (!is_visible_in_viewport(box, visible)) continue;
        // Kept as an optional because it is used twice: with a fallback for the fill, and without
        // one for choosing the title colour.
        const std::optional<glm::vec4> fill = color_value(group.fill);
        context.fill_rounded_rect(box, fill.value_or(style.group_fill), layer, radii(style.frame_radius * s));
        context.stroke_rounded_rect(box, style.group_border, layer, radii(style.frame_radius * s),
                                    style.line_width * s);
        if (group.title.empty()) continue;
        TextPlacement placement;
        // This rect stays in diagram units, so screen_space is not set, unlike in
        // centred_on_screen.
        placement.rect = group.title_rect;
        placement.block_align = ui2::TextAlign::Centre;
        // Alignment of the lines within the title, apart from that of the block: in PlantUML the
        // lines of a title start at the left while the block as a whole stays centred.
        placement.line_align = style.plantuml() ? ui2::TextAlign::Start : ui2::TextAlign::Centre;
        // Marks line_align as chosen, since the enum value alone does not show whether it was set.
        placement.has_line_align = true;
        placement.vertical_align = ui2::TextAlign::Centre;
        draw_label_text(context, carrier, style.small_font_size, group.title, placement,
                        resolve_text_color(std::nullopt, fill, style.group_text),
                        sequence_layer(base_layer, SequenceLayer::GroupLabel), transform);
    }
}

// Draws each lifeline from the bottom of the head box to the end of the content, or to an earlier
// end for a destroyed participant.
void draw_sequence_lifelines(ui2::IUIRenderContext& context, const sequence::SequenceModel& model,
                             const layout::seqdiag::SequenceLayout& layout, const SequenceRenderStyle& style,
                             const RenderViewport& transform, int base_layer, const VisibleArea& visible) {
    const float s = transform.zoom;
    for (const sequence::ParticipantInfo& participant : model.participants) {
        const ParticipantBox* entry = layout.participant(participant.id);
        // A participant the layout does not know is skipped.
        if (entry == nullptr) continue;
        const float x = entry->centre_x;
        const float top = entry->y + entry->height;
        float end = layout.content_bottom;
        bool cross = false;
        if (participant.is_destroyed()) {
            end = destroy_y(participant, layout, top);
            // In PlantUML the line stops at the destroying message and gets a cross. Otherwise it
            // runs on to the top of the foot box, and stops at the message only if there is no
            // foot box.
            if (style.plantuml()) {
                cross = true;
            } else if (entry->foot_box.present) {
                end = entry->foot_box.y;
            }
        }
        const glm::vec2 from = to_view(glm::vec2{x, top}, transform);
        const glm::vec2 to = to_view(glm::vec2{x, end}, transform);
        // A vertical line has no width of its own, so the test band adds one line width on either
        // side. The minimum and the absolute value keep the band valid when the end lies above the
        // start.
        const ui2::Rect band{from.x - style.line_width, std::min(from.y, to.y), 2 * style.line_width,
                             std::abs(to.y - from.y)};
        if (!is_visible_in_viewport(band, visible)) continue;
        context.draw_dashed_line(from, to, style.lifeline, sequence_layer(base_layer, SequenceLayer::Lifeline),
                                 style.dash_length * s, style.line_width * s);
        if (!cross) continue;
        // Half the cross's extent: a size of 6 at zoom 2 reaches 12 to each side of the line's
        // end, so the cross is 24 wide and high.
        const float d = style.destroy_cross_size * s;
        const int layer = sequence_layer(base_layer, SequenceLayer::MessageMarker);
        const float width = style.destroy_cross_width * s;
        context.draw_line({to.x - d, to.y - d}, {to.x + d, to.y + d}, style.destroy_cross_color, layer, width);
        context.draw_line({to.x + d, to.y - d}, {to.x - d, to.y + d}, style.destroy_cross_color, layer, width);
    }
}

// Draws activation bars, adding each bar's nesting level, held to 0 to 7, to the layer. A bar at
// level 9 therefore shares the layer of level 7, and any other layer numbered within seven above
// Activation would mix with the bars.
void draw_sequence_activations(ui2::IUIRenderContext& context, const layout::seqdiag::SequenceLayout& layout,
                               const SequenceRenderStyle& style, const RenderViewport& transform, int base_layer,
                               const VisibleArea& visible) {
    const float s = transform.zoom;
    for (const layout::seqdiag::ActivationLayout& activation : layout.activation_layouts) {
        const ui2::Rect box =
            to_view(ui2::Rect{activation.x, activation.y, activation.width, activation.height}, transform);
        if (!is_visible_in_viewport(box, visible)) continue;
        // Deeper bars lie above shallower ones.
        const int layer = sequence_layer(base_layer, SequenceLayer::Activation) + std::clamp(activation.level, 0, 7);
        context.fill_rounded_rect(box, color_value(activation.color).value_or(style.activation_fill), layer,
                                  radii(2 * s));
        context.stroke_rounded_rect(box, style.badge_stroke, layer, radii(2 * s), style.line_width * s);
    }
}

// Draws the head box and, if present, the foot box of each participant with the same code. Each
// box is tested for visibility on its own, so a foot stays in view after its head has scrolled
// away.
void draw_sequence_participants(ui2::IUIRenderContext& context, const sequence::SequenceModel& model,
                                const layout::seqdiag::SequenceLayout& layout, const SequenceRenderStyle& style,
                                const RenderViewport& transform, int base_layer, const VisibleArea& visible) {
    std::string scratch;
    for (const sequence::ParticipantInfo& participant : model.participants) {
        const ParticipantBox* entry = layout.participant(participant.id);
        if (entry == nullptr) continue;
        // Scaled here because it is later taken off a box that is already in view units.
        const float label_inset = entry->icon_size * transform.zoom;
        const layout::SequenceLabelColors colors = participant_label_colors(*entry);
        const auto draw_box = [&](const ui2::Rect& box) {
            // The test uses the layout's box, before participant_shape gets to change it.
            if (!is_visible_in_viewport(to_view(box, transform), visible)) return;
            const NodeShapeGeometry shape = shape_to_view(participant_shape(participant.kind, box, style), transform);
            draw_participant(context, participant, colors, shape, style, transform, label_inset, base_layer, scratch);
        };
        draw_box(participant_head_rect(*entry));
        if (entry->foot_box.present) draw_box(foot_rect(entry->foot_box));
    }
}

// Paints the body, then icon and text, then the rings for highlight, selection and search. The
// shape passed in must already be in view units.
void draw_participant(ui2::IUIRenderContext& context, const sequence::ParticipantInfo& participant,
                      const layout::SequenceLabelColors& colors, const NodeShapeGeometry& view_shape,
                      const SequenceRenderStyle& style, const RenderViewport& transform, float label_inset,
                      int base_layer, std::string& scratch) {
    ShapeStyle body;
    // Only the plain kind has a filled body; for the others the colour is fully transparent and
    // the icon stands in for it.
    body.fill_color =
        participant.kind == ParticipantKind::participant ? colors.fill.value_or(style.participant_fill) : glm::vec4(0.0f);
    body.stroke_color = glm::vec4(0.0f);
    body.stroke_width = 0.0f;
    const int layer = sequence_layer(base_layer, SequenceLayer::Participant);
    paint_node_shape(context, view_shape, false, body, {layer, layer});
    draw_participant_icon_and_labels(context, participant, colors, view_shape, style, transform, label_inset,
                                     base_layer, scratch);
    const RingLayers rings{sequence_layer(base_layer, SequenceLayer::RingHighlight),
                           sequence_layer(base_layer, SequenceLayer::RingSelection),
                           sequence_layer(base_layer, SequenceLayer::RingSelection),
                           sequence_layer(base_layer, SequenceLayer::RingSearch)};
    // Looked up by participant id, so head and foot box show the same rings.
    draw_node_rings(context, participant.id, view_shape, style.second_highlight, style.interaction,
                    style.search_highlight, rings, transform);
}

// Divides the box from top to bottom into icon strip, stereotype and name, and moves the text
// right when there is a letter badge. Positions are in view units, so fixed distances are
// multiplied by the zoom.
void draw_participant_icon_and_labels(ui2::IUIRenderContext& context, const sequence::ParticipantInfo& participant,
                                      const layout::SequenceLabelColors& colors, const NodeShapeGeometry& view_shape,
                                      const SequenceRenderStyle& style, const RenderViewport& transform,
                                      float label_inset, int base_layer, std::string& scratch) {
    const float s = transform.zoom;
    const ui2::Rect& r = view_shape.box;
    float x = r.x;
    // Text goes below the icon strip: a box 60 high with an inset of 24 leaves 36 for stereotype
    // and name.
    const float y = r.y + label_inset;
    float w = r.width;
    const float h = r.height - label_inset;
    glm::vec4 text_color = resolve_text_color(std::nullopt, colors.fill, style.on_fill_text);
    if (has_icon(participant.kind)) {
        const KindIcon& icon = kind_icon(participant.kind);
        // The participant's own icon name goes on as written: its file is confined where it is read.
        const std::string_view name = participant.icon.empty() ? icon.name : std::string_view(participant.icon);
        // The full box is passed together with the inset, not the reduced text area computed
        // above.
        draw_icon_in_rect(context, r, name, style.*icon.color,
                          sequence_layer(base_layer, SequenceLayer::Participant), label_inset);
        text_color = kIconLabelText;
    }
    // The result may refer to scratch, so scratch is left untouched until the stereotype has been
    // drawn.
    const std::string& stereotype = participant.stereotype_text(scratch);
    // At most half the text area, so the name keeps the rest. Font size 10 at zoom 1 asks for 16,
    // but a text area 24 high grants 12.
    const float stereotype_height =
        stereotype.empty() ? 0.0f : std::min(h / 2, static_cast<float>(style.small_font_size) * s * 1.6f);
    const TextCarrier carrier = make_text_carrier(context, style.label_settings());
    if (participant.spot) {
        const float o = colors.letter_badge_offset * s;
        // The badge is centred 11 scaled units past the offset, half of the 22 that the text start
        // below leaves for it.
        draw_letter_badge(context, carrier, participant.spot->letter, {r.x + o + 11 * s, y + h / 2}, colors.letter_badge,
                          style.badge_stroke, transform, sequence_layer(base_layer, SequenceLayer::RingHighlight),
                          sequence_layer(base_layer, SequenceLayer::ParticipantText));
        // With r.x 0, box width 120, offset 8 and zoom 1, the text starts at 30 and is 88 wide, so
        // it ends at 118.
        x = r.x + o + 22 * s;
        w = r.width - 2 * o - 22 * s + 6 * s;
    }
    const int text_layer = sequence_layer(base_layer, SequenceLayer::ParticipantText);
    if (stereotype_height > 0.0f) {
        draw_label_text(context, carrier, style.small_font_size, stereotype,
                        centred_on_screen({x, y, w, stereotype_height}), text_color, text_layer, transform);
    }
    // The name takes what the stereotype leaves, which is the whole text area when there is none.
    draw_label_text(context, carrier, style.label_font_size, participant.display_name(),
                    centred_on_screen({x, y + stereotype_height, w, h - stereotype_height}), text_color, text_layer,
                    transform);
}

}  // namespace diagram::render
