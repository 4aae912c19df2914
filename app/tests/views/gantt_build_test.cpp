/*
 * Checks the path of a gantt chart from text to screen and back. build_gantt_diagram reads the
 * text and lays the chart out; install_gantt_build puts the result into the application state, or
 * keeps the diagram on show if there is no usable chart; apply_gantt_model_edit prints a changed
 * model, reads the print back and only then replaces text, editor and chart. Outcomes travel
 * beside the chart: diagnostics in the build result, a layout failure in a record the caller owns,
 * and notes in the document status. Printers and text metrics are passed in, so the tests can make
 * either fail.
 */
#include "app/views/gantt_build.hpp"

#include <gtest/gtest.h>

#include <stdexcept>
#include <string>
#include <vector>

#include "app/pipeline/status_line.hpp"
#include "ui2/core/context.hpp"
#include "ui2/core/traits.hpp"

namespace app {
namespace {

using diagram::DiagramType;
using diagram::text::Dialect;
using diagram::text::TextWriteResult;

constexpr const char* kChart =
    "gantt\n  title Plan\n  section Build\n  Design :a1, 2024-01-01, 3d\n  Code :a2, after a1, 2d\n";

// Measuring fails, so the layout throws.
class ThrowingMetrics final : public diagram::layout::ITextMetrics {
public:
    // Keeps the pointer, not a copy, so the message must outlive the object; the tests pass
    // literals.
    explicit ThrowingMetrics(const char* message) : message_(message) {}
    const diagram::layout::MeasuredText& measure(std::string_view, std::int32_t, float) const override {
        throw std::runtime_error(message_);
    }
    ui2::text::SizedFont font_metrics() const override { throw std::runtime_error(message_); }

private:
    const char* message_;
};

const std::string& status_of(AppState& app) { return app.document_ui.status_text->peek(); }

// Counts the bars laid out, not the tasks in the model, so a chart that was read but not laid out
// gives 0.
std::size_t bar_count(const GanttState& state) {
    std::size_t n = 0;
    for (const auto& section : state.layout.sections) n += section.bars.size();
    return n;
}

TEST(GanttBuild, AnUnusableReadingKeepsEveryDiagnosticAndGivesNoChart) {
    const pipeline::BuildContext context(DiagramType::Gantt);
    struct Case {
        const char* name;
        std::string text;
        DiagramType kind;
        bool chart;
        std::size_t bars;
    };
    // An error means no chart at all, even when tasks follow it, while a text that has no tasks is
    // still a chart, only one without bars.
    const Case cases[] = {
        {"a chart", kChart, DiagramType::Gantt, true, 2},
        {"an error beside a warning", "stray\ngantt\n  :a1, 2024-01-01, 1d\n", DiagramType::Gantt, false, 0},
        {"PlantUML text", "@startgantt\n[T] lasts 2 days\n@endgantt\n", DiagramType::PlantumlGantt, true, 1},
        {"no tasks", "gantt\n  title Empty\n", DiagramType::Gantt, true, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const GanttBuildResult built = build_gantt_diagram(c.text, c.kind, context);
        ASSERT_EQ(built.gantt.has_value(), c.chart);
        if (c.chart) {
            EXPECT_EQ(built.gantt->kind, c.kind);
            EXPECT_EQ(bar_count(*built.gantt), c.bars);
        } else {
            EXPECT_TRUE(diagram::parser::has_error_diagnostic(built.diagnostics));
        }
    }
    const GanttBuildResult mixed = build_gantt_diagram("stray\ngantt\n  :a1, 2024-01-01, 1d\n", DiagramType::Gantt, context);
    EXPECT_EQ(mixed.diagnostics.size(), 2u);  // the error and the note on line 1
}

// A day offset of -1 and a day width of 0 mark the empty layout, and the title still comes through
// in the model. Code that divides by the day width must allow for this zero.
TEST(GanttBuild, AChartWithoutTasksLaysOutToTheEmptyLayout) {
    const GanttBuildResult built = build_gantt_diagram("gantt\n  title Empty\n", DiagramType::Gantt,
                                                       pipeline::BuildContext(DiagramType::Gantt));
    ASSERT_TRUE(built.gantt);
    EXPECT_EQ(built.gantt->layout.today_offset_days, -1.0f);
    EXPECT_TRUE(built.gantt->layout.sections.empty());
    EXPECT_EQ(built.gantt->layout.px_per_day, 0.0f);
    EXPECT_EQ(built.gantt->model.title, "Empty");
}

TEST(GanttBuild, AFailedLayoutIsRecordedOnceWhenTheBuildHoldsARecord) {
    const ThrowingMetrics first("no font");
    const ThrowingMetrics second("still no font");
    pipeline::BuildContext context(DiagramType::Gantt);
    std::optional<LayoutFailure> failure;
    // The context holds only a pointer, so the record must live as long as the builds that use it.
    context.layout_failure = &failure;

    context.text_metrics = &first;
    const GanttBuildResult built = build_gantt_diagram(kChart, DiagramType::Gantt, context);
    // The chart is still returned, with the empty layout, so the record is what tells a failed
    // layout from a chart without tasks.
    ASSERT_TRUE(built.gantt);
    EXPECT_TRUE(built.gantt->layout.sections.empty());
    EXPECT_EQ(built.gantt->layout.today_offset_days, -1.0f);
    EXPECT_EQ(failure, (LayoutFailure{"gantt", "no font", LayoutStage::engine_layout}));

    context.text_metrics = &second;
    EXPECT_TRUE(build_gantt_diagram(kChart, DiagramType::Gantt, context).gantt);
    // The first failure stays: the second build threw with another message and did not overwrite
    // it.
    EXPECT_EQ(failure, (LayoutFailure{"gantt", "no font", LayoutStage::engine_layout}));

    // With nowhere to record the failure, the exception reaches the caller.
    context.layout_failure = nullptr;
    EXPECT_THROW(build_gantt_diagram(kChart, DiagramType::Gantt, context), std::runtime_error);
}

struct InstallCase {
    const char* name;
    bool shown_gantt;  // else a flowchart is on show
    bool built;
    bool failed;
    bool fit;
    // Position of the alternative held in the diagram_state variant: 6 is the gantt chart and 1
    // the flowchart family, so reordering the variant breaks the table.
    std::size_t index_after;
    bool fit_after;
};

TEST(GanttInstall, TheChartReplacesTheShownDiagramOnlyWhenItWasBuiltAndLaidOut) {
    // A fit request is honoured only when a chart goes in; two rows ask for one without an
    // installed chart and expect none. In the last row the index is 6 either way, so the old title
    // is what proves the chart was kept.
    const InstallCase cases[] = {
        {"over a flowchart", false, true, false, false, 6, false},
        {"over a gantt chart", true, true, false, false, 6, false},
        {"with a fit request", false, true, false, true, 6, true},
        {"no chart built", false, false, false, true, 1, false},
        {"a failed layout", false, true, true, true, 1, false},
        {"a failed layout over a gantt chart", true, true, true, false, 6, false},
    };
    for (const InstallCase& c : cases) {
        SCOPED_TRACE(c.name);
        AppState app;
        app.active_path = "/p/plan.mmd";
        app.document_text.text = kChart;
        if (c.shown_gantt) {
            GanttState old;
            old.model.title = "Old";
            app.diagram_state = std::move(old);
            app.active_view_title = "Old";
        } else {
            app.diagram_state.emplace<FlowchartFamilyState>();
            app.active_view_title = "Flow";
        }
        GanttBuildResult build;
        if (c.built) build = build_gantt_diagram(kChart, DiagramType::Gantt, pipeline::BuildContext(DiagramType::Gantt));
        std::optional<LayoutFailure> failure;
        // The failure is handed in directly, beside a chart that did lay out, so the install must
        // go by the record and not by the look of the layout.
        if (c.failed) failure = LayoutFailure{"gantt", "no font", LayoutStage::engine_layout};

        install_gantt_build(app, build, DiagramType::Gantt, failure, c.fit);

        EXPECT_EQ(app.diagram_state.index(), c.index_after);
        EXPECT_EQ(app.view.fit_pending, c.fit_after);
        EXPECT_EQ(app.document_status.layout_failure, c.built ? failure : std::nullopt);
        const bool installed = c.built && !c.failed;
        EXPECT_EQ(app.active_view_title, installed ? "Plan" : (c.shown_gantt ? "Old" : "Flow"));
        if (installed) {
            EXPECT_EQ(std::get<GanttState>(app.diagram_state).model.title, "Plan");
            EXPECT_EQ(status_of(app), "Gantt: 1 sections, 2 tasks");
        }
    }
}

TEST(GanttInstall, TheStatusNamesTheKindTheBuildWasMadeFor) {
    for (const auto& [kind, status] : {std::pair{DiagramType::Gantt, "Gantt: 1 sections, 2 tasks"},
                                       std::pair{DiagramType::PlantumlGantt, "PlantUML Gantt: 1 sections, 2 tasks"}}) {
        AppState app;
        // Read as Mermaid in both rows, so the status and the stored kind must come from the kind
        // given to the context and the install, not from the parser used.
        GanttBuildResult build = build_gantt_diagram(kChart, DiagramType::Gantt, pipeline::BuildContext(kind));
        install_gantt_build(app, build, kind, std::nullopt, false);
        EXPECT_EQ(status_of(app), status);
        EXPECT_EQ(std::get<GanttState>(app.diagram_state).kind, kind);
    }
}

// A state showing a chart from its text, with a source editor.
struct WriteBackFixture {
    explicit WriteBackFixture(std::string path, std::string text = kChart) {
        editor = ui.create("editor", 0);
        ui.add_trait(editor, ui2::TextInputTrait{});
        // Copied into the editor before the text is moved into the document below; the other order
        // could leave the editor with nothing.
        ui.trait<ui2::TextInputTrait>(editor).buffer.replace_all(text);
        app.editor.element = editor;
        app.active_path = std::move(path);
        app.document_text.text = std::move(text);
        GanttBuildResult build =
            build_gantt_diagram(app.document_text.text, DiagramType::Gantt, pipeline::BuildContext(DiagramType::Gantt));
        install_gantt_build(app, build, DiagramType::Gantt, std::nullopt, false);
    }
    const diagram::gantt::GanttDiagramModel& chart() { return std::get<GanttState>(app.diagram_state).model; }
    std::string editor_text() { return ui.trait<ui2::TextInputTrait>(editor).buffer.text(); }

    AppState app;
    ui2::UIContext ui;
    ui2::ElementId editor = 0;
};

// Ignores the model and returns the given text on every call, so a test decides what is read back.
// When a list is given it must outlive the printer, which adds each dialect asked for.
GanttTextPrinter printing(std::string text, std::vector<Dialect>* dialects = nullptr) {
    return [text = std::move(text), dialects](const diagram::gantt::GanttDiagramModel&, Dialect dialect) {
        if (dialects != nullptr) dialects->push_back(dialect);
        TextWriteResult written;
        written.text = text;
        return written;
    };
}

TEST(GanttWriteBack, APrintThatDoesNotReadBackNeverReplacesTheText) {
    // Holds a comment line that the canned print lacks, so a wrongly accepted print would show as
    // lost user text.
    const std::string user_text = "gantt\n  %% mine\n  section Build\n  Design :a1, 2024-01-01, 3d\n";
    struct Case {
        const char* name;
        GanttTextPrinter printer;
        std::string_view note;
    };
    const Case cases[] = {
        {"printed text with an error", printing("gantt\n  :a1, 2024-01-01, 3d\n"), kGanttDoesNotReadBackMessage},
        {"no writer", GanttTextPrinter{}, kGanttNotWrittenMessage},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        WriteBackFixture f("/p/plan.mmd", user_text);
        // A copy, so the chart on show keeps its label until an edit is accepted.
        diagram::gantt::GanttDiagramModel edited = f.chart();
        ASSERT_TRUE(edited.rename_task("a1", "Sketch"));
        EXPECT_FALSE(apply_gantt_model_edit(f.app, f.ui, edited, c.printer));
        EXPECT_EQ(f.app.document_text.text, user_text);
        EXPECT_EQ(f.editor_text(), user_text);
        EXPECT_EQ(f.chart().sections.at(0).tasks.at(0).label, "Design");
        EXPECT_EQ(f.app.error_notice.text, c.note);
        ASSERT_EQ(f.app.document_status.write_loss_entries.size(), 1u);
        EXPECT_EQ(f.app.document_status.write_loss_entries[0].message, c.note);
    }
}

TEST(GanttWriteBack, APrintThatReadsBackBecomesTheTextAndTheChart) {
    // Has no second task, while the edited model still has two, so finding one task afterwards
    // shows that the chart comes from the printed text and not from the model.
    const std::string printed = "gantt\n  title Plan\n  section Build\n  Sketch :a1, 2024-01-01, 3d\n";
    WriteBackFixture f("/p/plan.mmd");
    f.app.document_status.write_loss_entries.push_back({"", "an older note", diagram::text::WriteNoteCode::NotationLoss});
    diagram::gantt::GanttDiagramModel edited = f.chart();
    ASSERT_TRUE(edited.rename_task("a1", "Sketch"));
    EXPECT_TRUE(apply_gantt_model_edit(f.app, f.ui, edited, printing(printed)));
    EXPECT_EQ(f.app.document_text.text, printed);
    EXPECT_EQ(f.editor_text(), printed);
    // The edit has already installed the new chart, so no further build may be waiting.
    EXPECT_FALSE(f.app.document_text.rebuild_pending);
    EXPECT_TRUE(f.app.editor_document.unsaved);
    EXPECT_TRUE(f.app.document_status.write_loss_entries.empty());
    ASSERT_TRUE(std::holds_alternative<GanttState>(f.app.diagram_state));
    EXPECT_EQ(f.chart().sections.at(0).tasks.size(), 1u);
    EXPECT_EQ(f.chart().sections.at(0).tasks.at(0).label, "Sketch");
}

TEST(GanttWriteBack, PrintsInTheDialectOfThePathAndLeavesReadOnlyDocumentsAlone) {
    struct Case {
        const char* path;
        bool history_preview;
        std::vector<Dialect> asked;
    };
    // The printer is asked twice for one edit, both times in the dialect of the path; in a history
    // preview it is not asked at all.
    const Case cases[] = {
        {"/p/plan.mmd", false, {Dialect::mermaid, Dialect::mermaid}},
        {"/p/plan.pu", false, {Dialect::plantuml, Dialect::plantuml}},
        {"/p/plan.mmd", true, {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.path);
        WriteBackFixture f(c.path);
        f.app.previewing_local_history = c.history_preview;
        std::vector<Dialect> asked;
        // The result is not checked: the canned text is Mermaid even in the .pu row, and only the
        // dialects asked for count here.
        apply_gantt_model_edit(f.app, f.ui, f.chart(), printing(kChart, &asked));
        EXPECT_EQ(asked, c.asked);
        if (c.history_preview) {
            EXPECT_TRUE(f.app.document_status.write_loss_entries.empty());
        }
    }
}

}  // namespace
}  // namespace app
