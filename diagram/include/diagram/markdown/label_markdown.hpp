#pragma once
// How a Markdown reader treats a label, byte by byte: an HTML rendering
// (paragraphs, emphasis, strong emphasis and soft breaks only), one kind per
// input byte and one emphasis style per input byte.

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace diagram::markdown {

enum class LabelByteKind : std::uint8_t {
    text = 0,
    escape_mark = 1,    // the backslash of an escape
    emphasis_mark = 2,  // consumed emphasis delimiters
    inline_html = 3,
    literal = 4,        // non-paragraph blocks, code spans, links, autolinks, hard breaks
    paragraph_gap = 5,
    block_gap = 6,
};

// Styles: low byte 1 inside strong emphasis, high byte 1 inside emphasis.
inline constexpr std::int16_t kStrongStyle = 0x0001;
inline constexpr std::int16_t kEmphasisStyle = 0x0100;

struct LabelMarkdown {
    std::string html;
    std::vector<std::uint8_t> byte_kinds;   // LabelByteKind per input byte
    std::vector<std::int16_t> byte_styles;  // per input byte
};

// Accepts any bytes; malformed UTF-8 is read one byte at a time.
LabelMarkdown parse_label_markdown(std::string_view text);

}  // namespace diagram::markdown
