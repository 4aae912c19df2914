/*
 * Measures the boxes of a class diagram and label text in general. measure_class_box takes the
 * widest of the title line and the member rows as the width, and adds up header, member sections
 * and stereotype for the height. The other functions measure a label, supply default metrics and
 * give notes their layout ids.
 */
#include "diagram/layout/class_box.hpp"

#include <algorithm>
#include <string>
#include <variant>

#include "diagram/classdiag/class_drawing_queries.hpp"
#include "diagram/classdiag/class_model.hpp"
#include "diagram/label_text_format.hpp"
#include "diagram/layout/text_block.hpp"

namespace diagram::layout {

namespace {

constexpr float kFirstLineHeight = 20.0f;
constexpr float kBadgeWidth = 28.0f;
constexpr float kSeparatorTitleMargin = 16.0f;

float single_line_width(const ITextMetrics& metrics, RichTextCache* cache, LabelTextFormat format,
                        std::string_view text) {
    return measure_markup_text_wrapped(metrics, cache, format, text, 0.0f).width;
}

}  // namespace

std::pair<float, float> measure_label_lines(std::string_view text, const ITextMetrics& metrics, LabelTextFormat format,
                                            RichTextCache* cache) {
    return measure_text_block(text, metrics, format, cache, kFirstLineHeight);
}

MetricsFn default_metrics_fn() { return thread_metrics_fn(ui2::text::FontRole::ui); }

namespace classdiag {

ClassBoxSize measure_class_box(const diagram::classdiag::ClassInfo& info, const ClassLayoutConfig& config,
                               std::int32_t title_size, std::int32_t member_size) {
    namespace cd = diagram::classdiag;
    RichTextCache* cache = config.text_context;
    // The badge shares a line with the title, so its width is added there and not to the member
    // rows. With the 28 wide badge and a 90 wide title, a row must exceed 118 to widen the box.
    float width = cd::shows_badge(info, is_primary_rich_format(config.notation)) ? kBadgeWidth : 0.0f;

    std::string text;
    const LabelTextFormat title_format = cd::class_title_label(text, info, config.notation);
    width += single_line_width(config.text_metrics(title_size), cache, title_format, text);

    cd::MemberRowLayout sections;
    cd::lay_out_member_rows(info.members, config.box_metrics, sections);
    const ITextMetrics& member_metrics = config.text_metrics(member_size);
    const LabelTextFormat member_format = cd::member_label_format(config.notation);
    for (const cd::MemberRow& row : sections.rows) {
        const structure::ClassMember& member = info.members[row.index];
        float row_width = 0.0f;
        if (const auto* divider = std::get_if<structure::ClassMemberDivider>(&member)) {
            const std::string_view title = cd::read_divider(*divider).title;
            // A divider without a title leaves the row width at zero and so cannot widen the box.
            if (!title.empty())
                row_width = single_line_width(member_metrics, cache, member_format, title) + kSeparatorTitleMargin;
        } else {
            // The buffer still holds the title or the previous row, and the label is appended to
            // it, so without the clear both would be measured together.
            text.clear();
            cd::append_member_label(member, member_format, text);
            row_width = single_line_width(member_metrics, cache, member_format, text);
            // An indented row is shifted by one member font size: at size 14, a text 100 wide
            // needs 114.
            if (row.indent) row_width += static_cast<float>(member_size);
        }
        width = std::max(width, row_width);
    }

    const bool has_annotation = !cd::class_stereotype_text(info).empty();
    float height = config.box_metrics.header_height + sections.height;
    if (has_annotation) height += config.box_metrics.stereotype_height;
    // Padding counts on both sides and comes before the minimum: a content width of 100 with
    // padding 10 gives 120, which a minimum of 150 raises to 150.
    width = std::max(2.0f * config.class_padding + width, config.min_class_width);
    return {has_annotation, {width, height}};
}

// An aliased note gets an id that does not depend on its position. For the others the key is made
// from `index` and `notes`, so the two must belong together.
std::string note_layout_id(const diagram::classdiag::ClassNote& note, std::size_t index,
                           std::span<const diagram::classdiag::ClassNote> notes) {
    if (!note.alias.empty()) return std::string(diagram::classdiag::kNoteNodePrefix) + note.alias;
    return diagram::classdiag::note_key(note, index, notes);
}

}  // namespace classdiag

}  // namespace diagram::layout
