/*
 * Removes the entries of given relationships from the JSON sequence stored on a dynamic C4 view,
 * keeping the order of the rest. Returns a message if the text is not a JSON object, otherwise
 * empty text.
 */
#include "model/c4/c4_sequence_entries.hpp"

#include <nlohmann/json.hpp>

#include "util/json_text.hpp"

namespace model {

std::string drop_c4_sequence_entries(View& view, const std::unordered_set<std::string>& relationship_ids) {
    if (view.type != ViewType::C4Dynamic || relationship_ids.empty()) return {};
    const std::string_view text = find_property(view.properties, "c4_dynamic_sequence");
    if (text.empty()) return {};
    nlohmann::ordered_json sequence = nlohmann::ordered_json::parse(text, nullptr, false);
    if (!sequence.is_object()) return "The sequence of view '" + view.id + "' is not a JSON object; it is kept as it is";
    bool erased = false;
    // The erase call stands first so that it runs for every id; with the operands swapped, the
    // first hit would skip all later ones.
    for (const std::string& id : relationship_ids) erased = sequence.erase(id) != 0 || erased;
    // Without a hit the stored text keeps its exact formatting, as it is not written again.
    if (!erased) return {};
    if (sequence.empty()) {
        erase_property(view.properties, "c4_dynamic_sequence");
    } else {
        view.properties.slot("c4_dynamic_sequence") = util::dump_json_replacing(sequence);
    }
    return {};
}

}  // namespace model
