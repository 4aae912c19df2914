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
// (with the kept statements that follow them) and the clean closed blocks
// that follow them; `movable` tells them, per step. A moved relation stops
// the ones above it, so the steps are rebuilt from the back in one pass: the
// suffix is the run of steps a relation may pass, then the rest.
void move_relations_down(const TextOutline& o, std::vector<BodyStep>& steps, std::vector<bool>& movable) {
    const std::size_t n = steps.size();
    if (n < 2) return;
    auto is_follower = [&](const BodyStep& s) {
        if (s.kind != body_step_kind::kept_statement || s.index >= o.placed.size()) return false;
        return o.placed[s.index].no_place_record || o.placed[s.index].has_after;
    };
    std::unordered_map<std::string_view, std::uint64_t> bounds;
    for (const OutlineNode& node : o.nodes)
        if (node.relations_before != 0) bounds.emplace(node.key, node.relations_before);
    auto holds_above = [&](std::string_view node, std::uint64_t relation) {
        if (bounds.empty()) return false;
        const auto it = bounds.find(node);
        return it != bounds.end() && relation < it->second;
    };

    // A closed block with no relation or kept statement inside moves as one
    // unit; nothing inside it moves. Keyed by the close step.
    std::vector<std::size_t> clean_open(n, n);
    {
        std::vector<std::size_t> open;
        std::vector<std::size_t> dirty(n + 1, 0);
        for (std::size_t k = 0; k < n; ++k) {
            const BodyStepKind kind = steps[k].kind;
            dirty[k + 1] = dirty[k] + (kind == body_step_kind::relation || kind == body_step_kind::kept_statement);
        }
        for (std::size_t k = 0; k < n; ++k) {
            if (steps[k].kind == body_step_kind::open_block) {
                open.push_back(k);
            } else if (steps[k].kind == body_step_kind::close_block && !open.empty()) {
                const std::size_t first = open.back();
                open.pop_back();
                if (dirty[k] == dirty[first]) clean_open[k] = first;
            }
        }
    }

    struct Unit {
        std::size_t start;      // its first entry in `run`
        std::string_view node;  // the unit's node; empty for a block
    };
    // Step indexes stored back to front: the last entry comes first in order.
    std::vector<std::size_t> run, rest, pending;
    std::vector<Unit> units;
    std::size_t run_begin = 0, unit_begin = 0;

    // Keeps the first `keep` units of the run; the others go to the rest.
    auto settle_run = [&](std::size_t keep) {
        const std::size_t cut = keep == 0 ? run.size() : units[units.size() - keep].start;
        rest.insert(rest.end(), run.begin() + std::ptrdiff_t(run_begin), run.begin() + std::ptrdiff_t(cut));
        if (keep == 0) {
            run.clear();
            units.clear();
            run_begin = unit_begin = 0;
        } else {
            run_begin = cut;
            unit_begin = units.size() - keep;
        }
    };
    // Kept statements that follow no node stop the relations above them.
    auto settle_pending = [&]() {
        if (pending.empty()) return;
        settle_run(0);
        rest.insert(rest.end(), pending.begin(), pending.end());
        pending.clear();
    };

    for (std::size_t i = n; i-- > 0;) {
        const BodyStep& s = steps[i];
        if (s.kind == body_step_kind::element || s.kind == body_step_kind::element_alt) {
            units.push_back({run.size(), s.key});
            run.insert(run.end(), pending.begin(), pending.end());
            pending.clear();
            run.push_back(i);
            continue;
        }
        if (is_follower(s)) {
            pending.push_back(i);
            continue;
        }
        settle_pending();
        if (s.kind == body_step_kind::close_block && clean_open[i] != n) {
            units.push_back({run.size(), {}});
            for (std::size_t k = i + 1; k-- > clean_open[i];) run.push_back(k);
            i = clean_open[i];
            continue;
        }
        bool moves = movable[i] && s.kind == body_step_kind::relation;
        if (moves && i > 0 && steps[i - 1].kind == body_step_kind::kept_statement &&
            steps[i - 1].index < o.placed.size()) {
            const PlacedStatement& p = o.placed[steps[i - 1].index];
            if (p.has_before && p.before == o.relations[s.index].key) moves = false;
        }
        std::size_t keep = 0;
        if (moves) {
            const std::size_t live = units.size() - unit_begin;
            if (bounds.empty()) keep = live;
            while (keep < live) {
                const Unit& u = units[units.size() - 1 - keep];
                if (!u.node.empty() && holds_above(u.node, s.index)) break;
                ++keep;
            }
        }
        settle_run(keep);
        rest.push_back(i);
    }
    settle_pending();
    settle_run(0);

    std::vector<BodyStep> moved;
    std::vector<bool> moved_flags;
    moved.reserve(n);
    moved_flags.reserve(n);
    for (std::size_t k = rest.size(); k-- > 0;) {
        moved.push_back(steps[rest[k]]);
        moved_flags.push_back(movable[rest[k]]);
    }
    steps = std::move(moved);
    movable = std::move(moved_flags);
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
