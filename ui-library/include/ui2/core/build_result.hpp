#pragma once

// The built, copyable description of one element.

#include <functional>
#include <optional>
#include <string_view>

#include "ui2/core/element.hpp"
#include "ui2/core/traits.hpp"
#include "ui2/layout/image_config.hpp"

namespace ui2 {

class UIContext;
class ElementBuilder;

struct BuildResult {
    // Copies, moves and destruction are defined in one unit: inline, their
    // code would be built again in every unit that uses the type.
    BuildResult() = default;
    BuildResult(const BuildResult&);
    BuildResult(BuildResult&&) noexcept;
    BuildResult& operator=(const BuildResult&);
    BuildResult& operator=(BuildResult&&) noexcept;
    ~BuildResult();

    Element element;
    // One optional record per built-in trait, in trait-bit order.
    std::optional<LabelTrait> label;
    std::optional<ButtonTrait> button;
    std::optional<ScrollTrait> scroll;
    std::optional<TextInputTrait> text_input;
    std::optional<DropdownTrait> dropdown;
    std::optional<ToggleTrait> toggle;
    std::optional<ContextMenuTrait> context_menu;
    std::optional<ScrollbarTrait> scrollbar;
    std::optional<SplitterTrait> splitter;
    std::optional<ShaderUniformsTrait> shader_uniforms;
    std::optional<TooltipTrait> tooltip;
    std::optional<PointerTrait> pointer;
    std::optional<IconTrait> icon;
    std::optional<CustomRenderTrait> custom_render;
    std::optional<ResizableTrait> resizable;
    std::optional<VirtualListTrait> virtual_list;
    std::optional<MoveHandleTrait> move_handle;
    std::optional<AnchorToElementTrait> anchor;
    std::optional<MeasureTrait> measure;
    std::optional<KeyHandlerTrait> key_handler;
    std::optional<ImageConfig> image;
    // Runs once the element and its traits exist.
    std::function<void(UIContext&, unsigned)> on_created;

    // Label and role checks of build(); corrects the description.
    void check_label(const ElementBuilder& builder);
    // Keeps the first interaction role and drops pointer callbacks beside it.
    void check_interaction_roles(std::string_view name);

    // Calls f with each trait optional, in trait-bit order.
    template <class F>
    void for_each_trait(F&& f) {
        f(label), f(button), f(scroll), f(text_input), f(dropdown), f(toggle), f(context_menu),
            f(scrollbar), f(splitter), f(shader_uniforms), f(tooltip), f(pointer), f(icon),
            f(custom_render), f(resizable), f(virtual_list), f(move_handle), f(anchor), f(measure),
            f(key_handler);
    }
};

}  // namespace ui2
