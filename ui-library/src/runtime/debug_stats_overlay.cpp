/*
 * Draws a small statistics panel from a UI context of its own, separate from the interface being
 * measured. init() builds one panel with its text lines and must succeed with a valid font before
 * update() and render() do anything. Each frame, update() counts time, asks the provider for
 * numbers and rewrites the labels, then render() lays the context out and draws it. Both compare
 * the viewport with the stored size, so the layout is invalidated only when it changes.
 */
#include "ui2/runtime/debug_stats_overlay.hpp"

#include <algorithm>
#include <charconv>
#include <cstring>
#include <string>
#include <utility>

#include <glm/vec4.hpp>

#include "ui2/core/element_builder.hpp"
#include "ui2/core/traits.hpp"
#include "ui2/layout/layout_pass.hpp"
#include "ui2/element_renderer/render_commands.hpp"
#include "ui2/element_renderer/ui_renderer.hpp"

namespace ui2::runtime {

namespace {

constexpr glm::vec2 kPanelPosition{14.0f, 14.0f};
constexpr glm::vec2 kPanelSize{272.0f, 120.0f};
constexpr glm::vec4 kPanelColor{0.1f, 0.1f, 0.1f, 0.7f};
constexpr float kLineX = 20.0f;
constexpr float kFirstLineY = 20.0f;
constexpr float kLineStep = 18.0f;
constexpr glm::vec2 kLineSize{260.0f, 18.0f};
constexpr int32_t kFontSize = 16;
constexpr float kLineHeightFactor = 1.2f;
constexpr glm::vec4 kTextColor{0.0f, 1.0f, 0.0f, 1.0f};

// The order must match the lines array in refresh_text(), because both are paired by index with
// element_ids_[i + 1].
constexpr const char* kLineNames[DebugStatsOverlay::kLineCount] = {
    "debug_fps",     "debug_submit_calls", "debug_gpu_draw_calls",
    "debug_sprites", "debug_glyph_pages",  "debug_element_count",
};

// NaN in either coordinate counts as a change.
bool same_size(glm::vec2 a, glm::vec2 b) noexcept { return a.x == b.x && a.y == b.y; }

// Formats into a fixed 64-byte line as the prefix and one number; a number
// that does not fit is cut off at the buffer's end.
class LineBuffer {
public:
    // One byte of the buffer is left unused, so a prefix is cut at 63 characters. The text is not
    // null-terminated; end_ marks where it stops.
    explicit LineBuffer(const char* prefix) {
        const std::size_t n = std::min(std::strlen(prefix), sizeof(buf_) - 1);
        std::memcpy(buf_, prefix, n);
        end_ = buf_ + n;
    }
    // Callable on temporaries only, because writing moves end_ and a second number would land
    // behind the first. A uint64_t has at most 20 digits, which fits behind the prefixes used
    // below.
    std::string with(uint64_t value) && {
        end_ = std::to_chars(end_, buf_ + sizeof(buf_) - 1, value).ptr;
        return std::string(buf_, end_);
    }
    std::string with_one_decimal(double value) && {
        const auto r = std::to_chars(end_, buf_ + sizeof(buf_) - 1, value, std::chars_format::fixed, 1);
        // On failure end_ stays put and the line shows the prefix alone.
        if (r.ec == std::errc()) end_ = r.ptr;
        return std::string(buf_, end_);
    }

private:
    char buf_[64];
    char* end_ = buf_;
};

}  // namespace

DebugStatsOverlay::DebugStatsOverlay() {
    // Both hooks go in before any element is created; render() relies on them for update_layout()
    // and for the commands the renderer draws.
    install_layout_pass(context_);
    install_render_command_collection(context_);
}

DebugStatsOverlay::~DebugStatsOverlay() = default;

void DebugStatsOverlay::init(FontHandle font, IUIRenderBackend& stats_backend, const TextServices& text,
                             StatsProvider provider) {
    font_ = font;
    stats_provider_ = std::move(provider);
    renderer_ = std::make_unique<UIRenderer>(stats_backend, nullptr, text);
    build();
    // With an invalid font the elements exist, but update() and render() return early until a
    // later init() supplies a valid one.
    built_ = font_.valid();
}

ElementId DebugStatsOverlay::add_line(const char* name, float y) {
    TextStyle style;
    style.family.regular = font_;
    style.size = kFontSize;
    style.color = kTextColor;
    ElementBuilder line;
    line.name(name)
        .anchor(Anchor::TopLeft)
        .position({kLineX, y})
        .size(Size::fixed(kLineSize.x), Size::fixed(kLineSize.y))
        .z_order(2)
        .active(visible_)
        .text_style(style);
    line.label_->line_spacing = kLineHeightFactor;
    // Slot 0 must already hold the panel's id, since the lines are created as its children.
    return context_.create(std::move(line), element_ids_[0]);
}

void DebugStatsOverlay::build() {
    // A second init replaces the panel rather than stacking another on it.
    for (const ElementId id : element_ids_) {
        // The contains check skips ids that are already gone, so an element is not destroyed
        // twice.
        if (id != InvalidElementId && context_.contains(id)) context_.destroy(id);
    }
    element_ids_.fill(InvalidElementId);

    // The size may have been set before init(), so the stored value is passed on here.
    context_.set_viewport_size(viewport_size_);
    ElementBuilder panel;
    panel.name("debug_bg")
        .anchor(Anchor::TopLeft)
        .position(kPanelPosition)
        .size(Size::fixed(kPanelSize.x), Size::fixed(kPanelSize.y))
        .z_order(1)
        .active(visible_)
        .panel_color(kPanelColor);
    element_ids_[0] = context_.create(std::move(panel), InvalidElementId);
    for (std::size_t i = 0; i < kLineCount; ++i) {
        // Lines start at y = 20 and step by 18, which puts the sixth at 110.
        element_ids_[i + 1] = add_line(kLineNames[i], kFirstLineY + kLineStep * static_cast<float>(i));
    }
    refresh_text();
    context_.update_layout();
}

void DebugStatsOverlay::refresh_text() {
    // A count of zero from the GPU side falls back to the plain draw call count.
    const uint64_t gpu_draws = stats_.gpu_draw_calls != 0 ? stats_.gpu_draw_calls : stats_.draw_calls;
    std::string lines[kLineCount] = {
        LineBuffer("FPS: ").with_one_decimal(static_cast<double>(fps_)),
        LineBuffer("Submit calls: ").with(stats_.submit_calls),
        LineBuffer("GPU draw calls: ").with(gpu_draws),
        LineBuffer("Sprites: ").with(stats_.sprites),
        LineBuffer("Glyph atlas pages: ").with(stats_.glyph_atlas_pages),
        LineBuffer("Elements: ").with(stats_.elements),
    };
    for (std::size_t i = 0; i < kLineCount; ++i) context_.set_label_text(element_ids_[i + 1], std::move(lines[i]));
}

void DebugStatsOverlay::apply_viewport(glm::vec2 size) {
    viewport_size_ = size;
    context_.set_viewport_size(size);
    // A changed viewport alters the space elements are placed in; the layout itself is recomputed
    // by the next update_layout() in render().
    context_.invalidate_all_layout();
}

void DebugStatsOverlay::update(glm::vec2 viewport_size, float dt) {
    // Hidden time is not counted, so the average covers only frames in which the overlay was
    // visible.
    if (!built_ || !visible_) return;
    if (!same_size(viewport_size, viewport_size_)) apply_viewport(viewport_size);
    accumulated_time_ += dt;
    frame_count_ += 1;
    // The rate is an average over the interval: 30 frames in 0.5 s give 60. Between intervals the
    // old value stays on screen while the other numbers refresh on each update.
    if (accumulated_time_ >= update_interval_) {
        fps_ = static_cast<float>(frame_count_) / accumulated_time_;
        accumulated_time_ = 0.0f;
        frame_count_ = 0;
    }
    // Without a provider the labels show a default DebugStats.
    stats_ = stats_provider_ ? stats_provider_() : devtools::DebugStats{};
    refresh_text();
}

void DebugStatsOverlay::render(glm::vec2 viewport_size) {
    if (!built_ || !visible_ || !renderer_) return;
    if (!same_size(viewport_size, viewport_size_)) apply_viewport(viewport_size);
    context_.update_layout();
    renderer_->render(context_, viewport_size, nullptr);
}

void DebugStatsOverlay::apply_visibility(bool visible) {
    visible_ = visible;
    // Before a successful init() only the flag is kept; build() reads it when it creates the
    // elements.
    if (!built_) return;
    for (const ElementId id : element_ids_) context_.set_active(id, visible);
}

void DebugStatsOverlay::toggle() { apply_visibility(!visible_); }

void DebugStatsOverlay::set_visible(bool visible) { apply_visibility(visible); }

void DebugStatsOverlay::set_viewport_size(glm::vec2 size) {
    if (!same_size(size, viewport_size_)) apply_viewport(size);
}

}  // namespace ui2::runtime
