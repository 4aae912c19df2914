/*
 * Works out what the body of a C4 diagram contains and in which order, before its text is
 * produced. PlanBuild gives items keys, decides by alias what can be written, and fills an outline
 * of nodes, blocks and relations, which plan_from_outline turns into steps. The step functions at
 * the end lead from a step back to the model. Maps and outline hold views into the plan's own
 * strings, and the plan keeps a pointer to the model, so both must stay in place while the plan is
 * used.
 */
#include "diagram/c4/c4_body_plan.hpp"

#include <charconv>
#include <unordered_set>

#include "diagram/c4/c4_view_types.hpp"
#include "diagram/c4/c4_writing_order.hpp"
#include "diagram/text/statement_keys.hpp"
#include "util/text.hpp"

namespace diagram::c4 {

namespace {

constexpr std::size_t kNone = static_cast<std::size_t>(-1);

std::string index_relation_key(std::size_t index) { return text::relation_key(util::decimal_text(index)); }

text::WriteNote plan_note(std::string_view key, std::string_view message) {
    return {std::string(key), std::string(message), text::WriteNoteCode::PlannerLoss};
}

// An outline relation before it is put in its place.
struct PendingRelation {
    std::string_view key;
    // first and second are node keys in the order they stand in the text, which for a reversed
    // arrow is target first.
    std::string_view first;
    std::string_view second;
    // Index in model.relationships, or -1 for a Lay_ hint.
    std::int64_t source = -1;
};

// Serves one run over a plan that build_c4_body_plan has just emptied.
class PlanBuild {
public:
    PlanBuild(C4BodyPlan& plan, const C4DiagramModel& model, const C4BodyPlanOptions& options)
        : plan_(plan), model_(model), options_(options) {
        // Without the PlantUML option, or without PlantUML data in the model, the span stays empty
        // and the Lay_ loops below do nothing.
        if (options.plantuml && model.plantuml) lays_ = model.plantuml->layout_hints;
    }

    void run() {
        const std::size_t elements = model_.elements.size();
        const std::size_t boundaries = model_.boundaries.size();
        const std::size_t relations = model_.relationships.size();

        // Elements come first and boundaries after them, so boundary j has its key at elements +
        // j. Later code appends keys while views of earlier ones are in use, so item_keys must not
        // move its strings when it grows.
        for (const C4Element& element : model_.elements) plan_.item_keys.push_back(c4_item_key(element.alias));
        for (const C4Boundary& boundary : model_.boundaries) plan_.item_keys.push_back(c4_item_key(boundary.alias));
        // When two items share a key, the first one is found.
        for (std::size_t i = 0; i < elements; ++i) plan_.element_by_key.try_emplace(plan_.item_keys[i], i);
        for (std::size_t j = 0; j < boundaries; ++j)
            plan_.boundary_by_key.try_emplace(plan_.item_keys[elements + j], j);

        // Aliases named by some relation or Lay_ hint. An interface-kind element has no statement
        // of its own, so without such a mention it cannot be written.
        std::unordered_set<std::string_view> referenced;
        referenced.reserve(2 * (relations + lays_.size()));
        for (const C4Relationship& r : model_.relationships) {
            referenced.insert(r.from);
            referenced.insert(r.to);
        }
        for (const C4LayoutHint& lay : lays_) {
            referenced.insert(lay.from);
            referenced.insert(lay.to);
        }

        // An upper bound: each relation or hint can bring in two undeclared aliases.
        claimed_.reserve(elements + boundaries + 2 * (relations + lays_.size()));
        plan_.element_written.assign(elements, false);
        plan_.boundary_written.assign(boundaries, false);
        for (std::size_t i = 0; i < elements; ++i) {
            const C4Element& element = model_.elements[i];
            const std::string_view key = plan_.item_keys[i];
            if (is_plantuml_element_kind(element.kind) && referenced.count(element.alias) == 0) {
                plan_.notes.push_back(plan_note(key, kInterfaceNotWrittenMessage));
                continue;
            }
            // Elements claim their aliases before boundaries do, so a boundary that shares an
            // element's alias is the one left out.
            plan_.element_written[i] = claim(element.alias, key, kElementNotWrittenMessage);
        }
        // Holds written boundaries only, so a child of an unwritten one finds no home and moves to
        // the top level.
        std::unordered_map<std::string_view, std::string_view> boundary_keys;
        for (std::size_t j = 0; j < boundaries; ++j) {
            const C4Boundary& boundary = model_.boundaries[j];
            const std::string_view key = plan_.item_keys[elements + j];
            if (!claim(boundary.alias, key, kBoundaryNotWrittenMessage)) continue;
            plan_.boundary_written[j] = true;
            boundary_keys.emplace(boundary.alias, key);
        }
        // Copied before the undeclared ends are added, so alias_is_written is true for written
        // model items only.
        plan_.written_by_alias = claimed_;

        text::TextOutline& outline = plan_.outline;
        outline.blocks.reserve(boundaries);
        std::unordered_map<std::string_view, std::size_t> block_of_key;
        for (std::size_t j = 0; j < boundaries; ++j) {
            if (!plan_.boundary_written[j]) continue;
            text::OutlineBlock block;
            block.key = plan_.item_keys[elements + j];
            // The one region of the block, which add_nodes fills with the members' keys.
            block.regions.emplace_back();
            block_of_key.emplace(block.key, outline.blocks.size());
            outline.blocks.push_back(std::move(block));
        }

        add_nodes(boundary_keys, block_of_key);

        // An end that no written item declares gets a node of its own at the top level, so a
        // relation from A to an unknown X still has two ends. The entry in claimed_ makes a second
        // mention of X do nothing.
        const auto add_undeclared = [&](std::string_view alias) {
            if (alias.empty() || claimed_.count(alias) != 0) return;
            plan_.item_keys.push_back(c4_item_key(alias));
            const std::string_view key = plan_.item_keys.back();
            claimed_.emplace(alias, key);
            outline.nodes.emplace_back(key);
        };
        for (const C4Relationship& r : model_.relationships) {
            add_undeclared(r.from);
            add_undeclared(r.to);
        }
        for (const C4LayoutHint& lay : lays_) {
            add_undeclared(lay.from);
            add_undeclared(lay.to);
        }

        // Runs after the undeclared ends are in claimed_, where end_key looks for them.
        // add_interface_homes then needs both the nodes and the relations.
        add_relations();
        add_interface_homes();

        text::place_statements_in_plan(plan_.statements, outline, plan_.notes);
        plan_.body = text::plan_from_outline(outline);
        // Edits the relation order that plan_from_outline has just made, so it cannot run earlier.
        reattach_lay_keys(plan_.body, plan_.lay_by_key);
        // The notes end up in body.losses, and the plan's own list is left empty.
        for (text::WriteNote& note : plan_.notes) plan_.body.losses.push_back(note);
        plan_.notes.clear();
    }

private:
    struct NodeItem {
        std::string_view key;
        // Key of the enclosing boundary, empty at the top level.
        std::string_view home;
        text::NodeIntroduction kind = text::NodeIntroduction::free;
        bool boundary = false;
    };

    // Written elements and boundaries in writing order, each boundary's
    // members right after it, so that a boundary whose members stand apart
    // in the model is still written once. A cycle of parents is cut at its
    // first boundary in writing order, which goes to the top level.
    void add_nodes(const std::unordered_map<std::string_view, std::string_view>& boundary_keys,
                   const std::unordered_map<std::string_view, std::size_t>& block_of_key) {
        const std::size_t elements = model_.elements.size();
        std::vector<NodeItem> items;
        items.reserve(elements + model_.boundaries.size());
        const auto home_of = [&](std::string_view parent) {
            if (parent.empty()) return std::string_view();
            const auto found = boundary_keys.find(parent);
            return found == boundary_keys.end() ? std::string_view() : found->second;
        };
        for (const C4WritingItem& item : c4_items_in_writing_order(model_)) {
            if (item.kind == C4WritingItemKind::Element) {
                if (!plan_.element_written[item.index]) continue;
                const C4Element& element = model_.elements[item.index];
                // Interface kinds are spelled by the relations that name them.
                items.push_back({plan_.item_keys[item.index], home_of(element.parent),
                                 is_plantuml_element_kind(element.kind) ? text::NodeIntroduction::by_relation
                                                                        : text::NodeIntroduction::free,
                                 false});
            } else {
                if (!plan_.boundary_written[item.index]) continue;
                items.push_back({plan_.item_keys[elements + item.index], home_of(model_.boundaries[item.index].parent),
                                 text::NodeIntroduction::never_by_relation, true});
            }
        }
        // Item indices by home key, in writing order. Built before a home is cleared, so a cycle
        // still lists its first boundary as a member.
        std::unordered_map<std::string_view, std::vector<std::size_t>> members;
        for (std::size_t i = 0; i < items.size(); ++i)
            if (!items[i].home.empty()) members[items[i].home].push_back(i);

        text::TextOutline& outline = plan_.outline;
        outline.nodes.reserve(outline.nodes.size() + items.size());
        std::vector<bool> placed(items.size(), false);
        // An explicit stack, so deeply nested boundaries cost no call depth.
        std::vector<std::pair<std::size_t, std::size_t>> stack;  // item, next member
        stack.reserve(items.size());
        // Each item passes here once. The outline receives the node, the parent's region receives
        // its key, and a boundary goes on the stack so that its members follow next.
        const auto emit = [&](std::size_t i) {
            placed[i] = true;
            const NodeItem& item = items[i];
            text::OutlineNode node(item.key, item.home);
            const std::uint8_t declared = item.kind == text::NodeIntroduction::by_relation ? 0 : 1;
            node.declared = node.declare_before_relations = declared;
            node.introduction = item.kind;
            outline.nodes.push_back(node);
            // The lookup with at cannot miss: a home comes from boundary_keys, and each boundary
            // there was given a block.
            if (!item.home.empty()) outline.blocks[block_of_key.at(item.home)].regions[0].push_back(item.key);
            if (item.boundary) stack.emplace_back(i, 0);
        };
        const auto walk_from = [&](std::size_t root) {
            emit(root);
            while (!stack.empty()) {
                auto& [owner, next] = stack.back();
                const auto found = members.find(items[owner].key);
                if (found == members.end() || next >= found->second.size()) {
                    stack.pop_back();
                    continue;
                }
                // Advanced before emit, which may push a new entry. The next round then takes up
                // that inner boundary and later returns to this one.
                const std::size_t member = found->second[next++];
                // With A in B and B in A, the walk from A places B and then meets A again, which
                // this test skips.
                if (!placed[member]) emit(member);
            }
        };
        for (std::size_t i = 0; i < items.size(); ++i)
            if (items[i].home.empty() && !placed[i]) walk_from(i);
        // What is left has parents that form a cycle, or lies below one, so no walk from the top
        // reached it. Clearing the home keeps the item out of its parent's region and makes it a
        // root.
        for (std::size_t i = 0; i < items.size(); ++i) {
            if (placed[i]) continue;
            items[i].home = {};
            walk_from(i);
        }
    }

    // The first holder of an alias keeps it. An empty or repeated alias is refused with a note,
    // and the caller must then leave the item out.
    bool claim(std::string_view alias, std::string_view key, std::string_view message) {
        if (!alias.empty() && claimed_.emplace(alias, key).second) return true;
        plan_.notes.push_back(plan_note(key, message));
        return false;
    }

    // The relation's key, made unique among the keys given so far.
    std::string unique_relation_key(const C4Relationship& relation, std::size_t r,
                                    std::unordered_set<std::string_view>& used) {
        std::string key = c4_relation_key(relation, r);
        if (used.count(key) == 0) return key;
        // A repeated key gives way to one made from the index r, and if that is taken too, to the
        // same key with .1, .2 and so on.
        key = index_relation_key(r);
        const std::string base = key + ".";
        for (std::size_t n = 1; used.count(key) != 0; ++n) key = base + util::decimal_text(n);
        return key;
    }

    // Empty for an alias without a node; once the undeclared ends are added, each named end has
    // one.
    std::string_view end_key(std::string_view alias) const {
        const auto found = claimed_.find(alias);
        return found == claimed_.end() ? std::string_view() : found->second;
    }

    // Model relations in order, each Lay_ relation before the relation its
    // place names next, or at the end.
    void add_relations() {
        const std::size_t relations = model_.relationships.size();
        std::vector<PendingRelation> pending;
        pending.reserve(relations + lays_.size());
        std::unordered_set<std::string_view> used;
        used.reserve(relations);
        for (std::size_t r = 0; r < relations; ++r) {
            const C4Relationship& relation = model_.relationships[r];
            // Stored for dropped relations too, so relation_keys[r] stays matched to
            // relationships[r]. used holds views of these strings, so they must not move when the
            // container grows.
            plan_.relation_keys.push_back(unique_relation_key(relation, r, used));
            used.insert(plan_.relation_keys.back());
            if (relation.from.empty() || relation.to.empty()) {
                // The outline cannot hold a relation that names no node.
                plan_.notes.push_back(plan_note(plan_.relation_keys.back(), kRelationEndMissingMessage));
                continue;
            }
            // A reversed arrow is written target first, so its ends enter the outline in that
            // order.
            const bool right_to_left = relation.arrow && relation.arrow->reversed;
            PendingRelation entry;
            entry.key = plan_.relation_keys.back();
            entry.first = end_key(right_to_left ? relation.to : relation.from);
            entry.second = end_key(right_to_left ? relation.from : relation.to);
            entry.source = static_cast<std::int64_t>(r);
            pending.push_back(entry);
        }

        // A list threaded through `next`, so that each insertion is constant.
        const std::size_t listed = pending.size();
        // Ids index pending, relations first and hints after them. A dropped hint takes no id, so
        // total may exceed the ids in use.
        const std::size_t total = listed + lays_.size();
        std::vector<std::size_t> next(total, kNone);
        std::vector<std::size_t> prev(total, kNone);
        std::size_t head = listed > 0 ? 0 : kNone;
        std::size_t tail = listed > 0 ? listed - 1 : kNone;
        for (std::size_t r = 0; r + 1 < listed; ++r) {
            next[r] = r + 1;
            prev[r + 1] = r;
        }
        std::unordered_map<std::string_view, std::size_t> first_with_key;
        first_with_key.reserve(total);
        for (std::size_t r = 0; r < listed; ++r) first_with_key.try_emplace(pending[r].key, r);
        std::unordered_map<std::string_view, std::size_t> place_of;
        // The first placement given for a key counts.
        for (std::size_t p = 0; p < options_.lay_placements.size(); ++p)
            place_of.try_emplace(options_.lay_placements[p].key, p);

        for (std::size_t k = 0; k < lays_.size(); ++k) {
            // Keys count from 1, while lay_by_key stores the index from 0. A dropped hint keeps
            // its key, so the numbers of later hints do not shift.
            plan_.lay_keys.push_back(lay_setting_key(k + 1));
            const std::string_view key = plan_.lay_keys.back();
            plan_.lay_by_key.try_emplace(key, k);
            if (lays_[k].from.empty() || lays_[k].to.empty()) {
                plan_.notes.push_back(plan_note(key, kRelationEndMissingMessage));
                continue;
            }
            // Stays kNone, which means the end of the list, when the hint has no placement, an
            // empty anchor or an anchor that is not listed so far.
            std::size_t before = kNone;
            const auto place = place_of.find(key);
            if (place != place_of.end()) {
                const std::string& anchor = options_.lay_placements[place->second].before;
                if (!anchor.empty()) {
                    const auto found = first_with_key.find(anchor);
                    if (found != first_with_key.end()) before = found->second;
                }
            }
            const std::size_t id = pending.size();
            PendingRelation entry;
            entry.key = key;
            entry.first = end_key(lays_[k].from);
            entry.second = end_key(lays_[k].to);
            pending.push_back(entry);
            if (before == kNone) {
                prev[id] = tail;
                if (tail != kNone) next[tail] = id;
                else head = id;
                tail = id;
            } else {
                // With relations 0 and 1, hints 2 and 3 both placed before 1 give 0, 2, 3, 1. Each
                // lands directly before the anchor, so hints with the same anchor keep their
                // order.
                prev[id] = prev[before];
                next[id] = before;
                if (prev[before] != kNone) next[prev[before]] = id;
                else head = id;
                prev[before] = id;
            }
            // Lets a later hint name this one as its anchor.
            first_with_key.try_emplace(key, id);
        }

        text::TextOutline& outline = plan_.outline;
        outline.relations.reserve(total);
        plan_.relation_sources.reserve(total);
        // relation_sources grows in step with outline.relations, so that relation_of_step can use
        // one position for both.
        for (std::size_t id = head; id != kNone; id = next[id]) {
            const PendingRelation& entry = pending[id];
            outline.relations.emplace_back(entry.key, entry.first, entry.second);
            plan_.relation_sources.push_back(entry.source);
        }
    }

    // A relation that names an interface-kind element inside a boundary is
    // written in that boundary.
    void add_interface_homes() {
        text::TextOutline& outline = plan_.outline;
        // The first relation in writing order that names each node, at either end.
        std::unordered_map<std::string_view, std::size_t> first_relation;
        for (std::size_t r = 0; r < outline.relations.size(); ++r) {
            const text::OutlineRelation& relation = outline.relations[r];
            if (!relation.from.empty()) first_relation.try_emplace(relation.from, r);
            if (!relation.to.empty()) first_relation.try_emplace(relation.to, r);
        }
        for (const text::OutlineNode& node : outline.nodes) {
            if (node.introduction != text::NodeIntroduction::by_relation || node.home.empty()) continue;
            const auto found = first_relation.find(node.key);
            if (found == first_relation.end()) continue;
            text::OutlineRelation& relation = outline.relations[found->second];
            // A relation can stand in one boundary only, so the first node to bind it wins and a
            // later one changes nothing.
            if (relation.bound != 0) continue;
            relation.scope = node.home;
            relation.scope_region = node.region;
            relation.bound = 1;
        }
    }

    C4BodyPlan& plan_;
    const C4DiagramModel& model_;
    const C4BodyPlanOptions& options_;
    std::span<const C4LayoutHint> lays_;
    std::unordered_map<std::string_view, std::string_view> claimed_;  // alias to key
};

// Looks up without inserting, so a miss leaves the map as it was.
template <class Map>
std::optional<std::size_t> find_index(const Map& map, std::string_view key) {
    const auto found = map.find(key);
    if (found == map.end()) return std::nullopt;
    return found->second;
}

}  // namespace

// Keys are escaped and aliases are not, so the by-key maps must be searched with keys and
// written_by_alias with aliases.
std::string c4_item_key(std::string_view alias) { return text::escape_leading_marker(alias); }

// Two relations may give the same result here; unique_relation_key settles that.
std::string c4_relation_key(const C4Relationship& relation, std::size_t index) {
    if (!relation.statement_key.empty()) return relation.statement_key;
    return index_relation_key(index);
}

// Empties the plan first, so one plan object can be filled again. The model is kept by pointer and
// must outlive the use of the plan.
void build_c4_body_plan(C4BodyPlan& plan, const C4DiagramModel& model, std::vector<text::StatementToPlace> statements,
                        const C4BodyPlanOptions& options) {
    // Views first, then what they point into.
    plan.body = {};
    plan.outline = {};
    plan.element_by_key.clear();
    plan.boundary_by_key.clear();
    plan.lay_by_key.clear();
    plan.statement_by_key.clear();
    plan.written_by_alias.clear();
    plan.notes.clear();
    plan.relation_sources.clear();
    plan.lay_keys.clear();
    plan.relation_keys.clear();
    plan.item_keys.clear();
    plan.statements = std::move(statements);
    plan.outline.relations_name_new_nodes = 1;
    plan.model = &model;
    // Filled only after the statements have moved in, since the keys are looked up by the strings
    // they hold; the first of equal keys is found.
    for (std::size_t i = 0; i < plan.statements.size(); ++i)
        plan.statement_by_key.try_emplace(plan.statements[i].statement.key, i);
    PlanBuild(plan, model, options).run();
}

void mermaid_c4_body_plan(C4BodyPlan& plan, const C4DiagramModel& model,
                          std::vector<text::StatementToPlace> statements) {
    // Default options leave plantuml off, so Lay_ hints are not planned.
    build_c4_body_plan(plan, model, std::move(statements), {});
}

void plantuml_c4_body_plan(C4BodyPlan& plan, const C4DiagramModel& model,
                           std::vector<text::StatementToPlace> statements,
                           std::span<const text::StatementPlace> placements) {
    C4BodyPlanOptions options;
    options.plantuml = true;
    // Read during the build only, to order the Lay_ hints among the relations.
    options.lay_placements = placements;
    build_c4_body_plan(plan, model, std::move(statements), options);
}

// Hints travel through the outline as relations; here they leave relation_order and become
// statement places tied to the next real relation. From r0, L1, L2, r1, L3 there remain r0 and r1.
// L1 and L2 get places that name r1, in that order, and L3, with no relation after it, gets none.
void reattach_lay_keys(text::BodyPlan& body, const std::unordered_map<std::string_view, std::size_t>& lay_keys) {
    if (lay_keys.empty()) return;
    std::vector<std::string> kept;
    std::vector<std::string> held;
    kept.reserve(body.relation_order.size());
    for (std::string& key : body.relation_order) {
        if (lay_keys.count(key) != 0) {
            held.push_back(std::move(key));
            continue;
        }
        // Copies key for each held hint, so it must come before key is moved into kept.
        for (std::string& lay : held) body.statement_places.push_back({std::move(lay), {}, key});
        held.clear();
        kept.push_back(std::move(key));
    }
    body.relation_order = std::move(kept);
}

// Null when no element has the step's key, as for an end that the model does not declare.
const C4Element* C4BodyPlan::element_of_step(const text::BodyStep& step) const {
    const std::optional<std::size_t> i = find_index(element_by_key, step.key);
    return i && model != nullptr ? &model->elements[*i] : nullptr;
}

const C4Boundary* C4BodyPlan::boundary_of_step(const text::BodyStep& step) const {
    const std::optional<std::size_t> j = find_index(boundary_by_key, step.key);
    return j && model != nullptr ? &model->boundaries[*j] : nullptr;
}

// step.index counts relations in writing order, and relation_sources turns it into a model index.
// For r0, a hint and r1 the sources are 0, -1 and 1, so index 2 finds relationships[1] and index 1
// gives null.
const C4Relationship* C4BodyPlan::relation_of_step(const text::BodyStep& step) const {
    if (model == nullptr || step.index >= relation_sources.size()) return nullptr;
    const std::int64_t source = relation_sources[step.index];
    if (source < 0 || static_cast<std::uint64_t>(source) >= model->relationships.size()) return nullptr;
    return &model->relationships[static_cast<std::size_t>(source)];
}

// The result counts from 0 and indexes the model's layout hints.
std::optional<std::size_t> C4BodyPlan::lay_index_of_step(const text::BodyStep& step) const {
    return find_index(lay_by_key, step.key);
}

// Returns a copy; an unknown key gives a statement without key or text instead of a failure.
text::Statement C4BodyPlan::kept_statement_of_step(const text::BodyStep& step) const {
    const std::optional<std::size_t> i = find_index(statement_by_key, step.key);
    if (!i) return text::Statement(2, {}, {});
    return statements[*i].statement;
}

bool C4BodyPlan::alias_is_written(std::string_view alias) const { return written_by_alias.count(alias) != 0; }

}  // namespace diagram::c4
