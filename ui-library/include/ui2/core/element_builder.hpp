#pragma once

// Fluent description of one element, built into a BuildResult.

#include <array>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include <glm/vec2.hpp>
#include <glm/vec4.hpp>

#include "ui2/anim/easing.hpp"
#include "ui2/core/build_result.hpp"
#include "ui2/core/element.hpp"
#include "ui2/core/traits.hpp"

namespace ui2 {

class ReactiveContext;

class ElementBuilder {
public:
    ElementBuilder() = default;
    ElementBuilder(ElementBuilder&&) noexcept = default;
    ElementBuilder& operator=(ElementBuilder&&) noexcept = default;
    ElementBuilder(const ElementBuilder&) = delete;
    ElementBuilder& operator=(const ElementBuilder&) = delete;

    // ---- element record
    ElementBuilder& name(std::string value);
    ElementBuilder& width(Size value);
    ElementBuilder& height(Size value);
    ElementBuilder& size(Size w, Size h);
    ElementBuilder& min_width(float value);
    ElementBuilder& max_width(float value);
    ElementBuilder& min_height(float value);
    ElementBuilder& max_height(float value);
    ElementBuilder& position(glm::vec2 value);
    ElementBuilder& offset(glm::vec2 value);
    ElementBuilder& pivot(glm::vec2 value);
    // Also sets the pivot to the anchor's factors while no pivot was given.
    ElementBuilder& anchor(Anchor value);
    ElementBuilder& z_order(int32_t value);
    ElementBuilder& corner_radius(float all);
    ElementBuilder& corner_radii(glm::vec4 per_corner);
    ElementBuilder& opacity(float value);
    ElementBuilder& active(bool value);
    ElementBuilder& visible(bool value);
    ElementBuilder& layout_excluded(bool value);
    ElementBuilder& overlay(bool value);
    ElementBuilder& interactable(bool value);
    ElementBuilder& clip_children(bool value);
    ElementBuilder& hide_focus_ring(bool value);
    // Sets or clears the focusable bit; role operations no longer touch it.
    ElementBuilder& focusable(bool value);
    ElementBuilder& selection_scope(bool selects_all_labels);

    // ---- panel style
    ElementBuilder& panel(const Visual& fill);
    ElementBuilder& panel_color(glm::vec4 color);
    ElementBuilder& border(float width, glm::vec4 color, uint8_t sides = 15);
    ElementBuilder& shadow(glm::vec2 offset, float blur, float spread, glm::vec4 color);

    // ---- container layout
    ElementBuilder& layout(LayoutDirection direction, float gap = 0.0f);
    ElementBuilder& padding(float all);
    ElementBuilder& padding(glm::vec4 left_top_right_bottom);
    ElementBuilder& wrap(int32_t columns = 0, float line_gap = 0.0f);
    ElementBuilder& stack_pivot_main(bool value);

    // ---- label
    ElementBuilder& text(std::string value);
    ElementBuilder& text_style(const TextStyle& style);
    ElementBuilder& text_color(glm::vec4 color);
    ElementBuilder& font_size(int32_t pixels);
    ElementBuilder& text_align(TextAlign horizontal, TextAlign vertical);
    ElementBuilder& ellipsis(TextOverflow mode);
    ElementBuilder& label_max_width(float value);
    ElementBuilder& selectable(bool value);

    // ---- roles
    ElementBuilder& button(ButtonTrait record);
    ElementBuilder& button(std::function<void()> on_click);
    ElementBuilder& button_text(std::string label);
    ElementBuilder& button_enabled(bool enabled);
    ElementBuilder& checkbox(bool checked, std::function<void(bool)> on_change);
    ElementBuilder& radio(std::string group, bool checked, std::function<void(bool)> on_change);
    ElementBuilder& toggle_switch(bool checked, std::function<void(bool)> on_change);
    ElementBuilder& dropdown(std::vector<std::string> options, int32_t selected,
                             std::function<void(int, const std::string&)> on_select);
    ElementBuilder& text_input(FontHandle font, int32_t font_size);
    ElementBuilder& initial_text(std::string value);
    ElementBuilder& multiline();
    ElementBuilder& auto_grow(int min_lines, int max_lines);
    ElementBuilder& on_change(std::function<void(const std::string&)> callback);
    ElementBuilder& on_submit(std::function<void(const std::string&)> callback);

    // ---- other traits
    ElementBuilder& scroll(uint8_t flags);
    ElementBuilder& context_menu(std::vector<ContextMenuItem> items,
                                 std::function<void(std::span<const int>, const std::string&, int)> on_select);
    // The whole menu, replacing any set before.
    ElementBuilder& context_menu(ContextMenuTrait record);
    ElementBuilder& splitter(SplitterTrait record);
    ElementBuilder& shader_uniforms(ShaderUniformsTrait record);
    ElementBuilder& tooltip(std::string text);
    ElementBuilder& on_click(std::function<void()> callback);
    ElementBuilder& on_press(std::function<void()> callback);
    ElementBuilder& on_hover(std::function<void()> callback);
    ElementBuilder& icon(IconTrait record);
    ElementBuilder& icon_id(IIconProvider* provider, int32_t id);
    ElementBuilder& icon_tint(glm::vec4 tint);
    ElementBuilder& custom_render(std::function<void(IUIRenderContext&, const Rect&, int)> render);
    ElementBuilder& resizable(ResizableTrait record);
    ElementBuilder& move_handle(ElementId target, std::function<void(glm::vec2)> on_move = {});
    ElementBuilder& anchor_to(ElementId target, AnchorSide side, float gap, glm::vec2 align = {0.5f, 0.5f});
    // A pointer triangle from an anchored element towards its target.
    ElementBuilder& tail(float width, float height, glm::vec4 color);

    // ---- settings applied once the element exists
    ElementBuilder& image(ImageConfig config);
    ElementBuilder& transition(float duration, Easing easing);
    // The label text follows the function (the reactive context is not owned).
    ElementBuilder& bind_text(ReactiveContext& context, std::function<std::string()> text);

    BuildResult build();

    Element element;
    bool pivot_set = false;
    bool focusable_set = false;
    bool panel_set = false;
    bool text_input_called = false;
    std::optional<LabelTrait> label_;
    std::optional<ButtonTrait> button_;
    std::optional<ScrollTrait> scroll_;
    std::optional<TextInputTrait> text_input_;
    std::optional<DropdownTrait> dropdown_;
    std::optional<ToggleTrait> toggle_;
    std::optional<ContextMenuTrait> context_menu_;
    std::optional<SplitterTrait> splitter_;
    std::optional<ShaderUniformsTrait> shader_uniforms_;
    std::optional<TooltipTrait> tooltip_;
    std::optional<PointerTrait> pointer_;
    std::optional<IconTrait> icon_;
    std::optional<CustomRenderTrait> custom_render_;
    std::optional<ResizableTrait> resizable_;
    std::optional<MoveHandleTrait> move_handle_;
    std::optional<AnchorToElementTrait> anchor_;

    struct Transition {
        float duration = 0.0f;
        Easing easing{};
    };
    struct TextBinding {
        ReactiveContext* context = nullptr;  // not owned
        std::function<std::string()> text;
    };
    std::optional<ImageConfig> image_;
    std::optional<Transition> transition_;
    std::optional<TextBinding> text_binding_;

private:
    ElementBuilder& limit(const char* op, float& slot, float value);
    void ensure_panel();
    void mark_role();
    LabelTrait& label_record();
    ButtonTrait& button_record();
    TextInputTrait& text_input_record();
    PointerTrait& pointer_record();
    IconTrait& icon_record();
};

// Shows the element's panel with the fill (kind, colour and the rest of the visual).
void set_panel_fill(Element& element, const Visual& fill);

// The provider's icon id for a name; 0 without a provider.
uint32_t lookup_icon(IIconProvider* provider, std::string_view name);

// The provider's image of the icon at the smaller side of `size` (rounded; 0
// when not above 0), with its tint replaced; the fallback without a provider.
IconImage resolve_icon_image(IIconProvider* provider, uint32_t id, glm::vec2 size, glm::vec4 tint,
                             const IconImage& fallback);

// Base corners and tip of the tail drawn from a placed satellite to its target.
std::array<glm::vec2, 3> anchor_tail_triangle(const AnchorTailCell& cell, float width, float length);

}  // namespace ui2
