/*
 * Turns Gantt models into Mermaid or PlantUML text and tests that text by reading it back. One
 * route accepts any printer and checks that its text is usable and prints the same again; the
 * other uses the built-in rewriting and also compares the content with the original reading.
 * Failed checks leave the text in place and add a note, so callers must look at the notes before
 * using the text.
 */
#include "app/printing/gantt_print.hpp"

#include <algorithm>

#include "app/reading/gantt_reading.hpp"
#include "app/printing/canonical_print.hpp"
#include "diagram/gantt/gantt_text_writer.hpp"
#include "diagram/parser/parse_error.hpp"
#include "model/dumps/gantt_lines.hpp"

namespace app {

namespace {

using diagram::text::TextWriteResult;
using diagram::text::WriteNote;
using diagram::text::WriteNoteCode;

// The subject stays empty because the note concerns the whole chart.
void add_note(TextWriteResult& written, std::string_view message, WriteNoteCode code) {
    written.notes.push_back(WriteNote{{}, std::string(message), code});
}

}  // namespace

GanttTextPrinter gantt_text_printer() { return rewrite_reading; }

TextWriteResult print_gantt_model(const diagram::gantt::GanttDiagramModel& model, diagram::text::Dialect dialect,
                                  const GanttTextPrinter& printer) {
    // A missing printer gives empty text and so meets the same refusal as a printer that wrote
    // nothing. That early return also ensures the printer can be called again further down.
    TextWriteResult written = printer ? printer(model, dialect) : TextWriteResult{};
    if (written.text.empty()) {
        add_note(written, kGanttNotWrittenMessage, WriteNoteCode::WriteRefused);
        return written;
    }
    const GanttReading back = read_gantt_text(written.text, dialect);
    if (!gantt_reading_is_usable(back)) {
        add_note(written, kGanttDoesNotReadBackMessage, WriteNoteCode::WriteRefused);
        return written;
    }
    // Printing what was read back must give the same text, character for character. A difference
    // counts as a notation loss, which gantt_write_refused does not treat as a refusal.
    if (printer(back.model, dialect).text != written.text) {
        add_note(written, kGanttWritesDifferentlyMessage, WriteNoteCode::NotationLoss);
    }
    return written;
}

TextWriteResult rewrite_reading(const diagram::gantt::GanttDiagramModel& reading, diagram::text::Dialect dialect) {
    diagram::text::TextDocument plan;
    if (reading.diagram_name.empty()) {
        plan = diagram::gantt::write_gantt_text(reading, dialect);
    } else {
        // The name is put on by the step every view's writing shares.
        diagram::gantt::GanttDiagramModel unnamed = reading;
        // The reading is const, so the name is cleared on a copy; a chart without a name avoids
        // that copy.
        unnamed.diagram_name.clear();
        plan = diagram::gantt::write_gantt_text(unnamed, dialect);
    }
    apply_diagram_name(plan, reading.diagram_name, dialect);
    return diagram::text::render_document_text(plan, diagram::text::dialect_profile(dialect), reading.trivia);
}

namespace {

// A blank line the writer puts between the parts of a chart (after the
// title) reads back as a kept blank line the chart did not have; an added
// blank line loses nothing, so only the chart's own blank lines must come back.
void drop_added_blank_lines(const diagram::text::SemanticLines& expected, diagram::text::SemanticLines& actual) {
    // This prefix must match the form gantt_semantic_lines gives its lines. The closing space
    // keeps a kind 1 from also matching 12.
    const std::string blank = "G trivia " + std::to_string(diagram::text::kKeptBlank) + " ";
    std::vector<std::string_view> had;
    for (const std::string& line : expected)
        if (line.starts_with(blank)) had.push_back(line);
    std::erase_if(actual, [&](const std::string& line) {
        if (!line.starts_with(blank)) return false;
        const auto found = std::find(had.begin(), had.end(), line);
        if (found == had.end()) return true;
        // Each of the chart's own blank lines can be matched once. If the chart had one such line
        // and the text reads back with two equal ones, the first is kept and the second dropped.
        had.erase(found);
        return false;
    });
}

}  // namespace

// Runs the checks in order and returns a note for the first that fails, or nothing when all pass.
std::optional<WriteNote> check_gantt_round_trip(const diagram::gantt::GanttDiagramModel& reading,
                                                const std::string& text, diagram::text::Dialect dialect) {
    const GanttReading back = read_gantt_text(text, dialect);
    if (diagram::parser::has_error_diagnostic(back.diagnostics)) return not_reproducible_note(kDoesNotReadBackMessage);
    const diagram::text::Dialect own =
        reading.is_plantuml() ? diagram::text::Dialect::plantuml : diagram::text::Dialect::mermaid;
    // Content is compared only when the text is in the reading's own dialect. For the other
    // dialect, only the clean read and the repeated writing are tested.
    if (dialect == own) {
        const diagram::text::SemanticLines expected = diagram::text::gantt_semantic_lines(reading);
        diagram::text::SemanticLines actual = diagram::text::gantt_semantic_lines(back.model);
        // Must run before the comparison, or blank lines added by the writer would be reported as
        // differences.
        drop_added_blank_lines(expected, actual);
        const std::string difference = diagram::text::diff_semantic_lines(expected, actual);
        if (!difference.empty()) return not_reproducible_note(first_line(difference));
    }
    // Catches text that reads without errors but would change when written once more.
    if (rewrite_reading(back.model, dialect).text != text) return not_reproducible_note(kWritesItselfDifferentlyMessage);
    return std::nullopt;
}

// Adds at most one note, after those the writing itself left.
TextWriteResult rewrite_reading_checked(const diagram::gantt::GanttDiagramModel& reading,
                                        diagram::text::Dialect dialect) {
    TextWriteResult written = rewrite_reading(reading, dialect);
    if (std::optional<WriteNote> note = check_gantt_round_trip(reading, written.text, dialect)) {
        written.notes.push_back(std::move(*note));
    }
    return written;
}

// Goes by the note codes alone; the text may be present even when this returns true.
bool gantt_write_refused(const TextWriteResult& written) noexcept {
    return std::any_of(written.notes.begin(), written.notes.end(),
                       [](const WriteNote& note) { return note.code == WriteNoteCode::WriteRefused; });
}

}  // namespace app
