#pragma once
// One-line classification of Markdown block syntax, with the small text
// routines that the rest of the Markdown parser shares with it.

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace ui2::md {

// Half-open byte range [begin, end) in some text.
struct ByteRange {
    std::size_t begin = 0;
    std::size_t end = 0;

    std::size_t size() const noexcept { return end - begin; }
    bool empty() const noexcept { return end == begin; }
    std::string_view in(std::string_view text) const { return text.substr(begin, end - begin); }

    bool operator==(const ByteRange&) const = default;
};

// What earlier lines left open; a value-initialised state starts a document.
struct ScanState {
    bool in_fence = false;
    bool fence_tilde = false;     // the open fence is made of '~' (else '`')
    uint8_t fence_length = 0;     // opening run length, at most 31
    uint8_t fence_indent = 0;     // columns of the opening fence, 0..3
    uint8_t reserved0 = 0;        // always 0 (6 bits when packed)
    uint8_t reserved1 = 0;        // always 0 (4 bits when packed)
    bool in_pre = false;
    uint8_t details_depth = 0;    // open "details" elements, 0..3
    bool nested = false;          // list item or quote content: no "pre"/"details" blocks
    bool in_comment = false;

    // Bits 0..23 of the result; each field is clamped to its width.
    uint32_t pack() const noexcept;
    static ScanState unpack(uint32_t word) noexcept;

    bool operator==(const ScanState&) const = default;
};
static_assert(sizeof(ScanState) == 10, "ScanState is copied freely as ten bytes");

inline constexpr uint8_t kMaxFenceLength = 31;
inline constexpr uint8_t kMaxDetailsDepth = 3;

enum class LineKind : uint8_t {
    Blank = 0,
    Text = 1,
    Definition = 2,
    AtxHeading = 3,
    SetextUnderline = 4,
    Rule = 5,
    Fence = 6,
    IndentedCode = 7,
    ListItem = 8,
    Quote = 9,
    TableRow = 10,
    TableDelimiter = 11,
    HtmlPre = 12,
    Details = 13,
    HtmlComment = 14,
};

// The kind of one line and the positions the block builders need. Offsets
// are bytes in the line; columns count a space as 1 and a tab as 4.
struct LineScan {
    LineKind kind = LineKind::Text;
    int32_t indent = 0;
    int32_t content_offset = 0;
    int32_t level = 0;          // heading level, or underline level
    int32_t setext_level = 0;   // level the line would have as an underline
    bool closing = false;       // closes a fence, a "pre" block or a "details" element
    ByteRange info{};           // first word of a fence's info string
    bool ordered = false;
    int32_t number = 0;
    char marker = 0;            // '-', '*', '+', or '.' / ')' after the digits
    int32_t content_indent = 0;
    bool task_checked = false;
    bool task = false;
    uint64_t task_offset = 0;   // the byte between the task box brackets
};

// Classifies one line (without its line break) and updates the state.
LineScan scan_line(std::string_view line, ScanState& state);

// True when an odd number of backslashes stands directly before pos.
bool is_escaped(std::string_view text, std::size_t pos);

// A code span opened by the backtick run at pos. All zero when there is none.
struct CodeSpanMatch {
    std::size_t content_start = 0;
    std::size_t close_start = 0;
    std::size_t end = 0;  // just after the closing run

    bool matched() const noexcept { return end != 0; }
    bool operator==(const CodeSpanMatch&) const = default;
};
CodeSpanMatch match_code_span(std::string_view text, std::size_t pos);

// Follows "<!--" / "-->" over one line, skipping code spans and escapes.
void update_comment_state(std::string_view line, bool& in_comment);

// 1 for a run of '=', 2 for a run of two or more '-', each followed only by
// blanks; 0 otherwise.
int setext_underline_level(std::string_view text);

// Optional ':', one or more '-', optional ':'.
bool is_delimiter_cell(std::string_view cell);

// Trimmed cells of a pipe-table row, as ranges in row. Never empty.
std::vector<ByteRange> split_table_row(std::string_view row);
// Calls f with each trimmed cell of a pipe-table row, as ranges in row, in
// order: a row of nothing gives one empty cell.
template <class F>
void for_each_table_cell(std::string_view row, F f) {
    std::size_t begin = 0;
    std::size_t end = row.size();
    while (begin < end && (row[begin] == ' ' || row[begin] == '\t')) ++begin;
    while (end > begin && (row[end - 1] == ' ' || row[end - 1] == '\t')) --end;
    if (begin < end && row[begin] == '|') ++begin;
    if (begin < end && row[end - 1] == '|' && !is_escaped(row, end - 1)) --end;
    const auto cell = [&](std::size_t from, std::size_t to) {
        while (from < to && (row[from] == ' ' || row[from] == '\t')) ++from;
        while (to > from && (row[to - 1] == ' ' || row[to - 1] == '\t')) --to;
        f(ByteRange{from, to});
    };
    std::size_t cell_start = begin;
    for (std::size_t i = begin; i < end; ++i) {
        if (row[i] == '|' && !is_escaped(row, i)) {
            cell(cell_start, i);
            cell_start = i + 1;
        }
    }
    cell(cell_start, end);
}

bool same_cell_count(std::string_view row_a, std::string_view row_b);

// An HTML tag "<name" (or "</name" when closing) at pos, the name compared
// without ASCII case and followed by the end, a blank, '/' or '>'.
bool is_tag_at(std::string_view text, std::size_t pos, std::string_view name, bool closing);
// Position of the first such tag at or after from, or -1.
std::ptrdiff_t find_tag(std::string_view text, std::size_t from, std::string_view name, bool closing);

}  // namespace ui2::md
