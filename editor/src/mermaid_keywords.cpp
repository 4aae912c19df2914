/*
 * Builds the Mermaid keyword lists, one per diagram kind, and matches words and shape brackets at
 * a text position. The words come from the tables of the diagram parsers plus some added here, and
 * each row carries the rule that says where in a statement it counts. The lists and the first-byte
 * tables are built once, on first use, and only read afterwards. The bracket functions take no
 * diagram kind: they read the flowchart shape table for all of them.
 */
#include "editor/mermaid_keywords.hpp"

#include <array>
#include <initializer_list>
#include <span>

#include "diagram/c4/c4_macro_text.hpp"
#include "diagram/c4/c4_macros.hpp"
#include "diagram/classdiag/class_scanner.hpp"
#include "diagram/classdiag/declaration_keywords.hpp"
#include "diagram/diagram_type.hpp"
#include "diagram/mermaid/flow_lexer.hpp"
#include "diagram/parser/cursor.hpp"
#include "diagram/parser/line_utils.hpp"
#include "diagram/sequence/sequence_vocabulary.hpp"
#include "diagram/statediag/state_lexer.hpp"

namespace editor {

namespace {

using R = KeywordRule;
using diagram::DiagramType;

// The lists are indexed by the numeric value of DiagramType, so a kind filled in build_lists must
// lie below this count.
constexpr std::size_t kKindCount = 29;

void add(MermaidKeywordList& list, std::span<const std::string_view> words, KeywordRule rule, bool ci,
         std::string_view context = {}) {
    // Rows added here get highlight class 0. The context word matters only to the rules that
    // compare it, AfterKeyword and InStatementOf.
    for (std::string_view w : words) list.rows.push_back({w, 0, rule, static_cast<std::uint8_t>(ci), context});
}
void add(MermaidKeywordList& list, std::initializer_list<std::string_view> words, KeywordRule rule, bool ci,
         std::string_view context = {}) {
    // The span points into the braced list, which lives until the call is over.
    add(list, std::span<const std::string_view>(words.begin(), words.size()), rule, ci, context);
}

MermaidKeywordList flowchart_list() {
    MermaidKeywordList list;
    for (const diagram::mermaid::FlowKeyword& k : diagram::mermaid::flow_keywords) {
        const bool direction = k.kind == diagram::mermaid::FlowTokenKind::Direction;
        // Directions take class 1, and so another colour than the other flow keywords.
        list.rows.push_back({k.text, static_cast<std::uint8_t>(direction ? 1 : 0), R::Anywhere, 0, {}});
    }
    add(list, {"accTitle", "accDescr", "click", "style", "classDef", "class", "linkStyle", "direction"},
        R::StatementStart, false);
    // In "a; style b" the semicolon makes "style" the first token again, so its StatementStart row
    // matches.
    list.semicolon_ends_statement = true;
    return list;
}

MermaidKeywordList sequence_list() {
    MermaidKeywordList list;
    add(list, diagram::sequence::reserved_words(), R::StatementStart, true);
    add(list, {"off"}, R::AfterKeyword, true, "autonumber");
    // This row is needed beside the ones below: after "create" the statement keyword is "create",
    // not the participant word that follows it.
    add(list, {"as"}, R::InStatementOf, true, "create");
    // Kinds 0 to 7 get three rows each: the word opening a statement, the word after "create", and
    // "as" later in its own statement. A kind numbered 8 or above would get none until the bound
    // is raised.
    for (std::uint8_t k = 0; k < 8; ++k) {
        const std::string_view kind =
            diagram::sequence::participant_keyword(static_cast<diagram::sequence::ParticipantKind>(k));
        add(list, {kind}, R::StatementStart, true);
        add(list, {kind}, R::AfterKeyword, true, "create");
        add(list, {"as"}, R::InStatementOf, true, kind);
    }
    list.semicolon_ends_statement = true;
    return list;
}

MermaidKeywordList state_list() {
    MermaidKeywordList list;
    add(list, diagram::parser::statediag::keyword_table(diagram::parser::statediag::StateLexMode::Mermaid),
        R::Anywhere, true);
    return list;
}

MermaidKeywordList gantt_list() {
    MermaidKeywordList list;
    add(list, diagram::mermaid::gantt_keywords(), R::Anywhere, true);
    // Task words must match in exact case, while the keywords above ignore it.
    add(list, diagram::mermaid::gantt_task_keywords(), R::Anywhere, false);
    return list;
}

// The macros of the C4 tables that Mermaid has, the header words and the
// update macros.
MermaidKeywordList c4_list(std::string_view id) {
    namespace c4 = diagram::c4;
    MermaidKeywordList list;
    // The diagram's id must open the statement but needs no "(" after it, unlike the macros below.
    add(list, {id}, R::StatementStart, false);
    for (const c4::ElementMacro& macro : c4::element_macros()) {
        add(list, {macro.mermaid_name}, R::StatementStartCall, false);
    }
    for (const c4::BoundaryMacro& macro : c4::boundary_macros()) {
        if (c4::macro_in_notation(macro.notation, false)) add(list, {macro.name}, R::StatementStartCall, false);
    }
    for (const c4::RelationshipMacro& macro : c4::relationship_macros()) {
        if (c4::macro_in_notation(macro.notation, false)) add(list, {macro.name}, R::StatementStartCall, false);
    }
    add(list, c4::mermaid_c4_header_keywords(), R::StatementStart, false);
    add(list, c4::mermaid_c4_update_keywords(), R::StatementStartCall, false);
    return list;
}

std::array<MermaidKeywordList, kKindCount> build_lists() {
    // A kind that is not filled below keeps an empty list, so its text gets no keyword spans.
    std::array<MermaidKeywordList, kKindCount> lists;
    auto at = [&](DiagramType kind) -> MermaidKeywordList& { return lists[static_cast<std::size_t>(kind)]; };
    at(DiagramType::Flowchart) = flowchart_list();
    at(DiagramType::Sequence) = sequence_list();
    add(at(DiagramType::Class), diagram::classdiag::class_keywords(), R::Anywhere, false);
    at(DiagramType::State) = state_list();
    add(at(DiagramType::Er), {"erDiagram"}, R::StatementStart, false);
    add(at(DiagramType::Er), {"direction"}, R::StatementStart, true);
    at(DiagramType::Gantt) = gantt_list();
    for (DiagramType kind : {DiagramType::Pie, DiagramType::GitGraph, DiagramType::Journey, DiagramType::Mindmap,
                             DiagramType::Timeline, }) {
        // These kinds know a single keyword, their own id at the start of a statement.
        add(at(kind), {diagram::diagram_type_id(kind)}, R::StatementStart, false);
    }
    for (DiagramType kind : {DiagramType::C4Context, DiagramType::C4Container, DiagramType::C4Component,
                             DiagramType::C4Dynamic, DiagramType::C4Deployment}) {
        at(kind) = c4_list(diagram::diagram_type_id(kind));
    }
    return lists;
}

// One row per shape with brackets, in the shape table's order.
std::span<const diagram::mermaid::ShapeDelimiters> bracket_rows() noexcept {
    return diagram::mermaid::flow_shape_delimiters;
}

// Bytes that begin an opener (or a closer) of the table: any other byte is
// rejected without walking it.
using FirstBytes = std::array<bool, 256>;
// Index 1 holds the opener bytes and index 0 the closer bytes, matching the bool argument.
const FirstBytes& first_bytes(bool openers) noexcept {
    static const std::array<FirstBytes, 2> tables = [] {
        std::array<FirstBytes, 2> out{};
        for (const auto& row : bracket_rows()) {
            // The cast matters: a byte of 0x80 or above could be a negative char and index outside
            // the table.
            if (!row.open.empty()) out[1][static_cast<unsigned char>(row.open.front())] = true;
            if (!row.close.empty()) out[0][static_cast<unsigned char>(row.close.front())] = true;
        }
        return out;
    }();
    return tables[openers ? 1 : 0];
}

BracketMatch longest_at(std::string_view text, std::size_t pos, bool openers) noexcept {
    BracketMatch best;
    if (pos >= text.size() || !first_bytes(openers)[static_cast<unsigned char>(text[pos])]) return best;
    for (const auto& row : bracket_rows()) {
        const std::string_view bracket = openers ? row.open : row.close;
        // Requiring a strictly longer bracket makes the result the longest match, with the earlier
        // row kept among equals.
        if (bracket.empty() || bracket.size() <= best.length) continue;
        // compare shortens its range at the end of the text, so a bracket cut off there compares
        // unequal.
        if (text.compare(pos, bracket.size(), bracket) == 0 && pos + bracket.size() <= text.size()) {
            best = {bracket.size(), bracket};
        }
    }
    return best;
}

}  // namespace

const MermaidKeywordList& mermaid_keywords_for_kind(std::uint8_t kind) {
    static const std::array<MermaidKeywordList, kKindCount> lists = build_lists();
    // A kind of 29 or more reads list 0.
    return lists[kind < kKindCount ? kind : 0];
}

bool keyword_at(std::string_view text, std::size_t pos, std::string_view word, bool case_insensitive) noexcept {
    // The first test keeps the subtraction from wrapping around when pos lies past the end.
    if (pos > text.size() || text.size() - pos < word.size()) return false;
    const std::string_view here = text.substr(pos, word.size());
    return case_insensitive ? diagram::parser::iequals_ascii(here, word) : here == word;
}

bool word_ends_at(std::string_view text, std::size_t pos) noexcept {
    // The end of the text also ends a word, so a keyword may be its last bytes.
    return pos >= text.size() || !diagram::parser::is_word_char(text[pos]);
}

BracketMatch mermaid_shape_opener_at(std::string_view text, std::size_t pos) noexcept {
    return longest_at(text, pos, true);
}

BracketMatch mermaid_shape_closer_at(std::string_view text, std::size_t pos) noexcept {
    return longest_at(text, pos, false);
}

// Several rows may share one opener with different closers, as Mermaid's "[/" may end in "/]" or
// "\]". The result is the length of the longer closer that fits at pos, or 0 when none does.
std::size_t mermaid_closer_for_opener_at(std::string_view opener, std::string_view text, std::size_t pos) noexcept {
    if (pos >= text.size() || !first_bytes(false)[static_cast<unsigned char>(text[pos])]) return 0;
    std::size_t found = 0;
    int seen = 0;
    for (const auto& row : bracket_rows()) {
        if (row.open.empty() || row.open != opener) continue;
        if (keyword_at(text, pos, row.close, false)) {
            if (seen == 0) found = row.close.size();
            else if (row.close.size() > found) found = row.close.size();
        }
        // Rows with this opener are counted whether or not their closer fits, and the walk stops
        // after two; a third row sharing an opener would not be looked at.
        if (++seen == 2) break;
    }
    return found;
}

}  // namespace editor
