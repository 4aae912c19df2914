/*
 * Builds C4 models by hand and checks what the C4-PlantUML writer makes of them. Small helpers
 * fill elements and relationships, and write() turns a model into a document and then into text,
 * keeping both. Tests on placement look at the document's parts, such as settings, body and notes;
 * tests on order and spelling search the rendered text; tests on loss read the document's notes.
 * Models start either with the PlantUML part present or, to stand for a Mermaid reading, without
 * it.
 */
#include "diagram/c4/c4_plantuml_writer.hpp"

#include "diagram/c4/c4_arrow.hpp"
#include "diagram/text/dialect.hpp"
#include "diagram/text/writer_core.hpp"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

namespace c4 = diagram::c4;
namespace text = diagram::text;
using structure::C4BoundaryKind;
using structure::C4ElementKind;

// An empty parent puts the element at the top level; otherwise the parent is the alias of a
// boundary, which the test has to add to the model itself.
c4::C4Element element(std::string alias, std::string label, C4ElementKind kind = C4ElementKind::System,
                      std::string parent = {}) {
    c4::C4Element e;
    e.alias = std::move(alias);
    e.label = std::move(label);
    e.kind = kind;
    e.parent = std::move(parent);
    return e;
}

// No arrow is read into the result, so the writer uses the Rel macro for it. A test that wants a
// plain arrow calls read_plantuml_arrow on it afterwards.
c4::C4Relationship relation(std::string from, std::string to, std::string label = {}) {
    c4::C4Relationship r;
    r.from = std::move(from);
    r.to = std::move(to);
    r.label = std::move(label);
    return r;
}

// A model as the C4-PlantUML reader leaves it.
c4::C4DiagramModel plantuml_model() {
    c4::C4DiagramModel model;
    model.notation = c4::C4Notation::PlantUml;
    // Creates the optional PlantUML part. Tests reach through model.plantuml to add notes, hints
    // and tags, which is valid only once this has run.
    model.plantuml.emplace();
    return model;
}

// Keeps the document next to its rendered text, since the parts and loss notes can be checked only
// on the document.
struct Written {
    text::TextDocument document;
    std::string text;
};

Written write(const c4::C4DiagramModel& model, c4::C4ViewType view = c4::c4_view::context,
              const text::Trivia& trivia = {}, const std::vector<text::StatementPlace>& places = {}) {
    Written w;
    // Fills the document, which must happen before the next line renders it. Both steps get the
    // same trivia, so a kept include line that the writer counts on is also there for the
    // renderer.
    c4::write_c4_plantuml_text(w.document, model, view, trivia, places);
    w.text = text::render_document_text(w.document, text::dialect_profile(text::Dialect::plantuml), trivia).text;
    return w;
}

std::vector<std::string> texts(const std::vector<text::Statement>& statements) {
    std::vector<std::string> out;
    for (const text::Statement& s : statements) out.push_back(s.text);
    return out;
}

// Returns a reference, so the Written passed in must outlive every use of the result.
const std::vector<text::Statement>& part(const Written& w, text::DocumentPart p) {
    return text::statements_of_part(w.document.parts, p);
}

// Returns the subjects of the notes that carry the given message, not the messages, in the order
// the writer added them. An empty result means that no such note was made.
std::vector<std::string> note_messages(const Written& w, std::string_view message) {
    std::vector<std::string> subjects;
    for (const text::WriteNote& note : w.document.notes)
        if (note.message == message) subjects.push_back(note.subject);
    return subjects;
}

TEST(C4PlantUmlWriter, WritesAShopDiagram) {
    c4::C4DiagramModel model = plantuml_model();
    model.title = "Shop";
    model.elements.push_back(element("u", "User", C4ElementKind::Person));
    // The element names its boundary b before b is in the model. Nesting goes by alias, so the
    // order in which the two lists are filled does not matter.
    c4::C4Element api = element("api", "API", C4ElementKind::Container, "b");
    api.techn = "Go";
    api.descr = "Serves the app";
    api.tags = "backend";
    model.elements.push_back(api);
    c4::C4Boundary b;
    b.alias = "b";
    b.label = "Shop";
    b.kind = C4BoundaryKind::System;
    model.boundaries.push_back(b);
    c4::C4Relationship uses = relation("u", "api", "Uses");
    uses.techn = "HTTPS";
    model.relationships.push_back(uses);
    // The last member tells which notation the line came from. With 1 it counts as a PlantUML line
    // and is the only include in the output; the same line with 0 would not count.
    model.header_entries.push_back({"@setting:include", "!include <C4/C4_Container>", 1});
    const Written w = write(model, c4::c4_view::container);
    EXPECT_EQ(w.text,
              "@startuml\n"
              "'!korx_diagram c4-container\n"
              "title Shop\n"
              "!include <C4/C4_Container>\n"
              "\n"
              "Person(u, \"User\")\n"
              "System_Boundary(b, \"Shop\") {\n"
              "    Container(api, \"API\", \"Go\", \"Serves the app\", $tags=\"backend\")\n"
              "}\n"
              "Rel(u, api, \"Uses\", \"HTTPS\")\n"
              "@enduml\n");
    // Everything in this model has a place in the text, so nothing may be reported as lost.
    EXPECT_TRUE(w.document.notes.empty());
}

// Without the model's C4-PlantUML part (a Mermaid reading) only the kept
// directive lines and the include make the header.
TEST(C4PlantUmlWriter, MermaidReadingGetsDirectivesAndInclude) {
    c4::C4DiagramModel model;
    model.header_entries.push_back({"d1", "%%{init: {}}%%", 0});
    model.elements.push_back(element("s", "S"));
    const Written w = write(model);
    EXPECT_EQ(texts(part(w, text::document_part::settings)), std::vector<std::string>{"!include <C4/C4_Context>"});
    // A generated include gets the same key that the shop test gives to an include kept in the
    // header entries.
    EXPECT_EQ(part(w, text::document_part::settings)[0].key, "@setting:include");
    EXPECT_TRUE(part(w, text::document_part::notes).empty());
    EXPECT_EQ(texts(part(w, text::document_part::body)), std::vector<std::string>{"System(s, \"S\")"});
}

// A Mermaid reading written as C4-PlantUML says what it leaves out.
TEST(C4PlantUmlWriter, MermaidOnlyTextsAreNoted) {
    // No PlantUML part is created here. The three texts set below exist only in Mermaid, and each
    // must lead to one note under its own subject.
    c4::C4DiagramModel model;
    model.header_entries.push_back({"d1", "%%{init: {}}%%", 0});
    model.config_text = "config:\n  theme: dark\n";
    model.acc_title = "Shop";
    const Written w = write(model);
    EXPECT_EQ(note_messages(w, c4::kMermaidDirectiveLossMessage), std::vector<std::string>{"@directive:d1"});
    EXPECT_EQ(note_messages(w, c4::kFrontMatterLossMessage), std::vector<std::string>{"@prologue"});
    EXPECT_EQ(note_messages(w, c4::kAccessibilityLossMessage), std::vector<std::string>{"@acc"});
    EXPECT_EQ(w.text.find("%%"), std::string::npos);
    // A cross-check: an empty PlantUML model gives no notes, so the ones above come from the
    // Mermaid texts and not from writing as such.
    EXPECT_TRUE(write(plantuml_model()).document.notes.empty());
}

TEST(C4PlantUmlWriter, IncludeLineOnlyWhenTheTextKeepsNone) {
    struct Case {
        const char* name;
        std::vector<c4::C4HeaderEntry> entries;
        std::vector<text::TriviaEntry> kept;
        std::vector<std::string> settings;
    };
    // Differs from the comment helper below only in the kind of entry, so the two rows using them
    // show that the kind, not the text, decides whether a line counts.
    auto kept_line = [](std::string line) {
        text::TriviaEntry e;
        e.key = "@prologue";
        e.kind = text::kKeptVerbatim;
        e.text = std::move(line);
        return e;
    };
    auto comment = [](std::string line) {
        text::TriviaEntry e;
        e.key = "@prologue";
        e.kind = text::kKeptComment;
        e.text = std::move(line);
        return e;
    };
    // A generated include goes after the unbroken run of lines starting with ! at the top. With
    // !define first it comes second; with skinparam first that run is empty, so it comes first,
    // even though a !define follows later. When a trivia line already brings the library, the
    // settings stay empty, because that line is not a statement of the document.
    const Case cases[] = {
        {"kept trivia line", {}, {kept_line("!include <C4/C4_Container>")}, {}},
        {"kept directive record", {{"d1", "!include <C4/C4_Container>", 1}}, {}, {"!include <C4/C4_Container>"}},
        {"a comment does not count", {}, {comment("!include <C4/C4_Container>")}, {"!include <C4/C4_Context>"}},
        {"a Mermaid record does not count", {{"d1", "!include <C4/C4_Container>", 0}}, {}, {"!include <C4/C4_Context>"}},
        {"another library",
         {{"d1", "!include <office/Servers/database_server>", 1}},
         {},
         {"!include <office/Servers/database_server>", "!include <C4/C4_Context>"}},
        {"a local style file", {{"d1", "!include style.puml", 1}}, {}, {"!include style.puml", "!include <C4/C4_Context>"}},
        {"after the leading bang lines",
         {{"d1", "!define X 1", 1}, {"d2", "skinparam shadowing false", 1}},
         {},
         {"!define X 1", "!include <C4/C4_Context>", "skinparam shadowing false"}},
        {"first before a setting",
         {{"d1", "skinparam shadowing false", 1}, {"d2", "!define X 1", 1}},
         {},
         {"!include <C4/C4_Context>", "skinparam shadowing false", "!define X 1"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        c4::C4DiagramModel model = plantuml_model();
        model.header_entries = c.entries;
        Written w;
        const text::Trivia trivia(c.kept);
        // Calls the writer without rendering, as only the statements of the settings part are
        // compared; w.text stays empty.
        c4::write_c4_plantuml_text(w.document, model, c4::c4_view::context, trivia, {});
        EXPECT_EQ(texts(part(w, text::document_part::settings)), c.settings);
    }
}

TEST(C4PlantUmlWriter, IncludeGoesBetweenADefineAndATag) {
    c4::C4DiagramModel model = plantuml_model();
    model.header_entries.push_back({"d1", "!define X 1", 1});
    c4::C4TagStyle tag;
    tag.name = "vip";
    model.plantuml->tag_styles.push_back(tag);
    const Written w = write(model, c4::c4_view::deployment);
    // The include has to stand before AddElementTag, because that macro is defined by the C4
    // library. The view picks the file, here C4_Deployment.
    EXPECT_EQ(texts(part(w, text::document_part::settings)),
              (std::vector<std::string>{"!define X 1", "!include <C4/C4_Deployment>", "AddElementTag(\"vip\")"}));
}

TEST(C4PlantUmlWriter, PrologueAndTitle) {
    struct Case {
        c4::C4ViewType view;
        const char* directive;
    };
    // The number 9 is passed as a view without a name of its own and falls back to the context
    // diagram.
    const Case cases[] = {{c4::c4_view::dynamic, "'!korx_diagram c4-dynamic"},
                          {c4::c4_view::component, "'!korx_diagram c4-component"},
                          {9, "'!korx_diagram c4-context"}};
    for (const Case& c : cases) {
        const Written w = write(plantuml_model(), c.view);
        const text::Statement& prologue = part(w, text::document_part::header).at(0);
        EXPECT_EQ(prologue.text, "@startuml");
        // The directive is a continuation line of @startuml rather than a separate statement, so
        // the two cannot be parted when statements are placed.
        EXPECT_EQ(prologue.continuation, std::vector<std::string>{c.directive});
    }
    c4::C4DiagramModel model = plantuml_model();
    model.title = "a\\b\nc";
    const Written w = write(model);
    // Stops the test if the title is missing, because the lines below index the first statement
    // without a check.
    ASSERT_EQ(part(w, text::document_part::title).size(), 1u);
    // The title follows the same escaping as arrow labels: the backslash is doubled and the line
    // break becomes the two characters \n.
    EXPECT_EQ(part(w, text::document_part::title)[0].text, "title a\\\\b\\nc");
    EXPECT_EQ(part(w, text::document_part::title)[0].key, "@title");
    EXPECT_EQ(part(w, text::document_part::closing).at(0).text, "@enduml");
}

TEST(C4PlantUmlWriter, LayoutHintsIndexProceduresAndArrows) {
    c4::C4DiagramModel model = plantuml_model();
    model.elements.push_back(element("a", "A"));
    model.elements.push_back(element("b", "B"));
    c4::C4Relationship arrow = relation("a", "b", "uses");
    ASSERT_TRUE(c4::read_plantuml_arrow(arrow, "-->"));
    model.relationships.push_back(arrow);
    c4::C4Relationship arrow_with_technology = arrow;
    // A plain arrow has room for a label only. Adding a technology makes the writer switch to Rel,
    // although the arrow was read successfully.
    arrow_with_technology.techn = "HTTP";
    model.relationships.push_back(arrow_with_technology);
    c4::C4Relationship indexed = relation("b", "a");
    // Steps are written in list order just before their relationship: setIndex(5), increment(),
    // increment(3).
    indexed.index_steps = {{c4::C4IndexStepKind::SetIndex, 5},
                           {c4::C4IndexStepKind::Increment, 1},
                           {c4::C4IndexStepKind::Increment, 3}};
    // This heading is the default one, so no SetPropertyHeader line is expected before
    // AddProperty.
    indexed.properties = {{"Property", "Value"}, {{"k", "v"}}};
    model.relationships.push_back(indexed);
    // An arrow cannot carry an index expression: the macro keeps it.
    c4::C4Relationship arrow_with_index = arrow;
    // With the label gone, the index has to be passed by name, as $index=Index(), since the
    // positional arguments before it are missing.
    arrow_with_index.label.clear();
    arrow_with_index.index_macro = c4::C4IndexMacro{};
    model.relationships.push_back(arrow_with_index);
    model.plantuml->layout_hints.push_back({"a", "b", c4::C4HintDirection::right, 0});
    model.plantuml->layout_hints.push_back({"b", "a", c4::C4HintDirection::down, 2});
    const Written w = write(model, c4::c4_view::dynamic);
    // One unbroken search string checks order and adjacency together: a line slipped in between
    // these statements would make it fail. The hints are looked up separately below, so their
    // position is left open.
    EXPECT_NE(w.text.find("System(a, \"A\")\nSystem(b, \"B\")\na --> b : uses\nRel(a, b, \"uses\", \"HTTP\")\n"
                          "AddProperty(\"k\", \"v\")\nsetIndex(5)\nincrement()\nincrement(3)\nRel(b, a)\n"),
              std::string::npos)
        << w.text;
    EXPECT_NE(w.text.find("Rel(a, b, $index=Index())\n"), std::string::npos) << w.text;
    EXPECT_NE(w.text.find("Lay_R(a, b)\n"), std::string::npos) << w.text;
    EXPECT_NE(w.text.find("Lay_Distance(b, a, 2)\n"), std::string::npos) << w.text;
}

TEST(C4PlantUmlWriter, NotesTheirLinksAndTheLegend) {
    c4::C4DiagramModel model = plantuml_model();
    model.elements.push_back(element("api", "API"));
    model.plantuml->notes.push_back({"N1", "hello", "", diagram::NoteSide::Floating});
    model.plantuml->notes.push_back({"", "owned by team a", "api", diagram::NoteSide::Left});
    // One end of this relationship is a note, so it must be written after the notes and not in the
    // body, where N1 would not be declared yet.
    model.relationships.push_back(relation("api", "N1"));
    model.plantuml->legend_mode = c4::C4Visibility::show;
    const Written w = write(model);
    EXPECT_EQ(texts(part(w, text::document_part::body)), std::vector<std::string>{"System(api, \"API\")"});
    EXPECT_EQ(texts(part(w, text::document_part::notes)),
              (std::vector<std::string>{"note \"hello\" as N1", "note left of api : owned by team a", "Rel(api, N1)",
                                        "SHOW_LEGEND()"}));
    EXPECT_EQ(texts(part(w, text::document_part::settings)), std::vector<std::string>{"!include <C4/C4_Context>"});
    ASSERT_FALSE(w.document.string_triples.empty());
    // The writer also records where it put the legend. Empty home and before mean the top level
    // with no statement following, which matches its position at the end of the notes part.
    EXPECT_EQ(w.document.string_triples.back().key, "@setting:legend");
    EXPECT_TRUE(w.document.string_triples.back().home.empty());
    EXPECT_TRUE(w.document.string_triples.back().before.empty());
}

// A link to a note inside a boundary still comes after the notes, outside
// the boundary, and the boundary is written once.
TEST(C4PlantUmlWriter, NoteLinkInsideABoundary) {
    c4::C4DiagramModel model = plantuml_model();
    model.elements.push_back(element("api", "API", C4ElementKind::System, "b"));
    c4::C4Boundary b;
    b.alias = "b";
    b.label = "B";
    b.kind = C4BoundaryKind::Generic;
    model.boundaries.push_back(b);
    model.plantuml->notes.push_back({"N1", "hello", "", diagram::NoteSide::Floating});
    model.relationships.push_back(relation("N1", "api", "about"));
    const Written w = write(model);
    // The search string runs from the boundary to @enduml, so a second copy of the boundary after
    // the notes would break the match.
    EXPECT_NE(w.text.find("Boundary(b, \"B\") {\n    System(api, \"API\")\n}\n\nnote \"hello\" as N1\n"
                          "Rel(N1, api, \"about\")\n@enduml\n"),
              std::string::npos)
        << w.text;
    EXPECT_TRUE(w.document.notes.empty());
}

TEST(C4PlantUmlWriter, LegendWithoutNotesStandsInTheBody) {
    c4::C4DiagramModel model = plantuml_model();
    model.elements.push_back(element("a", "A"));
    model.elements.push_back(element("b", "B"));
    model.plantuml->legend_mode = c4::C4Visibility::hide;
    // The triple gives the statement's key, its enclosing boundary and the statement it stands
    // before. Here that means top level, in front of b, so the legend lands between the two
    // systems.
    const std::vector<text::StatementPlace> places{{"@setting:legend", "", "b"}};
    const Written w = write(model, c4::c4_view::context, {}, places);
    EXPECT_EQ(texts(part(w, text::document_part::body)),
              (std::vector<std::string>{"System(a, \"A\")", "HIDE_LEGEND()", "System(b, \"B\")"}));
    EXPECT_TRUE(part(w, text::document_part::notes).empty());
}

TEST(C4PlantUmlWriter, PropertyHeadingCarriesIntoTheSecondPass) {
    c4::C4DiagramModel model = plantuml_model();
    c4::C4Element a = element("a", "A");
    a.properties = {{"Key", "Val", "Note"}, {{"x", "y", "z"}}};
    model.elements.push_back(a);
    model.plantuml->notes.push_back({"N", "n", "", diagram::NoteSide::Floating});
    c4::C4Relationship link = relation("a", "N", "see");
    // This is the same heading the element uses. The body and the notes are written in two passes,
    // and the second must remember the heading already set; if it forgot, another
    // SetPropertyHeader would appear before the last AddProperty.
    link.properties = {{"Key", "Val", "Note"}, {{"p", "q", "r"}}};
    model.relationships.push_back(link);
    const Written w = write(model);
    EXPECT_NE(w.text.find("SetPropertyHeader(\"Key\", \"Val\", \"Note\")\nAddProperty(\"x\", \"y\", \"z\")\n"
                          "System(a, \"A\")\n\nnote \"n\" as N\nAddProperty(\"p\", \"q\", \"r\")\nRel(a, N, \"see\")\n"),
              std::string::npos)
        << w.text;
}

TEST(C4PlantUmlWriter, NotesForWhatTheTextCannotSay) {
    c4::C4DiagramModel model = plantuml_model();
    c4::C4Element styled = element("s", "S");
    styled.style.bg_color = "#f00";
    model.elements.push_back(styled);
    // The two interfaces differ in their dots and underscore. Only the relationship starting at
    // the dotted alias is reported for its name; the one from if_one is written without a note.
    model.elements.push_back(element("if.one.", "", C4ElementKind::Interface));
    model.elements.push_back(element("if_one", "", C4ElementKind::Interface));
    c4::C4Boundary b;
    b.alias = "b";
    b.style.border_color = "red";
    model.boundaries.push_back(b);
    c4::C4Relationship from_unbare = relation("if.one.", "s");
    from_unbare.appearance.text_color = "blue";
    model.relationships.push_back(from_unbare);
    model.relationships.push_back(relation("if_one", "s"));
    const Written w = write(model);
    // The subjects come in the order elements, boundaries, relationships. A relationship has no
    // alias to be named by, so its position stands in: the first one is @relation:0.
    EXPECT_EQ(note_messages(w, c4::kElementStyleLossMessage),
              (std::vector<std::string>{"@style:s", "@style:b", "@linkStyle:@relation:0"}));
    EXPECT_EQ(note_messages(w, c4::kInterfaceNameLossMessage), std::vector<std::string>{"@relation:0"});
    for (const text::WriteNote& note : w.document.notes) {
        const bool style_note = note.message == c4::kElementStyleLossMessage;
        // Reads as an implication: a note about a style must carry the NotationLoss code, while
        // notes with other messages pass unchecked.
        EXPECT_TRUE(!style_note || note.code == text::WriteNoteCode::NotationLoss);
    }
    // The colours are reported as lost, so they must not also turn up in the text as a style
    // macro.
    EXPECT_EQ(w.text.find("UpdateElementStyle"), std::string::npos);
}

TEST(C4PlantUmlWriter, LayoutConfigurationAfterTheNotes) {
    c4::C4DiagramModel model = plantuml_model();
    // Only one of the two values is changed. The macro still writes both, with 2 for the
    // boundaries coming from the model's default.
    model.layout.shapes_in_row = 3;
    const Written w = write(model);
    ASSERT_EQ(part(w, text::document_part::styles).size(), 1u);
    EXPECT_EQ(part(w, text::document_part::styles)[0].text,
              "UpdateLayoutConfig($c4ShapeInRow=\"3\", $c4BoundaryInRow=\"2\")");
    EXPECT_EQ(part(w, text::document_part::styles)[0].key, "@setting:UpdateLayoutConfig");
    // An untouched layout writes no macro at all. The temporary result lives until the end of this
    // expression, so the reference from part is still valid when empty() is called.
    EXPECT_TRUE(part(write(plantuml_model()), text::document_part::styles).empty());
}

}  // namespace
