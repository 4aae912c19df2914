/*
 * Decides which kind of diagram a PlantUML text holds. detect_diagram_type finds the start line,
 * obeys a directive comment directly below it, and otherwise passes the body to
 * infer_type_from_statements. That loop skips comments, blocks and multi-line actions, classifies
 * what remains, returns at once on decisive evidence and merges the rest into one KindEvidence.
 * NoteAliases discards links to notes before the merge, and DeclarationTracker supplies one more
 * component hint. At the end decide ranks the merged flags.
 */
#include "diagram/plantuml/diagram_type.hpp"

#include <algorithm>
#include <string>
#include <unordered_set>
#include <vector>

#include "diagram/classdiag/declaration_keywords.hpp"
#include "diagram/parser/cursor.hpp"
#include "diagram/parser/line_utils.hpp"
#include "diagram/plantuml/action_text.hpp"
#include "diagram/plantuml/detection_rules.hpp"
#include "diagram/plantuml/keyword_tables.hpp"
#include "diagram/plantuml/settings.hpp"
#include "diagram/plantuml/statement_tests.hpp"
#include "diagram/sequence/sequence_vocabulary.hpp"
#include "diagram/text/keyword_tables.hpp"
#include "util/text.hpp"

namespace diagram::parser::plantuml {

namespace {

using diagram::DiagramType;

// The apostrophe that starts the comment is not included: detect_diagram_type strips it before
// parsing, and diagram_directive_comment puts it in front. The final blank separates the kind
// name.
constexpr std::string_view kDirectivePrefix = "!korx_diagram ";

// Words folded to lower case in addition to those from the keyword tables. A word in neither keeps
// its letter case, so the case-sensitive tests will not recognise its capitalised form.
constexpr std::array<std::string_view, 33> kWalkKeywords{
    "if",      "ref",       "box",       "alt",        "opt",        "par",        "and",
    "end",     "note",      "stop",      "fork",       "loop",       "else",       "state",
    "title",   "start",     "hnote",     "rnote",      "break",      "group",      "return",
    "create",  "package",   "usecase",   "destroy",    "together",   "activate",   "critical",
    "namespace", "component", "autonumber", "deactivate", "participant",
};

// The keyword words of the class declaration rows: each row's text up to its
// first blank or "{".
const std::vector<std::string_view>& class_keyword_words() {
    // Built once on the first call and then shared. Several rows can begin with the same word,
    // hence the check before adding.
    static const std::vector<std::string_view> words = [] {
        std::vector<std::string_view> out;
        for (const auto& row : diagram::classdiag::plantuml_keyword_table()) {
            const std::string_view word = row.prefix.substr(0, row.prefix.find_first_of(" {"));
            if (std::find(out.begin(), out.end(), word) == out.end()) out.push_back(word);
        }
        return out;
    }();
    return words;
}

bool is_walk_keyword(std::string_view word) {
    for (std::string_view k : kWalkKeywords) {
        if (k == word) return true;
    }
    if (diagram::plantuml::element_kind_of_keyword(word) || diagram::plantuml::is_container_keyword(word) ||
        diagram::plantuml::figure_shape_of_keyword(word) || diagram::sequence::is_participant_keyword(word)) {
        return true;
    }
    const std::vector<std::string_view>& words = class_keyword_words();
    return std::find(words.begin(), words.end(), word) != words.end();
}

// «Participant Bob» reads as «participant Bob»: a known keyword in another
// letter case is lowered into buffer. C4 macro names keep their case.
std::string_view fold_keyword_case(std::string_view statement, std::string& buffer) {
    std::size_t n = 0;
    bool upper = false;
    while (n < statement.size() && util::is_ascii_letter(statement[n])) {
        upper = upper || (statement[n] >= 'A' && statement[n] <= 'Z');
        ++n;
    }
    // Statements whose first word has no capital are returned as they are, without copying.
    if (!upper) return statement;
    buffer.assign(statement);
    for (std::size_t i = 0; i < n; ++i) buffer[i] = util::ascii_lower(buffer[i]);
    // The keyword is looked up in lower case but the macro in its original case, so a C4 call such
    // as "Component(a, b)" is not turned into a plain component keyword.
    if (!is_walk_keyword(std::string_view(buffer).substr(0, n)) || c4_macro_level(statement)) return statement;
    // The result points into buffer and is valid only until buffer changes. Just the first word
    // was lowered, so "End Note" reads "end Note" and names keep their case.
    return buffer;
}

// Phrases of two words are compared without regard to case, since fold_keyword_case lowers only
// the first word.
bool closes_block(OpenBlock block, std::string_view statement) noexcept {
    switch (block) {
        case OpenBlock::note:
            return iequals_ascii(statement, "end note") || iequals_ascii(statement, "endnote");
        case OpenBlock::brace:
            // The first line that is exactly "}" ends the block; depth is not counted.
            return statement == "}";
        case OpenBlock::title:
            return iequals_ascii(statement, "end title");
        case OpenBlock::style:
            // A prefix test, so text after the closing tag on the same line does not keep the
            // block open.
            return statement.size() >= 8 && statement.starts_with("</style>");
        case OpenBlock::legend:
            return iequals_ascii(statement, "endlegend") || iequals_ascii(statement, "end legend");
        case OpenBlock::none:
            break;
    }
    return false;
}

// The order of the tests is the ranking. With both sequence and state set the answer is state;
// with class_or_component and state it is class, or component if there is a hint.
DiagramType decide(const KindEvidence& e, bool shared_interface_name) noexcept {
    const bool hint = e.component_hint || shared_interface_name;
    // An included library together with a macro beats the macro's own level. This is the only way
    // to reach the dynamic C4 type, which no macro level yields.
    if (e.fallback && e.has_c4) return *e.fallback;
    if (e.class_or_component) return hint ? DiagramType::PlantumlComponent : DiagramType::PlantumlClass;
    if (e.gantt) return DiagramType::PlantumlGantt;
    if (e.has_c4) return e.c4_type;
    if (e.state) return DiagramType::PlantumlState;
    if (e.activity) return DiagramType::PlantumlActivity;
    // Ranks below state and activity, so weak class evidence such as an aliased quoted note does
    // not turn a state diagram into a class diagram.
    if (e.class_decl) return hint ? DiagramType::PlantumlComponent : DiagramType::PlantumlClass;
    if (e.usecase) return DiagramType::PlantumlComponent;
    if (e.sequence) return DiagramType::PlantumlSequence;
    if (hint) return DiagramType::PlantumlComponent;
    // A library was included but none of its macros appeared, and nothing else gave a clue.
    if (e.fallback) return *e.fallback;
    return DiagramType::PlantumlUnknown;
}

// Names declared by class-like and "()" declarations; a name that is both
// an interface circle and another declaration hints at a component diagram.
class DeclarationTracker {
public:
    // Takes a statement after classification. Anything that is neither an interface circle nor
    // matched by a declaration row is ignored.
    void track(std::string_view statement) {
        std::string_view rest;
        bool interface = false;
        if (statement.size() > 1 && statement.starts_with("()")) {
            interface = true;
            rest = statement.substr(2);
        } else {
            bool found = false;
            for (const auto& row : diagram::classdiag::plantuml_keyword_table()) {
                if (statement.starts_with(row.prefix)) {
                    rest = statement.substr(row.prefix.size());
                    found = true;
                    break;
                }
            }
            if (!found) return;
        }
        const std::optional<std::string_view> first = declared_name_at(rest);
        if (!first) return;
        note(*first, interface);
        // Both names count: 'class "Order list" as OL' records "Order list" and "OL", so a later
        // "() OL" is found to be shared.
        const std::size_t as = rest.find(" as ");
        if (as == std::string_view::npos) return;
        if (const std::optional<std::string_view> alias = declared_name_at(rest.substr(as + 4))) note(*alias, interface);
    }

    bool shared_interface_name() const noexcept { return shared_; }

private:
    void note(std::string_view name, bool interface) {
        std::string key(name);
        // Tested before the name is inserted, or each circle would match itself. "() A" then
        // "class A" sets the flag, and so does the reverse order; two plain declarations of A do
        // not.
        if (interfaces_.count(key) != 0 || (interface && declared_.count(key) != 0)) shared_ = true;
        declared_.insert(key);
        // The move comes last because key is still needed for the lookups and for the copy in
        // declared_.
        if (interface) interfaces_.insert(std::move(key));
    }

    // Holds circles as well as other declarations; interfaces_ is the subset that came from "()".
    std::unordered_set<std::string> declared_;
    std::unordered_set<std::string> interfaces_;
    // Once set it stays set for the whole text.
    bool shared_ = false;
};

// Aliases of notes ("note as N1", «note "text" as N1»). A line between a
// note and an element («N1 -- A») is a note link, which any diagram may
// hold: it must not read as a class relation.
class NoteAliases {
public:
    void track(std::string_view statement) {
        // The fifth character must end the word, so an element named "notebook" is not taken for a
        // note.
        if (!statement.starts_with("note") || (statement.size() > 4 && is_word_char(statement[4]))) return;
        const std::size_t as = statement.find(" as ");
        if (as == std::string_view::npos) return;
        if (const std::optional<std::string_view> alias = declared_name_at(statement.substr(as + 4))) {
            aliases_.insert(std::string(*alias));
        }
    }

    // Checks both ends of the link, the left with the endpoint scanner and the right by walking
    // back from the end of the statement.
    bool links_a_note(std::string_view statement) const {
        if (aliases_.empty()) return false;
        if (const std::optional<LinkEndpoint> first = scan_link_endpoint(statement, 0)) {
            if (first->kind == LinkEndpointKind::identifier && named(statement.substr(0, first->end))) return true;
        }
        // Cuts off the label first. "A -- N1 : see here" leaves "A -- N1", and stepping back over
        // word characters and dots gives "N1".
        std::string_view head = statement.substr(0, statement.find(':'));
        head = util::trim_ascii(head);
        std::size_t start = head.size();
        while (start > 0 && (is_word_char(head[start - 1]) || head[start - 1] == '.')) --start;
        return named(head.substr(start));
    }

private:
    // The name is empty when the link's right side ends in another character, such as a quote;
    // that counts as no note.
    bool named(std::string_view name) const { return !name.empty() && aliases_.count(std::string(name)) != 0; }

    std::unordered_set<std::string> aliases_;
};

// Line starts from offset on, up to the first line that stops a multi-line
// action search ("@end..."), or the text size.
std::size_t action_search_limit(std::string_view text, std::size_t offset) noexcept {
    std::size_t at = offset;
    while (at < text.size()) {
        // Saved before next_text_line moves the offset, so that the result is the start of the
        // "@end" line and not the line after it.
        const std::size_t start = at;
        const std::string_view left = util::trim_ascii_left(next_text_line(text, at));
        if (left.size() > 3 && left.starts_with("@end")) return start;
    }
    return text.size();
}

}  // namespace

// Flags only accumulate, so the order of statements matters just for the fallback and the C4 type.
// decisive is not merged: the caller must act on it before.
void KindEvidence::merge(const KindEvidence& other) noexcept {
    if (other.has_c4) {
        if (!has_c4) {
            c4_type = other.c4_type;
        } else {
            const auto is = [this](DiagramType t) { return c4_type == t; };
            switch (other.c4_type) {
                case DiagramType::PlantumlC4Component:
                case DiagramType::PlantumlC4Deployment:
                    // The C4 type only climbs: context, then container, then component or
                    // deployment. The last two rank equally and the first seen stays, so context,
                    // component, deployment ends as component.
                    if (!is(DiagramType::PlantumlC4Component) && !is(DiagramType::PlantumlC4Deployment)) c4_type = other.c4_type;
                    break;
                case DiagramType::PlantumlC4Container:
                    if (!is(DiagramType::PlantumlC4Container) && !is(DiagramType::PlantumlC4Component) &&
                        !is(DiagramType::PlantumlC4Deployment)) {
                        c4_type = other.c4_type;
                    }
                    break;
                // Context and the remaining types do not replace a type already held.
                default:
                    break;
            }
        }
        has_c4 = true;
    }
    // The first included library wins over later ones.
    if (!fallback) fallback = other.fallback;
    sequence = sequence || other.sequence;
    state = state || other.state;
    activity = activity || other.activity;
    class_decl = class_decl || other.class_decl;
    usecase = usecase || other.usecase;
    gantt = gantt || other.gantt;
    class_or_component = class_or_component || other.class_or_component;
    component_hint = component_hint || other.component_hint;
}

// Returns the line without its ending and moves position to the next line. An empty result can be
// a blank line as well as the end of the text, so callers must test position instead.
std::string_view next_text_line(std::string_view text, std::size_t& position) noexcept {
    if (position >= text.size()) {
        position = text.size();
        return {};
    }
    std::size_t end = text.find_first_of("\r\n", position);
    // The last line may lack an ending and then runs to the end of the text.
    if (end == std::string_view::npos) end = text.size();
    const std::string_view line = text.substr(position, end - position);
    position = end + line_end_length(text, end);
    return line;
}

std::optional<DiagramType> parse_diagram_directive(std::string_view comment) noexcept {
    if (comment.size() < kDirectivePrefix.size() || !comment.starts_with(kDirectivePrefix)) return std::nullopt;
    const std::string_view name = comment.substr(kDirectivePrefix.size());
    for (const DirectiveKind& row : kDirectiveKinds) {
        // An exact match: different letter case or a trailing blank leaves the directive
        // unrecognised, and detection goes on by content.
        if (row.name == name) return row.type;
    }
    return std::nullopt;
}

// Inverse of parse_diagram_directive, apart from the leading apostrophe. A type without a name
// gives an empty string, not a comment without a kind.
std::string diagram_directive_comment(DiagramType type) {
    const std::string_view name = directive_kind_name(type);
    if (name.empty()) return {};
    std::string out = "'";
    out.append(kDirectivePrefix);
    out.append(name);
    return out;
}

std::string_view directive_kind_name(DiagramType type) noexcept {
    for (const DirectiveKind& row : kDirectiveKinds) {
        if (row.type == type) return row.name;
    }
    return {};
}

// An unlisted name gives PlantumlUnknown, where parse_diagram_directive reports nullopt.
DiagramType directive_kind_from_name(std::string_view name) noexcept {
    for (const DirectiveKind& row : kDirectiveKinds) {
        if (row.name == name) return row.type;
    }
    return DiagramType::PlantumlUnknown;
}

bool has_plantuml_extension(std::string_view file_name) noexcept {
    for (std::string_view suffix : kPlantumlExtensions) {
        // The length test comes first because the subtraction below is unsigned and would wrap for
        // a name shorter than the suffix.
        if (suffix.size() <= file_name.size() &&
            iequals_ascii(file_name.substr(file_name.size() - suffix.size()), suffix)) {
            return true;
        }
    }
    return false;
}

// The result is a view into the argument, so the caller's text must outlive it. Quotes are
// stripped from a quoted name.
std::optional<std::string_view> declared_name_at(std::string_view rest) noexcept {
    rest = util::trim_ascii(rest);
    if (rest.starts_with('"')) {
        const std::size_t close = rest.find('"', 1);
        // An unclosed quote and an empty pair both count as no name.
        if (close == std::string_view::npos || close == 1) return std::nullopt;
        return rest.substr(1, close - 1);
    }
    std::size_t n = 0;
    while (n < rest.size() && (is_word_char(rest[n]) || rest[n] == '.')) ++n;
    if (n == 0) return std::nullopt;
    // Stops at the first character that is neither a word character nor a dot: "shop.Order extends
    // Base" gives "shop.Order".
    return rest.substr(0, n);
}

OpenBlock opened_block_kind(std::string_view statement) {
    if (statement.starts_with("note")) {
        if (statement.size() == 4) return OpenBlock::note;
        // Index 4 exists because the bare word returned above. "note left of A" opens a block,
        // "note left: text" is complete on its line, and a message from a participant called
        // "note" is no note at all.
        if (statement[4] == ' ' && statement.find_first_of("\":") == std::string_view::npos &&
            !diagram::plantuml::is_sequence_message(statement)) {
            return OpenBlock::note;
        }
    }
    // The body of a setting holds options that could look like statements, so it is skipped up to
    // its "}".
    if (!statement.empty() && statement.back() == '{' && setting_statement_matches(statement)) return OpenBlock::brace;
    // Only the bare word opens a block; a title with text on the same line is left to
    // setting_probe.
    if (statement == "title") return OpenBlock::title;
    if (statement.starts_with("legend") && (statement.size() == 6 || !is_word_char(statement[6])) &&
        diagram::is_position_words(util::trim_ascii(statement.substr(6)))) {
        return OpenBlock::legend;
    }
    if (statement.size() >= 7 && statement.starts_with("<style>") &&
        (statement.size() == 7 || statement.find("</style>", 7) == std::string_view::npos)) {
        return OpenBlock::style;
    }
    return OpenBlock::none;
}

DiagramType infer_type_from_statements(std::string_view text, std::size_t start) {
    KindEvidence sum;
    OpenBlock block = OpenBlock::none;
    DeclarationTracker declarations;
    NoteAliases notes;
    // Backs the view that fold_keyword_case may return. It lives outside the loop, so statement
    // stays valid for the whole pass.
    std::string lowered;
    // A multi-line action search that failed from some offset fails from
    // every later offset up to where it stopped: remembered, so that many
    // unterminated actions cost one pass.
    std::size_t failed_action_search_until = 0;
    std::size_t position = start;
    while (position < text.size()) {
        const std::size_t line_start = position;
        const std::string_view line = next_text_line(text, position);
        std::string_view statement = util::trim_ascii(line);
        if (statement.empty()) continue;
        statement = fold_keyword_case(statement, lowered);
        // Tested before the block check, so a comment inside a block is ignored too.
        if (statement.front() == '\'') continue;
        // Ends the scan even while a block is still open.
        if (statement.size() > 6 && statement.starts_with("@enduml")) break;
        if (block != OpenBlock::none) {
            if (closes_block(block, statement)) block = OpenBlock::none;
            // Lines inside a block, its closing line included, are free text or options and give
            // no evidence.
            continue;
        }
        if (const OpenBlock opened = opened_block_kind(statement); opened != OpenBlock::none) {
            block = opened;
            continue;
        }
        if (statement.front() == ':') {
            // Searched in the raw line, not in statement, which is trimmed and may live in the
            // buffer: the offset has to be valid within text.
            const std::size_t colon = line.find(':');
            const std::size_t after_colon = line_start + colon + 1;
            // An action that ends on its own line goes to classify_statement as usual. The second
            // test skips a search already known to fail.
            if (!find_action_terminator(line.substr(colon + 1)).found && after_colon >= failed_action_search_until) {
                const ActionTerminator end = find_action_end(text, after_colon);
                // position is already the start of the next line, so this requires the semicolon
                // to lie on a later line.
                if (end.found && end.semicolon >= position) {
                    KindEvidence activity;
                    activity.activity = true;
                    sum.merge(activity);
                    std::size_t resume = end.after;
                    // Uses up the rest of the line on which the action ends. For ":load" followed
                    // by "data;" the loop goes on with the line after "data;".
                    next_text_line(text, resume);
                    position = resume;
                    continue;
                }
                if (!end.found) failed_action_search_until = action_search_limit(text, position);
            }
        }
        KindEvidence evidence = classify_statement(statement);
        if (evidence.decisive) return *evidence.decisive;
        // A line from a note to an element is allowed in any diagram, so its evidence is dropped
        // completely instead of counting as a class relation.
        if (evidence.class_or_component && notes.links_a_note(statement)) evidence = KindEvidence{};
        sum.merge(evidence);
        // The trackers run after classification, so an alias affects only the statements that
        // follow its note.
        declarations.track(statement);
        notes.track(statement);
    }
    return decide(sum, declarations.shared_interface_name());
}

DiagramType detect_diagram_type(std::string_view text) {
    if (text.empty()) return DiagramType::PlantumlUnknown;
    std::size_t position = 0;
    while (position < text.size()) {
        const std::string_view line = util::trim_ascii_left(next_text_line(text, position));
        if (line.size() >= 11 && line.starts_with("@startgantt")) return DiagramType::PlantumlGantt;
        if (line.size() >= 9 && line.starts_with("@startuml")) break;
        // The last line was read without a start line. Text above a start line is otherwise passed
        // over.
        if (position >= text.size()) return DiagramType::PlantumlUnknown;
    }
    // Inference starts here and not at position, because the loop below uses up the first
    // statement while looking for a directive.
    const std::size_t body = position;
    while (position < text.size()) {
        const std::string_view line = util::trim_ascii_left(next_text_line(text, position));
        if (line.empty()) continue;
        if (line.front() == '\'') {
            if (const std::optional<DiagramType> named = parse_diagram_directive(line.substr(1))) return *named;
        }
        // Only the first line with content below the start line can be a directive. An ordinary
        // comment there ends the search as well.
        break;
    }
    return infer_type_from_statements(text, body);
}

DiagramType detect_diagram_type(const diagram::parser::LineIndex& lines) { return detect_diagram_type(lines.text()); }

}  // namespace diagram::parser::plantuml
