/*
 * Splits Creole text into lines and turns each line into one block: separator, heading, list item,
 * table row or plain text. The block parsers are tried in a fixed order and the first that accepts
 * the line wins; each returns no value to let the next one try. They hand their inner text to the
 * inline parser for spans, then adjust faces and sizes on the result. A last pass over the
 * finished blocks numbers the ordered list items.
 */
#include <string>

#include "diagram/css_color.hpp"
#include "diagram/style/creole.hpp"

namespace diagram {

namespace {

bool is_c_space(char c) noexcept {
    return c == ' ' || c == '\t' || c == '\n' || c == '\v' || c == '\f' || c == '\r';
}

std::string_view trim_left(std::string_view s) noexcept {
    while (!s.empty() && is_c_space(s.front())) s.remove_prefix(1);
    return s;
}

std::string_view trim(std::string_view s) noexcept {
    s = trim_left(s);
    while (!s.empty() && is_c_space(s.back())) s.remove_suffix(1);
    return s;
}

std::size_t run_length(std::string_view s, char c) noexcept {
    std::size_t n = 0;
    while (n < s.size() && s[n] == c) ++n;
    return n;
}

// Bold, or bold italic for a span that already was italic.
void make_bold(std::vector<RichSpan>& spans) {
    for (RichSpan& span : spans) {
        const bool italic = span.face == TextFace::Italic || span.face == TextFace::BoldItalic;
        span.face = italic ? TextFace::BoldItalic : TextFace::Bold;
    }
}

// Expects a trimmed line. A run of at least four equal marks is a bare separator, and "==Hi==" is
// one with the title "Hi", cut from offset 2 with length 6 - 4 = 2.
std::optional<RichBlock> parse_separator(std::string_view t, int base_size) {
    if (t.size() < 4) return std::nullopt;
    const char c = t.front();
    SeparatorStyle style;
    if (c == '-') {
        style = SeparatorStyle::Single;
    } else if (c == '=') {
        style = SeparatorStyle::Double;
    } else if (c == '.') {
        style = SeparatorStyle::Dotted;
    } else {
        return std::nullopt;
    }
    RichBlock block;
    block.kind = RichBlockKind::Separator;
    block.separator = style;
    if (run_length(t, c) == t.size()) return block;
    if (t[1] != c || t.substr(t.size() - 2) != t.substr(0, 2) || t.size() < 5) return std::nullopt;
    const std::string_view title = t.substr(2, t.size() - 4);
    // A third mark next to the title means this is no separator, so "===a==" falls through to the
    // heading parser.
    if (title.front() == c || title.back() == c) return std::nullopt;
    block.spans = parse_creole_inline(title, base_size);
    return block;
}

// One to four '=' give the level, and a heading without text is rejected. Levels 1 to 3 add bold
// and level 4 adds italic, in both cases keeping the other face if the inline markup had set it.
std::optional<RichBlock> parse_heading(std::string_view line, int base_size) {
    const std::string_view s = trim_left(line);
    const std::size_t run = run_length(s, '=');
    if (run < 1 || run > 4) return std::nullopt;
    const std::string_view text = trim(s.substr(run));
    if (text.empty()) return std::nullopt;
    RichBlock block;
    block.kind = RichBlockKind::Heading;
    block.level = static_cast<int>(run);
    block.spans = parse_creole_inline(text, base_size);
    // Size steps by level: with a base of 14, level 2 gives 16. Level 4 adds nothing and leaves
    // the size unset.
    static constexpr int kIncrement[] = {4, 2, 1, 0};
    const int increment = kIncrement[run - 1];
    for (RichSpan& span : block.spans) {
        if (run <= 3) {
            const bool italic = span.face == TextFace::Italic || span.face == TextFace::BoldItalic;
            span.face = italic ? TextFace::BoldItalic : TextFace::Bold;
        } else {
            const bool bold = span.face == TextFace::Bold || span.face == TextFace::BoldItalic;
            span.face = bold ? TextFace::BoldItalic : TextFace::Italic;
        }
        // A size set by inline markup wins over the heading size.
        if (!span.size && increment > 0) span.size = base_size + increment;
    }
    return block;
}

}  // namespace

std::optional<RichBlock> parse_creole_list_item(std::string_view line, char marker, RichBlockKind kind,
                                                int base_size) {
    const std::string_view s = trim_left(line);
    const std::size_t run = run_length(s, marker);
    // The blank after the markers is required, so "**bold**" stays inline markup. The length check
    // must come before reading s[run].
    if (run == 0 || run >= s.size() || !is_c_space(s[run])) return std::nullopt;
    RichBlock block;
    block.kind = kind;
    block.level = static_cast<int>(run);
    block.spans = parse_creole_inline(trim(s.substr(run)), base_size);
    return block;
}

std::optional<RichBlock> parse_creole_table_row(std::string_view line, int base_size) {
    const std::string_view t = trim(line);
    if (t.size() < 2 || t.front() != '|' || t.back() != '|') return std::nullopt;
    const std::string_view inner = t.substr(1, t.size() - 2);
    RichBlock row;
    row.kind = RichBlockKind::TableRow;
    std::size_t start = 0;
    for (;;) {
        // Cells are cut at each bar before inline markup is parsed, so a bar inside a link or tag
        // also ends the cell. "||" gives one empty cell.
        const std::size_t bar = inner.find('|', start);
        std::string_view cell_text =
            trim(inner.substr(start, bar == std::string_view::npos ? std::string_view::npos : bar - start));
        RichTableCell cell;
        // The header mark is removed before the background is looked for, so "=<#fff> A" has both.
        if (!cell_text.empty() && cell_text.front() == '=') {
            cell.header = true;
            cell_text = trim(cell_text.substr(1));
        }
        if (cell_text.substr(0, 2) == "<#") {
            const std::size_t gt = cell_text.find('>');
            if (gt != std::string_view::npos) {
                // Keeps the '#' and drops the brackets: in "<#fff>" the '>' is at 5, so four
                // characters from 1 give "#fff".
                cell.background = parse_css_color(cell_text.substr(1, gt - 1), CssColorMode::HexOrName);
                cell_text = trim(cell_text.substr(gt + 1));
            }
        }
        cell.spans = parse_creole_inline(cell_text, base_size);
        if (cell.header) make_bold(cell.spans);
        row.cells.push_back(std::move(cell));
        if (bar == std::string_view::npos) break;
        start = bar + 1;
    }
    return row;
}

// Separators go before headings because "==Hi==" would also pass as a heading. Empty text still
// gives one plain block, and a final newline adds another.
RichText parse_creole(std::string_view text, int base_size) {
    RichText out;
    std::size_t start = 0;
    for (;;) {
        const std::size_t lf = text.find('\n', start);
        std::string_view line =
            text.substr(start, lf == std::string_view::npos ? std::string_view::npos : lf - start);
        if (!line.empty() && line.back() == '\r') line.remove_suffix(1);

        const std::string_view t = trim(line);
        std::optional<RichBlock> block = parse_separator(t, base_size);
        if (!block) block = parse_heading(line, base_size);
        if (!block) block = parse_creole_list_item(line, '*', RichBlockKind::Bullet, base_size);
        if (!block) block = parse_creole_list_item(line, '#', RichBlockKind::Numbered, base_size);
        if (!block) block = parse_creole_table_row(line, base_size);
        if (!block) {
            block.emplace();
            // Plain text uses the untrimmed line, so its indentation is kept.
            block->spans = parse_creole_inline(line, base_size);
        }
        out.push_back(std::move(*block));

        if (lf == std::string_view::npos) break;
        start = lf + 1;
    }

    std::vector<int> counters;
    for (RichBlock& block : out) {
        if (block.kind != RichBlockKind::Numbered) {
            counters.clear();
            continue;
        }
        // Shrinking drops the counters of deeper levels and growing starts new ones at 0. Levels
        // 1, 2, 1, 2 are thus numbered 1, 1, 2, 1. Any block of another kind restarts the
        // numbering.
        counters.resize(static_cast<std::size_t>(block.level), 0);
        block.number = ++counters.back();
    }
    return out;
}

}  // namespace diagram
