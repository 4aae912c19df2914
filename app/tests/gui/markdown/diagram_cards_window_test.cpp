// The cards of rendered Markdown in a real window: a diagram card with its
// toolbar draws the diagram fitted into its canvas, the source toggle shows
// the fence text in its place, and failed and empty builds get their cards.

#include <SDL.h>

#include <algorithm>
#include <cstdlib>
#include <memory>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "app/bootstrap/icon_registry.hpp"
#include "app/markdown/block_viewport.hpp"
#include "app/markdown/diagram_cards.hpp"
#include "app_window_test.hpp"
#include "gl_test_context.hpp"
#include "registry_texture_factory.hpp"
#include "sdl_events.hpp"
#include "ui2/assets/asset_path.hpp"
#include "ui2/core/context.hpp"
#include "ui2/core/element_builder.hpp"
#include "ui2/infra/sdl2_gles2/standalone_app.hpp"
#include "ui2/runtime/ui_system.hpp"
#include "ui2/popup/theme.hpp"

namespace {

using diagram::markdown::DiagramBlockContent;
using ui2::infra::sdl2_gles2::StandaloneApp;

constexpr int kWidth = 720;
constexpr int kHeight = 620;
constexpr glm::vec4 kPage{0.11f, 0.11f, 0.13f, 1.0f};
// Used both to draw the boxes and to count their pixels afterwards, so the two can't drift apart.
constexpr glm::vec4 kBoxFill{0.20f, 0.45f, 0.85f, 1.0f};

// Two boxes joined by a line, 400 x 160 diagram units.
std::shared_ptr<const DiagramBlockContent> two_boxes(ui2::FontHandle font) {
    auto content = std::make_shared<DiagramBlockContent>();
    content->source = "flowchart LR\n    A[Start] --> B[Finish]";
    content->language = "mermaid";
    content->bounds = {0, 0, 400, 160};
    // The font handle is captured by value because the callback is stored in the content and runs
    // long after this function has returned.
    content->draw = [font](ui2::IUIRenderContext& context, const diagram::render::RenderViewport& view, int layer,
                           glm::vec4) {
        // Maps diagram units to the target: scale by the zoom, then shift by the offset. Sizes,
        // radii and line widths below take the zoom alone.
        const auto at = [&view](float x, float y) { return view.offset + glm::vec2(x, y) * view.zoom; };
        const float z = view.zoom;
        // The boxes span x 0..120 and 280..400 at y 40..120, so the line from 120 to 280 at y 80
        // joins their facing edges at mid-height.
        for (const float x : {0.0f, 280.0f}) {
            const glm::vec2 corner = at(x, 40);
            context.fill_rounded_rect({corner.x, corner.y, 120 * z, 80 * z}, kBoxFill, layer, ui2::CornerRadii{6 * z});
        }
        context.draw_line(at(120, 80), at(280, 80), glm::vec4{0.9f, 0.9f, 0.9f, 1.0f}, layer, 2.0f * z);
        // A strong zoom-out would truncate the size to 0, so it is held at one pixel or more.
        const int px = std::max(1, static_cast<int>(16 * z));
        context.draw_text(font, px, "Start", at(28, 70), glm::vec4{1.0f}, layer + 1);
        context.draw_text(font, px, "Finish", at(306, 70), glm::vec4{1.0f}, layer + 1);
    };
    return content;
}

// Content with an error text and no draw callback, as the error card is given it; the source stays
// set although it did not parse.
std::shared_ptr<const DiagramBlockContent> failed(std::string error) {
    auto content = std::make_shared<DiagramBlockContent>();
    content->source = "flowchart LR\n    A --> ";
    content->language = "mermaid";
    content->error = std::move(error);
    return content;
}

int pixels_near(const std::vector<gl_test::Rgba>& pixels, gl_test::Rgba colour, int tolerance) {
    return static_cast<int>(std::count_if(pixels.begin(), pixels.end(),
                                          [&](const gl_test::Rgba& p) { return gl_test::near(p, colour, tolerance); }));
}

gl_test::Rgba rgba(glm::vec4 c) {
    // Rounds to the nearest step, so 0.45 becomes 115 (114.75) and not 114. Components are
    // expected in 0..1, as larger values would not fit the byte.
    const auto b = [](float v) { return static_cast<uint8_t>(std::lround(v * 255.0f)); };
    return {b(c.r), b(c.g), b(c.b), b(c.a)};
}

class DiagramCardsWindowTest : public gl_test::AppWindowTest {};

// Builds three cards on one page, then runs the real loop on a fixed schedule of frames: measure
// at 10, read pixels at 11, click the source toggle at 12 and 13, measure the source at 16, read
// it at 17 and quit at 18. The checks run after the loop has ended, on what the frames stored.
TEST_F(DiagramCardsWindowTest, CardsDrawTheirDiagramSourceAndFailure) {
    ui2::infra::sdl2::AppConfig config;
    config.title = "markdown cards";
    config.width = kWidth;
    config.height = kHeight;
    config.clear_color = {kPage.r, kPage.g, kPage.b, 1.0f};
    StandaloneApp app(config);
    ASSERT_TRUE(app.is_initialized()) << app.init_error();
    ui2::UIContext& ui = app.ui_system().context();
    const ui2::FontHandle font = app.ui_system().load_font(ui2::assets::asset_path("fonts/Inter/Inter_18pt-Regular.ttf"));
    ui2::UITheme theme;
    theme.ui_font.regular = font;
    ui2::set_context_theme(ui, theme);
    gl_test::RegistryFactory factory(app.window_stack()->texture_registry());
    app::icons::IconRegistry icons(factory, ui2::assets::asset_path("icons/"), 512);

    diagram::markdown::MarkdownFontConfig fonts;
    fonts.fonts = {font, font, font, font, font};
    fonts.code_font = font;
    fonts.font_size = 14;
    fonts.icons = &icons;
    const diagram::markdown::MarkdownCardStyle style;

    ui2::ElementBuilder page;
    page.name("page")
        .width(ui2::Size::fixed(kWidth))
        .height(ui2::Size::fixed(kHeight))
        .layout(ui2::LayoutDirection::Vertical, 12.0f)
        .padding(20.0f);
    const ui2::ElementId host = ui.create(std::move(page), 0);

    // The card works on this state directly: the loop below reads the zoom and record count from
    // it, and the click flips its show_source flag. It has to outlive the run.
    diagram::markdown::DiagramBlockRenderState diagram = diagram::markdown::make_render_state(two_boxes(font));
    diagram::markdown::MarkdownCardCallbacks callbacks;
    std::vector<std::string> copied;
    callbacks.copy_text = [&copied](const std::string& text) { copied.push_back(text); };
    // The last argument is the width left for a card: 720 minus 20 of padding on both sides.
    diagram::markdown::create_diagram_block_card(ui, host, 0, diagram, fonts, style, {true, true}, callbacks, 680.0f);
    const auto failure = failed("Parse error on line 2");
    diagram::markdown::create_diagram_error_card(ui, host, 1, *failure, fonts, style, callbacks);
    auto note = std::make_shared<DiagramBlockContent>();
    note->note = "(empty diagram)";
    diagram::markdown::create_diagram_empty_card(ui, host, 2, *note, fonts, style);

    // When this variable names a directory, both views are also saved there as PNG files; the
    // checks don't depend on it.
    const char* shots = std::getenv("KORVANE_CARD_SHOTS");
    int frames = 0;
    glm::vec4 canvas_box{0.0f}, toolbar_box{0.0f}, source_box{0.0f};
    glm::vec2 toggle{-1.0f};
    std::vector<gl_test::Rgba> canvas_pixels, toolbar_pixels, source_pixels;
    int records_before_toggle = 0;
    // Packs position into x and y and size into z and w. An element that isn't found gives an
    // all-zero box, which makes the size checks at the end fail instead of crashing here.
    const auto box_of = [&ui](std::string_view name) {
        const ui2::Element* e = ui.find(name);
        return e ? glm::vec4(e->computed_position, e->computed_size) : glm::vec4(0.0f);
    };
    // Element names carry the host's id and the block's index, here 0 for the first card, so cards
    // on one page don't clash.
    const std::string p = "_" + std::to_string(host) + "_0_";
    const auto update = [&](ui2::runtime::UISystem&, float, const glm::vec2&) {
        ++frames;
        icons.pack_pending(16);
        // By now the layout has had several frames to settle, so the computed boxes can be used as
        // click and read positions.
        if (frames == 10) {
            canvas_box = box_of("dblk_canvas" + p + "8");
            toolbar_box = box_of("dblk_toolbar" + p + "1");
            const glm::vec4 button = box_of("dblk_btn_tog" + p + "5");
            toggle = glm::vec2(button.x + button.z / 2, button.y + button.w / 2);
            // Taken before the click, so that it can be compared with the count at the end of the
            // run.
            records_before_toggle = diagram.viewport.record_count;
        }
        // Press and release go into separate frames, and both come after frame 11 has read the
        // diagram, which the click replaces with its source.
        if (frames == 12) gl_test::push_left_button(app.window(), toggle, true);
        if (frames == 13) gl_test::push_left_button(app.window(), toggle, false);
        // Three frames after the release, which gives the source view time to be built and laid
        // out before it is measured.
        if (frames == 16) source_box = box_of("dblk_source" + p + "9");
        if (frames == 18) app.request_quit();
    };
    // Reads the frame just drawn, using boxes stored by update in an earlier frame.
    const auto render = [&] {
        const int h = app.window_stack()->render_backend().logical_height();
        const auto grab = [h](glm::vec4 box) {
            return gl_test::read_block(static_cast<int>(box.x), static_cast<int>(box.y), static_cast<int>(box.z),
                                       static_cast<int>(box.w), h);
        };
        if (frames == 11) {
            canvas_pixels = grab(canvas_box);
            toolbar_pixels = grab(toolbar_box);
            if (shots) gl_test::write_png(std::string(shots) + "/cards.png", grab({0, 0, kWidth, kHeight}), kWidth, kHeight);
        }
        if (frames == 17) {
            source_pixels = grab(source_box);
            if (shots) {
                gl_test::write_png(std::string(shots) + "/cards_source.png", grab({0, 0, kWidth, kHeight}), kWidth,
                                   kHeight);
            }
        }
    };
    EXPECT_EQ(app.run(update, {}, render), 0);

    // 400 x 160 fits a 680-wide card at natural size: 160 + 40 high.
    EXPECT_FLOAT_EQ(canvas_box.w, 200.0f);
    // A zoom of 1 means the diagram was not enlarged to fill the card, and the pixel count below
    // relies on that.
    EXPECT_FLOAT_EQ(diagram.viewport.zoom, 1.0f);
    EXPECT_GE(records_before_toggle, 1);
    EXPECT_EQ(diagram.viewport.record_count, records_before_toggle) << "later frames replay the recording";
    // Two boxes of 120 x 80 fill 19200 pixels. The bound of 14000 leaves room for labels and
    // rounded corners, yet is more than the 9600 a single box could give.
    EXPECT_GT(pixels_near(canvas_pixels, rgba(kBoxFill), 12), 2 * 100 * 70) << "both boxes are drawn";
    // A third is enough, as buttons and icons cover part of the band.
    EXPECT_GT(pixels_near(toolbar_pixels, {43, 43, 47, 255}, 10), static_cast<int>(toolbar_pixels.size() / 3))
        << "the toolbar band";
    EXPECT_TRUE(diagram.show_source) << "the toggle was clicked";
    EXPECT_GT(source_box.w, 30.0f);
    EXPECT_GT(pixels_near(source_pixels, rgba(style.card_background), 6), static_cast<int>(source_pixels.size() / 2));
    // Counts pixels clearly unlike the background. The wide tolerance keeps faint shading from
    // passing as text, and the subtraction can't wrap because the matches are a subset of the
    // pixels.
    EXPECT_GT(source_pixels.size() - pixels_near(source_pixels, rgba(style.card_background), 40), 40u)
        << "the source text is drawn";
}

}  // namespace
