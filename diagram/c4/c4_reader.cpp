/*
 * Reads Mermaid C4 text line by line into a model, and records beside it which lines each
 * statement takes up. Front matter comes first, then a loop hands each line to a reader that keeps
 * the stack of open boundaries, the aliases taken so far and whether an opening brace is still
 * awaited. Relationships are checked against the declared aliases only after the last line, so a
 * relationship may stand above the element it names. Front matter records and the title are
 * settled at the end.
 */
#include "diagram/c4/c4_reader.hpp"

#include <algorithm>
#include <unordered_map>
#include <unordered_set>

#include "diagram/c4/c4_arguments.hpp"
#include "diagram/c4/c4_macros.hpp"
#include "diagram/mermaid/statement_text.hpp"
#include "diagram/parser/line_index.hpp"
#include "diagram/parser/line_utils.hpp"
#include "diagram/text/front_matter.hpp"
#include "diagram/text/statement_keys.hpp"
#include "util/text.hpp"

namespace diagram::c4 {

namespace {

// A text shorter than the prefix compares unequal, because substr cuts the count to what is there.
bool starts_with(std::string_view text, std::string_view prefix) noexcept {
    return text.substr(0, prefix.size()) == prefix;
}

bool is_blank(char c) noexcept { return c == ' ' || c == '\t'; }

// Offsets where the lines of the text start; a final LF opens no line.
std::vector<std::size_t> line_starts(std::string_view text) {
    std::vector<std::size_t> starts;
    if (text.empty()) return starts;
    starts.push_back(0);
    // The bound stops one short of the last character, so "a\nb\n" gives 0 and 2, while the empty
    // line in "a\n\nb" counts and gives 0, 2 and 3.
    for (std::size_t i = 0; i + 1 < text.size(); ++i) {
        if (text[i] == '\n') starts.push_back(i + 1);
    }
    return starts;
}

// The LF is left out for a line that has a successor, but the last line runs to the end of the
// text and keeps its LF if it has one. The index must be below starts.size().
std::string_view line_at(std::string_view text, const std::vector<std::size_t>& starts, std::size_t i) {
    const std::size_t begin = starts[i];
    const std::size_t end = i + 1 < starts.size() ? starts[i + 1] - 1 : text.size();
    return text.substr(begin, end - begin);
}

parser::ParseError syntax_error(int line, std::string message) {
    parser::ParseError error;
    error.line = line;
    error.column = 0;
    error.message = std::move(message);
    error.severity = parser::Severity::Error;
    error.end_line = 0;
    error.kind = parser::ParseErrorKind::Syntax;
    return error;
}

std::string decimal(std::size_t n) { return std::to_string(n); }

// Element and boundary aliases, for checking many relationship ends.
std::unordered_set<std::string_view> declared_aliases(const C4DiagramModel& model) {
    // The set holds views into the alias strings of the model, so elements and boundaries must not
    // be changed, moved or added to while it is in use.
    std::unordered_set<std::string_view> out;
    out.reserve(model.elements.size() + model.boundaries.size());
    for (const C4Element& element : model.elements) out.insert(element.alias);
    for (const C4Boundary& boundary : model.boundaries) out.insert(boundary.alias);
    return out;
}

bool has_undeclared_end(const std::unordered_set<std::string_view>& declared, const C4Relationship& relationship) {
    return !declared.contains(relationship.from) || !declared.contains(relationship.to);
}

// Drops relationships whose ends name no element or boundary, renumbers the
// rest from 0 and moves the statement records with them.
void drop_undeclared_relationships(MermaidC4ParseResult& result, std::string_view text,
                                   const std::unordered_set<std::string_view>& declared) {
    C4DiagramModel& model = result.model;
    // Both containers hold two keys per relationship, its own and that of its link style, because
    // an UpdateRelStyle line is recorded under the second and must share the fate of the
    // relationship.
    std::unordered_set<std::string> dropped;
    std::unordered_map<std::string, std::string> renamed;
    std::vector<C4Relationship> kept;
    kept.reserve(model.relationships.size());
    for (C4Relationship& relationship : model.relationships) {
        // This is a reference into the relationship, so the maps must take their copies of the old
        // key before statement_key is overwritten below.
        const std::string& old_key = relationship.statement_key;
        if (has_undeclared_end(declared, relationship)) {
            dropped.insert(old_key);
            dropped.insert(text::link_style_key(old_key));
            continue;
        }
        // The count of kept relationships is the next free number: if the middle one of 0, 1 and 2
        // is dropped, kept holds one entry when 2 is reached, so 2 becomes 1.
        std::string new_key = text::relation_key(decimal(kept.size()));
        renamed.emplace(old_key, new_key);
        renamed.emplace(text::link_style_key(old_key), text::link_style_key(new_key));
        relationship.statement_key = std::move(new_key);
        kept.push_back(std::move(relationship));
    }
    model.relationships = std::move(kept);

    std::vector<text::StatementSpan> records;
    records.reserve(result.statements.size());
    for (text::StatementSpan& record : result.statements) {
        // Style lines of a dropped relationship match here too, so each of its recorded lines gets
        // a warning of its own.
        if (dropped.contains(record.key)) {
            parser::ParseError warning = parser::make_unrecognised_warning(
                record.first_line, 1, "mermaid.js draws no diagram with a relation to an undeclared alias",
                parser::nth_line(text, record.first_line));
            warning.end_line = record.first_line;
            result.errors.push_back(std::move(warning));
            result.relationship_lines.erase(record.first_line);
            continue;
        }
        // Each record is looked up once by its old key. With 2 renamed to 1 and 1 renamed to 0, a
        // record of 2 therefore ends at 1 and does not slide on to 0.
        if (const auto found = renamed.find(record.key); found != renamed.end()) {
            record.key = found->second;
            record.read_key = found->second;
        }
        records.push_back(std::move(record));
    }
    result.statements = std::move(records);
}

}  // namespace

void MermaidC4ParseResult::record_statement_span(int first_line, int last_line, std::string key, std::string text,
                                                 bool closes_block) {
    if (!statements.empty() && first_line <= statements.back().last_line) return;
    statements.push_back(text::statement_span(first_line, last_line, std::move(key), std::move(text), closes_block));
}

void MermaidC4ParseResult::record_statement(int line, std::string key, std::string text, bool closes_block) {
    record_statement_span(line, line, std::move(key), std::move(text), closes_block);
}

// The first claim on a line stands; a later one changes nothing.
void claim_line(std::map<int, std::string>& lines, int line, std::string_view alias) {
    lines.try_emplace(line, std::string(alias));
}

// Block 2 pushes nothing and leaves pending_brace alone. Block 0 pushes the boundary and waits for
// a line holding just the opening brace; other values push it with no such wait.
void push_open_boundary(std::string alias, int line, std::uint8_t block, std::vector<OpenBoundary>& open_boundaries,
                        bool& pending_brace) {
    if (block == 2) return;
    open_boundaries.push_back({std::move(alias), line});
    pending_brace = block == 0;
}

// Returns a copy, so the result outlives a later pop from the stack. At the top level it is empty.
std::string MermaidC4StatementReader::innermost_alias() const {
    return open_boundaries.empty() ? std::string() : open_boundaries.back().alias;
}

void MermaidC4StatementReader::claim_for_open_boundary(int line) {
    if (!open_boundaries.empty()) claim_line(result.line_owners, line, open_boundaries.back().alias);
}

bool MermaidC4StatementReader::check_keyword(std::string_view trimmed, int line) {
    // The keyword must end the line or be followed by a space or tab, so a longer word that merely
    // begins with it is refused.
    if (starts_with(trimmed, keyword) && (trimmed.size() == keyword.size() || is_blank(trimmed[keyword.size()]))) {
        keyword_seen = true;
        result.record_statement(line, "@header");
        return true;
    }
    result.errors.push_back(syntax_error(line, "Expected diagram keyword '" + std::string(keyword) + "'"));
    return false;
}

void MermaidC4StatementReader::read_comment_line(std::string_view trimmed, int line) {
    const std::string_view rest = util::trim_ascii(trimmed.substr(2));
    // The brace has to follow the two percent signs directly: "%%{" starts a directive, while "%%
    // {" is kept as an ordinary comment. A directive gets a statement record and a comment does
    // not.
    if (trimmed.size() > 2 && trimmed[2] == '{') {
        std::string key = parser::absorb_directive(rest, result.model.config_text, result.directives);
        result.record_statement(line, std::move(key));
        return;
    }
    text::TriviaLine comment;
    comment.line = line;
    comment.text = std::string(rest);
    comment.dialect = text::Dialect::mermaid;
    result.comments.push_back(std::move(comment));
}

void MermaidC4StatementReader::read_closing_brace(std::string_view raw, int line) {
    if (open_boundaries.empty()) {
        result.errors.push_back(parser::make_unmatched_delimiter_warning(line, 1, raw));
        return;
    }
    // The alias is taken out before the pop, which destroys the entry that holds it.
    const std::string alias = std::move(open_boundaries.back().alias);
    open_boundaries.pop_back();
    claim_line(result.line_owners, line, alias);
    // A boundary that was refused for an empty alias or label is on the stack without being in the
    // model, so the lookup can fail and the parent is then left empty.
    const C4Boundary* boundary = result.model.find_boundary(alias);
    std::string parent = boundary != nullptr ? text::escape_leading_marker(boundary->parent) : std::string();
    result.record_statement(line, text::escape_leading_marker(alias), std::move(parent), true);
}

bool MermaidC4StatementReader::read_header_statement(std::string_view trimmed, int line) {
    // The shortest statement read here is the bare word "title" with five characters.
    if (trimmed.size() <= 4) return false;
    if (starts_with(trimmed, "title") && (trimmed.size() == 5 || is_blank(trimmed[5]))) {
        result.model.title = std::string(util::trim_ascii(trimmed.substr(5)));
        result.record_statement(line, "@title");
        return true;
    }
    // The colon is part of the word, so just the one-line forms match. The form with braces can
    // span lines and is handled by read_mermaid_c4_lines. A repeated statement overwrites the
    // earlier value.
    for (const auto& [word, field] : {std::pair{std::string_view("accTitle:"), &C4DiagramModel::acc_title},
                                      std::pair{std::string_view("accDescr:"), &C4DiagramModel::acc_descr}}) {
        if (!starts_with(trimmed, word)) continue;
        result.model.*field = parser::decode_trimmed_label(util::trim_ascii(trimmed.substr(word.size())));
        result.record_statement(line, "@acc");
        return true;
    }
    return false;
}

void MermaidC4StatementReader::read_update_layout_config(std::string_view trimmed, int line) {
    result.record_statement(line, text::setting_key("UpdateLayoutConfig"));
    const std::vector<MacroArgument> arguments = macro_arguments(trimmed, false);
    std::string shapes;
    std::string boundaries;
    // One dollar sign anywhere switches the whole call to named arguments, and positional values
    // are then ignored. A call with the values 4 and 2 sets both limits, whereas one with just
    // $c4ShapeInRow="4" leaves the boundary limit as it was.
    if (trimmed.find('$') != std::string_view::npos) {
        shapes = std::string(named_argument_value(arguments, "c4ShapeInRow"));
        boundaries = std::string(named_argument_value(arguments, "c4BoundaryInRow"));
    } else {
        const std::vector<std::string> values = positional_values(arguments);
        if (!values.empty()) shapes = values[0];
        if (values.size() > 1) boundaries = values[1];
    }
    // Text that is no number, zero and negative numbers leave the current limit in place.
    if (const auto n = util::parse_int(shapes); n && *n > 0) result.model.layout.shapes_in_row = *n;
    if (const auto n = util::parse_int(boundaries); n && *n > 0) result.model.layout.boundaries_in_row = *n;
}

// Each reader returns true once it knows the macro name, even if it then reports an error, so a
// faulty call is not reported a second time as unrecognised.
void MermaidC4StatementReader::read_macro_statement(std::string_view raw, std::string_view trimmed, int line) {
    if (macro_name_matches(trimmed, "UpdateLayoutConfig")) return read_update_layout_config(trimmed, line);
    if (macro_name_matches(trimmed, "UpdateElementStyle")) return read_update_element_style(trimmed, line);
    if (read_update_rel_style(trimmed, line, result)) return;
    // The temporary string from innermost_alias lives until the call returns, so the reader may
    // take the parent as a view but must copy it to keep it.
    if (read_element_statement(trimmed, line, innermost_alias(), aliases, result)) return;
    if (read_relationship_statement(trimmed, line)) return;
    if (read_boundary_statement(trimmed, line, open_boundaries, pending_brace, aliases, result)) return;
    result.errors.push_back(parser::make_unrecognised_statement_warning(line, 1, raw));
}

// Returns false only when the first meaningful line is not the diagram keyword, which makes the
// caller stop. Blank lines and comments are handled first, so they may stand above the keyword and
// between a boundary and its opening brace.
bool MermaidC4StatementReader::read_statement(std::string_view raw, std::string_view trimmed, int line) {
    if (trimmed.empty()) {
        claim_for_open_boundary(line);
        return true;
    }
    const bool one_char = trimmed.size() == 1;
    if (!one_char && starts_with(trimmed, "%%")) {
        claim_for_open_boundary(line);
        read_comment_line(trimmed, line);
        return true;
    }
    if (!keyword_seen) return check_keyword(trimmed, line);
    // A boundary call without a brace waits for this line. If it is an opening brace, the boundary
    // stays open; if it is, say, a Person call, the boundary is popped first and the person gets
    // the enclosing boundary as its parent.
    if (pending_brace) {
        pending_brace = false;
        if (trimmed == "{") {
            claim_for_open_boundary(line);
            if (!result.statements.empty()) result.statements.back().last_line = line;
            return true;
        }
        // The boundary had no body: this line belongs to the enclosing level.
        if (!open_boundaries.empty()) open_boundaries.pop_back();
    }
    if (one_char) {
        if (trimmed == "}") {
            read_closing_brace(raw, line);
        } else {
            read_macro_statement(raw, trimmed, line);
        }
        return true;
    }
    if (read_header_statement(trimmed, line)) return true;
    read_macro_statement(raw, trimmed, line);
    return true;
}

void read_mermaid_c4_lines(std::string_view text, std::string_view keyword, MermaidC4ParseResult& result,
                           int first_line) {
    const std::vector<std::size_t> starts = line_starts(text);
    const std::size_t count = starts.size();
    MermaidC4StatementReader reader(keyword, result);
    std::size_t i = first_line > 0 && static_cast<std::size_t>(first_line) <= count
                        ? static_cast<std::size_t>(first_line)
                        : 0;
    while (i < count) {
        const std::string_view raw = line_at(text, starts, i);
        const std::string_view trimmed = util::trim_ascii(raw);
        const int line = static_cast<int>(i) + 1;
        // Looked for only after the keyword, so that a block above it goes to read_statement and
        // fails the keyword check.
        const std::size_t opener = reader.keyword_seen ? parser::acc_descr_block_start(trimmed) : 0;
        if (opener == 0) {
            if (!reader.read_statement(raw, trimmed, line)) return;
            ++i;
            continue;
        }
        // Turns an offset within the trimmed line into one within the whole text. A line starting
        // at 20 with two spaces of indent and an opener of 10 gives 32. This works because trimmed
        // is a view into the same buffer as raw.
        const std::size_t body = starts[i] + static_cast<std::size_t>(trimmed.data() - raw.data()) + opener;
        parser::BraceBlock block = parser::read_brace_block(text, body);
        result.model.acc_descr = std::move(block.text);
        std::size_t j = i + 1;
        while (j < count && starts[j] < block.end) ++j;
        // j is the index of the first line after the block, which equals the 1-based number of the
        // block's last line: a block on indexes 4 to 6 leaves j at 7.
        const int last = static_cast<int>(j);
        result.record_statement_span(line, last, "@acc", {}, false);
        // An unclosed block has swallowed the lines after it, so reading ends here, but boundaries
        // still open are reported below.
        if (!block.closed) {
            result.errors.push_back(parser::make_swallowed_block_warning(line, last, "unclosed accDescr block", raw));
            i = j;
            break;
        }
        const std::string_view close_line = line_at(text, starts, j - 1);
        const std::size_t rest_at = block.end - starts[j - 1];
        // line_at leaves out the LF, so the block end may lie past the line's text; the cap keeps
        // substr from throwing.
        const std::string_view rest = util::trim_ascii(close_line.substr(std::min(rest_at, close_line.size())));
        if (!rest.empty()) {
            if (!reader.read_statement(rest, rest, last)) return;
            // The block's record holds this line already: a rewrite could
            // not keep the statement where it stands.
            parser::add_partially_read_warning(result.errors, last, static_cast<int>(rest_at) + 1, close_line);
        }
        i = j;
    }
    // Runs from the innermost boundary outwards, and each error points to the line where the
    // boundary was opened.
    for (auto open = reader.open_boundaries.rbegin(); open != reader.open_boundaries.rend(); ++open) {
        result.errors.push_back(syntax_error(open->line, "Unclosed boundary: " + open->alias));
    }
}

MermaidC4ParseResult read_mermaid_c4(DiagramType kind, std::string_view text, int first_line,
                                     std::string_view fallback_title) {
    // The test relies on the order of the enumerators. Any kind outside the range is read as
    // C4Context, which then also decides the expected keyword.
    if (kind < DiagramType::C4Container || kind > DiagramType::C4Deployment) kind = DiagramType::C4Context;
    MermaidC4ParseResult result;
    result.model.notation = C4Notation::Mermaid;

    const parser::LineIndex lines(text);
    const parser::FrontMatter front = parser::read_front_matter(lines);
    const bool front_ok = !front.unterminated;
    // Set before the lines are read, because directives met there are absorbed into the same
    // config_text.
    if (front_ok && front.line_count > 0) result.model.config_text = front.body;

    // Starts at whichever is later, the caller's line or the end of the front matter.
    read_mermaid_c4_lines(text, diagram_type_id(kind), result, std::max(first_line, front.line_offset()));
    for (const parser::DirectiveRecord& record : result.directives) {
        result.model.header_entries.push_back({record.id, record.text, static_cast<std::uint8_t>(text::Dialect::mermaid)});
    }

    const std::unordered_set<std::string_view> declared = declared_aliases(result.model);
    const auto& relationships = result.model.relationships;
    // With all ends declared the keys are already numbered without gaps, so the rewrite is
    // skipped.
    if (std::any_of(relationships.begin(), relationships.end(),
                    [&](const C4Relationship& r) { return has_undeclared_end(declared, r); })) {
        drop_undeclared_relationships(result, text, declared);
    }

    result.model.dynamic = kind == DiagramType::C4Dynamic;
    if (front_ok && front.line_count > 0) {
        for (text::StatementSpan& span : text::collect_front_matter_spans(lines)) {
            result.statements.push_back(std::move(span));
        }
        // The front matter spans were appended last and have to move to the front. The stable sort
        // keeps spans with the same first line in the order they were added.
        std::stable_sort(result.statements.begin(), result.statements.end(),
                         [](const text::StatementSpan& a, const text::StatementSpan& b) {
                             return a.first_line < b.first_line;
                         });
    }
    // A title statement wins, then the caller's fallback, then the front matter title. An empty
    // title statement counts as none.
    if (result.model.title.empty()) {
        result.model.title = !fallback_title.empty() ? std::string(fallback_title) : std::string(front.title_text());
    }
    return result;
}

}  // namespace diagram::c4
