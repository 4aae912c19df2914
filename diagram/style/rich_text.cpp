/*
 * Compares and flattens rich text, and turns icon markers in label text into spans of their own.
 * plain_label_rich_text cuts a string into one block per line and passes the result to
 * split_label_icons, which rewrites the span list of each block and table cell through
 * split_span_icons. An icon span has kRichPlaceholder as its text and keeps the style of the span
 * it was cut from.
 */
#include "diagram/style/rich_text.hpp"

#include "diagram/text/label_text.hpp"

namespace diagram {

namespace {

bool same_colour(const std::optional<glm::vec4>& a, const std::optional<glm::vec4>& b) noexcept {
    if (a.has_value() != b.has_value()) return false;
    // Both sides are set or both are empty here, so two unset colours count as equal and *b is
    // read only when it holds a value.
    return !a || *a == *b;
}

bool unstyled(const RichSpan& s) noexcept {
    return !s.color && !s.face && !s.size && !s.monospace && !s.underline && !s.strike && !s.wave &&
           !s.decoration_color && s.baseline_shift == 0 && !s.background && s.icon.empty() &&
           s.image.empty() && s.link.empty();
}

}  // namespace

// The text is not compared, so spans with different words can still match.
bool RichSpan::same_style(const RichSpan& o) const noexcept {
    return icon == o.icon && image == o.image && link == o.link && same_colour(color, o.color) &&
           face == o.face && size == o.size && monospace == o.monospace && underline == o.underline &&
           strike == o.strike && wave == o.wave && same_colour(decoration_color, o.decoration_color) &&
           baseline_shift == o.baseline_shift && same_colour(background, o.background);
}

bool is_plain_rich_text(const RichText& text) noexcept {
    for (const RichBlock& block : text) {
        if (block.kind != RichBlockKind::Paragraph) return false;
        for (const RichSpan& span : block.spans) {
            if (!unstyled(span)) return false;
        }
    }
    return true;
}

std::string rich_text_to_plain(const RichText& text) {
    std::string out;
    for (std::size_t i = 0; i < text.size(); ++i) {
        if (i > 0) out.push_back('\n');
        for (const RichSpan& span : text[i].spans) out += span.text;
    }
    return out;
}

namespace {

void split_span_icons(std::vector<RichSpan>& spans) {
    std::vector<RichSpan> out;
    for (RichSpan& span : spans) {
        // A span that already has an icon, image or link is not searched, so it passes through
        // whole.
        const std::vector<LabelIcon> icons =
            span.icon.empty() && span.image.empty() && span.link.empty() ? find_label_icons(span.text)
                                                                          : std::vector<LabelIcon>{};
        if (icons.empty()) {
            out.push_back(std::move(span));
            continue;
        }
        const std::string text = std::move(span.text);
        const auto piece = [&](std::size_t from, std::size_t to) {
            if (from >= to) return;
            RichSpan part = span;
            part.text = text.substr(from, to - from);
            out.push_back(std::move(part));
        };
        std::size_t at = 0;
        for (const LabelIcon& icon : icons) {
            // For an icon at 3 of length 7 in 12 characters, the pieces are 0 to 3 and 10 to 12.
            // Empty ranges are dropped, so neighbouring icons leave no blank span between them.
            piece(at, icon.start);
            RichSpan mark = span;
            mark.text = kRichPlaceholder;
            mark.icon = std::string(icon.icon);
            out.push_back(std::move(mark));
            at = icon.start + icon.length;
        }
        piece(at, text.size());
    }
    spans = std::move(out);
}

}  // namespace

void split_label_icons(RichText& text) {
    for (RichBlock& block : text) {
        split_span_icons(block.spans);
        for (RichTableCell& cell : block.cells) split_span_icons(cell.spans);
    }
}

RichText plain_label_rich_text(std::string_view text) {
    RichText out;
    std::size_t start = 0;
    // The body runs at least once: empty text gives one block without spans, and "a\n" gives two,
    // the second without spans.
    for (;;) {
        const std::size_t end = text.find('\n', start);
        const std::string_view line = text.substr(start, end == std::string_view::npos ? end : end - start);
        RichBlock& block = out.emplace_back();
        if (!line.empty()) block.spans.emplace_back().text = line;
        if (end == std::string_view::npos) break;
        start = end + 1;
    }
    split_label_icons(out);
    return out;
}

}  // namespace diagram
