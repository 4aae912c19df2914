#include "diagram/text/plan_builder.hpp"

#include <algorithm>

namespace diagram::text {

namespace {

bool same_places(const std::vector<StatementPlace>& a, const std::vector<StatementPlace>& b) {
    if (a.size() != b.size()) return false;
    for (std::size_t i = 0; i < a.size(); ++i)
        if (a[i].key != b[i].key || a[i].home != b[i].home || a[i].before != b[i].before) return false;
    return true;
}

std::vector<WriteLoss> order_losses(const TextOutline& outline, const PlanTables& got) {
    PlanTables want = outline_tables(outline);
    std::vector<WriteLoss> losses;
    if (got.node_order != want.node_order) losses.push_back(plan_notice({}, kNodeOrderMessage));
    if (got.relation_order != want.relation_order) losses.push_back(plan_notice({}, kRelationOrderMessage));
    for (std::size_t i = 0; i < want.block_members.size() && i < got.block_members.size(); ++i) {
        const BlockMembers& w = want.block_members[i];
        const BlockMembers& g = got.block_members[i];
        if (g.block != w.block || g.regions != w.regions) losses.push_back(plan_notice(w.block, kBlockMembersMessage));
    }
    if (!same_places(got.statement_places, want.statement_places))
        losses.push_back(plan_notice({}, kStatementPlaceMessage));
    return losses;
}

// Relation steps whose ends are both named move down past the node steps
// and whole blocks that follow them.
void move_relations_down(const PlanIndex& index, std::vector<BodyStep>& steps) {
    const TextOutline& o = *index.outline;
    std::vector<bool> movable(steps.size(), false);
    PlanWalker w(index);
    for (std::size_t i = 0; i < steps.size(); ++i) {
        const BodyStep& s = steps[i];
        if (s.kind == body_step_kind::relation && s.index < o.relations.size()) {
            const OutlineRelation& r = o.relations[s.index];
            movable[i] = w.is_named(r.from) && w.is_named(r.to) && !w.due_in_open_block(r.from, false) &&
                         !w.due_in_open_block(r.to, false) && !w.away_from_open_region(r.from) &&
                         !w.away_from_open_region(r.to);
        }
        w.apply(s);
    }
    auto is_follower = [&](const BodyStep& s) {
        if (s.kind != body_step_kind::kept_statement || s.index >= o.placed.size()) return false;
        return o.placed[s.index].no_place_record || o.placed[s.index].has_after;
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

// Fills the plan; gives the produced tables when it computed them.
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
        return std::nullopt;
    }
    move_relations_down(index, builder.steps);
    plan.steps = std::move(builder.steps);
    plan.losses = std::move(builder.losses);
    if (!plan.losses.empty()) return std::nullopt;
    PlanTables got = plan_tables(outline, plan.steps);
    plan.losses = order_losses(outline, got);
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
