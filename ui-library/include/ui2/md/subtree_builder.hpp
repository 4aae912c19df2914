#pragma once

// Elements of rendered Markdown: one top-level block at a time, or a whole
// document. The builder walks a block and its segment stream in lock-step,
// so every shown text is the segment's text and the selectable labels of a
// block spell its plain text. Every hook is optional; an empty one switches
// its feature off.

#include <cstddef>
#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include <glm/vec4.hpp>

#include "ui2/core/element.hpp"
#include "ui2/md/block_segments.hpp"
#include "ui2/md/document.hpp"
#include "ui2/md/preview_theme.hpp"
#include "ui2/md/table_fit.hpp"
#include "ui2/text/rich_text.hpp"

namespace ui2 {
class UIContext;
class IUITextMeasure;
}  // namespace ui2

namespace ui2::md {

// One coloured range of a code line, in bytes of that line.
struct HighlightToken {
    int32_t begin = 0;
    int32_t end = 0;
    glm::vec4 color{1.0f};
};

struct LineHighlight {
    std::vector<HighlightToken> tokens;
    int32_t state = 0;  // carried into the next line
};

// Colours code line by line; the builder neither owns nor deletes it.
class LineHighlighter {
public:
    virtual ~LineHighlighter() = default;
    virtual LineHighlight highlight_line(std::string_view line, int32_t state) = 0;
};

// Measured columns of a table, one entry per header cell.
struct TableColumnMetrics {
    std::vector<float> preferred;  // widest line without wrapping, padding included
    std::vector<float> minimum;    // widest image, padding included
    bool operator==(const TableColumnMetrics&) const = default;
};

struct BlockBuildHooks {
    // Targets are handed over as written in the document: the callee vets
    // the scheme before it opens anything.
    std::function<void(const std::string& url)> on_link_click;
    // Its presence alone gives code cards their header with Copy.
    std::function<void(const std::string& text)> on_copy;
    std::function<void(int block_index, int task_ordinal, bool checked)> on_task_toggle;
    // Sources are handed over as written in the document: the callee keeps
    // the paths it loads inside the folders it allows. 0: no image element.
    std::function<uint32_t(UIContext&, uint32_t parent, const std::string& src, const std::string& alt)> make_image;
    std::function<void(const std::string& src)> on_image_reload;
    std::function<std::optional<uint32_t>(UIContext&, uint32_t parent, const Block&, int block_index)> custom_block;
    std::function<std::optional<uint32_t>(UIContext&, uint32_t parent, std::string_view info, const std::string& text)>
        custom_code_block;
    // The query and the toggle are used together: with the query alone the
    // block starts in its answer and toggles itself.
    std::function<bool(int block_index, int details_ordinal, bool default_open)> is_details_open;
    std::function<void(int block_index, int details_ordinal, bool open)> on_details_toggled;
    IUITextMeasure* text_measure = nullptr;  // null: text measures 0 wide
    // Natural size of an image, (0, 0) when unknown.
    std::function<std::pair<float, float>(const std::string& src)> image_size;
    std::function<float()> available_width;
    std::function<const TableColumnMetrics*(int block_index, int table_ordinal)> cached_table_metrics;
    std::function<void(int block_index, int table_ordinal, TableColumnMetrics metrics)> store_table_metrics;
    std::function<void(int block_index, TableLayout table)> register_table_widths;
    std::function<LineHighlighter*(std::string_view info)> make_line_highlighter;
    std::function<std::optional<std::vector<text::RichTextSpan>>(std::string_view info, const std::string& text)>
        highlight_code;
};

// Style handed down to inline content.
struct InlineStyle {
    glm::vec4 color{1.0f};
    TextFace face = TextFace::Regular;
    int32_t size_px = 14;
    TextAlign align = TextAlign::Start;
};

// What one inline run looks like, before it becomes a span.
struct RunStyle {
    std::optional<TextFace> face;
    std::optional<glm::vec4> color;
    std::optional<glm::vec4> background;
    bool monospace = false;
    bool underline = false;
    bool strikethrough = false;
    float baseline_shift = 0.0f;  // fraction of the text size, positive moves down
    float scale = 1.0f;
};

RunStyle resolve_run_style(const PreviewTheme& theme, RunKind kind, SpanStyle bits);
// Nothing for a run that looks like the label around it.
std::optional<text::RichTextSpan> make_run_span(const PreviewTheme& theme, RunKind kind, SpanStyle bits,
                                                int32_t begin, int32_t end, int32_t size_px);
// Words each followed by all of their blanks (spaces only); leading blanks
// are a piece of their own. Nothing for an empty text.
std::vector<std::string_view> split_wrap_words(std::string_view text);

// The theme and hooks a table measures its runs with; `warned` is set once
// the missing text measure was reported for the block.
struct RunMeasureContext {
    const PreviewTheme* theme = nullptr;
    const BlockBuildHooks* hooks = nullptr;
    bool warned = false;
};

// Natural width of one run of a table cell.
float run_intrinsic_width(RunMeasureContext& measure, const InlineRun& run, int32_t size_px, bool bold_header);

// The block's segments taken one at a time by the kind the builder expects.
// A mismatch, an exhausted stream or a segment left over means the builder
// and the flattening disagree: it is logged and the process aborts.
struct SegmentCursor {
    const PlainSegment* segments = nullptr;
    std::size_t count = 0;
    std::size_t next = 0;

    const PlainSegment& take(SegmentKind expected);
    void expect_consumed() const;
};

// The block's element under the parent (the hook's element when a hook built
// it).
uint32_t build_block_subtree(UIContext& ctx, uint32_t parent, const Block& block, const PreviewTheme& theme,
                             const BlockBuildHooks& hooks, uint32_t block_index);

// One element per block, in order. A block whose selectable labels spell its
// plain text copies as Markdown through a selection source on those labels.
std::vector<uint32_t> build_document_subtree(UIContext& ctx, uint32_t parent, const MarkdownDocument& doc,
                                             const PreviewTheme& theme, const BlockBuildHooks& hooks);

}  // namespace ui2::md
