#pragma once
// The parts of a label reading that keep entity codes out of the HTML and
// Markdown passes (private-use placeholders), the joining of label lines and
// the comparison of two label HTML texts by their visible runs.

#include "diagram/mermaid/markdown_label_tokens.hpp"
#include "diagram/style/rich_text.hpp"
#include "diagram/style/rich_text_cache.hpp"

#include <cstdint>
#include <optional>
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

// One label read as Mermaid reads it.
struct AnalysedLabel {
    std::string text;  // codes protected, HTML normalised
    std::string html;  // Markdown reading of text
    std::vector<std::uint8_t> byte_kinds;
    std::vector<std::int16_t> byte_styles;
    EntityCodeTable codes;
    bool keeps_placeholders = false;

    // html with placeholders expanded to their references when kept.
    std::string rendered_html() const;
};

AnalysedLabel analyse_label(std::string_view source, LabelMode mode);
std::string label_html(std::string_view source, LabelMode mode);
// HTML normalised, entity codes exactly as written.
std::string normalise_label_html(std::string_view source);
// marker_bits: set where an "&lt;"/"&gt;" stands for a generic tilde.
MarkdownLabelTokenList label_tokens(const AnalysedLabel& label, bool class_mode, const std::vector<bool>* marker_bits);

// The first line, then each further line after "\n    " (bit set) or "<br>".
std::string join_label_lines(const std::vector<std::string>& lines, const std::vector<bool>& gaps);

// The comparable runs of one line: white space collapsed, empty runs dropped,
// runs of one style merged, trailing spaces removed.
std::vector<RichSpan> normalise_line_runs(const RichBlock& line);

// True when both label HTML texts show the same lines of runs.
bool labels_look_alike(std::string_view a, std::string_view b);

// One label HTML text to compare many with: matches(a) is
// labels_look_alike(a, html). Its lines of runs are read once, and only
// when a text other than itself is compared.
class LabelLook {
public:
    explicit LabelLook(std::string_view html) : html_(html) {}
    bool matches(std::string_view html) const;

private:
    std::string html_;
    mutable std::optional<std::vector<std::vector<RichSpan>>> lines_;
};

// One bit per gap: set where a line feed renders like "<br>".
std::vector<bool> choose_newline_breaks(const std::vector<std::string>& lines);
// The physical lines of a Markdown-string label for display text.
std::vector<std::string> markdown_label_lines(std::string_view text);
// Display text as label source for the mode.
std::string label_source_for_mode(std::string_view text, LabelMode mode);
// The HTML a label with this display text shows.
std::string label_display_html(std::string_view text, LabelMode mode);

// Conversion mode for the label formats: kept codes for ER labels, a
// Markdown string for state labels, plain for the others.
constexpr LabelMode markdown_mode_of_format(LabelTextFormat format) noexcept {
    if (format == LabelTextFormat::MermaidEr) return {LabelVariant::kept_codes, false};
    if (format == LabelTextFormat::MermaidState) return {LabelVariant::plain, true};
    return {};
}

}  // namespace diagram::mermaid
