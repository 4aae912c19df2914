#pragma once

// Source evidence: the places in the workspace's files that implement an
// element, kept as compact JSON in its "source_evidence" property.

#include <cstdint>
#include <span>
#include <string>
#include <vector>

#include <nlohmann/json_fwd.hpp>

#include "model/canonical_document.hpp"

namespace model {

struct SourceEvidence {
    std::string path;    // workspace-relative, "/" separated
    std::string symbol;  // may be empty
    std::uint32_t startLine = 0;
    std::uint32_t endLine = 0;  // inclusive
    std::string revision;

    bool operator==(const SourceEvidence&) const = default;
};

// Throws std::runtime_error with a fixed message at the first broken rule:
// at most 32 entries, normalised relative paths, bounded texts, a one-based
// inclusive line range, no two entries with one (path, symbol, lines).
void validate_source_evidence(std::span<const SourceEvidence> entries);

// Reads and validates a JSON array; the JSON library's errors for a missing
// or mistyped member pass through.
std::vector<SourceEvidence> parse_source_evidence(const nlohmann::json& value);
// Validates, then builds the array (every member written).
nlohmann::json source_evidence_json(std::span<const SourceEvidence> entries);

// The element's entries; empty when the property is absent or empty.
std::vector<SourceEvidence> source_evidence_of(const Element& element);
// Writes the entries, or removes the property for none; on failure the
// element is left as it was.
void store_source_evidence(Element& element, std::span<const SourceEvidence> entries);

}  // namespace model
