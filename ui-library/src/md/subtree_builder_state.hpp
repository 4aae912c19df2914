#pragma once

// The builder of one top-level block, shared by the sources that build its
// parts. It lives for one block and keeps no element ids.

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "ui2/core/context.hpp"
#include "ui2/core/element_builder.hpp"
#include "ui2/md/subtree_builder.hpp"

namespace ui2::md {

class SubtreeBuilder {
public:
    SubtreeBuilder(UIContext& context, const PreviewTheme& preview_theme, const BlockBuildHooks& build_hooks,
                   const std::vector<PlainSegment>& stream, uint32_t index)
        : ctx(context),
          theme(preview_theme),
          hooks(build_hooks),
          measure{&preview_theme, &build_hooks, false},
          cursor{stream.data(), stream.size(), 0},
          block_index(index) {}

    const PlainSegment& take(SegmentKind expected) { return cursor.take(expected); }

    // Inline content (paragraphs, headings, cells).
    void build_inline_content(uint32_t parent, const std::vector<InlineRun>& runs, const InlineStyle& style);
    void build_text_paragraph(uint32_t parent, const std::vector<InlineRun>& runs, const InlineStyle& style);
    void build_inline_flow(uint32_t parent, const std::vector<InlineRun>& runs, const InlineStyle& style);
    uint32_t add_line_row(uint32_t parent, const InlineStyle& style);
    void add_text_run(uint32_t parent, std::string_view text, RunKind kind, SpanStyle bits, const InlineStyle& style);
    void add_link_label(uint32_t parent, const PlainSegment& segment, const InlineStyle& style);
    void add_hidden_text(uint32_t parent, SegmentKind expected);
    void add_rule(uint32_t parent);
    void add_image_cell(uint32_t parent, const PlainSegment& segment, const InlineStyle& style,
                        const ImageSpan& image);
    // A marker or placeholder: the icon when the theme draws icons and the
    // caller wants one, else the text.
    ElementBuilder make_glyph(std::string text, uint32_t icon, bool want_icon, glm::vec4 color, float scale,
                              int32_t size_px) const;

    // Blocks.
    void build_block(uint32_t parent, const Block& block, const InlineStyle& style);
    void build_block_list(uint32_t parent, const std::vector<Block>& blocks, const InlineStyle& style);
    void build_quote(uint32_t parent, const QuoteBlock& quote, const InlineStyle& style);
    void build_code(uint32_t parent, const CodeBlock& code);
    void build_table(uint32_t parent, const TableBlock& table, const InlineStyle& style);
    void build_list(uint32_t parent, const ListBlock& list, const InlineStyle& style);
    void build_details(uint32_t parent, const DetailsBlock& details, const InlineStyle& style);

    // A label with the body family and the style's face, size and colour.
    ElementBuilder body_label(std::string text, const InlineStyle& style) const;
    // The family with only its regular face set.
    FontFamilyHandles regular_only() const;

    UIContext& ctx;
    const PreviewTheme& theme;
    const BlockBuildHooks& hooks;
    RunMeasureContext measure;
    SegmentCursor cursor;
    uint32_t block_index = 0;
    int32_t task_ordinal = 0;
    int32_t details_ordinal = 0;
    int32_t table_ordinal = 0;

private:
    std::vector<float> table_metrics_or_measure(const TableBlock& table, int32_t ordinal, const InlineStyle& style,
                                                std::vector<float>& minimum);
};

// Base style of a block, and the heading and quote styles derived from a style.
InlineStyle base_style(const PreviewTheme& theme);
InlineStyle heading_style(const PreviewTheme& theme, const InlineStyle& from, int32_t level);
InlineStyle quote_style(const PreviewTheme& theme, const InlineStyle& from);

}  // namespace ui2::md
