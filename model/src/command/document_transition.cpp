/*
 * Carries the difference between two document states, from and to, onto a live document that may
 * have moved on in the meantime. Each record id is looked up in all three states: what the change
 * touched takes the state in to, and what it left alone keeps the state in live. Elements and
 * relationships share one merge, told apart by a small adapter type, and views get their own merge
 * because layout, listed ids and trivia are each combined by a different rule. Only live is
 * written; from and to are read-only inputs that also serve as the before and after of the
 * command.
 */
#include "model/command/document_transition.hpp"

#include <algorithm>
#include <unordered_map>
#include <unordered_set>
#include <utility>
#include <vector>

namespace model::command {
namespace {

struct ElementRecords {
    static const std::vector<Element>& list(const CanonicalDocument& doc) { return doc.elements(); }
    static const Element* find(const CanonicalDocument& doc, std::string_view id) { return doc.find_element(id); }
    static void put(CanonicalDocument& doc, std::vector<Element> records) { doc.set_elements(std::move(records)); }
};

struct RelationshipRecords {
    static const std::vector<Relationship>& list(const CanonicalDocument& doc) { return doc.relationships(); }
    static const Relationship* find(const CanonicalDocument& doc, std::string_view id) {
        return doc.find_relationship(id);
    }
    static void put(CanonicalDocument& doc, std::vector<Relationship> records) {
        doc.set_relationships(std::move(records));
    }
};

// The records of to, each the live one when the change left it alone, then
// the records only live holds.
template <class Records>
void merge_records(CanonicalDocument& live, const CanonicalDocument& from, const CanonicalDocument& to) {
    using Record = typename std::decay_t<decltype(Records::list(live))>::value_type;
    // With from [A, B], to [A, B2] and live [A1, B, C] the result is [A1, B2, C]: A was left alone
    // so the live A1 stays, B was changed so B2 wins, and C is unknown to the change so it goes
    // last.
    std::vector<Record> merged;
    merged.reserve(Records::list(to).size() + Records::list(live).size());
    for (const Record& target : Records::list(to)) {
        const Record* start = Records::find(from, target.id);
        if (start && *start == target) {
            // A record the change left alone but live has since deleted is not brought back.
            if (const Record* current = Records::find(live, target.id)) merged.push_back(*current);
        } else {
            // New and changed records come from to whatever live holds, so a later live edit of
            // the same record is replaced and a record deleted from live returns.
            merged.push_back(target);
        }
    }
    for (const Record& current : Records::list(live)) {
        // An id that from holds and to lacks was removed by the change, so it is dropped here even
        // if live edited it since.
        if (Records::find(from, current.id) || Records::find(to, current.id)) continue;
        merged.push_back(current);
    }
    // The live list is replaced only once every lookup in it is done, because the loops above
    // still read it.
    Records::put(live, std::move(merged));
}

// Entries the change removed leave the live map unless the id stays listed
// and live changed the entry since; entries the change set win.
template <class Map>
void merge_layout_entries(Map& live, const Map& from, const Map& to, const std::vector<std::string>& listed) {
    for (const auto& [key, value] : from) {
        if (to.count(key) != 0) continue;
        // An id no longer listed has no use for a layout entry, so it goes whatever value live
        // has.
        if (std::find(listed.begin(), listed.end(), key) == listed.end()) {
            live.erase(key);
            continue;
        }
        const auto current = live.find(key);
        // A listed id loses its entry only while live still has the value from had. With from x=1,
        // no x in to and live x=2, the 2 stays.
        if (current != live.end() && current->second == value) live.erase(current);
    }
    for (const auto& [key, value] : to) {
        const auto start = from.find(key);
        // An entry equal on both sides was not part of the change, so live keeps its own value, or
        // its lack of one.
        if (start != from.end() && start->second == value) continue;
        live.insert_or_assign(key, value);
    }
}

// Ids live lists that neither side of the change lists, in live order.
std::vector<std::string> live_only_ids(const std::vector<std::string>& live, const std::vector<std::string>& from,
                                       const std::vector<std::string>& to) {
    const std::unordered_set<std::string> known(from.begin(), from.end());
    // Starts with the ids in to and grows with each id kept, so an id live lists twice comes out
    // once: live [a, b, x, x], from [a] and to [b] give [x].
    std::unordered_set<std::string> taken(to.begin(), to.end());
    std::vector<std::string> kept;
    for (const std::string& id : live) {
        if (known.count(id) == 0 && taken.insert(id).second) kept.push_back(id);
    }
    return kept;
}

// True when the anchor's owner is in the set that fits its target. Targets other than element and
// relation give false, so entries anchored to them are not carried over.
bool anchors_kept(const TriviaAnchor& anchor, const std::unordered_set<std::string>& elements,
                  const std::unordered_set<std::string>& relationships) {
    if (anchor.target == TriviaTarget::element) return elements.count(anchor.owner) != 0;
    if (anchor.target == TriviaTarget::relation) return relationships.count(anchor.owner) != 0;
    return false;
}

// The view of to, with the layout merged and what live added to the view for
// objects the change never knew carried along.
View merged_view(const View& live, const View* from, const View& to) {
    View result = to;
    // Without a from state there is nothing to compare with, so the view in to is taken whole.
    if (!from) return result;
    // The layout merge edits its first argument in place and expects the live entries there, so
    // these copies must come before the two calls below.
    result.layout.nodes = live.layout.nodes;
    result.layout.edges = live.layout.edges;
    merge_layout_entries(result.layout.nodes, from->layout.nodes, to.layout.nodes, to.element_ids);
    merge_layout_entries(result.layout.edges, from->layout.edges, to.layout.edges, to.relationship_ids);

    const std::vector<std::string> elements = live_only_ids(live.element_ids, from->element_ids, to.element_ids);
    const std::vector<std::string> relationships =
        live_only_ids(live.relationship_ids, from->relationship_ids, to.relationship_ids);
    // With no live additions, the trivia and placements of to stand as they are.
    if (elements.empty() && relationships.empty()) return result;
    result.element_ids.insert(result.element_ids.end(), elements.begin(), elements.end());
    result.relationship_ids.insert(result.relationship_ids.end(), relationships.begin(), relationships.end());
    const std::unordered_set<std::string> element_set(elements.begin(), elements.end());
    const std::unordered_set<std::string> relationship_set(relationships.begin(), relationships.end());
    // The result already has the trivia of to, so only live entries anchored to the carried ids
    // are added. Copying the rest would repeat entries or bring back removed ones.
    for (const ViewTrivia& trivia : live.trivia) {
        if (anchors_kept(trivia.anchor, element_set, relationship_set)) result.trivia.push_back(trivia);
    }
    for (const StatementPlacement& placement : live.placements) {
        if (anchors_kept(placement.statement, element_set, relationship_set)) result.placements.push_back(placement);
    }
    return result;
}

void merge_views(CanonicalDocument& live, const CanonicalDocument& from, const CanonicalDocument& to) {
    for (const View& target : to.views()) {
        View* current = live.find_mutable_view(target.id);
        // A view that live no longer has is not created again, and views missing from to are never
        // visited, so they stay in live unchanged.
        if (!current) continue;
        *current = merged_view(*current, from.find_view(target.id), target);
    }
}

}  // namespace

void transition_document(CanonicalDocument& live, const CanonicalDocument& from, const CanonicalDocument& to) {
    merge_records<ElementRecords>(live, from, to);
    merge_records<RelationshipRecords>(live, from, to);
    merge_views(live, from, to);
}

DocumentTransitionCommand::DocumentTransitionCommand(CanonicalDocument before, CanonicalDocument after,
                                                     std::string label, std::string type_name)
    : before_(std::move(before)),
      after_(std::move(after)),
      label_text_(std::move(label)),
      type_text_(std::move(type_name)) {}

// Reports elements only; relationships that disappear between the two states are not in the set.
IdSet DocumentTransitionCommand::removed_ids() const {
    IdSet ids;
    for (const Element& element : before_.elements()) {
        if (!after_.find_element(element.id)) ids.insert(element.id);
    }
    return ids;
}

// Gives every element listed in some view of the after state, whether or not the transition
// changed it. Elements that no view lists are left out.
IdSet DocumentTransitionCommand::affected_ids() const {
    IdSet ids;
    for (const View& view : after_.views()) ids.insert(view.element_ids.begin(), view.element_ids.end());
    return ids;
}

}  // namespace model::command
