#include "diagram/mermaid/markdown_label_analysis.hpp"

#include "diagram/mermaid/label_spelling_rich.hpp"
#include "diagram/mermaid/label_text.hpp"

#include <ui2/utf8.hpp>

#include <algorithm>

namespace diagram::mermaid {

std::string protect_entity_codes(std::string_view text, EntityCodeTable& codes) {
    std::string out;
    out.reserve(text.size());
    for (std::size_t i = 0; i < text.size();) {
        const std::size_t len = text[i] == '#' ? entity_code_length(text, i) : 0;
        if (len > 0 && codes.html.size() < kMaxEntityPlaceholders) {
            const auto n = static_cast<std::uint32_t>(codes.html.size());
            ui2::utf8_append(markdown::placeholder_char(n), out);
            const std::string_view code = text.substr(i, len);
            codes.html.push_back(entity_code_to_reference(code));
            codes.source.emplace_back(code);
            i += len;
        } else {
            out.push_back(text[i++]);
        }
    }
    return out;
}

std::string expand_entity_placeholders(std::string_view text, const std::vector<std::string>& entries) {
    std::string out;
    out.reserve(text.size());
    for (std::size_t i = 0; i < text.size();) {
        const auto b = static_cast<unsigned char>(text[i]);
        std::size_t len = 4;
        if (b < 0x80) {
            len = 1;
        } else if (b >= 0xC0 && b <= 0xDF) {
            len = 2;
        } else if (b >= 0xE0 && b <= 0xEF) {
            len = 3;
        }
        if (len == 4 && b == 0xF3 && i + 4 <= text.size()) {
            const std::uint32_t cp = ((b & 0x07u) << 18) | ((static_cast<unsigned char>(text[i + 1]) & 0x3Fu) << 12) |
                                     ((static_cast<unsigned char>(text[i + 2]) & 0x3Fu) << 6) |
                                     (static_cast<unsigned char>(text[i + 3]) & 0x3Fu);
            const std::uint32_t n = markdown::placeholder_index(cp);
            if (n < entries.size()) {
                out.append(entries[n]);
                i += 4;
                continue;
            }
        }
        const std::size_t take = std::min(len, text.size() - i);
        out.append(text.substr(i, take));
        i += take;
    }
    return out;
}

std::string join_label_lines(const std::vector<std::string>& lines, const std::vector<bool>& gaps) {
    std::string out;
    for (std::size_t i = 0; i < lines.size(); ++i) {
        if (i > 0) out.append(i - 1 < gaps.size() && gaps[i - 1] ? "\n    " : "<br>");
        out.append(lines[i]);
    }
    return out;
}

std::vector<RichSpan> normalise_line_runs(const RichBlock& line) {
    std::vector<RichSpan> out;
    bool previous_white = true;
    for (const RichSpan& span : line.spans) {
        std::string collapsed;
        for (char c : span.text) {
            const bool white = c == '\t' || c == '\n' || c == '\f' || c == '\r' || c == ' ';
            if (white) {
                if (!previous_white) collapsed.push_back(' ');
                previous_white = true;
            } else {
                collapsed.push_back(c);
                previous_white = false;
            }
        }
        if (collapsed.empty()) continue;
        if (!out.empty() && out.back().same_style(span)) {
            out.back().text.append(collapsed);
        } else {
            RichSpan copy = span;
            copy.text = std::move(collapsed);
            out.push_back(std::move(copy));
        }
    }
    while (!out.empty() && !out.back().text.empty() && out.back().text.back() == ' ') {
        out.back().text.pop_back();
        if (out.back().text.empty()) out.pop_back();
    }
    return out;
}

bool labels_look_alike(std::string_view a, std::string_view b) {
    const RichText left = html_label_to_rich_text(a, 16);
    const RichText right = html_label_to_rich_text(b, 16);
    if (left.size() != right.size()) return false;
    for (std::size_t i = 0; i < left.size(); ++i) {
        const std::vector<RichSpan> l = normalise_line_runs(left[i]);
        const std::vector<RichSpan> r = normalise_line_runs(right[i]);
        if (l.size() != r.size()) return false;
        for (std::size_t k = 0; k < l.size(); ++k) {
            if (l[k].text != r[k].text || !l[k].same_style(r[k])) return false;
        }
    }
    return true;
}

}  // namespace diagram::mermaid
