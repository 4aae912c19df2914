/*
 * Works out how the interactions of a view are numbered and which counter steps go with them.
 * Values imported into relationship properties are read first; JSON overrides from the view's
 * c4_dynamic_sequence property, matched by relationship id, then replace them. The overrides are
 * validated before the first relationship is looked at, by the same two parsers that later build
 * the values. Bad input throws instead of being skipped, so a caller gets either the whole list or
 * an exception.
 */
#include "model/bridge/c4_sequence_numbering.hpp"

#include <array>
#include <stdexcept>
#include <string_view>

#include "util/json.hpp"

#include "diagram/c4/c4_index_counter.hpp"
#include "model/bridge/c4_vocabulary.hpp"
#include "util/text.hpp"

namespace model {

namespace {

using nlohmann::json;

constexpr std::size_t kMaxMetadataBytes = 524288;
constexpr std::size_t kMaxOverrides = 2000;
constexpr std::size_t kMaxOverrideName = 4096;
constexpr std::size_t kMaxCounterSteps = 64;
constexpr std::int64_t kSequenceIntLimit = 1000000;

[[noreturn]] void fail(const char* message) { throw std::runtime_error(message); }

// Rejects members outside names, so a misspelt field throws instead of silently falling back to a
// default. Whether a listed field is present is left to the callers.
template <std::size_t N>
void check_fields(const json& value, const std::array<std::string_view, N>& names) {
    if (!value.is_object()) fail("Use a typed C4 sequence object");
    for (const auto& item : value.items()) {
        bool known = false;
        for (std::string_view name : names) known = known || item.key() == name;
        if (!known) throw std::runtime_error("Unknown C4 sequence field: " + item.key());
    }
}

// A missing member counts as 1. A member that is present must be an integer from -1000000 to
// 1000000; a float such as 2.0, a string or null throws.
std::int32_t read_sequence_int(const json& value, const char* name) {
    if (!value.is_object()) return 1;
    const auto found = value.find(name);
    if (found == value.end()) return 1;
    // The JSON library answers true to is_number_integer for unsigned values too, so this test has
    // to come first. Comparing as uint64 keeps a huge value from turning negative before the bound
    // is checked.
    if (found->is_number_unsigned()) {
        const auto n = found->get<std::uint64_t>();
        if (n <= static_cast<std::uint64_t>(kSequenceIntLimit)) return static_cast<std::int32_t>(n);
    } else if (found->is_number_integer()) {
        const auto n = found->get<std::int64_t>();
        if (n >= -kSequenceIntLimit && n <= kSequenceIntLimit) return static_cast<std::int32_t>(n);
    }
    fail("Use bounded integer C4 sequence values");
}

}  // namespace

// Fills in a fixed number or an index call depending on the mode; "auto" leaves both at their
// defaults. A missing mode throws from at(), and a member that the mode has no use for is an
// error.
C4Numbering parse_c4_numbering(const json& value) {
    check_fields(value, std::array<std::string_view, 3>{"mode", "value", "offset"});
    const std::string mode = value.at("mode").get<std::string>();
    const bool has_value = value.contains("value");
    const bool has_offset = value.contains("offset");
    C4Numbering out;
    if (mode == "auto") {
        if (has_value || has_offset) fail("This C4 numbering mode accepts no value or offset");
    } else if (mode == "index") {
        if (has_offset) fail("Index uses value as its increment");
        // Without a value the increment is 1.
        out.index_call = diagram::c4::C4IndexMacro{diagram::c4::C4IndexMacroKind::Index, read_sequence_int(value, "value"), 1};
    } else if (mode == "number") {
        const char* message = "An explicit C4 number requires a positive value and no offset";
        // Presence is tested explicitly because read_sequence_int would report a missing value as
        // 1, which would pass the check for a positive number.
        if (!has_value || has_offset) fail(message);
        out.number = read_sequence_int(value, "value");
        if (out.number < 1) fail(message);
    } else if (mode == "set_index") {
        if (!has_value) fail("Set index requires a value");
        // The offset is optional here: a value of 5 alone gives value 5 and offset 1.
        out.index_call = diagram::c4::C4IndexMacro{diagram::c4::C4IndexMacroKind::SetIndex, read_sequence_int(value, "value"),
                                     read_sequence_int(value, "offset")};
    } else if (mode == "last_index") {
        if (has_value || has_offset) fail("This C4 numbering mode accepts no value or offset");
        out.index_call = diagram::c4::C4IndexMacro{diagram::c4::C4IndexMacroKind::LastIndex, 1, 1};
    } else {
        fail("Unknown C4 numbering mode");
    }
    return out;
}

std::vector<diagram::c4::C4IndexStep> parse_c4_counter_steps(const json& value) {
    if (!value.is_array() || value.size() > kMaxCounterSteps) fail("Use at most 64 C4 counter steps per interaction");
    std::vector<diagram::c4::C4IndexStep> steps;
    steps.reserve(value.size());
    for (const json& item : value) {
        check_fields(item, std::array<std::string_view, 2>{"op", "value"});
        const std::string op = item.at("op").get<std::string>();
        // The value must be written out, although read_sequence_int would supply 1 for a missing
        // one.
        if (!item.contains("value") || (op != "set" && op != "increment")) fail("Use typed set/increment counter steps");
        steps.push_back({op == "set" ? diagram::c4::C4IndexStepKind::SetIndex : diagram::c4::C4IndexStepKind::Increment, read_sequence_int(item, "value")});
    }
    return steps;
}

// The result follows the order of view.relationships, without its null entries, so an index into
// one need not fit the other.
std::vector<C4Interaction> resolve_c4_sequence_numbering(const ResolvedView& view) {
    const std::string_view text = view.property("c4_dynamic_sequence");
    if (text.size() > kMaxMetadataBytes) fail("The C4 interaction metadata exceeds its limit");
    // Empty text means no overrides; it is caught here because json::parse throws on it, as it
    // does on malformed text.
    const json overrides = text.empty() ? json::object() : json::parse(text.begin(), text.end());
    if (!overrides.is_object() || overrides.size() > kMaxOverrides) fail("Use bounded C4 sequence metadata");
    for (const auto& member : overrides.items()) {
        if (member.key().empty() || member.key().size() > kMaxOverrideName || !member.value().is_object()) {
            fail("Invalid C4 interaction override");
        }
        // The parsed result is dropped: this pass only validates, so an override whose id matches
        // no relationship must be well formed too.
        if (const auto numbering = member.value().find("numbering"); numbering != member.value().end()) {
            parse_c4_numbering(*numbering);
        }
        if (const auto steps = member.value().find("steps"); steps != member.value().end()) {
            parse_c4_counter_steps(*steps);
        }
    }

    std::vector<C4Interaction> out;
    out.reserve(view.relationships.size());
    for (const Relationship* relationship : view.relationships) {
        if (relationship == nullptr) continue;
        const PropertyMap& p = relationship->properties;
        C4Interaction interaction;
        interaction.relationship_id = relationship->id;
        // An imported number and an imported index call are read independently, so both can be set
        // on one interaction.
        if (const std::string_view number = find_property(p, "c4_rel_sequence_num"); !number.empty()) {
            const auto parsed = util::parse_int(number);
            if (!parsed) fail("Invalid imported C4 sequence number");
            interaction.numbering.number = *parsed;
        }
        if (const std::string_view call = find_property(p, "c4_rel_index_call"); !call.empty()) {
            const auto parsed = command::parse_index_expression(call);
            if (!parsed) fail("Invalid imported C4 index call");
            interaction.numbering.index_call = *parsed;
        }
        if (const std::string_view steps = find_property(p, "c4_rel_index_steps"); !steps.empty()) {
            const json array = json::parse(steps.begin(), steps.end());
            if (!array.is_array() || array.size() > kMaxCounterSteps) fail("Invalid imported C4 counter steps");
            for (const json& item : array) {
                const auto step = parse_c4_index_step(item.get<std::string>());
                if (!step) fail("Invalid imported C4 counter step");
                interaction.counter_steps.push_back(*step);
            }
        }
        if (const auto found = overrides.find(relationship->id); found != overrides.end()) {
            if (const auto numbering = found->find("numbering"); numbering != found->end()) {
                // Replaces the imported numbering as a whole. An override with mode "auto"
                // therefore clears an imported number and index call alike.
                interaction.numbering = parse_c4_numbering(*numbering);
            }
            if (const auto steps = found->find("steps"); steps != found->end()) {
                // The steps are replaced, not appended to, so an empty array removes the imported
                // ones.
                interaction.counter_steps = parse_c4_counter_steps(*steps);
            }
        }
        interaction.raw_arrow = !find_property(p, "c4_rel_arrow").empty();
        out.push_back(std::move(interaction));
    }
    return out;
}

}  // namespace model
