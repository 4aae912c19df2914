/*
 * Checks the drawing passes of the Gantt chart against a layout whose numbers are written by hand,
 * so each expected coordinate can be worked out from chart(). Most tests call one pass with a base
 * layer and pick the recorded commands by kind and layer; the others go through render_gantt_chart
 * to see which parts appear together. Passes are told apart by their fixed offset from the base
 * layer, so moving a pass to another layer means changing the tests that look for it. Positions go
 * through the viewport, and with the default one they equal the layout's own numbers.
 */
#include "diagram/render/gantt_render.hpp"

#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <unordered_set>
#include <vector>

#include "../support/recorded_drawing.hpp"

using namespace diagram::render;
using diagram::gantt::GanttDiagramModel;
using diagram::layout::gantt::GanttBarLayout;
using diagram::layout::gantt::GanttLayoutResult;
using diagram::layout::gantt::GanttSectionLayout;
using diagram_test::Recording;

namespace {

constexpr int L = 100;

// The id doubles as the label, so text_of can find a bar by its id. Setting progress_x to the left
// edge means no progress, and a test that wants an overlay moves it to the right.
GanttBarLayout bar(const char* id, ui2::Rect box, float label_width = 20) {
    GanttBarLayout b;
    b.task_id = id;
    b.box = box;
    b.display_label = id;
    b.label_width = label_width;
    b.progress_x = box.x;
    return b;
}

// Day 0 at x 100, ten units a day; rows of 20 from y 40.
GanttLayoutResult chart() {
    // A day offset d lies at x 100 + 10 * d, so bar a covers days 0 to 6 and bar b days 10 to 16.
    // The grid lines end at 200 while the grid itself ends at 220, which shows in the tests which
    // of the two a pass uses.
    GanttLayoutResult l;
    l.origin_x = 100;
    l.px_per_day = 10;
    l.chart_right = 500;
    l.grid_top = 40;
    l.grid_bottom_lines = 200;
    l.grid_bottom = 220;
    l.milestone_half_size = 10;
    l.tick_label_width = 60;
    l.axis_label_y = 20;
    l.title_box = {0, 0, 500, 30};
    GanttSectionLayout s;
    s.name = "Build";
    s.label_box = {0, 40, 90, 20};
    s.band_box = {0, 40, 500, 20};
    s.bars.push_back(bar("a", {100, 42, 60, 16}));
    s.bars.push_back(bar("b", {200, 62, 60, 16}));
    l.sections.push_back(std::move(s));
    return l;
}

// The model's one section is empty, so the bars and labels that get drawn come from the layout.
GanttDiagramModel model_with_section() {
    GanttDiagramModel m;
    m.sections.emplace_back();
    return m;
}

template <class Cmd>
std::vector<const Cmd*> on_layer(const Recording& rec, int layer) {
    // Matches keep their recorded order, so tests that index into the result also check the order
    // of drawing.
    std::vector<const Cmd*> out;
    for (const Cmd* c : rec.all<Cmd>()) {
        if (c->z == layer) out.push_back(c);
    }
    return out;
}

// Lines are joined with a newline before comparing, so a wrapped label is matched as one text. The
// first match is returned, or null when the text was not drawn; callers assert on that before
// reading fields.
const ui2::TextBlockCmd* text_of(const Recording& rec, const std::string& text) {
    for (const ui2::TextBlockCmd* t : rec.all<ui2::TextBlockCmd>()) {
        std::string joined;
        for (const std::string& line : t->lines) joined += (joined.empty() ? "" : "\n") + line;
        if (joined == text) return t;
    }
    return nullptr;
}

// The third section has index 2 and so gets the even colour. If the second one, which has no bars
// and leaves no band, were skipped in the count, the third would become index 1 and turn odd.
TEST(GanttChart, SectionBandParityCountsEverySection) {
    GanttLayoutResult l = chart();
    GanttSectionLayout empty;
    empty.band_box = {0, 60, 500, 20};
    l.sections.push_back(empty);
    GanttSectionLayout third = l.sections[0];
    third.band_box = {0, 80, 500, 20};
    l.sections.push_back(third);
    GanttSectionLayout flat = l.sections[0];
    // A band without width leaves no command either, so two bands remain out of four sections.
    flat.band_box.width = 0;
    l.sections.push_back(flat);
    Recording rec;
    const GanttRenderStyle style;
    draw_gantt_section_bands(rec.context, l, style, RenderViewport{}, L, VisibleArea{});
    const auto bands = on_layer<ui2::FillRoundedRectCmd>(rec, L);
    ASSERT_EQ(bands.size(), 2u);
    EXPECT_EQ(bands[0]->color, style.even_section_band);
    EXPECT_EQ(bands[1]->color, style.even_section_band);
    EXPECT_EQ(bands[1]->rect.y, 80.0f);

    // A band outside the visible area is left out.
    rec.clear();
    // The area ends at y 50. The first band starts at 40 and overlaps it, while the one at 80 does
    // not.
    draw_gantt_section_bands(rec.context, l, style, RenderViewport{}, L, VisibleArea{0, 0, 500, 50, true});
    EXPECT_EQ(on_layer<ui2::FillRoundedRectCmd>(rec, L).size(), 1u);
}

// With zoom 2 and offset 10, 0 a point maps to 2x + 10, 2y. The closed day at x 300, 20 wide,
// becomes 610 and 40 wide, and the grid from 40 to 200 becomes 80 with height 320. The day bands
// thus end where the grid lines do, not at grid_bottom.
TEST(GanttChart, BackgroundPassesSpanTheGrid) {
    GanttLayoutResult l = chart();
    l.excluded_day_bands.push_back({300, 20});
    l.coloured_day_bands.push_back({350, 10, {0, 1, 0, 1}});
    l.sections[0].shaded_boxes.push_back({120, 42, 30, 16});
    l.axis_ticks.push_back({100, "1"});
    l.extra_grid_xs.push_back(450);
    Recording rec;
    const GanttRenderStyle style;
    RenderViewport view;
    view.zoom = 2;
    view.offset = {10, 0};
    draw_gantt_day_bands(rec.context, l, style, view, L, VisibleArea{});
    draw_gantt_marked_ranges(rec.context, l, style, view, L, VisibleArea{});
    draw_gantt_grid_lines(rec.context, l, style, view, L);
    draw_gantt_section_labels(rec.context, l, style, view, L);

    const auto closed = on_layer<ui2::FillRoundedRectCmd>(rec, L + 1);
    ASSERT_EQ(closed.size(), 1u);
    EXPECT_EQ(closed[0]->rect, (ui2::Rect{610, 80, 40, 320}));
    EXPECT_EQ(closed[0]->color, style.closed_day);
    ASSERT_EQ(on_layer<ui2::FillRoundedRectCmd>(rec, L + 2).size(), 1u);
    // A coloured day brings its own colour and lies one layer above the closed days.
    EXPECT_EQ(on_layer<ui2::FillRoundedRectCmd>(rec, L + 2)[0]->color, (glm::vec4{0, 1, 0, 1}));
    ASSERT_EQ(on_layer<ui2::FillRoundedRectCmd>(rec, L + 3).size(), 1u);
    EXPECT_EQ(on_layer<ui2::FillRoundedRectCmd>(rec, L + 3)[0]->rect, (ui2::Rect{250, 84, 60, 32}));

    const auto grid = on_layer<ui2::DrawLineCmd>(rec, L + 4);
    // Lines come from the axis ticks first and then from the extra positions: 100 maps to 210 and
    // 450 to 910.
    ASSERT_EQ(grid.size(), 2u);
    EXPECT_EQ(grid[0]->from, glm::vec2(210, 80));
    EXPECT_EQ(grid[0]->to, glm::vec2(210, 400));
    EXPECT_EQ(grid[1]->from.x, 910.0f);
    EXPECT_EQ(grid[0]->thickness, 1.0f);

    // A section label is a box on one layer with its text nine layers higher, above the bars.
    ASSERT_EQ(on_layer<ui2::FillRoundedRectCmd>(rec, L + 5).size(), 1u);
    const ui2::TextBlockCmd* label = text_of(rec, "Build");
    ASSERT_NE(label, nullptr);
    EXPECT_EQ(label->z, L + 14);
    EXPECT_EQ(label->color, style.section_label_text);
}

// The simple axis and the period rows are alternatives. One row is enough to drop the axis and its
// tick labels, even when it holds no periods.
TEST(GanttChart, SimpleAxisOnlyWithoutPeriodRows) {
    const GanttDiagramModel m = model_with_section();
    const GanttRenderStyle style;
    for (const bool period_rows : {false, true}) {
        GanttLayoutResult l = chart();
        l.axis_ticks.push_back({200, "Mon"});
        if (period_rows) l.scale_rows.push_back({0, 20, false, false, {}});
        Recording rec;
        render_gantt_chart(rec.context, m, l, style, RenderViewport{}, L, VisibleArea{});
        bool axis = false;
        for (const ui2::DrawLineCmd* line : on_layer<ui2::DrawLineCmd>(rec, L + 17)) {
            // Period rows put rules on the same layer, so the base line is recognised by its end
            // points rather than by counting lines.
            axis = axis || (line->from == glm::vec2(100, 40) && line->to == glm::vec2(500, 40));
        }
        EXPECT_EQ(axis, !period_rows);
        EXPECT_EQ(text_of(rec, "Mon") != nullptr, !period_rows);
    }
}

// A negative insertion_y means that nothing is being inserted, while 0 is a real position and must
// draw. The line runs from min_x, here -20, to chart_right.
TEST(GanttChart, InsertionLineAcrossTheChart) {
    const GanttDiagramModel m = model_with_section();
    struct Case {
        float y;
        bool drawn;
    };
    for (const Case c : {Case{-1, false}, Case{0, true}, Case{65, true}}) {
        GanttLayoutResult l = chart();
        l.min_x = -20;
        GanttRenderStyle style;
        style.insertion_y = c.y;
        Recording rec;
        render_gantt_chart(rec.context, m, l, style, RenderViewport{}, L, VisibleArea{});
        const auto lines = on_layer<ui2::DrawLineCmd>(rec, L + 18);
        ASSERT_EQ(lines.size(), c.drawn ? 1u : 0u) << c.y;
        if (!c.drawn) continue;
        EXPECT_EQ(lines[0]->from, glm::vec2(-20, c.y));
        EXPECT_EQ(lines[0]->to, glm::vec2(500, c.y));
        EXPECT_EQ(lines[0]->color, style.insertion_color);
    }
}

TEST(GanttChart, TitleAndPageDecorations) {
    GanttDiagramModel m = model_with_section();
    m.title = "Plan";
    const GanttRenderStyle style;
    Recording rec;
    render_gantt_chart(rec.context, m, chart(), style, RenderViewport{}, L, VisibleArea{});
    const ui2::TextBlockCmd* title = text_of(rec, "Plan");
    ASSERT_NE(title, nullptr);
    EXPECT_EQ(title->z, L + 14);
    EXPECT_EQ(title->color, style.title);
    // Counting the texts before the decorations are added lets the last check show that footer and
    // legend add one text each and nothing else.
    const std::size_t without = rec.all<ui2::TextBlockCmd>().size();

    m.decorations.footer = "page 1";
    m.decorations.legend = "key";
    rec.clear();
    render_gantt_chart(rec.context, m, chart(), style, RenderViewport{}, L, VisibleArea{});
    ASSERT_NE(text_of(rec, "page 1"), nullptr);
    EXPECT_EQ(text_of(rec, "page 1")->z, L + 14);
    // The footer sits under the chart's content.
    EXPECT_GT(text_of(rec, "page 1")->rect.y, 220.0f);
    ASSERT_NE(text_of(rec, "key"), nullptr);
    EXPECT_EQ(rec.all<ui2::TextBlockCmd>().size(), without + 2);
}

// With sections in neither the model nor the layout nothing is drawn, not even the title or the
// insertion line that are both set here. Sections in the layout are enough to draw, although the
// model is still without any.
TEST(GanttChart, NothingWithoutSections) {
    GanttDiagramModel m;
    m.title = "Plan";
    GanttRenderStyle style;
    style.insertion_y = 0;
    Recording rec;
    render_gantt_chart(rec.context, m, GanttLayoutResult{}, style, RenderViewport{}, L, VisibleArea{});
    EXPECT_EQ(rec.size(), 0u);
    // Sections in the layout alone are drawn.
    render_gantt_chart(rec.context, m, chart(), style, RenderViewport{}, L, VisibleArea{});
    EXPECT_GT(rec.size(), 0u);
}

TEST(GanttScale, AxisTicksAndLabels) {
    GanttLayoutResult l = chart();
    l.axis_ticks.push_back({200, "Mon"});
    const GanttRenderStyle style;
    Recording rec;
    draw_gantt_axis(rec.context, l, style, RenderViewport{}, L);
    const auto lines = on_layer<ui2::DrawLineCmd>(rec, L + 17);
    ASSERT_EQ(lines.size(), 2u);
    // The first line is the axis itself and the second is the tick, which reaches 5 to each side
    // of grid_top: 35 to 45. Its label is centred on the tick with the layout's width of 60, so it
    // starts at 200 - 30 = 170.
    EXPECT_EQ(lines[1]->from, glm::vec2(200, 35));
    EXPECT_EQ(lines[1]->to, glm::vec2(200, 45));
    const ui2::TextBlockCmd* label = text_of(rec, "Mon");
    ASSERT_NE(label, nullptr);
    EXPECT_EQ(label->rect, (ui2::Rect{170, 20, 60, 14}));
    EXPECT_EQ(label->color, style.scale_text);
}

// Three x positions bound two columns, so the third cell of the row has no column and is dropped.
TEST(GanttScale, CalendarHeaderColumnsAndRows) {
    GanttLayoutResult l = chart();
    l.table_column_xs = {0, 50, 150};
    l.table_headers = {"Task", "Start"};
    l.table_rows.push_back({50, {"a", "2024-01-01", "ignored"}});
    l.table_top = 20;
    l.table_header_bottom = 40;
    l.table_bottom = 200;
    l.table_row_height = 20;
    const GanttRenderStyle style;
    Recording rec;
    draw_gantt_scale_header(rec.context, l, style, RenderViewport{}, L);
    const auto lines = on_layer<ui2::DrawLineCmd>(rec, L + 4);
    ASSERT_EQ(lines.size(), 6u);  // three rows, three column boundaries
    // Row rules are recorded before column rules. The table is 150 wide here, as given by the last
    // column position, and the column rules run from the bottom up.
    EXPECT_EQ(lines[1]->from, glm::vec2(0, 40));
    EXPECT_EQ(lines[1]->to, glm::vec2(150, 40));
    EXPECT_EQ(lines[5]->from, glm::vec2(150, 200));
    EXPECT_EQ(lines[5]->to, glm::vec2(150, 20));
    ASSERT_NE(text_of(rec, "Start"), nullptr);
    // The second column spans 50 to 150, and 5 is kept free on each side, giving x 55 and width
    // 90.
    EXPECT_EQ(text_of(rec, "Start")->rect, (ui2::Rect{55, 20, 90, 20}));
    ASSERT_NE(text_of(rec, "2024-01-01"), nullptr);
    // A row is given by its middle: 50 with a height of 20 puts the text box at y 40.
    EXPECT_EQ(text_of(rec, "2024-01-01")->rect, (ui2::Rect{55, 40, 90, 20}));
    EXPECT_EQ(text_of(rec, "ignored"), nullptr);

    // No top-row labels: no header at all.
    l.table_headers.clear();
    rec.clear();
    draw_gantt_scale_header(rec.context, l, style, RenderViewport{}, L);
    EXPECT_EQ(rec.size(), 0u);
}

// A label box is at least 400 wide, so text of a short period is not cut to its span. Centred on
// 200 to 260 the middle is 230 and the box starts at 30. A label aligned to the start begins 4
// after the period, so a span of 600 leaves 596. Dimming wins over the major colour but keeps the
// larger font of a major row.
TEST(GanttScale, PeriodLabelBoxes) {
    const GanttRenderStyle style;
    struct Case {
        bool centred;
        bool major;
        bool dimmed;
        float x0, x1;
        ui2::Rect box;
        glm::vec4 color;
        int font_size;
    };
    const Case cases[] = {
        // A short span keeps a 400-unit box centred on it.
        {true, false, false, 200, 260, {30, 0, 400, 20}, style.scale_text, 10},
        {true, true, false, 200, 700, {200, 0, 500, 20}, style.period_text, 11},
        {false, true, false, 200, 260, {204, 0, 400, 20}, style.period_text, 11},
        {false, false, false, 200, 800, {204, 0, 596, 20}, style.scale_text, 10},
        {false, true, true, 200, 260, {204, 0, 400, 20}, style.dimmed_period_text, 11},
    };
    for (const Case& c : cases) {
        GanttLayoutResult l = chart();
        // The row's fields are top, bottom, major, centred and its periods, so the two flags stand
        // in the opposite order to those of Case.
        l.scale_rows.push_back({0, 20, c.major, c.centred, {{c.x0, c.x1, "Jan", c.dimmed}}});
        Recording rec;
        draw_gantt_period_rows(rec.context, l, style, RenderViewport{}, L);
        const ui2::TextBlockCmd* label = text_of(rec, "Jan");
        ASSERT_NE(label, nullptr) << c.x1;
        EXPECT_EQ(label->rect, c.box) << c.centred << " " << c.x1;
        EXPECT_EQ(label->h_align, c.centred ? ui2::TextAlign::Centre : ui2::TextAlign::Start);
        EXPECT_EQ(label->color, c.color);
        EXPECT_EQ(label->font_size, c.font_size);
        const auto lines = on_layer<ui2::DrawLineCmd>(rec, L + 17);
        // Two rules bound the row, drawn from 4 short of chart_right back to the origin, and one
        // line marks the start of the period.
        ASSERT_EQ(lines.size(), 3u);
        EXPECT_EQ(lines[0]->from, glm::vec2(496, 0));
        EXPECT_EQ(lines[0]->to, glm::vec2(100, 0));
        EXPECT_EQ(lines[1]->from.y, 20.0f);
        EXPECT_EQ(lines[2]->from, glm::vec2(c.x0, 0));
        EXPECT_EQ(lines[2]->to, glm::vec2(c.x0, 20));
    }
}

// A plain separator ends with the grid lines at 200. A labelled marker goes 6 further to 206,
// where its label starts, and is twice as thick. The label box is 120 wide and centred on the
// line: 300 - 60 = 240.
TEST(GanttScale, VerticalMarkersPlainAndLabelled) {
    GanttLayoutResult l = chart();
    l.separator_xs.push_back(150);
    l.marker_lines.push_back({300, "Release"});
    const GanttRenderStyle style;
    Recording rec;
    draw_gantt_vertical_markers(rec.context, l, style, RenderViewport{}, L);
    const auto lines = on_layer<ui2::DrawLineCmd>(rec, L + 6);
    ASSERT_EQ(lines.size(), 2u);
    EXPECT_EQ(lines[0]->to, glm::vec2(150, 200));
    EXPECT_EQ(lines[0]->thickness, 1.5f);
    EXPECT_EQ(lines[1]->from, glm::vec2(300, 40));
    EXPECT_EQ(lines[1]->to, glm::vec2(300, 206));
    EXPECT_EQ(lines[1]->thickness, 3.0f);
    const ui2::TextBlockCmd* label = text_of(rec, "Release");
    ASSERT_NE(label, nullptr);
    EXPECT_EQ(label->rect, (ui2::Rect{240, 206, 120, 14}));
    EXPECT_EQ(label->color, style.vertical_marker);
}

// A negative offset means no marker, while 0 is the first day and is drawn at the origin. Offset 3
// lies at 100 + 3 * 10 = 130. Colour, width and opacity can each be set on their own, and what is
// not set falls back to the style.
TEST(GanttScale, TodayMarker) {
    const GanttRenderStyle style;
    struct Case {
        float offset;
        GanttTodayMarkerStyle marker;
        bool drawn;
        float x;
        glm::vec4 color;
        float width;
    };
    const Case cases[] = {
        {-1, {}, false, 0, {}, 0},
        {0, {}, true, 100, style.today, 2},
        {3, {std::nullopt, std::nullopt, 0.5f}, true, 130, {0.9f, 0.4f, 0.4f, 0.35f}, 2},
        {3, {glm::vec4{0, 0, 1, 1}, 4.0f, std::nullopt}, true, 130, {0, 0, 1, 1}, 4},
    };
    for (const Case& c : cases) {
        GanttLayoutResult l = chart();
        l.today_offset_days = c.offset;
        Recording rec;
        draw_gantt_today_marker(rec.context, l, style, c.marker, RenderViewport{}, L);
        const auto lines = on_layer<ui2::DrawLineCmd>(rec, L + 12);
        ASSERT_EQ(lines.size(), c.drawn ? 1u : 0u) << c.offset;
        if (!c.drawn) continue;
        EXPECT_EQ(lines[0]->from, glm::vec2(c.x, 40));
        // Unlike the grid lines, this marker runs down to grid_bottom.
        EXPECT_EQ(lines[0]->to, glm::vec2(c.x, 220));
        // Compared channel by channel with a float tolerance, because applying an opacity computes
        // the alpha instead of copying it.
        for (int k = 0; k < 4; ++k) EXPECT_FLOAT_EQ(lines[0]->color[k], c.color[k]) << c.offset;
        EXPECT_EQ(lines[0]->thickness, c.width);
    }
    GanttDiagramModel m;
    // An opacity without a colour must leave the colour unset, or the style's colour could no
    // longer be used.
    m.today_marker_opacity = 0.25f;
    EXPECT_EQ(today_marker_style_of(m).opacity, 0.25f);
    EXPECT_FALSE(today_marker_style_of(m).color.has_value());
}

// The line is drawn from the right towards the label. Without a label it reaches the origin at
// 100. With one that is 50 wide it stops at 100 + 4 + 50 + 4 = 158, where the label box ends. That
// box is 14 high and centred on the line, so it starts at y 113.
TEST(GanttScale, SeparatorLineStopsRightOfItsLabel) {
    const GanttRenderStyle style;
    for (const bool labelled : {false, true}) {
        GanttLayoutResult l = chart();
        l.section_titles.push_back({120, labelled ? "Phase 2" : "", labelled ? 50.0f : 0.0f});
        Recording rec;
        draw_gantt_separators(rec.context, l, style, RenderViewport{}, L);
        const auto lines = on_layer<ui2::DrawLineCmd>(rec, L + 17);
        ASSERT_EQ(lines.size(), 1u);
        EXPECT_EQ(lines[0]->from, glm::vec2(496, 120));
        EXPECT_EQ(lines[0]->to, glm::vec2(labelled ? 100 + 4 + 50 + 4 : 100, 120));
        if (labelled) {
            ASSERT_NE(text_of(rec, "Phase 2"), nullptr);
            EXPECT_EQ(text_of(rec, "Phase 2")->rect, (ui2::Rect{104, 113, 54, 14}));
        }
    }
}

// The lane's three heights are the top of the name, the rule under it and the bottom of the loads.
// The name fills 210 to 230 and the loads 230 to 250. Loads of zero and below are written too, and
// the colour follows each entry's overload flag.
TEST(GanttScale, ResourceLanesWriteTheirLoads) {
    GanttLayoutResult l = chart();
    l.resource_rows.push_back(
        {"Alice", 210, 230, 250, {{100, 150, -12, false}, {150, 200, 0, false}, {200, 250, 150, true}}});
    const GanttRenderStyle style;
    Recording rec;
    draw_gantt_resources(rec.context, l, style, RenderViewport{}, L);
    ASSERT_NE(text_of(rec, "Alice"), nullptr);
    EXPECT_EQ(text_of(rec, "Alice")->rect, (ui2::Rect{100, 210, 400, 20}));
    const auto lines = on_layer<ui2::DrawLineCmd>(rec, L + 17);
    ASSERT_EQ(lines.size(), 1u);
    EXPECT_EQ(lines[0]->from, glm::vec2(496, 230));
    struct Case {
        const char* text;
        glm::vec4 color;
    };
    for (const Case& c :
         {Case{"-12", style.scale_text}, Case{"0", style.scale_text}, Case{"150", style.overload_text}}) {
        const ui2::TextBlockCmd* t = text_of(rec, c.text);
        ASSERT_NE(t, nullptr) << c.text;
        EXPECT_EQ(t->color, c.color) << c.text;
        EXPECT_EQ(t->font_size, 8);
        EXPECT_EQ(t->rect.height, 20.0f);
    }
}

// An explicit fill wins over the flags. Among the flags critical comes before done and done before
// active, so a task that is both done and critical looks critical. The outline ignores the flags
// and changes with its own colour alone.
TEST(GanttTasks, FillByOwnColourThenStateFlags) {
    const GanttRenderStyle style;
    using namespace diagram::gantt;
    struct Case {
        std::uint8_t flags;
        std::optional<glm::vec4> fill;
        std::optional<glm::vec4> stroke;
        glm::vec4 want_fill;
        glm::vec4 want_stroke;
    };
    const glm::vec4 own{0.1f, 0.2f, 0.3f, 1.0f};
    const Case cases[] = {
        {0, {}, {}, style.task_fill, style.task_stroke},
        {kTaskDone | kTaskCritical, {}, {}, style.critical_fill, style.task_stroke},
        {kTaskDone | kTaskActive, {}, {}, style.done_fill, style.task_stroke},
        {kTaskActive, {}, {}, style.active_fill, style.task_stroke},
        {kTaskCritical, own, {}, own, style.task_stroke},
        {0, {}, own, style.task_fill, own},
    };
    for (const Case& c : cases) {
        GanttLayoutResult l = chart();
        // Leaves bar a alone, so the single fill and the single outline found below must belong to
        // it.
        l.sections[0].bars.resize(1);
        l.sections[0].bars[0].flags = c.flags;
        l.sections[0].bars[0].fill_colour = c.fill;
        l.sections[0].bars[0].stroke_colour = c.stroke;
        Recording rec;
        draw_gantt_tasks(rec.context, l, style, RenderViewport{}, L, VisibleArea{});
        const auto fills = on_layer<ui2::FillRoundedRectCmd>(rec, L + 7);
        const auto strokes = on_layer<ui2::StrokeRoundedRectCmd>(rec, L + 7);
        // The cast prints the flags as a number; a std::uint8_t would be streamed as a character.
        ASSERT_EQ(fills.size(), 1u) << int(c.flags);
        ASSERT_EQ(strokes.size(), 1u) << int(c.flags);
        EXPECT_EQ(fills[0]->color, c.want_fill) << int(c.flags);
        EXPECT_EQ(strokes[0]->color, c.want_stroke) << int(c.flags);
        EXPECT_EQ(fills[0]->rect, (ui2::Rect{100, 42, 60, 16}));
        EXPECT_EQ(fills[0]->radii.top_left, 3.0f);
    }
}

// The label is 40 wide. It does not fit a bar of 30, so it moves to the right: 100 + 30 + 4 = 134,
// with a box of 40 + 8. In a bar of 60 it stays inside with 4 free on each side, giving x 104 and
// width 52.
TEST(GanttTasks, LabelInsideOrRightOfTheBar) {
    const GanttRenderStyle style;
    struct Case {
        float width;
        ui2::Rect box;
        // Holds the numeric value of ui2::TextAlign, cast back before the comparison.
        int align;
    };
    for (const Case& c : {Case{30, {134, 42, 48, 16}, 0}, Case{60, {104, 42, 52, 16}, 1}}) {
        GanttLayoutResult l = chart();
        l.sections[0].bars = {bar("t", {100, 42, c.width, 16}, 40)};
        Recording rec;
        draw_gantt_tasks(rec.context, l, style, RenderViewport{}, L, VisibleArea{});
        const ui2::TextBlockCmd* label = text_of(rec, "t");
        ASSERT_NE(label, nullptr);
        EXPECT_EQ(label->rect, c.box) << c.width;
        EXPECT_EQ(label->h_align, static_cast<ui2::TextAlign>(c.align));
        EXPECT_EQ(label->z, L + 14);
    }
}

// A milestone's box has no width. The diamond is built around its x with the layout's half size of
// 10 and replaces the bar, so the bar layer must stay empty.
TEST(GanttTasks, MilestoneDiamondAndLabelSide) {
    const GanttRenderStyle style;
    for (const bool right : {true, false}) {
        GanttLayoutResult l = chart();
        GanttBarLayout m = bar("m", {200, 40, 0, 20}, 30);
        m.milestone = true;
        m.label_right = right;
        l.sections[0].bars = {m};
        Recording rec;
        draw_gantt_tasks(rec.context, l, style, RenderViewport{}, L, VisibleArea{});
        const auto diamonds = on_layer<ui2::FillPolygonCmd>(rec, L + 9);
        ASSERT_EQ(diamonds.size(), 1u);
        EXPECT_EQ(diamonds[0]->color, style.milestone_fill);
        EXPECT_TRUE(on_layer<ui2::FillRoundedRectCmd>(rec, L + 7).empty());
        const ui2::TextBlockCmd* label = text_of(rec, "m");
        ASSERT_NE(label, nullptr);
        // The diamond spans 190..210; the label box is 38 wide, one gap from it.
        if (right) {
            EXPECT_EQ(label->rect, (ui2::Rect{214, 40, 38, 20}));
            EXPECT_EQ(label->h_align, ui2::TextAlign::Start);
        } else {
            // On the left the box ends 4 before the diamond, at 190 - 4, and the text is aligned
            // to that end so that it stays next to the shape.
            EXPECT_EQ(label->rect.x + label->rect.width, 186.0f);
            EXPECT_EQ(label->h_align, ui2::TextAlign::End);
        }
    }
}

// progress_x is a position, not a share: 115 means the first 15 of the bar are done. At zoom 2
// that gives a width of 30, and the corner radius of 3 becomes 6 as well. A position at the left
// edge draws no overlay instead of one without width.
TEST(GanttTasks, ProgressOverlay) {
    const GanttRenderStyle style;
    RenderViewport view;
    view.zoom = 2;
    for (const float progress : {100.0f, 115.0f}) {
        GanttLayoutResult l = chart();
        l.sections[0].bars.resize(1);
        l.sections[0].bars[0].progress_x = progress;
        Recording rec;
        draw_gantt_tasks(rec.context, l, style, view, L, VisibleArea{});
        const auto overlays = on_layer<ui2::FillRoundedRectCmd>(rec, L + 8);
        ASSERT_EQ(overlays.size(), progress > 100 ? 1u : 0u);
        if (overlays.empty()) continue;
        EXPECT_EQ(overlays[0]->rect, (ui2::Rect{200, 84, 30, 32}));
        EXPECT_EQ(overlays[0]->radii.bottom_left, 6.0f);
        EXPECT_EQ(overlays[0]->color, style.progress);
    }
}

TEST(GanttTasks, CulledOutsideTheVisibleArea) {
    const GanttRenderStyle style;
    Recording rec;
    // The area ends at x 180, between the end of a at 160 and the start of b at 200. The label of
    // b must go together with its bar.
    draw_gantt_tasks(rec.context, chart(), style, RenderViewport{}, L, VisibleArea{0, 0, 180, 60, true});
    EXPECT_EQ(on_layer<ui2::FillRoundedRectCmd>(rec, L + 7).size(), 1u);
    EXPECT_NE(text_of(rec, "a"), nullptr);
    EXPECT_EQ(text_of(rec, "b"), nullptr);
}

TEST(GanttTasks, SelectedTaskGetsARing) {
    GanttRenderStyle style;
    style.interaction.first_selected_name = "b";
    // The style keeps a pointer to this set, so the set has to outlive the draw call.
    std::unordered_set<std::string> selected{"b"};
    style.interaction.selected_names = &selected;
    Recording rec;
    draw_gantt_tasks(rec.context, chart(), style, RenderViewport{}, L, VisibleArea{});
    const auto rings = on_layer<ui2::StrokeRoundedRectCmd>(rec, L + 15);
    ASSERT_EQ(rings.size(), 1u);
    EXPECT_EQ(rings[0]->rect.x, 200.0f);
}

// Links refer to tasks by their position counted through all sections, so c in the second section
// is number 2. The link to number 7 finds no bar and is skipped, which leaves two arrows out of
// three links.
TEST(GanttDependencies, ArrowsBetweenKnownTasksOnly) {
    GanttLayoutResult l = chart();
    GanttSectionLayout second;
    second.bars.push_back(bar("c", {300, 82, 40, 16}));
    l.sections.push_back(second);
    l.links.push_back({0, 2, glm::vec4(0.0f), false, true, false});
    l.links.push_back({1, 7, glm::vec4(0.0f), false, true, false});
    l.links.push_back({0, 1, glm::vec4{0, 0, 1, 1}, true, true, false});
    GanttRenderStyle style;
    std::vector<const GanttBarLayout*> scratch;
    // Runs once without an index vector and once with one lent by the caller; the result has to be
    // the same.
    for (auto* index : {static_cast<std::vector<const GanttBarLayout*>*>(nullptr), &scratch}) {
        style.task_index = index;
        Recording rec;
        draw_gantt_dependencies(rec.context, l, style, RenderViewport{}, L);
        const auto heads = on_layer<ui2::FillTriangleCmd>(rec, L + 11);
        ASSERT_EQ(heads.size(), 2u);
        // End of a (100..160) to the start of c (300, middle 90).
        EXPECT_EQ(heads[0]->p0, glm::vec2(300, 90));
        // The first link's colour is all zero and gives way to the style's colour, while the third
        // link keeps its own.
        EXPECT_EQ(heads[0]->color, style.dependency);
        // The tip touches the left edge of b at the middle of its height: 62 + 8 = 70.
        EXPECT_EQ(heads[1]->p0, glm::vec2(200, 70));
        EXPECT_EQ(heads[1]->color, (glm::vec4{0, 0, 1, 1}));
        // The dashed link is drawn in pieces.
        std::size_t blue = 0;
        for (const ui2::DrawCommand& c : rec.list.commands) {
            const auto* line = std::get_if<ui2::DrawLineCmd>(&c);
            if (line != nullptr && line->z == L + 11 && line->color == glm::vec4{0, 0, 1, 1}) ++blue;
        }
        EXPECT_GT(blue, 3u);
    }
    // The lent vector is handed back empty, so no pointers to this layout's bars stay behind in it
    // after the draw.
    EXPECT_TRUE(scratch.empty());
}

// Below the task the note starts at the bar's left edge, 5 under its bottom: 42 + 16 + 5 = 63. To
// the right it starts 10 after the bar's end, 160 + 10 = 170, level with its top. The size is
// taken from the layout as it stands. The text lies three layers above its box and also above the
// bar labels.
TEST(GanttNotes, BelowOrRightOfTheTask) {
    const GanttRenderStyle style;
    for (const bool below : {true, false}) {
        GanttLayoutResult l = chart();
        l.sections[0].bars.resize(1);
        l.sections[0].bars[0].note = "check";
        l.sections[0].bars[0].note_size = {50, 30};
        l.sections[0].bars[0].note_below = below;
        Recording rec;
        draw_gantt_notes(rec.context, l, style, RenderViewport{}, L, VisibleArea{});
        const auto boxes = on_layer<ui2::FillRoundedRectCmd>(rec, L + 13);
        ASSERT_EQ(boxes.size(), 1u);
        EXPECT_EQ(boxes[0]->rect, below ? (ui2::Rect{100, 63, 50, 30}) : (ui2::Rect{170, 42, 50, 30}));
        ASSERT_NE(text_of(rec, "check"), nullptr);
        EXPECT_EQ(text_of(rec, "check")->z, L + 16);
    }
}

}  // namespace
