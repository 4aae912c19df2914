/*
 * Paints the parts of a sequence diagram that surround or interrupt its messages: fragments,
 * references, notes, dividers and delays. Each draw_sequence_* function walks a model list and the
 * layout list of the same items side by side by index, drops what lies outside the visible area
 * and turns layout rects into view rects with to_view. What covers what is settled by layers
 * counted from base_layer and, within one layer, by call order, so fills come before outlines and
 * tabs. Fragments are split over four helpers called in a row, two of which share one scratch
 * string for bracketed text.
 */
#include <algorithm>
#include <cstddef>

#include "diagram/render/node_shape_paint.hpp"
#include "diagram/render/notes.hpp"
#include "diagram/render/sequence_render.hpp"
#include "diagram/render/style_values.hpp"
#include "diagram/sequence/sequence_items.hpp"
#include "ui2/render_context/render_context.hpp"
#include "view_map.hpp"

namespace diagram::render {

using layout::seqdiag::FragmentLayout;

namespace {

// Gives all four corners the same radius. Callers multiply by the zoom first, because the boxes
// they round are already in view units.
ui2::CornerRadii radii(float r) noexcept { return {r, r, r, r}; }

// For a rect that has already been through to_view. The screen_space flag says so, and must stay
// paired with such rects; a raw layout rect belongs in in_diagram_units instead.
TextPlacement on_screen(const ui2::Rect& rect, ui2::TextAlign align) {
    TextPlacement p;
    p.rect = rect;
    p.screen_space = true;
    p.block_align = align;
    p.vertical_align = ui2::TextAlign::Centre;
    return p;
}

// For a rect straight from the layout: screen_space keeps its default, and the conversion is left
// to draw_label_text, which is given the transform as well.
TextPlacement in_diagram_units(const ui2::Rect& rect) {
    TextPlacement p;
    p.rect = rect;
    p.block_align = ui2::TextAlign::Centre;
    p.vertical_align = ui2::TextAlign::Centre;
    return p;
}

// The band of a divider or delay rule, from x 0 to its right end.
template <class Rule>
bool rule_visible(const Rule& rule, const RenderViewport& transform, const VisibleArea& visible) {
    // Only the height comes from the label; the width is that of the whole rule. With a label from
    // 200 to 300 on a rule 500 wide, a view that shows just 350 to 450 still gets its piece of the
    // line.
    const ui2::Rect band{0.0f, rule.label_rect.y, rule.width, rule.label_rect.height};
    return is_visible_in_viewport(to_view(band, transform), visible);
}

// The lines left and right of a label run at half its height, so a label at y 100 with height 20
// puts them at y 110.
template <class Rule>
float rule_middle(const Rule& rule) noexcept {
    return rule.label_rect.y + rule.label_rect.height / 2;
}

}  // namespace

// Builds the text in scratch and returns a reference to it, so the result holds only until the
// next call with the same string. The text must not point into scratch, which is cleared before it
// is read. The text "x > 0" becomes "[x > 0]", and an empty one becomes "[]", which is why callers
// test for empty text first.
const std::string& bracketed_condition_text(std::string& scratch, std::string_view text) {
    scratch.clear();
    // Room for the text and the two brackets, so the appends below need at most this one
    // allocation.
    scratch.reserve(text.size() + 2);
    scratch.push_back('[');
    scratch.append(text);
    scratch.push_back(']');
    return scratch;
}

// Works in two passes over the same list: shaded rect blocks, then the fragments that have a frame
// and text. Both passes fill on the FragmentFill layer, so it is the order of the passes that
// keeps the rect blocks beneath the other backgrounds.
void draw_sequence_fragments(ui2::IUIRenderContext& context, const sequence::SequenceModel& model,
                             const layout::seqdiag::SequenceLayout& layout, const SequenceRenderStyle& style,
                             const RenderViewport& transform, int base_layer, const VisibleArea& visible) {
    // The two lists are matched by index, so the shorter one sets the limit: five fragments with
    // three layouts draw three, and nothing is read past either end.
    const std::size_t count = std::min(model.fragments.size(), layout.fragment_layouts.size());
    const float s = transform.zoom;
    // Rect blocks first, last one first, so earlier blocks lie on top.
    for (std::size_t i = count; i-- > 0;) {
        // The index is unsigned and is tested before it is lowered: a count of 3 visits 2, 1, 0,
        // and a count of 0 never enters the body with a wrapped value.
        if (model.fragments[i].kind != sequence::FragmentKind::rect) continue;
        const ui2::Rect box = to_view(layout.fragment_layouts[i].rect, transform);
        if (!is_visible_in_viewport(box, visible)) continue;
        // The block's own colour wins, and the style's group fill stands in when the layout has
        // none. This fill is the whole drawing of a rect block, since the second pass skips the
        // kind.
        context.fill_rounded_rect(box, color_value(layout.fragment_layouts[i].background.color).value_or(style.group_fill),
                                  sequence_layer(base_layer, SequenceLayer::FragmentFill),
                                  radii(style.frame_radius * s));
    }
    // Made once for the whole pass: keywords, conditions and guards are all written in bold.
    const TextCarrier bold = make_bold_text_carrier(context, make_text_carrier(context, style.label_settings()));
    // One buffer serves the fragments in turn, so its capacity is reused. That works because each
    // bracketed text is drawn before the next one is built.
    std::string scratch;
    for (std::size_t i = 0; i < count; ++i) {
        const sequence::FragmentInfo& fragment = model.fragments[i];
        const FragmentLayout& entry = layout.fragment_layouts[i];
        if (fragment.kind == sequence::FragmentKind::rect) continue;
        // This one test on the outer rect decides for the tab, condition and separators too, so a
        // part laid out beyond entry.rect would disappear together with it.
        if (!is_visible_in_viewport(to_view(entry.rect, transform), visible)) continue;
        draw_fragment_background(context, entry, style, transform, base_layer);
        draw_fragment_frame(context, fragment, entry, bold, style, transform, base_layer);
        draw_fragment_condition(context, fragment, entry, bold, style, transform, base_layer, scratch);
        draw_fragment_separators(context, entry, bold, style, transform, base_layer, scratch);
    }
}

// Fills the whole fragment first and then paints coloured sections over it on the same layer, so
// the base fill has to come first. The part above the first separator has no section entry and
// keeps the base fill.
void draw_fragment_background(ui2::IUIRenderContext& context, const FragmentLayout& entry,
                              const SequenceRenderStyle& style, const RenderViewport& transform, int base_layer) {
    const int layer = sequence_layer(base_layer, SequenceLayer::FragmentFill);
    const glm::vec4 color = color_value(entry.background.color).value_or(style.fragment_fill);
    context.fill_rounded_rect(to_view(entry.rect, transform), color, layer, radii(style.frame_radius * transform.zoom));
    // The last section has no following separator to end it, so it runs to this edge.
    const float bottom = entry.rect.y + entry.rect.height;
    for (std::size_t i = 0; i < entry.separators.size(); ++i) {
        const layout::seqdiag::FragmentSeparator& section = entry.separators[i];
        // A section without a colour of its own lets the base fill show through.
        if (!section.color.color.valid) continue;
        // A section reaches from its own separator to the next. For a rect from y 100 to 300 with
        // separators at 160 and 220, the sections are 160 to 220 and 220 to 300.
        const float end = i + 1 < entry.separators.size() ? entry.separators[i + 1].y : bottom;
        // Written as a negation so that an end that is NaN is skipped along with empty and
        // upside-down sections.
        if (!(end > section.y)) continue;
        // Square corners let neighbouring sections meet along a straight edge.
        context.fill_rounded_rect(
            to_view(ui2::Rect{entry.rect.x, section.y, entry.rect.width, end - section.y}, transform),
            color_value(section.color.color).value_or(style.group_fill), layer, ui2::CornerRadii{});
    }
}

// Strokes the outline for every kind it is given, then adds the keyword tab unless the fragment is
// a partition.
void draw_fragment_frame(ui2::IUIRenderContext& context, const sequence::FragmentInfo& fragment,
                         const FragmentLayout& entry, const TextCarrier& bold, const SequenceRenderStyle& style,
                         const RenderViewport& transform, int base_layer) {
    const float s = transform.zoom;
    const int layer = sequence_layer(base_layer, SequenceLayer::Frame);
    context.stroke_rounded_rect(to_view(entry.rect, transform), style.frame_stroke, layer, radii(style.frame_radius * s),
                                style.line_width * s);
    // A partition has no tab; draw_fragment_condition writes its title instead.
    if (fragment.kind == sequence::FragmentKind::partition) return;
    const ui2::Rect tab = to_view(entry.tab, transform);
    // The tab is on the same layer as the outline and is drawn after it, so it covers the stroke
    // where the two overlap. Its corner radius of 2 grows with the zoom, to 3 at zoom 1.5.
    context.fill_rounded_rect(tab, color_value(entry.frame_color).value_or(style.tab_fill), layer, radii(2 * s));
    draw_label_text(context, bold, style.small_font_size, fragment.keyword_text(),
                    on_screen(tab, ui2::TextAlign::Centre), style.frame_text,
                    sequence_layer(base_layer, SequenceLayer::FragmentText), transform);
}

// Picks the text by kind: a partition shows its condition as a centred title without brackets, a
// group shows its secondary label, and other kinds show their condition. The last two are
// bracketed and start at the left of the box.
void draw_fragment_condition(ui2::IUIRenderContext& context, const sequence::FragmentInfo& fragment,
                             const FragmentLayout& entry, const TextCarrier& bold,
                             const SequenceRenderStyle& style, const RenderViewport& transform, int base_layer,
                             std::string& scratch) {
    const ui2::Rect box = to_view(entry.condition_rect, transform);
    const int layer = sequence_layer(base_layer, SequenceLayer::FragmentText);
    if (fragment.kind == sequence::FragmentKind::partition) {
        draw_label_text(context, bold, style.small_font_size, fragment.condition,
                        on_screen(box, ui2::TextAlign::Centre), style.frame_text, layer, transform);
        return;
    }
    const bool group = fragment.kind == sequence::FragmentKind::group;
    const std::string& text = group ? fragment.secondary_label : fragment.condition;
    // Without this return an empty condition would appear as "[]".
    if (text.empty()) return;
    draw_label_text(context, bold, style.small_font_size, bracketed_condition_text(scratch, text),
                    on_screen(box, ui2::TextAlign::Start), style.frame_text, layer, transform);
}

// Draws the line that opens each further section of a fragment, and the section's guard when it
// has one.
void draw_fragment_separators(ui2::IUIRenderContext& context, const FragmentLayout& entry,
                              const TextCarrier& bold, const SequenceRenderStyle& style,
                              const RenderViewport& transform, int base_layer, std::string& scratch) {
    const float s = transform.zoom;
    for (const layout::seqdiag::FragmentSeparator& section : entry.separators) {
        // The line spans the full width of the fragment and lies on the frame's layer. Dash and
        // stroke are scaled by hand because the end points are already in view units: a dash of 4
        // is 8 long at zoom 2.
        context.draw_dashed_line(to_view(glm::vec2{entry.rect.x, section.y}, transform),
                                 to_view(glm::vec2{entry.rect.x + entry.rect.width, section.y}, transform),
                                 style.frame_stroke, sequence_layer(base_layer, SequenceLayer::Frame),
                                 style.dash_length * s, style.line_width * s);
        // Only the label is skipped for a section without a guard; its line has been drawn by now.
        if (section.guard.empty()) continue;
        draw_label_text(context, bold, style.small_font_size, bracketed_condition_text(scratch, section.guard),
                        on_screen(to_view(section.label_rect, transform), ui2::TextAlign::Start), style.frame_text,
                        sequence_layer(base_layer, SequenceLayer::FragmentText), transform);
    }
}

// Draws each reference as a framed box with a "ref" tab and the referenced label. Fill, outline
// and tab share one layer, so they must be issued in that order for the tab to stay on top.
void draw_sequence_refs(ui2::IUIRenderContext& context, const sequence::SequenceModel& model,
                        const layout::seqdiag::SequenceLayout& layout, const SequenceRenderStyle& style,
                        const RenderViewport& transform, int base_layer, const VisibleArea& visible) {
    const float s = transform.zoom;
    const int layer = sequence_layer(base_layer, SequenceLayer::Reference);
    const int text_layer = sequence_layer(base_layer, SequenceLayer::ReferenceText);
    const TextCarrier plain = make_text_carrier(context, style.label_settings());
    // Bold is derived from the plain carrier: the tab text uses bold, the label uses plain.
    const TextCarrier bold = make_bold_text_carrier(context, plain);
    const std::size_t count = std::min(model.refs.size(), layout.ref_layouts.size());
    for (std::size_t i = 0; i < count; ++i) {
        const layout::seqdiag::RefLayout& entry = layout.ref_layouts[i];
        const ui2::Rect box = to_view(entry.box, transform);
        if (!is_visible_in_viewport(box, visible)) continue;
        context.fill_rounded_rect(box, style.note_fill, layer, radii(style.frame_radius * s));
        context.stroke_rounded_rect(box, style.frame_stroke, layer, radii(style.frame_radius * s),
                                    style.line_width * s);
        // The tab is converted here and its text placed on screen, while the label further down
        // passes its layout rect unconverted. Each rect has to keep the placement helper that fits
        // its units.
        const ui2::Rect tab = to_view(entry.tab, transform);
        context.fill_rounded_rect(tab, style.tab_fill, layer, radii(2 * s));
        draw_label_text(context, bold, style.small_font_size, "ref", on_screen(tab, ui2::TextAlign::Centre),
                        style.frame_text, text_layer,
                        transform);
        draw_label_text(context, plain, style.note_font_size, model.refs[i].label, in_diagram_units(entry.text_rect),
                        style.note_text, text_layer, transform);
    }
}

// Sends notes of the ordinary shape to draw_note and the other shapes to draw_shaped_note, after
// the same visibility test for both.
void draw_sequence_notes(ui2::IUIRenderContext& context, const sequence::SequenceModel& model,
                         const layout::seqdiag::SequenceLayout& layout, const SequenceRenderStyle& style,
                         const RenderViewport& transform, int base_layer, const VisibleArea& visible) {
    const TextCarrier carrier = make_text_carrier(context, style.label_settings());
    const std::size_t count = std::min(model.notes.size(), layout.note_layouts.size());
    for (std::size_t i = 0; i < count; ++i) {
        const layout::seqdiag::NoteLayout& entry = layout.note_layouts[i];
        const ui2::Rect rect{entry.x, entry.y, entry.width, entry.height};
        if (!is_visible_in_viewport(to_view(rect, transform), visible)) continue;
        // The carrier made above is not passed on, because draw_shaped_note makes its own.
        if (model.notes[i].shape != sequence::NoteShape::note) {
            draw_shaped_note(context, model.notes[i], entry, style, transform, base_layer);
            continue;
        }
        NotePaint paint;
        // Sizes in this paint stay in diagram units, as does the rect, because draw_note receives
        // the transform along with them.
        paint.fill = color_value(entry.color).value_or(style.note_fill);
        paint.border_color = style.note_border;
        paint.border_width = style.line_width;
        paint.fold = style.note_fold;
        // The note's own colour is passed as an optional, before any fallback, so that a note with
        // its own fill can be told from one that uses the style's fill.
        paint.text_color = resolve_text_color(std::nullopt, color_value(entry.color), style.note_text);
        paint.font_size = style.note_font_size;
        draw_note(context, rect, entry.text, carrier, paint, transform,
                  sequence_layer(base_layer, SequenceLayer::Note), sequence_layer(base_layer, SequenceLayer::NoteText));
    }
}

// Builds the outline in diagram units and uses it twice: converted with shape_to_view for
// painting, and unconverted for the label, which is fitted to the shape with the transform at
// hand.
void draw_shaped_note(ui2::IUIRenderContext& context, const sequence::NoteInfo& note,
                      const layout::seqdiag::NoteLayout& entry, const SequenceRenderStyle& style,
                      const RenderViewport& transform, int base_layer) {
    const sequence::NoteNodeShape kind = sequence::note_node_shape(note.shape);
    NodeShapeGeometry shape;
    shape.outline = kind.outline;
    shape.cap_ratio = kind.ratio;
    shape.box = {entry.x, entry.y, entry.width, entry.height};
    ShapeStyle paint;
    paint.fill_color = color_value(entry.color).value_or(style.note_fill);
    paint.stroke_color = style.note_border;
    // The painted shape is already in view units, so the stroke has to be scaled here;
    // draw_sequence_notes leaves the border width of an ordinary note unscaled.
    paint.stroke_width = style.line_width * transform.zoom;
    const int layer = sequence_layer(base_layer, SequenceLayer::Note);
    paint_node_shape(context, shape_to_view(shape, transform), false, paint, {layer, layer});
    draw_fitted_label(context, make_text_carrier(context, style.label_settings()), style.note_font_size, entry.text,
                      shape, resolve_text_color(std::nullopt, color_value(entry.color), style.note_text),
                      sequence_layer(base_layer, SequenceLayer::NoteText), transform);
}

// Draws each divider as a line broken by a filled, outlined label box at its middle height.
void draw_sequence_dividers(ui2::IUIRenderContext& context, const sequence::SequenceModel& model,
                            const layout::seqdiag::SequenceLayout& layout, const SequenceRenderStyle& style,
                            const RenderViewport& transform, int base_layer, const VisibleArea& visible) {
    const float s = transform.zoom;
    const int layer = sequence_layer(base_layer, SequenceLayer::Rule);
    const TextCarrier carrier = make_text_carrier(context, style.label_settings());
    const std::size_t count = std::min(model.dividers.size(), layout.divider_layouts.size());
    for (std::size_t i = 0; i < count; ++i) {
        const layout::seqdiag::DividerLayout& rule = layout.divider_layouts[i];
        if (!rule_visible(rule, transform, visible)) continue;
        const ui2::Rect& label = rule.label_rect;
        const float ym = rule_middle(rule);
        const float width = style.line_width * s;
        // The line is two pieces that stop at the label's edges. A label from 200 to 300 on a rule
        // 500 wide gives 0 to 200 and 300 to 500.
        context.draw_line(to_view(glm::vec2{0.0f, ym}, transform), to_view(glm::vec2{label.x, ym}, transform),
                          style.divider_line, layer, width);
        context.draw_line(to_view(glm::vec2{label.x + label.width, ym}, transform),
                          to_view(glm::vec2{rule.width, ym}, transform), style.divider_line, layer, width);
        const ui2::Rect box = to_view(label, transform);
        // The box shares the line's layer, so its fill goes before its own outline, which would
        // otherwise be half covered.
        context.fill_rounded_rect(box, style.divider_fill, layer, radii(style.label_radius * s));
        context.stroke_rounded_rect(box, style.divider_line, layer, radii(style.label_radius * s), width);
        draw_label_text(context, carrier, style.note_font_size, model.dividers[i].text,
                        on_screen(box, ui2::TextAlign::Centre), style.divider_text, sequence_layer(base_layer, SequenceLayer::RuleText), transform);
    }
}

// Draws each delay as a dashed line around its text. Unlike a divider, the label gets no box, so
// the gap in the line is what keeps the text readable.
void draw_sequence_delays(ui2::IUIRenderContext& context, const sequence::SequenceModel& model,
                          const layout::seqdiag::SequenceLayout& layout, const SequenceRenderStyle& style,
                          const RenderViewport& transform, int base_layer, const VisibleArea& visible) {
    const float s = transform.zoom;
    const int layer = sequence_layer(base_layer, SequenceLayer::Rule);
    const TextCarrier carrier = make_text_carrier(context, style.label_settings());
    // Takes diagram units and converts them itself, so the calls below pass layout values as they
    // are.
    const auto rule_line = [&](float x0, float x1, float y) {
        context.draw_dashed_line(to_view(glm::vec2{x0, y}, transform), to_view(glm::vec2{x1, y}, transform),
                                 style.delay_line, layer, style.dash_length * s, style.line_width * s);
    };
    const std::size_t count = std::min(model.delays.size(), layout.delay_layouts.size());
    for (std::size_t i = 0; i < count; ++i) {
        const layout::seqdiag::DelayLayout& rule = layout.delay_layouts[i];
        if (!rule_visible(rule, transform, visible)) continue;
        const ui2::Rect& label = rule.label_rect;
        const float ym = rule_middle(rule);
        const std::string& text = model.delays[i].text;
        // With no text there is nothing to leave a gap for, so one unbroken line replaces the two
        // pieces, and the label rect matters only for the height.
        if (text.empty()) {
            if (rule.width > 0.0f) rule_line(0.0f, rule.width, ym);
            continue;
        }
        // Each piece is drawn only if it has a length. A label as wide as its rule, say 0 to 500
        // on 500, leaves no line at all, just the text.
        if (label.x > 0.0f) rule_line(0.0f, label.x, ym);
        if (rule.width > label.x + label.width) rule_line(label.x + label.width, rule.width, ym);
        draw_label_text(context, carrier, style.note_font_size, text, in_diagram_units(label), style.delay_text,
                        sequence_layer(base_layer, SequenceLayer::RuleText), transform);
    }
}

}  // namespace diagram::render
