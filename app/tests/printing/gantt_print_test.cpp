#include "app/printing/gantt_print.hpp"
#include "app/reading/gantt_reading.hpp"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace app {
namespace {

using diagram::text::Dialect;
using diagram::text::TextWriteResult;
using diagram::text::WriteNoteCode;

constexpr const char* kGood = "gantt\n  section S\n  T :t1, 2024-01-01, 1d\n";

TEST(GanttPrint, ReadsThePrintedTextBackBeforeItMayReplaceAnything) {
    struct Case {
        const char* name;
        std::vector<std::string> prints;  // one per call, the last repeated
        const char* note;                 // nullptr: none
        bool refused;
    };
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
        const Dialect own = reading == &mermaid ? Dialect::mermaid : Dialect::plantuml;
        for (const Dialect dialect : {Dialect::mermaid, Dialect::plantuml}) {
            SCOPED_TRACE(std::to_string(static_cast<int>(own)) + " to " + std::to_string(static_cast<int>(dialect)));
            const TextWriteResult written = print_gantt_model(reading->model, dialect);
            EXPECT_FALSE(gantt_write_refused(written)) << written.text;
            if (dialect == own) EXPECT_NE(written.text.find("mine"), std::string::npos) << written.text;
            const GanttReading back = read_gantt_text(written.text, dialect);
            ASSERT_FALSE(back.model.sections.empty()) << written.text;
            ASSERT_FALSE(back.model.sections.back().tasks.empty()) << written.text;
            EXPECT_EQ(back.model.sections.back().tasks.front().label, "Design") << written.text;
        }
    }
    EXPECT_TRUE(gantt_write_refused(print_gantt_model({}, Dialect::mermaid, GanttTextPrinter{})));
}

}  // namespace
}  // namespace app
