#pragma once

#include <cstdint>
#include <deque>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include <yaml-cpp/yaml.h>

#include "model/canonical_yaml.hpp"

namespace model {

// A tree of the YAML subset the canonical writer emits. Scalars point into
// the source text, or into owned storage when escapes were decoded.
struct FastYamlNode {
    enum class Kind : std::uint8_t { Scalar, Map, Sequence };
    Kind kind = Kind::Scalar;
    std::string_view text;
    // Sequence: item indices. Map: key index, value index, ...
    std::vector<std::uint32_t> items;

    bool is_map() const { return kind == Kind::Map; }
    bool is_sequence() const { return kind == Kind::Sequence; }
    bool is_scalar() const { return kind == Kind::Scalar; }
};

struct FastYamlTree {
    std::vector<FastYamlNode> nodes;  // nodes[0] is the root
    std::deque<std::string> owned;

    const FastYamlNode& node(std::uint32_t index) const { return nodes[index]; }
    const FastYamlNode& root() const { return nodes.front(); }
    // The value of the first entry with this key, or nullptr.
    const FastYamlNode* find(const FastYamlNode& map, std::string_view key) const;
};

// Parses text made only of block maps and sequences by indentation, flow
// collections on one line, and plain, single- and double-quoted scalars on
// one line. Nullopt for anything else (anchors, tags, block scalars,
// several documents, null values, duplicate keys, tabs, odd indentation),
// so that a full YAML reader can take over.
std::optional<FastYamlTree> parse_fast_yaml(std::string_view text);

// The same result as read_canonical_yaml_reference, or nullopt when the
// text or its shape is outside what the fast reader handles.
std::optional<CanonicalReadResult> read_canonical_yaml_fast(const std::string& text);

// The full YAML reader behind read_canonical_yaml.
CanonicalReadResult read_canonical_yaml_reference(const std::string& text);

// Reads a view map as read_canonical_yaml_reference does; exceptions of the
// YAML library pass through.
View read_view_map(const YAML::Node& view_map, std::vector<std::string>& warnings);

// Warns about a relationship without a source or target and records the
// ends that name no element in element_ids.
template <class IdSet>
void note_relationship_ends(const Relationship& rel, const IdSet& element_ids, CanonicalReadResult& result) {
    const std::pair<const std::string*, bool> ends[] = {{&rel.source, true}, {&rel.target, false}};
    for (const auto& [end, is_source] : ends) {
        if (end->empty()) {
            result.warnings.push_back("Relationship '" + rel.id + "' has no " + (is_source ? "source" : "target"));
        } else if (element_ids.count(*end) == 0) {
            result.unresolved_endpoints.push_back({rel.id, *end, is_source});
        }
    }
}

// A node tree for the subtree at index, as YAML::Load would build it.
YAML::Node to_yaml_node(const FastYamlTree& tree, std::uint32_t index);

}  // namespace model
