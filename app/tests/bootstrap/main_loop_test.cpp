#include "app/bootstrap/main_loop.hpp"

#include <vector>

#include <gtest/gtest.h>

#include "app/settings/settings_store.hpp"

namespace {

// A flowchart whose one node covers the box given, in diagram units.
std::unique_ptr<app::AppState> with_node(const ui2::Rect& box) {
    auto app = std::make_unique<app::AppState>();
    app::FlowchartState flowchart;
    diagram::DiagramNode node;
    node.name = "A";
    const std::uint32_t id = flowchart.graph.add_node(std::move(node));
    flowchart.layout.nodes[id] = {box.x, box.y, box.width, box.height};
    flowchart.layout.laid_out = true;
    app->diagram_state = app::FlowchartFamilyState{std::move(flowchart)};
    return app;
}

TEST(CanvasPlacement, CentresAndShrinksToFitButNeverEnlarges) {
    struct Case {
        const char* name;
        ui2::Rect node;
        ui2::Rect canvas;
        float canvas_zoom;
        float zoom;
        glm::vec2 top_left;  // of the node on screen
    };
    const Case cases[] = {
        {"small diagram: zoom 1, centred", {10, 20, 100, 50}, {0, 0, 400, 300}, 1.0f, 1.0f, {150, 125}},
        {"canvas offset", {0, 0, 100, 50}, {40, 10, 400, 300}, 1.0f, 1.0f, {190, 135}},
        {"too wide: shrunk into the margins", {0, 0, 704, 50}, {0, 0, 400, 300}, 1.0f, 0.5f, {24, 137.5f}},
        {"too tall", {0, 0, 50, 504}, {0, 0, 400, 300}, 1.0f, 0.5f, {187.5f, 24}},
        {"the canvas zoom caps the scale", {0, 0, 100, 50}, {0, 0, 400, 300}, 0.5f, 0.5f, {175, 137.5f}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        auto app = with_node(c.node);
        app->view.zoom = c.canvas_zoom;
        const std::optional<app::CanvasPlacement> placed = app::place_diagram_in_canvas(*app, c.canvas, nullptr);
        ASSERT_TRUE(placed);
        EXPECT_FLOAT_EQ(placed->zoom, c.zoom);
        const glm::vec2 corner = glm::vec2(c.node.x, c.node.y) * placed->zoom + placed->offset;
        EXPECT_NEAR(corner.x, c.top_left.x, 1e-3f);
        EXPECT_NEAR(corner.y, c.top_left.y, 1e-3f);
    }
    app::AppState empty;
    EXPECT_FALSE(app::place_diagram_in_canvas(empty, {0, 0, 400, 300}, nullptr)) << "nothing to place";
}

}  // namespace

namespace {

// Counts saves; answers as told.
class CountingStorage final : public app::ISettingsStorage {
public:
    CountingStorage(int& saves, bool ok) : saves_(saves), ok_(ok) {}
    bool save(const app::AppSettings&) override {
        ++saves_;
        return ok_;
    }
    std::optional<app::AppSettings> load() override { return std::nullopt; }

private:
    int& saves_;
    bool ok_;
};

// A drag marks the settings changed in every frame; the file is written
// once, in the first frame that sees the button up.
TEST(DeferredSettingsSave, WaitsForTheButtonAndSavesOnce) {
    struct Frame {
        bool marks_change;
        bool button_down;
        int saves_after;
        bool dirty_after;
    };
    struct Case {
        const char* name;
        bool save_ok;
        std::vector<Frame> frames;
    };
    const Case cases[] = {
        {"nothing changed", true, {{false, false, 0, false}, {false, true, 0, false}}},
        {"a drag, then release", true,
         {{true, true, 0, true}, {true, true, 0, true}, {false, false, 1, false}, {false, false, 1, false}}},
        {"a discrete change", true, {{true, false, 1, false}, {false, false, 1, false}}},
        {"released and pressed again between frames", true,
         {{true, true, 0, true}, {false, true, 0, true}, {false, false, 1, false}}},
        {"a failed save is not retried", false,
         {{true, false, 1, false}, {false, false, 1, false}, {true, false, 2, false}}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        app::AppState app;
        int saves = 0;
        app.settings_store.set_storage(std::make_unique<CountingStorage>(saves, c.save_ok));
        for (const Frame& frame : c.frames) {
            if (frame.marks_change) app.settings_dirty = true;
            app::save_deferred_settings(app, frame.button_down);
            EXPECT_EQ(saves, frame.saves_after);
            EXPECT_EQ(app.settings_dirty, frame.dirty_after);
        }
    }
}

}  // namespace
