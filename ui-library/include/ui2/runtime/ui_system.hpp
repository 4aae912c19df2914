#pragma once

// The frame driver of one window: owns the element tree, the input, the text
// stack and the renderer, runs the input and post-layout processors each
// frame, and keeps the developer tools.

#include <array>
#include <cstdint>
#include <functional>
#include <initializer_list>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include <glm/vec2.hpp>

#include "ui2/core/context.hpp"
#include "ui2/render_context/render_backend.hpp"
#include "ui2/render_context/stats_render_backend.hpp"
#include "ui2/element_renderer/text_glyphs.hpp"
#include "ui2/runtime/debug_stats_overlay.hpp"
#include "ui2/runtime/processors.hpp"
#include "ui2/runtime/ui_system_input.hpp"
#include "ui2/text/font_manager.hpp"
#include "ui2/text/glyph_atlas.hpp"
#include "ui2/text/glyph_provider.hpp"
#include "ui2/text/layout_engine.hpp"
#include "ui2/text/text_measure.hpp"
#include "ui2/text/text_renderer.hpp"

namespace ui2 {
class UIRenderer;
class ReactiveContext;
class IIconProvider;
namespace text {
class IFontResolver;
}
}  // namespace ui2

namespace ui2::devtools {

// What the frame driver needs of the in-window element inspector.
class IInspectorOverlay {
public:
    virtual ~IInspectorOverlay() = default;
    virtual void init(FontHandle font, UIContext& inspected, IUIRenderBackend& stats_backend,
                      const TextServices& text) = 0;
    virtual void toggle() = 0;
    virtual void update(glm::vec2 viewport_size, glm::vec2 pointer) = 0;
    // Draws only while visible.
    virtual void render(glm::vec2 viewport_size) = 0;
    virtual bool visible() const = 0;
    virtual bool built() const = 0;
};

}  // namespace ui2::devtools

namespace ui2::runtime {

class BackgroundExecutor;

class UISystem {
public:
    using StatsRenderBackend = runtime::StatsRenderBackend;
    using InputProcessor = InputProcessorRecord;
    using PostLayoutProcessor = PostLayoutProcessorRecord;
    using FrameResult = InputFrameResult;
    using PointTransform = std::function<glm::vec2(const glm::vec2&)>;
    using RenderHook = std::function<void(UIRenderer&, glm::vec2)>;
    using InspectorFactory = std::function<std::unique_ptr<devtools::IInspectorOverlay>()>;

    static constexpr std::size_t kBuiltinInputProcessors = 10;
    static constexpr std::size_t kBuiltinPostLayoutProcessors = 6;
    static constexpr int32_t kBackgroundThreads = 2;

    UISystem(IUIRenderBackend& backend, text::IGlyphAtlasBackend& atlas_backend,
             input::IUIInputPlatform* input_platform);
    ~UISystem();
    UISystem(const UISystem&) = delete;
    UISystem& operator=(const UISystem&) = delete;

    // ---- per frame, in this order
    // Before the first event of a frame is fed.
    void begin_input_frame();
    void begin_frame(glm::vec2 viewport_size);
    FrameResult update(float dt);
    void render(glm::vec2 render_size);
    // Idle policy: something is queued that needs a frame to finish.
    bool has_pending_work() const;
    // Something draws every frame and wants frames to keep coming.
    bool wants_redraw() const;
    // Work may finish off the UI thread (a background executor exists, or
    // the image loader is busy): the idle wait stays bounded.
    bool has_background_activity() const;

    // ---- processors; refused (id 0) while their list is running
    uint64_t add_input_processor(int32_t priority, bool always_run, InputProcessorFn fn);
    void remove_input_processor(uint64_t id);
    uint64_t add_post_layout_processor(int32_t priority, PostLayoutProcessorFn fn);
    void remove_post_layout_processor(uint64_t id);
    const std::vector<InputProcessor>& input_processors() const noexcept { return input_processors_; }
    const std::vector<PostLayoutProcessor>& post_layout_processors() const noexcept {
        return post_layout_processors_;
    }
    const std::array<uint64_t, kBuiltinInputProcessors>& builtin_input_processor_ids() const noexcept {
        return builtin_input_ids_;
    }
    const std::array<uint64_t, kBuiltinPostLayoutProcessors>& builtin_post_layout_processor_ids() const noexcept {
        return builtin_post_layout_ids_;
    }

    // ---- developer tools
    // Also the window's default font: the first font family loaded sets it.
    void set_devtools_font(FontHandle font);
    FontHandle devtools_font() const noexcept { return devtools_font_; }
    void ensure_devtools_initialized();
    devtools::DebugStats debug_stats() const;
    // Makes the inspector when the devtools come up; without one there is none.
    void set_inspector_factory(InspectorFactory factory) { inspector_factory_ = std::move(factory); }
    StatsRenderBackend* stats_backend() noexcept { return stats_backend_.get(); }
    DebugStatsOverlay* debug_overlay() noexcept { return debug_overlay_.get(); }
    devtools::IInspectorOverlay* inspector_overlay() noexcept { return inspector_overlay_.get(); }

    // ---- fonts
    FontHandle load_font(const std::string& path);
    FontHandle load_named_font(const std::string& name, const std::string& path, int32_t default_size);
    FontHandle font_by_name(std::string_view name) const;
    IUITextMeasure& text_measure() noexcept { return *text_measure_; }

    // ---- attachments and services
    void set_image_loader(AsyncImageLoader* loader) noexcept { image_loader_ = loader; }
    void set_point_transforms(PointTransform ui_transform, PointTransform input_transform);
    ReactiveContext& reactive_context();
    void add_reactive_context(ReactiveContext* context);
    void remove_reactive_context(ReactiveContext* context);
    BackgroundExecutor& background_executor();
    bool has_background_executor() const noexcept { return background_executor_ != nullptr; }

    // Kept across the one renderer rebuild that the devtools cause.
    void set_icon_provider(IIconProvider* provider);
    void set_font_resolver(text::IFontResolver* resolver);
    void set_dpi_scale(float scale);

    UIContext& context() noexcept { return context_; }
    input::Input& input() noexcept { return input_; }
    UIInput& ui_input() noexcept { return ui_input_; }
    text::FontManager& font_manager() noexcept { return font_manager_; }
    text::TextRenderer& text_renderer() noexcept { return text_renderer_; }
    text::TextLayoutEngine& layout_engine() noexcept { return layout_engine_; }
    text::IGlyphProvider& glyph_provider() noexcept { return glyph_provider_; }
    TextServices text_services() noexcept;
    UIRenderer& renderer() noexcept { return *renderer_; }
    const FrameResult& last_frame_result() const noexcept { return last_frame_result_; }
    float ui_clock() const noexcept { return ui_clock_; }
    glm::vec2 viewport_size() const noexcept { return viewport_size_; }

    bool devtools_enabled = false;  // F3 and F4 toggle the overlays
    // Drawn once the frame has begun, under the whole tree (an application's
    // canvas beneath its panels and dialogs), and over it after the overlays.
    RenderHook before_render;
    RenderHook after_render;

private:
    void register_builtin_processors();
    void register_builtin_post_layout_processors();
    void make_renderer(IUIRenderBackend& target);
    void on_focus_change(UIContext& ctx, ElementId first, ElementId second);
    // Marks those of the keys that went down this frame as consumed.
    void consume_keys(std::initializer_list<uint16_t> keys);

    IUIRenderBackend& backend_;
    input::IUIInputPlatform* input_platform_;
    std::unique_ptr<StatsRenderBackend> stats_backend_;
    UIContext context_;
    input::Input input_;
    bool input_frame_begun_ = false;
    UIInput ui_input_;
    // The processors' view of the frame: keys consumed earlier in the frame
    // read as not pressed, and Escape among them clears escape_pressed.
    input::UnconsumedInput unconsumed_input_{input_, ui_input_.consumed_keys()};
    InputState frame_state_{};
    text::FontManager font_manager_;
    text::TextLayoutEngine layout_engine_;
    text::GlyphAtlas glyph_atlas_;
    text::BitmapGlyphProvider glyph_provider_;
    std::unique_ptr<text::EngineTextMeasure> text_measure_;
    text::TextRenderer text_renderer_;
    std::unique_ptr<UIRenderer> renderer_;
    IIconProvider* icon_provider_ = nullptr;
    text::IFontResolver* font_resolver_ = nullptr;
    float dpi_scale_ = 1.0f;
    FontHandle devtools_font_{};
    InspectorFactory inspector_factory_;
    std::unique_ptr<devtools::IInspectorOverlay> inspector_overlay_;
    std::unique_ptr<DebugStatsOverlay> debug_overlay_;
    FrameResult last_frame_result_{};
    uint64_t frame_submit_calls_ = 0;
    uint64_t frame_gpu_draw_calls_ = 0;
    uint64_t frame_sprites_ = 0;
    glm::vec2 viewport_size_{0.0f, 0.0f};
    PointTransform point_transform_;
    std::vector<InputProcessor> input_processors_;
    uint64_t next_input_processor_id_ = 1;
    bool dispatching_input_ = false;
    std::array<uint64_t, kBuiltinInputProcessors> builtin_input_ids_{};
    std::vector<PostLayoutProcessor> post_layout_processors_;
    uint64_t next_post_layout_processor_id_ = 1;
    bool dispatching_post_layout_ = false;
    std::array<uint64_t, kBuiltinPostLayoutProcessors> builtin_post_layout_ids_{};
    AsyncImageLoader* image_loader_ = nullptr;
    std::unique_ptr<BackgroundExecutor> background_executor_;
    std::vector<ReactiveContext*> reactive_contexts_;
    std::unique_ptr<ReactiveContext> own_reactive_context_;
    float ui_clock_ = 0.0f;
};

}  // namespace ui2::runtime
