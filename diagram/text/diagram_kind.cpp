#include "diagram/text/diagram_kind.hpp"

#include <array>
#include <utility>

#include "diagram/parser/line_utils.hpp"
#include "diagram/text/front_matter_read.hpp"
#include "util/text.hpp"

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

char lower(char c) noexcept { return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c; }

bool ends_with_folded(std::string_view text, std::string_view suffix) noexcept {
    if (text.size() < suffix.size()) return false;
    const std::string_view tail = text.substr(text.size() - suffix.size());
    for (std::size_t i = 0; i < suffix.size(); ++i) {
        if (lower(tail[i]) != suffix[i]) return false;
    }
    return true;
}

std::optional<diagram::parser::IncludeDirective> match_plantuml_include(std::string_view line) {
    std::string_view rest = skip_blanks(line);
    bool once = false;
    if (starts_with(rest, "!include_once")) {
        once = true;
        rest.remove_prefix(13);
    } else if (starts_with(rest, "!include")) {
        rest.remove_prefix(8);
    } else {
        return std::nullopt;
    }
    if (rest.empty() || (rest.front() != ' ' && rest.front() != '\t')) return std::nullopt;
    const std::string_view target = diagram::parser::strip_double_quotes(util::trim_ascii(rest));
    if (target.empty() || target.front() == '<' || starts_with(target, "http://") || starts_with(target, "https://")) {
        return std::nullopt;
    }
    return diagram::parser::IncludeDirective{target, once};
}

bool is_plantuml_bound(std::string_view line) {
    const std::string_view t = util::trim_ascii(line);
    return starts_with(t, "@startuml") || starts_with(t, "@enduml");
}

bool has_plantuml_include(std::string_view line) { return match_plantuml_include(line).has_value(); }

std::optional<diagram::parser::IncludeDirective> match_comment_include(std::string_view line) {
    std::string_view rest = skip_blanks(line);
    if (!starts_with(rest, "%%")) return std::nullopt;
    rest = skip_blanks(rest.substr(2));
    if (!starts_with(rest, "@include")) return std::nullopt;
    rest.remove_prefix(8);
    if (rest.empty() || (rest.front() != ' ' && rest.front() != '\t')) return std::nullopt;
    const std::string_view target = diagram::parser::strip_double_quotes(util::trim_ascii(rest));
    if (target.empty()) return std::nullopt;
    return diagram::parser::IncludeDirective{target, false};
}

bool has_comment_include(std::string_view line) { return match_comment_include(line).has_value(); }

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

// Trimmed lines until the visitor returns false.
template <typename F>
void for_each_trimmed_line(const diagram::parser::LineIndex& lines, F&& visit) {
    const std::size_t count = lines.line_count();
    for (std::size_t n = 1; n <= count; ++n) {
        if (!visit(util::trim_ascii(lines.line(n)))) return;
    }
}

DiagramType c4_kind_of_include(std::string_view line) {
    static constexpr std::array<std::pair<std::string_view, DiagramType>, 5> kC4{{
        {"C4_Deployment", DiagramType::PlantumlC4Deployment},
        {"C4_Dynamic", DiagramType::PlantumlC4Dynamic},
        {"C4_Component", DiagramType::PlantumlC4Component},
        {"C4_Container", DiagramType::PlantumlC4Container},
        {"C4_Context", DiagramType::PlantumlC4Context},
    }};
    for (const auto& [word, kind] : kC4) {
        if (line.find(word) != std::string_view::npos) return kind;
    }
    return DiagramType::Unknown;
}

DiagramType plantuml_kind_of_statement(std::string_view line) {
    static constexpr std::array<std::pair<std::string_view, DiagramType>, 16> kWords{{
        {"class ", DiagramType::PlantumlClass},         {"abstract ", DiagramType::PlantumlClass},
        {"interface ", DiagramType::PlantumlClass},     {"enum ", DiagramType::PlantumlClass},
        {"state ", DiagramType::PlantumlState},         {"[*]", DiagramType::PlantumlState},
        {"participant ", DiagramType::PlantumlSequence}, {"actor ", DiagramType::PlantumlSequence},
        {"boundary ", DiagramType::PlantumlSequence},    {"control ", DiagramType::PlantumlSequence},
        {"start", DiagramType::PlantumlActivity},       {":", DiagramType::PlantumlActivity},
        {"component ", DiagramType::PlantumlComponent}, {"[", DiagramType::PlantumlComponent},
        {"package ", DiagramType::PlantumlComponent},   {"node ", DiagramType::PlantumlComponent},
    }};
    for (const auto& [word, kind] : kWords) {
        if (starts_with(line, word)) return kind;
    }
    return DiagramType::Unknown;
}

}  // namespace

bool starts_with_keyword(std::string_view line, std::string_view keyword) noexcept {
    if (!starts_with(line, keyword)) return false;
    if (line.size() == keyword.size()) return true;
    const char next = line[keyword.size()];
    return next == ' ' || next == '\t' || next == '-';
}

diagram::DiagramType detect_diagram_kind(std::string_view text) {
    const diagram::parser::LineIndex lines(text);
    return detect_diagram_kind(lines, diagram::parser::read_front_matter(lines));
}

diagram::DiagramType detect_diagram_kind(const diagram::parser::LineIndex& lines,
                                         const diagram::parser::FrontMatter& front) {
    if (front.unterminated) return DiagramType::Unknown;
    for (std::size_t n = static_cast<std::size_t>(front.line_count) + 1; n <= lines.line_count(); ++n) {
        const std::string_view line = skip_blanks(lines.line(n));
        if (line.empty() || starts_with(line, "%%")) continue;
        for (const auto& [keyword, kind] : kMermaidKeywords) {
            if (starts_with_keyword(line, keyword)) return kind;
        }
        return DiagramType::Unknown;
    }
    return DiagramType::Unknown;
}

diagram::DiagramType detect_plantuml_diagram_type(std::string_view text) {
    return detect_plantuml_diagram_type(diagram::parser::LineIndex(text));
}

diagram::DiagramType detect_plantuml_diagram_type(const diagram::parser::LineIndex& lines) {
    DiagramType found = DiagramType::PlantumlUnknown;
    bool in_body = false;
    for_each_trimmed_line(lines, [&](std::string_view line) {
        if (line.empty() || line.front() == '\'') return true;
        if (!in_body) {
            if (starts_with(line, "@start")) {
                const std::string_view word = line.substr(6);
                if (starts_with(word, "gantt")) {
                    found = DiagramType::PlantumlGantt;
                    return false;
                }
                if (!starts_with(word, "uml")) return false;
                in_body = true;
                return true;
            }
            in_body = true;
        }
        if (starts_with(line, "@end")) return false;
        if (starts_with(line, "!include")) {
            const DiagramType c4 = c4_kind_of_include(line);
            if (c4 != DiagramType::Unknown) {
                found = c4;
                return false;
            }
            return true;
        }
        if (line.front() == '!' || starts_with(line, "skinparam") || starts_with(line, "title")) return true;
        const DiagramType kind = plantuml_kind_of_statement(line);
        if (kind != DiagramType::Unknown) {
            found = kind;
            return false;
        }
        if (line.find("->") != std::string_view::npos) {
            found = DiagramType::PlantumlSequence;
            return false;
        }
        return true;
    });
    return found;
}

bool has_plantuml_extension(std::string_view path) noexcept {
    return ends_with_folded(path, ".puml") || ends_with_folded(path, ".plantuml") || ends_with_folded(path, ".pu") ||
           ends_with_folded(path, ".wsd");
}

diagram::text::Dialect dialect_for_path(std::string_view path) noexcept {
    return has_plantuml_extension(path) ? diagram::text::Dialect::plantuml : diagram::text::Dialect::mermaid;
}

const diagram::parser::IncludeSyntax& plantuml_include_syntax() noexcept {
    static const diagram::parser::IncludeSyntax syntax{&match_plantuml_include, &is_plantuml_bound,
                                                       &has_plantuml_include};
    return syntax;
}

const diagram::parser::IncludeSyntax& comment_include_syntax() noexcept {
    static const diagram::parser::IncludeSyntax syntax{&match_comment_include, nullptr, &has_comment_include};
    return syntax;
}

std::string_view plantuml_diagram_name(const diagram::parser::LineIndex& lines) noexcept {
    std::string_view name;
    for_each_trimmed_line(lines, [&](std::string_view line) {
        if (line.size() < 6 || !starts_with(line, "@start")) return true;
        std::size_t i = 6;
        while (i < line.size() && ((line[i] >= 'a' && line[i] <= 'z') || (line[i] >= 'A' && line[i] <= 'Z'))) ++i;
        name = util::trim_ascii(line.substr(i));
        return false;
    });
    return name;
}

}  // namespace app
