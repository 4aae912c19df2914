#include "diagram/text/plan_builder.hpp"

#include <algorithm>
#include <cstdint>
#include <unordered_map>
#include <string_view>

namespace diagram::text {

namespace {

template <class Keys, class Key>
bool same_keys(const std::vector<std::string>& got, const Keys& want, Key key_of) {
    if (got.size() != want.size()) return false;
    for (std::size_t i = 0; i < got.size(); ++i)
        if (got[i] != key_of(want[i])) return false;
    return true;
}

bool same_regions(const std::vector<std::vector<std::string>>& got,
                  const std::vector<std::vector<std::string_view>>& want) {
    if (got.size() != want.size()) return false;
    for (std::size_t r = 0; r < got.size(); ++r)
        if (!same_keys(got[r], want[r], [](std::string_view k) { return k; })) return false;
    return true;
}

// Whether the places match those the outline asks for (see outline_tables).
bool same_places(const std::vector<StatementPlace>& got, const TextOutline& o) {
    std::size_t i = 0;
    for (const PlacedStatement& p : o.placed) {
        if (p.no_place_record || p.has_after) continue;
        if (i >= got.size()) return false;
        const StatementPlace& g = got[i++];
        std::string_view before = p.has_before ? p.before : std::string_view();
        if (g.key != p.key || g.home != p.scope || g.before != before) return false;
    }
    return i == got.size();
}

// Compares the produced tables with the outline's own, without building
// the outline's tables as strings.
std::vector<WriteNote> order_losses(const TextOutline& outline, const PlanTables& got) {
    std::vector<WriteNote> losses;
    if (!same_keys(got.node_order, outline.nodes, [](const OutlineNode& n) { return n.key; }))
        losses.push_back(plan_notice({}, kNodeOrderMessage));
    if (!same_keys(got.relation_order, outline.relations, [](const OutlineRelation& r) { return r.key; }))
        losses.push_back(plan_notice({}, kRelationOrderMessage));
    if (outline.member_mode != MemberMode::none) {
        for (std::size_t i = 0; i < outline.blocks.size() && i < got.block_members.size(); ++i) {
            const OutlineBlock& w = outline.blocks[i];
            const BlockMembers& g = got.block_members[i];
            if (g.block != w.key || !same_regions(g.regions, w.regions))
                losses.push_back(plan_notice(w.key, kBlockMembersMessage));
        }
    }
    if (!same_places(got.statement_places, outline)) losses.push_back(plan_notice({}, kStatementPlaceMessage));
    return losses;
}

// Relation steps whose ends are both named move down past the node steps
// and whole blocks that follow them; `movable` tells them, per step.
void move_relations_down(const TextOutline& o, std::vector<BodyStep>& steps, std::vector<bool>& movable) {
    auto is_follower = [&](const BodyStep& s) {
        if (s.kind != body_step_kind::kept_statement || s.index >= o.placed.size()) return false;
        return o.placed[s.index].no_place_record || o.placed[s.index].has_after;
    };
    std::unordered_map<std::string_view, std::uint64_t> bounds;
    for (const OutlineNode& n : o.nodes)
        if (n.relations_before != 0) bounds.emplace(n.key, n.relations_before);
    auto holds_above = [&](std::string_view node, std::size_t relation) {
        if (bounds.empty()) return false;
        const auto it = bounds.find(node);
        return it != bounds.end() && relation < it->second;
    };
    for (std::size_t i = steps.size(); i-- > 0;) {
        if (!movable[i]) continue;
        if (i + 1 == steps.size()) continue;
        const OutlineRelation& r = o.relations[steps[i].index];
        if (i > 0 && steps[i - 1].kind == body_step_kind::kept_statement && steps[i - 1].index < o.placed.size()) {
            const PlacedStatement& p = o.placed[steps[i - 1].index];
            if (p.has_before && p.before == r.key) continue;
        }
        std::size_t j = i + 1;
        while (j < steps.size()) {
            const BodyStep& s = steps[j];
            if (s.kind == body_step_kind::element || s.kind == body_step_kind::element_alt) {
                if (holds_above(s.key, steps[i].index)) break;
                ++j;
                while (j < steps.size() && is_follower(steps[j])) ++j;
                continue;
            }
            if (s.kind == body_step_kind::open_block) {
                std::size_t depth = 0, m = j;
                bool clean = true, closed = false;
                for (; m < steps.size(); ++m) {
                    BodyStepKind k = steps[m].kind;
                    if (k == body_step_kind::open_block) ++depth;
                    else if (k == body_step_kind::close_block && --depth == 0) {
                        closed = true;
                        break;
                    } else if (k == body_step_kind::relation || k == body_step_kind::kept_statement)
                        clean = false;
                }
                if (!closed || !clean) break;
                j = m + 1;
                continue;
            }
            break;
        }
        if (j > i + 1) {
            std::rotate(steps.begin() + std::ptrdiff_t(i), steps.begin() + std::ptrdiff_t(i) + 1,
                        steps.begin() + std::ptrdiff_t(j));
            std::rotate(movable.begin() + std::ptrdiff_t(i), movable.begin() + std::ptrdiff_t(i) + 1,
                        movable.begin() + std::ptrdiff_t(j));
        }
    }
}

// Fills the plan; gives the produced tables unless the outline breaks its
// contract (then there is no index to replay the steps against).
std::optional<PlanTables> build_plan(BodyPlan& plan, const TextOutline& outline, std::uint64_t budget) {
    if (auto breach = check_outline_contract(outline)) {
        plan.losses.push_back(std::move(*breach));
        return std::nullopt;
    }
    PlanIndex index(outline);
    PlanBuilder builder(index, budget);
    try {
        builder.walk();
        builder.close_all();
    } catch (const StepsExhausted&) {
        builder.settle_exhausted(plan);
        return plan_tables(index, plan.steps);
    }
    move_relations_down(outline, builder.steps, builder.movable);
    plan.steps = std::move(builder.steps);
    plan.losses = std::move(builder.losses);
    PlanTables got = plan_tables(index, plan.steps);
    if (plan.losses.empty()) plan.losses = order_losses(outline, got);
    return got;
}

}  // namespace

BodyPlan plan_from_outline(const TextOutline& outline) {
    BodyPlan plan;
    std::optional<PlanTables> computed = build_plan(plan, outline, plan_step_budget(outline));
    PlanTables tables = computed ? std::move(*computed) : plan_tables(outline, plan.steps);
    plan.node_order = std::move(tables.node_order);
    plan.relation_order = std::move(tables.relation_order);
    plan.block_members = std::move(tables.block_members);
    plan.statement_places = std::move(tables.statement_places);
    return plan;
}

}  // namespace diagram::text
