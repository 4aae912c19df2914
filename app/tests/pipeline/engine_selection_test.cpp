/*
 * Checks how a diagram's layout engine is chosen, from the bare decision up to a whole load and
 * layout. The first tables call the resolving and name-matching functions directly. The later ones
 * build an app around a given text, swap in an engine provider that records what it is asked for,
 * run the document stages and then read the recorded kinds, the stored layout request and the
 * layout notes. Settings for such a run must be changed after the app is built and before it runs,
 * since the layout stage reads them while running.
 */
#include "app/pipeline/engine_selection.hpp"

#include <gtest/gtest.h>

#include "tests/pipeline/engine_choice_cases.hpp"

#include "app/pipeline/document_stages.hpp"
#include "app/pipeline/engine_provider.hpp"

namespace app {
namespace {

using layout::LayoutEngineKind;

// The override, then the document's request, then the setting; one the
// kind does not allow is passed over, and the request's name stays.
TEST(ResolveLayoutEngine, OverrideThenAllowedRequestThenTheSetting) {
    using diagram::DiagramType;
    // A flowchart allows graphviz but not activity_tile, so the first request can win while the
    // second must be passed over.
    const diagram::LayoutEngineRequest graphviz{LayoutEngineKind::graphviz, "graphviz"};
    const diagram::LayoutEngineRequest tiles{LayoutEngineKind::activity_tile, "activity-tile"};
    struct Case {
        const char* what;
        std::optional<LayoutEngineKind> override_kind;
        std::optional<diagram::LayoutEngineRequest> request;
        DiagramType kind;
        EngineChoice want;
    };
    // Where the flag at the end is given, it tells whether the document moved the choice off the
    // setting: true when graphviz displaced dagre, false when the document itself asked for dagre.
    // A request that loses still leaves its name behind, as "activity-tile" does beside the source
    // settings.
    const Case cases[] = {
        {"nothing asked", std::nullopt, std::nullopt, DiagramType::Flowchart, testing::chose(LayoutEngineKind::dagre)},
        {"the document asks", std::nullopt, graphviz, DiagramType::Flowchart,
         testing::chose(LayoutEngineKind::graphviz, EngineChoiceSource::document, "graphviz", LayoutEngineKind::dagre, true)},
        {"the document asks for the setting", std::nullopt, diagram::LayoutEngineRequest{LayoutEngineKind::dagre, "dagre"},
         DiagramType::Flowchart,
         testing::chose(LayoutEngineKind::dagre, EngineChoiceSource::document, "dagre", LayoutEngineKind::dagre, false)},
        {"the override wins and keeps the request's name", LayoutEngineKind::dagre, graphviz, DiagramType::Flowchart,
         testing::chose(LayoutEngineKind::dagre, EngineChoiceSource::override_setting, "graphviz")},
        {"a request the kind does not allow", std::nullopt, tiles, DiagramType::Flowchart,
         testing::chose(LayoutEngineKind::dagre, EngineChoiceSource::settings, "activity-tile")},
        {"an override the kind does not allow", LayoutEngineKind::activity_tile, graphviz, DiagramType::Flowchart,
         testing::chose(LayoutEngineKind::graphviz, EngineChoiceSource::document, "graphviz", LayoutEngineKind::dagre, true)},
        {"self-routing dagre is allowed where dagre is", LayoutEngineKind::dagre_self_route, std::nullopt,
         DiagramType::Flowchart,
         testing::chose(LayoutEngineKind::dagre_self_route, EngineChoiceSource::override_setting)},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // The setting is dagre throughout, so a row that wants dagre with the source settings has
        // fallen through both the override and the request.
        EXPECT_EQ(resolve_layout_engine(LayoutEngineKind::dagre, c.override_kind, c.request, c.kind), c.want);
    }
}

TEST(EngineRequestName, RestoredAndEmptyAreNoRequest) {
    EXPECT_TRUE(is_engine_request_name("graphviz"));
    // The recorded engine name can be "restored" when positions were put back instead of computed,
    // so it must not pass for something a document asked for.
    EXPECT_FALSE(is_engine_request_name("restored"));
    EXPECT_FALSE(is_engine_request_name(""));
}

TEST(EngineRequestName, AnElkEngineMatchesOnlyItsOwnName) {
    struct Case {
        LayoutEngineKind engine;
        const char* name;
        bool matches;
    };
    // The whole id has to match for an ELK engine: "layered" without its prefix fails, and so does
    // the id of a sibling engine. For engines outside ELK the name is not compared, which is why
    // dagre matches even "elk-layered".
    const Case cases[] = {
        {LayoutEngineKind::elk_layered, "elk-layered", true},
        {LayoutEngineKind::elk_layered, "layered", false},
        {LayoutEngineKind::elk_layered, "elk-stress", false},
        {LayoutEngineKind::elk_stress, "elk-stress", true},
        {LayoutEngineKind::graphviz, "anything", true},
        {LayoutEngineKind::dagre, "elk-layered", true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(engine_matches_request_name(c.engine, c.name), c.matches);
    }
}

// Hands out the in-process engine whatever is asked, and remembers the ask.
class RecordingProvider final : public pipeline::IEngineProvider {
public:
    pipeline::EngineSelection engine_for(const pipeline::EngineRequest& request) override {
        // Recorded before a default request takes its place, so the list holds the kind the layout
        // stage wanted, not the one that ran. This lets the ELK cases finish with the in-process
        // engine.
        asked.push_back(request.kind);
        return inner_.engine_for(pipeline::EngineRequest{});
    }
    // Passes through engine_for so that an ask by this path is recorded too, and recorded once.
    pipeline::EngineSelection engine_without_fallback(const pipeline::EngineRequest& request) override {
        return engine_for(request);
    }
    // Leaves no trace in the list, so a query for a router cannot upset the tests' comparison with
    // a one-element list.
    const layout::IFixedPositionRouter* fixed_position_router(LayoutEngineKind) override { return nullptr; }

    // Kinds in the order they were asked for. Nothing clears the list, so a test that expects a
    // single entry needs a new provider.
    std::vector<LayoutEngineKind> asked;

private:
    pipeline::DefaultEngineProvider inner_;
};

// An app holding one document in memory, with the recording provider installed. Build it, adjust
// the settings if the test needs to, then call run once and read the results from app and
// provider.
struct Export {
    std::unique_ptr<AppState> app = make_app_state();
    // Not owned: it points into the app's layout services and is valid as long as they keep this
    // provider.
    RecordingProvider* provider = nullptr;

    explicit Export(std::string text) {
        auto recording = std::make_unique<RecordingProvider>();
        // Must be taken before the move below, which leaves the local pointer empty.
        provider = recording.get();
        app->layout_services.engine_provider = std::move(recording);
        app->active_path = "/p/doc.mmd";
        app->document_text.text = std::move(text);
    }
    void run() {
        load_active_document(*app, app->active_path);
        // The restored layout is worked out as an argument, hence after the document is loaded and
        // before the layout stage starts.
        layout_active_document(*app, restore_document_layout(*app, app->active_path));
    }
};

// The layout stage asks the provider for the engine the document's front
// matter or directive asks for; a layout name that no engine answers to
// keeps the kind's engine of the settings (a flowchart's: dagre-self-route),
// with a note saying so.
TEST(DocumentEngineChoice, TheDocumentsRequestChoosesTheEngine) {
    const std::string graph = "flowchart TD\n  A --> B\n";
    // Puts the header in front of the graph: "elk" gives a config block with "layout: elk" between
    // two "---" lines, then the flowchart text.
    const auto front_matter = [&graph](const char* layout) {
        return "---\nconfig:\n  layout: " + std::string(layout) + "\n---\n" + graph;
    };
    // Pairs a document text with the engine the provider should be asked for and the traces the
    // run should leave in the app.
    struct Case {
        std::string text;
        LayoutEngineKind engine;
        std::string request;  // as recorded for the notices; empty: none
        std::string note;
    };
    // Plain "elk" means elk_layered, and a dotted name picks a particular ELK engine. Naming dagre
    // gives dagre_self_route and records no request, just as if the document had said nothing.
    // Names are case-sensitive, so "ELK" is as unknown as "elk.fancy" and earns a note.
    const Case cases[] = {
        {graph, LayoutEngineKind::dagre_self_route, "", ""},
        {front_matter("elk"), LayoutEngineKind::elk_layered, "layout: elk", ""},
        {front_matter("elk.stress"), LayoutEngineKind::elk_stress, "layout: elk.stress", ""},
        {front_matter("elk.force"), LayoutEngineKind::elk_force, "layout: elk.force", ""},
        {front_matter("elk.mrtree"), LayoutEngineKind::elk_mrtree, "layout: elk.mrtree", ""},
        {"%%{init: {\"layout\": \"elk.mrtree\"}}%%\n" + graph, LayoutEngineKind::elk_mrtree, "layout: elk.mrtree", ""},
        {"---\nconfig:\n  flowchart:\n    defaultRenderer: elk\n---\n" + graph, LayoutEngineKind::elk_layered,
         "flowchart.defaultRenderer: elk", ""},
        {front_matter("dagre"), LayoutEngineKind::dagre_self_route, "", ""},
        {front_matter("elk.fancy"), LayoutEngineKind::dagre_self_route, "",
         "unknown layout \"elk.fancy\"; laid out with Lumaret"},
        {front_matter("ELK"), LayoutEngineKind::dagre_self_route, "", "unknown layout \"ELK\"; laid out with Lumaret"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        // A new app per case keeps the recorded asks, the request and the notes of one text out of
        // the next.
        Export run(c.text);
        run.run();
        ASSERT_FALSE(run.app->document_status.layout_failure) << run.app->document_status.layout_failure->message;
        // Comparing the whole list also proves that the stage asked once, with no second ask after
        // a first choice.
        EXPECT_EQ(run.provider->asked, std::vector<LayoutEngineKind>{c.engine});
        const DocumentLayoutRequest& recorded = run.app->layout_request;
        // The path is recorded even when the document asks for nothing; the present flag tells the
        // two situations apart.
        EXPECT_EQ(recorded.path, "/p/doc.mmd");
        EXPECT_EQ(recorded.present, !c.request.empty());
        if (recorded.request) {
            EXPECT_EQ(recorded.request->engine, c.engine);
            EXPECT_EQ(recorded.request->text, c.request);
        }
        const std::vector<diagram::parser::ParseError>& notes = run.app->document_status.layout_diagnostics;
        // Has to stop the test on a mismatch, because notes[0] is read below whenever a note is
        // expected.
        ASSERT_EQ(notes.size(), c.note.empty() ? 0u : 1u);
        if (!c.note.empty()) {
            EXPECT_EQ(notes[0].kind, diagram::parser::ParseErrorKind::Note);
            EXPECT_EQ(notes[0].message, c.note);
        }
        // Holds for the unknown names as well: they cost a note, not the layout.
        EXPECT_TRUE(graph_state_part(run.app->diagram_state)->layout.laid_out);
    }
}

TEST(DocumentEngineChoice, AnEngineGivenForTheRunWinsOverTheDocument) {
    Export run("---\nconfig:\n  layout: elk\n---\nflowchart TD\n  A --> B\n");
    // Forced before the run, so it is in place when the layout stage weighs it against the front
    // matter's elk.
    run.app->settings.layout.force_engine(LayoutEngineKind::graphviz);
    run.run();
    EXPECT_EQ(run.provider->asked, std::vector<LayoutEngineKind>{LayoutEngineKind::graphviz});
    EXPECT_FALSE(run.app->layout_request.present) << "no notice about a request the run overrode";
}

// A setting the kind does not allow lays out with the kind's default; one
// it allows is taken.
TEST(DocumentEngineChoice, TheSettingsEngineMustSuitTheKind) {
    struct Case {
        LayoutEngineKind setting;
        LayoutEngineKind asked;
    };
    // For a flowchart grid_band and activity_tile are not allowed, so both end in
    // dagre_self_route, while graphviz goes through unchanged.
    const Case cases[] = {
        {LayoutEngineKind::graphviz, LayoutEngineKind::graphviz},
        {LayoutEngineKind::grid_band, LayoutEngineKind::dagre_self_route},
        {LayoutEngineKind::activity_tile, LayoutEngineKind::dagre_self_route},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(int(c.setting));
        Export run("flowchart TD\n  A --> B\n");
        // The settings hold one engine per diagram type, indexed by the type's number, so this
        // changes the flowchart entry and no other.
        run.app->settings.layout.engine_by_type[static_cast<std::size_t>(diagram::DiagramType::Flowchart)] = c.setting;
        run.run();
        EXPECT_EQ(run.provider->asked, std::vector<LayoutEngineKind>{c.asked});
    }
}

}  // namespace
}  // namespace app
