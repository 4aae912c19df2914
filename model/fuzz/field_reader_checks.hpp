/*
 * Runs readers on arbitrary input and collects broken promises as findings instead of stopping at
 * the first. A check lets the reader refuse its input, which ends that check without a finding;
 * once input is accepted, the result must meet its bounds, and writing it and reading it back must
 * give the same thing. refuses_cleanly separates the two cases for most calls, and check_settled
 * serves both single values and the changes inside an edit. An empty Findings means that nothing
 * was broken.
 */
#pragma once

// The promises of the object field readers (field edit operations, field
// values, stored member lists, source evidence), checked on any input.

#include <charconv>
#include <exception>
#include <set>
#include <stdexcept>
#include <string>
#include <string_view>

#include <nlohmann/json.hpp>

#include "fuzz/fuzz_support.hpp"
#include "model/command/object_field_edits.hpp"
#include "model/fields/object_fields.hpp"
#include "model/fields/source_evidence.hpp"
#include "model/structure/stored_collection.hpp"

namespace model::fuzz {

using fuzz_support::Findings;

// A refusal is a runtime error or an error of the JSON library; nothing else
// may leave a reader.
template <class Run>
bool refuses_cleanly(Findings& f, Run&& run) {
    // Returns false when run finished and true when it threw, so callers must not use the result
    // after true. The JSON library's exceptions need their own handler because they do not derive
    // from std::runtime_error.
    try {
        run();
        return false;
    } catch (const nlohmann::json::exception&) {
        return true;
    } catch (const std::runtime_error&) {
        return true;
    } catch (const std::exception& error) {
        f.add(std::string("unexpected exception: ") + error.what());
        // Also true, since run did not finish; the finding added above is what sets this case
        // apart from a permitted refusal.
        return true;
    }
}

// A stored value normalises to itself.
inline void check_settled(Findings& f, ObjectFieldKind kind, const std::string& value) {
    if (value.empty()) return;
    std::string again;
    // The value came out of the normaliser, so here even an orderly refusal is a finding.
    if (refuses_cleanly(f, [&] { again = normalize_object_field_value(kind, value); })) {
        f.add("a normalised value is refused: " + value.substr(0, 80));
    } else {
        f.expect(again == value, [&] { return "a normalised value changes again: " + value.substr(0, 80); });
    }
}

// The first byte picks the kind, the rest is the value.
inline Findings check_object_field_value(std::string_view input) {
    Findings f;
    if (input.empty()) return f;
    // Maps any byte to a kind from 0 to 21; byte 45, for example, gives 1. The cast to unsigned
    // char comes first because a byte above 127 could otherwise be negative and leave a negative
    // remainder. A kind numbered 22 or higher is not reached unless the divisor grows.
    const auto kind = static_cast<ObjectFieldKind>(static_cast<unsigned char>(input[0]) % 22);
    const std::string_view text = input.substr(1);
    std::string value;
    if (refuses_cleanly(f, [&] { value = normalize_object_field_value(kind, text); })) return f;
    check_settled(f, kind, value);
    // A flag has one stored spelling, "true"; the other permitted result is an empty value, so
    // "false" counts as a finding.
    if (kind == ObjectFieldKind::Flag) f.expect(value == "true" || value.empty(), "a flag stored as " + value);
    if (kind == ObjectFieldKind::Number) {
        // from_chars leaves the number untouched when it cannot parse, so the start value of -1
        // turns unreadable or empty text into a finding below.
        double number = -1;
        std::from_chars(value.data(), value.data() + value.size(), number);
        f.expect(number >= 0 && number <= 10000, "a number out of bounds: " + value);
    }
    f.expect(value.size() <= 2097152, "a value above 2 MiB");
    return f;
}

template <class Edit, class Parse, class Write>
void check_field_edit(Findings& f, const nlohmann::json& value, std::span<const CanonicalObjectField> rows,
                      Parse parse, Write write) {
    // Edit must be default constructible and comparable, and parse must throw to refuse. An
    // accepted edit has at least one change and at most one per catalogue row.
    Edit edit;
    if (refuses_cleanly(f, [&] { edit = parse(value); })) return;
    f.expect(!edit.changes.empty() && edit.changes.size() <= rows.size(), "a read edit with an unbounded change list");
    std::set<std::uint32_t> fields;
    for (const command::ObjectFieldChange& change : edit.changes) {
        f.expect(change.field < rows.size(), "a change outside the catalogue");
        // Leaves before rows is indexed with this field further down.
        if (change.field >= rows.size()) return;
        // insert reports false in second when the field is already in the set, which exposes a
        // repeated field.
        f.expect(fields.insert(change.field).second, "two changes of one field");
        // A change may carry no value at all, but a value that is present must not be empty.
        f.expect(!change.value || !change.value->empty(), "a change with an empty value");
        if (change.value) check_settled(f, rows[change.field].kind, *change.value);
    }
    Edit back;
    // The writer runs inside the guarded call too, so a throw from either direction is recorded.
    if (refuses_cleanly(f, [&] { back = parse(write(edit)); })) {
        f.add("a read edit does not write and read back");
        return;
    }
    f.expect(back == edit, "a written edit reads back as another edit");
}

inline Findings check_object_field_edit(std::string_view input) {
    Findings f;
    // The first false makes the parser return a discarded value instead of throwing, the second
    // keeps comments an error. Text that is not JSON is no input for the edit readers and ends the
    // check here.
    const nlohmann::json value = nlohmann::json::parse(input.begin(), input.end(), nullptr, false, false);
    if (value.is_discarded()) return f;
    check_field_edit<command::ElementFieldsEdit>(f, value, element_object_fields(), command::parse_element_fields_edit,
                                                 command::element_fields_edit_to_json);
    check_field_edit<command::RelationshipFieldsEdit>(f, value, relationship_object_fields(),
                                                      command::parse_relationship_fields_edit,
                                                      command::relationship_fields_edit_to_json);
    return f;
}

inline Findings check_stored_collection(std::string_view input) {
    Findings f;
    // The same text is tried as both kinds of list. This reader reports a refusal in its error
    // field, so it is called without refuses_cleanly.
    for (const StoredCollectionKind kind : {kStoredMembers, kStoredAttributes}) {
        const StoredCollection read = read_stored_collection(kind, input);
        if (!read.error.empty()) continue;
        std::string written;
        if (refuses_cleanly(f, [&] { written = write_stored_collection(read, "", {}); })) {
            f.add("a list that was read does not write");
            continue;
        }
        const StoredCollection back = read_stored_collection(kind, written);
        f.expect(back.error.empty(), "written text does not read back: " + back.error);
        if (!back.error.empty()) continue;
        // The first read may repair ids, but its written form must need no further repair.
        f.expect(!back.ids_changed, "written text has ids to repair");
        f.expect(back.canonical == read.canonical, "written text reads back as other entries");
        f.expect(write_stored_collection(back, "", {}) == written, "written text writes again differently");
    }
    return f;
}

inline Findings check_source_evidence(std::string_view input) {
    Findings f;
    Element element;
    // Set directly rather than through store_source_evidence, so the reader meets the raw input.
    element.properties["source_evidence"] = std::string(input);
    std::vector<SourceEvidence> entries;
    if (refuses_cleanly(f, [&] { entries = source_evidence_of(element); })) return f;
    for (const SourceEvidence& entry : entries) {
        for (const char c : entry.path) {
            // As unsigned, the bytes of UTF-8 text from 0x80 up pass the lower bound; as signed
            // char they would be negative and fail. A path such as C:\src breaks the rule twice,
            // by its colon and by its backslash.
            const auto byte = static_cast<unsigned char>(c);
            f.expect(byte >= 0x20 && byte != 0x7F && c != '\\' && c != ':', "a path with a refused byte");
        }
        f.expect(!entry.path.starts_with('/'), "an absolute path");
    }
    // Goes into the same element, so the read that follows sees the stored form and no longer the
    // raw input.
    if (refuses_cleanly(f, [&] { store_source_evidence(element, entries); })) {
        f.add("entries that were read do not store");
        return f;
    }
    std::vector<SourceEvidence> back;
    if (refuses_cleanly(f, [&] { back = source_evidence_of(element); })) {
        f.add("stored entries do not read back");
        return f;
    }
    f.expect(back == entries, "stored entries read back as others");
    return f;
}

}  // namespace model::fuzz
