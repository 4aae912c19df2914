/*
 * Measures the box of an entity: a header with the title above a table of type, name, keys and
 * comment columns. Each column takes its widest text plus padding, and the box widens further when
 * the title or the style's minimum asks for it. For an entity with attributes the returned column
 * widths add up to the box width.
 */
#include "layout/er/er_box.hpp"

#include <algorithm>
#include <string>

#include "diagram/label_text_format.hpp"

namespace diagram::layout::erdiag {

namespace {

float cell_width(const ITextMetrics& metrics, std::string_view text) {
    return measure_markup_text_in_style(metrics, 0, nullptr, LabelTextFormat::MermaidEr, text, 0.0f).width;
}

// No space follows the comma, so PK and FK give "PK,FK"; the measured width depends on this exact
// text.
std::string joined_keys(const std::vector<std::string>& keys) {
    std::string text;
    for (const std::string& key : keys) {
        if (!text.empty()) text += ',';
        text += key;
    }
    return text;
}

}  // namespace

MetricsFn er_text_metrics_fn() { return thread_metrics_fn(ui2::text::FontRole::ui); }

ErBoxSize measure_entity_box(const diagram::erdiag::ErEntity& entity, const ErBoxStyle& style) {
    const ITextMetrics& attribute_metrics = style.metrics(style.attribute_font_size);
    const ITextMetrics& name_metrics = style.metrics(style.name_font_size);
    const ITextMetrics& key_metrics = style.metrics(style.key_font_size);

    float type_max = 0.0f, name_max = 0.0f, keys_max = 0.0f, comment_max = 0.0f;
    for (const diagram::erdiag::ErAttribute& attribute : entity.attributes) {
        type_max = std::max(type_max, cell_width(attribute_metrics, attribute.type));
        name_max = std::max(name_max, cell_width(attribute_metrics, attribute.name));
        if (!attribute.comment.empty()) comment_max = std::max(comment_max, cell_width(attribute_metrics, attribute.comment));
        // The `keys` value decides whether the cell counts, while the width comes from the spelled
        // keys in their own font size.
        if (attribute.keys != 0) keys_max = std::max(keys_max, cell_width(key_metrics, joined_keys(attribute.key_spelling)));
    }
    const float padding = 2.0f * style.cell_padding;
    ErBoxSize size;
    // The keys and comment columns collapse to zero when no attribute fills them, whereas type and
    // name keep at least their padding.
    size.columns = {type_max + padding, name_max + padding, keys_max > 0.0f ? keys_max + padding : 0.0f,
                    comment_max > 0.0f ? comment_max + padding : 0.0f};
    const float sum = size.columns[0] + size.columns[1] + size.columns[2] + size.columns[3];
    const std::string& title = entity.alias ? *entity.alias : entity.name;
    const float header = cell_width(name_metrics, title) + padding;
    size.width = std::max({header, style.min_width, sum});
    // Spare width goes to the name column: with columns summing to 120 and a header of 150, it
    // gains 30. Without attributes there are no rows to stretch.
    if (size.width > sum && !entity.attributes.empty()) size.columns[1] += size.width - sum;
    // Three attributes with rows of 20 and a header of 30 give a height of 90.
    size.height = static_cast<float>(entity.attributes.size()) * style.row_height + style.header_height;
    return size;
}

}  // namespace diagram::layout::erdiag
