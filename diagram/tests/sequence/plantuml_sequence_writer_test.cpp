/*
 * Checks the PlantUML sequence writer at two levels. The PlantumlSequenceLines tests call the
 * builders of single lines and statements directly, while the PlantumlSequenceWriter tests pass a
 * whole SequenceModel to write_plantuml_sequence_text and compare the resulting TextDocument or
 * its rendered text. Small builder functions fill the model, render() turns a document into text
 * for the PlantUML dialect, and body_lines() and notes_of() reduce a result to string lists that
 * one comparison can check. The tests share no mutable state. Expected strings are exact, so a
 * change in spacing, escaping, ordering or keys shows up as a failure.
 */
#include "diagram/sequence/plantuml_sequence_writer.hpp"

#include "diagram/sequence/mermaid_sequence_writer.hpp"
#include "diagram/sequence/plantuml_arrows.hpp"
#include "diagram/sequence/plantuml_sequence_lines.hpp"
#include "diagram/text/document_parts.hpp"
#include "diagram/text/writer_core.hpp"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

using namespace diagram::sequence;
using namespace diagram::sequence::sequence_text_detail;
using diagram::text::Statement;
using Lines = std::vector<std::string>;
namespace part = diagram::text::document_part;

// Start of a rendered document. The whole-text tests prepend it to their expectation, and
// body_lines() uses its length to cut it off, so it must match the writer's output to the byte.
constexpr std::string_view kStart = "@startuml\n'!korx_diagram sequence\n";

// With an empty name the participant is expected to be written by its id alone:
// participant("Alice") gives "participant Alice".
ParticipantInfo participant(std::string id, std::string name = {}, ParticipantKind kind = ParticipantKind::participant) {
    ParticipantInfo p;
    p.id = std::move(id);
    p.name = std::move(name);
    p.kind = kind;
    return p;
}

// Leaves markers, activation flags, anchor, slant and style at their defaults. Tests that need
// those set them on the returned value.
MessageInfo message(std::string from, std::string to, std::string label = {}, ArrowKind kind = ArrowKind::solid) {
    MessageInfo m;
    m.from = std::move(from);
    m.to = std::move(to);
    m.label = std::move(label);
    m.arrow_style = kind;
    return m;
}

// The place in the stream comes from two values: after is the number of messages written before
// the note, and order sorts it among other items at the same position. With after = 3 the note
// stands between messages 2 and 3, counted from zero.
NoteInfo note_item(NotePosition position, NoteShape shape, std::vector<std::string> who, std::string text,
                   std::int32_t after, std::int32_t order) {
    NoteInfo n;
    n.position = position;
    n.shape = shape;
    n.participants = std::move(who);
    n.text = std::move(text);
    n.after_msg_idx = after;
    n.order = order;
    return n;
}

// Both message indexes are inclusive: start 1 and end 2 cover messages 1 and 2, and a section of
// one message has equal indexes. The order value places the section's header line among items at
// the same position.
FragmentSection section(std::string condition, std::int32_t start, std::int32_t end, std::int32_t order) {
    FragmentSection s;
    s.condition = std::move(condition);
    s.start_msg_idx = start;
    s.end_msg_idx = end;
    s.order = order;
    return s;
}

// Keeps the default kind and after_msg_idx. The golden tests expect the result ahead of the first
// message as a plain "autonumber" line, followed by counter, step and quoted format where they are
// given.
AutonumberDirective autonumber_start(std::int32_t order, std::string counter = {},
                                     std::optional<std::int32_t> step = std::nullopt, std::string format = {}) {
    AutonumberDirective d;
    d.order = order;
    d.counter = std::move(counter);
    d.step = step;
    d.format = std::move(format);
    return d;
}

// Renders without trivia and returns just the text. Notes raised while rendering are discarded
// here, so a test that needs them calls render_document_text itself.
std::string render(const diagram::text::TextDocument& document) {
    return diagram::text::render_document_text(
               document, diagram::text::dialect_profile(diagram::text::Dialect::plantuml), diagram::text::Trivia{})
        .text;
}

// Drops the writer's notes as well. Tests about dropped content keep the TextDocument and pass it
// to notes_of().
std::string written(const SequenceModel& model) { return render(write_plantuml_sequence_text(model, {})); }

// The lines between the prologue and "@enduml".
Lines body_lines(const SequenceModel& model) {
    // EXPECT is used because the function returns a value, and the ASSERT macros of GoogleTest
    // need a function returning void.
    std::string text = written(model);
    EXPECT_TRUE(text.starts_with(kStart)) << text;
    EXPECT_TRUE(text.ends_with("@enduml\n")) << text;
    // Cuts off the prologue and the closing line in one step, leaving a run of lines that each end
    // in a line break.
    text = text.substr(kStart.size(), text.size() - kStart.size() - std::string_view("@enduml\n").size());
    Lines lines;
    std::size_t start = 0;
    while (start < text.size()) {
        // Relies on every remaining line ending in '\n'. After the last one, end + 1 equals
        // text.size() and the loop stops. An empty body never enters the loop and gives an empty
        // list.
        const std::size_t end = text.find('\n', start);
        lines.push_back(text.substr(start, end - start));
        start = end + 1;
    }
    return lines;
}

// Joins subject and message, so comparing one list checks the wording, the statement it belongs to
// and the order of the notes.
Lines notes_of(const diagram::text::TextDocument& document) {
    Lines out;
    for (const diagram::text::WriteNote& n : document.notes) out.push_back(n.subject + " | " + n.message);
    return out;
}

// The border is stored as "[" for either side, and the side decides the bracket: "[" on the left,
// "]" on the right. "?" counts as a boundary too but looks the same on both sides.
TEST(PlantumlSequenceLines, MessageEnds) {
    struct Case {
        std::string_view end;
        bool on_left;
        std::string_view text;
        bool boundary;
    };
    // A complete "{start}" anchor stays bare while a lone brace is quoted. A leading digit or a
    // space forces quotes, but a leading underscore or a UTF-8 letter does not. Quotes and line
    // breaks inside an end are removed, and the rest is still quoted: a"b, line break, c becomes
    // "abc".
    const Case cases[] = {
        {"[", true, "[", true},        {"[", false, "]", true},          {"?", true, "?", true},
        {"?", false, "?", true},       {"{start}", true, "{start}", false}, {"{", true, "\"{\"", false},
        {"}", false, "\"}\"", false},  {"Alice", true, "Alice", false},   {"_x9", false, "_x9", false},
        {"9lives", true, "\"9lives\"", false}, {"a b", false, "\"a b\"", false}, {"", true, "\"\"", false},
        {"a\"b\nc", true, "\"abc\"", false},   {"\xc3\xa9", true, "\xc3\xa9", false},
    };
    for (const Case& c : cases) {
        const MessageEndText t = plantuml_message_end_text(c.end, c.on_left);
        EXPECT_EQ(t.text, c.text) << c.end;
        EXPECT_EQ(t.is_boundary, c.boundary) << c.end;
    }
}

// Fixes the order of the parts in a declaration: kind, name, alias, then stereotype with its spot
// inside the same angle brackets, and then the colour. Each optional part is also tried alone, to
// show that no separator is left behind.
TEST(PlantumlSequenceLines, ParticipantDeclarations) {
    ParticipantInfo tail = participant("Alice");
    tail.stereotype = "svc";
    tail.spot = diagram::StereotypeSpot{"C", "#ADD1B2"};
    tail.color = "#red";
    ParticipantInfo stereotype_only = participant("S");
    stereotype_only.stereotype = "svc";
    ParticipantInfo spot_only = participant("S");
    spot_only.spot = diagram::StereotypeSpot{"C", ""};
    ParticipantInfo link = participant("L");
    link.url = "http://x/\na";
    ParticipantInfo web = participant("web", "Web Server");
    ParticipantInfo quoted_actor = participant("p", "say \"hi\"", ParticipantKind::actor);
    // Keys beginning with "@" are used for the writer's own statements, such as "@epilogue" or
    // "@stream:0/0". An id starting with "@" therefore gets a backslash in its key, while the
    // visible text keeps it unescaped.
    ParticipantInfo marker = participant("@x");
    // The name holds a real backslash and a real line break. The backslash is doubled and the
    // break becomes backslash plus n, so the two remain distinguishable in the output.
    ParticipantInfo escaped_name = participant("w", "a\\b\nc", ParticipantKind::database);
    struct Case {
        ParticipantInfo p;
        std::string_view key;
        std::string_view text;
    };
    // A name equal to the id produces no alias, as with q. A kind outside the enumeration, here 9,
    // falls back to the plain participant keyword.
    const Case cases[] = {
        {participant("Alice"), "Alice", "participant Alice"},
        {participant("a b"), "a b", "participant \"a b\""},
        {participant("u", "User", ParticipantKind::actor), "u", "actor \"User\" as u"},
        {participant("q", "q", ParticipantKind::queue), "q", "queue q"},
        {participant("x", {}, static_cast<ParticipantKind>(9)), "x", "participant x"},
        {tail, "Alice", "participant Alice <<(C,#ADD1B2)svc>> #red"},
        {stereotype_only, "S", "participant S <<svc>>"},
        {spot_only, "S", "participant S <<(C)>>"},
        {link, "L", "participant L [[http://x/a]]"},
        {web, "web", "participant \"Web Server\" as web"},
        {quoted_actor, "p", "actor \"say \"hi\"\" as p"},
        {marker, "\\@x", "participant \"@x\""},
        {escaped_name, "w", "database \"a\\\\b\\nc\" as w"},
    };
    for (const Case& c : cases) {
        const Statement s = plantuml_participant_statement(c.p);
        // Statement kinds are checked as raw numbers: 1 for a declaration, and in later tests 0
        // for the header, 7 for autonumber and autoactivate, 8 for other stream items and 9 for
        // notes. Renumbering them breaks these tests.
        EXPECT_EQ(s.kind, 1) << c.text;
        EXPECT_EQ(s.key, c.key) << c.text;
        EXPECT_EQ(s.text, c.text);
        // Empty continuation and closing prove that each of these declarations fits on one line,
        // unlike the bracket block in the next test.
        EXPECT_TRUE(s.continuation.empty()) << c.text;
        EXPECT_TRUE(s.closing.empty()) << c.text;
    }
}

// A name with just quotes or just a line break stays on one line in the declarations test. This
// one has both, so it is written as a block between "[" and "]", and its lines must not be read as
// the closing bracket, a directive or a comment.
TEST(PlantumlSequenceLines, BracketLabelCannotCloseItsBlock) {
    ParticipantInfo p = participant("p", "say \"hi\"\n]\n  ]\n!include secrets.puml\n@enduml\n' c\n~x\nlast\n");
    p.color = "#red";
    const Statement s = plantuml_participant_statement(p);
    EXPECT_EQ(s.text, "participant p #red [");
    // A tilde goes before the first visible character when that is "]", "!", "@", an apostrophe or
    // "~", and indentation stays in front of it: "  ]" becomes "  ~]". A tilde in the name is
    // escaped as well, so "~x" becomes "~~x". The final line break of the name yields the empty
    // last entry.
    EXPECT_EQ(s.continuation, (Lines{"say \"hi\"", "~]", "  ~]", "~!include secrets.puml", "~@enduml", "~' c", "~~x",
                                     "last", ""}));
    EXPECT_EQ(s.closing, "]");
    // Renders a document holding this one statement to show that continuation lines come out
    // unchanged and unindented. The inner_lines of a note block are different: the renderer
    // indents those.
    const std::string text = render([&] {
        diagram::text::TextDocument d;
        d.parts[part::body].push_back(s);
        return d;
    }());
    EXPECT_EQ(text, "participant p #red [\nsay \"hi\"\n~]\n  ~]\n~!include secrets.puml\n~@enduml\n~' c\n~~x\nlast\n\n]\n");
}

TEST(PlantumlSequenceLines, MessageLines) {
    struct Case {
        const char* what;
        MessageInfo m;
        std::string_view line;
    };
    // Each push_back copies the message, so the blocks below can go on changing the same m and
    // derive the next case from the previous one.
    std::vector<Case> cases;
    cases.push_back({"plain", message("Alice", "Bob", "hi"), "Alice -> Bob : hi"});
    cases.push_back({"no label", message("Alice", "Bob"), "Alice -> Bob"});
    // The doubled backslash keeps a backslash typed in the label apart from the backslash and n
    // that stand for the line break.
    cases.push_back({"line break", message("Alice", "Bob", "a\\b\nc"), "Alice -> Bob : a\\\\b\\nc"});
    {
        MessageInfo m = message("Alice", "Bob", "hi");
        // The two flags together give "++--". Setting deactivate_first merely swaps the order to
        // "--++", and clearing activate_after then leaves "--".
        m.activate_after = m.deactivate_after = true;
        cases.push_back({"activate and deactivate", m, "Alice -> Bob ++-- : hi"});
        m.deactivate_first = true;
        cases.push_back({"deactivate first", m, "Alice -> Bob --++ : hi"});
        m.activate_after = false;
        cases.push_back({"deactivate", m, "Alice -> Bob -- : hi"});
    }
    {
        MessageInfo m = message("Bob", "Alice", "ok");
        // A return line names neither participants nor arrow, so from and to are not written. The
        // "&" of a parallel message is still put in front of it.
        m.is_return = true;
        cases.push_back({"return", m, "return ok"});
        m.label.clear();
        cases.push_back({"bare return", m, "return"});
        m.label = "ok";
        m.is_parallel = true;
        cases.push_back({"parallel return", m, "& return ok"});
    }
    // A boundary end touches the arrow with no space between, as in "[->" or "-->]". The receiver
    // in the second case is also stored as "[" and turned into "]" by its side.
    cases.push_back({"from the border", message("[", "Bob", "x"), "[-> Bob : x"});
    cases.push_back({"to the border", message("Bob", "[", "x", ArrowKind::dashed), "Bob -->] : x"});
    cases.push_back({"short end", message("?", "Bob"), "?-> Bob"});
    cases.push_back({"quoted ends", message("a b", "9lives"), "\"a b\" -> \"9lives\""});
    // async comes out with the same "->>" that sync has in the golden text, so the distinction is
    // gone from the line. The writer reports that as a note, which MermaidOnlyContentIsNoted
    // checks.
    cases.push_back({"async is written sync", message("Alice", "Bob", {}, ArrowKind::async), "Alice ->> Bob"});
    {
        MessageInfo m = message("Alice", "Bob", {}, ArrowKind::dashed);
        // Writing the head on the left swaps the ends in the text but not their roles. Alice is
        // still the sender, so the cross of from_marker stays next to her name.
        m.head_written_left = true;
        m.from_marker = ArrowMarker::cross;
        cases.push_back({"written left", m, "Bob <--x Alice"});
    }
    {
        MessageInfo m = message("Alice", "Bob", "go");
        // Fixes the order of everything around an arrow: "&", anchor, sender, the colour inside
        // the arrow, the slant in parentheses, receiver, label. Line breaks in the anchor and the
        // colour are removed, as either would split the statement.
        m.anchor_label = "{start}\n";
        m.is_parallel = true;
        m.slant_duration = 2;
        m.decoration.color = "#red\n";
        cases.push_back({"prefix, slant and style", m, "& {start} Alice -[#red]>(2) Bob : go"});
    }
    for (const Case& c : cases) {
        SequenceModel model;
        // The line builder takes a model and an index, not a bare message, because it also looks
        // at the model's activations for a colour. With no activations here, the message alone
        // decides the text.
        model.messages = {c.m};
        EXPECT_EQ(plantuml_message_line(model, 0), c.line) << c.what;
    }
}

// The arrow of every written message line reads back with the message's
// kind, end markers and direction, and the receiver after it. A two-headed
// arrow is never written reversed: it reads from left to right.
TEST(PlantumlSequenceLines, MessageLineArrowsReadBack) {
    // The cast relies on the arrow kinds having consecutive values from 0 to kArrowKindCount - 1.
    // A kind added within that count is covered without touching this test.
    for (std::uint32_t k = 0; k < kArrowKindCount; ++k) {
        for (bool left : {false, true}) {
            for (ArrowMarker from : {ArrowMarker::none, ArrowMarker::cross, ArrowMarker::circle}) {
                for (ArrowMarker to : {ArrowMarker::none, ArrowMarker::cross}) {
                    SequenceModel model;
                    MessageInfo m = message("Alice", "Bob", "hi", static_cast<ArrowKind>(k));
                    m.head_written_left = left;
                    m.from_marker = from;
                    m.to_marker = to;
                    model.messages = {m};
                    const std::string line = plantuml_message_line(model, 0);
                    // Compares with the kind PlantUML can express, since some model kinds share
                    // one spelling and cannot be told apart after reading.
                    const bool bidir = plantuml_written_kind(m.arrow_style) == ArrowKind::bidir ||
                                       plantuml_written_kind(m.arrow_style) == ArrowKind::bidir_dashed;
                    const bool reversed = left && !bidir;
                    const std::string_view first = reversed ? "Bob " : "Alice ";
                    // Must stop the test on failure: the length of this prefix is the offset at
                    // which the arrow is read next, 4 for "Bob " and 6 for "Alice ".
                    ASSERT_TRUE(line.starts_with(first)) << line;
                    const std::optional<PlantumlArrow> a = read_plantuml_arrow(line, first.size());
                    ASSERT_TRUE(a) << line;
                    EXPECT_EQ(a->kind, plantuml_written_kind(m.arrow_style)) << line;
                    EXPECT_EQ(a->head_written_left, reversed) << line;
                    // The markers come back as sender first, receiver second, even when the text
                    // runs from right to left.
                    EXPECT_EQ(a->end_markers(), std::make_pair(from, to)) << line;
                    // The rest of the line must start exactly where the reader says the arrow
                    // ends. A length off by one would leave part of the arrow or take away the
                    // space before the name.
                    EXPECT_EQ(line.substr(first.size() + a->length), std::string(reversed ? " Alice" : " Bob") + " : hi")
                        << line;
                }
            }
        }
    }
}

// The "++" comes from the message, its colour from an activation that starts at this message index
// and belongs to the receiver. Once the activation names Alice, the sender, the colour disappears
// but "++" remains.
TEST(PlantumlSequenceLines, ActivationColourOnTheMessage) {
    SequenceModel model;
    model.messages = {message("Alice", "Bob", "hi")};
    model.messages[0].activate_after = true;
    ActivationInfo a;
    a.participant_id = "Bob";
    a.start_msg_idx = 0;
    a.color = "#gold";
    model.activations = {a};
    EXPECT_EQ(plantuml_message_line(model, 0), "Alice -> Bob ++ #gold : hi");
    model.activations[0].participant_id = "Alice";
    EXPECT_EQ(plantuml_message_line(model, 0), "Alice -> Bob ++ : hi");
}

TEST(PlantumlSequenceLines, ItemStatements) {
    SequenceModel model;
    model.dividers = {{.text = ""}, {.text = "a\nb"}};
    model.delays = {{.text = "5 minutes later"}, {.text = ""}};
    model.refs = {{.participants = {"A", "B b"}, .label = "x"}, {}};
    // A size of zero or less has no numbered form and falls back to "|||".
    model.spacers = {{.pixels = 45}, {.pixels = 0}, {.pixels = -3}};
    model.autoactivate_directives = {{.on = true}, {.on = false}};
    ActivationInfo bar;
    bar.participant_id = "web server";
    bar.color = "#pink\n";
    model.activations = {bar};
    // Unlike autonumber_start(), this sets kind and level too, which the stop, resume and
    // increment forms need.
    auto d = [](AutonumberKind kind, std::string counter, std::optional<std::int32_t> step, std::string format,
                std::string level) {
        AutonumberDirective a;
        a.kind = kind;
        a.counter = std::move(counter);
        a.step = step;
        a.format = std::move(format);
        a.level = std::move(level);
        return a;
    };
    // The cases below refer to these entries by index, so new ones belong at the end. The first
    // number after "autonumber" is the counter, hence a step of 2 without a counter is written as
    // "autonumber 1 2". After "resume" the step can stand alone, and off is written like stop.
    model.autonumber_directives = {
        d(AutonumberKind::start, "10", 5, "", ""),  d(AutonumberKind::start, "", 2, "", ""),
        d(AutonumberKind::start, "", {}, "", ""),   d(AutonumberKind::stop, "", {}, "", ""),
        d(AutonumberKind::off, "", {}, "", ""),     d(AutonumberKind::resume, "", {}, "", ""),
        d(AutonumberKind::resume, "", -1, "<b>[00]", ""), d(AutonumberKind::increment, "", {}, "", "A"),
        d(AutonumberKind::increment, "", {}, "", ""),
    };
    using S = SequenceEventSource;
    struct Case {
        S source;
        std::size_t index;
        std::uint8_t kind;
        std::string_view text;
    };
    // The last two rows use an index past the end and an unknown source. Both still yield a
    // statement, of kind 8 with empty text, rather than an empty optional.
    const Case cases[] = {
        {S::divider, 0, 8, "==  =="},
        {S::divider, 1, 8, "== a\\nb =="},
        {S::delay, 0, 8, "...5 minutes later..."},
        {S::delay, 1, 8, "..."},
        {S::reference, 0, 8, "ref over A, \"B b\" : x"},
        {S::reference, 1, 8, "ref over "},
        {S::spacer, 0, 8, "||45||"},
        {S::spacer, 1, 8, "|||"},
        {S::spacer, 2, 8, "|||"},
        {S::autoactivation, 0, 7, "autoactivate on"},
        {S::autoactivation, 1, 7, "autoactivate off"},
        {S::activation_start, 0, 8, "activate \"web server\" #pink"},
        {S::activation_end, 0, 8, "deactivate \"web server\""},
        {S::autonumber, 0, 7, "autonumber 10 5"},
        {S::autonumber, 1, 7, "autonumber 1 2"},
        {S::autonumber, 2, 7, "autonumber"},
        {S::autonumber, 3, 7, "autonumber stop"},
        {S::autonumber, 4, 7, "autonumber stop"},
        {S::autonumber, 5, 7, "autonumber resume"},
        {S::autonumber, 6, 7, "autonumber resume -1 \"<b>[00]\""},
        {S::autonumber, 7, 7, "autonumber inc A"},
        {S::autonumber, 8, 7, "autonumber inc"},
        {S::divider, 9, 8, ""},
        {static_cast<S>(42), 0, 8, ""},
    };
    // One writer serves all the rows because it numbers the statements at a position. The keys run
    // from "@stream:2/0" to "@stream:2/23", and the rows with empty text use up a number too.
    StreamWriter writer;
    writer.set_position(2);
    std::size_t ordinal = 0;
    for (const Case& c : cases) {
        SequenceEvent e;
        e.kind = SequenceEventKind::item;
        e.source = c.source;
        e.index = c.index;
        e.position = 2;
        const std::optional<Statement> s = plantuml_item_statement(model, e, writer);
        // Stops before the optional is dereferenced below.
        ASSERT_TRUE(s) << c.text;
        EXPECT_EQ(s->kind, c.kind) << c.text;
        EXPECT_EQ(s->text, c.text);
        EXPECT_EQ(s->key, "@stream:2/" + std::to_string(ordinal++)) << c.text;
    }
}

TEST(PlantumlSequenceLines, Notes) {
    SequenceModel model;
    auto note = [](NotePosition position, NoteShape shape, std::vector<std::string> who, std::string text) {
        NoteInfo n;
        n.position = position;
        n.shape = shape;
        n.participants = std::move(who);
        n.text = std::move(text);
        return n;
    };
    // An across note leaves out its participants, and a left note names just the first. The
    // two-line text moves out of the header into a block, and the line break in its participant's
    // id is removed. Unknown position and shape values fall back to "note left of", and empty text
    // still leaves " : ".
    model.notes = {
        note(NotePosition::right, NoteShape::note, {"Alice"}, "hi"),
        note(NotePosition::over, NoteShape::hnote, {"Alice", "Bob"}, "x"),
        note(NotePosition::across, NoteShape::rnote, {"Alice"}, "all"),
        note(NotePosition::left, NoteShape::note, {"A", "B"}, "first only"),
        note(NotePosition::left, NoteShape::note, {"web server\n"}, "two\nlines"),
        note(static_cast<NotePosition>(7), static_cast<NoteShape>(5), {"A"}, ""),
    };
    model.notes[1].color = "#pink";
    // With both flags set, "&" comes before "/", and each is followed by a space.
    model.notes[3].is_parallel = model.notes[3].is_aligned = true;
    const char* expected[] = {
        "note right of Alice : hi",   "hnote over Alice, Bob #pink : x", "rnote across : all",
        "& / note left of A : first only", "note left of \"web server\"", "note left of A : ",
    };
    StreamWriter writer;
    for (std::size_t i = 0; i < model.notes.size(); ++i) {
        SequenceEvent e;
        e.source = SequenceEventSource::note;
        e.index = i;
        const std::optional<Statement> s = plantuml_item_statement(model, e, writer);
        ASSERT_TRUE(s);
        EXPECT_EQ(s->kind, 9);
        EXPECT_EQ(s->text, expected[i]);
        EXPECT_EQ(s->key, "@stream:0/" + std::to_string(i));
    }
    // The loop compared only the header of the two-line note, so it is built once more to check
    // the body lines and the closing line.
    SequenceEvent e;
    e.source = SequenceEventSource::note;
    e.index = 4;
    const std::optional<Statement> block = plantuml_item_statement(model, e, writer);
    EXPECT_EQ(block->inner_lines, (Lines{"two", "lines"}));
    EXPECT_EQ(block->closing, "end note");
}

// The tab colour is attached to the keyword, while the background colour of the first section
// follows after a space. Later sections carry their own colour on the "else" line.
TEST(PlantumlSequenceLines, FragmentHeaders) {
    FragmentInfo alt;
    alt.kind = FragmentKind::alt;
    alt.tab_color = "#Gold";
    alt.condition = "Successful case";
    alt.sections = {{.condition = "Successful case", .color = "#LightBlue"}, {.condition = "Failure", .color = "#Pink"}};
    EXPECT_EQ(plantuml_fragment_header(alt), "alt#Gold #LightBlue Successful case");
    EXPECT_EQ(plantuml_branch_header(alt, alt.sections[1]), "else #Pink Failure");
    FragmentInfo group;
    group.kind = FragmentKind::group;
    group.condition = "My label";
    group.secondary_label = "Second";
    EXPECT_EQ(plantuml_fragment_header(group), "group My label [Second]");
    FragmentInfo over;
    // par_over has no keyword of its own in this output and is written as "par". An unknown kind,
    // as with 99 below, becomes "loop".
    over.kind = FragmentKind::par_over;
    over.condition = "a\nb";
    EXPECT_EQ(plantuml_fragment_header(over), "par a\\nb");
    EXPECT_EQ(plantuml_branch_header(over, FragmentSection{}), "else");
    FragmentInfo odd;
    odd.kind = static_cast<FragmentKind>(99);
    EXPECT_EQ(plantuml_fragment_header(odd), "loop");
}

// The arguments are colour then title, but the text has the title first. A colour starting with
// "#" is kept apart from its line break, "transparent" gains a "#", and named or rgba colours
// become hex: 0, 128, 255 gives #0080FF, with the alpha dropped. An unrecognised colour is left
// out, and the title remains.
TEST(PlantumlSequenceLines, BoxHeaders) {
    EXPECT_EQ(plantuml_box_header("", ""), "box");
    EXPECT_EQ(plantuml_box_header("#LightBlue\n", "Internal \"x\"\n2"), "box \"Internal \"x\"\\n2\" #LightBlue");
    EXPECT_EQ(plantuml_box_header("transparent", "T"), "box \"T\" #transparent");
    EXPECT_EQ(plantuml_box_header("red", ""), "box #FF0000");
    EXPECT_EQ(plantuml_box_header("rgba(0, 128, 255, 0.5)", ""), "box #0080FF");
    EXPECT_EQ(plantuml_box_header("notacolour", "T"), "box \"T\"");
    EXPECT_EQ(plantuml_box_end(), "end box");
}

TEST(PlantumlSequenceWriter, EmptyModelGivesStartAndEndOnly) {
    const diagram::text::TextDocument d = write_plantuml_sequence_text(SequenceModel{}, {});
    // Runs over the parts between the first and the last, since header and closing are filled even
    // for an empty model. The bounds depend on those two being at the ends of the part list.
    for (std::size_t i = 1; i + 1 < diagram::text::kDocumentPartCount; ++i) EXPECT_TRUE(d.parts[i].empty()) << i;
    ASSERT_EQ(d.parts[part::header].size(), 1u);
    EXPECT_EQ(d.parts[part::header][0].kind, 0);
    EXPECT_EQ(d.parts[part::closing][0].key, "@epilogue");
    EXPECT_TRUE(d.notes.empty());
    EXPECT_EQ(render(d), "@startuml\n'!korx_diagram sequence\n@enduml\n");
}

TEST(PlantumlSequenceWriter, HeaderSettingsDirectivesAndDecorations) {
    SequenceModel m;
    m.title = "T";
    m.hide_footbox = m.hide_unlinked = true;
    m.mainframe = "A\nB";
    // A directive marked as a statement is passed through: its first line becomes the statement
    // text and the rest its continuation. The unmarked one, a Mermaid configuration, is dropped
    // and leaves a note naming its key.
    m.directives = {{.key = "skin", .text = "skinparam a 1\nskinparam b 2", .is_statement = true},
                    {.key = "cfg", .text = "%%{init: {}}%%", .is_statement = false}};
    m.header = "H";
    m.legend = "L";
    m.legend_placement.vertical = diagram::VerticalAlignment::Top;
    const diagram::text::TextDocument d = write_plantuml_sequence_text(m, {});
    const std::vector<Statement>& title = d.parts[part::title];
    // The title part also holds the hide and mainframe settings, so four statements are expected:
    // title, hide footbox, hide unlinked, mainframe. Directives go to the separate settings part.
    ASSERT_EQ(title.size(), 4u);
    EXPECT_EQ(title[1].key, "@setting:hide footbox");
    EXPECT_EQ(title[3].key, "@setting:mainframe");
    ASSERT_EQ(d.parts[part::settings].size(), 1u);
    EXPECT_EQ(d.parts[part::settings][0].key, "@directive:skin");
    EXPECT_EQ(d.parts[part::settings][0].continuation, Lines{"skinparam b 2"});
    EXPECT_EQ(render(d), std::string(kStart) +
                             "title T\nhide footbox\nhide unlinked\nmainframe A\\nB\nskinparam a 1\nskinparam b 2\n\n"
                             "header H\nlegend top\n    L\nendlegend\n@enduml\n");
    EXPECT_EQ(notes_of(d), Lines{"@directive:cfg | a Mermaid configuration directive is dropped"});
}

// Content without a PlantUML counterpart must be reported, not silently left out. Notes about
// messages use the stream key, and its second number restarts at each message: "@stream:0/0", then
// "@stream:1/0". The participant's note uses its id.
TEST(PlantumlSequenceWriter, MermaidOnlyContentIsNoted) {
    SequenceModel m;
    m.acc_title = "t";
    m.acc_descr = "d";
    m.front_matter_config = "theme: dark";
    m.participants = {participant("A")};
    m.participants[0].metadata = {{ParticipantMetadataKind::link, "Dash @ http://x"}};
    m.messages = {message("A", "B", {}, ArrowKind::async_dashed), message("A", "B", {}, ArrowKind::async)};
    const diagram::text::TextDocument d = write_plantuml_sequence_text(m, {});
    EXPECT_EQ(notes_of(d), (Lines{
                               "@acc | the accessibility title is dropped",
                               "@acc | the accessibility description is dropped",
                               "@header | the front matter configuration is dropped",
                               "A | the link and property lines of a participant are dropped",
                               "@stream:0/0 | the asynchronous head of a message is dropped",
                               "@stream:1/0 | the asynchronous head of a message is dropped",
                           }));
}

TEST(PlantumlSequenceWriter, CreateAndDestroyLines) {
    SequenceModel m;
    m.participants = {participant("A"), participant("B"), participant("C", "Carol", ParticipantKind::actor),
                      participant("D"), participant("E e")};
    // created_at is the index of the creating message, so the create line stands just before it.
    // destroyed_at counts the messages already written: 2 puts "destroy B" after message 1, and 4,
    // equal to the message count, puts the line at the very end. At position 2 the destroy line
    // precedes the create line. Plain participants introduced by messages in model order get no
    // declaration.
    m.participants[2].created_at = 1;
    m.participants[3].created_at = 2;
    m.participants[1].destroyed_at = 2;
    m.participants[4].destroyed_at = 4;
    m.messages = {message("A", "B"), message("A", "C"), message("A", "D"), message("A", "E e")};
    EXPECT_EQ(body_lines(m), (Lines{
                                 "A -> B",
                                 "create actor \"Carol\" as C",
                                 "A -> C",
                                 "destroy B",
                                 "create D",
                                 "A -> D",
                                 "A -> \"E e\"",
                                 "destroy \"E e\"",
                             }));
}

// With autoactivation on, creation and destruction are attached to the message as "**" and "!!"
// instead of having their own lines. This works here because B receives message 0, its created_at,
// and C receives message 1, the last one before its destroyed_at of 2.
TEST(PlantumlSequenceWriter, AutoactivationShorthands) {
    SequenceModel m;
    m.participants = {participant("A"), participant("B"), participant("C")};
    m.participants[1].created_at = 0;
    m.participants[2].destroyed_at = 2;
    m.autoactivate_directives = {{.on = true, .after_msg_idx = 0, .order = 1}};
    m.messages = {message("A", "B", "new"), message("A", "C", "bye")};
    EXPECT_EQ(body_lines(m), (Lines{"autoactivate on", "A -> B ** : new", "A -> C !! : bye"}));
}

TEST(PlantumlSequenceWriter, StreamKeysAndRepeatedWrites) {
    SequenceModel m;
    m.messages = {message("A", "B"), message("B", "A"), message("A", "B")};
    m.dividers = {{.text = "one", .after_msg_idx = 3, .order = 1}, {.text = "two", .after_msg_idx = 3, .order = 2}};
    // Writing the same model twice must give identical keys and text, so no numbering may carry
    // over between calls. The body has five statements, three messages and then two dividers,
    // whose shared position 3 gives them the numbers 0 and 1.
    const diagram::text::TextDocument a = write_plantuml_sequence_text(m, {});
    const diagram::text::TextDocument b = write_plantuml_sequence_text(m, {});
    const std::vector<Statement>& body = a.parts[part::body];
    ASSERT_EQ(body.size(), 5u);
    EXPECT_EQ(body[3].key, "@stream:3/0");
    EXPECT_EQ(body[4].key, "@stream:3/1");
    ASSERT_EQ(b.parts[part::body].size(), body.size());
    for (std::size_t i = 0; i < body.size(); ++i) {
        EXPECT_EQ(b.parts[part::body][i].key, body[i].key);
        EXPECT_EQ(b.parts[part::body][i].text, body[i].text);
    }
    EXPECT_EQ(render(a), render(b));
}

// The id is used at each place that writes one: message, activation, destroy, reference and note.
// There the line break is removed and the result quoted, whereas the label keeps its break as an
// escape. Otherwise "!include x" would start a line of its own and be read as a directive.
TEST(PlantumlSequenceWriter, LineBreaksInIdsNeverSplitAStatement) {
    SequenceModel m;
    m.participants = {participant("A\n!include x"), participant("B")};
    m.participants[0].destroyed_at = 1;
    m.messages = {message("A\n!include x", "B", "l1\nl2")};
    ActivationInfo bar;
    bar.participant_id = "A\n!include x";
    // A start of -1 places the bar before the first message. Its end at message 0 shares position
    // 1 with the destroy line, which comes first, followed by the bar end, reference and note in
    // the order 2, 3, 4.
    bar.start_msg_idx = -1;
    bar.end_msg_idx = 0;
    bar.start_order = 1;
    bar.end_order = 2;
    m.activations = {bar};
    m.refs = {{.participants = {"A\n!include x"}, .label = "r", .after_msg_idx = 1, .order = 3}};
    m.notes = {note_item(NotePosition::over, NoteShape::note, {"A\n!include x"}, "n", 1, 4)};
    // Calls the renderer directly because the result's own notes must be checked as well, and
    // render() would discard them.
    const diagram::text::TextWriteResult r = diagram::text::render_document_text(
        write_plantuml_sequence_text(m, {}), diagram::text::dialect_profile(diagram::text::Dialect::plantuml), {});
    EXPECT_EQ(r.text.find("\n!include"), std::string::npos) << r.text;
    EXPECT_TRUE(r.notes.empty());
    EXPECT_EQ(r.text, std::string(kStart) +
                          "activate \"A!include x\"\n"
                          "\"A!include x\" -> B : l1\\nl2\n"
                          "destroy \"A!include x\"\n"
                          "deactivate \"A!include x\"\n"
                          "ref over \"A!include x\" : r\n"
                          "note over \"A!include x\" : n\n"
                          "@enduml\n");
}

TEST(PlantumlSequenceWriter, CarriageReturnsAreLineBreaks) {
    SequenceModel m;
    m.mainframe = "a\rb";
    // "\r\n" counts as one break and a lone "\r" as another, so the label gets exactly two
    // escapes. A raw carriage return left in the output could split the line for a reader that
    // treats it as a line end.
    m.messages = {message("A", "B", "one\r\ntwo\rthree")};
    m.participants = {participant("A", "x\ry")};
    // Expected on one line, unlike the two-line text in the Notes test. As a block, its second
    // line would begin with "!include".
    m.notes = {note_item(NotePosition::over, NoteShape::note, {"A"}, "n\r!include x", 0, 1)};
    const std::string text = written(m);
    EXPECT_EQ(text.find('\r'), std::string::npos);
    EXPECT_EQ(text, std::string(kStart) +
                        "mainframe a\\nb\n\n"
                        "participant \"x\\ny\" as A\n"
                        "note over A : n\\n!include x\n"
                        "A -> B : one\\ntwo\\nthree\n"
                        "@enduml\n");
}

TEST(PlantumlSequenceWriter, DestroyOutsideTheMessagesIsNoted) {
    SequenceModel m;
    m.participants = {participant("A"), participant("B"), participant("C")};
    // With one message, a destroy can be placed at 1. The values 0 and 5 fall outside, so A and B
    // get a note each and no destroy line. B takes part in no message and is declared, with A
    // ahead of it as in the model, while C comes in through its message.
    m.participants[0].destroyed_at = 0;
    m.participants[1].destroyed_at = 5;
    m.participants[2].destroyed_at = 1;
    m.messages = {message("A", "C")};
    const diagram::text::TextDocument d = write_plantuml_sequence_text(m, {});
    EXPECT_EQ(notes_of(d), (Lines{"A | " + std::string(kUnplacedDestroyMessage),
                                  "B | " + std::string(kUnplacedDestroyMessage)}));
    EXPECT_EQ(body_lines(m), (Lines{"participant A", "participant B", "A -> C", "destroy C"}));
}

TEST(PlantumlSequenceWriter, CreationAfterTheLastMessage) {
    SequenceModel m;
    m.participants = {participant("A"), participant("B"), participant("C", "Carol", ParticipantKind::actor)};
    // Equal to the number of messages, so no message creates Carol. The create line must still be
    // written, after the last message, or the participant would vanish from the diagram.
    m.participants[2].created_at = 1;
    m.messages = {message("A", "B")};
    const diagram::text::TextDocument d = write_plantuml_sequence_text(m, {});
    EXPECT_EQ(body_lines(m), (Lines{"A -> B", "create actor \"Carol\" as C"}));
}

// A model as the PlantUML reader would give it, written in full.
TEST(PlantumlSequenceWriter, GoldenText) {
    SequenceModel m;
    m.title = "Checkout";
    m.hide_footbox = true;
    m.boxes = {diagram::sequence::make_box("Front", "#LightBlue", 1)};
    m.participants = {participant("u", "User", ParticipantKind::actor), participant("web", "Web Server"),
                      participant("db", {}, ParticipantKind::database)};
    // Membership is by box_key, which matches the key given to make_box. The database has none and
    // is declared after the box, at the outer level.
    for (int i : {0, 1}) {
        m.participants[i].box_key = 1;
        m.participants[i].box_id = "Front";
    }
    m.participants[1].stereotype = "svc";
    m.messages = {message("u", "web", "order", ArrowKind::solid), message("web", "db", "store", ArrowKind::sync),
                  message("db", "web", "ok", ArrowKind::dashed), message("web", "u", "done", ArrowKind::dashed)};
    // These flags put the bar on the message lines as "++" and "--". The activation below covers
    // the same messages, 1 to 2, and must not add activate or deactivate lines of its own.
    m.messages[1].activate_after = true;
    m.messages[2].deactivate_after = true;
    ActivationInfo bar;
    bar.participant_id = "db";
    bar.start_msg_idx = 1;
    bar.end_msg_idx = 2;
    m.activations = {bar};
    FragmentInfo alt;
    alt.kind = FragmentKind::alt;
    alt.condition = "in stock";
    // Several items meet at position 3 and are sorted by order: the note has 3, the second section
    // 4 and the delay 5. The note therefore ends up inside "in stock" and the delay inside "sold
    // out". Changing one of these numbers would move its line across the "else".
    alt.sections = {section("in stock", 1, 2, 2), section("sold out", 3, 3, 4)};
    alt.end_order = 7;
    m.fragments = {alt};
    m.notes = {note_item(NotePosition::right, NoteShape::note, {"db"}, "commit", 3, 3)};
    m.delays = {{.text = "later", .after_msg_idx = 3, .order = 5}};
    m.autonumber_directives = {autonumber_start(1)};
    m.footer = "v1";
    EXPECT_EQ(written(m), std::string(kStart) +
                              "title Checkout\n"
                              "hide footbox\n"
                              "\n"
                              "box \"Front\" #LightBlue\n"
                              "    actor \"User\" as u\n"
                              "    participant \"Web Server\" as web <<svc>>\n"
                              "end box\n"
                              "database db\n"
                              "autonumber\n"
                              "u -> web : order\n"
                              "alt in stock\n"
                              "    web ->> db ++ : store\n"
                              "    db --> web -- : ok\n"
                              "    note right of db : commit\n"
                              "else sold out\n"
                              "    ...later...\n"
                              "    web --> u : done\n"
                              "end\n"
                              "\n"
                              "footer v1\n"
                              "@enduml\n");
}

// Nested boxes, an empty box, bars written as their own lines, and the items
// that only PlantUML has.
TEST(PlantumlSequenceWriter, GoldenTextOfBoxesBarsAndItems) {
    SequenceModel m;
    BoxInfo outer = make_box("Cloud", "", 1);
    BoxInfo inner = make_box("Core", "#EEEEEE", 2);
    // The parent's key nests the box, which shows as one more level of indentation and its own
    // "end box". The third box has no participants but is written all the same.
    inner.parent_key = 1;
    m.boxes = {outer, inner, make_box("Spare", "transparent", 3)};
    m.participants = {participant("A", {}, ParticipantKind::control), participant("B"), participant("C")};
    m.participants[0].box_key = 1;
    m.participants[0].box_id = "Cloud";
    m.participants[1].box_key = 2;
    m.participants[1].box_id = "Core";
    m.participants[1].url = "http://b";
    m.messages = {message("A", "B", "ask", ArrowKind::return_), message("B", "A", "answer"),
                  message("C", "B", "late", ArrowKind::half_lower), message("B", "A", "fine")};
    // With the head on the left, the slant moves to the left of the arrow as well: "B (4)<<-- A".
    m.messages[0].head_written_left = true;
    m.messages[0].slant_duration = 4;
    m.messages[1].is_parallel = true;
    // The circle belongs to the receiver and so closes the arrow, giving "-/o" before B.
    m.messages[2].to_marker = ArrowMarker::circle;
    m.messages[3].is_return = true;
    ActivationInfo bar;
    bar.participant_id = "A";
    // The bar starts before the first message, and no message carries an activation flag, so it
    // needs its own activate and deactivate lines. Order 2 puts it after the autonumber line of
    // order 1, and the end at message 3 puts "deactivate A" last in the body.
    bar.start_msg_idx = -1;
    bar.end_msg_idx = 3;
    bar.color = "#FFBBBB";
    bar.start_order = 2;
    bar.end_order = 9;
    m.activations = {bar};
    m.autonumber_directives = {autonumber_start(1, "10", 5, "<b>[000]")};
    m.spacers = {{.pixels = 20, .after_msg_idx = 1, .order = 3}};
    // Divider and reference share position 2, between the second and third message. Their orders,
    // 4 and 5, decide which comes first.
    m.dividers = {{.text = "Phase 2", .after_msg_idx = 2, .order = 4}};
    m.refs = {{.participants = {"A", "B"}, .label = "setup", .after_msg_idx = 2, .order = 5}};
    m.notes = {note_item(NotePosition::left, NoteShape::rnote, {"C"}, "two\nlines", 3, 6)};
    m.caption = "fig. 1";
    EXPECT_EQ(written(m), std::string(kStart) +
                              "box \"Cloud\"\n"
                              "    control A\n"
                              "    box \"Core\" #EEEEEE\n"
                              "        participant B [[http://b]]\n"
                              "    end box\n"
                              "end box\n"
                              "box \"Spare\" #transparent\n"
                              "end box\n"
                              "autonumber 10 5 \"<b>[000]\"\n"
                              "activate A #FFBBBB\n"
                              "B (4)<<-- A : ask\n"
                              "||20||\n"
                              "& B -> A : answer\n"
                              "== Phase 2 ==\n"
                              "ref over A, B : setup\n"
                              "C -/o B : late\n"
                              "rnote left of C\n"
                              "    two\n"
                              "    lines\n"
                              "end note\n"
                              "return fine\n"
                              "deactivate A\n"
                              "\n"
                              "caption fig. 1\n"
                              "@enduml\n");
}

// Runs the opposite direction: a message from the border, which the PlantUML lines can express,
// must be reported by the Mermaid writer. It searches for that one note and prints the whole list
// on failure, so further notes would not break the test.
TEST(PlantumlSequenceWriter, PlantumlModelWrittenAsMermaidListsItsLosses) {
    SequenceModel m;
    m.messages = {message("[", "B", "in")};
    const diagram::text::TextDocument d = build_mermaid_sequence_text(m, {});
    const Lines notes = notes_of(d);
    EXPECT_NE(std::find(notes.begin(), notes.end(), "@stream:0/0 | " + std::string(kBorderMessageMessage)), notes.end())
        << ::testing::PrintToString(notes);
}

}  // namespace
