#pragma once

// Label text shared by the readers and writers of both notations: the modes
// a label is held in, line-break tags, backslash escapes and quoting.
// Only ASCII bytes are ever rewritten; every other byte is copied.

#include "diagram/text/write_result.hpp"

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace diagram {

// How a label's text is held. The markdown forms pick the variant of the
// markdown reader; a value above 6 behaves as markdown.
enum class LabelTextMode : std::uint8_t {
    html = 0,
    plain = 1,
    markdown = 2,
    markdown_variant_1 = 3,
    markdown_variant_2 = 4,  // "<" escaped only where it opens markup
    markdown_variant_3 = 5,  // as markdown_variant_2
    markdown_string = 6,
};

// Reads a label back from Mermaid text. html: entity codes to references,
// then the normal HTML form. plain: line-break tags to newlines, then entity
// codes to characters. The markdown forms: the canonical Markdown spelling.
std::string decode_label_text(std::string_view text, LabelTextMode mode);

// Length of the line-break tag ("<br>", "<br/>", "<br >", "<br />", b and r
// in either case) starting at pos; 0 when none.
std::size_t line_break_tag_length(std::string_view text, std::size_t pos) noexcept;

// Reads backslash escapes: newline_escapes 1 reads backslash-n as a newline,
// 2 also two backslashes as one. `pairs` holds `count` pairs of an escape
// letter and its replacement, tried in order. Unless keep_line_break_tags is
// set, each line-break tag becomes one newline. Everything else is copied.
std::string unescape_backslash_sequences(std::string_view text, int newline_escapes, const char* pairs,
                                         std::size_t count, bool keep_line_break_tags = false);

// Backslashes doubled, newlines as backslash-n.
std::string escape_backslashes_and_newlines(std::string_view text);

// Inverse of escape_backslashes_and_newlines; a backslash before a double
// quote also reads as the quote, so that quote_with_backslash_escapes
// reads back unchanged.
std::string unescape_backslashes_and_newlines(std::string_view text);

// The text without CR and LF.
std::string strip_line_breaks(std::string_view text);

// The quote byte, the text without quote bytes, CR and LF, the quote byte.
std::string quote_text(std::string_view text, char quote);

// As above; when a byte had to be dropped, one note about `subject` is
// appended to `notes`.
std::string quote_text(std::string_view text, char quote, std::string_view subject,
                       std::vector<text::WriteNote>& notes);

inline constexpr std::string_view kQuotedTextLossMessage =
    "a quote or line break inside a quoted text is left out";

constexpr bool has_line_break(std::string_view text) noexcept {
    for (char c : text) {
        if (c == '\r' || c == '\n') return true;
    }
    return false;
}

constexpr bool has_line_break_or_char(std::string_view text, char c) noexcept {
    for (char b : text) {
        if (b == '\r' || b == '\n' || b == c) return true;
    }
    return false;
}

// quote + escape_backslashes_and_newlines(text) + quote; quote bytes inside
// stay as they are.
std::string quote_escaped_text(std::string_view text, char quote);

// quote + the text with backslashes doubled, newlines as backslash-n and the
// quote byte as backslash-quote + quote.
std::string quote_with_backslash_escapes(std::string_view text, char quote);

// An icon written in a label as "fa:fa-NAME", or with a style letter after
// "fa" ("fab:fa-NAME" for brands; also s, r, l, d and k): where the words
// stand and the icon they name. NAME is letters, digits, "-" and "_"; the
// words start a word of the text.
struct LabelIcon {
    std::size_t start = 0;
    std::size_t length = 0;
    std::string_view icon;  // NAME, a view into the text
};

// The icons of the text, in order; one pass over it.
std::vector<LabelIcon> find_label_icons(std::string_view text);
bool has_label_icons(std::string_view text) noexcept;

}  // namespace diagram
