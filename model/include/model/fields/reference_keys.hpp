#pragma once

#include <cstddef>
#include <cstdint>
#include <span>
#include <string>
#include <string_view>
#include <unordered_map>
#include <unordered_set>
#include <utility>
#include <vector>

#include <nlohmann/json_fwd.hpp>

#include "diagram/string_hash.hpp"
#include "model/canonical_document.hpp"

namespace model {

// How a property stores reference keys.
enum class ReferenceForm : std::uint8_t {
    whole_value = 0,   // the value is one key
    key_array = 1,     // a JSON array of keys, nested arrays included
    object_array = 2,  // a JSON array of objects whose listed fields hold keys
};

struct ReferenceProperty {
    std::string_view key;
    ReferenceForm form = ReferenceForm::whole_value;
    std::span<const std::string_view> fields;
};

struct KeyRename {
    std::string element_id;
    std::string old_key;
    std::string new_key;
};

// The views refer to strings that outlive the plan.
struct KeyRenamePlan {
    std::unordered_map<std::string_view, std::string_view> key_renames;
    std::unordered_map<std::string, std::pair<std::string_view, std::string_view>, diagram::StringHash,
                       std::equal_to<>>
        element_renames;
};

struct PropertyRestore {
    std::string owner_id;
    std::string key;
    std::string value;

    bool operator==(const PropertyRestore&) const = default;
};

struct TriviaRestore {
    std::string view_id;
    std::vector<ViewTrivia> entries;

    bool operator==(const TriviaRestore&) const = default;
};

// Values replaced by a key rename, for undo.
struct ReferenceSnapshot {
    std::vector<PropertyRestore> element_properties;
    std::vector<PropertyRestore> relationship_properties;
    std::vector<PropertyRestore> view_properties;
    std::vector<TriviaRestore> view_trivia;

    // Folds a later snapshot in; for each property and trivia list the
    // earliest value is kept.
    void merge(ReferenceSnapshot&& later);

    bool empty() const {
        return element_properties.empty() && relationship_properties.empty() && view_properties.empty() &&
               view_trivia.empty();
    }
    bool operator==(const ReferenceSnapshot&) const = default;
};

// Renames the strings of a JSON string or array (nested arrays too).
bool rename_json_keys(nlohmann::json& value, const std::unordered_map<std::string_view, std::string_view>& renames);

// The rewritten value, or nothing when it does not change (or cannot be read
// or written back as JSON).
std::optional<std::string> rewrite_reference_value(const std::string& value, const ReferenceProperty& property,
                                                   const KeyRenamePlan& plan);

// Rewrites the view's reference properties and drill-down comments, then the
// reference properties of its elements not yet visited.
void rewrite_view_references(CanonicalDocument& document, View& view, const KeyRenamePlan& plan,
                             std::unordered_set<std::string>& visited_elements, ReferenceSnapshot& snapshot);

// Renames one element's key in every view that lists it.
ReferenceSnapshot propagate_key_rename(CanonicalDocument& document, const std::string& element_id,
                                       std::string_view old_key, std::string_view new_key);

// Applies a batch of renames to one view. Throws std::runtime_error "The
// original reference key is ambiguous" before changing anything when one old
// key would get two new keys.
ReferenceSnapshot capture_view_references(CanonicalDocument& document, const std::string& view_id,
                                          const KeyRename* renames, std::size_t count);

// Writes the captured values back; objects that no longer exist are skipped.
void restore_reference_snapshot(CanonicalDocument& document, const ReferenceSnapshot& snapshot);

// One of the ten property keys whose values name other objects.
bool is_reference_property_key(std::string_view key);

}  // namespace model
