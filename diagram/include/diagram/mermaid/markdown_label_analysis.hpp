#pragma once
// The parts of a label reading that keep entity codes out of the HTML and
// Markdown passes (private-use placeholders), the joining of label lines and
// the comparison of two label HTML texts by their visible runs.

#include "diagram/style/rich_text.hpp"

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace diagram::markdown {

// U+F0000 + n.
constexpr std::uint32_t placeholder_char(std::uint32_t n) noexcept { return 0xF0000u + n; }

// n of a placeholder; 0xFFFE for a code point outside U+F0000..U+FFFFD.
constexpr std::uint32_t placeholder_index(std::uint32_t code_point) noexcept {
    if (code_point < 0xF0000u || code_point - 0xF0000u > 0xFFFDu) return 0xFFFEu;
    return code_point - 0xF0000u;
}

}  // namespace diagram::markdown

namespace diagram::mermaid {

// At most this many codes of one text get placeholders.
inline constexpr std::size_t kMaxEntityPlaceholders = 65534;

struct EntityCodeTable {
    std::vector<std::string> html;    // reference form of code n
    std::vector<std::string> source;  // code n as written ("#...;")
};

// Entity codes replaced by placeholders numbered from the table's size on.
std::string protect_entity_codes(std::string_view text, EntityCodeTable& codes);

// Placeholders whose number is below the list size replaced by the entry.
std::string expand_entity_placeholders(std::string_view text, const std::vector<std::string>& entries);

// The first line, then each further line after "\n    " (bit set) or "<br>".
std::string join_label_lines(const std::vector<std::string>& lines, const std::vector<bool>& gaps);

// The comparable runs of one line: white space collapsed, empty runs dropped,
// runs of one style merged, trailing spaces removed.
std::vector<RichSpan> normalise_line_runs(const RichBlock& line);

// True when both label HTML texts show the same lines of runs.
bool labels_look_alike(std::string_view a, std::string_view b);

// Conversion mode for the label formats: 2 for format 4, 256 for format 5.
constexpr int markdown_mode_of_format(std::uint8_t format) noexcept {
    return format == 4 ? 2 : format == 5 ? 256 : 0;
}

}  // namespace diagram::mermaid
