/*
 * Commands that delete elements, dissolve a group or delete a relationship, and can put everything
 * back. The constructors do the planning against the document as it stands: they copy the records
 * to be lost and capture positions and view snapshots. apply then removes things from the views
 * and the document, and revert adds the copies back before restoring views and positions. A
 * command whose target was not found at construction does nothing. Notes linked to a deleted
 * relationship go with it.
 */
#include "model/command/deletion_commands.hpp"


namespace model::command {
namespace {

IdHashSet to_set(const IdList& ids) { return IdHashSet(ids.begin(), ids.end()); }

IdList ids_of(const std::vector<Relationship>& relationships) {
    IdList ids;
    ids.reserve(relationships.size());
    for (const Relationship& relationship : relationships) ids.push_back(relationship.id);
    return ids;
}

void set_note_anchors(CanonicalDocument& document, const std::vector<NoteReanchor>& changes, bool forward) {
    for (const NoteReanchor& change : changes) {
        // A note that no longer exists is skipped, so the list may name notes absent from the
        // document.
        if (Element* note = document.find_mutable_element(change.note_id)) {
            set_property(note->properties, "note_anchors", forward ? change.new_value : change.previous_value);
        }
    }
}

}  // namespace

DeleteElementsCommand::DeleteElementsCommand(IdList element_ids, const CanonicalDocument& document) {
    IdHashSet deleted;
    for (std::string& id : element_ids) {
        // Unknown ids and repeats are dropped, so {a, a, x} with no x in the document leaves just
        // a. The set gets a copy before the string is moved into the list, which keeps the
        // caller's order.
        if (document.find_element(id) != nullptr && deleted.insert(id).second) deleted_ids_.push_back(std::move(id));
    }
    if (deleted_ids_.empty()) return;
    IdList relationship_ids = collect_touching_relationships(document, deleted);
    bool notes_added = false;
    for (std::string& note : collect_linked_notes(document, to_set(relationship_ids))) {
        // A linked note may already be among the requested elements; the set keeps it from being
        // listed and later restored twice.
        if (deleted.insert(note).second) {
            deleted_ids_.push_back(std::move(note));
            notes_added = true;
        }
    }
    for (const std::string& id : deleted_ids_) removed_elements_.push_back(*document.find_element(id));
    // The notes just added can have relationships of their own, so the list is collected again
    // over the larger set before copies are taken.
    if (notes_added) relationship_ids = collect_touching_relationships(document, deleted);
    for (const std::string& id : relationship_ids) removed_relationships_.push_back(*document.find_relationship(id));
    positions_ = capture_positions(document, deleted_ids_, relationship_ids);
    view_snapshots_ = capture_view_snapshots(document, deleted_ids_, relationship_ids);
    // Planned with the full deleted set, linked notes included.
    anchor_changes_ = plan_note_reanchoring(document, deleted);
}

void DeleteElementsCommand::apply(CanonicalDocument& document) {
    if (deleted_ids_.empty()) return;
    const IdHashSet elements = to_set(deleted_ids_);
    const IdHashSet relationships = to_set(collect_touching_relationships(document, elements));
    remove_deleted_from_views(document, elements, relationships);
    document.remove_relationships(relationships);
    document.remove_elements(elements);
    // Forward writes the planned anchor values; revert runs the same list with the previous ones.
    set_note_anchors(document, anchor_changes_, true);
}

void DeleteElementsCommand::revert(CanonicalDocument& document) {
    if (deleted_ids_.empty()) return;
    for (const Element& element : removed_elements_) document.add_element(element);
    for (const Relationship& relationship : removed_relationships_) document.add_relationship(relationship);
    restore_view_snapshots(document, view_snapshots_);
    set_note_anchors(document, anchor_changes_, false);
    restore_positions(document, positions_);
}

std::string DeleteElementsCommand::label() const {
    // The count includes linked notes, so deleting one element that takes one note with it reads
    // "Delete 2 elements".
    if (removed_elements_.size() == 1) return "Delete element '" + removed_elements_.front().name + "'";
    return "Delete " + std::to_string(removed_elements_.size()) + " elements";
}

IdSet DeleteElementsCommand::affected_ids() const {
    IdSet ids(deleted_ids_.begin(), deleted_ids_.end());
    // These notes survive the deletion but have their anchors changed, so they count as affected
    // too.
    for (const NoteReanchor& change : anchor_changes_) ids.insert(change.note_id);
    return ids;
}

// Sorts the relationships touching the group. Compositions from the group to its members go to
// member_links_; the rest are removed, and a composition pointing at the group also supplies the
// parent. With parent P, group G and members A and B, P to G is removed while G to A and G to B
// are kept for rewiring.
UngroupCommand::UngroupCommand(std::string group_id, const CanonicalDocument& document)
    : group_id_(std::move(group_id)) {
    const Element* group = document.find_element(group_id_);
    if (group == nullptr) return;
    group_ = *group;
    IdList touched;
    for (const Relationship& relationship : document.relationships()) {
        if (relationship.source != group_id_ && relationship.target != group_id_) continue;
        touched.push_back(relationship.id);
        const bool composition = relationship.kind == RelationshipKind::Composition;
        if (composition && relationship.source == group_id_) {
            member_links_.push_back(relationship);
            continue;
        }
        removed_relationships_.push_back(relationship);
        if (composition && relationship.target == group_id_) parent_id_ = relationship.source;
    }
    // Without a parent there is nothing to hand the members to, so their links are deleted and
    // they become free.
    frees_members_ = parent_id_.empty();
    positions_ = capture_positions(document, {group_id_}, touched);
    view_snapshots_ = capture_view_snapshots(document, {group_id_}, touched);
}

void UngroupCommand::apply(CanonicalDocument& document) {
    if (document.find_element(group_id_) == nullptr) return;
    IdList removed = ids_of(removed_relationships_);
    for (const Relationship& link : member_links_) {
        if (frees_members_) {
            removed.push_back(link.id);
        } else if (Relationship* live = document.find_mutable_relationship(link.id)) {
            // The link keeps its id and only its source changes: G to A becomes P to A.
            live->source = parent_id_;
        }
    }
    const IdHashSet relationships = to_set(removed);
    remove_deleted_from_views(document, {group_id_}, relationships);
    document.remove_relationships(relationships);
    document.remove_element(group_id_);
}

void UngroupCommand::revert(CanonicalDocument& document) {
    // The id is empty when the constructor found no group, and then there is nothing to restore.
    if (group_.id.empty()) return;
    document.add_element(group_);
    for (const Relationship& relationship : removed_relationships_) document.add_relationship(relationship);
    for (const Relationship& link : member_links_) {
        if (frees_members_) {
            // Mirrors apply: freed members get their deleted links back, while rewired links still
            // exist and just need their old source.
            document.add_relationship(link);
        } else if (Relationship* live = document.find_mutable_relationship(link.id)) {
            live->source = link.source;
        }
    }
    restore_view_snapshots(document, view_snapshots_);
    restore_positions(document, positions_);
}

IdSet UngroupCommand::affected_ids() const {
    IdSet ids{group_id_};
    for (const Relationship& link : member_links_) ids.insert(link.target);
    if (!parent_id_.empty()) ids.insert(parent_id_);
    return ids;
}

// Besides the relationship, this captures the notes linked to it and the other relationships those
// notes take part in, since removing a note removes them too.
DeleteRelationshipCommand::DeleteRelationshipCommand(std::string relationship_id, const CanonicalDocument& document)
    : relationship_id_(std::move(relationship_id)) {
    const Relationship* relationship = document.find_relationship(relationship_id_);
    if (relationship == nullptr) return;
    relationship_ = *relationship;
    const IdList notes = collect_linked_notes(document, {relationship_id_});
    for (const std::string& id : notes) removed_notes_.push_back(*document.find_element(id));
    IdList relationship_ids{relationship_id_};
    for (std::string& id : collect_touching_relationships(document, to_set(notes))) {
        // A linked note can also be an endpoint of this relationship; skipping it here keeps
        // revert from adding it twice.
        if (id == relationship_id_) continue;
        note_relationships_.push_back(*document.find_relationship(id));
        relationship_ids.push_back(std::move(id));
    }
    positions_ = capture_positions(document, notes, relationship_ids);
    view_snapshots_ = capture_view_snapshots(document, notes, relationship_ids);
}

void DeleteRelationshipCommand::apply(CanonicalDocument& document) {
    // Applying again once the relationship is gone has no effect.
    if (document.find_relationship(relationship_id_) == nullptr) return;
    IdHashSet notes;
    for (const Element& note : removed_notes_) notes.insert(note.id);
    IdHashSet relationships{relationship_id_};
    if (!notes.empty()) {
        for (std::string& id : collect_touching_relationships(document, notes)) relationships.insert(std::move(id));
    }
    remove_deleted_from_views(document, notes, relationships);
    document.remove_relationships(relationships);
    if (!notes.empty()) document.remove_elements(notes);
}

void DeleteRelationshipCommand::revert(CanonicalDocument& document) {
    if (relationship_.id.empty()) return;
    document.add_relationship(relationship_);
    for (const Relationship& relationship : note_relationships_) document.add_relationship(relationship);
    for (const Element& note : removed_notes_) document.add_element(note);
    restore_view_snapshots(document, view_snapshots_);
    restore_positions(document, positions_);
}

// Reports the two endpoints, which stay in the document; the ids that disappear come from
// removed_ids.
IdSet DeleteRelationshipCommand::affected_ids() const {
    if (relationship_.id.empty()) return {};
    return {relationship_.source, relationship_.target};
}

IdSet DeleteRelationshipCommand::removed_ids() const {
    IdSet ids;
    if (relationship_.id.empty()) return ids;
    ids.insert(relationship_id_);
    for (const Element& note : removed_notes_) ids.insert(note.id);
    for (const Relationship& relationship : note_relationships_) ids.insert(relationship.id);
    return ids;
}

}  // namespace model::command
