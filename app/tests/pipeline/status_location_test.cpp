/*
 * Checks how the application decides whether something in a document needs the user's attention
 * first, and on which line. A plain set of inputs, made of diagnostics, flags and an include line,
 * is turned into an optional location; the first tests feed that step directly. The later ones
 * read a real document through the rebuild and watch what is published: asking for a location
 * leaves the state alone, while the edit check stores it and writes the status line. A pending
 * rebuild ties the parts together, as it blocks edits until a press or a key on the canvas flushes
 * it.
 */
#include "app/pipeline/status_location.hpp"

#include <gtest/gtest.h>

#include "app/pipeline/document_rebuild.hpp"
#include "ui2/runtime/ui_system_input.hpp"

namespace app {
namespace {

using diagram::parser::ParseError;
using diagram::parser::ParseErrorKind;
using diagram::parser::Severity;

ParseError diagnostic(int line, Severity severity, ParseErrorKind kind, int from_include = 0) {
    ParseError e;
    e.line = line;
    e.severity = severity;
    e.kind = kind;
    e.from_include = from_include;
    return e;
}

// The shorthand leaves from_include at 0, meaning that the problem stands in the document's own
// text.
ParseError error(int line) { return diagnostic(line, Severity::Error, ParseErrorKind::Syntax); }
ParseError warning(int line, ParseErrorKind kind, int from_include = 0) {
    return diagnostic(line, Severity::Warning, kind, from_include);
}

struct LocationCase {
    const char* name;
    std::vector<ParseError> diagnostics;
    bool rebuild_pending;
    bool yaml_unreadable;
    bool tolerated;
    int include_line;  // 0: none
    std::optional<std::pair<LocationCode, int>> expected;
};

TEST(StatusLocation, TheFirstReasonToLookWins) {
    using K = ParseErrorKind;
    const LocationCase cases[] = {
        {"nothing", {}, false, false, true, 0, std::nullopt},
        {"a pending rebuild over errors", {error(2)}, true, true, true, 0,
         std::pair{LocationCode::rebuild_pending, 0}},
        {"unreadable YAML over errors", {error(2)}, false, true, true, 0, std::pair{LocationCode::yaml_unreadable, 0}},
        {"the smallest line", {error(12), error(7), warning(3, K::PartiallyRead)}, false, false, true, 0,
         std::pair{LocationCode::problem, 3}},
        {"included content first", {error(12), error(7), warning(3, K::PartiallyRead), warning(2, K::IncludedContent)},
         false, false, true, 0, std::pair{LocationCode::included_content, 2}},
        {"equal lines: the first", {warning(4, K::Unrewritable), error(4)}, false, false, true, 0,
         std::pair{LocationCode::unrewritable, 4}},
        {"lost lines", {warning(6, K::SwallowedBlock), warning(5, K::StrayDelimiter)}, false, false, true, 0,
         std::pair{LocationCode::problem, 5}},
        {"a warning from an include is skipped", {warning(1, K::PartiallyRead, 1), warning(9, K::PartiallyRead)},
         false, false, true, 0, std::pair{LocationCode::problem, 9}},
        {"an error from an include is not", {diagnostic(1, Severity::Error, K::Syntax, 1)}, false, false, true, 0,
         std::pair{LocationCode::problem, 1}},
        {"unrecognised and tolerated", {warning(2, K::Unrecognised)}, false, false, true, 0, std::nullopt},
        {"unrecognised in a strict view", {warning(2, K::Unrecognised)}, false, false, false, 0,
         std::pair{LocationCode::problem, 2}},
        {"notes never", {warning(2, K::Note), warning(3, K::Unsupported)}, false, false, false, 0, std::nullopt},
        {"an include line without problems", {warning(2, K::Note)}, false, false, false, 4,
         std::pair{LocationCode::included_content, 4}},
        {"a problem before the include line", {error(9)}, false, false, false, 4, std::pair{LocationCode::problem, 9}},
    };
    for (const LocationCase& c : cases) {
        SCOPED_TRACE(c.name);
        DocumentStatusInputs inputs;
        inputs.diagnostics = c.diagnostics;
        inputs.rebuild_pending = c.rebuild_pending;
        inputs.yaml_unreadable = c.yaml_unreadable;
        inputs.unrecognised_tolerated = c.tolerated;
        inputs.include_line = c.include_line;
        // Derived from the line, so that the two inputs can't contradict each other in a case.
        inputs.has_include = c.include_line != 0;
        const std::optional<PendingLocation> location = status_location_from(inputs);
        ASSERT_EQ(location.has_value(), c.expected.has_value());
        // Both are empty at this point, as the assertion above has compared them, so there is
        // nothing to read from either.
        if (!location) continue;
        EXPECT_EQ(location->code, c.expected->first);
        EXPECT_EQ(location->line, c.expected->second);
        EXPECT_TRUE(location->target_path.empty());
    }
}

TEST(StatusLocation, IncludeLinesAreLookedForInStrictViewsOnly) {
    struct Case {
        const char* name;
        model::ViewType view;
        int dialect;
        std::string text;
        int include_line;
    };
    const Case cases[] = {
        {"custom view, Mermaid", model::ViewType::Custom, 0, "flowchart TD\nA\nB\n  %% @include part.mmd\n", 4},
        {"generic view", model::ViewType::Generic, 0, "flowchart TD\nA\nB\n  %% @include part.mmd\n", 0},
        {"%% without @include", model::ViewType::Custom, 0, "%% a comment\n%%@include x\n", 2},
        {"PlantUML include_once", model::ViewType::ArchiMateIntroductory, 1, "@startuml\n!include_once a.puml\n", 2},
        {"PlantUML ER view is strict", model::ViewType::ERDiagram, 1, "@startuml\n!include a.puml\n", 2},
        {"Mermaid ER view tolerates", model::ViewType::ERDiagram, 0, "%% @include a.mmd\n", 0},
        {"no final line feed", model::ViewType::Mixed, 0, "x\n%% @include a", 2},
        {"longer words are comments", model::ViewType::Custom, 0, "%% @includes a\n%% @INCLUDE b\n%% @include c\n", 3},
        {"PlantUML longer words", model::ViewType::Custom, 1, "@startuml\n!includeurl a\n!include b\n", 3},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // No diagnostics are passed in, so the include fields can come only from the scan of the
        // text.
        const DocumentStatusInputs inputs = status_inputs_for(
            {}, DocumentKindInfo{DocumentFormat::Diagram, c.view, static_cast<diagram::text::Dialect>(c.dialect)},
            c.text);
        EXPECT_EQ(inputs.has_include, c.include_line != 0);
        EXPECT_EQ(inputs.include_line, c.include_line);
    }
}

// Takes the text through a full rebuild without a UI context and with a sink that drops status
// texts. The path ends in .mmd, which matters below, where a .md path behaves differently.
std::unique_ptr<AppState> read_document(std::string text) {
    auto app = std::make_unique<AppState>();
    app->active_path = "/p/a.mmd";
    app->document_text.text = std::move(text);
    NullStatusSink sink;
    rebuild_document(*app, nullptr, sink, RebuildMode::source_edit);
    return app;
}

TEST(StatusLocation, AnActiveViewWithAProblemIsPublishedWithTheStatusLine) {
    auto app = read_document("flowchart TD\n  A --> B\n");
    ASSERT_TRUE(app->canonical.has_model);
    EXPECT_FALSE(rebuild_active_document_view(*app, StatusScope::diagram));
    EXPECT_FALSE(document_has_pending_location(*app, StatusScope::diagram));
    EXPECT_FALSE(check_edit_blocked(*app));

    // Set by hand to stand for a rebuild still owed after an edit; nothing in the text itself is
    // wrong.
    app->document_text.rebuild_pending = true;
    EXPECT_TRUE(document_has_pending_location(*app, StatusScope::diagram));
    EXPECT_FALSE(app->document_status.pending_location);  // asking publishes nothing
    // Unlike the question above, this check stores the location and writes the diagram summary as
    // well.
    EXPECT_TRUE(check_edit_blocked(*app));
    ASSERT_TRUE(app->document_status.pending_location);
    EXPECT_EQ(app->document_status.pending_location->code, LocationCode::rebuild_pending);
    EXPECT_EQ(app->document_ui.status_text->peek(), "Flowchart: 2 nodes, 1 edges");
    // The rebuild is still pending, but the scope asks about Markdown and the active document is a
    // diagram.
    EXPECT_FALSE(rebuild_active_document_view(*app, StatusScope::markdown));
}

TEST(StatusLocation, WithoutAModelThereIsNothingToLocate) {
    auto app = read_document("hello\n");
    // With a model this flag would be reason enough for a location, so the results below hang on
    // the missing model alone.
    app->document_text.rebuild_pending = true;
    EXPECT_FALSE(rebuild_active_document_view(*app, StatusScope::diagram));
    EXPECT_FALSE(document_has_pending_location(*app, StatusScope::diagram));
    EXPECT_FALSE(app->document_status.pending_location);
}

TEST(StatusLocation, ABusyDocumentBlocksEditsAndSaysSoOnce) {
    auto app = read_document("flowchart TD\n  A --> B\n");
    app->document_mutation_in_progress = true;
    int runs = 0;
    // Reading the text with get() ties the effect to it, so runs counts how often a binding on the
    // status line would be refreshed.
    ui2::Effect binding(app->reactive, [&] {
        app->document_ui.status_text->get();
        ++runs;
    });
    // The first run sets up the tie and counts itself, hence the reset to 0.
    binding.run();
    runs = 0;
    EXPECT_TRUE(check_edit_blocked(*app));
    EXPECT_TRUE(check_edit_blocked(*app));
    EXPECT_EQ(app->document_ui.status_text->peek(), "A document operation is still completing");
    // Two blocked attempts, one refresh: the second writes the same text and so notifies nobody.
    EXPECT_EQ(runs, 1);

    app->document_mutation_in_progress = false;
    // The busy flag is off and the path is now a Markdown file, where a pending rebuild does not
    // block edits.
    app->active_path = "/p/notes.md";
    app->document_text.rebuild_pending = true;
    EXPECT_FALSE(check_edit_blocked(*app));
}

TEST(StatusLocation, TheCanvasFlushesAPendingRebuildOnceOnAPressOrAKey) {
    auto app = read_document("flowchart TD\n  A --> B\n");
    // The revision of the status counters moves with a rebuild, so a change in it is taken as the
    // sign of a flush.
    const auto flushes = [&] { return app->status_counters.revision; };
    ui2::input::Input input;

    struct Event {
        const char* name;
        std::function<void()> feed;
        bool pending;
        bool suppress;
        bool flushed;
    };
    // The order matters: the held-key case relies on the case before it having left key 4 down.
    // The left button and keys 4 and 511 flush, while button 1 and key 0 do not.
    const Event events[] = {
        {"a click without a pending rebuild", [&] { input.mouse_button(0, true); }, false, false, false},
        {"a click", [&] { input.mouse_button(0, true); }, true, false, true},
        {"another button", [&] { input.mouse_button(1, true); }, true, false, false},
        {"a key", [&] { input.set_key(4, true); }, true, false, true},
        {"a key held since the last frame", [&] {}, true, false, false},
        {"a suppressed key", [&] { input.set_key(4, true); }, true, true, false},
        {"key 511", [&] { input.set_key(511, true); }, true, false, true},
        {"key 0", [&] { input.set_key(0, true); }, true, false, false},
    };
    for (const Event& e : events) {
        SCOPED_TRACE(e.name);
        // One frame releases what the last case pressed and the next one starts clean, so that the
        // event fed after it counts as a new press. Without the frame between them, release and
        // press would fall together.
        input.begin_frame();
        input.mouse_button(0, false);
        input.mouse_button(1, false);
        // Here the keys must stay down across both frames, so that the key is held but not newly
        // pressed.
        if (std::string_view(e.name) != "a key held since the last frame") {
            for (std::uint16_t key : {0, 4, 511}) input.set_key(key, false);
        }
        input.begin_frame();
        e.feed();
        app->document_text.rebuild_pending = e.pending;
        app->document_text.text = "flowchart TD\n  A --> B\n  B --> C\n";
        const auto before = flushes();
        // Both calls run for each event, as they would on one frame. Once either has flushed, the
        // pending flag is off.
        flush_pending_rebuild_on_click(*app, nullptr, input);
        flush_pending_rebuild_on_key(*app, nullptr, input, e.suppress);
        EXPECT_EQ(flushes() != before, e.flushed);
        EXPECT_EQ(app->document_text.rebuild_pending, e.pending && !e.flushed);
    }
}

TEST(StatusLocation, AnErrorAfterAGoodReadSendsTheEditorToItsLine) {
    auto app = read_document("flowchart TD\n  A --> B\n");
    app->document_text.text = "flowchart TD\n  A --> B\n  C -->\n";
    NullStatusSink sink;
    rebuild_document(*app, nullptr, sink, RebuildMode::source_edit);
    ASSERT_TRUE(app->canonical.has_model);
    ASSERT_EQ(app->document_status.diagnostics.size(), 1u);
    EXPECT_EQ(app->document_status.diagnostics[0].message, "expected node identifier after arrow");
    EXPECT_TRUE(check_edit_blocked(*app));
    ASSERT_TRUE(app->document_status.pending_location);
    EXPECT_EQ(app->document_status.pending_location->code, LocationCode::problem);
    EXPECT_EQ(app->document_status.pending_location->line, 3);
    // The summary still shows the 2 nodes of the last good read; C from the broken third line is
    // not counted.
    EXPECT_EQ(app->document_ui.status_text->peek(), "Flowchart: 2 nodes, 1 edges");
}

}  // namespace
}  // namespace app
