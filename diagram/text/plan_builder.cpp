/*
 * Turns an outline of nodes, blocks, relations and kept statements into one ordered list of body
 * steps. Each step is also applied to a walker, so a decision reads the open scopes and the named
 * keys as the steps so far leave them. The main loop weighs the first unwritten relation against
 * the first unnamed node, and naming, opening, closing and region moves follow from that pair. The
 * closing pass runs after the loop, because it releases what the loop held back. If the step
 * budget runs out, an exception unwinds the work and the settling routine makes a closed plan from
 * the steps already taken.
 */
#include "diagram/text/plan_builder.hpp"

#include <algorithm>

namespace diagram::text {

// The index is held by pointer, so it has to outlive the builder. The two flag vectors are sized
// once from the outline, which therefore must not gain relations or placed statements afterwards.
// The nesting limit grows with the input: 10 nodes and 2 blocks give 10 + 2 + 16 = 28, and
// finish_block compares its depth with it.
PlanBuilder::PlanBuilder(const PlanIndex& index, std::uint64_t budget)
    : index_(&index),
      walker_(index),
      used_placed_(index.outline->placed.size(), false),
      declared_nodes_(index.ids),
      opened_blocks_(index.ids),
      closed_blocks_(index.ids),
      reopened_blocks_(index.ids),
      written_relations_(index.outline->relations.size(), false),
      step_budget_(budget),
      nesting_limit_(index.outline->nodes.size() + index.outline->blocks.size() + 16) {}

void PlanBuilder::add_loss(std::string_view subject, std::string_view message) {
    losses.push_back(plan_notice(subject, message));
}

// ---- steps ----

void PlanBuilder::push_step(const BodyStep& step) {
    // The check comes before any change, so a throw here leaves steps, movable and the walker in
    // agreement. Kept statements go through write_placed, which has no such check, so the total
    // can pass the budget: with a budget of 5 and 4 steps taken, an element with two statements
    // before it ends at 7.
    if (steps.size() >= step_budget_) throw StepsExhausted{};
    std::string_view anchor;
    // A relation is looked up by its key in the outline, not by step.key. Separators and closing
    // steps get no anchor, so no kept statement is pulled in ahead of them.
    if (step.kind == body_step_kind::relation) anchor = outline().relations[step.index].key;
    else if (step.kind == body_step_kind::element || step.kind == body_step_kind::element_alt ||
             step.kind == body_step_kind::open_block)
        anchor = step.key;
    if (!anchor.empty()) {
        auto it = index_->placed_before.find(anchor);
        if (it != index_->placed_before.end()) {
            // The scope is read before the step is applied, so for an opening step it is the
            // surrounding scope and the statement lands outside the new block. Statements that
            // belong to another scope stay unused for a later pass.
            std::string_view scope = walker_.innermost().key;
            for (std::size_t i : it->second)
                if (!used_placed_[i] && outline().placed[i].scope == scope) write_placed(i);
        }
    }
    // This has to be asked before the walker applies the step: the question is whether both ends
    // were settled without this relation. The entry pushed here keeps movable the same length as
    // steps.
    movable.push_back(step.kind == body_step_kind::relation && relation_may_move(step.index));
    walker_.apply(step);
    steps.push_back(step);
}

// A relation counts as movable only if both ends are named already and the walker ties neither of
// them to an open block or region. An index out of range gives false.
bool PlanBuilder::relation_may_move(std::size_t i) const {
    const TextOutline& o = outline();
    if (i >= o.relations.size()) return false;
    const OutlineRelation& r = o.relations[i];
    const PlanWalker& w = walker_;
    return w.is_named(r.from) && w.is_named(r.to) && !w.due_in_open_block(r.from, false) &&
           !w.due_in_open_block(r.to, false) && !w.away_from_open_region(r.from) && !w.away_from_open_region(r.to);
}

void PlanBuilder::write_placed(std::size_t i) {
    // The flag is set first and never cleared, and callers test it, so each statement enters the
    // plan at most once even when several anchors or passes reach it.
    used_placed_[i] = true;
    BodyStep step{body_step_kind::kept_statement, outline().placed[i].key, i};
    movable.push_back(false);
    walker_.apply(step);
    steps.push_back(step);
}

void PlanBuilder::declare_node(std::string_view key) {
    push_step({body_step_kind::element, key, 0});
    declared_nodes_.insert(key);
    // Statements that follow a node are written right after its declaration, whatever their scope.
    // An element_alt step does not come through here, so statements after a node named that way
    // wait for the sweep at the end of close_all.
    auto it = index_->placed_after.find(key);
    if (it == index_->placed_after.end()) return;
    for (std::size_t i : it->second)
        if (!used_placed_[i]) write_placed(i);
}

// Pass 0 writes statements with no anchor, pass 1 those whose "before" anchor has not come up.
// Statements with an "after" anchor are skipped in both, since declare_node or close_all writes
// them.
void PlanBuilder::write_free_placed() {
    const TextOutline& o = outline();
    std::string_view scope = walker_.innermost().key;
    // Inside a block that may be opened again, the anchor can still turn up in a later opening, so
    // pass 1 is held back. Once final_flush is set there is no later chance and the hold is
    // lifted.
    bool hold = !final_flush && !scope.empty() && o.block_reopening == 1;
    for (int pass = 0; pass < 2; ++pass) {
        if (pass == 1 && hold) break;
        for (std::size_t i = 0; i < o.placed.size(); ++i) {
            const PlacedStatement& p = o.placed[i];
            if (used_placed_[i] || p.has_after || bool(p.has_before) != (pass == 1)) continue;
            // At the top level this also takes statements whose block was never opened; no closing
            // of that block would ever write them.
            bool here = p.scope == scope ||
                        (scope.empty() && !p.scope.empty() && opened_blocks_.count(p.scope) == 0);
            if (here) write_placed(i);
        }
    }
}

// Nodes that have meanwhile been placed as members are dropped first, so they are not listed
// twice. Of the rest, only those at home in exactly this block and region are written, in the
// order they were queued; the others stay queued.
void PlanBuilder::declare_pending_nodes(std::string_view scope, std::int32_t region) {
    pending_nodes_.erase(std::remove_if(pending_nodes_.begin(), pending_nodes_.end(),
                                        [&](std::string_view k) { return walker_.placed_as_member(k); }),
                         pending_nodes_.end());
    std::vector<std::string_view> due;
    for (auto it = pending_nodes_.begin(); it != pending_nodes_.end();) {
        PlanScope place = index_->place_of(*it);
        if (place.key == scope && place.region == region) {
            due.push_back(*it);
            it = pending_nodes_.erase(it);
        } else {
            ++it;
        }
    }
    for (std::string_view k : due) push_step({body_step_kind::element_alt, k, 0});
}

// Remembers a node that was used away from its home, so that declare_pending_nodes can list it
// there later. Nothing is queued at the top level, for a node without a home, or when the walker
// already stands in the node's home region.
void PlanBuilder::add_pending_node(std::string_view key) {
    if (outline().member_mode != MemberMode::regions_with_pending || walker_.stack().empty()) return;
    const OutlineNode* n = node_of(key);
    if (!n || n->home.empty()) return;
    PlanScope top = walker_.innermost();
    if (PlanScope{n->home, n->region} == top) return;
    // A block that contains the current scope is already open around it, so it needs no later
    // mention. The check after this one keeps a single entry per key.
    if (encloses(key, top.key)) return;
    if (std::find(pending_nodes_.begin(), pending_nodes_.end(), key) != pending_nodes_.end()) return;
    pending_nodes_.push_back(key);
}

// Writes the members that are next in the current region and already named, in list order, up to
// stop. With the list A, B, C, nothing written yet and A and B named, stopping at C writes A and
// B. An unnamed member ends the run, because writing it here would name it ahead of its turn.
void PlanBuilder::write_members_until(std::string_view stop) {
    if (walker_.stack().empty()) return;
    PlanScope top = walker_.innermost();
    const OutlineBlock* b = block_of(top.key);
    if (!b || top.region < 0 || std::size_t(top.region) >= b->regions.size()) return;
    const auto& list = b->regions[std::size_t(top.region)];
    for (;;) {
        std::size_t c = walker_.members_written(top.key, top.region);
        if (c >= list.size()) return;
        std::string_view m = list[c];
        if (m == stop || !is_named(m) || walker_.region_holds(top.key, m) || !walker_.due_in_open_block(m, true))
            return;
        const OutlineNode* n = node_of(m);
        if (outline().member_mode != MemberMode::none && n && (n->declared || n->declared_in_text) && !block_of(m) &&
            !declared_nodes_.count(m))
            declare_node(m);
        else
            push_step({body_step_kind::element_alt, m, 0});
        // The loop relies on each step raising the written count by one or more. If a step did
        // not, or if it moved the walker to another scope, going on could repeat the same member
        // for ever.
        if (walker_.members_written(top.key, top.region) <= c || !(walker_.innermost() == top)) return;
    }
}

// ---- queries ----

std::int32_t PlanBuilder::last_region(std::string_view block) const {
    const OutlineBlock* b = block_of(block);
    return b && !b->regions.empty() ? std::int32_t(b->regions.size()) - 1 : 0;
}

bool PlanBuilder::needs_declaration(std::string_view key) const {
    const OutlineNode* n = node_of(key);
    return n && (n->declared || n->declared_in_text) && !block_of(key);
}

bool PlanBuilder::scope_is_open(std::string_view block) const {
    for (const PlanScope& s : walker_.stack())
        if (s.key == block) return true;
    return false;
}

// Follows the homes upwards and returns the path with the outermost block first: for C inside B
// inside A it gives A, B, C. The size test ends the climb if homes form a cycle.
std::vector<std::string_view> PlanBuilder::enclosing_blocks(std::string_view key) const {
    std::vector<std::string_view> list;
    if (key.empty()) return list;
    list.push_back(key);
    for (;;) {
        const OutlineNode* n = node_of(list.back());
        if (!n || n->home.empty() || list.size() > outline().blocks.size()) break;
        list.push_back(n->home);
    }
    std::reverse(list.begin(), list.end());
    return list;
}

// Cuts the path down to the blocks below the innermost one already open, still outermost first, so
// that callers can open them in order. The result is empty when the scope itself is open.
std::vector<std::string_view> PlanBuilder::blocks_to_open(std::string_view scope) const {
    std::vector<std::string_view> list = enclosing_blocks(scope);
    for (std::size_t i = list.size(); i-- > 0;) {
        if (scope_is_open(list[i])) {
            list.erase(list.begin(), list.begin() + std::ptrdiff_t(i) + 1);
            break;
        }
    }
    // In this mode a block may be opened away from its home, so only the last unbroken run of
    // openable blocks is kept. For the path A, B, C with A closed for good and B and C named, the
    // result is B, C. If C itself cannot be opened, the path is left whole and scope_reachable
    // then fails.
    if (outline().member_mode == MemberMode::regions_with_pending && !list.empty() && may_open(list.back())) {
        std::size_t first = list.size() - 1;
        while (first > 0 && may_open(list[first - 1])) --first;
        list.erase(list.begin(), list.begin() + std::ptrdiff_t(first));
    }
    return list;
}

bool PlanBuilder::may_open(std::string_view block) const {
    if (closed_blocks_.count(block)) return false;
    if (is_named(block)) return true;
    // Opening an unnamed block also names it, so this is allowed only for the node at the cursor.
    // Any other unnamed block would be named out of outline order.
    return node_cursor < outline().nodes.size() && outline().nodes[node_cursor].key == block;
}

bool PlanBuilder::scope_reachable(PlanScope scope) const {
    for (std::string_view b : blocks_to_open(scope.key))
        if (!may_open(b)) return false;
    // Regions only move forward. From region 2 of the innermost block, region 3 can still be
    // reached but region 1 cannot.
    PlanScope top = walker_.innermost();
    if (top.key != scope.key) return true;
    return scope.region >= top.region;
}

// Tells where a relation has to be written, or nullopt if it is free. A kept statement that must
// come before it fixes the block but not the region, which from_statement signals, so the 0 is
// only a filler. The answer can change during the build: once those statements are used, the
// relation becomes free.
std::optional<TargetScope> PlanBuilder::relation_target_scope(std::size_t i) const {
    const OutlineRelation& r = outline().relations[i];
    if (r.bound) return TargetScope{{r.scope, r.scope_region}, false};
    if (!index_->relation_anchored[i]) return std::nullopt;
    auto it = index_->placed_before.find(r.key);
    if (it == index_->placed_before.end()) return std::nullopt;
    for (std::size_t p : it->second)
        if (!used_placed_[p]) return TargetScope{{outline().placed[p].scope, 0}, true};
    return std::nullopt;
}

std::vector<std::string_view> PlanBuilder::unnamed_endpoints(const OutlineRelation& r) const {
    std::vector<std::string_view> out;
    if (!is_named(r.from)) out.push_back(r.from);
    if (!is_named(r.to) && r.to != r.from) out.push_back(r.to);
    return out;
}

std::vector<std::string_view> PlanBuilder::next_unnamed_nodes(std::size_t n) const {
    std::vector<std::string_view> out;
    const auto& nodes = outline().nodes;
    for (std::size_t i = node_cursor; i < nodes.size() && out.size() < n; ++i)
        if (!is_named(nodes[i].key)) out.push_back(nodes[i].key);
    return out;
}

// A relation names its unnamed ends from left to right, so they must be the next unnamed nodes in
// that same order. With A named and B and C still unnamed, the keys B, C pass and C, B fail. With
// n equal to 0 the answer is true.
bool PlanBuilder::next_unnamed_are(const std::string_view* keys, std::size_t n) const {
    const auto& nodes = outline().nodes;
    std::size_t got = 0;
    for (std::size_t i = node_cursor; i < nodes.size() && got < n; ++i) {
        if (is_named(nodes[i].key)) continue;
        if (nodes[i].key != keys[got]) return false;
        ++got;
    }
    return got == n;
}

// True when the node cannot be named at its place in its home: either the home scope is out of
// reach, or another unnamed member stands before it there. With A written and B and C unnamed, C
// gives true and B gives false. A node with named_in_place set gives false in every case.
bool PlanBuilder::named_out_of_home(std::string_view key) const {
    const OutlineNode* n = node_of(key);
    if (n && n->named_in_place) return false;
    PlanScope p = index_->place_of(key);
    if (!scope_reachable(p)) return true;
    const OutlineBlock* b = block_of(p.key);
    if (b && p.region >= 0 && std::size_t(p.region) < b->regions.size()) {
        const auto& list = b->regions[std::size_t(p.region)];
        for (std::size_t j = walker_.members_written(p.key, p.region); j < list.size(); ++j) {
            if (list[j] == key) return false;
            if (!is_named(list[j])) return true;
        }
    }
    return false;
}

// Says whether a relation in this scope may mention the end e. Its own home always fits; the two
// region modes add exceptions for nodes that could not be named at home anyway. Under
// regions_with_pending, a named end also fits inside a block once its home block has been opened.
bool PlanBuilder::endpoint_fits(const OutlineRelation& r, std::string_view e, PlanScope scope) const {
    const OutlineNode* n = node_of(e);
    PlanScope place = index_->place_of(e);
    if (place == scope) return true;
    const MemberMode mode = outline().member_mode;
    if (mode == MemberMode::regions_with_pending && n && !n->home.empty()) {
        if (r.bound) return true;
        if (!is_named(e)) return named_out_of_home(e);
        if (!scope.key.empty()) return opened_blocks_.count(n->home) != 0;
        return false;
    }
    if (mode == MemberMode::regions && n && !is_named(e) && !n->home.empty() && n->region == 0) {
        if (r.bound) return true;
        return named_out_of_home(e);
    }
    return false;
}

// The region range is half open, so from 0 to region_count covers the whole block. The search
// starts at the written count of each region, and a negative start is raised to 0.
bool PlanBuilder::has_unnamed_members(std::string_view block, std::int32_t from, std::int32_t to) const {
    const OutlineBlock* b = block_of(block);
    if (!b || from >= to) return false;
    for (std::int32_t r = std::max(from, 0); r < to && std::size_t(r) < b->regions.size(); ++r) {
        const auto& list = b->regions[std::size_t(r)];
        for (std::size_t j = walker_.members_written(block, r); j < list.size(); ++j)
            if (!is_named(list[j])) return true;
    }
    return false;
}

bool PlanBuilder::unclaimed_by(std::string_view block, std::string_view e) const {
    if (e != block && walker_.in_named_in_blocks(e)) return false;
    const OutlineBlock* b = block_of(block);
    if (!b) return true;
    return !regions_list(b, e);
}

// True if the block's region already holds e, or if e lies in list[i] up to but not including
// list[j], which means it will have been written by the time slot j is reached.
bool PlanBuilder::placed_elsewhere(std::string_view block, const std::vector<std::string_view>& list, std::size_t i,
                                   std::size_t j, std::string_view e) const {
    if (walker_.region_holds(block, e)) return true;
    for (std::size_t k = i; k < j && k < list.size(); ++k)
        if (list[k] == e) return true;
    return false;
}

std::optional<std::size_t> PlanBuilder::next_unplaced_relation() noexcept {
    std::size_t n = written_relations_.size();
    std::size_t i = relation_cursor_;
    if (i >= n) return std::nullopt;
    // Written flags are never cleared, so the cursor can move past them for good and repeated
    // calls do not scan the same relations again. It may lag behind until the next call, so code
    // that reads relation_cursor_ directly still has to test the flags.
    while (written_relations_[i]) {
        relation_cursor_ = ++i;
        if (i == n) return std::nullopt;
    }
    return i;
}

// ---- scopes ----

bool PlanBuilder::encloses(std::string_view outer, std::string_view key) const {
    // The top level lies inside no block. This is what makes enter_scope close every open block
    // when its target has an empty key.
    if (key.empty()) return false;
    if (key == outer) return true;
    const OutlineNode* n = node_of(key);
    if (!n) return false;
    // The home may be a key without a node of its own. There is nothing to climb from then, so the
    // keys are compared directly.
    if (!n->home.empty() && !index_->home_of(n)) return n->home == outer;
    return encloses_node(outer, index_->home_of(n));
}

bool PlanBuilder::encloses_node(std::string_view outer, const OutlineNode* n) const {
    // The counter stops the climb if the homes form a cycle; a proper chain ends at a node without
    // a home well before that.
    for (std::size_t guard = 0; n && guard <= outline().nodes.size() + 1; ++guard) {
        if (n->key == outer) return true;
        n = index_->home_of(n);
    }
    return false;
}

// Stops at the first relation that does not fit instead of looking past it, so the order of the
// relations is kept.
void PlanBuilder::flush_relations() {
    while (auto g = next_unplaced_relation()) {
        if (!relation_fits_here(*g)) break;
        write_relation(*g);
    }
}

// Moves the walker to the target: blocks that do not contain it are closed, missing ones are
// opened from the outside in, and the region is advanced. Relations are flushed after each closing
// and at the end, so a caller has to test again whether its own relation or node is still waiting.
void PlanBuilder::enter_scope(PlanScope target) {
    while (!walker_.stack().empty() && !encloses(walker_.innermost().key, target.key)) {
        finish_block();
        flush_relations();
    }
    for (std::string_view k : blocks_to_open(target.key)) {
        PlanScope home = index_->place_of(k);
        // The parent is first brought to the region that lists k, then the named members before k
        // are written, so the opening step takes k's own slot. A block opened away from its home
        // is queued instead, to be listed there later.
        if (!home.key.empty())
            while (walker_.innermost().key == home.key && walker_.innermost().region < home.region) next_region();
        write_members_until(k);
        add_pending_node(k);
        push_step({body_step_kind::open_block, k, 0});
        opened_blocks_.insert(k);
    }
    if (!target.key.empty())
        while (walker_.innermost().key == target.key && walker_.innermost().region < target.region) next_region();
    flush_relations();
}

void PlanBuilder::next_region() {
    if (walker_.stack().empty()) return;
    // Everything that belongs to the current region goes out before the separator, because no step
    // leads back to it: first its relations, then the members that are ready, then the queued
    // nodes. Members still missing after that are reported as a loss.
    write_block_relations(walker_.innermost().region, false);
    write_members_until({});
    PlanScope top = walker_.innermost();
    if (top.key.empty()) return;
    declare_pending_nodes(top.key, top.region);
    top = walker_.innermost();
    const OutlineBlock* b = block_of(top.key);
    if (b && top.region >= 0 && std::size_t(top.region) < b->regions.size() &&
        walker_.members_written(top.key, top.region) < b->regions[std::size_t(top.region)].size())
        add_loss(top.key, kNotAdjacentMessage);
    push_step({body_step_kind::region_separator, top.key, 0});
}

// Writes what is left for the innermost block and closes it. Each stage can move the walker, so
// the block is brought back to the top, or found closed, before the next stage starts.
void PlanBuilder::finish_block() {
    if (walker_.stack().empty()) return;
    std::string_view b = walker_.innermost().key;
    // This method can call itself through child blocks, claims and scope changes. Too deep a chain
    // ends with the same exception as the step budget, and the guard lowers depth_ again on every
    // way out, including that throw.
    if (std::size_t(depth_) > nesting_limit_) throw StepsExhausted{};
    ++depth_;
    struct DepthGuard {
        std::int32_t& d;
        ~DepthGuard() { --d; }
    } guard{depth_};
    // Moves made on the way may close b or leave inner blocks open; come
    // back to b before going on.
    auto back_to_b = [&]() {
        while (scope_is_open(b) && walker_.innermost().key != b) finish_block();
        return scope_is_open(b);
    };
    const OutlineBlock* block = block_of(b);
    write_block_relations(last_region(b), true);
    if (!back_to_b()) return;
    write_members_until({});
    declare_pending_nodes(b, walker_.innermost().region);
    if (!back_to_b()) return;
    // Unnamed members cannot be written yet. If blocks may be opened again, this one is closed now
    // without entering closed_blocks_, and its child blocks and free statements wait for a later
    // opening. Otherwise this is the last chance, so the gap is reported and the closing goes on.
    if (has_unnamed_members(b, 0, region_count(block))) {
        if (outline().block_reopening == 1) {
            push_step({body_step_kind::close_block, b, 0});
            return;
        }
        add_loss(b, kNotAdjacentMessage);
    }
    open_child_blocks(b);
    if (!back_to_b()) return;
    // The relations are tried a second time because opening the child blocks may have named or
    // listed the ends they were waiting for.
    write_block_relations(last_region(b), true);
    if (!back_to_b()) return;
    while (walker_.innermost().key == b && walker_.innermost().region + 1 < region_count(block)) next_region();
    if (!back_to_b()) return;
    write_members_until({});
    declare_pending_nodes(b, walker_.innermost().region);
    write_free_placed();
    if (!back_to_b()) return;
    push_step({body_step_kind::close_block, b, 0});
    if (outline().block_reopening != 1) closed_blocks_.insert(b);
}

void PlanBuilder::open_child_blocks(std::string_view home) {
    for (const OutlineBlock& blk : outline().blocks) {
        std::string_view b = blk.key;
        const OutlineNode* n = node_of(b);
        if (!n || n->home != home || !is_named(b)) continue;
        // A block not opened so far is opened even if it is empty. One that was opened before gets
        // at most one more opening here, and only if something is left to put in it.
        if (opened_blocks_.count(b)) {
            if (!may_open(b) || reopened_blocks_.count(b) || !block_has_content(b)) continue;
            reopened_blocks_.insert(b);
        }
        // Finishing the previous child can have moved the walker, so each turn finds its way back
        // to the home region before it writes anything.
        enter_scope({n->home, n->region});
        write_members_until(b);
        push_step({body_step_kind::open_block, b, 0});
        opened_blocks_.insert(b);
        finish_block();
    }
}

bool PlanBuilder::block_has_content(std::string_view block) const {
    for (std::string_view k : pending_nodes_) {
        const OutlineNode* n = node_of(k);
        if (n && n->home == block && !walker_.placed_as_member(k)) return true;
    }
    if (const OutlineBlock* b = block_of(block)) {
        for (std::size_t r = 0; r < b->regions.size(); ++r) {
            std::size_t c = walker_.members_written(block, std::int32_t(r));
            // Only the next due member of each region is tested. If that one is unnamed,
            // write_members_until would stop at it, so named members behind it do not count as
            // content.
            if (c < b->regions[r].size() && is_named(b->regions[r][c])) return true;
        }
    }
    if (final_flush) {
        const auto& placed = outline().placed;
        for (std::size_t i = 0; i < placed.size(); ++i)
            if (!used_placed_[i] && placed[i].scope == block && !placed[i].has_after) return true;
    }
    for (const OutlineBlock& inner : outline().blocks) {
        const OutlineNode* n = node_of(inner.key);
        if (n && n->home == block && inner.key != block && is_named(inner.key) && block_has_content(inner.key))
            return true;
    }
    return false;
}

// ---- relations ----

bool PlanBuilder::relation_fits(std::size_t i, PlanScope s) {
    const TextOutline& o = outline();
    const OutlineRelation& r = o.relations[i];
    if (o.endpoints_inside_scope && !s.key.empty()) {
        for (std::string_view e : {r.from, r.to}) {
            std::string_view home = index_->place_of(e).key;
            if (home.empty() || !encloses(s.key, home)) return false;
        }
    }
    if (auto t = relation_target_scope(i)) {
        if (t->scope.key != s.key) return false;
        if (!t->from_statement && t->scope.region != s.region) return false;
    }
    // The unnamed ends, as unnamed_endpoints gives them, without a vector.
    std::string_view e[2];
    std::size_t count = 0;
    if (!is_named(r.from)) e[count++] = r.from;
    if (!is_named(r.to) && r.to != r.from) e[count++] = r.to;
    if (r.bound) {
        if (!(PlanScope{r.scope, r.scope_region} == s)) return false;
        if (count == 0) return s.key.empty() || members_before_relation(r, s).has_value();
    } else if (s.key.empty()) {
        if (count == 0) return true;
    } else {
        if (!o.relations_in_blocks) return false;
        if (count == 0) return members_before_relation(r, s).has_value();
    }
    if (!o.relations_name_new_nodes) return false;
    if (!next_unnamed_are(e, count)) return false;
    for (std::size_t ei = 0; ei < count; ++ei) {
        std::string_view x = e[ei];
        const OutlineNode* n = node_of(x);
        if (!endpoint_fits(r, x, s)) return false;
        if (n && n->introduction == NodeIntroduction::never_by_relation) return false;
        // An end that needs a declaration may be named by a relation only if it need not be
        // declared first, and if the relation itself declares it or a declaration may follow.
        // needs_declaration is true only for a known node, so n is not null here.
        if (needs_declaration(x) &&
            (n->declare_before_relations || !(o.relation_declares_nodes || o.declare_after_relation)))
            return false;
        // push_step pulls in statements by the relation's key, not by the keys of its ends. If the
        // relation named x now, a waiting statement that belongs before x in this scope would come
        // too late.
        auto it = index_->placed_before.find(x);
        if (it != index_->placed_before.end())
            for (std::size_t p : it->second)
                if (!used_placed_[p] && o.placed[p].scope == s.key) return false;
    }
    return s.key.empty() || members_before_relation(r, s).has_value();
}

// Finds how many members must be written first so that the ends this relation adds fall on the
// next slots of the region. With the list A, B, C, only A named and no member modes, the relation
// B to C fails at slot 0, matches at slot 1 and gives 1. C to B gives nullopt, since its order
// goes against the list.
std::optional<std::size_t> PlanBuilder::members_before_relation(const OutlineRelation& r, PlanScope s) const {
    const TextOutline& o = outline();
    static const std::vector<std::string_view> kNone;
    const OutlineBlock* b = block_of(s.key);
    const auto& list = b && s.region >= 0 && std::size_t(s.region) < b->regions.size()
                           ? b->regions[std::size_t(s.region)]
                           : kNone;
    std::size_t c = walker_.members_written(s.key, s.region);
    // In the loose case a match of the slots is enough. Otherwise each end must also be added
    // here, be listed earlier in the region or be accepted by endpoint_fits.
    bool loose = r.bound || o.blocks_claim_named_nodes;
    std::vector<std::string_view> ends{r.from};
    if (r.to != r.from) ends.push_back(r.to);
    for (std::size_t p = c;; ++p) {
        auto member_up_to = [&](std::string_view e) { return placed_elsewhere(s.key, list, c, p, e); };
        std::vector<std::string_view> n;
        for (std::string_view e : ends) {
            bool names;
            if (o.member_mode == MemberMode::none) {
                names = !is_named(e) ||
                        (o.blocks_claim_named_nodes && !walker_.in_named_in_blocks(e) && !member_up_to(e));
            } else {
                auto realized = walker_.realized_place(e);
                names = index_->place_of(e) == s && !member_up_to(e) && !(realized && *realized == s);
            }
            if (names) n.push_back(e);
        }
        bool match = p + n.size() <= list.size() || n.empty();
        for (std::size_t k = 0; match && k < n.size(); ++k) match = list[p + k] == n[k];
        if (match) {
            if (loose) return p - c;
            bool all = true;
            for (std::string_view e : ends) {
                bool ok = std::find(n.begin(), n.end(), e) != n.end() || member_up_to(e) ||
                          (o.member_mode != MemberMode::none && endpoint_fits(r, e, s));
                if (!ok) all = false;
            }
            if (all) return p - c;
        }
        // The search can step over a member only by writing it as an element first, so it ends at
        // an unnamed one as well as at the end of the list.
        if (p >= list.size() || !is_named(list[p])) return std::nullopt;
    }
}

void PlanBuilder::write_relation(std::size_t i) {
    const TextOutline& o = outline();
    const OutlineRelation& r = o.relations[i];
    PlanScope before = walker_.innermost();
    if (!walker_.stack().empty()) {
        // The members counted by members_before_relation go out first, so the relation's new names
        // take the slots they were matched with. The written count is read again on each turn
        // because every step can raise it.
        if (auto n = members_before_relation(r, before); n && *n > 0) {
            const OutlineBlock* b = block_of(before.key);
            for (std::size_t k = 0; k < *n && b; ++k) {
                std::size_t c = walker_.members_written(before.key, before.region);
                const auto& list = b->regions[std::size_t(before.region)];
                if (c >= list.size()) break;
                push_step({body_step_kind::element_alt, list[c], 0});
            }
        }
    }
    written_relations_[i] = true;
    push_step({body_step_kind::relation, r.key, i});
    for (std::string_view e : {r.from, r.to}) {
        const OutlineNode* n = node_of(e);
        if (!n || n->introduction != NodeIntroduction::by_relation) add_pending_node(e);
    }
    if (o.declare_after_relation && !o.relation_declares_nodes) {
        for (std::string_view e : {r.from, r.to}) {
            // Only an end at home in the scope where the relation was written is declared here; a
            // declaration anywhere else would put the node in the wrong block.
            if (index_->place_of(e) == before && needs_declaration(e) && !declared_nodes_.count(e)) declare_node(e);
        }
    }
}

void PlanBuilder::write_block_relations(std::int32_t bound, bool claim) {
    const TextOutline& o = outline();
    std::string_view k = walker_.innermost().key;
    auto first = next_unplaced_relation();
    if (!first) return;
    std::optional<std::size_t> last;
    const std::vector<std::size_t>& scoped = index_->scoped_relations;
    // Looks for the last unwritten relation that has to go into this block at or before the given
    // region. The binary search needs scoped_relations in ascending order.
    for (auto it = std::lower_bound(scoped.begin(), scoped.end(), *first); it != scoped.end(); ++it) {
        std::size_t j = *it;
        if (written_relations_[j]) continue;
        auto t = relation_target_scope(j);
        if (t && t->scope.key == k && (t->from_statement || t->scope.region <= bound)) last = j;
    }
    if (!last) return;
    // Everything up to that last relation is written, including free ones in between, so that none
    // is overtaken. If 4 and 6 belong here and 5 is free, the order is 4, 5, 6, and the first one
    // that cannot be made to fit ends the run.
    while (auto g = next_unplaced_relation()) {
        if (*g > *last) break;
        if (claim && o.blocks_claim_named_nodes && !relation_fits_here(*g)) claim_named_endpoints(*g);
        if (walker_.innermost().key != k) break;
        if (written_relations_[*g]) continue;
        if (!relation_fits_here(*g)) {
            auto t = relation_target_scope(*g);
            // Regions are left behind only up to the relation's own region or the given bound,
            // whichever comes first, since a region once passed cannot be entered again.
            std::int32_t m = t && !t->from_statement ? t->scope.region : last_region(k);
            while (!relation_fits_here(*g) && walker_.innermost().key == k &&
                   walker_.innermost().region < std::min(bound, m))
                next_region();
            if (walker_.innermost().key != k || !relation_fits_here(*g)) break;
        }
        write_relation(*g);
    }
}

// Writes relation i in any event: it looks for a fitting scope, and failing that writes it where
// the walker stands. This forced ending lets walk go on when no place fits.
void PlanBuilder::place_relation(std::size_t i) {
    if (outline().blocks_claim_named_nodes) claim_named_endpoints(i);
    if (written_relations_[i]) return;
    if (auto t = relation_target_scope(i)) {
        PlanScope target = t->scope;
        // A statement fixes only the block, so the current region is kept if the walker is already
        // there. Asking for region 0 from a later region would make the target unreachable.
        if (t->from_statement)
            target.region = walker_.innermost().key == target.key ? walker_.innermost().region : 0;
        if (scope_reachable(target)) {
            enter_scope(target);
            if (written_relations_[i]) return;
            write_block_relations(last_region(target.key), true);
        }
    } else if (!walker_.stack().empty()) {
        while (!relation_fits_here(i)) {
            PlanScope top = walker_.innermost();
            // Moving on would strand the unnamed members of this region, so the search stops here
            // and the next loop closes blocks instead.
            if (top.region >= last_region(top.key) || has_unnamed_members(top.key, top.region, top.region + 1)) break;
            next_region();
        }
        while (!written_relations_[i] && !relation_fits_here(i) && !walker_.stack().empty()) {
            finish_block();
            flush_relations();
        }
    }
    if (!written_relations_[i]) write_relation(i);
}

// Before a relation uses an end that is already named, this tries to list that end in the block
// that claims it. It gives up if the slot has passed or if an unnamed member stands before it: for
// C in A, B, C with B unnamed, nothing is done.
void PlanBuilder::claim_named_endpoints(std::size_t i) {
    const TextOutline& o = outline();
    const OutlineRelation& r = o.relations[i];
    std::vector<std::string_view> ends{r.from};
    if (r.to != r.from) ends.push_back(r.to);
    for (std::string_view e : ends) {
        if (!is_named(e) || walker_.in_named_in_blocks(e)) continue;
        auto listing = index_->listings.find(e);
        if (listing == index_->listings.end()) continue;
        std::string_view p = listing->second.block->key;
        std::int32_t j = listing->second.region;
        const auto& list = listing->second.block->regions[std::size_t(j)];
        std::size_t c = walker_.members_written(p, j);
        if (c > listing->second.position) continue;
        bool reaches = true;
        for (std::size_t k = c; k < listing->second.position; ++k)
            if (!is_named(list[k])) reaches = false;
        if (!reaches) continue;
        PlanScope target{p, j};
        if (!scope_reachable(target)) continue;
        // While finish_block is at work, a claim must not lead out of the block being finished, so
        // only ends inside the innermost block are followed.
        if (!(walker_.stack().empty() || depth_ <= 0 || encloses(walker_.innermost().key, e))) continue;
        bool stopped = false;
        // A block that closes for good must not be opened while it still waits for members without
        // a name; they would lose their place in it.
        if (o.block_reopening != 1) {
            for (std::string_view b : enclosing_blocks(p))
                if (!scope_is_open(b) && has_unnamed_members(b, 0, region_count(block_of(b)))) stopped = true;
        }
        if (stopped) continue;
        bool serves = false;
        if (!walker_.stack().empty()) {
            // Going to the target closes open blocks that do not contain it. If one of them still
            // has unnamed members, or the target block has some up to region j, the claim is
            // dropped and the relation has to do without it.
            for (const PlanScope& entry : walker_.stack()) {
                bool own = entry.key == p && has_unnamed_members(p, entry.region, j + 1);
                if (o.block_reopening == 1) serves = own;
                else
                    serves = own || (!encloses(entry.key, p) &&
                                     has_unnamed_members(entry.key, 0, region_count(block_of(entry.key))));
                if (serves) break;
            }
        }
        if (serves) continue;
        enter_scope(target);
        write_members_until({});
    }
}

// ---- the walk ----

void PlanBuilder::walk() {
    const auto& nodes = outline().nodes;
    for (;;) {
        auto r = next_unplaced_relation();
        while (node_cursor < nodes.size() && is_named(nodes[node_cursor].key)) ++node_cursor;
        // The node cursor now rests on the first unnamed node or at the end. may_open and the
        // next_unnamed methods count from it, so it must be brought up to date before any decision
        // is made.
        bool has_n = node_cursor < nodes.size();
        if (!r && !has_n) return;
        if (r && relation_fits_here(*r)) {
            write_relation(*r);
            continue;
        }
        if (r && !has_n) {
            place_relation(*r);
            continue;
        }
        std::string_view n = nodes[node_cursor].key;
        std::size_t before = steps.size();
        introduce(n, r);
        if (steps.size() == before && !is_named(n) && next_unplaced_relation() == r) {
            // Nothing moved: name the node where the plan stands so the
            // walk goes on.
            if (needs_declaration(n) && !declared_nodes_.count(n)) declare_node(n);
            else push_step({body_step_kind::element_alt, n, 0});
        }
    }
}

void PlanBuilder::try_relation_at(std::size_t r, PlanScope t, std::string_view n) {
    enter_scope(t);
    // enter_scope may have written this relation, named n or changed the region on the way, so
    // everything is checked again before writing.
    if (!is_named(n) && next_unplaced_relation() == r && relation_fits_here(r)) write_relation(r);
}

void PlanBuilder::introduce(std::string_view n, std::optional<std::size_t> r) {
    const TextOutline& o = outline();
    const OutlineNode* node = node_of(n);
    PlanScope p = index_->place_of(n);
    if (r) {
        const OutlineRelation& rel = o.relations[*r];
        std::vector<std::string_view> e = unnamed_endpoints(rel);
        // The relation at hand has nothing left to name, while n is meant to be introduced by some
        // relation. Writing this one first clears the way, and walk comes back to n on its next
        // turn.
        if (e.empty() && node && node->introduction == NodeIntroduction::by_relation) {
            place_relation(*r);
            return;
        }
        if (!e.empty() && e[0] == n) {
            PlanScope t = p;
            if (o.member_mode != MemberMode::none) {
                if (rel.bound) {
                    t = {rel.scope, rel.scope_region};
                } else {
                    // Climbs from the home of n through the surrounding blocks to the first one
                    // that can be reached and takes the relation. If none does, t stays the home
                    // of n.
                    PlanScope cur = p;
                    for (std::size_t guard = 0; !cur.key.empty() && guard <= o.blocks.size(); ++guard) {
                        if (scope_reachable(cur) && relation_fits(*r, cur)) {
                            t = cur;
                            break;
                        }
                        if (!node_of(cur.key)) break;
                        cur = index_->place_of(cur.key);
                    }
                }
            }
            if (scope_reachable(t) && relation_fits(*r, t)) {
                try_relation_at(*r, t, n);
                if (is_named(n)) return;
            } else {
                if (o.blocks_claim_named_nodes) {
                    claim_named_endpoints(*r);
                    if (is_named(n)) return;
                }
                if (next_unplaced_relation() == r && scope_reachable(t) && relation_fits(*r, t)) {
                    try_relation_at(*r, t, n);
                    if (is_named(n)) return;
                }
            }
        }
    }
    if (is_named(n)) return;
    if (!block_of(n)) name_plain(n);
    else if (node && node->introduction == NodeIntroduction::never_by_relation) open_here(n);
    else decide_block(n, r);
}

// Chooses between naming block n as a plain element and opening it right away. Where a block
// cannot be opened twice, opening too early would shut out later content, so the numbered tests
// look ahead and the first one that gives an answer decides.
void PlanBuilder::decide_block(std::string_view n, std::optional<std::size_t> r) {
    const TextOutline& o = outline();
    const OutlineBlock* block = block_of(n);
    // 1: the first unwritten relation may say where n goes.
    if (r) {
        const OutlineRelation& rel = o.relations[*r];
        bool ends_ready = (rel.from == n || is_named(rel.from)) && (rel.to == n || is_named(rel.to));
        if (ends_ready) {
            auto t = relation_target_scope(*r);
            PlanScope top = walker_.innermost();
            if (t) {
                // The relation has to be written in the scope where the walker stands, so n is
                // only named here; opening it would put the relation inside n.
                if (t->scope.key != n && !walker_.stack().empty() && t->scope.key == top.key &&
                    (t->from_statement || t->scope.region == top.region)) {
                    name_plain(n);
                    return;
                }
            } else {
                if (!o.relations_in_blocks) return name_plain(n);
                if (o.endpoints_inside_scope &&
                    !(encloses(n, index_->place_of(rel.from).key) && encloses(n, index_->place_of(rel.to).key)))
                    return name_plain(n);
                bool inside = o.blocks_claim_named_nodes
                                  ? !unclaimed_by(n, rel.from) && !unclaimed_by(n, rel.to)
                                  : regions_list(block, rel.from) && regions_list(block, rel.to);
                if (!inside) return name_plain(n);
            }
        }
    }
    // 2: a relation of the block that comes after one leading away.
    const std::vector<std::size_t>* targeting = index_->relations_of(index_->targeting, n);
    if (o.block_reopening != 1 && targeting && targeting->back() >= relation_cursor_) {
        // Only a relation that may target n can decide; none lies past the last such one.
        bool away = false;
        // A relation leads away if it needs an unnamed node outside n or has to go into another
        // scope. Suppose relation 0 joins n to an unnamed outsider and relation 1 belongs in n:
        // opening n now would mean closing it for relation 0, with relation 1 still to come, so n
        // is named plainly.
        for (std::size_t j = relation_cursor_; j <= targeting->back(); ++j) {
            if (written_relations_[j]) continue;
            const OutlineRelation& rel = o.relations[j];
            if (!away) {
                if ((rel.from != n && !is_named(rel.from) && !encloses_node(n, index_->from_home_node[j])) ||
                    (rel.to != n && !is_named(rel.to) && !encloses_node(n, index_->to_home_node[j])))
                    away = true;
            }
            auto t = relation_target_scope(j);
            if (t && t->scope.key == n) {
                if (away) return name_plain(n);
            } else if (t) {
                away = true;
            }
        }
    }
    // 3: the next nodes belong inside.
    std::vector<std::string_view> next = next_unnamed_nodes(2);
    // The cursor rests on n, so next[0] is n itself and next[1] is the node to be named after it.
    // With fewer than two unnamed nodes left, this test has nothing to say.
    if (next.size() == 2) {
        std::string_view m = next[1];
        if (encloses(n, index_->place_of(m).key)) return open_here(n);
        if (o.member_mode != MemberMode::none) {
            if (auto g = next_unplaced_relation()) {
                const OutlineRelation& rel = o.relations[*g];
                std::vector<std::string_view> e = unnamed_endpoints(rel);
                if (!e.empty() && e[0] == m) {
                    for (std::string_view x : {rel.from, rel.to})
                        if (x != m && encloses(n, index_->place_of(x).key)) return open_here(n);
                }
            }
        }
    }
    // 4: open only when every other member is named already.
    if (!block) return name_plain(n);
    for (const auto& region : block->regions)
        for (std::string_view m : region)
            if (m != n && !is_named(m)) return name_plain(n);
    open_here(n);
}

void PlanBuilder::open_here(std::string_view n) {
    const TextOutline& o = outline();
    const OutlineNode* node = node_of(n);
    // The node cannot be named at home now, so it is only queued. No step results from that, and
    // walk sees this and names it where the plan stands.
    if (o.member_mode == MemberMode::regions_with_pending && node && !node->home.empty() && named_out_of_home(n)) {
        add_pending_node(n);
        return;
    }
    PlanScope p = index_->place_of(n);
    if (!scope_reachable(p)) add_loss(n, kNotAdjacentMessage);
    // Claims are settled before n is opened. Following one afterwards could mean leaving n, and
    // without reopening that would close it for good.
    if (o.blocks_claim_named_nodes && o.block_reopening != 1) {
        const std::vector<std::size_t>* touching = index_->relations_of(index_->touching, n);
        auto first = next_unplaced_relation();
        if (!first) touching = nullptr;
        const std::vector<std::size_t> none;
        const std::vector<std::size_t>& candidates = touching ? *touching : none;
        for (auto it = std::lower_bound(candidates.begin(), candidates.end(), first ? *first : 0);
             it != candidates.end(); ++it) {
            std::size_t j = *it;
            if (written_relations_[j]) continue;
            auto t = relation_target_scope(j);
            bool mine = t ? t->scope.key == n
                          : encloses_node(n, index_->from_home_node[j]) || encloses_node(n, index_->to_home_node[j]);
            if (mine) claim_named_endpoints(j);
        }
    }
    enter_scope(p);
    // Entering the home flushes relations, and one of them may have named n already; opening it on
    // top of that would go against the choice made above.
    if (!is_named(n)) {
        write_members_until(n);
        push_step({body_step_kind::open_block, n, 0});
        opened_blocks_.insert(n);
    }
}

void PlanBuilder::name_plain(std::string_view n) {
    const TextOutline& o = outline();
    const OutlineNode* node = node_of(n);
    if (o.member_mode == MemberMode::regions_with_pending && node && !node->home.empty() && named_out_of_home(n)) {
        add_pending_node(n);
        return;
    }
    PlanScope p = index_->place_of(n);
    // The home is the first choice, then the top level if the format allows it. Otherwise the loss
    // is noted and enter_scope still goes as far as it can, so the node is not dropped.
    if (scope_reachable(p)) {
        enter_scope(p);
    } else if (o.homeless_to_top_level && scope_reachable({})) {
        enter_scope({});
    } else {
        add_loss(n, kNotAdjacentMessage);
        enter_scope(p);
    }
    if (is_named(n)) return;
    // Such a node should first appear in a relation, so the earliest unwritten one that touches it
    // is moved up. That is blocked if its other end is unnamed and may not be introduced by a
    // relation; n then becomes a plain element and a loss is noted.
    if (node && node->introduction == NodeIntroduction::by_relation) {
        auto first = next_unplaced_relation();
        std::optional<std::size_t> found;
        for (std::size_t j = first ? *first : o.relations.size(); j < o.relations.size(); ++j) {
            if (!written_relations_[j] && (o.relations[j].from == n || o.relations[j].to == n)) {
                found = j;
                break;
            }
        }
        if (found) {
            const OutlineRelation& rel = o.relations[*found];
            bool blocked = false;
            for (std::string_view e : {rel.from, rel.to}) {
                if (e == n || is_named(e)) continue;
                const OutlineNode* en = node_of(e);
                if (!en || en->introduction == NodeIntroduction::never_by_relation ||
                    (needs_declaration(e) && (en->declare_before_relations ||
                                              (!o.relation_declares_nodes && !o.declare_after_relation))))
                    blocked = true;
            }
            if (!blocked) {
                place_relation(*found);
                return;
            }
        }
        add_loss(n, kRelationFirstMessage);
    }
    write_members_until(n);
    if (needs_declaration(n) && !declared_nodes_.count(n)) declare_node(n);
    else push_step({body_step_kind::element_alt, n, 0});
}

void PlanBuilder::close_all() {
    // This must be set before the blocks are finished: it releases the statements
    // write_free_placed held back, and it makes block_has_content count them, so a block can be
    // opened again just for them.
    final_flush = true;
    while (!walker_.stack().empty()) finish_block();
    open_child_blocks({});
    write_block_relations(0, true);
    write_free_placed();
    // Statements that follow a node no declaration step wrote still belong
    // to the body: they go last rather than being dropped.
    const auto& placed = outline().placed;
    for (std::size_t i = 0; i < placed.size(); ++i)
        if (!used_placed_[i]) write_placed(i);
}

// Makes a usable plan after StepsExhausted. The closing steps are appended directly, since
// push_step would throw again with the budget used up, and so the plan may end slightly over it.
void PlanBuilder::settle_exhausted(BodyPlan& plan) {
    PlanWalker& w = walker_;
    while (!w.stack().empty()) {
        BodyStep close{body_step_kind::close_block, w.innermost().key, 0};
        w.apply(close);
        steps.push_back(close);
    }
    const TextOutline& o = outline();
    // What was written is counted from the steps and not from the flags. write_relation sets its
    // flag before push_step can throw, so the flag could claim a relation that never reached the
    // plan.
    std::vector<bool> rel(o.relations.size(), false), placed(o.placed.size(), false);
    for (const BodyStep& s : steps) {
        if (s.kind == body_step_kind::relation && s.index < rel.size()) rel[s.index] = true;
        if (s.kind == body_step_kind::kept_statement && s.index < placed.size()) placed[s.index] = true;
    }
    // These notes replace the losses collected during the build. They name every node, relation
    // and statement that the shortened plan leaves out.
    std::vector<WriteNote> fresh;
    for (const OutlineNode& n : o.nodes)
        if (!w.is_named(n.key)) fresh.push_back(plan_notice(n.key, kBudgetMessage));
    for (std::size_t i = 0; i < rel.size(); ++i)
        if (!rel[i]) fresh.push_back(plan_notice(o.relations[i].key, kBudgetMessage));
    for (std::size_t i = 0; i < placed.size(); ++i)
        if (!placed[i]) fresh.push_back(plan_notice(o.placed[i].key, kBudgetMessage));
    plan.steps = std::move(steps);
    plan.losses = std::move(fresh);
}

}  // namespace diagram::text
