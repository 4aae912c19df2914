// Lists with their markers and task boxes, and collapsible details blocks.

#include <memory>
#include <utility>

#include "subtree_builder_state.hpp"

namespace ui2::md {

namespace {

constexpr const char* kOpenArrow = "\xE2\x96\xBC";    // ▼
constexpr const char* kClosedArrow = "\xE2\x96\xB6";  // ▶
constexpr float kCheckedAlpha = 0.55f;

// What a details block's own click handler flips when no caller keeps the
// open state.
struct FallbackToggleBox {
    // Both ids stay 0 until build_details has created the arrow and the body, which happens after
    // the click handler is attached.
    uint32_t marker = 0;
    uint32_t body = 0;  // 0 without child blocks
    bool open = false;
};

// The label text is swapped in place, which works because build_details asks make_glyph for a text
// arrow and not an icon. A block without children flips only its arrow.
void toggle_locally(UIContext& ctx, FallbackToggleBox& box) {
    box.open = !box.open;
    if (box.body != 0) ctx.set_active(box.body, box.open);
    ctx.set_label_text(box.marker, box.open ? kOpenArrow : kClosedArrow);
}

}  // namespace

// Each item becomes a row holding the marker, an optional task box and a column for its child
// blocks. Segments are taken from the shared cursor in that same order, followed by a separator,
// so moving a build step here also means moving it in the segment stream.
void SubtreeBuilder::build_list(uint32_t parent, const ListBlock& list, const InlineStyle& style) {
    ElementBuilder lb;
    lb.size(Size::fill(1.0f), Size::fit()).layout(LayoutDirection::Vertical, 3.0f);
    const uint32_t list_id = ctx.create(std::move(lb), parent);
    for (std::size_t i = 0; i < list.items.size(); ++i) {
        const ListItem& item = list.items[i];
        ElementBuilder rb;
        rb.size(Size::fill(1.0f), Size::fit()).layout(LayoutDirection::Horizontal, 0.0f);
        const uint32_t row = ctx.create(std::move(rb), list_id);

        const PlainSegment& marker = take(SegmentKind::ListMarker);
        // Only bullets ask for an icon; an ordered item passes false and shows its marker text.
        ctx.create(make_glyph(marker.text, theme.bullet_icon, !list.ordered, theme.marker_color, theme.bullet_scale,
                              style.size_px),
                   row);

        // Copied per item so that fading a checked item does not reach its siblings.
        InlineStyle content_style = style;
        if (item.task) {
            const PlainSegment& box = take(SegmentKind::TaskBox);
            ElementBuilder gb =
                make_glyph(box.text, item.checked ? theme.task_checked_icon : theme.task_unchecked_icon, true,
                           theme.marker_color, 1.0f, style.size_px);
            // Without a hook the box is still drawn but takes no clicks. The handler captures
            // values instead of the builder, which is gone by the time of a click, and it passes
            // on the checked state from before that click.
            if (hooks.on_task_toggle) {
                gb.interactable(true).on_click([hook = hooks.on_task_toggle, block = static_cast<int>(block_index),
                                                ordinal = task_ordinal, checked = item.checked] {
                    hook(block, ordinal, checked);
                });
            }
            // Counted before the children are built and even without a hook, so ordinals follow
            // document order: a task is 0, the task nested in it 1 and its next sibling 2.
            ++task_ordinal;
            ctx.create(std::move(gb), row);
            // The fade multiplies down nested checked items: one level has 0.55 of the alpha, two
            // levels about 0.30.
            if (item.checked) content_style.color.a *= kCheckedAlpha;
        }

        ElementBuilder content;
        content.size(Size::flex(1.0f), Size::fit()).layout(LayoutDirection::Vertical, 3.0f);
        const uint32_t content_id = ctx.create(std::move(content), row);
        build_block_list(content_id, item.children, content_style);

        if (i + 1 < list.items.size()) add_hidden_text(list_id, SegmentKind::Separator);
    }
}

// Takes DetailsStart, one segment per summary run, then a separator and the child blocks if there
// are any. The ordinal is claimed before the children are built, so an outer block has a lower
// number than those nested in it.
void SubtreeBuilder::build_details(uint32_t parent, const DetailsBlock& details, const InlineStyle& style) {
    take(SegmentKind::DetailsStart);
    const int32_t ordinal = details_ordinal++;
    const auto block = static_cast<int>(block_index);

    // The caller keeps the state only when it both answers and hears about
    // clicks; otherwise the block toggles itself from its starting state.
    const bool hook_path = hooks.is_details_open && hooks.on_details_toggled;
    const bool open = hooks.is_details_open ? hooks.is_details_open(block, ordinal, details.open) : details.open;

    ElementBuilder column;
    column.size(Size::fill(1.0f), Size::fit()).layout(LayoutDirection::Vertical, 3.0f);
    const uint32_t column_id = ctx.create(std::move(column), parent);

    ElementBuilder header;
    header.size(Size::fill(1.0f), Size::fit()).layout(LayoutDirection::Horizontal, 6.0f);
    std::shared_ptr<FallbackToggleBox> box;
    // With both hooks, a closed block opens from anywhere on its header, while an open one closes
    // only from its arrow, which leaves the summary free for text selection.
    if (hook_path && !open) {
        header.interactable(true).on_click(
            [hook = hooks.on_details_toggled, block, ordinal] { hook(block, ordinal, true); });
    } else if (!hook_path) {
        box = std::make_shared<FallbackToggleBox>(FallbackToggleBox{0, 0, open});
        // The handler shares ownership of the box and refers to the context itself, not to the
        // builder's member, so it outlives the builder but not the context.
        header.interactable(true).on_click([&context = ctx, box] { toggle_locally(context, *box); });
    }
    const uint32_t header_id = ctx.create(std::move(header), column_id);

    ElementBuilder arrow = make_glyph(open ? kOpenArrow : kClosedArrow, 0, false, theme.marker_color, 1.0f,
                                      style.size_px);
    if (hook_path && open) {
        arrow.interactable(true).on_click(
            [hook = hooks.on_details_toggled, block, ordinal] { hook(block, ordinal, false); });
    }
    const uint32_t arrow_id = ctx.create(std::move(arrow), header_id);

    std::string summary;
    std::vector<text::RichTextSpan> spans;
    for (const InlineRun& run : details.summary) {
        // The cast needs the run kinds in SegmentKind to have the same numbers as the alternatives
        // of InlineRun.
        const PlainSegment& segment = take(static_cast<SegmentKind>(run.index()));
        // Spans use byte offsets into the joined summary, so the start is read before appending:
        // after "See ", a run "docs" covers 4 to 8.
        const auto begin = static_cast<int32_t>(summary.size());
        summary += segment.text;
        if (auto span = make_run_span(theme, run_kind(run), segment.style, begin,
                                      static_cast<int32_t>(summary.size()), style.size_px)) {
            spans.push_back(*span);
        }
    }
    InlineStyle summary_style = style;
    summary_style.face = TextFace::Bold;
    // Worked out before the summary is moved into the label below; the "Details" fallback is not
    // selectable.
    const bool selectable = hook_path && open && !summary.empty();
    ElementBuilder label = body_label(summary.empty() ? std::string("Details") : std::move(summary), summary_style);
    label.width(Size::flex(1.0f)).selectable(selectable);
    label.label_->rich_spans = std::move(spans);
    ctx.create(std::move(label), header_id);

    uint32_t body_id = 0;
    // The children of a closed block are built too and then made inactive. This moves the cursor
    // past their segments and leaves a body that can be shown later without building it.
    if (!details.children.empty()) {
        ElementBuilder body;
        body.size(Size::fill(1.0f), Size::fit()).layout(LayoutDirection::Vertical, 3.0f).padding(glm::vec4(18.0f, 0.0f, 0.0f, 0.0f));
        body_id = ctx.create(std::move(body), column_id);
        add_hidden_text(body_id, SegmentKind::Separator);
        build_block_list(body_id, details.children, style);
        ctx.set_active(body_id, open);
    }
    if (box) {
        box->marker = arrow_id;
        box->body = body_id;
    }
}

}  // namespace ui2::md
