/*
 * Finds lines in a text whose line ends may be LF, CRLF or a lone CR. The constructor scans the
 * text once and records the offset at which each line starts, and the later lookups by line number
 * or offset work from that list. Line numbers start at 1. The lines handed out are views, not
 * copies, so the text must outlive them.
 */
#include "diagram/parser/line_index.hpp"

#include <algorithm>

namespace diagram::parser {

std::size_t line_end_length(std::string_view text, std::size_t offset) noexcept {
    if (offset >= text.size()) return 0;
    if (text[offset] == '\n') return 1;
    if (text[offset] != '\r') return 0;
    return offset + 1 < text.size() && text[offset + 1] == '\n' ? 2 : 1;
}

// For "a\r\nb" the starts are 0 and 3.
LineIndex::LineIndex(std::string_view text) : text_(text) {
    starts_.push_back(0);
    const char* const begin = text.data();
    const char* const end = begin + text.size();
    for (const char* p = begin; p < end; ++p) {
        if (*p != '\n' && *p != '\r') continue;
        // Stepping over the CR makes CRLF one line end; otherwise it would yield an extra empty
        // line.
        if (*p == '\r' && p + 1 < end && p[1] == '\n') ++p;
        starts_.push_back(static_cast<std::size_t>(p + 1 - begin));
    }
}

std::size_t LineIndex::line_count() const noexcept {
    // A final line end leaves a start at text.size() that is not counted: "a\n" has starts 0 and 2
    // but one line, "a\nb" has two lines, and an empty text has none.
    const std::size_t last = text_.empty() ? 0 : text_.size() - 1;
    const bool ends_with_line_end = !text_.empty() && (text_[last] == '\n' || text_[last] == '\r');
    return text_.empty() || ends_with_line_end ? starts_.size() - 1 : starts_.size();
}

std::string_view LineIndex::line(std::size_t n) const noexcept {
    std::string_view line = line_with_end(n);
    // LF goes first so that a CRLF loses both characters.
    if (!line.empty() && line.back() == '\n') line.remove_suffix(1);
    if (!line.empty() && line.back() == '\r') line.remove_suffix(1);
    return line;
}

std::string_view LineIndex::line_with_end(std::size_t n) const noexcept {
    if (n < 1 || n > starts_.size()) return {};
    const std::size_t begin = starts_[n - 1];
    const std::size_t end = n < starts_.size() ? starts_[n] : text_.size();
    return text_.substr(begin, end - begin);
}

std::size_t LineIndex::line_of(std::size_t offset) const noexcept {
    const auto after = std::upper_bound(starts_.begin(), starts_.end(), std::min(offset, text_.size()));
    return static_cast<std::size_t>(after - starts_.begin());
}

std::size_t LineIndex::offset_of_line(std::size_t n) const noexcept {
    if (n < 1 || n > starts_.size()) return text_.size();
    return starts_[n - 1];
}

std::vector<std::string_view> LineIndex::lines() const {
    std::vector<std::string_view> out;
    const std::size_t count = line_count();
    out.reserve(count);
    for (std::size_t n = 1; n <= count; ++n) out.push_back(line(n));
    return out;
}

// Unlike lines(), this keeps the empty line after a final line end: "a\n" gives "a" and "", and an
// empty text gives one empty line.
std::vector<std::string_view> LineIndex::lines_with_last() const {
    std::vector<std::string_view> out;
    out.reserve(starts_.size());
    for (std::size_t n = 1; n <= starts_.size(); ++n) out.push_back(line(n));
    return out;
}

const LineIndex& line_index_for(std::string_view text, const LineIndex* given, std::optional<LineIndex>& own) {
    // Address and length are compared, not content. Otherwise the index is built in own, which
    // must live as long as the returned reference.
    if (given != nullptr && given->text().data() == text.data() && given->text().size() == text.size()) return *given;
    return own.emplace(text);
}

std::vector<std::string_view> split_lines(std::string_view text) { return LineIndex(text).lines(); }

std::vector<std::string_view> split_lines_keep_last(std::string_view text) {
    return LineIndex(text).lines_with_last();
}

}  // namespace diagram::parser
