#pragma once
// Working state of one label Markdown reading, shared by its block pass,
// inline pass and recognisers. Positions are code point indices.

#include "diagram/markdown/label_markdown.hpp"

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace diagram::markdown {

struct BlockSpan {
    std::size_t start = 0;
    std::size_t end = 0;
    bool paragraph = false;
};

struct Match {
    std::size_t end = 0;
    bool ok = false;
};

class LabelMarkdownParser {
public:
    explicit LabelMarkdownParser(std::string_view input);

    void parse_blocks();
    void mark_gaps();
    LabelMarkdown take_result();

private:
    friend class InlinePass;

    // Output operations.
    void classify(std::size_t start, std::size_t end, LabelByteKind kind);
    void append_bytes(std::size_t start, std::size_t end);
    void append_literal(std::size_t start, std::size_t end);
    void append_text(std::size_t start, std::size_t end);
    void parse_inline(std::size_t start, std::size_t end);

    char32_t at(std::size_t i) const noexcept { return i < cp_.size() ? cp_[i] : U'\0'; }
    std::size_t size() const noexcept { return cp_.size(); }

    // Lines and block tests.
    std::size_t line_end(std::size_t pos) const noexcept;
    std::size_t next_line(std::size_t pos) const noexcept;
    bool is_blank_line(std::size_t pos) const noexcept;
    std::size_t indentation(std::size_t pos) const noexcept;
    bool is_indented(std::size_t pos) const noexcept;
    std::size_t through_blank_lines(std::size_t line_start) const noexcept;
    bool is_thematic_break(std::size_t pos) const noexcept;
    bool is_atx_heading(std::size_t pos) const noexcept;
    bool is_fence_opening(std::size_t pos) const noexcept;
    bool is_block_quote_line(std::size_t pos) const noexcept;
    std::size_t list_marker_end(std::size_t q, bool any_ordered) const noexcept;
    bool marker_then_blank(std::size_t after) const noexcept;
    bool starts_short_list_item(std::size_t pos) const noexcept;
    bool has_line_feed_after(std::size_t pos) const noexcept;
    bool block_tag_name_at(std::size_t pos, std::size_t& after) const noexcept;

    Match match_indented_code(std::size_t b) const;
    Match match_fenced_code(std::size_t b) const;
    Match match_list(std::size_t b) const;
    Match match_block_quote(std::size_t b) const;
    Match match_html_block(std::size_t pos) const;
    Match match_link_reference_definition(std::size_t pos) const;
    Match match_table(std::size_t pos) const;
    Match match_setext_heading(std::size_t b) const;
    std::size_t paragraph_end(std::size_t b) const;
    bool starts_html_block(std::size_t pos) const noexcept;
    bool ends_paragraph(std::size_t pos) const;
    bool starts_block(std::size_t pos) const;

    // Recognisers shared by the inline and block passes.
    Match match_open_tag(std::size_t start) const;
    Match match_closing_tag(std::size_t start) const;
    Match match_raw_html(std::size_t start, std::size_t end, bool& decided) const;
    Match match_inline_link(std::size_t start, std::size_t end) const;
    Match match_angle_autolink(std::size_t start, std::size_t end) const;
    Match match_extended_autolink(std::size_t start, std::size_t end) const;
    std::size_t find_text(std::size_t from, std::u32string_view needle) const noexcept;

    // The first position at or after `from` whose character passes a test,
    // or the text size. The last answer is kept, so that look-ups from later
    // starts before it (a crafted label restarts them at every opener) do
    // not walk the same text again.
    struct NextCache {
        std::size_t from = static_cast<std::size_t>(-1);
        std::size_t found = 0;
    };
    template <typename Test>
    std::size_t next_position(NextCache& cache, std::size_t from, Test test) const noexcept {
        if (from >= cache.from && from <= cache.found) return cache.found;
        std::size_t i = from;
        while (i < cp_.size() && !test(cp_[i])) ++i;
        cache.from = from;
        cache.found = i;
        return i;
    }
    // The first `close` from `from` before `end` that no backslash escapes
    // (backslashes counted from `from`), or `end`.
    std::size_t find_unescaped(std::size_t from, std::size_t end, char32_t close) const noexcept;

    std::string_view input_;
    std::u32string cp_;
    // The last run of e-mail name characters an autolink look-up walked, kept
    // so that look-ups from later starts inside it do not walk it again.
    mutable std::size_t email_name_from_ = static_cast<std::size_t>(-1);
    mutable std::size_t email_name_end_ = 0;
    mutable NextCache next_paren_;
    mutable NextCache next_double_quote_;
    mutable NextCache next_single_quote_;
    mutable NextCache next_link_stop_;
    std::vector<std::uint64_t> offsets_;
    std::vector<std::uint8_t> kinds_;
    std::vector<std::int16_t> styles_;
    std::int16_t current_style_ = 0;
    std::vector<BlockSpan> blocks_;
    std::string html_;
    int inline_depth_ = 0;
};

// Character classes of the label reading.
bool md_space(char32_t c) noexcept;
bool md_punct(char32_t c) noexcept;
bool md_alnum(char32_t c) noexcept;
constexpr bool md_placeholder(char32_t c) noexcept { return c >= 0xF0000 && c <= 0xFFFFD; }
constexpr bool md_ascii_letter(char32_t c) noexcept { return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z'); }
constexpr bool md_ascii_digit(char32_t c) noexcept { return c >= '0' && c <= '9'; }
constexpr bool md_ascii_alnum(char32_t c) noexcept { return md_ascii_letter(c) || md_ascii_digit(c); }
constexpr bool md_ascii_punct(char32_t c) noexcept {
    return (c >= 0x21 && c <= 0x2F) || (c >= 0x3A && c <= 0x40) || (c >= 0x5B && c <= 0x60) || (c >= 0x7B && c <= 0x7E);
}
constexpr bool md_email_char(char32_t c) noexcept {
    constexpr std::u32string_view kChars = U".!#$%&'*+/=?_`{|}~-";
    return kChars.find(c) != std::u32string_view::npos;
}
constexpr char32_t md_lower(char32_t c) noexcept { return c >= 'A' && c <= 'Z' ? c + 32 : c; }

}  // namespace diagram::markdown
