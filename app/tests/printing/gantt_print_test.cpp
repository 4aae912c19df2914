#include "app/printing/gantt_print.hpp"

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

TEST(GanttPrint, WithoutAWriterEveryDialectIsRefused) {
    for (const Dialect dialect : {Dialect::mermaid, Dialect::plantuml}) {
        EXPECT_TRUE(gantt_write_refused(print_gantt_model({}, dialect)));
    }
}

}  // namespace
}  // namespace app
