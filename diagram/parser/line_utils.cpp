/*
 * Text helpers for line-based parsers: they pick out and count lines, trim blanks, match keywords
 * and gather the lines of a block. The functions that return a string_view hand back a slice of
 * the caller's text, or a table entry, so that memory has to outlive the result. The ones that
 * return a std::string make a copy. Blanks here are space and tab, while the util trims set their
 * own limits.
 */
#include "diagram/parser/line_utils.hpp"

#include <algorithm>
#include <cctype>

#include "util/text.hpp"

namespace diagram::parser {

namespace {

constexpr bool is_blank(char c) noexcept { return c == ' ' || c == '\t'; }

// A UTF-8 byte of the form 10xxxxxx, which cannot begin a character.
constexpr bool is_continuation(char c) noexcept {
    return (static_cast<unsigned char>(c) & 0xC0) == 0x80;
}

constexpr char lower_ascii(char c) noexcept { return (c >= 'A' && c <= 'Z') ? static_cast<char>(c - 'A' + 'a') : c; }

}  // namespace

std::string_view nth_line(std::string_view text, int n) noexcept {
    if (n < 1) return {};
    std::size_t start = 0;
    for (int line = 1; line < n; ++line) {
        const std::size_t end = text.find_first_of("\r\n", start);
        if (end == std::string_view::npos) return {};
        start = end + line_end_length(text, end);
    }
    if (start >= text.size()) return {};
    const std::size_t end = std::min(text.find_first_of("\r\n", start), text.size());
    return text.substr(start, end - start);
}

int count_lines(std::string_view text) noexcept {
    int lines = 0;
    for (std::size_t i = 0; i < text.size(); ++i) {
        // A '\r' that line_end_length takes as part of a longer line end is passed over here, and
        // its '\n' is counted instead.
        if (text[i] == '\n' || (text[i] == '\r' && line_end_length(text, i) == 1)) ++lines;
    }
    const char last = text.empty() ? '\n' : text.back();
    // A last line without a line end still counts: "a\nb" and "a\nb\n" both give 2, and an empty
    // text gives 0.
    return last == '\n' || last == '\r' ? lines : lines + 1;
}

bool has_text_before_on_line(std::string_view text, std::size_t offset) noexcept {
    std::size_t i = std::min(offset, text.size());
    while (i > 0) {
        char c = text[i - 1];
        if (c == '\n' || c == '\r') return false;
        if (c != ' ' && c != '\t') return true;
        --i;
    }
    return false;
}

std::size_t skip_blanks_from(std::string_view text, std::size_t index) noexcept {
    while (index < text.size() && is_blank(text[index])) ++index;
    return index;
}

std::string_view trim_blanks_right(std::string_view text) noexcept {
    while (!text.empty() && is_blank(text.back())) text.remove_suffix(1);
    return text;
}

std::string_view trim_blanks(std::string_view text) noexcept {
    return trim_blanks_right(text.substr(skip_blanks_from(text, 0)));
}

std::string_view utf8_prefix(std::string_view text, std::size_t n) noexcept {
    if (n >= text.size()) return text;
    std::size_t cut = n;
    while (cut > 0 && is_continuation(text[cut])) --cut;
    return text.substr(0, cut);
}

bool iequals_ascii(std::string_view a, std::string_view b) noexcept {
    if (a.size() != b.size()) return false;
    for (std::size_t i = 0; i < a.size(); ++i) {
        if (lower_ascii(a[i]) != lower_ascii(b[i])) return false;
    }
    return true;
}

std::optional<std::string_view> find_keyword_ci(const std::string_view* table, std::size_t count,
                                                std::string_view text) noexcept {
    if (table == nullptr) return std::nullopt;
    for (std::size_t i = 0; i < count; ++i) {
        if (iequals_ascii(table[i], text)) return table[i];
    }
    return std::nullopt;
}

// The case must match, and the keyword must end the line or be followed by a blank, so "@includes"
// is no "@include". rest is written only on success.
bool starts_with_keyword(std::string_view line, std::string_view keyword, std::string_view& rest) noexcept {
    if (line.size() < keyword.size() || line.substr(0, keyword.size()) != keyword) return false;
    if (line.size() > keyword.size() && !is_blank(line[keyword.size()])) return false;
    rest = util::trim_ascii_left(line.substr(keyword.size()));
    return true;
}

std::string to_lower_ascii(std::string_view text) {
    std::string out(text);
    for (char& c : out) c = util::ascii_lower(c);
    return out;
}

std::string_view strip_double_quotes(std::string_view text) noexcept {
    if (text.size() >= 2 && text.front() == '"' && text.back() == '"') return text.substr(1, text.size() - 2);
    return text;
}

std::string strip_stereotype_brackets(std::string_view text) {
    // The two ends are stripped independently, so "<<a" also gives "a".
    if (text.size() >= 4 && text.substr(0, 2) == "<<") text.remove_prefix(2);
    if (text.size() >= 2 && text.substr(text.size() - 2) == ">>") text.remove_suffix(2);
    return std::string(text);
}

std::string collect_block_text(const LineSource& next_line, std::string_view end_marker, bool ignore_case,
                               bool keep_leading_blank) {
    std::string out;
    bool first = true;
    while (std::optional<std::string> raw = next_line()) {
        std::string_view line = util::trim_ascii(*raw);
        // Only the line is lowered, so with ignore_case the end marker must be passed in lower
        // case.
        bool at_end = ignore_case ? to_lower_ascii(line) == end_marker : line == end_marker;
        if (at_end) break;
        // For the lines "" and "a" the result is "\na" with keep_leading_blank and "a" without it,
        // since an empty out then gets no separator.
        if (keep_leading_blank ? !first : !out.empty()) out.push_back('\n');
        out.append(line);
        first = false;
    }
    return out;
}

}  // namespace diagram::parser
