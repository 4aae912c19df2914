#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "model/canonical_document.hpp"

namespace model {

// Stored as "architecture_link" on a relationship whose kind must match.
enum class ArchitectureLinkKind : std::int32_t {
    Uses = 0,
    Realizes = 1,
    Reads = 2,
    Writes = 3,
};

struct ArchitectureLink {
    std::string relationship_id;
    std::string source_id;
    std::string target_id;
    ArchitectureLinkKind kind = ArchitectureLinkKind::Uses;
    std::string label;

    bool operator==(const ArchitectureLink&) const = default;
};

// These throw std::runtime_error "Unknown architectural link kind" for a
// value or text outside the four kinds.
std::string_view architecture_link_kind_name(ArchitectureLinkKind kind);
ArchitectureLinkKind parse_architecture_link_kind(std::string_view text);
RelationshipKind architecture_link_relationship_kind(ArchitectureLinkKind kind);

// Nothing without a link; throws for an unknown kind or a relationship kind
// that disagrees with it.
std::optional<ArchitectureLinkKind> architecture_link_of(const Relationship& relationship);

// Not a boundary, note, group or activity node.
bool is_semantic_object(const Element& element);

// Links leaving the element, or arriving at it with incoming set, in document
// order.
std::vector<ArchitectureLink> collect_architecture_links(const CanonicalDocument& document,
                                                         std::string_view element_id, bool incoming);

// The first problem with the document's links, empty when all are valid.
// Never throws.
std::string validate_architecture_links(const CanonicalDocument& document);

}  // namespace model
