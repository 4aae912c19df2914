#include "diagram/classdiag/declaration_keywords.hpp"

#include <array>

namespace diagram::classdiag {
namespace {

constexpr std::array<std::string_view, 32> kDeclarationForms{
    "abstract class ", "abstract class{", "abstract ", "abstract{", "class ",     "class{",     "interface ",
    "interface{",      "enum ",           "enum{",     "annotation ", "annotation{", "entity ",  "entity{",
    "protocol ",       "protocol{",       "struct ",   "struct{",   "exception ", "exception{", "metaclass ",
    "metaclass{",      "stereotype ",     "stereotype{", "dataclass ", "dataclass{", "record ",  "record{",
    "object ",         "object{",         "circle ",   "diamond ",
};

}  // namespace

std::span<const std::string_view> class_declaration_keyword_forms() noexcept { return kDeclarationForms; }

DeclarationMark declaration_visibility_mark(std::string_view text) noexcept {
    if (text.empty()) return {structure::MemberVisibility::None, text};
    const structure::MemberVisibility mark = structure::visibility_of_mark(text[0]);
    if (mark == structure::MemberVisibility::None) return {mark, text};
    const std::string_view rest = text.substr(1);
    for (std::string_view form : kDeclarationForms)
        if (rest.starts_with(form)) return {mark, rest};
    return {structure::MemberVisibility::None, text};
}

}  // namespace diagram::classdiag

namespace diagram::mermaid {
namespace {

constexpr std::array<std::string_view, 18> kGanttKeywords{
    "gantt",       "title",   "dateFormat", "axisFormat",        "excludes", "includes", "section",
    "tickInterval", "todayMarker", "weekday", "weekend", "inclusiveEndDates", "topAxis",  "accTitle",
    "accDescr",    "click",   "call",       "href",
};

constexpr std::array<std::string_view, 8> kGanttTaskKeywords{"after", "until", "done",      "active",
                                                             "crit",  "milestone", "vert", "weekends"};

}  // namespace

std::span<const std::string_view> gantt_keywords() noexcept { return kGanttKeywords; }
std::span<const std::string_view> gantt_task_keywords() noexcept { return kGanttTaskKeywords; }

}  // namespace diagram::mermaid
