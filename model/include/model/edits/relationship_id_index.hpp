#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "model/canonical_document.hpp"
#include "model/id_allocator.hpp"
#include "model/string_position_index.hpp"

namespace app {

// Old relationship ids by (kind, source, target), handed back to rebuilt
// relationships with the same key so that their ids and routes stay.
class RelationshipIdIndex {
public:
    // Ids the document does not hold are skipped; an id given twice is
    // queued once.
    RelationshipIdIndex(const model::CanonicalDocument& document, const std::vector<std::string>& relationship_ids,
                        const std::vector<std::string>& reserved_ids);
    // The same from relationships already looked up; null entries are skipped.
    RelationshipIdIndex(const model::CanonicalDocument& document,
                        const std::vector<const model::Relationship*>& relationships,
                        const std::vector<std::string>& reserved_ids);
    // Holds views into its own text.
    RelationshipIdIndex(const RelationshipIdIndex&) = delete;
    RelationshipIdIndex& operator=(const RelationshipIdIndex&) = delete;

    // Every id the document held when the index was built, the reserved ids
    // and the ids passed to keep_taken. Seeded on first use, so that a
    // rebuild that claims every id never seeds it.
    model::IdAllocator& allocator();
    // An id that stays taken after the document drops it.
    void keep_taken(const std::string& id);
    // Records of the document, marked by position, that leave it before any
    // fresh id is handed out although they are still there: the allocator
    // is seeded as if they were gone (their ids stay taken).
    void seed_as_gone(std::vector<char> leaving) { leaving_ = std::move(leaving); }

    // Whether the id was one of the old relationships, and whether it was
    // handed out again.
    bool is_old(std::string_view id) const { return find_old(id) != kNone; }
    bool is_claimed(std::string_view id) const;

    const model::CanonicalDocument* document = nullptr;

private:
    static constexpr std::uint32_t kNone = 0xffffffffu;
    struct Old {
        std::size_t id_at = 0;
        std::size_t id_size = 0;
        std::uint32_t next = kNone;  // the next old id of the same key
        bool claimed = false;
    };
    // The old ids of one key, in order, as a chain through Old::next.
    struct Key {
        std::size_t hash = 0;
        std::size_t at = 0;
        std::size_t size = 0;
        std::uint32_t head = kNone;
    };

    void index_records(const std::vector<const model::Relationship*>& records);
    std::string_view id_of(const Old& old) const { return std::string_view(text_).substr(old.id_at, old.id_size); }
    std::uint32_t find_old(std::string_view id) const;
    Key* find_key(std::string_view key);
    // Writes the packed key of (kind, source, target) into out.
    static void key_of(std::uint8_t kind, std::string_view source, std::string_view target, std::string& out);

    // The old ids and keys back to back.
    std::string text_;
    std::vector<Old> old_;
    // Flat tables, since an index lives for one rebuild: the old ids by
    // text, and the keys sorted by hash.
    model::StringPositionIndex ids_;
    std::vector<Key> keys_;
    std::optional<model::IdAllocator> allocator_;
    std::vector<char> leaving_;
    std::string key_scratch_;
    std::vector<std::string> reserved_;

    friend std::string claim_relationship_id(RelationshipIdIndex&, model::RelationshipKind, const std::string&,
                                             const std::string&, std::string_view);
    friend std::optional<std::string_view> claim_old_relationship_id(RelationshipIdIndex&, model::RelationshipKind,
                                                                     std::string_view, std::string_view);
};

// The first queued id of the key, valid while the index lives; none when
// none is left (claim_relationship_id then makes a fresh one).
std::optional<std::string_view> claim_old_relationship_id(RelationshipIdIndex& index, model::RelationshipKind kind,
                                                          std::string_view source_id, std::string_view target_id);

// The first queued id of the key, else a fresh id from the label or the
// ends' names.
std::string claim_relationship_id(RelationshipIdIndex& index, model::RelationshipKind kind,
                                  const std::string& source_id, const std::string& target_id,
                                  std::string_view label);

// Drops the edge entries of old relationships, except those claimed again
// whose waypoints were stored.
void prune_edge_layouts(const RelationshipIdIndex& index, model::ViewLayout& layout);

}  // namespace app
