#pragma once

// Text measurement for layouts: one metrics object per font role, face and
// size, remembering what it measured; one set per thread.

#include "diagram/label_text_format.hpp"
#include "ui2/render_context/types.hpp"
#include "ui2/text/font_spec.hpp"
#include "ui2/text/text_measure.hpp"

#include <cstdint>
#include <functional>
#include <string>
#include <string_view>
#include <unordered_map>
#include <utility>
#include <vector>

namespace diagram {
class RichTextCache;
}

namespace diagram::layout {

struct MeasuredText {
    std::vector<ui2::text::MeasuredLine> lines;
    ui2::TextLineBox line_box;
    std::int32_t font_size = 0;
    float width = 0.0f;
    float height = 0.0f;
};

// Font role in bits 0-7, face style in bits 8-23.
std::uint32_t make_font_key(ui2::text::FontRole role, ui2::text::FaceStyle face) noexcept;
ui2::text::FontRole font_key_role(std::uint32_t key) noexcept;
ui2::text::FaceStyle font_key_face(std::uint32_t key) noexcept;

class ITextMetrics {
public:
    virtual ~ITextMetrics() = default;
    // 0: no font key.
    virtual std::uint32_t font_key() const { return 0; }
    // max_lines 0 or less: no limit; max_width 0 or less: no wrapping. The
    // reference stays valid until the next measure call on this object.
    virtual const MeasuredText& measure(std::string_view text, std::int32_t max_lines, float max_width) const = 0;
    virtual ui2::text::SizedFont font_metrics() const = 0;
};

class RealTextMetrics final : public ITextMetrics {
public:
    RealTextMetrics(ui2::IUITextMeasure* measurer, std::uint32_t key, ui2::text::SizedFont font);
    RealTextMetrics(const RealTextMetrics& other);
    RealTextMetrics(RealTextMetrics&&) noexcept = default;
    RealTextMetrics& operator=(const RealTextMetrics& other);
    RealTextMetrics& operator=(RealTextMetrics&&) noexcept = default;
    ~RealTextMetrics() override = default;

    std::uint32_t font_key() const override { return key_; }
    const MeasuredText& measure(std::string_view text, std::int32_t max_lines, float max_width) const override;
    ui2::text::SizedFont font_metrics() const override { return font_; }

    void set_font(ui2::IUITextMeasure* measurer, const ui2::text::SizedFont& font);
    ui2::IUITextMeasure* measurer() const noexcept { return measurer_; }
    std::uint64_t layout_count() const noexcept { return layout_count_; }
    std::size_t cached_layouts() const noexcept { return layouts_.size(); }

    static constexpr std::size_t kMaxLayouts = 4096;
    static constexpr std::size_t kMaxWidthsPerText = 8;

private:
    // Keys carry their hash, computed once per measure call from the text's
    // hash; the string_view forms find entries without copying the text.
    template <class Text>
    struct BasicKey {
        Text text;
        float width = 0.0f;
        std::int32_t lines = 0;
        std::size_t hash = 0;
    };
    using Key = BasicKey<std::string>;
    using KeyView = BasicKey<std::string_view>;
    struct TextView {
        std::string_view text;
        std::size_t hash = 0;
    };
    struct StoredHash {
        using is_transparent = void;
        template <class K>
        std::size_t operator()(const K& key) const noexcept {
            return key.hash;
        }
    };
    struct KeyEqual {
        using is_transparent = void;
        template <class A, class B>
        bool operator()(const A& a, const B& b) const noexcept {
            return a.width == b.width && a.lines == b.lines && std::string_view(a.text) == std::string_view(b.text);
        }
    };
    struct TextEqual {
        using is_transparent = void;
        bool operator()(const TextView& a, const TextView& b) const noexcept { return a.text == b.text; }
    };
    // Wrap widths of one text, oldest first.
    struct WidthList {
        float widths[kMaxWidthsPerText] = {};
        std::uint8_t count = 0;
    };

    using LayoutMap = std::unordered_map<Key, MeasuredText, StoredHash, KeyEqual>;

    LayoutMap::iterator run_layout(std::string_view text, std::size_t text_hash, float width, std::int32_t lines) const;
    void clear_caches() const;

    ui2::IUITextMeasure* measurer_;
    ui2::text::SizedFont font_;
    std::uint32_t key_;
    mutable LayoutMap layouts_;
    // Its keys view the texts of layouts_ keys: both are emptied together.
    mutable std::unordered_map<TextView, WidthList, StoredHash, TextEqual> widths_by_text_;
    mutable std::uint64_t layout_count_ = 0;
};

// The size layouts measure node labels at when given no metrics, and the
// size node labels are drawn at.
inline constexpr int kDefaultTextSize = 14;

// The calling thread's metrics for the font, one object per quantised size,
// which it also measures at; valid until the thread ends.
RealTextMetrics& cached_thread_metrics(ui2::text::FontRole role, ui2::text::FaceStyle face, int size_px);
RealTextMetrics& thread_metrics(ui2::text::FontRole role, int size_px);
RealTextMetrics& default_thread_metrics();

using MetricsFn = std::function<const ITextMetrics&(int)>;
MetricsFn thread_metrics_fn(ui2::text::FontRole role);
MetricsFn thread_metrics_fn(ui2::text::FontRole role, ui2::text::FaceStyle face);
const ITextMetrics& metrics_for_size(const MetricsFn& fn, ui2::text::FontRole role, int size_px);

struct LinesAndSize {
    int lines = 1;
    float width = 0.0f;
    float height = 0.0f;
};

LinesAndSize measure_lines(const ITextMetrics& metrics, std::string_view text, float max_width);
float text_width(const ITextMetrics& metrics, std::string_view text);
// Line i's bytes (clamped to the text), with "…" after cut lines.
void line_texts(std::string_view text, const std::vector<ui2::text::MeasuredLine>& lines, std::vector<std::string>& out);

// Markup-aware measuring; a plain format measures the text as it is.
std::pair<float, float> measure_markup_text(const ITextMetrics& metrics, LabelTextFormat format, std::string_view text);
LinesAndSize measure_markup_text_in_style(const ITextMetrics& metrics, std::uint8_t role_override, RichTextCache* cache,
                                          LabelTextFormat format, std::string_view text, float max_width);
LinesAndSize measure_markup_text_wrapped(const ITextMetrics& metrics, RichTextCache* cache, LabelTextFormat format,
                                         std::string_view text, float max_width);
// Top of the last line of the text laid out from top_y, and its width.
std::pair<float, float> last_line_top(const ITextMetrics& metrics, RichTextCache* cache, LabelTextFormat format,
                                      std::string_view text, float top_y);

}  // namespace diagram::layout
