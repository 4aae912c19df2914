// Wrap containers: children in lines, or a grid of equal columns.

#include "src/layout/layout_internal.hpp"
#include "ui2/layout/layout_pass.hpp"

namespace ui2 {

using namespace layout_detail;

// First sizes all children, then fills lines from the front without going back to rebalance them.
// It writes no positions, so layout_wrap can use it for placing and measure_wrap for measuring
// alone.
WrapLines LayoutPass::break_wrap_lines(size_t ci, const FlowChildren& children, LayoutRect box) {
    WrapLines out;
    const bool horiz = is_horizontal(at(ci));
    float M = main_of(box.size, horiz);
    // Written as a negated test so that NaN becomes 0 as well as negative extents.
    if (!(M >= 0.0f)) M = 0.0f;
    const float C = cross_of(box.size, horiz);
    const int32_t cols = at(ci).wrap_columns;
    const float gap = at(ci).gap;
    const float line_gap = at(ci).wrap_line_gap;
    float cell = 0.0f;
    if (cols >= 1) {
        // The gaps come off before the split: 320 wide with three columns and a gap of 10 gives
        // (320 - 20) / 3 = 100 per cell. Gaps wider than the box give a cell of 0.
        cell = (M - static_cast<float>(cols - 1) * gap) / static_cast<float>(cols);
        if (!(cell > 0.0f)) cell = 0.0f;
    }

    const size_t n = children.size();
    out.main_sizes.assign(n, 0.0f);
    out.cross_sizes.assign(n, 0.0f);
    for (size_t k = 0; k < n; ++k) {
        const uint32_t child = children[k];
        glm::vec2 measured{0.0f, 0.0f};
        if (wants_measure(at(child))) {
            measured = measure_with_memo(child, measure_constraint(at(child), box.size.x, box.size.y));
        }
        // Taken after the measurement, which may have moved the element; the call above therefore
        // looks the child up each time.
        Element& e = at(child);
        const Size ms = main_size(e, horiz);
        const float mmin = main_min(e, horiz);
        const float mmax = main_max(e, horiz);
        float m = 0.0f;
        if (cols >= 1) {
            // In a grid the child's own main size mode is ignored, but its limits still hold, so a
            // minimum above the cell width makes that child wider than its column.
            m = clamp_size(cell, mmin, mmax);
        } else {
            switch (ms.mode) {
                case Size::Mode::Fixed: m = clamp_size(ms.value, mmin, mmax); break;
                case Size::Mode::Fit: m = clamp_size(main_of(measured, horiz), mmin, mmax); break;
                case Size::Mode::Fill: m = clamp_size(M * ms.value, mmin, mmax); break;
                case Size::Mode::Flex:
                    // A line has no free space to share out, so a flex child gets its minimum.
                    m = floor_size(mmin);
                    if (take_warn_mark(e, LayoutWarn::FlexInWrap)) {
                        log::write_line(log::Level::Error, "Size::Flex invalid in wrap layout for '{}'; treating as 0",
                                        e.name);
                    }
                    break;
                default: m = floor_size(mmin); break;
            }
        }
        const Size cs = cross_size(e, horiz);
        const float cmin = cross_min(e, horiz);
        const float cmax = cross_max(e, horiz);
        float s = 0.0f;
        switch (cs.mode) {
            case Size::Mode::Fixed: s = clamp_size(cs.value, cmin, cmax); break;
            case Size::Mode::Fit: s = clamp_size(cross_of(measured, horiz), cmin, cmax); break;
            case Size::Mode::Fill: s = clamp_size(C * cs.value, cmin, cmax); break;
            case Size::Mode::Flex:
                s = floor_size(cmin);
                if (take_warn_mark(e, LayoutWarn::FlexOnCross)) {
                    log::write_line(log::Level::Error,
                                    "Size::Flex invalid on cross-axis (layout: wrap) for '{}' (use Size::fill() or "
                                    "Size::fixed()); falling back to 0",
                                    e.name);
                }
                break;
            default: s = floor_size(cmin); break;
        }
        out.main_sizes[k] = m;
        out.cross_sizes[k] = s;
    }

    WrapLine line;
    float e_main = 0.0f;
    float x_cross = 0.0f;
    int32_t j = 0;
    auto close = [&] {
        line.count = j;
        line.main_extent = e_main;
        line.cross_extent = x_cross;
        out.lines.push_back(line);
    };
    for (size_t k = 0; k < n; ++k) {
        const float m = out.main_sizes[k];
        const float s = out.cross_sizes[k];
        // The first child of a line is taken without a width test, so a child wider than the box
        // gets a line to itself instead of breaking for ever.
        if (j > 0) {
            const float candidate = e_main + gap + m;
            // The half unit absorbs rounding. With M = 100 and a gap of 10, children of 45 and 45
            // reach exactly 100 and stay together, while 45 and 46 reach 101 and break. With
            // columns the count alone decides, even if the line overflows.
            const bool brk = (cols < 1 && candidate > M + 0.5f) || (cols >= 1 && j >= cols);
            if (brk) {
                close();
                line = WrapLine{};
                line.first = static_cast<int32_t>(k);
                j = 1;
                e_main = m;
                // Reset before the shared test below, which then raises it to the cross size of
                // the child that opens the new line.
                x_cross = 0.0f;
            } else {
                e_main = candidate;
                ++j;
            }
        } else {
            line.first = static_cast<int32_t>(k);
            e_main = m;
            j = 1;
        }
        if (s > x_cross) x_cross = s;
    }
    // The loop closes a line when the next one begins, so the last line is still open here.
    if (j > 0) close();

    for (size_t l = 0; l < out.lines.size(); ++l) {
        out.total_cross += out.lines[l].cross_extent;
        if (out.lines[l].main_extent > out.widest_line) out.widest_line = out.lines[l].main_extent;
    }
    if (out.lines.size() > 1) out.total_cross += static_cast<float>(out.lines.size() - 1) * line_gap;
    return out;
}

void LayoutPass::layout_wrap(size_t ci, int depth) {
    const LayoutRect box = content_box(at(ci));
    FlowChildren flow;
    collect_layout_children(ci, flow);
    if (flow.empty()) {
        update_scroll_extent(ci, {0.0f, 0.0f}, box);
        layout_overlay_children(ci, box, depth);
        clear_subtree_marks(ci);
        return;
    }
    const WrapLines lines = break_wrap_lines(ci, flow, box);
    const bool horiz = is_horizontal(at(ci));
    // The offset is settled before it is subtracted in the loop below.
    update_scroll_extent(ci, from_main_cross(lines.widest_line, lines.total_cross, horiz), box);

    const ScrollTrait* scroll = has_bit<ScrollTrait>(at(ci)) ? ctx_.try_trait_at<ScrollTrait>(ci) : nullptr;
    float M = main_of(box.size, horiz);
    if (!(M >= 0.0f)) M = 0.0f;
    const Element& c = at(ci);
    float line_offset = 0.0f;
    for (const WrapLine& line : lines.lines) {
        float justify = 0.0f;
        // 1 centres each line, any other non-zero value moves it to the far end, and zero leaves
        // it at the start. A line of 200 in an extent of 300 starts at 50, 100 or 0.
        if (c.container_extra == 1) {
            justify = (M - line.main_extent) / 2.0f;
        } else if (c.container_extra != 0) {
            justify = M - line.main_extent;
        }
        // A line longer than the container starts at the edge, so its first child is not pushed
        // out in front.
        if (!(justify > 0.0f)) justify = 0.0f;
        float cursor = justify;
        for (int32_t q = 0; q < line.count; ++q) {
            const size_t k = static_cast<size_t>(line.first + q);
            Element& e = at(flow[k]);
            const glm::vec2 old_pos = e.computed_position;
            const glm::vec2 old_size = e.computed_size;
            const int32_t old_z = e.computed_z;
            const float m = lines.main_sizes[k];
            const float s = lines.cross_sizes[k];
            e.computed_size = from_main_cross(m, s, horiz);
            const float factor = cross_of(anchor_factors(e.anchor), horiz);
            const float main_pos = main_of(box.origin, horiz) + cursor;
            const float cross_pos =
                cross_of(box.origin, horiz) + line_offset + factor * (line.cross_extent - s);
            glm::vec2 pos = from_main_cross(main_pos, cross_pos, horiz) + e.position + e.offset;
            if (scroll) {
                if (scroll->flags & 1) pos.y -= scroll->offset.y;
                if (scroll->flags & 2) pos.x -= scroll->offset.x;
            }
            e.computed_position = pos;
            e.computed_z = e.z_order + c.computed_z;
            if (!near(old_pos, pos) || !near(old_size, e.computed_size) || old_z != e.computed_z) {
                e.dirty |= Dirty::Layout;
            }
            cursor += m + c.gap;
        }
        // Each line is as deep as its largest child, so the next one starts below that plus the
        // line gap.
        line_offset += line.cross_extent + c.wrap_line_gap;
    }
    // Descends once all children have their sizes and positions, and turns to the overlay children
    // after the flow is finished.
    descend_flow(ci, flow, depth);
    layout_overlay_children(ci, box, depth);
    clear_subtree_marks(ci);
}

// Gives the outer size the container would take for the space offered, without moving a child. The
// lines are broken inside the padding, and the padding is handed to resolve_container_axis
// afterwards.
glm::vec2 LayoutPass::measure_wrap(size_t ci, glm::vec2 a) {
    const Element& c0 = at(ci);
    glm::vec2 inner{a.x - (c0.padding.x + c0.padding.z), a.y - (c0.padding.y + c0.padding.w)};
    if (!(inner.x >= 0.0f)) inner.x = 0.0f;
    if (!(inner.y >= 0.0f)) inner.y = 0.0f;
    FlowChildren flow;
    collect_layout_children(ci, flow);
    glm::vec2 content{0.0f, 0.0f};
    const bool horiz = is_horizontal(c0);
    if (!flow.empty()) {
        // An origin of zero is enough, since breaking the lines reads nothing but the size of the
        // box.
        const WrapLines lines = break_wrap_lines(ci, flow, LayoutRect{{0.0f, 0.0f}, inner});
        content = from_main_cross(lines.widest_line, lines.total_cross, horiz);
    }
    // Looked up again because breaking the lines may have measured children; c0 is not used past
    // that point.
    const Element& c = at(ci);
    // The space passed on still includes the padding, so Fill is a fraction of the outer size. Fit
    // adds the padding back: content of 200 with 10 on each side gives 220 before the limits.
    return {resolve_container_axis(c.width, c.min_width, c.max_width, a.x, content.x, c.padding.x + c.padding.z),
            resolve_container_axis(c.height, c.min_height, c.max_height, a.y, content.y,
                                   c.padding.y + c.padding.w)};
}

}  // namespace ui2
