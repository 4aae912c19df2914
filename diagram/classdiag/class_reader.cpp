/*
 * Reads Mermaid class diagram text into a model, together with diagnostics, comment lines and a
 * record of which source lines each statement covers. A run handles front matter, then the header,
 * then the statements, then the comments, and finally sorts the spans by line. All steps draw
 * tokens from one shared scanner, so each handler must stop at the end of its own statement. Lines
 * covered by a recorded span are marked as claimed, and a statement that leaves its line unclaimed
 * and unreported gets a warning. Single member lines have a separate entry point that parses and
 * normalises them without the reader.
 */
#include "diagram/classdiag/class_reader.hpp"

#include "class_reader_state.hpp"
#include "diagram/classdiag/class_member_parser.hpp"
#include "diagram/classdiag/class_member_text.hpp"
#include "diagram/classdiag/member_html.hpp"
#include "diagram/mermaid/markdown_label_canonical.hpp"
#include "diagram/mermaid/statement_text.hpp"
#include "diagram/text/front_matter.hpp"
#include "diagram/text/front_matter_read.hpp"
#include "util/text.hpp"

#include <algorithm>

namespace diagram::classdiag {

namespace reading {

// Cuts at the first tilde, so "List~int~" gives "List".
std::string_view name_of(std::string_view text) noexcept {
    const std::size_t tilde = text.find('~');
    return tilde == std::string_view::npos ? text : text.substr(0, tilde);
}

// The reader keeps views of the text and the line claims, so both must outlive it. claimed_ is
// sized from lines_, which therefore has to be declared before it in the class. Its index is the
// line number counted from 1, leaving slot 0 unused.
ClassReader::ClassReader(std::string_view text, std::span<const std::int32_t> line_claims)
    : text_(text), scanner_(text), lines_(text), line_claims_(line_claims),
      claimed_(lines_.start_count() + 2, false) {
    out_.statements.reserve(lines_.start_count());
}

std::string_view ClassReader::line_text(std::int32_t line) const {
    // Line numbers below 1 are caught before the cast, which would turn a negative one into a huge
    // index.
    return line < 1 ? std::string_view{} : lines_.line(static_cast<std::size_t>(line));
}

void ClassReader::add_error(std::int32_t line, std::int32_t column, std::string message) {
    parser::ParseError error;
    error.line = line;
    error.column = column;
    error.message = std::move(message);
    error.severity = parser::Severity::Error;
    error.end_line = line;
    error.kind = parser::ParseErrorKind::Syntax;
    out_.diagnostics.push_back(std::move(error));
}

void ClassReader::add_partially_read(const ClassToken& token) {
    parser::add_partially_read_warning(out_.diagnostics, covered_, token.line, token.column, line_text(token.line));
}

// Consumes what is left of the line and warns once, at the first leftover token, however many
// follow.
void ClassReader::finish_statement() {
    // When the line end is already consumed, reading on would swallow the next statement.
    if (scanner_.at_line_start()) return;
    bool first = true;
    while (true) {
        const ClassToken token = next_token();
        if (ends_line(token)) return;
        if (first) add_partially_read(token);
        first = false;
    }
}

// The first span to claim a line wins: a later one that starts on a claimed line is dropped
// without a diagnostic. Only the first line is tested, so a span may still run over claimed lines
// further down.
void ClassReader::record_statement_span(std::int32_t first_line, std::int32_t last_line, std::string key,
                                        std::string text, bool closes_block) {
    if (first_line <= 0 || is_claimed(first_line)) return;
    // An end before the start is raised to a one-line span, and the loop below stops at the end of
    // claimed_ even if last_line lies beyond it.
    last_line = std::max(last_line, first_line);
    for (std::int32_t line = first_line; line <= last_line && line < static_cast<std::int32_t>(claimed_.size()); ++line)
        claimed_[static_cast<std::size_t>(line)] = true;
    out_.statements.push_back(text::statement_span(first_line, last_line, std::move(key), std::move(text), closes_block));
}

void ClassReader::record_statement(std::int32_t line, std::string key, bool closes_block) {
    record_statement_span(line, line, std::move(key), statement_context_, closes_block);
}

void ClassReader::set_class_line(std::int32_t line0, std::string_view id) {
    if (line0 >= 0) out_.line_to_class.try_emplace(line0, id);
}

// Returns the index of the class, creating it on first mention. class_positions_ holds indices
// rather than pointers, so its entries stay right as the list grows, but removing or reordering
// classes would break them. The line is recorded for known classes too.
std::size_t ClassReader::ensure_class(std::string_view id, std::int32_t line0) {
    std::size_t position = 0;
    if (const auto found = class_positions_.find(std::string(id)); found != class_positions_.end()) {
        position = found->second;
    } else {
        position = out_.model.classes.size();
        out_.model.classes.emplace_back(std::string(id));
        class_positions_.emplace(std::string(id), position);
    }
    set_class_line(line0, id);
    return position;
}

std::string ClassReader::decode_label(std::string_view text, std::uint8_t mode, std::int32_t line) {
    mermaid::CanonicalLabel decoded = mermaid::unescape_label_text(text, static_cast<LabelTextMode>(mode));
    // The decoded text is still used when it would not read back the same; the warning only tells
    // the user about the difference.
    if (!decoded.reads_back) out_.diagnostics.push_back(parser::make_markdown_rewrite_warning(line));
    return std::move(decoded.text);
}

// Gives the offset in the source where the token starts as written, including its opening quote or
// backtick. The subtraction is valid only if token.text is a view into text_. For a quoted name
// whose text starts at offset 6 the result is 5.
std::size_t ClassReader::written_begin(const ClassToken& token) const {
    const std::size_t begin = static_cast<std::size_t>(token.text.data() - text_.data());
    return (token.quoted || token.backticked) && begin > 0 ? begin - 1 : begin;
}

std::size_t ClassReader::written_end(const ClassToken& token) const {
    const std::size_t end = static_cast<std::size_t>(token.text.data() - text_.data()) + token.text.size();
    // The closing mark is counted only if it is really there, so an unterminated quote ends where
    // its text ends.
    if (end < text_.size() && ((token.quoted && text_[end] == '"') || (token.backticked && text_[end] == '`')))
        return end + 1;
    return end;
}

void ClassReader::read_front_matter_and_trivia(std::int32_t skip_lines) {
    const parser::FrontMatter front = parser::read_front_matter(lines_);
    std::int32_t skip = std::max<std::int32_t>(skip_lines, 0);
    // An unterminated block is not taken as front matter, so only the caller's own skip count
    // applies then.
    if (!front.unterminated && front.line_count > 0) {
        out_.model.front_matter = front.body;
        out_.diagnostics.insert(out_.diagnostics.end(), front.diagnostics.begin(), front.diagnostics.end());
        // These spans come ready made and are added directly. Their first lines are claimed by
        // hand, with a bounds check, so that no later statement can record the same line.
        for (text::StatementSpan& span : text::collect_front_matter_spans(lines_)) {
            if (span.first_line >= 1 && span.first_line < static_cast<std::int32_t>(claimed_.size()))
                claimed_[static_cast<std::size_t>(span.first_line)] = true;
            out_.statements.push_back(std::move(span));
        }
        // Nothing inside the block is a statement.
        skip = std::max(skip, front.line_count);
    }
    // The larger of the caller's count and the front matter length is used, not their sum, since
    // both count from the top of the text.
    if (skip > 0) scanner_.skip_lines(skip);
}

// Passes over everything before the header keyword without a diagnostic, and returns false if the
// text ends first. Once the header is found, the rest of its line is discarded too, so statements
// begin on the next line.
bool ClassReader::read_header() {
    bool seen = false;
    while (true) {
        const ClassToken token = next_token();
        if (token.kind == ClassTokenKind::end) return seen;
        if (seen && token.kind == ClassTokenKind::line_end) return true;
        if (!seen && token.kind == ClassTokenKind::keyword &&
            (token.text == "classDiagram" || token.text == "classDiagram-v2")) {
            record_statement(token.line, "@header");
            seen = true;
        }
    }
}

void ClassReader::read_statements() {
    while (true) {
        const ClassToken token = next_token();
        if (token.kind == ClassTokenKind::end) return;
        if (token.kind == ClassTokenKind::line_end) continue;
        // These sizes are taken before the statement is read, so the checks below look only at
        // what this statement added.
        const std::size_t diagnostics_before = out_.diagnostics.size();
        const std::size_t annotations_before = out_.body_annotation_lines.size();
        read_statement(token);
        const std::int32_t line = statement_line_;
        // A statement counts as handled if its line was claimed here or by the caller, or if it
        // added a body annotation. Failing that, a new diagnostic covering the line is enough.
        // Otherwise the warning below keeps it from being lost silently.
        if (is_claimed(line) || caller_claims(line) || out_.body_annotation_lines.size() > annotations_before) continue;
        bool reported = false;
        for (std::size_t i = diagnostics_before; i < out_.diagnostics.size() && !reported; ++i) {
            const parser::ParseError& d = out_.diagnostics[i];
            // Taking the larger of the two line numbers lets a diagnostic whose end_line is unset
            // or too small still cover its own line.
            reported = d.line <= line && line <= std::max(d.line, d.end_line);
        }
        if (!reported) {
            const std::string_view whole = line_text(line);
            out_.diagnostics.push_back(parser::make_unrecognised_statement_warning(line, token.column, whole));
        }
    }
}

// A directive is absorbed into the front matter and configuration and gets a span like a
// statement. Other comments are kept as trivia, and one that shares its line with a statement also
// gets a note and is marked as bound to it. Lines claimed by the caller are left out entirely.
void ClassReader::read_comments() {
    for (const ScannerComment& comment : scanner_.comments()) {
        if (caller_claims(comment.line)) continue;
        if (comment.directive) {
            std::string key = parser::absorb_directive(comment.text, out_.model.front_matter, out_.model.config_entries);
            record_statement_span(comment.line, comment.line, std::move(key), {}, false);
            continue;
        }
        if (comment.trailing) out_.diagnostics.push_back(parser::make_mermaid_trailing_comment_note(comment.line));
        text::TriviaLine kept;
        kept.line = comment.line;
        kept.text = std::string(comment.text);
        kept.statement_bound = comment.trailing;
        out_.comment_lines.push_back(std::move(kept));
    }
}

// Meant to be called once per reader, since the result is moved out at the end.
ClassDiagramReading ClassReader::run(std::int32_t skip_lines, std::string_view default_title) {
    read_front_matter_and_trivia(skip_lines);
    if (read_header()) read_statements();
    read_comments();
    std::stable_sort(out_.statements.begin(), out_.statements.end(),
                     [](const text::StatementSpan& a, const text::StatementSpan& b) { return a.first_line < b.first_line; });
    if (out_.model.title.empty() && !default_title.empty()) out_.model.title = std::string(default_title);
    return std::move(out_);
}

// Looks ahead to see whether a keyword is really a class name at the start of a relation, as in
// "note --> B". It allows a style shorthand with its name and then one text token before the
// arrow. The scanner is put back to its mark either way, so the caller carries on right after the
// keyword.
bool ClassReader::keyword_starts_relation() {
    const parser::CursorMark mark = scanner_.mark();
    ClassToken token = next_token();
    if (token.kind == ClassTokenKind::style_shorthand) {
        token = next_token();
        if (is_name_token(token)) token = next_token();
    }
    if (is_text_token(token)) token = next_token();
    const bool arrow = token.kind == ClassTokenKind::arrow;
    scanner_.restore(mark);
    return arrow;
}

void ClassReader::read_statement(const ClassToken& first) {
    // Set before any handler runs, because the handlers record their spans under this line and
    // read_statements checks it afterwards.
    statement_line_ = first.line;
    if (first.kind == ClassTokenKind::keyword) {
        // This test has to come before the word checks, or a class named like a keyword could not
        // begin a relation.
        if (keyword_starts_relation()) return read_name_statement(first);
        const std::string_view word = first.text;
        if (word == "direction") return read_direction();
        if (word == "accTitle" || word == "accDescr") return read_accessibility(first);
        if (word == "style") return read_style();
        if (word == "classDef") return read_class_def();
        if (word == "cssClass") return read_css_class();
        if (word == "click" || word == "link" || word == "callback") return read_click(first);
        if (word == "class") {
            read_class_statement(first.line, first.column);
            return;
        }
        if (word == "note") {
            read_note(first.line);
            return finish_statement();
        }
        if (word == "namespace") return read_namespace(first);
    } else if (first.kind == ClassTokenKind::annotation) {
        return read_annotation_statement(first);
    } else if (first.kind == ClassTokenKind::word && !first.text.empty()) {
        return read_name_statement(first);
    }
    // Reached by keywords without a branch above as well as by other token kinds. The rest of the
    // line is still consumed, so reading resumes at the next statement.
    add_error(first.line, first.column, "Unexpected token '" + std::string(first.text) + "'");
    finish_statement();
}

void ClassReader::read_direction() {
    const ClassToken token = next_token();
    if (is_name_token(token)) {
        const std::string_view word = token.text;
        std::optional<Direction> direction;
        if (word == "TB" || word == "TD") direction = Direction::top_bottom;
        else if (word == "LR") direction = Direction::left_right;
        else if (word == "BT") direction = Direction::bottom_top;
        else if (word == "RL") direction = Direction::right_left;
        // An unknown word leaves the model's direction alone and records nothing, so
        // read_statements reports the line as unrecognised.
        if (direction) {
            out_.model.direction = *direction;
            record_statement(statement_line_, "@direction");
        }
    }
    // If the token already ended the line there is nothing left to consume.
    if (!ends_line(token)) finish_statement();
}

void ClassReader::read_accessibility(const ClassToken& keyword) {
    const bool title = keyword.text == "accTitle";
    const ClassToken token = next_token();
    if (token.kind == ClassTokenKind::colon) {
        std::string value = parser::decode_trimmed_label(scanner_.rest_of_line());
        (title ? out_.model.acc_title : out_.model.acc_descr) = std::move(value);
        record_statement(statement_line_, "@acc");
    } else if (!title && token.kind == ClassTokenKind::open_brace) {
        out_.model.acc_descr = scanner_.read_block_text();
        const std::int32_t close_line = scanner_.line();
        if (close_line > statement_line_) {
            record_statement_span(statement_line_, close_line - 1, "@acc", statement_context_, false);
            record_statement_span(close_line, close_line, "@acc", statement_context_, true);
        } else {
            record_statement(statement_line_, "@acc");
        }
    }
    if (!ends_line(token)) finish_statement();
}

}  // namespace reading

ClassDiagramReading read_mermaid_class_diagram(std::string_view text, std::int32_t skip_lines,
                                               std::string_view default_title,
                                               std::span<const std::int32_t> line_claims) {
    reading::ClassReader reader(text, line_claims);
    return reader.run(skip_lines, default_title);
}

namespace {

std::string normalised_text(std::string_view text) { return normalize_member_markdown(text); }

// Rewrites the text parts of a member in normalised form. Dividers match neither branch and stay
// as they are.
void normalise_entry(structure::ClassMember& member) {
    if (auto* raw = std::get_if<structure::ClassMemberRaw>(&member)) {
        // The visibility mark is set aside so that the normaliser sees only the text after it,
        // then put back in front. This relies on the mark being the very start of the text.
        const MemberMarks marks = split_member_marks(raw->text);
        std::string rest(raw->text.substr(marks.visibility_mark.size()));
        std::string joined(marks.visibility_mark);
        joined += normalised_text(rest);
        raw->text = std::move(joined);
        return;
    }
    if (auto* s = std::get_if<structure::ClassMemberStructured>(&member)) {
        s->type = normalised_text(s->type);
        s->leading_type = normalised_text(s->leading_type);
        s->name = normalised_text(s->name);
        s->params = normalised_text(s->params);
        s->trailing_text = normalised_text(s->trailing_text);
    }
}

}  // namespace

// Cleans the HTML, parses and normalises, then writes the member out and does the last two steps
// again on that text. The caller gets the result of the second pass, except for a divider, which
// is returned after the first.
structure::ClassMember parse_member_line(std::string_view text) {
    const std::string sanitised = sanitize_member_html(text);
    structure::ClassMember member = parse_class_member(sanitised, true);
    normalise_entry(member);
    if (std::holds_alternative<structure::ClassMemberDivider>(member)) return member;
    // Kept as its written-back line reads, so that writing it and reading
    // it again change nothing.
    structure::ClassMember again = parse_class_member(mermaid_member_text(member), true);
    normalise_entry(again);
    return again;
}

}  // namespace diagram::classdiag
