#include "diagram/text/plan_builder.hpp"

#include <algorithm>

namespace diagram::text {

PlanIndex::PlanIndex(const TextOutline& o) : outline(&o) {
    for (const OutlineNode& n : o.nodes) nodes.emplace(n.key, &n);
    for (const OutlineBlock& b : o.blocks) {
        if (!blocks.emplace(b.key, &b).second) continue;
        for (std::size_t r = 0; r < b.regions.size(); ++r)
            for (std::size_t p = 0; p < b.regions[r].size(); ++p)
                listings.emplace(b.regions[r][p], Listing{&b, std::int32_t(r), p});
    }
    for (std::size_t i = 0; i < o.placed.size(); ++i) {
        if (o.placed[i].has_before) placed_before[o.placed[i].before].push_back(i);
        if (o.placed[i].has_after) placed_after[o.placed[i].after].push_back(i);
    }
    home_nodes.resize(o.nodes.size());
    for (std::size_t i = 0; i < o.nodes.size(); ++i) home_nodes[i] = o.nodes[i].home.empty() ? nullptr : node_of(o.nodes[i].home);
    from_home_node.resize(o.relations.size());
    to_home_node.resize(o.relations.size());
    relation_anchored.resize(o.relations.size());
    from_home.resize(o.relations.size());
    to_home.resize(o.relations.size());
    for (std::size_t i = 0; i < o.relations.size(); ++i) {
        relation_anchored[i] = placed_before.count(o.relations[i].key) != 0;
        from_home[i] = place_of(o.relations[i].from).key;
        to_home[i] = place_of(o.relations[i].to).key;
        from_home_node[i] = from_home[i].empty() ? nullptr : node_of(from_home[i]);
        to_home_node[i] = to_home[i].empty() ? nullptr : node_of(to_home[i]);
    }
    auto add = [](std::vector<std::size_t>& list, std::size_t i) {
        if (list.empty() || list.back() != i) list.push_back(i);
    };
    for (std::size_t i = 0; i < o.relations.size(); ++i) {
        const OutlineRelation& r = o.relations[i];
        if (r.bound && !r.scope.empty()) {
            add(targeting[r.scope], i);
            add(touching[r.scope], i);
        }
        if (relation_anchored[i]) {
            for (std::size_t p : placed_before[r.key]) {
                std::string_view scope = o.placed[p].scope;
                if (scope.empty()) continue;
                add(targeting[scope], i);
                add(touching[scope], i);
            }
        }
        for (const OutlineNode* n : {from_home_node[i], to_home_node[i]}) {
            for (std::size_t guard = 0; n && guard <= o.nodes.size(); ++guard) {
                add(touching[n->key], i);
                n = home_of(n);
            }
        }
    }
    for (auto* table : {&targeting, &touching}) {
        for (auto& [key, list] : *table) {
            std::sort(list.begin(), list.end());
            list.erase(std::unique(list.begin(), list.end()), list.end());
        }
    }
}

const OutlineNode* PlanIndex::node_of(std::string_view key) const {
    auto it = nodes.find(key);
    return it == nodes.end() ? nullptr : it->second;
}

const OutlineBlock* PlanIndex::block_of(std::string_view key) const {
    auto it = blocks.find(key);
    return it == blocks.end() ? nullptr : it->second;
}

PlanScope PlanIndex::place_of(std::string_view key) const {
    const OutlineNode* n = node_of(key);
    return n ? PlanScope{n->home, n->region} : PlanScope{};
}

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
        name_node(r.from, false);
        name_node(r.to, false);
        relation_order_.push_back(r.key);
        break;
    }
    case body_step_kind::kept_statement: {
        if (step.index >= o.placed.size()) break;
        const PlacedStatement& p = o.placed[step.index];
        if (p.has_after || p.no_place_record) break;
        pending_.push_back({std::size_t(step.index), innermost().key, stack_.size()});
        break;
    }
    case body_step_kind::open_block: {
        settle_placements(step.key);
        name_node(step.key, true);
        bool reopen = region_members_.count(step.key) != 0 && o.block_reopening == 0;
        stack_.push_back({step.key, 0});
        reopen_bits_.push_back(reopen);
        auto& regions = region_members_[step.key];
        if (regions.empty()) regions.resize(1);
        break;
    }
    case body_step_kind::region_separator: {
        if (stack_.empty()) break;
        PlanScope& top = stack_.back();
        ++top.region;
        auto& regions = region_members_[top.key];
        if (regions.size() < std::size_t(top.region) + 1) regions.resize(std::size_t(top.region) + 1);
        break;
    }
    case body_step_kind::close_block:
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

void PlanWalker::settle_placements(std::string_view key) {
    const TextOutline& o = *index_->outline;
    std::size_t depth = stack_.size();
    auto keep = std::remove_if(pending_.begin(), pending_.end(), [&](const Pending& p) {
        if (p.depth != depth) return false;
        placements_.emplace(p.index, Placement{o.placed[p.index].key, p.scope, key});
        return true;
    });
    pending_.erase(keep, pending_.end());
}

std::optional<PlanScope> PlanWalker::realized_place(std::string_view key) const {
    auto it = realized_.find(key);
    if (it == realized_.end()) return std::nullopt;
    return it->second.place;
}

PlanScope PlanWalker::current_place(std::string_view key, bool member) const {
    const TextOutline& o = *index_->outline;
    auto it = realized_.find(key);
    if (it == realized_.end()) return innermost();
    if (o.member_mode == 1 && !stack_.empty()) return innermost();
    if (o.member_mode == 2 && member && !it->second.member && innermost().region == 0) return innermost();
    return it->second.place;
}

bool PlanWalker::member_decision(std::string_view key, bool member) const {
    if (stack_.empty() || reopen_bits_.back()) return false;
    const TextOutline& o = *index_->outline;
    PlanScope top = stack_.back();
    bool in_block = region_holds(top.key, key);
    if (o.member_mode == 0) {
        if (!is_named(key)) return true;
        if (in_block) return false;
        return o.blocks_claim_named_nodes ? !in_named_in_blocks(key) : member;
    }
    return index_->place_of(key) == top && !in_block && current_place(key, member) == top;
}

bool PlanWalker::due_in_open_block(std::string_view key, bool member) const { return member_decision(key, member); }

bool PlanWalker::away_from_open_region(std::string_view key) const {
    return index_->outline->member_mode == 1 && !stack_.empty() && !(index_->place_of(key) == stack_.back());
}

void PlanWalker::name_node(std::string_view key, bool member) {
    const TextOutline& o = *index_->outline;
    bool is_member = member_decision(key, member);
    if (named_.insert(key).second) named_order_.push_back(key);
    if (o.member_mode != 0) {
        PlanScope place = current_place(key, member);
        Realized& r = realized_[key];
        r.place = place;
        if (member) r.member = true;
        if (!stack_.empty()) {
            PlanScope top = stack_.back();
            auto& regions = realized_members_[top.key];
            if (regions.size() < std::size_t(top.region) + 1) regions.resize(std::size_t(top.region) + 1);
            auto& list = regions[std::size_t(top.region)];
            if (std::find(list.begin(), list.end(), key) == list.end()) list.push_back(key);
        }
    }
    if (is_member) {
        PlanScope top = stack_.back();
        auto& regions = region_members_[top.key];
        if (regions.size() < std::size_t(top.region) + 1) regions.resize(std::size_t(top.region) + 1);
        regions[std::size_t(top.region)].push_back(key);
        block_members_[top.key].insert(key);
        named_in_blocks_.insert(key);
    }
}

std::size_t PlanWalker::members_written(std::string_view block, std::int32_t region) const {
    auto it = region_members_.find(block);
    if (it == region_members_.end() || region < 0 || std::size_t(region) >= it->second.size()) return 0;
    return it->second[std::size_t(region)].size();
}

bool PlanWalker::region_holds(std::string_view block, std::string_view key) const {
    auto it = block_members_.find(block);
    return it != block_members_.end() && it->second.count(key) != 0;
}

bool PlanWalker::placed_as_member(std::string_view key) const {
    auto it = realized_.find(key);
    return it != realized_.end() && it->second.place == index_->place_of(key);
}

PlanTables PlanWalker::tables() const {
    const TextOutline& o = *index_->outline;
    PlanTables t;
    t.node_order.assign(named_order_.begin(), named_order_.end());
    t.relation_order.assign(relation_order_.begin(), relation_order_.end());
    if (o.member_mode != 0) {
        for (const OutlineBlock& b : o.blocks) {
            BlockMembers entry;
            entry.block = std::string(b.key);
            auto rm = realized_members_.find(b.key);
            if (rm != realized_members_.end())
                for (const auto& region : rm->second) entry.regions.emplace_back(region.begin(), region.end());
            auto members = region_members_.find(b.key);
            std::size_t want = members == region_members_.end() ? 1 : members->second.size();
            if (entry.regions.size() < want) entry.regions.resize(want);
            t.block_members.push_back(std::move(entry));
        }
    }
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
    PlanIndex index(outline);
    PlanWalker walker(index);
    for (const BodyStep& s : steps) walker.apply(s);
    return walker.tables();
}

PlanTables outline_tables(const TextOutline& o) {
    PlanTables t;
    for (const OutlineNode& n : o.nodes) t.node_order.emplace_back(n.key);
    for (const OutlineRelation& r : o.relations) t.relation_order.emplace_back(r.key);
    if (o.member_mode != 0) {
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
