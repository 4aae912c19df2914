/*
 * Decides whether a diagram text can be read and written back without dropping lines, and gives
 * either the rewritten text or one problem that says why not. A reading yields diagnostics, which
 * are sifted for the first lost line; only when there is none does the model go to the writer,
 * whose result is then checked for empty text and for planner losses. Gantt sources have their own
 * reader and writer, while other diagrams pass through a canonical document and its first view.
 * Line numbers are relative to the text given, and shift_reprint_problem can move them by an
 * offset afterwards.
 */
#include "app/printing/reprint.hpp"

#include <random>

#include "app/pipeline/document_kind_info.hpp"
#include "app/printing/canonical_print.hpp"
#include "app/printing/gantt_print.hpp"
#include "diagram/text/diagram_kind.hpp"
#include "app/reading/read_text.hpp"
#include "diagram/parser/line_utils.hpp"

namespace app {

namespace {

using diagram::parser::ParseError;
using diagram::parser::ParseErrorKind;

// Diagnostics marked as coming from an include do not count, not even errors, because their lines
// are not lines of this text. Otherwise an error counts whatever its kind, and milder records are
// judged by kind.
bool loses_line(const ParseError& e, const ReadContext& context) {
    if (e.from_include != 0) return false;
    if (e.severity == diagram::parser::Severity::Error) return true;
    switch (e.kind) {
        case ParseErrorKind::PartiallyRead:
        case ParseErrorKind::SwallowedBlock:
        case ParseErrorKind::StrayDelimiter:
            return true;
        // Canonical readings keep unread statements and include lines verbatim.
        case ParseErrorKind::Unrecognised:
            // A Gantt reading loses an unread statement outright; for other diagrams it depends on
            // whether the view type and dialect tolerate one.
            return context.gantt ||
                   !unrecognised_tolerated(DocumentKindInfo{DocumentFormat::Diagram, context.view_type, context.dialect});
        case ParseErrorKind::Include:
            return context.gantt;
        default:
            return false;
    }
}

// Zero or a negative line means that no line is known and gives an empty string, which also keeps
// the cast from turning a negative number into a huge index. The trim at the end drops a '\r' too,
// so CRLF and LF texts give the same excerpt.
std::string trimmed_line(std::string_view text, std::int32_t line) {
    if (line <= 0) return {};
    std::string_view row = diagram::parser::LineIndex(text).line(static_cast<std::size_t>(line));
    while (!row.empty() && (row.front() == ' ' || row.front() == '\t')) row.remove_prefix(1);
    while (!row.empty() && (row.back() == ' ' || row.back() == '\t' || row.back() == '\r')) row.remove_suffix(1);
    return std::string(row);
}

}  // namespace

// Keeps one best candidate instead of sorting, since the lowest line wins whatever order the
// diagnostics arrive in. Gives nullopt when no line is lost.
std::optional<LostLineReason> assess_lost_lines(const std::vector<ParseError>& diagnostics,
                                                const ReadContext& context, std::string_view text) {
    const ParseError* first = nullptr;
    for (const ParseError& e : diagnostics) {
        if (!loses_line(e, context)) continue;
        // Text order; a record without a line comes after every numbered one.
        const auto order = [](const ParseError& d) { return d.line > 0 ? d.line : INT32_MAX; };
        if (first == nullptr || order(e) < order(*first)) first = &e;
    }
    if (first == nullptr) return std::nullopt;
    // A line of zero or below is stored as 0, the mark that lost_line_message and
    // shift_reprint_problem test for.
    return LostLineReason{first->kind, first->line > 0 ? first->line : 0, first->message,
                          trimmed_line(text, first->line)};
}

std::string lost_line_message(const LostLineReason& reason, LostLineForm form) {
    const char* verb = form == LostLineForm::sentence ? " is not kept when the text is written back: "
                                                      : " not kept on writing back: ";
    std::string out = reason.line > 0 ? "line " + std::to_string(reason.line) : std::string("a line");
    out += verb;
    out += reason.detail;
    return out;
}

}  // namespace app

namespace diagram::text {

namespace {

// Takes the first error in the order recorded, which need not be the lowest line; 0 when no record
// is an error.
std::int32_t first_error_line(const std::vector<diagram::parser::ParseError>& diagnostics) {
    for (const auto& e : diagnostics) {
        if (e.severity == diagram::parser::Severity::Error) return e.line;
    }
    return 0;
}

// The reason stays empty, so a later shift moves the line but leaves the message as it is.
ReprintProblem does_not_read(const std::vector<diagram::parser::ParseError>& diagnostics) {
    return ReprintProblem{ReprintProblemKind::does_not_read, std::string(kTextDoesNotReadMessage),
                          first_error_line(diagnostics), std::nullopt};
}

}  // namespace

std::optional<ReprintProblem> lost_line_problem(const std::vector<diagram::parser::ParseError>& diagnostics,
                                                const app::ReadContext& context, std::string_view text) {
    std::optional<app::LostLineReason> reason = app::assess_lost_lines(diagnostics, context, text);
    if (!reason) return std::nullopt;
    ReprintProblem problem;
    problem.kind = ReprintProblemKind::lost_lines;
    problem.message = app::lost_line_message(*reason, app::LostLineForm::sentence);
    problem.line = reason->line;
    // Moved last, because the message and the line above are still read from it.
    problem.reason = std::move(reason);
    return problem;
}

std::optional<ReprintProblem> first_planner_loss(const TextWriteResult& written) {
    for (const WriteNote& note : written.notes) {
        if (note.code != diagram::text::WriteNoteCode::NotationLoss) {
            return ReprintProblem{ReprintProblemKind::planner_loss, note.message, 0, std::nullopt};
        }
    }
    return std::nullopt;
}

// Emptiness is tested first, so an empty text is reported as such even when it carries notes. On
// success the remaining NotationLoss notes travel to the caller with the text.
ReprintOutcome outcome_of_write(TextWriteResult written) {
    if (written.text.empty()) {
        return ReprintProblem{ReprintProblemKind::empty_text, std::string(kNoTextInDialectMessage), 0, std::nullopt};
    }
    if (std::optional<ReprintProblem> problem = first_planner_loss(written)) return std::move(*problem);
    return written;
}

ReprintProblem shift_reprint_problem(ReprintProblem problem, std::int32_t offset) {
    problem.line = problem.line <= 0 ? offset : problem.line + offset;
    if (problem.reason && problem.reason->line > 0) {
        problem.reason->line += offset;
        problem.message = app::lost_line_message(*problem.reason, app::LostLineForm::sentence);
    }
    return problem;
}

// Two dialects are at play: the one implied by the file name judges what the reading lost, while
// the dialect argument is the one written out.
ReprintOutcome reprint_diagram_text(std::string_view text, const std::string& file_name, Dialect dialect,
                                    const diagram::parser::IncludeResolver& read_include) {
    const std::string copy(text);
    const Dialect file_dialect = app::dialect_for_path(file_name);
    if (app::is_gantt_source(copy, file_name)) {
        const app::GanttReading gantt = app::read_gantt_text(copy, file_dialect);
        if (diagram::parser::has_error_diagnostic(gantt.diagnostics)) return does_not_read(gantt.diagnostics);
        // The leading 1 marks a Gantt reading, for which loses_line also counts unread statements
        // and include lines.
        if (auto problem = lost_line_problem(gantt.diagnostics, {1, model::ViewType::Generic, file_dialect}, copy)) {
            return std::move(*problem);
        }
        return outcome_of_write(app::rewrite_reading_checked(gantt.model, dialect));
    }

    // The fixed seed gives each call the same random sequence, so what the reading draws from it
    // repeats.
    std::mt19937 random(42);
    app::ReadingOptions options;
    options.document_path = file_name;
    const app::TextReading reading = app::read_and_adopt_text(copy, file_name, options, random, read_include);
    // A document without views has nothing to print and is treated as unreadable even if no
    // diagnostic is an error; the reported line is then 0.
    if (!reading.document || reading.document->views().empty()) return does_not_read(reading.diagnostics);
    const model::View& view = reading.document->views().front();
    if (auto problem = lost_line_problem(reading.diagnostics, {0, view.type, file_dialect}, copy)) {
        return std::move(*problem);
    }
    app::PrintScope scope;
    scope.read_include = read_include;
    scope.document_path = file_name;
    return outcome_of_write(app::print_canonical_text(*reading.document, view.id, dialect, scope));
}

}  // namespace diagram::text
