#include "editor/plantuml_keywords.hpp"

#include <array>
#include <initializer_list>
#include <limits>
#include <vector>

#include "diagram/c4/c4_macros.hpp"
#include "diagram/c4/c4_plantuml_reader.hpp"
#include "diagram/classdiag/class_arrows.hpp"
#include "diagram/diagram_type.hpp"
#include "diagram/plantuml/link_arrow.hpp"

namespace editor {

namespace {

using diagram::DiagramType;
using Source = std::span<const std::string_view>;

constexpr std::size_t kKindCount = 29;

constexpr std::array<std::string_view, 4> kBlockMarkers{"@startuml", "@enduml", "@startgantt", "@endgantt"};
constexpr std::array<std::string_view, 9> kDirectives{"skinparam", "hide", "show",      "!theme",  "!pragma",
                                                      "!option",   "allowmixing", "sprite", "!include"};
constexpr std::array<std::string_view, 6> kDirectionWords{"top", "to", "bottom", "direction", "left", "right"};

constexpr std::array<std::string_view, 6> kActivityWords{"goto", "link", "merge", "floating", "default", "again"};

constexpr std::array<std::string_view, 44> kSequenceWords{
    "title",       "autonumber", "box",      "create",  "destroy",  "header",   "footer",      "caption",
    "legend",      "ref",        "return",   "activate", "autoactivate", "deactivate", "loop", "alt",
    "opt",         "par",        "par2",     "critical", "break",   "group",    "partition",   "else",
    "and",         "end",        "note",     "hnote",   "rnote",    "participant", "actor",    "boundary",
    "control",     "entity",     "database", "collections", "queue", "newpage",  "mainframe",   "as",
    "over",        "stop",       "resume",   "inc",
};

// The state grammar's statement keywords, then the note positions.
constexpr std::array<std::string_view, 20> kStateWords{
    "skinparam", "hide",   "show",   "!theme", "!pragma", "!option", "allowmixing", "sprite", "!include", "header",
    "footer",    "caption", "legend", "title", "url",     "json",    "mainframe",   "scale",  "top",      "bottom",
};
constexpr std::array<std::string_view, 18> kMermaidStateWords{
    "state", "direction", "note", "as", "right", "left", "of",    "hide", "scale",
    "click", "href",      "classdef", "class", "style", "frame", "on", "link", "end",
};

// The C4 macros of the element, boundary and relationship tables, then the
// C4 grammar's own words.
std::vector<std::string_view> c4_words() {
    namespace c4 = diagram::c4;
    std::vector<std::string_view> words;
    for (const c4::ElementMacro& macro : c4::element_macros()) words.push_back(macro.plantuml_name);
    for (const c4::BoundaryMacro& macro : c4::boundary_macros()) {
        if (c4::macro_in_notation(macro.notation, true)) words.push_back(macro.name);
    }
    for (const c4::RelationshipMacro& macro : c4::relationship_macros()) {
        if (c4::macro_in_notation(macro.notation, true)) words.push_back(macro.name);
    }
    const auto grammar = diagram::parser::plantuml::c4_plantuml_keywords();
    words.insert(words.end(), grammar.begin(), grammar.end());
    return words;
}

constexpr std::array<std::string_view, 82> kGanttWords{
    "after",    "and",      "as",        "at",        "before",    "between",   "colored",   "complete",
    "completed", "daily",   "deleted",   "displays",  "end",       "ends",      "footbox",   "happens",
    "hide",     "show",     "column",    "in",        "is",        "just",      "language",  "lasts",
    "legend",   "link",     "links",     "occurs",    "from",      "monthly",   "note",      "off",
    "on",       "open",     "opened",    "pauses",    "printscale", "projectscale", "quarterly", "requires",
    "resources", "ressources", "scale",  "skinparam", "start",     "starts",    "the",       "then",
    "title",    "to",       "weekly",    "weeks",     "with",      "working",   "yearly",    "zoom",
    "header",   "footer",   "caption",   "named",     "names",     "name",      "resource",  "ressource",
    "for",      "calendar", "date",      "numbering", "day",       "days",      "week",      "month",
    "months",   "hour",     "hours",     "minute",    "minutes",   "second",    "seconds",   "ms",
    "millisecond", "milliseconds",
};
constexpr std::array<std::string_view, 11> kGanttExtras{"print",   "project", "separator", "today",
                                                        "sunday",  "monday",  "tuesday",   "wednesday",
                                                        "thursday", "friday", "saturday"};

void append(PlantumlKeywordSet& set, Source words, bool ci) {
    for (std::string_view w : words) set.push_back({w, static_cast<std::uint8_t>(ci)});
}

PlantumlKeywordSet markers_only() {
    PlantumlKeywordSet set;
    append(set, kBlockMarkers, false);
    return set;
}

std::array<PlantumlKeywordSet, kKindCount> build_sets() {
    std::array<PlantumlKeywordSet, kKindCount> sets;
    for (PlantumlKeywordSet& set : sets) set = markers_only();
    auto at = [&](DiagramType kind) -> PlantumlKeywordSet& { return sets[static_cast<std::size_t>(kind)]; };
    const std::array<Source, 1> activity{kActivityWords};
    at(DiagramType::PlantumlActivity) =
        append_plantuml_direction_words(append_plantuml_directives(plantuml_keywords_mixed(activity, {})));
    at(DiagramType::PlantumlComponent) = append_plantuml_direction_words(append_plantuml_directives(markers_only()));
    const std::array<Source, 1> sequence{kSequenceWords};
    at(DiagramType::PlantumlSequence) = append_plantuml_directives(plantuml_keywords_mixed(sequence, {}));
    at(DiagramType::PlantumlClass) = append_plantuml_direction_words(append_plantuml_directives(markers_only()));
    const std::array<Source, 1> state_cs{kStateWords};
    const std::array<Source, 1> state_ci{kMermaidStateWords};
    at(DiagramType::PlantumlState) = append_plantuml_direction_words(plantuml_keywords_mixed(state_ci, state_cs));
    const std::vector<std::string_view> c4_list = c4_words();
    const std::array<Source, 1> c4{c4_list};
    for (DiagramType kind : {DiagramType::PlantumlC4Context, DiagramType::PlantumlC4Container,
                             DiagramType::PlantumlC4Component, DiagramType::PlantumlC4Dynamic,
                             DiagramType::PlantumlC4Deployment}) {
        at(kind) = plantuml_keywords_with_markers(c4);
    }
    const std::array<Source, 1> gantt{kGanttWords};
    PlantumlKeywordSet& g = at(DiagramType::PlantumlGantt);
    g = plantuml_keywords_with_markers(gantt);
    append(g, kGanttExtras, true);
    return sets;
}

bool starts_at(std::size_t length, const char* text, std::size_t pos, char a, char b) noexcept {
    return pos + 1 < length && text[pos] == a && text[pos + 1] == b;
}

}  // namespace

PlantumlKeywordSet plantuml_keywords_with_markers(std::span<const Source> sources) {
    PlantumlKeywordSet set = markers_only();
    for (Source s : sources) append(set, s, false);
    return set;
}

PlantumlKeywordSet plantuml_keywords_mixed(std::span<const Source> insensitive, std::span<const Source> sensitive) {
    PlantumlKeywordSet set = plantuml_keywords_with_markers(sensitive);
    for (Source s : insensitive) append(set, s, true);
    return set;
}

PlantumlKeywordSet append_plantuml_directives(PlantumlKeywordSet set) {
    for (std::string_view w : kDirectives) set.push_back({w, static_cast<std::uint8_t>(w.front() != '!')});
    return set;
}

PlantumlKeywordSet append_plantuml_direction_words(PlantumlKeywordSet set) {
    append(set, kDirectionWords, true);
    return set;
}

std::span<const PlantumlKeyword> plantuml_keywords_for_kind(std::uint8_t kind) {
    static const std::array<PlantumlKeywordSet, kKindCount> sets = build_sets();
    return sets[kind < kKindCount ? kind : 0];
}

std::size_t scan_plantuml_comment(std::size_t length, const char* text, std::size_t start) noexcept {
    if (start >= length) return 0;
    if (starts_at(length, text, start, '/', '\'')) {
        for (std::size_t i = start + 2; i + 1 < length; ++i) {
            if (text[i] == '\'' && text[i + 1] == '/') return i + 2 - start;
        }
        return length - start;
    }
    if (text[start] != '\'') return 0;
    std::size_t i = start;
    while (i < length && text[i] != '\n') ++i;
    return i - start;
}

std::size_t scan_plantuml_stereotype(std::size_t length, const char* text, std::size_t pos,
                                     std::uint8_t& kind) noexcept {
    if (!starts_at(length, text, pos, '<', '<')) return 0;
    std::size_t len = length - pos;
    for (std::size_t i = pos + 2; i + 1 < length; ++i) {
        if (text[i] == '>' && text[i + 1] == '>') {
            len = i + 2 - pos;
            break;
        }
    }
    kind = 5;
    return len;
}

std::size_t plantuml_arrow_length(std::string_view text, std::size_t pos) {
    if (pos >= text.size() || pos > static_cast<std::size_t>(std::numeric_limits<int>::max())) return 0;
    return diagram::parser::plantuml::link_arrow_length_at(text, static_cast<int>(pos));
}

std::size_t plantuml_class_arrow_length(std::string_view text, std::size_t pos) {
    if (pos >= text.size() || pos > static_cast<std::size_t>(std::numeric_limits<int>::max())) return 0;
    return diagram::classdiag::relation_arrow_length_at(text, static_cast<int>(pos),
                                                        diagram::classdiag::ArrowNotation::mermaid);
}

}  // namespace editor
