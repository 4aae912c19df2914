/*
 * Checks how a Gantt model is printed and how the printed text is tested by reading it back. The
 * first test drives print_gantt_model with a scripted printer to reach each outcome; the next uses
 * the real writers in both dialects. The later tests compare rewrite_reading with
 * rewrite_reading_checked and call check_gantt_round_trip on texts chosen by hand. A problem shows
 * up as a note on the result: some notes refuse the text, while others leave it usable and
 * describe the difference.
 */
#include "app/printing/gantt_print.hpp"
#include "app/reading/gantt_reading.hpp"

#include <gtest/gtest.h>

#include <fstream>
#include <iterator>
#include <string>
#include <vector>

namespace app {
namespace {

using diagram::text::Dialect;
using diagram::text::TextWriteResult;
using diagram::text::WriteNoteCode;

// One labelled task with a start and a length, enough to be read back without error.
constexpr const char* kGood = "gantt\n  section S\n  T :t1, 2024-01-01, 1d\n";

// The printer is called once for the model and again for the model read back from the first text;
// the two texts are then compared. The scripted printer ignores the model it is given, so the
// outcome depends on the listed texts alone.
TEST(GanttPrint, ReadsThePrintedTextBackBeforeItMayReplaceAnything) {
    struct Case {
        const char* name;
        std::vector<std::string> prints;  // one per call, the last repeated
        const char* note;                 // nullptr: none
        bool refused;
    };
    // An empty text or one that cannot be read is refused. A text that reads back but prints
    // differently, here 1d against 2d, is kept and gets a note, so the third kind of problem must
    // not be treated as a refusal. The note pointers are compared as C strings below, so the
    // message constants have to end in a null character.
    const Case cases[] = {
        {"a text that reads back and prints the same", {kGood}, nullptr, false},
        {"no writer for the dialect", {""}, kGanttNotWrittenMessage.data(), true},
        {"a text that does not read back", {"gantt\n  :t1, 2024-01-01, 1d\n"}, kGanttDoesNotReadBackMessage.data(),
         true},
        {"a text that prints otherwise when read back", {kGood, "gantt\n  T :t1, 2024-01-01, 2d\n"},
         kGanttWritesDifferentlyMessage.data(), false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        std::size_t calls = 0;
        const GanttTextPrinter printer = [&](const diagram::gantt::GanttDiagramModel&, Dialect) {
            TextWriteResult written;
            // Takes the next scripted text and stays on the last one. With one text, calls 0 and 1
            // both give index 0; with two, they give 0 and 1. The list must not be empty, as
            // size() - 1 would wrap around.
            written.text = c.prints[std::min(calls++, c.prints.size() - 1)];
            return written;
        };
        const TextWriteResult written = print_gantt_model({}, Dialect::mermaid, printer);
        EXPECT_EQ(gantt_write_refused(written), c.refused);
        if (c.note == nullptr) {
            EXPECT_TRUE(written.notes.empty());
        } else {
            ASSERT_EQ(written.notes.size(), 1u);
            EXPECT_EQ(written.notes[0].message, c.note);
            // Ties the note's code to the outcome in both directions: a refused text carries
            // WriteRefused, and a text that is kept must not.
            EXPECT_EQ(written.notes[0].code == WriteNoteCode::WriteRefused, c.refused);
        }
    }
}

// The build's writers: a chart read in one dialect prints in both, the
// printed text reads back to the same tasks, and the user's comment stays.
TEST(GanttPrint, TheWritersPrintAChartInBothDialects) {
    const GanttReading mermaid = read_gantt_text("gantt\n  %% mine\n  section S\n  Design :t1, 2024-01-01, 3d\n",
                                                 Dialect::mermaid);
    const GanttReading plantuml = read_gantt_text(
        "@startgantt\n' mine\nProject starts 2024-01-01\n[Design] lasts 3 days\n@endgantt\n", Dialect::plantuml);
    for (const GanttReading* reading : {&mermaid, &plantuml}) {
        ASSERT_TRUE(gantt_reading_is_usable(*reading));
        // Tells the chart's source dialect by comparing addresses, as the loop runs over pointers
        // to the two readings.
        const Dialect own = reading == &mermaid ? Dialect::mermaid : Dialect::plantuml;
        for (const Dialect dialect : {Dialect::mermaid, Dialect::plantuml}) {
            SCOPED_TRACE(std::to_string(static_cast<int>(own)) + " to " + std::to_string(static_cast<int>(dialect)));
            const TextWriteResult written = print_gantt_model(reading->model, dialect);
            EXPECT_FALSE(gantt_write_refused(written)) << written.text;
            // The comment is looked for where the dialect stays the same; for a change of dialect
            // the test makes no demand.
            if (dialect == own) {
                EXPECT_NE(written.text.find("mine"), std::string::npos) << written.text;
            }
            const GanttReading back = read_gantt_text(written.text, dialect);
            ASSERT_FALSE(back.model.sections.empty()) << written.text;
            // Looks at the last section, which leaves open whether the reader puts others before
            // it. The two ASSERT checks must come before front(), which needs a task to be there.
            ASSERT_FALSE(back.model.sections.back().tasks.empty()) << written.text;
            EXPECT_EQ(back.model.sections.back().tasks.front().label, "Design") << written.text;
        }
    }
    // A default-constructed printer holds nothing to call, and the result has to be a refusal
    // rather than a crash.
    EXPECT_TRUE(gantt_write_refused(print_gantt_model({}, Dialect::mermaid, GanttTextPrinter{})));
}

// Gives one line per note with subject, message and code number, so a whole list can be compared
// at once, and no notes give an empty string.
std::string notes_of(const TextWriteResult& written) {
    std::string out;
    for (const auto& note : written.notes) {
        out += "[" + note.subject + "] " + note.message + " #" + std::to_string(static_cast<int>(note.code)) + "\n";
    }
    return out;
}

// Returns the reading even when it is not usable, since ASSERT cannot be used in a function with a
// return value.
GanttReading read_chart(const std::string& text, Dialect dialect) {
    GanttReading reading = read_gantt_text(text, dialect);
    EXPECT_TRUE(gantt_reading_is_usable(reading)) << text;
    return reading;
}

// Written exactly as the PlantUML writer would write it, with requires and not lasts. The
// round-trip cases below rely on that: the same chart worded with lasts is the one that must be
// noted.
const std::string kPlantumlChart = "@startgantt\nProject starts 2024-01-01\n[Design] requires 3 days\n@endgantt\n";
const std::string kMermaidChart = "gantt\n    section S\n    Design :t1, 2024-01-01, 3d\n";

// The name is on the start line in PlantUML and a note in Mermaid; the
// check adds nothing to a chart that reads back.
TEST(RewriteReading, DiagramNameByDialect) {
    GanttReading named = read_chart(kPlantumlChart, Dialect::plantuml);
    // Set by hand, because the chart text has a bare start line. The same model can then be
    // written with and without a name.
    named.model.diagram_name = "Plan";
    const TextWriteResult plantuml = rewrite_reading_checked(named.model, Dialect::plantuml);
    EXPECT_TRUE(plantuml.text.starts_with("@startgantt Plan\n")) << plantuml.text;
    // The name has a place in PlantUML, so neither the writer nor the check has anything to say.
    EXPECT_EQ(notes_of(plantuml), "");

    const TextWriteResult mermaid = rewrite_reading_checked(named.model, Dialect::mermaid);
    EXPECT_EQ(mermaid.text.find("Plan"), std::string::npos) << mermaid.text;
    // Taken from the unchecked writing as a baseline. The name's note has to be the last one, with
    // code number 0 and no subject; earlier notes are allowed.
    const std::string writer = notes_of(rewrite_reading(named.model, Dialect::mermaid));
    EXPECT_TRUE(writer.ends_with("[] the diagram name is dropped in Mermaid #0\n")) << writer;
    EXPECT_EQ(notes_of(mermaid), writer);

    const GanttReading unnamed = read_chart(kPlantumlChart, Dialect::plantuml);
    for (const Dialect dialect : {Dialect::mermaid, Dialect::plantuml}) {
        const std::string notes = notes_of(rewrite_reading_checked(unnamed.model, dialect));
        EXPECT_EQ(notes.find("diagram name"), std::string::npos) << notes;
    }
}

// Read, written in the chart's own dialect and read again: the same chart
// (its dump), for charts that use most of what each dialect says.
TEST(CheckGanttRoundTrip, RichChartsReadBackAlikeInTheirOwnDialect) {
    // Reads the whole file into a string. A file that cannot be opened gives an empty string and
    // no error, which is why the check after it must come before the text is used.
    const std::string release_plan = [] {
        std::ifstream in(std::string(KORVANE_TEST_DATA) + "/../../../diagram/tests/data/plantuml/gantt/release_plan.puml");
        return std::string(std::istreambuf_iterator<char>(in), {});
    }();
    ASSERT_FALSE(release_plan.empty());
    // The two inline charts touch many features at once, such as closed days, named dates,
    // resources, progress, milestones and links, so that a feature lost in writing shows as a
    // difference in the dump.
    const struct {
        const char* name;
        std::string text;
        Dialect dialect;
    } cases[] = {
        {"PlantUML release plan", release_plan, Dialect::plantuml},
        {"PlantUML calendar",
         "@startgantt\n' plan\nProject starts 2024-01-08\nsaturday are closed\nsunday are closed\n"
         "2024-01-15 to 2024-01-16 are named [Holiday]\n-- Design --\n[Design] as [D] lasts 5 days\n"
         "[D] is colored in LightBlue\nthen [Build] lasts 8 days\n[Build] on {Alice} {Bob:50%}\n"
         "[Build] is 40% completed\n-- QA --\n[Review] starts at [Build]'s end and lasts 3 days\n"
         "[Launch] happens at [Review]'s end\nnote bottom\n  ship it\nend note\n@endgantt\n",
         Dialect::plantuml},
        {"Mermaid chart",
         "gantt\n    title Plan\n    dateFormat YYYY-MM-DD\n    excludes weekends\n    %% work\n"
         "    section Build\n    Design :done, d1, 2024-01-01, 3d\n    Code :active, c1, after d1, 5d\n"
         "    section Ship\n    Release :milestone, r1, after c1, 0d\n    click d1 href \"https://example.invalid\"\n",
         Dialect::mermaid},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const GanttReading reading = read_chart(c.text, c.dialect);
        // Repeats the helper's check as an ASSERT, so an unusable chart ends the test instead of
        // being written.
        ASSERT_TRUE(gantt_reading_is_usable(reading));
        const TextWriteResult written = rewrite_reading_checked(reading.model, c.dialect);
        // Other notes from the writer are accepted; just those that begin with not reproducible
        // mean that the round trip failed.
        for (const diagram::text::WriteNote& note : written.notes)
            EXPECT_FALSE(note.message.starts_with("not reproducible")) << note.message << "\n" << written.text;
    }
}

// Hands the check a model together with a text that need not come from it, so each kind of
// mismatch can be set up directly.
TEST(CheckGanttRoundTrip, NotesOfATextThatDoesNotReproduceTheChart) {
    const GanttReading mermaid = read_chart(kMermaidChart, Dialect::mermaid);
    const GanttReading plantuml = read_chart(kPlantumlChart, Dialect::plantuml);
    // A PlantUML text in the writer's own form, which lets a Mermaid chart be paired with a text
    // that writes itself the same.
    const std::string plantuml_text = rewrite_reading(plantuml.model, Dialect::plantuml).text;
    struct Case {
        const char* name;
        const GanttReading* reading;
        std::string text;
        Dialect dialect;
        std::string note_start;  // empty: no note
    };
    // The call names the target dialect alone, so the chart's own dialect has to come from the
    // model. In its own dialect the text must describe the same chart: Build in place of Design is
    // noted. In the other dialect the charts are not compared, and the text merely has to write
    // itself again unchanged; the wording with lasts fails that, as it is written back with
    // requires. A text with an error is noted before either question arises.
    const Case cases[] = {
        {"the chart's own text", &mermaid, kMermaidChart, Dialect::mermaid, ""},
        {"a text with an error", &mermaid, "gantt\n    section S\n    :t1, 2024-01-01, 3d\n", Dialect::mermaid,
         "not reproducible: the written text does not read back"},
        {"another task list in the own dialect", &mermaid,
         "gantt\n    section S\n    Build :t1, 2024-01-01, 3d\n", Dialect::mermaid, "not reproducible: - G "},
        // Read from Mermaid, written as PlantUML: only the re-writing counts.
        {"the other dialect, another chart", &mermaid, plantuml_text, Dialect::plantuml, ""},
        {"the other dialect, not its own form", &mermaid,
         "@startgantt\nProject starts 2024-01-01\n[Design] lasts 3 days\n@endgantt\n", Dialect::plantuml,
         "not reproducible: the written text writes itself differently"},
        {"the own dialect, not its own form", &plantuml,
         "@startgantt\nProject starts 2024-01-01\n[Design] lasts 3 days\n@endgantt\n", Dialect::plantuml,
         "not reproducible: the written text writes itself differently"},
    };
    for (const Case& c : cases) {
        const std::optional<diagram::text::WriteNote> note =
            check_gantt_round_trip(c.reading->model, c.text, c.dialect);
        if (c.note_start.empty()) {
            // GoogleTest evaluates the streamed message just when the check fails, and a failure
            // here means that the note holds a value, so reading its message is valid then.
            EXPECT_FALSE(note.has_value()) << c.name << ": " << note->message;
            continue;
        }
        ASSERT_TRUE(note.has_value()) << c.name;
        EXPECT_TRUE(note->message.starts_with(c.note_start)) << c.name << ": " << note->message;
        EXPECT_EQ(note->subject, "") << c.name;
        // Reported as a loss and not as WriteRefused, so a failed round trip does not by itself
        // refuse the text. The empty subject shows that the note concerns the chart as a whole.
        EXPECT_EQ(note->code, WriteNoteCode::PlannerLoss) << c.name;
    }
}

}  // namespace
}  // namespace app
