/*
 * Prints a view of a canonical document as Mermaid or PlantUML and checks the text together with
 * the notes on what it lost. The print tests share one path: read() turns source text into a
 * document, a test may then change the model, a print call writes one view, and notes_of()
 * flattens the notes for comparison. print_canonical_document can also return a reading of its own
 * output, while print_canonical_text gives only text and notes, and the two must agree on those.
 * Many sources are laid out exactly as the writer does it, so that output and input can be
 * compared as whole strings.
 */
#include "app/printing/canonical_print.hpp"

#include <gtest/gtest.h>

#include <random>

#include "app/reading/read_text.hpp"
#include "model/canonical_yaml.hpp"

namespace app {
namespace {

using diagram::text::Dialect;

model::CanonicalDocument read(const std::string& text, const std::string& path = "doc.mmd") {
    // A fixed seed makes whatever the reading draws at random repeat from run to run.
    std::mt19937 random(7);
    ReadingOptions options;
    options.preferred_name = "Doc";
    options.document_path = path;
    TextReading reading = read_and_adopt_text(text, path, options, random, {});
    EXPECT_TRUE(reading.document.has_value()) << text;
    // An ASSERT cannot be used in a function that returns a value, so a failed read is recorded
    // above and an empty document is returned.
    return reading.document ? std::move(*reading.document) : model::CanonicalDocument{};
}

// The document needs at least one view, since front() on an empty list is undefined. The reference
// points into the document, so it must not be used after the document is gone or its views have
// been replaced.
const std::string& first_view(const model::CanonicalDocument& document) { return document.views().front().id; }

// Writes one line for each note, such as "[a] message #0" with the code as a number, so one string
// comparison covers subject, wording, code and order. No notes give an empty string.
std::string notes_of(const diagram::text::TextWriteResult& written) {
    std::string out;
    for (const auto& note : written.notes) {
        out += "[" + note.subject + "] " + note.message + " #" + std::to_string(static_cast<int>(note.code)) + "\n";
    }
    return out;
}

const std::string kFlow = "flowchart TD\n    %% the start\n    A[Start] --> B[End]\n";
const std::string kEr = "erDiagram\n    CUSTOMER ||--o{ ORDER : places\n";

TEST(PrintCanonicalDocument, PrintsFlowchartAndErViewsThatReadBack) {
    for (const std::string& text : {kFlow, kEr}) {
        const model::CanonicalDocument document = read(text);
        PrintScope scope;
        scope.document_path = "doc.mmd";
        const CanonicalPrint print = print_canonical_document(document, first_view(document), Dialect::mermaid, scope);
        EXPECT_EQ(print.written.text, text);
        EXPECT_EQ(notes_of(print.written), "");
        // An ASSERT, because the next two lines look inside the optional.
        ASSERT_TRUE(print.reading.has_value());
        EXPECT_TRUE(print.reading->has_document);
        EXPECT_TRUE(print.reading->parse_errors.empty());

        const diagram::text::TextWriteResult plain =
            print_canonical_text(document, first_view(document), Dialect::mermaid, scope);
        EXPECT_EQ(plain.text, print.written.text);
        EXPECT_EQ(notes_of(plain), notes_of(print.written));
    }
}

// A bare participant line the text declared is printed again, also after the
// document went through its stored form; an undeclared first mention is not.
TEST(PrintCanonicalDocument, SequenceKeepsDeclaredBareParticipantsThroughTheStoredForm) {
    // B is declared before A although A sends the first message, so it is the declared order that
    // has to survive, not the order of use. C appears only in a message and must not gain a line.
    const std::string text = "sequenceDiagram\n    participant B\n    participant A\n    A->>B: hi\n    A->>C: on\n";
    const model::CanonicalDocument document = read(text);
    // Writing to YAML and reading back shows that the declarations are part of the stored model
    // and not just left over from parsing the text.
    const model::CanonicalReadResult stored = model::read_canonical_yaml(model::write_canonical_yaml(document).text);
    ASSERT_TRUE(stored.ok) << stored.error;
    EXPECT_TRUE(stored.warnings.empty());
    for (const model::CanonicalDocument* d : {&document, &stored.document}) {
        PrintScope scope;
        scope.document_path = "doc.mmd";
        const CanonicalPrint print = print_canonical_document(*d, first_view(*d), Dialect::mermaid, scope);
        EXPECT_EQ(print.written.text, text);
        EXPECT_EQ(notes_of(print.written), "");
    }
}

TEST(PrintCanonicalDocument, ReReadsUnderTheDocumentPathOnlyInItsOwnDialect) {
    const model::CanonicalDocument document = read(kFlow);
    struct Case {
        std::string path;
        bool reading;
    };
    // The printed text is the same for each path; only the reading comes and goes. For a Mermaid
    // print, an empty path or a YAML or PlantUML ending, also in capitals, gives none.
    for (const Case& c : {Case{"doc.mmd", true}, Case{"", false}, Case{"doc.YAML", false}, Case{"doc.yml", false},
                          Case{"DOC.PUML", false}}) {
        PrintScope scope;
        scope.document_path = c.path;
        const CanonicalPrint print = print_canonical_document(document, first_view(document), Dialect::mermaid, scope);
        EXPECT_EQ(print.written.text, kFlow) << c.path;
        EXPECT_EQ(print.reading.has_value(), c.reading) << c.path;
    }
}

TEST(PrintCanonicalDocument, ViewsWithoutTextInTheDialect) {
    const model::CanonicalDocument er = read(kEr);
    const CanonicalPrint plantuml = print_canonical_document(er, first_view(er), Dialect::plantuml, {});
    EXPECT_EQ(plantuml.written.text, "");
    // The code is 0, as in the ordinary loss notes of other tests, where each case below carries
    // 2.
    EXPECT_EQ(notes_of(plantuml.written), "[] an ER diagram has no PlantUML text #0\n");
    EXPECT_FALSE(plantuml.reading.has_value());

    // Every other empty print refuses, so that no caller writes it over a text.
    struct Case {
        model::ViewType type;
        bool missing;
        Dialect dialect;
        const char* notes;
    };
    const Case cases[] = {
        {model::ViewType::Generic, true, Dialect::mermaid, "[] the document has no such view #2\n"},
        {model::ViewType::Generic, true, Dialect::plantuml, "[] the document has no such view #2\n"},
        {model::ViewType::Custom, false, Dialect::mermaid, "[] a view of type Custom has no Mermaid text #2\n"},
        {model::ViewType::Mixed, false, Dialect::plantuml, "[] a view of type Mixed has no PlantUML text #2\n"},
        {model::ViewType::ArchiMateIntroductory, false, Dialect::mermaid,
         "[] a view of type ArchiMateIntroductory has no Mermaid text #2\n"},
    };
    for (const Case& c : cases) {
        model::CanonicalDocument document = read(kFlow);
        // Only the type changes and the elements stay, so an empty print comes from the type and
        // not from an empty model.
        document.mutable_views().front().type = c.type;
        PrintScope scope;
        scope.document_path = "doc.mmd";
        const std::string view = c.missing ? std::string("missing") : first_view(document);
        const CanonicalPrint print = print_canonical_document(document, view, c.dialect, scope);
        EXPECT_EQ(print.written.text, "") << c.notes;
        EXPECT_EQ(notes_of(print.written), c.notes);
        EXPECT_FALSE(print.reading.has_value()) << c.notes;
        EXPECT_EQ(notes_of(print_canonical_text(document, view, c.dialect, scope)), c.notes);
    }
}

TEST(PrintCanonicalDocument, WriterNotesComeBeforeTheCheckNotes) {
    model::CanonicalDocument document = read(kFlow);
    model::View& view = document.mutable_views().front();
    // The Mermaid text stays equal to kFlow through all three changes: the name has no place in
    // it, and the two ids added to the view belong to no element of this document. Each change
    // must therefore show up as a note, in the order given below.
    model::insert_or_assign_property(view.properties, "plantuml_diagram_name", "Orders");
    view.element_ids.push_back("a");
    // The at sign is escaped in the note's subject, which reads \@b.
    view.element_ids.push_back("@b");

    const diagram::text::TextWriteResult written =
        print_canonical_text(document, first_view(document), Dialect::mermaid, {});
    EXPECT_EQ(written.text, kFlow);
    EXPECT_EQ(notes_of(written),
              "[] the diagram name is dropped in Mermaid #0\n"
              "[a] an element of the project registry the view names is left out #0\n"
              "[\\@b] an element of the project registry the view names is left out #0\n");
}

TEST(PrintCanonicalDocument, ReportsAPrintThatDoesNotReproduceTheDocument) {
    // Two elements under one name print as one node.
    model::CanonicalDocument document = read(kFlow);
    // A copy, so giving it a new id leaves the original alone. Name and everything else stay
    // equal, which is why both end up as one node in the text.
    model::Element twin = *document.find_element(document.views().front().element_ids.front());
    twin.id = "twin";
    document.add_element(twin);
    document.mutable_views().front().element_ids.push_back("twin");

    const diagram::text::TextWriteResult written =
        print_canonical_text(document, first_view(document), Dialect::mermaid, {});
    ASSERT_FALSE(written.text.empty());
    // back() on an empty list is undefined, so the test has to stop here if there are no notes.
    ASSERT_FALSE(written.notes.empty());
    const diagram::text::WriteNote& last = written.notes.back();
    EXPECT_TRUE(last.message.starts_with(kNotReproduciblePrefix)) << notes_of(written);
    EXPECT_EQ(last.code, diagram::text::WriteNoteCode::PlannerLoss);

    // The same arguments give the same notes.
    EXPECT_EQ(notes_of(print_canonical_text(document, first_view(document), Dialect::mermaid, {})),
              notes_of(written));

    // A description the flowchart text cannot hold is named by its node's key.
    model::CanonicalDocument described = read(kFlow);
    // Nothing of the description reaches the text, which still equals kFlow, so the loss can be
    // told only from the note.
    described.find_mutable_element(described.views().front().element_ids.front())->description = "explained";
    const diagram::text::TextWriteResult keyed =
        print_canonical_text(described, first_view(described), Dialect::mermaid, {});
    EXPECT_EQ(keyed.text, kFlow);
    ASSERT_EQ(keyed.notes.size(), 1u) << notes_of(keyed);
    EXPECT_EQ(keyed.notes[0].subject, "A");
    EXPECT_TRUE(keyed.notes[0].message.starts_with("not reproducible: - E A ")) << notes_of(keyed);
}

// Takes an element, and the relationships at it, out of the first view.
void drop_from_view(model::CanonicalDocument& document, const std::string& import_name) {
    // The view lists ids, while the tests know an element by its name in the source text, such as
    // B, so the id is looked up first.
    model::View& view = document.mutable_views().front();
    std::string id;
    for (const model::Element& e : document.elements())
        if (e.import_name() == import_name) id = e.id;
    // A failed ASSERT leaves only this helper; the calling test goes on with the view unchanged.
    ASSERT_FALSE(id.empty()) << import_name;
    // Only the view's lists shrink. The element and its relationships stay in the document, so its
    // statement is no longer shown rather than deleted.
    std::erase(view.element_ids, id);
    // A relationship has to go if either end is the dropped element, or the view would still list
    // a link to something it does not show. The loop walks the document's list and erases from the
    // view's, so the iteration is not disturbed.
    for (const model::Relationship& r : document.relationships())
        if (r.source == id || r.target == id) std::erase(view.relationship_ids, r.id);
}

// A kept line whose statement is no longer written stands where the writer
// puts it; the text reads back that way and reproduces the document.
TEST(PrintCanonicalDocument, KeptLinesOfAStatementNoLongerWrittenMoveWithTheText) {
    struct Case {
        const char* text;
        const char* path;
        const char* kept;  // what the print still holds; empty for a blank line
    };
    // B has a statement of its own in each text, with a comment or blank line next to it. In the
    // C4 text it is also the target of Rel(u, B), so dropping it takes that relationship out of
    // the view as well.
    const Case cases[] = {
        {"flowchart TD\n    A[Start]\n    %% about B\n    B[Mid]\n    C[End]\n    A --> C\n", "doc.mmd", "%% about B"},
        {"flowchart TD\n    A[Start]\n\n    B[Mid]\n    C[End]\n    A --> C\n", "doc.mmd", ""},
        {"flowchart TD\n    A[Start]\n    B[Mid]\n    %% after B\n\n    C[End]\n    A --> C\n", "doc.mmd", "%% after B"},
        {"flowchart TD\n    A[Start]\n    subgraph S\n    %% about B\n    B[Mid]\n    end\n    C[End]\n    A --> C\n",
         "doc.mmd", "%% about B"},
        {"stateDiagram-v2\n    A --> C\n    %% about B\n    B\n    C --> A\n", "doc.mmd", "%% about B"},
        {"classDiagram\n    class A\n    %% about B\n    class B\n    class C\n    A --> C\n", "doc.mmd", "%% about B"},
        {"C4Context\n    Person(u, \"User\")\n    %% about B\n    System(B, \"Shop\")\n    Rel(u, B, \"Buys\")\n",
         "doc.mmd", "%% about B"},
        {"erDiagram\n    A ||--o{ C : has\n    %% about B\n    B {\n        int id\n    }\n", "doc.mmd", "%% about B"},
        {"@startuml\nclass A\n' about B\nclass B\nclass C\nA --> C\n@enduml\n", "doc.puml", "' about B"},
        {"@startuml\nstate A\n' about B\nstate B\nstate C\nA --> C\n@enduml\n", "doc.puml", "' about B"},
    };
    for (const Case& c : cases) {
        model::CanonicalDocument document = read(c.text, c.path);
        drop_from_view(document, "B");
        // The print uses the dialect the text was read in, taken from the ending of the path.
        const Dialect dialect = std::string_view(c.path).ends_with(".puml") ? Dialect::plantuml : Dialect::mermaid;
        PrintScope scope;
        scope.document_path = c.path;
        const CanonicalPrint print = print_canonical_document(document, first_view(document), dialect, scope);
        // An empty string is the main check here: a print that did not reproduce the document
        // would leave a note.
        EXPECT_EQ(notes_of(print.written), "") << c.text << print.written.text;
        // The blank line case has nothing to search for, and finding an empty string would succeed
        // on any text.
        if (*c.kept != '\0') EXPECT_NE(print.written.text.find(c.kept), std::string::npos) << print.written.text;
        // Mid is the label of B in the flowchart texts, so its absence there proves that the node
        // was left out.
        EXPECT_EQ(print.written.text.find("Mid"), std::string::npos) << print.written.text;
    }
}

TEST(ViewDialect, PlantumlSubtypesAndPrintableTypes) {
    struct Case {
        model::ViewType type;
        const char* subtype;
        bool plantuml;
    };
    // The subtype counts only together with the view type. The value plantuml marks a sequence or
    // C4 deployment view but not a generic or class one, which are marked here by activity and
    // class.
    for (const Case& c : {Case{model::ViewType::Generic, "", false}, Case{model::ViewType::Generic, "activity", true},
                          Case{model::ViewType::Generic, "plantuml", false},
                          Case{model::ViewType::ClassDiagram, "plantuml", false},
                          Case{model::ViewType::ClassDiagram, "class", true},
                          Case{model::ViewType::SequenceDiagram, "plantuml", true},
                          Case{model::ViewType::SequenceDiagram, "", false},
                          Case{model::ViewType::C4Deployment, "plantuml", true},
                          Case{model::ViewType::Mixed, "component", false}}) {
        model::View view;
        view.type = c.type;
        // An empty subtype in a case means that the view has no such property at all, not one with
        // an empty value.
        if (*c.subtype != '\0') model::insert_or_assign_property(view.properties, "puml_subtype", c.subtype);
        EXPECT_EQ(view_is_plantuml(view), c.plantuml) << static_cast<int>(c.type) << " " << c.subtype;
    }
    EXPECT_TRUE(view_type_printable_in(model::ViewType::ERDiagram, Dialect::mermaid));
    EXPECT_FALSE(view_type_printable_in(model::ViewType::ERDiagram, Dialect::plantuml));
    // These types have no text in either dialect, in line with the refused prints tested above.
    for (model::ViewType none : {model::ViewType::ArchiMateIntroductory, model::ViewType::Custom, model::ViewType::Mixed}) {
        EXPECT_FALSE(view_type_printable_in(none, Dialect::mermaid));
        EXPECT_FALSE(view_type_printable_in(none, Dialect::plantuml));
    }
    EXPECT_TRUE(view_type_printable_in(model::ViewType::StateDiagram, Dialect::plantuml));
}

// A C4 model changed after the reading keeps the user's statements, comments
// and order around the change.
TEST(PrintCanonicalDocument, ChangedC4ModelKeepsTheUsersStatements) {
    const std::string text =
        "C4Context\n"
        "    %% who\n"
        "    Person(u, \"User\")\n"
        "    System(s, \"Shop\")\n"
        "    %% how\n"
        "    Rel(u, s, \"Buys\")\n";
    model::CanonicalDocument document = read(text);
    model::Element* shop = nullptr;
    // elements() gives read-only access, so the element is found by its source name and then
    // fetched by id in a form that can be changed.
    for (const model::Element& e : document.elements())
        if (e.import_name() == "s") shop = document.find_mutable_element(e.id);
    ASSERT_NE(shop, nullptr);
    // Only the label changes. The key s stays, so Rel(u, s) still points at the same system and
    // just one line of the output differs.
    shop->name = "Store";
    PrintScope scope;
    scope.document_path = "doc.mmd";
    const CanonicalPrint print = print_canonical_document(document, first_view(document), Dialect::mermaid, scope);
    EXPECT_EQ(print.written.text,
              "C4Context\n"
              "    %% who\n"
              "    Person(u, \"User\")\n"
              "    System(s, \"Store\")\n"
              "    %% how\n"
              "    Rel(u, s, \"Buys\")\n");
    EXPECT_EQ(notes_of(print.written), "");
}

// Besides plain states and transitions this holds one of each thing the Mermaid print has to
// report: a fill, a dashed border, a skinparam line, an arrow with a direction and a region
// divider.
const std::string kPlantumlState =
    "@startuml\n"
    "'!korx_diagram state\n"
    "' orders as they move\n"
    "title Orders\n"
    "skinparam shadowing false\n"
    "\n"
    "[*] --> Open\n"
    "state Open #FFFF00 ##[dashed]0000FF\n"
    "' the main path\n"
    "Open --> Paid : pay\n"
    "Paid -right-> Shipped : ship\n"
    "state Shipped {\n"
    "    [*] --> Packed\n"
    "    ' inside\n"
    "    Packed --> Sent\n"
    "    --\n"
    "    [*] --> Billed\n"
    "}\n"
    "Shipped --> [*]\n"
    "\n"
    "note right of Paid : settled daily\n"
    "@enduml\n";

// A PlantUML state file prints as itself; printed as Mermaid it says what
// Mermaid cannot carry, and that Mermaid text prints back as PlantUML with
// nothing more lost.
TEST(PrintCanonicalDocument, PlantumlStateInBothDialects) {
    const model::CanonicalDocument document = read(kPlantumlState, "doc.puml");
    PrintScope scope;
    scope.document_path = "doc.puml";
    const CanonicalPrint own = print_canonical_document(document, first_view(document), Dialect::plantuml, scope);
    EXPECT_EQ(own.written.text, kPlantumlState);
    EXPECT_EQ(notes_of(own.written), "");

    const CanonicalPrint mermaid = print_canonical_document(document, first_view(document), Dialect::mermaid, scope);
    // Each note goes back to one piece of the source: ##[dashed]0000FF is the border style,
    // #FFFF00 the fill, skinparam the setting, -right-> the arrow and the -- line inside Shipped
    // the region axis. The first, second and last also name the state concerned.
    EXPECT_EQ(notes_of(mermaid.written),
              "[] 1 state border style is not expressible in Mermaid (Open) #0\n"
              "[] 1 state fill written in PlantUML form is not written in Mermaid (Open) #0\n"
              "[] 1 PlantUML setting is not written in Mermaid #0\n"
              "[] 1 arrow loses its length or direction in Mermaid #0\n"
              "[] 1 region axis is not expressible in Mermaid (Shipped) #0\n");

    // The second document comes from the Mermaid text alone, so whatever the PlantUML below still
    // contains has passed through Mermaid.
    const model::CanonicalDocument again = read(mermaid.written.text, "doc.mmd");
    PrintScope mermaid_scope;
    mermaid_scope.document_path = "doc.mmd";
    const CanonicalPrint back = print_canonical_document(again, first_view(again), Dialect::plantuml, mermaid_scope);
    // The losses were reported by the first conversion. This print is measured against the
    // document read from Mermaid, which no longer has them, so there is nothing left to note.
    EXPECT_EQ(notes_of(back.written), "");
    // Compared with the source, the skinparam line and the coloured line for Open are gone,
    // -right-> has become a plain arrow, and the comment about orders now stands at the end.
    EXPECT_EQ(back.written.text,
              "@startuml\n"
              "'!korx_diagram state\n"
              "title Orders\n"
              "\n"
              "[*] --> Open\n"
              "' the main path\n"
              "Open --> Paid : pay\n"
              "Paid --> Shipped : ship\n"
              "state Shipped {\n"
              "    [*] --> Packed\n"
              "    ' inside\n"
              "    Packed --> Sent\n"
              "    --\n"
              "    [*] --> Billed\n"
              "}\n"
              "Shipped --> [*]\n"
              "\n"
              "note right of Paid : settled daily\n"
              "\n"
              "' orders as they move\n"
              "@enduml\n");
}

}  // namespace
}  // namespace app

namespace app {
namespace {

// A class view prints as PlantUML class text.
TEST(PrintCanonicalDocument, MermaidClassViewPrintsAsPlantuml) {
    // The method's return type is written differently in the two dialects: "+total() int" becomes
    // "+total() : int". Item is known only from the relationship and gets no class line of its
    // own.
    const model::CanonicalDocument document = read(
        "classDiagram\n"
        "    class Order {\n"
        "        +total() int\n"
        "    }\n"
        "    Order --> Item : holds\n");
    const CanonicalPrint print = print_canonical_document(document, first_view(document), Dialect::plantuml, {});
    EXPECT_EQ(print.written.text,
              "@startuml\n"
              "'!korx_diagram class\n"
              "class Order {\n"
              "    +total() : int\n"
              "}\n"
              "Order --> Item : holds\n"
              "@enduml\n");
    // Other kinds of note are allowed; a notation loss would mean that PlantUML could not express
    // part of this class view.
    for (const auto& note : print.written.notes)
        EXPECT_NE(note.code, diagram::text::WriteNoteCode::NotationLoss) << note.subject << " " << note.message;
}

// PlantUML keeps the diagram name on its start line, on one line.
TEST(PrintCanonicalDocument, PlantumlStartLineCarriesTheDiagramName) {
    model::CanonicalDocument document = read("classDiagram\n    class Order\n");
    // Written as it stands, this name would end the diagram on its second line. The line break is
    // dropped and the rest joined, giving "flows@enduml" on the start line.
    model::insert_or_assign_property(document.mutable_views().front().properties, "plantuml_diagram_name",
                                     "flows\n@enduml");
    const CanonicalPrint print = print_canonical_document(document, first_view(document), Dialect::plantuml, {});
    EXPECT_EQ(print.written.text.substr(0, print.written.text.find('\n')), "@startuml flows@enduml");
    // The searched string is 9 characters long, so a first match at size minus 9 means that the
    // only end line is the last line of the text.
    EXPECT_EQ(print.written.text.find("\n@enduml\n"), print.written.text.size() - 9);
}

}  // namespace
}  // namespace app
