// The problems list of a document with 10,000 diagnostics: the rows alone,
// a rebuild over a list already on screen, and the first build of its
// elements, on a headless UI context.

#include <benchmark/benchmark.h>

#include <string>

#include "app/app_state.hpp"
#include "app/editor/diagnostics_state.hpp"
#include "app/editor/problems_panel.hpp"
#include "app/pipeline/document_status.hpp"
#include "ui2/core/context.hpp"
#include "ui2/layout/layout_pass.hpp"
#include "ui2/layout/measure_function.hpp"
#include "ui2/popup/theme.hpp"
#include "ui2/runtime/processors.hpp"
#include "ui2/text/headless_text_stack.hpp"

namespace {

constexpr int kDiagnostics = 10000;

// One statement per line, a diagnostic on each line in reverse order, every
// third an error, every fifth of a lost-line kind; the variant shifts which.
void fill(app::AppState& app, int variant = 0) {
    std::string text = "flowchart TD\n";
    std::vector<diagram::parser::ParseError> diagnostics;
    diagnostics.reserve(kDiagnostics);
    for (int i = 0; i < kDiagnostics; ++i) text += "  node" + std::to_string(i) + " --> next" + std::to_string(i) + "\n";
    for (int i = kDiagnostics; i > 0; --i) {
        diagram::parser::ParseError d;
        d.line = i + 1;
        d.end_line = i + 1;
        // Adding the variant moves the pattern along the lines. With variant 0, i = 3 is an error;
        // with variant 1, k is 4 and the same line becomes a warning.
        const int k = i + variant;
        d.message = "statement " + std::to_string(k) + " could not be read";
        d.severity = k % 3 == 0 ? diagram::parser::Severity::Error : diagram::parser::Severity::Warning;
        d.kind = k % 5 == 0 ? diagram::parser::ParseErrorKind::Unrecognised : diagram::parser::ParseErrorKind::Note;
        diagnostics.push_back(std::move(d));
    }
    app.document_text.text = std::move(text);
    app::set_document_diagnostics(app, std::move(diagnostics));
}

void BM_ProblemRows10k(benchmark::State& state) {
    auto app = app::make_app_state();
    // Filled once, because building the rows leaves the input as it was and every iteration can
    // read it again.
    fill(*app);
    for (auto _ : state) {
        auto rows = app::build_problem_rows(app->document_status, app->document_text.text);
        benchmark::DoNotOptimize(rows.data());
    }
}
BENCHMARK(BM_ProblemRows10k)->Unit(benchmark::kMillisecond);

void BM_ProblemsPanelRebuild10k(benchmark::State& state) {
    // The measure function set below is built on this stack, which is declared before ui and so is
    // destroyed after it.
    ui2::text::HeadlessTextStack stack(ui2::text::builtin_font_specs(), nullptr);
    ui2::UIContext ui;
    ui2::install_layout_pass(ui);
    ui.set_measure_func(ui2::runtime::make_measure_function(ui, stack.text_measure(), &stack.layout_engine()));
    ui2::UITheme theme;
    theme.ui_font = stack.resolve(ui2::text::FontRole::ui);
    ui2::set_context_theme(ui, theme);
    auto app = app::make_app_state();
    // The app is given the same font handle as the theme, so both refer to one resolved font.
    app->font_resources.regular = theme.ui_font;
    fill(*app);
    const ui2::ElementId section = ui.create(std::string("section_problems"), 0);
    app::build_problems_panel(ui, *app, section);
    // Stands in for real visibility: the section reports itself as shown throughout the run.
    app->diagnostics_ui.problems_section.shown = [] { return true; };
    // The first build happens here, outside the timing, so that the loop only meets a list that
    // already has its rows.
    app::update_problems_panel(*app, ui);
    int variant = 0;
    for (auto _ : state) {
        // New diagnostics in every row: each label, letter and icon changes.
        state.PauseTiming();
        // The increment comes first, so the first timed update gets variant 1 and not the variant
        // 0 already on screen. The number in each message changes every time.
        fill(*app, ++variant);
        state.ResumeTiming();
        app::update_problems_panel(*app, ui);
        benchmark::DoNotOptimize(app->diagnostics_ui.problem_rows.size());
    }
    // Checks that the last update still produced one row per diagnostic, so a run that dropped
    // rows cannot pass as a fast one.
    if (app->diagnostics_ui.problem_rows.size() != kDiagnostics) state.SkipWithError("rows missing");
}
BENCHMARK(BM_ProblemsPanelRebuild10k)->Unit(benchmark::kMillisecond);

}  // namespace

namespace {

// The first build, into an empty list.
void BM_ProblemsPanelFirstBuild10k(benchmark::State& state) {
    ui2::text::HeadlessTextStack stack(ui2::text::builtin_font_specs(), nullptr);
    ui2::UIContext ui;
    ui2::install_layout_pass(ui);
    ui.set_measure_func(ui2::runtime::make_measure_function(ui, stack.text_measure(), &stack.layout_engine()));
    ui2::UITheme theme;
    theme.ui_font = stack.resolve(ui2::text::FontRole::ui);
    ui2::set_context_theme(ui, theme);
    auto app = app::make_app_state();
    app->font_resources.regular = theme.ui_font;
    fill(*app);
    const ui2::ElementId section = ui.create(std::string("section_problems"), 0);
    app::build_problems_panel(ui, *app, section);
    // No update follows here, unlike in the rebuild benchmark, since the first one is what the
    // loop measures.
    app->diagnostics_ui.problems_section.shown = [] { return true; };
    for (auto _ : state) {
        state.PauseTiming();
        // The three resets belong together. Destroying the children leaves the stored row elements
        // stale, so they are cleared, and the diagnostics are the same in every iteration, so the
        // revision remembered from the last build has to be dropped too.
        ui.destroy_children(app->diagnostics_ui.problems_list_id);
        app->diagnostics_ui.problem_row_elements.clear();
        app->diagnostics_ui.problems_built_revision.reset();
        state.ResumeTiming();
        app::update_problems_panel(*app, ui);
    }
}
BENCHMARK(BM_ProblemsPanelFirstBuild10k)->Unit(benchmark::kMillisecond);

}  // namespace
