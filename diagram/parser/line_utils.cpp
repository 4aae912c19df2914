#include "diagram/parser/line_utils.hpp"

#include <algorithm>
#include <cctype>
#include <cstring>

#include "util/text.hpp"

namespace diagram::parser {

namespace {

constexpr bool is_blank(char c) noexcept { return c == ' ' || c == '\t'; }

constexpr bool is_continuation(char c) noexcept {
    return (static_cast<unsigned char>(c) & 0xC0) == 0x80;
}

std::string_view drop_cr(std::string_view line) noexcept {
    if (!line.empty() && line.back() == '\r') line.remove_suffix(1);
    return line;
}

constexpr char lower_ascii(char c) noexcept { return (c >= 'A' && c <= 'Z') ? static_cast<char>(c - 'A' + 'a') : c; }

}  // namespace

std::string_view nth_line(std::string_view text, int n) noexcept {
    if (n < 1) return {};
    std::size_t start = 0;
    for (int line = 1; line < n; ++line) {
        const void* lf = std::memchr(text.data() + start, '\n', text.size() - start);
        if (lf == nullptr) return {};
        start = static_cast<std::size_t>(static_cast<const char*>(lf) - text.data()) + 1;
    }
    if (start >= text.size()) return {};
    std::size_t end = text.find('\n', start);
    if (end == std::string_view::npos) end = text.size();
    return drop_cr(text.substr(start, end - start));
}

int count_lines(std::string_view text) noexcept {
    if (text.empty()) return 0;
    auto lfs = static_cast<int>(std::count(text.begin(), text.end(), '\n'));
    return text.back() == '\n' ? lfs : lfs + 1;
}

std::vector<std::string_view> split_lines(std::string_view text) {
    std::vector<std::string_view> lines;
    std::size_t start = 0;
    while (start < text.size()) {
        std::size_t end = text.find('\n', start);
        if (end == std::string_view::npos) end = text.size();
        lines.push_back(drop_cr(text.substr(start, end - start)));
        start = end + 1;
    }
    return lines;
}

bool has_text_before_on_line(std::string_view text, std::size_t offset) noexcept {
    std::size_t i = std::min(offset, text.size());
    while (i > 0) {
        char c = text[i - 1];
        if (c == '\n') return false;
        if (c != ' ' && c != '\t' && c != '\r') return true;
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

bool starts_with_keyword(std::string_view line, std::string_view keyword, std::string_view& rest) noexcept {
    if (line.size() < keyword.size() || line.substr(0, keyword.size()) != keyword) return false;
    if (line.size() > keyword.size() && !is_blank(line[keyword.size()])) return false;
    rest = util::trim_ascii_left(line.substr(keyword.size()));
    return true;
}

std::string to_lower_ascii(std::string_view text) {
    std::string out(text);
    for (char& c : out) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    return out;
}

std::string_view strip_double_quotes(std::string_view text) noexcept {
    if (text.size() >= 2 && text.front() == '"' && text.back() == '"') return text.substr(1, text.size() - 2);
    return text;
}

std::string strip_stereotype_brackets(std::string_view text) {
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
        bool at_end = ignore_case ? to_lower_ascii(line) == end_marker : line == end_marker;
        if (at_end) break;
        if (keep_leading_blank ? !first : !out.empty()) out.push_back('\n');
        out.append(line);
        first = false;
    }
    return out;
}

}  // namespace diagram::parser
