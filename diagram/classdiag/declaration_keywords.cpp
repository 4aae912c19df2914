/*
 * Pairs PlantUML declaration prefixes with the annotations they stand for and answers lookups both
 * ways: the keyword for an annotation, and whether a text after a visibility mark starts a
 * declaration. These lookups scan the same constant rows in order, so row order is part of the
 * behaviour. Two separate lists of Gantt keywords are handed out as spans over static arrays too.
 */
#include "diagram/classdiag/declaration_keywords.hpp"

#include <array>

namespace diagram::classdiag {
namespace {

// Each prefix ends in its delimiter, a blank or a brace, so "classic" does not match "class ". The
// first row of an annotation supplies its written keyword, which is why "abstract class " has to
// stay ahead of the shorter abstract forms.
constexpr std::array<PlantumlKeywordRow, 32> kKeywordRows{{
    {"abstract", "abstract class "}, {"abstract", "abstract class{"}, {"abstract", "abstract "},
    {"abstract", "abstract{"},       {"", "class "},                 {"", "class{"},
    {"interface", "interface "},     {"interface", "interface{"},    {"enumeration", "enum "},
    {"enumeration", "enum{"},        {"annotation", "annotation "},  {"annotation", "annotation{"},
    {"entity", "entity "},           {"entity", "entity{"},          {"protocol", "protocol "},
    {"protocol", "protocol{"},       {"struct", "struct "},          {"struct", "struct{"},
    {"exception", "exception "},     {"exception", "exception{"},    {"metaclass", "metaclass "},
    {"metaclass", "metaclass{"},     {"stereotype", "stereotype "},  {"stereotype", "stereotype{"},
    {"dataclass", "dataclass "},     {"dataclass", "dataclass{"},    {"record", "record "},
    {"record", "record{"},           {"object", "object "},          {"object", "object{"},
    {"circle", "circle "},           {"diamond", "diamond "},
}};

// The size must follow that of kKeywordRows. A surplus entry would be an empty prefix, and every
// text starts with that.
constexpr std::array<std::string_view, 32> prefixes_of_rows() {
    std::array<std::string_view, 32> out{};
    for (std::size_t i = 0; i < kKeywordRows.size(); ++i) out[i] = kKeywordRows[i].prefix;
    return out;
}

constexpr std::array<std::string_view, 32> kDeclarationForms = prefixes_of_rows();

}  // namespace

std::span<const std::string_view> class_declaration_keyword_forms() noexcept { return kDeclarationForms; }

std::span<const PlantumlKeywordRow> plantuml_keyword_table() noexcept { return kKeywordRows; }

// Takes the first row of the annotation and cuts off its delimiter: "enumeration" finds "enum "
// and gives "enum". An empty or unknown annotation gives "class".
std::string_view plantuml_class_keyword(std::string_view annotation) noexcept {
    for (const PlantumlKeywordRow& row : kKeywordRows)
        if (row.annotation == annotation) return row.prefix.substr(0, row.prefix.size() - 1);
    return "class";
}

// Tells the cases where plantuml_class_keyword falls back to "class" for lack of a row, so that
// the caller can spell the annotation out as a stereotype.
bool needs_stereotype_spelling(std::string_view annotation) noexcept {
    if (annotation.empty()) return false;
    for (const PlantumlKeywordRow& row : kKeywordRows)
        if (row.annotation == annotation) return false;
    return true;
}

DeclarationMark declaration_visibility_mark(std::string_view text) noexcept {
    if (text.empty()) return {structure::MemberVisibility::None, text};
    const structure::MemberVisibility mark = structure::visibility_of_char(text[0]);
    if (mark == structure::MemberVisibility::None) return {mark, text};
    const std::string_view rest = text.substr(1);
    // The mark counts only if a declaration follows it directly. "+class A" yields the mark and
    // "class A", while "+run()" comes back whole with None.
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
