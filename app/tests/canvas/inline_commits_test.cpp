/*
 * Checks what committing an inline edit writes into the model for class names, class notes, state
 * names, state descriptions and ER entities. A test opens a document, then replaces its diagram
 * state with a graph from drawn_graph, whose node keys lead back to element ids. The edit helper
 * sets the node key and mode and commits directly, while the note tests go through
 * take_canvas_edit_requests. The checks then read the canonical document again, and in places the
 * text written from it.
 */
#include <gtest/gtest.h>

#include "app/canvas/inline_edit.hpp"
#include "inline_edit_fixture.hpp"

namespace {

using app::InlineEditMode;

// Class and state texts are not read in this build: their models come as
// canonical YAML, the way the diagram would be drawn from it.
constexpr std::string_view kClassModel =
    "schema_version: 1\n"
    "korvane_document: diagram\n"
    "meta:\n"
    "  id: doc1\n"
    "elements:\n"
    "  - id: order\n"
    "    type: Generic\n"
    "    name: Order\n"
    "    properties: {import_name: shop.Order}\n"
    "  - id: item\n"
    "    type: Generic\n"
    "    name: Item\n"
    "    properties: {import_name: Item}\n"
    "  - id: n1\n"
    "    type: Note\n"
    "    name: first<br/>second\n"
    "view:\n"
    "  id: v1\n"
    "  type: ClassDiagram\n"
    "  element_ids: [order, item, n1]\n";

constexpr std::string_view kStateModel =
    "schema_version: 1\n"
    "korvane_document: diagram\n"
    "meta:\n"
    "  id: doc2\n"
    "elements:\n"
    "  - id: idle\n"
    "    type: Generic\n"
    "    name: Idle\n"
    "    properties: {import_name: Idle, state_description: waiting}\n"
    "view:\n"
    "  id: v2\n"
    "  type: StateDiagram\n"
    "  element_ids: [idle]\n";

// A graph of one node per element, laid out in a row, showing each element
// under its import name.
app::FlowchartState drawn_graph(const app::AppState& app) {
    app::FlowchartState state;
    float x = 0.0f;
    for (const model::Element& element : app.canonical.document->elements()) {
        // A note is keyed by "__note_" plus its element id, so n1 becomes "__note_n1", while other
        // elements go by their import name. The tests use these keys as node keys and in note
        // requests.
        const std::string name = element.kind == model::ElementKind::Note ? "__note_" + element.id
                                                                          : std::string(element.import_name());
        diagram::DiagramNode node;
        node.name = name;
        node.label = element.name;
        const std::uint32_t id = state.graph.add_node(std::move(node));
        diagram::layout::NodeBox box;
        box.x = x;
        box.width = 100.0f;
        box.height = 60.0f;
        state.layout.nodes[id] = box;
        // Ties the drawn name to the element id, as "shop.Order" to "order". The two differ, so a
        // node key cannot stand in for an id.
        state.node_elements[name] = element.id;
        // A step of 150 with boxes 100 wide leaves a gap of 50 between neighbours.
        x += 150.0f;
    }
    return state;
}

class InlineCommit : public app::testing::InlineEditTest {
protected:
    void open_class() {
        open(kClassModel, "model.yaml");
        // Must hold before drawn_graph runs, since that dereferences the document. A failed ASSERT
        // leaves this helper only, not the test that called it.
        ASSERT_TRUE(app().canonical.has_model);
        app().diagram_state = app::ClassState{drawn_graph(app()), {}};
    }
    void open_state() {
        open(kStateModel, "states.yaml");
        ASSERT_TRUE(app().canonical.has_model);
        app().diagram_state = app::StateDiagramState{drawn_graph(app()), {}, {}, {}};
    }
    // Looks the element up anew on each call, so a check sees the document as the commit left it.
    // The id must name an element, because the pointer is dereferenced.
    const model::Element& element(std::string_view id) { return *app().canonical.document->find_element(id); }
    void edit(const std::string& key, const std::string& text, InlineEditMode mode) {
        app().canvas.inline_edit.node_key = key;
        app().canvas.inline_edit.mode = mode;
        app::commit_node_inline_edit(app(), ui, text);
    }
};

TEST_F(InlineCommit, AClassRenameKeepsTheQualifierOfItsImportName) {
    struct Case {
        const char* name;
        const char* key;
        const char* id;
        const char* text;
        const char* element_name;
        const char* import_name;
    };
    // The part before the dot survives a rename: "shop.Order" given "Purchase" becomes
    // "shop.Purchase", while the display name carries no qualifier. An empty text leaves both
    // names as they were.
    const Case cases[] = {
        {"qualified", "shop.Order", "order", "Purchase", "Purchase", "shop.Purchase"},
        {"plain", "Item", "item", "Article", "Article", "Article"},
        {"empty is ignored", "Item", "item", "", "Item", "Item"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Opening the model again for each case undoes the rename before it; the third case
        // expects "Item", which the second has turned into "Article".
        open_class();
        edit(c.key, c.text, InlineEditMode::class_name);
        EXPECT_EQ(element(c.id).name, c.element_name);
        EXPECT_EQ(model::property_value(element(c.id).properties, "import_name"), c.import_name);
    }
}

TEST_F(InlineCommit, TheClassNoteOpensWithLineBreaksAndKeepsThem) {
    open_class();
    app().modals.canvas_edits.class_note = "__note_n1";
    app::take_canvas_edit_requests(app(), ui, input);
    ASSERT_NE(editor(), nullptr) << "the note's editor opened";
    EXPECT_EQ(editor()->buffer.text(), "first\nsecond");
    EXPECT_TRUE(editor()->multiline);
    EXPECT_EQ(app().canvas.inline_edit.mode, InlineEditMode::class_note);
    // type changes the buffer and then runs the change callback, so the edit reaches the model and
    // the YAML without Enter.
    type("one\ntwo");
    EXPECT_EQ(element("n1").name, "one\ntwo") << "a line break, not a tag";
    EXPECT_TRUE(app().canvas.inline_edit.live_applied);
    EXPECT_NE(app().document_text.text.find("one"), std::string::npos) << "the YAML follows";
}

TEST_F(InlineCommit, AClassNoteRequestNeedsADrawnNote) {
    // The first key has the note prefix but no drawn node, the second is drawn but is no note, and
    // the third is neither.
    const char* keys[] = {"__note_gone", "Item", "__pkg__shop"};
    for (const char* key : keys) {
        SCOPED_TRACE(key);
        open_class();
        app().modals.canvas_edits.class_note = key;
        app::take_canvas_edit_requests(app(), ui, input);
        EXPECT_EQ(app().inline_editor_element, 0u);
    }
}

TEST_F(InlineCommit, StateDescriptions) {
    struct Case {
        const char* text;
        bool present;
    };
    for (const Case& c : {Case{"busy now", true}, Case{"", false}, Case{"waiting", true}}) {
        SCOPED_TRACE(c.text);
        open_state();
        edit("Idle", c.text, InlineEditMode::state_description);
        // An absent property also reads as "", so comparing the value alone could not tell a
        // removed description from one stored empty.
        EXPECT_EQ(model::has_property(element("idle").properties, "state_description"), c.present);
        EXPECT_EQ(model::property_value(element("idle").properties, "state_description"), c.text);
        EXPECT_EQ(element("idle").name, "Idle") << "the name stays";
    }
}

TEST_F(InlineCommit, AStateNameAndItsDescriptionAreEditedApart) {
    open_state();
    // The node key is the same as for a description edit; the mode alone decides which field takes
    // the text.
    edit("Idle", "Resting", InlineEditMode::state_name);
    EXPECT_EQ(element("idle").name, "Resting");
    EXPECT_EQ(model::property_value(element("idle").properties, "state_description"), "waiting");
}

TEST(StateDescription, SetsOrRemovesTheProperty) {
    model::Element state;
    app::set_state_description(state, "first");
    app::set_state_description(state, "second");
    EXPECT_EQ(model::property_value(state.properties, "state_description"), "second");
    // An empty text removes the property instead of storing "". Doing it again on a state without
    // the property changes nothing, and the list ends empty.
    app::set_state_description(state, "");
    EXPECT_FALSE(model::has_property(state.properties, "state_description"));
    app::set_state_description(state, "");
    EXPECT_TRUE(state.properties.empty());
}

class EntityCommit : public app::testing::InlineEditTest {};

// The entity read from CUSTOMER has the id "customer", which the rename leaves alone while it
// changes the name and the import name. The relationship line in the written text follows to
// PATRON.
TEST_F(EntityCommit, AnErEntityIsWrittenUnderItsNewName) {
    open("erDiagram\n    CUSTOMER ||--o{ ORDER : places\n", "shop.mmd");
    // Built from the document just read and keyed by import name, which makes "CUSTOMER" a valid
    // node key below.
    app::FlowchartState drawn = drawn_graph(app());
    app().diagram_state = app::ErState{std::move(drawn), {}};
    app().canvas.inline_edit.node_key = "CUSTOMER";
    app().canvas.inline_edit.mode = InlineEditMode::er_entity;
    app::commit_node_inline_edit(app(), ui, "PATRON");
    const model::Element& patron = *app().canonical.document->find_element("customer");
    EXPECT_EQ(patron.name, "PATRON");
    EXPECT_EQ(model::property_value(patron.properties, "import_name"), "PATRON");
    EXPECT_NE(app().document_text.text.find("PATRON ||--o{ ORDER : places"), std::string::npos)
        << app().document_text.text;
}

}  // namespace
