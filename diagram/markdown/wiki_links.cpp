/*
 * Finds "[[...]]" links and link destinations in Markdown text, and can rewrite the former as
 * ordinary Markdown links. scan_links goes through the text by line and carries one ScanState
 * along, which tells it which lines are code or lie within a comment. A remaining line is taken as
 * a reference definition or else handed to scan_inline, which steps over code spans, comments and
 * whole Markdown links. Link positions are byte offsets into the full text, in ascending order,
 * and rewrite_wiki_links depends on that to copy the text between them.
 */
#include "diagram/markdown/wiki_links.hpp"

#include "diagram/markdown/link_targets.hpp"
#include "ui2/md/line_scanner.hpp"
#include "util/text.hpp"

namespace diagram::markdown {

namespace {

// Both limits bound how deep brackets may nest before a scan gives up and the text counts as no
// link.
constexpr int kMaxLabelNesting = 128;
constexpr int kMaxParenDepth = 32;

bool is_blank(char c) noexcept { return c == ' ' || c == '\t'; }
bool is_control(char c) noexcept { return static_cast<unsigned char>(c) < 0x20 || c == 0x7F; }

// Half-open: begin is the first byte and end is one past the last.
struct Range {
    std::size_t begin = 0;
    std::size_t end = 0;  // 0 with begin 0: nothing found
};

// The label of the "[" at pos and the position after its "]"; {0, 0} and
// 0 when it has none.
Range scan_link_label(std::string_view line, std::size_t pos, std::size_t& after) {
    // Stays 0 on every path that finds no label, so callers test this value and not the range.
    after = 0;
    int depth = 0;
    for (std::size_t i = pos; i < line.size(); ++i) {
        const char c = line[i];
        // An escaped bracket must not change the depth; a backslash as the last byte escapes
        // nothing.
        if (c == '\\' && i + 1 < line.size()) {
            ++i;
            continue;
        }
        if (c == '`') {
            // Brackets within a code span do not count. The index is set to span.end - 1 because
            // the loop adds one. A backtick run without a partner is passed as a whole.
            const ui2::md::CodeSpanMatch span = ui2::md::match_code_span(line, i);
            if (span.matched()) {
                i = span.end - 1;
                continue;
            }
            while (i + 1 < line.size() && line[i + 1] == '`') ++i;
            continue;
        }
        if (c == '[') {
            if (++depth > kMaxLabelNesting) return {};
        } else if (c == ']') {
            // Only the bracket that closes the outermost one ends the label: "[a [b] c]" gives the
            // range 1 to 8 and after = 9.
            if (--depth == 0) {
                after = i + 1;
                return {pos + 1, i};
            }
        }
    }
    return {};
}

// A destination and optional title after `from`, then the closing byte
// (none: the line must end). Sets `after` past the closing byte.
bool scan_link_destination(std::string_view line, std::size_t from, char close, Range& destination,
                           std::size_t& after) {
    std::size_t i = from;
    while (i < line.size() && is_blank(line[i])) ++i;
    // The angle-bracket form may hold blanks. Another unescaped "<" or a missing ">" rejects it,
    // and the range leaves the brackets out.
    if (i < line.size() && line[i] == '<') {
        std::size_t j = i + 1;
        while (j < line.size() && line[j] != '>' && line[j] != '<') j += line[j] == '\\' && j + 1 < line.size() ? 2 : 1;
        if (j >= line.size() || line[j] != '>') return false;
        destination = {i + 1, j};
        i = j + 1;
    } else {
        // A bare destination ends at a blank, a control byte or a ")" that closes nothing opened
        // within it, so "a(b))" gives "a(b)".
        int depth = 0;
        std::size_t j = i;
        for (; j < line.size(); ++j) {
            const char c = line[j];
            if (is_blank(c) || is_control(c)) break;
            if (c == '\\' && j + 1 < line.size()) {
                ++j;
                continue;
            }
            if (c == '(') {
                if (++depth > kMaxParenDepth) return false;
            } else if (c == ')') {
                if (depth == 0) break;
                --depth;
            }
        }
        // An empty destination is accepted in "[x]()" but not in a definition, where close is 0.
        if (depth != 0 || (j == i && close == 0)) return false;
        destination = {i, j};
        i = j;
    }
    const std::size_t before_title = i;
    while (i < line.size() && is_blank(line[i])) ++i;
    // A title counts only when a blank separates it from the destination.
    if (i < line.size() && i > before_title && (line[i] == '"' || line[i] == '\'' || line[i] == '(')) {
        const char end_quote = line[i] == '(' ? ')' : line[i];
        std::size_t j = i + 1;
        while (j < line.size() && line[j] != end_quote) j += line[j] == '\\' && j + 1 < line.size() ? 2 : 1;
        if (j >= line.size()) return false;
        i = j + 1;
        while (i < line.size() && is_blank(line[i])) ++i;
    }
    if (close == 0) {
        // A definition takes up its whole line; anything after the title makes it plain text.
        if (i != line.size()) return false;
        after = i;
        return true;
    }
    if (i >= line.size() || line[i] != close) return false;
    after = i + 1;
    return true;
}

// The destination of a link reference definition line.
std::optional<std::string_view> reference_definition(std::string_view line) {
    // Counts up to four spaces so that a fourth one is noticed: three are allowed before a
    // definition, four are not.
    std::size_t i = 0;
    while (i < line.size() && i < 4 && line[i] == ' ') ++i;
    if (i > 3 || i >= line.size() || line[i] != '[') return std::nullopt;
    std::size_t after = 0;
    const Range label = scan_link_label(line, i, after);
    if (after == 0 || util::trim_ascii(line.substr(label.begin, label.end - label.begin)).empty()) return std::nullopt;
    if (after >= line.size() || line[after] != ':') return std::nullopt;
    Range destination;
    std::size_t end = 0;
    if (!scan_link_destination(line, after + 1, 0, destination, end)) return std::nullopt;
    return line.substr(destination.begin, destination.end - destination.begin);
}

// A line without its line end, and the byte position where it starts in the full text.
struct Line {
    std::string_view text;
    std::size_t offset = 0;
};

// "\r\n", "\n" and a lone "\r" each end one line. The last line is always added, so "a\n" gives
// "a" at 0 and an empty line at 2.
std::vector<Line> split_lines(std::string_view text) {
    std::vector<Line> lines;
    std::size_t start = 0;
    for (std::size_t i = 0; i < text.size(); ++i) {
        if (text[i] != '\n' && text[i] != '\r') continue;
        lines.push_back({text.substr(start, i - start), start});
        if (text[i] == '\r' && i + 1 < text.size() && text[i + 1] == '\n') ++i;
        start = i + 1;
    }
    lines.push_back({text.substr(start), start});
    return lines;
}

// Either list may be null and is then not filled. Each construct is consumed whole, so nothing
// inside it is taken for a link.
void scan_inline(std::string_view line, std::size_t from, std::size_t offset, std::vector<WikiLink>* links,
                 std::vector<LinkReference>* references) {
    std::size_t i = from;
    while (i < line.size()) {
        const char c = line[i];
        if (ui2::md::is_escaped(line, i)) {
            ++i;
        } else if (c == '<' && line.size() - i > 3 && line.substr(i, 4) == "<!--") {
            const std::size_t close = line.find("-->", i + 4);
            // The comment goes on past this line; scan_links picks it up again on a later line
            // through state.in_comment.
            if (close == std::string_view::npos) return;
            i = close + 3;
        } else if (c == '`') {
            const ui2::md::CodeSpanMatch span = ui2::md::match_code_span(line, i);
            if (span.matched()) {
                i = span.end;
            } else {
                while (i < line.size() && line[i] == '`') ++i;
            }
        } else if (c == '[' && i + 1 < line.size() && line[i + 1] == '[') {
            if (line.size() - (i + 2) < 2) return;
            const std::size_t close = line.find("]]", i + 2);
            if (close == std::string_view::npos) return;
            if (std::optional<WikiTarget> target = parse_wiki_target(line.substr(i + 2, close - i - 2))) {
                if (references && target->kind == WikiLinkKind::wiki_file) {
                    const std::string_view inside = line.substr(i + 2, close - i - 2);
                    references->push_back({util::trim_ascii(util::trim_ascii(inside).substr(5)), false});
                }
                // The offsets include both bracket pairs. For "x [[A]]" at offset 10, i is 2 and
                // close is 5, so the link runs from 12 to 17.
                if (links) links->push_back({offset + i, offset + close + 2, target->kind, std::move(target->target)});
            }
            i = close + 2;
        } else if (c == '[') {
            // A Markdown link is passed over whole in either scan: its label
            // and destination hold no wiki link.
            std::size_t after = 0;
            // Only after is needed here: it shows whether a "(" follows the label directly.
            scan_link_label(line, i, after);
            Range destination;
            std::size_t end = 0;
            if (after != 0 && after < line.size() && line[after] == '(' &&
                scan_link_destination(line, after + 1, ')', destination, end)) {
                if (references)
                    references->push_back({line.substr(destination.begin, destination.end - destination.begin), true});
                i = end;
            } else {
                // Moving on by one byte lets the inside of plain brackets be searched, so "[see
                // [[A]]]" still yields "A".
                ++i;
            }
        } else {
            ++i;
        }
    }
}

// Backslashes before the bytes that would restyle or break a link label.
std::string escaped_label(std::string_view label) {
    std::string out;
    out.reserve(label.size());
    for (const char c : label) {
        switch (c) {
            case '\\': case '[': case ']': case '*': case '_': case '`': case '<': case '>': case '!': case '~':
            case '&': case '|':
                out += '\\';
                break;
            default:
                break;
        }
        out += c;
    }
    return out;
}

// A backslash would escape the closing ")" and a leading "<" would open an
// angle-bracket destination; both are written percent-encoded.
std::string destination_text(std::string_view encoded) {
    // percent_encode_link leaves these three bytes alone. It has to run first, or it would encode
    // the "%" written here a second time.
    std::string out;
    out.reserve(encoded.size());
    for (const char c : encoded) {
        if (c == '\\') out += "%5C";
        else if (c == '<') out += "%3C";
        else if (c == '>') out += "%3E";
        else out += c;
    }
    return out;
}

}  // namespace

// Takes the text between the brackets. " el: box " gives the element "box". A colon is refused in
// a plain name, so an unknown prefix such as "foo:bar" yields nothing.
std::optional<WikiTarget> parse_wiki_target(std::string_view inside) {
    const std::string_view text = util::trim_ascii(inside);
    if (text.empty()) return std::nullopt;
    const auto prefixed = [&](std::string_view prefix, WikiLinkKind kind) -> std::optional<WikiTarget> {
        const std::string_view rest = util::trim_ascii(text.substr(prefix.size()));
        // A prefix with nothing behind it is no link at all and does not fall back to a name.
        if (rest.empty()) return std::nullopt;
        return WikiTarget{kind, std::string(rest)};
    };
    if (text.size() > 2 && text.substr(0, 3) == "el:") return prefixed("el:", WikiLinkKind::wiki_element);
    if (text.size() > 4 && text.substr(0, 5) == "file:") return prefixed("file:", WikiLinkKind::wiki_file);
    if (text.find_first_of("\n\r:[]") != std::string_view::npos) return std::nullopt;
    return WikiTarget{WikiLinkKind::wiki_name, std::string(text)};
}

void scan_links(std::string_view text, std::vector<WikiLink>* links, std::vector<LinkReference>* references) {
    ui2::md::ScanState state{};
    for (const Line& line : split_lines(text)) {
        // The flags are copied before scan_line changes the state, because they must tell how the
        // line began. A closing fence line begins inside the fence and is skipped on that account.
        const bool in_fence = state.in_fence;
        const bool in_html = state.in_pre;
        const bool in_comment = state.in_comment;
        const ui2::md::LineScan scan = ui2::md::scan_line(line.text, state);
        if (in_fence || in_html || scan.kind == ui2::md::LineKind::Fence ||
            scan.kind == ui2::md::LineKind::IndentedCode || scan.kind == ui2::md::LineKind::HtmlPre) {
            continue;
        }
        if (line.text.empty()) continue;
        // A definition line holds no links, whichever of the two is asked for.
        if (!in_comment) {
            if (const std::optional<std::string_view> destination = reference_definition(line.text)) {
                if (references) references->push_back({*destination, true});
                continue;
            }
        }
        std::size_t from = 0;
        if (in_comment) {
            const std::size_t close = line.text.find("-->");
            if (close == std::string_view::npos || close + 3 >= line.text.size()) continue;
            // Inline scanning starts behind the end of the comment, so links after "-->" are still
            // found.
            from = close + 3;
        }
        scan_inline(line.text, from, line.offset, links, references);
    }
}

std::vector<WikiLink> find_wiki_links(std::string_view text) {
    std::vector<WikiLink> links;
    scan_links(text, &links, nullptr);
    return links;
}

std::vector<LinkReference> find_link_references(std::string_view text) {
    std::vector<LinkReference> references;
    scan_links(text, nullptr, &references);
    return references;
}

// "[[A B]]" becomes "[A B](A%20B)" and "[[el:box]]" becomes "[box](el:box)". Text outside the
// links is copied unchanged.
std::string rewrite_wiki_links(std::string_view text) {
    const std::vector<WikiLink> links = find_wiki_links(text);
    if (links.empty()) return std::string(text);
    std::string out;
    out.reserve(text.size() + links.size() * 8);
    std::size_t copied = 0;
    for (const WikiLink& link : links) {
        out.append(text.substr(copied, static_cast<std::size_t>(link.start) - copied));
        const std::string destination =
            link.kind == WikiLinkKind::wiki_element ? "el:" + link.target : link.target;
        out += '[';
        out += escaped_label(link.target);
        out += "](";
        // The empty document path makes the destination normalized but not relative to any folder.
        out += destination_text(relative_link_target(destination, {}));
        out += ')';
        copied = static_cast<std::size_t>(link.end);
    }
    out.append(text.substr(copied));
    return out;
}

}  // namespace diagram::markdown
