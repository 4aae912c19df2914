/*
 * Changes what a view contains, namely its elements, relationships, regions and type, and can undo
 * each change. Additions append to a list and undo by erasing the last match, while removals
 * remember an index and insert there again. The removing and element-editing commands read the
 * document in their constructors to capture what revert needs, so they must be built before the
 * change is made. SetViewElementCommand reaches furthest: it also alters the document's own
 * elements and the relationships that touch them. Commands that work on a view look it up by id on
 * each call and do nothing when it is missing.
 */
#include "model/command/view_membership_commands.hpp"

#include <algorithm>

namespace model::command {
namespace {

template <class Entry>
void insert_clamped(std::vector<Entry>& list, std::uint64_t position, Entry entry) {
    // The list may have shrunk since the position was recorded, and an iterator past the end would
    // be undefined. Position 7 in a list of 3 becomes 3, which appends.
    const auto at = std::min<std::uint64_t>(position, list.size());
    list.insert(list.begin() + static_cast<std::ptrdiff_t>(at), std::move(entry));
}

template <class Entry, class Matches>
void erase_last(std::vector<Entry>& list, Matches&& matches) {
    const auto found = std::find_if(list.rbegin(), list.rend(), matches);
    // A reverse iterator's base() points one element further on, so the iterator is advanced first
    // to land on the match itself. In [a, b, a] the search for a stops at index 2, where base() is
    // the end; after std::next it is index 2, and that one is erased.
    if (found != list.rend()) list.erase(std::next(found).base());
}

std::optional<std::uint64_t> first_position(const std::vector<std::string>& ids, const std::string& id) {
    const auto found = std::find(ids.begin(), ids.end(), id);
    // An empty result keeps "not listed" apart from index 0, and revert code relies on that
    // difference.
    if (found == ids.end()) return std::nullopt;
    return static_cast<std::uint64_t>(found - ids.begin());
}

}  // namespace

// Every occurrence goes, unlike erase_last, which takes out a single one.
void erase_id(std::vector<std::string>& ids, const std::string& id) { std::erase(ids, id); }

void set_region_assignment(Element& element, const std::string& region_id) {
    // An empty id means no region. The property is then removed instead of being stored as an
    // empty string, so an element that never had a region looks the same again after undo.
    if (region_id.empty()) {
        erase_property(element.properties, "region_id");
    } else {
        element.properties.slot("region_id") = region_id;
    }
}

AddElementToViewCommand::AddElementToViewCommand(std::string view_id, std::string element_id)
    : view_id_(std::move(view_id)), element_id_(std::move(element_id)) {}

void AddElementToViewCommand::apply(CanonicalDocument& document) {
    if (View* view = document.find_mutable_view(view_id_)) view->element_ids.push_back(element_id_);
}

void AddElementToViewCommand::revert(CanonicalDocument& document) {
    View* view = document.find_mutable_view(view_id_);
    if (view == nullptr) return;
    // Apply appended the id, so the last occurrence is the one to take away; an earlier listing of
    // the same element keeps its place.
    erase_last(view->element_ids, [&](const std::string& id) { return id == element_id_; });
}

AddRelationshipToViewCommand::AddRelationshipToViewCommand(std::string view_id, std::string relationship_id,
                                                           std::string source_id, std::string target_id)
    : view_id_(std::move(view_id)),
      relationship_id_(std::move(relationship_id)),
      source_id_(std::move(source_id)),
      target_id_(std::move(target_id)) {}

AddRelationshipToViewCommand::AddRelationshipToViewCommand(std::string view_id, std::string relationship_id,
                                                           const CanonicalDocument& document)
    : view_id_(std::move(view_id)), relationship_id_(std::move(relationship_id)) {
    // If the document has no such relationship, both endpoint ids stay empty and affected_ids
    // leaves them out. Apply still adds the relationship id to the view.
    if (const Relationship* relationship = document.find_relationship(relationship_id_)) {
        source_id_ = relationship->source;
        target_id_ = relationship->target;
    }
}

void AddRelationshipToViewCommand::apply(CanonicalDocument& document) {
    if (View* view = document.find_mutable_view(view_id_)) view->relationship_ids.push_back(relationship_id_);
}

void AddRelationshipToViewCommand::revert(CanonicalDocument& document) {
    View* view = document.find_mutable_view(view_id_);
    if (view == nullptr) return;
    erase_last(view->relationship_ids, [&](const std::string& id) { return id == relationship_id_; });
}

IdSet AddRelationshipToViewCommand::affected_ids() const {
    IdSet ids;
    // An empty id stands for an unknown endpoint and must not be reported as an affected object. A
    // relationship from an element to itself gives one id, since the set drops the repeat.
    if (!source_id_.empty()) ids.insert(source_id_);
    if (!target_id_.empty()) ids.insert(target_id_);
    return ids;
}

RemoveElementFromViewCommand::RemoveElementFromViewCommand(std::string view_id, std::string element_id,
                                                           const CanonicalDocument& document)
    : view_id_(std::move(view_id)), element_id_(std::move(element_id)) {
    const View* view = document.find_view(view_id_);
    if (view == nullptr) return;
    // Position and layout are captured while the element is still in the view, because apply
    // erases both. The position stays empty if the view did not list the element, and revert then
    // does nothing.
    position_ = first_position(view->element_ids, element_id_);
    const auto layout = view->layout.nodes.find(element_id_);
    if (layout != view->layout.nodes.end()) layout_ = layout->second;
}

void RemoveElementFromViewCommand::apply(CanonicalDocument& document) {
    View* view = document.find_mutable_view(view_id_);
    if (view == nullptr) return;
    erase_id(view->element_ids, element_id_);
    view->layout.nodes.erase(element_id_);
}

void RemoveElementFromViewCommand::revert(CanonicalDocument& document) {
    View* view = document.find_mutable_view(view_id_);
    if (view == nullptr || !position_) return;
    insert_clamped(view->element_ids, *position_, element_id_);
    if (layout_) view->layout.nodes[element_id_] = *layout_;
}

// One command covers three cases. An empty next_ means delete, an empty previous_ means create,
// and both being set means edit.
SetViewElementCommand::SetViewElementCommand(std::string view_id, std::string element_id,
                                             std::optional<Element> next, const CanonicalDocument& document)
    : view_id_(std::move(view_id)), element_id_(std::move(element_id)), next_(std::move(next)) {
    const Element* element = document.find_element(element_id_);
    const View* view = document.find_view(view_id_);
    // Leaving early keeps previous_ and the relationship captures empty, which is what later marks
    // the command as a creation.
    if (element == nullptr || view == nullptr) return;
    ElementPlacement& previous = previous_.emplace();
    previous.element = *element;
    // An element that exists but is not listed in this view gets the list's size as its position,
    // which is the end.
    previous.position = first_position(view->element_ids, element_id_).value_or(view->element_ids.size());
    const auto layout = view->layout.nodes.find(element_id_);
    if (layout != view->layout.nodes.end()) previous.layout = layout->second;

    const IdList touching = collect_touching_relationships(document, {element_id_});
    // The dereference relies on collect_touching_relationships returning only ids that the
    // document holds. Full copies are kept because a delete removes the relationships from the
    // document as well.
    for (const std::string& id : touching) relationships_.push_back(*document.find_relationship(id));
    positions_ = capture_positions(document, {element_id_}, touching);
    relationship_views_ = capture_view_snapshots(document, {}, touching);
}

// Serves both applying a delete and reverting a creation. In the second case relationships_ is
// empty, so only the element itself and its view entries go.
void SetViewElementCommand::remove_element(CanonicalDocument& document, View& view) const {
    erase_id(view.element_ids, element_id_);
    view.layout.nodes.erase(element_id_);
    if (!relationships_.empty()) {
        // The relationships are taken out along with the element, so that none is left pointing at
        // an endpoint that no longer exists.
        IdHashSet ids;
        for (const Relationship& relationship : relationships_) ids.insert(relationship.id);
        remove_deleted_from_views(document, {}, ids);
        document.remove_relationships(ids);
    }
    document.remove_element(element_id_);
}

// Revert calls this after the element is back in the document, so the relationships find their
// endpoint again. Positions come last, when all the captured objects exist once more.
void SetViewElementCommand::restore_positions_and_relationships(CanonicalDocument& document) const {
    for (const Relationship& relationship : relationships_) document.add_relationship(relationship);
    restore_view_snapshots(document, relationship_views_);
    restore_positions(document, positions_);
}

void SetViewElementCommand::apply(CanonicalDocument& document) {
    View* view = document.find_mutable_view(view_id_);
    if (view == nullptr) return;
    if (!next_) {
        remove_element(document, *view);
        return;
    }
    // An existing element is overwritten whole and its place in the view is left alone. Only a new
    // one is added to the document and appended to the view.
    if (Element* element = document.find_mutable_element(element_id_)) {
        *element = *next_;
        return;
    }
    document.add_element(*next_);
    view->element_ids.push_back(element_id_);
}

void SetViewElementCommand::revert(CanonicalDocument& document) {
    View* view = document.find_mutable_view(view_id_);
    if (view == nullptr) return;
    if (!previous_) {
        remove_element(document, *view);
        return;
    }
    // The element is still there after an edit, and putting its old value back is enough. After a
    // delete it is missing, so the rest of the function rebuilds the element, its place, its
    // layout and its relationships.
    if (Element* element = document.find_mutable_element(element_id_)) {
        *element = previous_->element;
        return;
    }
    document.add_element(previous_->element);
    insert_clamped(view->element_ids, previous_->position, element_id_);
    if (previous_->layout) view->layout.nodes[element_id_] = *previous_->layout;
    restore_positions_and_relationships(document);
}

std::string SetViewElementCommand::label() const {
    // An edit or creation shows the new name. A delete shows the captured one, or empty quotes
    // when nothing was captured.
    if (next_) return (previous_ ? "Edit element '" : "Create element '") + next_->name + "'";
    return "Delete element '" + (previous_ ? previous_->element.name : std::string()) + "'";
}

bool SetViewElementCommand::can_merge(const ICanonicalCommand& next) const {
    const auto* other = dynamic_cast<const SetViewElementCommand*>(&next);
    return other != nullptr && other->view_id_ == view_id_ && other->element_id_ == element_id_;
}

void SetViewElementCommand::merge(ICanonicalCommand& next) {
    // Only the target state is taken over, while previous_ and the captures stay those of the
    // first command. Creating 'A' and then renaming it to 'B' becomes "Create element 'B'", and
    // one revert removes it.
    next_ = std::move(merged_as<SetViewElementCommand>(next).next_);
}

IdSet SetViewElementCommand::removed_ids() const {
    // Edits and creations remove nothing. A delete also reports the touching relationships, as
    // they leave the document together with the element.
    if (next_) return {};
    IdSet ids{element_id_};
    for (const Relationship& relationship : relationships_) ids.insert(relationship.id);
    return ids;
}

AddRegionToViewCommand::AddRegionToViewCommand(std::string view_id, ViewRegion region)
    : view_id_(std::move(view_id)), region_(std::move(region)) {}

void AddRegionToViewCommand::apply(CanonicalDocument& document) {
    if (View* view = document.find_mutable_view(view_id_)) view->regions.push_back(region_);
}

void AddRegionToViewCommand::revert(CanonicalDocument& document) {
    View* view = document.find_mutable_view(view_id_);
    if (view == nullptr) return;
    // Matches by id and not by content, so the region is still found if its other fields were
    // changed after it was added.
    erase_last(view->regions, [&](const ViewRegion& region) { return region.id == region_.id; });
}

RemoveRegionFromViewCommand::RemoveRegionFromViewCommand(std::string view_id, std::string region_id,
                                                         const CanonicalDocument& document)
    : view_id_(std::move(view_id)), region_id_(std::move(region_id)) {
    const View* view = document.find_view(view_id_);
    if (view == nullptr) return;
    const auto found = std::find_if(view->regions.begin(), view->regions.end(),
                                    [&](const ViewRegion& region) { return region.id == region_id_; });
    if (found == view->regions.end()) return;
    // position_ is set only when the region was found. Revert checks it, so a default-constructed
    // removed_ is never inserted into a view.
    position_ = static_cast<std::uint64_t>(found - view->regions.begin());
    removed_ = *found;
}

void RemoveRegionFromViewCommand::apply(CanonicalDocument& document) {
    View* view = document.find_mutable_view(view_id_);
    if (view == nullptr) return;
    std::erase_if(view->regions, [&](const ViewRegion& region) { return region.id == region_id_; });
}

void RemoveRegionFromViewCommand::revert(CanonicalDocument& document) {
    View* view = document.find_mutable_view(view_id_);
    if (view == nullptr || !position_) return;
    insert_clamped(view->regions, *position_, removed_);
}

// The old type comes from the caller and is not read from the view, so it must be the type in
// force before apply for revert to be right.
SetViewTypeCommand::SetViewTypeCommand(std::string view_id, ViewType old_type, ViewType new_type)
    : view_id_(std::move(view_id)), old_type_(old_type), new_type_(new_type) {}

void SetViewTypeCommand::apply(CanonicalDocument& document) {
    if (View* view = document.find_mutable_view(view_id_)) view->type = new_type_;
}

void SetViewTypeCommand::revert(CanonicalDocument& document) {
    if (View* view = document.find_mutable_view(view_id_)) view->type = old_type_;
}

ReassignElementRegionCommand::ReassignElementRegionCommand(std::string element_id, std::string old_region_id,
                                                           std::string new_region_id)
    : element_id_(std::move(element_id)),
      old_region_id_(std::move(old_region_id)),
      new_region_id_(std::move(new_region_id)) {}

// The assignment lives on the element as a property, so no view is looked up. An empty old or new
// id clears the property, which lets revert return to "no region".
void ReassignElementRegionCommand::apply(CanonicalDocument& document) {
    if (Element* element = document.find_mutable_element(element_id_)) set_region_assignment(*element, new_region_id_);
}

void ReassignElementRegionCommand::revert(CanonicalDocument& document) {
    if (Element* element = document.find_mutable_element(element_id_)) set_region_assignment(*element, old_region_id_);
}

}  // namespace model::command
