/*
 * Turns rich text blocks into positioned lines for a given maximum width, with
 * compute_rich_text_layout as the call that takes the blocks and returns a whole layout by value.
 * RichTextLayouter holds what must carry over from block to block, such as the finished lines and
 * the current height. Measuring, wrapping and content building come as pairs of overloads: one
 * takes plain options, the other a RunFonts, so that a series of calls can share the same font
 * look-ups.
 */
#pragma once

// Layout of rich label text: lines of styled runs with their metrics, list
// markers, separators and table rows, and the drawable form of each line.

#include "diagram/style/font_spec.hpp"
#include "diagram/style/rich_text.hpp"
#include "ui2/text/font_spec.hpp"
#include "ui2/text/rich_text.hpp"

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include <glm/vec4.hpp>

namespace diagram {

namespace layout {
class ITextMetrics;
}

// BasicRichTextLayoutKey repeats these fields one by one. A field added here that affects the
// layout must also go into that key, its comparison and its hash, or texts with different options
// would share one cached layout.
struct RichTextLayoutOptions {
    ui2::text::FontRole font_role = ui2::text::FontRole::ui;
    std::int32_t font_size = 14;
    float line_spacing = 0.0f;  // extra pixels after every line
    TextFace face = TextFace::Regular;
};

// monospace_spans refers to spans by position, so removing or reordering a span means renumbering
// the indices too.
struct StyledLineText {
    std::string text;
    std::vector<ui2::text::RichTextSpan> spans;
    std::vector<std::uint64_t> monospace_spans;  // indices into spans

    bool operator==(const StyledLineText& other) const noexcept;
};

struct RichTextSegment {
    StyledLineText styled;
    std::string icon;
    std::string image;
    std::string link;
    float width = 0.0f;
};

struct RichTextLineContent {
    StyledLineText styled;
    std::vector<RichTextSegment> segments;  // used when a run has an icon, image or link
};

enum class RichTextLineKind : std::uint8_t { Text = 0, Separator = 1, TableRow = 2 };
enum class ListMarkerKind : std::uint8_t { None = 0, Disc = 1, Square = 2, Number = 3 };

struct RichTextTableCell {
    std::vector<RichSpan> runs;
    RichTextLineContent content;
    float x = 0.0f;
    float width = 0.0f;
    std::optional<glm::vec4> background;
};

struct RichTextLine {
    RichTextLineKind kind = RichTextLineKind::Text;
    float y = 0.0f;
    float advance = 0.0f;
    float ascent = 0.0f;
    float width = 0.0f;
    float indent = 0.0f;
    std::vector<RichSpan> runs;
    RichTextLineContent content;
    ListMarkerKind marker_kind = ListMarkerKind::None;
    float marker_x = 0.0f;
    float marker_size = 0.0f;
    std::string marker_text;
    SeparatorStyle rule_style = SeparatorStyle::Single;
    std::vector<RichTextTableCell> cells;
    bool is_last_row = false;
};

struct RichTextLayout {
    bool is_plain = false;
    std::string plain_text;
    std::vector<RichTextLine> lines;
    float width = 0.0f;
    float height = 0.0f;
};

struct LineMetrics {
    float advance = 0.0f;
    float box_height = 0.0f;
    float ascent = 0.0f;
};

// The metrics objects of the fonts one layout uses, each looked up once, with
// the vertical metrics of an empty line in each.
class RunFonts {
public:
    // Keeps the address of the options, not a copy, so they must outlive this object; a temporary
    // would leave options() dangling.
    explicit RunFonts(const RichTextLayoutOptions& options) : options_(&options) {}

    const RichTextLayoutOptions& options() const noexcept { return *options_; }
    const layout::ITextMetrics& of(const RichSpan& run);
    const layout::ITextMetrics& base();
    LineMetrics empty_line(const RichSpan& run);
    LineMetrics empty_base_line();

private:
    struct Entry {
        ui2::text::FontRole role{};
        std::uint16_t face = 0;
        std::int32_t size = 0;
        const layout::ITextMetrics* metrics = nullptr;
        LineMetrics empty;
        // Tells an entry not yet measured from one whose metrics are zero, which the default
        // values of `empty` alone could not show.
        bool has_empty = false;
    };
    Entry& entry(ui2::text::FontRole role, ui2::text::FaceStyle face, std::int32_t size);
    Entry& run_entry(const RichSpan& run);
    Entry& base_entry();
    static LineMetrics empty_line_of(Entry& e);

    const RichTextLayoutOptions* options_;
    // Being a member array, it does not move its entries when another is filled, as a growing
    // vector could. Only the single overflow_ entry exists beyond these eight, so do not hold an
    // Entry reference across another look-up.
    Entry entries_[8];
    std::size_t count_ = 0;
    std::size_t last_ = 0;
    Entry overflow_;
};

LineMetrics line_vertical_metrics(const RichSpan* runs, std::size_t count, const RichTextLayoutOptions& options);
LineMetrics line_vertical_metrics(const RichSpan* runs, std::size_t count, RunFonts& fonts);
float runs_advance_width(const RichSpan* runs, std::size_t count, const RichTextLayoutOptions& options);
float runs_advance_width(const RichSpan* runs, std::size_t count, RunFonts& fonts);

StyledLineText build_styled_line_text(const RichSpan* runs, std::size_t count);
RichTextLineContent build_line_content(const RichSpan* runs, std::size_t count, const RichTextLayoutOptions& options);
RichTextLineContent build_line_content(const RichSpan* runs, std::size_t count, RunFonts& fonts);

// One piece of a run's text while a line is being filled; points into the run.
struct LinePiece {
    std::uint64_t run = 0;
    std::uint64_t length = 0;
    // Not ended by a null at the piece's end, so use it only with length: in a run "ab cd", a
    // piece for "cd" points at offset 3 with length 2. The run's string must stay alive and
    // unchanged while the piece is in use.
    const char* text = nullptr;
    float width = 0.0f;
    bool is_blank = false;
};

struct PendingLine {
    std::vector<LinePiece> pieces;
    float width = 0.0f;
    const RichSpan* runs = nullptr;
    std::size_t run_count = 0;
};

using WrappedLines = std::vector<std::vector<RichSpan>>;

// Takes a pointer and a length because a piece may start and end inside a run. The result owns its
// text and no longer depends on the source run.
RichSpan copy_run_with_text(const RichSpan& run, const char* text, std::size_t length);
void flush_line_pieces(WrappedLines& out, PendingLine& pending);
WrappedLines break_runs_into_lines(const RichSpan* runs, std::size_t count, const RichTextLayoutOptions& options,
                                   float available);
WrappedLines break_runs_into_lines(const RichSpan* runs, std::size_t count, RunFonts& fonts, float available);

class RichTextLayouter {
public:
    RichTextLayouter(const RichTextLayoutOptions& options, float max_width);

    void lay_out_block(const RichBlock& block, const RichTextLine& line_template);
    // Each table row is a block of its own, so this takes the whole block list and a start index
    // where lay_out_block takes one block.
    std::size_t lay_out_table(const RichText& blocks, std::size_t first);
    void push_line(RichTextLine&& line, const LineMetrics& metrics);

    const RichTextLayoutOptions* options;
    float max_width = 0.0f;
    float font_size = 0.0f;
    std::vector<RichTextLine> lines;
    float y = 0.0f;
    float trailing_gap = 0.0f;
    float content_width = 0.0f;
    // Has no default constructor, so the constructor must initialise it with the options. It also
    // keeps their address, and so shares their lifetime with the pointer above.
    RunFonts fonts;
};

RichTextLayout compute_rich_text_layout(const RichText& text, const RichTextLayoutOptions& options, float max_width);

}  // namespace diagram
