#include "app/printing/gantt_print.hpp"

#include <algorithm>

#include "app/reading/gantt_reading.hpp"
#include "diagram/gantt/gantt_text_writer.hpp"

namespace app {

namespace {

using diagram::text::TextWriteResult;
using diagram::text::WriteNote;
using diagram::text::WriteNoteCode;

void add_note(TextWriteResult& written, std::string_view message, WriteNoteCode code) {
    written.notes.push_back(WriteNote{{}, std::string(message), code});
}

}  // namespace

GanttTextPrinter gantt_text_printer() {
    return [](const diagram::gantt::GanttDiagramModel& model, diagram::text::Dialect dialect) {
        return diagram::text::render_document_text(diagram::gantt::write_gantt_text(model, dialect),
                                                   diagram::text::dialect_profile(dialect), model.trivia);
    };
}

TextWriteResult print_gantt_model(const diagram::gantt::GanttDiagramModel& model, diagram::text::Dialect dialect,
                                  const GanttTextPrinter& printer) {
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
    if (printer(back.model, dialect).text != written.text) {
        add_note(written, kGanttWritesDifferentlyMessage, WriteNoteCode::NotationLoss);
    }
    return written;
}

bool gantt_write_refused(const TextWriteResult& written) noexcept {
    return std::any_of(written.notes.begin(), written.notes.end(),
                       [](const WriteNote& note) { return note.code == WriteNoteCode::WriteRefused; });
}

}  // namespace app
