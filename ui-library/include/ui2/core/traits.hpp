#pragma once

// The twenty built-in trait records and the trait bit of each.

#include <array>
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <span>
#include <string>
#include <tuple>
#include <unordered_map>
#include <utility>
#include <vector>

#include <glm/vec2.hpp>
#include <glm/vec4.hpp>

#include "ui2/core/element.hpp"
#include "ui2/core/gap_buffer.hpp"
#include "ui2/core/sparse_trait_storage.hpp"
#include "ui2/render_context/colored_span.hpp"
#include "ui2/render_context/icon_provider.hpp"
#include "ui2/render_context/types.hpp"
#include "ui2/text/rich_text.hpp"

namespace ui2 {

class IUIRenderContext;
class VirtualList;
struct BuildResult;
struct AnchorTailCell;

namespace input {
class IUIInputSource;
class ConsumedKeys;
}  // namespace input

// Fill record of a panel style.
struct ContentRenderContext;

enum class TextHistoryDirection : int32_t { Undo = 0, Redo = 1 };

struct Visual {
    VisualKind kind = VisualKind::Fill;
    glm::vec4 params{0.0f};
    glm::vec2 scale{1.0f, 1.0f};
    glm::vec4 color{0.0f, 0.0f, 0.0f, 0.5f};
    glm::vec4 extra{0.0f};
    float strength = 1.0f;
    TextureHandle texture{};  // drawn over the whole rect, tinted by color, when valid
};

// Face of a text style.
enum class TextFace : uint8_t { Regular = 0, SemiBold = 1, Bold = 2, Italic = 3, BoldItalic = 4 };

struct FontFamilyHandles {
    FontHandle regular{};
    FontHandle bold{};
    FontHandle italic{};
    FontHandle bold_italic{};
    FontHandle semibold{};
};

struct TextStyle {
    FontFamilyHandles family;
    TextFace face = TextFace::Regular;
    int32_t size = 16;
    std::optional<glm::vec4> color;
};


struct ContextMenuItem {
    ContextMenuItem() = default;
    explicit ContextMenuItem(std::string text) : label(std::move(text)) {}

    std::string label;
    std::string shortcut;
    std::string icon;  // text glyph shown before the label
    bool enabled = true;
    bool separator = false;
    bool header = false;
    bool checked = false;
    std::vector<ContextMenuItem> children;  // not empty: the entry opens a submenu
    int id = -1;  // handed to the selection callback
};

namespace internal {
// A widget's wishes for the look of its popup; negative floats mean "not set".
struct PopupStyleOverrides {
    Visual panel_visual{VisualKind::None};
    Visual item_visual{VisualKind::None};
    Visual item_hover_visual{VisualKind::None};
    float item_height = -1.0f;
    float max_height = 260.0f;
    float item_gap = 0.0f;
    float corner_radius = -1.0f;
    float border_width = -1.0f;
    glm::vec4 border_color{0.0f};
    glm::vec2 shadow_offset{0.0f};
    float shadow_blur = 0.0f;
    float shadow_spread = 0.0f;
    glm::vec4 shadow_color{0.0f};
    bool has_shadow = false;
    TextAlign item_text_align = TextAlign::Start;
    bool has_item_text_align = false;
    float item_padding_x = -1.0f;
    float item_corner_radius = -1.0f;
    float padding = -1.0f;
    TextStyle text_style;
    glm::vec4 header_text_color{0.0f};
    IIconProvider* icons = nullptr;  // not owned
};
}  // namespace internal

struct LabelTrait {
    std::string text;
    TextStyle style;
    TextOverflow overflow = TextOverflow::None;
    TextAlign h_align = TextAlign::Start;
    TextAlign v_align = TextAlign::Start;
    float text_scale = 1.0f;
    float max_width = 0.0f;
    uint8_t decoration = 0;
    glm::vec4 decoration_color{0.0f};
    float line_spacing = 1.2f;
    uint8_t selectable = 0;
    std::shared_ptr<void> selection_source;
    int32_t source_offset = 0;
    std::function<void()> on_click;
    glm::vec4 selection_color{0.3f, 0.5f, 0.8f, 0.4f};
    uint8_t shrink_to_fit = 0;
    uint8_t single_line = 0;
    int32_t ellipsis_lines = 0;
    int32_t min_fit_size = 0;
    std::vector<text::RichTextSpan> rich_spans;
};

// What a pointer and the enabled flag make of a button or toggle.
enum class ControlState : uint8_t { Normal = 0, Hovered = 1, Pressed = 2, Disabled = 3 };

struct ButtonTrait {
    ButtonTrait() = default;
    explicit ButtonTrait(std::function<void()> click) : on_click(std::move(click)) {}

    Visual normal{VisualKind::Fill, {}, {1.0f, 1.0f}, {0.0f, 0.0f, 0.0f, 0.0f}};
    Visual hovered{VisualKind::Fill, {}, {1.0f, 1.0f}, {0.141f, 0.157f, 0.196f, 1.0f}};
    Visual pressed{VisualKind::Fill, {}, {1.0f, 1.0f}, {0.122f, 0.165f, 0.227f, 1.0f}};
    Visual disabled{VisualKind::Fill, {}, {1.0f, 1.0f}, {0.0f, 0.0f, 0.0f, 0.0f}};
    IconImage icon{};
    IIconProvider* icon_provider = nullptr;  // not owned
    int32_t icon_id = 0;
    glm::vec4 icon_tint{1.0f};
    glm::vec4 icon_hover_tint{1.0f};
    uint8_t use_hover_tint = 0;
    glm::vec2 icon_size{0.0f};
    std::string label;
    TextStyle label_style;
    TextOverflow overflow = TextOverflow::None;
    glm::vec2 label_offset{0.0f};
    TextAlign h_align = TextAlign::Centre;
    TextAlign v_align = TextAlign::Centre;
    ControlState state = ControlState::Normal;
    bool enabled = true;
    std::function<void()> on_click;
    std::function<void()> on_double_click;
    std::function<void()> on_hover;
    std::function<void()> on_hover_end;
    float hover_delay = 0.0f;
    std::function<void()> on_hover_delay;
};

struct ScrollTrait {
    uint8_t flags = 0;  // bit 0 vertical, bit 1 horizontal
    float wheel_step = 40.0f;
    glm::vec4 track_color{0.0f, 0.0f, 0.0f, 0.2f};
    glm::vec4 thumb_color{1.0f, 1.0f, 1.0f, 0.35f};
    bool show_scrollbars = true;
    float thickness = 8.0f;
    uint8_t wheel_target = 1;  // taken by both scroll-target searches
    glm::vec2 offset{0.0f};
    glm::vec2 velocity{0.0f};  // reset by every set_scroll_offset
    glm::vec2 content_size{0.0f};
    glm::vec2 max_offset{0.0f};
    bool auto_hide = false;
    float fade_delay = 1.0f;
    float fade_duration = 0.3f;
    float scrollbar_alpha = 1.0f;
    float idle_time = 0.0f;
    glm::vec2 last_offset{0.0f};
    ElementId v_scrollbar = 0;  // first scrollbar link
    ElementId h_scrollbar = 0;  // second scrollbar link
    float decay_rate = 4.0f;    // a glide slows by exp(-rate) per second
    float stop_speed = 20.0f;   // a glide slower than this on both axes ends
};

struct TextInputTrait {
    // Copies, moves and destruction are defined in one unit: inline, their
    // code would be built again in every unit that uses the type.
    TextInputTrait() = default;
    TextInputTrait(const TextInputTrait&);
    TextInputTrait(TextInputTrait&&) noexcept;
    TextInputTrait& operator=(const TextInputTrait&);
    TextInputTrait& operator=(TextInputTrait&&) noexcept;
    ~TextInputTrait();

    struct PendingEdit {
        uint32_t start = 0;
        uint32_t end = 0;
        std::string text;
        // The input's text as it was queued for: an edit for another text is dropped.
        uint64_t text_stamp = 0;
        uint64_t revision = 0;  // of the buffer
    };

    GapBuffer buffer;
    std::function<bool()> editable;
    std::function<void()> on_focus;
    std::function<void()> on_blur;
    std::string placeholder;
    std::string mask;  // shown once per character; empty: not masked
    int32_t mask_visible_prefix = 0;  // leading characters a masked input shows in clear
    bool auto_indent = false;
    bool multiline = false;
    bool wrap = true;
    float wrap_width = 0.0f;  // where wrapped lines break; moves when the text area changes by over half a pixel
    bool show_scrollbars = true;
    glm::vec2 scroll_offset{0.0f};
    glm::vec2 max_scroll{0.0f};
    ElementId v_scrollbar = 0;
    ElementId h_scrollbar = 0;
    bool auto_grow = false;
    int32_t min_lines = 1;
    int32_t max_lines = 0;
    bool caret_request_pending = false;
    int32_t caret_request = 0;
    bool has_pending_change = false;  // an edit is queued for the input layer
    uint64_t text_stamp = 0;  // moved on by the owner when it loads another text; bookmarks hold while it matches
    float scroll_y = 0.0f;
    float padding = 4.0f;
    std::optional<glm::vec4> placeholder_color;  // the theme's placeholder colour when unset
    bool focused = false;
    Visual focused_visual{VisualKind::None};  // the box drawn under the text, by focus state
    Visual normal_visual{VisualKind::None};
    std::optional<glm::vec4> border_color_focused;  // override the theme's border
    std::optional<glm::vec4> border_color_unfocused;
    std::optional<float> border_width;
    std::optional<glm::vec4> caret_color;  // the text colour when unset
    float caret_width = 1.0f;
    std::vector<ColoredSpan> foreground_spans;  // text colours by byte range of the stored text
    std::vector<ColoredSpan> overlay_spans;     // drawn over the foreground spans
    std::vector<ColoredSpan> background_spans;  // filled behind the text
    std::function<void(const ContentRenderContext&)> content_hook;
    std::function<void(const std::string&)> on_change;
    std::function<void(const std::string&)> on_submit;
    std::function<void()> on_escape;
    std::vector<uint32_t> selection_ranges;
    std::vector<uint32_t> highlight_ranges;
    std::vector<glm::vec4> highlight_colors;
    std::function<void()> on_selection_change;
    std::optional<PendingEdit> pending_edit;
    std::function<bool(const input::IUIInputSource&, GapBuffer&, int&)> key_filter;
    int32_t undo_depth = 100;  // most undo steps kept; 0 or less records none
    int32_t max_length = 0;    // most characters; below 1 no limit
    bool tab_inserts_indent = false;  // Tab edits the text instead of moving focus
    std::string indent_text = "    ";  // what Tab inserts; its length is one outdent
    float reveal_margin = 40.0f;  // room kept between the caret and the left or right edge
    // Undo or redo reached a step tagged by the application (direction, tag).
    std::function<void(TextHistoryDirection, unsigned long)> on_tagged_history_step;
    // Undo or redo found no step of the input's own in that direction.
    std::function<void(TextHistoryDirection)> on_history_fallback;
};

struct DropdownTrait {
    std::vector<std::string> options;
    int32_t selected = -1;  // outside the options: nothing chosen
    std::string placeholder = "Select...";
    internal::PopupStyleOverrides popup_style;
    glm::vec4 placeholder_color{0.0f};
    bool has_placeholder_color = false;
    glm::vec4 box_color{0.0f};
    glm::vec4 arrow_color{1.0f};
    float padding_x = 8.0f;
    uint8_t open_upward = 0;
    std::function<void(int, const std::string&)> on_select;
    uint8_t searchable = 0;  // the option list gets a search field
    uint8_t is_open = 0;     // kept by the dropdown popup while it is open
    bool hovered = false;    // the pointer is over the closed box
    bool enabled = true;     // may open and accept a choice
};

enum class ChoiceKind : uint8_t { Checkbox = 0, Radio = 1, Switch = 2 };

struct ToggleTrait {
    ChoiceKind kind = ChoiceKind::Checkbox;
    bool checked = false;
    bool enabled = true;
    std::string group;
    glm::vec4 off_color{0.3f, 0.3f, 0.3f, 1.0f};
    glm::vec4 on_color{0.2f, 0.5f, 0.9f, 1.0f};
    glm::vec4 mark_color{1.0f};
    float box_size = 16.0f;
    std::string label;
    TextStyle label_style;
    uint8_t label_first = 0;
    float label_gap = 6.0f;
    TextOverflow label_wrap = TextOverflow::None;  // with an ellipsis the label wraps in the room beside the box
    std::function<void(bool)> on_change;
    ControlState visual_state = ControlState::Normal;
};

struct ContextMenuTrait {
    std::vector<ContextMenuItem> items;
    internal::PopupStyleOverrides style;
    float width = 180.0f;  // of the popup; 0 or less: the element's own width
    float separator_height = 1.0f;
    glm::vec4 disabled_text_color{0.0f};
    bool has_disabled_text_color = false;
    float submenu_hover_delay = 0.25f;  // seconds; 0 or less opens at once
    uint8_t enabled = 1;
    // Index path through the submenus, label and id of the chosen entry.
    std::function<void(std::span<const int>, const std::string&, int)> on_select;
    // Asked for the entries each time the menu opens while items is empty.
    std::function<std::vector<ContextMenuItem>()> items_provider;
};

// Any value but Horizontal scrolls vertically.
enum class ScrollbarAxis : uint32_t { Horizontal = 0, Vertical = 1 };

struct ScrollbarTrait {
    ScrollbarAxis axis = ScrollbarAxis::Horizontal;
    uint32_t container = 0;
    Rect track{};
    Rect thumb{};
    bool visible = false;
};

struct SplitterTrait {
    struct SplitterResizeInfo {
        uint32_t handle = 0;
        float delta = 0.0f;
        bool at_limit = false;          // the resized pane sits at its minimum or maximum
        bool partner_at_limit = false;  // the pane on the divider's other side does
    };

    uint32_t handle_thickness = 4;
    LayoutDirection direction = LayoutDirection::Horizontal;
    // Faint at rest and while hovered, blue while dragged.
    glm::vec4 handle_color{1.0f, 1.0f, 1.0f, 0.15f};
    glm::vec4 handle_hover_color{1.0f, 1.0f, 1.0f, 0.4f};
    glm::vec4 handle_active_color{0.4f, 0.7f, 1.0f, 0.6f};
    std::unordered_map<uint32_t, float> size_overrides;
    std::unordered_map<uint32_t, std::pair<float, float>> pane_limits;
    uint32_t flex_absorber = 0;
    std::vector<Rect> handles;
    int32_t hovered_handle = -1;
    int32_t active_handle = -1;
    std::function<void(unsigned, float, const SplitterResizeInfo&)> on_resize;
    float grab_padding = 0.0f;  // reach of a divider beyond its rectangle, on both sides
};

struct ShaderUniform {
    std::string name;
    std::array<float, 16> value{};
    UniformType type = UniformType::Float;
};

// Named shader values; the first eight live inside the record.
struct ShaderUniformsTrait {
    ShaderUniformsTrait() = default;
    ShaderUniformsTrait(const ShaderUniformsTrait& other) { copy_from(other); }
    ShaderUniformsTrait(ShaderUniformsTrait&& other) noexcept { move_from(other); }
    ShaderUniformsTrait& operator=(const ShaderUniformsTrait& other) {
        if (this != &other) {
            clear();
            copy_from(other);
        }
        return *this;
    }
    ShaderUniformsTrait& operator=(ShaderUniformsTrait&& other) noexcept {
        if (this != &other) {
            clear();
            move_from(other);
        }
        return *this;
    }
    ~ShaderUniformsTrait() = default;

    void push_back(ShaderUniform u);
    void clear() noexcept;
    ShaderUniform* begin() noexcept { return data(); }
    ShaderUniform* end() noexcept { return data() + count; }
    const ShaderUniform* begin() const noexcept { return data(); }
    const ShaderUniform* end() const noexcept { return data() + count; }
    ShaderUniform* data() noexcept { return heap.empty() ? inline_room.data() : heap.data(); }
    const ShaderUniform* data() const noexcept { return heap.empty() ? inline_room.data() : heap.data(); }
    bool is_inline() const noexcept { return heap.empty(); }

    std::array<ShaderUniform, 8> inline_room{};
    std::vector<ShaderUniform> heap;  // holds every entry once more than eight exist
    uint32_t count = 0;
    uint32_t capacity = 8;

private:
    void copy_from(const ShaderUniformsTrait& other);
    void move_from(ShaderUniformsTrait& other) noexcept;
};

// Side of its anchor a tooltip prefers; Auto is below.
enum class PopupPlacement : int32_t { Auto = 0, Top = 1, Bottom = 2, Left = 3, Right = 4 };

struct TooltipTrait {
    TooltipTrait();
    TooltipTrait(const TooltipTrait& other);
    TooltipTrait(TooltipTrait&& other) noexcept;
    TooltipTrait& operator=(const TooltipTrait& other);
    TooltipTrait& operator=(TooltipTrait&& other) noexcept;
    ~TooltipTrait();

    std::string text;
    TextStyle style{{}, TextFace::Regular, 0, std::nullopt};  // size below 1: the theme's
    PopupPlacement placement = PopupPlacement::Auto;
    std::unique_ptr<BuildResult> content;
    float max_width = -1.0f;
    Visual background{VisualKind::None, {}, {1.0f, 1.0f}, {1.0f, 1.0f, 1.0f, 1.0f}};
    float delay = -1.0f;
    uint32_t popup = 0;
    uint32_t flags = 0;
};

struct PointerTrait {
    std::function<void()> on_click;
    std::function<void()> on_press;
    std::function<void()> on_hover;
    std::function<void()> on_hover_end;
};

// Where an icon sits across its element; always centred vertically.
enum class IconAlign : int32_t { Centre = 0, Left = 1, Right = 2 };

struct IconTrait {
    IconImage image{};
    IIconProvider* provider = nullptr;  // not owned
    int32_t icon_id = 0;
    glm::vec4 tint{1.0f};
    float width = 0.0f;
    float height = 0.0f;
    IconAlign align = IconAlign::Centre;  // other values centre too
    float padding = 0.0f;
};

struct CustomRenderTrait {
    std::function<void(IUIRenderContext&, const Rect&, int)> render;
};

struct ResizableTrait {
    uint8_t axes = 3;
    glm::vec2 min_size{0.0f};
    glm::vec2 max_size{1e9f, 1e9f};
    float grip_size = 12.0f;
    float edge_width = 4.0f;
    glm::vec4 grip_color{1.0f, 1.0f, 1.0f, 0.3f};
    glm::vec4 grip_active_color{1.0f, 1.0f, 1.0f, 0.6f};
    bool show_grip = true;
    std::function<void(glm::vec2)> on_resize;
    Rect grip_zone{};
    Rect right_zone{};
    Rect bottom_zone{};
    bool active = false;
    bool dragging = false;
};

struct VirtualListTrait {
    VirtualList* list = nullptr;  // not owned
};

struct MoveHandleTrait {
    ElementId target = 0;  // 0: the handle moves itself
    std::function<void(glm::vec2)> on_move;
    bool dragging = false;
};

struct AnchorTailCell {
    AnchorSide side = AnchorSide::Below;
    glm::vec2 position{0.0f};
    glm::vec2 size{0.0f};
    float tail_offset = 0.0f;
    bool valid = false;
};

struct AnchorToElementTrait {
    ElementId target = 0;
    AnchorSide side = AnchorSide::Below;
    float gap = 0.0f;
    glm::vec2 align{0.0f};
    glm::vec2 tail_size{0.0f};
    glm::vec4 tail_color{0.0f};
    std::shared_ptr<AnchorTailCell> tail;
    bool warned = false;
};

struct MeasureTrait {
    std::function<glm::vec2(float)> measure;
};

struct KeyHandlerTrait {
    uint8_t wants_text_input = 0;  // the host's text input runs while the element has focus
    std::function<void(const input::IUIInputSource&, input::ConsumedKeys&)> on_key;
    std::function<void(bool)> on_focus_changed;
};

// Trait bit of each built-in type, in declared order.
template <class T>
struct TraitBit;
#define UI2_TRAIT_BIT(Type, Bit)                    \
    template <>                                     \
    struct TraitBit<Type> {                         \
        static constexpr uint32_t bit = Bit;        \
        static constexpr uint32_t mask = 1u << Bit; \
    };
UI2_TRAIT_BIT(LabelTrait, 2)
UI2_TRAIT_BIT(ButtonTrait, 3)
UI2_TRAIT_BIT(ScrollTrait, 4)
UI2_TRAIT_BIT(TextInputTrait, 5)
UI2_TRAIT_BIT(DropdownTrait, 6)
UI2_TRAIT_BIT(ToggleTrait, 7)
UI2_TRAIT_BIT(ContextMenuTrait, 8)
UI2_TRAIT_BIT(ScrollbarTrait, 9)
UI2_TRAIT_BIT(SplitterTrait, 10)
UI2_TRAIT_BIT(ShaderUniformsTrait, 11)
UI2_TRAIT_BIT(TooltipTrait, 12)
UI2_TRAIT_BIT(PointerTrait, 13)
UI2_TRAIT_BIT(IconTrait, 16)
UI2_TRAIT_BIT(CustomRenderTrait, 17)
UI2_TRAIT_BIT(ResizableTrait, 19)
UI2_TRAIT_BIT(VirtualListTrait, 20)
UI2_TRAIT_BIT(MoveHandleTrait, 21)
UI2_TRAIT_BIT(AnchorToElementTrait, 22)
UI2_TRAIT_BIT(MeasureTrait, 23)
UI2_TRAIT_BIT(KeyHandlerTrait, 24)
#undef UI2_TRAIT_BIT

template <class T>
concept BuiltinTrait = requires { TraitBit<T>::bit; };

// The storages of all built-in traits, in ascending bit order.
using BuiltinTraitStorages =
    std::tuple<SparseTraitStorage<LabelTrait>, SparseTraitStorage<ButtonTrait>,
               SparseTraitStorage<ScrollTrait>, SparseTraitStorage<TextInputTrait>,
               SparseTraitStorage<DropdownTrait>, SparseTraitStorage<ToggleTrait>,
               SparseTraitStorage<ContextMenuTrait>, SparseTraitStorage<ScrollbarTrait>,
               SparseTraitStorage<SplitterTrait>, SparseTraitStorage<ShaderUniformsTrait>,
               SparseTraitStorage<TooltipTrait>, SparseTraitStorage<PointerTrait>,
               SparseTraitStorage<IconTrait>, SparseTraitStorage<CustomRenderTrait>,
               SparseTraitStorage<ResizableTrait>, SparseTraitStorage<VirtualListTrait>,
               SparseTraitStorage<MoveHandleTrait>, SparseTraitStorage<AnchorToElementTrait>,
               SparseTraitStorage<MeasureTrait>, SparseTraitStorage<KeyHandlerTrait>>;

}  // namespace ui2
