/*
 * Plans how a state diagram model is written as text: an outline of blocks, nodes and relations
 * under statement keys, and from it the body. make_state_text_plan runs StatePlanBuilder once; its
 * steps share lookup maps and must run in the order of `build`, names first and body last. Those
 * maps and the outline hold views into the model and into the plan's own name lists, so the model
 * must outlive the plan and the lists must not reallocate. The free functions order notes, settle
 * their sides and add statements or notices; the planner uses the same note order.
 */
#include "diagram/statediag/state_text_plan.hpp"

#include "diagram/text/statement_keys.hpp"

#include <algorithm>
#include <charconv>
#include <unordered_set>
#include <utility>

namespace diagram::statediag {
namespace {

// Gives a pointer to the mapped value, or null for a missing key. Unlike `operator[]` it adds no
// entry and also works on a const map.
template <class Map, class Key>
auto* find_in(Map& map, const Key& key) {
    auto it = map.find(key);
    return it == map.end() ? nullptr : &it->second;
}

// The region a "[*]_start_<scope>_r<k>" or "[*]_end_<scope>_r<k>" id names;
// 0 without such a suffix or for a k that does not fit.
std::int32_t terminal_region(std::string_view id) {
    // "[*]_start_" has 10 characters and "[*]_end_" has 8. The id must be one of the two forms:
    // `substr` throws on a shorter one, so callers check is_terminal_state_id first.
    const std::size_t prefix = id.starts_with("[*]_start_") ? 10 : 8;
    std::string_view rest = id.substr(prefix);
    rest.remove_prefix(std::min(rest.size(), pseudo_state_scope(id).size()));
    // Three characters are the least that can hold "_r" and a digit. For "[*]_start_Big_r2" with
    // the scope "Big" the rest is "_r2", which gives 2.
    if (rest.size() < 3 || !rest.starts_with("_r")) return 0;
    std::int32_t k = 0;
    const char* first = rest.data() + 2;
    const char* last = rest.data() + rest.size();
    const auto [end, error] = std::from_chars(first, last, k);
    // The number must reach the end of the id, so "_r2x" gives 0. `from_chars` accepts a minus
    // sign, hence the test for a negative value.
    if (error != std::errc() || end != last || k < 0) return 0;
    return k;
}

// Holds references, not copies, and appends to the plan it is given, so it serves for one `build`
// on a fresh plan.
class StatePlanBuilder {
public:
    StatePlanBuilder(StateTextPlan& plan, const StateDiagramModel& model, const StateDeclarationTest& wants_declaration,
                     const text::Trivia& trivia, StatePlanOptions options)
        : plan_(plan), model_(model), wants_declaration_(wants_declaration), trivia_(trivia), options_(options) {}

    // Blocks need the memberships to find each member's home, nodes add themselves to the blocks,
    // relations look up the homes that nodes recorded, and the body is planned from the finished
    // outline.
    void build() {
        name_everything();
        fill_memberships();
        add_blocks();
        set_options();
        add_nodes();
        add_relations();
        plan_body();
    }

private:
    std::string_view push_name(std::string_view id) {
        // The returned view points into the string stored in the plan, not at the id. Short
        // strings keep their characters inside the string object, so the view holds as long as the
        // vector does not reallocate.
        return plan_.names.emplace_back(text::escape_leading_marker(id));
    }

    void name_everything() {
        // An upper bound on the names pushed: one for each state, composite and note and two for
        // each transition. With 3 states, 1 composite, 1 note and 2 transitions that is 9. A new
        // source of names must be counted here, or earlier views would dangle.
        const std::size_t count = model_.states.size() + model_.composites.size() + model_.notes.size() +
                                  2 * model_.transitions.size();
        plan_.names.reserve(count);
        name_of_.reserve(count);
        homes_.reserve(count);
        has_node_.reserve(count);
        plan_.targets.reserve(count);
        std::vector<std::string_view> state_names;
        for (const StateInfo& s : model_.states) state_names.push_back(push_name(s.id));
        std::vector<std::string_view> composite_names;
        for (const CompositeInfo& c : model_.composites) composite_names.push_back(push_name(c.id));
        for (std::size_t i = 0; i < model_.states.size(); ++i)
            name_of_.try_emplace(model_.states[i].id, state_names[i]);
        // For an id that is both a state and a composite, name_of_ keeps the state's view. The
        // composite's view has the same characters, and the maps compare by content, so either
        // finds the same entries.
        for (std::size_t i = 0; i < model_.composites.size(); ++i) {
            const CompositeInfo& c = model_.composites[i];
            composites_by_id_.try_emplace(c.id, &c);
            block_names_.try_emplace(c.id, composite_names[i]);
            name_of_.try_emplace(c.id, composite_names[i]);
        }
        // Endpoints without a state or composite record get a name here; the `name_of_.at` calls
        // for transition ends rely on that and would throw otherwise.
        for (const Transition& t : model_.transitions)
            for (const std::string* end : {&t.from, &t.to})
                if (!name_of_.count(*end)) name_of_.emplace(*end, push_name(*end));
    }

    void fill_memberships() {
        for (const CompositeInfo& c : model_.composites) {
            std::unordered_set<std::string_view>& members = members_of_[c.id];
            for (const std::string& id : c.members) members.insert(id);
            for (const std::vector<std::string>& region : c.regions)
                for (const std::string& id : region) members.insert(id);
            // Composites are left out, since they carry their own `parent`. For a state listed by
            // several composites, the first one is its parent.
            for (const std::string& id : c.members)
                if (!composites_by_id_.count(id)) parent_of_.try_emplace(id, c.id);
        }
        // The first region of each id, for the record a composite id names.
        for (const auto& [id, c] : composites_by_id_) {
            // An id listed in two regions keeps the first, so it has a single home.
            auto& regions = region_of_[id];
            for (std::size_t r = 0; r < c->regions.size(); ++r)
                for (const std::string& member : c->regions[r]) regions.try_emplace(member, std::int32_t(r));
        }
    }

    StateHome home_in_composite(std::string_view composite_id, std::string_view id) const {
        const CompositeInfo* const* found = find_in(composites_by_id_, composite_id);
        if (!found) return {};
        const CompositeInfo& c = **found;
        // Region 0 serves a composite without region lists, and also an id that no region lists
        // and that is no start or end state.
        StateHome home{block_names_.at(c.id), 0};
        if (c.regions.empty()) return home;
        if (const auto* regions = find_in(region_of_, c.id))
            if (const std::int32_t* r = find_in(*regions, id)) {
                home.region = *r;
                return home;
            }
        // A start or end state missing from the region lists takes the region in its id, held to
        // the last one: with three regions, "_r7" gives min(7, 2) = 2.
        if (is_terminal_state_id(id))
            home.region = std::min(terminal_region(id), std::int32_t(c.regions.size()) - 1);
        return home;
    }

    // The parent that lists the id comes first, then a composite's own parent, then the scope in a
    // pseudo-state id. That scope counts if its composite really lists the id. Otherwise the home
    // is empty, meaning the top level.
    StateHome state_home(std::string_view id) const {
        if (const std::string_view* parent = find_in(parent_of_, id)) return home_in_composite(*parent, id);
        if (const CompositeInfo* const* c = find_in(composites_by_id_, id)) return home_in_composite((*c)->parent, id);
        if (is_pseudo_state_id(id)) {
            const std::string_view owner = pseudo_state_scope(id);
            const auto* members = find_in(members_of_, owner);
            if (members && members->count(id)) return home_in_composite(owner, id);
        }
        return {};
    }

    // A member that names nothing of the diagram has no node to write.
    std::optional<std::string_view> member_name(const CompositeInfo& c, std::string_view id) {
        if (const std::string_view* name = find_in(name_of_, id)) return *name;
        // An unknown id is reported once, however many composites list it. The notice waits in
        // `body.losses`, which plan_body must save before it replaces the body.
        if (reported_members_.insert(id).second)
            plan_.body.losses.push_back(text::plan_notice(block_names_.at(c.id), kUnknownMemberMessage));
        return std::nullopt;
    }

    void add_blocks() {
        for (const CompositeInfo& c : model_.composites) {
            text::OutlineBlock block;
            block.key = block_names_.at(c.id);
            // There is at least one region, so a composite without region lists still has a place
            // for its plain member list.
            const std::size_t regions = std::max<std::size_t>(1, c.regions.size());
            block.regions.resize(regions);
            const std::vector<std::string>& single = c.members;
            for (std::size_t r = 0; r < regions; ++r) {
                const std::vector<std::string>& ids = c.regions.empty() ? single : c.regions[r];
                for (const std::string& id : ids) {
                    // An id is written where its home is and skipped in other lists. Listed in
                    // regions 0 and 1, it has home region 0 and is passed over at r = 1.
                    if (state_home(id) != StateHome{block.key, std::int32_t(r)}) continue;
                    if (std::optional<std::string_view> name = member_name(c, id)) block.regions[r].push_back(*name);
                }
            }
            // Taken before the block is pushed, the size is the index the block will get.
            // region_sets_ grows by one in the same pass, so both lists share that index.
            blocks_by_name_[block.key].push_back(plan_.outline.blocks.size());
            std::vector<std::unordered_set<std::string_view>>& sets = region_sets_.emplace_back(regions);
            for (std::size_t r = 0; r < regions; ++r) sets[r].insert(block.regions[r].begin(), block.regions[r].end());
            plan_.outline.blocks.push_back(std::move(block));
        }
    }

    void set_options() {
        text::TextOutline& o = plan_.outline;
        o.relations_name_new_nodes = 1;
        o.relations_in_blocks = 1;
        o.homeless_to_top_level = 0;
        o.declare_after_relation = 1;
        o.blocks_claim_named_nodes = 0;
        o.endpoints_inside_scope = 0;
        o.relation_declares_nodes = 0;
        // The member mode is the one setting that follows the caller's options; the others are
        // fixed for state diagrams.
        o.member_mode = text::MemberMode(options_.outline_dialect);
        o.block_reopening = 1;
    }

    void add_nodes() {
        state_by_id_.reserve(model_.states.size());
        for (const StateInfo& s : model_.states) state_by_id_.try_emplace(s.id, &s);
        std::unordered_map<std::size_t, std::vector<std::size_t>> after;
        // Left empty without the option, in which case no note gets a node here. The keys are
        // positions in `model_.states`.
        if (options_.notes_follow_states) after = notes_after_states(model_);
        std::unordered_set<std::string_view> added;
        for (std::size_t i = 0; i < model_.states.size(); ++i) {
            const std::vector<std::size_t>* notes = find_in(after, i);
            // A note read before its state existed named the state first:
            // it stays ahead of the state, or a rewrite would read the state
            // in before it.
            auto names_first = [&](std::size_t n) { return model_.notes[n].state_count <= i; };
            // A note with state_count 2 placed at state 2 goes ahead of it, because 2 <= 2. At
            // state 1 it would go after it.
            if (notes)
                for (std::size_t n : *notes)
                    if (names_first(n)) add_note(n, i);
            if (added.insert(model_.states[i].id).second) add_state(model_.states[i].id, true);
            if (notes)
                for (std::size_t n : *notes)
                    if (!names_first(n)) add_note(n, i);
        }
        for (const CompositeInfo& c : model_.composites)
            if (added.insert(c.id).second) add_state(c.id, true);
        // Endpoints known from transitions alone come last and may not be declared: they have no
        // state record to declare, and their relation names them.
        for (const Transition& t : model_.transitions)
            for (const std::string* end : {&t.from, &t.to})
                if (added.insert(*end).second) add_state(*end, false);
    }

    // The region lists of every block of that name.
    template <class Visit>
    void for_each_region(std::string_view block, std::int32_t region, Visit visit) {
        // Composites with the same id share a block name, so one name can lead to several blocks.
        // An unknown block, or a region outside its lists, is passed over.
        const std::vector<std::size_t>* blocks = find_in(blocks_by_name_, block);
        if (!blocks || region < 0) return;
        for (std::size_t b : *blocks) {
            std::vector<std::vector<std::string_view>>& regions = plan_.outline.blocks[b].regions;
            if (std::size_t(region) < regions.size())
                visit(regions[std::size_t(region)], region_sets_[b][std::size_t(region)]);
        }
    }

    void add_to_region(std::string_view block, std::int32_t region, std::string_view name) {
        for_each_region(block, region, [&](std::vector<std::string_view>& list, auto& listed) {
            // The set answers whether the name is already there, the vector keeps the written
            // order; both must be changed together.
            if (listed.insert(name).second) list.push_back(name);
        });
    }

    void add_state(std::string_view id, bool may_declare) {
        const std::string_view name = name_of_.at(id);
        const StateHome home = state_home(id);
        // Keyed by the escaped name, not the id, so readers go through name_of_ first.
        homes_.try_emplace(name, home);
        const StateInfo* const* state = find_in(state_by_id_, id);
        const CompositeInfo* const* composite = find_in(composites_by_id_, id);
        // A state record decides by its own data; an id without a record is judged by its form.
        const bool pseudo_id = state ? is_pseudo_state(**state) : is_pseudo_state_id(id);
        plan_.targets.try_emplace(name, StatePlanTarget{state ? *state : nullptr, composite ? *composite : nullptr, id,
                                                        std::nullopt});
        // With start_states_plain a start state may be introduced on its own, yet pseudo_id stays
        // true and still keeps it from being declared.
        const bool pseudo = pseudo_id && !(options_.start_states_plain && id.starts_with("[*]_start_"));
        if (!home.composite.empty()) add_to_region(home.composite, home.region, name);
        text::OutlineNode node(name, home.composite, home.region);
        if (may_declare && !composite && state && !pseudo_id) {
            node.declared = wants_declaration_(**state) ? 1 : 0;
            // Forks, joins and other special kinds must be declared before a relation mentions
            // them: parse_state_statement keeps a state plain when its stereotype comes after the
            // first mention.
            node.declare_before_relations = (*state)->kind != StateKind::Normal ? 1 : 0;
            node.declared_in_text = trivia_.has_key(name) ? 1 : 0;
        }
        node.introduction = pseudo ? text::NodeIntroduction::by_relation : text::NodeIntroduction::free;
        node.named_in_place = pseudo_id ? 1 : 0;
        plan_.outline.nodes.push_back(node);
        has_node_.insert(name);
    }

    bool is_note_name(std::string_view name) const {
        const StatePlanTarget* target = find_in(plan_.targets, name);
        // Tests whether an index is present, not its value, so note 0 counts as a note.
        return target && target->note;
    }

    // Whether the id is the composite or lies inside it, at any depth.
    bool within(std::string_view id, std::string_view composite) const {
        // The step limit ends the climb when composites name each other as parents: after one more
        // step than there are composites, the answer is false.
        for (std::size_t steps = 0; steps <= model_.composites.size(); ++steps) {
            if (id == composite) return true;
            id = parent_id(id);
            if (id.empty()) return false;
        }
        return false;
    }

    // Follows the same order of lookups as state_home but gives the parent's id, where a home
    // holds the escaped block name.
    std::string_view parent_id(std::string_view id) const {
        if (const std::string_view* parent = find_in(parent_of_, id)) return *parent;
        if (const CompositeInfo* const* c = find_in(composites_by_id_, id)) return (*c)->parent;
        if (is_pseudo_state_id(id)) {
            const std::string_view owner = pseudo_state_scope(id);
            const auto* members = find_in(members_of_, owner);
            if (members && members->count(id)) return owner;
        }
        return {};
    }

    StateHome home_of_node(std::string_view id) const {
        const std::string_view* name = find_in(name_of_, id);
        const StateHome* h = name ? find_in(homes_, *name) : nullptr;
        return h ? *h : state_home(id);
    }

    // `after` is the state the note follows: the note lives in its anchor's
    // region, unless it follows a state outside the anchor's composite.
    void add_note(std::size_t index, std::size_t after) {
        const std::string_view name = plan_.names.emplace_back(text::escape_leading_marker(note_id(index)));
        const std::string_view anchor = note_anchor(model_, index);
        const std::string_view* anchor_name = find_in(name_of_, anchor);
        StateHome home;
        if (anchor_name) home = home_of_node(anchor);
        const std::string_view follows = model_.states[after].id;
        // The enclosing composite comes from the anchor, the test from the state the note follows.
        // If that state lies outside the composite, the note takes its home, since the text has
        // left the block by then.
        if (const CompositeInfo* const* c = home.composite.empty() ? nullptr : find_in(composites_by_id_, parent_id(anchor));
            c && follows != anchor && !within(follows, (*c)->id))
            home = home_of_node(follows);
        plan_.targets.try_emplace(name, StatePlanTarget{nullptr, nullptr, {}, index});
        text::OutlineNode node(name, home.composite, home.region);
        node.declared = 1;
        node.named_in_place = 1;
        // The number of transitions read before the note, which lets the body keep the note's
        // place among the relations.
        node.relations_before = model_.notes[index].transition_count;
        plan_.outline.nodes.push_back(node);
        has_node_.insert(name);
        // The top level has no region list, so the node alone is enough there.
        if (home.composite.empty()) return;
        for_each_region(home.composite, home.region, [&](std::vector<std::string_view>& list, auto& listed) {
            listed.insert(name);
            // After the members that already have nodes: a member listed
            // after the note in its region must not be named before it.
            auto at = list.end();
            bool after_node = false;
            // The last member with a node sets the place. For the list A, B, C with nodes for A
            // and B, the result is A, B, note, C.
            for (auto it = list.begin(); it != list.end(); ++it) {
                if (!has_node_.count(*it)) continue;
                at = std::next(it);
                after_node = true;
            }
            // When no member has a node yet, the note goes right behind its anchor, or to the end
            // if the anchor is not in this list.
            if (!after_node && anchor_name) {
                at = std::find(list.begin(), list.end(), *anchor_name);
                if (at != list.end()) ++at;
            }
            while (at != list.end() && is_note_name(*at)) ++at;
            // The step past note names just before this keeps notes at the same place in the order
            // they were added.
            list.insert(at, name);
        });
    }

    // A relation is tied to a block when one of its ends is a start or end state, or a history
    // state its composite lists; `from` is tried before `to`. No value means the relation may
    // stand anywhere.
    std::optional<StateHome> relation_home(const Transition& t) const {
        for (const std::string* end : {&t.from, &t.to}) {
            bool qualifies = is_terminal_state_id(*end);
            if (!qualifies && is_history_state_id(*end)) {
                const auto* members = find_in(members_of_, pseudo_state_scope(*end));
                qualifies = members && members->count(*end);
            }
            if (!qualifies) continue;
            const StateHome* home = find_in(homes_, name_of_.at(*end));
            // An empty home is still a value: it ties the relation to the top level.
            return home ? *home : StateHome{};
        }
        return std::nullopt;
    }

    void add_relations() {
        // Reserved for the same reason as the names: relations keep views of these keys.
        plan_.transition_keys.reserve(model_.transitions.size());
        for (std::size_t k = 0; k < model_.transitions.size(); ++k) {
            const Transition& t = model_.transitions[k];
            const std::string_view key = plan_.transition_keys.emplace_back(
                text::relation_key(t.relationship_id.empty() ? std::to_string(k) : t.relationship_id));
            const std::optional<StateHome> home = relation_home(t);
            // The last argument tells a relation tied to the top level from one that is not tied
            // at all, as both have an empty composite and region 0.
            plan_.outline.relations.emplace_back(key, name_of_.at(t.from), name_of_.at(t.to),
                                                 home ? home->composite : std::string_view(),
                                                 home ? home->region : 0, home ? 1 : 0);
        }
    }

    void plan_body() {
        std::vector<text::WriteNote> placement;
        // Runs first because it works on the outline, from which the body is then planned.
        text::place_statements_in_plan(plan_.placed_statements, plan_.outline, placement);
        // Moved out before the body is replaced, or the notices from member_name would be lost.
        // The final order is the planner's losses, then unknown members, then placement.
        std::vector<text::WriteNote> members = std::move(plan_.body.losses);
        plan_.body = text::plan_from_outline(plan_.outline);
        plan_.body.losses.insert(plan_.body.losses.end(), members.begin(), members.end());
        plan_.body.losses.insert(plan_.body.losses.end(), placement.begin(), placement.end());
    }

    StateTextPlan& plan_;
    const StateDiagramModel& model_;
    const StateDeclarationTest& wants_declaration_;
    const text::Trivia& trivia_;
    StatePlanOptions options_;
    std::unordered_map<std::string_view, std::string_view> name_of_;
    std::unordered_map<std::string_view, const CompositeInfo*> composites_by_id_;
    std::unordered_map<std::string_view, std::string_view> block_names_;
    std::unordered_map<std::string_view, std::unordered_set<std::string_view>> members_of_;
    std::unordered_map<std::string_view, std::string_view> parent_of_;
    std::unordered_map<std::string_view, const StateInfo*> state_by_id_;
    // Filled by add_state under the escaped name; home_of_node works out the home itself when
    // there is no entry yet.
    std::unordered_map<std::string_view, StateHome> homes_;
    std::unordered_set<std::string_view> reported_members_;
    std::unordered_set<std::string_view> has_node_;
    std::unordered_map<std::string_view, std::unordered_map<std::string_view, std::int32_t>> region_of_;
    // Holds indices, not pointers, because the block vector grows while this map is filled.
    std::unordered_map<std::string_view, std::vector<std::size_t>> blocks_by_name_;
    std::vector<std::vector<std::unordered_set<std::string_view>>> region_sets_;  // per block, per region
};

// A link to a missing note or to the note itself counts as none. Longer rings pass this test, so
// every walk along links needs its own stop.
bool has_valid_link(const StateDiagramModel& model, std::size_t i) {
    const std::optional<std::size_t>& a = model.notes[i].anchor;
    return a && *a < model.notes.size() && *a != i;
}

}  // namespace

// A key that belongs to no state, composite or note gives a default target and no error.
StatePlanTarget StateTextPlan::target_of(const text::BodyStep& step) const {
    auto it = targets.find(step.key);
    return it == targets.end() ? StatePlanTarget{} : it->second;
}

StateTextPlan make_state_text_plan(const StateDiagramModel& model, const StateDeclarationTest& wants_declaration,
                                   const text::Trivia& trivia, StatePlanOptions options,
                                   std::vector<text::StatementToPlace> placed_statements) {
    StateTextPlan plan;
    plan.placed_statements = std::move(placed_statements);
    // The plan keeps the address of the model, and its targets point at the model's records.
    plan.model = &model;
    StatePlanBuilder(plan, model, wants_declaration, trivia, options).build();
    return plan;
}

// Puts a composite's description right behind its block, at any depth. Blocks whose composite has
// no state record, or for which `describe` gives no lines, stay as they are.
std::vector<text::Statement> insert_composite_descriptions(std::vector<text::Statement> statements,
                                                           const StateDiagramModel& model,
                                                           const StateDescription& describe) {
    std::unordered_map<std::string_view, const StateInfo*> by_id;
    for (const StateInfo& s : model.states) by_id.try_emplace(s.id, &s);
    // The keys are owned strings, since the escaped id is a temporary and a view of it would
    // dangle.
    std::unordered_map<std::string, const StateInfo*> index;
    for (const CompositeInfo& c : model.composites)
        if (const auto found = by_id.find(c.id); found != by_id.end())
            index.try_emplace(text::escape_leading_marker(c.id), found->second);
    // The lambda gets itself as an argument because it cannot name itself while it is being
    // defined.
    auto walk = [&](auto&& self, std::vector<text::Statement> list) -> std::vector<text::Statement> {
        std::vector<text::Statement> out;
        out.reserve(list.size());
        for (text::Statement& s : list) {
            // Key and block flag are copied first; the statement is moved into the output before
            // they are used.
            const std::string key = s.key;
            const bool block = s.opens_block;
            if (block) s.body = self(self, std::move(s.body));
            out.push_back(std::move(s));
            if (!block) continue;
            auto found = index.find(key);
            if (found == index.end()) continue;
            std::vector<std::string> lines = describe(*found->second);
            if (!lines.empty()) out.push_back(text::make_statement_from_lines(1, key, std::move(lines)));
        }
        return out;
    };
    return walk(walk, std::move(statements));
}

void add_outer_region_notes(const StateDiagramModel& model, std::vector<text::WriteNote>& notes) {
    std::unordered_set<std::string_view> composites;
    for (const CompositeInfo& c : model.composites) composites.insert(c.id);
    std::unordered_set<std::string_view> seen;
    auto check = [&](std::string_view id) {
        // Each id is checked once, though it may be a state and the end of several transitions.
        if (!is_terminal_state_id(id) || !seen.insert(id).second) return;
        const std::string_view scope = pseudo_state_scope(id);
        const std::size_t prefix = id.starts_with("[*]_start_") ? 10 : 8;
        // Prefix plus scope making up the whole id means there is no region suffix. "[*]_end_S_r1"
        // has 12 characters against 8 + 1 = 9, so it is reported unless a composite `S` exists.
        if (id.size() == prefix + scope.size() || composites.count(scope)) return;
        notes.push_back({text::escape_leading_marker(id), std::string(kOuterRegionMessage),
                         text::WriteNoteCode::NotationLoss});
    };
    for (const StateInfo& s : model.states) check(s.id);
    for (const Transition& t : model.transitions) {
        check(t.from);
        check(t.to);
    }
}

const CompositeInfo* find_composite(const StateDiagramModel& model, std::string_view name) {
    for (const CompositeInfo& c : model.composites)
        if (c.id == name) return &c;
    return nullptr;
}

std::string composite_region_key(const StateTextPlan& plan, std::string_view composite_id, std::int32_t region) {
    // Keyed by the composite's statement key, as a reading keys it.
    const std::string block = text::escape_leading_marker(composite_id);
    // Without a model, or for an unknown composite, the key falls back to the numbered name below.
    const CompositeInfo* c = plan.model ? find_composite(*plan.model, composite_id) : nullptr;
    if (c && region >= 0 && c->region_ids.size() > std::size_t(region))
        return text::region_key(block, c->region_ids[std::size_t(region)]);
    std::string name = "r";
    // Regions are counted from 1 in the name, so region 0 gives "r1". The wider type keeps the
    // addition from overflowing at the largest region number.
    name += std::to_string(std::int64_t(region) + 1);
    return text::region_key(block, name);
}

// Lists every note once, with a note placed after the one it hangs on; in a ring, the lowest index
// starts.
std::vector<std::size_t> notes_in_chain_order(const StateDiagramModel& model) {
    const std::size_t n = model.notes.size();
    std::vector<std::vector<std::size_t>> children(n);
    for (std::size_t i = 0; i < n; ++i)
        if (has_valid_link(model, i)) children[*model.notes[i].anchor].push_back(i);
    std::vector<std::size_t> order;
    order.reserve(n);
    std::vector<std::uint8_t> visited(n, 0);
    // Depth first without recursion: a long chain of notes on notes must not
    // run out of stack.
    std::vector<std::pair<std::size_t, std::size_t>> stack;
    auto visit = [&](std::size_t root) {
        if (visited[root]) return;
        visited[root] = 1;
        order.push_back(root);
        stack.emplace_back(root, 0);
        while (!stack.empty()) {
            auto& [note, next] = stack.back();
            if (next == children[note].size()) {
                stack.pop_back();
                continue;
            }
            // The child is copied and `next` advanced before the push below, which may move the
            // stack's elements and leave both references dangling.
            const std::size_t child = children[note][next++];
            if (visited[child]) continue;
            visited[child] = 1;
            order.push_back(child);
            stack.emplace_back(child, 0);
        }
    };
    for (std::size_t i = 0; i < n; ++i)
        if (!has_valid_link(model, i)) visit(i);
    // Notes in a ring have no root and are missed by the first pass. With 0 on 1 and 1 on 0, this
    // pass starts at 0 and then takes 1.
    for (std::size_t i = 0; i < n; ++i) visit(i);
    return order;
}

std::string_view note_anchor(const StateDiagramModel& model, std::size_t index) {
    const std::size_t n = model.notes.size();
    if (index >= n) return {};
    std::size_t steps = 0;
    while (has_valid_link(model, index)) {
        // A chain without a ring has fewer links than there are notes, so more than n steps proves
        // a ring, and the note has no anchor.
        if (++steps > n) return {};
        index = *model.notes[index].anchor;
    }
    return model.notes[index].target;
}

std::vector<NoteSide> effective_note_positions(const StateDiagramModel& model) {
    std::vector<NoteSide> out(model.notes.size(), NoteSide::Floating);
    auto opposite = [](NoteSide s) {
        switch (s) {
        case NoteSide::Left: return NoteSide::Right;
        case NoteSide::Right: return NoteSide::Left;
        case NoteSide::Top: return NoteSide::Bottom;
        case NoteSide::Bottom: return NoteSide::Top;
        default: return NoteSide::Floating;
        }
    };
    // Chain order makes the side of the anchor note final before the notes on it are settled;
    // index order could read the Floating placeholder instead.
    for (std::size_t i : notes_in_chain_order(model)) {
        const NoteSide p = model.notes[i].position;
        out[i] = p;
        if (!has_valid_link(model, i)) continue;
        const NoteSide d = out[*model.notes[i].anchor];
        const bool sided = d == NoteSide::Left || d == NoteSide::Right || d == NoteSide::Top || d == NoteSide::Bottom;
        if (sided) {
            // The opposite side would lead back over what the anchor note hangs on. With the
            // anchor at Right and the note at Left, the note moves to Bottom; across Top and
            // Bottom it moves to Right.
            if (p == opposite(d))
                out[i] = d == NoteSide::Top || d == NoteSide::Bottom ? NoteSide::Right : NoteSide::Bottom;
        } else if (p == NoteSide::Floating) {
            out[i] = NoteSide::Bottom;
        }
    }
    return out;
}

// Maps a state's position to the notes written at it. A note whose anchor names no state is left
// out, and add_nodes then gives it no node.
std::unordered_map<std::size_t, std::vector<std::size_t>> notes_after_states(const StateDiagramModel& model) {
    std::unordered_map<std::string_view, std::size_t> first_state;
    for (std::size_t i = 0; i < model.states.size(); ++i) first_state.try_emplace(model.states[i].id, i);
    std::unordered_map<std::string_view, std::pair<const CompositeInfo*, std::size_t>> block_of;
    for (const CompositeInfo& c : model.composites) {
        // Region lists are read before the plain members, so a member keeps its real region, and
        // region 0 is for those that no region lists.
        for (std::size_t r = 0; r < c.regions.size(); ++r)
            for (const std::string& id : c.regions[r]) block_of.try_emplace(id, &c, r);
        for (const std::string& id : c.members) block_of.try_emplace(id, &c, 0);
    }
    // Whether the id is the composite or lies inside it, at any depth.
    auto within = [&](std::string_view id, std::string_view composite) {
        for (std::size_t steps = 0; steps <= model.composites.size(); ++steps) {
            if (id == composite) return true;
            auto up = block_of.find(id);
            if (up == block_of.end()) return false;
            id = up->second.first->id;
        }
        return false;
    };
    std::unordered_map<std::size_t, std::vector<std::size_t>> out;
    for (std::size_t n : notes_in_chain_order(model)) {
        const StateNote& note = model.notes[n];
        if (note.position == NoteSide::Floating) {
            // A free note stands after the states read before it.
            if (model.states.empty() || !note_anchor(model, n).empty()) continue;
            // After 3 states the note goes to state 2. With none read before it, it goes to state
            // 0, where add_nodes puts it in front, since 0 <= 0.
            const std::size_t bound = std::size_t(std::min<std::uint64_t>(note.state_count, model.states.size()));
            out[bound == 0 ? 0 : bound - 1].push_back(n);
            continue;
        }
        auto anchor = first_state.find(note_anchor(model, n));
        if (anchor == first_state.end()) continue;
        const std::size_t p = anchor->second;
        const std::size_t bound = std::size_t(std::min<std::uint64_t>(note.state_count, model.states.size()));
        std::size_t key = p;
        if (auto home = block_of.find(anchor->first); home != block_of.end()) {
            // Moves the note to the last state read before it that shares the anchor's composite
            // and region, or is that composite. With p = 1, bound = 5 and states 2 and 3 in the
            // region, the key becomes 3.
            for (std::size_t i = p + 1; i < bound; ++i) {
                const std::string& id = model.states[i].id;
                auto other = block_of.find(id);
                if (id == home->second.first->id || (other != block_of.end() && other->second == home->second))
                    key = i;
            }
            // Read after a state outside the anchor's composite: the note
            // stood outside it, after that state.
            if (bound > p + 1 && !within(model.states[bound - 1].id, home->second.first->id)) key = bound - 1;
        } else {
            // At the top level the note follows the last state read before it, but not one ahead
            // of its anchor: p = 1 with bound 4 gives 3, with bound 1 it gives 1.
            key = std::max(bound, p + 1) - 1;
        }
        // The outer loop runs in chain order, so notes sharing a key stay behind the notes they
        // hang on.
        out[key].push_back(n);
    }
    return out;
}

}  // namespace diagram::statediag
