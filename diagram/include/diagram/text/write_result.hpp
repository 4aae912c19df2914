#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <utility>

namespace diagram::text {

// One note about written text that could not be kept exactly as the model
// holds it (a fallback form was written instead).
struct WriteNote {
    std::string subject;  // statement key the note is about; empty for the whole diagram
    std::string message;
    std::uint8_t code = 0;
};

// A note with code 1; the subject is moved in (the source is left empty).
inline WriteNote make_write_loss(std::string&& subject, const char* message, std::size_t length) {
    WriteNote note;
    note.subject = std::move(subject);
    subject.clear();
    note.message.assign(message, length);
    note.code = 1;
    return note;
}

inline WriteNote make_write_note(std::string&& subject, const char* message, std::size_t length) {
    return make_write_loss(std::move(subject), message, length);
}

}  // namespace diagram::text
