#include "diagram/classdiag/class_writer.hpp"

#include "diagram/classdiag/class_reader.hpp"
#include "diagram/text/placement.hpp"
#include "diagram/text/writer_core.hpp"

#include <gtest/gtest.h>

#include <string>

namespace diagram::classdiag {
namespace {

using text::Statement;

std::string rewrite(std::string_view source) {
    const ClassDiagramReading reading = read_mermaid_class_diagram(source);
    text::TriviaReading kept;
    kept.text = source;
    kept.kept_lines = reading.comment_lines;
    kept.spans = &reading.statements;
    const text::Trivia trivia = text::place_trivia(kept);
    return text::render_document_text(write_mermaid_class_text(reading.model, trivia),
                                      text::dialect_profile(text::Dialect::mermaid), trivia)
        .text;
}

struct RoundTripCase {
    const char* name;
    const char* text;
};

class MermaidClassRoundTrip : public ::testing::TestWithParam<RoundTripCase> {};

// Canonical text comes back byte for byte, comments and order included.
TEST_P(MermaidClassRoundTrip, CanonicalTextIsKept) { EXPECT_EQ(rewrite(GetParam().text), GetParam().text); }

INSTANTIATE_TEST_SUITE_P(
    Texts, MermaidClassRoundTrip,
    ::testing::Values(
        RoundTripCase{"Relations", "classDiagram\n    Animal <|-- Duck\n    Car *--> Engine\n    Dog ..|> Animal\n"},
        RoundTripCase{"ClassBlock",
                      "classDiagram\n    class Animal~T~[\"Pet\"] {\n        <<interface>>\n        +String name\n"
                      "        +move(int distance)$ bool\n    }\n"},
        RoundTripCase{"MemberComments",
                      "classDiagram\n    %% the ducks\n    class Duck {\n        %% its beak\n        +beak\n"
                      "        +swim()\n    }\n    Duck --> Pond : swims in\n"},
        RoundTripCase{"NotesAndStyles",
                      "classDiagram\n    class Shape\n\n    note for Shape \"Hello\"\n    note \"free\"\n\n"
                      "    cssClass \"Shape\" highlight\n    classDef hot fill:#ff0000,font-size:12px\n    style Shape stroke:#0000ff\n\n"
                      "    click Shape href \"docs.html\" \"tip\" _blank\n"},
        RoundTripCase{"Namespace", "classDiagram\n    namespace Shapes {\n        class Square\n        class Circle\n"
                                   "    }\n    Square --> Circle\n"},
        RoundTripCase{"Multiplicities", "classDiagram\n    Animal \"1\" *-- \"many\" Leg : has\n"},
        RoundTripCase{"Lollipops", "classDiagram\n    Shape ()-- Circle\n    Square --() Form\n"},
        RoundTripCase{"Direction", "classDiagram\n    direction LR\n\n    A --> B\n"}),
    [](const ::testing::TestParamInfo<RoundTripCase>& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace diagram::classdiag
