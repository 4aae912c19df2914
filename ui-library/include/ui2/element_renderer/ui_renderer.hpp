#pragma once

// Turns the laid-out element tree of one context into backend draw calls,
// once per frame, replaying the context's render commands.

#include <cstddef>
#include <cstdint>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include <glm/vec2.hpp>
#include <glm/vec4.hpp>

#include "ui2/core/element.hpp"
#include "ui2/core/traits.hpp"
#include "ui2/render_context/render_backend.hpp"
#include "ui2/render_context/types.hpp"
#include "ui2/element_renderer/backend_render_context.hpp"
#include "ui2/element_renderer/glyph_cache.hpp"
#include "ui2/element_renderer/label_layout_cache.hpp"
#include "ui2/element_renderer/render_commands.hpp"
#include "ui2/element_renderer/text_glyphs.hpp"
#include "ui2/element_renderer/visual.hpp"

namespace ui2 {

namespace text {
class MultilineTextModel;
}  // namespace text

class UIContext;
class IUITextMeasure;
struct TextSelectionView;

// Render warning marks of an element (Element::render_once_warnings).
namespace RenderWarn {
inline constexpr uint16_t ScrollbarButton = 0x1;
inline constexpr uint16_t TextInputMissing = 0x2;
inline constexpr uint16_t ButtonMissing = 0x4;
inline constexpr uint16_t ToggleMissing = 0x8;
inline constexpr uint16_t SplitterMissing = 0x10;
inline constexpr uint16_t ScrollbarMissing = 0x20;
inline constexpr uint16_t ScrollbarContainerMissing = 0x40;
inline constexpr uint16_t ScrollMissing = 0x80;
inline constexpr uint16_t CornerRadius = 0x200;
inline constexpr uint16_t RichDecorationIgnored = 0x400;
inline constexpr uint16_t LabelTextOnInput = 0x800;
inline constexpr uint16_t NineSlice = 0x1000;
inline constexpr uint16_t LabelFontMissing = 0x2000;
}  // namespace RenderWarn

struct UITheme;

// Border of a text input in one focus state; without a theme it has width 0.
struct TextInputBorder {
    float width = 0.0f;
    glm::vec4 color{0.0f};
};
TextInputBorder resolve_text_input_border(const TextInputTrait& input, const UITheme* theme, bool focused);

// One scrollbar queued during the element pass, drawn after it.
struct ScrollbarOverlay {
    Rect track{};
    Rect thumb{};
    glm::vec4 track_color{0.0f};
    glm::vec4 thumb_color{0.0f};
    int32_t z = 0;
    Rect clip{};
    bool clipped = false;
};

// Cache keys of cached text draws.
uint64_t text_style_hash(uint64_t h, const TextRunStyle& style) noexcept;
uint64_t plain_text_cache_key(uint64_t layout_key, glm::vec2 origin, const TextRunStyle& style) noexcept;
uint64_t styled_runs_cache_key(uint64_t base, const ColoredSpan* spans, std::size_t span_count, int first_line,
                               int last_line, glm::vec2 origin, const TextRunStyle& style) noexcept;

// Line range packed into one word: first in the low half, last in the high half.
constexpr uint64_t pack_line_range(int first, int last) noexcept {
    return static_cast<uint32_t>(first) | static_cast<uint64_t>(static_cast<uint32_t>(last)) << 32;
}
inline constexpr uint64_t kAllLinesRange = pack_line_range(0, kAllLines);

class UIRenderer {
public:
    UIRenderer(IUIRenderBackend& backend, IUITextMeasure* text_measure, const TextServices& text);
    ~UIRenderer();
    UIRenderer(const UIRenderer&) = delete;
    UIRenderer& operator=(const UIRenderer&) = delete;

    void set_font_resolver(text::IFontResolver* resolver) noexcept { font_resolver_ = resolver; }
    void set_icon_provider(IIconProvider* provider) noexcept { icon_provider_ = provider; }
    // Image elements' extra drawing state by element id; none by default.
    void set_image_lookup(std::function<const ImageDrawState*(ElementId)> lookup) {
        image_lookup_ = std::move(lookup);
    }
    void set_dpi_scale(float scale) noexcept { dpi_scale_ = scale; }
    void set_pixel_snap(bool snap) noexcept { pixel_snap_ = snap; }

    // Written by the owner before each render.
    uint32_t focused_element = 0;
    float time = 0.0f;

    // Draws one frame; the owner has run layout for it.
    void render(UIContext& context, glm::vec2 viewport_size, const TextSelectionView* selection);

    // Sends a clip change to the backend unless it is redundant.
    void apply_clip(bool enabled, const Rect& rect);
    // One solid quad at the rect's centre, colour unchanged.
    void fill_solid_rect(const Rect& rect, const glm::vec4& color, int z);
    // The same with the colour's alpha times the current opacity.
    void fill_solid_rect_with_opacity(const glm::vec4& color, const Rect& rect, int z);

    // ---- overlays drawn around the element pass
    void render_scrollbar(UIContext& context, std::size_t slot);
    void flush_scrollbar_overlays();
    void render_splitter(Element& element);
    void render_resize_grip(Element& element);
    void render_focus_ring();
    // Checkbox, radio dot or switch of the current element.
    void render_toggle(Element& element);
    // A button's state visual and icon; an icon element's icon.
    void render_button(Element& element, const ShaderUniformsTrait* material);
    void render_icon_trait(Element& element);
    // A dropdown's closed box and border, then its shown text and arrow.
    void render_dropdown_box(Element& element);
    void render_dropdown_content(Element& element);
    // A resolved icon image centred in the rect, tinted.
    void draw_icon(const IconImage& icon, const glm::vec4& tint, const Rect& rect, int z);
    const std::vector<ScrollbarOverlay>& scrollbar_overlays() const noexcept { return scrollbar_overlays_; }

    // ---- cached text of the current element slot
    // The label text of an element, shaped through the label layout cache.
    void render_label(Element& element, const LabelTrait& label);
    uint64_t label_layout_rebuild_count() const noexcept { return label_cache_.rebuild_count(); }
    // A label with rich spans: laid out by the context's rich layout store,
    // its glyph and solid quads replayed while spans, place and pages hold.
    void render_rich_label(Element& element, const LabelTrait& label, const LabelTextRequest& request,
                           glm::vec2 anchor);
    // Underline and strikethrough of the current label, placed like its text.
    void render_label_decorations(Element& element, const LabelTrait& label, const text::TextLayout& layout,
                                  glm::vec2 origin, const TextRunStyle& style);

    // ---- text inputs
    // Border, text or placeholder, selection and caret of a text input.
    void render_text_input(Element& element, TextInputTrait& input, const LabelTrait& label);
    void draw_text_input_border(Element& element, const TextInputTrait& input);
    void draw_selection_rects(Element& element, const LabelTrait& label, const Rect& inner);
    void draw_caret(Element& element, const TextInputTrait& input, const LabelTrait& label, const Rect& inner);
    // Highlights of selected label text that belong to the element.
    void draw_element_highlights(Element& element);

    // A shaped layout and the key of its content; replayed from the plain
    // slot while the key, the position, the style and the atlas pages hold.
    void draw_layout_cached(const text::TextLayout& layout, uint64_t layout_key, glm::vec2 origin,
                            const TextRunStyle& style, uint64_t line_range = kAllLinesRange);
    // The same with span colours, through the span slot.
    void draw_styled_layout_cached(const ColoredSpan* spans, std::size_t span_count, const TextRunStyle& style,
                                   const text::TextLayout& layout, uint64_t layout_key, glm::vec2 origin,
                                   uint64_t line_range = kAllLinesRange);

    // Visible visual lines [first, last] of a multiline text model, each
    // logical line shaped by the model; through the span slot when spans are given.
    void draw_multiline_text_cached(text::MultilineTextModel& model, glm::vec2 origin, const TextRunStyle& style,
                                    const ColoredSpan* spans, std::size_t span_count, int first, int last);

    // ---- element visuals
    void render_panel(Element& element, const ShaderUniformsTrait* material);
    void draw_visual(const RenderVisual& visual, const Rect& rect, int z, const ShaderUniformsTrait* material,
                     Element* element, const CornerRadii& radii);
    void draw_visual_quad(const RenderVisual& visual, const Rect& rect, int z, Element* element);
    void draw_flat_visual(const RenderVisual& visual, const Rect& rect, int z, const ShaderUniformsTrait* material,
                          uint8_t interaction, Element* element);
    void draw_material_visual(const RenderVisual& visual, const Rect& rect, int z,
                              const ShaderUniformsTrait* material, uint8_t interaction);

    float current_opacity() const noexcept { return current_opacity_; }
    std::size_t render_cache_size() const noexcept { return render_cache_.size(); }
    RenderCacheEntry* render_cache_entry(std::size_t slot) noexcept {
        return slot < render_cache_.size() ? &render_cache_[slot] : nullptr;
    }
    const std::vector<Rect>& clip_stack() const noexcept { return clip_stack_; }

    static constexpr std::size_t kNoSlot = static_cast<std::size_t>(-1);

private:
    struct InputDraw;
    void render_element(Element& element);
    bool text_input_overflows(InputDraw& draw);
    LabelTextRequest input_text_request(const InputDraw& draw, std::string_view text) const;
    void draw_text_input_content(InputDraw& draw);
    void draw_text_input_text(InputDraw& draw, std::string_view text, const glm::vec4& color, float x_inset,
                              const std::vector<ColoredSpan>* spans = nullptr);
    void draw_text_input_hook(InputDraw& draw);
    const UITheme* context_theme() const;
    const FontFamilyHandles* theme_fonts();
    void render_button_text(Element& element, const ButtonTrait& button, const Rect& content);
    void render_toggle_label(Element& element, const ToggleTrait& toggle, glm::vec2 origin, float room);
    void draw_panel(Element& element, const ShaderUniformsTrait* material, const ResolvedStyle& style);
    void draw_custom_render(Element& element, const CustomRenderTrait& callback);
    void push_clip(const Rect& rect);
    void pop_clip();
    glm::vec4 faded(glm::vec4 color) const noexcept {
        color.a *= current_opacity_;
        return color;
    }
    template <class... Args>
    void warn_once(Element& element, uint16_t mark, const char* message, const Args&... args);
    RenderCacheEntry* current_entry();
    // Replays the slot or rebuilds it through emit(sink).
    template <class Emit>
    void replay_or_rebuild(GlyphQuadSlot& slot, uint64_t key, Emit&& emit);
    static void trim(std::vector<RenderCacheEntry>& cache, std::size_t slots);

    IUIRenderBackend& backend_;
    IUITextMeasure* text_measure_;
    TextServices text_;
    IIconProvider* icon_provider_ = nullptr;
    text::IFontResolver* font_resolver_ = nullptr;
    float dpi_scale_ = 1.0f;
    bool pixel_snap_ = true;
    glm::vec2 viewport_size_{0.0f};
    UIContext* context_ = nullptr;
    const TextSelectionView* selection_ = nullptr;
    std::vector<Rect> clip_stack_;
    float current_opacity_ = 1.0f;
    float focused_opacity_ = -1.0f;  // effective opacity of the focused element's draw, -1 when none
    bool applied_clip_enabled_ = false;
    Rect applied_clip_{};
    std::vector<RenderCacheEntry> render_cache_;
    LabelLayoutCache label_cache_;
    std::size_t current_slot_ = kNoSlot;
    std::vector<MaterialUniform> uniforms_;
    std::vector<ScrollbarOverlay> scrollbar_overlays_;
    std::function<const ImageDrawState*(ElementId)> image_lookup_;
    std::string display_scratch_;
    std::vector<ColoredSpan> input_span_scratch_;
    std::vector<ColoredSpan> line_spans_;  // per-line spans of multiline drawing
    FontFamilyHandles theme_fonts_{};
};

}  // namespace ui2
