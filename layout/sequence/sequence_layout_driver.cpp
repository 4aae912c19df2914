/*
 * Runs the sequence layout from the parsed model to a finished SequenceLayout.
 * compute_sequence_layout calls the passes one after another on a single layout object that they
 * fill in place, and some hand back heights or edges that later passes take as input, so data
 * dictates much of their order. Texts and colours are copied in near the end, matched by index or
 * participant id, and compute_bounds closes the run by measuring the extent of what was placed.
 */
#include <algorithm>

#include "layout/sequence/sequence_passes.hpp"

namespace diagram::layout::seqdiag {

namespace {

// Takes a and b in either order, so a message running from x 300 back to 100 widens the range just
// like one from 100 to 300.
void widen(float& lo, float& hi, float a, float b) {
    lo = std::min({lo, a, b});
    hi = std::max({hi, a, b});
}

void widen_rect(float& lo, float& hi, const ui2::Rect& r) { widen(lo, hi, r.x, r.x + r.width); }

}  // namespace

// Entry i of a layout list is taken to belong to entry i of the model list, and the double bound
// stops at the shorter one. Pass the effective model, or labels would show the number token
// instead of the number.
void copy_label_texts(const SequenceModel& model, SequenceLayout& layout) {
    for (std::size_t i = 0; i < layout.message_layouts.size() && i < model.messages.size(); ++i) {
        layout.message_layouts[i].text = model.messages[i].label;
    }
    for (std::size_t i = 0; i < layout.note_layouts.size() && i < model.notes.size(); ++i) {
        layout.note_layouts[i].text = model.notes[i].text;
    }
}

void resolve_colours(const SequenceModel& model, const SequenceLayoutConfig& config, SequenceLayout& layout) {
    const bool plantuml = config.is_plantuml();
    for (const ParticipantInfo& p : model.participants) {
        // The lookup uses find rather than operator[], so a participant without a box is passed
        // over instead of gaining an empty one.
        const auto it = layout.participant_boxes.find(p.id);
        if (it == layout.participant_boxes.end()) continue;
        it->second.color = parse_optional_color(p.color, plantuml);
        if (p.spot) {
            // Spot colours are parsed with the flag set to true in both modes, while the other
            // colours here follow the configured dialect. An invalid spot colour is replaced by a
            // fixed default.
            OptionalColor spot = parse_optional_color(p.spot->colour, true);
            if (!spot.valid) spot = parse_optional_color("#ADD1B2", true);
            it->second.spot_color = {spot.r, spot.g, spot.b, spot.a};
        }
    }
    for (std::size_t i = 0; i < layout.message_layouts.size() && i < model.messages.size(); ++i) {
        layout.message_layouts[i].color = parse_optional_color(model.messages[i].decoration.color, plantuml);
    }
    for (std::size_t i = 0; i < layout.note_layouts.size() && i < model.notes.size(); ++i) {
        layout.note_layouts[i].color = parse_optional_color(model.notes[i].color, plantuml);
    }
    for (std::size_t i = 0; i < layout.fragment_layouts.size() && i < model.fragments.size(); ++i) {
        const sequence::FragmentInfo& f = model.fragments[i];
        std::string_view background;
        // A rect fragment carries its colour in the condition text; other kinds take the colour of
        // their first section. A fragment with no sections passes an empty view on.
        if (f.kind == sequence::FragmentKind::rect) {
            background = f.condition;
        } else if (!f.sections.empty()) {
            background = f.sections.front().color;
        }
        layout.fragment_layouts[i].background = make_color_slot(background, plantuml);
        layout.fragment_layouts[i].frame_color = parse_optional_color(f.tab_color, plantuml);
    }
}

float compute_bounds(SequenceLayout& layout) {
    // The range starts as 0 to layout.width, so the bounds can grow beyond the columns but never
    // shrink below them. The top starts at 0 and moves only for negative y values.
    float lo = 0.0f;
    float hi = layout.width;
    float top = 0.0f;
    for (const MessageLayout& m : layout.message_layouts) {
        // Hidden messages do not count, and the loop and badge are read only for messages that
        // have them, so unused coordinates cannot stretch the bounds.
        if (!m.visible) continue;
        widen(lo, hi, m.start_x, m.end_x);
        if (m.self) widen(lo, hi, m.loop_x, m.loop_x);
        widen_rect(lo, hi, m.text_box);
        widen_rect(lo, hi, m.label_rect);
        if (!m.number.empty()) widen_rect(lo, hi, m.badge);
    }
    for (const NoteLayout& n : layout.note_layouts) widen(lo, hi, n.x, n.x + n.width);
    for (const FragmentLayout& f : layout.fragment_layouts) widen_rect(lo, hi, f.rect);
    for (const RefLayout& r : layout.ref_layouts) widen_rect(lo, hi, r.box);
    for (const DividerLayout& d : layout.divider_layouts) widen_rect(lo, hi, d.label_rect);
    for (const DelayLayout& d : layout.delay_layouts) widen_rect(lo, hi, d.label_rect);
    for (const BoxLayout& b : layout.box_layouts) {
        widen_rect(lo, hi, b.rect);
        top = std::min(top, b.rect.y);
    }
    if (layout.legend) widen(lo, hi, layout.legend->x, layout.legend->x + layout.legend->width);
    if (layout.mainframe) {
        widen_rect(lo, hi, layout.mainframe->rect);
        top = std::min(top, layout.mainframe->rect.y);
    }
    // These blocks are optional, so each is tested before its y is read.
    for (const auto* block : {&layout.title, &layout.header, &layout.legend}) {
        if (*block) top = std::min(top, (*block)->y);
    }
    layout.min_x = lo;
    layout.max_x = hi;
    layout.min_y = top;
    return top;
}

SequenceLayout compute_sequence_layout(const SequenceModel& parsed, const SequenceLayoutConfig& settings) {
    SequenceLayout layout;
    const SequenceLayoutConfig config = copy_layout_config(settings);
    const std::vector<std::string> numbers = number_labels(parsed);
    const std::optional<SequenceModel> adjusted = prepare_effective_model(parsed, numbers);
    // model may refer into adjusted, so adjusted has to live until the last pass is done. The
    // numbers come from the parsed model and still fit, because the adjusted one keeps its
    // messages in place.
    const SequenceModel& model = adjusted ? *adjusted : parsed;
    const ActivationIndex activations = group_activations_by_participant(model);
    const SequenceLabelMetrics metrics = measure_sequence_labels(model, numbers, config);
    const ColumnResult columns = place_participant_columns(model, config, activations, metrics, layout);
    // Set before the later passes run, and also the starting width for compute_bounds.
    layout.width = columns.width;
    const EventIndex events = index_events_by_position(model, layout);
    const OperandSpacing spacing =
        fragment_operand_spacing(model.fragments, static_cast<std::int32_t>(model.messages.size()), config);
    const float rows = place_message_rows(model, config, activations, spacing, events, numbers,
                                          columns.header_height, metrics, layout);
    layout.bottom = rows + columns.header_height;
    place_message_anchors(model, config, metrics, layout);
    place_created_participants(model, layout);
    place_fragment_frames(model, config, spacing, layout, columns.header_height);
    // Follows the rows and fragment frames because it closes off the content below them. Its
    // content_bottom and foot_row_height feed the foot boxes, box frames, mainframe and footer
    // steps that come next.
    const DiagramBottom bottom = place_diagram_bottom(model, config, layout, columns.header_height);
    place_foot_boxes(model, config, layout, bottom.content_bottom);
    place_box_frames(model, config, layout, bottom.content_bottom, bottom.foot_row_height);
    place_activation_bars(model, config, layout, columns.header_height);
    // Each step hands its result to the next: the mainframe's value goes to the title and header,
    // and theirs to the legend, caption and footer. Changing this order would leave a step without
    // its starting edge.
    const float frame_top = place_mainframe(model, config, bottom, layout);
    const float topmost = place_title_and_header(model, config, layout, frame_top);
    place_legend_caption_footer(model, config, layout, topmost, bottom.foot_row_height);
    copy_label_texts(model, layout);
    resolve_colours(model, config, layout);
    // Has to follow the geometry passes, since it reads the frames, titles and legend they placed.
    // The returned top is not needed here because layout.min_y holds it too.
    compute_bounds(layout);
    return layout;
}

}  // namespace diagram::layout::seqdiag
