/*
 * Checks how a C4 model is turned into a Mermaid document, including what is left out and which
 * notes report the loss. Builders fill a model, the writer turns it into a document of statement
 * parts, notes and name lists, and a helper renders that document to a string. Tests compare the
 * rendered text when layout matters, a single part when keys or styles matter, and the notes when
 * something is dropped. One test starts from Mermaid text instead and sends it through the reader
 * and back. Each test builds its own model, so none depends on another.
 */
#include "diagram/c4/c4_mermaid_writer.hpp"

#include "diagram/c4/c4_reader.hpp"
#include "diagram/c4/c4_view_types.hpp"
#include "diagram/text/writer_core.hpp"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

namespace c4 = diagram::c4;
namespace text = diagram::text;
using structure::C4ElementKind;

// The parent is the alias of a boundary, and an empty one puts the element at the top level. With
// no label the macro holds just the alias, as in System(s).
c4::C4Element element(std::string alias, std::string parent = {}, C4ElementKind kind = C4ElementKind::System,
                      std::string label = {}) {
    c4::C4Element e;
    e.alias = std::move(alias);
    e.parent = std::move(parent);
    e.kind = kind;
    e.label = std::move(label);
    return e;
}

c4::C4Boundary boundary(std::string alias, std::string parent = {}, std::string label = {}) {
    c4::C4Boundary b;
    b.alias = std::move(alias);
    b.parent = std::move(parent);
    b.label = std::move(label);
    // A fixed kind makes each block in these tests open with System_Boundary.
    b.kind = structure::C4BoundaryKind::System;
    return b;
}

// Leaves the statement key empty, so the writer has to derive one from the relation's position
// when a style refers to it.
c4::C4Relationship relation(std::string from, std::string to) {
    c4::C4Relationship r;
    r.from = std::move(from);
    r.to = std::move(to);
    return r;
}

std::string render(const text::TextDocument& document) {
    // Only the text of the render result is kept.
    return text::render_document_text(document, text::dialect_profile(text::Dialect::mermaid), {}).text;
}

// For tests that look only at the text. The notes are lost with the temporary document, so tests
// that check them must call the writer themselves.
std::string written(const c4::C4DiagramModel& model, c4::C4ViewType view = c4::c4_view::context) {
    return render(c4::write_c4_mermaid_text(model, view));
}

// "<key>|<message>|<code>" per note.
std::vector<std::string> notes_of(const text::TextDocument& document) {
    // Keeps the order of the notes, so comparing the whole vector also checks their number and
    // sequence.
    std::vector<std::string> out;
    for (const text::WriteNote& note : document.notes)
        out.push_back(note.subject + "|" + note.message + "|" + std::to_string(static_cast<int>(note.code)));
    return out;
}

// The returned reference may point into the document, so the document has to outlive it. A
// temporary is fine only inside a single expression.
const std::vector<text::Statement>& part(const text::TextDocument& document, text::DocumentPart p) {
    return text::statements_of_part(document.parts, p);
}

// The model of the C4-PlantUML example text, as its reader fills it.
c4::C4DiagramModel shop_model() {
    c4::C4DiagramModel model;
    model.elements.push_back(element("u", "", C4ElementKind::Person, "User"));
    c4::C4Element api = element("api", "b", C4ElementKind::Container, "API");
    api.techn = "Go";
    api.descr = "Serves the app";
    api.tags = "backend";
    model.elements.push_back(api);
    model.boundaries.push_back(boundary("b", "", "Shop"));
    c4::C4Relationship uses = relation("u", "api");
    uses.label = "Uses";
    uses.techn = "HTTPS";
    // The key is set as a reader would set it, and it must come back unchanged in the document's
    // second name list.
    uses.statement_key = "@relation:0";
    model.relationships.push_back(uses);
    model.notation = c4::C4Notation::PlantUml;
    // Creates the optional PlantUML data, which the loss test later fills through the arrow
    // operator. Without it that access would be undefined.
    model.plantuml.emplace();
    return model;
}

TEST(C4MermaidWriter, WritesTheExample) {
    const text::TextDocument document = c4::write_c4_mermaid_text(shop_model(), c4::c4_view::container);
    EXPECT_EQ(render(document),
              "C4Container\n"
              "    Person(u, \"User\")\n"
              "    System_Boundary(b, \"Shop\") {\n"
              "        Container(api, \"API\", \"Go\", \"Serves the app\", $tags=\"backend\")\n"
              "    }\n"
              "    Rel(u, api, \"Uses\", \"HTTPS\")\n");
    // The streamed expression is evaluated only if the check fails, that is when at least one note
    // exists, so front() is never called on an empty vector.
    EXPECT_TRUE(document.notes.empty()) << notes_of(document).front();
    // The names follow the written text, not the model's lists: boundary b comes before api
    // because its block opens first.
    EXPECT_EQ(document.name_list, (std::vector<std::string>{"u", "b", "api"}));
    EXPECT_EQ(document.second_name_list, (std::vector<std::string>{"@relation:0"}));
}

TEST(C4MermaidWriter, ReadTextWritesItselfBack) {
    // The source is already in the writer's own form, down to the blank lines, the four-space
    // indent and the empty strings that hold a place. A changed line must keep to that form, or
    // the comparison fails although the model was read correctly.
    const std::string source =
        "C4Dynamic\n"
        "    title Orders\n"
        "\n"
        "    Person(u, \"User\")\n"
        "    Container_Boundary(b, \"Shop\") {\n"
        "        ContainerDb(db, \"DB\", \"SQL\")\n"
        "        Container(api, \"API\", \"\", \"Serves\")\n"
        "    }\n"
        "    Rel(u, api, \"Uses\", $index=\"2\")\n"
        "    BiRel(api, db, \"\")\n"
        "\n"
        "    UpdateElementStyle(api, $bgColor=\"#fff\")\n"
        "    UpdateRelStyle(u, api, $textColor=\"red\", $offsetY=\"-4\")\n"
        "    UpdateLayoutConfig($c4BoundaryInRow=\"1\")\n";
    const c4::MermaidC4ParseResult read = c4::read_mermaid_c4(diagram::DiagramType::C4Dynamic, source, 0, "");
    // Stops the test here on a failed read, as comparing text written from an incomplete model
    // would only hide the cause.
    ASSERT_TRUE(read.ok());
    const text::TextDocument document = c4::write_c4_mermaid_text(read.model, c4::c4_view::dynamic);
    EXPECT_EQ(render(document), source);
    EXPECT_TRUE(document.notes.empty());
}

TEST(C4MermaidWriter, TitleAgainstFrontMatter) {
    c4::C4DiagramModel model;
    model.elements.push_back(element("s"));
    model.title = "Shop";
    // The front matter already gives the same title, so a title statement would only repeat it and
    // none is written.
    model.config_text = "title: Shop";
    EXPECT_TRUE(part(c4::write_c4_mermaid_text(model, 0), text::document_part::title).empty());
    model.config_text = "title: Old";
    // Kept in a named variable because the title reference below is used after this statement.
    const text::TextDocument old = c4::write_c4_mermaid_text(model, 0);
    const auto& title = part(old, text::document_part::title);
    ASSERT_EQ(title.size(), 1u);
    EXPECT_EQ(title[0].key, "@title");
    EXPECT_EQ(title[0].text, "title Shop");
    EXPECT_EQ(title[0].kind, 7);

    model.config_text.clear();
    // The line break is removed without a space in its place, which gives ShopMap, and a note
    // reports it.
    model.title = "Shop\nMap";
    const text::TextDocument broken = c4::write_c4_mermaid_text(model, 0);
    EXPECT_EQ(part(broken, text::document_part::title)[0].text, "title ShopMap");
    EXPECT_EQ(notes_of(broken), (std::vector<std::string>{"|a line break in the title is dropped in Mermaid|0"}));
}

TEST(C4MermaidWriter, ViewKeywordFallsBackToContext) {
    c4::C4DiagramModel model;
    model.elements.push_back(element("s"));
    EXPECT_EQ(written(model, 3), "C4Dynamic\n    System(s)\n");
    // View 9 has no keyword, so the header falls back to C4Context while the body is written as
    // usual.
    EXPECT_EQ(written(model, 9), "C4Context\n    System(s)\n");
}

TEST(C4MermaidWriter, InterfaceFiguresAndTheirRelationsAreDropped) {
    c4::C4DiagramModel model;
    model.elements = {element("u", "", C4ElementKind::Person), element("act", "", C4ElementKind::Actor)};
    model.relationships = {relation("u", "act")};
    // The styled relation is the one that gets dropped, so the empty styles part checked below
    // proves that its style goes with it.
    model.relationships[0].appearance.text_color = "red";
    const text::TextDocument one = c4::write_c4_mermaid_text(model, 0);
    EXPECT_EQ(render(one), "C4Context\n    Person(u)\n");
    // The note counts the dropped relations, and the dropped actor gets no note of its own. A
    // second relation in the other direction switches the message to its plural form.
    EXPECT_EQ(notes_of(one), (std::vector<std::string>{"|1 relation to an undeclared figure is dropped in Mermaid|0"}));
    EXPECT_TRUE(part(one, text::document_part::styles).empty());

    model.relationships.push_back(relation("act", "u"));
    EXPECT_EQ(notes_of(c4::write_c4_mermaid_text(model, 0)),
              (std::vector<std::string>{"|2 relations to undeclared figures are dropped in Mermaid|0"}));
}

TEST(C4MermaidWriter, EmptyBoundariesAreNotWritten) {
    c4::C4DiagramModel model;
    // Boundary b contains only c, and c contains nothing, so nesting alone does not make b count
    // as filled. Each of the three gets its own note, and the leading @ of an alias is escaped
    // with a backslash in the note's subject.
    model.boundaries = {boundary("b"), boundary("c", "b"), boundary("@d")};
    model.boundaries[0].style.bg_color = "#fff";
    const text::TextDocument document = c4::write_c4_mermaid_text(model, 0);
    EXPECT_EQ(render(document), "C4Context\n");
    const std::string message = "an empty boundary is not written: mermaid.js reads no empty block";
    EXPECT_EQ(notes_of(document), (std::vector<std::string>{"b|" + message + "|0", "c|" + message + "|0",
                                                            "\\@d|" + message + "|0"}));
    EXPECT_TRUE(part(document, text::document_part::styles).empty());

    // The counterpart: one element inside is enough for the block to be written, with no entry
    // needed for b in any other list.
    c4::C4DiagramModel held;
    held.boundaries = {boundary("b", "", "B")};
    held.elements = {element("s", "b")};
    EXPECT_EQ(written(held), "C4Context\n    System_Boundary(b, \"B\") {\n        System(s)\n    }\n");
}

TEST(C4MermaidWriter, SettingStatements) {
    c4::C4DiagramModel model;
    model.elements = {element("api")};
    model.elements[0].style.bg_color = "#fff";
    model.relationships = {relation("api", "api")};
    model.relationships[0].appearance.text_color = "red";
    // 3 differs from the default of 4 shapes, while the boundary count stays at its default and is
    // therefore missing from the expected text.
    model.layout.shapes_in_row = 3;
    const text::TextDocument document = c4::write_c4_mermaid_text(model, 0);
    const auto& settings = part(document, text::document_part::styles);
    // The order is fixed: element styles, then relation styles, then the layout setting. The
    // assertion stops the test before the indexing below could run past the end.
    ASSERT_EQ(settings.size(), 3u);
    EXPECT_EQ(settings[0].key, "@style:api");
    EXPECT_EQ(settings[0].text, "UpdateElementStyle(api, $bgColor=\"#fff\")");
    EXPECT_EQ(settings[0].kind, 10);
    // The relation has no key of its own, so the style key is built from its position, 0.
    EXPECT_EQ(settings[1].key, "@linkStyle:@relation:0");
    EXPECT_EQ(settings[1].text, "UpdateRelStyle(api, api, $textColor=\"red\")");
    EXPECT_EQ(settings[2].key, "@setting:UpdateLayoutConfig");
    EXPECT_EQ(settings[2].text, "UpdateLayoutConfig($c4ShapeInRow=\"3\")");
}

// Styles go only to items the text writes: no "UpdateElementStyle(, ...)",
// and a boundary hidden behind an element of its alias restyles nothing.
TEST(C4MermaidWriter, StylesOnlyWrittenItems) {
    c4::C4DiagramModel model;
    model.elements = {element(""), element("api", "", C4ElementKind::System, "API")};
    model.elements[0].style.bg_color = "#000";
    // Boundary api shares its alias with an element, and the element wins. The element inner,
    // added below, gives that boundary contents, so it is refused for its alias and not for being
    // empty.
    model.boundaries = {boundary("api"), boundary("b")};
    model.boundaries[0].style.bg_color = "#f00";
    model.elements.push_back(element("inner", "api"));
    const text::TextDocument document = c4::write_c4_mermaid_text(model, 0);
    // Reports each unexpected style with its key and text, which says more than a failed check for
    // emptiness would.
    for (const text::Statement& s : part(document, text::document_part::styles))
        ADD_FAILURE() << s.key << " " << s.text;
    EXPECT_EQ(notes_of(document),
              (std::vector<std::string>{
                  "|a element whose alias no text can name is not written|1",
                  "api|a boundary whose alias no text can name is not written|1",
                  "b|an empty boundary is not written: mermaid.js reads no empty block|0",
              }));
}

// mermaid.js draws no diagram with a relation to an alias nothing declares.
TEST(C4MermaidWriter, RelationsToUnwrittenEndsAreDropped) {
    c4::C4DiagramModel model;
    model.elements = {element("a"), element("c", "gone")};
    // Despite its name, gone is written, because element c sits in it, and is therefore a valid
    // end. The dropped relations are those to nowhere, which is not declared, and to empty, whose
    // block is not written.
    model.boundaries = {boundary("gone"), boundary("empty")};
    model.relationships = {relation("a", "nowhere"), relation("a", "empty"), relation("a", "gone"),
                           relation("a", "c")};
    model.relationships[0].appearance.text_color = "red";
    const text::TextDocument document = c4::write_c4_mermaid_text(model, 0);
    EXPECT_EQ(render(document),
              "C4Context\n    System(a)\n    System_Boundary(gone, \"\") {\n        System(c)\n    }\n    Rel(a, gone, \"\")\n"
              "    Rel(a, c, \"\")\n");
    EXPECT_EQ(notes_of(document),
              (std::vector<std::string>{
                  "empty|an empty boundary is not written: mermaid.js reads no empty block|0",
                  "|2 relations to ends that are not written are dropped in Mermaid|0",
              }));
    EXPECT_TRUE(part(document, text::document_part::styles).empty());
}

TEST(C4MermaidWriter, LossNotesOfAPlantUmlModel) {
    c4::C4DiagramModel model = shop_model();
    model.plantuml->tag_styles.push_back({});
    // Five notes with one empty alias: the summary counts all five but names only the first three,
    // and the note without an alias is listed by its target, giving n1, n2, api.
    for (const char* alias : {"n1", "n2", "", "n4", "n5"}) {
        c4::C4Note note;
        note.alias = alias;
        note.target = "api";
        model.plantuml->notes.push_back(note);
    }
    // One relation ends at a note and the other starts at one, and both count as links to notes.
    // The second also carries a color, which must not leave a style behind.
    model.relationships.push_back(relation("u", "n1"));
    model.relationships.push_back(relation("n2", "api"));
    model.relationships.back().appearance.text_color = "red";
    // Both steps belong to the first relation, which is itself written, so only the steps are lost
    // and the note counts 2.
    model.relationships[0].index_steps = {{}, {c4::C4IndexStepKind::SetIndex, 4}};
    const text::TextDocument document = c4::write_c4_mermaid_text(model, 1);
    EXPECT_EQ(notes_of(document), (std::vector<std::string>{
                                      "|C4 tag definitions cannot be written in Mermaid|0",
                                      "|5 notes are dropped in Mermaid (n1, n2, api)|0",
                                      "|2 links to notes are dropped in Mermaid|0",
                                      "|2 index procedures are dropped in Mermaid|0",
                                  }));
    const auto& body = part(document, text::document_part::body);
    for (const text::Statement& s : body) EXPECT_EQ(s.text.find("n1"), std::string::npos) << s.text;
    EXPECT_TRUE(part(document, text::document_part::styles).empty());
}

TEST(C4MermaidWriter, DispatchChoosesTheMermaidWriterForMermaid) {
    c4::C4DiagramModel model;
    model.elements.push_back(element("s"));
    text::TextDocument document;
    // Comparing addresses shows that the dispatcher fills and returns the caller's document
    // instead of a new one. The render below then confirms that the Mermaid writer filled it, with
    // view 2 giving C4Component.
    EXPECT_EQ(&c4::write_c4_text(document, model, 2, {}, {}, text::Dialect::mermaid), &document);
    EXPECT_EQ(render(document), "C4Component\n    System(s)\n");
}

}  // namespace
