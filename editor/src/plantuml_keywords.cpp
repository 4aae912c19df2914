/*
 * Builds one keyword table per diagram kind out of the word lists the parsers themselves export,
 * so that highlighting follows the grammars. The tables are made together on the first lookup and
 * then shared; each starts with the block markers, and most of the work is choosing which lists
 * ignore case. The rest is a set of stateless scanners for comments, stereotypes and arrows, which
 * report the byte length of a token at a position, or 0 when none starts there.
 */
#include "editor/plantuml_keywords.hpp"

#include <algorithm>
#include <array>
#include <initializer_list>
#include <limits>
#include <vector>

#include "diagram/c4/c4_macros.hpp"
#include "diagram/c4/c4_plantuml_reader.hpp"
#include "diagram/classdiag/class_arrows.hpp"
#include "diagram/diagram_type.hpp"
#include "diagram/gantt/gantt_text.hpp"
#include "diagram/plantuml/activity_grammar.hpp"
#include "diagram/plantuml/class_grammar.hpp"
#include "diagram/plantuml/component_reader.hpp"
#include "diagram/plantuml/gantt_reader.hpp"
#include "diagram/plantuml/link_arrow.hpp"
#include "diagram/plantuml/plantuml_statements.hpp"
#include "diagram/plantuml/settings.hpp"
#include "diagram/plantuml/state_grammar.hpp"
#include "diagram/sequence/plantuml_sequence_reader.hpp"
#include "diagram/statediag/state_lexer.hpp"
#include "diagram/statediag/state_reader.hpp"

namespace editor {

namespace {

using diagram::DiagramType;
using Source = std::span<const std::string_view>;

// Kinds index the tables directly, so a kind used in build_sets must have a value below this
// count. The lookup falls back to table 0 for larger values, but the build does not check.
constexpr std::size_t kKindCount = 29;

namespace puml = diagram::parser::plantuml;

Source block_markers() noexcept { return puml::block_delimiter_keywords(); }
Source directives() noexcept { return puml::setting_keywords(); }

// The class grammar's words, less those that are directives.
std::vector<std::string_view> class_words() {
    std::vector<std::string_view> words;
    // The class table gets the directives appended later with their own case rule. A second copy
    // from this list would come first, be marked case-insensitive and win the tie in
    // match_keyword.
    const Source skip = directives();
    for (std::string_view w : puml::class_keywords()) {
        if (std::find(skip.begin(), skip.end(), w) == skip.end()) words.push_back(w);
    }
    return words;
}

// The state grammar's statement words, then the note positions.
std::vector<std::string_view> state_words() {
    const Source grammar = puml::state_grammar::statement_keywords();
    std::vector<std::string_view> words(grammar.begin(), grammar.end());
    const Source sides = diagram::parser::statediag::note_side_words();
    words.insert(words.end(), sides.begin(), sides.end());
    return words;
}

// The C4 macros of the element, boundary and relationship tables, then the
// C4 grammar's own words.
std::vector<std::string_view> c4_words() {
    namespace c4 = diagram::c4;
    std::vector<std::string_view> words;
    // Element macros carry a separate PlantUML name and need no notation filter, unlike the two
    // tables below.
    for (const c4::ElementMacro& macro : c4::element_macros()) words.push_back(macro.plantuml_name);
    for (const c4::BoundaryMacro& macro : c4::boundary_macros()) {
        if (c4::macro_in_notation(macro.notation, true)) words.push_back(macro.name);
    }
    for (const c4::RelationshipMacro& macro : c4::relationship_macros()) {
        if (c4::macro_in_notation(macro.notation, true)) words.push_back(macro.name);
    }
    const auto grammar = puml::c4_plantuml_keywords();
    words.insert(words.end(), grammar.begin(), grammar.end());
    return words;
}

// The grammar's statement words, then "print", "project", "separator",
// "today" and the weekday names.
std::vector<std::string_view> gantt_extras() {
    const std::vector<std::string_view>& statements = puml::gantt_statement_keywords();
    std::vector<std::string_view> words(statements.begin(), statements.end());
    for (std::int32_t day = 0; day < 7; ++day) words.push_back(diagram::gantt::weekday_name(day));
    return words;
}

// Keeps duplicates and order; the case flag holds for the whole list.
void append(PlantumlKeywordSet& set, Source words, bool ci) {
    for (std::string_view w : words) set.push_back({w, static_cast<std::uint8_t>(ci)});
}

PlantumlKeywordSet markers_only() {
    PlantumlKeywordSet set;
    append(set, block_markers(), false);
    return set;
}

std::array<PlantumlKeywordSet, kKindCount> build_sets() {
    std::array<PlantumlKeywordSet, kKindCount> sets;
    // Kinds that are not filled in below keep this table, so block markers are still coloured in
    // them.
    for (PlantumlKeywordSet& set : sets) set = markers_only();
    auto at = [&](DiagramType kind) -> PlantumlKeywordSet& { return sets[static_cast<std::size_t>(kind)]; };
    auto ci_with_directions = [](std::initializer_list<Source> words) {
        // The result is ordered markers, words, directives, directions. The words ignore case,
        // while the markers stay case-sensitive.
        const std::vector<Source> sources(words);
        return append_plantuml_direction_words(append_plantuml_directives(plantuml_keywords_mixed(sources, {})));
    };

    at(DiagramType::PlantumlActivity) = ci_with_directions(
        {puml::activity_grammar::scanner_keywords(), puml::activity_grammar::continuation_keywords()});
    at(DiagramType::PlantumlComponent) = ci_with_directions({puml::component_keywords()});
    const std::array<Source, 2> sequence{puml::sequence_grammar::sequence_scanner_keywords(),
                                         puml::sequence_grammar::autonumber_keywords()};
    // Sequence diagrams get the directives but no direction words.
    at(DiagramType::PlantumlSequence) = append_plantuml_directives(plantuml_keywords_mixed(sequence, {}));
    const std::vector<std::string_view> class_list = class_words();
    at(DiagramType::PlantumlClass) = ci_with_directions({class_list});

    // Word lists built here stay in named locals because a Source is a span that owns nothing; one
    // made from a temporary would dangle before the set is built.
    const std::vector<std::string_view> state_list = state_words();
    const std::array<Source, 1> state_cs{state_list};
    const std::array<Source, 1> state_ci{
        diagram::parser::statediag::keyword_table(diagram::parser::statediag::StateLexMode::PlantUml)};
    // The lexer's table ignores case and the statement words do not. No directives are appended to
    // this set.
    at(DiagramType::PlantumlState) = append_plantuml_direction_words(plantuml_keywords_mixed(state_ci, state_cs));

    const std::vector<std::string_view> c4_list = c4_words();
    const std::array<Source, 1> c4{c4_list};
    for (DiagramType kind : {DiagramType::PlantumlC4Context, DiagramType::PlantumlC4Container,
                             DiagramType::PlantumlC4Component, DiagramType::PlantumlC4Dynamic,
                             DiagramType::PlantumlC4Deployment}) {
        at(kind) = plantuml_keywords_with_markers(c4);
    }

    const std::array<Source, 1> gantt{puml::gantt_keywords()};
    PlantumlKeywordSet& g = at(DiagramType::PlantumlGantt);
    // The grammar's keywords match case exactly, while the extras added next ignore case.
    g = plantuml_keywords_with_markers(gantt);
    append(g, gantt_extras(), true);
    return sets;
}

// Needs two readable bytes, so a token cut off at the end of the text does not match.
bool starts_at(std::size_t length, const char* text, std::size_t pos, char a, char b) noexcept {
    return pos + 1 < length && text[pos] == a && text[pos + 1] == b;
}

// A quote starts a line comment only as the first thing on its line, so
// the apostrophe of "it's" in a label is text.
bool only_blanks_before(const char* text, std::size_t pos) noexcept {
    // Walks back from pos, which is itself not examined. Reaching the start of the text counts as
    // the start of a line.
    while (pos > 0) {
        const char c = text[--pos];
        if (c == '\n' || c == '\r') return true;
        if (c != ' ' && c != '\t') return false;
    }
    return true;
}

}  // namespace

PlantumlKeywordSet plantuml_keywords_with_markers(std::span<const Source> sources) {
    PlantumlKeywordSet set = markers_only();
    for (Source s : sources) append(set, s, false);
    return set;
}

// The sensitive lists go in first although they are the second argument, so they win ties of equal
// length.
PlantumlKeywordSet plantuml_keywords_mixed(std::span<const Source> insensitive, std::span<const Source> sensitive) {
    PlantumlKeywordSet set = plantuml_keywords_with_markers(sensitive);
    for (Source s : insensitive) append(set, s, true);
    return set;
}

PlantumlKeywordSet append_plantuml_directives(PlantumlKeywordSet set) {
    // Directives that begin with "!" must match case exactly; the others ignore it. Reading
    // front() requires that no directive is empty.
    for (std::string_view w : directives()) set.push_back({w, static_cast<std::uint8_t>(w.front() != '!')});
    return set;
}

PlantumlKeywordSet append_plantuml_direction_words(PlantumlKeywordSet set) {
    append(set, diagram::plantuml::direction_words(), true);
    return set;
}

std::span<const PlantumlKeyword> plantuml_keywords_for_kind(std::uint8_t kind) {
    // Built once, on the first call, and unchanged afterwards, so returned spans stay valid while
    // the program runs.
    static const std::array<PlantumlKeywordSet, kKindCount> sets = build_sets();
    return sets[kind < kKindCount ? kind : 0];
}

// Returns the comment's length at start, or 0. A block comment may open anywhere on a line, so it
// is tested before the rule for line comments.
std::size_t scan_plantuml_comment(std::size_t length, const char* text, std::size_t start) noexcept {
    if (start >= length) return 0;
    if (starts_at(length, text, start, '/', '\'')) {
        // The search begins past the opener, so in "/'/" the same quote cannot also close it. For
        // "/'a'/" the close is found at i = 3 and the length is 5.
        for (std::size_t i = start + 2; i + 1 < length; ++i) {
            if (text[i] == '\'' && text[i + 1] == '/') return i + 2 - start;
        }
        // An unclosed block comment runs to the end of the text.
        return length - start;
    }
    if (text[start] != '\'' || !only_blanks_before(text, start)) return 0;
    // The line break is left out of the comment.
    std::size_t i = start;
    while (i < length && text[i] != '\n') ++i;
    return i - start;
}

std::size_t scan_plantuml_stereotype(std::size_t length, const char* text, std::size_t pos,
                                     std::uint8_t& kind) noexcept {
    if (!starts_at(length, text, pos, '<', '<')) return 0;
    // This value stands if no ">>" follows, so an unclosed stereotype takes the rest of the text,
    // across lines too. For "<<x>>" the close is found at i = 3 and len becomes 5.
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
    // The parser takes an int position. One that does not fit is reported as no arrow instead of
    // being narrowed to a wrong offset.
    if (pos >= text.size() || pos > static_cast<std::size_t>(std::numeric_limits<int>::max())) return 0;
    return diagram::parser::plantuml::link_arrow_length_at(text, static_cast<int>(pos));
}

std::size_t plantuml_class_arrow_length(std::string_view text, std::size_t pos) {
    // Same limits as plantuml_arrow_length, with the class diagram's relation arrows measured
    // instead.
    if (pos >= text.size() || pos > static_cast<std::size_t>(std::numeric_limits<int>::max())) return 0;
    return diagram::classdiag::relation_arrow_length_at(text, static_cast<int>(pos),
                                                        diagram::classdiag::ArrowNotation::mermaid);
}

}  // namespace editor
