/*
 * Measures plain and marked-up text and caches the results, so that layout can ask for the same
 * sizes repeatedly at little cost. Each thread builds its own font stack on first use and keeps
 * one RealTextMetrics per role, face and quantised size. That object stores finished layouts by
 * text, width and line limit, plus a list of widths already tried per text, which lets one layout
 * answer for several widths. The markup functions sit on top: plain text goes to those metrics,
 * while rich text and text with icons go through rich text layout.
 */
#include "diagram/layout/text_metrics.hpp"

#include "diagram/style/rich_layout.hpp"
#include "diagram/style/rich_text_cache.hpp"
#include "diagram/text/label_text.hpp"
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

// Shared by all layouts on the thread to save allocations; the next layout overwrites it, so
// run_layout copies the lines out.
std::vector<ui2::text::MeasuredLine>& scratch_lines() {
    thread_local std::vector<ui2::text::MeasuredLine> lines;
    return lines;
}

// Each RealTextMetrics holds a raw pointer to the stack's measurer, so the stack has to outlive
// the map. No entry is ever erased, which keeps references handed out valid until the thread ends.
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

// The role takes the low 8 bits and the face the bits above: role 1 with face value 0x0102 gives
// 0x010201. The two decoders below depend on this layout.
std::uint32_t make_font_key(ui2::text::FontRole role, ui2::text::FaceStyle face) noexcept {
    return static_cast<std::uint32_t>(static_cast<std::uint8_t>(role)) | (static_cast<std::uint32_t>(face.value()) << 8);
}

ui2::text::FontRole font_key_role(std::uint32_t key) noexcept {
    return static_cast<ui2::text::FontRole>(key & 0xFFu);
}

// Takes weight from the low byte of the face value and slant from the byte above, so this must
// agree with how FaceStyle::value() packs them.
ui2::text::FaceStyle font_key_face(std::uint32_t key) noexcept {
    const std::uint32_t value = (key >> 8) & 0xFFFFu;
    return ui2::text::FaceStyle{static_cast<ui2::text::FontWeight>(value & 0xFFu),
                                static_cast<ui2::text::FontSlant>(value >> 8)};
}

namespace {

// Hash of a layout key (text, width, lines) from the hash of the text bytes.
std::size_t layout_key_hash(std::size_t text_hash, float width, std::int32_t lines) noexcept {
    std::size_t seed = text_hash;
    // 0.0 and -0.0 compare equal, so they must hash alike.
    hash_fold(seed, width == 0.0f ? 0 : std::hash<float>{}(width));
    hash_fold(seed, static_cast<std::size_t>(static_cast<std::uint32_t>(lines)));
    return seed;
}

}  // namespace

RealTextMetrics::RealTextMetrics(ui2::IUITextMeasure* measurer, std::uint32_t key, ui2::text::SizedFont font)
    : measurer_(measurer), font_(font), key_(key) {}

// Copying the width map as it is would leave its text views pointing into the other object's keys,
// so it is rebuilt from the layouts just copied.
RealTextMetrics::RealTextMetrics(const RealTextMetrics& other)
    : ITextMetrics(other),
      measurer_(other.measurer_),
      font_(other.font_),
      key_(other.key_),
      layouts_(other.layouts_),
      layout_count_(other.layout_count_) {
    // The copied width lists must view this object's keys. A text's last
    // recorded width always has its unwrapped layout in the cache.
    widths_by_text_.reserve(other.widths_by_text_.size());
    for (const auto& [text, list] : other.widths_by_text_) {
        if (list.count == 0) continue;
        const float w = list.widths[list.count - 1];
        auto laid_out = layouts_.find(KeyView{text.text, w, 0, layout_key_hash(text.hash, w, 0)});
        // Leaving a list out costs only a possible reuse; exact lookups still find the layouts.
        if (laid_out == layouts_.end()) continue;
        widths_by_text_.emplace(TextView{laid_out->first.text, text.hash}, list);
    }
}

// Goes through the copy constructor so that the views are rebuilt for the new keys, then moves the
// result in.
RealTextMetrics& RealTextMetrics::operator=(const RealTextMetrics& other) {
    if (this != &other) *this = RealTextMetrics(other);
    return *this;
}

// Cached layouts hold for one measurer and font only, so a change of either drops them; setting
// the same pair again keeps them.
void RealTextMetrics::set_font(ui2::IUITextMeasure* measurer, const ui2::text::SizedFont& font) {
    if (measurer == measurer_ && font == font_) return;
    measurer_ = measurer;
    font_ = font;
    clear_caches();
}

// Both maps must go together, because the width lists view text owned by the layout keys.
// References returned by measure end here as well.
void RealTextMetrics::clear_caches() const {
    layouts_.clear();
    widths_by_text_.clear();
}

// A max_lines of zero or less means no limit, and a max_width of zero or less means no wrapping,
// in which case the line limit is ignored too. The returned reference points into the cache and
// lasts until the cache is cleared, which a later call may do, so copy what must be kept.
const MeasuredText& RealTextMetrics::measure(std::string_view text, std::int32_t max_lines, float max_width) const {
    const std::int32_t lines = max_lines > 0 ? max_lines : 0;
    const std::size_t text_hash = std::hash<std::string_view>{}(text);
    auto find = [&](float w, std::int32_t l) {
        return layouts_.find(KeyView{text, w, l, layout_key_hash(text_hash, w, l)});
    };
    float width = 0.0f;
    auto recorded = widths_by_text_.end();
    bool looked_up = false;
    if (max_width > 0.0f) {
        if (auto hit = find(max_width, lines); hit != layouts_.end()) return hit->second;
        // Layouts with a line limit may be cut short, so they are found only by exact key and
        // never recorded as reusable widths.
        if (lines >= 1) {
            if (layouts_.size() >= kMaxLayouts) clear_caches();
            return run_layout(text, text_hash, max_width, lines)->second;
        }
        // A layout made at a wider width serves while its widest line fits.
        recorded = widths_by_text_.find(TextView{text, text_hash});
        looked_up = true;
        if (recorded != widths_by_text_.end()) {
            const WidthList& list = recorded->second;
            for (std::uint8_t i = 0; i < list.count; ++i) {
                const float w = list.widths[i];
                // Width 0 stands for the unwrapped layout, which is wider than any limit. If a
                // layout made at 200 has a widest line of 80, it also answers a request for 120,
                // but not one for 60.
                if (!(w <= 0.0f || w >= max_width)) continue;
                auto wider = find(w, 0);
                if (wider != layouts_.end() && wider->second.width <= max_width) return wider->second;
            }
        }
        width = max_width;
    } else {
        if (auto hit = find(0.0f, 0); hit != layouts_.end()) return hit->second;
    }
    if (layouts_.size() >= kMaxLayouts) {
        clear_caches();
        // The clear has invalidated the iterator, and the emptied map needs no second search.
        recorded = widths_by_text_.end();
        looked_up = true;
    }
    if (!looked_up) recorded = widths_by_text_.find(TextView{text, text_hash});
    // Adds only to layouts_, so the iterator into the width map stays usable. The views also rely
    // on keys in layouts_ keeping their address as entries are added.
    const auto laid_out = run_layout(text, text_hash, width, 0);
    // Entries of both maps go only together, so the width list can view the
    // text held by the layout's key.
    if (recorded == widths_by_text_.end())
        recorded = widths_by_text_.emplace(TextView{laid_out->first.text, text_hash}, WidthList{}).first;
    WidthList& list = recorded->second;
    // A full list drops its oldest width and keeps the newest last, the order the copy constructor
    // relies on. The dropped width's layout remains cached for exact requests.
    if (list.count >= kMaxWidthsPerText) {
        std::copy(list.widths + 1, list.widths + list.count, list.widths);
        --list.count;
    }
    list.widths[list.count++] = width;
    return laid_out->second;
}

// Lays out without looking in the cache and stores the result under a key that owns a copy of the
// text. The caller makes room beforehand.
RealTextMetrics::LayoutMap::iterator RealTextMetrics::run_layout(std::string_view text, std::size_t text_hash,
                                                                float width, std::int32_t lines) const {
    MeasuredText result;
    const ui2::text::FontMetrics metrics = measurer_ ? measurer_->font_metrics(font_) : ui2::text::FontMetrics{};
    result.line_box = ui2::text_line_box(metrics, kLineSpacing);
    result.font_size = font_.quantised_px;
    // Empty text, or no measurer, gives no lines and zero width but still one line's height; it is
    // cached but not counted as a layout.
    if (text.empty() || !measurer_) {
        result.height = metrics.ascender + metrics.descender;
    } else {
        ++layout_count_;
        std::vector<ui2::text::MeasuredLine>& scratch = scratch_lines();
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
        for (const ui2::text::MeasuredLine& line : result.lines) result.width = std::max(result.width, line.width);
        const int n = std::max<int>(1, static_cast<int>(result.lines.size()));
        result.height = ui2::text_block_height(metrics, n, kLineSpacing);
    }
    Key key{std::string(text), width, lines, layout_key_hash(text_hash, width, lines)};
    return layouts_.insert_or_assign(std::move(key), std::move(result)).first;
}

// The object belongs to the calling thread. Measuring writes to its caches without a lock even
// through a const reference, so the reference must not be used from another thread.
RealTextMetrics& cached_thread_metrics(ui2::text::FontRole role, ui2::text::FaceStyle face, int size_px) {
    ThreadMetrics& state = thread_state();
    const int quantised = ui2::text::quantize_pixel_size(size_px);
    const auto key = std::make_tuple(static_cast<std::uint8_t>(role), face.value(), quantised);
    if (auto it = state.by_font.find(key); it != state.by_font.end()) return *it->second;
    const ui2::FontHandle handle = state.stack->face_for(role, face);
    // Every size of the key measures at the quantised size: what a later
    // request gets must not depend on which size was asked for first.
    const ui2::text::SizedFont font = ui2::text::make_sized_font(handle, quantised, kLineSpacing);
    auto metrics = std::make_unique<RealTextMetrics>(&state.stack->text_measure(), make_font_key(role, face), font);
    // Taken before the move; the object stays in place on the heap while its owner goes into the
    // map.
    RealTextMetrics& ref = *metrics;
    state.by_font.emplace(key, std::move(metrics));
    return ref;
}

RealTextMetrics& thread_metrics(ui2::text::FontRole role, int size_px) {
    return cached_thread_metrics(role, ui2::text::FaceStyle{}, size_px);
}

RealTextMetrics& default_thread_metrics() {
    return cached_thread_metrics(ui2::text::FontRole::ui, {}, kDefaultTextSize);
}

MetricsFn thread_metrics_fn(ui2::text::FontRole role) { return thread_metrics_fn(role, ui2::text::FaceStyle{}); }

MetricsFn thread_metrics_fn(ui2::text::FontRole role, ui2::text::FaceStyle face) {
    // Captures no metrics object, only role and face, so each call uses the metrics of the thread
    // it runs on.
    return [role, face](int size_px) -> const ITextMetrics& { return cached_thread_metrics(role, face, size_px); };
}

const ITextMetrics& metrics_for_size(const MetricsFn& fn, ui2::text::FontRole role, int size_px) {
    if (fn) return fn(size_px);
    return thread_metrics(role, size_px);
}

LinesAndSize measure_lines(const ITextMetrics& metrics, std::string_view text, float max_width) {
    const MeasuredText& m = metrics.measure(text, 0, max_width);
    LinesAndSize out;
    // Empty text has no lines in its layout but is reported as one, which callers can divide by.
    out.lines = std::max<int>(1, static_cast<int>(m.lines.size()));
    out.width = m.width;
    out.height = m.height;
    return out;
}

float text_width(const ITextMetrics& metrics, std::string_view text) { return metrics.measure(text, 0, 0.0f).width; }

// Turns start and length offsets back into strings, one per line. Offsets are clamped: a negative
// start becomes 0 and a start past the end gives an empty string.
void line_texts(std::string_view text, const std::vector<ui2::text::MeasuredLine>& lines, std::vector<std::string>& out) {
    out.resize(lines.size());
    for (std::size_t i = 0; i < lines.size(); ++i) {
        const ui2::text::MeasuredLine& line = lines[i];
        const std::size_t start = static_cast<std::size_t>(std::max(line.start, 0));
        std::string& s = out[i];
        s.clear();
        if (start < text.size()) {
            const std::size_t length = std::min<std::size_t>(static_cast<std::size_t>(std::max(line.length, 0)),
                                                             text.size() - start);
            s.assign(text.substr(start, length));
        }
        // The ellipsis is not part of the source text, so it is added to lines that were cut.
        if (line.ellipsized) s += "\xE2\x80\xA6";
    }
}

namespace {

LinesAndSize measure_markup(const ITextMetrics& metrics, std::uint8_t role_override, RichTextCache* cache,
                            LabelTextFormat format, std::string_view text, float max_width) {
    const bool rich = is_rich_text_format(format);
    if (!rich && !has_label_icons(text)) return measure_lines(metrics, text, max_width);
    RichTextLayoutOptions options;
    // An override of 0 means none, and the role comes from the font key of the metrics.
    options.font_role = role_override != 0 ? static_cast<ui2::text::FontRole>(role_override)
                                           : font_key_role(metrics.font_key());
    options.font_size = metrics.font_metrics().size_px;
    options.face = text_face_of(font_key_face(metrics.font_key()));
    RichTextLayout scratch;
    // Plain text with icons is laid out as markup, the icons as squares of the font size.
    if (!rich) scratch = compute_rich_text_layout(plain_label_rich_text(text), options, max_width);
    // The result may point at scratch, so scratch has to stay alive until the sizes are read.
    const RichTextLayout* laid_out =
        rich ? lay_out_rich_text(cache, static_cast<LabelTextFormat>(format), text, options, scratch, max_width)
             : &scratch;
    // Markup that turns out to hold no styling is measured like ordinary text and so shares its
    // cache.
    if (laid_out->is_plain) return measure_lines(metrics, laid_out->plain_text, max_width);
    LinesAndSize out;
    out.lines = static_cast<int>(laid_out->lines.size());
    out.width = laid_out->width;
    out.height = laid_out->height;
    return out;
}

}  // namespace

std::pair<float, float> measure_markup_text(const ITextMetrics& metrics, LabelTextFormat format,
                                            std::string_view text) {
    // Empty text has no height here, whereas the other variants give empty plain text the height
    // of one line.
    if (text.empty()) return {0.0f, 0.0f};
    const LinesAndSize size = measure_markup(metrics, 0, nullptr, format, text, 0.0f);
    return {size.width, size.height};
}

LinesAndSize measure_markup_text_in_style(const ITextMetrics& metrics, std::uint8_t role_override, RichTextCache* cache,
                                          LabelTextFormat format, std::string_view text, float max_width) {
    return measure_markup(metrics, role_override, cache, format, text, max_width);
}

LinesAndSize measure_markup_text_wrapped(const ITextMetrics& metrics, RichTextCache* cache, LabelTextFormat format,
                                         std::string_view text, float max_width) {
    return measure_markup(metrics, 0, cache, format, text, max_width);
}

// Returns the top of the last line and the width of the whole block. Three lines of total height
// 60 from top_y 10 put the last line at 10 + 20 * 2 = 50.
std::pair<float, float> last_line_top(const ITextMetrics& metrics, RichTextCache* cache, LabelTextFormat format,
                                      std::string_view text, float top_y) {
    const LinesAndSize size = measure_markup(metrics, 0, cache, format, text, 0.0f);
    if (size.lines >= 2)
        return {top_y + size.height / static_cast<float>(size.lines) * static_cast<float>(size.lines - 1), size.width};
    return {top_y, size.width};
}

}  // namespace diagram::layout
