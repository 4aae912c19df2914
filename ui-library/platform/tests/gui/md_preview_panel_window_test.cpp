// The Markdown preview in a real window over a heading, a table, a code card
// and an image: the heading's text and the image are drawn, the code card's
// Copy button fills the clipboard, and an edit builds only its own row again.

#include <SDL.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include <unistd.h>

#include <gtest/gtest.h>

#include "app_window_test.hpp"
#include "gl_test_context.hpp"
#include "log_capture.hpp"
#include "registry_texture_factory.hpp"
#include "sdl_events.hpp"
#include "widget_window.hpp"
#include "ui2/assets/async_image_loader.hpp"
#include "ui2/components/image.hpp"
#include "ui2/core/context.hpp"
#include "ui2/core/element_builder.hpp"
#include "ui2/core/log.hpp"
#include "ui2/infra/sdl2_gles2/standalone_app.hpp"
#include "ui2/md/preview_panel.hpp"
#include "ui2/runtime/processors.hpp"

namespace {

using ui2::infra::sdl2_gles2::StandaloneApp;

constexpr int kWidth = 600;
constexpr int kHeight = 520;

// Fixture with the image hooks installed and a red PNG on disk, named after the process id so that
// parallel runs do not share it.
class PreviewPanelWindowTest : public gl_test::AppWindowTest {
protected:
    void SetUp() override {
        AppWindowTest::SetUp();
        ui2::install_image_hooks();
        // A 40 x 30 red picture for the document's image.
        picture = std::filesystem::temp_directory_path() /
                  ("md_preview_picture_" + std::to_string(static_cast<long>(::getpid())) + ".png");
        ASSERT_TRUE(gl_test::write_png(picture.string(), std::vector<gl_test::Rgba>(40 * 30, {230, 20, 20, 255}), 40, 30));
    }
    void TearDown() override {
        // The hook table is shared by the whole process, so it is emptied before the next test.
        ui2::runtime::widget_hooks() = {};
        std::filesystem::remove(picture);
        AppWindowTest::TearDown();
    }

    std::filesystem::path picture;
};

// Pixels of a block that differ clearly from the background colour.
int ink(const std::vector<gl_test::Rgba>& pixels, gl_test::Rgba background) {
    // Serves as a test for drawn text: an empty area counts about 0, while glyphs add dark pixels.
    // The tolerance of 40 leaves out small differences from the background.
    return static_cast<int>(std::count_if(pixels.begin(), pixels.end(), [&](const gl_test::Rgba& p) {
        return !gl_test::near(p, background, 40);
    }));
}

TEST_F(PreviewPanelWindowTest, TheDocumentIsDrawnCopiedAndRebuiltRowByRow) {
    // Declared before the app, so warnings logged while the app starts are captured too.
    ui2_test::LogCapture log;
    StandaloneApp app(gl_test::widget_window_config("markdown preview", kWidth, kHeight));
    ASSERT_TRUE(app.is_initialized()) << app.init_error();
    ui2::UIContext& ctx = app.ui_system().context();
    gl_test::install_widget_theme(app);

    // Uses the window's own texture registry, since the renderer has to find the loaded picture
    // there.
    gl_test::RegistryFactory factory(app.window_stack()->texture_registry());
    const std::string picture_path = picture.string();
    // Calls done before it returns, so no reader thread is involved. A path other than the
    // fixture's picture is answered with not_found, as is a file that cannot be opened.
    auto read = [picture_path](std::string path, ui2::AsyncImageLoader::ReadCompletion done) {
        std::ifstream in(path, std::ios::binary);
        if (path != picture_path || !in) {
            done({ui2::assets::ReadStatus::not_found, {}, "not found"});
            return;
        }
        done({ui2::assets::ReadStatus::read,
              std::vector<uint8_t>{std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()}, ""});
    };
    ui2::AsyncImageLoader loader(factory, nullptr, 0, read, ui2::assets::SvgRasterOptions{},
                                 ui2::AsyncImageLoader::WakeFunction{});
    app.ui_system().set_image_loader(&loader);

    ui2::ElementBuilder host_builder;
    host_builder.name("host").width(ui2::Size::fixed(kWidth)).height(ui2::Size::fixed(kHeight));
    const ui2::ElementId host = ctx.create(std::move(host_builder), 0);

    ui2::md::IncrementalDocument doc;
    // Gives five blocks whose numbers are used below: 0 heading, 1 table, 2 code, 3 image, 4
    // paragraph.
    const std::string text =
        "# Release notes\n\n| Name | Size |\n|---|---|\n| core | 12 |\n\n```cpp\nint answer = 42;\n```\n\n"
        "![picture](picture.png)\n\nThe last paragraph.\n";
    doc.set_text(text);
    ASSERT_EQ(doc.blocks.size(), 5u);

    const ui2::FontHandle font = app.ui_system().load_font(ui2_test::inter_regular());
    ui2::md::PreviewPanelConfig config;
    config.theme = ui2::md::PreviewTheme::light();
    // One font file serves all five faces of the family, which keeps the test independent of
    // installed fonts.
    config.theme.body_family = {font, font, font, font, font};
    config.theme.code_font = font;
    config.background = {1.0f, 1.0f, 1.0f, 1.0f};
    config.list_padding = 12.0f;
    config.block_spacing = 8.0f;
    config.estimated_block_height = 30.0f;
    std::vector<int> built;
    // A probe, not a replacement: it notes the row being built and returns an empty optional,
    // which leaves the building to the panel.
    config.hooks.custom_block = [&built](ui2::UIContext&, uint32_t, const ui2::md::Block&, int row) {
        built.push_back(row);
        return std::optional<uint32_t>{};
    };
    config.hooks.on_copy = [](const std::string& copied) { SDL_SetClipboardText(copied.c_str()); };
    config.hooks.text_measure = &app.ui_system().text_measure();
    config.image_loader = &loader;
    // Maps the name written in the document to the absolute path, the only one the read function
    // accepts.
    config.resolve_image = [picture_path](const std::string& source) -> std::optional<std::string> {
        if (source != "picture.png") return std::nullopt;
        return picture_path;
    };
    ui2::md::PreviewPanel panel(ctx, host, doc, config);
    // Emptied so that text left from before the test cannot pass for the copied code.
    SDL_SetClipboardText("");

    // The run is scripted by frame: 12 measures the elements, 13 reads pixels, 14 and 15 click
    // Copy, 18 reads the clipboard and makes the edit, 22 collects the result. The gaps give
    // layout, image loading and input time to take effect.
    int frames = 0;
    ui2::ElementId heading = 0;
    glm::vec2 copy_button{-1.0f};
    glm::vec4 heading_box{0.0f};
    glm::vec4 image_box{0.0f};
    glm::vec4 code_box{0.0f};
    std::vector<gl_test::Rgba> code_pixels;
    std::vector<gl_test::Rgba> heading_pixels;
    gl_test::Rgba image_pixel;
    std::string clipboard;
    std::vector<int> built_at_start;
    std::vector<int> rebuilt;
    std::string last_row_text;
    // Packs the position into x, y and the size into z, w. A missing element gives a zero box, so
    // the size checks after the run fail instead of a null pointer being read.
    const auto box_of = [&ctx](ui2::ElementId id) {
        const ui2::Element* e = ctx.find_element(id);
        return e ? glm::vec4(e->computed_position, e->computed_size) : glm::vec4(0.0f);
    };
    const auto update = [&](ui2::runtime::UISystem&, float, const glm::vec2&) {
        ++frames;
        if (frames == 12) {
            // Copied now, because the list is cleared before the edit.
            built_at_start = built;
            const ui2::ElementId row0 = panel.list->element_for_index(0);
            // Goes down from row 0 through each first child and keeps the deepest one that has a
            // label. It stops at an element without children, and heading stays 0 if no label
            // turned up.
            for (ui2::ElementId id = row0; id != 0;) {
                const ui2::Element* e = ctx.find_element(id);
                if (!e || e->children.empty()) break;
                id = ctx.element_at(e->children.front())->id;
                if (ctx.try_trait<ui2::LabelTrait>(id)) heading = id;
            }
            heading_box = box_of(heading);
            copy_button = gl_test::centre_of(ctx, ctx.find_descendant(panel.container, "md_code_copy"));
            code_box = box_of(ctx.find_descendant(panel.container, "md_code_text"));
            // Row 3 is the image block. If the panel has no images for it, the box stays zero and
            // the size check reports it.
            if (const auto images = panel.row_images.find(3); images != panel.row_images.end()) {
                image_box = box_of(images->second.front());
            }
        }
        // Press and release go into separate frames so that the button sees them as two distinct
        // changes.
        if (frames == 14) gl_test::push_left_button(app.window(), copy_button, true);
        if (frames == 15) gl_test::push_left_button(app.window(), copy_button, false);
        if (frames == 18) {
            char* copied = SDL_GetClipboardText();
            // SDL hands out an allocated string that the caller frees. The null check matters
            // because a std::string cannot be made from a null pointer.
            clipboard = copied ? copied : "";
            SDL_free(copied);
            // From here on the list holds only rows built because of the edit.
            built.clear();
            const std::string edited = "# Release notes\n\n| Name | Size |\n|---|---|\n| core | 12 |\n\n```cpp\nint "
                                       "answer = 42;\n```\n\n![picture](picture.png)\n\nThe last paragraphs.\n";
            // "paragraph." has ten characters, so adding 9 gives the offset of its full stop. The
            // edit puts an "s" there: at to at is the empty range replaced, and at + 1 is the end
            // of the new letter.
            const auto at = static_cast<int32_t>(text.find("paragraph.") + 9);
            panel.apply_block_change(doc.apply_edit(edited, at, at, at + 1));
        }
        if (frames == 22) {
            rebuilt = built;
            last_row_text = panel.list->item_text(4);
            app.request_quit();
        }
    };
    const auto post_layout = [&](ui2::runtime::UISystem&, float dt) { panel.update(dt); };
    const auto render = [&] {
        const int h = app.window_stack()->render_backend().logical_height();
        // Uses the boxes measured one frame earlier, and reads before the click on frame 14 can
        // change how the code card looks.
        if (frames == 13) {
            heading_pixels = gl_test::read_block(static_cast<int>(heading_box.x), static_cast<int>(heading_box.y),
                                                 static_cast<int>(heading_box.z), static_cast<int>(heading_box.w), h);
            code_pixels = gl_test::read_block(static_cast<int>(code_box.x), static_cast<int>(code_box.y),
                                              static_cast<int>(code_box.z), static_cast<int>(code_box.w), h);
            // The middle of the picture, away from edges that scaling could blend with the
            // background.
            image_pixel = gl_test::read_pixel(static_cast<int>(image_box.x + image_box.z / 2),
                                              static_cast<int>(image_box.y + image_box.w / 2), h);
        }
    };
    EXPECT_EQ(app.run(update, post_layout, render), 0);

    ASSERT_NE(heading, 0u);
    EXPECT_EQ(ctx.trait<ui2::LabelTrait>(heading).text, "Release notes");
    ASSERT_GT(heading_box.z, 20.0f);
    EXPECT_GT(ink(heading_pixels, {255, 255, 255, 255}), 40) << "the heading's text is drawn";
    // The code's padding is room around the text, not taken out of it.
    EXPECT_GT(code_box.w, 24.0f + 10.0f);
    // Compared with the code card's fill, not with the white page, or the whole card would count
    // as ink.
    EXPECT_GT(ink(code_pixels, {242, 242, 246, 255}), 40) << "the code is drawn";
    ASSERT_GT(image_box.z, 10.0f) << "the image takes its own size once loaded";
    EXPECT_TRUE(gl_test::near(image_pixel, {230, 20, 20, 255}, 12)) << gl_test::to_string(image_pixel);

    // The edit touched only the last paragraph, so block 2 still holds the text that was on screen
    // when Copy was clicked.
    EXPECT_EQ(clipboard, std::get<ui2::md::CodeBlock>(doc.blocks[2].block).text);
    // A row may have been built more than once during the first frames, so duplicates are dropped
    // and only the set of rows is checked.
    std::vector<int> rows = built_at_start;
    std::sort(rows.begin(), rows.end());
    rows.erase(std::unique(rows.begin(), rows.end()), rows.end());
    EXPECT_EQ(rows, (std::vector<int>{0, 1, 2, 3, 4})) << "every row is shown";
    // Compared as recorded, without dropping duplicates, so building row 4 twice would fail as
    // well.
    EXPECT_EQ(rebuilt, (std::vector<int>{4})) << "the edit builds only its own row";
    EXPECT_EQ(last_row_text, "The last paragraphs.");
    // The window holds one font, without the placeholder's picture glyph.
    for (const auto& [level, line] : log.lines()) {
        // Any other warning or error logged during the run fails the test, and each is reported
        // with its own text.
        if (level >= static_cast<int>(ui2::log::Level::Warn) && line.find("Glyph for U+1F5BC") == std::string::npos) {
            ADD_FAILURE() << line;
        }
    }
    // The loader was declared after the app and is therefore destroyed first, so the UI system has
    // to let go of the pointer while it is still valid.
    app.ui_system().set_image_loader(nullptr);
}

}  // namespace
