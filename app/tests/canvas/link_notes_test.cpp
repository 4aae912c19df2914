/*
 * Checks how the text typed for a link turns into a change of the note attached to it: create,
 * rename, delete or nothing. The first tests build the command straight from a parsed document and
 * apply it without an app, so they see the plain effect on the model. The last two go through the
 * open app, where the same change also lands in the undo history and a new note gets its id from
 * the text. A note belongs to a link through its note_link property, which holds the id of the
 * relationship.
 */
#include "app/canvas/link_notes.hpp"

#include <gtest/gtest.h>

#include "app/edits/history_navigation.hpp"
#include "model/canonical_yaml.hpp"
#include "tests/edits/edit_fixture.hpp"

namespace {

// Two transitions out of a state in region "r-west", one of them with a note
// whose import name is taken; "lone" has no region.
constexpr std::string_view kStates =
    "schema_version: 1\n"
    "korvane_document: diagram\n"
    "meta:\n"
    "  id: doc\n"
    "elements:\n"
    "  - id: idle\n"
    "    type: Generic\n"
    "    name: Idle\n"
    "    properties: {import_name: Idle, region_id: r-west}\n"
    "  - id: busy\n"
    "    type: Generic\n"
    "    name: Busy\n"
    "    properties: {import_name: Busy}\n"
    "  - id: lone\n"
    "    type: Generic\n"
    "    name: Lone\n"
    "    properties: {import_name: __note_4}\n"
    "  - id: said\n"
    "    type: Note\n"
    "    name: on the way\n"
    "    properties: {import_name: __note_5, note_link: go, region_id: r-west, note_side: left}\n"
    "relationships:\n"
    "  - id: go\n"
    "    type: Flow\n"
    "    source: idle\n"
    "    target: busy\n"
    "  - id: back\n"
    "    type: Flow\n"
    "    source: busy\n"
    "    target: idle\n"
    "  - id: out\n"
    "    type: Flow\n"
    "    source: lone\n"
    "    target: busy\n"
    "view:\n"
    "  id: v\n"
    "  type: StateDiagram\n"
    "  element_ids: [idle, busy, lone, said]\n"
    "  relationship_ids: [go, back, out]\n";

// A failed read is reported but does not stop the test, so the caller then goes on with whatever
// document the reader left.
model::CanonicalDocument read(std::string_view text) {
    model::CanonicalReadResult read = model::read_canonical_yaml(std::string(text));
    EXPECT_TRUE(read.ok) << read.error;
    return std::move(read.document);
}

// The document after the command, or the unchanged one without a command.
struct Outcome {
    bool command = false;
    model::CanonicalDocument document;
};

// The view is a reference into the document held by the result, so that document has to stay in
// place until the command is built. The command is then applied to the same document. "fresh" is
// the id a newly created note receives; edits and deletes leave it unused.
Outcome run(std::string_view yaml, const std::string& link, std::string_view text) {
    Outcome out{false, read(yaml)};
    const model::View& view = *out.document.find_view("v");
    std::unique_ptr<model::command::ICanonicalCommand> command =
        app::make_link_note_command(out.document, view, link, text, "fresh");
    out.command = command != nullptr;
    if (command) command->apply(out.document);
    return out;
}

TEST(LinkNoteCommand, WhatATextDoesToTheNoteOfALink) {
    struct Case {
        const char* name;
        const char* link;
        const char* text;
        bool command;
        const char* note;  // the link's note after the command; null: none
    };
    // The outcome depends on the link, the present note and the text. With "on the way" already on
    // go, the same text gives no command, another text renames and an empty one deletes. On back,
    // which has no note, an empty text gives no command and any other text creates a note. An id
    // that is no relationship gives no command.
    const Case cases[] = {
        {"the same text", "go", "on the way", false, "on the way"},
        {"a new text", "go", "on the road", true, "on the road"},
        {"an empty text deletes", "go", "", true, nullptr},
        {"no note, empty text", "back", "", false, nullptr},
        {"a new note", "back", "returning", true, "returning"},
        {"an element is no link", "idle", "x", false, nullptr},
        {"a missing relationship", "gone", "x", false, nullptr},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const Outcome out = run(kStates, c.link, c.text);
        EXPECT_EQ(out.command, c.command);
        const model::Element* note = app::find_link_note(out.document, *out.document.find_view("v"), c.link);
        if (c.note == nullptr) {
            EXPECT_EQ(note, nullptr);
        } else {
            ASSERT_NE(note, nullptr);
            EXPECT_EQ(note->name, c.note);
        }
    }
}

TEST(LinkNoteCommand, ANewNoteTakesAFreeImportNameAndTheSourceRegion) {
    const Outcome out = run(kStates, "back", "note text");
    // Finding the note by "fresh" also shows that the id passed to the command is used as it is.
    const model::Element* note = out.document.find_element("fresh");
    ASSERT_NE(note, nullptr);
    EXPECT_EQ(note->kind, model::ElementKind::Note);
    // Four ids in the view, whose elements take __note_4 and __note_5.
    EXPECT_EQ(model::property_value(note->properties, "import_name"), "__note_6");
    EXPECT_EQ(model::property_value(note->properties, "note_link"), "back");
    EXPECT_FALSE(model::has_property(note->properties, "region_id")) << "busy has no region";
    EXPECT_FALSE(model::has_property(note->properties, "note_side")) << "only the link of the note keys";
    const auto& ids = out.document.find_view("v")->element_ids;
    EXPECT_NE(std::find(ids.begin(), ids.end(), "fresh"), ids.end()) << "the view lists the note";

    // Once the note of idle's transition is gone, a new one takes idle's region.
    model::CanonicalDocument document = run(kStates, "go", "").document;
    auto command = app::make_link_note_command(document, *document.find_view("v"), "go", "again", "fresh");
    ASSERT_TRUE(command);
    // The first run left the document without "said", so this command creates a note instead of
    // renaming one.
    command->apply(document);
    EXPECT_EQ(model::property_value(document.find_element("fresh")->properties, "region_id"), "r-west");
    // With the old note deleted the view lists three ids, so the number starts at 3, and __note_3
    // is free. Above, four ids start it at 4, and 4 and 5 are taken, which gives 6.
    EXPECT_EQ(model::property_value(document.find_element("fresh")->properties, "import_name"), "__note_3");
}

TEST(LinkNoteCommand, EditingKeepsEverythingButTheName) {
    // The element is copied because the document it is found in is a temporary that ends with this
    // statement.
    const model::Element before = *read(kStates).find_element("said");
    const Outcome out = run(kStates, "go", "changed");
    model::Element expected = before;
    expected.name = "changed";
    EXPECT_EQ(*out.document.find_element("said"), expected);
}

TEST(LinkNoteCommand, TheFirstNoteInViewOrderIsEdited) {
    std::string yaml(kStates);
    // A replace of length 0 inserts, so "also" becomes the last element of the document, after
    // "said".
    yaml.replace(yaml.find("relationships:"), 0,
                 "  - id: also\n    type: Note\n    name: second\n    properties: {note_link: go}\n");
    // The 24 characters are the whole old list with its brackets. The new one puts "also" before
    // "said", the reverse of the element order, so the test can tell which of the two orders
    // decides.
    yaml.replace(yaml.find("[idle, busy, lone, said]"), 24, "[idle, busy, lone, also, said]");
    const Outcome out = run(yaml, "go", "edited");
    EXPECT_EQ(out.document.find_element("also")->name, "edited");
    EXPECT_EQ(out.document.find_element("said")->name, "on the way");
}

TEST(LinkNoteText, DeletingANoteIsOneUndoAway) {
    app::testing::OpenDocument open = app::testing::open_document(kStates, "states.yaml");
    app::AppState& app = *open.app;
    ASSERT_TRUE(app.canonical.has_model);
    // A copy is kept, since the deletion below removes the element and the undo has to bring back
    // an equal one, properties included.
    const model::Element before = *app.canonical.document->find_element("said");
    const std::size_t entries = app.history.size();
    app::apply_link_note_text(app, nullptr, "go", "on the way");
    EXPECT_EQ(app.history.size(), entries) << "the note's own text is no command";
    app::apply_link_note_text(app, nullptr, "go", "");
    EXPECT_EQ(app.canonical.document->find_element("said"), nullptr);
    EXPECT_EQ(app.history.current_label(), "Delete element 'on the way'");
    ASSERT_EQ(app::undo(app, nullptr), app::EditResult::Applied);
    ASSERT_NE(app.canonical.document->find_element("said"), nullptr);
    EXPECT_EQ(*app.canonical.document->find_element("said"), before);
}

TEST(LinkNoteText, ANewNoteGetsAnIdFromItsText) {
    app::testing::OpenDocument open = app::testing::open_document(kStates, "states.yaml");
    app::AppState& app = *open.app;
    app::apply_link_note_text(app, nullptr, "back", "Going home");
    const model::Element* note = app::find_link_note(*app.canonical.document,
                                                     *app.canonical.document->find_view("v"), "back");
    ASSERT_NE(note, nullptr);
    // The id is the text in lower case with a hyphen for the space.
    EXPECT_EQ(note->id, "going-home");
    EXPECT_EQ(app.history.current_label(), "Create element 'Going home'");
}

}  // namespace
