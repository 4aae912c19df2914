#pragma once

#include <cstdint>
#include <map>
#include <optional>
#include <string>
#include <string_view>
#include <tuple>
#include <unordered_set>
#include <vector>

#include "model/canonical_document.hpp"
#include "model/id_allocator.hpp"

namespace app {

// Old relationship ids by (kind, source, target), handed back to rebuilt
// relationships with the same key so that their ids and routes stay.
class RelationshipIdIndex {
public:
    using Key = std::tuple<std::uint8_t, std::string, std::string>;
    // Old ids of one key in order; `next` is the first one not yet claimed.
    struct Queue {
        std::vector<std::string> ids;
        std::size_t next = 0;
    };

    // Ids the document does not hold are skipped; an id given twice is
    // queued once.
    RelationshipIdIndex(const model::CanonicalDocument& document, const std::vector<std::string>& relationship_ids,
                        const std::vector<std::string>& reserved_ids);

    // Every id the document held when the index was built, the reserved ids
    // and the ids passed to keep_taken. Seeded on first use, so that a
    // rebuild that claims every id never seeds it.
    model::IdAllocator& allocator();
    // An id that stays taken after the document drops it.
    void keep_taken(const std::string& id);

    const model::CanonicalDocument* document = nullptr;
    std::map<Key, Queue, std::less<>> old_ids_by_key;
    std::unordered_set<std::string> seen;
    std::unordered_set<std::string> claimed;

private:
    std::optional<model::IdAllocator> allocator_;
    std::vector<std::string> reserved_;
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
