#include "ui2/core/anchoring.hpp"

#include <algorithm>

#include "src/core/context_impl.hpp"
#include "ui2/core/context.hpp"
#include "ui2/core/log.hpp"
#include "util/format_placeholder.hpp"

namespace ui2 {

AnchorPlacement place_anchored(glm::vec2 tp, glm::vec2 ts, glm::vec2 ss, glm::vec2 vp, AnchorSide side, glm::vec2 align,
                               float gap, glm::vec2 clearance) {
    const float above_y = tp.y - ss.y - gap;
    const float below_y = tp.y + ts.y + gap;
    const float vertical_x = tp.x + (ts.x - ss.x) * align.x;
    const float left_x = tp.x - ss.x - gap;
    const float right_x = tp.x + ts.x + gap;
    const float horizontal_y = tp.y + (ts.y - ss.y) * align.y;
    const auto fits_y = [&](float y) { return y >= 0.0f && y + ss.y <= vp.y; };
    const auto fits_x = [&](float x) { return x >= 0.0f && x + ss.x <= vp.x; };

    AnchorPlacement out;
    glm::vec2 pos;
    switch (side) {
        case AnchorSide::Above: out.side = fits_y(above_y) ? AnchorSide::Above : AnchorSide::Below; break;
        case AnchorSide::Left: out.side = fits_x(left_x) ? AnchorSide::Left : AnchorSide::Right; break;
        case AnchorSide::Right: out.side = fits_x(right_x) ? AnchorSide::Right : AnchorSide::Left; break;
        default:  // unset, below and anything unknown: below, else above
            out.side = fits_y(below_y) ? AnchorSide::Below : AnchorSide::Above;
            break;
    }
    switch (out.side) {
        case AnchorSide::Above: pos = {vertical_x, above_y}; break;
        case AnchorSide::Below: pos = {vertical_x, below_y}; break;
        case AnchorSide::Left: pos = {left_x, horizontal_y}; break;
        default: pos = {right_x, horizontal_y}; break;
    }
    pos.x = pos.x < 0.0f ? 0.0f : std::min(pos.x, std::max(0.0f, vp.x - ss.x));
    pos.y = pos.y < 0.0f ? 0.0f : std::min(pos.y, std::max(0.0f, vp.y - ss.y));

    const float c = clearance.y * 0.5f + clearance.x;
    if (out.side == AnchorSide::Above || out.side == AnchorSide::Below) {
        out.tail_offset = c > ss.x - c ? ss.x * 0.5f : std::clamp(tp.x + ts.x * 0.5f - pos.x, c, ss.x - c);
    } else {
        out.tail_offset = c > ss.y - c ? ss.y * 0.5f : std::clamp(tp.y + ts.y * 0.5f - pos.y, c, ss.y - c);
    }
    out.position = pos;
    return out;
}

bool UIContext::update_anchors() {
    auto& anchors = storage<AnchorToElementTrait>();
    if (anchors.empty()) return false;
    Impl& s = *impl_;
    s.refresh_effective_active();
    bool moved = false;
    for (size_t k = 0; k < anchors.size(); ++k) {
        const size_t i = anchors.owners()[k];
        if (i >= s.effective_active.size() || !s.effective_active[i]) continue;
        AnchorToElementTrait& rec = anchors.dense()[k];
        Element& sat = s.elements[i];
        if (rec.target == sat.id) {
            if (!rec.warned) {
                log::write_text(log::Level::Warn, util::format_with_string(
                                                "AnchorToElementTrait on '{}': target is itself -- skipping", sat.name));
                rec.warned = true;
            }
            if (rec.tail) rec.tail->valid = false;
            continue;
        }
        const Element* target = find_element(rec.target);
        if (!target) {
            if (!rec.warned) {
                log::write_line(log::Level::Warn,
                                "AnchorToElementTrait on '{}': target {} is destroyed/invalid -- satellite freezes at "
                                "its last position",
                                sat.name, rec.target);
                rec.warned = true;
            }
            if (rec.tail) rec.tail->valid = false;
            continue;
        }
        const glm::vec4& r = sat.corner_radius;
        const float radius = std::max(std::max(r.x, r.y), std::max(r.z, r.w));
        const AnchorPlacement p =
            place_anchored(target->computed_position, target->computed_size, sat.computed_size, s.viewport_size,
                           rec.side, rec.align, rec.gap, {radius, rec.tail_size.x});
        if (rec.tail) {
            rec.tail->side = p.side;
            rec.tail->position = p.position;
            rec.tail->size = sat.computed_size;
            rec.tail->tail_offset = p.tail_offset;
            rec.tail->valid = true;
        }
        if (p.position != sat.computed_position) {
            const glm::vec2 delta = p.position - sat.computed_position;
            sat.position = p.position;
            sat.computed_position = p.position;
            shift_subtree_positions(i, delta, 0, 0);
            moved = true;
        }
    }
    return moved;
}

std::optional<AnchorTailPoint> UIContext::anchor_tail_point(ElementId satellite) {
    const AnchorToElementTrait* rec = try_trait<AnchorToElementTrait>(satellite);
    if (!rec || !rec->tail || !rec->tail->valid) return std::nullopt;
    const AnchorTailCell& c = *rec->tail;
    AnchorTailPoint out;
    out.side = c.side;
    out.tail_width = rec->tail_size.x;
    const float x = c.position.x, y = c.position.y, w = c.size.x, h = c.size.y, o = c.tail_offset;
    switch (c.side) {
        case AnchorSide::Above: out.point = {x + o, y + h}, out.direction = {0.0f, 1.0f}; break;
        case AnchorSide::Left: out.point = {x + w, y + o}, out.direction = {1.0f, 0.0f}; break;
        case AnchorSide::Right: out.point = {x, y + o}, out.direction = {-1.0f, 0.0f}; break;
        default: out.point = {x + o, y}, out.direction = {0.0f, -1.0f}; break;
    }
    return out;
}

void UIContext::shift_subtree_positions(size_t index, glm::vec2 delta, ElementId scrolled_container, int depth) {
    if (depth >= 64) {
        log::write_line(log::Level::Error, "shift_subtree_positions: depth {} exceeded at index {}", depth, index);
        return;
    }
    Impl& s = *impl_;
    if (!s.is_live(index)) return;
    const std::vector<uint32_t> children = s.elements[index].children;
    for (uint32_t c : children) {
        if (!s.is_live(c)) continue;
        Element& child = s.elements[c];
        if (child.overlay) continue;
        if (child.trait_bits & TraitBit<ScrollbarTrait>::mask) {
            if (ScrollbarTrait* bar = storage<ScrollbarTrait>().find(c)) {
                if (scrolled_container != 0 && bar->container == scrolled_container) continue;
                bar->track.x += delta.x, bar->track.y += delta.y;
                bar->thumb.x += delta.x, bar->thumb.y += delta.y;
            }
        }
        if (child.trait_bits & TraitBit<SplitterTrait>::mask) {
            if (SplitterTrait* split = storage<SplitterTrait>().find(c)) {
                for (Rect& h : split->handles) h.x += delta.x, h.y += delta.y;
            }
        }
        child.computed_position += delta;
        shift_subtree_positions(c, delta, scrolled_container, depth + 1);
    }
}

}  // namespace ui2
