#include "model/edits/relationship_id_index.hpp"

#include "model/relationship_names.hpp"

namespace app {

RelationshipIdIndex::RelationshipIdIndex(const model::CanonicalDocument& doc,
                                         const std::vector<std::string>& relationship_ids,
                                         const std::vector<std::string>& reserved_ids)
    : document(&doc), reserved_(reserved_ids) {
    for (const std::string& id : relationship_ids) {
        const model::Relationship* relationship = doc.find_relationship(id);
        if (relationship == nullptr || !seen.insert(id).second) continue;
        old_ids_by_key[Key{static_cast<std::uint8_t>(relationship->kind), relationship->source,
                           relationship->target}]
            .ids.push_back(id);
    }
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
    auto it = index.old_ids_by_key.find(
        std::tuple<std::uint8_t, const std::string&, const std::string&>{static_cast<std::uint8_t>(kind),
                                                                         source_id, target_id});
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
