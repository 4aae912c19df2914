/*
 * Works out which states a transition already introduces in the right place and which need a
 * declaration of their own. collect_implicit_declarations maps states to a composite and region,
 * gives each transition one such scope, and collects the ends that live in it. needs_declaration
 * then uses that result for a single state, adding the cases where a bare mention would lose
 * something, such as a label, a colour or a special kind. In a diagram without composites one
 * plain state may be singled out to keep its declaration.
 */
#include "diagram/statediag/state_declarations.hpp"

#include <cstdint>
#include <optional>
#include <unordered_map>

namespace diagram::statediag {

namespace {

// The default value, with an empty owner and region 0, stands for the top level. Equality covers
// the region too, so two regions of one composite are different scopes.
struct Scope {
    std::string owner;
    std::int32_t region = 0;

    bool operator==(const Scope&) const = default;
};

}  // namespace

// A label equal to the id adds nothing and does not count. The description is not looked at here,
// so both callers test it themselves.
bool has_decorations(const StateInfo& state) {
    if (!state.label.empty() && state.label != state.id) return true;
    if (!state.fill.empty() || !state.stroke.empty() || state.stroke_pattern != model::StrokePattern::Solid ||
        state.border_bold) {
        return true;
    }
    if (state.style && !state.style->color.empty()) return true;
    if (state.kind != StateKind::Normal) return true;
    return !state.stereotype.empty() || !state.stereotypes.empty() || state.framed;
}

bool ImplicitDeclarations::needs_declaration(const StateInfo& state) const {
    if (!ids.contains(state.id)) return true;
    if (has_decorations(state) || !state.description.empty()) return true;
    // An empty keep_id means no state was singled out.
    return !keep_id.empty() && keep_id == state.id;
}

ImplicitDeclarations collect_implicit_declarations(const StateDiagramModel& model) {
    std::unordered_map<std::string, Scope> scopes;
    for (const CompositeInfo& composite : model.composites) {
        // Members start in region 0 without displacing an earlier entry; the region lists below
        // then overwrite that with the real index. A member found in no region stays in region 0.
        for (const std::string& member : composite.members) scopes.try_emplace(member, Scope{composite.id, 0});
        for (std::size_t i = 0; i < composite.regions.size(); ++i) {
            for (const std::string& id : composite.regions[i]) {
                scopes.insert_or_assign(id, Scope{composite.id, static_cast<std::int32_t>(i)});
            }
        }
    }
    auto scope_of = [&](const std::string& id) {
        const auto it = scopes.find(id);
        return it == scopes.end() ? Scope{} : it->second;
    };

    ImplicitDeclarations result;
    for (const Transition& transition : model.transitions) {
        std::optional<Scope> scope;
        for (const std::string* end : {&transition.from, &transition.to}) {
            // A pseudo state's id names its own scope, so it decides where the transition belongs,
            // provided the composite lists agree with it. The first end that qualifies wins.
            if (!is_pseudo_state_id(*end)) continue;
            const std::string_view owner = pseudo_state_scope(*end);
            const auto it = scopes.find(*end);
            if (it != scopes.end() && it->second.owner == owner) {
                scope = it->second;
                break;
            }
            if (it == scopes.end() && owner.empty()) {
                scope = Scope{};
                break;
            }
        }
        if (!scope) {
            const Scope source = scope_of(transition.from);
            // Without a deciding pseudo state, ends in different scopes put the transition at the
            // top level. For a inside X and b outside, only b becomes implicit, and a still needs
            // declaring within X.
            scope = source == scope_of(transition.to) ? source : Scope{};
        }
        for (const std::string* end : {&transition.from, &transition.to}) {
            if (scope_of(*end) == *scope) result.ids.insert(*end);
        }
    }

    if (!model.composites.empty()) return result;
    const StateInfo* first_plain = nullptr;
    for (const StateInfo& state : model.states) {
        if (state.kind == StateKind::Normal) {
            first_plain = &state;
            break;
        }
    }
    if (!first_plain) return result;
    for (const StateInfo& state : model.states) {
        if (&state == first_plain) continue;
        // History states neither qualify as the plain state nor prevent one from being singled
        // out.
        if (state.kind == StateKind::History || state.kind == StateKind::DeepHistory) continue;
        // One other state that is special, declared, decorated, described or not implicit is
        // enough to leave keep_id empty. With just plain a and b joined by a transition, and b not
        // marked declared, a is kept.
        if (state.kind != StateKind::Normal || state.declared || !result.ids.contains(state.id) ||
            has_decorations(state) || !state.description.empty()) {
            return result;
        }
    }
    result.keep_id = first_plain->id;
    return result;
}

}  // namespace diagram::statediag
