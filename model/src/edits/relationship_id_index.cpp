#include "model/edits/relationship_id_index.hpp"

#include "model/relationship_names.hpp"

namespace app {

RelationshipIdIndex::RelationshipIdIndex(const model::CanonicalDocument& doc,
                                         const std::vector<std::string>& relationship_ids,
                                         const std::vector<std::string>& reserved_ids)
    : document(&doc), reserved_(reserved_ids) {
    for (const std::string& id : relationship_ids) {
        if (const model::Relationship* relationship = doc.find_relationship(id)) add_old(*relationship);
    }
}

RelationshipIdIndex::RelationshipIdIndex(const model::CanonicalDocument& doc,
                                         const std::vector<const model::Relationship*>& relationships,
                                         const std::vector<std::string>& reserved_ids)
    : document(&doc), reserved_(reserved_ids) {
    seen.reserve(relationships.size());
    for (const model::Relationship* relationship : relationships) {
        if (relationship != nullptr) add_old(*relationship);
    }
}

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

void RelationshipIdIndex::add_old(const model::Relationship& relationship) {
    if (!seen.insert(relationship.id).second) return;
    key_of(static_cast<std::uint8_t>(relationship.kind), relationship.source, relationship.target, key_scratch_);
    auto it = old_ids_by_key.find(key_scratch_);
    if (it == old_ids_by_key.end()) it = old_ids_by_key.try_emplace(key_scratch_).first;
    it->second.ids.push_back(relationship.id);
}

model::IdAllocator& RelationshipIdIndex::allocator() {
    if (!allocator_) {
        allocator_ = model::IdAllocator::from_document(*document);
        for (const std::string& id : reserved_) allocator_->reserve(id);
        for (const std::string& id : seen) allocator_->reserve(id);
    }
    return *allocator_;
}

void RelationshipIdIndex::keep_taken(const std::string& id) {
    if (allocator_) {
        allocator_->reserve(id);
    } else {
        reserved_.push_back(id);
    }
}

std::string claim_relationship_id(RelationshipIdIndex& index, model::RelationshipKind kind,
                                  const std::string& source_id, const std::string& target_id,
                                  std::string_view label) {
    RelationshipIdIndex::key_of(static_cast<std::uint8_t>(kind), source_id, target_id, index.key_scratch_);
    auto it = index.old_ids_by_key.find(index.key_scratch_);
    if (it != index.old_ids_by_key.end() && it->second.next < it->second.ids.size()) {
        std::string id = std::move(it->second.ids[it->second.next++]);
        index.claimed.insert(id);
        return id;
    }
    const std::string preferred = model::default_relationship_name(*index.document, source_id, target_id, label);
    return index.allocator().allocate(preferred, "relationship");
}

void prune_edge_layouts(const RelationshipIdIndex& index, model::ViewLayout& layout) {
    for (auto it = layout.edges.begin(); it != layout.edges.end();) {
        const bool old = index.seen.count(it->first) != 0;
        const bool keep = !old || (index.claimed.count(it->first) != 0 &&
                                   it->second.origin == model::GeometryOrigin::Stored);
        it = keep ? std::next(it) : layout.edges.erase(it);
    }
}

}  // namespace app
