#include "diagram/plantuml/diagram_type.hpp"

#include <algorithm>
#include <array>
#include <utility>

#include "util/text.hpp"

namespace diagram::parser::plantuml {

namespace {

using diagram::DiagramType;

bool starts_with(std::string_view text, std::string_view prefix) noexcept {
    return text.substr(0, prefix.size()) == prefix;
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

DiagramType kind_of_statement(std::string_view line) {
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

diagram::DiagramType detect_diagram_type(std::string_view text) {
    return detect_diagram_type(diagram::parser::LineIndex(text));
}

diagram::DiagramType detect_diagram_type(const diagram::parser::LineIndex& lines) {
    bool in_body = false;
    const std::size_t count = lines.line_count();
    for (std::size_t n = 1; n <= count; ++n) {
        const std::string_view line = util::trim_ascii(lines.line(n));
        if (line.empty() || line.front() == '\'') continue;
        if (!in_body) {
            in_body = true;
            if (starts_with(line, "@start")) {
                const std::string_view word = line.substr(6);
                if (starts_with(word, "gantt")) return DiagramType::PlantumlGantt;
                if (!starts_with(word, "uml")) return DiagramType::PlantumlUnknown;
                continue;
            }
        }
        if (starts_with(line, "@end")) break;
        if (starts_with(line, "!include")) {
            const DiagramType c4 = c4_kind_of_include(line);
            if (c4 != DiagramType::Unknown) return c4;
            continue;
        }
        if (line.front() == '!' || starts_with(line, "skinparam") || starts_with(line, "title")) continue;
        const DiagramType kind = kind_of_statement(line);
        if (kind != DiagramType::Unknown) return kind;
        if (line.find("->") != std::string_view::npos) return DiagramType::PlantumlSequence;
    }
    return DiagramType::PlantumlUnknown;
}

std::string_view parse_diagram_directive(std::string_view text) noexcept {
    constexpr std::string_view kPrefix = "!korx_diagram ";
    if (!text.starts_with(kPrefix)) return {};
    std::string_view kind = text.substr(kPrefix.size());
    while (!kind.empty() && (kind.back() == ' ' || kind.back() == '\t' || kind.back() == '\r')) kind.remove_suffix(1);
    if (kind.empty()) return {};
    const bool is_name = std::all_of(kind.begin(), kind.end(), [](char c) {
        return (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') || c == '-';
    });
    return is_name ? kind : std::string_view();
}

}  // namespace diagram::parser::plantuml
