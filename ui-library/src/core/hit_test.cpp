#include "ui2/core/hit_test.hpp"

#include <algorithm>
#include <limits>
#include <optional>

#include "ui2/core/log.hpp"
#include "ui2/core/traits.hpp"

namespace ui2 {

namespace {

struct Box {
    float x = 0, y = 0, w = 0, h = 0;
    bool contains(glm::vec2 p) const { return x <= p.x && p.x < x + w && y <= p.y && p.y < y + h; }
};

Box intersect(const Box& a, const Box& b) {
    const float left = std::max(a.x, b.x), top = std::max(a.y, b.y);
    const float right = std::min(a.x + a.w, b.x + b.w), bottom = std::min(a.y + a.h, b.y + b.h);
    if (left >= right || bottom <= top) return {left, top, 0, 0};
    return {left, top, right - left, bottom - top};
}

struct Candidate {
    ElementId id = 0;
    int32_t z = std::numeric_limits<int32_t>::min();
    float area = std::numeric_limits<float>::max();
    void offer(const Element& e, float area_of) {
        if (e.computed_z > z || (e.computed_z == z && area_of <= area)) {
            id = e.id;
            z = e.computed_z;
            area = area_of;
        }
    }
};

struct Walk {
    const ElementTreeView& view;
    glm::vec2 point;
    bool interactable_only = false;
    std::vector<std::pair<ElementId, int32_t>>* hits = nullptr;
    Candidate any;
    Candidate interactable;

    bool usable(size_t i) const {
        return i < view.element_count && i < view.alive_count && view.alive[i] && i < view.effective_active_count &&
               view.effective_active[i];
    }

    void record(const Element& e) {
        if (hits) {
            if (!interactable_only || e.interactable) hits->emplace_back(e.id, e.computed_z);
            return;
        }
        const float area = e.computed_size.x * e.computed_size.y;
        any.offer(e, area);
        if (e.interactable) interactable.offer(e, area);
    }

    void children(const Element& e, std::optional<Box> clip, uint32_t depth) {
        if (e.children.empty()) return;
        const Box own{e.computed_position.x, e.computed_position.y, e.computed_size.x, e.computed_size.y};
        std::optional<Box> inner = clip;
        const bool scroll = (e.trait_bits & TraitBit<ScrollTrait>::mask) != 0;
        if (scroll) {
            const Box content{own.x + e.padding.x, own.y + e.padding.y, own.w - e.padding.x - e.padding.z,
                              own.h - e.padding.y - e.padding.w};
            inner = clip ? intersect(content, *clip) : content;
        } else if (e.clip_children) {
            inner = clip ? intersect(own, *clip) : own;
        }
        for (uint32_t c : e.children) {
            if (c >= view.element_count || !view.alive[c]) continue;
            const bool bar = (view.elements[c].trait_bits & TraitBit<ScrollbarTrait>::mask) != 0;
            visit(c, scroll && bar ? clip : inner, depth + 1);
        }
    }

    void visit(size_t i, std::optional<Box> clip, uint32_t depth) {
        if (depth >= view.max_depth) {
            log::write_line(log::Level::Error, "hit_test_walk: depth {} exceeded at index {}", depth, i);
            return;
        }
        if (!usable(i)) return;
        const Element& e = view.elements[i];
        if (!e.visible) return;
        if (clip && !clip->contains(point)) return;
        const Box own{e.computed_position.x, e.computed_position.y, e.computed_size.x, e.computed_size.y};
        if (own.contains(point)) record(e);
        children(e, clip, depth);
    }

    void roots() {
        for (size_t r = 0; r < view.root_count; ++r) {
            auto it = view.id_to_index->find(view.roots[r]);
            if (it != view.id_to_index->end()) visit(it->second, std::nullopt, 0);
        }
    }
};

}  // namespace

std::vector<ElementId> hit_test_all(const ElementTreeView& view, glm::vec2 point, bool interactable_only) {
    std::vector<std::pair<ElementId, int32_t>> hits;
    if (!view.id_to_index) return {};
    hits.reserve(32);
    Walk walk{view, point, interactable_only, &hits, {}, {}};
    walk.roots();
    std::stable_sort(hits.begin(), hits.end(), [](const auto& a, const auto& b) { return a.second > b.second; });
    std::vector<ElementId> ids;
    ids.reserve(hits.size());
    for (const auto& h : hits) ids.push_back(h.first);
    return ids;
}

std::pair<ElementId, ElementId> hit_test_best(const ElementTreeView& view, glm::vec2 point) {
    if (!view.id_to_index) return {0, 0};
    Walk walk{view, point, false, nullptr, {}, {}};
    walk.roots();
    return {walk.interactable.id, walk.any.id};
}

}  // namespace ui2
