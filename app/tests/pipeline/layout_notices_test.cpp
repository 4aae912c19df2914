/*
 * Checks the messages shown when a layout is not the one the document asked for. Three sources are
 * covered: notices about an ELK request that another engine served, the banner for a fallback, and
 * notes about state regions an engine cannot arrange. They are tested first as plain functions,
 * then through an app, where refreshing gathers the notices into the document status. The last
 * test feeds a series of ELK outcomes to one app and follows its notice and its wish to fit the
 * view.
 */
#include "app/pipeline/layout_notices.hpp"

#include <gtest/gtest.h>

#include "app/pipeline/document_rebuild.hpp"
#include "app/pipeline/status_sinks.hpp"
#include "model/canonical_yaml.hpp"
#include "ui2/core/context.hpp"

namespace app {
namespace {

using layout::LayoutEngineKind;

TEST(LayoutNotices, OnlyAnElkRequestLaidOutByAnotherEngineIsNoticed) {
    struct Case {
        const char* name;
        std::optional<LayoutRequestRecord> request;
        std::string engine_used;
        std::string message;  // empty: no notice
    };
    // The text "layout: x" turns up in brackets in the expected message, which shows that the
    // document's own words are quoted. The origin is 0 unless a case says otherwise; origin 2
    // silences the notice.
    const auto request = [](LayoutEngineKind kind, int origin = 0) {
        return LayoutRequestRecord{origin, kind, "layout: x"};
    };
    // The exact engine counts, not the family: ELK Stress laid out by elk-layered is noticed. An
    // engine name of "restored" or an empty one names nothing that ran in ELK's place, so neither
    // gives a notice.
    const Case cases[] = {
        {"ELK laid out by grid-band", request(LayoutEngineKind::elk_layered), "grid-band",
         "the document asks for ELK Layered (layout: x), but ELK failed or is unavailable; laid out with grid-band"},
        {"ELK Force laid out by dagre", request(LayoutEngineKind::elk_force), "dagre",
         "the document asks for ELK Force (layout: x), but ELK failed or is unavailable; laid out with dagre"},
        {"honoured", request(LayoutEngineKind::elk_layered), "elk-layered", ""},
        {"another ELK engine is not the one asked for", request(LayoutEngineKind::elk_stress), "elk-layered",
         "the document asks for ELK Stress (layout: x), but ELK failed or is unavailable; laid out with elk-layered"},
        {"restored positions", request(LayoutEngineKind::elk_layered), "restored", ""},
        {"no engine yet", request(LayoutEngineKind::elk_layered), "", ""},
        {"not an ELK request", request(LayoutEngineKind::graphviz), "dagre", ""},
        {"origin 2", request(LayoutEngineKind::elk_layered, 2), "dagre", ""},
        {"no request", std::nullopt, "dagre", ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const std::vector<diagram::parser::ParseError> notices = engine_request_notices(c.request, c.engine_used);
        // Stops the test on a wrong count, so that below the guard notices[0] exists and a message
        // is expected.
        ASSERT_EQ(notices.size(), c.message.empty() ? 0u : 1u);
        if (notices.empty()) continue;
        EXPECT_EQ(notices[0].message, c.message);
        EXPECT_EQ(notices[0].line, 0);
        EXPECT_EQ(notices[0].column, 0);
        EXPECT_EQ(notices[0].kind, diagram::parser::ParseErrorKind::Note);
    }
}

TEST(LayoutNotices, TheBannerNamesWhatRanInsteadOfElk) {
    struct Case {
        const char* name;
        LayoutEngineKind requested;
        std::string engine_used;
        std::string banner;
    };
    // Among the fallbacks here grid-band alone is named in its banner; dagre, or a different ELK
    // engine, gives the general sentence. The banner stays empty if the request was honoured, was
    // not for ELK, or if nothing ran in its place.
    const Case cases[] = {
        {"grid-band", LayoutEngineKind::elk_layered, "grid-band",
         "ELK layout failed \xE2\x80\x94 grid-band fallback applied."},
        {"another fallback", LayoutEngineKind::elk_force, "dagre", "ELK layout unavailable. Using fallback layout."},
        {"another ELK engine", LayoutEngineKind::elk_stress, "elk-layered",
         "ELK layout unavailable. Using fallback layout."},
        {"honoured", LayoutEngineKind::elk_layered, "elk-layered", ""},
        {"restored positions", LayoutEngineKind::elk_layered, "restored", ""},
        {"no engine ran", LayoutEngineKind::elk_layered, "", ""},
        {"not an ELK request", LayoutEngineKind::dagre, "grid-band", ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(elk_fallback_banner(c.requested, c.engine_used), c.banner);
    }
}

TEST(LayoutNotices, TheRequestMustBeTheActiveDocumentsAndNoFallbackInForce) {
    struct Case {
        const char* name;
        std::string request_path;
        bool present;
        std::int32_t fallback_code;
        std::size_t notices;
    };
    // The first row meets the conditions and yields one notice. Each further row spoils a single
    // one, the path, the present flag or the fallback code, and that alone brings the count to 0.
    const Case cases[] = {
        {"the active document", "/p/a.mmd", true, 0, 1},
        {"another document", "/p/b.mmd", true, 0, 0},
        {"not present", "/p/a.mmd", false, 0, 0},
        {"a fallback in force", "/p/a.mmd", true, 3, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        AppState app;
        app.active_path = "/p/a.mmd";
        // Has to differ from the requested ELK Layered, or there would be nothing to notice in any
        // of the cases.
        app.layout_engine = "grid-band";
        app.layout_request =
            DocumentLayoutRequest{c.request_path, LayoutRequestRecord{0, LayoutEngineKind::elk_layered, "elk"}, c.present};
        app.elk.fallback_code = c.fallback_code;
        refresh_layout_notices(app);
        EXPECT_EQ(app.document_status.layout_notices.size(), c.notices);
    }
}

// Makes a composite state with the given number of regions, all left empty, since the notices
// depend on the number and the axis and not on what the regions contain.
diagram::statediag::CompositeInfo composite(std::string id, std::size_t regions, diagram::statediag::RegionAxis axis) {
    diagram::statediag::CompositeInfo c;
    c.id = std::move(id);
    c.regions.assign(regions, std::vector<std::string>{});
    c.region_axis = axis;
    return c;
}

// The two parts of a notice that vary between cases. The defaulted comparison lets whole lists be
// compared, order included.
struct Note {
    std::int32_t line;
    std::string message;
    bool operator==(const Note&) const = default;
};

// Checks the fields that region notices share, then reduces each notice to its line and message.
// The checks do not stop the test, so the comparison of the lists still runs after one fails.
std::vector<Note> notes_of(const std::vector<diagram::parser::ParseError>& notices) {
    std::vector<Note> notes;
    for (const diagram::parser::ParseError& notice : notices) {
        EXPECT_EQ(notice.kind, diagram::parser::ParseErrorKind::Note);
        // The kind is Note although the severity is Warning; the two are set independently, and
        // both are expected.
        EXPECT_EQ(notice.severity, diagram::parser::Severity::Warning);
        EXPECT_EQ(notice.column, 0);
        notes.push_back({notice.line, notice.message});
    }
    return notes;
}

// Spells out the expected sentence apart from the tested code, so a change of wording there must
// be repeated here.
std::string region_message(std::string_view name, std::string_view engine) {
    return "region axis of '" + std::string(name) + "' is not supported by engine " + std::string(engine) +
           "; regions keep the engine's placement";
}

TEST(LayoutNotices, RegionsTheEngineCannotArrangeAreNotedAtTheirStates) {
    using diagram::statediag::RegionAxis;
    StateDiagramState state;
    // Wash and Spin have several regions and an axis, so they can be noted. Plain has no axis and
    // Lone has a single region, which leaves nothing to arrange in either.
    state.model.composites = {composite("Wash", 2, RegionAxis::Stacked), composite("Plain", 2, RegionAxis::None),
                              composite("Lone", 1, RegionAxis::SideBySide),
                              composite("Spin", 3, RegionAxis::SideBySide)};
    const std::unordered_map<std::string, int> lines{{"Wash", 7}, {"Plain", 3}, {"Lone", 4}};
    struct Case {
        LayoutEngineKind engine;
        std::vector<Note> notes;
    };
    // The messages carry the engine's display name, "Graphviz (dot)", not its id, and follow the
    // order of the composites. Both dagre engines give no notes.
    const Case cases[] = {
        {LayoutEngineKind::graphviz,
         {{7, region_message("Wash", "Graphviz (dot)")}, {0, region_message("Spin", "Graphviz (dot)")}}},
        {LayoutEngineKind::elk_layered,
         {{7, region_message("Wash", "ELK Layered")}, {0, region_message("Spin", "ELK Layered")}}},
        {LayoutEngineKind::dagre, {}},
        {LayoutEngineKind::dagre_self_route, {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(layout::engine_id(c.engine));
        // One state serves all the cases and differs between them in its engine alone.
        state.engine_kind = c.engine;
        EXPECT_EQ(notes_of(region_axis_notices(state, lines)), c.notes);
        // The same state wrapped in the variant must give the same notes as the direct call above.
        EXPECT_EQ(notes_of(collect_region_axis_notices(DiagramState(state), lines)), c.notes);
    }
    // Only a state diagram has regions.
    EXPECT_TRUE(collect_region_axis_notices(DiagramState(FlowchartFamilyState{}), lines).empty());
    EXPECT_TRUE(collect_region_axis_notices(DiagramState{}, lines).empty());
}

TEST(LayoutNotices, AStateIsPlacedAtItsFirstDeclaration) {
    struct Case {
        const char* name;
        std::string text;
        int dialect;
        std::unordered_map<std::string, int> lines;  // those checked
        std::vector<std::string> absent;
    };
    const Case cases[] = {
        {"Mermaid, declared twice",
         "stateDiagram-v2\n  state \"Long name\" as S\n  S --> T\n  state S {\n    a --> b\n  }\n", 0,
         {{"S", 2}, {"T", 3}, {"a", 5}},
         {"[*]"}},
        {"PlantUML, met in a transition before its block",
         "@startuml\n[*] --> Wash\nstate Wash {\n  Soak --> Rinse\n  --\n  Heat --> Cool\n}\n"
         "state Spin {\n  Fast --> Slow\n}\n@enduml\n",
         1,
         {{"Wash", 2}, {"Soak", 4}, {"Heat", 6}, {"Spin", 8}, {"Fast", 9}},
         {}},
        // Read with the other dialect's reader, the text declares nothing.
        {"PlantUML read as Mermaid", "@startuml\nstate Wash {\n  A --> B\n}\n@enduml\n", 0, {}, {"Wash"}},
        {"empty", "", 1, {}, {"Wash"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const std::unordered_map<std::string, int> lines = state_declaration_lines(c.text, c.dialect);
        for (const auto& [name, line] : c.lines) {
            const auto found = lines.find(name);
            // Must stop the test when the name is missing, because the iterator is dereferenced
            // next.
            ASSERT_NE(found, lines.end()) << name;
            EXPECT_EQ(found->second, line) << name;
        }
        for (const std::string& name : c.absent) EXPECT_FALSE(lines.contains(name)) << name;
    }
}

// Two composite states with regions; Wash is met on line 2, before its
// block opens on line 3.
constexpr const char* kWashingMachine =
    "@startuml\n"
    "[*] --> Wash\n"
    "state Wash {\n"
    "  Soak --> Rinse\n"
    "  --\n"
    "  Heat --> Cool\n"
    "}\n"
    "state Spin {\n"
    "  Fast --> Slow\n"
    "  ||\n"
    "  Left --> Right\n"
    "}\n"
    "Wash --> Spin\n"
    "@enduml\n";

// Runs a full rebuild of the given text and returns the app for inspection. The engine must be in
// the settings before the rebuild, which is when it is read.
std::unique_ptr<AppState> laid_out_state(std::string path, std::string text, LayoutEngineKind engine) {
    auto app = std::make_unique<AppState>();
    app->active_path = std::move(path);
    app->document_text.text = std::move(text);
    // Set for both state diagram types, so the helper works whether the text is read as a PlantUML
    // or as a Mermaid state diagram.
    app->settings.layout.engine_by_type[static_cast<std::size_t>(diagram::DiagramType::PlantumlState)] = engine;
    app->settings.layout.engine_by_type[static_cast<std::size_t>(diagram::DiagramType::State)] = engine;
    // Writes to the status text that the app owns, and is needed no longer than the rebuild.
    UiStatusSink sink(app->document_ui.status_text.get());
    rebuild_document(*app, nullptr, sink, RebuildMode::source_edit);
    return app;
}

TEST(LayoutNotices, AStateDocumentNotesTheRegionsItsEngineCannotArrange) {
    auto app = laid_out_state("/p/washer.puml", kWashingMachine, LayoutEngineKind::graphviz);
    const auto* state = std::get_if<StateDiagramState>(&app->diagram_state);
    ASSERT_NE(state, nullptr);
    // Makes sure Graphviz really was the engine taken; with dagre the region notes below would be
    // missing for another reason.
    ASSERT_EQ(state->engine_kind, LayoutEngineKind::graphviz);
    const std::vector<Note> regions{{2, region_message("Wash", "Graphviz (dot)")},
                                    {8, region_message("Spin", "Graphviz (dot)")}};
    EXPECT_EQ(notes_of(app->document_status.layout_notices), regions);

    // An engine notice follows the region notices.
    app->layout_engine = "dagre";
    // Set by hand and followed by a refresh without a rebuild. The diagram's own engine_kind is
    // still Graphviz, so the two region notices remain and the ELK notice makes three.
    app->layout_request = DocumentLayoutRequest{
        app->active_path, LayoutRequestRecord{0, LayoutEngineKind::elk_layered, "elk"}, true};
    refresh_layout_notices(*app);
    const std::vector<diagram::parser::ParseError>& notices = app->document_status.layout_notices;
    ASSERT_EQ(notices.size(), 3u);
    // Only the first two are region notices; the third is compared by its message below.
    EXPECT_EQ(notes_of({notices.begin(), notices.begin() + 2}), regions);
    EXPECT_EQ(notices[2].message,
              "the document asks for ELK Layered (elk), but ELK failed or is unavailable; laid out with dagre");

    // Canonical YAML has no declaration lines to point at.
    const model::CanonicalWriteResult yaml = model::write_canonical_yaml(*app->canonical.document);
    ASSERT_TRUE(yaml.ok) << yaml.message;
    auto canonical = laid_out_state("/p/washer.YML", yaml.text, LayoutEngineKind::graphviz);
    ASSERT_NE(std::get_if<StateDiagramState>(&canonical->diagram_state), nullptr);
    EXPECT_EQ(notes_of(canonical->document_status.layout_notices),
              (std::vector<Note>{{0, region_message("Wash", "Graphviz (dot)")},
                                 {0, region_message("Spin", "Graphviz (dot)")}}));

    // The default engine arranges regions itself.
    auto dagre = laid_out_state("/p/washer.puml", kWashingMachine, LayoutEngineKind::dagre);
    ASSERT_NE(std::get_if<StateDiagramState>(&dagre->diagram_state), nullptr);
    EXPECT_TRUE(dagre->document_status.layout_notices.empty());
}

TEST(LayoutFallback, AnElkOutcomeIsAppliedOnceAndOnlyTheFirstSuccessFits) {
    struct Step {
        const char* name;
        std::optional<ElkLayoutOutcome> outcome;
        bool with_ui;
        bool layout_failure;
        std::string notice;
        bool fit;
    };
    // The steps run in order on one app, so the fourth is the first success because the ones
    // before it failed. An empty body counts as a failure even with status 200. With a window a
    // success leaves the notice alone, without one it clears it; a failure sets the fallback text
    // unless a layout failure is already shown.
    const Step steps[] = {
        {"nothing pending", std::nullopt, true, false, "(unchanged)", false},
        {"an empty answer is no answer", ElkLayoutOutcome{"", 200, 1}, true, false,
         "ELK layout unavailable. Using fallback layout.", false},
        {"a failure shown keeps its text", ElkLayoutOutcome{"", 500, 2}, true, true, "(unchanged)", false},
        {"the first success", ElkLayoutOutcome{"{}", 200, 3}, true, false, "(unchanged)", true},
        {"a second success", ElkLayoutOutcome{"{}", 200, 4}, true, false, "(unchanged)", false},
        {"without a window: success", ElkLayoutOutcome{"{}", 200, 5}, false, false, "", false},
        {"without a window: failure", ElkLayoutOutcome{"", 503, 6}, false, false,
         "ELK layout unavailable. Using fallback layout.", false},
    };
    // Shared by all steps and never renewed, which is how the second success finds that a first
    // one has been applied.
    AppState app;
    app.active_path = "/p/a.mmd";
    ui2::UIContext context;
    ui2::UIContext* ui = &context;
    for (const Step& step : steps) {
        SCOPED_TRACE(step.name);
        // A marker text, so that a step which leaves the notice alone can be told from one that
        // clears it.
        app.layout_notice = "(unchanged)";
        app.view.fit_pending = false;
        // Set or cleared for each step, so a failure from the step before cannot hold back this
        // step's notice.
        app.document_status.layout_failure =
            step.layout_failure ? std::optional(LayoutFailure{"router", "m", LayoutStage::engine_layout}) : std::nullopt;
        app.elk.pending = step.outcome;
        // Starts from a nonzero code so that the reset to 0 after an outcome is visible. For the
        // step without an outcome the code is not checked.
        app.elk.fallback_code = 2;
        rebuild_with_fallback_layout(app, step.with_ui ? ui : nullptr);
        // Consumed by the call whether it was a success or a failure, so the same outcome cannot
        // be applied twice.
        EXPECT_FALSE(app.elk.pending);
        EXPECT_FALSE(app.elk.active_request);
        EXPECT_EQ(app.layout_notice, step.notice);
        EXPECT_EQ(app.view.fit_pending, step.fit);
        if (step.outcome) {
            EXPECT_EQ(app.elk.fallback_code, 0);
        }
    }
}

}  // namespace
}  // namespace app
