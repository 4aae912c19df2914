#pragma once

// The flattened, ordered draw list of one context: element draws in painter's
// order with clip pushes and pops and each element's effective opacity.

#include <cstddef>
#include <cstdint>
#include <optional>
#include <unordered_map>
#include <vector>

#include "ui2/core/element.hpp"
#include "ui2/core/sparse_trait_storage.hpp"
#include "ui2/render_context/types.hpp"

namespace ui2 {

class UIContext;
struct ScrollTrait;
struct TweenSet;
template <class T>
class ComponentRegistry;

enum class RenderCommandKind : uint8_t { DrawElement = 0, PushClip = 1, PopClip = 2 };

struct RenderCommand {
    RenderCommandKind kind = RenderCommandKind::DrawElement;
    uint32_t element_id = 0;
    uint64_t element_slot = 0;
    Rect clip{};
    float opacity = 1.0f;
};

inline constexpr uint32_t kMaxCollectDepth = 64;

// Read-only view of the tree that collection walks.
struct RenderCollectInput {
    const Element* elements = nullptr;
    std::size_t element_count = 0;
    const uint8_t* alive = nullptr;
    const uint8_t* reachable = nullptr;  // null: every live slot counts as reachable
    const std::unordered_map<uint32_t, std::size_t>* id_to_slot = nullptr;
    const uint32_t* roots = nullptr;
    std::size_t root_count = 0;
    uint32_t max_depth = kMaxCollectDepth;
};

using ScrollStorage = SparseTraitStorage<ScrollTrait>;
using TweenRegistry = ComponentRegistry<TweenSet>;

class RenderCommandList {
public:
    // Builds the list unless it is built already; either storage may be null.
    const RenderCommandList& build(const RenderCollectInput& input, const ScrollStorage* scrolls,
                                   const TweenRegistry* tweens);
    void invalidate() noexcept { built = false; }

    std::vector<RenderCommand> commands;
    bool built = false;
};

// Appends the commands of the element at slot and of its subtree.
void collect_render_commands_recursive(const RenderCollectInput& input, const ScrollStorage* scrolls,
                                       const TweenRegistry* tweens, std::size_t slot, RenderCommandList& list,
                                       uint32_t depth, float parent_opacity, const std::optional<Rect>& clip);

// Sorts slots by effective z, ties by slot; already ordered input is left alone.
void sort_children_by_z(uint32_t* slots, std::size_t count, const Element* elements);

// Makes the context build its render command list with this collection.
void install_render_command_collection(UIContext& context);

// The context's list, rebuilt when stale; empty when collection is not installed.
const RenderCommandList& render_command_list(UIContext& context);

}  // namespace ui2
