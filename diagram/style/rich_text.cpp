#include "diagram/style/rich_text.hpp"

namespace diagram {

namespace {

bool same_colour(const std::optional<glm::vec4>& a, const std::optional<glm::vec4>& b) noexcept {
    if (a.has_value() != b.has_value()) return false;
    return !a || *a == *b;
}

bool unstyled(const RichSpan& s) noexcept {
    return !s.color && !s.face && !s.size && !s.monospace && !s.underline && !s.strike && !s.wave &&
           !s.decoration_color && s.baseline_shift == 0 && !s.background && s.icon.empty() &&
           s.image.empty() && s.link.empty();
}

}  // namespace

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

}  // namespace diagram
