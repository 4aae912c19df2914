/*
 * Flattens the element tree into a list of element draws and clip pushes and pops, in the order
 * they are to be carried out. The walk goes depth first from the roots, multiplies opacity
 * downwards, drops what lies outside the inherited clip and orders siblings by z. Scrollbar
 * children come after their parent's clip has closed. An installed service callback rebuilds the
 * list into a type-erased slot held by the context, and render_command_list reads it from there.
 */
#include "ui2/element_renderer/render_commands.hpp"

#include <algorithm>
#include <array>
#include <cmath>
#include <memory>

#include "ui2/anim/animation.hpp"
#include "ui2/core/component_registry.hpp"
#include "ui2/core/context.hpp"
#include "ui2/core/log.hpp"
#include "ui2/core/traits.hpp"

namespace ui2 {

namespace {

constexpr uint32_t kScrollBit = 0x10;
constexpr uint32_t kScrollbarBit = 0x200;

// Slots held inline up to N, on the heap beyond that.
template <std::size_t N>
class SlotList {
public:
    void push_back(uint32_t slot) {
        if (size_ < N) {
            inline_[size_++] = slot;
            return;
        }
        // The first slot beyond N copies the inline ones to the heap, so data() still returns one
        // contiguous run. With N = 4, the fifth push moves four slots and adds its own.
        if (heap_.empty()) heap_.assign(inline_.begin(), inline_.end());
        heap_.push_back(slot);
        ++size_;
    }
    uint32_t* data() noexcept { return heap_.empty() ? inline_.data() : heap_.data(); }
    std::size_t size() const noexcept { return size_; }

private:
    std::array<uint32_t, N> inline_{};
    std::vector<uint32_t> heap_;
    std::size_t size_ = 0;
};

Rect element_rect(const Element& e) {
    return Rect{e.computed_position.x, e.computed_position.y, e.computed_size.x, e.computed_size.y};
}

// Strict overlap of two rectangles of positive size; touching does not count.
bool overlaps(const Rect& c, const Rect& e) {
    if (c.width <= 0.0f || c.height <= 0.0f || e.width <= 0.0f || e.height <= 0.0f) return false;
    return c.x < e.x + e.width && e.x < c.x + c.width && c.y < e.y + e.height && e.y < c.y + c.height;
}

Rect intersect(const Rect& a, const Rect& b) {
    const float left = std::max(a.x, b.x);
    const float top = std::max(a.y, b.y);
    const float right = std::min(a.x + a.width, b.x + b.width);
    const float bottom = std::min(a.y + a.height, b.y + b.height);
    // Disjoint clips give a rectangle of zero size, which overlaps() rejects against anything. An
    // empty clip therefore culls the children tested against it.
    if (left >= right || bottom <= top) return Rect{left, top, 0.0f, 0.0f};
    return Rect{left, top, right - left, bottom - top};
}

bool live_and_reachable(const RenderCollectInput& in, std::size_t slot) {
    if (slot >= in.element_count) return false;
    if (in.alive != nullptr && in.alive[slot] == 0) return false;
    return in.reachable == nullptr || in.reachable[slot] != 0;
}

}  // namespace

void sort_children_by_z(uint32_t* slots, std::size_t count, const Element* elements) {
    const auto before = [elements](uint32_t a, uint32_t b) {
        const int32_t za = elements[a].computed_z;
        const int32_t zb = elements[b].computed_z;
        // Equal z falls back to the slot number, which makes the order total. std::sort is not
        // stable, so without this siblings with the same z could change places between frames.
        return za != zb ? za < zb : a < b;
    };
    bool ordered = true;
    // Stops at the first pair out of order, so children already in z order cost one pass and no
    // sort.
    for (std::size_t i = 1; i < count && ordered; ++i) ordered = !before(slots[i], slots[i - 1]);
    if (ordered) return;
    std::sort(slots, slots + count, before);
}

void collect_render_commands_recursive(const RenderCollectInput& input, const ScrollStorage* scrolls,
                                       const TweenRegistry* tweens, std::size_t slot, RenderCommandList& list,
                                       uint32_t depth, float parent_opacity, const std::optional<Rect>& clip) {
    // Cuts off the subtree at the depth limit instead of recursing further, which also ends a
    // cycle in the child lists.
    if (depth >= input.max_depth) {
        log::write_line(log::Level::Error, "collect_render_commands_recursive: depth {} exceeded at index {}", depth, slot);
        return;
    }
    const Element& e = input.elements[slot];
    if (!e.visible) return;
    const Rect rect = element_rect(e);
    // A culled element takes its whole subtree with it, including children placed outside its own
    // rectangle.
    if (clip && !overlaps(*clip, rect)) return;

    float opacity = e.opacity;
    if (tweens != nullptr) {
        const auto it = tweens->entries().find(e.id);
        if (it != tweens->entries().end()) {
            // A running opacity tween replaces the element's own opacity and is then multiplied
            // with the parent's: a tween at 0.5 under a parent at 0.5 gives 0.25.
            if (const FloatTween* t = it->second.find_float(AnimChannel::Opacity)) opacity = t->current;
        }
    }
    const float effective = opacity * parent_opacity;
    list.commands.push_back(RenderCommand{RenderCommandKind::DrawElement, e.id, slot, Rect{}, effective});

    bool pushed = false;
    bool scroll_clip = false;
    std::optional<Rect> child_clip = clip;
    Rect content{};
    const ScrollTrait* scroll =
        (e.trait_bits & kScrollBit) != 0 && scrolls != nullptr ? scrolls->find(slot) : nullptr;
    // Clips to the content box once the element is scrolled, or can be scrolled, by more than half
    // a pixel. Otherwise a scroll container falls through to the ordinary clip_children case.
    if (scroll != nullptr && (std::fabs(scroll->offset.x) > 0.5f || std::fabs(scroll->offset.y) > 0.5f ||
                              scroll->max_offset.x > 0.5f || scroll->max_offset.y > 0.5f)) {
        // Padding holds left, top, right and bottom in x, y, z and w. A 100 by 50 element at the
        // origin with padding 10, 5, 10, 5 gets a content box at (10, 5) of 80 by 40.
        content = Rect{rect.x + e.padding.x, rect.y + e.padding.y, rect.width - e.padding.x - e.padding.z,
                       rect.height - e.padding.y - e.padding.w};
        list.commands.push_back(RenderCommand{RenderCommandKind::PushClip, 0, 0, content, 1.0f});
        // The command carries this element's own box, while the intersection with the inherited
        // clip serves to cull descendants.
        child_clip = clip ? intersect(content, *clip) : content;
        pushed = true;
        scroll_clip = true;
    } else if (e.clip_children && !e.children.empty()) {
        list.commands.push_back(RenderCommand{RenderCommandKind::PushClip, 0, 0, rect, 1.0f});
        child_clip = clip ? intersect(rect, *clip) : rect;
        pushed = true;
    }

    SlotList<32> normal;
    SlotList<4> late;
    for (uint32_t child : e.children) {
        if (!live_and_reachable(input, child)) continue;
        const Element& c = input.elements[child];
        if ((c.trait_bits & kScrollbarBit) != 0) {
            late.push_back(child);
            continue;
        }
        if (scroll_clip && !overlaps(content, element_rect(c))) continue;
        normal.push_back(child);
    }

    sort_children_by_z(normal.data(), normal.size(), input.elements);
    for (std::size_t i = 0; i < normal.size(); ++i) {
        collect_render_commands_recursive(input, scrolls, tweens, normal.data()[i], list, depth + 1, effective,
                                          child_clip);
    }
    // Closes the clip before the scrollbars, which would otherwise be cut to the content box. They
    // also start without an inherited cull rectangle.
    if (pushed) list.commands.push_back(RenderCommand{RenderCommandKind::PopClip, 0, 0, Rect{}, 1.0f});
    sort_children_by_z(late.data(), late.size(), input.elements);
    for (std::size_t i = 0; i < late.size(); ++i) {
        collect_render_commands_recursive(input, scrolls, tweens, late.data()[i], list, depth + 1, effective,
                                          std::nullopt);
    }
}

const RenderCommandList& RenderCommandList::build(const RenderCollectInput& input, const ScrollStorage* scrolls,
                                                  const TweenRegistry* tweens) {
    // A finished list is returned unchanged, so a caller with a new tree has to invalidate it
    // first, as the service callback does.
    if (built) return *this;
    commands.clear();
    // A starting size and not a limit: an element adds one command, or three when it clips its
    // children.
    if (commands.capacity() < 2 * input.element_count) commands.reserve(2 * input.element_count);
    for (std::size_t r = 0; r < input.root_count; ++r) {
        if (input.id_to_slot == nullptr) break;
        const auto it = input.id_to_slot->find(input.roots[r]);
        if (it == input.id_to_slot->end()) continue;
        if (!live_and_reachable(input, it->second)) continue;
        collect_render_commands_recursive(input, scrolls, tweens, it->second, *this, 0, 1.0f, std::nullopt);
    }
    built = true;
    return *this;
}

void install_render_command_collection(UIContext& context) {
    context.services().collect_render_commands = [](UIContext& ctx, const ElementTreeView& view,
                                                     std::shared_ptr<void>& slot) {
        if (!slot) slot = std::make_shared<RenderCommandList>();
        auto& list = *static_cast<RenderCommandList*>(slot.get());
        RenderCollectInput input;
        input.elements = view.elements;
        // The smaller count keeps an index within both the element array and the alive array.
        input.element_count = std::min(view.element_count, view.alive_count);
        input.alive = view.alive;
        // Effective activity marks the slots a walk from the roots reaches
        // through active elements.
        input.reachable = view.effective_active_count >= input.element_count ? view.effective_active : nullptr;
        input.id_to_slot = view.id_to_index;
        input.roots = view.roots;
        input.root_count = view.root_count;
        input.max_depth = view.max_depth;
        list.invalidate();
        list.build(input, &ctx.storage<ScrollTrait>(), detail::find_context_object<TweenRegistry>(ctx));
    };
    context.invalidate_render_list();
}

const RenderCommandList& render_command_list(UIContext& context) {
    static const RenderCommandList empty_list;
    const std::shared_ptr<void>& slot = context.render_commands();
    if (!slot) return empty_list;
    // The cast relies on the slot having been filled by the callback above, which creates a
    // RenderCommandList in it.
    return *static_cast<const RenderCommandList*>(slot.get());
}

}  // namespace ui2
