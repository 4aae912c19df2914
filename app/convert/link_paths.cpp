/*
 * Resolves, compares and builds link paths, and finds link targets in Markdown. The path functions
 * work on strings alone: a link is joined to its folder, and both sides are normalised before they
 * are compared. The scanner returns each target as an offset and a length into the given text, so
 * that a caller can replace exactly those bytes.
 */
#include "app/convert/link_paths.hpp"

#include <algorithm>

#include "model/markdown_fences.hpp"

namespace app {

namespace {

// Keeps the root for a top-level file: "/a" gives "/", "a/b" gives "a", and a bare name gives an
// empty folder.
std::string_view parent_folder(std::string_view path) {
    const std::size_t slash = path.rfind('/');
    if (slash == std::string_view::npos) return {};
    return slash == 0 ? path.substr(0, 1) : path.substr(0, slash);
}

std::string join_paths(std::string_view folder, std::string_view link) {
    // Adding a slash to an empty folder would turn a relative link into an absolute one.
    if (folder.empty()) return std::string(link);
    std::string out(folder);
    if (out.back() != '/') out += '/';
    out.append(link);
    return out;
}

}  // namespace

std::string normalize_link_path(std::string_view path) { return diagram::markdown::normalize_link_path(path); }

// Falls back to the target as given when there is no base or no relative form could be made.
std::string relative_link_path(std::string_view base, std::string_view target) {
    if (base.empty()) return std::string(target);
    std::string relative = diagram::markdown::lexically_relative_path(target, normalize_link_path(base));
    return relative.empty() ? std::string(target) : relative;
}

// Absolute links never match, whatever the path. Relative ones are compared after normalising, so
// different spellings of one path can match.
bool link_resolves_to(std::string_view folder, std::string_view link, std::string_view path) {
    if (!link.empty() && link.front() == '/') return false;
    return normalize_link_path(join_paths(folder, link)) == normalize_link_path(path);
}

// The target is relative to the source file's folder, not to the file: "b.md" in "docs/a.md" is
// joined as "docs/b.md". An absolute target is returned unchanged.
std::string resolve_link_path(std::string_view source_path, std::string_view target) {
    if (!target.empty() && target.front() == '/') return std::string(target);
    return normalize_link_path(join_paths(parent_folder(source_path), target));
}

}  // namespace app

namespace diagram::markdown {

namespace {

bool is_blank(char c) noexcept { return c == ' ' || c == '\t' || c == '\n' || c == '\r'; }

// The span of an inline link target starting at `at` (just after "(").
LinkTarget inline_target(std::string_view text, std::size_t at) {
    if (at < text.size() && text[at] == '<') {
        const std::size_t close = text.find('>', at + 1);
        const std::size_t newline = text.find('\n', at + 1);
        // The closing bracket must be on the same line. Zero length marks the target as unusable,
        // and the caller drops it.
        if (close == std::string_view::npos || close > newline) return {at, 0, true};
        return {at + 1, close - at - 1, true};
    }
    // Counts nested parentheses, so in "a(1).md)" the target is the seven characters "a(1).md" and
    // the last parenthesis ends the link.
    int depth = 0;
    std::size_t i = at;
    for (; i < text.size(); ++i) {
        const char c = text[i];
        if (is_blank(c)) break;
        if (c == '(') ++depth;
        if (c == ')') {
            if (depth == 0) break;
            --depth;
        }
    }
    return {at, i - at, true};
}

}  // namespace

std::vector<LinkTarget> collect_link_targets(std::string_view text) {
    std::vector<LinkTarget> out;
    const std::vector<model::MarkdownFence> fences = model::scan_markdown_fences(text);
    std::size_t fence = 0;
    std::size_t i = 0;
    while (i < text.size()) {
        while (fence < fences.size() && fences[fence].close_end < i) ++fence;
        // Links inside code fences are skipped. An unclosed fence swallows the rest of the text.
        if (fence < fences.size() && i >= fences[fence].open_start) {
            i = fences[fence].closed ? fences[fence].close_end : text.size();
            ++fence;
            continue;
        }
        if (text.compare(i, 7, "[[file:") == 0) {
            const std::size_t close = text.find("]]", i + 7);
            // A file link must close on its own line; otherwise the scan moves on by one
            // character.
            if (close != std::string_view::npos && text.substr(i + 7, close - i - 7).find('\n') == std::string_view::npos) {
                out.push_back({i + 7, close - i - 7, false});
                i = close + 2;
                continue;
            }
        }
        if (text.compare(i, 2, "](") == 0) {
            const LinkTarget target = inline_target(text, i + 2);
            if (target.length > 0) out.push_back(target);
            // Continues behind the target. The start already lies past "](", so the scan advances
            // even when the length is zero.
            i = target.start + target.length;
            continue;
        }
        ++i;
    }
    return out;
}

}  // namespace diagram::markdown
