#include "ui2/md/block_spans.hpp"

#include <limits>

namespace ui2::md {
namespace {

// Finds where the block that starts at one line ends. Lines taken into the
// block are scanned with the walk's state; a peek scans a copy.
class BlockEnd {
public:
    BlockEnd(const std::string_view* lines, int32_t count, ScanState& state)
        : lines_(lines), count_(count), state_(state) {}

    // The line after the block that starts at `first`, whose scan is `scan`
    // (already taken), with `depth_before` the details depth before it.
    int32_t find(int32_t first, const LineScan& scan, uint8_t depth_before) {
        next_ = first + 1;
        switch (scan.kind) {
            case LineKind::AtxHeading:
            case LineKind::Rule: break;
            case LineKind::Text:
            case LineKind::SetextUnderline:
            case LineKind::TableDelimiter: paragraph(); break;
            case LineKind::Definition:
                while (more() && peek().kind == LineKind::Definition) take();
                break;
            // The state is tested before each take, so the line that closes the fence is still
            // part of the block. An unclosed fence runs to the last line.
            case LineKind::Fence:
                while (more() && state_.in_fence) take();
                break;
            case LineKind::IndentedCode: indented_code(); break;
            case LineKind::ListItem: list(scan); break;
            case LineKind::Quote:
                while (more() && (state_.in_comment || peek().kind == LineKind::Quote)) take();
                break;
            case LineKind::TableRow: table(first); break;
            case LineKind::HtmlPre:
                while (more() && state_.in_pre) take();
                break;
            // A closing line is a block by itself. An opening line holds what follows until the
            // depth is back at depth_before: with 1 before it, nested details at 3 stay inside and
            // the line that returns to 1 is the last.
            case LineKind::Details:
                if (scan.closing) break;
                while (more() && state_.details_depth > depth_before) take();
                break;
            case LineKind::HtmlComment:
                while (more() && state_.in_comment) take();
                break;
            case LineKind::Blank: break;
        }
        return next_;
    }

private:
    bool more() const { return next_ < count_; }
    LineScan peek_line(int32_t i, ScanState copy) const { return scan_line(lines_[i], copy); }
    // A peek at the next line keeps the state it leaves, which taking that
    // line then adopts instead of scanning it again.
    LineScan peek() {
        peeked_state_ = state_;
        peeked_line_ = next_;
        return scan_line(lines_[next_], peeked_state_);
    }
    void take() {
        if (peeked_line_ == next_) {
            state_ = peeked_state_;
        } else {
            scan_line(lines_[next_], state_);
        }
        // The peek was made from the state before this line, so it must not serve a later take.
        peeked_line_ = -1;
        ++next_;
    }

    void paragraph() {
        while (more()) {
            const LineScan scan = peek();
            switch (scan.kind) {
                case LineKind::Text:
                case LineKind::Definition:
                case LineKind::IndentedCode:
                case LineKind::TableDelimiter:
                case LineKind::HtmlComment: take(); continue;
                case LineKind::SetextUnderline: take(); return;
                // With setext_level above 0 the line underlines the paragraph and belongs to it;
                // any other rule starts its own block.
                case LineKind::Rule:
                    if (scan.setext_level > 0) take();
                    return;
                // A row ends the paragraph only if a matching delimiter row follows. The last line
                // has no room for one, so it is taken as text.
                case LineKind::TableRow:
                    if (next_ + 1 >= count_) {
                        take();
                        return;
                    }
                    if (table_starts_at(next_)) return;
                    take();
                    continue;
                default: return;
            }
        }
    }

    // A row at i followed by a delimiter row with as many cells.
    bool table_starts_at(int32_t i) const {
        if (i + 1 >= count_) return false;
        ScanState copy = state_;
        scan_line(lines_[i], copy);
        return scan_line(lines_[i + 1], copy).kind == LineKind::TableDelimiter &&
               same_cell_count(lines_[i], lines_[i + 1]);
    }

    // The delimiter row must come right after the first row and match its cell count. A row of 3
    // cells over a delimiter row of 2 goes on as a paragraph.
    void table(int32_t first) {
        if (!more() || peek().kind != LineKind::TableDelimiter || !same_cell_count(lines_[first], lines_[next_])) {
            paragraph();
            return;
        }
        take();
        while (more()) {
            const LineKind kind = peek().kind;
            if (kind != LineKind::TableRow && kind != LineKind::TableDelimiter) return;
            take();
        }
    }

    // Blank lines stay in the block only when indented code follows them.
    void indented_code() {
        while (more()) {
            const LineKind kind = peek().kind;
            if (kind == LineKind::IndentedCode) {
                take();
                continue;
            }
            if (kind != LineKind::Blank) return;
            int32_t after = next_;
            while (after < count_ && peek_line(after, state_).kind == LineKind::Blank) ++after;
            if (after >= count_ || peek_line(after, state_).kind != LineKind::IndentedCode) return;
            while (next_ <= after) take();
        }
    }

    // Ends at a blank line, or at a line that is neither a sibling item nor indented to the first
    // item's content. With content_indent 2, an indent of 2 stays and an indent of 1 ends the
    // list. Open fences and comments are taken whatever their indent or blanks.
    void list(const LineScan& first) {
        while (more()) {
            if (state_.in_comment || state_.in_fence) {
                take();
                continue;
            }
            const LineScan scan = peek();
            if (scan.kind == LineKind::Blank) return;
            const bool sibling =
                scan.kind == LineKind::ListItem && scan.ordered == first.ordered && scan.marker == first.marker;
            if (!sibling && scan.indent < first.content_indent) return;
            take();
        }
    }

    const std::string_view* lines_;
    int32_t count_;
    ScanState& state_;
    int32_t next_ = 0;
    ScanState peeked_state_;
    int32_t peeked_line_ = -1;
};

int32_t line_count_of(std::span<const std::string_view> lines) {
    return static_cast<int32_t>(std::min<std::size_t>(lines.size(), std::numeric_limits<int32_t>::max()));
}

}  // namespace

BlockSpanIterator::BlockSpanIterator(std::span<const std::string_view> lines_in, int32_t start_line,
                                     ScanState start_state)
    : lines(lines_in.data()), line_count(line_count_of(lines_in)), current_line(start_line), state(start_state) {}

// Uses the scan left by the last next() when the line, the line array and the state before it are
// all the same. A changed state leads to a fresh scan.
LineScan BlockSpanIterator::scan_at(int32_t line, ScanState& after) {
    if (line == peeked_line_ && lines == peeked_lines_ && state == peeked_before_) {
        after = peeked_after_;
        return peeked_scan_;
    }
    after = state;
    return scan_line(lines[line], after);
}

BlockSpan BlockSpanIterator::next() {
    const int32_t begin = current_line;
    int32_t first = begin;
    LineScan scan;
    ScanState after;
    for (; first < line_count; ++first) {
        scan = scan_at(first, after);
        if (scan.kind != LineKind::Blank) break;
    }
    if (first >= line_count) {
        current_line = line_count;
        return {};
    }
    BlockSpan span;
    // Packed before the first line is taken, because a resumed scan begins at first_line with this
    // state.
    span.start_state = state.pack();
    const uint8_t depth_before = state.details_depth;
    state = after;  // the first line is taken
    int32_t end = BlockEnd(lines, line_count, state).find(first, scan, depth_before);
    while (end < line_count) {
        ScanState copy = state;
        const LineScan next_scan = scan_line(lines[end], copy);
        if (next_scan.kind != LineKind::Blank) {
            peeked_line_ = end;
            peeked_lines_ = lines;
            peeked_before_ = state;
            peeked_after_ = copy;
            peeked_scan_ = next_scan;
            break;
        }
        ++end;
    }
    current_line = end;
    span.first_line = begin;
    span.line_count = end - begin;
    span.valid = true;
    return span;
}

std::vector<BlockSpan> collect_block_spans(std::span<const std::string_view> lines, ScanState state) {
    std::vector<BlockSpan> spans;
    BlockSpanIterator it(lines, 0, state);
    for (BlockSpan span = it.next(); span.valid; span = it.next()) spans.push_back(span);
    return spans;
}

}  // namespace ui2::md
