#include "model/structure/stored_collection.hpp"

#include <exception>
#include <optional>
#include <unordered_map>

#include "model/bridge/er_bridge.hpp"
#include "model/structure/stored_members.hpp"
#include "util/json.hpp"
#include "util/json_text.hpp"

namespace model {
namespace {

using nlohmann::json;

StoredCollection failed(std::string message) {
    StoredCollection result;
    result.error = std::move(message);
    return result;
}

json write_entries(const StoredCollection& collection) {
    if (const auto* members = std::get_if<0>(&collection.entries)) return stored_members_json(*members);
    return stored_attributes_json(std::get<1>(collection.entries));
}

json entry_json(const StoredCollection& collection, std::size_t index, const std::string& id) {
    if (const auto* members = std::get_if<0>(&collection.entries)) return stored_member_json((*members)[index], id);
    return stored_attribute_json(std::get<1>(collection.entries)[index], id);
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

// Each entry under its "id"; the first of a repeated id wins. The keys point
// into the list, which outlives the index.
using IdIndex = std::unordered_map<std::string_view, const json*>;
IdIndex index_by_id(const json& list) {
    IdIndex index;
    if (!list.is_array()) return index;
    index.reserve(list.size());
    for (const json& entry : list) {
        if (!entry.is_object()) continue;
        const auto id = entry.find("id");
        if (id == entry.end() || !id->is_string()) continue;
        index.emplace(id->get_ref<const std::string&>(), &entry);
    }
    return index;
}

// Looks entries up by id, trying the entry at the same position first: the
// ids of a read list are unique, so an untouched or edited entry is found
// there. The full index is built on the first miss.
class IdLookup {
public:
    explicit IdLookup(const json& list) : list_(list) {}

    const json* find(std::size_t at, std::string_view id) {
        if (list_.is_array() && at < list_.size()) {
            const json& entry = list_[at];
            if (entry.is_object()) {
                const auto own = entry.find("id");
                if (own != entry.end() && own->is_string() && own->get_ref<const std::string&>() == id) return &entry;
            }
        }
        if (!index_) index_ = index_by_id(list_);
        const auto found = index_->find(id);
        return found == index_->end() ? nullptr : found->second;
    }

private:
    const json& list_;
    std::optional<IdIndex> index_;
};

// The stored entry with what the edit changed: keys the edited entry dropped
// go, keys it added or changed take its value, forced keys follow it.
json merged_entry(const json& stored, const json* before, const json& edited,
                  const std::vector<std::string_view>* forced_keys) {
    json merged = stored;
    if (before != nullptr) {
        for (const auto& [key, value] : before->items()) {
            if (!edited.contains(key)) merged.erase(key);
        }
        for (const auto& [key, value] : edited.items()) {
            const auto old_value = before->find(key);
            if (old_value == before->end() || *old_value != value) merged[key] = value;
        }
    }
    if (forced_keys != nullptr) {
        for (const std::string_view key : *forced_keys) {
            const auto value = edited.find(key);
            if (value != edited.end()) merged[std::string(key)] = *value;
            else merged.erase(std::string(key));
        }
    }
    return merged;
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
                const auto kind_member = entry.find("kind");
                const std::string_view member_kind =
                    kind_member == entry.end() ? std::string_view() : kind_member->get_ref<const std::string&>();
                if (member_kind != "structured" && member_kind != "raw" && member_kind != "divider") {
                    return failed("The collection contains an unsupported member");
                }
            }
            ids.push_back(entry.value("id", std::string()));
        }
        std::vector<std::string> repaired = ids;
        uniquify_member_ids(repaired, members ? "m" : "a");
        result.ids_changed = repaired != ids;
        for (std::size_t i = 0; i < repaired.size(); ++i) {
            if (repaired[i] != ids[i] || !result.stored[i].contains("id")) result.stored[i]["id"] = repaired[i];
        }

        // The entry readers stop at what they cannot read and say so in notes.
        std::vector<std::string> notes;
        std::size_t read = 0;
        if (members) {
            auto entries = stored_members_from_json(result.stored, &notes);
            read = entries.size();
            result.entries = std::move(entries);
        } else {
            auto entries = stored_attributes_from_json(result.stored, &notes);
            read = entries.size();
            result.entries = std::move(entries);
        }
        if (!notes.empty()) return failed("The collection contains invalid field values");
        if (read != result.stored.size()) return failed("The collection contains unreadable records");
        result.canonical = write_entries(result);
    } catch (const std::exception&) {
        return failed("The collection contains invalid field values");
    }
    return result;
}

std::string write_stored_collection(const StoredCollection& collection, std::string_view edited_id,
                                    const std::vector<std::string_view>& forced_keys) {
    const std::vector<std::string> given_ids = entry_ids(collection);
    if (given_ids.empty()) return {};
    std::vector<std::string> ids = given_ids;
    uniquify_member_ids(ids, collection.entries.index() == 0 ? "m" : "a");
    IdLookup stored(collection.stored);
    IdLookup canonical(collection.canonical);
    std::string text = "[";
    for (std::size_t i = 0; i < ids.size(); ++i) {
        // Entries are written one at a time, as the entry writer writes the list.
        const json entry = entry_json(collection, i, ids[i]);
        const std::string& id = ids[i];
        const json* written = &entry;
        json merged;
        // An entry the writer gave a fresh id is new, even when a removed
        // entry had that id: it takes nothing of the removed one.
        const bool fresh = given_ids[i] != id;
        if (const json* kept = fresh ? nullptr : stored.find(i, id); kept != nullptr) {
            const json* old_entry = canonical.find(i, id);
            const bool edited = id == edited_id && !forced_keys.empty();
            if (!edited && old_entry != nullptr && *old_entry == entry) {
                written = kept;  // untouched: the stored entry as it is
            } else {
                merged = merged_entry(*kept, old_entry, entry, edited ? &forced_keys : nullptr);
                written = &merged;
            }
        }
        if (i != 0) text += ',';
        text += util::dump_json_replacing(*written);
    }
    text += ']';
    return text;
}

}  // namespace model
