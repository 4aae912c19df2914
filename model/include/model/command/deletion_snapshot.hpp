#pragma once

// What a deletion takes from the document and its views, kept so that undo
// puts every record, list entry, layout entry, trivia and placement back.

#include <cstdint>
#include <optional>
#include <string>
#include <unordered_set>
#include <vector>

#include "model/canonical_document.hpp"

namespace model::command {

using IdList = std::vector<std::string>;
using IdHashSet = std::unordered_set<std::string>;

// Where removed records stood in the document, ascending.
struct PositionSnapshot {
    std::vector<IdPosition> elements;
    std::vector<IdPosition> relationships;

    bool operator==(const PositionSnapshot&) const = default;
};

struct NodeSnapshot {
    std::string element_id;
    bool listed = false;
    std::uint64_t position = 0;  // the list's length when not listed
    std::optional<NodeLayout> layout;

    bool operator==(const NodeSnapshot&) const = default;
};

struct EdgeSnapshot {
    std::string relationship_id;
    bool listed = false;
    std::uint64_t position = 0;  // the list's length when not listed
    std::optional<EdgeLayout> layout;

    bool operator==(const EdgeSnapshot&) const = default;
};

struct IndexedTrivia {
    std::uint64_t index = 0;
    ViewTrivia entry;

    bool operator==(const IndexedTrivia&) const = default;
};

struct IndexedPlacement {
    std::uint64_t index = 0;
    StatementPlacement entry;

    bool operator==(const IndexedPlacement&) const = default;
};

struct ViewSnapshot {
    std::string view_id;
    PropertyMap properties;  // values to put back
    std::vector<NodeSnapshot> nodes;
    std::vector<EdgeSnapshot> edges;
    std::vector<IndexedTrivia> trivia;
    std::vector<IndexedPlacement> placements;

    bool operator==(const ViewSnapshot&) const = default;
};

// Relationships with an end in the set, in document order.
IdList collect_touching_relationships(const CanonicalDocument& document, const IdHashSet& element_ids);
// Notes linked to one of the relationships, in document order.
IdList collect_linked_notes(const CanonicalDocument& document, const IdHashSet& relationship_ids);

PositionSnapshot capture_positions(const CanonicalDocument& document, const IdList& element_ids,
                                   const IdList& relationship_ids);
// Moves re-added records back to their captured indexes; the others keep
// their order.
void restore_positions(CanonicalDocument& document, const PositionSnapshot& snapshot);

// One snapshot per view, in view order.
std::vector<ViewSnapshot> capture_view_snapshots(const CanonicalDocument& document, const IdList& element_ids,
                                                 const IdList& relationship_ids);

bool target_is_deleted(const TriviaAnchor& target, const IdHashSet& element_ids, const IdHashSet& relationship_ids);
bool reference_is_deleted(const ObjectRef& ref, const IdHashSet& element_ids, const IdHashSet& relationship_ids);

// Drops the gaps of deleted statements and parks their other trivia at the
// end of the text.
void detach_trivia(std::vector<ViewTrivia>& trivia, const IdHashSet& element_ids,
                   const IdHashSet& relationship_ids);
void detach_view_trivia(View& view, const IdHashSet& element_ids, const IdHashSet& relationship_ids);
// Drops the placements of deleted statements and re-points the rest past the
// deleted ones. Call before anything leaves the view or the document.
void repair_placements(const CanonicalDocument& document, View& view, const IdHashSet& element_ids,
                       const IdHashSet& relationship_ids);

// Takes the ids out of every view: trivia, placements and a C4 sequence
// first, then the lists and layout entries. An unreadable sequence stays and
// is logged.
void remove_deleted_from_views(CanonicalDocument& document, const IdHashSet& element_ids,
                               const IdHashSet& relationship_ids);

// Puts back, in every view that still exists, the list entries, layout
// entries, trivia, placements and properties that the snapshots hold.
void restore_view_snapshots(CanonicalDocument& document, const std::vector<ViewSnapshot>& snapshots);

}  // namespace model::command
