/*
 * Reports included lines that neither a diagnostic, a caller's list nor a known text accounts for.
 * It walks the expanded lines next to their include indexes, skips those of the main document, and
 * tries to match the others against the known texts. Matched texts are returned in a trimmed,
 * joined form that remove_matched_texts can use to take them out of a pool.
 */
#include "diagram/parser/included_content.hpp"

#include <algorithm>

#include "diagram/parser/line_utils.hpp"
#include "util/text.hpp"

namespace diagram::parser {

namespace {

// The separator is added only once out holds text, so empty lines at the start leave no trace: an
// empty line and "a" give "a". Matched texts and trimmed_joined are both built this way, which
// keeps them comparable.
void join_line(std::string& out, std::string_view line) {
    if (!out.empty()) out.push_back('\n');
    out.append(line);
}

std::string trimmed_joined(std::string_view text) {
    std::string out;
    for (std::string_view line : split_lines(text)) join_line(out, util::trim_ascii(line));
    return out;
}

bool contains_block_close(std::string_view text) noexcept { return text.find("'/") != std::string_view::npos; }

}  // namespace

// Only text is normalized; expected must already be in the joined form.
bool same_trimmed_lines(const std::string& expected, std::string_view text) {
    return trimmed_joined(text) == expected;
}

// Removes at most one entry per target, so a text found twice in the pool needs two targets to
// disappear.
void remove_matched_texts(std::vector<std::string>& pool, std::span<const std::string> targets) {
    for (const std::string& target : targets) {
        auto it = std::find_if(pool.begin(), pool.end(),
                               [&](const std::string& entry) { return same_trimmed_lines(target, entry); });
        if (it != pool.end()) pool.erase(it);
    }
}

// The table must index the expanded text, because the include indexes, the diagnostics and the
// accounted lines are matched to it by line number. The warnings use the same numbering.
IncludedContentReport account_included_content(const IncludeExpansion& expansion, const LineIndex& table,
                                               std::span<const std::string> known_texts,
                                               std::span<const ParseError> diagnostics,
                                               bool plantuml_comments, bool count_comments,
                                               std::span<const std::int32_t> accounted_lines) {
    IncludedContentReport report;
    const std::vector<std::string_view> lines = table.lines();
    const std::size_t n = std::min(lines.size(), expansion.line_include.size());
    if (n == 0) return report;

    std::vector<bool> accounted(n, false);
    auto mark = [&](std::int64_t line) {
        if (line >= 1 && static_cast<std::size_t>(line) <= n) accounted[static_cast<std::size_t>(line - 1)] = true;
    };
    for (const ParseError& e : diagnostics) {
        if (!is_lost_line_kind(e.kind) || e.line <= 0) continue;
        // Capped at n so that a far end does not lengthen the loop; the inner maximum covers an
        // end_line of 0.
        const std::int64_t last = std::min<std::int64_t>(std::max(e.line, e.end_line), static_cast<std::int64_t>(n));
        for (std::int64_t l = e.line; l <= last; ++l) mark(l);
    }
    for (std::int32_t l : accounted_lines) mark(l);

    std::vector<std::vector<std::string_view>> known;
    known.reserve(known_texts.size());
    for (const std::string& text : known_texts) {
        std::vector<std::string_view> split = split_lines(text);
        for (std::string_view& l : split) l = util::trim_ascii(l);
        known.push_back(std::move(split));
    }
    // A known text matches one place only, so a second copy of it in the included lines is
    // reported.
    std::vector<bool> used(known.size(), false);

    std::int32_t document_line = 0;
    std::int32_t reported_line = -1;
    bool in_block_comment = false;
    std::int32_t previous_include = -1;

    for (std::size_t i = 0; i < n;) {
        const std::int32_t include = expansion.line_include[i];
        // Comment state does not cross into another file, so an unclosed comment cannot hide the
        // lines after its include.
        if (include != previous_include) in_block_comment = false;
        previous_include = include;
        const std::size_t line_number = i + 1;
        if (include < 0) {
            // Directive lines stay in the expanded text, so the last main-document line above
            // included content is its directive.
            document_line = static_cast<std::int32_t>(line_number);
            ++i;
            continue;
        }
        std::string_view line = util::trim_ascii(lines[i]);
        if (line.empty() || accounted[i]) {
            ++i;
            continue;
        }

        bool comment = false;
        if (plantuml_comments) {
            if (in_block_comment) {
                comment = true;
                if (contains_block_close(line)) in_block_comment = false;
            } else if (line.substr(0, 2) == "/'") {
                comment = true;
                // The search for the close starts behind the two opening bytes, so their quote
                // cannot serve twice: "/' a '/" closes on its line, "/'/" leaves the comment open.
                in_block_comment = !(line.size() >= 4 && contains_block_close(line.substr(2)));
            } else if (line.front() == '\'') {
                comment = true;
            }
        } else {
            comment = line.substr(0, 2) == "%%";
        }

        bool report_line = false;
        std::size_t next = i + 1;
        if (comment) {
            report_line = count_comments;
        } else {
            bool matched = false;
            for (std::size_t k = 0; k < known.size() && !matched; ++k) {
                const auto& text = known[k];
                // Skips texts already used, empty ones, and those that would run past the last
                // line.
                if (used[k] || text.empty() || i + text.size() > n) continue;
                bool same = true;
                for (std::size_t j = 0; j < text.size() && same; ++j) {
                    // The whole run must come from one include; a text split by a nested file does
                    // not match.
                    same = expansion.line_include[i + j] == include && util::trim_ascii(lines[i + j]) == text[j];
                }
                if (!same) continue;
                used[k] = true;
                std::string joined;
                for (std::string_view l : text) join_line(joined, l);
                report.matched_texts.push_back(std::move(joined));
                // Jumps over the matched run, so its lines are not tested again.
                next = i + text.size();
                matched = true;
            }
            report_line = !matched;
        }

        // Gives one warning per main-document line above, however many lines follow it. The
        // message names the file of the first line reported there.
        if (report_line && reported_line != document_line) {
            ParseError e;
            e.line = document_line;
            e.end_line = document_line;
            e.column = 0;
            e.severity = Severity::Warning;
            e.kind = ParseErrorKind::IncludedContent;
            const auto index = static_cast<std::size_t>(include);
            e.message = "included file adds diagram content: " +
                        (index < expansion.included_names.size() ? expansion.included_names[index] : std::string());
            report.diagnostics.push_back(std::move(e));
            reported_line = document_line;
        }
        i = next;
    }
    return report;
}

}  // namespace diagram::parser
