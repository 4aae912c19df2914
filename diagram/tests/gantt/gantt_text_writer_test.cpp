/*
 * Checks that the dialect argument chooses the writer, judged by the opening header statement of
 * the written document.
 */
#include "diagram/gantt/gantt_text_writer.hpp"

#include <gtest/gtest.h>

#include <string>

namespace {

using namespace diagram::gantt;
namespace text = diagram::text;

std::string first_header_line(const text::TextDocument& doc) {
    // Takes the last statement of the header part, or an empty string if that part has none.
    const auto& header = text::statements_of_part(doc.parts, text::document_part::header);
    return header.empty() ? std::string() : header.back().text;
}

TEST(GanttTextWriter, DialectPicksTheWriter) {
    GanttDiagramModel m;
    m.sections.push_back(GanttSection{{}, "s1", {}});
    EXPECT_EQ(text::statements_of_part(write_gantt_text(m, text::Dialect::plantuml).parts, text::document_part::header)
                  .at(0)
                  .text,
              "@startgantt");
    // Dialect values other than plantuml, even ones far out of range such as 255, end up at the
    // Mermaid writer.
    for (std::uint8_t value : {0, 2, 255}) {
        EXPECT_EQ(first_header_line(write_gantt_text(m, static_cast<text::Dialect>(value))), "gantt")
            << int(value);
    }
}

}  // namespace
