/*
 * Checks how an AppState becomes the context a layout build runs with. Several tests take
 * capture_build_inputs(app) and construct a BuildContext from it for one diagram type; others
 * start from the type alone or from bare kernels and settings. On top of that come the engine
 * choice for a single view, the image size reader bound to the state, and
 * make_active_build_context, which consumes a pending engine request and remembers the last engine
 * in a cache on the state. A context holds pointers into the AppState, so the state must outlive
 * it.
 */
#include "app/pipeline/build_context.hpp"

#include <gtest/gtest.h>

#include "tests/pipeline/engine_choice_cases.hpp"

#include <filesystem>
#include <fstream>
#include <unistd.h>

#include "app/pipeline/status_line.hpp"
#include "model/fields/resolved_view.hpp"

namespace app::pipeline {
namespace {

using diagram::DiagramType;
using layout::LayoutEngineKind;

// A state whose document holds one view of the given type and properties.
struct OneView {
    AppState app;

    // active_view_id is left as AppState made it; the tests below still expect "main", the sole
    // view, to count as the active one.
    explicit OneView(model::ViewType type = model::ViewType::Generic, model::PropertyMap properties = {}) {
        model::CanonicalDocument document;
        model::View view;
        view.id = "main";
        view.type = type;
        view.properties = std::move(properties);
        document.add_view(std::move(view));
        app.canonical.document = std::move(document);
        app.canonical.has_model = true;
    }

    // Resolves afresh on each call, with a default scope. The document is dereferenced without a
    // check, so call this only while app.canonical.document is set.
    model::ResolvedView view() const {
        return model::resolve_view(*app.canonical.document, "main", model::ResolveScope{});
    }
};

TEST(BuildContext, TakesEachTypesEngineFromTheCheckedSettings) {
    struct Case {
        DiagramType type;
        LayoutEngineKind setting;
        LayoutEngineKind engine;
        LayoutEngineKind secondary;
    };
    // A setting the type cannot take gives way to the type's default: activity_tile becomes
    // graphviz for a PlantumlComponent but stays for a PlantumlActivity. The secondary engine
    // follows the type, not the setting: an activity set to graphviz still has activity_tile as
    // its second.
    const Case cases[] = {
        {DiagramType::Flowchart, LayoutEngineKind::elk_radial, LayoutEngineKind::elk_radial, LayoutEngineKind::dagre},
        // Grid-band is for C4 diagrams only: a flowchart takes its default.
        {DiagramType::Flowchart, LayoutEngineKind::grid_band, LayoutEngineKind::dagre_self_route,
         LayoutEngineKind::dagre},
        {DiagramType::C4Context, LayoutEngineKind::grid_band, LayoutEngineKind::grid_band, LayoutEngineKind::dagre},
        {DiagramType::PlantumlComponent, LayoutEngineKind::activity_tile, LayoutEngineKind::graphviz,
         LayoutEngineKind::dagre},
        {DiagramType::PlantumlActivity, LayoutEngineKind::activity_tile, LayoutEngineKind::activity_tile,
         LayoutEngineKind::activity_tile},
        {DiagramType::PlantumlActivity, LayoutEngineKind::graphviz, LayoutEngineKind::graphviz,
         LayoutEngineKind::activity_tile},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(::testing::Message() << "type " << int(c.type) << ", setting " << int(c.setting));
        AppState app;
        // The table is indexed by the enum's value, so this must be the slot of the very type the
        // context is built for.
        app.settings.layout.engine_by_type[static_cast<std::size_t>(c.type)] = c.setting;
        const BuildContext context(capture_build_inputs(app), c.type);
        EXPECT_EQ(context.diagram_type, c.type);
        EXPECT_EQ(context.engine_kind, c.engine);
        EXPECT_EQ(context.secondary_engine_kind, c.secondary);
        EXPECT_TRUE(context.has_engine_by_type);
        EXPECT_TRUE(context.uses_inputs);
    }
}

TEST(BuildContext, CarriesTheCapturedSettingsAndBorrowsTheStatesServices) {
    AppState app;
    app.settings.layout.elk_url = "http://127.0.0.1:9000";
    app.settings.layout.elk_timeout_ms = 1234;
    app.settings.layout.chosen_engine_by_type[1] = LayoutEngineKind::graphviz;
    app.settings.layout.libavoid_drag_live_route = true;
    app.pending_engine_request = PendingEngineRequest{"elk-force", 3};
    app.layout_debug_live = true;

    const BuildInputs inputs = capture_build_inputs(app);
    EXPECT_FALSE(inputs.engine_request);  // a pending request waits for the active view's build
    // What the settings call chosen_engine_by_type arrives in the inputs as
    // engine_override_by_type, slot for slot.
    EXPECT_EQ(inputs.engine_override_by_type[1], LayoutEngineKind::graphviz);
    const BuildContext context(inputs, DiagramType::Flowchart);
    // Addresses are compared here, not contents: the context works on the state's own services and
    // copies none of them.
    EXPECT_EQ(context.kernels, &app.layout_services);
    EXPECT_EQ(context.engine_provider, app.layout_services.engine_provider.get());
    EXPECT_EQ(context.layout_context, app.layout_context.get());
    EXPECT_EQ(context.elk_url, "http://127.0.0.1:9000");
    EXPECT_EQ(context.elk_timeout_ms, 1234);
    EXPECT_TRUE(context.routing_options.live_drag_routing);
    EXPECT_TRUE(context.layout_debug);  // live layout debugging asks the layouts for reports
    // A timestamp such as 2024-03-05T07:08:09 has 19 characters: 10 for the date, one for the T
    // and 8 for the time.
    EXPECT_EQ(context.timestamp.size(), 19u);
    EXPECT_FALSE(context.image_size_of);  // bound only on the UI thread
}

TEST(BuildContext, PointsAtTheActiveViewsViewportWhenThereIsOne) {
    OneView document;
    AppState& app = document.app;
    // The view exists, but no viewport has been remembered for it yet, which gives null and not a
    // default entry.
    EXPECT_EQ(capture_build_inputs(app).view_entry, nullptr);
    app.view_navigation.last_viewport_by_view["main"] = ViewportState{2.0f, 10.0f, 20.0f};
    // The map's own entry is handed out, so the pointer is good only as long as the map keeps that
    // entry.
    EXPECT_EQ(capture_build_inputs(app).view_entry, &app.view_navigation.last_viewport_by_view["main"]);
    // The entry under "main" stays in the map, but an empty document has no active view to look it
    // up for.
    app.canonical.document = model::CanonicalDocument{};
    EXPECT_EQ(capture_build_inputs(app).view_entry, nullptr);
}

TEST(BuildContext, MeasuresWithTheStatesMetricsOrTheDefaultOnes) {
    AppState app;
    const BuildContext without(capture_build_inputs(app), DiagramType::Flowchart);
    EXPECT_EQ(without.text_metrics, &diagram::layout::default_thread_metrics());
    // The layout config takes over the context's pointer, so the layouts measure text with the
    // same metrics as the rest of the build.
    EXPECT_EQ(layout_config_for(without).text_metrics, without.text_metrics);

    app.text_metrics.emplace(nullptr, 0, ui2::text::SizedFont{});
    const BuildContext with(capture_build_inputs(app), DiagramType::Flowchart);
    // Once the state holds metrics of its own, the context points at that object and no longer at
    // the thread's default.
    EXPECT_EQ(with.text_metrics, &*app.text_metrics);
}

TEST(BuildContext, ContextsWithoutInputsTakeTheTypesEngines) {
    // With the type alone there is neither a table of engines nor a provider, so the type's
    // default applies: graphviz for a PlantumlClass.
    const BuildContext by_type(DiagramType::PlantumlClass);
    EXPECT_EQ(by_type.engine_kind, LayoutEngineKind::graphviz);
    EXPECT_FALSE(by_type.has_engine_by_type);
    EXPECT_TRUE(by_type.uses_inputs);
    EXPECT_EQ(by_type.engine_provider, nullptr);
    EXPECT_EQ(by_type.text_metrics, &diagram::layout::default_thread_metrics());

    LayoutKernels kernels = make_layout_kernels();
    LayoutSettings settings;
    settings.libavoid_drag_live_route = true;
    // This constructor takes a provider and settings in place of captured inputs. It is the one
    // that leaves uses_inputs false; the context made from the type alone, which captured nothing
    // either, reports true.
    const BuildContext shared(kernels.engine_provider.get(), settings, DiagramType::PlantumlActivity);
    EXPECT_EQ(shared.engine_provider, kernels.engine_provider.get());
    EXPECT_EQ(shared.engine_kind, LayoutEngineKind::activity_tile);
    EXPECT_EQ(shared.secondary_engine_kind, LayoutEngineKind::activity_tile);
    EXPECT_TRUE(shared.routing_options.live_drag_routing);
    EXPECT_FALSE(shared.uses_inputs);
}

TEST(RetargetBuildContext, FollowsTheContextsTableElseTheTypesDefault) {
    AppState app;
    app.settings.layout.engine_by_type[static_cast<std::size_t>(DiagramType::Class)] = LayoutEngineKind::elk_stress;
    BuildContext captured(capture_build_inputs(app), DiagramType::PlantumlActivity);
    // The captured context brought the settings' table along, so the new type finds its elk_stress
    // there. The secondary engine moves with the type as well, from activity_tile to dagre.
    retarget_build_context(captured, DiagramType::Class);
    EXPECT_EQ(captured.diagram_type, DiagramType::Class);
    EXPECT_EQ(captured.engine_kind, LayoutEngineKind::elk_stress);
    EXPECT_EQ(captured.secondary_engine_kind, LayoutEngineKind::dagre);

    BuildContext by_type(DiagramType::Sequence);
    retarget_build_context(by_type, DiagramType::PlantumlActivity);
    EXPECT_EQ(by_type.engine_kind, LayoutEngineKind::activity_tile);
    EXPECT_EQ(by_type.secondary_engine_kind, LayoutEngineKind::activity_tile);
    // A second move shows that nothing of the activity's engines sticks: both fields are chosen
    // anew from the type.
    retarget_build_context(by_type, DiagramType::Class);
    EXPECT_EQ(by_type.engine_kind, LayoutEngineKind::dagre_self_route);
    EXPECT_EQ(by_type.secondary_engine_kind, LayoutEngineKind::dagre);
}

TEST(EngineSelectionForView, TheOverrideThenTheViewsRequestThenTheSetting) {
    // Both property maps carry a document's own wish for an engine: ELK through
    // flowchart.defaultRenderer, and graphviz through legacy activity links, where an activity
    // would otherwise take activity_tile.
    const model::PropertyMap elk_front_matter{{"mermaid_front_matter", "config:\n  flowchart:\n    defaultRenderer: elk\n"}};
    const model::PropertyMap legacy_activity{{"puml_subtype", "activity"},
                                             {"plantuml_legacy_activity_statements", "(*) --> A\n"}};
    struct Case {
        const char* what;
        model::ViewType type;
        model::PropertyMap properties;
        std::optional<LayoutEngineKind> override_kind;
        EngineChoice want;
    };
    // A choice made by the document also carries the engine that the type's default would have
    // given, dagre_self_route or activity_tile. The override's choice names the request it beat,
    // but no such default.
    const Case cases[] = {
        {"nothing asked", model::ViewType::Generic, {}, std::nullopt,
         testing::chose(LayoutEngineKind::dagre_self_route)},
        {"the front matter asks", model::ViewType::Generic, elk_front_matter, std::nullopt,
         testing::chose(LayoutEngineKind::elk_layered, EngineChoiceSource::document, "flowchart.defaultRenderer: elk",
          LayoutEngineKind::dagre_self_route, true)},
        {"the override wins, the request is still named", model::ViewType::Generic, elk_front_matter,
         LayoutEngineKind::graphviz,
         testing::chose(LayoutEngineKind::graphviz, EngineChoiceSource::override_setting, "flowchart.defaultRenderer: elk")},
        {"legacy activity links", model::ViewType::Generic, legacy_activity, std::nullopt,
         testing::chose(LayoutEngineKind::graphviz, EngineChoiceSource::document, "legacy Activity links",
          LayoutEngineKind::activity_tile, true)},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        OneView document(c.type, c.properties);
        const model::ResolvedView view = document.view();
        const DiagramType kind = diagram_kind_of_block(view);
        // The view's kind must be known first, because the override is stored by diagram type, and
        // the capture comes afterwards so that the inputs hold it.
        document.app.settings.layout.chosen_engine_by_type[static_cast<std::size_t>(kind)] = c.override_kind;
        const BuildInputs inputs = capture_build_inputs(document.app);
        const EngineChoice selection = engine_selection_for_view(inputs, view);
        EXPECT_EQ(selection, c.want);
        // The context runs the engine of the selection it is given: in the third case graphviz
        // arrives here although the front matter asked for ELK.
        const BuildContext context = build_context_for_view(inputs, view, selection);
        EXPECT_EQ(context.diagram_type, kind);
        EXPECT_EQ(context.engine_kind, c.want.engine);
    }
}

TEST(FormatBuildTimestamp, PrintsTheLocalTime) {
    std::tm local{};
    // Years count from 1900 and months from 0, so month 2 is March, printed as 03.
    local.tm_year = 2024 - 1900;
    local.tm_mon = 2;
    local.tm_mday = 5;
    local.tm_hour = 7;
    local.tm_min = 8;
    local.tm_sec = 9;
    // A negative value leaves it to mktime to work out whether daylight saving time applies on
    // that day.
    local.tm_isdst = -1;
    EXPECT_EQ(format_build_timestamp(std::mktime(&local)), "2024-03-05T07:08:09");
}

// Gives each test a folder named after the process id, so that test processes running side by side
// do not share one, and a state whose document lies in it. The document file is never written: its
// path is enough to resolve references against.
class BoundImageSizes : public ::testing::Test {
protected:
    void SetUp() override {
        folder = std::filesystem::temp_directory_path() / ("build-context-" + std::to_string(::getpid()));
        std::filesystem::create_directories(folder);
        app.active_path = (folder / "doc.mmd").string();
    }
    void TearDown() override { std::filesystem::remove_all(folder); }

    void write_svg(const std::string& name, int width, int height) const {
        // The stream is a temporary that closes at the end of the statement, so the file is
        // complete before anything reads it.
        std::ofstream(folder / name) << "<svg xmlns=\"http://www.w3.org/2000/svg\" width=\"" << width
                                     << "\" height=\"" << height << "\"/>";
    }

    std::filesystem::path folder;
    AppState app;
};

// Each reference is read once, found or not, so a build never reads an
// image twice and a missing one is not retried.
TEST_F(BoundImageSizes, ReadsEachReferenceOnce) {
    BuildContext context(DiagramType::Flowchart);
    // A reader answering 1 by 1 is set first, so the sizes below prove that binding replaces one
    // already there.
    context.image_size_of = [](const std::string&) { return glm::vec2(1.0f, 1.0f); };
    bind_main_thread_resources(context, app);
    ASSERT_TRUE(context.image_size_of);

    write_svg("logo.svg", 30, 20);
    EXPECT_EQ(context.image_size_of("logo.svg"), glm::vec2(30.0f, 20.0f));
    // With the file gone, 30 by 20 can only come from the remembered first read.
    std::filesystem::remove(folder / "logo.svg");
    EXPECT_EQ(context.image_size_of("logo.svg"), glm::vec2(30.0f, 20.0f));

    // Asked for before the file exists, the name is remembered as 0 by 0, so the 8 by 8 file
    // written next does not show up in this context.
    EXPECT_EQ(context.image_size_of("late.svg"), glm::vec2(0.0f, 0.0f));
    write_svg("late.svg", 8, 8);
    EXPECT_EQ(context.image_size_of("late.svg"), glm::vec2(0.0f, 0.0f));

    // A path out of the document's folder, a text that is no image, a scheme the reader refuses.
    std::ofstream(folder / "notes.txt") << "plain text";
    // A refusal gives the same zero size as a missing file, so a caller cannot tell the two apart
    // by the result.
    for (const char* reference : {"../outside.svg", "notes.txt", "ftp://host/a.svg"}) {
        SCOPED_TRACE(reference);
        EXPECT_EQ(context.image_size_of(reference), glm::vec2(0.0f, 0.0f));
    }
}

TEST(MakeActiveBuildContext, WithoutAViewForgetsTheCacheAndBuildsAFlowchart) {
    AppState app;
    // The cache is engaged for a view that does not exist and names graphviz. The flowchart
    // default below shows that this engine is not used, and the call switches the cache off as
    // well.
    app.engine_selection_cache = EngineSelectionCache{"gone", {}, LayoutEngineKind::graphviz, true};
    const BuildContext context = make_active_build_context(app, 0);
    EXPECT_EQ(context.diagram_type, DiagramType::Flowchart);
    EXPECT_EQ(context.engine_kind, LayoutEngineKind::dagre_self_route) << "the settings' engine of a flowchart";
    EXPECT_TRUE(context.image_size_of);
    EXPECT_FALSE(app.engine_selection_cache.engaged);
}

TEST(MakeActiveBuildContext, KeepsTheEngineOfTheViewsLastBuildWhileItsSelectionHolds) {
    OneView document;
    AppState& app = document.app;
    app.pending_engine_request = PendingEngineRequest{"elk-force", 3};
    const BuildContext first = make_active_build_context(app, 0);
    EXPECT_EQ(first.engine_kind, LayoutEngineKind::dagre_self_route);
    ASSERT_TRUE(first.engine_request);
    EXPECT_EQ(first.engine_request->engine, "elk-force");
    // The request moves from the state into the context, so one request serves one build.
    EXPECT_FALSE(app.pending_engine_request);
    ASSERT_TRUE(app.engine_selection_cache.engaged);
    EXPECT_EQ(app.engine_selection_cache.view_id, "main");

    // The last build ran another engine (an ELK answer, say) under the same selection.
    app.engine_selection_cache.engine_kind = LayoutEngineKind::elk_layered;
    EXPECT_EQ(make_active_build_context(app, 0).engine_kind, LayoutEngineKind::elk_layered);

    // A new selection chooses afresh, unless the hint asks for the last engine.
    app.settings.layout.chosen_engine_by_type[1] = LayoutEngineKind::graphviz;
    // Slot 1 is the one this view reads, so its current selection is now graphviz while the cache
    // still names elk_layered.
    app.engine_selection_cache.engine_kind = LayoutEngineKind::elk_layered;
    EXPECT_EQ(make_active_build_context(app, 2).engine_kind, LayoutEngineKind::elk_layered);
    // The kept engine does not hold back the new selection: it is stored beside it, so the next
    // call compares against graphviz.
    EXPECT_EQ(app.engine_selection_cache.selection.engine, LayoutEngineKind::graphviz);
    // Resetting the stored selection makes it differ from the current one again. With hint 1,
    // unlike hint 2, the selection's graphviz then wins in both the context and the cache.
    app.engine_selection_cache.selection = EngineChoice{};
    EXPECT_EQ(make_active_build_context(app, 1).engine_kind, LayoutEngineKind::graphviz);
    EXPECT_EQ(app.engine_selection_cache.engine_kind, LayoutEngineKind::graphviz);

    // Another view's cache is not this one's.
    app.engine_selection_cache.view_id = "other";
    app.engine_selection_cache.engine_kind = LayoutEngineKind::elk_layered;
    // Hint 2 kept elk_layered above; here it does not, because the cache's view id has to match
    // first.
    EXPECT_EQ(make_active_build_context(app, 2).engine_kind, LayoutEngineKind::graphviz);
}

TEST(IsDagreOrGridBand, OnlyThoseTwoKinds) {
    // The kinds are walked by numeric value, with 0 and 1 as the two that answer true, so the test
    // depends on the order of the enum's first entries.
    for (int kind = 0; kind <= 10; ++kind) {
        SCOPED_TRACE(kind);
        EXPECT_EQ(is_dagre_or_grid_band(static_cast<LayoutEngineKind>(kind)), kind == 0 || kind == 1);
    }
}

}  // namespace
}  // namespace app::pipeline
