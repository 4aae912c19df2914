#pragma once

// Readable, unique identifiers for imported draw.io cells.

#include <cstdint>
#include <string>
#include <unordered_map>

namespace diagram::drawio {

struct NodeIdGenerator {
    // Every id handed out, with the count of later requests for it as a base.
    std::unordered_map<std::string, std::int32_t> used_ids;
    // Fallback ids made so far ("node_1", "node_2", ...).
    std::int32_t anonymous_count = 0;
};

// Lower-case ASCII slug of the name, blanks as one "_"; "node_N" for a name
// that gives none or holds non-ASCII bytes; "_" before a leading digit.
std::string make_node_id(NodeIdGenerator& ids, const std::string& name);

// The base when free, else base + "_2", "_3", ... continuing from the base's
// last suffix.
std::string make_unique_id(NodeIdGenerator& ids, const std::string& base);

}  // namespace diagram::drawio
