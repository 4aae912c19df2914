/*
 * Checks the layout engine menu from its labels to the effect of a choice. The first tests cover
 * the button text and the engines offered for each diagram kind. The fixture then lays out a
 * flowchart with a recording analytics object and a counting settings storage in place, so a
 * choice can be followed through the settings, the reported event, the save and the new layout.
 * The engine asked for and the engine that ran are kept apart, because a fallback can make them
 * differ, and picking either one must then count as a change.
 */
#include "app/shell/layout_engine_menu.hpp"

#include <memory>
#include <string>
#include <vector>

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include "app/pipeline/document_rebuild.hpp"
#include "app/pipeline/status_sinks.hpp"
#include "app/settings/settings_store.hpp"
#include "app/views/layout_reset.hpp"
#include "tests/editor/diagnostics_fixture.hpp"

namespace app {
namespace {

using layout::LayoutEngineKind;

TEST(EngineButton, LabelsAndTheMissingEngine) {
    struct Case {
        int engine;
        const char* label;
    };
    // Values that name no engine, here 42 and -1, get the same label as engine 0. When the first
    // argument of engine_button_text is false, the engine plays no part and the text is N/A.
    for (const Case& c : {Case{0, "Engine: Dagre + libavoid"}, Case{1, "Engine: Grid-band"},
                          Case{2, "Engine: ELK Layered"}, Case{7, "Engine: Graphviz (dot)"},
                          Case{8, "Engine: Activity Tile"}, Case{9, "Engine: Lumaret"},
                          Case{42, "Engine: Dagre + libavoid"}, Case{-1, "Engine: Dagre + libavoid"}}) {
        const auto engine = static_cast<LayoutEngineKind>(c.engine);
        EXPECT_EQ(engine_button_label(engine), c.label) << c.engine;
        EXPECT_EQ(engine_button_text(true, engine), c.label) << c.engine;
        EXPECT_EQ(engine_button_text(false, engine), "Engine: N/A") << c.engine;
    }
}

TEST(EngineMenu, HiddenEnginesAreNeverOffered) {
    // The walk ends at PlantumlUnknown, so a kind numbered after it would go unchecked here.
    for (int k = 0; k <= static_cast<int>(diagram::DiagramType::PlantumlUnknown); ++k) {
        const auto kind = static_cast<diagram::DiagramType>(k);
        const EngineOptions options = layout_engine_options(kind);
        SCOPED_TRACE(diagram::diagram_type_id(kind));
        ASSERT_FALSE(options.ids.empty());
        EXPECT_TRUE(options.ids.front().has_value()) << "no leading separator";
        for (const std::optional<LayoutEngineKind>& id : options.ids) {
            // An empty id marks a separator row, which has no engine to check.
            if (!id) continue;
            EXPECT_TRUE(layout::engine_is_selectable(*id));
            // These two are named outright, so the test still fails if engine_is_selectable starts
            // to accept them.
            EXPECT_TRUE(*id != LayoutEngineKind::elk_force && *id != LayoutEngineKind::elk_radial);
        }
        const bool c4 = diagram::is_c4_kind(kind);
        const auto offers = [&](LayoutEngineKind engine) {
            // Comparing an optional with an engine is false for an empty optional, so separators
            // never match.
            return std::find(options.ids.begin(), options.ids.end(), engine) != options.ids.end();
        };
        // The two engines exclude each other: C4 kinds get grid_band and no graphviz, other kinds
        // the reverse.
        EXPECT_EQ(offers(LayoutEngineKind::grid_band), c4);
        EXPECT_EQ(offers(LayoutEngineKind::graphviz), !c4);
    }
}

// Keeps captured events as text in a vector owned by the test, which can still read them after the
// recorder itself has moved into the app state.
class RecordingAnalytics final : public analytics::IAnalytics {
public:
    explicit RecordingAnalytics(std::vector<std::string>& events) : events_(events) {}
    void enable(bool) override {}
    void identify(const std::string&) override {}
    void reset() override {}
    void capture(const std::string& event, const nlohmann::json& properties) override {
        // The JSON library writes object keys in sorted order by default, which lets a test
        // compare the whole line as a string.
        events_.push_back(event + " " + properties.dump());
    }

private:
    std::vector<std::string>& events_;
};

// Counts saves and reports success without writing anything. Loading returns no settings, so
// nothing from the machine's own configuration gets in.
class CountingStorage final : public ISettingsStorage {
public:
    explicit CountingStorage(int& saves) : saves_(saves) {}
    bool save(const AppSettings&) override {
        ++saves_;
        return true;
    }
    std::optional<AppSettings> load() override { return std::nullopt; }

private:
    int& saves_;
};

// A flowchart on show, with its analytics and settings writes counted.
class EngineChoiceTest : public testing::DiagnosticsViewTest {
protected:
    EngineChoiceTest() {
        // Both recorders are in place before the first rebuild. Later tests expect exact counts
        // after a choice, so this rebuild must add neither an event nor a save.
        app->analytics = std::make_unique<RecordingAnalytics>(events);
        app->settings_store.set_storage(std::make_unique<CountingStorage>(saves));
        app->document_text.text = "flowchart TD\n  A --> B\n";
        UiStatusSink sink(app->document_ui.status_text.get());
        rebuild_document(*app, nullptr, sink, RebuildMode::source_edit);
    }
    LayoutEngineKind stored() const {
        // Reads the setting itself, while in_force asks which engine applies to the current
        // document.
        return app->settings.layout.engine_by_type[static_cast<std::size_t>(diagram::DiagramType::Flowchart)];
    }
    LayoutEngineKind in_force() const { return active_layout_engine(*app, diagram::DiagramType::Flowchart); }

    std::vector<std::string> events;
    int saves = 0;
};

TEST_F(EngineChoiceTest, AChoiceIsStoredReportedAndLaidOut) {
    // Taken before the choice, because the event must name the engine that was replaced.
    const LayoutEngineKind before = in_force();
    ASSERT_NE(before, LayoutEngineKind::graphviz);
    ASSERT_TRUE(app->engine_record.present) << "the flowchart was laid out";
    // A non-zero value, so that the reset to 0 by the choice can be seen.
    app->elk.fallback_code = 2;
    apply_layout_engine_choice(*app, ui, LayoutEngineKind::graphviz);
    EXPECT_EQ(stored(), LayoutEngineKind::graphviz);
    // A choice is written to two arrays, and both must hold the new engine.
    EXPECT_EQ(app->settings.layout.chosen_engine_by_type[static_cast<std::size_t>(diagram::DiagramType::Flowchart)],
              LayoutEngineKind::graphviz);
    EXPECT_EQ(saves, 1);
    // One choice gives one event and one save, even though it also triggers a new layout.
    ASSERT_EQ(events.size(), 1u);
    EXPECT_EQ(events[0], "layout_engine_changed {\"diagram_type\":\"flowchart\",\"engine_from\":\"" +
                             std::string(layout::engine_id(before)) + "\",\"engine_to\":\"graphviz\"}");
    EXPECT_EQ(app->elk.fallback_code, 0);
    EXPECT_EQ(in_force(), LayoutEngineKind::graphviz) << "laid out again with the engine";
    EXPECT_NE(app->document_ui.status_text->peek().find("Flowchart"), std::string::npos)
        << app->document_ui.status_text->peek();
}

TEST_F(EngineChoiceTest, TheEngineInForceAndRequestedChangesNothing) {
    const LayoutEngineKind engine = in_force();
    app->elk.fallback_code = 2;
    // An unchanged generation shows that the view was not built again.
    const std::uint64_t generation = app->view.view_generation;
    apply_layout_engine_choice(*app, ui, engine);
    EXPECT_TRUE(events.empty());
    EXPECT_EQ(saves, 0);
    EXPECT_EQ(app->elk.fallback_code, 2) << "the fallback state stays";
    EXPECT_EQ(app->view.view_generation, generation);
}

TEST_F(EngineChoiceTest, AfterAFallbackEitherEngineIsCarriedOut) {
    // The layout asked for Graphviz and ran with another engine.
    for (const bool pick_requested : {false, true}) {
        SCOPED_TRACE(pick_requested ? "the engine asked for" : "the engine that ran");
        ASSERT_TRUE(app->engine_record.present);
        // The record is edited by hand to look like a fallback: choice.engine is what was asked
        // for, engine is what ran. Neither pick matches both fields, so neither may be dropped as
        // "no change".
        app->engine_record.choice.engine = LayoutEngineKind::graphviz;
        app->engine_record.engine = LayoutEngineKind::dagre;
        // The second round starts from an empty list, so its count of 1 is its own event.
        events.clear();
        apply_layout_engine_choice(*app, ui,
                                   pick_requested ? LayoutEngineKind::graphviz : LayoutEngineKind::dagre);
        EXPECT_EQ(events.size(), 1u);
        EXPECT_EQ(stored(), pick_requested ? LayoutEngineKind::graphviz : LayoutEngineKind::dagre);
    }
}

TEST_F(EngineChoiceTest, MenuItemsKeepTheirEngines) {
    const std::vector<ui2::ContextMenuItem> items = build_engine_menu_items(*app);
    const std::vector<std::optional<LayoutEngineKind>>& ids = app->zoom_toolbar.engine_menu_ids;
    // Items and engine ids are parallel lists: a selected row is turned into an engine by its
    // index, so a separator needs its own empty id.
    ASSERT_EQ(items.size(), ids.size());
    // Three engines, a separator at index 3 and one more engine.
    ASSERT_EQ(items.size(), 5u);
    for (std::size_t i = 0; i < items.size(); ++i) {
        EXPECT_EQ(items[i].separator, !ids[i].has_value()) << i;
        EXPECT_TRUE(items[i].enabled);
        EXPECT_TRUE(items[i].children.empty());
    }
    EXPECT_EQ(items[3].label, "-");
    EXPECT_EQ(ids[1], LayoutEngineKind::dagre_self_route);
    EXPECT_EQ(current_view_kind_name(*app), "flowchart");
    // The kind becomes "none" once there is neither an active path nor a diagram.
    app->active_path.clear();
    app->diagram_state = std::monostate{};
    EXPECT_EQ(current_view_kind_name(*app), "none");
}

}  // namespace
}  // namespace app
