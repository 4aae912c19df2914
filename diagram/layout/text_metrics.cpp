#include "diagram/layout/text_metrics.hpp"

#include "diagram/style/rich_text_cache.hpp"
#include "ui2/elements/text_placement.hpp"
#include "ui2/text/font_manager.hpp"
#include "ui2/text/headless_text_stack.hpp"
#include "ui2/text/layout_engine.hpp"
#include "ui2/text/text_block.hpp"

#include <algorithm>
#include <cmath>
#include <map>
#include <memory>
#include <tuple>

namespace diagram::layout {

namespace {

constexpr float kLineSpacing = 1.2f;

void hash_fold(std::size_t& seed, std::size_t value) noexcept {
    seed ^= value + 0x9e3779b9 + (seed << 6) + (seed >> 2);
}

std::vector<MeasuredLine>& scratch_lines() {
    thread_local std::vector<MeasuredLine> lines;
    return lines;
}

struct ThreadMetrics {
    std::unique_ptr<ui2::text::HeadlessTextStack> stack;
    // Declared after the stack: destroyed before it.
    std::map<std::tuple<std::uint8_t, std::uint16_t, int>, std::unique_ptr<RealTextMetrics>> by_font;
};

ThreadMetrics& thread_state() {
    thread_local ThreadMetrics state;
    if (!state.stack) {
        state.stack = std::make_unique<ui2::text::HeadlessTextStack>(ui2::text::builtin_font_specs(),
                                                                     ui2::text::PathResolver{});
        state.stack->ensure_coverage_fallback();
    }
    return state;
}

}  // namespace

std::uint32_t make_font_key(ui2::text::FontRole role, ui2::text::FaceStyle face) noexcept {
    return static_cast<std::uint32_t>(static_cast<std::uint8_t>(role)) | (static_cast<std::uint32_t>(face.value()) << 8);
}

ui2::text::FontRole font_key_role(std::uint32_t key) noexcept {
    return static_cast<ui2::text::FontRole>(key & 0xFFu);
}

ui2::text::FaceStyle font_key_face(std::uint32_t key) noexcept {
    const std::uint32_t value = (key >> 8) & 0xFFFFu;
    return ui2::text::FaceStyle{static_cast<std::uint8_t>(value & 0xFFu), static_cast<std::uint8_t>(value >> 8)};
}

std::size_t RealTextMetrics::KeyHash::operator()(const Key& key) const noexcept {
    std::size_t seed = std::hash<std::string_view>{}(key.text);
    hash_fold(seed, key.width == 0.0f ? 0 : std::hash<float>{}(key.width));
    hash_fold(seed, static_cast<std::size_t>(static_cast<std::uint32_t>(key.lines)));
    return seed;
}

RealTextMetrics::RealTextMetrics(ui2::IUITextMeasure* measurer, std::uint32_t key, ui2::text::SizedFont font)
    : measurer_(measurer), font_(font), key_(key) {}

void RealTextMetrics::set_font(ui2::IUITextMeasure* measurer, const ui2::text::SizedFont& font) {
    if (measurer == measurer_ && font == font_) return;
    measurer_ = measurer;
    font_ = font;
    clear_caches();
}

void RealTextMetrics::clear_caches() const {
    layouts_.clear();
    widths_by_text_.clear();
}

const MeasuredText& RealTextMetrics::measure(std::string_view text, std::int32_t max_lines, float max_width) const {
    const std::int32_t lines = max_lines > 0 ? max_lines : 0;
    probe_.text.assign(text);
    float width = 0.0f;
    if (max_width > 0.0f) {
        probe_.width = max_width;
        probe_.lines = lines;
        if (auto hit = layouts_.find(probe_); hit != layouts_.end()) return hit->second;
        if (lines >= 1) {
            if (layouts_.size() >= kMaxLayouts) clear_caches();
            return run_layout(text, max_width, lines);
        }
        // A layout made at a wider width serves while its widest line fits.
        if (auto recorded = widths_by_text_.find(probe_.text); recorded != widths_by_text_.end()) {
            for (float w : recorded->second) {
                if (!(w <= 0.0f || w >= max_width)) continue;
                probe_.width = w;
                probe_.lines = 0;
                auto wider = layouts_.find(probe_);
                if (wider != layouts_.end() && wider->second.width <= max_width) return wider->second;
            }
        }
        width = max_width;
    } else {
        probe_.width = 0.0f;
        probe_.lines = 0;
        if (auto hit = layouts_.find(probe_); hit != layouts_.end()) return hit->second;
    }
    if (layouts_.size() >= kMaxLayouts) clear_caches();
    auto recorded = widths_by_text_.find(probe_.text);
    if (recorded == widths_by_text_.end()) recorded = widths_by_text_.emplace(probe_.text, std::vector<float>{}).first;
    std::vector<float>& widths = recorded->second;
    if (widths.size() >= kMaxWidthsPerText) widths.erase(widths.begin());
    widths.push_back(width);
    return run_layout(text, width, 0);
}

const MeasuredText& RealTextMetrics::run_layout(std::string_view text, float width, std::int32_t lines) const {
    MeasuredText result;
    const ui2::text::FontMetrics metrics = measurer_ ? measurer_->font_metrics(font_) : ui2::text::FontMetrics{};
    result.line_box = ui2::text_line_box(metrics, kLineSpacing);
    result.font_size = font_.quantised_px;
    if (text.empty() || !measurer_) {
        result.height = metrics.ascender + metrics.descender;
    } else {
        ++layout_count_;
        std::vector<MeasuredLine>& scratch = scratch_lines();
        if (lines >= 1) {
            ui2::text::TextBlockOptions options;
            options.wrap.width = width;
            options.max_lines = lines;
            options.ellipsis = true;
            ui2::text::layout_text_block(*measurer_, font_, text, options, scratch);
        } else {
            ui2::text::TextWrap wrap;
            wrap.width = width;
            measurer_->wrap_lines(font_, text, wrap, scratch);
        }
        result.lines.assign(scratch.begin(), scratch.end());
        for (const MeasuredLine& line : result.lines) result.width = std::max(result.width, line.width);
        const int n = std::max<int>(1, static_cast<int>(result.lines.size()));
        result.height = ui2::text_block_height(metrics, n, kLineSpacing);
    }
    probe_.width = width;
    probe_.lines = lines;
    auto [it, inserted] = layouts_.insert_or_assign(probe_, std::move(result));
    (void)inserted;
    return it->second;
}

RealTextMetrics& cached_thread_metrics(ui2::text::FontRole role, ui2::text::FaceStyle face, int size_px) {
    ThreadMetrics& state = thread_state();
    const int quantised = ui2::text::quantize_pixel_size(size_px);
    const auto key = std::make_tuple(static_cast<std::uint8_t>(role), face.value(), quantised);
    if (auto it = state.by_font.find(key); it != state.by_font.end()) return *it->second;
    const ui2::FontHandle handle = state.stack->face_for(role, face);
    const ui2::text::SizedFont font = ui2::text::make_sized_font(handle, size_px, kLineSpacing);
    auto metrics = std::make_unique<RealTextMetrics>(&state.stack->text_measure(), make_font_key(role, face), font);
    RealTextMetrics& ref = *metrics;
    state.by_font.emplace(key, std::move(metrics));
    return ref;
}

RealTextMetrics& thread_metrics(ui2::text::FontRole role, int size_px) {
    return cached_thread_metrics(role, ui2::text::FaceStyle{}, size_px);
}

RealTextMetrics& default_thread_metrics() { return cached_thread_metrics(ui2::text::FontRole::ui, {}, 14); }

MetricsFn thread_metrics_fn(ui2::text::FontRole role) { return thread_metrics_fn(role, ui2::text::FaceStyle{}); }

MetricsFn thread_metrics_fn(ui2::text::FontRole role, ui2::text::FaceStyle face) {
    return [role, face](int size_px) -> const ITextMetrics& { return cached_thread_metrics(role, face, size_px); };
}

const ITextMetrics& metrics_for_size(const MetricsFn& fn, ui2::text::FontRole role, int size_px) {
    if (fn) return fn(size_px);
    return thread_metrics(role, size_px);
}

LinesAndSize measure_lines(const ITextMetrics& metrics, std::string_view text, float max_width) {
    const MeasuredText& m = metrics.measure(text, 0, max_width);
    LinesAndSize out;
    out.lines = std::max<int>(1, static_cast<int>(m.lines.size()));
    out.width = m.width;
    out.height = m.height;
    return out;
}

float text_width(const ITextMetrics& metrics, std::string_view text) { return metrics.measure(text, 0, 0.0f).width; }

void line_texts(std::string_view text, const std::vector<MeasuredLine>& lines, std::vector<std::string>& out) {
    out.resize(lines.size());
    for (std::size_t i = 0; i < lines.size(); ++i) {
        const MeasuredLine& line = lines[i];
        const std::size_t start = static_cast<std::size_t>(std::max(line.start, 0));
        std::string& s = out[i];
        s.clear();
        if (start < text.size()) {
            const std::size_t length = std::min<std::size_t>(static_cast<std::size_t>(std::max(line.length, 0)),
                                                             text.size() - start);
            s.assign(text.substr(start, length));
        }
        if (line.ellipsized) s += "\xE2\x80\xA6";
    }
}

namespace {

LinesAndSize measure_markup(const ITextMetrics& metrics, std::uint8_t role_override, RichTextCache* cache,
                            std::uint8_t format, std::string_view text, float max_width) {
    if (!is_rich_text_format(format)) return measure_lines(metrics, text, max_width);
    RichTextLayoutOptions options;
    options.font_role = role_override != 0 ? static_cast<ui2::text::FontRole>(role_override)
                                           : font_key_role(metrics.font_key());
    options.font_size = metrics.font_metrics().size_px;
    options.face = text_face_of(font_key_face(metrics.font_key()));
    RichTextLayout scratch;
    const RichTextLayout* laid_out =
        lay_out_rich_text(cache, static_cast<LabelTextFormat>(format), text, options, scratch, max_width);
    if (laid_out->is_plain) return measure_lines(metrics, laid_out->plain_text, max_width);
    LinesAndSize out;
    out.lines = static_cast<int>(laid_out->lines.size());
    out.width = laid_out->width;
    out.height = laid_out->height;
    return out;
}

}  // namespace

std::pair<float, float> measure_markup_text(const ITextMetrics& metrics, std::uint8_t format, std::string_view text) {
    if (text.empty()) return {0.0f, 0.0f};
    const LinesAndSize size = measure_markup(metrics, 0, nullptr, format, text, 0.0f);
    return {size.width, size.height};
}

LinesAndSize measure_markup_text_in_style(const ITextMetrics& metrics, std::uint8_t role_override,
                                          RichTextCache* cache, std::uint8_t format, std::string_view text,
                                          float max_width) {
    return measure_markup(metrics, role_override, cache, format, text, max_width);
}

LinesAndSize measure_markup_text_wrapped(const ITextMetrics& metrics, RichTextCache* cache, std::uint8_t format,
                                         std::string_view text, float max_width) {
    return measure_markup(metrics, 0, cache, format, text, max_width);
}

std::pair<float, float> last_line_top(const ITextMetrics& metrics, RichTextCache* cache, std::uint8_t format,
                                      std::string_view text, float top_y) {
    const LinesAndSize size = measure_markup(metrics, 0, cache, format, text, 0.0f);
    if (size.lines >= 2)
        return {top_y + size.height / static_cast<float>(size.lines) * static_cast<float>(size.lines - 1), size.width};
    return {top_y, size.width};
}

}  // namespace diagram::layout
