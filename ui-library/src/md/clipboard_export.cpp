/*
 * Turns the selected part of one block back into markdown, given byte offsets into the block's
 * plain text. The block is flattened into a segment stream, and the writers walk the block tree in
 * the same order, taking one segment from ClipboardCursor for each piece they pass. The cursor
 * cuts each segment to the selection; the writers drop what comes out empty and put the markdown
 * syntax around the rest. Each writer must therefore take its segments even when it writes
 * nothing, or the later ones would get the wrong text. A wrong kind, a missing segment or a
 * leftover one fails an assertion.
 */
#include "ui2/md/clipboard_export.hpp"

#include <algorithm>
#include <string_view>
#include <type_traits>
#include <utility>
#include <vector>

#include "diagram/parser/line_index.hpp"
#include "ui2/core/log.hpp"
#include "ui2/md/block_segments.hpp"
#include "ui2/md/inline_writer.hpp"
#include "ui2/md/line_scanner.hpp"
#include "util/text.hpp"

namespace ui2::md {
namespace {

// Walks the block's segment stream in step with the writers, giving each
// segment's part inside [start, end) of the plain text.
struct ClipboardCursor {
    std::vector<PlainSegment> segments;
    std::size_t next = 0;
    int32_t consumed = 0;  // selectable bytes passed
    int32_t start = 0;
    int32_t end = 0;

    // Segments that are not selectable return nothing and do not move `consumed`, so start and end
    // count selectable bytes alone. With start 3 and end 8, a first segment of 5 bytes gives lo 3
    // and hi 5, its last two bytes; a next one of 6 bytes has 5 before it and gives lo 0 and hi 3.
    // Outside the selection lo equals hi and the result is empty.
    std::string take(SegmentKind expected) {
        if (next >= segments.size()) log::assert_fail("markdown clipboard segment stream exhausted");
        const PlainSegment& segment = segments[next++];
        if (segment.kind != expected) log::assert_fail("markdown clipboard segment kind mismatch");
        if (!segment.selectable) return {};
        const auto size = static_cast<int32_t>(segment.text.size());
        const int32_t before = consumed;
        const int32_t lo = std::min(std::max(start - before, 0), size);
        const int32_t hi = std::min(std::max(end - before, lo), size);
        consumed += size;
        return segment.text.substr(static_cast<std::size_t>(lo), static_cast<std::size_t>(hi - lo));
    }
};

// The selected parts of the runs; a run with nothing selected is dropped.
std::vector<InlineRun> select_runs(ClipboardCursor& cursor, const std::vector<InlineRun>& runs) {
    std::vector<InlineRun> out;
    for (const InlineRun& run : runs) {
        // The cast needs the alternatives of InlineRun to stand in the same order as the first
        // values of SegmentKind. The segment is taken before the empty check, so a dropped run
        // still moves the cursor.
        std::string text = cursor.take(static_cast<SegmentKind>(run.index()));
        if (text.empty()) continue;
        std::visit(
            [&](const auto& r) {
                using T = std::decay_t<decltype(r)>;
                if constexpr (std::is_same_v<T, PlainText>) {
                    out.emplace_back(PlainText{std::move(text)});
                } else if constexpr (std::is_same_v<T, StyledText>) {
                    out.emplace_back(StyledText{std::move(text), r.style});
                } else if constexpr (std::is_same_v<T, CodeSpan>) {
                    out.emplace_back(CodeSpan{std::move(text), r.style});
                } else if constexpr (std::is_same_v<T, LinkSpan>) {
                    out.emplace_back(LinkSpan{std::move(text), r.url, r.style});
                } else if constexpr (std::is_same_v<T, AutoLink>) {
                    // Part of a bare link: a link to the whole url.
                    out.emplace_back(LinkSpan{std::move(text), r.url, SpanStyle::None});
                } else if constexpr (std::is_same_v<T, ImageSpan>) {
                    // Copied whole so that the image keeps its other fields; the alt text alone is
                    // cut to the selection.
                    ImageSpan image = r;
                    image.alt = std::move(text);
                    out.emplace_back(std::move(image));
                } else {
                    // A new run type without a branch of its own fails to compile here instead of
                    // being written as a line break.
                    static_assert(std::is_same_v<T, LineBreak>);
                    out.emplace_back(LineBreak{});
                }
            },
            run);
    }
    return out;
}

// `first` before the text and `rest` after every line feed but a last one.
std::string prefix_lines(std::string_view text, std::string_view first, std::string_view rest) {
    // "a\nb" with "- " and two spaces gives "- a\n  b". Empty text would still give `first`, so
    // the callers leave out empty bodies beforehand.
    std::string out(first);
    for (std::size_t i = 0; i < text.size(); ++i) {
        out += text[i];
        if (text[i] == '\n' && i + 1 < text.size()) out += rest;
    }
    return out;
}

// Paragraph lines that would read as another block get an escape where
// that block's syntax starts; empty lines at the start are dropped.
std::string escape_paragraph_lines(std::string_view text) {
    std::string out;
    for (const std::string_view line : diagram::parser::split_lines_keep_last(text)) {
        if (!out.empty()) out += '\n';
        const std::size_t pos = line.find_first_not_of(" \t");
        if (pos == std::string_view::npos) {
            out += line;
            continue;
        }
        // A fresh state for each line judges it by itself, as if nothing above it were open.
        ScanState state;
        const LineScan scan = scan_line(line, state);
        switch (scan.kind) {
            // A backslash before a blank is no escape in markdown, so the first blank becomes a
            // character reference. Four spaces and "x" turn into "&#32;", three spaces and "x",
            // which no longer opens with an indent.
            case LineKind::IndentedCode:
                out += line[0] == '\t' ? "&#9;" : "&#32;";
                out += line.substr(1);
                break;
            // The backslash goes after the leading blanks, directly before the syntax: "  # x"
            // becomes "  \# x". Escaping a delimiter row also keeps a row above it from becoming a
            // table header.
            case LineKind::AtxHeading:
            case LineKind::SetextUnderline:
            case LineKind::Rule:
            case LineKind::Fence:
            case LineKind::Quote:
            case LineKind::TableDelimiter:
                out += line.substr(0, pos);
                out += '\\';
                out += line.substr(pos);
                break;
            // A backslash before a digit would stay visible as text, so in an ordered item it goes
            // behind the number: "12. a" becomes "12\. a", while "- a" becomes "\- a".
            case LineKind::ListItem: {
                std::size_t at = pos;
                if (scan.ordered) {
                    while (at < line.size() && util::is_ascii_digit(line[at])) ++at;
                }
                out += line.substr(0, at);
                out += '\\';
                out += line.substr(at);
                break;
            }
            default: out += line; break;
        }
    }
    return out;
}

// A heading text that is only "#"s, or ends in a run of them after a blank,
// would lose that run as the closing sequence: the run's first "#" is
// escaped.
std::string escape_closing_hashes(std::string text) {
    // "a ##" becomes "a \##" and "##" becomes "\##", but "a#" stays, since no blank stands before
    // its run. The text must not be empty, because an empty one would take the first branch and
    // gain a backslash; write_block returns before that.
    const std::size_t last = text.find_last_not_of('#');
    if (last == std::string::npos) {
        text.insert(0, 1, '\\');
    } else if (last + 1 < text.size() && (text[last] == ' ' || text[last] == '\t')) {
        text.insert(last + 1, 1, '\\');
    }
    return text;
}

// Declared ahead because lists, quotes and details hold blocks of their own, so the writers below
// call back into it.
std::string write_block(ClipboardCursor& cursor, const Block& block);

// Writes child blocks in order, with `separator` between those that gave text. The cursor's
// Separator is taken between all neighbours, empty or not, because the stream has one there
// whatever is selected. If the middle one of three blocks is empty, two segments are taken but one
// separator is written.
std::string write_block_list_markdown(ClipboardCursor& cursor, const std::vector<Block>& blocks,
                                      std::string_view separator) {
    std::string out;
    for (std::size_t i = 0; i < blocks.size(); ++i) {
        const std::string text = write_block(cursor, blocks[i]);
        if (!text.empty()) {
            if (!out.empty()) out += separator;
            out += text;
        }
        if (i + 1 < blocks.size()) cursor.take(SegmentKind::Separator);
    }
    return out;
}

using Grid = std::vector<std::vector<std::vector<InlineRun>>>;

// Keeps an entry for each cell, empty or not, so that an index in the result is still the table's
// column.
std::vector<std::vector<InlineRun>> collect_row(ClipboardCursor& cursor, const TableRow& row) {
    std::vector<std::vector<InlineRun>> cells;
    cells.reserve(row.size());
    for (std::size_t i = 0; i < row.size(); ++i) {
        if (i > 0) cursor.take(SegmentKind::CellSeparator);
        cells.push_back(select_runs(cursor, row[i]));
    }
    return cells;
}

// One table line over columns [first, last]; rows and cells outside the
// grid come out empty.
std::string write_table_row(std::size_t first, std::size_t last, const Grid& grid, std::size_t row) {
    std::string out = "|";
    for (std::size_t column = first; column <= last; ++column) {
        std::string cell;
        if (row < grid.size() && column < grid[row].size()) cell = inline_runs_to_markdown(grid[row][column], true);
        out += ' ';
        out += cell;
        out += " |";
    }
    return out;
}

// Collects the whole table first, since the first and last column with selected text are known
// only after the last row. Grid row 0 is the header and table row i is grid row i + 1. The output
// is the rectangle around the cells with text; cells inside it without selected text are written
// empty.
std::string write_table_markdown(ClipboardCursor& cursor, const TableBlock& table) {
    Grid grid;
    grid.reserve(table.rows.size() + 1);
    grid.push_back(collect_row(cursor, table.header));
    for (const TableRow& row : table.rows) {
        cursor.take(SegmentKind::Separator);
        grid.push_back(collect_row(cursor, row));
    }

    // Both minimums start past the end and both maximums at 0, so the first cell with text sets
    // all four.
    std::size_t min_row = grid.size();
    std::size_t max_row = 0;
    std::size_t min_column = table.header.size();
    std::size_t max_column = 0;
    std::size_t count = 0;
    const std::vector<InlineRun>* last = nullptr;
    for (std::size_t r = 0; r < grid.size(); ++r) {
        for (std::size_t c = 0; c < grid[r].size(); ++c) {
            if (grid[r][c].empty()) continue;
            min_row = std::min(min_row, r);
            max_row = std::max(max_row, r);
            min_column = std::min(min_column, c);
            max_column = std::max(max_column, c);
            ++count;
            last = &grid[r][c];
        }
    }
    // Inside one cell the selection is that cell's text, not a table.
    if (count <= 1) return last == nullptr ? std::string() : escape_paragraph_lines(inline_runs_to_markdown(*last, false));

    // A markdown table needs a header line, so one is written even when the header is not
    // selected: the row index grid.size() lies outside the grid and gives empty cells. With text
    // in rows 2 and 3, columns 1 and 2, the output is an empty header of two cells, the delimiter
    // row, then rows 2 and 3.
    std::string out = write_table_row(min_column, max_column, grid, min_row == 0 ? 0 : grid.size());
    out += "\n|";
    for (std::size_t c = min_column; c <= max_column; ++c) {
        const TableAlign align = c < table.alignments.size() ? table.alignments[c] : TableAlign::Default;
        out += align == TableAlign::Center ? " :---: |" : align == TableAlign::Right ? " ---: |" : " --- |";
    }
    // Row 0 has already been written as the header, so the body starts at 1 or later. A selection
    // inside the header alone runs this loop zero times.
    for (std::size_t r = std::max<std::size_t>(min_row, 1); r <= max_row; ++r) {
        out += '\n';
        out += write_table_row(min_column, max_column, grid, r);
    }
    return out;
}

std::string write_details_markdown(ClipboardCursor& cursor, const DetailsBlock& details) {
    cursor.take(SegmentKind::DetailsStart);
    const std::string summary = inline_runs_to_markdown(select_runs(cursor, details.summary), false);
    // The stream has a separator between summary and body only when there are children.
    if (!details.children.empty()) cursor.take(SegmentKind::Separator);
    const std::string body = write_block_list_markdown(cursor, details.children, "\n\n");
    if (summary.empty() && body.empty()) return {};
    // The blank line after the summary lets the body be read as markdown again instead of as part
    // of the HTML block.
    return std::string(details.open ? "<details open>\n" : "<details>\n") + "<summary>" + summary +
           "</summary>\n\n" + body + "\n</details>";
}

// Items without selected text are left out, but the others keep their numbers: in a list that
// starts at 3, selecting just the second item gives "4. ". Marker and task box segments are taken
// merely to stay in step; the written ones are built from the list and item data.
std::string write_list_markdown(ClipboardCursor& cursor, const ListBlock& list) {
    std::string out;
    for (std::size_t i = 0; i < list.items.size(); ++i) {
        const ListItem& item = list.items[i];
        cursor.take(SegmentKind::ListMarker);
        if (item.task) cursor.take(SegmentKind::TaskBox);
        const std::string body = write_block_list_markdown(cursor, item.children, "\n");
        if (!body.empty()) {
            if (!out.empty()) out += '\n';
            // The item's own number, wrapping as a 32-bit signed value.
            std::string marker = list.ordered ? util::decimal_text(static_cast<int32_t>(
                                                    static_cast<uint32_t>(list.start) + static_cast<uint32_t>(i))) +
                                                    ". "
                                              : "- ";
            // Continuation lines line up with the task box, not its text.
            const std::string indent(marker.size(), ' ');
            if (item.task) marker += item.checked ? "[x] " : "[ ] ";
            out += prefix_lines(body, marker, indent);
        }
        if (i + 1 < list.items.size()) cursor.take(SegmentKind::Separator);
    }
    return out;
}

// The line count decides how many segments are taken, so the split has to agree with the one
// behind the segment stream. The fence is made after collecting, from the selected text and not
// from the whole block. A partly selected block still gets its info string and both fences.
std::string write_code_markdown(ClipboardCursor& cursor, const CodeBlock& code) {
    std::string collected;
    const std::size_t lines = diagram::parser::split_lines_keep_last(code.text).size();
    for (std::size_t i = 0; i < lines; ++i) {
        if (i > 0) collected += cursor.take(SegmentKind::LineBreak);
        collected += cursor.take(SegmentKind::CodeLine);
    }
    if (collected.empty()) return {};
    const std::string fence = make_fence(collected, '~', 3);
    return fence + code.info + "\n" + collected + "\n" + fence;
}

std::string write_block(ClipboardCursor& cursor, const Block& block) {
    return std::visit(
        [&cursor](const auto& b) -> std::string {
            using T = std::decay_t<decltype(b)>;
            if constexpr (std::is_same_v<T, HeadingBlock>) {
                cursor.take(SegmentKind::HeadingStart);
                const std::string text = inline_runs_to_markdown(select_runs(cursor, b.runs), false);
                if (text.empty()) return {};
                // The level is clamped because a markdown heading has one to six "#"s.
                return std::string(static_cast<std::size_t>(std::clamp(b.level, 1, 6)), '#') + " " +
                       escape_closing_hashes(text);
            } else if constexpr (std::is_same_v<T, ParagraphBlock>) {
                return escape_paragraph_lines(inline_runs_to_markdown(select_runs(cursor, b.runs), false));
            } else if constexpr (std::is_same_v<T, CodeBlock>) {
                return write_code_markdown(cursor, b);
            } else if constexpr (std::is_same_v<T, ListBlock>) {
                return write_list_markdown(cursor, b);
            } else if constexpr (std::is_same_v<T, QuoteBlock>) {
                cursor.take(SegmentKind::QuoteStart);
                const std::string text = write_block_list_markdown(cursor, b.children, "\n\n");
                if (text.empty()) return {};
                // Blank lines between the children get the prefix as well, which keeps them in one
                // quote: "a\n\nb" becomes "> a\n> \n> b".
                return prefix_lines(text, "> ", "> ");
            } else if constexpr (std::is_same_v<T, RuleBlock>) {
                // A rule takes its segment but gives no text, so a list of blocks adds no
                // separator for it.
                cursor.take(SegmentKind::RuleMarker);
                return {};
            } else if constexpr (std::is_same_v<T, TableBlock>) {
                return write_table_markdown(cursor, b);
            } else {
                static_assert(std::is_same_v<T, DetailsBlock>);
                return write_details_markdown(cursor, b);
            }
        },
        block.as_variant());
}

}  // namespace

std::string export_block_markdown(const Block& block, int start, int end) {
    // An empty or reversed range returns before the block is flattened.
    start = std::max(start, 0);
    if (end <= start) return {};
    ClipboardCursor cursor{flatten_block_segments(block), 0, 0, start, end};
    std::string text = write_block(cursor, block);
    // Leftover segments mean that a writer and flatten_block_segments disagree about the block's
    // shape, so the offsets used for the text cannot be relied on.
    if (cursor.next != cursor.segments.size()) {
        log::assert_fail("markdown clipboard left unconsumed segments");
    }
    return text;
}

}  // namespace ui2::md
