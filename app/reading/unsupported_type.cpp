/*
 * Builds the errors for diagram types that cannot be read or laid out, each placed on the first
 * line with content. Lines count from one, and 0 means that there is no such line.
 */
#include "app/reading/unsupported_type.hpp"

#include <string>
#include <vector>

#include "diagram/parser/line_index.hpp"
#include "util/text.hpp"

namespace app {

namespace {

using diagram::DiagramType;
using diagram::parser::ParseError;

// substr stops at the end of the text, so a text shorter than the prefix simply compares unequal.
bool starts_with(std::string_view text, std::string_view prefix) noexcept {
    return text.substr(0, prefix.size()) == prefix;
}

ParseError unsupported_at(std::int32_t line, std::string message) {
    ParseError e;
    e.line = line;
    e.column = 0;
    e.message = std::move(message);
    e.severity = diagram::parser::Severity::Error;
    e.end_line = line;
    e.kind = diagram::parser::ParseErrorKind::Unsupported;
    return e;
}

bool has_body_after(const diagram::parser::LineIndex& lines, std::int32_t content_line) {
    for (std::size_t n = static_cast<std::size_t>(content_line) + 1; n <= lines.line_count(); ++n) {
        const std::string_view t = util::trim_ascii(lines.line(n));
        if (t.empty() || t.front() == '\'' || (t.size() >= 4 && starts_with(t, "@end"))) continue;
        return true;
    }
    return false;
}

}  // namespace

std::int32_t first_content_line(const diagram::parser::LineIndex& lines) {
    bool in_front_matter = false;
    for (std::size_t n = 1; n <= lines.line_count(); ++n) {
        const std::string_view t = util::trim_ascii(lines.line(n));
        if (t == "---") {
            // Each "---" switches the state, so an unclosed front matter hides the rest and the
            // result is 0.
            in_front_matter = !in_front_matter;
            continue;
        }
        if (in_front_matter || t.empty() || starts_with(t, "%%") || t.front() == '\'') continue;
        return static_cast<std::int32_t>(n);
    }
    return 0;
}

std::optional<ParseError> unsupported_diagram_type_error(DiagramType type, const diagram::parser::LineIndex& lines) {
    const bool mermaid = diagram::is_unread_mermaid_kind(type);
    // Types that have a reader leave here without an error.
    if (!mermaid && type != DiagramType::PlantumlUnknown) return std::nullopt;
    const std::int32_t line = first_content_line(lines);
    if (mermaid) {
        return unsupported_at(line, "diagram type '" + std::string(diagram::diagram_type_id(type)) + "' is not supported");
    }
    const std::string_view content = line > 0 ? util::trim_ascii(lines.line(static_cast<std::size_t>(line))) : "";
    if (content.size() >= 6 && starts_with(content, "@start")) {
        const std::string_view rest = content.substr(6);
        // Cuts off a name or options after the word: "@startuml(id=x)" gives "uml" and goes on,
        // while "@startmindmap" is reported as 'mindmap'.
        const std::size_t stop = rest.find_first_of(" \t(");
        const std::string_view word = rest.substr(0, stop);
        if (word != "uml") {
            return unsupported_at(line, "PlantUML diagram type '" + std::string(word) + "' is not supported");
        }
    }
    // A diagram with nothing between its start and end lines gets no error.
    if (!has_body_after(lines, line)) return std::nullopt;
    return unsupported_at(line, "this PlantUML diagram type is not supported");
}

ParseError unreadable_diagram_type_error(DiagramType type, const diagram::parser::LineIndex& lines) {
    return unsupported_at(first_content_line(lines),
                          "diagram type '" + std::string(diagram::diagram_type_id(type)) + "' is not supported");
}

diagram::parser::ParseError unlaid_diagram_kind_error(std::string_view kind_name, std::string_view text) {
    // Builds its own index, as the caller has just the text.
    return unsupported_at(first_content_line(diagram::parser::LineIndex(text)),
                          std::string(kind_name) + " diagrams are read but not laid out yet");
}

}  // namespace app
