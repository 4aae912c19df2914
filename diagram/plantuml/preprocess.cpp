/*
 * Looks through PlantUML source for preprocessor definitions and reports, as warnings, names
 * defined twice, undefinitions, and names used above their definition. Comments are blanked out
 * first with the line count kept, so positions in the line list still match the source. One pass
 * then records the first definition of each name, and a second pass searches for earlier uses; it
 * needs the finished tables, because a line may name something defined further down. A line
 * carries at most one finding, and the warnings come out in line order.
 */
#include "diagram/plantuml/preprocess.hpp"

#include "diagram/text/plan_notices.hpp"

#include <array>
#include <cstdint>
#include <map>
#include <string>
#include <unordered_map>

namespace diagram::parser::plantuml {

namespace {

using Finding = diagram::text::PreprocessorNotice;

enum class DirectiveClass : std::uint8_t { macro_definition, undefinition };

struct DirectiveRow {
    std::string_view keyword;
    DirectiveClass kind;
};

constexpr std::array<DirectiveRow, 3> kDirectives{{
    {"definelong", DirectiveClass::macro_definition},
    {"define", DirectiveClass::macro_definition},
    {"undef", DirectiveClass::undefinition},
}};

// ASCII only, so a byte of a multibyte character ends a name.
constexpr bool is_identifier_char(char c) noexcept {
    return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '_';
}

// Space, tab and CR at both ends.
std::string_view trim_blanks(std::string_view text) noexcept {
    std::size_t b = 0;
    std::size_t e = text.size();
    auto blank = [](char c) { return c == ' ' || c == '\t' || c == '\r'; };
    while (b < e && blank(text[b])) ++b;
    while (e > b && blank(text[e - 1])) --e;
    return text.substr(b, e - b);
}

// Takes the longest run from the start of the text, which may be empty. A leading digit is
// accepted.
std::string_view identifier_run(std::string_view text) noexcept {
    std::size_t n = 0;
    while (n < text.size() && is_identifier_char(text[n])) ++n;
    return text.substr(0, n);
}

// One line per LF-separated source line, block comments and whole-line
// comments emptied out.
std::vector<std::string> strip_comments(std::string_view text) {
    std::vector<std::string> out;
    // Carried from line to line, so a block comment empties every line it spans without removing
    // any of them.
    bool in_comment = false;
    std::size_t start = 0;
    for (;;) {
        std::size_t end = text.find('\n', start);
        // The piece after the last line feed is kept even when empty, so empty text still gives
        // one line.
        const bool last = end == std::string_view::npos;
        if (last) end = text.size();
        const std::string_view line = text.substr(start, end - start);
        std::string kept;
        std::size_t i = 0;
        while (i < line.size()) {
            const std::string_view rest = line.substr(i);
            if (!in_comment) {
                // For "a /' b '/ c" the loop keeps "a ", skips to the closing mark and then keeps
                // " c", giving "a  c".
                const std::size_t open = rest.size() >= 2 ? rest.find("/'") : std::string_view::npos;
                if (open == std::string_view::npos) {
                    kept.append(rest);
                    break;
                }
                kept.append(rest.substr(0, open));
                in_comment = true;
                i += open + 2;
            } else {
                const std::size_t close = rest.size() >= 2 ? rest.find("'/") : std::string_view::npos;
                // With no closing mark the rest of the line is dropped and in_comment stays set
                // for the next one.
                if (close == std::string_view::npos) break;
                in_comment = false;
                i += close + 2;
            }
        }
        const std::string_view trimmed = trim_blanks(kept);
        // Tested on what is left after block comments are cut, so a quote mark that follows a
        // block comment at the start of a line also blanks the line.
        if (!trimmed.empty() && trimmed.front() == '\'') kept.clear();
        // Emptied lines are pushed too, because the index plus one is used as the source line
        // number.
        out.push_back(std::move(kept));
        if (last) break;
        start = end + 1;
    }
    return out;
}

// Names are views into the processed lines, which outlive the tables.
struct Tables {
    std::unordered_map<std::string_view, int> macros;     // name -> line of its first definition
    std::unordered_map<std::string_view, int> variables;  // name -> line of its first assignment
    std::map<int, Finding> findings;                      // line -> first finding
};

// emplace leaves an existing entry alone, so the first finding recorded for a line wins.
void record(Tables& t, int line, Finding kind) { t.findings.emplace(line, kind); }

// Handles one comment-free line with its number counted from 1. Lines must be fed in ascending
// order, because the tables keep the first line seen for each name.
void read_definition(Tables& t, std::string_view processed, int n) {
    std::string_view text = trim_blanks(processed);
    if (text.empty() || text.front() != '!') return;
    text = trim_blanks(text.substr(1));
    bool local = false;
    if (text.size() > 5) {
        // Remembered before the word is cut off. Only the variable branch reads it, so a macro
        // definition marked local is still entered.
        local = text.substr(0, 6) == "local ";
        if (text.size() != 6 && text.substr(0, 7) == "global ") {
            text = trim_blanks(text.substr(7));
        }
        if (text.size() > 5 && text.substr(0, 6) == "local ") text = trim_blanks(text.substr(6));
    }
    if (!text.empty() && text.front() == '$') {
        // The name is stored without its "$", which is how uses_a_later_name looks it up.
        const std::string_view name = identifier_run(text.substr(1));
        if (name.empty()) return;
        const std::string_view after = trim_blanks(text.substr(1 + name.size()));
        if (after.empty()) return;
        // Both "=" and "?=" count as an assignment; anything else after the name leaves the line
        // unrecorded.
        if (after.front() != '=' && after.substr(0, 2) != "?=") return;
        // A local variable never enters the table, so neither assigning it again nor using it
        // earlier is reported.
        if (local) return;
        // A repeat leaves the stored line as it was, so the used-before-definition test measures
        // from the first assignment.
        if (t.variables.count(name) != 0) record(t, n, Finding::variable_assigned_again);
        else t.variables.emplace(name, n);
        return;
    }
    for (const DirectiveRow& row : kDirectives) {
        if (text.size() <= row.keyword.size() || text.substr(0, row.keyword.size()) != row.keyword) continue;
        // Keeps "define" from matching the start of "definelong": the character after the keyword
        // is "l", so that row is passed over.
        if (is_identifier_char(text[row.keyword.size()])) continue;
        const std::string_view name = identifier_run(trim_blanks(text.substr(row.keyword.size())));
        if (name.empty()) continue;
        if (row.kind == DirectiveClass::undefinition) {
            // The name stays in the macro table, so a later define of it still counts as a second
            // definition.
            record(t, n, Finding::undef_keeps_definitions);
            return;
        }
        if (t.macros.count(name) != 0) record(t, n, Finding::macro_defined_again);
        else t.macros.emplace(name, n);
        return;
    }
}

// Whether the line names a variable or macro defined after line n. Every
// identifier run is looked up once: a "$" run among the variables, any other
// run among the macros, as mentions_variable and mentions_word match them.
bool uses_a_later_name(const Tables& t, std::string_view line, int n) {
    const auto later = [n](const std::unordered_map<std::string_view, int>& names, std::string_view name) {
        const auto found = names.find(name);
        // Strictly greater, so a use on the defining line itself is not reported.
        return found != names.end() && found->second > n;
    };
    std::size_t i = 0;
    while (i < line.size()) {
        if (!is_identifier_char(line[i])) {
            if (line[i] == '$') {
                const std::string_view name = identifier_run(line.substr(i + 1));
                if (!name.empty() && later(t.variables, name)) return true;
                // Steps over the "$" and the name together, so a variable's name is not looked up
                // again as a macro. A lone "$" advances by one.
                i += 1 + name.size();
            } else {
                ++i;
            }
            continue;
        }
        // Takes the whole run, so "foobar" does not count as a use of "foo".
        const std::string_view name = identifier_run(line.substr(i));
        if (later(t.macros, name)) return true;
        i += name.size();
    }
    return false;
}

}  // namespace

// The character after the match must not continue the name: "$ab" does not mention "a". The name
// is given without its "$", and an empty name never matches.
bool mentions_variable(std::string_view line, std::string_view name) noexcept {
    if (name.empty()) return false;
    std::size_t at = line.find('$');
    while (at != std::string_view::npos) {
        const std::size_t after = at + 1 + name.size();
        if (line.substr(at + 1, name.size()) == name && (after >= line.size() || !is_identifier_char(line[after]))) {
            return true;
        }
        at = line.find('$', at + 1);
    }
    return false;
}

bool mentions_word(std::string_view line, std::string_view name) noexcept {
    if (name.empty()) return false;
    std::size_t at = line.find(name);
    while (at != std::string_view::npos) {
        // A "$" in front makes the run a variable, not a word, so it is ruled out together with
        // identifier characters.
        const bool clear_before = at == 0 || (!is_identifier_char(line[at - 1]) && line[at - 1] != '$');
        const std::size_t after = at + name.size();
        const bool clear_after = after >= line.size() || !is_identifier_char(line[after]);
        if (clear_before && clear_after) return true;
        // Searching goes on one character further after a partial hit. For "foo" in "foobar foo"
        // the match at 0 fails on the "b" and the one at 7 succeeds.
        at = line.find(name, at + 1);
    }
    return false;
}

std::vector<diagram::parser::ParseError> collect_preprocessor_warnings(std::string_view text) {
    const std::vector<std::string> lines = strip_comments(text);
    Tables t;
    for (std::size_t i = 0; i < lines.size(); ++i) read_definition(t, lines[i], static_cast<int>(i) + 1);
    // With no names recorded there is nothing to use too early. Undefinition findings may still
    // exist and are reported below.
    if (!t.variables.empty() || !t.macros.empty()) {
        for (std::size_t i = 0; i < lines.size(); ++i) {
            const int n = static_cast<int>(i) + 1;
            // A line that already has a finding is not searched, as record would ignore a second
            // one.
            if (t.findings.count(n) != 0) continue;
            if (uses_a_later_name(t, lines[i], n)) record(t, n, Finding::name_used_before_definition);
        }
    }
    std::vector<diagram::parser::ParseError> out;
    out.reserve(t.findings.size());
    // The map is ordered by line number, so no sorting is needed.
    for (const auto& [line, kind] : t.findings) {
        diagram::parser::ParseError e = diagram::parser::make_unrewritable_warning(line, std::string(diagram::text::preprocessor_notice_text(kind)));
        e.column = 1;
        e.end_line = line;
        out.push_back(std::move(e));
    }
    return out;
}

// Appends to the list and leaves the diagnostics already in it alone.
void preprocess_lines(std::string_view text, std::vector<diagram::parser::ParseError>& diagnostics) {
    std::vector<diagram::parser::ParseError> found = collect_preprocessor_warnings(text);
    for (auto& e : found) diagnostics.push_back(std::move(e));
}

}  // namespace diagram::parser::plantuml
