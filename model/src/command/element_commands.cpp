/*
 * Applies and reverts the creation or update of a single element or relationship. Creation
 * remembers whether its insert took effect, while updates hold the full before and after records
 * and write one or the other into the document. An element update also has side effects on
 * properties, references and view trivia, so its apply logs the earlier values that its revert
 * puts back, and must run first. Two updates in a row can fold into one when they hit the same
 * target and the same set of keys.
 */
#include "model/command/element_commands.hpp"

#include <algorithm>

#include "model/fields/import_name.hpp"
#include "model/structure/property_edits.hpp"

namespace model::command {
namespace {

bool is_member_trivia(const ViewTrivia& entry, const std::string& element_id, const IdHashSet& removed) {
    return (entry.anchor.target == TriviaTarget::member || entry.anchor.target == TriviaTarget::attribute) &&
           entry.anchor.owner == element_id && removed.count(entry.anchor.part) != 0;
}

}  // namespace

// Collects the keys that were removed, altered or added, with name_change_key standing in for a
// changed name or label. Before {a:1, b:2} and after {a:1, b:3, c:4} give {b, c}.
IdHashSet changed_property_keys(const PropertyMap& before, const PropertyMap& after, bool name_changed) {
    IdHashSet keys;
    if (name_changed) keys.emplace(name_change_key);
    for (const auto& [key, value] : before) {
        const std::string* later = find_property_value(after, key);
        if (later == nullptr || *later != value) keys.insert(key);
    }
    // Altered keys were caught by the first loop, so this one only has to look for keys that
    // before lacks.
    for (const auto& entry : after) {
        if (!has_property(before, entry.first)) keys.insert(entry.first);
    }
    return keys;
}

CreateElementCommand::CreateElementCommand(std::string element_id, Element element)
    : element_id_(std::move(element_id)), element_(std::move(element)) {}

// The result is kept so that revert removes the element only if this command put it in, and never
// one that was already there.
void CreateElementCommand::apply(CanonicalDocument& document) { added_ = document.add_element(element_); }

void CreateElementCommand::revert(CanonicalDocument& document) {
    if (!added_) return;
    document.remove_element(element_id_);
    // Makes a second revert without a new apply do nothing.
    added_ = false;
}

UpdateElementCommand::UpdateElementCommand(std::string element_id, Element before, Element after)
    : element_id_(std::move(element_id)), before_(std::move(before)), after_(std::move(after)) {
    changed_keys_ = changed_property_keys(before_.properties, after_.properties, before_.name != after_.name);
}

void UpdateElementCommand::apply(CanonicalDocument& document) {
    // Each apply starts a fresh log, so a redo does not pile onto the entries of an earlier run.
    reference_log_ = ReferenceSnapshot{};
    Element* element = document.find_mutable_element(element_id_);
    if (element == nullptr) return;
    std::vector<PropertyEdit> carried;
    // Carryover is worked out only when the members property itself differs, which spares other
    // edits the document copy below.
    if (find_property(before_.properties, "members") != find_property(after_.properties, "members")) {
        // The collector compares the document before and after the change, so the update is tried
        // on a copy while the real document is still untouched.
        CanonicalDocument changed = document;
        *changed.find_mutable_element(element_id_) = after_;
        carried = collect_property_carryover(document, changed, {}, {});
    }
    *element = after_;
    // This assignment replaces the whole log, so the before values of the carried edits must be
    // added after it or they would be lost.
    reference_log_ = propagate_key_rename(document, element_id_, import_name_of(before_), import_name_of(after_));
    apply_property_edits(document, carried);
    capture_property_edit_before_values(reference_log_, carried);
    park_removed_member_trivia(document);
}

// Deals with view trivia anchored to parts of this element that the update took away. Gap entries
// are dropped and the others move to the end of the view, after the originals were saved for
// revert.
void UpdateElementCommand::park_removed_member_trivia(CanonicalDocument& document) {
    const std::vector<std::string> kept = member_part_ids(after_);
    IdHashSet removed;
    for (std::string& id : member_part_ids(before_)) {
        if (std::find(kept.begin(), kept.end(), id) == kept.end()) removed.insert(std::move(id));
    }
    // Cleared ahead of the early return, so a run that removes no parts leaves no snapshots from a
    // previous run.
    view_snapshots_.clear();
    if (removed.empty()) return;
    for (View& view : document.mutable_views()) {
        ViewSnapshot snapshot;
        for (std::size_t index = 0; index < view.trivia.size(); ++index) {
            if (is_member_trivia(view.trivia[index], element_id_, removed)) {
                // The index is the place in the list before anything is erased. If entries 1 and 2
                // belong to a removed part and 1 is a gap, both are saved with those indexes,
                // although only entry 2 stays in the list.
                snapshot.trivia.push_back(IndexedTrivia{index, view.trivia[index]});
            }
        }
        if (snapshot.trivia.empty()) continue;
        std::erase_if(view.trivia, [&](const ViewTrivia& entry) {
            return entry.kind == TriviaKind::gap && is_member_trivia(entry, element_id_, removed);
        });
        for (ViewTrivia& entry : view.trivia) {
            if (!is_member_trivia(entry, element_id_, removed)) continue;
            // Done last, because an entry anchored to the end no longer matches is_member_trivia
            // and could not be found by it afterwards.
            entry.anchor = TriviaAnchor{TriviaTarget::end, {}, {}};
            entry.slot = TriviaSlot::before;
        }
        snapshot.view_id = view.id;
        view_snapshots_.push_back(std::move(snapshot));
    }
}

void UpdateElementCommand::revert(CanonicalDocument& document) {
    Element* element = document.find_mutable_element(element_id_);
    if (element == nullptr) return;
    *element = before_;
    // Member trivia first: a trivia list in the log is the one from before
    // the update and wins.
    restore_view_snapshots(document, view_snapshots_);
    restore_reference_snapshot(document, reference_log_);
}

// The key sets must be equal, not just overlap: two edits of one property fold together, but an
// edit of that property followed by a rename does not.
bool UpdateElementCommand::can_merge(const ICanonicalCommand& next) const {
    const auto* update = dynamic_cast<const UpdateElementCommand*>(&next);
    return update != nullptr && update->element_id_ == element_id_ && update->changed_keys_ == changed_keys_;
}

// Keeps its own before_ and takes after_ from next, so one revert goes back past both updates. The
// contents of next are moved out, so it must not be used afterwards.
void UpdateElementCommand::merge(ICanonicalCommand& next) {
    auto& update = merged_as<UpdateElementCommand>(next);
    after_ = std::move(update.after_);
    // The keys are worked out again over the whole span, since a value that went from red to blue
    // and back to red is no longer a change.
    changed_keys_ = changed_property_keys(before_.properties, after_.properties, before_.name != after_.name);
    reference_log_.merge(std::move(update.reference_log_));
    std::vector<ViewSnapshot> snapshots = std::move(update.view_snapshots_);
    // The later update's snapshots go first and the earlier ones last, so a front to back restore
    // ends with the oldest state.
    snapshots.insert(snapshots.end(), std::make_move_iterator(view_snapshots_.begin()),
                     std::make_move_iterator(view_snapshots_.end()));
    view_snapshots_ = std::move(snapshots);
}

CreateRelationshipCommand::CreateRelationshipCommand(std::string relationship_id, Relationship relationship)
    : relationship_id_(std::move(relationship_id)), relationship_(std::move(relationship)) {}

void CreateRelationshipCommand::apply(CanonicalDocument& document) {
    added_ = document.add_relationship(relationship_);
}

// As with elements, a relationship this command did not add is left in place.
void CreateRelationshipCommand::revert(CanonicalDocument& document) {
    if (!added_) return;
    document.remove_relationship(relationship_id_);
    added_ = false;
}

UpdateRelationshipCommand::UpdateRelationshipCommand(std::string relationship_id, Relationship before,
                                                     Relationship after)
    : relationship_id_(std::move(relationship_id)), before_(std::move(before)), after_(std::move(after)) {
    changed_keys_ = changed_property_keys(before_.properties, after_.properties, before_.label != after_.label);
}

// A relationship that is no longer in the document is skipped silently, here and in revert.
void UpdateRelationshipCommand::apply(CanonicalDocument& document) {
    if (Relationship* relationship = document.find_mutable_relationship(relationship_id_)) *relationship = after_;
}

void UpdateRelationshipCommand::revert(CanonicalDocument& document) {
    if (Relationship* relationship = document.find_mutable_relationship(relationship_id_)) *relationship = before_;
}

// New endpoints or a new kind alter the graph itself and count as structural; a changed label or
// property only touches fields.
LayoutImpact UpdateRelationshipCommand::layout_impact() const {
    const bool same_graph =
        before_.source == after_.source && before_.target == after_.target && before_.kind == after_.kind;
    return same_graph ? LayoutImpact::Fields : LayoutImpact::Structural;
}

bool UpdateRelationshipCommand::can_merge(const ICanonicalCommand& next) const {
    const auto* update = dynamic_cast<const UpdateRelationshipCommand*>(&next);
    return update != nullptr && update->relationship_id_ == relationship_id_ && update->changed_keys_ == changed_keys_;
}

void UpdateRelationshipCommand::merge(ICanonicalCommand& next) {
    after_ = std::move(merged_as<UpdateRelationshipCommand>(next).after_);
    changed_keys_ = changed_property_keys(before_.properties, after_.properties, before_.label != after_.label);
}

// Covers the endpoints of both states, so moving a link from a-b to a-c reports a, b and c, and
// the abandoned end is not missed.
IdSet UpdateRelationshipCommand::affected_ids() const {
    return {before_.source, before_.target, after_.source, after_.target};
}

}  // namespace model::command
