/*
 * Computes the keys and node names of a diagram's notes. note_keys handles all notes in one pass
 * with running counts, where note_key scans the earlier notes for a single one, so the two have to
 * stay in step. The node name functions prefer a note's own id over its key.
 */
#include "diagram/classdiag/class_graph.hpp"

#include <charconv>

namespace diagram::classdiag {
namespace {

void append_decimal(std::string& out, std::size_t value) {
    // Room enough for the 20 digits of the largest 64-bit value, so the conversion cannot fail and
    // its error code is ignored.
    char buffer[24];
    const auto [end, ec] = std::to_chars(buffer, buffer + sizeof buffer, value);
    (void)ec;
    out.append(buffer, end);
}

// Target, side and member joined so that no two triples meet.
std::string duplicate_key(const ClassNote& note) {
    std::string key;
    // The length in front fixes where the target ends, whatever characters it holds: target "ab"
    // starts the key with "2:ab".
    append_decimal(key, note.target.size());
    key += ':';
    key += note.target;
    key += static_cast<char>(note.position);
    key += note.member;
    return key;
}

}  // namespace

std::string note_node_name(const ClassNote& note, std::size_t index, std::span<const ClassNote> notes) {
    if (!note.id.empty()) return note_node_id(note.id);
    return note_key(note, index, notes);
}

std::vector<std::string> note_keys(std::span<const ClassNote> notes) {
    std::vector<std::string> keys;
    keys.reserve(notes.size());
    std::unordered_map<std::string, std::size_t> earlier_on_target;
    std::size_t earlier_links = 0;
    for (std::size_t i = 0; i < notes.size(); ++i) {
        const ClassNote& note = notes[i];
        std::size_t duplicates = 0;
        // Counted before the alias is looked at, so a note with an alias still raises the number
        // of later notes on the same target.
        if (!note.target.empty()) duplicates = earlier_on_target[duplicate_key(note)]++;
        if (!note.alias.empty()) {
            keys.push_back("__note_alias_" + note.alias);
        } else if (!note.target.empty()) {
            // The count of earlier notes is what note_key finds by scanning.
            std::string key = note_key(note, 0, {});
            // The first note on a target keeps the bare key, the second gets "#1" and the third
            // "#2".
            if (duplicates > 0) {
                key += '#';
                append_decimal(key, duplicates);
            }
            keys.push_back(std::move(key));
        } else if (!note.link.empty()) {
            std::string key = "__note_link_";
            append_decimal(key, earlier_links);
            keys.push_back(std::move(key));
        } else {
            keys.push_back(note_key(note, i, {}));
        }
        // Raised for every note with a link, even one keyed by alias or target, and only after
        // use, so numbering starts at 0.
        if (!note.link.empty()) ++earlier_links;
    }
    return keys;
}

std::vector<std::string> note_node_names(std::span<const ClassNote> notes) {
    std::vector<std::string> names = note_keys(notes);
    for (std::size_t i = 0; i < notes.size(); ++i)
        if (!notes[i].id.empty()) names[i] = note_node_id(notes[i].id);
    return names;
}

}  // namespace diagram::classdiag
