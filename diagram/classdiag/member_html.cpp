/*
 * Removes the HTML comments and unlisted tags from member text and compares member texts by what
 * they show. member_html_changes takes a text before and after sanitize_member_html and reports a
 * change only if their markdown-normalised forms differ as well. Plain words skip the full
 * normalisation.
 */
#include "diagram/classdiag/member_html.hpp"

#include "diagram/mermaid/markdown_label_canonical.hpp"

#include <algorithm>
#include <array>

namespace diagram::classdiag {
namespace {

// Elements the sanitiser lets through in label text.
constexpr std::array<std::string_view, 44> kKeptElements{
    "a",    "abbr", "b",   "bdi",    "bdo",   "big",    "blockquote", "br",     "center", "cite", "code",
    "dd",   "del",  "dfn", "div",    "dl",    "dt",     "em",         "font",   "h1",     "h2",   "h3",
    "h4",   "h5",   "h6",  "hr",     "i",     "ins",    "kbd",        "li",     "mark",   "ol",   "p",
    "pre",  "q",    "s",   "samp",   "small", "span",   "strike",     "strong", "sub",    "sup",  "u",
};

bool is_ascii_letter(char c) noexcept { return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z'); }
bool is_ascii_alnum(char c) noexcept { return is_ascii_letter(c) || (c >= '0' && c <= '9'); }

// The listed names are lower case while tags may be written in either case, so ASCII capitals are
// folded first.
bool is_kept_element(std::string_view name) {
    std::string lower(name);
    for (char& c : lower)
        if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
    return std::find(kKeptElements.begin(), kKeptElements.end(), lower) != kKeptElements.end() || lower == "tt" ||
           lower == "ul" || lower == "var" || lower == "wbr";
}

}  // namespace

std::string sanitize_member_html(std::string_view text) {
    if (text.find('<') == std::string_view::npos) return std::string(text);
    std::string out;
    out.reserve(text.size());
    std::size_t i = 0;
    while (i < text.size()) {
        if (text[i] != '<') {
            out.push_back(text[i++]);
            continue;
        }
        if (text.substr(i, 4) == "<!--") {
            // A comment that is never closed swallows the rest of the text.
            const std::size_t close = text.find("-->", i + 4);
            i = close == std::string_view::npos ? text.size() : close + 3;
            continue;
        }
        // Steps over the slash of an end tag, so that start and end tags are judged by the same
        // element name.
        const std::size_t name_start = i + 1 + (i + 1 < text.size() && text[i + 1] == '/' ? 1 : 0);
        // Without a letter after it, "<" is ordinary text, as in "a < b", and is copied.
        if (name_start >= text.size() || !is_ascii_letter(text[name_start])) {
            out.push_back(text[i++]);
            continue;
        }
        std::size_t name_end = name_start;
        while (name_end < text.size() && is_ascii_alnum(text[name_end])) ++name_end;
        const std::size_t close = text.find('>', name_end);
        // A tag the text ends inside draws nothing.
        const std::size_t end = close == std::string_view::npos ? text.size() : close + 1;
        if (close != std::string_view::npos && is_kept_element(text.substr(name_start, name_end - name_start)))
            out.append(text.substr(i, end - i));
        // A dropped tag takes only itself away; the text between an unlisted start tag and its end
        // tag is still copied. A kept tag is copied whole, attributes included.
        i = end;
    }
    return out;
}

bool member_html_changes(std::string_view written, std::string_view sanitised) {
    // Equal texts need no normalising, which spares both calls in the common case.
    if (written == sanitised) return false;
    return normalize_member_markdown(written) != normalize_member_markdown(sanitised);
}

// Text that no markdown reading changes: words, single blanks, and
// punctuation that never starts markup ("." is left out: "www." links).
bool is_plain_member_text(std::string_view text) noexcept {
    if (text.empty() || text.front() == ' ' || text.back() == ' ') return text.empty();
    // A leading digit could begin a numbered list in markdown, as "1)" does.
    if (text.front() >= '0' && text.front() <= '9') return false;
    for (std::size_t i = 0; i < text.size(); ++i) {
        const char c = text[i];
        if (is_ascii_alnum(c) || c == ',' || c == ':' || c == '(' || c == ')') continue;
        // Looking one character back is within range, because a text with a leading blank was
        // refused above. Two blanks in a row are not plain.
        if (c == ' ' && text[i - 1] != ' ') continue;
        return false;
    }
    return true;
}

std::string normalize_member_markdown(std::string_view text) {
    if (is_plain_member_text(text)) return std::string(text);
    return mermaid::canonical_class_label(text);
}

}  // namespace diagram::classdiag
