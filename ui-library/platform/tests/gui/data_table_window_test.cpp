// A data table in a real window: striped rows are drawn under the header, a
// click on a row selects it and a click on a sortable title sorts the rows,
// all through SDL events and the UI system's frame.

#include <SDL.h>

#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "app_window_test.hpp"
#include "gl_test_context.hpp"
#include "log_capture.hpp"
#include "sdl_events.hpp"
#include "widget_window.hpp"
#include "ui2/components/data_table.hpp"
#include "ui2/core/context.hpp"
#include "ui2/core/element_builder.hpp"
#include "ui2/core/log.hpp"
#include "ui2/infra/sdl2_gles2/standalone_app.hpp"
#include "ui2/popup/theme.hpp"
#include "ui2/runtime/processors.hpp"

namespace {

using ui2::infra::sdl2_gles2::StandaloneApp;

constexpr int kWidth = 400;
constexpr int kHeight = 300;

// Converts a 0 to 1 colour to bytes, rounding to the nearest: 0.5 * 255 + 0.5 = 128. Channels must
// lie within 0 to 1, since nothing is clamped before the cast.
gl_test::Rgba rgba(glm::vec4 c) {
    const glm::vec4 v = c * 255.0f;
    return {static_cast<uint8_t>(v.r + 0.5f), static_cast<uint8_t>(v.g + 0.5f), static_cast<uint8_t>(v.b + 0.5f),
            static_cast<uint8_t>(v.a + 0.5f)};
}

// Provides the table hooks during a test and empties the whole hook table afterwards, which keeps
// one fixture's widgets out of the next.
class DataTableWindowTest : public gl_test::AppWindowTest {
protected:
    void SetUp() override {
        AppWindowTest::SetUp();
        ui2::install_table_hooks();
    }
    void TearDown() override {
        ui2::runtime::widget_hooks() = {};
        AppWindowTest::TearDown();
    }
};

TEST_F(DataTableWindowTest, RowsDrawClickToSelectAndTitlesSort) {
    // Created before the app, so it is in place for warnings logged during start-up as well as
    // those from the table.
    ui2_test::LogCapture log;
    StandaloneApp app(gl_test::widget_window_config("data table", kWidth, kHeight));
    ASSERT_TRUE(app.is_initialized()) << app.init_error();
    ui2::UIContext& ctx = app.ui_system().context();
    const ui2::UITheme theme = gl_test::install_widget_theme(app);

    ui2::ElementBuilder host_builder;
    host_builder.name("host").width(ui2::Size::fixed(kWidth)).height(ui2::Size::fixed(kHeight));
    const ui2::ElementId host = ctx.create(std::move(host_builder), 0);

    ui2::TableConfig config;
    ui2::ColumnDef name;
    name.title = "Name";
    name.sortable = true;
    // The sampling and the row click use x 300, well to the right of this 200 pixel column and its
    // title text.
    name.width = ui2::Size::fixed(200.0f);
    ui2::ColumnDef size;
    size.title = "Size";
    config.columns = {name, size};
    config.selection_mode = ui2::TableSelectionMode::Single;
    // Three pure colours, so one pixel tells an even, an odd and a selected row apart.
    config.row_bg = glm::vec4(0.0f, 0.0f, 1.0f, 1.0f);
    config.row_bg_alt = glm::vec4(0.0f, 1.0f, 0.0f, 1.0f);
    config.row_bg_selected = glm::vec4(1.0f, 0.0f, 0.0f, 1.0f);
    std::vector<int> selected;
    ui2::TableCallbacks callbacks;
    callbacks.on_row_selected = [&selected](int row) { selected.push_back(row); };
    // For a = 0 and b = 49 the result is 49, which is positive, so row 0 sorts after row 49. The
    // column argument is not needed, as one column is sortable.
    callbacks.sort_compare = [](int a, int b, int) { return b - a; };  // ascending puts the last row first
    const ui2::TableElements t = ui2::table(ctx, host, config, std::move(callbacks));
    ui2::set_table_row_count(ctx, t.table, 50);

    int frames = 0;
    glm::vec2 second_row{0.0f};
    glm::vec2 title{0.0f};
    float header_bottom = 0.0f;
    float row_height = 0.0f;
    gl_test::Rgba first_px, second_px, selected_px;
    int top_row_after_sort = -1;
    // Finds the row element shown at display index 0 and tells its parity by its colour: 0 for
    // row_bg, 1 for another colour, -1 when no element has that index.
    const auto top_row = [&] {
        for (ui2::ElementId row : ui2::table_row_elements(ctx, t.table)) {
            if (ui2::table_display_index_of(ctx, t.table, row) != 0) continue;
            const ui2::Element* e = ctx.find_element(row);
            return e && e->panel_color == *config.row_bg ? 0 : 1;  // parity of the data row shown first
        }
        return -1;
    };
    const auto update = [&](ui2::runtime::UISystem&, float, const glm::vec2&) {
        ++frames;
        if (frames == 3) {
            const ui2::Element* header = ctx.find_element(t.header);
            header_bottom = header->computed_position.y + header->computed_size.y;
            // The config leaves the row height unset, so the theme's value is used for the
            // arithmetic.
            row_height = theme.table.row_height;
            // One and a half row heights below the header is the middle of the second row: with a
            // header ending at 30 and rows of 24, y is 66.
            second_row = {300.0f, header_bottom + row_height * 1.5f};
            const ui2::Element* cell = ctx.find_element(t.header_cells[0]);
            title = {cell->computed_position.x + 20.0f, cell->computed_position.y + cell->computed_size.y * 0.5f};
        }
        if (frames == 5) gl_test::push_left_button(app.window(), second_row, true);
        if (frames == 6) gl_test::push_left_button(app.window(), second_row, false);
        // The title is clicked after the selected row's pixel has been read in frame 9, because
        // sorting moves that row away.
        if (frames == 10) gl_test::push_left_button(app.window(), title, true);
        if (frames == 11) gl_test::push_left_button(app.window(), title, false);
        if (frames == 14) top_row_after_sort = top_row();
        if (frames == 16) app.request_quit();
    };
    const auto render = [&] {
        const int h = app.window_stack()->render_backend().logical_height();
        // Taken before the first click, while both rows still have their striped colours.
        if (frames == 4) {
            first_px = gl_test::read_pixel(300, static_cast<int>(header_bottom + row_height * 0.5f), h);
            second_px = gl_test::read_pixel(300, static_cast<int>(header_bottom + row_height * 1.5f), h);
        }
        if (frames == 9) selected_px = gl_test::read_pixel(300, static_cast<int>(second_row.y), h);
    };
    EXPECT_EQ(app.run(update, {}, render), 0);

    EXPECT_EQ(first_px, rgba(*config.row_bg)) << gl_test::to_string(first_px);
    EXPECT_EQ(second_px, rgba(*config.row_bg_alt)) << gl_test::to_string(second_px);
    EXPECT_EQ(selected, (std::vector<int>{1})) << "the click on the second row selects data row 1";
    EXPECT_EQ(selected_px, rgba(*config.row_bg_selected)) << gl_test::to_string(selected_px);
    EXPECT_EQ(ui2::table_sort_column(ctx, t.table), 0);
    // The order is reversed, so row 49 leads. Row 0 would have given parity 0, and that difference
    // is what reveals the sort.
    EXPECT_EQ(top_row_after_sort, 1) << "data row 49 comes first: an odd row";
    // Sorting also changes the header: a space and one more UTF-8 character follow the column's
    // own title.
    EXPECT_EQ(ctx.trait<ui2::ButtonTrait>(t.header_cells[0]).label, "Name \xE2\x96\xB2");
    // The first captured line is printed on failure; the empty check comes first because front()
    // must not be called on an empty container.
    EXPECT_EQ(log.count(ui2::log::Level::Warn, ""), 0u) << (log.lines().empty() ? "" : log.lines().front().second);
}

}  // namespace
