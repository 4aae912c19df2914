#pragma once

// A laid-out sequence diagram: one entry per model item, by the model's
// index (participants by id), in pixels at scale 1, y down.

#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include <glm/vec2.hpp>
#include <glm/vec4.hpp>

#include "diagram/label_text_format.hpp"
#include "diagram/layout/text_metrics.hpp"
#include "diagram/sequence/sequence_arrows.hpp"
#include "diagram/string_hash.hpp"
#include "ui2/render_context/types.hpp"

namespace diagram::layout {

// Colours a participant's texts and badge are drawn with, taken from its box.
struct SequenceLabelColors {
    std::optional<glm::vec4> fill;  // the participant's own body colour
    glm::vec4 letter_badge{0.68f, 0.82f, 0.68f, 1.0f};
    float letter_badge_offset = 0.0f;
};

}  // namespace diagram::layout

namespace diagram {
class RichTextCache;
}

// The sequence layout's settings and result. The participant row starts at
// (margin, margin); texts and frames above it get negative y.

namespace diagram::layout::seqdiag {

// Integer effective size the cached metrics hold for a size, and size ÷ it.
struct EffectiveFontSize {
    float scale = 1.0f;
    int size = 2;
};
EffectiveFontSize effective_font_size(int size) noexcept;

// Width of the text measured with fn at size, scaled for rounded sizes and
// rounded up to a whole pixel.
float text_width_with_metrics(const MetricsFn& fn, std::string_view text, int size, std::uint8_t markup,
                              RichTextCache* text_options);

struct SequenceLayoutConfig {
    MetricsFn text_metrics;        // regular face
    MetricsFn emphasised_metrics;  // guards, tabs and other emphasised labels
    std::int32_t font_size = 13;
    std::int32_t item_font_size = 11;  // divider, delay and ref labels
    std::int32_t small_font_size = 11;
    // Kept in place; no pass reads them.
    std::int32_t spare_int_1 = 5;
    std::int32_t spare_int_2 = 11;
    std::int32_t spare_int_3 = 14;
    std::uint8_t markup = 0;  // a LabelTextFormat: 0 plain, 1 Creole
    RichTextCache* text_options = nullptr;
    std::int32_t plantuml = 0;

    float min_participant_width = 120.0f;
    float participant_height = 40.0f;
    float participant_gap = 64.0f;
    float empty_fragment_height = 32.0f;  // also the distance from row to row
    float participant_padding = 16.0f;
    float line_height = 16.0f;
    float activation_width = 12.0f;
    float activation_nesting_offset = 7.0f;
    float self_loop_height = 20.0f;
    float message_label_padding = 16.0f;
    float label_background_pad_x = 3.0f;
    float label_background_pad_y = 0.5f;
    float label_lift = 28.0f;  // row line to the top of a one-line label
    float message_label_min_height = 20.0f;
    float label_gap = 6.0f;
    float number_badge_min_width = 7.8f;
    float number_badge_gap = 6.0f;
    float number_badge_padding = 5.0f;
    float fragment_padding = 8.0f;
    float operand_spacing = 46.0f;
    float fragment_bottom_padding = 6.0f;
    float fragment_nesting_inset = 6.0f;
    float fragment_tab_min_width = 40.0f;
    float fragment_tab_height = 18.0f;
    float item_label_padding = 8.0f;
    float divider_padding = 18.0f;
    float delay_padding = 20.0f;
    float box_title_min_height = 18.0f;
    float box_gap = 4.0f;
    float box_nesting_padding = 6.0f;
    float self_message_width = 40.0f;
    float note_across_padding = 20.0f;
    float margin = 16.0f;
    float gate_arrow_length = 30.0f;
    float short_arrow_length = 12.0f;
    float spacer_height = 25.0f;
    float divider_advance = 50.0f;
    float delay_advance = 50.0f;
    float title_min_height_factor = 2.4f;
    float title_line_height = 34.0f;
    float header_footer_line_height = 20.0f;
    float title_header_gap = 4.0f;
    float caption_line_height = 20.0f;
    float legend_line_height = 16.0f;
    float legend_padding = 10.0f;
    float legend_gap = 10.0f;

    float text_width(std::string_view text, int size) const;
    float label_width(std::string_view text, int size) const;
    float label_height(std::string_view text, int size, float line_h, float padding, float minimum) const;
    bool is_plantuml() const noexcept { return plantuml == 1; }
};

struct OptionalColor {
    float r = 0.0f;
    float g = 0.0f;
    float b = 0.0f;
    float a = 0.0f;
    bool valid = false;

    friend bool operator==(const OptionalColor&, const OptionalColor&) = default;
};

// A colour that may be given without being understood.
struct ColorSlot {
    bool specified = false;
    OptionalColor color;

    friend bool operator==(const ColorSlot&, const ColorSlot&) = default;
};

OptionalColor parse_optional_color(std::string_view text, bool plantuml);
// All zero for an empty text.
ColorSlot make_color_slot(std::string_view text, bool plantuml);

struct FootBox {
    float x = 0.0f;
    float y = 0.0f;
    float width = 0.0f;
    float height = 0.0f;
    bool present = false;
};

struct ParticipantBox {
    float x = 0.0f;
    float y = 0.0f;
    float width = 0.0f;
    float height = 0.0f;
    float centre_x = 0.0f;  // the lifeline
    FootBox foot_box;
    float icon_size = 0.0f;
    OptionalColor color;
    glm::vec4 spot_color{0.0f};
    float spot_inset = 0.0f;
};

// One message row.
struct MessageLayout {
    float start_x = 0.0f;  // at the sender
    float end_x = 0.0f;    // at the receiver
    float y = 0.0f;
    float end_y = 0.0f;
    bool self = false;
    float loop_x = 0.0f;
    float loop_bottom = 0.0f;
    sequence::ArrowKind arrow = sequence::ArrowKind::solid;
    ui2::Rect label_rect;  // width: the padded label width
    ui2::Rect text_box;    // where the text is drawn
    ui2::Rect label_background;
    std::string number;
    ui2::Rect badge;
    std::string text;
    bool visible = false;
    OptionalColor color;
};

struct ActivationLayout {
    float x = 0.0f;
    float y = 0.0f;
    float width = 0.0f;
    float height = 0.0f;
    std::int32_t level = 0;
    OptionalColor color;
};

struct FragmentSeparator {
    float y = 0.0f;
    ui2::Rect label_rect;
    std::string guard;
    ColorSlot color;
};

struct FragmentLayout {
    ui2::Rect rect;
    ui2::Rect tab;
    ui2::Rect condition_rect;
    std::vector<FragmentSeparator> separators;
    ColorSlot background;
    OptionalColor frame_color;
};

struct NoteLayout {
    float x = 0.0f;
    float y = 0.0f;
    float width = 0.0f;
    float height = 0.0f;
    std::string text;
    OptionalColor color;
};

struct RefLayout {
    ui2::Rect box;
    ui2::Rect tab;
    ui2::Rect text_rect;
};

struct BoxLayout {
    ui2::Rect rect;
    std::string title;
    OptionalColor fill;
    ui2::Rect title_rect;
};

// A divider or a delay: a rule at y across width, its label centred on it.
struct DividerLayout {
    float y = 0.0f;
    float width = 0.0f;
    ui2::Rect label_rect;
};
struct DelayLayout {
    float y = 0.0f;
    float width = 0.0f;
    ui2::Rect label_rect;
};

struct TextBlock {
    float x = 0.0f;
    float y = 0.0f;
    float width = 0.0f;
    float height = 0.0f;
    std::string text;
};

struct FrameBlock {
    ui2::Rect rect;
    ui2::Rect tab;
    std::string text;
};

struct SequenceLayout {
    std::unordered_map<std::string, ParticipantBox, StringHash, std::equal_to<>> participant_boxes;
    std::vector<MessageLayout> message_layouts;
    std::vector<ActivationLayout> activation_layouts;
    std::vector<FragmentLayout> fragment_layouts;
    std::vector<NoteLayout> note_layouts;
    std::vector<RefLayout> ref_layouts;
    std::vector<BoxLayout> box_layouts;  // outermost first
    std::vector<DividerLayout> divider_layouts;
    std::vector<DelayLayout> delay_layouts;
    float width = 0.0f;
    float min_x = 0.0f;
    float max_x = 0.0f;
    float min_y = 0.0f;
    float bottom = 0.0f;
    float content_bottom = 0.0f;
    std::optional<TextBlock> title;
    std::optional<TextBlock> header;
    std::optional<TextBlock> footer;
    std::optional<TextBlock> caption;
    std::optional<TextBlock> legend;
    std::optional<FrameBlock> mainframe;

    // Null when the participant has no box.
    const ParticipantBox* participant(std::string_view id) const;
};

}  // namespace diagram::layout::seqdiag
