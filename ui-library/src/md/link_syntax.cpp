/*
 * Finds Markdown links and link definitions in a text and hands back byte ranges into it.
 * parse_link takes the bracketed text from scan_link_text, tries an inline destination, and then
 * looks the label up in the caller's definitions. Inline links and definition lines share
 * parse_link_destination: given a closing character, the link must end at it; without one, the
 * text must end there. Labels meet through normalize_label, so the map of definitions has to be
 * keyed by its results.
 */
#include "ui2/md/link_syntax.hpp"

#include <algorithm>

#include "ui2/utf8.hpp"
#include "util/text.hpp"

namespace ui2::md {
namespace {

bool is_space(char c) { return c == ' ' || c == '\t' || c == '\n' || c == '\r'; }

// Whether a label normalises to a non-empty text: fewer than 1000
// characters, no unescaped bracket, something besides white space.
bool label_acceptable(std::string_view label) {
    std::size_t characters = 0;
    bool has_text = false;
    for (std::size_t i = 0; i < label.size(); ++i) {
        const char c = label[i];
        const auto byte = static_cast<unsigned char>(c);
        // Counts UTF-8 characters by passing over continuation bytes (0x80 to 0xBF), so a two-byte
        // letter counts once. The 1000th character rejects the label.
        if ((byte < 0x80 || byte > 0xBF) && ++characters >= 1000) return false;
        if ((c == '[' || c == ']') && !is_escaped(label, i)) return false;
        has_text = has_text || !is_space(c);
    }
    return has_text;
}

}  // namespace

std::string normalize_label(std::string_view label) {
    if (!label_acceptable(label)) return {};
    std::string out;
    out.reserve(label.size());
    bool pending_space = false;
    for (const char c : label) {
        if (is_space(c)) {
            // White space inside collapses to one space. At the start out is still empty, so
            // nothing is pending, and at the end the pending space is not written: "  Foo   Bar "
            // becomes "foo bar".
            pending_space = !out.empty();
            continue;
        }
        if (pending_space) out += ' ';
        pending_space = false;
        out += util::ascii_lower(c);
    }
    return ui2::utf8_casefold(out);
}

DefinitionLine parse_definition_line(std::string_view line) {
    DefinitionLine def;
    std::size_t pos = 0;
    while (pos < line.size() && line[pos] == ' ') ++pos;
    // A fourth leading space rules the line out, and a tab is not skipped.
    if (pos > 3 || pos >= line.size() || line[pos] != '[') return def;
    const std::size_t label_begin = pos + 1;
    std::size_t close = label_begin;
    for (; close < line.size(); ++close) {
        // An unescaped opening bracket also stops the scan, and the next check then rejects the
        // line.
        if ((line[close] == '[' || line[close] == ']') && !is_escaped(line, close)) break;
    }
    if (close >= line.size() || line[close] != ']') return def;
    if (close + 1 >= line.size() || line[close + 1] != ':') return def;
    const ByteRange label{label_begin, close};
    if (!label_acceptable(label.in(line))) return def;
    // With no closer, nothing but a title may follow the destination. For "[a]:" the start
    // position equals the line length, which gives no destination.
    const std::optional<LinkDestination> dest = parse_link_destination(line, close + 2, std::nullopt);
    if (!dest) return def;
    def.label = label;
    def.destination = dest->destination;
    def.valid = true;
    return def;
}

std::optional<LinkDestination> parse_link_destination(std::string_view text, std::size_t pos,
                                                      std::optional<char> closer) {
    const auto skip_space = [text](std::size_t p) {
        while (p < text.size() && is_space(text[p])) ++p;
        return p;
    };
    std::size_t p = skip_space(pos);
    if (p >= text.size()) return std::nullopt;

    LinkDestination result;
    if (text[p] == '<') {
        std::size_t q = p + 1;
        for (;; ++q) {
            if (q >= text.size() || text[q] == '<' || text[q] == '\n') return std::nullopt;
            if (text[q] == '>' && !is_escaped(text, q)) break;
        }
        result.destination = {p + 1, q};
        p = q + 1;
    } else {
        std::size_t q = p;
        int depth = 0;
        while (q < text.size()) {
            const char c = text[q];
            // Both bytes of an escape are taken together, so "\)" leaves the depth alone.
            if (c == '\\' && q + 1 < text.size()) {
                q += 2;
                continue;
            }
            // Tested before the control bytes below, because a tab or line feed must end the
            // destination and not reject it.
            if (is_space(c)) break;
            if (c == '(') {
                if (++depth > 32) return std::nullopt;
            } else if (c == ')') {
                // A closing parenthesis with none open belongs to the link. In "[x](a(b)c)" the
                // depth goes 0, 1, 0, and the last one ends the destination "a(b)c".
                if (depth == 0) break;
                --depth;
            } else if (c == '<' || static_cast<unsigned char>(c) < 0x20) {
                return std::nullopt;
            }
            ++q;
        }
        if (depth != 0) return std::nullopt;
        // An empty bare destination passes only inside a link: "[x]()" matches with an empty
        // range.
        if (q == p && !closer) return std::nullopt;
        result.destination = {p, q};
        p = q;
    }

    const std::size_t after_dest = p;
    p = skip_space(p);
    if (closer && p < text.size() && text[p] == *closer) {
        result.end = p + 1;
        return result;
    }
    if (p < text.size() && (text[p] == '"' || text[p] == '\'' || text[p] == '(')) {
        // A title needs white space before it. This rejects <a>"t", where the angle form ends
        // right at the quote.
        if (p == after_dest) return std::nullopt;
        const char close_char = text[p] == '(' ? ')' : text[p];
        std::size_t q = p + 1;
        while (q < text.size() && !(text[q] == close_char && !is_escaped(text, q))) ++q;
        if (q >= text.size()) return std::nullopt;
        p = skip_space(q + 1);
        if (closer) {
            if (p >= text.size() || text[p] != *closer) return std::nullopt;
            result.end = p + 1;
            return result;
        }
        if (p != text.size()) return std::nullopt;
        result.end = p;
        return result;
    }
    if (!closer && p == text.size()) {
        result.end = p;
        return result;
    }
    return std::nullopt;
}

std::optional<LinkText> scan_link_text(std::string_view text, std::size_t pos) {
    if (pos + 1 >= text.size() || text[pos] != '[') return std::nullopt;
    int depth = 1;
    std::size_t i = pos + 1;
    while (i < text.size()) {
        const char c = text[i];
        if (c == '\\' && i + 1 < text.size()) {
            i += 2;  // the escaped byte counts for nothing
            continue;
        }
        if (c == '`') {
            // Brackets inside a code span do not count, so the scan jumps past it; a backtick that
            // opens no span is an ordinary byte.
            const CodeSpanMatch span = match_code_span(text, i);
            i = span.matched() ? span.end : i + 1;
            continue;
        }
        if (c == '[') {
            if (++depth > 128) return std::nullopt;
        } else if (c == ']' && --depth == 0) {
            return LinkText{{pos + 1, i}, i + 1};
        }
        ++i;
    }
    return std::nullopt;
}

LinkMatch parse_link(std::string_view text, std::size_t pos, const ParseContext* refs) {
    const std::optional<LinkText> link_text = scan_link_text(text, pos);
    if (!link_text) return {};
    const std::size_t p = link_text->end;
    // A failed inline destination falls through to the reference forms: "[a](b c)" can still match
    // "[a]" alone when a is defined.
    if (p < text.size() && text[p] == '(') {
        if (const auto dest = parse_link_destination(text, p + 1, ')')) {
            return {true, link_text->text, dest->end, dest->destination, std::nullopt};
        }
    }
    // "[a]" and "[a][]" both look up a, whereas "[a][b]" looks up b; end also covers the second
    // pair of brackets.
    std::string_view label = link_text->text.in(text);
    std::size_t end = p;
    if (p < text.size() && text[p] == '[') {
        std::size_t close = p + 1;
        while (close < text.size() && !(text[close] == ']' && !is_escaped(text, close))) ++close;
        if (close >= text.size()) return {};
        if (close > p + 1) label = text.substr(p + 1, close - p - 1);
        end = close + 1;
    }
    std::string key = normalize_label(label);
    if (key.empty() || refs == nullptr) return {};
    // Recorded before the lookup, so labels without a definition are listed as well, without
    // repeats.
    if (refs->referenced_labels != nullptr &&
        std::find(refs->referenced_labels->begin(), refs->referenced_labels->end(), key) ==
            refs->referenced_labels->end()) {
        refs->referenced_labels->push_back(key);
    }
    if (refs->definitions == nullptr) return {};
    const auto found = refs->definitions->find(key);
    if (found == refs->definitions->end()) return {};
    return {true, link_text->text, end, {}, found->second};
}

std::string unescape_backslashes(std::string_view text) {
    std::string out;
    out.reserve(text.size());
    for (std::size_t i = 0; i < text.size(); ++i) {
        // Drops the backslash only before ASCII punctuation: "\*" gives "*", but "\d" and a final
        // backslash stay as they are.
        if (text[i] == '\\' && i + 1 < text.size() && util::is_ascii_punct(text[i + 1])) ++i;
        out += text[i];
    }
    return out;
}

}  // namespace ui2::md
