/*
 * Turns parsed Markdown blocks into trees of UI elements. build_document_subtree makes one subtree
 * per block; build_block_subtree first offers the block to the caller's hooks, and otherwise
 * flattens it into plain segments and walks block and segments in step. The state shared by the
 * builder methods is the segment cursor: a step must take the segments of what it builds in the
 * order flatten_block_segments emitted them, or the cursor reports a desync. Selectable labels,
 * some of them invisible, carry the segment text so that a selection can be mapped back to
 * Markdown, while decorations are kept unselectable.
 */
#include "ui2/md/subtree_builder.hpp"

#include <cmath>
#include <memory>
#include <utility>

#include "diagram/parser/line_index.hpp"
#include "subtree_builder_state.hpp"
#include "ui2/core/component_registry.hpp"
#include "ui2/core/log.hpp"
#include "ui2/elements/selectable_text.hpp"
#include "ui2/input/text_selection.hpp"
#include "ui2/layout/image_config.hpp"
#include "ui2/md/clipboard_export.hpp"

namespace ui2::md {

namespace {

constexpr const char* kDesynced = "md builder desynced from flatten_block_segments";
constexpr glm::vec4 kTransparent{0.0f, 0.0f, 0.0f, 0.0f};

bool has_bits(SpanStyle style, SpanStyle bit) noexcept { return (style & bit) != SpanStyle::None; }

// Text size factor of Small and Big, also under a sub- or superscript.
float size_factor(SpanStyle bits) {
    // Small is 0.85 and Big 1.25; both together multiply to 1.0625. A sub- or superscript
    // multiplies the result by a further 0.75, so small text in a superscript gets 0.85 * 0.75 =
    // 0.6375. If one factor changes, the combined constants have to change with it.
    const bool small = has_bits(bits, SpanStyle::Small);
    const bool big = has_bits(bits, SpanStyle::Big);
    const bool shifted = has_bits(bits, SpanStyle::Subscript) || has_bits(bits, SpanStyle::Superscript);
    if (small && big) return shifted ? 0.79687506f : 1.0625f;
    if (small) return shifted ? 0.6375f : 0.85f;
    if (big) return shifted ? 0.9375f : 1.25f;
    return shifted ? 0.75f : 1.0f;
}

// Translates style bits into a RunStyle, leaving each field the bits do not touch at its default
// so that looks_plain can recognise text needing no span. Where bits compete for a field, the
// later assignment wins.
RunStyle styled_text_style(const PreviewTheme& theme, SpanStyle bits) {
    RunStyle rs;
    const bool bold = has_bits(bits, SpanStyle::Bold);
    const bool italic = has_bits(bits, SpanStyle::Italic);
    if (bold && italic) {
        rs.face = TextFace::BoldItalic;
    } else if (bold) {
        rs.face = TextFace::Bold;
    } else if (italic) {
        rs.face = TextFace::Italic;
    }
    rs.underline = has_bits(bits, SpanStyle::Underline);
    if (has_bits(bits, SpanStyle::Strike)) {
        rs.strikethrough = true;
        // Struck text is also muted. resolve_run_style overwrites this colour for code and links,
        // which keep the strikethrough line but show their own colour.
        rs.color = theme.muted_text_color;
    }
    if (has_bits(bits, SpanStyle::Mark)) rs.background = theme.mark_background;
    if (has_bits(bits, SpanStyle::Samp) || has_bits(bits, SpanStyle::Kbd)) rs.monospace = true;
    // Comes after Mark on purpose of precedence: text that is both marked and Kbd ends up with the
    // inline code background. Samp turns on monospace only and leaves a Mark background in place.
    if (has_bits(bits, SpanStyle::Kbd)) rs.background = theme.inline_code_background;
    if (has_bits(bits, SpanStyle::Subscript) || has_bits(bits, SpanStyle::Superscript)) {
        // The shift is a fraction of the text size, positive for subscript and negative for
        // superscript. Subscript wins when both bits are set.
        rs.baseline_shift = has_bits(bits, SpanStyle::Subscript) ? 0.25f : -0.25f;
    }
    rs.scale = size_factor(bits);
    return rs;
}

// Has to test each field that styled_text_style can set. A field added to RunStyle but not tested
// here would be dropped by make_run_span whenever it is the only one that differs.
bool looks_plain(const RunStyle& rs) {
    return !rs.face && !rs.color && !rs.background && !rs.monospace && !rs.underline && !rs.strikethrough &&
           rs.baseline_shift == 0.0f && rs.scale == 1.0f;
}

TextStyle text_style(const FontFamilyHandles& family, TextFace face, int32_t size, glm::vec4 color) {
    TextStyle style;
    style.family = family;
    style.face = face;
    style.size = size;
    style.color = color;
    return style;
}

SpanStyle segment_bits(const PlainSegment& segment) { return segment.style; }

// Relies on the alternatives of InlineRun standing in the same order as the matching SegmentKind
// values, starting at zero. Reordering either one makes take() report a kind mismatch.
SegmentKind segment_kind_of(const InlineRun& run) { return static_cast<SegmentKind>(run.index()); }

}  // namespace

// ---------------------------------------------------------------- cursor

const PlainSegment& SegmentCursor::take(SegmentKind expected) {
    if (next >= count) {
        log::write_line(log::Level::Error, "md builder: segment stream exhausted (expected kind {})",
                        static_cast<int>(expected));
        log::assert_fail(kDesynced);
    }
    const PlainSegment& segment = segments[next];
    if (segment.kind != expected) {
        log::write_line(log::Level::Error, "md builder: segment kind mismatch at {} (got {}, expected {})", next,
                        static_cast<int>(segment.kind), static_cast<int>(expected));
        log::assert_fail(kDesynced);
    }
    ++next;
    return segment;
}

// Called once the whole block is built. Leftover segments mean that some builder step took fewer
// than flatten_block_segments emitted, an error that take() alone cannot notice at the end of the
// stream.
void SegmentCursor::expect_consumed() const {
    if (next == count) return;
    log::write_line(log::Level::Error, "md builder: segment stream not fully consumed");
    log::assert_fail(kDesynced);
}

// ---------------------------------------------------------------- run styles

RunStyle resolve_run_style(const PreviewTheme& theme, RunKind kind, SpanStyle bits) {
    switch (kind) {
        case RunKind::Styled: return styled_text_style(theme, bits);
        case RunKind::Code: {
            RunStyle rs = styled_text_style(theme, bits);
            rs.monospace = true;
            // Overrides the muted colour of Strike, and the next line overrides the background of
            // Mark.
            rs.color = theme.code_text_color;
            rs.background = theme.inline_code_background;
            return rs;
        }
        case RunKind::Link:
        case RunKind::AutoLink: {
            RunStyle rs = styled_text_style(theme, bits);
            rs.color = theme.link_color;
            rs.underline = true;
            return rs;
        }
        case RunKind::Image: {
            RunStyle rs;
            rs.face = TextFace::Italic;
            rs.color = theme.image_alt_color;
            return rs;
        }
        case RunKind::Plain:
        case RunKind::LineBreak: break;
    }
    return RunStyle{};
}

// Builds the rich text span for the bytes from begin up to end of a label, or returns nothing when
// the run looks like the label's own text. size_px is the size of the surrounding text, from which
// the scaled size and the baseline offset are derived.
std::optional<text::RichTextSpan> make_run_span(const PreviewTheme& theme, RunKind kind, SpanStyle bits,
                                                int32_t begin, int32_t end, int32_t size_px) {
    const RunStyle rs = resolve_run_style(theme, kind, bits);
    if (looks_plain(rs)) return std::nullopt;
    text::RichTextSpan span;
    span.start = begin;
    span.end = end;
    span.color = rs.color;
    span.background = rs.background;
    // The cast needs TextFace and text::FontStyle to number their faces alike.
    if (rs.face) span.font_style = static_cast<text::FontStyle>(*rs.face);
    // Without a valid code font the span keeps the label's font, so monospace text still gets its
    // colour and background. Bold code falls back to the regular code font when there is no bold
    // one.
    if (rs.monospace && theme.code_font.valid()) {
        const bool bold = rs.face == TextFace::Bold || rs.face == TextFace::BoldItalic;
        span.font = bold && theme.code_bold_font.valid() ? theme.code_bold_font : theme.code_font;
    }
    if (rs.scale != 1.0f) {
        // Rounds to the nearest pixel and never goes below 1. At 14 px a subscript gives 14 * 0.75
        // + 0.5 = 11, and small text gives 11.9 + 0.5, cut to 12.
        span.size_px = std::max(1, static_cast<int32_t>(static_cast<float>(size_px) * rs.scale + 0.5f));
    }
    span.underline = rs.underline;
    span.strikethrough = rs.strikethrough;
    // The cast cuts toward zero, unlike the rounding of the size: at 14 px the offset is 3 for a
    // subscript and -3 for a superscript, both from 3.5.
    span.baseline_offset = static_cast<int32_t>(static_cast<float>(size_px) * rs.baseline_shift);
    return span;
}

// Cuts text after each group of spaces, so that a wrapping row can break between the pieces.
// Spaces stay at the end of the piece before them: "a  b c" gives "a  ", "b " and "c", and a
// leading space becomes a piece of its own. Joined together the pieces equal the input, which the
// selection offsets depend on. Empty text gives no pieces. The views point into the caller's text.
std::vector<std::string_view> split_wrap_words(std::string_view text) {
    std::vector<std::string_view> pieces;
    std::size_t start = 0;
    std::size_t i = 0;
    while (i < text.size()) {
        if (text[i] != ' ') {
            ++i;
            continue;
        }
        while (i < text.size() && text[i] == ' ') ++i;
        pieces.push_back(text.substr(start, i - start));
        start = i;
    }
    if (start < text.size()) pieces.push_back(text.substr(start));
    return pieces;
}

// ---------------------------------------------------------------- styles

InlineStyle base_style(const PreviewTheme& theme) {
    return InlineStyle{theme.text_color, TextFace::Regular, theme.base_px, TextAlign::Start};
}

// Replaces colour, face and size but keeps the alignment. Inside a quote the heading colour
// therefore wins over the muted colour that quote_style passed down.
InlineStyle heading_style(const PreviewTheme& theme, const InlineStyle& from, int32_t level) {
    InlineStyle style = from;
    style.color = theme.heading_color;
    style.face = TextFace::Bold;
    style.size_px = theme.heading_px(level);
    return style;
}

InlineStyle quote_style(const PreviewTheme& theme, const InlineStyle& from) {
    InlineStyle style = from;
    style.color = theme.muted_text_color;
    return style;
}

// ---------------------------------------------------------------- labels and glyphs

FontFamilyHandles SubtreeBuilder::regular_only() const {
    FontFamilyHandles family;
    family.regular = theme.body_family.regular;
    return family;
}

ElementBuilder SubtreeBuilder::body_label(std::string text, const InlineStyle& style) const {
    ElementBuilder b;
    b.size(Size::fit(), Size::fit())
        .text(std::move(text))
        .text_style(text_style(theme.body_family, style.face, style.size_px, style.color));
    b.label_->line_spacing = theme.line_height;
    return b;
}

// Makes either an icon or a text glyph as decoration. The icon is used only when the theme enables
// icons and the caller wants one; otherwise the text stands in for it. The text is not selectable,
// as it belongs to no segment and would otherwise be mixed into the text that
// attach_selection_source compares.
ElementBuilder SubtreeBuilder::make_glyph(std::string text, uint32_t icon, bool want_icon, glm::vec4 color,
                                          float scale, int32_t size_px) const {
    ElementBuilder b;
    if (theme.use_icons && want_icon) {
        IconTrait record;
        record.provider = theme.icons;
        record.icon_id = static_cast<int32_t>(icon);
        record.tint = color;
        // Rounds the scaled side to whole pixels, with a minimum of 1. The box around it ignores
        // the scale: it is size_px high and 4 px wider than that, so glyphs of different scale
        // take up the same room.
        const float side = std::max(1.0f, std::trunc(scale * static_cast<float>(size_px) + 0.5f));
        record.width = side;
        record.height = side;
        b.size(Size::fixed(static_cast<float>(size_px + 4)), Size::fixed(static_cast<float>(size_px))).icon(record);
        return b;
    }
    b.size(Size::fit(), Size::fit())
        .text(std::move(text))
        .text_style(text_style(regular_only(), TextFace::Regular, size_px, color))
        .selectable(false);
    return b;
}

// ---------------------------------------------------------------- inline content

void SubtreeBuilder::build_inline_content(uint32_t parent, const std::vector<InlineRun>& runs,
                                          const InlineStyle& style) {
    InlineStyle own = style;
    bool flow = false;
    for (const InlineRun& run : runs) {
        if (const auto* styled = std::get_if<StyledText>(&run); styled && has_bits(styled->style, SpanStyle::Center)) {
            // A single centred run centres the whole paragraph, because alignment belongs to the
            // label or row and not to a span.
            own.align = TextAlign::Centre;
        }
        const RunKind kind = run_kind(run);
        flow = flow || kind == RunKind::Link || kind == RunKind::AutoLink || kind == RunKind::Image;
    }
    if (flow) {
        build_inline_flow(parent, runs, own);
    } else {
        build_text_paragraph(parent, runs, own);
    }
}

void SubtreeBuilder::build_text_paragraph(uint32_t parent, const std::vector<InlineRun>& runs,
                                          const InlineStyle& style) {
    std::string text;
    std::vector<text::RichTextSpan> spans;
    for (const InlineRun& run : runs) {
        const PlainSegment& segment = take(segment_kind_of(run));
        // Must be read before the segment is appended, since the span covers the bytes from here
        // to the new end of the text.
        const auto begin = static_cast<int32_t>(text.size());
        text += segment.text;
        // The text of the break has already been appended and its segment taken; a break merely
        // needs no span.
        if (run_kind(run) == RunKind::LineBreak) continue;
        if (auto span = make_run_span(theme, run_kind(run), segment_bits(segment), begin,
                                      static_cast<int32_t>(text.size()), style.size_px)) {
            spans.push_back(*span);
        }
    }
    ElementBuilder b = body_label(std::move(text), style);
    b.width(Size::fill(1.0f)).text_align(style.align, TextAlign::Start).selectable(true);
    b.label_->rich_spans = std::move(spans);
    ctx.create(std::move(b), parent);
}

// Lays the runs out as a column of wrapping rows, one row for each stretch between hard line
// breaks. Text is cut into word pieces with a label each, so that a row can wrap between words and
// around links and images.
void SubtreeBuilder::build_inline_flow(uint32_t parent, const std::vector<InlineRun>& runs, const InlineStyle& style) {
    ElementBuilder fb;
    fb.size(Size::fill(1.0f), Size::fit()).layout(LayoutDirection::Vertical, 0.0f);
    const uint32_t flow = ctx.create(std::move(fb), parent);
    uint32_t row = add_line_row(flow, style);
    for (const InlineRun& run : runs) {
        const RunKind kind = run_kind(run);
        switch (kind) {
            case RunKind::LineBreak:
                // Goes into the column between the two rows. It takes up no space but keeps the
                // text of the break in the selectable labels, in its place between the text before
                // and after it.
                add_hidden_text(flow, SegmentKind::LineBreak);
                row = add_line_row(flow, style);
                break;
            case RunKind::Plain:
            case RunKind::Styled:
            case RunKind::Code: {
                const PlainSegment& segment = take(segment_kind_of(run));
                for (const std::string_view piece : split_wrap_words(segment.text)) {
                    add_text_run(row, piece, kind, segment_bits(segment), style);
                }
                break;
            }
            case RunKind::Link:
            case RunKind::AutoLink: add_link_label(row, take(segment_kind_of(run)), style); break;
            case RunKind::Image:
                add_image_cell(row, take(SegmentKind::ImageSpan), style, std::get<ImageSpan>(run));
                break;
        }
    }
}

uint32_t SubtreeBuilder::add_line_row(uint32_t parent, const InlineStyle& style) {
    ElementBuilder rb;
    rb.size(Size::fill(1.0f), Size::fit()).layout(LayoutDirection::Horizontal, 0.0f).wrap();
    rb.element.container_extra = style.align == TextAlign::Centre ? 1 : (style.align == TextAlign::End ? 2 : 0);
    const uint32_t row = ctx.create(std::move(rb), parent);
    // A label of zero width whose height is that of the text, so that a row without pieces, as
    // between two line breaks, still takes up a line. It is not selectable, or its space would
    // become part of the selected text.
    ElementBuilder strut = body_label(" ", style);
    strut.width(Size::fixed(0.0f)).selectable(false);
    ctx.create(std::move(strut), row);
    return row;
}

void SubtreeBuilder::add_text_run(uint32_t parent, std::string_view text, RunKind kind, SpanStyle bits,
                                  const InlineStyle& style) {
    ElementBuilder b = body_label(std::string(text), style);
    b.selectable(true);
    if (auto span = make_run_span(theme, kind, bits, 0, static_cast<int32_t>(text.size()), style.size_px)) {
        b.label_->rich_spans.push_back(*span);
    }
    ctx.create(std::move(b), parent);
}

// Cuts the link text into word pieces so that a long link can wrap. The pieces share colour and
// underline, and each one gets the click handler, so the link works wherever it is clicked.
void SubtreeBuilder::add_link_label(uint32_t parent, const PlainSegment& segment, const InlineStyle& style) {
    InlineStyle link = style;
    link.color = theme.link_color;
    for (const std::string_view piece : split_wrap_words(segment.text)) {
        ElementBuilder b = body_label(std::string(piece), link);
        b.selectable(true);
        if (auto span = make_run_span(theme, RunKind::Link, segment_bits(segment), 0,
                                      static_cast<int32_t>(piece.size()), style.size_px)) {
            b.label_->rich_spans.push_back(*span);
        }
        if (hooks.on_link_click && segment.target) {
            // Captures copies of the hook and the URL, because the handler stays with the element
            // after the builder and its segments are gone.
            b.label_->on_click = [hook = hooks.on_link_click, url = *segment.target] { hook(url); };
        }
        ctx.create(std::move(b), parent);
    }
}

// Takes a segment that has no visible form, such as a separator, and stores its text in a
// transparent label of zero size. The label is selectable, so the text still counts when the
// labels of a block are joined.
void SubtreeBuilder::add_hidden_text(uint32_t parent, SegmentKind expected) {
    const PlainSegment& segment = take(expected);
    ElementBuilder b;
    TextStyle style;
    style.family = regular_only();
    style.color = kTransparent;
    b.size(Size::fixed(0.0f), Size::fixed(0.0f)).text(segment.text).text_style(style).selectable(true);
    ctx.create(std::move(b), parent);
}

void SubtreeBuilder::add_rule(uint32_t parent) {
    // The marker has to be taken although its text is not used, or the next take() would find it
    // in place of its own segment.
    take(SegmentKind::RuleMarker);
    ElementBuilder b;
    b.size(Size::fill(1.0f), Size::fixed(1.0f)).panel_color(theme.rule_color);
    ctx.create(std::move(b), parent);
}

// ---------------------------------------------------------------- image cells

namespace {

struct DisplaySize {
    float width = 0.0f;
    float height = 0.0f;
};

// Works out the shown size from the size asked for and the natural size iw by ih; zero means
// unknown. With one side given, the other follows the natural ratio: width 200 for a 400 by 300
// image gives height 300 * 200 / 400 = 150. With both given, the natural size does not matter.
// With neither, the result is 0 by 0 and the caller leaves the sizing alone.
DisplaySize display_size(const ImageSpan& image, float iw, float ih) {
    DisplaySize d;
    if (image.width > 0.0f) {
        d.width = image.width;
        if (image.height > 0.0f) {
            d.height = image.height;
        } else if (iw > 0.0f) {
            d.height = ih * image.width / iw;
        }
    } else if (image.height > 0.0f) {
        d.height = image.height;
        if (ih > 0.0f) d.width = iw * image.height / ih;
    }
    return d;
}

}  // namespace

// Builds a vertical cell holding the image and, depending on its load state, what stands in for
// it. A loaded image gets hidden alt text; one still loading shows a glyph and the alt text; a
// missing or failed one adds a message, and a failed one may add a Retry button. In each case the
// alt text sits in exactly one selectable label.
void SubtreeBuilder::add_image_cell(uint32_t parent, const PlainSegment& segment, const InlineStyle& style,
                                    const ImageSpan& image) {
    ElementBuilder cb;
    cb.size(Size::fit(), Size::fit()).layout(LayoutDirection::Vertical, 2.0f);
    if (image.link && hooks.on_link_click) {
        cb.interactable(true).on_click([hook = hooks.on_link_click, url = *image.link] { hook(url); });
    }
    if (hooks.on_image_reload && segment.target) {
        ContextMenuItem item;
        item.label = "Reload image";
        cb.context_menu({item}, [hook = hooks.on_image_reload, src = *segment.target](std::span<const int>,
                                                                                        const std::string&, int) {
            hook(src);
        });
    }
    // The cell has to exist before make_image is called, which receives it as the parent for the
    // new element.
    const uint32_t cell = ctx.create(std::move(cb), parent);

    uint32_t image_element = 0;
    if (hooks.make_image && segment.target) image_element = hooks.make_image(ctx, cell, *segment.target, segment.text);
    if (image_element != 0 && !ctx.contains(image_element)) image_element = 0;  // an id of nothing: no image
    // Without an ImageConfig the element counts as neither loaded nor failed, so the placeholder
    // stays beside it and no error is shown.
    ImageConfig* state = image_element != 0 ? find_component<ImageConfig>(ctx, image_element) : nullptr;
    const bool loaded = state && state->status == ImageLoadStatus::Ready;
    const bool failed = state && state->status == ImageLoadStatus::Failed;
    const std::string message = state ? state->error : std::string();

    if (image_element != 0) {
        const float iw = state ? static_cast<float>(state->natural_width) : 0.0f;
        const float ih = state ? static_cast<float>(state->natural_height) : 0.0f;
        const DisplaySize d = display_size(image, iw, ih);
        if (d.width > 0.0f) {
            for (const uint32_t id : {cell, image_element}) {
                if (Element* e = ctx.find_element(id)) {
                    // The given width acts as an upper limit: cell and image fill the space there
                    // is and shrink with a narrow parent. Both need it, as the image lies inside
                    // the cell.
                    e->width = Size::fill(1.0f);
                    e->max_width = d.width;
                    ctx.mark_dirty(id, Dirty::Layout);
                }
            }
            if (d.height > 0.0f) {
                if (Element* e = ctx.find_element(image_element)) e->height = Size::fit();
                const float ratio = d.height / d.width;
                // Derives the height from the width the layout grants, so a shrunken image keeps
                // its shape. For 200 by 150 the ratio is 0.75, and at a width of 120 the height
                // becomes 90. The height is set to fit above so that it follows this measure.
                ctx.set_trait(image_element, MeasureTrait{[ratio](float w) { return glm::vec2(w, w * ratio); }});
            }
        }
        // With both sides given, the box may differ from the natural ratio, so the image is
        // stretched to fill it.
        if (image.width > 0.0f && image.height > 0.0f && state) state->fit = ImageFit::Stretch;
        // Collapses the failed image so that only the message shows. This must follow the sizing
        // above, which would set the width back to fill and the height to fit.
        if (failed) {
            if (Element* e = ctx.find_element(image_element)) {
                e->width = Size::fixed(0.0f);
                e->height = Size::fixed(0.0f);
                ctx.mark_dirty(image_element, Dirty::Layout);
            }
        }
    }

    if (loaded) {
        ElementBuilder hidden;
        TextStyle hs;
        hs.family = regular_only();
        hs.size = 1;
        hs.color = kTransparent;
        // Keeps the alt text selectable and copyable although the image itself is shown in its
        // place.
        hidden.size(Size::fixed(0.0f), Size::fixed(0.0f)).text(segment.text).text_style(hs).selectable(true);
        ctx.create(std::move(hidden), cell);
        return;
    }

    ElementBuilder pb;
    pb.size(Size::fit(), Size::fit()).layout(LayoutDirection::Horizontal, 0.0f);
    const uint32_t placeholder = ctx.create(std::move(pb), cell);
    glm::vec4 glyph_color = theme.image_alt_color;
    glyph_color.a *= 0.6f;
    ctx.create(make_glyph("\xF0\x9F\x96\xBC ", theme.image_icon, true, glyph_color, 1.0f, style.size_px), placeholder);
    InlineStyle alt{theme.image_alt_color, TextFace::Italic, style.size_px, TextAlign::Start};
    ElementBuilder alt_label = body_label(segment.text, alt);
    alt_label.selectable(true);
    ctx.create(std::move(alt_label), placeholder);

    // An image that is still loading matches neither case and keeps just the placeholder. The
    // loader's own message is preferred over the general one.
    if (image_element == 0 || failed) {
        std::string text = image_element == 0 ? "Image unavailable"
                                              : (message.empty() ? "Image could not be loaded" : message);
        ElementBuilder mb;
        mb.size(Size::fit(), Size::fit())
            .text(std::move(text))
            .text_style(text_style(regular_only(), TextFace::Regular, style.size_px, theme.image_alt_color))
            .selectable(false);
        ctx.create(std::move(mb), cell);
    }
    if (failed && hooks.on_image_reload && segment.target) {
        ButtonTrait button;
        button.label = "Retry";
        button.label_style = text_style(theme.body_family, TextFace::Regular, style.size_px, theme.link_color);
        button.on_click = [hook = hooks.on_image_reload, src = *segment.target] { hook(src); };
        ElementBuilder rb;
        rb.size(Size::fit(), Size::fit()).button(std::move(button));
        ctx.create(std::move(rb), cell);
    }
}

// ---------------------------------------------------------------- code cards

void SubtreeBuilder::build_code(uint32_t parent, const CodeBlock& code) {
    std::optional<std::vector<text::RichTextSpan>> final_spans;
    LineHighlighter* highlighter = nullptr;
    if (hooks.highlight_code) final_spans = hooks.highlight_code(code.info, code.text);
    if (!final_spans && hooks.make_line_highlighter) highlighter = hooks.make_line_highlighter(code.info);

    std::string text;
    std::vector<text::RichTextSpan> spans;
    // Carried from one line to the next, so that a construct spanning several lines can go on
    // where the last line ended. Lines must therefore be highlighted in order, each exactly once.
    int32_t state = 0;
    // Only the number of lines is used here. It must agree with the flattened stream, which holds
    // one CodeLine per line and a LineBreak between two lines: "a", newline, "b" takes CodeLine,
    // LineBreak, CodeLine.
    const std::vector<std::string_view> lines = diagram::parser::split_lines_keep_last(code.text);
    for (std::size_t i = 0; i < lines.size(); ++i) {
        const PlainSegment& line = take(SegmentKind::CodeLine);
        const auto line_start = static_cast<int32_t>(text.size());
        text += line.text;
        if (highlighter != nullptr) {
            LineHighlight result = highlighter->highlight_line(line.text, state);
            state = result.state;
            const auto length = static_cast<int32_t>(line.text.size());
            for (const HighlightToken& token : result.tokens) {
                // Tokens outside their line are cut to it; nothing is left of an empty one.
                const int32_t begin = std::clamp(token.begin, 0, length);
                const int32_t end = std::clamp(token.end, 0, length);
                if (end <= begin) continue;
                text::RichTextSpan span;
                // Tokens count from the start of their line, spans from the start of the whole
                // text. After a first line of 6 bytes and a break of one byte, a token from 0 to 3
                // becomes a span from 7 to 10.
                span.start = line_start + begin;
                span.end = line_start + end;
                span.color = token.color;
                spans.push_back(span);
            }
        }
        if (i + 1 < lines.size()) text += take(SegmentKind::LineBreak).text;
    }
    // Spans from highlight_code are used as they come, without clamping, so their offsets have to
    // refer to the joined text and not to single lines.
    if (final_spans) spans = std::move(*final_spans);

    ElementBuilder card;
    card.name("md_code_card")
        .size(Size::fill(1.0f), Size::fit())
        .layout(LayoutDirection::Vertical, 0.0f)
        .panel_color(theme.code_background)
        .corner_radius(4.0f)
        .border(1.0f, theme.border_color);
    const uint32_t card_id = ctx.create(std::move(card), parent);

    // The header exists only for the copy button; without the hook the language name is not shown
    // either. Its label is not selectable, which keeps the name out of the selected code.
    if (hooks.on_copy) {
        ElementBuilder header;
        header.name("md_code_header")
            .size(Size::fill(1.0f), Size::fixed(30.0f))
            .layout(LayoutDirection::Horizontal, 6.0f)
            .padding(glm::vec4(8.0f, 3.0f, 8.0f, 3.0f));
        const uint32_t header_id = ctx.create(std::move(header), card_id);

        ElementBuilder language;
        language.size(Size::flex(1.0f), Size::fill(1.0f))
            .text(code.info.empty() ? std::string("Code") : code.info)
            .text_style(text_style(theme.body_family, TextFace::Regular, theme.base_px, theme.muted_text_color))
            .ellipsis(TextOverflow::Ellipsis)
            .text_align(TextAlign::Start, TextAlign::Centre)
            .selectable(false);
        ctx.create(std::move(language), header_id);

        ButtonTrait button;
        button.label = "Copy";
        button.label_style = text_style(theme.body_family, TextFace::Regular, theme.base_px, theme.text_color);
        button.h_align = TextAlign::Centre;
        button.v_align = TextAlign::Centre;
        button.normal = Visual{VisualKind::Fill, {}, {1.0f, 1.0f}, kTransparent};
        button.hovered = Visual{VisualKind::Fill, {}, {1.0f, 1.0f}, theme.inline_code_background};
        button.pressed = Visual{VisualKind::Fill, {}, {1.0f, 1.0f}, theme.border_color};
        button.disabled = Visual{VisualKind::Fill, {}, {1.0f, 1.0f}, kTransparent};
        // Copies the source text of the block and the hook into the handler, which outlives this
        // call.
        button.on_click = [hook = hooks.on_copy, copied = code.text] { hook(copied); };
        ElementBuilder copy;
        copy.name("md_code_copy")
            .size(Size::fixed(52.0f), Size::fill(1.0f))
            .corner_radius(4.0f)
            .button(std::move(button))
            .tooltip("Copy code");
        ctx.create(std::move(copy), header_id);
    }

    ElementBuilder scroll;
    scroll.name("md_code_scroll")
        .size(Size::fill(1.0f), Size::fit())
        .layout(LayoutDirection::Vertical, 0.0f)
        .padding(glm::vec4(0.0f, 0.0f, 0.0f, 6.0f))
        .scroll(2);
    scroll.scroll_->track_color = theme.scrollbar_track_color;
    scroll.scroll_->thumb_color = theme.scrollbar_thumb_color;
    scroll.scroll_->wheel_target = 0;
    const uint32_t scroll_id = ctx.create(std::move(scroll), card_id);

    FontFamilyHandles mono;
    mono.regular = theme.code_font;
    ElementBuilder label;
    // A container without children: its fit size counts the padding, which a
    // leaf's measured text size does not, and the code would have no room.
    label.name("md_code_text")
        .size(Size::fit(), Size::fit())
        .layout(LayoutDirection::Vertical, 0.0f)
        .padding(12.0f)
        .text(std::move(text))
        .text_style(text_style(mono, TextFace::Regular, theme.base_px, theme.code_text_color))
        .text_align(TextAlign::Start, TextAlign::Start)
        .selectable(true);
    label.label_->rich_spans = std::move(spans);
    ctx.create(std::move(label), scroll_id);
}

// ---------------------------------------------------------------- block dispatch

void SubtreeBuilder::build_quote(uint32_t parent, const QuoteBlock& quote, const InlineStyle& style) {
    take(SegmentKind::QuoteStart);
    ElementBuilder box;
    box.size(Size::fill(1.0f), Size::fit())
        .layout(LayoutDirection::Vertical, 3.0f)
        .padding(glm::vec4(11.0f, 0.0f, 0.0f, 0.0f))
        .panel(Visual{VisualKind::None, {}, {1.0f, 1.0f}, kTransparent})
        .border(3.0f, theme.quote_bar_color, 8);
    const uint32_t box_id = ctx.create(std::move(box), parent);
    build_block_list(box_id, quote.children, quote_style(theme, style));
}

// Sends a block to the builder for its kind. Each branch has to take all segments of its block,
// since the next block starts at the cursor's position. Code and rules get no inline style, as
// they take their look from the theme alone.
void SubtreeBuilder::build_block(uint32_t parent, const Block& block, const InlineStyle& style) {
    switch (block.kind()) {
        case BlockKind::Heading: {
            const auto& heading = std::get<HeadingBlock>(block);
            take(SegmentKind::HeadingStart);
            build_inline_content(parent, heading.runs, heading_style(theme, style, heading.level));
            break;
        }
        case BlockKind::Paragraph: build_inline_content(parent, std::get<ParagraphBlock>(block).runs, style); break;
        case BlockKind::Code: build_code(parent, std::get<CodeBlock>(block)); break;
        case BlockKind::List: build_list(parent, std::get<ListBlock>(block), style); break;
        case BlockKind::Quote: build_quote(parent, std::get<QuoteBlock>(block), style); break;
        case BlockKind::Rule: add_rule(parent); break;
        case BlockKind::Table: build_table(parent, std::get<TableBlock>(block), style); break;
        case BlockKind::Details: build_details(parent, std::get<DetailsBlock>(block), style); break;
    }
}

void SubtreeBuilder::build_block_list(uint32_t parent, const std::vector<Block>& blocks, const InlineStyle& style) {
    for (std::size_t i = 0; i < blocks.size(); ++i) {
        // A separator stands between two blocks and not before the first or after the last, so
        // three blocks take two. An empty list takes nothing.
        if (i > 0) add_hidden_text(parent, SegmentKind::Separator);
        build_block(parent, blocks[i], style);
    }
}

// Builds one block and returns the id of its root element. custom_block is asked first for any
// kind of block, then custom_code_block for code; a hook that returns no value declines, and the
// next choice applies. A block made by a hook is neither flattened nor checked against segments.
uint32_t build_block_subtree(UIContext& ctx, uint32_t parent, const Block& block, const PreviewTheme& theme,
                             const BlockBuildHooks& hooks, uint32_t block_index) {
    // Checked before the hooks run, so that they are not handed a block without a value.
    if (block.valueless_by_exception()) throw std::bad_variant_access();
    if (hooks.custom_block) {
        if (std::optional<uint32_t> id = hooks.custom_block(ctx, parent, block, static_cast<int>(block_index))) {
            return *id;
        }
    }
    if (const auto* code = std::get_if<CodeBlock>(&block); code && hooks.custom_code_block) {
        if (std::optional<uint32_t> id = hooks.custom_code_block(ctx, parent, code->info, code->text)) return *id;
    }
    // Has to outlive the builder, whose cursor reads from it during the whole walk.
    const std::vector<PlainSegment> segments = flatten_block_segments(block);
    ElementBuilder root;
    root.size(Size::fill(1.0f), Size::fit()).layout(LayoutDirection::Vertical, 0.0f);
    const uint32_t id = ctx.create(std::move(root), parent);
    SubtreeBuilder builder(ctx, theme, hooks, segments, block_index);
    builder.build_block(id, block, base_style(theme));
    builder.cursor.expect_consumed();
    return id;
}

namespace {

// Gives the block's labels one source of Markdown when, together, they
// spell the block's plain text.
void attach_selection_source(UIContext& ctx, uint32_t root, const Block& block) {
    // The order of these labels matters: their texts are joined in it, and the offsets below count
    // along it.
    const std::vector<ElementId> labels = selectable_elements_including_nested(ctx, root);
    std::string joined;
    for (const ElementId id : labels) joined += ctx.trait<LabelTrait>(id).text;
    // Offsets into the labels are valid for the Markdown export only if both texts agree byte for
    // byte. If they differ, as they may for a block built by a hook, the labels are left without a
    // source.
    if (joined != block_plain_text(block)) return;
    // One source is shared by the labels of the block. It holds its own copy of the block, so it
    // does not depend on the document staying alive.
    auto source = std::make_shared<SelectionTextSource>(
        [copy = block](int32_t start, int32_t end) { return export_block_markdown(copy, start, end); });
    int32_t offset = 0;
    for (const ElementId id : labels) {
        LabelTrait& label = ctx.trait<LabelTrait>(id);
        label.selection_source = source;
        // The position of the label's first byte in the block's plain text. Labels "see " and
        // "docs" get offsets 0 and 4, so byte 1 of the second is byte 5 of the block.
        label.source_offset = offset;
        offset += static_cast<int32_t>(label.text.size());
    }
}

}  // namespace

// Builds the blocks in document order and returns their root ids, where entry i belongs to
// doc.blocks[i]. The same i is passed on as the block index for the hooks.
std::vector<uint32_t> build_document_subtree(UIContext& ctx, uint32_t parent, const MarkdownDocument& doc,
                                             const PreviewTheme& theme, const BlockBuildHooks& hooks) {
    std::vector<uint32_t> ids;
    ids.reserve(doc.blocks.size());
    for (std::size_t i = 0; i < doc.blocks.size(); ++i) {
        const uint32_t id = build_block_subtree(ctx, parent, doc.blocks[i], theme, hooks, static_cast<uint32_t>(i));
        ids.push_back(id);
        // Needs the finished subtree, because it gathers the labels already created under the
        // root. It also runs for roots returned by hooks.
        attach_selection_source(ctx, id, doc.blocks[i]);
    }
    return ids;
}

}  // namespace ui2::md
