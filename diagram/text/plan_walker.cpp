/*
 * Replays body steps against an outline to work out in which order nodes and relations are named,
 * which block regions hold them and where kept statements land. KeyIds turns key text into dense
 * ids, with a second lookup by view address that spares the hashing. PlanIndex builds its tables
 * from the outline once; PlanWalker reads them while apply() moves its stack of open blocks step
 * by step, and tables() copies the result out. Steps must come in body order, and outline and
 * index must outlive the walker, which reaches both through pointers. Keys without an id go to
 * side containers keyed by text.
 */
#include "diagram/text/plan_builder.hpp"

#include <algorithm>
#include <cstring>

namespace diagram::text {

std::uint64_t KeyIds::hash(std::string_view key) noexcept {
    // Eight bytes at a time; the tail is read as one zero-padded word.
    constexpr std::uint64_t k = 0x9e3779b97f4a7c15ull;
    // Seeding with the length separates keys whose padded tails are equal: "a" and "a" plus a zero
    // byte read the same word but start from 1 * k and 2 * k.
    std::uint64_t h = std::uint64_t(key.size()) * k;
    const char* p = key.data();
    std::size_t n = key.size();
    for (; n >= 8; p += 8, n -= 8) {
        std::uint64_t w;
        std::memcpy(&w, p, 8);
        h = (h ^ w) * k;
        h ^= h >> 32;
    }
    if (n > 0) {
        std::uint64_t w = 0;
        std::memcpy(&w, p, n);
        h = (h ^ w) * k;
        h ^= h >> 32;
    }
    // Keys that differ in a few digits differ in few bits so far: mix them
    // all into the low bits the slots are taken from.
    h ^= h >> 33;
    h *= 0xff51afd7ed558ccdull;
    return h ^ (h >> 33);
}

// Matches by address and length, never by text, so a miss does not mean the key is unknown. The
// memory behind an alias must stay in place unchanged, or a reused address would answer with the
// old id. The probe ends because add_alias keeps at least half the slots free.
std::uint32_t KeyIds::find_alias(std::string_view view) const noexcept {
    if (aliases_.empty() || view.empty() || view.size() > UINT32_MAX) return npos;
    std::size_t mask = aliases_.size() - 1;
    for (std::size_t i = pointer_slot(view.data(), mask);; i = (i + 1) & mask) {
        const Alias& a = aliases_[i];
        if (!a.data) return npos;
        if (a.data == view.data() && a.size == view.size()) return a.id;
    }
}

std::uint32_t KeyIds::find(std::string_view key) const noexcept {
    // The empty key never gets an alias; insert_text records its id in empty_id_.
    if (key.empty()) return empty_id_;
    std::uint32_t id = find_alias(key);
    return id != npos ? id : find_text(key, hash(key));
}

// The caller passes a hash it already has. It must equal hash(key), because find_text compares it
// with the stored hash before it looks at the text.
std::uint32_t KeyIds::find(std::string_view key, std::uint64_t h) const noexcept {
    if (key.empty()) return empty_id_;
    std::uint32_t id = find_alias(key);
    return id != npos ? id : find_text(key, h);
}

// The size must be a power of two, since the mask is size - 1. Slots depend on the mask, so the
// old entries are placed anew instead of copied across.
void KeyIds::grow_aliases(std::size_t size) {
    std::vector<Alias> old = std::move(aliases_);
    aliases_.assign(size, Alias{});
    std::size_t mask = aliases_.size() - 1;
    for (const Alias& a : old) {
        if (!a.data) continue;
        std::size_t i = pointer_slot(a.data, mask);
        while (aliases_[i].data) i = (i + 1) & mask;
        aliases_[i] = a;
    }
}

// Sizes both tables for a load of at most one half, by doubling so that they stay powers of two.
// For 20 keys, 16 slots grow to 32 and then 64, because 40 must fit; for 20 views the initial 64
// alias slots are enough.
void KeyIds::reserve(std::size_t keys, std::size_t views) {
    keys_.reserve(keys);
    hashes_.reserve(keys);
    std::size_t slots = slots_.empty() ? 16 : slots_.size();
    while (keys * 2 > slots) slots *= 2;
    if (slots > slots_.size()) grow(slots);
    std::size_t alias_slots = aliases_.empty() ? 64 : aliases_.size();
    while (views * 2 > alias_slots) alias_slots *= 2;
    if (alias_slots > aliases_.size()) grow_aliases(alias_slots);
}

// The view must not be an alias yet.
void KeyIds::add_alias(std::string_view view, std::uint32_t id) {
    // Alias keeps the length in 32 bits. Longer views get no alias, find_alias refuses them too,
    // and they are found by their text.
    if (view.size() > UINT32_MAX) return;
    // Growing comes before the slot is computed, because a new mask moves the slots.
    if ((alias_count_ + 1) * 2 > aliases_.size()) grow_aliases(aliases_.empty() ? 64 : aliases_.size() * 2);
    std::size_t mask = aliases_.size() - 1;
    std::size_t i = pointer_slot(view.data(), mask);
    while (aliases_[i].data) i = (i + 1) & mask;
    aliases_[i] = Alias{view.data(), std::uint32_t(view.size()), id};
    ++alias_count_;
}

// Adds a further address for a key that already has an id; text without an id is ignored and gets
// none. Keys must therefore be inserted before their other views are aliased.
void KeyIds::alias(std::string_view view) {
    if (view.empty() || find_alias(view) != npos) return;
    std::uint32_t id = find_text(view, hash(view));
    if (id != npos) add_alias(view, id);
}

// A slot holds id + 1, so 0 can mean free. Comparing the full hash first avoids the text
// comparison for keys that merely share a run of slots.
std::uint32_t KeyIds::find_text(std::string_view key, std::uint64_t h) const noexcept {
    if (slots_.empty()) return npos;
    std::size_t mask = slots_.size() - 1;
    for (std::size_t i = std::size_t(h) & mask;; i = (i + 1) & mask) {
        std::uint32_t slot = slots_[i];
        if (slot == 0) return npos;
        std::uint32_t id = slot - 1;
        if (hashes_[id] == h && keys_[id] == key) return id;
    }
}

// Rebuilds the slots from the stored hashes without reading key text. The keys are already
// distinct, so a free slot is the only thing to look for. The size must be a power of two.
void KeyIds::grow(std::size_t size) {
    slots_.assign(size, 0);
    std::size_t mask = size - 1;
    for (std::uint32_t id = 0; id < keys_.size(); ++id) {
        std::size_t i = std::size_t(hashes_[id]) & mask;
        while (slots_[i] != 0) i = (i + 1) & mask;
        slots_[i] = id + 1;
    }
}

std::uint32_t KeyIds::insert(std::string_view key) {
    std::uint32_t id = find_alias(key);
    return id != npos ? id : insert_text(key, hash(key));
}

std::uint32_t KeyIds::insert(std::string_view key, std::uint64_t h) {
    std::uint32_t id = find_alias(key);
    return id != npos ? id : insert_text(key, h);
}

// Returns the existing id, or gives the next one. Ids are dense and follow insertion order: the
// first key gets 0, the second 1, which lets other tables use them as indexes.
std::uint32_t KeyIds::insert_text(std::string_view key, std::uint64_t h) {
    if ((keys_.size() + 1) * 2 > slots_.size()) grow(slots_.empty() ? 16 : slots_.size() * 2);
    std::size_t mask = slots_.size() - 1;
    std::size_t i = std::size_t(h) & mask;
    std::uint32_t id = npos;
    for (; slots_[i] != 0; i = (i + 1) & mask) {
        std::uint32_t at = slots_[i] - 1;
        if (hashes_[at] == h && keys_[at] == key) {
            id = at;
            break;
        }
    }
    if (id == npos) {
        id = std::uint32_t(keys_.size());
        keys_.push_back(key);
        hashes_.push_back(h);
        // The probe above stopped at this free slot, so later lookups with the same hash reach it
        // before they meet a gap.
        slots_[i] = id + 1;
        if (key.empty()) empty_id_ = id;
    }
    return id;
}

std::uint32_t KeyIds::insert_alias(std::string_view key) {
    if (std::uint32_t known = find_alias(key); known != npos) return known;
    std::uint32_t id = insert_text(key, hash(key));
    if (!key.empty()) add_alias(key, id);
    return id;
}

// Returns true the first time a key is inserted. Keys with an id are flags in by_id_, the others
// live in other_. The id table must not gain keys while the set is in use: by_id_ is indexed
// without a check, and a key would change sides.
bool PlanKeySet::insert(std::string_view key) {
    std::uint32_t id = ids_->find(key);
    if (id == KeyIds::npos) return other_.insert(key).second;
    bool fresh = by_id_[id] == 0;
    by_id_[id] = 1;
    return fresh;
}

bool PlanKeySet::count(std::string_view key) const {
    std::uint32_t id = ids_->find(key);
    return id == KeyIds::npos ? other_.count(key) != 0 : by_id_[id] != 0;
}

// Gives ids to node and block keys first, then aliases the other views of those keys, then
// resolves homes, and last fills the tables of relations per block. Each stage reads the one
// before. Pointers into the outline are kept, so its nodes and blocks must not move.
PlanIndex::PlanIndex(const TextOutline& o) : outline(&o) {
    // Writers mostly hand one view per key; other views grow the aliases.
    ids.reserve(o.nodes.size() + o.blocks.size(), o.nodes.size() + o.blocks.size());
    node_by_id.reserve(o.nodes.size());
    for (const OutlineNode& n : o.nodes) {
        std::uint32_t id = ids.insert_alias(n.key);
        // A new key gets the id that equals the current size. A repeated key returns a smaller id
        // and is skipped, so the first node with a key wins.
        if (id == node_by_id.size()) node_by_id.push_back(&n);
    }
    for (const OutlineBlock& b : o.blocks) {
        std::uint32_t id = ids.insert_alias(b.key);
        // A block that shares its key with a node shares the id as well. With nodes a and b (ids 0
        // and 1), a block c gets id 2 and node_by_id grows to 3 with a null entry for it.
        if (id >= node_by_id.size()) node_by_id.resize(std::size_t(id) + 1, nullptr);
        if (block_by_id.size() < node_by_id.size()) block_by_id.resize(node_by_id.size(), nullptr);
        // The first block with a key wins; a repeated one adds no listings.
        if (block_by_id[id]) continue;
        block_by_id[id] = &b;
        for (std::size_t r = 0; r < b.regions.size(); ++r)
            for (std::size_t p = 0; p < b.regions[r].size(); ++p)
                listings.emplace(b.regions[r][p], Listing{&b, std::int32_t(r), p});
    }
    for (std::size_t i = 0; i < o.placed.size(); ++i) {
        if (o.placed[i].has_before) placed_before[o.placed[i].before].push_back(i);
        if (o.placed[i].has_after) placed_after[o.placed[i].after].push_back(i);
    }
    // An outline without blocks leaves this table empty up to here, yet block_of indexes it with
    // the id of any node.
    block_by_id.resize(node_by_id.size(), nullptr);
    // Must run after both insert loops, since alias() drops views whose text has no id yet.
    for (const OutlineNode& n : o.nodes) {
        ids.alias(n.key);
        ids.alias(n.home);
    }
    for (const OutlineBlock& b : o.blocks) {
        ids.alias(b.key);
        for (const auto& region : b.regions)
            for (std::string_view k : region) ids.alias(k);
    }
    for (const OutlineRelation& r : o.relations) {
        ids.alias(r.from);
        ids.alias(r.to);
        ids.alias(r.scope);
    }
    for (const PlacedStatement& p : o.placed) {
        ids.alias(p.scope);
        ids.alias(p.before);
        ids.alias(p.after);
    }
    home_nodes.resize(o.nodes.size());
    for (std::size_t i = 0; i < o.nodes.size(); ++i) home_nodes[i] = o.nodes[i].home.empty() ? nullptr : node_of(o.nodes[i].home);
    from_home_node.resize(o.relations.size());
    to_home_node.resize(o.relations.size());
    relation_anchored.resize(o.relations.size());
    from_home.resize(o.relations.size());
    to_home.resize(o.relations.size());
    for (std::size_t i = 0; i < o.relations.size(); ++i) {
        // count() leaves the map as it is. The later placed_before[r.key] is reached only when
        // this flag is set, so it adds no empty entry either.
        relation_anchored[i] = placed_before.count(o.relations[i].key) != 0;
        from_home[i] = place_of(o.relations[i].from).key;
        to_home[i] = place_of(o.relations[i].to).key;
        from_home_node[i] = from_home[i].empty() ? nullptr : node_of(from_home[i]);
        to_home_node[i] = to_home[i].empty() ? nullptr : node_of(to_home[i]);
    }
    for (std::size_t i = 0; i < o.relations.size(); ++i)
        if (o.relations[i].bound || relation_anchored[i]) scoped_relations.push_back(i);
    // Both tables are indexed by key id, which is why they are sized once no more ids are given.
    // Under a block, targeting lists relations scoped to it or anchored by a statement placed in
    // it; touching also lists those with an end somewhere inside it.
    targeting.resize(ids.size());
    touching.resize(ids.size());
    // Keys without an id (outlines that break the contract) are left out:
    // only a valid outline is planned.
    auto add = [&](std::vector<std::vector<std::size_t>>& table, std::string_view key, std::size_t i) {
        std::uint32_t id = ids.find(key);
        if (id == KeyIds::npos) return;
        std::vector<std::size_t>& list = table[id];
        // Relations are visited in rising i, so a repeat of i can only sit at the back.
        if (list.empty() || list.back() != i) list.push_back(i);
    };
    for (std::size_t i = 0; i < o.relations.size(); ++i) {
        const OutlineRelation& r = o.relations[i];
        if (r.bound && !r.scope.empty()) {
            add(targeting, r.scope, i);
            add(touching, r.scope, i);
        }
        if (relation_anchored[i]) {
            for (std::size_t p : placed_before[r.key]) {
                std::string_view scope = o.placed[p].scope;
                if (scope.empty()) continue;
                add(targeting, scope, i);
                add(touching, scope, i);
            }
        }
        for (const OutlineNode* n : {from_home_node[i], to_home_node[i]}) {
            // Climbs from the home of an end through the homes around it, so a relation into a
            // nested block also touches the outer ones. The guard stops the climb when homes form
            // a cycle.
            for (std::size_t guard = 0; n && guard <= o.nodes.size(); ++guard) {
                add(touching, n->key, i);
                n = home_of(n);
            }
        }
    }
    for (auto* table : {&targeting, &touching}) {
        for (auto& list : *table) {
            std::sort(list.begin(), list.end());
            list.erase(std::unique(list.begin(), list.end()), list.end());
        }
    }
}

// Null for an unknown key and also for a key that belongs only to a block.
const OutlineNode* PlanIndex::node_of(std::string_view key) const {
    std::uint32_t id = ids.find(key);
    return id == KeyIds::npos ? nullptr : node_by_id[id];
}

const OutlineBlock* PlanIndex::block_of(std::string_view key) const {
    std::uint32_t id = ids.find(key);
    return id == KeyIds::npos ? nullptr : block_by_id[id];
}

// Returns null instead of an empty list, so callers have one case to test for no relations.
const std::vector<std::size_t>* PlanIndex::relations_of(const std::vector<std::vector<std::size_t>>& table,
                                                        std::string_view block) const {
    std::uint32_t id = ids.find(block);
    if (id == KeyIds::npos || id >= table.size() || table[id].empty()) return nullptr;
    return &table[id];
}

// Gives the place the outline wants, not the one the walk has reached. A key that is no node gets
// a default PlanScope.
PlanScope PlanIndex::place_of(std::string_view key) const {
    const OutlineNode* n = node_of(key);
    return n ? PlanScope{n->home, n->region} : PlanScope{};
}

// A missing block or one without regions still counts as one region.
std::int32_t region_count(const OutlineBlock* block) noexcept {
    if (!block || block->regions.size() <= 1) return 1;
    return std::int32_t(block->regions.size());
}

bool regions_list(const OutlineBlock* block, std::string_view key) {
    if (!block) return false;
    for (const auto& region : block->regions)
        if (std::find(region.begin(), region.end(), key) != region.end()) return true;
    return false;
}

// Advances the walk by one step. Kept statements wait for the next key at their depth, so the
// cases that name something settle them first, before the stack changes. Relation and statement
// steps with an index outside the outline are ignored.
void PlanWalker::apply(const BodyStep& step) {
    const TextOutline& o = *index_->outline;
    switch (step.kind) {
    case body_step_kind::element:
    case body_step_kind::element_alt:
        settle_placements(step.key);
        name_node(step.key, true);
        break;
    case body_step_kind::relation: {
        if (step.index >= o.relations.size()) break;
        const OutlineRelation& r = o.relations[step.index];
        settle_placements(r.key);
        // Ends are named as non-members: a relation may mention a node without declaring it, and
        // member_decision and current_place treat the two differently.
        name_node(r.from, false);
        name_node(r.to, false);
        relation_order_.push_back(r.key);
        break;
    }
    case body_step_kind::kept_statement: {
        if (step.index >= o.placed.size()) break;
        const PlacedStatement& p = o.placed[step.index];
        if (p.has_after || p.no_place_record) break;
        // What follows the statement is not known yet, so its scope and depth are noted until
        // settle_placements sees the next key.
        pending_.push_back({std::size_t(step.index), innermost().key, stack_.size()});
        break;
    }
    case body_step_kind::open_block: {
        settle_placements(step.key);
        name_node(step.key, true);
        // Has to be asked before regions_of below, which marks the block as having regions. While
        // the flag is set, member_decision adds nothing to the block.
        bool reopen = find_regions(step.key) != nullptr && o.block_reopening == 0;
        stack_.push_back({step.key, 0});
        reopen_bits_.push_back(reopen);
        auto& regions = regions_of(step.key);
        // An opened block has at least one region even if nothing is written in it.
        if (regions.empty()) regions.resize(1);
        break;
    }
    case body_step_kind::region_separator: {
        if (stack_.empty()) break;
        PlanScope& top = stack_.back();
        // Counting restarts at 0 each time a block is opened, so the list only grows when this
        // pass gets further than an earlier one. Moving to region 1 needs a size of 2.
        ++top.region;
        auto& regions = regions_of(top.key);
        if (regions.size() < std::size_t(top.region) + 1) regions.resize(std::size_t(top.region) + 1);
        break;
    }
    case body_step_kind::close_block:
        // The empty key records that nothing follows in this block. It must come before the pop,
        // because settling compares depths.
        settle_placements({});
        if (!stack_.empty()) {
            stack_.pop_back();
            reopen_bits_.pop_back();
        }
        break;
    default:
        break;
    }
}

// Gives the waiting statements of the current depth their next key. A region separator does not
// settle them, so a statement at the end of one region may take its next key from the following
// region.
void PlanWalker::settle_placements(std::string_view key) {
    if (pending_.empty()) return;
    const TextOutline& o = *index_->outline;
    std::size_t depth = stack_.size();
    // The predicate also records the placement; remove_if applies it exactly once per entry.
    auto keep = std::remove_if(pending_.begin(), pending_.end(), [&](const Pending& p) {
        if (p.depth != depth) return false;
        placements_.emplace(p.index, Placement{o.placed[p.index].key, p.scope, key});
        return true;
    });
    pending_.erase(keep, pending_.end());
}

// Empty under MemberMode::none, where name_node records no places.
std::optional<PlanScope> PlanWalker::realized_place(std::string_view key) const {
    auto it = realized_.find(key);
    if (it == realized_.end()) return std::nullopt;
    return it->second.place;
}

// Tells where a key would stand if it were named now. A first mention lands in the innermost
// scope, and later ones normally keep the recorded place. Under regions_with_pending, a mention
// inside a block moves the key there. Under regions, a key known only from relations moves when it
// is declared in region 0: after a relation at top level, an element step in region 0 of a block
// moves it, one in region 1 does not.
PlanScope PlanWalker::current_place(std::string_view key, bool member) const {
    const TextOutline& o = *index_->outline;
    auto it = realized_.find(key);
    if (it == realized_.end()) return innermost();
    if (o.member_mode == MemberMode::regions_with_pending && !stack_.empty()) return innermost();
    if (o.member_mode == MemberMode::regions && member && !it->second.member && innermost().region == 0) {
        return innermost();
    }
    return it->second.place;
}

// Decides whether naming the key now adds it to the open block's member list. Under
// MemberMode::none a first naming joins; a key named earlier joins either if no block has it yet
// or if it is being declared, depending on blocks_claim_named_nodes. In the other modes the open
// region must be the place the outline wants, and the key must really land there.
bool PlanWalker::member_decision(std::string_view key, bool member) const {
    if (stack_.empty() || reopen_bits_.back()) return false;
    const TextOutline& o = *index_->outline;
    PlanScope top = stack_.back();
    bool in_block = region_holds(top.key, key);
    if (o.member_mode == MemberMode::none) {
        if (!is_named(key)) return true;
        if (in_block) return false;
        return o.blocks_claim_named_nodes ? !in_named_in_blocks(key) : member;
    }
    return index_->place_of(key) == top && !in_block && current_place(key, member) == top;
}

// Lets a caller ask what name_node would decide, without changing the walk.
bool PlanWalker::due_in_open_block(std::string_view key, bool member) const { return member_decision(key, member); }

// True when naming the key here would pull it away from its outline place, since this mode moves a
// key to the open region on each mention.
bool PlanWalker::away_from_open_region(std::string_view key) const {
    return index_->outline->member_mode == MemberMode::regions_with_pending && !stack_.empty() &&
           !(index_->place_of(key) == stack_.back());
}

void PlanWalker::name_node(std::string_view key, bool member) {
    const TextOutline& o = *index_->outline;
    // Must be taken before the key is marked as named below, because a first naming can be the
    // whole reason for joining.
    bool is_member = member_decision(key, member);
    std::uint32_t id = index_->ids.find(key);
    bool fresh;
    if (id != KeyIds::npos) {
        fresh = named_ids_[id] == 0;
        named_ids_[id] = 1;
    } else {
        fresh = named_other_.insert(key).second;
    }
    if (fresh) named_order_.push_back(key);
    if (o.member_mode != MemberMode::none) {
        // Computed before realized_[key] creates the entry, since current_place takes a missing
        // entry as a first mention.
        PlanScope place = current_place(key, member);
        Realized& r = realized_[key];
        r.place = place;
        if (member) r.member = true;
        if (!stack_.empty()) {
            PlanScope top = stack_.back();
            auto& regions = realized_members_[top.key];
            if (regions.size() < std::size_t(top.region) + 1) regions.resize(std::size_t(top.region) + 1);
            auto& list = regions[std::size_t(top.region)];
            // Lists keys mentioned in the region once each, in order of first mention, including
            // those that member_decision turned down.
            if (std::find(list.begin(), list.end(), key) == list.end()) list.push_back(key);
        }
    }
    if (is_member) {
        PlanScope top = stack_.back();
        auto& regions = regions_of(top.key);
        if (regions.size() < std::size_t(top.region) + 1) regions.resize(std::size_t(top.region) + 1);
        regions[std::size_t(top.region)].push_back(key);
        std::uint32_t block_id = index_->ids.find(top.key);
        if (block_id != KeyIds::npos && id != KeyIds::npos) {
            // The first block of a key is stored directly, and further ones become pairs with the
            // block id in the high half: block 3 and key 5 give 3 << 32 | 5. region_holds reads
            // them the same way, so both must change together.
            if (first_block_[id] == KeyIds::npos) first_block_[id] = block_id;
            else if (first_block_[id] != block_id) member_pairs_.insert(std::uint64_t(block_id) << 32 | id);
        } else
            members_other_[top.key].insert(key);
        if (id != KeyIds::npos) in_blocks_ids_[id] = 1;
        else named_in_blocks_other_.insert(key);
    }
}

std::size_t PlanWalker::members_written(std::string_view block, std::int32_t region) const {
    const RegionLists* regions = find_regions(block);
    if (!regions || region < 0 || std::size_t(region) >= regions->size()) return 0;
    return (*regions)[std::size_t(region)].size();
}

PlanWalker::RegionLists& PlanWalker::regions_of(std::string_view block) {
    std::uint32_t id = index_->ids.find(block);
    if (id == KeyIds::npos) return regions_other_[block];
    // regions_by_id_ has an entry for a block that was never opened too; this flag tells the two
    // apart.
    has_regions_[id] = 1;
    return regions_by_id_[id];
}

const PlanWalker::RegionLists* PlanWalker::find_regions(std::string_view block) const {
    std::uint32_t id = index_->ids.find(block);
    if (id != KeyIds::npos) return has_regions_[id] ? &regions_by_id_[id] : nullptr;
    auto it = regions_other_.find(block);
    return it == regions_other_.end() ? nullptr : &it->second;
}

// Covers the whole block, whichever region the key was written in.
bool PlanWalker::region_holds(std::string_view block, std::string_view key) const {
    std::uint32_t block_id = index_->ids.find(block), id = index_->ids.find(key);
    if (block_id != KeyIds::npos && id != KeyIds::npos) {
        if (first_block_[id] == block_id) return true;
        return !member_pairs_.empty() && member_pairs_.count(std::uint64_t(block_id) << 32 | id) != 0;
    }
    auto it = members_other_.find(block);
    return it != members_other_.end() && it->second.count(key) != 0;
}

// Compares the place reached by the walk with the one the outline wants; false for keys without a
// recorded place.
bool PlanWalker::placed_as_member(std::string_view key) const {
    auto it = realized_.find(key);
    return it != realized_.end() && it->second.place == index_->place_of(key);
}

PlanTables PlanWalker::tables() const {
    const TextOutline& o = *index_->outline;
    PlanTables t;
    t.node_order.assign(named_order_.begin(), named_order_.end());
    t.relation_order.assign(relation_order_.begin(), relation_order_.end());
    if (o.member_mode != MemberMode::none) {
        for (const OutlineBlock& b : o.blocks) {
            BlockMembers entry;
            entry.block = std::string(b.key);
            auto rm = realized_members_.find(b.key);
            if (rm != realized_members_.end())
                for (const auto& region : rm->second) entry.regions.emplace_back(region.begin(), region.end());
            const RegionLists* members = find_regions(b.key);
            // Regions that were opened but mention no key are missing from realized_members_. A
            // block with one separator and keys only in region 0 is padded from 1 region to 2; a
            // block never opened gets one.
            std::size_t want = members ? members->size() : 1;
            if (entry.regions.size() < want) entry.regions.resize(want);
            t.block_members.push_back(std::move(entry));
        }
    }
    // Follows outline order, not writing order. A settled statement reports its next key, one
    // still waiting reports an empty one, and one that was never written is left out.
    for (std::size_t i = 0; i < o.placed.size(); ++i) {
        const PlacedStatement& p = o.placed[i];
        if (p.no_place_record || p.has_after) continue;
        auto it = placements_.find(i);
        if (it != placements_.end()) {
            t.statement_places.push_back(
                {std::string(it->second.key), std::string(it->second.scope), std::string(it->second.next)});
            continue;
        }
        for (const Pending& pending : pending_) {
            if (pending.index != i) continue;
            t.statement_places.push_back({std::string(p.key), std::string(pending.scope), {}});
            break;
        }
    }
    return t;
}

PlanTables plan_tables(const TextOutline& outline, const std::vector<BodyStep>& steps) {
    // The temporary index lives until the inner call has returned. Callers with several step lists
    // for one outline can build the index once and use the other overload.
    return plan_tables(PlanIndex(outline), steps);
}

PlanTables plan_tables(const PlanIndex& index, const std::vector<BodyStep>& steps) {
    PlanWalker walker(index);
    for (const BodyStep& s : steps) walker.apply(s);
    return walker.tables();
}

// Fills the same tables straight from the outline, without steps, and skips the same statements as
// PlanWalker::tables(). An empty last field again means that no key follows.
PlanTables outline_tables(const TextOutline& o) {
    PlanTables t;
    for (const OutlineNode& n : o.nodes) t.node_order.emplace_back(n.key);
    for (const OutlineRelation& r : o.relations) t.relation_order.emplace_back(r.key);
    if (o.member_mode != MemberMode::none) {
        for (const OutlineBlock& b : o.blocks) {
            BlockMembers entry;
            entry.block = std::string(b.key);
            for (const auto& region : b.regions) entry.regions.emplace_back(region.begin(), region.end());
            t.block_members.push_back(std::move(entry));
        }
    }
    for (const PlacedStatement& p : o.placed) {
        if (p.no_place_record || p.has_after) continue;
        t.statement_places.push_back(
            {std::string(p.key), std::string(p.scope), p.has_before ? std::string(p.before) : std::string()});
    }
    return t;
}

}  // namespace diagram::text
