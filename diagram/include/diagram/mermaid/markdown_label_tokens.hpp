#pragma once
// A Markdown label as tokens: one per visible character, plus emphasis
// delimiters and markup copied as written. The emphasis writer turns the
// per-character styles back into delimiters.

#include "diagram/text/label_text.hpp"

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace diagram::mermaid {

// How a label's entity codes are read. Bit 0 (raw_html and
// raw_html_kept_codes) leaves the HTML unnormalised while the codes are
// protected; bit 1 (kept_codes and raw_html_kept_codes) keeps the codes as
// placeholders in the analysed text.
enum class LabelVariant : std::uint8_t { plain = 0, raw_html = 1, kept_codes = 2, raw_html_kept_codes = 3 };

// The reading mode of a label: its variant, and whether it is a Markdown
// string.
struct LabelMode {
    LabelVariant variant = LabelVariant::plain;
    bool markdown_string = false;

    bool operator==(const LabelMode&) const = default;
};

enum class MarkdownLabelTokenKind : std::uint8_t {
    Text = 0,       // one whole UTF-8 character
    Delimiter = 1,  // "**", "*", "__" or "_"
    Markup = 2,     // "\n", a tag, an entity code, a generic tilde: copied as written
};

struct MarkdownLabelToken {
    MarkdownLabelTokenKind kind = MarkdownLabelTokenKind::Text;
    std::string text;
    std::uint8_t escaped = 0;
    std::uint8_t strong = 0;
    std::uint8_t emphasis = 0;

    // Strong in the low byte, emphasis in the high byte.
    std::uint16_t style_word() const noexcept {
        return static_cast<std::uint16_t>(strong | (emphasis << 8));
    }
    void set_style_word(std::uint16_t word) noexcept {
        strong = static_cast<std::uint8_t>(word & 0xFF);
        emphasis = static_cast<std::uint8_t>(word >> 8);
    }
};

using MarkdownLabelTokenList = std::vector<MarkdownLabelToken>;

enum class EmphasisStyle : std::uint8_t { Strong = 0, Emphasis = 1 };

struct OpenEmphasis {
    EmphasisStyle style = EmphasisStyle::Strong;
    std::string delimiter;
};

bool is_space_token(const MarkdownLabelToken& token) noexcept;
bool is_space_text_token(const MarkdownLabelToken& token) noexcept;
// A one-space or one-tab Text token, or Markup (not "\n") that shows nothing.
bool is_blank_token(const MarkdownLabelToken& token);
bool is_break_or_blank_markup(const MarkdownLabelToken& token);
// spacing 1 also takes blank markup as a break.
bool is_break_token(const MarkdownLabelToken& token, std::uint8_t spacing);

// One Text token per UTF-8 character, all with the given style word.
void append_text_tokens(MarkdownLabelTokenList& list, std::string_view text, std::uint16_t style_word);
void erase_token_and_spaces_after(MarkdownLabelTokenList& list, std::size_t position);
// Start of the trailing run of blank tokens within [begin, end).
std::size_t find_trailing_blanks(const MarkdownLabelTokenList& list, std::size_t begin, std::size_t end);
// Per token: the end of its run of the style, or its own index without it.
std::vector<std::size_t> style_run_ends(const MarkdownLabelTokenList& list, EmphasisStyle style);
MarkdownLabelTokenList settle_break_styles(MarkdownLabelTokenList list, std::uint8_t spacing);

// Asterisk delimiters only.
MarkdownLabelTokenList write_emphasis_delimiters(const MarkdownLabelTokenList& list, std::uint8_t spacing);
// As above, but a run that reaches the last token uses "__"/"_", so the text
// never ends in '*'.
MarkdownLabelTokenList write_class_member_emphasis_delimiters(const MarkdownLabelTokenList& list,
                                                              std::uint8_t spacing);
void close_emphasis_above(std::vector<OpenEmphasis>& stack, MarkdownLabelTokenList& out, std::size_t depth);

// Every one-byte punctuation Text token but '"', '&' and '<' gets escaped.
void escape_all_punctuation(MarkdownLabelTokenList& list);
MarkdownLabelTokenList trim_token_list(const MarkdownLabelTokenList& list, bool markdown_string, bool keep_leading);
// raw off: Text runs also get '<' and '&' neutralised where they open markup.
std::string render_tokens(const MarkdownLabelTokenList& list, bool raw);

// One escaped label line per "\n"-separated line.
std::vector<std::string> escape_label_lines(std::string_view text);
// True when the text reads as itself inside a Markdown string.
bool is_plain_markdown_safe(std::string_view text);
bool keeps_entity_placeholders(LabelVariant variant) noexcept;
// The mode of the rich label markup for a reader's text mode: kept codes for
// markdown_variant_2, a Markdown string for markdown_variant_3, else plain.
LabelMode rich_markup_flags_for_text_mode(LabelTextMode mode) noexcept;

}  // namespace diagram::mermaid
