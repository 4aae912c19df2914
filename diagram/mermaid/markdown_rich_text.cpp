/*
 * Turns label source into styled rich text: the label becomes HTML, the HTML becomes blocks of
 * spans, and neighbouring spans of one style are joined. Both entry points call split_label_icons
 * last, on the joined spans, so it works on whole runs of one style instead of fragments.
 */
#include "diagram/mermaid/markdown_rich_text.hpp"

#include "diagram/markdown/label_markdown.hpp"
#include "diagram/mermaid/label_spelling_rich.hpp"
#include "diagram/mermaid/markdown_label_analysis.hpp"
#include "diagram/mermaid/markdown_label_tokens.hpp"

namespace diagram::mermaid {

namespace {

RichText merged(RichText text) {
    for (RichBlock& block : text) {
        std::vector<RichSpan> out;
        out.reserve(block.spans.size());
        for (RichSpan& span : block.spans) {
            // Only a previous span without icon or image takes on more text; after one that has
            // either, the next span starts afresh.
            if (!out.empty() && out.back().same_style(span) && out.back().icon.empty() && out.back().image.empty()) {
                out.back().text += span.text;
            } else {
                out.push_back(std::move(span));
            }
        }
        block.spans = std::move(out);
    }
    return text;
}

}  // namespace

RichText markdown_to_rich_text(std::string_view markdown, int base_size) {
    RichText text = merged(html_label_to_rich_text(markdown::parse_label_markdown(markdown).html, base_size));
    split_label_icons(text);
    return text;
}

RichText label_format_to_rich_text(std::string_view text, LabelTextFormat format, int base_size) {
    const LabelMode mode = markdown_mode_of_format(format);
    RichText rich = merged(html_label_to_rich_text(label_display_html(text, mode), base_size));
    split_label_icons(rich);
    return rich;
}

}  // namespace diagram::mermaid
