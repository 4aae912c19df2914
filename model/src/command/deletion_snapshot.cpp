/*
 * Records where elements and relationships stand in the document and in its views, takes them out
 * of the views, and puts them back from that record. The capture functions have to run while the
 * deleted ids are still in place, because they store indexes into the full lists. Removal parks
 * trivia and repairs placements first, then erases ids from the lists and layouts. Restoring
 * relies on ascending saved indexes and on recomputing the same parked form of trivia that removal
 * wrote, so both sides share one helper for it.
 */
#include "model/command/deletion_snapshot.hpp"

#include <algorithm>
#include <unordered_map>

#include "app/log_message.hpp"
#include "model/c4/c4_sequence_entries.hpp"
#include "model/fields/groups.hpp"
#include "model/fields/layout_rules.hpp"

namespace model::command {
namespace {

IdHashSet to_set(const IdList& ids) { return IdHashSet(ids.begin(), ids.end()); }

// Where the first record of each id stands, ascending.
template <class Record, class Find>
std::vector<IdPosition> positions_of(const std::vector<Record>& records, bool duplicates, const IdHashSet& ids,
                                     Find&& find) {
    std::vector<IdPosition> out;
    if (ids.empty()) return out;
    if (!duplicates) {
        // Without duplicates, find gives the single record, and its distance from the start of the
        // vector is its index. The pointer therefore has to point into records itself. The hash
        // set yields ids in no useful order, hence the sort.
        for (const std::string& id : ids) {
            if (const Record* record = find(id)) {
                out.push_back(IdPosition{id, static_cast<std::uint64_t>(record - records.data())});
            }
        }
        std::sort(out.begin(), out.end(), [](const IdPosition& a, const IdPosition& b) { return a.index < b.index; });
        return out;
    }
    // With duplicates the list itself is walked, so the lowest index wins for each id. Ids a, b, a
    // with a wanted give only position 0. The walk is already ascending and needs no sort.
    IdHashSet seen;
    for (std::size_t index = 0; index < records.size(); ++index) {
        const std::string& id = records[index].id;
        if (ids.count(id) != 0 && seen.insert(id).second) out.push_back(IdPosition{id, index});
    }
    return out;
}

// Where each id first stands in the list.
std::unordered_map<std::string_view, std::size_t> first_indexes(const std::vector<std::string>& list) {
    // Keys are views of the list's own strings, so the map is valid only while the list stays
    // alive and unchanged. emplace keeps the earlier entry: for a, b, a the index of a stays 0.
    std::unordered_map<std::string_view, std::size_t> indexes;
    indexes.reserve(list.size());
    for (std::size_t index = 0; index < list.size(); ++index) indexes.emplace(list[index], index);
    return indexes;
}

// Up to this many ids are compared in turn rather than hashed.
constexpr std::size_t kFewIds = 8;

// Ids of one length mostly differ in their last character: test it before
// comparing the rest.
inline bool same_id(std::string_view a, std::string_view b) {
    // The empty test guards back(), which has no defined result on an empty string.
    return a.size() == b.size() && (a.empty() || a.back() == b.back()) && a == b;
}

// Entries are read as string views, so one search serves lists of strings and lists of views.
// Returns the list's end when the id is absent.
template <class Ids>
auto find_id(Ids& list, std::string_view id) {
    return std::find_if(list.begin(), list.end(), [&](std::string_view entry) { return same_id(entry, id); });
}

// Whether an id is one of a set.
class IdFilter {
public:
    // Keeps a reference to the set and, for up to eight ids, views of its strings. The set must
    // outlive the filter and every copy of it, and must not change meanwhile.
    explicit IdFilter(const IdHashSet& ids) : ids_(ids) {
        if (ids.size() <= kFewIds) few_.assign(ids.begin(), ids.end());
    }
    bool operator()(const std::string& id) const {
        // Must test the same limit as the constructor: above it few_ was left empty, and a scan
        // would match nothing. An empty set also ends in the scan and matches no id.
        if (ids_.size() > kFewIds) return ids_.count(id) != 0;
        if (few_.size() == 1) return same_id(few_.front(), id);
        return find_id(few_, id) != few_.end();
    }

private:
    const IdHashSet& ids_;
    std::vector<std::string_view> few_;
};

// A few ids are looked for in the list itself; many through an index of it.
struct ListPositions {
    // wanted is the number of lookups to come, not the length of the list. Building the index
    // costs one pass over the list, which pays off only when many lookups share it.
    ListPositions(const std::vector<std::string>& list, std::size_t wanted) : list(list) {
        if (wanted > kFewIds) indexes = first_indexes(list);
    }
    std::optional<std::size_t> operator()(const std::string& id) const;

    const std::vector<std::string>& list;
    std::optional<std::unordered_map<std::string_view, std::size_t>> indexes;
};

std::optional<std::size_t> first_index(const std::vector<std::string>& list, const std::string& id);

std::optional<std::size_t> ListPositions::operator()(const std::string& id) const {
    // An unset index means scan the list; an index that is set but empty means the list itself was
    // empty.
    if (!indexes) return first_index(list, id);
    const auto found = indexes->find(id);
    if (found == indexes->end()) return std::nullopt;
    return found->second;
}

std::optional<std::size_t> first_index(const std::vector<std::string>& list, const std::string& id) {
    const auto found = find_id(list, id);
    if (found == list.end()) return std::nullopt;
    return static_cast<std::size_t>(found - list.begin());
}

// Gives the form a trivia entry takes once its owner is gone: anchored to the end, in the before
// slot, with all else kept. detach_trivia writes this form and restore_view_snapshots computes it
// again to recognise the entry, so a change here affects both.
ViewTrivia end_form(const ViewTrivia& entry) {
    ViewTrivia parked = entry;
    parked.anchor = TriviaAnchor{TriviaTarget::end, {}, {}};
    parked.slot = TriviaSlot::before;
    return parked;
}

// The element after the deleted one in the view's list that survives and
// shares the group.
std::optional<std::string> surviving_next_element(const View& view, const std::string& deleted,
                                                  const IdHashSet& element_ids, const std::string& scope_id,
                                                  const GroupMembershipIndex& groups) {
    // The search starts at the deleted id's own place, so the view's list must still contain it.
    // With the list a, b, c, d and b and c deleted, the search from b skips c and returns d if d
    // is in the wanted group.
    const auto start = first_index(view.element_ids, deleted);
    if (!start) return std::nullopt;
    for (std::size_t index = *start + 1; index < view.element_ids.size(); ++index) {
        const std::string& id = view.element_ids[index];
        if (element_ids.count(id) != 0) continue;
        const auto link = groups.find(id);
        // An element without a membership link counts as having an empty group id, which matches
        // an empty scope_id.
        const std::string group = link != groups.end() ? link->second->source : std::string();
        if (group == scope_id) return id;
    }
    return std::nullopt;
}

// Works like surviving_next_element but without a group test: the first later relationship that is
// not deleted is taken.
std::optional<std::string> surviving_next_relationship(const View& view, const std::string& deleted,
                                                       const IdHashSet& relationship_ids) {
    const auto start = first_index(view.relationship_ids, deleted);
    if (!start) return std::nullopt;
    for (std::size_t index = *start + 1; index < view.relationship_ids.size(); ++index) {
        if (relationship_ids.count(view.relationship_ids[index]) == 0) return view.relationship_ids[index];
    }
    return std::nullopt;
}

// Where each id first stands among the ids asked for; empty when they are
// few or one repeats.
using IdOrder = std::unordered_map<std::string_view, std::size_t>;

IdOrder id_order(const IdList& ids) {
    IdOrder order;
    if (ids.size() <= kFewIds) return order;
    order.reserve(ids.size());
    for (std::size_t index = 0; index < ids.size(); ++index) order.emplace(ids[index], index);
    // A repeated id would be reported once by the walk in ids_in_view but twice by the one-by-one
    // path. Clearing the map sends such requests down the one-by-one path.
    if (order.size() != ids.size()) order.clear();
    return order;
}

// The indexes of the ids asked for that may stand in the view's list or
// layout, ascending. Many ids are found by walking the view's entries; a
// few are all given, to be looked up one by one.
template <class Layout>
std::vector<std::size_t> ids_in_view(const IdList& ids, const IdOrder& order, const std::vector<std::string>& list,
                                     const Layout& layout) {
    std::vector<std::size_t> indexes;
    // The walk is used only when the view holds fewer than two entries per wanted id. For 100 ids,
    // 30 listed and 30 laid out make 60, under 200, so the view is walked; 150 of each make 300,
    // so all indexes are returned and the caller drops ids the view lacks.
    if (order.empty() || list.size() + layout.size() >= 2 * ids.size()) {
        indexes.resize(ids.size());
        for (std::size_t index = 0; index < ids.size(); ++index) indexes[index] = index;
        return indexes;
    }
    // An id often stands in both the list and the layout; the flags let its index through once.
    std::vector<char> seen(ids.size(), 0);
    const auto mark = [&](std::string_view id) {
        const auto found = order.find(id);
        if (found == order.end() || seen[found->second] != 0) return;
        seen[found->second] = 1;
        indexes.push_back(found->second);
    };
    for (const std::string& id : list) mark(id);
    for (const auto& entry : layout) mark(entry.first);
    // The walk finds ids in view order; sorting returns them to the order in which they were asked
    // for, as on the other path.
    std::sort(indexes.begin(), indexes.end());
    return indexes;
}

// Walks whichever of the two is smaller.
template <class Layout>
void erase_layout_entries(Layout& layout, const IdHashSet& ids) {
    if (ids.size() <= layout.size()) {
        for (const std::string& id : ids) layout.erase(id);
        return;
    }
    std::erase_if(layout, [&](const auto& entry) { return ids.count(entry.first) != 0; });
}

struct ListedId {
    std::uint64_t position = 0;
    std::string id;
};

void restore_listed_ids(std::vector<std::string>& list, std::vector<ListedId> listed) {
    if (listed.empty()) return;
    // Positions refer to the full list, so lower ones must go in first. Take a, b, c, d with a and
    // b removed: inserting a at 0 and then b at 1 rebuilds the list, while b first would give c,
    // b, d and end as a, c, b, d.
    std::stable_sort(listed.begin(), listed.end(),
                     [](const ListedId& a, const ListedId& b) { return a.position < b.position; });
    if (listed.size() <= kFewIds) {
        for (ListedId& entry : listed) {
            // An id that is already in the list stays where it is, so restoring twice adds
            // nothing.
            if (find_id(list, entry.id) != list.end()) continue;
            // The list may have become shorter since the capture; a position past its end then
            // means append.
            const auto at = std::min<std::uint64_t>(entry.position, list.size());
            list.insert(list.begin() + static_cast<std::ptrdiff_t>(at), std::move(entry.id));
        }
        return;
    }
    // Owned copies: inserting moves the list's strings.
    std::unordered_set<std::string> present(list.begin(), list.end());
    for (ListedId& entry : listed) {
        // A failed insert means the id is in the list already or came earlier in listed, the same
        // rule as the scan above.
        if (!present.insert(entry.id).second) continue;
        const auto at = std::min<std::uint64_t>(entry.position, list.size());
        list.insert(list.begin() + static_cast<std::ptrdiff_t>(at), std::move(entry.id));
    }
}

template <class Entry>
void insert_clamped(std::vector<Entry>& list, std::uint64_t index, const Entry& entry) {
    const auto at = std::min<std::uint64_t>(index, list.size());
    list.insert(list.begin() + static_cast<std::ptrdiff_t>(at), entry);
}

}  // namespace

// Finds relationships with a deleted element at either end. The result follows document order and
// holds each relationship id once, even if several records share it.
IdList collect_touching_relationships(const CanonicalDocument& document, const IdHashSet& element_ids) {
    IdList ids;
    if (element_ids.empty()) return ids;
    IdHashSet seen;
    const IdFilter deleted(element_ids);
    for (const Relationship& relationship : document.relationships()) {
        const bool touches = deleted(relationship.source) || deleted(relationship.target);
        if (touches && seen.insert(relationship.id).second) ids.push_back(relationship.id);
    }
    return ids;
}

// Finds Note elements whose note_link property names one of the given relationships. Ids come in
// document order and, unlike in collect_touching_relationships, an id shared by two such notes
// appears twice.
IdList collect_linked_notes(const CanonicalDocument& document, const IdHashSet& relationship_ids) {
    IdList ids;
    if (relationship_ids.empty()) return ids;
    for (const Element& element : document.elements()) {
        if (element.kind != ElementKind::Note) continue;
        if (relationship_ids.count(property_value(element.properties, "note_link")) != 0) ids.push_back(element.id);
    }
    return ids;
}

// Must run before the records are removed, since the indexes describe the document's lists at the
// time of the call. Ids the document does not hold are left out.
PositionSnapshot capture_positions(const CanonicalDocument& document, const IdList& element_ids,
                                   const IdList& relationship_ids) {
    return PositionSnapshot{
        positions_of(document.elements(), document.has_duplicate_element_ids(), to_set(element_ids),
                     [&](const std::string& id) { return document.find_element(id); }),
        positions_of(document.relationships(), document.has_duplicate_relationship_ids(), to_set(relationship_ids),
                     [&](const std::string& id) { return document.find_relationship(id); })};
}

void restore_positions(CanonicalDocument& document, const PositionSnapshot& snapshot) {
    document.place_elements(snapshot.elements);
    document.place_relationships(snapshot.relationships);
}

// The kind of target picks the set to look in, so an element and a relationship with the same id
// are not confused. A target of another kind never counts as deleted.
bool target_is_deleted(const TriviaAnchor& target, const IdHashSet& element_ids, const IdHashSet& relationship_ids) {
    switch (trivia_target_object_kind(target.target)) {
        case ObjectKind::element: return element_ids.count(target.owner) != 0;
        case ObjectKind::relation: return relationship_ids.count(target.owner) != 0;
        default: return false;
    }
}

bool reference_is_deleted(const ObjectRef& ref, const IdHashSet& element_ids, const IdHashSet& relationship_ids) {
    switch (ref.kind) {
        case ObjectKind::element: return element_ids.count(ref.id) != 0;
        case ObjectKind::relation: return relationship_ids.count(ref.id) != 0;
        default: return false;
    }
}

std::vector<ViewSnapshot> capture_view_snapshots(const CanonicalDocument& document, const IdList& element_ids,
                                                 const IdList& relationship_ids) {
    const IdHashSet elements = to_set(element_ids);
    const IdHashSet relationships = to_set(relationship_ids);
    const IdOrder element_order = id_order(element_ids);
    const IdOrder relationship_order = id_order(relationship_ids);
    std::vector<ViewSnapshot> snapshots;
    snapshots.reserve(document.views().size());
    for (const View& view : document.views()) {
        // Every view gets a snapshot, even one that loses nothing; its lists then stay empty and
        // restoring it changes nothing.
        ViewSnapshot& snapshot = snapshots.emplace_back();
        snapshot.view_id = view.id;
        // The property is saved as a whole, before remove_deleted_from_views passes the view to
        // drop_c4_sequence_entries. If the view has no such property, nothing is saved and
        // restoring leaves it alone.
        if (view.type == ViewType::C4Dynamic && !relationship_ids.empty()) {
            if (const std::string* value = find_property_value(view.properties, "c4_dynamic_sequence")) {
                snapshot.properties.slot("c4_dynamic_sequence") = *value;
            }
        }
        const std::vector<std::size_t> nodes =
            ids_in_view(element_ids, element_order, view.element_ids, view.layout.nodes);
        const ListPositions listed_elements(view.element_ids, nodes.size());
        for (std::size_t wanted : nodes) {
            const std::string& id = element_ids[wanted];
            const auto index = listed_elements(id);
            const auto layout = view.layout.nodes.find(id);
            // An element may be listed without a layout or laid out without being listed; it is
            // skipped only when both are missing.
            if (!index && layout == view.layout.nodes.end()) continue;
            NodeSnapshot& node = snapshot.nodes.emplace_back();
            node.element_id = id;
            node.listed = index.has_value();
            // For an unlisted element the position is only a filler, as restoring reads it just
            // for listed ones.
            node.position = index.value_or(view.element_ids.size());
            if (layout != view.layout.nodes.end()) node.layout = layout->second;
        }
        const std::vector<std::size_t> edges =
            ids_in_view(relationship_ids, relationship_order, view.relationship_ids, view.layout.edges);
        const ListPositions listed_relationships(view.relationship_ids, edges.size());
        for (std::size_t wanted : edges) {
            const std::string& id = relationship_ids[wanted];
            const auto index = listed_relationships(id);
            const auto layout = view.layout.edges.find(id);
            if (!index && layout == view.layout.edges.end()) continue;
            EdgeSnapshot& edge = snapshot.edges.emplace_back();
            edge.relationship_id = id;
            edge.listed = index.has_value();
            edge.position = index.value_or(view.relationship_ids.size());
            if (layout != view.layout.edges.end()) edge.layout = layout->second;
        }
        if (elements.empty() && relationships.empty()) continue;
        // Indexes count the trivia list as it is before gaps are dropped, and they are saved in
        // ascending order. restore_view_snapshots depends on both.
        for (std::size_t index = 0; index < view.trivia.size(); ++index) {
            if (target_is_deleted(view.trivia[index].anchor, elements, relationships)) {
                snapshot.trivia.push_back(IndexedTrivia{index, view.trivia[index]});
            }
        }
        for (std::size_t index = 0; index < view.placements.size(); ++index) {
            const StatementPlacement& placement = view.placements[index];
            // A deleted statement loses its placement, while a deleted scope or next gets
            // rewritten by repair_placements. The original is saved in all three cases.
            if (target_is_deleted(placement.statement, elements, relationships) ||
                reference_is_deleted(placement.scope, elements, relationships) ||
                reference_is_deleted(placement.next, elements, relationships)) {
                snapshot.placements.push_back(IndexedPlacement{index, placement});
            }
        }
    }
    return snapshots;
}

void detach_trivia(std::vector<ViewTrivia>& trivia, const IdHashSet& element_ids,
                   const IdHashSet& relationship_ids) {
    if (element_ids.empty() && relationship_ids.empty()) return;
    // Gaps tied to a deleted object are dropped, while other trivia is kept and moved to its end
    // form without changing its order in the list.
    std::erase_if(trivia, [&](const ViewTrivia& entry) {
        return entry.kind == TriviaKind::gap && target_is_deleted(entry.anchor, element_ids, relationship_ids);
    });
    for (ViewTrivia& entry : trivia) {
        if (target_is_deleted(entry.anchor, element_ids, relationship_ids)) entry = end_form(entry);
    }
}

void detach_view_trivia(View& view, const IdHashSet& element_ids, const IdHashSet& relationship_ids) {
    detach_trivia(view.trivia, element_ids, relationship_ids);
}

// Has to run while the view's lists still hold the deleted ids, because the search for a following
// survivor starts from the deleted one's position.
void repair_placements(const CanonicalDocument& document, View& view, const IdHashSet& element_ids,
                       const IdHashSet& relationship_ids) {
    if (view.placements.empty() || (element_ids.empty() && relationship_ids.empty())) return;
    const GroupMembershipIndex groups = group_membership_index(document, view);
    std::erase_if(view.placements, [&](const StatementPlacement& placement) {
        return target_is_deleted(placement.statement, element_ids, relationship_ids);
    });
    for (StatementPlacement& placement : view.placements) {
        // With the scope gone, next is cleared as well, since it named a neighbour inside that
        // scope. No substitute is searched for.
        if (reference_is_deleted(placement.scope, element_ids, relationship_ids)) {
            placement.scope = ObjectRef{};
            placement.next = ObjectRef{};
            continue;
        }
        if (!reference_is_deleted(placement.next, element_ids, relationship_ids)) continue;
        // reference_is_deleted accepts only elements and relations, so whatever is not a relation
        // here is an element. The kind stays as it is and only the id is replaced.
        const std::optional<std::string> next =
            placement.next.kind == ObjectKind::relation
                ? surviving_next_relationship(view, placement.next.id, relationship_ids)
                : surviving_next_element(view, placement.next.id, element_ids, placement.scope.id, groups);
        if (next) {
            placement.next.id = *next;
        } else {
            placement.next = ObjectRef{};
        }
    }
}

void restore_view_snapshots(CanonicalDocument& document, const std::vector<ViewSnapshot>& snapshots) {
    for (const ViewSnapshot& snapshot : snapshots) {
        View* view = document.find_mutable_view(snapshot.view_id);
        // A view that no longer exists is passed over, and the other snapshots are still applied.
        if (view == nullptr) continue;
        std::vector<ListedId> listed;
        for (const NodeSnapshot& node : snapshot.nodes) {
            if (node.listed) listed.push_back(ListedId{node.position, node.element_id});
            if (node.layout) view->layout.nodes[node.element_id] = *node.layout;
        }
        restore_listed_ids(view->element_ids, std::move(listed));
        // A moved-from vector has unspecified content; clear makes it empty before it is filled
        // with relationships.
        listed.clear();
        for (const EdgeSnapshot& edge : snapshot.edges) {
            if (edge.listed) listed.push_back(ListedId{edge.position, edge.relationship_id});
            if (edge.layout) view->layout.edges[edge.relationship_id] = *edge.layout;
        }
        restore_listed_ids(view->relationship_ids, std::move(listed));
        for (const auto& [key, value] : snapshot.properties) view->properties.slot(key) = value;
        for (const IndexedTrivia& saved : snapshot.trivia) {
            // Gaps go back first, so that the saved indexes fit the list again. From comment, gap,
            // comment, all on a deleted element, two parked comments remain; putting the gap back
            // at 1 moves the second comment to its saved index 2.
            if (saved.entry.kind == TriviaKind::gap) insert_clamped(view->trivia, saved.index, saved.entry);
        }
        for (const IndexedTrivia& saved : snapshot.trivia) {
            if (saved.entry.kind == TriviaKind::gap) continue;
            const ViewTrivia parked = end_form(saved.entry);
            auto& trivia = view->trivia;
            std::vector<ViewTrivia>::iterator found = trivia.end();
            // The saved index is tried first because two entries that differ only in anchor or
            // slot park to equal values, and a search would find the first of them. The search
            // covers a list that has shifted since.
            if (saved.index < trivia.size() && trivia[saved.index] == parked) {
                found = trivia.begin() + static_cast<std::ptrdiff_t>(saved.index);
            } else {
                found = std::find(trivia.begin(), trivia.end(), parked);
            }
            // If the parked form is nowhere in the list, the entry was changed or removed in the
            // meantime and is not brought back.
            if (found != trivia.end()) *found = saved.entry;
        }
        for (const IndexedPlacement& saved : snapshot.placements) {
            auto& placements = view->placements;
            // A placement that was only repaired is still there under its statement and gets its
            // old scope and next back. One that was removed is inserted, in ascending index order
            // so that earlier inserts make later indexes fit.
            const auto found = std::find_if(placements.begin(), placements.end(), [&](const StatementPlacement& p) {
                return p.statement == saved.entry.statement;
            });
            if (found != placements.end()) {
                *found = saved.entry;
            } else {
                insert_clamped(placements, saved.index, saved.entry);
            }
        }
    }
}

void remove_deleted_from_views(CanonicalDocument& document, const IdHashSet& elements, const IdHashSet& relationships) {
    for (View& view : document.mutable_views()) {
        // Trivia and placements come before the erasing below, since repair_placements reads the
        // deleted ids' positions from the view's lists.
        detach_view_trivia(view, elements, relationships);
        repair_placements(document, view, elements, relationships);
        const std::string problem = drop_c4_sequence_entries(view, relationships);
        // A reported problem is only logged; the rest of the removal goes on for this view and the
        // following ones.
        if (!problem.empty()) app::log_message(app::kLogWarn, problem);
        if (!elements.empty()) {
            std::erase_if(view.element_ids, IdFilter(elements));
            erase_layout_entries(view.layout.nodes, elements);
        }
        if (!relationships.empty()) {
            std::erase_if(view.relationship_ids, IdFilter(relationships));
            erase_layout_entries(view.layout.edges, relationships);
        }
    }
}

}  // namespace model::command
