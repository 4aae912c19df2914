/*
 * Reads C4-PlantUML source, writes the model back and compares the texts. The reading supplies
 * more than the model: its comments and statement spans become trivia and places, which let the
 * writer put back comments and the order of statements. One test starts from canonical texts and
 * expects no change; the other starts from looser texts and runs the trip twice, so that the
 * second pass proves the first result stable.
 */
#include "diagram/c4/c4_plantuml_reader.hpp"
#include "diagram/c4/c4_plantuml_writer.hpp"
#include "diagram/c4/c4_view_types.hpp"
#include "diagram/text/dialect.hpp"
#include "diagram/text/placement.hpp"
#include "diagram/text/plan_placement.hpp"
#include "diagram/text/writer_core.hpp"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

namespace c4 = diagram::c4;
namespace text = diagram::text;
namespace pu = diagram::parser::plantuml;

// Where the reading put the legend and the Lay_ statements: the enclosing
// boundary and the next anchoring statement at the same depth.
std::vector<text::StatementPlace> places_of(const std::vector<text::StatementSpan>& spans) {
    std::vector<text::StatementPlace> places;
    for (std::size_t i = 0; i < spans.size(); ++i) {
        const text::StatementSpan& s = spans[i];
        // The span that ends a block is not a statement of its own, so it gets no place. The
        // prefix test takes in every key that begins with @setting:lay.
        if (s.closes_block || !(s.key == "@setting:legend" || s.key.starts_with("@setting:lay"))) continue;
        // The last member stays empty when no anchoring statement follows at this depth.
        text::StatementPlace place{s.key, s.parent_key, {}};
        for (std::size_t j = i + 1; j < spans.size(); ++j) {
            // The search must end with the enclosing block; otherwise a later span with the same
            // parent key, beyond the block, could be taken as the neighbour.
            if (spans[j].closes_block && spans[j].key == s.parent_key) break;
            // Comparing parents skips the content of nested blocks. For a statement in boundary b
            // followed by a boundary c with children, the children have parent c and are passed
            // over, while the next statement with parent b can match.
            if (!spans[j].closes_block && spans[j].parent_key == s.parent_key && text::is_anchor_key(spans[j].key)) {
                place.before = spans[j].key;
                break;
            }
        }
        places.push_back(std::move(place));
    }
    return places;
}

// Joins the results of both halves: the errors come from reading the source, the notes from
// writing the model.
struct RoundTrip {
    std::string text;
    std::vector<text::WriteNote> notes;
    std::vector<diagram::parser::ParseError> errors;
};

// The view is the caller's choice and is not taken from the directive in the source. Reading
// errors do not stop the trip; they are handed back for the caller to judge.
RoundTrip read_and_write(const std::string& source, c4::C4ViewType view) {
    const pu::C4PlantUmlParseResult reading = pu::parse_c4_plantuml(source);
    text::TriviaReading kept;
    kept.text = source;
    kept.kept_lines = reading.comments;
    // This is a pointer into the reading, not a copy, so the reading has to stay alive and
    // unchanged while the trivia is placed.
    kept.spans = &reading.statements;
    const text::Trivia trivia = text::place_trivia(kept);
    const std::vector<text::StatementPlace> places = places_of(reading.statements);
    text::TextDocument document;
    c4::write_c4_text(document, reading.model, view, trivia, places, text::Dialect::plantuml);
    RoundTrip out;
    // The same trivia goes to the writer and to the renderer. The writer needs it too, because a
    // kept line may already include the C4 library.
    out.text = text::render_document_text(document, text::dialect_profile(text::Dialect::plantuml), trivia).text;
    out.notes = document.notes;
    out.errors = reading.errors;
    return out;
}

// Canonical C4-PlantUML texts read and write back unchanged, comments and
// order kept.
TEST(C4PlantUmlRoundTrip, CanonicalTextsComeBackUnchanged) {
    struct Case {
        const char* name;
        c4::C4ViewType view;
        std::string text;
    };
    // The rows also fix the canonical order: title before includes, settings before the first
    // blank line, AddProperty before the element it describes, and a relationship that ends at a
    // note after the notes. SetPropertyHeader appears once, although two systems have properties
    // under it.
    const Case cases[] = {
        {"container example", c4::c4_view::container,
         "@startuml\n"
         "'!korx_diagram c4-container\n"
         "!include <C4/C4_Container>\n"
         "\n"
         "' people first\n"
         "Person(u, \"User\")\n"
         "System_Boundary(b, \"Shop\") {\n"
         "    Container(api, \"API\", \"Go\", \"Serves the app\", $tags=\"backend\")\n"
         "}\n"
         "Rel(u, api, \"Uses\", \"HTTPS\")\n"
         "@enduml\n"},
        {"title, tags, arrows and Lay_", c4::c4_view::context,
         "@startuml\n"
         "'!korx_diagram c4-context\n"
         "title Shop\\nfront\n"
         "!include <C4/C4_Context>\n"
         "AddElementTag(\"vip\", $bgColor=\"#ff0000\")\n"
         "LAYOUT_LEFT_RIGHT()\n"
         "\n"
         "Person(u, \"User\", $tags=\"vip\")\n"
         "System(s, \"Shop\")\n"
         "u --> s : uses\n"
         "Lay_R(u, s)\n"
         "Rel(s, u, \"Mails\")\n"
         "@enduml\n"},
        {"properties and notes", c4::c4_view::context,
         "@startuml\n"
         "'!korx_diagram c4-context\n"
         "!include <C4/C4_Context>\n"
         "\n"
         "SetPropertyHeader(\"Key\", \"Val\")\n"
         "AddProperty(\"owner\", \"team a\")\n"
         "System(s, \"Shop\")\n"
         "AddProperty(\"tier\", \"1\")\n"
         "System(t, \"Stock\")\n"
         "\n"
         "note right of s : sells\n"
         "note \"free text\" as N1\n"
         "Rel(N1, t)\n"
         "SHOW_LEGEND()\n"
         "@enduml\n"},
        {"dynamic indexes", c4::c4_view::dynamic,
         "@startuml\n"
         "'!korx_diagram c4-dynamic\n"
         "!include <C4/C4_Dynamic>\n"
         "\n"
         "Container(a, \"A\")\n"
         "Container(b, \"B\")\n"
         "setIndex(5)\n"
         "Rel(a, b, \"first\")\n"
         "increment(3)\n"
         "Rel(b, a, \"second\")\n"
         "@enduml\n"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const RoundTrip once = read_and_write(c.text, c.view);
        EXPECT_EQ(once.text, c.text);
        // A canonical text must give neither reading errors nor loss notes. Each one is reported
        // as a failure of its own without ending the loop.
        for (const diagram::parser::ParseError& e : once.errors) ADD_FAILURE() << e.line << ": " << e.message;
        for (const text::WriteNote& n : once.notes) ADD_FAILURE() << n.subject << ": " << n.message;
    }
}

// Texts that are not canonical settle on the canonical form, which then
// reads and writes back unchanged.
TEST(C4PlantUmlRoundTrip, TextsSettleOnTheCanonicalForm) {
    struct Case {
        const char* name;
        std::string text;
        std::string canonical;
    };
    // In each row the writer adds the directive line and the blank line before the body.
    // Lay_Distance(a, b) has no distance to write and becomes Lay_D(a, b). UpdateRelStyle with
    // only a text colour comes back with an empty line colour beside it, and two spaces of
    // indentation become four.
    const Case cases[] = {
        {"another library keeps its include and gets the C4 one",
         "@startuml\n!include <office/Servers/database_server>\nSystem(a, \"A\")\n@enduml\n",
         "@startuml\n'!korx_diagram c4-context\n!include <office/Servers/database_server>\n!include <C4/C4_Context>\n"
         "\nSystem(a, \"A\")\n@enduml\n"},
        {"a local file is no C4 include", "@startuml\n!include style.puml\nSystem(a, \"A\")\n@enduml\n",
         "@startuml\n'!korx_diagram c4-context\n!include style.puml\n!include <C4/C4_Context>\n"
         "\nSystem(a, \"A\")\n@enduml\n"},
        {"Lay_Distance without a distance", 
         "@startuml\n!include <C4/C4_Context>\nSystem(a, \"A\")\nSystem(b, \"B\")\nLay_Distance(a, b)\n"
         "Rel(a, b)\n@enduml\n",
         "@startuml\n'!korx_diagram c4-context\n!include <C4/C4_Context>\n\nSystem(a, \"A\")\nSystem(b, \"B\")\n"
         "Lay_D(a, b)\nRel(a, b)\n@enduml\n"},
        {"default relation style and indentation",
         "@startuml\n!include <C4/C4_Context>\nUpdateRelStyle($textColor=\"red\")\nBoundary(b, \"B\") {\n"
         "  System(a, \"A\")\n}\n@enduml\n",
         "@startuml\n'!korx_diagram c4-context\n!include <C4/C4_Context>\n"
         "UpdateRelStyle($textColor=\"red\", $lineColor=\"\")\n\nBoundary(b, \"B\") {\n    System(a, \"A\")\n}\n"
         "@enduml\n"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const RoundTrip once = read_and_write(c.text, c4::c4_view::context);
        EXPECT_EQ(once.text, c.canonical);
        // Feeds the first output back in. Equality with the same canonical text shows that the
        // form is a fixed point and does not drift with every save.
        const RoundTrip twice = read_and_write(once.text, c4::c4_view::context);
        EXPECT_EQ(twice.text, c.canonical);
        for (const diagram::parser::ParseError& e : twice.errors) ADD_FAILURE() << e.line << ": " << e.message;
    }
}

}  // namespace
