/*
 * Turns one PlantUML statement into evidence about the kind of diagram it belongs to.
 * classify_statement asks the probes first, in table order, and the first that returns a value
 * ends the search, even if that value is empty evidence. Then the yes/no rules are tried in order,
 * and infer_from_links has the last word. Evidence either names a type outright or sets flags that
 * the caller merges over many statements. Order within both tables matters, because the tests
 * overlap and later ones count on earlier ones having declined.
 */
#include "diagram/plantuml/detection_rules.hpp"

#include "diagram/c4/c4_macros.hpp"
#include "diagram/classdiag/class_member.hpp"
#include "diagram/classdiag/class_model.hpp"
#include "diagram/classdiag/declaration_keywords.hpp"
#include "diagram/parser/cursor.hpp"
#include "diagram/parser/line_utils.hpp"
#include "diagram/plantuml/action_text.hpp"
#include "diagram/plantuml/keyword_tables.hpp"
#include "diagram/plantuml/link_arrow.hpp"
#include "diagram/plantuml/settings.hpp"
#include "diagram/plantuml/statement_tests.hpp"
#include "diagram/sequence/plantuml_arrows.hpp"
#include "diagram/sequence/sequence_vocabulary.hpp"
#include "util/text.hpp"

namespace diagram::parser::plantuml {

namespace {

using diagram::DiagramType;

// infer_type_from_statements returns this type as soon as it sees it, without weighing flags
// gathered before. Use it only for statements that settle the kind alone.
KindEvidence decisive(DiagramType type) {
    KindEvidence e;
    e.decisive = type;
    return e;
}

// Starts from a default KindEvidence and lets the callable switch on what it needs, so the
// constants below can stay const.
template <typename Set>
KindEvidence evidence_of(Set set) {
    KindEvidence e;
    set(e);
    return e;
}

// "Recognised, but says nothing about the kind". Returned by a probe it ends the search, unlike
// nullopt, which passes the statement on.
const KindEvidence kNothing{};
const KindEvidence kSequence = evidence_of([](KindEvidence& e) { e.sequence = true; });
const KindEvidence kState = evidence_of([](KindEvidence& e) { e.state = true; });
const KindEvidence kActivity = evidence_of([](KindEvidence& e) { e.activity = true; });
const KindEvidence kClassDecl = evidence_of([](KindEvidence& e) { e.class_decl = true; });
const KindEvidence kGantt = evidence_of([](KindEvidence& e) { e.gantt = true; });
// Left open between two kinds: decide picks component when a component hint or a shared interface
// name exists, and class otherwise.
const KindEvidence kClassOrComponent = evidence_of([](KindEvidence& e) { e.class_or_component = true; });
const KindEvidence kComponentHint = evidence_of([](KindEvidence& e) { e.component_hint = true; });
const KindEvidence kUsecaseHint = evidence_of([](KindEvidence& e) {
    e.usecase = true;
    e.component_hint = true;
});
// Alone this still gives a sequence diagram, since decide tests sequence before a bare hint. Next
// to class_or_component evidence the hint tips the result to component.
const KindEvidence kSequenceHint = evidence_of([](KindEvidence& e) {
    e.sequence = true;
    e.component_hint = true;
});

// Context leaves the switch and shares the final return, which also serves values outside the
// enumeration. Dynamic is not a level here; it comes only from include_probe.
DiagramType type_of_level(diagram::c4::C4Level level) noexcept {
    switch (level) {
        case diagram::c4::C4Level::container: return DiagramType::PlantumlC4Container;
        case diagram::c4::C4Level::component: return DiagramType::PlantumlC4Component;
        case diagram::c4::C4Level::deployment: return DiagramType::PlantumlC4Deployment;
        case diagram::c4::C4Level::context: break;
    }
    return DiagramType::PlantumlC4Context;
}

// The statement begins with the word and the word ends there.
bool word_prefix(std::string_view statement, std::string_view word) noexcept {
    return statement.starts_with(word) && (statement.size() == word.size() || !is_word_char(statement[word.size()]));
}

bool is_element_word(std::string_view word) {
    return diagram::plantuml::element_kind_of_keyword(word) || diagram::plantuml::is_container_keyword(word) ||
           diagram::plantuml::figure_shape_of_keyword(word);
}

// Same as is_element_word without the container test. is_container_head uses the difference to
// leave words found in both groups to is_kind_head.
bool has_kind_word(std::string_view word) {
    return diagram::plantuml::element_kind_of_keyword(word) || diagram::plantuml::figure_shape_of_keyword(word);
}

// The word before the first blank, tab or "{", when an element keyword.
std::optional<std::string_view> element_head(std::string_view statement) {
    const std::size_t end = statement.find_first_of(" \t{");
    // A keyword that is the whole statement has no delimiter after it and is not accepted as a
    // head.
    if (end == std::string_view::npos) return std::nullopt;
    const std::string_view word = statement.substr(0, end);
    if (!is_element_word(word)) return std::nullopt;
    return word;
}

bool trailing_brace(std::string_view statement) noexcept { return !statement.empty() && statement.back() == '{'; }

// A line that opens a body with a final "{" is refused, so the head rules built on this see only
// one-line declarations.
std::optional<std::string_view> head_without_brace(std::string_view statement) {
    if (trailing_brace(statement)) return std::nullopt;
    return element_head(statement);
}

// --- probes -----------------------------------------------------------------

std::optional<KindEvidence> include_probe(std::string_view s) {
    // Claims each statement that starts with "!", so preprocessor lines do not reach later probes.
    // Without a known library name the evidence stays empty.
    if (!s.starts_with('!')) return std::nullopt;
    static constexpr std::array<std::pair<std::string_view, DiagramType>, 5> kLibraries{{
        {"C4_Context", DiagramType::PlantumlC4Context},
        {"C4_Container", DiagramType::PlantumlC4Container},
        {"C4_Component", DiagramType::PlantumlC4Component},
        {"C4_Deployment", DiagramType::PlantumlC4Deployment},
        {"C4_Dynamic", DiagramType::PlantumlC4Dynamic},
    }};
    KindEvidence e;
    for (const auto& [name, type] : kLibraries) {
        // The name may stand anywhere in the statement, so a path around it does no harm:
        // "!include <C4/C4_Container>" sets the fallback to PlantumlC4Container.
        if (s.find(name) != std::string_view::npos) {
            // Only a fallback: decide uses it first when a C4 macro was also seen, and otherwise
            // after all the flags have failed.
            e.fallback = type;
            break;
        }
    }
    return e;
}

std::optional<KindEvidence> c4_macro_probe(std::string_view s) {
    const std::optional<DiagramType> level = c4_macro_level(s);
    if (!level) return std::nullopt;
    KindEvidence e;
    e.has_c4 = true;
    e.c4_type = *level;
    return e;
}

std::optional<KindEvidence> interface_probe(std::string_view s) {
    if (s.size() <= 1 || !s.starts_with("()")) return std::nullopt;
    const std::string_view rest = util::trim_ascii(s.substr(2));
    // The size test refuses an empty pair of quotes. The ".." test leaves a dotted link such as ()
    // "A" .. "B", which also begins and ends with a quote, to link_probe.
    if (rest.size() > 2 && rest.front() == '"' && rest.back() == '"' && s.find("..") == std::string_view::npos) {
        return kClassOrComponent;
    }
    return std::nullopt;
}

std::optional<KindEvidence> link_probe(std::string_view s) {
    // Must come before the general link scan, as "(*)" also has the form of a use case in
    // parentheses.
    if (is_legacy_activity_arrow(s)) return decisive(DiagramType::PlantumlActivity);
    const LinkShape shape = scan_link_statement(s);
    if (shape.sequence_message) {
        // A message outranks a class relation. The component hint is added only if a use case link
        // was seen and no class relation was.
        return shape.usecase_link && !shape.class_relation ? kSequenceHint : kSequence;
    }
    if (shape.class_relation) {
        // An arrow with a direction hint yields the weaker class_decl, which decide ranks below
        // gantt, C4, state and activity. Plain class_or_component evidence outranks those four.
        if (!shape.arrow.empty() && parse_link_arrow(shape.arrow, 0).direction != EdgeDirectionHint::None) {
            return kClassDecl;
        }
        return kClassOrComponent;
    }
    if (shape.usecase_link) return kUsecaseHint;
    return std::nullopt;
}

std::optional<KindEvidence> sequence_message_probe(std::string_view s) {
    if (!diagram::plantuml::is_sequence_message(s)) return std::nullopt;
    // Being a message does not settle the kind; infer_from_links does. Asking here keeps the
    // activity and colon probes from claiming the text.
    return infer_from_links(s);
}

std::optional<KindEvidence> activity_probe(std::string_view s) {
    // word_prefix accepts "start" and "start;" but not "started". "if" needs a blank or "(" after
    // it, so a name that merely begins with these letters is not taken for a condition.
    if (action_prefix_length(s) != 0 || word_prefix(s, "start") || word_prefix(s, "stop") ||
        (s.size() > 2 && (s.starts_with("if ") || s.starts_with("if("))) || word_prefix(s, "fork")) {
        return decisive(DiagramType::PlantumlActivity);
    }
    return std::nullopt;
}

// Separates an action such as ":load data;" from an actor between colons such as ":Bob:". What
// follows the second colon decides, and actions give only a flag while actors are decisive.
std::optional<KindEvidence> colon_probe(std::string_view s) {
    if (!s.starts_with(':')) return std::nullopt;
    const std::size_t stop = s.find_first_of(":;", 1);
    // The search starts at 1 to pass the opening colon. With no second mark, or with ";" first,
    // the text can only be an action here.
    if (stop == std::string_view::npos || s[stop] == ';') return kActivity;
    std::string_view rest = s.substr(stop + 1);
    if (rest.starts_with('/')) rest.remove_prefix(1);
    rest = rest.substr(skip_blanks_from(rest, 0));
    // ":Bob:" leaves nothing after the second colon and ":Bob: as B" leaves "as B"; both declare
    // an actor.
    if (rest.empty() || (rest.size() > 2 && rest.starts_with("as "))) return decisive(DiagramType::PlantumlComponent);
    // Must precede the arrow test: in ":set x: 5;" the inner colon belongs to the action text, and
    // the final ";" shows it.
    if (s.back() == ';') return kActivity;
    if (diagram::plantuml::link_arrow_length(rest, 0) > 0) return decisive(DiagramType::PlantumlComponent);
    return kActivity;
}

std::optional<KindEvidence> setting_probe(std::string_view s) {
    // Returning kNothing keeps the remaining probes and rules from reading words in a title or
    // setting as declarations.
    if (setting_statement_matches(s) || (s.size() > 5 && s.starts_with("title "))) return kNothing;
    return std::nullopt;
}

std::optional<KindEvidence> visibility_class_probe(std::string_view s) {
    if (s.empty() || ::structure::visibility_of_char(s.front()) ==
                         ::structure::MemberVisibility::None) {
        return std::nullopt;
    }
    // The mark alone proves nothing, as a list item can start with the same character. A
    // declaration keyword has to follow it directly.
    const std::string_view rest = s.substr(1);
    for (const auto& row : diagram::classdiag::plantuml_keyword_table()) {
        if (rest.starts_with(row.prefix)) return decisive(DiagramType::PlantumlClass);
    }
    return std::nullopt;
}

std::optional<KindEvidence> class_declaration_probe(std::string_view s) {
    for (const auto& row : diagram::classdiag::plantuml_keyword_table()) {
        if (!s.starts_with(row.prefix)) continue;
        // Drops the last character of the row's prefix, its delimiter: "class " becomes "class".
        const std::string_view word = row.prefix.substr(0, row.prefix.size() - 1);
        const bool brace = s.find('{') != std::string_view::npos;
        // Words shared with other notations need the brace to decide: with "{" the statement is a
        // class with a body, without it a participant, or below an element that stays open between
        // class and component.
        if (diagram::sequence::is_participant_keyword(word)) {
            return brace ? decisive(DiagramType::PlantumlClass) : kSequence;
        }
        if (is_element_word(word)) return brace ? decisive(DiagramType::PlantumlClass) : kClassOrComponent;
        return decisive(DiagramType::PlantumlClass);
    }
    return std::nullopt;
}

// --- rules ------------------------------------------------------------------

bool is_closing_brace(std::string_view s) { return s == "}"; }

bool is_namespace(std::string_view s) { return s.size() > 9 && s.starts_with("namespace "); }

bool is_package_block(std::string_view s) {
    const std::optional<std::string_view> word = element_head(s);
    if (!word) return false;
    // A block opened on this line: "together" or a package keyword. "namespace" is excluded here
    // and has its own rule, is_namespace.
    if (trailing_brace(s) &&
        (*word == "together" || (*word != "namespace" && diagram::classdiag::is_package_keyword(*word)))) {
        return true;
    }
    if (*word != "package") return false;
    const std::size_t brace = s.find('{');
    // Accepts an empty package written on one line. For "package A { }" the text after the brace
    // and its blanks is exactly "}".
    return brace != std::string_view::npos && s.substr(skip_blanks_from(s, brace + 1)) == "}";
}

// Has to stand before is_component_statement in the table, which would take "[*]" for a component
// in brackets and decide at once.
bool is_pseudo_state(std::string_view s) {
    return s.starts_with("[*]") || s.starts_with("[H]") || (s.size() > 3 && s.starts_with("[H*]"));
}

bool is_state_keyword(std::string_view s) {
    // The size test makes s[5] valid, so a bare "state" does not match.
    return s.size() >= 6 && iequals_ascii(s.substr(0, 5), "state") && (s[5] == ' ' || s[5] == '{');
}

bool is_gantt_statement(std::string_view s) {
    if (s.size() >= 14 && iequals_ascii(s.substr(0, 14), "project starts")) return true;
    if (!s.starts_with('[')) return false;
    const std::size_t close = s.find(']');
    if (close == std::string_view::npos) return false;
    // For "[Task] lasts 5 days" this leaves "lasts 5 days", which begins with a listed verb.
    // Without a verb the bracket passes on to is_component_statement.
    const std::string_view rest = s.substr(skip_blanks_from(s, close + 1));
    for (std::string_view verb : {"requires", "lasts", "starts", "ends", "happens", "pauses", "displays", "links"}) {
        if (rest.starts_with(verb)) return true;
    }
    return false;
}

// An arrow straight after "[" is a message from the diagram's edge, not the start of a component
// name.
bool is_bracket_message(std::string_view s) {
    return s.starts_with('[') && diagram::sequence::is_plantuml_arrow_at(s, 1);
}

bool is_component_statement(std::string_view s) {
    return (s.starts_with('[') && s.find(']') != std::string_view::npos) ||
           (s.size() > 9 && s.starts_with("component ")) ||
           (s.size() > 7 && (s.starts_with("usecase ") || s.starts_with("usecase/"))) ||
           (s.size() > 5 && s.starts_with("actor/"));
}

bool is_interface_circle(std::string_view s) { return s.size() > 1 && s.starts_with("()"); }

bool is_participant_head(std::string_view s) {
    const auto word = head_without_brace(s);
    return word && diagram::sequence::is_participant_keyword(*word);
}

bool is_container_head(std::string_view s) {
    const auto word = head_without_brace(s);
    // "together" only groups elements and so hints at nothing. Words that also have a kind of
    // their own go to is_kind_head, whose evidence is weaker.
    return word && diagram::plantuml::is_container_keyword(*word) && *word != "together" && !has_kind_word(*word);
}

bool is_kind_head(std::string_view s) {
    const auto word = head_without_brace(s);
    return word && has_kind_word(*word);
}

// "()" is left out because it draws an interface circle; a lone "(" is accepted.
bool is_usecase_parenthesis(std::string_view s) { return s.starts_with('(') && (s.size() == 1 || s[1] != ')'); }

bool is_aliased_quoted_note(std::string_view s) {
    return s.size() > 5 && s.starts_with("note \"") && s.find("\" as ") != std::string_view::npos;
}

// Still reached by a participant line ending in "{", which is_participant_head refuses. This one
// adds no component hint.
bool is_participant_statement(std::string_view s) { return s.size() > 11 && s.starts_with("participant "); }

bool is_sequence_keyword_statement(std::string_view s) {
    for (std::string_view word : kSequenceKeywords) {
        if (word_prefix(s, word)) return true;
    }
    return false;
}

// The size test stops "===" from matching, where the two "==" would overlap; "====" is the
// shortest match.
bool is_divider(std::string_view s) { return s.size() > 3 && s.starts_with("==") && s.ends_with("=="); }

// Must precede is_dots, which also matches "...". The hint alone lets sequence evidence win in
// decide, whereas the usecase flag from is_dots would beat it.
bool is_delay(std::string_view s) { return s == "..."; }

bool is_dots(std::string_view s) { return s.size() > 2 && s.find_first_not_of('.') == std::string_view::npos; }

bool is_list_or_rule(std::string_view s) {
    if (s.empty() || (s.front() != '*' && s.front() != '-')) return false;
    const char c = s.front();
    if (s.find_first_not_of(c) == std::string_view::npos) return true;
    const std::size_t run = s.find_first_not_of(c);
    return run <= 3 && s[run] == ' ';
}

}  // namespace

// Probes choose their evidence from the statement, while rules carry a fixed one. A new probe
// placed early can hide statements from those after it.
const std::array<DetectionProbe, 10> kDetectionProbes{
    &include_probe,  &c4_macro_probe, &interface_probe,        &link_probe,          &sequence_message_probe,
    &activity_probe, &colon_probe,    &setting_probe,          &visibility_class_probe, &class_declaration_probe,
};

// The bracket forms run from narrow to wide: pseudo states, Gantt tasks and border messages come
// before the decisive component rule that would swallow them.
const std::array<DetectionRule, 20> kDetectionRules{{
    {&is_closing_brace, kNothing},
    {&is_namespace, kClassDecl},
    {&is_package_block, kClassDecl},
    {&is_pseudo_state, kState},
    {&is_state_keyword, kState},
    {&is_gantt_statement, kGantt},
    {&is_bracket_message, kSequence},
    {&is_component_statement, decisive(DiagramType::PlantumlComponent)},
    {&is_interface_circle, kClassOrComponent},
    {&is_participant_head, kSequenceHint},
    {&is_container_head, kUsecaseHint},
    {&is_kind_head, kComponentHint},
    {&is_usecase_parenthesis, kUsecaseHint},
    {&is_aliased_quoted_note, kClassDecl},
    {&is_participant_statement, kSequence},
    {&is_sequence_keyword_statement, kSequence},
    {&is_divider, kSequence},
    {&is_delay, kComponentHint},
    {&is_dots, kUsecaseHint},
    {&is_list_or_rule, kActivity},
}};

// Expects a statement that is already trimmed, has its leading keyword in lower case and is no
// comment; most tests compare case exactly and look at the first character.
KindEvidence classify_statement(std::string_view statement) {
    for (DetectionProbe probe : kDetectionProbes) {
        if (std::optional<KindEvidence> e = probe(statement)) return *e;
    }
    for (const DetectionRule& rule : kDetectionRules) {
        if (rule.holds(statement)) return rule.evidence;
    }
    return infer_from_links(statement);
}

std::optional<DiagramType> c4_macro_level(std::string_view statement) {
    // A macro name holds no "(": the candidate is all text before the first one.
    const std::size_t paren = statement.find('(');
    // Text that starts with "(" has no name in front, as with a use case, and cannot be a macro
    // call.
    if (paren == std::string_view::npos || paren == 0) return std::nullopt;
    const std::string_view name = statement.substr(0, paren);
    for (const diagram::c4::ElementMacro& m : diagram::c4::element_macros()) {
        // The comparison is exact, so a blank between the name and "(" prevents a match.
        if (m.plantuml_name == name) return type_of_level(m.level);
    }
    for (const diagram::c4::BoundaryMacro& m : diagram::c4::boundary_macros()) {
        if (m.name == name && diagram::c4::macro_in_notation(m.notation, true)) return type_of_level(m.level);
    }
    for (const diagram::c4::RelationshipMacro& m : diagram::c4::relationship_macros()) {
        // Relationships carry no level. Context is the lowest in KindEvidence::merge, so it does
        // not override a level already found and gives way to a higher one.
        if (m.name == name && diagram::c4::macro_in_notation(m.notation, true)) return DiagramType::PlantumlC4Context;
    }
    return std::nullopt;
}

bool is_legacy_activity_arrow(std::string_view statement) noexcept {
    const std::string_view s = util::trim_ascii(statement);
    std::string_view rest;
    if (s.starts_with("(*)")) {
        rest = s.substr(3);
    } else if (s.size() >= 6 && s.starts_with("(*top)")) {
        rest = s.substr(6);
    } else {
        return false;
    }
    rest = util::trim_ascii(rest);
    // The marker alone is not enough: "(*) --> A" matches because "-" follows, while a bare "(*)"
    // returns false.
    return !rest.empty() && (rest.front() == '-' || rest.front() == '.' || rest.front() == '<');
}

}  // namespace diagram::parser::plantuml
