/*
 * Decides which kind of Mermaid diagram a text holds, and which dialect a file path stands for.
 * Detection passes over the front matter, blank lines and lines that begin with "%%", then lets
 * the first remaining line decide by its leading keyword. The overload taking plain text builds
 * the line index and front matter itself; callers that already have them use the other.
 */
#include "diagram/text/diagram_kind.hpp"

#include <array>
#include <utility>

#include "diagram/parser/line_utils.hpp"
#include "diagram/plantuml/diagram_type.hpp"
#include "diagram/text/front_matter_read.hpp"

namespace app {

namespace {

using diagram::DiagramType;

bool starts_with(std::string_view text, std::string_view prefix) noexcept {
    return text.substr(0, prefix.size()) == prefix;
}

std::string_view skip_blanks(std::string_view text) noexcept {
    std::size_t i = 0;
    while (i < text.size() && (text[i] == ' ' || text[i] == '\t')) ++i;
    return text.substr(i);
}

// The order of rows does not affect the result, because starts_with_keyword needs a delimiter
// after the keyword and so no line fits two rows.
constexpr std::array<std::pair<std::string_view, DiagramType>, 17> kMermaidKeywords{{
    {"graph", DiagramType::Flowchart},         {"flowchart", DiagramType::Flowchart},
    {"sequenceDiagram", DiagramType::Sequence}, {"classDiagram", DiagramType::Class},
    {"stateDiagram", DiagramType::State},       {"erDiagram", DiagramType::Er},
    {"gantt", DiagramType::Gantt},              {"pie", DiagramType::Pie},
    {"gitGraph", DiagramType::GitGraph},        {"journey", DiagramType::Journey},
    {"mindmap", DiagramType::Mindmap},          {"timeline", DiagramType::Timeline},
    {"C4Deployment", DiagramType::C4Deployment}, {"C4Dynamic", DiagramType::C4Dynamic},
    {"C4Component", DiagramType::C4Component},  {"C4Container", DiagramType::C4Container},
    {"C4Context", DiagramType::C4Context},
}};

}  // namespace

bool starts_with_keyword(std::string_view line, std::string_view keyword) noexcept {
    if (!starts_with(line, keyword)) return false;
    if (line.size() == keyword.size()) return true;
    const char next = line[keyword.size()];
    // The '-' lets "stateDiagram-v2" match "stateDiagram", while "graphic" does not match "graph".
    return next == ' ' || next == '\t' || next == '-';
}

diagram::DiagramType detect_diagram_kind(std::string_view text) {
    const diagram::parser::LineIndex lines(text);
    return detect_diagram_kind(lines, diagram::parser::read_front_matter(lines));
}

diagram::DiagramType detect_diagram_kind(const diagram::parser::LineIndex& lines,
                                         const diagram::parser::FrontMatter& front) {
    // Without a closing marker there is no telling where the diagram begins.
    if (front.unterminated) return DiagramType::Unknown;
    for (std::size_t n = static_cast<std::size_t>(front.line_count) + 1; n <= lines.line_count(); ++n) {
        const std::string_view line = skip_blanks(lines.line(n));
        if (line.empty() || starts_with(line, "%%")) continue;
        for (const auto& [keyword, kind] : kMermaidKeywords) {
            if (starts_with_keyword(line, keyword)) return kind;
        }
        // The first line with content settles the matter; later lines are not tried.
        return DiagramType::Unknown;
    }
    return DiagramType::Unknown;
}

// A path without a PlantUML extension counts as Mermaid.
diagram::text::Dialect dialect_for_path(std::string_view path) noexcept {
    return diagram::parser::plantuml::has_plantuml_extension(path) ? diagram::text::Dialect::plantuml : diagram::text::Dialect::mermaid;
}

}  // namespace app
