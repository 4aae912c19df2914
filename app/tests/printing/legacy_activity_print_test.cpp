/*
 * Reads legacy PlantUML activity text, adopts it into a canonical document and checks what
 * write_view_text gives back. The adopting helper stores the graph through the model bridge and
 * the reader's statements as a view property, so the writer has both at hand. One test expects the
 * unedited text back with no notes. The other edits the model after adoption and expects either
 * updated text or an empty text with a refusal note.
 */
#include "app/printing/canonical_print.hpp"

#include <gtest/gtest.h>

#include <random>
#include <string>

#include "app/reading/text_reading.hpp"
#include "diagram/plantuml/legacy_activity.hpp"
#include "model/bridge/flow_import.hpp"

namespace app {
namespace {

using diagram::text::Dialect;

// A document holding a legacy activity reading the way the reading route
// adopts it: the graph through the model bridge, the map as a view property.
model::CanonicalDocument adopted(const std::string& text) {
    const diagram::parser::plantuml::LegacyActivityReading reading =
        diagram::parser::plantuml::read_legacy_activity(text);
    EXPECT_TRUE(reading.result.diagnostics.empty()) << text;
    std::mt19937 random(7);
    ReadingOptions options;
    options.preferred_name = "Flow";
    model::CanonicalDocument document = new_reading_document(options, random);
    // The id is a copy, so it stays valid while the bridge call below changes the document.
    const std::string view_id = document.views().front().id;
    std::vector<std::string> order;
    for (const diagram::DiagramNode& node : reading.result.graph.nodes) order.push_back(node.name);
    model_bridge::diagram_to_model(reading.result.graph, document, view_id, 0, random, nullptr, order, {});
    model::View& view = document.mutable_views().front();
    model::set_property(view.properties, "puml_subtype", "activity");
    model::set_property(view.properties, std::string(diagram::parser::plantuml::kLegacyActivityStatementsKey),
                        reading.statements);
    return document;
}

const std::string kBranches =
    "@startuml\n"
    "' the flow\n"
    "(*) --> \"Hello\"\n"
    "\"Hello\" -->[ok] if \"ready\" then\n"
    "  -->[yes] \"go\"\n"
    "else\n"
    "  --> (*)\n"
    "endif\n"
    "note right: done\n"
    "@enduml\n";

// The line break inside the quoted name is a real one, so one activity name spans two source
// lines, and it must come back that way at both places that use it.
const std::string kPartitionsAndBars =
    "@startuml\n"
    "title Two lanes\n"
    "skinparam activityBackgroundColor #EEEEEE\n"
    "partition Kitchen #LightBlue {\n"
    "(*) -down-> \"cook\" <<slow>>\n"
    "\"cook\" --> ===J1===\n"
    "}\n"
    "partition Hall {\n"
    "===J1=== --> \"serve\nthe guests\"\n"
    "note left\n"
    "  warm plates\n"
    "end note\n"
    "\"serve\nthe guests\" --> (*)\n"
    "}\n"
    "@enduml\n";

TEST(LegacyActivityPrint, ViewIsWrittenBackFromItsStatementMap) {
    for (const std::string& text : {kBranches, kPartitionsAndBars}) {
        const model::CanonicalDocument document = adopted(text);
        const std::optional<diagram::text::TextWriteResult> written =
            write_view_text(document, document.views().front().id, Dialect::plantuml, {});
        ASSERT_TRUE(written.has_value());
        // Compares the whole string, so indentation, the comment line, the block note and the last
        // line break all count.
        EXPECT_EQ(written->text, text);
        EXPECT_TRUE(written->notes.empty());
    }
}

TEST(LegacyActivityPrint, CanvasEditsAreWrittenOrRefused) {
    const std::string text = "@startuml\n(*) --> \"Hello\"\n\"Hello\" --> (*)\n@enduml\n";
    model::CanonicalDocument document = adopted(text);
    const std::string view_id = document.views().front().id;
    std::string hello_id;
    for (const model::Element& element : document.elements()) {
        if (element.name == "Hello") hello_id = element.id;
    }
    ASSERT_FALSE(hello_id.empty());
    // Only the element's name changes; the stored statements still hold "Hello". The new name must
    // nevertheless appear at both places that mention the activity.
    document.find_mutable_element(hello_id)->name = "Hi there";
    std::optional<diagram::text::TextWriteResult> written = write_view_text(document, view_id, Dialect::plantuml, {});
    ASSERT_TRUE(written.has_value());
    EXPECT_EQ(written->text, "@startuml\n(*) --> \"Hi there\"\n\"Hi there\" --> (*)\n@enduml\n");

    document.remove_element(hello_id);
    written = write_view_text(document, view_id, Dialect::plantuml, {});
    // A refusal is still a result: the optional holds a value whose text is empty, and the reason
    // is in its notes.
    ASSERT_TRUE(written.has_value());
    EXPECT_TRUE(written->text.empty());
    // The view still names the removed element, which adds a note of its own.
    ASSERT_FALSE(written->notes.empty());
    // The refusal has to come first, ahead of the note about the removed element.
    EXPECT_EQ(written->notes[0].message, diagram::plantuml::kLegacyWriteRefused);
    EXPECT_EQ(written->notes[0].code, diagram::text::WriteNoteCode::WriteRefused);
}

}  // namespace
}  // namespace app
