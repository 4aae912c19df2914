/*
 * Checks how a single flowchart node is drawn: its colours, terminal shapes, icons and images,
 * badges and label text. Most tests build a node with make_node, set the few fields under test,
 * draw it through the draw helper into a Recording, and pick out commands by type, colour or
 * depth. Depths serve as the signature of a part, such as a badge's frame or its fill, so a change
 * to the renderer's layering has to be matched here. The last tests compare the table of builtin
 * icon names with the icon files on disk.
 */
#include "diagram/render/flowchart_node.hpp"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <optional>
#include <sstream>
#include <string>
#include <vector>

#include "../support/recorded_drawing.hpp"
#include "diagram/graph.hpp"

namespace {

using diagram::DiagramNode;
using diagram::render::FlowchartRenderConfig;

DiagramNode make_node(model::NodeShape shape = model::NodeShape::Rect) {
    DiagramNode n;
    n.id = 1;
    n.name = "n";
    n.shape = shape;
    return n;
}

// Draws at depth 0. The box is in layout units and zoom scales it to the screen. A null lines
// pointer means the layout measured no label, so the renderer breaks the text itself.
void draw(diagram_test::Recording& rec, const DiagramNode& node, diagram::layout::NodeBox box,
          const FlowchartRenderConfig& config = {}, float zoom = 1.0f,
          const diagram::layout::LabelLines* lines = nullptr) {
    diagram::render::RenderViewport v;
    v.zoom = zoom;
    diagram::render::draw_flowchart_node(&rec.context, node, box, config, v, 0, lines, nullptr, 0, false, nullptr,
                                         nullptr);
}

std::vector<std::string> icons(const diagram_test::Recording& rec) {
    std::vector<std::string> out;
    for (const auto* i : rec.all<ui2::DrawIconCmd>()) out.push_back(i->name);
    return out;
}

// Lists rectangle texts before block lines whatever the drawing order, so use it to search and not
// to check sequence.
std::vector<std::string> texts(const diagram_test::Recording& rec) {
    std::vector<std::string> out;
    for (const auto* t : rec.all<ui2::TextInRectCmd>()) out.push_back(t->text);
    for (const auto* t : rec.all<ui2::TextBlockCmd>()) {
        for (const auto& line : t->lines) out.push_back(line);
    }
    return out;
}

TEST(FlowchartNodeColors, DecisionRolesKeepTheConfiguredStroke) {
    FlowchartRenderConfig config;
    DiagramNode diamond = make_node(model::NodeShape::Diamond);
    diamond.stroke = {0.9f, 0.1f, 0.1f, 1.0f};
    EXPECT_EQ(diagram::render::flowchart_node_colors(diamond, config).stroke, diamond.stroke);
    // The node's own red stroke counts until the diamond gets a decision role; from then on the
    // configured stroke wins.
    diamond.ensure_activity_info().role = diagram::ActivityRole::IfCond;
    EXPECT_EQ(diagram::render::flowchart_node_colors(diamond, config).stroke, config.node_stroke);

    DiagramNode cls = make_node();
    cls.stroke = {0.9f, 0.1f, 0.1f, 1.0f};
    cls.style.stroke = glm::vec4(0.1f, 0.9f, 0.1f, 1.0f);
    cls.stroke_width = 3.0f;
    // The stroke in the node's style outranks the one set on the node itself, while the width
    // still comes from the node.
    EXPECT_EQ(diagram::render::flowchart_node_colors(cls, config).stroke, *cls.style.stroke);
    EXPECT_EQ(diagram::render::flowchart_node_colors(cls, config).stroke_width, 3.0f);

    // A body filled with its stroke colour falls back to the stroke.
    DiagramNode dot = make_node(model::NodeShape::FilledCircle);
    dot.stroke = {0.3f, 0.3f, 0.3f, 1.0f};
    EXPECT_EQ(diagram::render::flowchart_node_colors(dot, config).fill, dot.stroke);
    // A plain rectangle without a fill takes the configured one, unlike the filled circle above.
    EXPECT_EQ(diagram::render::flowchart_node_colors(make_node(), config).fill, config.node_fill);
}

TEST(NodeLabelColor, ContrastsWithTheFlattenedFill) {
    FlowchartRenderConfig config;
    struct Case {
        glm::vec4 fill;
        std::optional<float> fill_opacity;
        glm::vec4 expected;
    };
    const Case cases[] = {
        {{1, 1, 1, 1}, std::nullopt, {0.1f, 0.1f, 0.1f, 1}},
        {{0.1f, 0.1f, 0.3f, 1}, std::nullopt, {1, 1, 1, 1}},
        // (0.2, 0.2, 0.8) at 0.25 over the canvas is (0.7625, 0.7625, 0.9275): light, so dark text.
        {{0.2f, 0.2f, 0.8f, 1}, 0.25f, {0.1f, 0.1f, 0.1f, 1}},
    };
    for (const Case& c : cases) {
        DiagramNode n = make_node();
        n.fill = c.fill;
        // Without an opacity the fill counts as it stands. With one, it is first blended with the
        // canvas, and the label colour is chosen for the blended result.
        n.style.fill_opacity = c.fill_opacity;
        EXPECT_EQ(diagram::render::node_label_color(n, config), c.expected);
    }
    DiagramNode own = make_node();
    own.fill = {1, 1, 1, 1};
    // White would call for near black text, but a text colour set on the node wins over the
    // computed contrast.
    own.text_color = {0.5f, 0.0f, 0.0f, 1.0f};
    EXPECT_EQ(diagram::render::node_label_color(own, config), own.text_color);
}

TEST(FlowchartNode, Terminals) {
    diagram_test::Recording stop;
    DiagramNode n = make_node(model::NodeShape::Circle);
    n.label = "never shown";
    n.ensure_activity_info().role = diagram::ActivityRole::Stop;
    // The ring fills the box, so its radius is 22 / 2 = 11, around a dot of radius 6. The ring is
    // drawn above the dot, at 13 over 7, and the label is left out although it is set.
    draw(stop, n, {0, 0, 22, 22});
    const auto rings = stop.all<ui2::StrokeCircleCmd>();
    const auto dots = stop.all<ui2::FillCircleCmd>();
    ASSERT_EQ(rings.size(), 1u);
    ASSERT_EQ(dots.size(), 1u);
    EXPECT_FLOAT_EQ(rings[0]->radius, 11.0f);
    EXPECT_FLOAT_EQ(dots[0]->radius, 6.0f);
    EXPECT_EQ(rings[0]->z, 13);
    EXPECT_EQ(dots[0]->z, 7);
    EXPECT_TRUE(texts(stop).empty());

    diagram_test::Recording end;
    // The same node goes on with a new role. The cross is two lines, each 5/3 as thick as the ring
    // around it.
    n.ensure_activity_info().role = diagram::ActivityRole::EndFlow;
    draw(end, n, {0, 0, 22, 22});
    const auto cross = end.all<ui2::DrawLineCmd>();
    ASSERT_EQ(cross.size(), 2u);
    ASSERT_EQ(end.all<ui2::StrokeCircleCmd>().size(), 1u);
    EXPECT_FLOAT_EQ(cross[0]->thickness, end.all<ui2::StrokeCircleCmd>()[0]->thickness * 5.0f / 3.0f);

    diagram_test::Recording kill;
    n.ensure_activity_info().role = diagram::ActivityRole::Kill;
    draw(kill, n, {0, 0, 22, 22});
    // A Kill node draws nothing at all, not even an outline.
    EXPECT_EQ(kill.size(), 0u);
}

TEST(FlowchartNode, IconsAndImages) {
    struct Case {
        bool icon;
        std::string source;
        std::optional<diagram::render::ImageDrawResult> drawer_result;  // none: no drawer
        std::vector<std::string> expected;
    };
    // The second name is misspelt on purpose: an unknown icon falls back to the warning triangle,
    // as does an image that is unavailable or has no drawer. An image still loading shows a
    // placeholder icon instead, and a drawn one adds no icon.
    const Case cases[] = {
        {true, "database", std::nullopt, {"database"}},
        {true, "databse", std::nullopt, {"triangle-alert"}},
        {false, "pic.png", diagram::render::ImageDrawResult::drawn, {}},
        {false, "pic.png", diagram::render::ImageDrawResult::loading, {"image"}},
        {false, "pic.png", diagram::render::ImageDrawResult::unavailable, {"triangle-alert"}},
        {false, "pic.png", std::nullopt, {"triangle-alert"}},
    };
    for (const Case& c : cases) {
        DiagramNode n = make_node();
        diagram::NodeMedia media;
        media.source = c.source;
        media.is_icon = c.icon ? 1 : 0;
        n.media = media;
        FlowchartRenderConfig config;
        std::vector<std::string> asked;
        const diagram::render::LabelImageRenderer drawer = [&](ui2::IUIRenderContext&, std::string_view source,
                                                               const ui2::Rect&, int z) {
            asked.push_back(std::string(source) + "@" + std::to_string(z));
            return *c.drawer_result;
        };
        // The drawer reads c.drawer_result, so it is installed only when there is one. The config
        // keeps a pointer, so the drawer has to outlive the draw call.
        if (c.drawer_result) config.image_drawer = &drawer;
        diagram_test::Recording rec;
        draw(rec, n, {0, 0, 80, 80}, config);
        EXPECT_EQ(icons(rec), c.expected) << c.source << " " << c.drawer_result.has_value();
        if (c.drawer_result) {
            // The drawer is asked once, at the depth where labels are drawn.
            EXPECT_EQ(asked, std::vector<std::string>{"pic.png@14"});
        }
    }
}

TEST(FlowchartNode, CollapsedGroupShowsItsCountInAPillOnTheTopRight) {
    DiagramNode n = make_node();
    n.count_badge = 3;
    FlowchartRenderConfig config;
    diagram_test::Recording rec;
    // At zoom 2 the node's right edge lies at (10 + 100) * 2 = 220 and its top at 20 * 2 = 40. The
    // pill ends at that right edge and straddles the top one.
    draw(rec, n, {10, 20, 100, 50}, config, 2.0f);
    const auto labels = texts(rec);
    EXPECT_NE(std::find(labels.begin(), labels.end(), "(3)"), labels.end());
    bool pill = false;
    for (const auto* f : rec.all<ui2::FillRoundedRectCmd>()) {
        if (f->color != config.count_pill.fill) continue;
        pill = true;
        EXPECT_EQ(f->z, 20);
        EXPECT_FLOAT_EQ(f->rect.x + f->rect.width, 220.0f);  // right edge of the node
        EXPECT_FLOAT_EQ(f->rect.y + f->rect.height / 2, 40.0f);  // centred on its top edge
    }
    // The checks in the loop run only for a matching box, so without this flag a missing pill
    // would pass.
    EXPECT_TRUE(pill);
    bool frame = false;
    for (const auto* s : rec.all<ui2::StrokeRoundedRectCmd>()) frame |= s->z == 16;
    EXPECT_TRUE(frame);
}

TEST(FlowchartNode, LockBadgeHasAMinimumSize) {
    DiagramNode n = make_node();
    n.locked = 1;
    FlowchartRenderConfig config;
    // Counts the badge's outline at depth 18 and its fill at depth 19: 2 means the whole badge is
    // there. At a zoom of 0.25 it would be too small, so both parts are left out.
    const auto badge_layers = [](const diagram_test::Recording& r) {
        int count = 0;
        for (const auto* s : r.all<ui2::StrokeRoundedRectCmd>()) count += s->z == 18;
        for (const auto* f : r.all<ui2::FillRoundedRectCmd>()) count += f->z == 19;
        return count;
    };
    diagram_test::Recording near, far;
    draw(near, n, {0, 0, 100, 50}, config, 1.0f);
    draw(far, n, {0, 0, 100, 50}, config, 0.25f);
    EXPECT_EQ(badge_layers(near), 2);
    EXPECT_EQ(badge_layers(far), 0);
}

TEST(FlowchartNode, StereotypeBetweenGuillemetsAtAReducedSize) {
    DiagramNode n = make_node();
    n.label = "Box";
    n.ensure_element_info().stereotype = "service";
    FlowchartRenderConfig config;
    config.node_font_size = 14;
    diagram_test::Recording rec;
    draw(rec, n, {0, 0, 120, 60}, config);
    bool found = false;
    for (const auto* t : rec.all<ui2::TextBlockCmd>()) {
        // These are the UTF-8 bytes of the guillemets « and ». The stereotype is a text block of
        // its own, at size 11 against the node's 14, and the label is drawn besides.
        if (t->lines.size() == 1 && t->lines[0] == "\xC2\xABservice\xC2\xBB") {
            found = true;
            EXPECT_EQ(t->font_size, 11);
            EXPECT_EQ(t->z, 14);
        }
    }
    EXPECT_TRUE(found);
    const auto labels = texts(rec);
    EXPECT_NE(std::find(labels.begin(), labels.end(), "Box"), labels.end());
}

// The layout sizes a plain diamond for its label drawn centred across the
// diamond; the label box must be that wide, not the box inscribed in it, or
// a short word such as "Choice" is cut.
TEST(FlowchartNode, DiamondLabelGetsTheWidthItWasMeasuredFor) {
    DiagramNode diamond = make_node(model::NodeShape::Diamond);
    diamond.label = "Choice";
    diagram_test::Recording rec;
    draw(rec, diamond, {0, 0, 122, 49, 0});
    const auto drawn = rec.all<ui2::TextBlockCmd>();
    ASSERT_EQ(drawn.size(), 1u);
    // A margin of 6 on each side leaves 122 - 12 = 110 for the text, and the height loses 8 in
    // all.
    EXPECT_FLOAT_EQ(drawn[0]->rect.x, 6.0f);
    EXPECT_FLOAT_EQ(drawn[0]->rect.width, 110.0f);
    EXPECT_FLOAT_EQ(drawn[0]->rect.height, 41.0f);

    // A diamond of 600 keeps its label within the wrap width, centred.
    diagram_test::Recording wide;
    draw(wide, diamond, {0, 0, 600, 100, 0});
    ASSERT_EQ(wide.all<ui2::TextBlockCmd>().size(), 1u);
    EXPECT_FLOAT_EQ(wide.all<ui2::TextBlockCmd>()[0]->rect.width, 228.0f);
    // The cap of 228 leaves (600 - 228) / 2 = 186 on each side.
    EXPECT_FLOAT_EQ(wide.all<ui2::TextBlockCmd>()[0]->rect.x, 186.0f);
}

// The lines the layout measured are drawn as they are, in their own size,
// while the text rectangle is as wide as they were wrapped for.
TEST(FlowchartNode, PlainLabelIsDrawnAsItsMeasuredLines) {
    DiagramNode n = make_node();
    n.label = "Ship the parcel";
    FlowchartRenderConfig config;
    // The node's size 13 differs from the measured 14, so the recorded font size tells whether the
    // measured lines were used or the text was measured again. The node box is the same in both
    // cases; what changes is the wrap width the lines were made for.
    config.node_font_size = 13;
    diagram::layout::LabelLines lines;
    lines.lines = {"Ship the", "parcel"};
    lines.widths = {55.0f, 40.0f};
    lines.font_size = 14;
    lines.pixel_size = 14;
    lines.line_box = {17.0f, 20.4f, 13.6f, 10.0f};
    const struct {
        float wrap_width;
        bool drawn_as_measured;
    } cases[] = {{100.0f, true}, {90.0f, false}};
    for (const auto& c : cases) {
        lines.wrap_width = c.wrap_width;
        diagram_test::Recording rec;
        draw(rec, n, {0, 0, 120, 60}, config, 1.0f, &lines);
        const auto blocks = rec.all<ui2::TextBlockCmd>();
        ASSERT_EQ(blocks.size(), 1u);
        if (c.drawn_as_measured) {
            EXPECT_EQ(blocks[0]->lines, lines.lines);
            EXPECT_EQ(blocks[0]->font_size, 14);
            EXPECT_EQ(blocks[0]->line_box, lines.line_box);
        } else {
            // Measured again at the node's own size, for the width it has.
            EXPECT_EQ(blocks[0]->font_size, 13);
        }
    }
}

// A label the layout measured no lines for breaks where it breaks at the
// layout's size: zoomed out, the rounded pixel size of the font must not
// wrap a label that fits its node.
TEST(FlowchartNode, PlainLabelBreaksAlikeAtEveryZoom) {
    DiagramNode n = make_node();
    n.label = "Take order";
    std::vector<std::string> at_full;
    for (const float zoom : {1.0f, 0.83f, 0.62f, 0.56f, 1.7f}) {
        diagram_test::Recording rec;
        draw(rec, n, {0, 0, 120, 40}, {}, zoom);
        const auto blocks = rec.all<ui2::TextBlockCmd>();
        ASSERT_EQ(blocks.size(), 1u) << zoom;
        // Zoom 1 has to come first in the list, since its lines become the reference for the
        // others.
        if (at_full.empty()) at_full = blocks[0]->lines;
        EXPECT_EQ(blocks[0]->lines, at_full) << zoom;
        // Comparing with the reference alone would also pass if the label were wrapped in the same
        // way at every zoom.
        EXPECT_EQ(blocks[0]->lines, std::vector<std::string>{"Take order"}) << zoom;
    }
}

// Catches the texts and icons a label draws, styled runs included.
class LabelCatcher : public diagram_test::NullContext {
public:
    void draw_styled_text(ui2::FontHandle, const ui2::text::FontFamily&, int, std::string_view text,
                          const ui2::text::RichTextSpan*, std::size_t, const ui2::Rect&, ui2::TextAlign,
                          ui2::TextAlign, const glm::vec4&, int) override {
        texts.emplace_back(text);
    }
    void draw_text_in_rect(ui2::FontHandle, int, std::string_view text, const ui2::Rect&, ui2::TextAlign,
                           ui2::TextAlign, const glm::vec4&, int) override {
        texts.emplace_back(text);
    }
    void draw_icon(std::string_view name, const ui2::Rect&, const glm::vec4&, int) override { icons.emplace_back(name); }

    std::vector<std::string> texts;
    std::vector<std::string> icons;
};

TEST(FlowchartNode, IconNamesInALabelAreDrawnAsIcons) {
    const struct {
        std::string label;
        bool markdown;
    } cases[] = {{"fa:fa-user Customer", false}, {"fa:fa-user **Customer**", true}};
    // The fa:fa-user prefix has to become the icon "user" and vanish from the text. Both label
    // paths are tried: plain text, and markdown with its bold run.
    for (const auto& c : cases) {
        DiagramNode n = make_node();
        n.label = c.label;
        n.is_markdown = c.markdown ? 1 : 0;
        LabelCatcher context;
        diagram::render::draw_flowchart_node(&context, n, {0, 0, 160, 40}, FlowchartRenderConfig{}, {}, 0, nullptr,
                                             nullptr, 0, false, nullptr, nullptr);
        EXPECT_EQ(context.icons, std::vector<std::string>{"user"}) << c.label;
        // A label may be drawn in several pieces, so they are joined before the search.
        std::string drawn;
        for (const std::string& t : context.texts) drawn += t;
        EXPECT_NE(drawn.find("Customer"), std::string::npos) << c.label;
        EXPECT_EQ(drawn.find("fa:"), std::string::npos) << c.label;
    }
}

TEST(IsBuiltinIcon, KnowsTheTable) {
    EXPECT_TRUE(diagram::render::is_builtin_icon("circle-question-mark"));
    EXPECT_TRUE(diagram::render::is_builtin_icon("list"));
    // A name that looks like a path and the empty name are not in the table.
    EXPECT_FALSE(diagram::render::is_builtin_icon("../secret"));
    EXPECT_FALSE(diagram::render::is_builtin_icon(""));
}

TEST(IsBuiltinIcon, EveryBuiltinIconHasADrawing) {
    const std::filesystem::path root = std::filesystem::path(KORVANE_TEST_DATA) / ".." / ".." / "..";
    const std::filesystem::path icons = root / "assets" / "icons";
    for (std::string_view name : diagram::render::builtin_icon_names()) {
        std::ifstream in(icons / (std::string(name) + ".svg"));
        // The assertion ends the test at the first name without a file, before its content is
        // read.
        ASSERT_TRUE(in) << name;
        std::stringstream text;
        text << in.rdbuf();
        // Searching backwards from position 0 tests for a prefix. The file must open with the svg
        // tag itself: an XML declaration, a comment or a blank line before it fails.
        EXPECT_EQ(text.str().rfind("<svg ", 0), 0u) << name;
    }
}

}  // namespace
