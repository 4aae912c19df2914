/*
 * Reads small diagrams into canonical documents and checks how each view prints in its own dialect
 * and in the other one. The table of sources drives both the parameterised test and the diagram
 * name test, so a new row is exercised by each of them that its flag allows. Printing through
 * print_canonical_document is compared with write_view_text, which gives the writer's text and
 * notes without the check's additions. The last tests alter a view after reading to see which
 * writer its type, subtype and content lead to.
 */
#include "app/printing/canonical_print.hpp"

#include <gtest/gtest.h>

#include <random>

#include "app/reading/read_text.hpp"
#include "diagram/text/diagram_kind.hpp"

namespace app {
namespace {

using diagram::text::Dialect;
using diagram::text::WriteNoteCode;

model::CanonicalDocument read(const std::string& text, const std::string& path) {
    std::mt19937 random(7);
    ReadingOptions options;
    options.preferred_name = "Doc";
    options.document_path = path;
    TextReading reading = read_and_adopt_text(text, path, options, random, {});
    // EXPECT is used because ASSERT cannot return from a function with a result. After a failed
    // read the caller gets an empty document, which has to be caught by its own checks.
    EXPECT_TRUE(reading.document.has_value()) << text;
    return reading.document ? std::move(*reading.document) : model::CanonicalDocument{};
}

// Joins notes into one string so that whole lists can be compared or matched by prefix. A subject
// "A", message "dropped" and code 2 give "[A] dropped #2" and a line break. The code is included
// so that two notes differing only in it do not compare equal.
std::string notes_of(const std::vector<diagram::text::WriteNote>& notes) {
    std::string out;
    for (const auto& note : notes) {
        out += "[" + note.subject + "] " + note.message + " #" + std::to_string(static_cast<int>(note.code)) + "\n";
    }
    return out;
}

Dialect other(Dialect dialect) { return dialect == Dialect::plantuml ? Dialect::mermaid : Dialect::plantuml; }

struct Source {
    const char* name;
    const char* path;
    const char* text;  // in the standard form of its notation
    // When false, write_view_text must return nothing for the other dialect, and the diagram name
    // test skips the row.
    bool other_dialect;  // the view type has a writer in the other dialect
};

// Each text is compared with the printed output exactly, so a changed indent or a missing final
// line break in a row fails the test. The names become test name suffixes and must stay distinct
// once their spaces are underscores.
const Source kSources[] = {
    {"flowchart", "doc.mmd", "flowchart TD\n    A[Start] --> B[End]\n", true},
    {"er", "doc.mmd", "erDiagram\n    CUSTOMER ||--o{ ORDER : places\n", false},
    {"class", "doc.mmd", "classDiagram\n    class Order {\n        +total() int\n    }\n    Order --> Item : holds\n",
     true},
    {"state", "doc.mmd", "stateDiagram-v2\n    [*] --> Open\n    Open --> Paid : pay\n    Paid --> [*]\n", true},
    {"sequence", "doc.mmd", "sequenceDiagram\n    participant A\n    participant B\n    A->>B: hi\n", true},
    {"c4", "doc.mmd", "C4Context\n    Person(u, \"User\")\n    System(s, \"Shop\")\n    Rel(u, s, \"Buys\")\n", true},
    {"plantuml component", "doc.puml", "@startuml\n'!korx_diagram component\n[Web] --> [Api]\n@enduml\n", true},
    {"plantuml activity", "doc.puml", "@startuml\n'!korx_diagram activity\nstart\n:Work;\nstop\n@enduml\n", true},
    {"plantuml class", "doc.puml", "@startuml\n'!korx_diagram class\nclass Order\nOrder --> Item\n@enduml\n", true},
    {"plantuml sequence", "doc.puml", "@startuml\n'!korx_diagram sequence\nAlice -> Bob : hi\n@enduml\n", true},
    {"plantuml state", "doc.puml", "@startuml\n'!korx_diagram state\n[*] --> Open\nOpen --> [*]\n@enduml\n", true},
};

class PrintByDialect : public testing::TestWithParam<Source> {};

// A text in its standard form prints as itself with no note; in the other
// dialect the check's notes follow the writer's, the same on every call.
TEST_P(PrintByDialect, OwnDialectReproducesOtherDialectNotesFollowTheWriters) {
    const Source& source = GetParam();
    const model::CanonicalDocument document = read(source.text, source.path);
    ASSERT_FALSE(document.views().empty());
    const std::string& view = document.views().front().id;
    const Dialect own = dialect_for_path(source.path);
    PrintScope scope;
    scope.document_path = source.path;

    const CanonicalPrint print = print_canonical_document(document, view, own, scope);
    EXPECT_EQ(print.written.text, source.text);
    // Comparing with an empty string, rather than testing for an empty list, shows the unexpected
    // notes when this fails.
    EXPECT_EQ(notes_of(print.written.notes), "");
    ASSERT_TRUE(print.reading.has_value());
    EXPECT_TRUE(print.reading->has_document);

    const Dialect converted = other(own);
    // The writer's own output is the reference: the full print below must have the same text and
    // begin with the same notes.
    const std::optional<diagram::text::TextWriteResult> writer = write_view_text(document, view, converted, {});
    const CanonicalPrint second = print_canonical_document(document, view, converted, scope);
    // The ER row ends here: without a writer the full print gives an empty text, and there are no
    // writer notes to compare.
    if (!source.other_dialect) {
        EXPECT_FALSE(writer.has_value());
        EXPECT_EQ(second.written.text, "");
        return;
    }
    ASSERT_TRUE(writer.has_value());
    EXPECT_FALSE(second.written.text.empty());
    EXPECT_EQ(second.written.text, writer->text);
    // The scope still carries the source's path, such as doc.mmd, while the text is now PlantUML,
    // so no reading of the result is expected.
    EXPECT_FALSE(second.reading.has_value()) << "re-read under the other dialect's name";
    const std::string writer_notes = notes_of(writer->notes);
    const std::string all_notes = notes_of(second.written.notes);
    EXPECT_TRUE(all_notes.starts_with(writer_notes)) << all_notes;
    // Starts at the number of writer notes, so only the notes added after them are looked at. With
    // none added the loop does nothing and the test passes.
    for (std::size_t i = writer->notes.size(); i < second.written.notes.size(); ++i) {
        const std::string& message = second.written.notes[i].message;
        EXPECT_TRUE(message.starts_with(kNotReproduciblePrefix) || message.starts_with(kOtherDialectPrefix))
            << message;
    }
    // Prints once more from the unchanged document; text, order and codes of the notes must all
    // match the earlier call.
    EXPECT_EQ(notes_of(print_canonical_document(document, view, converted, scope).written.notes), all_notes);
}

INSTANTIATE_TEST_SUITE_P(Views, PrintByDialect, testing::ValuesIn(kSources),
                         [](const testing::TestParamInfo<Source>& info) {
                             // GoogleTest accepts only letters, digits and underscores in these
                             // names, so "plantuml class" becomes "plantuml_class".
                             std::string name = info.param.name;
                             for (char& c : name)
                                 if (c == ' ') c = '_';
                             return name;
                         });

// The name goes onto the start line in PlantUML and is a note in Mermaid,
// for every view type that prints in both.
TEST(PrintDiagramName, StartLineOrNoteByDialect) {
    struct Case {
        const char* name;
        const char* start_line;
    };
    for (const Source& source : kSources) {
        if (!source.other_dialect) continue;
        // A plain name is set off by a space, while one that opens with a parenthesis follows
        // @startuml directly.
        for (const Case& c : {Case{"Orders", "@startuml Orders"}, Case{"(id=main)", "@startuml(id=main)"}}) {
            SCOPED_TRACE(std::string(source.name) + " " + c.name);
            // The document is read anew for each name, so the property set for one case cannot
            // reach the next.
            model::CanonicalDocument document = read(source.text, source.path);
            model::insert_or_assign_property(document.mutable_views().front().properties, "plantuml_diagram_name",
                                             c.name);
            const std::string& view = document.views().front().id;
            const diagram::text::TextWriteResult plantuml =
                print_canonical_text(document, view, Dialect::plantuml, {});
            EXPECT_EQ(first_line(plantuml.text), c.start_line);
            const diagram::text::TextWriteResult mermaid = print_canonical_text(document, view, Dialect::mermaid, {});
            std::size_t dropped = 0;
            // Each comparison adds 0 or 1, so the sum counts the exact matches; a missing note and
            // a repeated one both fail.
            for (const auto& note : mermaid.notes) dropped += note.message == kDiagramNameDroppedMessage;
            EXPECT_EQ(dropped, 1u) << notes_of(mermaid.notes);
            EXPECT_EQ(mermaid.text.find(c.name), std::string::npos);
        }
    }
}

// A Generic view read from a PlantUML class diagram prints through the
// class writer, as its class view does.
TEST(PrintByType, GenericClassSubtypeUsesTheClassWriter) {
    const model::CanonicalDocument classes = read("@startuml\nclass Order {\n    +total() : int\n}\n@enduml\n", "doc.puml");
    // A copy keeps the view id, so the same id selects the view in both documents.
    model::CanonicalDocument generic = classes;
    model::View& view = generic.mutable_views().front();
    // With the type set to Generic, the subtype property below is what still marks the view as a
    // class diagram.
    view.type = model::ViewType::Generic;
    model::insert_or_assign_property(view.properties, "puml_subtype", "class");
    const std::string& id = view.id;
    const std::optional<diagram::text::TextWriteResult> as_class = write_view_text(classes, id, Dialect::plantuml, {});
    const std::optional<diagram::text::TextWriteResult> as_generic =
        write_view_text(generic, id, Dialect::plantuml, {});
    ASSERT_TRUE(as_class && as_generic);
    EXPECT_EQ(as_generic->text, as_class->text);
    // Equal texts alone would also pass if both were empty or lacked the class.
    EXPECT_NE(as_generic->text.find("class Order"), std::string::npos) << as_generic->text;
}

// A sequence view that holds no sequence data prints as an empty diagram.
TEST(PrintByType, SequenceWithoutDataIsAnEmptyDiagram) {
    model::CanonicalDocument document = read("sequenceDiagram\n    A->>B: hi\n", "doc.mmd");
    model::View& view = document.mutable_views().front();
    // Empties the content variant while the view type stays that of a sequence, so the writer is
    // still chosen but has no messages.
    view.content = std::monostate{};
    for (const Dialect dialect : {Dialect::mermaid, Dialect::plantuml}) {
        const std::optional<diagram::text::TextWriteResult> written = write_view_text(document, view.id, dialect, {});
        ASSERT_TRUE(written.has_value());
        // The message label must be gone, yet the text may not be empty: an empty text would look
        // like a refused write.
        EXPECT_EQ(written->text.find("hi"), std::string::npos) << written->text;
        EXPECT_FALSE(written->text.empty());
    }
}

}  // namespace
}  // namespace app
