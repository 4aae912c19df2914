// The window's start-up and main loop on the example file: the frame read
// back from the GL backend holds the diagram on the canvas, the file's first
// line in the editor and the sidebar's title; the application menu's Exit
// ends the program with 0.

#include <SDL.h>

#include <cstdlib>
#include <filesystem>
#include <map>
#include <span>
#include <fstream>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "app/app_state.hpp"
#include "app/bootstrap/main_loop.hpp"
#include "app/bootstrap/window_main.hpp"
#include "app/export/png_encode.hpp"
#include "app/shell/application_menu.hpp"
#include "app/shell/sidebar.hpp"
#include "gl_test_context.hpp"
#include "tests/gui/window_home_fixture.hpp"
#include "ui2/components/context_menu.hpp"
#include "ui2/core/context.hpp"
#include "ui2/infra/sdl2_gles2/standalone_app.hpp"
#include "util/read_whole_file.hpp"

namespace {

namespace fs = std::filesystem;
using gl_test::Rgba;

// Adds nothing to the base fixture and only gives this file's tests a suite name of their own.
class WorkspaceWindowTest : public app::testing::WindowHomeTest {};

// Pixels lie row by row, so (x, y) is at y * width + x. There is no bounds check: callers clip
// their box to the frame first or sample a point known to lie inside it.
struct Frame {
    int width = 0, height = 0;
    std::vector<Rgba> pixels;
    Rgba at(int x, int y) const { return pixels[static_cast<std::size_t>(y) * width + x]; }
};

// A rectangle in frame pixels, not in UI units. The all-zero default stands for "not found", which
// the test detects by asserting a minimum width.
struct Box {
    int x = 0, y = 0, w = 0, h = 0;
};

// UI positions and sizes are multiplied by the content scale to match the frame read from GL, and
// fractions are cut off. An unknown id gives an empty box, so a missing element fails a size check
// later and not here.
Box box_of(const ui2::UIContext& ui, std::uint32_t id, float scale) {
    const ui2::Element* e = ui.find_element(id);
    if (e == nullptr) return {};
    return {static_cast<int>(e->computed_position.x * scale), static_cast<int>(e->computed_position.y * scale),
            static_cast<int>(e->computed_size.x * scale), static_cast<int>(e->computed_size.y * scale)};
}

// Sum of the three channel differences, from 0 to 765, with alpha ignored. White against (235,
// 235, 235) gives 60, which a "greater than 60" check still rejects.
int distance(Rgba a, Rgba b) { return std::abs(a.r - b.r) + std::abs(a.g - b.g) + std::abs(a.b - b.b); }

// Pixels of the box that stand out from the colour at its given corner.
int ink(const Frame& frame, Box box, Rgba ground, int threshold = 120) {
    int count = 0;
    // The box is clipped to the frame on all four sides, so one that hangs over an edge is counted
    // in part and an empty one gives 0.
    for (int y = std::max(box.y, 0); y < std::min(box.y + box.h, frame.height); ++y) {
        for (int x = std::max(box.x, 0); x < std::min(box.x + box.w, frame.width); ++x) {
            if (distance(frame.at(x, y), ground) > threshold) ++count;
        }
    }
    return count;
}

// The colour that fills most of the box: its background.
Rgba most_common(const Frame& frame, Box box) {
    std::map<std::uint32_t, int> counts;
    for (int y = std::max(box.y, 0); y < std::min(box.y + box.h, frame.height); ++y) {
        for (int x = std::max(box.x, 0); x < std::min(box.x + box.w, frame.width); ++x) {
            const Rgba p = frame.at(x, y);
            // Packs the colour into one 24-bit key, so (255, 230, 51) becomes 0xFFE633. Alpha is
            // left out, and pixels that differ only there count as the same colour.
            ++counts[static_cast<std::uint32_t>(p.r) << 16 | static_cast<std::uint32_t>(p.g) << 8 | p.b];
        }
    }
    std::uint32_t best = 0;
    // Starting below zero lets the first entry win. On a tie the smaller key stays, because the
    // map is ordered and the comparison is strict; with no pixels at all the result is opaque
    // black.
    int most = -1;
    for (const auto& [colour, n] : counts) {
        if (n > most) best = colour, most = n;
    }
    return {static_cast<std::uint8_t>(best >> 16), static_cast<std::uint8_t>(best >> 8), static_cast<std::uint8_t>(best),
            255};
}

TEST_F(WorkspaceWindowTest, DrawsTheExampleInEveryPanelAndExitsWithZero) {
    // The example is found relative to the test data and then copied through the fixture, so the
    // program opens the copy and not the example itself.
    const fs::path example = fs::path(KORVANE_TEST_DATA) / ".." / ".." / ".." / "examples" / "checkout.mmd";
    const std::string text = util::read_whole_file(example.lexically_normal().string()).bytes;
    ASSERT_FALSE(text.empty());
    const std::string file = write("checkout.mmd", text);
    const char* argv[] = {"korvane-ide", file.c_str()};
    // The callback fills these by reference while the loop runs, and the checks on them follow
    // once run_window has returned.
    int frames = 0;
    Frame frame;
    Box canvas, editor, title, node;
    std::vector<std::uint8_t> png;
    const int code = app::bootstrap::run_window(2, argv, [&](auto& window, app::AppState& app) {
        ui2::UIContext& ui = window.ui_system().context();
        ++frames;
        if (frames == 4) {
            // The drawable size is in pixels and can be larger than the window's size on a
            // high-density display, which is why the boxes below are scaled. Pixels and boxes are
            // taken in the same call so that they describe the same state.
            SDL_GL_GetDrawableSize(window.window(), &frame.width, &frame.height);
            frame.pixels = gl_test::read_block(0, 0, frame.width, frame.height, frame.height);
            ui2::assets::ImageData image;
            image.width = frame.width;
            image.height = frame.height;
            for (const Rgba& p : frame.pixels) image.pixels.insert(image.pixels.end(), {p.r, p.g, p.b, p.a});
            png = app::export_utils::encode_png(image);
            if (const char* path = std::getenv("KORVANE_GUI_SCREENSHOT")) {
                std::ofstream(path, std::ios::binary).write(reinterpret_cast<const char*>(png.data()),
                                                            static_cast<std::streamsize>(png.size()));
            }
            const float scale = window.content_scale();
            canvas = box_of(ui, app.canvas_element, scale);
            editor = box_of(ui, app.editor.element, scale);
            title = box_of(ui, app.sidebar.title, scale);
            // For a diagram without a graph part, or when the node or its placement is missing,
            // the node box stays empty and the width check after the run reports it.
            if (const auto* flowchart = app::graph_state_part(app.diagram_state)) {
                const ui2::Element* c = ui.find_element(app.canvas_element);
                const ui2::Rect area{c->computed_position.x, c->computed_position.y, c->computed_size.x,
                                     c->computed_size.y};
                const auto placement = app::place_diagram_in_canvas(app, area, &ui);
                const diagram::DiagramNode* cart = flowchart->graph.find_node_by_name("cart");
                if (placement && cart != nullptr) {
                    const ui2::Rect b = flowchart->layout.nodes.at(cart->id);
                    // Zoom and offset lead from diagram to UI units, and the scale then to pixels.
                    // With x 100, zoom 0.5, offset 300 and scale 2 the left edge is (50 + 300) * 2
                    // = 700. The size takes no offset.
                    node = {static_cast<int>((b.x * placement->zoom + placement->offset.x) * scale),
                            static_cast<int>((b.y * placement->zoom + placement->offset.y) * scale),
                            static_cast<int>(b.width * placement->zoom * scale),
                            static_cast<int>(b.height * placement->zoom * scale)};
                }
            }
            // Asked for only after the pixels were read, so the menu does not cover the captured
            // frame. The menu is looked up two frames later.
            app.modals.open_application_menu = true;  // as a click on the brand asks
        }
        if (frames == 6) {
            const std::uint32_t brand = app.activity_bar.brand;
            const auto* menu = ui.try_trait<ui2::ContextMenuTrait>(brand);
            const std::span<const unsigned> rows = ui2::context_menu_item_ids(ui, brand);
            int exit_row = -1;
            if (menu != nullptr) {
                // The provider is asked only when the fixed list is empty and a provider exists;
                // otherwise the list is used as it is.
                const std::vector<ui2::ContextMenuItem> items =
                    !menu->items.empty() || !menu->items_provider ? menu->items : menu->items_provider();
                for (std::size_t i = 0; i < items.size(); ++i) {
                    if (items[i].id == static_cast<int>(app::ApplicationMenuAction::exit)) exit_row = static_cast<int>(i);
                }
            }
            EXPECT_FALSE(rows.empty()) << "the menu is open";
            // A failed ASSERT leaves only this callback, not the test. The loop then goes on until
            // the frame cap below asks it to quit.
            ASSERT_GE(exit_row, 0);
            ui2::activate_context_menu_item(ui, brand, exit_row);
        }
        if (frames > 300) window.request_quit();  // never hang when Exit is not carried out
    });
    EXPECT_EQ(code, 0);
    // Far below the cap of 300, so a run that ended through the cap fails here even if it returned
    // 0.
    EXPECT_LT(frames, 40) << "Exit ends the loop";
    ASSERT_EQ(frame.width, 1280);
    EXPECT_GT(png.size(), 1000u) << "the program's encoder wrote the frame";

    ASSERT_GT(node.w, 10) << "the diagram was laid out and placed";
    // Sampled a tenth of the width in from the left edge at half height, away from the node's
    // middle: a node 100 wide at x 200 is read at x 210.
    const Rgba fill = frame.at(node.x + node.w / 10, node.y + node.h / 2);
    EXPECT_GT(distance(fill, most_common(frame, canvas)), 60) << "a node's fill on the canvas";
    // The inset of 3 pixels keeps the border out of the count, so what differs from the fill is
    // the label.
    EXPECT_GT(ink(frame, {node.x + 3, node.y + 3, node.w - 6, node.h - 6}, fill), 20) << "its label";

    ASSERT_GT(editor.w, 100);
    const Rgba paper = most_common(frame, editor);
    // Inside the editor's border: the first line has ink, its last rows none.
    EXPECT_GT(ink(frame, {editor.x + 4, editor.y + 2, std::min(editor.w, 300), 22}, paper, 90), 30) << "the first line";
    // The strip starts 40 pixels above the editor's bottom and ends 10 above it. Up to four stray
    // pixels are tolerated.
    EXPECT_LT(ink(frame, {editor.x + 4, editor.y + editor.h - 40, editor.w - 8, 30}, paper, 90), 5)
        << "nothing past the text";

    ASSERT_GT(title.w, 20) << "the sidebar is shown with its title";
    EXPECT_GT(ink(frame, title, most_common(frame, title), 120), 15) << "the title's text";
}

}  // namespace
