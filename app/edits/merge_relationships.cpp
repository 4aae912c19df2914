/*
 * Rebuilds the relationships of one view from a fresh reading of it, translating the ends through
 * a map from fresh element ids to the document's own. Relationships that no other view lists are
 * taken out of the document first; each usable fresh one then claims an id and is written back
 * under it. The caller gets a map from fresh relationship ids to the ids now in use, and the edge
 * layouts are pruned last, once the claims are made.
 */
#include "app/edits/merge_reading.hpp"

#include "model/edits/relationship_id_index.hpp"

namespace app {

// The view is skipped by address, so it must be the object held in document.views(); a copy would
// count as another view. Both ends of a listed relationship count as elements of that view, even
// where its own element list leaves them out.
OtherViewIds ids_listed_by_other_views(const model::CanonicalDocument& document, const model::View& view) {
    OtherViewIds ids;
    for (const model::View& other : document.views()) {
        if (&other == &view) continue;
        ids.elements.insert(other.element_ids.begin(), other.element_ids.end());
        for (const std::string& id : other.relationship_ids) {
            ids.relationships.insert(id);
            if (const model::Relationship* relationship = document.find_relationship(id)) {
                ids.elements.insert(relationship->source);
                ids.elements.insert(relationship->target);
            }
        }
    }
    return ids;
}

IdMap rebuild_view_relationships(model::CanonicalDocument& document, model::View& view,
                                 const model::CanonicalDocument& fresh, const model::View& fresh_view,
                                 const IdMap& element_ids, ReadingMergeReport& report,
                                 std::span<const std::string> reserved_ids) {
    // Built while the view still lists its old relationships and the document still holds them;
    // both are changed a few lines down.
    RelationshipIdIndex index(document, view.relationship_ids,
                              std::vector<std::string>(reserved_ids.begin(), reserved_ids.end()));

    // Relationships another view lists stay in the document for it; one
    // claimed again is rewritten in place.
    const OtherViewIds shared = ids_listed_by_other_views(document, view);
    std::unordered_set<std::string> leaving;
    for (const std::string& id : view.relationship_ids) {
        // If this view lists r1 and r2 and another view lists r2, leaving holds just r1 and r2
        // stays in the document.
        if (shared.relationships.count(id) == 0) leaving.insert(id);
    }
    document.remove_relationships(leaving);
    view.relationship_ids.clear();

    IdMap ids;
    for (const std::string& fresh_id : fresh_view.relationship_ids) {
        const model::Relationship* read = fresh.find_relationship(fresh_id);
        if (read == nullptr) continue;
        const auto source = element_ids.find(read->source);
        const auto target = element_ids.find(read->target);
        // A relationship with an end that has no mapped element is dropped: it claims no id, is
        // not counted and has no entry in the returned map.
        if (source == element_ids.end() || target == element_ids.end()) continue;

        model::Relationship rebuilt;
        rebuilt.id = claim_relationship_id(index, read->kind, source->second, target->second, read->label);
        rebuilt.kind = read->kind;
        rebuilt.source = source->second;
        rebuilt.target = target->second;
        rebuilt.label = read->label;
        rebuilt.properties = read->properties;
        // Copied out because rebuilt is moved from below, while the id is still needed for the
        // view's list and the map.
        const std::string id = rebuilt.id;
        if (model::Relationship* kept = document.find_mutable_relationship(id)) {
            *kept = std::move(rebuilt);
        } else {
            document.add_relationship(std::move(rebuilt));
        }
        view.relationship_ids.push_back(id);
        ids.try_emplace(fresh_id, id);
        ++report.relationship_count;
    }
    prune_edge_layouts(index, view.layout);
    return ids;
}

}  // namespace app
