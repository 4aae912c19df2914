/*
 * Draws through an SVG render context and checks the SVG that comes out, either as exact text or
 * as a parsed tree from checked_svg. The SvgContext fixture owns a headless text stack and a
 * temporary icon folder, and hands out fresh contexts built on both. Tests record draw calls, then
 * read the elements alone through body_of or the whole document through write_svg_document, which
 * adds the root, definitions and layers. The StyledText fixture builds on this: one helper draws a
 * single styled call, keeps the document text and the element list in members and returns the
 * parsed tree, whose positions are compared with widths and line boxes measured from the same
 * stack.
 */
#include "app/export/svg_render_context.hpp"

#include <unistd.h>

#include <fstream>

#include <gtest/gtest.h>

#include "svg_document_support.hpp"
#include "ui2/elements/text_placement.hpp"
#include "ui2/text/headless_text_stack.hpp"

namespace {

namespace ex = app::export_utils;
namespace fs = std::filesystem;
using export_test::checked_svg;
using ui2::text::FontSlant;
using ui2::text::FontWeight;

const glm::vec4 kRed{1, 0, 0, 1};

// Each test gets its own fixture object, so the folder is made anew before a test and removed
// after it. An icon file written by one test is not seen by the next.
class SvgContext : public ::testing::Test {
protected:
    SvgContext() : stack_(ui2::text::builtin_font_specs(), nullptr) {
        // The process id keeps test processes that run at the same time from sharing, and
        // deleting, one folder.
        dir_ = fs::temp_directory_path() / ("svg-context-" + std::to_string(::getpid()));
        fs::create_directories(dir_ / "icons");
    }
    ~SvgContext() override { fs::remove_all(dir_); }

    // Every call gives a context with nothing drawn yet. Its icon folder is a subfolder of dir_,
    // which leaves room for a test to put a file just outside it.
    std::unique_ptr<ex::SvgRenderContext> context() {
        return std::make_unique<ex::SvgRenderContext>(stack_.text_measure(), stack_, ui2::text::builtin_font_specs(),
                                                      (dir_ / "icons").string());
    }
    // Gives the elements without the svg root, so a test can compare one element's text and not a
    // whole document.
    static std::string body_of(ex::SvgRenderContext& ctx) {
        std::string out;
        ctx.write_elements(out, "");
        return out;
    }
    // A default call gives the regular upright face of the ui role; the bold tests pass another
    // style.
    ui2::FontHandle inter(ui2::text::FaceStyle style = {FontWeight::Regular, FontSlant::Upright}) {
        return stack_.face_for(ui2::text::FontRole::ui, style);
    }

    // As a fixture member the stack outlives the contexts made from it, which are locals of the
    // test bodies and helpers.
    ui2::text::HeadlessTextStack stack_;
    fs::path dir_;
};

TEST_F(SvgContext, ShapesBecomeOneElementEach) {
    // The expected element is stored without its line end. An empty string means that the call
    // must draw nothing.
    struct Case {
        std::function<void(ex::SvgRenderContext&)> draw;
        std::string element;
    };
    // Stands before the table because the triangle case captures it by reference.
    const glm::vec2 tri[] = {{0, 0}, {10, 0}, {5, 8.25f}};
    // Fills put their alpha in a separate fill-opacity, while strokes carry it inside rgba(). A
    // fully transparent fill is still written. Four different corner radii collapse to the
    // largest, so {2, 8, 4, 0} gives rx 8, and a dash of 4 is written as "4 4". A polyline without
    // points accepts a null pointer. A link becomes an anchor around a transparent rect with its
    // ampersand escaped; a javascript: address or a rect of zero width gives no element.
    const Case cases[] = {
        {[](auto& c) { c.fill_rect({10, 20, 30.5f, 40}, kRed, 0); },
         R"x(<rect x="10" y="20" width="30.5" height="40" fill="rgb(255,0,0)"/>)x"},
        {[](auto& c) { c.fill_rect({10, 20, 30.5f, 40}, {1, 0, 0, 0.5f}, 0); },
         R"x(<rect x="10" y="20" width="30.5" height="40" fill="rgb(255,0,0)" fill-opacity="0.5"/>)x"},
        {[](auto& c) { c.fill_rect({0, 0, 1, 1}, {1, 0, 0, 0}, 0); },
         R"x(<rect x="0" y="0" width="1" height="1" fill="rgb(255,0,0)" fill-opacity="0"/>)x"},
        {[](auto& c) { c.draw_line({0, 0}, {5, 5}, {1, 0, 0, 0.5f}, 0, 1); },
         R"x(<line x1="0" y1="0" x2="5" y2="5" stroke="rgba(255,0,0,0.50)" stroke-width="1"/>)x"},
        {[](auto& c) { c.fill_rounded_rect({0, 0, 20, 20}, kRed, 0, {2, 8, 4, 0}); },
         R"x(<rect x="0" y="0" width="20" height="20" rx="8" ry="8" fill="rgb(255,0,0)"/>)x"},
        {[](auto& c) { c.draw_dashed_line({0, 0}, {9, 0}, kRed, 0, 4, 1.5f); },
         R"x(<line x1="0" y1="0" x2="9" y2="0" stroke="rgb(255,0,0)" stroke-width="1.5" stroke-dasharray="4 4"/>)x"},
        {[](auto& c) { c.draw_polyline(nullptr, 0, kRed, 0, 1); },
         R"x(<polyline points="" fill="none" stroke="rgb(255,0,0)" stroke-width="1"/>)x"},
        {[&](auto& c) { c.fill_triangle(tri[0], tri[1], tri[2], kRed, 0); },
         R"x(<polygon points="0,0 10,0 5,8.25" fill="rgb(255,0,0)"/>)x"},
        {[](auto& c) { c.stroke_dashed_rect({1, 2, 3, 4}, kRed, 0, 2, 1); },
         R"x(<rect x="1" y="2" width="3" height="4" fill="none" stroke="rgb(255,0,0)" stroke-width="1" stroke-dasharray="2 2"/>)x"},
        {[](auto& c) { c.draw_quadratic_bezier({0, 0}, {5, 0}, {10, 10}, kRed, 0, 2); },
         R"x(<path d="M 0 0 Q 5 0 10 10" fill="none" stroke="rgb(255,0,0)" stroke-width="2"/>)x"},
        {[](auto& c) { c.draw_cubic_bezier({0, 0}, {1, 2}, {3, 4}, {5, 6}, kRed, 0, 1); },
         R"x(<path d="M 0 0 C 1 2 3 4 5 6" fill="none" stroke="rgb(255,0,0)" stroke-width="1"/>)x"},
        {[](auto& c) { c.stroke_ellipse({1, 2}, kRed, 0, 3, 4, 1); },
         R"x(<ellipse cx="1" cy="2" rx="3" ry="4" fill="none" stroke="rgb(255,0,0)" stroke-width="1"/>)x"},
        {[](auto& c) { c.add_link("https://x.test/?a=1&b=2", {0, 0, 4, 4}, 0); },
         R"x(<a href="https://x.test/?a=1&amp;b=2" xlink:href="https://x.test/?a=1&amp;b=2"><rect x="0" y="0" width="4" height="4" fill="transparent"/></a>)x"},
        {[](auto& c) { c.add_link("javascript:alert(1)", {0, 0, 4, 4}, 0); }, ""},
        {[](auto& c) { c.add_link("https://x.test", {0, 0, 0, 4}, 0); }, ""},
    };
    for (const Case& c : cases) {
        // A new context per case, so that the body holds one element and the xlink flag has not
        // been set by an earlier link.
        auto ctx = context();
        c.draw(*ctx);
        // The writer ends each element with a newline; where nothing is drawn the body is empty,
        // without a stray line end.
        EXPECT_EQ(body_of(*ctx), c.element.empty() ? "" : c.element + "\n");
        // Anchors use xlink:href, which needs its namespace declared on the root, so the flag must
        // be set for them. A refused link must leave it unset.
        EXPECT_EQ(ctx->definitions().xlink, c.element.starts_with("<a"));
    }
}

// The first half checks one path under several styles; the second checks gradients in a root and a
// layer that share one document.
TEST_F(SvgContext, PathsAndGradients) {
    ui2::VectorPathBuilder builder;
    builder.move_to({0, 0}).line_to({10, 0}).line_to({10, 5}).close();
    const ui2::VectorPath path = builder.build(0.25f);
    const float dashes[] = {4, 2};
    struct Case {
        ui2::PathStyle style;
        std::string element;
    };
    // The path is placed at (100, 50) with scale 2, so its point (10, 5) is written as 100 + 10 *
    // 2 = 120 and 50 + 5 * 2 = 60. The stroke width stays 1.5 in spite of that scale, and the
    // dashes 4 2 come out as 6 3, a factor of 1.5. A stroke of width 0 drops the stroke attributes
    // but keeps the element; a transparent fill with a transparent stroke drops the element
    // itself.
    const Case cases[] = {
        {{{0, 0, 0, 1}, {}, 0, {}, 1}, R"x(<path d="M100 50L120 50L120 60Z" fill="rgb(0,0,0)" fill-rule="evenodd"/>)x"},
        {{{0, 0, 0, 0}, kRed, 1.5f, dashes, 1.5f},
         R"x(<path d="M100 50L120 50L120 60Z" fill="none" fill-rule="evenodd" stroke="rgb(255,0,0)" stroke-width="1.5" stroke-linecap="round" stroke-linejoin="round" stroke-dasharray="6 3"/>)x"},
        {{{0, 0, 0, 0}, kRed, 0, {}, 1}, R"x(<path d="M100 50L120 50L120 60Z" fill="none" fill-rule="evenodd"/>)x"},
        {{{0, 0, 0, 0}, {1, 0, 0, 0}, 1, {}, 1}, ""},
    };
    for (const Case& c : cases) {
        auto ctx = context();
        ctx->draw_path(path, {{100, 50}, 2}, c.style, 0);
        EXPECT_EQ(body_of(*ctx), c.element.empty() ? "" : c.element + "\n");
    }

    auto root = context();
    // The red of 1.2 lies out of range on purpose: the stop colour below must be clamped to 255.
    root->fill_linear_gradient_rect({0, 0, 10, 10}, {1.2f, 0, 0, 1}, {0, 0, 1, 0.5f}, 0, {2, 2, 2, 2}, {0, 0}, {1, 0});
    // The second gradient goes into a layer, to show that both get different numbers in the one
    // document and their ids cannot clash.
    auto& layer = *root->open_layer(root.get(), 1, 0.5f);
    layer.fill_linear_gradient_rect({0, 0, 10, 10}, kRed, kRed, 0, {0, 4, 0, 4}, {0.333f, 0}, {1, 1});
    const std::string svg = ex::write_svg_document(*root, 10, 10);
    const auto doc = checked_svg(svg);
    // The opening text searched for is 20 characters long, so the id starts at id_at + 20. Its
    // first ten characters are the prefix: a "d", eight hex digits and a "-".
    const std::size_t id_at = svg.find("<linearGradient id=\"");
    ASSERT_NE(id_at, std::string::npos);
    const std::string prefix = svg.substr(id_at + 20, 10);
    EXPECT_EQ(prefix.front(), 'd');
    EXPECT_EQ(prefix.back(), '-');
    // The search starts after the "d", which is itself a hex digit; the first character that is
    // none must be the closing dash at index 9.
    EXPECT_EQ(prefix.find_first_not_of("0123456789abcdef", 1), 9u);
    EXPECT_NE(svg.find("id=\"" + prefix + "gradient-0\""), std::string::npos);
    EXPECT_NE(svg.find("id=\"" + prefix + "gradient-1\""), std::string::npos);
    // The references must carry the same prefix as the ids, or the fills would point at nothing.
    EXPECT_NE(svg.find("fill=\"url(#" + prefix + "gradient-0)\""), std::string::npos);
    EXPECT_NE(svg.find("fill=\"url(#" + prefix + "gradient-1)\""), std::string::npos);
    // The alpha of each stop goes into stop-opacity with six decimals, and the colour stays a
    // plain rgb().
    EXPECT_NE(svg.find(R"x(x1="0%" y1="0%" x2="100%" y2="0%"><stop offset="0%" stop-color="rgb(255,0,0)" stop-opacity="1.000000"/><stop offset="100%" stop-color="rgb(0,0,255)" stop-opacity="0.500000"/>)x"),
              std::string::npos);
    // Gradient ends are written as whole percentages, so 0.333 becomes 33%.
    EXPECT_NE(svg.find(R"x(x1="33%")x"), std::string::npos);
    // With unequal radii the shape becomes a path and not a rect. The radii {0, 4, 0, 4} round the
    // top right corner, from x = 10 - 4 = 6, and the bottom left one; the square corners keep arcs
    // of radius 0.
    EXPECT_NE(svg.find(R"x(<path d="M 0 0 H 6 A 4 4 0 0 1 10 4 V 10 A 0 0 0 0 1 10 10 H 4 A 4 4 0 0 1 0 6 V 0 A 0 0 0 0 1 0 0 Z" fill="url(#)x"),
              std::string::npos);
    EXPECT_EQ(ex::write_svg_document(*root, 10, 10), svg);  // same drawing, same prefix
}

// The draw calls are made out of z order on purpose, and the whole document is compared, so order,
// nesting and line ends are all fixed here.
TEST_F(SvgContext, DocumentOrdersByZWithLayersAfterPlainElements) {
    auto root = context();
    root->fill_rect({0, 0, 1, 1}, kRed, 5);
    // Opened before the two rects that share its z of 2, yet written after them: at equal z the
    // plain elements come first, in the order of their calls.
    auto& layer = *root->open_layer(root.get(), 2, 0.5f);
    // This z counts inside the layer alone. Although 9 is above the 5 of the root's first rect,
    // the layer as a whole is placed by its own z of 2 and so lies below that rect.
    layer.fill_rect({0, 0, 2, 2}, kRed, 9);
    // Layers are opened on the root, and the first argument names the parent, so this group lands
    // inside the other. Its z of 0 puts it before the rect at 9, and its opacity of 1 is still
    // written out.
    auto& inner = *root->open_layer(&layer, 0, 1.0f);
    inner.fill_circle({1, 1}, kRed, 0, 1);
    root->fill_rect({0, 0, 3, 3}, kRed, 2);
    root->fill_rect({0, 0, 4, 4}, kRed, 2);
    const std::string svg = ex::write_svg_document(*root, 100.5f, 50);
    checked_svg(svg);
    EXPECT_EQ(svg,
              "<svg xmlns=\"http://www.w3.org/2000/svg\" viewBox=\"0 0 100.5 50\" width=\"100.5\" height=\"50\">\n"
              "<rect x=\"0\" y=\"0\" width=\"3\" height=\"3\" fill=\"rgb(255,0,0)\"/>\n"
              "<rect x=\"0\" y=\"0\" width=\"4\" height=\"4\" fill=\"rgb(255,0,0)\"/>\n"
              "<g opacity=\"0.500000\">\n"
              "<g opacity=\"1.000000\">\n"
              "<circle cx=\"1\" cy=\"1\" r=\"1\" fill=\"rgb(255,0,0)\"/>\n"
              "</g>\n"
              "<rect x=\"0\" y=\"0\" width=\"2\" height=\"2\" fill=\"rgb(255,0,0)\"/>\n"
              "</g>\n"
              "<rect x=\"0\" y=\"0\" width=\"1\" height=\"1\" fill=\"rgb(255,0,0)\"/>\n"
              "</svg>\n");

    // An image needs the xlink namespace on the root, which the document above did not declare. It
    // adds no definition, so the defs block must be absent.
    auto linked = context();
    linked->add_image("data:image/png;base64,AAAA", {0, 0, 4, 4}, 0);
    const std::string with_image = ex::write_svg_document(*linked, 4, 4);
    checked_svg(with_image);
    EXPECT_TRUE(with_image.starts_with(
        "<svg xmlns=\"http://www.w3.org/2000/svg\" xmlns:xlink=\"http://www.w3.org/1999/xlink\" viewBox="));
    EXPECT_EQ(with_image.find("<defs>"), std::string::npos);
}

TEST_F(SvgContext, IconsBecomeSymbolsReadOnlyFromPlainNames) {
    // The width and height of the svg tag must go, since the use element sets the size, while
    // those of the inner rect must stay. The two spellings of white show that the replacement
    // heeds case.
    std::ofstream(dir_ / "icons" / "db.svg")
        << R"x(<svg xmlns="http://www.w3.org/2000/svg" width="24" height="24" viewBox="0 0 24 24"><rect fill="#ffffff" stroke="#FFFFFF" width="24" height="24"/></svg>)x";
    // Lies beside the icon folder, exactly where the name "../secret" would lead.
    std::ofstream(dir_ / "secret.svg") << R"x(<svg viewBox="0 0 1 1"><text>secret</text></svg>)x";
    std::ofstream(dir_ / "icons" / "emoji-x.svg") << R"x(<svg viewBox="0 0 2 2" fill="#ffffff"><path fill="#ffffff"/></svg>)x";
    std::ofstream(dir_ / "icons" / "selfclosing.svg") << R"x(<svg viewBox="0 0 2 2"/>)x";
    auto ctx = context();
    ctx->draw_icon("db", {1, 2, 16, 16}, {0, 0, 1, 1}, 0);
    // Repeats an icon in another colour: the symbol must be shared, and the colour belongs to the
    // use element.
    ctx->draw_icon("db", {20, 2, 16, 16}, kRed, 0);
    ctx->draw_icon("../secret", {0, 0, 8, 8}, kRed, 0);
    ctx->draw_icon("emoji-x", {0, 0, 8, 8}, kRed, 0);
    ctx->draw_icon("selfclosing", {0, 0, 8, 8}, kRed, 0);
    ctx->draw_icon("missing", {0, 0, 8, 8}, kRed, 0);
    const auto& symbols = ctx->definitions().symbols;
    // Six draws leave two symbols. The name with a path in it, the self-closing file and the
    // missing file add none.
    ASSERT_EQ(symbols.size(), 2u);
    // Three spaces remain before viewBox, because removing width and height leaves the blanks
    // around them.
    EXPECT_EQ(symbols[0],
              R"x(<symbol id="icon-db" xmlns="http://www.w3.org/2000/svg"   viewBox="0 0 24 24"><rect fill="currentColor" stroke="#FFFFFF" width="24" height="24"/></symbol>)x");
    // The white in the svg tag becomes currentColor, but the white inside the body stays, unlike
    // in the db icon.
    EXPECT_EQ(symbols[1], R"x(<symbol id="icon-emoji-x" viewBox="0 0 2 2" fill="currentColor"><path fill="#ffffff"/></symbol>)x");
    // Two uses of db and one of emoji-x; a draw without a symbol must not leave a use that refers
    // to nothing.
    EXPECT_EQ(ctx->elements().size(), 3u);
    // The color attribute is what currentColor inside the symbol resolves to, so one symbol can be
    // drawn in many colours.
    EXPECT_EQ(ctx->elements()[0].text,
              R"x(<use href="#icon-db" xlink:href="#icon-db" x="1" y="2" width="16" height="16" color="rgb(0,0,255)"/>)x");
    const std::string svg = ex::write_svg_document(*ctx, 40, 20);
    checked_svg(svg);
    EXPECT_EQ(svg.find("secret"), std::string::npos);
}

TEST_F(SvgContext, TextIsMeasuredEscapedAndItsFontEmbedded) {
    const ui2::TextLineBox box = ui2::text_line_box(
        stack_.text_measure().font_metrics(ui2::text::make_sized_font(inter(), 14, 1.2f)), 1.2f);
    // Room for a first line and one further advance, with one unit to spare so that rounding
    // cannot push out the second line.
    const float two_lines = box.line_height + box.line_advance + 1;
    auto ctx = context();
    // The form feed is not allowed in XML, and the size 25 is expected to come out as 24.
    ctx->draw_text(inter(), 25, "A < B \x0C & C", {10, 30}, kRed, 0);
    // The leading spaces call for xml:space, and the size 1 is expected to be raised to 2.
    ctx->draw_text(inter({FontWeight::Bold, FontSlant::Upright}), 1, "  bold", {10, 60}, kRed, 0);
    // An invalid handle must still draw, using the fallback face that the last check of this test
    // pins down.
    ctx->draw_text_in_rect(ui2::FontHandle{}, 14, "alpha beta gamma delta epsilon", {0, 70, 80, two_lines},
                           ui2::TextAlign::Start, ui2::TextAlign::Start, kRed, 0);
    const std::string svg = ex::write_svg_document(*ctx, 200, 120);
    const auto doc = checked_svg(svg);
    const auto svg_node = doc.child("svg");
    const auto first = svg_node.child("text");
    // Read back through the parser, the markup characters are themselves again and the form feed
    // has become U+FFFD.
    EXPECT_EQ(std::string(first.text().get()), "A < B \xEF\xBF\xBD & C");
    EXPECT_STREQ(first.attribute("font-size").value(), "24");
    // Kerning is off, and textLength with lengthAdjust makes a viewer fit the text to the measured
    // width even if its own font differs.
    EXPECT_STREQ(first.attribute("font-kerning").value(), "none");
    EXPECT_STREQ(first.attribute("lengthAdjust").value(), "spacingAndGlyphs");
    EXPECT_GT(std::stof(first.attribute("textLength").value()), 50.0f);
    EXPECT_TRUE(first.attribute("font-family").value() == ui2::text::css_family_list(ui2::text::builtin_font_specs()[0]));
    const auto second = first.next_sibling("text");
    EXPECT_STREQ(second.attribute("font-weight").value(), "bold");
    EXPECT_STREQ(second.attribute("font-size").value(), "2");
    EXPECT_STREQ(second.attribute("xml:space").value(), "preserve");
    const std::string style = svg_node.child("defs").child("style").text().get();
    // Both weights drawn above must appear in the style block, one for each face in use.
    EXPECT_NE(style.find("font-weight:700"), std::string::npos);
    EXPECT_NE(style.find("font-weight:400"), std::string::npos);
    // The box holds two lines of the five words: the second is cut.
    const auto block = second.next_sibling("text");
    // Each wrapped line is a tspan of one text element. The last one that fits must end in the
    // ellipsis U+2026.
    std::vector<std::string> lines;
    for (const auto& span : block.children("tspan")) lines.push_back(span.text().get());
    ASSERT_EQ(lines.size(), 2u);
    EXPECT_TRUE(lines[1].ends_with("\xE2\x80\xA6"));
    // The first line is placed by the text element itself; later ones step down with dy.
    EXPECT_FALSE(block.child("tspan").attribute("dy"));
    EXPECT_TRUE(block.child("tspan").next_sibling("tspan").attribute("dy"));

    // Empty text still counts as one line, so its block keeps a height.
    EXPECT_EQ(ctx->layout_text(inter(), 14, "").line_count, 1);
    EXPECT_EQ(ctx->layout_text(inter(), 14, "a\nb").line_count, 2);
    // Compares addresses: an invalid handle must lead to the very first built-in spec, not to an
    // equal copy.
    EXPECT_EQ(ctx->font_face(ui2::FontHandle{}).spec, &ui2::text::builtin_font_specs()[0]);
}

// Expected positions are computed from the same text stack that the context draws with, so no font
// measurements are hard-coded.
class StyledText : public SvgContext {
protected:
    using Span = ui2::text::RichTextSpan;
    // The end is exclusive: span_of(1, 2) on "abcd" covers "b". The other fields keep their
    // defaults, so the span alone changes no styling.
    static Span span_of(int start, int end) {
        Span span;
        span.start = start;
        span.end = end;
        return span;
    }
    const ui2::text::FontFamily& family() { return stack_.resolve(ui2::text::FontRole::ui); }
    ui2::TextLineBox box(int size) {
        return ui2::text_line_box(stack_.text_measure().font_metrics(ui2::text::make_sized_font(inter(), size, 1.2f)),
                                  1.2f);
    }
    // An invalid font stands for the regular ui face. The size is used as given, without the
    // rounding seen in the font-size attribute.
    float width_of(std::string_view text, int size, ui2::FontHandle font = {}) {
        return stack_.text_measure().measure(ui2::text::make_sized_font(font.valid() ? font : inter(), size, 1.2f), text, {}).first;
    }
    // The document of one styled call, checked and parsed.
    pugi::xml_document styled(std::string_view text, std::vector<Span> spans, int size = 14,
                              ui2::Rect rect = {0, 0, 400, 100}, ui2::TextAlign v_align = ui2::TextAlign::Start) {
        auto ctx = context();
        // The z of 3 is fixed here, and the background test relies on it.
        ctx->draw_styled_text(inter(), family(), size, text, spans.data(), spans.size(), rect, ui2::TextAlign::Start,
                              v_align, kRed, 3);
        // Both members are replaced by each call. They keep what the parsed tree does not offer:
        // the raw text to search, and the z of each element.
        svg_ = ex::write_svg_document(*ctx, 400, 100);
        elements_ = ctx->elements();
        return checked_svg(svg_);
    }
    std::string svg_;
    std::vector<ex::SvgRenderContext::Element> elements_;
};

TEST_F(StyledText, WithoutSpansItIsTextInARect) {
    const ui2::Rect rect{0, 0, 60, 100};
    auto plain = context();
    plain->draw_text_in_rect(inter(), 14, "alpha beta gamma", rect, ui2::TextAlign::Centre, ui2::TextAlign::Start,
                             kRed, 0);
    auto styled_ctx = context();
    styled_ctx->draw_styled_text(inter(), family(), 14, "alpha beta gamma", nullptr, 0, rect, ui2::TextAlign::Centre,
                                 ui2::TextAlign::Start, kRed, 0);
    // Without spans the two calls must give identical output, centring included.
    EXPECT_EQ(body_of(*styled_ctx), body_of(*plain));

    // A single span, even one that changes nothing, switches to unwrapped lines: the text stays in
    // one element although the rect is just 60 wide. Spaces are preserved here without any
    // leading, trailing or doubled ones.
    const auto doc = styled("alpha beta gamma delta", {span_of(0, 5)}, 14, rect);
    const auto svg = doc.child("svg");
    EXPECT_EQ(std::distance(svg.children("text").begin(), svg.children("text").end()), 1);
    EXPECT_STREQ(svg.child("text").attribute("xml:space").value(), "preserve");
}

TEST_F(StyledText, LinesAreSplitAtBreaksOnly) {
    const float advance = box(14).line_advance;
    auto doc = styled("a\n\nb", {span_of(0, 1)});
    auto first = doc.child("svg").child("text");
    auto second = first.next_sibling("text");
    ASSERT_TRUE(second);
    // The empty middle line has no element but still takes its height, so "b" lies two advances
    // below "a".
    EXPECT_NEAR(second.attribute("y").as_float() - first.attribute("y").as_float(), 2 * advance, 0.01f);
    EXPECT_FALSE(second.next_sibling("text"));

    // Assigning the new document ends the life of the old tree, so the nodes taken from it must
    // not be used after this.
    doc = styled("a\n", {span_of(0, 1)});
    EXPECT_FALSE(doc.child("svg").child("text").next_sibling("text"));
    EXPECT_TRUE(styled("", {span_of(0, 1)}).child("svg").child("text").empty());
}

// Two neighbouring spans cut "abcd" into four runs, one for each letter, and each run states only
// what differs.
TEST_F(StyledText, RunsCarryWhatTheirSpansChange) {
    Span shifted = span_of(1, 2);
    shifted.baseline_offset = 3;
    Span bold = span_of(2, 3);
    bold.font_style = ui2::text::FontStyle::Bold;
    bold.color = glm::vec4{0, 0, 1, 1};
    bold.size_px = 25;
    const auto doc = styled("abcd", {shifted, bold});
    std::vector<pugi::xml_node> runs;
    for (const auto& span : doc.child("svg").child("text").children("tspan")) runs.push_back(span);
    ASSERT_EQ(runs.size(), 4u);
    EXPECT_STREQ(runs[0].text().get(), "a");
    EXPECT_FALSE(runs[0].attribute("dy"));
    // A dy moves relative to the run before it. The offset of 3 therefore has to be undone by -3
    // on the next run, after which the last run needs none.
    EXPECT_STREQ(runs[1].attribute("dy").value(), "3");
    EXPECT_STREQ(runs[2].attribute("dy").value(), "-3");
    EXPECT_STREQ(runs[2].attribute("font-weight").value(), "bold");
    EXPECT_STREQ(runs[2].attribute("fill").value(), "rgb(0,0,255)");
    EXPECT_STREQ(runs[2].attribute("font-size").value(), "24");
    // The length is measured at the requested 25 and in the bold face, although the font-size
    // attribute says 24.
    EXPECT_NEAR(runs[2].attribute("textLength").as_float(),
                width_of("c", 25, inter({FontWeight::Bold, FontSlant::Upright})), 0.01f);
    EXPECT_FALSE(runs[3].attribute("dy"));
    EXPECT_FALSE(runs[3].attribute("font-weight"));
    EXPECT_NE(svg_.find("font-weight:700"), std::string::npos);  // the bold run's glyphs are embedded
}

TEST_F(StyledText, LargerSpanMovesASingleTopLineDown) {
    Span big = span_of(0, 1);
    big.size_px = 28;
    // The value is read within the same statement because the temporary document, and its nodes
    // with it, is gone afterwards.
    const float plain_y = styled("ab", {span_of(0, 1)}).child("svg").child("text").attribute("y").as_float();
    const float big_y = styled("ab", {big}).child("svg").child("text").attribute("y").as_float();
    // The baseline drops by the difference of the two ascents, so that the larger glyphs still
    // start at the top of the rect.
    EXPECT_NEAR(big_y - plain_y, box(28).ascent - box(14).ascent, 0.01f);
    // With a second line the shift does not apply: the first baseline is the same with and without
    // the larger span.
    const float two_lines = styled("ab\nc", {big}).child("svg").child("text").attribute("y").as_float();
    EXPECT_NEAR(two_lines, styled("ab\nc", {span_of(0, 1)}).child("svg").child("text").attribute("y").as_float(), 0.01f);
}

TEST_F(StyledText, DecorationsAreAttributesOrLines) {
    Span underline = span_of(0, 2);
    underline.underline = true;
    auto doc = styled("ab", {underline});
    EXPECT_STREQ(doc.child("svg").child("text").child("tspan").attribute("text-decoration").value(), "underline");
    EXPECT_FALSE(doc.child("svg").child("line"));

    underline.strikethrough = true;
    doc = styled("ab", {underline});
    EXPECT_STREQ(doc.child("svg").child("text").child("tspan").attribute("text-decoration").value(),
                 "underline line-through");

    // A decoration in its own colour cannot be a plain text-decoration attribute here, so it
    // becomes a separate line element and the attribute is left out.
    Span coloured = span_of(0, 2);
    coloured.underline = true;
    coloured.decoration_color = glm::vec4{0, 1, 0, 1};
    doc = styled("ab", {coloured}, 21);
    const auto text = doc.child("svg").child("text");
    EXPECT_FALSE(text.child("tspan").attribute("text-decoration"));
    const auto line = doc.child("svg").child("line");
    ASSERT_TRUE(line);
    EXPECT_STREQ(line.attribute("stroke").value(), "rgb(0,255,0)");
    EXPECT_STREQ(line.attribute("stroke-width").value(), "2");
    // At size 21 the underline lies 4 below the baseline with a width of 2, and it runs over the
    // measured width of the run.
    EXPECT_NEAR(line.attribute("y1").as_float(), text.attribute("y").as_float() + 4, 0.01f);
    EXPECT_NEAR(line.attribute("x2").as_float() - line.attribute("x1").as_float(), width_of("ab", 21), 0.01f);

    Span wavy = span_of(0, 2);
    wavy.wavy_underline = true;
    doc = styled("ab", {wavy}, 14);
    const std::string points = doc.child("svg").child("polyline").attribute("points").value();
    // Each point is written as "x,y", so commas count points. One point is expected per whole unit
    // of width plus the starting one: a width of 16.4 would give 17.
    EXPECT_EQ(static_cast<std::size_t>(std::count(points.begin(), points.end(), ',')),
              static_cast<std::size_t>(std::floor(width_of("ab", 14))) + 1);
    EXPECT_STREQ(doc.child("svg").child("polyline").attribute("stroke-width").value(), "1");
}

TEST_F(StyledText, BackgroundLiesUnderItsRun) {
    Span marked = span_of(1, 2);
    marked.background = glm::vec4{1, 1, 0, 1};
    const auto doc = styled("abc", {marked});
    const auto rect = doc.child("svg").child("rect");
    ASSERT_TRUE(rect);
    const auto text = doc.child("svg").child("text");
    // The rect starts where the run before it ends and reaches from the ascent above the baseline
    // down one line advance.
    EXPECT_NEAR(rect.attribute("x").as_float(), width_of("a", 14), 0.01f);
    EXPECT_NEAR(rect.attribute("y").as_float(), text.attribute("y").as_float() - box(14).ascent, 0.01f);
    EXPECT_NEAR(rect.attribute("width").as_float(), width_of("b", 14), 0.01f);
    EXPECT_NEAR(rect.attribute("height").as_float(), box(14).line_advance, 0.01f);
    // The background must be an element of its own one z below the text, or it would cover the
    // glyphs.
    ASSERT_EQ(elements_.size(), 2u);
    EXPECT_EQ(elements_[0].z, 2);  // sorted before the text at 3
    EXPECT_EQ(elements_[1].z, 3);
}

}  // namespace
