/*
 * Converts class members between their typed form and the JSON list stored as property text.
 * Writing first makes the ids unique on a copy and then builds one object per member, leaving out
 * optional fields that hold their default. Reading fills those defaults in again, keeps what it
 * got before an unreadable entry, and reports problems through an optional list of notes. The word
 * tables link enum values to stored words by position, so both directions depend on their order.
 */
#include "model/structure/stored_members.hpp"

#include <array>
#include <charconv>
#include <cstdint>
#include <optional>
#include <unordered_set>

#include "util/json.hpp"

#include "util/json_text.hpp"

namespace model {
namespace {

using nlohmann::json;

// A word's position is its enum value, so reordering the list would change the meaning of stored
// data.
constexpr std::array<std::string_view, 5> kVisibilityWords = {"Public", "Private", "Protected", "Package", "None"};
// The empty word at position 0 stands for the default, which is not written out.
constexpr std::array<std::string_view, 4> kTypePositionWords = {"", "before", "after", "both"};
constexpr std::array<std::string_view, 3> kClassifierWords = {"", "Field", "Method"};

// N of prefix + digits (or prefix + "-" + digits).
std::optional<std::int64_t> numbered_id(std::string_view id, std::string_view prefix) {
    if (id.size() <= prefix.size() || id.substr(0, prefix.size()) != prefix) return std::nullopt;
    std::string_view rest = id.substr(prefix.size());
    const bool negative = rest.front() == '-';
    if (negative) rest.remove_prefix(1);
    if (rest.empty()) return std::nullopt;
    // Also rejects a second minus sign as in "m--5", which from_chars would accept.
    for (const char c : rest) {
        if (c < '0' || c > '9') return std::nullopt;
    }
    std::int64_t value = 0;
    const auto [end, error] = std::from_chars(rest.data(), rest.data() + rest.size(), value);
    // A number too large for 64 bits counts as no number at all.
    if (error != std::errc() || end != rest.data() + rest.size()) return std::nullopt;
    return negative ? -value : value;
}

// Empty words in the table are passed over, so empty text gives the fallback just as unknown text
// does.
template <std::size_t N>
std::uint8_t index_of_word(const std::array<std::string_view, N>& words, std::string_view text,
                           std::uint8_t fallback) {
    for (std::size_t i = 0; i < N; ++i) {
        if (!words[i].empty() && words[i] == text) return static_cast<std::uint8_t>(i);
    }
    return fallback;
}

// Only a missing key gives the fallback. A value of the wrong type throws, and
// stored_members_from_json relies on that to stop reading.
template <typename T>
T value_or(const json& object, const char* key, T fallback) {
    const auto it = object.find(key);
    if (it == object.end()) return fallback;
    return it->template get<T>();
}

const std::string& id_of(const structure::ClassMember& member) {
    return std::visit([](const auto& m) -> const std::string& { return m.id; }, member);
}

// The id is passed separately because the writer may have replaced it; the member keeps its own.
json member_object(const structure::ClassMember& member, const std::string& id) {
    json object = json::object();
    if (const auto* s = std::get_if<structure::ClassMemberStructured>(&member)) {
        object["kind"] = "structured";
        object["visibility"] = member_visibility_name(s->visibility);
        object["type"] = s->type;
        object["name"] = s->name;
        object["params"] = s->params;
        object["is_method"] = s->is_method;
        object["is_static"] = s->is_static;
        object["is_abstract"] = s->is_abstract;
        object["id"] = id;
        const auto classifier = static_cast<std::size_t>(s->classifier_kind);
        // A value outside the table is left out as well, and is then read back as the default.
        if (classifier != 0 && classifier < kClassifierWords.size()) {
            object["classifier_kind"] = kClassifierWords[classifier];
        }
        const auto position = static_cast<std::size_t>(s->type_position);
        if (position != 0 && position < kTypePositionWords.size()) {
            object["type_position"] = kTypePositionWords[position];
        }
        if (!s->leading_type.empty()) object["leading_type"] = s->leading_type;
        // Written only when false, because read_structured takes a missing key as true.
        if (!s->parameter_list) object["parameter_list"] = false;
        if (!s->trailing_text.empty()) object["trailing_text"] = s->trailing_text;
        write_ie_annotation(object, s->ie);
    } else if (const auto* r = std::get_if<structure::ClassMemberRaw>(&member)) {
        object["kind"] = "raw";
        object["text"] = r->text;
        object["id"] = id;
        if (r->is_method) object["is_method"] = true;
        write_ie_annotation(object, r->ie);
    } else {
        const auto& d = std::get<structure::ClassMemberDivider>(member);
        object["kind"] = "divider";
        object["text"] = d.text;
        object["id"] = id;
    }
    return object;
}

structure::ClassMemberStructured read_structured(const json& object) {
    structure::ClassMemberStructured s;
    s.visibility = parse_member_visibility(value_or<std::string>(object, "visibility", ""));
    s.type = value_or<std::string>(object, "type", "");
    s.name = value_or<std::string>(object, "name", "");
    s.params = value_or<std::string>(object, "params", "");
    s.is_method = value_or<bool>(object, "is_method", false);
    s.is_static = value_or<bool>(object, "is_static", false);
    s.is_abstract = value_or<bool>(object, "is_abstract", false);
    s.id = value_or<std::string>(object, "id", "");
    s.classifier_kind = static_cast<structure::ClassifierKind>(
        index_of_word(kClassifierWords, value_or<std::string>(object, "classifier_kind", ""), 0));
    s.type_position = static_cast<structure::TypePosition>(
        index_of_word(kTypePositionWords, value_or<std::string>(object, "type_position", ""), 0));
    s.leading_type = value_or<std::string>(object, "leading_type", "");
    s.parameter_list = value_or<bool>(object, "parameter_list", true);
    s.trailing_text = value_or<std::string>(object, "trailing_text", "");
    s.ie = read_ie_annotation(object);
    return s;
}

}  // namespace

// The first holder of an id keeps it; empty and repeated ids get new numbers above the largest one
// in use. With prefix "m", the ids "m1", "m1", "", "m4" become "m1", "m5", "m6", "m4". The whole
// list is scanned before anything is replaced, so a new id does not collide with one further down.
void uniquify_member_ids(std::vector<std::string>& ids, std::string_view prefix) {
    std::optional<std::int64_t> largest;
    for (const std::string& id : ids) {
        if (const auto n = numbered_id(id, prefix); n && (!largest || *n > *largest)) largest = n;
    }
    // With no numbered id the first new one gets number 1. Negative numbers count upwards too, so
    // "m-3" is followed by "m-2".
    std::int64_t next = largest.value_or(0);
    std::unordered_set<std::string> seen;
    for (std::string& id : ids) {
        if (id.empty() || seen.count(id) != 0) {
            ++next;
            id = std::string(prefix) + std::to_string(next);
        }
        seen.insert(id);
    }
}

json stored_members_json(const std::vector<structure::ClassMember>& members) {
    std::vector<std::string> ids;
    ids.reserve(members.size());
    for (const auto& member : members) ids.push_back(id_of(member));
    uniquify_member_ids(ids, "m");
    json array = json::array();
    for (std::size_t i = 0; i < members.size(); ++i) array.push_back(member_object(members[i], ids[i]));
    return array;
}

// A single entry cannot be checked against its neighbours, so the caller has to pass an id that is
// already unique.
json stored_member_json(const structure::ClassMember& member, const std::string& id) {
    return member_object(member, id);
}

std::string write_stored_members(const std::vector<structure::ClassMember>& members) {
    return util::dump_json_replacing(stored_members_json(members));
}

// Empty text is an empty list and leaves no note. Malformed text does not throw but becomes a
// discarded value, which is then noted as not being a list.
std::vector<structure::ClassMember> parse_stored_members(std::string_view text, std::vector<std::string>* notes) {
    if (text.empty()) return {};
    return stored_members_from_json(json::parse(text.begin(), text.end(), nullptr, false, false), notes);
}

std::vector<structure::ClassMember> stored_members_from_json(const json& value, std::vector<std::string>* notes) {
    std::vector<structure::ClassMember> members;
    if (!value.is_array()) {
        if (notes && !value.is_null()) notes->push_back(stored_list_unread_note("members"));
        return members;
    }
    // Declared outside the try block so that the handler can tell which entry failed.
    std::size_t index = 0;
    try {
        for (; index < value.size(); ++index) {
            const json& item = value[index];
            if (!item.is_object()) {
                if (notes) notes->push_back(stored_list_cut_note("members", index, value.size(), "not an object"));
                // An entry that is not an object ends the reading, while an object of unknown kind
                // is only skipped. The result can therefore be shorter than the stored list, with
                // positions shifted.
                break;
            }
            const std::string kind = value_or<std::string>(item, "kind", "");
            if (kind == "raw") {
                structure::ClassMemberRaw raw;
                raw.text = value_or<std::string>(item, "text", "");
                raw.is_method = value_or<bool>(item, "is_method", false);
                raw.ie = read_ie_annotation(item);
                raw.id = value_or<std::string>(item, "id", "");
                // Added only after all fields are read, so an exception leaves no half-filled
                // member behind.
                members.emplace_back(std::move(raw));
            } else if (kind == "divider") {
                structure::ClassMemberDivider divider;
                divider.text = value_or<std::string>(item, "text", "");
                divider.id = value_or<std::string>(item, "id", "");
                members.emplace_back(std::move(divider));
            } else if (kind == "structured") {
                members.emplace_back(read_structured(item));
            } else if (notes) {
                notes->push_back("members: entry " + std::to_string(index + 1) + " of " +
                                 std::to_string(value.size()) + " has no known kind and is skipped");
            }
        }
    } catch (const std::exception& error) {
        // Keep the members read so far.
        if (notes) notes->push_back(stored_list_cut_note("members", index, value.size(), json_error_reason(error)));
    }
    return members;
}

std::string stored_list_unread_note(std::string_view what) {
    std::string note(what);
    note += ": the stored text is not a JSON list; nothing is read";
    return note;
}

// The index counts from 0 and so equals the number of entries before the failing one. Index 2 of 5
// gives "reading stopped at entry 3 of 5" and "the 2 entries before it are kept".
std::string stored_list_cut_note(std::string_view what, std::size_t index, std::size_t total,
                                 std::string_view reason) {
    std::string note(what);
    note += ": reading stopped at entry " + std::to_string(index + 1) + " of " + std::to_string(total);
    if (!reason.empty()) {
        note += " (";
        note += reason;
        note += ')';
    }
    if (index == 0) note += "; nothing is kept";
    else if (index == 1) note += "; the entry before it is kept";
    else note += "; the " + std::to_string(index) + " entries before it are kept";
    return note;
}

void append_subject_notes(std::vector<std::string>& notes, std::string_view subject, std::vector<std::string>& found) {
    for (std::string& note : found) {
        std::string line(subject);
        line += ": ";
        line += note;
        notes.push_back(std::move(line));
    }
    // Emptied so that the caller can reuse the list for the next subject without repeating these
    // notes.
    found.clear();
}

// Drops the library's bracketed prefix, so "[json.exception.type_error.302] type must be string"
// becomes "type must be string". The result points into the exception's own text and must not be
// used after the exception is gone.
std::string_view json_error_reason(const std::exception& error) noexcept {
    std::string_view text = error.what();
    if (text.starts_with("[json.exception.")) {
        if (const std::size_t end = text.find("] "); end != std::string_view::npos) text.remove_prefix(end + 2);
    }
    return text;
}

void write_ie_annotation(json& object, const structure::IeAnnotation& annotation) {
    if (annotation.mandatory) object["ie_mandatory"] = true;
    if (!annotation.stereotype.empty()) object["ie_stereotype"] = annotation.stereotype;
}

// The value must be an object, since the lookup with a default throws on anything else. Missing
// keys give back the defaults that write_ie_annotation leaves out.
structure::IeAnnotation read_ie_annotation(const json& value) {
    structure::IeAnnotation annotation;
    annotation.mandatory = value.value("ie_mandatory", false);
    annotation.stereotype = value.value("ie_stereotype", std::string());
    return annotation;
}

std::string member_visibility_name(structure::MemberVisibility visibility) {
    const auto index = static_cast<std::size_t>(visibility);
    return index < kVisibilityWords.size() ? std::string(kVisibilityWords[index]) : std::string();
}

structure::MemberVisibility parse_member_visibility(std::string_view text) noexcept {
    // Position 4 is "None", the result for empty or unknown words.
    return static_cast<structure::MemberVisibility>(index_of_word(kVisibilityWords, text, 4));
}

}  // namespace model
