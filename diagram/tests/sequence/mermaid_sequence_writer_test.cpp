/*
 * Checks the writer that turns a sequence model into Mermaid text, from single lines up to full
 * round trips through the reader. Most tests edit a small model with two participants, build a
 * document from it and compare the rendered text, the statement keys or the notes. A note records
 * something that the text could not keep, so the loss tests read the notes along with the text.
 * The round trip samples start from text instead: they are read, written and read again, and the
 * models must be equal.
 */
#include "diagram/sequence/mermaid_sequence_writer.hpp"

#include "diagram/parser/parse_error.hpp"
#include "diagram/sequence/sequence_reader.hpp"
#include "diagram/sequence/sequence_writer.hpp"
#include "diagram/text/dialect.hpp"
#include "diagram/text/document_parts.hpp"
#include "diagram/text/placement.hpp"
#include "diagram/text/statement_keys.hpp"
#include "diagram/text/writer_mermaid.hpp"

#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <string>
#include <vector>

namespace diagram::sequence {
namespace {

using text::Statement;
using text::TextDocument;

// Builds a participant. With an empty name and the plain kind it is bare: the writer can leave out
// its declaration when the messages already introduce the participants in model order.
ParticipantInfo participant(std::string id, std::string name = {}, ParticipantKind kind = ParticipantKind::participant) {
    ParticipantInfo p;
    p.id = std::move(id);
    p.name = std::move(name);
    p.kind = kind;
    return p;
}

MessageInfo message(std::string from, std::string to, ArrowKind kind = ArrowKind::sync, std::string label = "hi") {
    MessageInfo m;
    m.from = std::move(from);
    m.to = std::move(to);
    m.arrow_style = kind;
    m.label = std::move(label);
    return m;
}

// A with B exchanging one message, ready for an item to be added.
SequenceModel pair_model() {
    SequenceModel m;
    m.participants = {participant("A"), participant("B")};
    m.messages = {message("A", "B")};
    return m;
}

// Renders a document with the Mermaid profile and returns the text alone. The trivia must be the
// same that the document was built with; the default is for models that did not come from a source
// text.
std::string render(const TextDocument& document, const text::Trivia& trivia = {}) {
    return text::render_document_text(document, text::dialect_profile(text::Dialect::mermaid), trivia).text;
}

std::string written(const SequenceModel& model) { return render(build_mermaid_sequence_text(model, {})); }

// Flattens the notes to one line each, subject first. A note about the whole diagram has an empty
// subject, so its line starts with a blank, which is why some expected strings below begin with "
// ".
std::string notes_of(const TextDocument& document) {
    std::string out;
    for (const text::WriteNote& n : document.notes) out += n.subject + " " + n.message + "\n";
    return out;
}

// One row of the line table: edit changes a fresh pair model in place, and the result is compared
// as a whole, so an extra declaration or a missing line fails too. The name becomes part of the
// test name, so it must be unique and made of letters, digits and underscores.
struct LineCase {
    const char* name;
    std::function<void(SequenceModel&)> edit;
    const char* text;  // the whole written text
};

class MermaidSequenceLines : public ::testing::TestWithParam<LineCase> {};

TEST_P(MermaidSequenceLines, WritesTheText) {
    SequenceModel model = pair_model();
    GetParam().edit(model);
    EXPECT_EQ(written(model), GetParam().text);
}

INSTANTIATE_TEST_SUITE_P(
    Rows, MermaidSequenceLines,
    ::testing::Values(
        LineCase{"plain", [](SequenceModel&) {}, "sequenceDiagram\n    A->>B: hi\n"},
        LineCase{"empty_label", [](SequenceModel& m) { m.messages[0].label.clear(); },
                 "sequenceDiagram\n    A->>B:\n"},
        LineCase{"activate", [](SequenceModel& m) { m.messages[0].activate_after = true; },
                 "sequenceDiagram\n    A->>+B: hi\n"},
        LineCase{"deactivate_return",
                 [](SequenceModel& m) {
                     // The minus mark closes the bar of the sender, here B, although it is written
                     // next to the receiver A.
                     m.messages[0] = message("B", "A", ArrowKind::return_, "ok");
                     m.messages[0].deactivate_after = true;
                 },
                 // B is met first, so A is declared to keep the order.
                 "sequenceDiagram\n    participant A\n    B-->>-A: ok\n"},
        // The reader takes one mark; the other becomes a line of its own.
        LineCase{"both_marks",
                 [](SequenceModel& m) {
                     // The plus opens a bar for the receiver B and the minus would close one for
                     // the sender A. The plus stays in the arrow, so the closing is written as
                     // "deactivate A" after the message.
                     m.messages[0].activate_after = true;
                     m.messages[0].deactivate_after = true;
                 },
                 "sequenceDiagram\n    A->>+B: hi\n    deactivate A\n"},
        LineCase{"circles",
                 [](SequenceModel& m) {
                     // A circle is written as "()" beside the arrow, before it for the sender and
                     // after it for the receiver, and leaves the arrow text alone.
                     m.messages[0].from_marker = ArrowMarker::circle;
                     m.messages.push_back(message("A", "B"));
                     m.messages[1].to_marker = ArrowMarker::circle;
                 },
                 "sequenceDiagram\n    A()->>B: hi\n    A->>()B: hi\n"},
        LineCase{"cross_ends",
                 [](SequenceModel& m) {
                     // A cross at the receiver changes the arrow text itself: dashed becomes "--x"
                     // and solid becomes "-x".
                     m.messages[0].arrow_style = ArrowKind::dashed;
                     m.messages[0].to_marker = ArrowMarker::cross;
                     m.messages.push_back(message("A", "B", ArrowKind::solid));
                     m.messages[1].to_marker = ArrowMarker::cross;
                 },
                 "sequenceDiagram\n    A--xB: hi\n    A-xB: hi\n"},
        LineCase{"escaped_label", [](SequenceModel& m) { m.messages[0].label = "a;b\nc"; },
                 "sequenceDiagram\n    A->>B: a#59;b<br>c\n"},
        LineCase{"id_line_break",
                 [](SequenceModel& m) {
                     // Participants are matched by id, so the message end has to carry the same
                     // line break as the declaration. Both are written as "A", since a break
                     // inside a name would split the line.
                     m.participants[0].id = "A\r\n";
                     m.messages[0].from = "A\r\n";
                 },
                 "sequenceDiagram\n    A->>B: hi\n"},
        LineCase{"actor_named",
                 [](SequenceModel& m) {
                     m.participants[0].kind = ParticipantKind::actor;
                     m.participants[0].name = "Alice";
                 },
                 "sequenceDiagram\n    actor A as Alice\n    A->>B: hi\n"},
        LineCase{"typed_named",
                 [](SequenceModel& m) {
                     m.participants[1].kind = ParticipantKind::database;
                     m.participants[1].name = "Main DB";
                 },
                 // A is bare and met first, so B's declaration stands before the message.
                 "sequenceDiagram\n    participant A\n    participant B@{ \"type\" : \"database\" } as Main DB\n"
                 "    A->>B: hi\n"},
        LineCase{"coloured",
                 [](SequenceModel& m) {
                     m.participants[0].name = "Alice";
                     m.participants[0].color = "#ff0000";
                 },
                 "sequenceDiagram\n    participant A as Alice #ff0000\n    A->>B: hi\n"},
        LineCase{"note_over_three",
                 [](SequenceModel& m) {
                     // C appears in the note alone. It is met after A and B, which is its place in
                     // the model, so it needs no declaration.
                     m.participants.push_back(participant("C"));
                     NoteInfo n;
                     n.position = NotePosition::over;
                     n.participants = {"A", "B", "C"};
                     n.text = "hi";
                     n.after_msg_idx = 1;
                     m.notes.push_back(n);
                 },
                 "sequenceDiagram\n    A->>B: hi\n    Note over A,B,C: hi\n"},
        LineCase{"note_left_keeps_first",
                 [](SequenceModel& m) {
                     // after_msg_idx is left at its default, which puts the note before the first
                     // message. A note on one side can name one participant, so B is left out.
                     NoteInfo n;
                     n.position = NotePosition::left;
                     n.participants = {"A", "B"};
                     n.text = "x";
                     m.notes.push_back(n);
                 },
                 "sequenceDiagram\n    Note left of A: x\n    A->>B: hi\n"},
        LineCase{"note_over_nobody",
                 [](SequenceModel& m) {
                     NoteInfo n;
                     n.position = NotePosition::over;
                     n.text = "hi";
                     m.notes.push_back(n);
                 },
                 "sequenceDiagram\n    Note over: hi\n    A->>B: hi\n"},
        LineCase{"note_across",
                 [](SequenceModel& m) {
                     NoteInfo n;
                     n.position = NotePosition::across;
                     n.text = "hi";
                     m.notes.push_back(n);
                 },
                 "sequenceDiagram\n    Note across: hi\n    A->>B: hi\n"},
        // An empty note is still written: it is what the reader read.
        LineCase{"note_empty",
                 [](SequenceModel& m) {
                     // The position is not set here, and the default is written as "left of".
                     NoteInfo n;
                     n.participants = {"A"};
                     n.after_msg_idx = 1;
                     m.notes.push_back(n);
                 },
                 "sequenceDiagram\n    A->>B: hi\n    Note left of A:\n"},
        LineCase{"note_escaped",
                 [](SequenceModel& m) {
                     // The real line break is written as <br>, while a <br> that was typed as text
                     // gets its opening sign escaped to "#lt;". Without that the two would read
                     // back as the same thing.
                     NoteInfo n;
                     n.participants = {"A"};
                     n.text = "a\n<br>b";
                     n.after_msg_idx = 1;
                     m.notes.push_back(n);
                 },
                 "sequenceDiagram\n    A->>B: hi\n    Note left of A: a<br>#lt;br>b\n"},
        LineCase{"dividers",
                 [](SequenceModel& m) {
                     // The values are the text, the number of messages before the divider and its
                     // order. The writer puts one blank after the opening marks and none before
                     // the closing ones for a filled text, so the blank in "== read ==" comes from
                     // the model. Semicolons and hash signs are escaped, because an escape such as
                     // "#59;" uses both.
                     m.dividers.push_back({"a;b#c", 0, 0});
                     m.dividers.push_back({"", 1, 0});
                     m.dividers.push_back({"read ", 1, 0});
                 },
                 "sequenceDiagram\n    == a#59;b#35;c==\n    A->>B: hi\n    ==  ==\n    == read ==\n"},
        LineCase{"autonumber_forms",
                 [](SequenceModel& m) {
                     using K = AutonumberKind;
                     // Eleven directives give ten lines, as increment has no Mermaid form. A start
                     // without a usable number, empty or "x1", is written as 1, while "-03" is
                     // kept as it stands. Stop and off both become "off". A resume at 4 needs a
                     // step of 0 after it to differ from a start at 4; a resume with a step alone
                     // gets 0 as its number, and a step of 1 is left out, as in "autonumber 0".
                     m.autonumber_directives = {{K::start, 0, 1, "10", 5, "", ""},  {K::start, 0, 2, "", {}, "", ""},
                                                {K::start, 0, 3, "x1", {}, "", ""}, {K::start, 0, 4, "-03", {}, "", ""},
                                                {K::stop, 0, 5, "", {}, "", ""},    {K::off, 0, 6, "", {}, "", ""},
                                                {K::increment, 0, 7, "", {}, "", ""}, {K::resume, 0, 8, "4", {}, "", ""},
                                                {K::resume, 0, 9, "", 1, "", ""},   {K::resume, 0, 10, "", 3, "", ""},
                                                {K::resume, 0, 11, "", {}, "", ""}};
                 },
                 "sequenceDiagram\n    autonumber 10 5\n    autonumber 1\n    autonumber 1\n    autonumber -03\n"
                 "    autonumber off\n    autonumber off\n    autonumber 4 0\n    autonumber 0\n    autonumber 0 3\n"
                 "    autonumber\n    A->>B: hi\n"},
        LineCase{"autonumber_formats",
                 [](SequenceModel& m) {
                     using K = AutonumberKind;
                     // A start without a number writes its format alone. A resume with a format
                     // therefore has to put "0 0" before it, or it would look the same as that
                     // start. With a step of 1 a single 0 is enough.
                     m.autonumber_directives = {{K::start, 0, 1, "", {}, "[000]", ""},
                                                {K::start, 0, 2, "5", 2, "<b>0</b>", ""},
                                                {K::resume, 0, 3, "", {}, "x", ""},
                                                {K::resume, 0, 4, "", 1, "y", ""}};
                 },
                 "sequenceDiagram\n    autonumber \"[000]\"\n    autonumber 5 2 \"<b>0</b>\"\n"
                 "    autonumber 0 0 \"x\"\n    autonumber 0 \"y\"\n    A->>B: hi\n"},
        LineCase{"activation_lines",
                 [](SequenceModel& m) {
                     // Start -1 places the activation before the first message and end 0 closes it
                     // after message 0. The line break in the id is dropped in both lines, which
                     // keeps them naming the same participant.
                     ActivationInfo a;
                     a.participant_id = "A\nB";
                     a.start_msg_idx = -1;
                     a.end_msg_idx = 0;
                     m.activations.push_back(a);
                 },
                 "sequenceDiagram\n    activate AB\n    A->>B: hi\n    deactivate AB\n"},
        LineCase{"fragment_branches",
                 [](SequenceModel& m) {
                     // A section is given by its text and the indices of its first and last
                     // message. The third one runs from 2 to 1, so it is empty, yet its branch
                     // must still be written as a bare "else".
                     m.messages.push_back(message("B", "A"));
                     FragmentInfo f;
                     f.kind = FragmentKind::alt;
                     f.sections = {{"x > 1", 0, 0, "", 0}, {"y", 1, 1, "", 0}, {"", 2, 1, "", 0}};
                     m.fragments.push_back(f);
                 },
                 "sequenceDiagram\n    alt x > 1\n        A->>B: hi\n    else y\n        B->>A: hi\n    else\n"
                 "    end\n"},
        LineCase{"par_and_critical",
                 [](SequenceModel& m) {
                     // Later sections are introduced by a word that depends on the kind of the
                     // fragment: "and" for par and "option" for critical. An empty condition
                     // leaves the keyword alone on its line.
                     m.messages.push_back(message("B", "A"));
                     m.messages.push_back(message("A", "B"));
                     m.messages.push_back(message("B", "A"));
                     FragmentInfo par;
                     par.kind = FragmentKind::par;
                     par.sections = {{"one", 0, 0, "", 0}, {"two", 1, 1, "", 0}};
                     FragmentInfo critical;
                     critical.kind = FragmentKind::critical;
                     critical.sections = {{"", 2, 2, "", 0}, {"", 3, 3, "", 0}};
                     m.fragments = {par, critical};
                 },
                 "sequenceDiagram\n    par one\n        A->>B: hi\n    and two\n        B->>A: hi\n    end\n"
                 "    critical\n        A->>B: hi\n    option\n        B->>A: hi\n    end\n"},
        LineCase{"nested_on_one_message",
                 [](SequenceModel& m) {
                     // Both fragments cover exactly message 0, so the indices cannot tell which
                     // one encloses the other; the order in the list has to decide.
                     FragmentInfo inner;
                     inner.kind = FragmentKind::opt;
                     inner.sections = {{"in", 0, 0, "", 0}};
                     FragmentInfo outer;
                     outer.sections = {{"out", 0, 0, "", 0}};
                     m.fragments = {inner, outer};
                 },
                 // Equal places: the larger index opens first.
                 "sequenceDiagram\n    loop out\n        opt in\n            A->>B: hi\n        end\n    end\n"},
        LineCase{"rect_colours",
                 [](SequenceModel& m) {
                     // A condition that reads as a colour is written in rgb form. Other text goes
                     // out as it is, with no escapes for the hash sign or the semicolon. The plain
                     // fragment has the larger index of the two around message 0 and so opens
                     // first, while the one without sections is opened and closed inside them.
                     FragmentInfo red;
                     red.kind = FragmentKind::rect;
                     red.condition = "#ff0000";
                     red.sections = {{"", 0, 0, "", 0}};
                     FragmentInfo plain = red;
                     plain.condition = "a#b;c";
                     FragmentInfo empty;
                     empty.kind = FragmentKind::rect;
                     m.fragments = {red, plain, empty};
                 },
                 // An empty fragment comes after the openings at its place.
                 "sequenceDiagram\n    rect a#b;c\n        rect rgb(255, 0, 0)\n            rect\n            end\n"
                 "            A->>B: hi\n        end\n    end\n"},
        LineCase{"box_without_colour",
                 [](SequenceModel& m) {
                     // A box without a colour is written with "transparent" in front of its title.
                     // Otherwise the first word of the title could be taken for the colour, as
                     // would happen with a title such as "Aqua". The participant points to its box
                     // by box_key, which matches the last argument of make_box.
                     m.boxes.push_back(make_box("Team", "", 1));
                     m.participants[0].box_key = 1;
                     m.participants[0].box_id = "Team";
                 },
                 "sequenceDiagram\n    box transparent Team\n        participant A\n    end\n    A->>B: hi\n"},
        LineCase{"box_empty",
                 [](SequenceModel& m) { m.boxes.push_back(make_box("Lone", "#00ff00", 1)); },
                 "sequenceDiagram\n    box rgb(0, 255, 0) Lone\n    end\n    A->>B: hi\n"},
        LineCase{"create_then_destroy_then_message",
                 [](SequenceModel& m) {
                     m.participants.push_back(participant("D"));
                     m.participants.push_back(participant("C", "", ParticipantKind::actor));
                     m.messages.push_back(message("A", "C"));
                     // Both places are set for the list as it stands now and raised by one after
                     // the insert below, because they count messages. In the end C is created
                     // before message 2. D has destroyed_at 3 and its line stands before message 2
                     // as well, so destroyed_at is one more than the index of the message that the
                     // destroy line precedes. At an equal place the create line comes first.
                     m.participants[3].created_at = 1;
                     m.participants[2].destroyed_at = 2;
                     m.messages.insert(m.messages.begin(), message("A", "D"));
                     m.participants[3].created_at = 2;
                     m.participants[2].destroyed_at = 3;
                 },
                 // D is met before B: A and B are declared to keep the order.
                 "sequenceDiagram\n    participant A\n    participant B\n    A->>D: hi\n    A->>B: hi\n"
                 "    create actor C\n    destroy D\n    A->>C: hi\n"},
        LineCase{"trailing_destroy_after_end",
                 [](SequenceModel& m) {
                     FragmentInfo f;
                     f.sections = {{"", 0, 0, "", 0}};
                     m.fragments.push_back(f);
                     // With one message, a value of 2 puts the destroy line behind it, and behind
                     // the end of the loop too, so it does not become part of the fragment. The 0
                     // for A writes nothing.
                     m.participants[1].destroyed_at = 2;
                     m.participants[0].destroyed_at = 0;
                 },
                 "sequenceDiagram\n    loop\n        A->>B: hi\n    end\n    destroy B\n"},
        LineCase{"trailing_create",
                 [](SequenceModel& m) {
                     m.participants.push_back(participant("C", "Carl"));
                     // The value equals the number of messages, so no message follows the creation
                     // and the line closes the body.
                     m.participants[2].created_at = 1;
                 },
                 "sequenceDiagram\n    A->>B: hi\n    create participant C as Carl\n"},
        LineCase{"metadata",
                 [](SequenceModel& m) {
                     // Metadata lines follow the body after a blank line, grouped by participant
                     // in model order. In this text both participants are declared, even though
                     // the message alone would introduce them in the right order.
                     m.participants[0].metadata = {{ParticipantMetadataKind::link, "Dashboard"},
                                                   {ParticipantMetadataKind::details, "x"}};
                     m.participants[1].metadata = {{ParticipantMetadataKind::links, "y"}};
                 },
                 "sequenceDiagram\n    participant A\n    participant B\n    A->>B: hi\n\n    link A: Dashboard\n"
                 "    details A: x\n    links B: y\n"}),
    [](const ::testing::TestParamInfo<LineCase>& info) { return std::string(info.param.name); });

TEST(MermaidSequenceWriter, EmptyModelWritesTheHeaderOnly) {
    const TextDocument document = build_mermaid_sequence_text(SequenceModel{}, {});
    const auto& header = text::statements_of_part(document.parts, text::document_part::header);
    ASSERT_EQ(header.size(), 1u);
    EXPECT_EQ(header[0].key, "@header");
    EXPECT_EQ(header[0].text, "sequenceDiagram");
    // The loop starts at 1 because part 0 is the header, which was checked above. An empty model
    // must not leave statements in the other parts.
    for (std::uint8_t part = 1; part < text::kDocumentPartCount; ++part) {
        EXPECT_TRUE(text::statements_of_part(document.parts, part).empty()) << int(part);
    }
    EXPECT_TRUE(document.notes.empty());
    EXPECT_EQ(render(document), "sequenceDiagram\n");
}

// Above the keyword line an unclosed directive would swallow the diagram.
TEST(MermaidSequenceWriter, UnclosedDirectivesAreDropped) {
    SequenceModel model;
    // The writer adds the opening %% itself, so the stored text has to bring the closing one. The
    // first directive does and is written above the keyword; the second does not, so it is left
    // out and a note under its key reports it.
    model.directives = {{"d1", "{wrap}%%"}, {"d2", "{init: {"}};
    const TextDocument document = build_mermaid_sequence_text(model, {});
    EXPECT_EQ(render(document), "%%{wrap}%%\nsequenceDiagram\n");
    ASSERT_EQ(document.notes.size(), 1u);
    EXPECT_EQ(document.notes[0].subject, text::directive_key("d2"));
    EXPECT_EQ(document.notes[0].message, text::kUnclosedDirectiveLossMessage);
}

TEST(MermaidSequenceWriter, AccessibilityAndMetadataKeys) {
    SequenceModel model = pair_model();
    model.acc_title = "T";
    // The slash separates the parts of a key, so the one in the id is escaped as "\/" in the key.
    // The written line shows the plain id. The message must be changed along with the participant,
    // as it refers to it by id.
    model.participants[0].id = "a/b";
    model.messages[0].from = "a/b";
    // The first text holds two breaks, which are removed without a blank in their place, giving
    // "xyz". The number in the key counts the lines of one participant and restarts with the next:
    // m1 and m2 here, then m1 for B.
    model.participants[0].metadata = {{ParticipantMetadataKind::link, "x\r\ny\nz"},
                                      {ParticipantMetadataKind::details, "ok"}};
    model.participants[1].metadata = {{ParticipantMetadataKind::link, "p\nq"}};
    const TextDocument document = build_mermaid_sequence_text(model, {});
    const auto& acc = text::statements_of_part(document.parts, text::document_part::title);
    ASSERT_EQ(acc.size(), 1u);
    EXPECT_EQ(acc[0].key, "@acc");
    const auto& meta = text::statements_of_part(document.parts, text::document_part::interactions);
    ASSERT_EQ(meta.size(), 3u);
    EXPECT_EQ(meta[0].key, "@member:a\\/b/m1");
    EXPECT_EQ(meta[0].text, "link a/b: xyz");
    EXPECT_EQ(meta[1].key, "@member:a\\/b/m2");
    EXPECT_EQ(meta[2].key, "@member:B/m1");
    // One note per line, however many breaks it held, in participant order.
    EXPECT_EQ(notes_of(document),
              "@member:a\\/b/m1 the line break of a participant statement is dropped\n"
              "@member:B/m1 the line break of a participant statement is dropped\n");
}

TEST(MermaidSequenceWriter, StreamKeysCountPerPosition) {
    SequenceModel model = pair_model();
    model.messages = {message("A", "B"), message("A", "B"), message("A", "B"), message("A", "B")};
    // A stream key holds the number of messages before the statement and a counter that restarts
    // at 0 for each such position. The dividers at position 3 take 3/0 and 3/1, so the fourth
    // message gets 3/2. A position of -1 is treated as 0, which puts "three" first and moves the
    // first message to 0/1.
    model.dividers = {{"one ", 3, 1}, {"two ", 3, 2}, {"three ", -1, 3}};
    const TextDocument document = build_mermaid_sequence_text(model, {});
    const auto& body = text::statements_of_part(document.parts, text::document_part::body);
    std::vector<std::string> keys;
    for (const Statement& s : body) keys.push_back(s.key + " " + s.text);
    EXPECT_EQ(keys, (std::vector<std::string>{"@stream:0/0 == three ==", "@stream:0/1 A->>B: hi",
                                              "@stream:1/0 A->>B: hi", "@stream:2/0 A->>B: hi",
                                              "@stream:3/0 == one ==", "@stream:3/1 == two ==",
                                              "@stream:3/2 A->>B: hi"}));
    // Two writes of one model give the same statements and keys.
    EXPECT_EQ(render(document), written(model));
}

TEST(MermaidSequenceWriter, LeftOutContentIsNoted) {
    SequenceModel model = pair_model();
    // Messages that cannot be written still count as positions: these two are reported as 1/0 and
    // 2/0, although neither has a line in the text. Keys thus follow the model and not the written
    // lines.
    model.messages.push_back(message("[", "B"));
    model.messages.push_back(message("A", "{x}"));
    model.messages.push_back(message("A", "B"));
    NoteInfo nobody;
    // A note beside a participant needs one to stand next to, so this one is dropped. An "over"
    // note without participants would be written. The dropped note uses up no number, so the
    // autonumber line is reported under 0/0 as well.
    nobody.position = NotePosition::right;
    nobody.text = "lost";
    model.notes.push_back(nobody);
    // The format is written between double quotes, so one that holds such a quote cannot be kept.
    // The rest of the line survives as "autonumber 1".
    model.autonumber_directives.push_back({AutonumberKind::start, 0, 0, "1", {}, "say \"x\"", ""});
    const TextDocument document = build_mermaid_sequence_text(model, {});
    EXPECT_EQ(render(document), "sequenceDiagram\n    autonumber 1\n    A->>B: hi\n    A->>B: hi\n");
    EXPECT_EQ(notes_of(document),
              "@stream:0/0 a note without a participant is dropped\n"
              "@stream:0/0 the number format of an autonumber line is dropped\n"
              "@stream:1/0 a message to or from the diagram border or an anchor is dropped\n"
              "@stream:2/0 a message to or from the diagram border or an anchor is dropped\n");
}

// What a PlantUML reading holds and Mermaid has no words for: each thing is
// left out of the text and named once among the notes.
// A rect's text is written to the line's end: a line break in it cannot be
// kept, and the note says so; a colour is written as a colour.
TEST(MermaidSequenceWriter, ARectTextLosesItsLineBreaksWithANote) {
    struct Case {
        const char* condition;
        bool noted;
    };
    const Case cases[] = {{"calm", false}, {"a\rb", true}, {"a\nb", true}, {"#ff0000", false}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.condition);
        SequenceModel model = pair_model();
        FragmentInfo rect;
        rect.kind = FragmentKind::rect;
        rect.condition = c.condition;
        rect.sections = {{"", 0, 0, "", 0}};
        model.fragments = {rect};
        const TextDocument document = build_mermaid_sequence_text(model, {});
        // The expected note starts with a blank because its subject is empty.
        EXPECT_EQ(notes_of(document), c.noted ? " " + std::string(kRectLineBreakMessage) + "\n" : "");
        const std::string text = render(document);
        // The text has to stay readable after the loss: a break written as it is would push the
        // rest of the condition onto a line of its own.
        EXPECT_TRUE(parser::parse_mermaid_sequence(text, 0, {}).ok()) << text;
    }
}

TEST(MermaidSequenceWriter, PlantUmlWrittenAsMermaidListsItsLosses) {
    // Pairs the expected message with the change that causes it. Each change has to be repeatable,
    // since the loop below applies it twice to one model.
    struct LossCase {
        std::string_view message;
        std::function<void(SequenceModel&)> add;
    };
    // Wraps a change to one message into a change to the model: it appends B -> A and edits that
    // new message. The change is captured by copy because the returned function is called after
    // this lambda has ended. Leaving the first message alone keeps the written text starting with
    // the plain one.
    const auto on_message = [](auto&& change) {
        return [change](SequenceModel& m) {
            m.messages.push_back(message("B", "A"));
            change(m.messages.back());
        };
    };
    const std::vector<LossCase> cases = {
        {kDelayMessage, [](SequenceModel& m) { m.delays.push_back({"later", 1, 0}); }},
        {kRefMessage, [](SequenceModel& m) { m.refs.push_back({{"A", "B"}, "init", 1, 0}); }},
        {kSpacerMessage, [](SequenceModel& m) { m.spacers.push_back({40, 1, 0}); }},
        {kAutoactivateMessage, [](SequenceModel& m) { m.autoactivate_directives.push_back({true, 0, 0}); }},
        {kAutonumberIncrementMessage,
         [](SequenceModel& m) {
             AutonumberDirective d;
             d.kind = AutonumberKind::increment;
             d.after_msg_idx = 1;
             m.autonumber_directives.push_back(d);
         }},
        {kDecorationMessage, on_message([](MessageInfo& x) { x.decoration.color = "#red"; })},
        {kDecorationMessage, on_message([](MessageInfo& x) { x.decoration.bold = true; })},
        {kSlantMessage, on_message([](MessageInfo& x) { x.slant_duration = 0; })},
        {kAnchorLabelMessage, on_message([](MessageInfo& x) { x.anchor_label = "start"; })},
        {kParallelMessage, on_message([](MessageInfo& x) { x.is_parallel = true; })},
        {kReturnMessage, on_message([](MessageInfo& x) { x.is_return = true; })},
        {kSenderCrossMessage, on_message([](MessageInfo& x) { x.from_marker = ArrowMarker::cross; })},
        {kHeaderMessage, [](SequenceModel& m) { m.header = "top"; }},
        {kFooterMessage, [](SequenceModel& m) { m.footer = "bottom"; }},
        {kCaptionMessage, [](SequenceModel& m) { m.caption = "fig. 1"; }},
        {kLegendMessage, [](SequenceModel& m) { m.legend = "keys"; }},
        {kMainframeMessage, [](SequenceModel& m) { m.mainframe = "frame"; }},
        {kHideFootboxMessage, [](SequenceModel& m) { m.hide_footbox = true; }},
        {kHideUnlinkedMessage, [](SequenceModel& m) { m.hide_unlinked = true; }},
    };
    const std::string plain = written(pair_model());
    // The unchanged pair model gives no notes, so a note found in the loop comes from the added
    // thing.
    EXPECT_EQ(notes_of(build_mermaid_sequence_text(pair_model(), {})), "");
    for (const LossCase& c : cases) {
        SCOPED_TRACE(std::string(c.message));
        EXPECT_TRUE(c.message.ends_with("is dropped"));
        SequenceModel model = pair_model();
        c.add(model);
        // Twice the thing still gives one note.
        c.add(model);
        const TextDocument document = build_mermaid_sequence_text(model, {});
        EXPECT_EQ(notes_of(document), " " + std::string(c.message) + "\n");
        const std::string text = render(document);
        // The start is compared and not the whole, because the cases built with on_message add two
        // lines for B -> A after the plain text.
        EXPECT_TRUE(text.starts_with(plain)) << text;
        const auto reread = parser::parse_mermaid_sequence(text, 0, "");
        EXPECT_FALSE(parser::has_error_diagnostic(reread.diagnostics)) << text;
    }
}

TEST(MermaidSequenceWriter, BoxesItCannotKeepAreNoted) {
    SequenceModel model = pair_model();
    model.participants.push_back(participant("C"));
    model.participants.push_back(participant("N"));
    model.messages.push_back(message("B", "N"));
    // N comes into being at message 1, so it is declared there and not inside a box; its
    // membership is lost and named under its id.
    model.participants[3].created_at = 1;
    model.participants[3].box_key = 1;
    model.boxes = {make_box("one", "", 1), make_box("two", "", 2)};
    // A and C belong to box 2 with B from box 1 between them, so box 2 cannot be written as one
    // block without moving participants. A also comes first, which puts box 2 ahead of box 1
    // against the order of the list. The two losses are reported separately, the second without a
    // subject.
    model.participants[0].box_key = 2;
    model.participants[1].box_key = 1;
    model.participants[2].box_key = 2;
    const TextDocument document = build_mermaid_sequence_text(model, {});
    EXPECT_EQ(notes_of(document),
              "N the box of a created participant is dropped\n"
              "@box:2 the grouping of a box split by other participants is dropped\n"
              " the order of the boxes is dropped\n");

    SequenceModel broken = pair_model();
    broken.boxes = {make_box("one", "rgb(\r)", 1)};
    broken.participants[0].box_key = 1;
    EXPECT_EQ(notes_of(build_mermaid_sequence_text(broken, {})), "@box:1 the line break of a box colour is dropped\n");
}

TEST(MermaidSequenceWriter, EntryChoosesTheDialect) {
    const SequenceModel model = pair_model();
    const TextDocument mermaid = write_sequence_text(model, {}, {}, text::Dialect::mermaid);
    EXPECT_EQ(render(mermaid), written(model));
    const TextDocument plantuml = write_sequence_text(model, {}, {}, text::Dialect::plantuml);
    // The PlantUML document has a closing statement, while a Mermaid document leaves that part
    // empty, as the test of the empty model shows. One statement here is enough to tell that the
    // other writer ran.
    EXPECT_EQ(text::statements_of_part(plantuml.parts, text::document_part::closing).size(), 1u);
}

// ---- round trips through the reader ----

struct RoundTripCase {
    const char* name;
    const char* text;  // the body after the header line
};

class MermaidSequenceRoundTrip : public ::testing::TestWithParam<RoundTripCase> {};

parser::sequence::SequenceParseResult read(std::string_view text) { return parser::parse_mermaid_sequence(text, 0, ""); }

// Writes a reading back as text together with the lines that are not part of the model, such as
// comments. place_trivia ties those lines to the spans of the statements, and the same trivia then
// goes to both the builder and the renderer. The spans are passed by address, so the reading has
// to outlive that call.
std::string rewrite(std::string_view source, const parser::sequence::SequenceParseResult& reading) {
    text::TriviaReading kept;
    kept.text = source;
    kept.kept_lines = reading.trivia;
    kept.spans = &reading.statement_keys.spans;
    const text::Trivia trivia = text::place_trivia(kept);
    return render(build_mermaid_sequence_text(reading.model, trivia), trivia);
}

// Gathers the keys of the list and, by recursion, of the statements nested in their bodies.
// Without the descent the messages inside a fragment would be missed.
void collect_stream_keys(const std::vector<Statement>& list, std::vector<std::string>& out) {
    for (const Statement& s : list) {
        if (s.key.starts_with("@stream:")) out.push_back(s.key);
        collect_stream_keys(s.body, out);
    }
}

// Reader and writer work out stream keys independently, and comments are placed by them, so a
// difference would move or lose a comment on rewriting. The document is built without trivia here,
// which limits the check to the keys themselves.
TEST_P(MermaidSequenceRoundTrip, WritesTheReadersStreamKeys) {
    const auto reading = read("sequenceDiagram\n" + std::string(GetParam().text));
    std::vector<std::string> read_keys;
    for (const text::StatementSpan& span : reading.statement_keys.spans) {
        // The line that closes a block has a span of its own on the reader's side. On the written
        // side a block is one statement with a body, so the closing span is skipped to keep the
        // lists comparable.
        if (span.key.starts_with("@stream:") && !span.closes_block) read_keys.push_back(span.key);
    }
    std::vector<std::string> written_keys;
    const TextDocument document = build_mermaid_sequence_text(reading.model, {});
    collect_stream_keys(text::statements_of_part(document.parts, text::document_part::body), written_keys);
    // Sorting makes the comparison about which keys exist and how often, whatever order the two
    // sides list them in.
    std::sort(read_keys.begin(), read_keys.end());
    std::sort(written_keys.begin(), written_keys.end());
    EXPECT_EQ(written_keys, read_keys);
}

TEST_P(MermaidSequenceRoundTrip, ReadsBackTheSameModel) {
    const std::string source = "sequenceDiagram\n" + std::string(GetParam().text);
    const auto first = read(source);
    // Stops here if the sample itself cannot be read; the comparisons below would say nothing
    // about the writer then.
    ASSERT_TRUE(first.ok()) << source;
    const std::string text = rewrite(source, first);
    const auto second = read(text);
    EXPECT_TRUE(second.ok()) << text;
    EXPECT_EQ(second.model, first.model) << text;
    // A second rewrite must change nothing. This catches text that keeps its meaning but drifts in
    // form each time it is saved, which comparing the models would not show.
    EXPECT_EQ(rewrite(text, second), text);
    std::size_t from = 0;
    // Looks up each comment of the source, from its marks to the end of the line, in the rewritten
    // text. The search goes on from the line's end, so marks within one comment are not counted
    // twice. A comment without a line end would give npos, which also ends the loop.
    while ((from = source.find("%%", from)) != std::string::npos) {
        const std::size_t end = source.find('\n', from);
        EXPECT_NE(text.find(source.substr(from, end - from)), std::string::npos) << text;
        from = end;
    }
}

// Takes models that Mermaid cannot express as they stand and checks that the writer mends them
// into text the reader accepts. Some are compared by their notes, one by its exact text, and four
// are read back in the loop below.
TEST(MermaidSequenceWriter, MendedFormsReadBackWithoutErrors) {
    SequenceModel both = pair_model();
    both.messages[0].activate_after = true;
    both.messages[0].deactivate_after = true;
    SequenceModel border = pair_model();
    border.messages.push_back(message("?", "A"));
    SequenceModel nobody = pair_model();
    nobody.notes.push_back(NoteInfo{});
    nobody.notes.push_back(NoteInfo{});
    nobody.notes.back().position = NotePosition::over;
    SequenceModel late = pair_model();
    late.participants.push_back(participant("C", "Carl"));
    // The place lies far beyond the single message. The creation is written at the end instead,
    // and the changed place is noted further down.
    late.participants[2].created_at = 7;
    SequenceModel spaced = pair_model();
    // The database type would need the "@{ ... }" form after the id. With a blank in the id the
    // type is given up and the participant is kept.
    spaced.participants[0].id = "Main DB";
    spaced.participants[0].kind = ParticipantKind::database;
    spaced.messages[0].from = "Main DB";
    EXPECT_EQ(notes_of(build_mermaid_sequence_text(spaced, {})),
              "Main DB the type of a participant whose id holds a blank is dropped\n");

    SequenceModel broken = pair_model();
    // The id becomes "AB" in the text, but the note names it with the break still inside, as the
    // model holds it.
    broken.participants[0].id = "A\rB";
    EXPECT_EQ(notes_of(build_mermaid_sequence_text(broken, {})),
              "A\rB the line break of a participant id is dropped\n");

    SequenceModel unnamed_one = pair_model();
    // Nothing is left of this id once its line breaks are removed, so it cannot be written at all.
    // The participant and the message to it disappear, and the note over two participants keeps A
    // alone.
    unnamed_one.participants.push_back(participant("\r\n", "Ghost"));
    unnamed_one.messages.push_back(message("A", "\r\n"));
    unnamed_one.notes.push_back(NoteInfo{});
    unnamed_one.notes.back().position = NotePosition::over;
    unnamed_one.notes.back().participants = {"\r\n", "A"};
    EXPECT_EQ(written(unnamed_one),
              "sequenceDiagram\n    participant A\n    participant B\n    Note over A:\n    A->>B: hi\n");
    for (const SequenceModel* model : {&both, &border, &nobody, &late}) {
        const std::string text = written(*model);
        const auto reading = read(text);
        EXPECT_TRUE(reading.ok()) << text;
        for (const parser::ParseError& e : reading.diagnostics) {
            // Diagnostics of the kind Note are accepted, such as a remark on a bar that was never
            // opened; anything stronger means that the mended text is wrong.
            EXPECT_EQ(e.kind, parser::ParseErrorKind::Note) << text << e.message;
        }
        // The border sender "?" must not turn into a participant on reading, and the late C must
        // not be lost.
        EXPECT_EQ(reading.model.participants.size(), model->participants.size()) << text;
    }
    const auto reading = read(written(both));
    ASSERT_EQ(reading.model.messages.size(), 1u);
    // The text for both marks also holds "deactivate A" with no open bar of A. Reading it must
    // leave one activation, the one for B.
    EXPECT_TRUE(reading.model.messages[0].activate_after);
    ASSERT_EQ(reading.model.activations.size(), 1u);
    EXPECT_EQ(reading.model.activations[0].participant_id, "B");
    EXPECT_EQ(notes_of(build_mermaid_sequence_text(late, {})), "C the place of a participant declaration is dropped\n");

    // A created participant before a declared one: no text keeps that order.
    SequenceModel first_created = pair_model();
    first_created.participants.insert(first_created.participants.begin(), participant("C"));
    // Creation at message 0 still puts C after the declared participants, because declarations
    // stand before the body. C is first in the model, so its place is lost and reported for the
    // diagram as a whole.
    first_created.participants[0].created_at = 0;
    first_created.messages[0].to = "C";
    EXPECT_EQ(written(first_created), "sequenceDiagram\n    participant A\n    participant B\n    create participant C\n"
                                      "    A->>C: hi\n");
    EXPECT_EQ(notes_of(build_mermaid_sequence_text(first_created, {})), " the order of the participants is dropped\n");
    // "over" needs no participant; "left of" and "right of" do.
    EXPECT_TRUE(read("sequenceDiagram\nNote over: hi\n").diagnostics.empty());
    EXPECT_FALSE(read("sequenceDiagram\nNote right of: hi\n").diagnostics.empty());
}

// Each sample runs through both parameterized tests above, so it must read without errors and its
// stream keys must match as well. The samples hold the body alone, since the tests put the header
// line in front. Names follow the same rule as in the line table.
INSTANTIATE_TEST_SUITE_P(
    Samples, MermaidSequenceRoundTrip,
    ::testing::Values(
        RoundTripCase{"messages", "A->>B: hi\nB-->>A: ok\nA-)B: async\nA--xB: lost\nA<<->>B: both\nA-|\\B: half\n"},
        RoundTripCase{"declarations",
                      "participant B as Bob\nactor A as Alice\nparticipant C@{ \"type\" : \"queue\" } as Jobs\n"
                      "A->>B: hi\nB->>C: push\n"},
        RoundTripCase{"comments_and_order", "%% first\nA->>B: hi\n%% between\nNote right of B: seen\nB->>A: ok\n"},
        RoundTripCase{"notes",
                      "A->>B: hi\nNote left of A: one\nNote over A,B: two\nnote right of B: #35; and #59;\n"
                      "Note over A:\n"},
        RoundTripCase{"note_names_a_participant_first", "Note over C: first\nA->>C: hi\n"},
        RoundTripCase{"fragments",
                      "loop every minute\nA->>B: ping\nalt ok\nB->>A: pong\nelse fail\nB->>A: err\nend\nend\n"
                      "opt\nend\npar one\nA->>B: x\nand two\nA->>B: y\nend\ncritical c\nA->>B: z\noption o\n"
                      "A->>B: w\nend\nbreak stop\nA->>B: v\nend\n"},
        RoundTripCase{"rect", "rect rgb(10, 20, 30)\nA->>B: hi\nend\nrect rgba(0, 0, 255, 0.5)\nB->>A: ok\nend\n"
                              "rect #0a1 not; a colour\nA->>B: x\nend\nrect transparent\nend\n"},
        RoundTripCase{"boxes",
                      "box Aqua Front\nparticipant A\nparticipant B\nend\nbox rgb(1, 2, 3) Back\nparticipant C\nend\n"
                      "box Empty\nend\nA->>B: hi\nB->>C: go\n"},
        RoundTripCase{"autonumber_forms",
                      "autonumber\nA->>B: one\nautonumber 10 5\nA->>B: two\nautonumber off\nA->>B: three\n"
                      "autonumber 4 0\nA->>B: four\nautonumber 0 3\nA->>B: five\nautonumber \"[000]\"\n"
                      "A->>B: six\nautonumber 7 2 \"<b>0</b>\"\nA->>B: seven\nautonumber 0 0 \"x\"\nA->>B: eight\n"},
        RoundTripCase{"create_destroy",
                      "A->>B: hi\ncreate participant C\nA->>C: new\ncreate actor D as Dan\nC->>D: make\n"
                      "destroy C\nD->>C: bye\ndestroy D\nA->>D: last\n"},
        RoundTripCase{"create_of_other_kind", "A->>B: hi\ncreate participant C@{ \"type\" : \"database\" } as Store\n"
                                               "A->>C: save\n"},
        RoundTripCase{"create_after_last_message", "A->>B: hi\ncreate participant C\n"},
        RoundTripCase{"activations",
                      "A->>+B: call\nB-->>-A: back\nactivate A\nA->>B: in\nactivate B\nB->>A: deep\n"
                      "deactivate B\ndeactivate A\nA->>+B: again\nA->>+B: twice\nB-->>-A: one\nB-->>-A: two\n"},
        RoundTripCase{"end_mark_with_no_open_bar", "A->-A: self\nactivate A\ndeactivate A\nB->>-A: x\n"},
        RoundTripCase{"metadata",
                      "participant A as Api\nA->>B: hi\nlink A: Dash @ https://x.example\n"
                      "links B: {\"Repo\": \"https://y.example\"}\n"},
        RoundTripCase{"multi_word_ids",
                      "participant Alice Smith\nAlice Smith->>Bob Jones: hi\nlink Alice Smith: Home @ https://x.example\n"
                      "Note over Alice Smith,Bob Jones: both\ndestroy Bob Jones\nAlice Smith->>Bob Jones: bye\n"},
        RoundTripCase{"header_and_metadata",
                      "title Payments\naccTitle: Pay\naccDescr: How we pay\nA->>B: hi\n"},
        RoundTripCase{"dividers_and_trailing_items",
                      "== start ==\nA->>B: hi\n== end; of #1 ==\nNote over B: done\n==open\n==  ==\n"},
        RoundTripCase{"half_arrows_with_bars",
                      "A//-+B: in\nA-//-B: out\nB\\\\--+A: up\nA/|-+B: lo\nB-|\\-A: back\nA-\\\\-B: thin\n"
                      "A\\\\---B: down\nB()//-()+A: ring\nA/|---B: off\nA/|-()-B: ringed off\nA//-+A: self\n"},
        RoundTripCase{"unclosed_description", "A->>B: hi\naccDescr {\n  one\n\ntwo } three\n"},
        RoundTripCase{"unclosed_description_with_marks", "accDescr {one 50% off\nA->>B: #125; &lt;x&gt;\n"},
        RoundTripCase{"statements_above_declarations",
                      "%% top\nautonumber\n%% then\nparticipant B\nNote over B: between\nparticipant A\nA->>B: hi\n"},
        RoundTripCase{"statements_above_a_box",
                      "== start ==\nbox Aqua Team\nparticipant A\nparticipant B\nend\nparticipant C\nA->>C: hi\n"},
        RoundTripCase{"senders_named_like_keywords",
                      "e\\\\-par k: x\nd\\\\-create p: y\nq//-+Note z: w\nend-//box r: v\n"},
        RoundTripCase{"blanks_at_text_ends",
                      "A->>B:#9;tab#32;\nNote over A: #32;lead\nloop #9;c\nA->>B: z\nend\n==#32;d ==\n"
                      "participant C as #32;Cee\nA->>C: #32;\n"},
        RoundTripCase{"empty", ""}),
    [](const ::testing::TestParamInfo<RoundTripCase>& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace diagram::sequence
