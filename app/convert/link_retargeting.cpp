/*
 * Rewrites links after a file has moved from an old path to a new one. Diagram text is handled
 * line by line, looking for drill-down statements inside comments; Markdown is handled through the
 * collected link targets. In both, a link is replaced only if it resolves from the base folder to
 * the old path, and the surrounding bytes are copied as they are. The changed flag is set only
 * when a link's spelling really differs afterwards.
 */
#include "app/convert/link_retargeting.hpp"

#include "app/bridge/adoption.hpp"
#include "app/convert/link_paths.hpp"

namespace app {

namespace {

bool is_space_or_tab(char c) noexcept { return c == ' ' || c == '\t'; }

// The line with its drill-down target moved, or the line itself.
std::string retarget_line(std::string_view line, std::string_view base_folder, std::string_view old_path,
                          std::string_view new_path, bool& changed) {
    std::size_t at = 0;
    while (at < line.size() && is_space_or_tab(line[at])) ++at;
    std::size_t marker_end;
    // Drill-down statements live in comments, which start with "%%" or an apostrophe. Any other
    // line is returned untouched.
    if (line.compare(at, 2, "%%") == 0) {
        marker_end = at + 2;
    } else if (at < line.size() && line[at] == '\'') {
        marker_end = at + 1;
    } else {
        return std::string(line);
    }
    // Ordinary comments end here; the search for the arrow below relies on the statement having
    // been accepted.
    if (!parse_drilldown_statement(line.substr(marker_end))) return std::string(line);

    const std::size_t arrow = line.find("->", marker_end);
    std::size_t begin = arrow + 2;
    while (begin < line.size() && is_space_or_tab(line[begin])) ++begin;
    // Trailing blanks and a carriage return stay outside the target and are copied back after it,
    // so CRLF line ends survive.
    std::size_t end = line.size();
    while (end > begin && (is_space_or_tab(line[end - 1]) || line[end - 1] == '\r')) --end;
    // Narrowing the span to the inside of the quotes keeps them in the output.
    if (end - begin >= 2 && line[begin] == '"' && line[end - 1] == '"') {
        ++begin;
        --end;
    }
    if (end <= begin) return std::string(line);
    const std::string_view target = line.substr(begin, end - begin);
    if (!link_resolves_to(base_folder, target, old_path)) return std::string(line);
    const std::string replacement = relative_link_path(base_folder, new_path);
    // The line may already hold the same spelling, in which case the text stays equal and isn't
    // reported as changed.
    if (replacement != target) changed = true;
    std::string out(line.substr(0, begin));
    out += replacement;
    out.append(line.substr(end));
    return out;
}

}  // namespace

// Newlines are added back one for one, so a last line without one doesn't gain it.
LinkRewrite retarget_drilldown_links(std::string_view text, std::string_view base_folder, std::string_view old_path,
                                     std::string_view new_path) {
    LinkRewrite result;
    result.text.reserve(text.size());
    std::size_t start = 0;
    while (start < text.size()) {
        const std::size_t newline = text.find('\n', start);
        const std::size_t end = newline == std::string_view::npos ? text.size() : newline;
        result.text += retarget_line(text.substr(start, end - start), base_folder, old_path, new_path, result.changed);
        if (newline == std::string_view::npos) break;
        result.text += '\n';
        start = newline + 1;
    }
    return result;
}

LinkRewrite retarget_markdown_links(std::string_view text, std::string_view base_folder, std::string_view old_path,
                                    std::string_view new_path) {
    // The same destination in two spellings: file links take the plain path, inline links the
    // percent-encoded one.
    const std::string plain = relative_link_path(base_folder, new_path);
    const std::string url = diagram::markdown::percent_encode_link(normalize_link_path(plain));
    LinkRewrite result;
    result.text.reserve(text.size());
    std::size_t cursor = 0;
    for (const diagram::markdown::LinkTarget& link : diagram::markdown::collect_link_targets(text)) {
        std::string_view span = text.substr(link.start, link.length);
        // Only the path part of an inline target is replaced; whatever follows it in the target is
        // kept, because the cursor moves on by the shortened span.
        if (link.url_form) span = diagram::markdown::link_path_part(span);
        if (span.empty() || !diagram::markdown::is_local_link_target(span)) continue;
        // Inline targets are decoded before comparing, since the old path is a plain one.
        const std::string path = link.url_form ? diagram::markdown::percent_decode(span) : std::string(span);
        const std::string& replacement = link.url_form ? url : plain;
        if (!link_resolves_to(base_folder, path, old_path) || replacement == span) continue;
        // Copies the untouched text since the previous replacement. This depends on the targets
        // arriving in ascending order, as the collector's forward scan delivers them.
        result.text.append(text, cursor, link.start - cursor);
        result.text += replacement;
        cursor = link.start + span.size();
        result.changed = true;
    }
    result.text.append(text, cursor, std::string_view::npos);
    return result;
}

}  // namespace app
