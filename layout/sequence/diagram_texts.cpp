/*
 * Places what surrounds the message area: the foot row, the main frame, and the title, header,
 * legend, caption and footer. place_diagram_bottom comes first, as it sets layout.content_bottom,
 * which the lower texts read, and returns the two heights that place_mainframe needs. Title and
 * header stack upwards from a given top, so their y values can be negative, while the lower texts
 * stack downwards and move layout.bottom. Empty texts take no space.
 */
#include <algorithm>

#include "layout/sequence/sequence_passes.hpp"

namespace diagram::layout::seqdiag {

namespace {

float lines_of(std::string_view text) noexcept {
    return static_cast<float>(1 + std::count(text.begin(), text.end(), '\n'));
}

TextBlock block(float x, float y, float width, float height, const std::string& text) {
    return TextBlock{x, y, width, height, text};
}

}  // namespace

DiagramBottom place_diagram_bottom(const SequenceModel& model, const SequenceLayoutConfig& config,
                                   SequenceLayout& layout, float header_height) {
    float c = layout.bottom;
    // Fragment frames may reach below the last row, so they have to be in the layout by now; the
    // content ends at least one margin below each of them.
    for (const FragmentLayout& f : layout.fragment_layouts) c = std::max(c, f.rect.y + f.rect.height + config.margin);
    layout.content_bottom = c;
    // With the foot boxes hidden the row height is 0, so the content bottom and the diagram bottom
    // coincide.
    const float foot = model.hide_footbox ? 0.0f : header_height;
    layout.bottom = c + foot;
    return {c, foot};
}

void place_foot_boxes(const SequenceModel& model, const SequenceLayoutConfig& config, SequenceLayout& layout,
                      float content_bottom) {
    if (model.hide_footbox) return;
    for (const ParticipantInfo& p : model.participants) {
        const auto it = layout.participant_boxes.find(p.id);
        if (it == layout.participant_boxes.end()) continue;
        ParticipantBox& box = it->second;
        float y = content_bottom;
        if (!config.is_plantuml() && p.is_destroyed()) {
            const auto index = destroying_message(p, config, layout.message_layouts.size());
            if (!index) continue;
            // Outside PlantUML, a destroyed participant's foot box is centred on the row that
            // destroys it: with y 300 and height 40 it covers 280 to 320. When no such message is
            // found, the participant's foot_box is left as it was.
            y = layout.message_layouts[static_cast<std::size_t>(*index)].y - 0.5f * box.height;
        }
        box.foot_box = FootBox{box.x, y, box.width, box.height, true};
    }
}

float place_mainframe(const SequenceModel& model, const SequenceLayoutConfig& config, DiagramBottom bottom,
                      SequenceLayout& layout) {
    if (model.mainframe.empty()) return 0.0f;
    // Has to run before min_x and max_x are read below, so that the frame's sides rest on the
    // current contents of the layout.
    compute_bounds(layout);
    float top = config.margin;
    // Box frames can rise above the margin, and the main frame must start above the highest of
    // them. They therefore have to be placed before this call.
    for (const BoxLayout& b : layout.box_layouts) top = std::min(top, b.rect.y);
    const float tab_w = config.text_width(model.mainframe, config.font_size) + 2.0f * config.fragment_padding;
    const float label_h = config.label_height(model.mainframe, config.font_size, config.line_height, 0.0f,
                                              config.fragment_tab_height);
    const float x = layout.min_x - config.fragment_padding;
    const float y = top - config.box_gap - label_h;
    const float right = layout.max_x + config.fragment_padding;
    const float frame_bottom = bottom.content_bottom + bottom.foot_row_height + config.box_gap;
    layout.mainframe = FrameBlock{{x, y, right - x, frame_bottom - y}, {x, y, tab_w, label_h}, model.mainframe};
    layout.bottom = std::max(layout.bottom, frame_bottom);
    return y;
}

float place_title_and_header(const SequenceModel& model, const SequenceLayoutConfig& config,
                             SequenceLayout& layout, float top) {
    float running = top;
    if (!model.title.empty()) {
        const float h = std::max(lines_of(model.title) * config.title_line_height,
                                 config.participant_height * config.title_min_height_factor);
        layout.title = block(0.0f, running - h, layout.width, h, model.title);
        // Each block moves the running edge up by its height. From a top of 0, a title of 40 sits
        // at y -40; with a gap of 10, a header of 15 then sits at -65, which is also the returned
        // value.
        running -= h;
    }
    if (!model.header.empty()) {
        if (layout.title) running -= config.title_header_gap;
        const float h = lines_of(model.header) * config.header_footer_line_height;
        layout.header = block(0.0f, running - h, layout.width, h, model.header);
        running -= h;
    }
    return running;
}

void place_legend_caption_footer(const SequenceModel& model, const SequenceLayoutConfig& config,
                                 SequenceLayout& layout, float topmost, float foot_row_height) {
    float running = foot_row_height + layout.content_bottom + config.margin;
    if (!model.legend.empty()) {
        const float h = 2.0f * config.legend_padding + lines_of(model.legend) * config.legend_line_height;
        const float w = config.text_width(model.legend, config.font_size) + 2.0f * config.legend_padding;
        // Centred unless a side is asked for: with a layout width of 400 and a legend width of
        // 100, x is 150, against 0 for left and 300 for right.
        float x = (layout.width - w) * 0.5f;
        if (model.legend_placement.horizontal == HorizontalAlignment::Left) {
            x = 0.0f;
        } else if (model.legend_placement.horizontal == HorizontalAlignment::Right) {
            x = layout.width - w;
        }
        if (model.legend_placement.vertical == VerticalAlignment::Top) {
            // A legend at the top uses no room below, so running stays put and the caption or
            // footer starts where a bottom legend would have.
            layout.legend = block(x, topmost - config.legend_gap - h, w, h, model.legend);
        } else {
            layout.legend = block(x, running, w, h, model.legend);
            running += h + config.legend_gap;
            layout.bottom = std::max(layout.bottom, running);
        }
    }
    if (!model.caption.empty()) {
        const float h = std::max(lines_of(model.caption) * config.caption_line_height, config.caption_line_height);
        layout.caption = block(0.0f, running, layout.width, h, model.caption);
        running += h;
        layout.bottom = std::max(layout.bottom, running);
    }
    if (!model.footer.empty()) {
        const float h = lines_of(model.footer) * config.header_footer_line_height;
        layout.footer = block(0.0f, running, layout.width, h, model.footer);
        layout.bottom = running + h;
    }
}

}  // namespace diagram::layout::seqdiag
