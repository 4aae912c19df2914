#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <unordered_map>
#include <unordered_set>
#include <vector>

#include "diagram/string_hash.hpp"
#include "model/canonical_document.hpp"
#include "model/id_allocator.hpp"

namespace app {

// Old relationship ids by (kind, source, target), handed back to rebuilt
// relationships with the same key so that their ids and routes stay.
class RelationshipIdIndex {
public:
    // Old ids of one key in order; `next` is the first one not yet claimed.
    struct Queue {
        std::vector<std::string> ids;
        std::size_t next = 0;
    };

    // Ids the document does not hold are skipped; an id given twice is
    // queued once.
    RelationshipIdIndex(const model::CanonicalDocument& document, const std::vector<std::string>& relationship_ids,
                        const std::vector<std::string>& reserved_ids);
    // The same from relationships already looked up; null entries are skipped.
    RelationshipIdIndex(const model::CanonicalDocument& document,
                        const std::vector<const model::Relationship*>& relationships,
                        const std::vector<std::string>& reserved_ids);

    // Every id the document held when the index was built, the reserved ids
    // and the ids passed to keep_taken. Seeded on first use, so that a
    // rebuild that claims every id never seeds it.
    model::IdAllocator& allocator();
    // An id that stays taken after the document drops it.
    void keep_taken(const std::string& id);

    const model::CanonicalDocument* document = nullptr;
    // Keyed by kind, source and target packed into one string (key_of).
    std::unordered_map<std::string, Queue, diagram::StringHash, std::equal_to<>> old_ids_by_key;
    // Writes the packed key of (kind, source, target) into out.
    static void key_of(std::uint8_t kind, std::string_view source, std::string_view target, std::string& out);
    std::unordered_set<std::string> seen;
    std::unordered_set<std::string> claimed;

private:
    void add_old(const model::Relationship& relationship);

    std::optional<model::IdAllocator> allocator_;
    std::string key_scratch_;
    std::vector<std::string> reserved_;

    friend std::string claim_relationship_id(RelationshipIdIndex&, model::RelationshipKind, const std::string&,
                                             const std::string&, std::string_view);
};

// The first queued id of the key, else a fresh id from the label or the
// ends' names.
std::string claim_relationship_id(RelationshipIdIndex& index, model::RelationshipKind kind,
                                  const std::string& source_id, const std::string& target_id,
                                  std::string_view label);

// Drops the edge entries of old relationships, except those claimed again
// whose waypoints were stored.
void prune_edge_layouts(const RelationshipIdIndex& index, model::ViewLayout& layout);

}  // namespace app
