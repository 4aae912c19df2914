/*
 * Merges a parsed diagram graph into one view of a model document, matching existing elements by
 * their stored import name so that a repeated import updates them in place. Nodes and subgraphs
 * are turned into elements first, and their ids collect in the summary's name map, through which
 * edges, notes and memberships later find their ends. Elements whose name left the graph are then
 * removed, while the Flow and Composition relationships are marked as leaving and rebuilt through
 * a plan that reuses old records where an id comes back. The plan is committed in one step, after
 * which elements are put in group order and an optional style pass runs. Record positions and
 * pointers are shared between these steps, so their order matters.
 */
#include "model/bridge/flow_import.hpp"

#include <algorithm>
#include <optional>
#include <set>
#include <utility>

#include "diagram/render/style_values.hpp"
#include "diagram/style/model_text.hpp"
#include "model/bridge/bridge_properties.hpp"
#include "model/bridge/flow_carry_over.hpp"
#include "model/bridge/flow_mermaid_styles.hpp"
#include "model/bridge/flow_style.hpp"
#include "model/edits/group_order.hpp"
#include "model/edits/relationship_id_index.hpp"
#include "model/import/import_builder.hpp"
#include "model/ulid.hpp"

namespace app::model_bridge {

namespace {

using model::set_property;

// State shared by the steps of one import. The pointers and string views do not own what they
// refer to, so the graph, the document, the random source and the taken ids must outlive it.
struct GraphImportContext {
    // Filled from the view before anything is imported, so it leads to elements that were there
    // already and not to those created in this run.
    ImportNameMap element_by_import_name;
    // Views into the names of visible nodes and of subgraphs held by the graph. An import name
    // missing from this set makes its element stale.
    std::unordered_set<std::string_view> graph_names;
    // Subgraph names alone, unlike the summary's map, which mixes nodes and subgraphs. Memberships
    // use it to find the id of the group side.
    ImportNameMap group_id_by_name;
    std::uint64_t clock_ms = 0;
    std::mt19937* random = nullptr;
    const model::CanonicalDocument* document = nullptr;
    const std::vector<std::string>* taken_ids = nullptr;
    std::optional<model::IdAllocator> id_allocator;  // seeded when first needed
    // With a style pass after the structural steps, matched elements are
    // compared once at the end instead of step by step: the pass rewrites
    // keys that the node writer has just set.
    bool compare_at_end = false;
    // Copies of matched elements as they were before this import first wrote to them.
    std::vector<model::Element> before;
    std::unordered_set<std::string> compared;
};

// Every id of the document and the taken ids; new ids are recorded as they
// are handed out, so seeding late gives the same ids as seeding first.
model::IdAllocator& ids(GraphImportContext& context) {
    if (!context.id_allocator) {
        context.id_allocator = model::IdAllocator::from_document(*context.document);
        for (const std::string& id : *context.taken_ids) context.id_allocator->reserve(id);
    }
    return *context.id_allocator;
}

// Counts the change of a matched element now, or remembers it for the end.
bool count_now(GraphImportContext& context, const model::Element& element) {
    if (!context.compare_at_end) return true;
    // The first call for an id takes the copy. A second match of the same element, after it has
    // been changed, must not replace that earlier state, so `compared` guards the push.
    if (context.compared.insert(element.id).second) context.before.push_back(element);
    return false;
}

std::string colour_or_empty(const glm::vec4& colour) {
    return colour.a > 0.0f ? diagram::css_color_text(colour) : std::string();
}

// A fresh ULID for an object with neither text nor name, else a slug.
std::string new_object_id(GraphImportContext& context, std::string_view text, std::string_view name,
                          std::string_view stem) {
    if (text.empty() && name.empty()) {
        std::string id = model::generate_ulid(static_cast<std::int64_t>(context.clock_ms), *context.random);
        // The generated id did not come from the allocator, so it is reserved there to keep a
        // later allocate() from handing it out again.
        ids(context).reserve(id);
        return id;
    }
    // The visible text is preferred over the import name as the base of the id. An object named
    // "n1" with the text "Start" is allocated from "Start", and one without text from "n1".
    return ids(context).allocate(text.empty() ? name : text, stem);
}

// Adds the element to both the document and the view's list, which have to agree. The id is copied
// first because the element is moved into the document.
std::string add_new_element(model::CanonicalDocument& document, model::View& view, model::Element element) {
    std::string id = element.id;
    document.add_element(std::move(element));
    view.element_ids.push_back(id);
    return id;
}

// Updates the element matched by import name or creates a new one, and records name to id either
// way. Hidden nodes get no element of their own, but their names can still lead to one:
// import_subgraphs runs later and enters the subgraph names in the same map.
void import_nodes(model::CanonicalDocument& document, model::View& view, const diagram::DiagramGraph& graph,
                  GraphImportContext& context, DiagramImportSummary& summary) {
    for (const diagram::DiagramNode& node : graph.nodes) {
        if (node.hidden != 0) continue;
        const std::string text = imported_node_text(node);
        auto found = context.element_by_import_name.find(node.name);
        model::Element* element =
            found == context.element_by_import_name.end() ? nullptr : document.find_mutable_element(found->second);
        if (element != nullptr) {
            // Has to come before the first write to the element, since it may copy the state that
            // the final comparison starts from.
            const bool counted = count_now(context, *element);
            bool changed = false;
            if (element->name != text) {
                element->name = text;
                changed = true;
            }
            changed |= write_node_properties(*element, node);
            // The same import name may have belonged to a subgraph in an earlier import. Now that
            // it names a node, the group mark must go.
            changed |= model::erase_property(element->properties, "is_group");
            if (changed && counted) ++summary.elements_updated;
            summary.element_id_by_name.insert_or_assign(node.name, element->id);
            continue;
        }
        model::Element fresh;
        fresh.id = new_object_id(context, text, node.name, "element");
        fresh.name = text;
        // This property is what lets the next import find the element again, and what
        // find_stale_objects checks against the graph.
        model::insert_or_assign_property(fresh.properties, "import_name", node.name);
        write_node_properties(fresh, node);
        summary.element_id_by_name.insert_or_assign(node.name, add_new_element(document, view, std::move(fresh)));
        ++summary.elements_created;
    }
}

// Follows the same match-or-create path as import_nodes, with the label as the element's name. It
// runs after the nodes, so where a subgraph and a node share a name, the subgraph's id ends up in
// the summary's map.
void import_subgraphs(model::CanonicalDocument& document, model::View& view, const diagram::DiagramGraph& graph,
                      GraphImportContext& context, DiagramImportSummary& summary) {
    for (const diagram::DiagramSubgraph& subgraph : graph.subgraphs) {
        auto found = context.element_by_import_name.find(subgraph.name);
        model::Element* element = found == context.element_by_import_name.end()
                                      ? nullptr
                                      : document.find_mutable_element(found->second);
        std::string id;
        if (element != nullptr) {
            const bool counted = count_now(context, *element);
            bool changed = false;
            if (element->name != subgraph.label) {
                element->name = subgraph.label;
                changed = true;
            }
            changed |= write_subgraph_properties(*element, subgraph);
            if (changed && counted) ++summary.elements_updated;
            id = element->id;
        } else {
            model::Element fresh;
            fresh.id = new_object_id(context, subgraph.label, subgraph.name, "group");
            fresh.name = subgraph.label;
            model::insert_or_assign_property(fresh.properties, "import_name", subgraph.name);
            write_subgraph_properties(fresh, subgraph);
            id = add_new_element(document, view, std::move(fresh));
            ++summary.elements_created;
        }
        // Copied here and moved on the next line, so these two statements cannot be swapped.
        context.group_id_by_name.insert_or_assign(subgraph.name, id);
        summary.element_id_by_name.insert_or_assign(subgraph.name, std::move(id));
    }
}

// Removes the listed ids in one pass and keeps the order of the rest, which matters because the
// view's order carries meaning.
template <typename T>
void erase_listed(std::vector<std::string>& ids, const std::unordered_set<T>& drop) {
    if (drop.empty()) return;
    ids.erase(std::remove_if(ids.begin(), ids.end(), [&](const std::string& id) { return drop.count(id) != 0; }),
              ids.end());
}

// What the import is about to take out. The record pointers and the positions refer to the
// document's relationship vector, so they hold only while that vector is neither resized nor
// reordered.
struct StaleObjects {
    std::unordered_set<std::string> elements;
    std::vector<const model::Relationship*> records;  // in view order
    std::vector<char> leaving;       // by position in the document
    std::vector<char> view_leaving;  // by position in the view's list
};

// Elements whose import name left the text, and the relationships that go
// with them: every Flow and Composition and any that touches a stale element.
// The relationships stay in the document until the rebuilt ones take their
// place.
StaleObjects find_stale_objects(const model::CanonicalDocument& document, const model::View& view,
                                const GraphImportContext& context) {
    StaleObjects stale;
    // Import names are read from the elements: the import does not change
    // them, and the elements it adds are named in the graph.
    for (const std::string& id : view.element_ids) {
        const model::Element* element = document.find_element(id);
        if (element == nullptr) continue;
        const std::string_view name = model::find_property(element->properties, "import_name");
        // An element without an import name did not come from a diagram text and stays, whatever
        // the graph contains.
        if (!name.empty() && context.graph_names.count(name) == 0) stale.elements.insert(id);
    }
    const std::vector<model::Relationship>& relationships = document.relationships();
    stale.leaving.assign(relationships.size(), 0);
    stale.view_leaving.assign(view.relationship_ids.size(), 0);
    for (std::size_t i = 0; i < view.relationship_ids.size(); ++i) {
        const model::Relationship* relationship = document.find_relationship(view.relationship_ids[i]);
        if (relationship == nullptr) continue;
        const auto position = static_cast<std::size_t>(relationship - relationships.data());
        // The view may list the same relationship twice. The later entry leaves the list as well,
        // but the record is collected once, so it is offered for reuse once.
        if (stale.leaving[position] != 0) {
            stale.view_leaving[i] = 1;
            continue;
        }
        const bool rebuilt = relationship->kind == model::RelationshipKind::Flow ||
                             relationship->kind == model::RelationshipKind::Composition;
        // Flow and Composition are rebuilt from the graph on each import, so they leave even when
        // both ends stay. A relationship of another kind leaves only if one of its ends is stale.
        if (rebuilt || stale.elements.count(relationship->source) != 0 ||
            stale.elements.count(relationship->target) != 0) {
            stale.leaving[position] = 1;
            stale.view_leaving[i] = 1;
            stale.records.push_back(relationship);
        }
    }
    if (document.has_duplicate_relationship_ids() && !stale.records.empty()) {
        // Every record holding a stale id leaves, not just the indexed one.
        std::unordered_set<std::string_view> ids;
        for (const model::Relationship* record : stale.records) ids.insert(record->id);
        for (std::size_t p = 0; p < relationships.size(); ++p) {
            if (ids.count(relationships[p].id) != 0) stale.leaving[p] = 1;
        }
    }
    return stale;
}

void remove_stale_elements(model::CanonicalDocument& document, model::View& view, StaleObjects& stale,
                           DiagramImportSummary& summary) {
    // The count is read before the set is moved into the summary. After this call stale.elements
    // must no longer be relied on, so whatever needs the stale ids has to run earlier.
    summary.elements_removed = static_cast<std::int32_t>(stale.elements.size());
    summary.removed_element_ids = std::move(stale.elements);
    remove_view_elements(document, view, summary.removed_element_ids);
}

// The rebuilt relationships in the order they are made. A record that takes
// the id of a stale one replaces it where it is; the others wait in `added`.
// All move into place in one step at the end, so an import that changes
// nothing moves nothing.
class RelationshipPlan {
public:
    RelationshipPlan(model::CanonicalDocument& document, model::View& view, StaleObjects& stale)
        : document_(document), view_(view), stale_(stale), placed_(stale.leaving.size(), 0) {
        tail_.reserve(stale.records.size());
    }

    // The stale record of that id while it can still take a rebuilt
    // relationship's place, else null.
    model::Relationship* reusable(std::string_view id) {
        model::Relationship* old = document_.find_mutable_relationship(id);
        if (old == nullptr) return nullptr;
        const auto position = static_cast<std::size_t>(old - document_.relationships().data());
        return position < placed_.size() && stale_.leaving[position] != 0 && placed_[position] == 0 ? old : nullptr;
    }
    // A record reusable() gave, rewritten by the caller.
    void place(const model::Relationship& record) {
        const auto position = static_cast<std::size_t>(&record - document_.relationships().data());
        placed_[position] = 1;
        tail_.push_back(position);
    }

    // False when the id is already held, as adding it to the document would be.
    bool add(model::Relationship&& relationship) {
        // The id exists in the document, so the new relationship may go in only by overwriting a
        // leaving record that is still free. A kept record, or one already rewritten, refuses it.
        if (model::Relationship* old = document_.find_mutable_relationship(relationship.id)) {
            const auto position = static_cast<std::size_t>(old - document_.relationships().data());
            if (position >= placed_.size() || stale_.leaving[position] == 0 || placed_[position] != 0) return false;
            placed_[position] = 1;
            *old = std::move(relationship);
            tail_.push_back(position);
            return true;
        }
        // Waiting relationships are not in the document yet, so its lookup cannot see them. This
        // set catches a repeated id among them.
        if (!added_ids_.insert(relationship.id).second) return false;
        // Numbers from placed_.size() upwards mean entries of `added_`. With 5 records in the
        // document, 2 is the document's third record and 6 is added_[1].
        tail_.push_back(placed_.size() + added_.size());
        added_.push_back(std::move(relationship));
        return true;
    }

    // The view lists the relationships it kept, then the rebuilt ones.
    void commit() {
        const std::size_t count = placed_.size();
        // Turns a tail entry back into an id, from the document or from `added_` depending on
        // which side of `count` it falls.
        auto tail_id = [&](std::size_t j) -> const std::string& {
            const std::size_t entry = tail_[j];
            return entry < count ? document_.relationships()[entry].id : added_[entry - count].id;
        };
        std::vector<std::string>& list = view_.relationship_ids;
        const std::vector<char>& leaving = stale_.view_leaving;
        // Checks whether the view's list already reads as it would after the rebuild: kept ids
        // first, then the rebuilt ones in plan order. With r1 kept and f1, f2 leaving, the list
        // r1, f1, f2 passes for the tail f1, f2, but fails for f2, f1.
        bool unchanged = true;
        std::size_t j = 0;
        for (std::size_t i = 0; i < list.size() && unchanged; ++i) {
            if (leaving[i] == 0) {
                // A kept entry after a leaving one breaks the required order, since `j` is then
                // above 0.
                unchanged = j == 0;
            } else {
                unchanged = j < tail_.size() && list[i] == tail_id(j);
                ++j;
            }
        }
        // Comparing `j` with the tail's size catches rebuilt relationships that the list does not
        // hold yet, as when an edge was added at the end.
        if (!unchanged || j != tail_.size()) {
            std::size_t kept = 0;
            for (std::size_t i = 0; i < list.size(); ++i) {
                if (leaving[i] != 0) continue;
                // Compacts the kept ids towards the front. The test avoids moving a string onto
                // itself, which could lose its content.
                if (kept != i) list[kept] = std::move(list[i]);
                ++kept;
            }
            list.resize(kept);
            list.reserve(kept + tail_.size());
            for (std::size_t t = 0; t < tail_.size(); ++t) list.push_back(tail_id(t));
        }
        // Comes last because tail_id() reads ids from the document at their old positions and from
        // `added_`, which is moved away here.
        document_.rearrange_relationships(stale_.leaving, tail_, std::move(added_));
    }

private:
    model::CanonicalDocument& document_;
    model::View& view_;
    StaleObjects& stale_;
    std::vector<char> placed_;
    // Rebuilt relationships in the order they were made, each as a number that commit() decodes.
    std::vector<std::size_t> tail_;
    std::vector<model::Relationship> added_;
    std::unordered_set<std::string> added_ids_;
};

// Element ids in the order of the text: the given names first, then visible nodes, then subgraphs.
// Names with no element are skipped and the first mention of an element fixes its place, so the
// names B, A with the nodes A, B, C give B, A, C.
std::vector<std::string> written_order(const diagram::DiagramGraph& graph, const DiagramImportSummary& summary,
                                       const std::vector<std::string>& names) {
    std::vector<std::string> order;
    std::unordered_set<std::string_view> seen;
    order.reserve(summary.element_id_by_name.size());
    seen.reserve(summary.element_id_by_name.size());
    auto add = [&](const std::string& name) {
        auto it = summary.element_id_by_name.find(name);
        if (it != summary.element_id_by_name.end() && seen.insert(it->second).second) order.push_back(it->second);
    };
    for (const std::string& name : names) add(name);
    for (const diagram::DiagramNode& node : graph.nodes) {
        // A hidden node can carry a subgraph's name. Following it here would place the group among
        // the nodes instead of with the subgraphs.
        if (node.hidden == 0) add(node.name);
    }
    for (const diagram::DiagramSubgraph& subgraph : graph.subgraphs) add(subgraph.name);
    return order;
}

// Goes from node id to name to element id. A hidden node that carries a subgraph's name thus
// yields the group's element, which is how an edge can end at a group. Null means that the node is
// unknown or its name has no element.
const std::string* element_of_node(const diagram::DiagramGraph& graph, std::uint32_t node_id,
                                   const DiagramImportSummary& summary) {
    const diagram::DiagramNode* node = graph.find_node(node_id);
    if (node == nullptr) return nullptr;
    auto it = summary.element_id_by_name.find(node->name);
    return it == summary.element_id_by_name.end() ? nullptr : &it->second;
}

void add_relationship(RelationshipPlan& plan, model::Relationship relationship, DiagramImportSummary& summary) {
    if (plan.add(std::move(relationship))) ++summary.relationships_created;
}

void assign_if_changed(std::string& to, std::string_view from) {
    if (to != from) to.assign(from);
}

// Gives a reused record the fields a new one would get.
void rewrite_record(model::Relationship& record, model::RelationshipKind kind, const std::string& source,
                    const std::string& target, std::string_view label) {
    record.kind = kind;
    assign_if_changed(record.source, source);
    assign_if_changed(record.target, target);
    assign_if_changed(record.label, label);
    record.direction.clear();
}

// The properties a new Flow would get, written into scratch and swapped in
// only when they differ, so that unchanged ones are not rebuilt.
void rewrite_flow(model::Relationship& record, model::Relationship& scratch, const diagram::DiagramEdge& edge,
                  const diagram::EdgeActivityInfo& activity) {
    scratch.kind = model::RelationshipKind::Flow;
    scratch.properties.clear();
    write_edge_style_properties(scratch, edge);
    write_edge_activity_properties(scratch, activity);
    // After a swap, scratch holds the record's old properties. The clear at the start of the next
    // call drops them.
    if (!(scratch.properties == record.properties)) record.properties.swap(scratch.properties);
}

// Must run after nodes and subgraphs, whose ids it looks up, and before import_note_links, which
// reads the ids recorded here.
void import_edges(RelationshipPlan& plan, const diagram::DiagramGraph& graph, RelationshipIdIndex& pool,
                  DiagramImportSummary& summary) {
    // Runs parallel to graph.edges. An edge with an unresolved end keeps its empty string, so
    // later positions do not shift.
    summary.relationship_id_by_edge.assign(graph.edges.size(), std::string());
    const diagram::EdgeActivityInfo no_activity;
    model::Relationship scratch;
    for (std::size_t i = 0; i < graph.edges.size(); ++i) {
        const diagram::DiagramEdge& edge = graph.edges[i];
        const std::string* source = element_of_node(graph, edge.from, summary);
        const std::string* target = element_of_node(graph, edge.to, summary);
        if (source == nullptr || target == nullptr) continue;
        const diagram::EdgeActivityInfo& activity = edge.activity_info ? *edge.activity_info : no_activity;
        std::string id = claim_relationship_id(pool, model::RelationshipKind::Flow, *source, *target, edge.label);
        // The claimed id decides the path: if it belongs to a leaving record that is still free,
        // that record is rewritten in place, otherwise a new one is built. Both count as created,
        // since the summary does not tell reuse from new.
        if (model::Relationship* old = plan.reusable(id)) {
            rewrite_record(*old, model::RelationshipKind::Flow, *source, *target, edge.label);
            rewrite_flow(*old, scratch, edge, activity);
            plan.place(*old);
            ++summary.relationships_created;
            summary.relationship_id_by_edge[i] = std::move(id);
            continue;
        }
        model::Relationship relationship;
        relationship.kind = model::RelationshipKind::Flow;
        relationship.id = std::move(id);
        relationship.source = *source;
        relationship.target = *target;
        relationship.label = edge.label;
        write_edge_style_properties(relationship, edge);
        write_edge_activity_properties(relationship, activity);
        summary.relationship_id_by_edge[i] = relationship.id;
        add_relationship(plan, std::move(relationship), summary);
    }
}

void import_note_links(model::CanonicalDocument& document, const diagram::DiagramGraph& graph,
                       const GraphImportContext& context, DiagramImportSummary& summary) {
    for (const diagram::DiagramNode& node : graph.nodes) {
        const diagram::NoteInfo* note = node.note_info();
        if (node.hidden != 0 || note == nullptr || note->link_edge == 0) continue;
        // Stays empty when the linked edge is not in the graph or was skipped by import_edges, and
        // set_note_link() is then called with the empty value.
        std::string value;
        auto position = graph.edge_index.find(note->link_edge);
        if (position != graph.edge_index.end() && position->second < summary.relationship_id_by_edge.size()) {
            value = summary.relationship_id_by_edge[position->second];
        }
        auto id = summary.element_id_by_name.find(node.name);
        model::Element* element =
            id == summary.element_id_by_name.end() ? nullptr : document.find_mutable_element(id->second);
        // An element copied by count_now() is left to the comparison at the end of the import, so
        // its link change is not counted here.
        if (element != nullptr && set_note_link(*element, value) && context.compared.count(element->id) == 0) {
            ++summary.elements_updated;
        }
    }
}

// Turns group and member pairs into Composition relationships. One writer has to serve the whole
// import, because the rules on repeated membership depend on what it has seen so far.
class MembershipWriter {
public:
    MembershipWriter(RelationshipPlan& plan, RelationshipIdIndex& pool, DiagramImportSummary& summary)
        : plan_(plan), pool_(pool), summary_(summary) {}

    void add(const diagram::DiagramSubgraph& group, const std::string& group_id, const std::string& member_id) {
        if (group_id == member_id) return;
        // A member belongs to at most one Plain group, and the first one wins: if A and then B
        // list x and both are Plain, x goes to A. For other kinds just the exact pair is unique,
        // so x may sit in several of those groups.
        if (group.kind == diagram::SubgraphKind::Plain) {
            if (!in_plain_group_.insert(member_id).second) return;
        } else if (!lane_pairs_.emplace(group_id, member_id).second) {
            return;
        }
        // An earlier Composition between the same two elements is looked for first, so that an
        // unchanged membership keeps its id and its record.
        const std::optional<std::string_view> old_id =
            claim_old_relationship_id(pool_, model::RelationshipKind::Composition, group_id, member_id);
        model::Relationship* old = old_id ? plan_.reusable(*old_id) : nullptr;
        if (old != nullptr) {
            rewrite_record(*old, model::RelationshipKind::Composition, group_id, member_id, {});
            // A new Composition is made without properties, so a reused one must lose those it
            // had.
            old->properties.clear();
            plan_.place(*old);
            ++summary_.relationships_created;
            return;
        }
        model::Relationship relationship;
        relationship.kind = model::RelationshipKind::Composition;
        relationship.id = old_id ? std::string(*old_id)
                                 : claim_relationship_id(pool_, model::RelationshipKind::Composition, group_id,
                                                         member_id, {});
        relationship.source = group_id;
        relationship.target = member_id;
        add_relationship(plan_, std::move(relationship), summary_);
    }

private:
    RelationshipPlan& plan_;
    RelationshipIdIndex& pool_;
    DiagramImportSummary& summary_;
    std::unordered_set<std::string> in_plain_group_;
    std::set<std::pair<std::string, std::string>> lane_pairs_;
};

// Direct members come first, then groups nested in other groups. The order counts, because the
// writer lets the first Plain group keep a member.
void import_memberships(RelationshipPlan& plan, const diagram::DiagramGraph& graph, const GraphImportContext& context,
                        RelationshipIdIndex& pool, DiagramImportSummary& summary) {
    MembershipWriter writer(plan, pool, summary);
    auto group_id_of = [&](const diagram::DiagramSubgraph& subgraph) -> const std::string* {
        auto it = context.group_id_by_name.find(subgraph.name);
        return it == context.group_id_by_name.end() ? nullptr : &it->second;
    };
    for (const diagram::DiagramSubgraph& subgraph : graph.subgraphs) {
        const std::string* group_id = group_id_of(subgraph);
        if (group_id == nullptr) continue;
        for (std::uint32_t member : subgraph.members) {
            if (const std::string* member_id = element_of_node(graph, member, summary)) {
                writer.add(subgraph, *group_id, *member_id);
            }
        }
    }
    for (const diagram::DiagramSubgraph& subgraph : graph.subgraphs) {
        if (subgraph.parent_id == 0) continue;
        const diagram::DiagramSubgraph* parent = graph.find_subgraph(subgraph.parent_id);
        if (parent == nullptr) continue;
        // When the parent lists a hidden node with the subgraph's name, the loop above has already
        // resolved that node to the nested group and written the pair at the node's place among
        // the members.
        const bool through_proxy = std::any_of(parent->members.begin(), parent->members.end(), [&](std::uint32_t id) {
            const diagram::DiagramNode* node = graph.find_node(id);
            return node != nullptr && node->hidden != 0 && node->name == subgraph.name;
        });
        if (through_proxy) continue;
        const std::string* parent_id = group_id_of(*parent);
        const std::string* child_id = group_id_of(subgraph);
        if (parent_id != nullptr && child_id != nullptr) writer.add(*parent, *parent_id, *child_id);
    }
}

void write_view_header(model::PropertyMap& properties, const diagram::DiagramGraph& graph) {
    model::insert_or_assign_property(properties, "direction", model::direction_text(graph.direction));
    set_title_property(properties, graph.title);
    ChromeProperties chrome;
    chrome.header = graph.header;
    chrome.footer = graph.footer;
    chrome.caption = graph.caption;
    chrome.legend = graph.legend;
    chrome.legend_placement = graph.legend_placement;
    store_chrome_properties(properties, chrome);
}

}  // namespace

// Structural nodes have no text of their own, except label anchors and gotos. For the rest, the
// name fills in for an empty label unless the node has media or activity data: a bare node "A"
// gives "A", but with an image and no label it gives an empty text.
std::string imported_node_text(const diagram::DiagramNode& node) {
    const diagram::ActivityRole role = node.activity_role();
    if (node.is_structural != 0 && role != diagram::ActivityRole::LabelAnchor && role != diagram::ActivityRole::Goto) {
        return {};
    }
    if (!node.label.empty() || node.media || node.activity_info() != nullptr) return node.label;
    return node.name;
}

// Returns whether any property changed. The results are joined with |= and not ||, so each writer
// runs even after an earlier one reported a change.
bool write_node_properties(model::Element& element, const diagram::DiagramNode& node) {
    bool changed = set_property(element.properties, "is_structural", node.is_structural ? "true" : "");
    changed |= write_node_detail_properties(element, node.detail.get());
    changed |= write_node_style_properties(element, node);
    return changed;
}

bool write_subgraph_properties(model::Element& element, const diagram::DiagramSubgraph& subgraph) {
    model::PropertyMap& p = element.properties;
    const std::string direction = subgraph.direction ? model::direction_text(*subgraph.direction) : std::string();
    bool changed = set_property(p, "sg_direction", direction);
    changed |= write_subgraph_detail_properties(element, subgraph.detail.get());
    changed |= set_property(p, "subgraph_kind", diagram::subgraph_kind_name(subgraph.kind));
    // The style's fill wins only if it is set and not fully transparent. Otherwise the subgraph's
    // own fill is used, which may itself come out empty.
    const bool fill_override = subgraph.style.fill && subgraph.style.fill->a > 0.0f;
    changed |= set_property(p, "fill", colour_or_empty(fill_override ? *subgraph.style.fill : subgraph.fill));
    changed |= set_property(p, "fill2", colour_or_empty(subgraph.fill2));
    changed |= set_property(p, "element_link_url", subgraph.link_url);
    changed |= set_property(p, "stroke", colour_or_empty(subgraph.stroke));
    changed |= set_property(p, "stroke_width",
                            subgraph.stroke_width > 0.0f ? diagram::format_number_g(subgraph.stroke_width) : std::string());
    // Solid is the default and is passed as an empty value, in the same way as a missing colour or
    // a stroke width of 0.
    changed |= set_property(p, "stroke_pattern",
                            subgraph.stroke_pattern == model::StrokePattern::Solid
                                ? std::string()
                                : model::stroke_pattern_name(subgraph.stroke_pattern));
    changed |= set_property(p, "text_color", colour_or_empty(subgraph.text_color));
    // A gradient needs a second colour, so without a visible fill2 the direction is passed as
    // empty, whatever subgraph.gradient holds.
    changed |= set_property(p, "gradient",
                            subgraph.fill2.a > 0.0f ? diagram::render::gradient_direction_name(
                                                          static_cast<diagram::Gradient>(subgraph.gradient))
                                                    : std::string_view{});
    changed |= model::mark_as_group(element);
    return changed;
}

// Takes the elements out of the view's layout, the document and the view's element list. The
// view's relationship list is not touched here. During an import, RelationshipPlan::commit()
// brings that up to date.
void remove_view_elements(model::CanonicalDocument& document, model::View& view,
                          const std::unordered_set<std::string>& ids) {
    if (ids.empty()) return;
    for (const std::string& id : ids) view.layout.nodes.erase(id);
    document.remove_elements(ids);
    erase_listed(view.element_ids, ids);
}

// An unknown view id returns an empty summary and leaves the document as it was. With `extras`,
// the written order comes from there instead of from `order_names`, and updates of matched
// elements are counted at the end.
DiagramImportSummary diagram_to_model(const diagram::DiagramGraph& graph, model::CanonicalDocument& document,
                                      const std::string& view_id, std::uint64_t clock_ms, std::mt19937& random,
                                      const diagram::parser::flowchart::FlowchartExtras* extras, const std::vector<std::string>& order_names,
                                      const std::vector<std::string>& taken_ids) {
    DiagramImportSummary summary;
    model::View* view = document.find_mutable_view(view_id);
    if (view == nullptr) return summary;

    write_view_header(view->properties, graph);

    GraphImportContext context;
    context.element_by_import_name = elements_by_import_name(document, *view);
    context.graph_names.reserve(graph.nodes.size() + graph.subgraphs.size());
    for (const diagram::DiagramNode& node : graph.nodes) {
        // A hidden node's name does not keep an element alive, so an element whose node has become
        // hidden goes stale unless a subgraph carries that name.
        if (node.hidden == 0) context.graph_names.insert(node.name);
    }
    for (const diagram::DiagramSubgraph& subgraph : graph.subgraphs) context.graph_names.insert(subgraph.name);
    context.clock_ms = clock_ms;
    context.random = &random;
    context.document = &document;
    context.taken_ids = &taken_ids;
    context.compare_at_end = extras != nullptr;

    summary.element_id_by_name.reserve(context.graph_names.size());
    import_nodes(document, *view, graph, context, summary);
    import_subgraphs(document, *view, graph, context, summary);

    StaleObjects stale = find_stale_objects(document, *view, context);
    RelationshipIdIndex pool(document, stale.records, taken_ids);
    // Has to run before remove_stale_elements(), which moves this set into the summary.
    for (const std::string& id : stale.elements) pool.keep_taken(id);
    pool.seed_as_gone(stale.leaving);
    remove_stale_elements(document, *view, stale, summary);

    order_view_elements(*view, written_order(graph, summary, extras ? extras->element_order : order_names));

    // From here until commit() the document's relationship vector must not change size or order,
    // because the plan works with positions in it.
    RelationshipPlan plan(document, *view, stale);
    import_edges(plan, graph, pool, summary);
    import_note_links(document, graph, context, summary);
    import_memberships(plan, graph, context, pool, summary);
    plan.commit();
    prune_edge_layouts(pool, view->layout);

    // Runs after commit(), since new Compositions wait in the plan until then and cannot be found
    // in the document earlier.
    const std::vector<std::string> grouped = group_ordered_element_ids(document, *view, extras != nullptr);
    if (grouped != view->element_ids) order_view_elements(*view, grouped);

    if (extras != nullptr) {
        import_mermaid_styles(document, *view, graph, *extras, summary);
        // Compares each matched element as a whole with its state before the import. A key that
        // the node writer changed and the style pass set back to its old value therefore does not
        // count as an update.
        for (const model::Element& before : context.before) {
            const model::Element* after = document.find_element(before.id);
            if (after != nullptr && !(*after == before)) ++summary.elements_updated;
        }
    }
    return summary;
}

}  // namespace app::model_bridge
