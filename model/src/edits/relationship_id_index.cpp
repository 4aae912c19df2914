/*
 * Lets rebuilt relationships take over the ids of old ones that have the same kind, source and
 * target. Both constructors pass their records to index_records, which packs ids and keys into one
 * text buffer and chains records with equal keys. Claiming takes ids off these chains in record
 * order and marks them, and a fresh id is allocated once a chain is empty or absent. Edge layouts
 * are pruned by those marks, so pruning belongs after all claims.
 */
#include "model/edits/relationship_id_index.hpp"

#include <algorithm>
#include <functional>

#include "model/relationship_names.hpp"
#include "model/string_position_index.hpp"

namespace app {

namespace {

// One byte for the kind and four for the source length, as key_of writes them. The buffer size
// computed in index_records relies on this matching.
constexpr std::size_t kKeyHead = 1 + sizeof(std::uint32_t);

using HashedNumber = std::pair<std::size_t, std::uint32_t>;

}  // namespace

RelationshipIdIndex::RelationshipIdIndex(const model::CanonicalDocument& doc,
                                         const std::vector<std::string>& relationship_ids,
                                         const std::vector<std::string>& reserved_ids)
    : document(&doc), reserved_(reserved_ids) {
    std::vector<const model::Relationship*> records;
    records.reserve(relationship_ids.size());
    // An id the document does not know gives a null record, which index_records skips.
    for (const std::string& id : relationship_ids) records.push_back(doc.find_relationship(id));
    index_records(records);
}

RelationshipIdIndex::RelationshipIdIndex(const model::CanonicalDocument& doc,
                                         const std::vector<const model::Relationship*>& relationships,
                                         const std::vector<std::string>& reserved_ids)
    : document(&doc), reserved_(reserved_ids) {
    index_records(relationships);
}

// Kind 2 with source "ab" and target "c" gives 1 + 4 + 2 + 1 = 8 bytes. The result replaces
// whatever out held, so one scratch string can serve many keys.
void RelationshipIdIndex::key_of(std::uint8_t kind, std::string_view source, std::string_view target,
                                 std::string& out) {
    // The source length keeps ("ab", "c") apart from ("a", "bc").
    const auto length = static_cast<std::uint32_t>(source.size());
    out.clear();
    out += static_cast<char>(kind);
    out.append(reinterpret_cast<const char*>(&length), sizeof length);
    out.append(source);
    out.append(target);
}

// Drops null records and repeated ids, stores the rest in text_, then groups them by key. The
// numbers given out here are positions in old_, not positions in the input.
void RelationshipIdIndex::index_records(const std::vector<const model::Relationship*>& all) {
    const std::hash<std::string_view> hash;
    std::vector<const model::Relationship*> records;
    std::vector<std::string_view> ids;
    records.reserve(all.size());
    ids.reserve(all.size());
    for (const model::Relationship* record : all) {
        if (record == nullptr) continue;
        records.push_back(record);
        ids.emplace_back(record->id);
    }
    // The first record of each id.
    std::vector<char> first(records.size(), 0);
    {
        const model::StringPositionIndex positions(std::move(ids));
        for (std::size_t i = 0; i < records.size(); ++i) first[i] = positions.find(records[i]->id) == i ? 1 : 0;
    }

    std::size_t bytes = 0;
    for (std::size_t i = 0; i < records.size(); ++i) {
        if (first[i] != 0) bytes += records[i]->id.size() + kKeyHead + records[i]->source.size() + records[i]->target.size();
    }
    text_.reserve(bytes);
    old_.reserve(records.size());
    std::vector<HashedNumber> key_hashes;
    key_hashes.reserve(records.size());
    std::vector<std::size_t> key_at;
    key_at.reserve(records.size());
    for (std::size_t i = 0; i < records.size(); ++i) {
        if (first[i] == 0) continue;
        const model::Relationship& record = *records[i];
        const auto number = static_cast<std::uint32_t>(old_.size());
        Old& old = old_.emplace_back();
        old.id_at = text_.size();
        old.id_size = record.id.size();
        text_.append(record.id);
        key_of(static_cast<std::uint8_t>(record.kind), record.source, record.target, key_scratch_);
        // The key directly follows its id in text_, and the next record's id follows the key.
        // key_text relies on this layout to find where a key ends.
        key_at.push_back(text_.size());
        text_.append(key_scratch_);
        key_hashes.emplace_back(hash(key_scratch_), number);
    }
    std::vector<std::string_view> old_ids;
    old_ids.reserve(old_.size());
    // Views into text_ are taken only after the last append, since a growing buffer could move the
    // bytes they point to.
    for (const Old& old : old_) old_ids.push_back(id_of(old));
    ids_ = model::StringPositionIndex(std::move(old_ids));

    // Equal keys chain in record order, from the first record of the key.
    std::sort(key_hashes.begin(), key_hashes.end());
    auto key_text = [&](std::uint32_t number) {
        // For an id "r1" followed by an 8-byte key, key_at is 2 and the next id starts at 10, so
        // the key length is 8. The last key runs to the end of the buffer.
        const std::size_t end = number + 1 < old_.size() ? old_[number + 1].id_at : text_.size();
        return std::string_view(text_).substr(key_at[number], end - key_at[number]);
    };
    keys_.reserve(key_hashes.size());
    std::vector<std::uint32_t> last_of_key;
    for (std::size_t a = 0; a < key_hashes.size();) {
        std::size_t b = a + 1;
        while (b < key_hashes.size() && key_hashes[b].first == key_hashes[a].first) ++b;
        const std::size_t run = keys_.size();
        last_of_key.clear();
        for (std::size_t k = a; k < b; ++k) {
            const std::uint32_t number = key_hashes[k].second;
            const std::string_view text = key_text(number);
            // Different keys can share a hash, so the texts are compared within the run. Slots
            // from run onwards belong to this hash, and last_of_key holds the tail of the chain
            // for each of them.
            std::size_t found = run;
            while (found < keys_.size() && std::string_view(text_).substr(keys_[found].at, keys_[found].size) != text) {
                ++found;
            }
            if (found == keys_.size()) {
                keys_.push_back(Key{key_hashes[k].first, key_at[number], text.size(), number});
                last_of_key.push_back(number);
            } else {
                // If records 0, 3 and 5 share a key, the head stays 0 and the links become 0 to 3
                // and 3 to 5.
                old_[last_of_key[found - run]].next = number;
                last_of_key[found - run] = number;
            }
        }
        a = b;
    }
}

std::uint32_t RelationshipIdIndex::find_old(std::string_view id) const {
    const std::size_t number = ids_.find(id);
    return number == model::StringPositionIndex::npos ? kNone : static_cast<std::uint32_t>(number);
}

// Has to hash with the same function as index_records. The loop steps over other keys with an
// equal hash until the text matches.
RelationshipIdIndex::Key* RelationshipIdIndex::find_key(std::string_view key) {
    const std::size_t h = std::hash<std::string_view>{}(key);
    auto it = std::lower_bound(keys_.begin(), keys_.end(), h, [](const Key& k, std::size_t v) { return k.hash < v; });
    for (; it != keys_.end() && it->hash == h; ++it) {
        if (std::string_view(text_).substr(it->at, it->size) == key) return &*it;
    }
    return nullptr;
}

bool RelationshipIdIndex::is_claimed(std::string_view id) const {
    const std::uint32_t number = find_old(id);
    return number != kNone && old_[number].claimed;
}

// Built on first use, so a run in which every relationship finds its old id never pays for it. Old
// ids are reserved even when unclaimed, to keep a fresh id from being mistaken for an old one.
model::IdAllocator& RelationshipIdIndex::allocator() {
    if (!allocator_) {
        allocator_.emplace();
        allocator_->reserve_document_ids(*document, leaving_);
        for (const std::string& id : reserved_) allocator_->reserve(id);
        for (const Old& old : old_) allocator_->reserve(id_of(old));
    }
    return *allocator_;
}

// reserved_ is read only while the allocator is being built. Before that an id can wait there;
// afterwards it must go to the allocator directly.
void RelationshipIdIndex::keep_taken(const std::string& id) {
    if (allocator_) {
        allocator_->reserve(id);
    } else {
        reserved_.push_back(id);
    }
}

// Each claim removes the head of the chain, so an id is handed out once. If r1 and r2 share a key,
// the first claim gives r1, the second r2 and the third nullopt. The returned view points into the
// index's own buffer and must not outlive it.
std::optional<std::string_view> claim_old_relationship_id(RelationshipIdIndex& index, model::RelationshipKind kind,
                                                          std::string_view source_id, std::string_view target_id) {
    RelationshipIdIndex::key_of(static_cast<std::uint8_t>(kind), source_id, target_id, index.key_scratch_);
    RelationshipIdIndex::Key* key = index.find_key(index.key_scratch_);
    if (key == nullptr || key->head == RelationshipIdIndex::kNone) return std::nullopt;
    RelationshipIdIndex::Old& old = index.old_[key->head];
    key->head = old.next;
    old.claimed = true;
    return index.id_of(old);
}

std::string claim_relationship_id(RelationshipIdIndex& index, model::RelationshipKind kind,
                                  const std::string& source_id, const std::string& target_id,
                                  std::string_view label) {
    if (const auto old = claim_old_relationship_id(index, kind, source_id, target_id)) return std::string(*old);
    const std::string preferred = model::default_relationship_name(*index.document, source_id, target_id, label);
    return index.allocator().allocate(preferred, "relationship");
}

// Entries whose id is not an old one are kept. An old id keeps its layout only if it was claimed
// and its geometry is of Stored origin; unclaimed ids and other geometry are erased.
void prune_edge_layouts(const RelationshipIdIndex& index, model::ViewLayout& layout) {
    for (auto it = layout.edges.begin(); it != layout.edges.end();) {
        const bool keep = !index.is_old(it->first) ||
                          (index.is_claimed(it->first) && it->second.origin == model::GeometryOrigin::Stored);
        it = keep ? std::next(it) : layout.edges.erase(it);
    }
}

}  // namespace app
