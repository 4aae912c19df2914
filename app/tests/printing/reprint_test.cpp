/*
 * Checks the reprinting of diagram text, whose outcome is a variant holding either the written
 * text or a problem. The early tests run whole texts through reading and writing, while later ones
 * hand outcome_of_write and assess_lost_lines built input to fix which note or lost line decides
 * the outcome. Shifting is tested on its own, for problems found in text that begins further down
 * in a larger one.
 */
#include "app/printing/reprint.hpp"

#include <gtest/gtest.h>

#include "diagram/text/diagram_kind.hpp"

namespace diagram::text {
namespace {

// The file name picks the dialect, so the default a.mmd makes the text Mermaid.
ReprintOutcome reprint(const std::string& text, const std::string& name = "a.mmd") {
    return reprint_diagram_text(text, name, app::dialect_for_path(name), {});
}

// Gives null when the outcome holds written text. The pointer leads into the outcome, so it must
// not outlive it.
const ReprintProblem* problem_of(const ReprintOutcome& outcome) { return std::get_if<ReprintProblem>(&outcome); }

WriteNote note(std::string message, diagram::text::WriteNoteCode code) {
    WriteNote n;
    n.message = std::move(message);
    n.code = code;
    return n;
}

TEST(ReprintDiagramText, PrintsAReadableTextBackTheSameWayEachTime) {
    const std::string text = "flowchart LR\nA-->B\nB-->C\n";
    const ReprintOutcome first = reprint(text);
    const auto* written = std::get_if<TextWriteResult>(&first);
    // The streamed message is evaluated only when the assertion fails, and then the outcome holds
    // a problem, so the pointer is not null there.
    ASSERT_NE(written, nullptr) << problem_of(first)->message;
    EXPECT_EQ(written->text, "flowchart LR\n    A --> B\n    B --> C\n");
    EXPECT_EQ(std::get<TextWriteResult>(reprint(text)).text, written->text);
}

TEST(ReprintDiagramText, ProblemsOfTheText) {
    struct Case {
        const char* name;
        std::string text;
        std::string file;
        ReprintProblemKind kind;
        // Counted from 1 in the text; 0 means the problem belongs to no particular line.
        std::int32_t line;
        bool reason;
    };
    // In the error case the unfinished arrow is on the third line, so 3 is expected. Of these
    // kinds only the lost line carries a structured reason next to its message.
    for (const Case& c : {
             Case{"empty", "", "a.mmd", ReprintProblemKind::does_not_read, 0, false},
             Case{"error", "flowchart TD\n    A --> B\n    A -->\n", "a.mmd", ReprintProblemKind::does_not_read, 3, false},
             Case{"lost line", "erDiagram\n    A ||--o{ B : has\n    junk here\n", "a.mmd",
                  ReprintProblemKind::lost_lines, 3, true},
             Case{"gantt", "gantt\n    section S\n    :a1, 2024-01-01, 3d\n", "a.mmd",
                  ReprintProblemKind::does_not_read, 3, false},
         }) {
        const ReprintOutcome outcome = reprint(c.text, c.file);
        const ReprintProblem* problem = problem_of(outcome);
        ASSERT_NE(problem, nullptr) << c.name;
        EXPECT_EQ(problem->kind, c.kind) << c.name << ": " << problem->message;
        EXPECT_EQ(problem->line, c.line) << c.name;
        EXPECT_EQ(problem->reason.has_value(), c.reason) << c.name;
    }
    // An unrecognised flowchart statement is kept verbatim: nothing is lost.
    const ReprintOutcome tolerated = reprint("flowchart TD\n    A --> B\n    style\n");
    EXPECT_EQ(problem_of(tolerated), nullptr) << problem_of(tolerated)->message;
}

TEST(OutcomeOfWrite, EmptyTextThenPlannerLosses) {
    TextWriteResult empty;
    empty.notes = {note("outline contract: x", diagram::text::WriteNoteCode::PlannerLoss)};
    // The planner loss note is present as well, but an empty text is decided first.
    EXPECT_EQ(std::get<ReprintProblem>(outcome_of_write(empty)).kind, ReprintProblemKind::empty_text);

    TextWriteResult notation;
    notation.text = "flowchart TD\n";
    notation.notes = {note("a shape is written as a rectangle", diagram::text::WriteNoteCode::NotationLoss)};
    // A notation loss alone does not turn a written text into a problem.
    EXPECT_TRUE(std::holds_alternative<TextWriteResult>(outcome_of_write(notation)));

    // The notes are now a notation loss, a refusal and a planner loss, in that order. The refusal
    // is the first that counts, so its message is reported and "later" is not.
    TextWriteResult planner = notation;
    planner.notes.push_back(note("order not reproducible: y", diagram::text::WriteNoteCode::WriteRefused));
    planner.notes.push_back(note("later", diagram::text::WriteNoteCode::PlannerLoss));
    const ReprintProblem problem = std::get<ReprintProblem>(outcome_of_write(planner));
    EXPECT_EQ(problem.kind, ReprintProblemKind::planner_loss);
    EXPECT_EQ(problem.message, "order not reproducible: y");
    EXPECT_EQ(problem.line, 0);
}

TEST(ShiftReprintProblem, MovesLinesAndRendersTheReasonAgain) {
    ReprintProblem plain{ReprintProblemKind::does_not_read, "the text does not read", 0, std::nullopt};
    EXPECT_EQ(shift_reprint_problem(plain, 40).line, 40);
    plain.line = 3;
    EXPECT_EQ(shift_reprint_problem(plain, 40).line, 43);

    const ReprintOutcome lost = reprint("erDiagram\n    A ||--o{ B : has\n    junk here\n");
    const ReprintProblem shifted = shift_reprint_problem(std::get<ReprintProblem>(lost), 40);
    EXPECT_EQ(shifted.line, 43);
    ASSERT_TRUE(shifted.reason.has_value());
    EXPECT_EQ(shifted.reason->line, 43);
    // The line number is also part of the message, so moving the number alone would leave the two
    // disagreeing. The statement quoted in the reason stays the same.
    EXPECT_TRUE(shifted.message.starts_with("line 43 ")) << shifted.message;
    EXPECT_EQ(shifted.reason->statement, "junk here");
}

TEST(AssessLostLines, TheFirstLostLineInTextOrder) {
    using diagram::parser::ParseError;
    using diagram::parser::ParseErrorKind;
    using diagram::parser::Severity;
    const auto diag = [](std::int32_t line, ParseErrorKind kind, Severity severity = Severity::Warning,
                         std::int32_t from_include = 0) {
        ParseError e;
        e.line = line;
        e.kind = kind;
        e.severity = severity;
        e.from_include = from_include;
        e.message = "m" + std::to_string(line);
        return e;
    };
    const std::string text = "a\nb\nc\nd\n";
    const app::ReadContext flow{false, model::ViewType::Generic, Dialect::mermaid};
    const app::ReadContext custom{false, model::ViewType::Custom, Dialect::mermaid};

    // None of these is a loss here: an unrecognised statement in a Generic view, a plain note, and
    // a warning that comes from an include.
    EXPECT_FALSE(app::assess_lost_lines({diag(2, ParseErrorKind::Unrecognised), diag(3, ParseErrorKind::Note),
                                         diag(1, ParseErrorKind::StrayDelimiter, Severity::Warning, 1)},
                                        flow, text));
    const auto reason = app::assess_lost_lines(
        {diag(4, ParseErrorKind::PartiallyRead), diag(2, ParseErrorKind::Unrecognised)}, custom, text);
    ASSERT_TRUE(reason.has_value());
    EXPECT_EQ(reason->line, 2);
    EXPECT_EQ(reason->statement, "b");
    EXPECT_EQ(app::assess_lost_lines({diag(0, ParseErrorKind::Syntax, Severity::Error),
                                      diag(3, ParseErrorKind::SwallowedBlock)},
                                     flow, text)
                  ->line,
              3);
}

}  // namespace
}  // namespace diagram::text
