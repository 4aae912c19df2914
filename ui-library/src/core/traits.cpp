/*
 * Holds the copy, move and storage code of several traits. A ShaderUniformsTrait keeps its items
 * either in the inline array or in the heap vector, never split between them; an empty heap means
 * inline, and count covers whichever is in use. A TooltipTrait owns its content, so a copy builds
 * a second BuildResult while a move hands the first one over.
 */
#include "ui2/core/traits.hpp"

#include "ui2/core/build_result.hpp"

namespace ui2 {

TextInputTrait::TextInputTrait(const TextInputTrait&) = default;
TextInputTrait::TextInputTrait(TextInputTrait&&) noexcept = default;
TextInputTrait& TextInputTrait::operator=(const TextInputTrait&) = default;
TextInputTrait& TextInputTrait::operator=(TextInputTrait&&) noexcept = default;
TextInputTrait::~TextInputTrait() = default;

BuildResult::BuildResult(const BuildResult&) = default;
BuildResult::BuildResult(BuildResult&&) noexcept = default;
BuildResult& BuildResult::operator=(const BuildResult&) = default;
BuildResult& BuildResult::operator=(BuildResult&&) noexcept = default;
BuildResult::~BuildResult() = default;

// ---- ShaderUniformsTrait

void ShaderUniformsTrait::push_back(ShaderUniform u) {
    if (heap.empty() && count < inline_room.size()) {
        inline_room[count++] = std::move(u);
        return;
    }
    // The first item that finds the inline array full sends everything to the heap. Existing items
    // go over in index order before the new one, so the order is kept.
    if (heap.empty()) {
        heap.reserve(inline_room.size() * 2);
        for (uint32_t i = 0; i < count; ++i) heap.push_back(std::move(inline_room[i]));
        for (auto& slot : inline_room) slot = ShaderUniform{};
    }
    heap.push_back(std::move(u));
    count = static_cast<uint32_t>(heap.size());
    capacity = static_cast<uint32_t>(heap.capacity());
}

void ShaderUniformsTrait::clear() noexcept {
    for (auto& slot : inline_room) slot = ShaderUniform{};
    heap.clear();
    heap.shrink_to_fit();
    count = 0;
    capacity = 8;
}

void ShaderUniformsTrait::copy_from(const ShaderUniformsTrait& other) {
    inline_room = other.inline_room;
    heap = other.heap;
    count = other.count;
    // A copied vector may have a different capacity from its source, so the value is read from
    // this heap, not taken from other.
    capacity = heap.empty() ? 8 : static_cast<uint32_t>(heap.capacity());
}

void ShaderUniformsTrait::move_from(ShaderUniformsTrait& other) noexcept {
    inline_room = std::move(other.inline_room);
    heap = std::move(other.heap);
    count = other.count;
    capacity = heap.empty() ? 8 : static_cast<uint32_t>(heap.capacity());
    // Clearing the heap and the count leaves the source an empty inline list that can be filled
    // again.
    other.heap.clear();
    other.count = 0;
    other.capacity = 8;
}

// ---- TooltipTrait: the built content is copied deeply.

TooltipTrait::TooltipTrait() = default;
TooltipTrait::~TooltipTrait() = default;
TooltipTrait::TooltipTrait(TooltipTrait&& other) noexcept = default;
TooltipTrait& TooltipTrait::operator=(TooltipTrait&& other) noexcept = default;

TooltipTrait::TooltipTrait(const TooltipTrait& other)
    : text(other.text),
      style(other.style),
      placement(other.placement),
      content(other.content ? std::make_unique<BuildResult>(*other.content) : nullptr),
      max_width(other.max_width),
      background(other.background),
      delay(other.delay),
      popup(other.popup),
      flags(other.flags) {}

TooltipTrait& TooltipTrait::operator=(const TooltipTrait& other) {
    if (this != &other) {
        // Copying into a temporary first means that if the copy throws, this tooltip keeps its old
        // content.
        TooltipTrait copy(other);
        *this = std::move(copy);
    }
    return *this;
}

}  // namespace ui2
