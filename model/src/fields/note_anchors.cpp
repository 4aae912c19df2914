/*
 * Plans how surviving notes change their anchors when notes they are anchored to are deleted. Each
 * deleted note is mapped to its first anchor, chains of deleted notes are followed to their end,
 * and the surviving notes' lists are then rewritten with the results. The document itself is not
 * changed: the plan carries each affected note's id, its old property text and its new text.
 */
#include "model/fields/note_anchors.hpp"

#include "util/json.hpp"

#include "util/json_text.hpp"

namespace model {
namespace {

using Successors = std::unordered_map<std::string, std::string, diagram::StringHash, std::equal_to<>>;

bool is_note(const Element& element) { return element.kind == ElementKind::Note; }

// Import name of each deleted note to its first anchor. Walking the document
// keeps the choice among notes sharing an import name independent of the
// set's order.
Successors deleted_note_successors(const CanonicalDocument& document,
                                   const std::unordered_set<std::string>& deleted_ids) {
    Successors successors;
    for (const Element& element : document.elements()) {
        if (!is_note(element) || deleted_ids.count(element.id) == 0) continue;
        const std::string_view key = find_property(element.properties, "import_name");
        if (key.empty() || successors.find(key) != successors.end()) continue;
        std::vector<std::string> anchors = note_anchors(element);
        // A deleted note without anchors maps to empty text, which later removes the anchor
        // instead of replacing it.
        successors.emplace(std::string(key), anchors.empty() ? std::string() : std::move(anchors.front()));
    }
    return successors;
}

// Follows each chain of deleted notes to the first key that is not one. A
// chain that runs into a cycle of deleted notes has no surviving anchor.
Successors resolve_chains(const Successors& successors) {
    Successors resolved;
    resolved.reserve(successors.size());
    for (const auto& [key, first] : successors) {
        std::string current = first;
        std::size_t steps = 0;
        for (;;) {
            const auto next = successors.find(current);
            if (next == successors.end()) break;
            // A chain without a cycle meets each key at most once, so more steps than keys proves
            // a cycle. With a to b and b to a there are two keys, and the third step clears the
            // result. Empty text ends a chain normally, because no key is empty.
            if (++steps > successors.size()) {
                current.clear();
                break;
            }
            current = next->second;
        }
        resolved.emplace(key, std::move(current));
    }
    return resolved;
}

}  // namespace

std::vector<std::string> note_anchors(const Element& element) {
    std::vector<std::string> anchors;
    const std::string* text = find_property_value(element.properties, "note_anchors");
    if (text == nullptr) return anchors;
    // Exceptions are turned off, so malformed text gives a discarded value, which is not an array
    // and yields no anchors.
    const nlohmann::json list = nlohmann::json::parse(*text, nullptr, false, false);
    if (!list.is_array()) return anchors;
    for (const nlohmann::json& item : list) {
        if (item.is_string()) anchors.push_back(item.get<std::string>());
    }
    return anchors;
}

std::vector<NoteReanchor> plan_note_reanchoring(const CanonicalDocument& document,
                                                const std::unordered_set<std::string>& deleted_ids) {
    std::vector<NoteReanchor> plan;
    const Successors successors = deleted_note_successors(document, deleted_ids);
    if (successors.empty()) return plan;
    const Successors resolved = resolve_chains(successors);
    for (const Element& element : document.elements()) {
        // Only notes that stay are rewritten; the deleted ones served just to build the map.
        if (!is_note(element) || deleted_ids.count(element.id) != 0) continue;
        const std::vector<std::string> anchors = note_anchors(element);
        if (anchors.empty()) continue;
        nlohmann::json updated = nlohmann::json::array();
        bool changed = false;
        for (const std::string& anchor : anchors) {
            const auto it = resolved.find(anchor);
            if (it == resolved.end()) {
                updated.push_back(anchor);
                continue;
            }
            changed = true;
            // If deleted note n1 was anchored to A, the list n1, B becomes A, B. If n1 had no
            // anchor left, it becomes just B.
            if (!it->second.empty()) updated.push_back(it->second);
        }
        if (!changed) continue;
        // Empty new text means that no anchor remains. Notes with no deleted anchor get no entry.
        plan.push_back({element.id, std::string(find_property(element.properties, "note_anchors")),
                        updated.empty() ? std::string() : util::dump_json_replacing(updated)});
    }
    return plan;
}

}  // namespace model
