#pragma once

#include "diagram/text/body_plan_tables.hpp"
#include "diagram/text/trivia.hpp"

#include <cstddef>
#include <cstdint>
#include <string>
#include <utility>
#include <vector>

namespace diagram::text {

// Who made a write note: a notation writer, the planner (with the outline
// contract and statement placement), or a refusal of the write: text written
// from a body that could not be planned must not replace the text it was read
// from.
enum class WriteNoteCode : std::uint8_t { NotationLoss = 0, PlannerLoss = 1, WriteRefused = 2 };

// One note about written text that could not be kept exactly as the model
// holds it (a fallback form was written instead).
struct WriteNote {
    std::string subject;  // statement key the note is about; empty for the whole diagram
    std::string message;
    WriteNoteCode code = WriteNoteCode::NotationLoss;
};

// A planner note; the subject is moved in (the source is left empty).
inline WriteNote make_write_note(std::string&& subject, const char* message, std::size_t length) {
    WriteNote note;
    note.subject = std::move(subject);
    subject.clear();
    note.message.assign(message, length);
    note.code = WriteNoteCode::PlannerLoss;
    return note;
}

// The outcome of writing a document as text.
struct TextWriteResult {
    std::string text;
    std::vector<WriteNote> notes;     // the document's notes, then the renderer's
    std::vector<StatementSpan> spans;  // one per keyed statement and per closing line written
    std::vector<std::int32_t> key_lines;  // not filled by the renderer
    std::vector<std::string> name_list;
    std::vector<std::string> second_name_list;
    std::vector<BlockMembers> grouped_names;
    std::vector<StatementPlace> string_triples;
};

}  // namespace diagram::text
