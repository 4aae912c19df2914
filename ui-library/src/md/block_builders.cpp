/*
 * Turns runs of source lines into the tree of Markdown blocks. build_blocks cuts the lines into
 * spans and hands each one, with the scanner state at its start, to build_block, which scans the
 * first line again and picks a builder by its kind. Lists, quotes and details strip their own
 * prefix or tags and call build_blocks on what is left, so nesting is plain recursion. Text ends
 * in parse_inlines; link definitions and task markers leave through the sinks in ParseContext. The
 * line views point into the caller's text, which has to outlive the call.
 */
#include "ui2/md/block_builders.hpp"

#include <cstdint>
#include <utility>

#include "ui2/md/block_spans.hpp"
#include "ui2/md/inline_html.hpp"
#include "ui2/md/inline_parser.hpp"
#include "util/text.hpp"

namespace ui2::md {
namespace {

bool is_blank(char c) { return c == ' ' || c == '\t'; }

bool is_blank_line(std::string_view line) {
    for (const char c : line) {
        if (!is_blank(c)) return false;
    }
    return true;
}

std::string_view trim_leading_blanks(std::string_view text) {
    std::size_t i = 0;
    while (i < text.size() && is_blank(text[i])) ++i;
    return text.substr(i);
}

std::string_view trim_trailing_blanks(std::string_view text) {
    std::size_t n = text.size();
    while (n > 0 && is_blank(text[n - 1])) --n;
    return text.substr(0, n);
}

// Drops leading blanks until `columns` are covered (a tab counts 4).
std::string_view strip_columns(std::string_view line, int32_t columns) {
    // Stops early at the first nonblank byte, so a less indented line loses just the blanks it
    // has. A tab is removed whole even when it overshoots: with columns 2, a leading tab covers 4
    // and nothing is put back.
    std::size_t i = 0;
    int32_t covered = 0;
    while (i < line.size() && covered < columns && is_blank(line[i])) {
        covered += line[i] == '\t' ? 4 : 1;
        ++i;
    }
    return line.substr(i);
}

std::vector<InlineRun> inlines(std::string_view text, const ParseContext* ctx) {
    return parse_inlines(text, SpanStyle::None, 0, ctx, true);
}

// Start state for the contents of lists and quotes, and for scanning the lines of such a block.
ScanState nested_state() {
    ScanState state;
    state.nested = true;
    return state;
}

// Stores each valid definition under its normalized label. The first definition of a label wins: a
// later duplicate is skipped, as is a label that normalizes to nothing. Without a context or a
// sink the lines have no effect.
void record_definitions(Lines lines, const ParseContext* ctx) {
    if (ctx == nullptr || ctx->definition_sink == nullptr) return;
    for (const std::string_view line : lines) {
        const DefinitionLine def = parse_definition_line(line);
        if (!def.valid) continue;
        std::string key = normalize_label(def.label.in(line));
        if (key.empty() || ctx->definition_sink->contains(key)) continue;
        ctx->definition_sink->emplace(std::move(key), unescape_backslashes(def.destination.in(line)));
    }
}

HeadingBlock build_atx_heading(std::string_view line, const LineScan& scan, const ParseContext* ctx) {
    std::string_view text = trim_trailing_blanks(line.substr(static_cast<std::size_t>(scan.content_offset)));
    // Covers text that is empty or made of "#" alone. Past this test some other byte exists, so
    // the run is shorter than the text and the index text.size() - run - 1 below can't wrap.
    if (text.find_first_not_of('#') == std::string_view::npos) {
        text = {};
    } else {
        // Length of the closing run of "#". For "Title ##" the last other byte is the blank at 5,
        // so run is 8 - 6 = 2 and the heading becomes "Title". In "C#" the run is 1 but "C" comes
        // before it, so the text stays whole.
        const std::size_t run = text.size() - (text.find_last_not_of('#') + 1);
        if (run > 0 && is_blank(text[text.size() - run - 1])) {
            text = trim_trailing_blanks(text.substr(0, text.size() - run));
        }
    }
    return {scan.level, false, inlines(text, ctx)};
}

// Expects the opening fence in lines[0]. Scanning it with a fresh state leaves that state inside
// the fence, which is how the later scans can tell a closing fence from code. A fence that never
// closes takes all the remaining lines.
CodeBlock build_fenced_code(Lines lines) {
    ScanState state;
    const LineScan open = scan_line(lines[0], state);
    CodeBlock code{std::string(open.info.in(lines[0])), {}, CodeOrigin::Fenced};
    // Has to be read after the opening line is scanned, since that scan fills it in. Code lines
    // then lose up to this many columns, so a fence indented by 2 doesn't indent its code.
    const int32_t indent = state.fence_indent;
    for (std::size_t i = 1; i < lines.size(); ++i) {
        const LineScan scan = scan_line(lines[i], state);
        if (scan.kind == LineKind::Fence && scan.closing) break;
        // Tests the index and not whether text is empty, so that an empty first code line still
        // gets its newline.
        if (i > 1) code.text += '\n';
        code.text += strip_columns(lines[i], indent);
    }
    return code;
}

CodeBlock build_indented_code(Lines lines) {
    CodeBlock code{{}, {}, CodeOrigin::Indented};
    for (std::size_t i = 0; i < lines.size(); ++i) {
        if (i > 0) code.text += '\n';
        // A line of blanks becomes an empty line, even one with more than four of them; other
        // lines lose four columns.
        if (!is_blank_line(lines[i])) code.text += strip_columns(lines[i], 4);
    }
    return code;
}

// The byte offset of a line's position in the whole text, when the line
// lies in it.
uint64_t offset_in_source(const ParseContext& ctx, std::string_view line, uint64_t in_line) {
    // Works on integers because ordering pointers into different buffers isn't defined in C++.
    // Nested lines are subviews of the outer ones, so the difference stays right at any depth. A
    // line outside the source yields 0.
    const auto begin = reinterpret_cast<std::uintptr_t>(ctx.source_begin);
    const auto at = reinterpret_cast<std::uintptr_t>(line.data());
    if (ctx.source_begin == nullptr || at < begin || at - begin > ctx.source_size) return 0;
    return at - begin + in_line;
}

// Gathers the lines of one item at a time and builds its children when the next item starts or the
// list ends. Use an instance for one build call, which moves the finished list out of it.
class ListBuilder {
public:
    explicit ListBuilder(const ParseContext* ctx) : ctx_(ctx) {}

    ListBlock build(Lines lines) {
        ScanState state = nested_state();
        for (std::size_t i = 0; i < lines.size(); ++i) {
            const std::string_view line = lines[i];
            // Taken before scan_line, which may change the state. A line such as "- x" inside a
            // fenced block is code and must not start an item.
            const bool in_fence_before = state.in_fence;
            const LineScan scan = scan_line(line, state);
            if (i == 0) {
                list_.ordered = scan.ordered;
                list_.start = scan.ordered ? scan.number : 1;
                // Fixed by the first item and used for the whole list, both to tell siblings from
                // nested markers and to strip the item lines.
                content_indent_ = scan.content_indent;
            }
            // With a content indent of 2, a marker at indent 0 or 1 starts a sibling. One at
            // indent 2 stays in the current item's lines and becomes a nested list when those are
            // built.
            if (i == 0 || (!in_fence_before && scan.kind == LineKind::ListItem && scan.indent < content_indent_)) {
                start_item(line, scan);
            } else {
                item_lines_.push_back(strip_columns(line, content_indent_));
            }
        }
        // The last item has no marker after it to close it.
        flush_list_item();
        return std::move(list_);
    }

private:
    void start_item(std::string_view line, const LineScan& scan) {
        // Must come before the fields are overwritten, because flushing reads the task state of
        // the previous item.
        flush_list_item();
        task_ = scan.task;
        checked_ = scan.task_checked;
        marker_offset_ = 0;
        // Without a known source the offset stays 0, though the marker is still recorded on flush.
        if (ctx_ != nullptr && ctx_->task_markers != nullptr && ctx_->source_size != 0) {
            marker_offset_ = offset_in_source(*ctx_, line, scan.task_offset);
        }
        item_open_ = true;
        item_lines_.push_back(line.substr(static_cast<std::size_t>(scan.content_offset)));
    }

    void flush_list_item() {
        if (!item_open_) return;
        // Recorded before the children are built, so the marker of an outer task comes ahead of
        // those of the tasks nested in it, in document order.
        if (ctx_ != nullptr && ctx_->task_markers != nullptr && task_) {
            ctx_->task_markers->push_back({marker_offset_, checked_});
        }
        ListItem item;
        item.task = task_;
        item.checked = task_ && checked_;
        // A nested list gets its own ListBuilder, so the recursion doesn't touch item_lines_. The
        // lines can be cleared once the children are built.
        item.children = build_blocks(item_lines_, nested_state(), ctx_);
        list_.items.push_back(std::move(item));
        item_lines_.clear();
        item_open_ = false;
    }

    const ParseContext* ctx_;
    ListBlock list_;
    int32_t content_indent_ = 0;
    bool item_open_ = false;
    bool task_ = false;
    bool checked_ = false;
    uint64_t marker_offset_ = 0;
    std::vector<std::string_view> item_lines_;
};

QuoteBlock build_quote(Lines lines, const ParseContext* ctx) {
    std::vector<std::string_view> content;
    content.reserve(lines.size());
    for (const std::string_view line : lines) {
        // Each line gets a fresh state, so a fence or comment opened inside the quote can't change
        // how the next line's prefix is read. The state of the contents is followed later by
        // build_blocks.
        ScanState fresh = nested_state();
        const LineScan scan = scan_line(line, fresh);
        content.push_back(line.substr(static_cast<std::size_t>(scan.content_offset)));
    }
    return QuoteBlock{build_blocks(content, nested_state(), ctx)};
}

// A row is a table header only when the second line is a delimiter row with the same number of
// cells; otherwise build_block makes a paragraph of it.
bool is_table(Lines lines, ScanState state) {
    if (lines.size() < 2) return false;
    return scan_line(lines[1], state).kind == LineKind::TableDelimiter && same_cell_count(lines[0], lines[1]);
}

// Returns exactly `columns` cells. With 3 columns, a row of 4 loses its last cell and a row of 2
// gets an empty third one.
TableRow parse_row(std::string_view line, std::size_t columns, const ParseContext* ctx) {
    TableRow row;
    row.reserve(columns);
    for_each_table_cell(line, [&](ByteRange cell) {
        if (row.size() < columns) row.push_back(parse_table_cell(cell.in(line), ctx));
    });
    row.resize(columns);
    return row;
}

// Needs at least two lines, as is_table checks. The header sets the column count for the
// alignments and all body rows.
TableBlock build_table(Lines lines, const ParseContext* ctx) {
    TableBlock table;
    std::size_t columns = 0;
    for_each_table_cell(lines[0], [&columns](ByteRange) { ++columns; });
    table.header = parse_row(lines[0], columns, ctx);
    table.alignments.reserve(columns);
    for_each_table_cell(lines[1], [&](ByteRange cell) {
        if (table.alignments.size() == columns) return;
        const std::string_view text = cell.in(lines[1]);
        TableAlign align = TableAlign::Default;
        // The last byte decides first: "--:" is Right and ":-:" is Center, while ":--" stays
        // Default.
        if (!text.empty() && text.back() == ':') align = text.front() == ':' ? TableAlign::Center : TableAlign::Right;
        table.alignments.push_back(align);
    });
    table.alignments.resize(columns, TableAlign::Default);
    for (std::size_t i = 2; i < lines.size(); ++i) table.rows.push_back(parse_row(lines[i], columns, ctx));
    return table;
}

// The "details" tag at the start of the line carries an "open" attribute.
bool has_open_attribute(std::string_view line, const HtmlTag& tag) {
    if (!tag.found) return false;
    // Leaves out the last byte of the tag, so its ">" is not taken for part of a name or value.
    const std::size_t limit = tag.end - 1;
    std::size_t i = tag.attributes_begin;
    while (i < limit) {
        while (i < limit && is_blank(line[i])) ++i;
        const std::size_t name_begin = i;
        while (i < limit && !is_blank(line[i]) && line[i] != '/' && line[i] != '=' && line[i] != '>') ++i;
        const std::string_view name = line.substr(name_begin, i - name_begin);
        // Returns before any value is looked at, since a boolean attribute in HTML counts by its
        // presence: open="false" is open too.
        if (name.size() == 4 && util::ascii_lower(name[0]) == 'o' && util::ascii_lower(name[1]) == 'p' &&
            util::ascii_lower(name[2]) == 'e' && util::ascii_lower(name[3]) == 'n') {
            return true;
        }
        // Steps over the value so that its words aren't read as names; class="open" must not
        // count. A quote that never closes ends the search.
        if (i < limit && line[i] == '=') {
            ++i;
            if (i < limit && (line[i] == '"' || line[i] == '\'')) {
                const std::size_t close = line.find(line[i], i + 1);
                i = close == std::string_view::npos ? limit : close + 1;
            } else {
                while (i < limit && !is_blank(line[i]) && line[i] != '>') ++i;
            }
        } else if (name.empty() && i < limit) {
            // Without this step an empty name would leave i in place and the loop would never end.
            ++i;  // a "/" or a stray byte
        }
    }
    return false;
}

// The text of a details element opened and closed on one line: what stands
// before the closing tag that matches the opening one.
std::string_view before_matching_close(std::string_view rest) {
    // Starts at 1 for the opening tag the caller has already consumed. In
    // "a<details>b</details>c</details>d" the depth goes 2, 1, 0 and the result is
    // "a<details>b</details>c".
    int depth = 1;
    for (std::size_t i = 0; i < rest.size(); ++i) {
        // Tags inside a comment don't count. Setting i to close + 2 lets the loop's own increment
        // land just past "-->". An unclosed comment ends the search, and the whole text is
        // returned.
        if (rest.compare(i, 4, "<!--") == 0) {
            const std::size_t close = rest.find("-->", i + 4);
            if (close == std::string_view::npos) break;
            i = close + 2;
            continue;
        }
        if (rest[i] != '<') continue;
        if (is_tag_at(rest, i, "details", true)) {
            if (--depth == 0) return rest.substr(0, i);
        } else if (is_tag_at(rest, i, "details", false)) {
            ++depth;
        }
    }
    return rest;
}

// Takes a leading summary element off the first content line.
void take_summary(std::vector<std::string_view>& content, DetailsBlock& details, const ParseContext* ctx) {
    if (content.empty()) return;
    const std::string_view line = content.front();
    // Index of the first nonblank byte, as the trimmed view is shorter by exactly the leading
    // blanks.
    const std::size_t at = line.size() - trim_leading_blanks(line).size();
    if (!is_tag_at(line, at, "summary", false)) return;
    const HtmlTag open = parse_html_tag(line, at);
    if (!open.found || open.closing) return;
    const std::ptrdiff_t close = find_tag(line, open.end, "summary", true);
    // A summary that isn't closed on this line is left in the content and built as ordinary text.
    if (close < 0) return;
    const auto close_at = static_cast<std::size_t>(close);
    details.summary = inlines(line.substr(open.end, close_at - open.end), ctx);
    const HtmlTag close_tag = parse_html_tag(line, close_at);
    // When the closing tag can't be parsed, only its name is skipped. The min below keeps substr
    // from throwing at the end of the line.
    const std::size_t after = close_tag.found ? close_tag.end : close_at + std::string_view("</summary").size();
    const std::string_view rest = line.substr(std::min(after, line.size()));
    // Text after the summary stays as the first content line; a blank remainder is dropped along
    // with the line.
    if (is_blank_line(rest)) {
        content.erase(content.begin());
    } else {
        content.front() = rest;
    }
}

// Appends one piece of a "pre" block, its character references decoded.
void append_pre_piece(CodeBlock& code, bool& any, std::string_view piece) {
    // The flag, unlike a test for empty text, keeps the newline after a first piece that is itself
    // empty.
    if (any) code.text += '\n';
    code.text += decode_attribute_value(piece);
    any = true;
}

// A closing "code" tag followed only by blanks ends the code inside "pre".
std::string_view cut_closing_code(std::string_view part) {
    // Tries each closing tag in turn. In "a</code> b</code>" the first is followed by " b", so the
    // cut is made at the second.
    for (std::ptrdiff_t at = find_tag(part, 0, "code", true); at >= 0;
         at = find_tag(part, static_cast<std::size_t>(at) + 1, "code", true)) {
        const auto pos = static_cast<std::size_t>(at);
        // "</code>" is 7 bytes. The size test comes first because substr throws on a start past
        // the end.
        if (pos + 7 <= part.size() && is_blank_line(part.substr(pos + 7))) return part.substr(0, pos);
    }
    return part;
}

}  // namespace

// Strips leading blanks from each line but trailing ones from the end of the whole text only, so
// blanks before an inner newline still reach the inline parser, where they can mean a hard break.
// "  a  " and " b " give "a  \nb".
std::string join_paragraph_lines(Lines lines) {
    std::string text;
    for (std::size_t i = 0; i < lines.size(); ++i) {
        if (i > 0) text += '\n';
        text += trim_leading_blanks(lines[i]);
    }
    text.resize(trim_trailing_blanks(text).size());
    return text;
}

Lines trim_trailing_blank_lines(Lines lines) {
    std::size_t n = lines.size();
    while (n > 0 && is_blank_line(lines[n - 1])) --n;
    return lines.first(n);
}

std::vector<InlineRun> parse_table_cell(std::string_view cell, const ParseContext* ctx) {
    // Cells without an escaped pipe need no rewritten copy.
    if (cell.find("\\|") == std::string_view::npos) return inlines(cell, ctx);
    std::string text;
    text.reserve(cell.size());
    for (std::size_t i = 0; i < cell.size(); ++i) {
        // Drops just the backslash; the pipe is copied on the next turn. This happens before
        // inline parsing, so an escaped pipe inside a code span loses its backslash too.
        if (cell[i] == '\\' && i + 1 < cell.size() && cell[i + 1] == '|') continue;
        text += cell[i];
    }
    return inlines(text, ctx);
}

Block build_paragraph(Lines lines, const ParseContext* ctx) {
    // An underline needs text above it, so a single line is never a setext heading.
    if (lines.size() >= 2) {
        ScanState fresh;
        const LineScan last = scan_line(lines.back(), fresh);
        // A line of dashes can scan as a Rule, since it is also a thematic break. A setext level
        // above 0 shows that it can serve as an underline here.
        if (last.kind == LineKind::SetextUnderline || (last.kind == LineKind::Rule && last.setext_level > 0)) {
            return HeadingBlock{last.setext_level, true, inlines(join_paragraph_lines(lines.first(lines.size() - 1)), ctx)};
        }
    }
    return ParagraphBlock{inlines(join_paragraph_lines(lines), ctx)};
}

CodeBlock build_pre_block(Lines lines) {
    CodeBlock code{{}, {}, CodeOrigin::HtmlPre};
    if (lines.empty()) return code;
    const std::string_view first = lines[0];
    const HtmlTag pre = parse_html_tag(first, 0);
    // If the opening tag can't be parsed, the whole first line counts as content.
    std::size_t content = pre.found ? pre.end : 0;
    bool in_code = false;
    // The code tag has to follow the pre tag directly. Anything between them leaves in_code false,
    // and a closing code tag then stays in the text.
    if (is_tag_at(first, content, "code", false)) {
        const HtmlTag code_tag = parse_html_tag(first, content);
        if (code_tag.found && !code_tag.closing) {
            in_code = true;
            const std::string_view tag_text = first.substr(content, code_tag.end - content);
            const std::size_t language = tag_text.find("language-");
            if (language != std::string_view::npos) {
                // Skips the 9 bytes of "language-". For class="language-cpp" the name ends at the
                // quote and info is "cpp".
                const std::size_t begin = language + 9;
                const std::size_t end = std::min(tag_text.find_first_of(" \"'>", begin), tag_text.size());
                code.info = std::string(tag_text.substr(begin, end - begin));
            }
            content = code_tag.end;
        }
    }
    bool any = false;
    for (std::size_t i = 0; i < lines.size(); ++i) {
        const std::string_view part = i == 0 ? first.substr(content) : lines[i];
        const std::ptrdiff_t close = find_tag(part, 0, "pre", true);
        if (close >= 0) {
            std::string_view piece = part.substr(0, static_cast<std::size_t>(close));
            if (in_code) piece = cut_closing_code(piece);
            // With "</pre>" on a line of its own the piece is empty and is skipped, so the code
            // doesn't end in an extra newline.
            if (!piece.empty()) append_pre_piece(code, any, piece);
            break;
        }
        // A line break right after the opening tags adds no empty first line. Later empty lines
        // are kept.
        if (i == 0 && part.empty()) continue;
        append_pre_piece(code, any, part);
    }
    return code;
}

// Follows state.details_depth to find the end of the element, so each line has to go through
// scan_line in order. The state is a private copy.
DetailsBlock build_details_block(Lines lines, ScanState state, const ParseContext* ctx) {
    DetailsBlock details;
    if (lines.empty()) return details;
    state.nested = false;
    // The depth while inside this element. From an outer depth of 0 it is 1: a nested element
    // raises the state to 2 and its close brings it back to 1, which is still inside. Only a drop
    // to 0 ends this one.
    const int depth = state.details_depth + 1;
    const std::string_view first = lines[0];
    scan_line(first, state);
    const HtmlTag tag = parse_html_tag(first, 0);
    details.open = has_open_attribute(first, tag);
    const std::string_view rest = tag.found ? first.substr(tag.end) : std::string_view{};

    std::vector<std::string_view> content;
    // The depth didn't stay raised after the first line, so the element also closes on it.
    if (state.details_depth < depth) {
        const std::string_view inner = before_matching_close(rest);
        if (!is_blank_line(inner)) content.push_back(inner);
    } else {
        if (!is_blank_line(rest)) content.push_back(rest);
        for (std::size_t i = 1; i < lines.size(); ++i) {
            scan_line(lines[i], state);
            // The closing line is left out of the content, with whatever else stands on it.
            if (state.details_depth < depth) break;
            content.push_back(lines[i]);
        }
    }
    take_summary(content, details, ctx);
    ScanState inside;
    // Children start at this depth, so a nested details element counts on from here.
    inside.details_depth = static_cast<uint8_t>(depth);
    details.children = build_blocks(content, inside, ctx);
    return details;
}

Block build_block(Lines lines, ScanState state, const ParseContext* ctx) {
    std::size_t skip = 0;
    // In an open fence or comment, blank lines belong to the content and stay.
    if (!state.in_fence && !state.in_comment) {
        while (skip < lines.size() && is_blank_line(lines[skip])) ++skip;
    }
    if (skip == lines.size()) return ParagraphBlock{};
    const Lines body = lines.subspan(skip);
    // Scans with a copy, because the builders below need the state as it was before the first
    // line.
    ScanState peek = state;
    const LineScan scan = scan_line(body[0], peek);
    const Lines trimmed = trim_trailing_blank_lines(body);
    switch (scan.kind) {
        case LineKind::Text:
        case LineKind::SetextUnderline:
        case LineKind::TableDelimiter: return build_paragraph(trimmed, ctx);
        // A definition shows nothing itself: it goes to the sink and leaves an empty paragraph as
        // its block.
        case LineKind::Definition: record_definitions(body, ctx); return ParagraphBlock{};
        case LineKind::AtxHeading: return build_atx_heading(body[0], scan, ctx);
        case LineKind::Rule: return RuleBlock{};
        // Gets the untrimmed lines, since blank lines at the end of an unclosed fence are part of
        // its code.
        case LineKind::Fence: return build_fenced_code(body);
        case LineKind::IndentedCode: return build_indented_code(trimmed);
        case LineKind::ListItem: return ListBuilder(ctx).build(trimmed);
        case LineKind::Quote: return build_quote(trimmed, ctx);
        case LineKind::TableRow:
            if (is_table(trimmed, state)) return build_table(trimmed, ctx);
            return build_paragraph(trimmed, ctx);
        case LineKind::HtmlPre: return build_pre_block(trimmed);
        case LineKind::Details:
            // A closing tag with no element to close is shown as text.
            if (scan.closing) return build_paragraph(trimmed, ctx);
            return build_details_block(trimmed, state, ctx);
        case LineKind::HtmlComment:
            // The block starts in the middle of a comment opened earlier. Putting "<!--" in front
            // lets the inline parser see the text as a comment too.
            if (state.in_comment) return ParagraphBlock{inlines("<!--" + join_paragraph_lines(lines), ctx)};
            return build_paragraph(trimmed, ctx);
        case LineKind::Blank: break;
    }
    return ParagraphBlock{};
}

// Yields one block per span, in order. The span carries its packed start state, so a block can be
// built without scanning the earlier ones again.
std::vector<Block> build_blocks(Lines lines, ScanState state, const ParseContext* ctx) {
    std::vector<Block> blocks;
    BlockSpanIterator spans(lines, 0, state);
    for (BlockSpan span = spans.next(); span.valid; span = spans.next()) {
        const auto first = static_cast<std::size_t>(span.first_line);
        // A negative count marks a span that runs to the end of the lines.
        const std::size_t count = span.line_count < 0 ? lines.size() - first : static_cast<std::size_t>(span.line_count);
        blocks.push_back(build_block(lines.subspan(first, count), ScanState::unpack(span.start_state), ctx));
    }
    return blocks;
}

}  // namespace ui2::md
