#pragma once

// Heads-up panel in the window's top-left corner with the frame rate and the
// render counters of the previous frame. It lives in a context of its own and
// draws through a renderer of its own, apart from the application's tree.

#include <array>
#include <cstddef>
#include <cstdint>
#include <functional>
#include <memory>

#include <glm/vec2.hpp>

#include "ui2/core/context.hpp"
#include "ui2/core/element.hpp"
#include "ui2/render_context/render_backend.hpp"
#include "ui2/render_context/types.hpp"
#include "ui2/element_renderer/text_glyphs.hpp"

namespace ui2 {
class UIRenderer;
}

namespace ui2::devtools {

// Counters of the last rendered frame.
struct DebugStats {
    uint64_t submit_calls = 0;
    uint64_t gpu_draw_calls = 0;
    uint64_t draw_calls = 0;  // shown only while gpu_draw_calls is 0
    uint64_t sprites = 0;
    uint64_t glyph_atlas_pages = 0;
    uint64_t elements = 0;

    friend bool operator==(const DebugStats&, const DebugStats&) = default;
};

}  // namespace ui2::devtools

namespace ui2::runtime {

class DebugStatsOverlay {
public:
    using StatsProvider = std::function<devtools::DebugStats()>;

    static constexpr std::size_t kLineCount = 6;
    static constexpr std::size_t kElementCount = kLineCount + 1;  // the panel, then the lines

    DebugStatsOverlay();
    ~DebugStatsOverlay();
    DebugStatsOverlay(const DebugStatsOverlay&) = delete;
    DebugStatsOverlay& operator=(const DebugStatsOverlay&) = delete;

    // Stores the font, installs the provider and a new renderer over the
    // backend, and builds the panel. A null font leaves the overlay unbuilt:
    // update and render then do nothing. Calling it again rebuilds the panel
    // in place of the previous one.
    void init(FontHandle font, IUIRenderBackend& stats_backend, const TextServices& text, StatsProvider provider);

    // Once per frame; dt in seconds. Does nothing while hidden or unbuilt.
    void update(glm::vec2 viewport_size, float dt);
    // Draws the panel when built and visible.
    void render(glm::vec2 viewport_size);

    void toggle();
    void set_visible(bool visible);
    void set_viewport_size(glm::vec2 size);

    bool visible() const noexcept { return visible_; }
    bool built() const noexcept { return built_; }
    float fps() const noexcept { return fps_; }
    float update_interval() const noexcept { return update_interval_; }
    const devtools::DebugStats& stats() const noexcept { return stats_; }
    glm::vec2 viewport_size() const noexcept { return viewport_size_; }
    FontHandle font() const noexcept { return font_; }

    UIContext& context() noexcept { return context_; }
    const UIContext& context() const noexcept { return context_; }
    // The panel, then the six lines in display order; 0 before the first init.
    const std::array<ElementId, kElementCount>& element_ids() const noexcept { return element_ids_; }

private:
    void build();
    void refresh_text();
    ElementId add_line(const char* name, float y);
    void apply_viewport(glm::vec2 size);
    void apply_visibility(bool visible);

    FontHandle font_{};
    bool visible_ = false;
    bool built_ = false;
    glm::vec2 viewport_size_{800.0f, 600.0f};
    float update_interval_ = 0.5f;
    float accumulated_time_ = 0.0f;
    int32_t frame_count_ = 0;
    float fps_ = 0.0f;
    StatsProvider stats_provider_;
    devtools::DebugStats stats_;
    std::unique_ptr<UIRenderer> renderer_;
    UIContext context_;
    std::array<ElementId, kElementCount> element_ids_{};
};

}  // namespace ui2::runtime
