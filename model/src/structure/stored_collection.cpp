#include "model/structure/stored_collection.hpp"

#include <exception>
#include <map>

#include "model/bridge/er_bridge.hpp"
#include "model/structure/stored_members.hpp"
#include "util/json.hpp"

namespace model {
namespace {

using nlohmann::json;

std::string dump_strict(const json& value) { return value.dump(-1, ' ', false, json::error_handler_t::strict); }

StoredCollection failed(std::string message) {
    StoredCollection result;
    result.error = std::move(message);
    return result;
}

std::string write_entries(const StoredCollection& collection) {
    if (const auto* members = std::get_if<0>(&collection.entries)) return write_stored_members(*members);
    return write_stored_attributes(std::get<1>(collection.entries));
}

// The ids the entries carry before the writer repairs them.
std::vector<std::string> entry_ids(const StoredCollection& collection) {
    std::vector<std::string> ids;
    if (const auto* members = std::get_if<0>(&collection.entries)) {
        for (const auto& member : *members) ids.push_back(std::visit([](const auto& m) { return m.id; }, member));
    } else {
        for (const auto& attribute : std::get<1>(collection.entries)) ids.push_back(attribute.id);
    }
    return ids;
}

// Each entry under its "id"; the first of a repeated id wins.
std::map<std::string, const json*, std::less<>> index_by_id(const json& list) {
    std::map<std::string, const json*, std::less<>> index;
    if (!list.is_array()) return index;
    for (const json& entry : list) {
        if (!entry.is_object()) continue;
        const auto id = entry.find("id");
        if (id == entry.end() || !id->is_string()) continue;
        index.emplace(id->get<std::string>(), &entry);
    }
    return index;
}

}  // namespace

StoredCollection read_stored_collection(StoredCollectionKind kind, std::string_view text) {
    if (kind > kStoredAttributes) return failed("Unsupported collection");
    const bool members = kind == kStoredMembers;
    StoredCollection result;
    result.stored = text.empty() ? json::array() : json::parse(text.begin(), text.end(), nullptr, false, false);
    if (!result.stored.is_array()) return failed("The stored list is invalid");
    try {
        std::vector<std::string> ids;
        ids.reserve(result.stored.size());
        for (const json& entry : result.stored) {
            if (!entry.is_object()) return failed("The collection contains an invalid record");
            if (members) {
                const std::string member_kind = entry.value("kind", std::string());
                if (member_kind != "structured" && member_kind != "raw" && member_kind != "divider") {
                    return failed("The collection contains an unsupported member");
                }
            }
            ids.push_back(entry.value("id", std::string()));
        }
        std::vector<std::string> repaired = ids;
        uniquify_member_ids(repaired, members ? "m" : "a");
        result.ids_changed = repaired != ids;
        for (std::size_t i = 0; i < repaired.size(); ++i) result.stored[i]["id"] = repaired[i];

        // The entry readers stop at what they cannot read and say so in notes.
        const std::string stored_text = dump_strict(result.stored);
        std::vector<std::string> notes;
        std::size_t read = 0;
        if (members) {
            auto entries = parse_stored_members(stored_text, &notes);
            read = entries.size();
            result.entries = std::move(entries);
        } else {
            auto entries = parse_stored_attributes(stored_text, &notes);
            read = entries.size();
            result.entries = std::move(entries);
        }
        if (!notes.empty()) return failed("The collection contains invalid field values");
        if (read != result.stored.size()) return failed("The collection contains unreadable records");
        result.canonical = json::parse(write_entries(result));
    } catch (const std::exception&) {
        return failed("The collection contains invalid field values");
    }
    return result;
}

std::string write_stored_collection(const StoredCollection& collection, std::string_view edited_id,
                                    const std::vector<std::string_view>& forced_keys) {
    json list = json::parse(write_entries(collection));
    const auto stored = index_by_id(collection.stored);
    const auto canonical = index_by_id(collection.canonical);
    const std::vector<std::string> given_ids = entry_ids(collection);
    for (std::size_t i = 0; i < list.size(); ++i) {
        json& entry = list[i];
        const std::string& id = entry.at("id").get_ref<const std::string&>();
        // An entry the writer gave a fresh id is new, even when a removed
        // entry had that id: it takes nothing of the removed one.
        if (i < given_ids.size() && given_ids[i] != id) continue;
        const auto kept = stored.find(id);
        if (kept == stored.end()) continue;
        json merged = *kept->second;
        if (const auto before = canonical.find(id); before != canonical.end()) {
            const json& old_entry = *before->second;
            for (const auto& [key, value] : old_entry.items()) {
                if (!entry.contains(key)) merged.erase(key);
            }
            for (const auto& [key, value] : entry.items()) {
                const auto old_value = old_entry.find(key);
                if (old_value == old_entry.end() || *old_value != value) merged[key] = value;
            }
        }
        if (id == edited_id) {
            for (const std::string_view key : forced_keys) {
                const auto value = entry.find(key);
                if (value != entry.end()) merged[std::string(key)] = *value;
                else merged.erase(std::string(key));
            }
        }
        entry = std::move(merged);
    }
    if (list.empty()) return {};
    return dump_strict(list);
}

}  // namespace model
