/*
 * Runs the whole window program inside the test through run_window, which calls the test back with
 * the window and the app state as frames pass. A test counts those frames, acts or reads at a
 * chosen one, copies what it saw into local variables and then closes the window. Most
 * expectations stand after run_window has returned, because window and state are lent to the
 * callback for the run. Files, settings and history live under the fixture's temporary home, so
 * several runs in one test can see what an earlier one left behind. The missing-fonts case starts
 * the built program as a separate process instead, to see its exit code and error text.
 */
#include "app/bootstrap/window_main.hpp"

#include <SDL.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <unistd.h>

#include <gtest/gtest.h>
#include <glm/common.hpp>

#include "app/app_state.hpp"
#include "app/bootstrap/document_save.hpp"
#include "app/bootstrap/icon_registry.hpp"
#include "app/bootstrap/main_loop.hpp"
#include "app/bootstrap/ui_fonts.hpp"
#include "ui2/containers/tab_bar.hpp"
#include "ui2/core/context.hpp"
#include "ui2/core/traits.hpp"
#include "ui2/popup/theme.hpp"
#include "app/desktop/file_picker_gate.hpp"
#include "app/edits/canonical_change.hpp"
#include "app/edits/history_navigation.hpp"
#include "app/edits/move_capture.hpp"
#include "app/export/png_encode.hpp"
#include "app/settings/app_settings.hpp"
#include "app_window_test.hpp"
#include "gl_test_context.hpp"
#include "sdl_events.hpp"
#include "tests/cli/program_runner.hpp"
#include "tests/edits/edit_fixture.hpp"
#include "tests/support/scoped_env.hpp"
#include "tests/gui/window_home_fixture.hpp"
#include "ui2/assets/image_decode.hpp"
#include "ui2/infra/sdl2_gles2/standalone_app.hpp"
#include "util/read_whole_file.hpp"

namespace {

namespace fs = std::filesystem;
using gl_test::Rgba;

constexpr Rgba kCanvas{242, 242, 247, 255};  // the canvas layer's background

// The base class supplies home_, env_ and write(); the documents that write() creates lie in the
// work folder under home_.
class WindowMainTest : public app::testing::WindowHomeTest {};

// The rows lie one after another, width pixels to a row. at() does not check its arguments, so
// callers keep x and y inside the frame.
struct FramePixels {
    int width = 0, height = 0;
    std::vector<Rgba> pixels;
    Rgba at(int x, int y) const { return pixels[static_cast<std::size_t>(y) * width + x]; }
};

// Reads the drawable's size, which is in pixels, while element positions are in window units;
// those have to be multiplied by the content scale before they index this frame. It needs the live
// graphics context, so it is called from within the callback.
FramePixels read_frame(ui2::infra::sdl2_gles2::StandaloneApp& window) {
    FramePixels frame;
    SDL_GL_GetDrawableSize(window.window(), &frame.width, &frame.height);
    frame.pixels = gl_test::read_block(0, 0, frame.width, frame.height, frame.height);
    return frame;
}

TEST_F(WindowMainTest, OpensTheFileDrawsItsDiagramAndClosesWithZero) {
    const std::string file = write("d.mmd", "flowchart LR\n  A[Start here] --> B[Then this]\n");
    const char* argv[] = {"korvane-ide", file.c_str()};
    int frames = 0;
    FramePixels frame;
    std::optional<ui2::Rect> node_on_screen;
    glm::vec2 canvas_corner{0.0f, 0.0f};  // inside the first grid cell, between its lines
    std::string title;
    const int code = app::bootstrap::run_window(2, argv, [&](auto& window, app::AppState& app) {
        // Everything is gathered in the third frame and copied out, because the elements and the
        // layout belong to the running window.
        if (++frames == 3) {
            frame = read_frame(window);
            title = SDL_GetWindowTitle(window.window());
            const auto* flowchart = app::graph_state_part(app.diagram_state);
            const ui2::Element* canvas = window.ui_system().context().find_element(app.canvas_element);
            if (canvas != nullptr) canvas_corner = canvas->computed_position * window.content_scale();
            if (flowchart != nullptr && canvas != nullptr && !flowchart->layout.nodes.empty()) {
                const ui2::Rect area{canvas->computed_position.x, canvas->computed_position.y,
                                     canvas->computed_size.x, canvas->computed_size.y};
                // The placement maps diagram coordinates to the window as point * zoom + offset.
                // The grid and the node below are both found with it.
                if (const auto placement = app::place_diagram_in_canvas(app, area, &window.ui_system().context())) {
                    const float cell = app.settings.canvas.grid_cell_size * placement->zoom;
                    // Grid lines lie at offset + k * cell. Rounding up gives the first line at or
                    // after the canvas's corner, and half a cell more is the middle of a cell.
                    // With corner 100, offset 130 and cell 20 the quotient is -1.5, first is -1,
                    // and the sample lies at 130 - 0.5 * 20 = 120, between the lines at 110 and
                    // 130.
                    const glm::vec2 first = glm::ceil((canvas->computed_position - placement->offset) / cell);
                    canvas_corner = (placement->offset + (first + 0.5f) * cell) * window.content_scale();
                    const ui2::Rect box = flowchart->layout.nodes.begin()->second;
                    const float scale = window.content_scale();
                    // Two steps: zoom and offset bring the box into window units, and the content
                    // scale turns those into frame pixels. The size takes both factors but no
                    // offset.
                    node_on_screen = ui2::Rect{(box.x * placement->zoom + placement->offset.x) * scale,
                                               (box.y * placement->zoom + placement->offset.y) * scale,
                                               box.width * placement->zoom * scale,
                                               box.height * placement->zoom * scale};
                }
            }
            // With this variable set the frame is also written as a PNG to the path it names;
            // unset, the test runs the same without it.
            if (const char* path = std::getenv("KORVANE_GUI_SCREENSHOT")) {
                gl_test::write_png(path, frame.pixels, frame.width, frame.height);
            }
            app::testing::close_window(window);
        }
        if (frames > 200) window.request_quit();  // never hang on a close that is not answered
    });
    EXPECT_EQ(code, 0);
    // The close is asked for in frame 3 and the fallback quits after 200, so a count below 50
    // tells an answered close from the fallback.
    EXPECT_LT(frames, 50) << "the close request ends the loop";
    // Asserted before the first at(), because the sample positions assume a frame of this size and
    // at() does no range check.
    ASSERT_EQ(frame.width, 1280);
    ASSERT_EQ(frame.height, 800);
    EXPECT_EQ(title, "d.mmd - korvane-ide");
    const Rgba corner = frame.at(static_cast<int>(canvas_corner.x), static_cast<int>(canvas_corner.y));
    EXPECT_TRUE(gl_test::near(corner, kCanvas, 3)) << gl_test::to_string(corner);
    ASSERT_TRUE(node_on_screen) << "the diagram was laid out and placed in the canvas";
    const ui2::Rect& box = *node_on_screen;
    ASSERT_GT(box.width, 10.0f);
    // Inside the box, away from its label and border: the node's fill.
    const Rgba fill =
        frame.at(static_cast<int>(box.x + box.width * 0.12f), static_cast<int>(box.y + box.height * 0.5f));
    EXPECT_FALSE(gl_test::near(fill, kCanvas, 3)) << "node fill " << gl_test::to_string(fill);
    // The label: pixels inside the border that stand out from the fill.
    int ink = 0;
    // Three pixels are left off on each side so that the node's border is not counted as label.
    for (int y = static_cast<int>(box.y) + 3; y < static_cast<int>(box.y + box.height) - 3; ++y) {
        for (int x = static_cast<int>(box.x) + 3; x < static_cast<int>(box.x + box.width) - 3; ++x) {
            const Rgba p = frame.at(x, y);
            // Sums the differences of the three colour channels. Demanding more than 150 leaves
            // out faint edge pixels and slight shading of the fill.
            if (std::abs(p.r - fill.r) + std::abs(p.g - fill.g) + std::abs(p.b - fill.b) > 150) ++ink;
        }
    }
    EXPECT_GT(ink, 20) << "the label is drawn";
}

// The document row sits over the editor and the canvas with the opened
// file's tab, and the workspace tools show once a document is open.
TEST_F(WindowMainTest, ShowsTheOpenFileInATabAboveTheCanvas) {
    const std::string file = write("d.mmd", "flowchart LR\n  A --> B\n");
    const char* argv[] = {"korvane-ide", file.c_str()};
    int frames = 0;
    std::vector<std::string> labels;
    bool tools_active = false;
    // Starts at values no layout gives, so an element that was not found shows up in the checks
    // after the run.
    float row_bottom = -1.0f, canvas_top = -1.0f, row_height = 0.0f;
    float canvas_left = -1.0f, editor_right = 0.0f;
    std::string editor_text;
    const int code = app::bootstrap::run_window(2, argv, [&](auto& window, app::AppState& app) {
        if (++frames == 3) {
            ui2::UIContext& ui = window.ui_system().context();
            const std::uint32_t bar = app.file_tabs.tab_bar;
            // Walks the pills in tab order and collects their texts, so the comparison below also
            // fails when there is a second tab.
            for (std::size_t i = 0; i < ui2::tab_bar_pill_ids(ui, bar).size(); ++i) {
                labels.push_back(ui.trait<ui2::LabelTrait>(ui2::tab_bar_label_id(ui, bar, static_cast<int>(i))).text);
            }
            tools_active = ui.is_effectively_active(app.shell_elements.workspace_tools_id);
            const ui2::Element* row = ui.find_element(app.shell_elements.document_row_id);
            const ui2::Element* canvas = ui.find_element(app.canvas_element);
            if (row != nullptr && canvas != nullptr) {
                row_height = row->computed_size.y;
                row_bottom = row->computed_position.y + row->computed_size.y;
                canvas_top = canvas->computed_position.y;
                canvas_left = canvas->computed_position.x;
            }
            // A missing text input leaves editor_text empty, and the comparison after the run
            // reports it instead of the callback crashing.
            if (auto* input = ui.try_trait<ui2::TextInputTrait>(app.editor.element)) {
                editor_text = input->buffer.text();
            }
            if (const ui2::Element* editor = ui.find_element(app.view_mode.editor_pane)) {
                editor_right = editor->computed_position.x + editor->computed_size.x;
            }
            app::testing::close_window(window);
        }
        if (frames > 200) window.request_quit();
    });
    EXPECT_EQ(code, 0);
    EXPECT_EQ(labels, std::vector<std::string>{"d.mmd"});
    EXPECT_TRUE(tools_active);
    // Also guards the next check: if the row or the canvas were missing, canvas_top and row_bottom
    // would both still be -1 and would compare equal.
    EXPECT_GT(row_height, 10.0f);
    EXPECT_FLOAT_EQ(canvas_top, row_bottom) << "the canvas starts under the row";
    EXPECT_EQ(editor_text, "flowchart LR\n  A --> B\n") << "the editor holds the file";
    EXPECT_GT(editor_right, 200.0f);
    EXPECT_GE(canvas_left, editor_right) << "the canvas lies right of the editor";
}

// The theme is built from the loaded faces with sizes at the font scale; a
// new display scale loads the faces again and gives the theme the new faces
// alone.
TEST_F(WindowMainTest, TheThemeTakesTheFacesAgainOnADisplayScaleChange) {
    // The sizes expected below hold for the default font scale, so a value inherited from the
    // environment must not take part.
    env_.set("UI_FONT_SCALE", nullptr);
    const std::string file = write("d.mmd", "flowchart LR\n  A --> B\n");
    const char* argv[] = {"korvane-ide", file.c_str()};
    int frames = 0;
    ui2::UITheme before, after;
    app::FontResources fonts_before, fonts_after;
    int page_before = 0, page_after = 0;
    float icon_scale = 0.0f;
    const int code = app::bootstrap::run_window(2, argv, [&](auto& window, app::AppState& app) {
        // Both states are taken in one frame, with the reload called directly in place of a real
        // move to another display. The fonts and the theme are copied first because the reload
        // replaces them in the app.
        if (++frames == 1) {
            ui2::runtime::UISystem& ui = window.ui_system();
            before = ui2::context_theme(ui.context());
            fonts_before = app.font_resources;
            page_before = app.icon_registry->atlas_size();
            app::bootstrap::reload_fonts_for_scale(app, window, ui, 2.0f);
            after = ui2::context_theme(ui.context());
            fonts_after = app.font_resources;
            page_after = app.icon_registry->atlas_size();
            icon_scale = app.icon_registry->scale();
            app::testing::close_window(window);
        }
        if (frames > 200) window.request_quit();
    });
    EXPECT_EQ(code, 0);
    EXPECT_TRUE(fonts_before.regular.regular.valid());
    EXPECT_TRUE(fonts_before.monospace.regular.valid());
    EXPECT_EQ(fonts_before.font_scale, 1.144f);
    EXPECT_EQ(before.ui_font, fonts_before.regular);
    EXPECT_EQ(before.mono_font, fonts_before.monospace);
    // 13 x 1.144 is 14.872, and the theme's whole-number size is cut to 14, not rounded to 15.
    EXPECT_EQ(before.font_size_body, 14);  // 13 x 1.144
    EXPECT_EQ(before.spacing_md, 8.0f);

    // The display scale changes while the font scale stays, so the faces are loaded anew but the
    // theme's text sizes below remain what they were.
    EXPECT_EQ(fonts_after.display_scale, 2.0f);
    EXPECT_EQ(fonts_after.font_scale, 1.144f);
    EXPECT_TRUE(fonts_after.regular.regular.valid());
    EXPECT_EQ(after.ui_font, fonts_after.regular);
    EXPECT_EQ(after.mono_font, fonts_after.monospace);
    EXPECT_EQ(after.font_size_body, before.font_size_body);
    EXPECT_EQ(after.color_accent, before.color_accent);
    // The icons follow the new scale on a page of twice the side.
    EXPECT_EQ(icon_scale, 2.0f);
    EXPECT_EQ(page_after, 2 * page_before);
}

TEST_F(WindowMainTest, ExportsPngAndSvgThroughTheSaveDialog) {
    const std::string file = write("flow.mmd", "flowchart TD\n  A --> B\n");
    const char* argv[] = {"korvane-ide", file.c_str()};
    std::vector<app::SaveDialogRequest> asked;
    app::ExportHookResult png, svg;
    int frames = 0;
    const int code = app::bootstrap::run_window(2, argv, [&](auto& window, app::AppState& app) {
        ++frames;
        if (frames == 2) {
            // Casting to a reference makes a picker of another kind throw here, instead of giving
            // a null pointer that would be used two lines on.
            auto& gate = dynamic_cast<app::DesktopFilePickerGate&>(*app.file_picker);
            // This dialog answers before it returns, with the offered name in the "out" folder, so
            // the export goes on without a window to click. It stays installed and serves the SVG
            // export two frames later as well.
            gate.set_save_dialog([&](app::AppState&, ui2::UIContext&, const app::SaveDialogRequest& request,
                                     app::SaveDialogAnswer answer) {
                asked.push_back(request);
                answer((home_ / "out" / request.file_name).string());
            });
            // The folder has to exist before the export starts, because the answer comes at once
            // and points into it.
            fs::create_directories(home_ / "out");
            png = app.export_png();
        }
        if (frames == 4) svg = app.export_svg();
        if (frames == 6) app::testing::close_window(window);
        if (frames > 200) window.request_quit();
    });
    EXPECT_EQ(code, 0);
    EXPECT_TRUE(png.ok) << png.message;
    EXPECT_TRUE(svg.ok) << svg.message;
    ASSERT_EQ(asked.size(), 2u);
    EXPECT_EQ(asked[0].file_name, "flow.png");
    EXPECT_EQ(asked[1].file_name, "flow.svg");
    // The dialog is offered the document's own folder, although the answer given above leads
    // elsewhere.
    EXPECT_EQ(asked[0].start_folder, (home_ / "work").string());
    const util::FileReadResult png_file = util::read_whole_file((home_ / "out" / "flow.png").string());
    ASSERT_TRUE(png_file.ok()) << png_file.message;
    // Decoding the file again shows that it is a complete picture and not merely a file with the
    // right name.
    const ui2::assets::DecodeResult decoded = ui2::assets::decode_raster_image(
        reinterpret_cast<const std::uint8_t*>(png_file.bytes.data()), png_file.bytes.size());
    ASSERT_TRUE(decoded.ok) << decoded.error;
    EXPECT_GT(decoded.image.width, 40);
    const util::FileReadResult svg_file = util::read_whole_file((home_ / "out" / "flow.svg").string());
    ASSERT_TRUE(svg_file.ok()) << svg_file.message;
    EXPECT_NE(svg_file.bytes.find("<svg"), std::string::npos);
}

// Without a dialog of the test's, the export shows the program's own Save
// dialog in the window, drawn over the diagram: it offers the document's
// folder and name, and its Save button writes the file there.
TEST_F(WindowMainTest, ExportsThroughTheProgramsOwnSaveDialog) {
    const std::string file = write("flow.mmd", "flowchart TD\n  A --> B\n");
    const char* argv[] = {"korvane-ide", file.c_str()};
    app::ExportHookResult png;
    std::string offered_name;
    int frames = 0;
    // These two drive the steps: 0 means not yet. First the dialog has to show, then the button is
    // clicked, and the window closes six frames after that.
    int shown_at = 0;
    int clicked_at = 0;
    std::optional<Rgba> button_ink;
    int label_ink = 0;  // light pixels of the Save button's label
    const int code = app::bootstrap::run_window(2, argv, [&](auto& window, app::AppState& app) {
        ++frames;
        ui2::UIContext& ctx = window.ui_system().context();
        if (frames == 2) png = app.export_png();
        // The id is 0 while no dialog is in the window, so the first frame with a non-zero id is
        // remembered as the one where it showed.
        const ui2::ElementId accept = ctx.find_id("fd_accept_btn");
        if (accept != 0 && shown_at == 0) shown_at = frames;
        // Leaves the dialog a few frames before using it: if it shows in frame 3, the click comes
        // in frame 6. The clicked_at test keeps this from happening twice.
        if (clicked_at == 0 && accept != 0 && frames > shown_at + 2) {
            if (const ui2::ElementId name = ctx.find_id("fd_file_name")) {
                if (ui2::TextInputTrait* input = ctx.try_trait<ui2::TextInputTrait>(name)) {
                    offered_name = std::string(input->buffer.text());
                }
            }
            const ui2::Element* button = ctx.find_element(accept);
            const glm::vec2 at = button->computed_position + button->computed_size * 0.5f;
            const FramePixels frame = read_frame(window);
            // Taken 20 to the right of the middle. After the run it is compared with the canvas
            // colour, which would show through if the dialog were drawn underneath.
            button_ink = frame.at(static_cast<int>(at.x) + 20, static_cast<int>(at.y));
            for (int y = static_cast<int>(button->computed_position.y);
                 y < static_cast<int>(button->computed_position.y + button->computed_size.y); ++y) {
                for (int x = static_cast<int>(button->computed_position.x);
                     x < static_cast<int>(button->computed_position.x + button->computed_size.x); ++x) {
                    const Rgba p = frame.at(x, y);
                    // Bright in all three channels counts as label; the coloured or dark parts of
                    // a button do not.
                    if (p.r > 200 && p.g > 200 && p.b > 200) ++label_ink;
                }
            }
            // Press and release go into the event queue and are handled in a later pass of the
            // loop, which is why the window is kept open for some frames after them.
            gl_test::push_left_button(window.window(), at, true);
            gl_test::push_left_button(window.window(), at, false);
            clicked_at = frames;
        }
        if (clicked_at != 0 && frames == clicked_at + 6) app::testing::close_window(window);
        if (frames > 300) window.request_quit();
    });
    EXPECT_EQ(code, 0);
    // This result was returned in frame 2, before anyone had clicked, so it says that the export
    // was started. That the file was written is shown by reading it at the end.
    EXPECT_TRUE(png.ok) << png.message;
    ASSERT_NE(clicked_at, 0) << "the Save dialog never showed";
    ASSERT_TRUE(button_ink.has_value());
    EXPECT_NE(*button_ink, kCanvas) << "the dialog is hidden under the canvas";
    EXPECT_GT(label_ink, 10) << "the dialog's text is not drawn";
    EXPECT_EQ(offered_name, "flow.png");
    const util::FileReadResult saved = util::read_whole_file((home_ / "work" / "flow.png").string());
    ASSERT_TRUE(saved.ok()) << saved.message;
    // P is not a hexadecimal digit, so the escape ends after 89 and the literal is the four bytes
    // that a PNG file starts with.
    EXPECT_EQ(saved.bytes.compare(0, 4, "\x89PNG"), 0);
}

// A node's image loads in the background; the canvas shows it once it came.
TEST_F(WindowMainTest, ANodeImageAppearsOnTheCanvasOnceLoaded) {
    ui2::assets::ImageData red;
    // An 8 x 8 opaque picture in plain red, 64 pixels of four bytes, a colour that is easy to tell
    // from the canvas and the text.
    red.width = red.height = 8;
    for (int i = 0; i < 64; ++i) red.pixels.insert(red.pixels.end(), {255, 0, 0, 255});
    const std::vector<std::uint8_t> png = app::export_utils::encode_png(red);
    write("pic.png", std::string(png.begin(), png.end()));
    // The image is named relative to the document, which lies in the same folder as pic.png.
    const std::string file = write("img.mmd", "flowchart LR\n  A@{ img: \"pic.png\", label: \"Red\", w: 80, h: 80 }\n");
    const char* argv[] = {"korvane-ide", file.c_str()};
    int frames = 0, red_pixels = 0;
    const int code = app::bootstrap::run_window(2, argv, [&](auto& window, app::AppState& app) {
        ++frames;
        int width = 0, height = 0;
        SDL_GL_GetDrawableSize(window.window(), &width, &height);
        const ui2::Element* canvas = window.ui_system().context().find_element(app.canvas_element);
        ASSERT_NE(canvas, nullptr);
        // The single node is centred in the canvas, so the middle of the canvas in frame pixels is
        // where its picture has to appear.
        const glm::vec2 middle = (canvas->computed_position + canvas->computed_size * 0.5f) * window.content_scale();
        red_pixels = 0;  // in the middle of the canvas, where the one node is
        for (const Rgba& p : gl_test::read_block(static_cast<int>(middle.x) - 100, static_cast<int>(middle.y) - 100,
                                                 200, 200, height)) {
            red_pixels += (p.r > 200 && p.g < 60 && p.b < 60) ? 1 : 0;
        }
        // Looks again in each frame because the time a background load takes is not fixed. An 80 x
        // 80 node covers up to 6400 pixels at zoom 1, so 400 still holds for a much smaller one,
        // and the frame limit ends the run if the picture never comes.
        if (red_pixels > 400 || frames > 300) window.request_quit();
    });
    EXPECT_EQ(code, 0);
    EXPECT_GT(red_pixels, 400) << "after " << frames << " frames";
}

// The warm-up builds the icon page before the first frame; an icon the
// canvas draws is packed in a later frame.
TEST_F(WindowMainTest, IconsAreDrawnFromThePackedPage) {
    const std::string file = write("icon.mmd", "flowchart LR\n  D@{ icon: \"database\", label: \"Store\" }\n");
    const char* argv[] = {"korvane-ide", file.c_str()};
    int frames = 0;
    bool warmed = false;
    std::string canvas_icon;
    const int code = app::bootstrap::run_window(2, argv, [&](auto& window, app::AppState& app) {
        ++frames;
        ASSERT_NE(app.icon_registry, nullptr);
        const app::icons::IconRegistry& icons = *app.icon_registry;
        // Looked at in the first callback, when the page can hold nothing but what the warm-up
        // packed.
        if (frames == 1) {
            warmed = icons.atlas().texture().valid() &&
                     icons.atlas().find_region(std::to_string(app.icon_registry->find_icon("folder")) + "@16");
        }
        const std::string database = std::to_string(app.icon_registry->find_icon("database")) + "@";
        // The bucket depends on the zoom and the display scale, so each size is tried. The atlas
        // is asked rather than icon_image, because that call would queue the icon and the test
        // would pass without the canvas drawing it.
        for (const int bucket : {12, 16, 20, 24, 32, 40, 48, 64, 96}) {
            const std::string name = database + std::to_string(bucket);
            if (icons.atlas().find_region(name)) canvas_icon = name;
        }
        if (!canvas_icon.empty() || frames > 200) window.request_quit();
    });
    EXPECT_EQ(code, 0);
    EXPECT_TRUE(warmed);
    EXPECT_FALSE(canvas_icon.empty()) << "after " << frames << " frames";
}

// A folder opens no document: a project's folder opens as the project.
TEST_F(WindowMainTest, AFolderArgumentOpensTheProjectAndNoDocument) {
    fs::create_directories(home_ / "work" / "proj" / ".korvane");
    // This file makes the folder a project. The diagram beside it is there to show that opening
    // the project does not open a document.
    std::ofstream(home_ / "work" / "proj" / ".korvane" / "project.yaml") << "schema_version: 1\nid: p\nname: P\n";
    std::ofstream(home_ / "work" / "proj" / "a.mmd") << "flowchart LR\n  A --> B\n";
    struct Case {
        fs::path folder;
        std::string project_root;
    };
    // The first path ends in a separator, and the root is expected without it. The second is the
    // parent folder, which contains a project but is not one itself, so its root stays empty.
    const Case cases[] = {{home_ / "work" / "proj" / "", (home_ / "work" / "proj").string()},
                          {home_ / "work", ""}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.folder.string());
        const std::string folder = c.folder.string();
        const char* argv[] = {"korvane-ide", folder.c_str()};
        // Both start with the opposite of what is expected, so a callback that never ran cannot
        // pass for a good result.
        std::string project_root = "(not seen)";
        bool drew_diagram = true;
        const int code = app::bootstrap::run_window(2, argv, [&](auto& window, app::AppState& app) {
            project_root = app.project_root;
            // An app with no diagram holds std::monostate in its diagram state.
            drew_diagram = !std::holds_alternative<std::monostate>(app.diagram_state);
            window.request_quit();
        });
        EXPECT_EQ(code, 0);
        EXPECT_EQ(project_root, c.project_root);
        EXPECT_FALSE(drew_diagram);
    }
}

// With nothing to open the window starts empty: the overlay over the
// preview and no editor.
TEST_F(WindowMainTest, WithNothingToOpenTheOverlayShows) {
    const std::string folder = (home_ / "work").string();
    // The folder holds no project, so the argument leads neither to a project nor to a document.
    const char* argv[] = {"korvane-ide", folder.c_str()};
    int frames = 0;
    // Each starts as the wrong answer, so the checks fail if the third frame is never reached.
    bool overlay = false, editor = true;
    std::string title;
    int dark_ink = 0;  // title and subtitle pixels on the light canvas
    const int code = app::bootstrap::run_window(2, argv, [&](auto& window, app::AppState& app) {
        if (++frames != 3) return;
        ui2::UIContext& ui = window.ui_system().context();
        overlay = ui.is_effectively_active(app.empty_state.overlay);
        editor = ui.is_effectively_active(app.view_mode.editor_pane);
        if (const auto* label = ui.try_trait<ui2::LabelTrait>(app.empty_state.title)) title = label->text;
        const FramePixels frame = read_frame(window);
        if (const ui2::Element* box = ui.find_element(app.empty_state.overlay)) {
            // Element positions are in window units and the frame is in pixels, so the scan is
            // scaled on both axes.
            const float scale = window.content_scale();
            for (int y = static_cast<int>(box->computed_position.y * scale);
                 y < static_cast<int>((box->computed_position.y + box->computed_size.y) * scale); ++y) {
                for (int x = static_cast<int>(box->computed_position.x * scale);
                     x < static_cast<int>((box->computed_position.x + box->computed_size.x) * scale); ++x) {
                    const Rgba p = frame.at(x, y);
                    // Dark in all three channels. The canvas is above 240 in each of them, so its
                    // background cannot be counted as text.
                    if (p.r < 120 && p.g < 120 && p.b < 130) ++dark_ink;
                }
            }
        }
        if (const char* path = std::getenv("KORVANE_GUI_SCREENSHOT")) {
            gl_test::write_png(path, frame.pixels, frame.width, frame.height);
        }
        app::testing::close_window(window);
    });
    EXPECT_EQ(code, 0);
    EXPECT_TRUE(overlay);
    EXPECT_FALSE(editor) << "the empty workspace shows the preview only";
    EXPECT_EQ(title, "No project open");
    EXPECT_GT(dark_ink, 50) << "the overlay's texts are drawn over the canvas";
}

// The start-up installs the file backend and reads the settings file of
// the settings folder; the window's close saves what changed.
TEST_F(WindowMainTest, StartsWithTheFileBackendAndTheSettingsAndSavesThemOnClose) {
    env_.set("CHAT_HISTORY_DIR", nullptr);
    const fs::path settings_dir = home_ / "data" / "ui2" / "korvane-ide";
    fs::create_directories(settings_dir);
    // The grid and the view mode are the two values looked for during the run. The stream closes
    // at the end of the statement, so the file is complete before the program starts.
    std::ofstream(settings_dir / "settings.json")
        << R"({"version": 16, "canvas": {"grid_visible": false}, "panels": {"view_mode": 2}})";
    const std::string file = write("d.mmd", "flowchart LR\n  A --> B\n");
    const char* argv[] = {"korvane-ide", file.c_str()};
    bool has_backend = false;
    bool grid_visible = true;
    bool preview_only = false;
    ::testing::internal::CaptureStdout();
    const int code = app::bootstrap::run_window(2, argv, [&](auto& window, app::AppState& app) {
        has_backend = app.storage_backend != nullptr;
        grid_visible = app.settings.canvas.grid_visible;
        preview_only = app.view_mode.mode == app::ViewMode::Visual &&
                       !window.ui_system().context().is_effectively_active(app.view_mode.editor_pane);
        // Changed in memory alone; nothing here saves it, so finding it in the file afterwards
        // shows that closing the window did.
        app.settings.onboarding.completed = true;
        window.request_quit();
    });
    const std::string out = ::testing::internal::GetCapturedStdout();
    EXPECT_EQ(code, 0);
    EXPECT_NE(out.find("[storage] Backend: file (local)\n"), std::string::npos) << out;
    EXPECT_EQ(out.find("unavailable"), std::string::npos) << out;
    EXPECT_TRUE(has_backend);
    EXPECT_FALSE(grid_visible) << "read from the settings file";
    EXPECT_TRUE(preview_only) << "the stored view mode shows the preview alone";
    EXPECT_TRUE(fs::is_directory(home_ / ".korvane-ide" / "diagrams")) << "the storage root is made";
    // Parses the file the program wrote with the program's own reader, so the check does not
    // depend on how the JSON is laid out.
    const std::optional<app::AppSettings> saved =
        app::settings_from_json(util::read_whole_file((settings_dir / "settings.json").string()).bytes);
    ASSERT_TRUE(saved);
    EXPECT_TRUE(saved->onboarding.completed) << "saved when the window closed";
    // The value read at the start must survive the save, not be replaced by a default.
    EXPECT_FALSE(saved->canvas.grid_visible);
}

// What the window shows once it has drawn its first frame.
struct FirstFrame {
    // No run ends with -1 here, so an untouched value cannot be taken for a clean exit.
    int code = -1;
    std::string document;
    bool diagram = false;
    std::string status;
};

// The arguments are taken by value so that the program's name can be put in front, where argv[0]
// belongs. The strings themselves are borrowed and must outlive the call, as the callers' local
// variables do.
FirstFrame open_window(std::vector<const char*> argv) {
    FirstFrame seen;
    argv.insert(argv.begin(), "korvane-ide");
    const int argc = static_cast<int>(argv.size());
    seen.code = app::bootstrap::run_window(argc, argv.data(), [&](auto& window, app::AppState& app) {
        seen.document = app.active_path;
        seen.diagram = !std::holds_alternative<std::monostate>(app.diagram_state);
        seen.status = app.document_ui.status_text->get();
        window.request_quit();
    });
    return seen;
}

TEST_F(WindowMainTest, TheLastFileReopensWithoutArgumentAndAMissingFileIsSaid) {
    // The last file is remembered for the folder the program runs in, so the test moves there. The
    // current folder belongs to the whole process and is put back before the checks, for the tests
    // that follow.
    const fs::path previous = fs::current_path();
    fs::current_path(home_ / "work");
    const std::string file = write("last.mmd", "flowchart LR\n  A --> B\n");
    const FirstFrame first = open_window({file.c_str()});
    EXPECT_TRUE(first.diagram);
    // This run gets no argument and finds the file through what the run before it stored under the
    // same home.
    const FirstFrame again = open_window({});
    EXPECT_EQ(again.code, 0);
    EXPECT_EQ(again.document, file) << "the file opened last in this folder";
    EXPECT_TRUE(again.diagram);

    fs::remove(file);
    // The record of the last file is still there but the file is not; the window has to start
    // empty instead of naming a path that is gone.
    const FirstFrame gone = open_window({});
    EXPECT_EQ(gone.document, "") << "a recent file that is gone is not reopened";
    EXPECT_FALSE(gone.diagram);

    const std::string missing = (home_ / "work" / "missing.mmd").string();
    ::testing::internal::CaptureStderr();
    // A file asked for by name is treated differently from a remembered one: the window still
    // opens and the exit code is 0, but the path is named both in the status text and on the error
    // stream.
    const FirstFrame said = open_window({missing.c_str()});
    const std::string err = ::testing::internal::GetCapturedStderr();
    fs::current_path(previous);
    EXPECT_EQ(said.code, 0);
    EXPECT_FALSE(said.diagram);
    EXPECT_NE(said.status.find(missing), std::string::npos) << said.status;
    EXPECT_NE(err.find("korvane-ide: " + missing), std::string::npos) << err;
}

// The program itself, away from its assets: no fonts, exit 1, said why.
TEST_F(WindowMainTest, WithoutFontsTheProgramEndsWithOne) {
    const fs::path bin = home_ / "bin";
    fs::create_directories(bin);
    // A second name of the program in a folder without assets; a copy when
    // the folders lie on different file systems.
    std::error_code linked;
    // With an error code passed in, a link that cannot be made is reported there instead of
    // thrown, and the next line falls back to a copy.
    fs::create_hard_link(app::testing::korvane_ide_path(), bin / "korvane-ide", linked);
    if (linked) fs::copy_file(app::testing::korvane_ide_path(), bin / "korvane-ide");
    const std::string file = write("d.mmd", "flowchart LR\n  A --> B\n");
    // Run as a child process because the exit code and the error text of the real program are what
    // is tested. HOME and XDG_DATA_HOME point into the temporary home, which keeps the child away
    // from the user's own files.
    const app::testing::ProgramRun run =
        app::testing::run_program_at((bin / "korvane-ide").string(), {file}, home_.string(), {},
                                     {"UI2_ASSETS_DIR", "HOME=" + home_.string(),
                                      "XDG_DATA_HOME=" + (home_ / "data").string()});
    EXPECT_EQ(run.exit_code, 1) << run.err;
    EXPECT_NE(run.err.find("Failed to load fonts. Run from project root.\n"), std::string::npos) << run.err;
}

}  // namespace

namespace {

// Samples a clock and a change counter in the same five frames. The clock has to rise from one
// frame to the next while the counter stands still, so frames do their work without marking the
// canvas as changed.
TEST_F(WindowMainTest, FramesRunTheirWorkAfterTheLayoutAndAnIdleCanvasStaysUnchanged) {
    const std::string file = write("idle.mmd", "flowchart LR\n  A --> B\n");
    const char* argv[] = {"korvane-ide", file.c_str()};
    int frames = 0;
    std::vector<float> clock;
    std::vector<std::uint64_t> generations;
    const int code = app::bootstrap::run_window(2, argv, [&](auto& window, app::AppState& app) {
        ++frames;
        // Frames 5 to 9 give the five samples. The first four are left out because opening the
        // document may itself change the view.
        if (frames >= 5 && frames < 10) {
            clock.push_back(app.ui_clock);
            generations.push_back(app.view.view_generation);
        }
        if (frames == 10) app::testing::close_window(window);
        if (frames > 200) window.request_quit();
    });
    EXPECT_EQ(code, 0);
    ASSERT_EQ(clock.size(), 5u);
    for (std::size_t i = 1; i < clock.size(); ++i) {
        EXPECT_GT(clock[i], clock[i - 1]) << "each frame's work ran";
        EXPECT_EQ(generations[i], generations[0]) << "nothing asks an idle canvas to be drawn again";
    }
}

}  // namespace

namespace {

// A drag of B committed, B relabelled, undone and redone in the window, then
// saved: the file keeps every comment the user wrote.
TEST_F(WindowMainTest, EditsUndoRedoAndASaveKeepTheUsersComments) {
    // The comments stand in three different places: before the header, on a line of their own, and
    // behind a statement. Each is a separate case for the save to preserve.
    const std::string text =
        "%% the entry\nflowchart LR\n  %% first step\n  A[Start] --> B[Check]\n  B --> C[Done] %% trailing\n";
    const std::string file = write("c.mmd", text);
    const char* argv[] = {"korvane-ide", file.c_str()};
    int frames = 0;
    std::vector<app::EditResult> results;
    std::vector<std::string> labels;
    bool saved = false;
    // Reads the label from the graph in the diagram state, not from the document that the commands
    // change, so it shows that an edit has reached the diagram as well. A missing node gives
    // "(none)", which matches no expected label.
    const auto label_of_b = [](const app::AppState& app) {
        const auto* flowchart = app::graph_state_part(app.diagram_state);
        const diagram::DiagramNode* node = flowchart ? flowchart->graph.find_node_by_name("B") : nullptr;
        return node ? node->label : std::string("(none)");
    };
    const int code = app::bootstrap::run_window(2, argv, [&](auto& window, app::AppState& app) {
        if (++frames != 3) return;
        ui2::UIContext& ui = window.ui_system().context();
        const std::string b = app::testing::element_named(app, "B");
        model::NodeLayout to;
        to.x = 400.0f;
        to.y = 40.0f;
        to.has_position = true;
        to.origin = model::GeometryOrigin::Stored;
        // The command carries the layout before the move as well as the new one, so it can be
        // taken back. The old layout is captured while the arguments are built, before the change
        // is applied.
        results.push_back(app::apply_canonical_change(
            app, &ui,
            std::make_unique<model::command::MoveNodesCommand>(app.canonical.active_view_id,
                                                               app::capture_layout_before(app, {"B"}),
                                                               model::command::NodeEntries{{b, to}})));
        // Separates the move from the rename that follows, so that a single undo is about the
        // rename.
        app::mark_history_boundary(app);
        const model::Element* element = app.canonical.document->find_element(b);
        // The lambda describes the change to the element, and the returned command is applied
        // through the same function as the move, so both end up in the same history.
        results.push_back(app::apply_canonical_change(
            app, &ui,
            model::command::prepare_element_edit(*app.canonical.document, model::command::ModelEditScope::owning_document,
                                                 element, [](model::Element& e) { e.name = "Verify"; })
                .command));
        labels.push_back(label_of_b(app));
        // The label is noted after each step: "Verify" after the rename, "Check" after the undo
        // and "Verify" again after the redo.
        results.push_back(app::undo(app, &ui));
        labels.push_back(label_of_b(app));
        results.push_back(app::redo(app, &ui));
        labels.push_back(label_of_b(app));
        // Saved from inside the callback, while the app state exists, and over the file that was
        // opened, so the checks below read what became of the user's text.
        saved = app::save_document(app, file);
        app::testing::close_window(window);
    });
    EXPECT_EQ(code, 0);
    // Four results for the move, the rename, the undo and the redo. One that was refused would
    // show here even if the labels happened to match.
    EXPECT_EQ(results, (std::vector<app::EditResult>(4, app::EditResult::Applied)));
    EXPECT_EQ(labels, (std::vector<std::string>{"Verify", "Check", "Verify"}));
    ASSERT_TRUE(saved);
    const util::FileReadResult written = util::read_whole_file(file);
    ASSERT_TRUE(written.ok());
    // Beside the comments this looks for A and C in their original spelling, because an edit of B
    // must not rewrite the nodes around it.
    for (const char* kept : {"%% the entry", "%% first step", "%% trailing", "A[Start]", "C[Done]"}) {
        EXPECT_NE(written.bytes.find(kept), std::string::npos) << kept << " in:\n" << written.bytes;
    }
    EXPECT_NE(written.bytes.find("Verify"), std::string::npos) << written.bytes;
}

}  // namespace
