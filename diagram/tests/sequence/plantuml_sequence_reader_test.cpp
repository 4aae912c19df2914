/*
 * Feeds short PlantUML sequence texts to the parser and compares the resulting model, diagnostics
 * and statement spans with expected values; the last test also writes a model back to text and
 * reads it again. Small helpers flatten spans, diagnostics and participant ids into strings, so
 * that one comparison checks content, count and order together and a failure prints readable text.
 * The diagnostics helper leaves out the missing start error, so snippets can omit "@startuml";
 * tests that care about that error look at the diagnostics directly. Spans and diagnostics number
 * lines from one, while message indices start at zero. The tests share no state and can run in any
 * order.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <unordered_map>
#include <vector>

#include "diagram/sequence/plantuml_sequence_reader.hpp"
#include "diagram/sequence/plantuml_sequence_writer.hpp"
#include "diagram/text/writer_core.hpp"

namespace diagram::parser::plantuml::sequence_grammar {
namespace {

namespace seq = diagram::sequence;

SequenceParseResult read(std::string_view text) { return parse_sequence_document(text); }

std::string keys_of(const SequenceParseResult& r) {
    std::string out;
    for (const text::StatementSpan& s : r.statement_spans) {
        out += std::to_string(s.first_line);
        if (s.last_line != s.first_line) out += "-" + std::to_string(s.last_line);
        out += " " + s.key;
        if (!s.parent_key.empty()) out += " in " + s.parent_key;
        if (s.closes_block) out += " closes";
        out += "\n";
    }
    return out;
}

// Without the frame errors of a text that has no "@startuml".
std::string messages_of(const std::vector<ParseError>& diagnostics) {
    // A test that must prove the start error present or absent has to check the diagnostics vector
    // itself, since an empty result here does not rule that error out.
    std::string out;
    for (const ParseError& e : diagnostics)
        if (e.message != "missing @startuml") out += std::to_string(e.line) + ": " + e.message + "\n";
    return out;
}

// Keeps the order of the participants vector, so expected strings check the final left-to-right
// order after "order" values and redeclarations as well as the set of ids.
std::string ids_of(const seq::SequenceModel& m) {
    std::string out;
    for (const seq::ParticipantInfo& p : m.participants) out += (out.empty() ? "" : ",") + p.id;
    return out;
}

TEST(PlantumlSequenceReader, Envelope) {
    // Empty text is not an unfinished diagram: it yields no frame error at all, unlike the
    // non-empty text below that opens and never ends.
    const SequenceParseResult empty = read("");
    EXPECT_TRUE(empty.usable());
    EXPECT_TRUE(empty.statement_spans.empty());
    EXPECT_TRUE(empty.diagnostics.empty());

    const SequenceParseResult open = read("@startuml\nA -> B : hi\n");
    ASSERT_EQ(open.state.messages.size(), 1u);
    EXPECT_FALSE(open.usable());
    EXPECT_EQ(messages_of(open.diagnostics), "0: missing @enduml\n");
    EXPECT_EQ(open.diagnostics.size(), 1u);

    const SequenceParseResult no_start = read("participant A\nnote over A : x\n");
    // The helper on the next line would hide a missing start, so this check is the one that shows
    // declarations and notes without a frame to be acceptable.
    EXPECT_TRUE(no_start.usable());
    EXPECT_EQ(messages_of(no_start.diagnostics), "");

    const SequenceParseResult messages_only = read("A -> B\n@enduml\n");
    // The count is taken on the raw vector because the only error expected here is the one
    // messages_of drops.
    ASSERT_EQ(messages_only.diagnostics.size(), 1u);
    EXPECT_EQ(messages_only.diagnostics[0].message, "missing @startuml");
    EXPECT_FALSE(messages_only.usable());
}

TEST(PlantumlSequenceReader, Keys) {
    const SequenceParseResult r = read(
        "@startuml\n"
        "title T\n"
        "skinparam x y\n"
        "participant A\n"
        "A -> B\n"
        "hide footbox\n"
        "B -> A\n"
        "box \"In\"\n"
        "participant C\n"
        "end box\n"
        "mainframe M\n"
        "@enduml\n"
        "A -> Z\n");
    EXPECT_TRUE(r.usable());
    EXPECT_EQ(keys_of(r),
              "1 @prologue\n"
              "2 @title\n"
              "3 @directive:d1\n"
              "4 A\n"
              "5 @stream:0/0\n"
              "6 @setting:hide footbox\n"
              "7 @stream:1/0\n"
              "8 @box:1\n"
              "9 C in @box:1\n"
              "10 @box:1 closes\n"
              "11 @setting:mainframe\n"
              "12 @epilogue closes\n");
    EXPECT_EQ(r.state.messages.size(), 2u);  // nothing after "@enduml"
    EXPECT_TRUE(r.state.hide_footbox);
    EXPECT_EQ(r.state.mainframe, "M");
    // Lines the model has no field for are kept as text in directives, whereas "hide footbox" and
    // "mainframe" set fields and do not appear here.
    EXPECT_EQ(r.directives, (std::vector<std::string>{"skinparam x y"}));
}

TEST(PlantumlSequenceReader, VerbatimAndSettingStatements) {
    const SequenceParseResult r = read("hide   footbox\nHIDE UNLINKED\nhide stereotype\nnewpage\n"
                                       "ignore newpage\nNewPage  Chapter 2\nmainframe Frame \\n title\n");
    // Settings match whatever the letter case or the spacing between words, and their keys are
    // written in one normal form, so "HIDE UNLINKED" gets the key "hide unlinked".
    EXPECT_TRUE(r.state.hide_footbox);
    EXPECT_TRUE(r.state.hide_unlinked);
    // Kept lines retain their letter case, but a run of spaces shrinks to one: "NewPage  Chapter
    // 2" is stored with a single space. "hide stereotype" lands here because it is not one of the
    // two hide settings above.
    EXPECT_EQ(r.directives,
              (std::vector<std::string>{"hide stereotype", "newpage", "ignore newpage", "NewPage Chapter 2"}));
    // The input holds a backslash and an n, which become a real line break; the spaces on both
    // sides of it stay.
    EXPECT_EQ(r.state.mainframe, "Frame \n title");
    EXPECT_EQ(keys_of(r),
              "1 @setting:hide footbox\n2 @setting:hide unlinked\n3 @directive:d1\n4 @directive:d2\n"
              "5 @directive:d3\n6 @directive:d4\n7 @setting:mainframe\n");
}

TEST(PlantumlSequenceReader, MessagesAndKeywordNames) {
    const SequenceParseResult r = read(
        "title -> Bob : x\n"
        "Bob <- Alice : hi\n"
        "& Alice -> Bob\n"
        "[-> A\n"
        "A ->] : out\n"
        "Alice -> Bob :   hello world   \n"
        "{s} A -> B : x\n"
        "A -> B\n");
    ASSERT_EQ(r.state.messages.size(), 8u);
    const auto& m = r.state.messages;
    // A keyword followed by an arrow is a participant name, so this line must become a message and
    // leave the diagram title empty.
    EXPECT_EQ(m[0].from, "title");
    EXPECT_EQ(m[0].to, "Bob");
    EXPECT_EQ(m[0].label, "x");
    EXPECT_TRUE(r.state.title.empty());
    // An arrow drawn to the left is stored in the direction of travel, so "Bob <- Alice" runs from
    // Alice to Bob.
    EXPECT_EQ(m[1].from, "Alice");
    EXPECT_EQ(m[1].to, "Bob");
    EXPECT_FALSE(m[1].head_written_left);  // cleared without responseMessageBelowArrow
    EXPECT_TRUE(m[2].is_parallel);
    EXPECT_EQ(m[3].from, "[");
    // The outside end is stored as "[" on either side, even though this line writes "]".
    EXPECT_EQ(m[4].to, "[");
    EXPECT_EQ(m[5].label, "hello world");
    EXPECT_EQ(m[6].anchor_label, "{s}");
    // The anchor of the line before must not carry over to the next message.
    EXPECT_EQ(m[7].anchor_label, "");
    // Order of first appearance. The outside marker creates no participant, and the keyword
    // "title" does.
    EXPECT_EQ(ids_of(r.state), "title,Bob,Alice,A,B");
    EXPECT_EQ(messages_of(r.diagnostics), "");
}

// Shows when a message remembers that its arrow head was written on the left. The flag is cleared
// for an ordinary message between two participants unless responseMessageBelowArrow is on, and it
// stays for a message to oneself and for one that starts at "?". The last skinparam value before
// the message counts, so true followed by false clears the flag again.
TEST(PlantumlSequenceReader, ReversedSurvivesWhere) {
    struct Case {
        const char* text;
        bool reversed;
    };
    const Case cases[] = {
        {"Bob <- Alice\n", false},
        {"skinparam responseMessageBelowArrow true\nBob <- Alice\n", true},
        {"skinparam responseMessageBelowArrow true\nskinparam responseMessageBelowArrow false\nBob <- Alice\n",
         false},
        {"A <- A\n", true},
        {"? <- A\n", true},
    };
    for (const Case& c : cases) {
        const SequenceParseResult r = read(c.text);
        ASSERT_EQ(r.state.messages.size(), 1u) << c.text;
        EXPECT_EQ(r.state.messages[0].head_written_left, c.reversed) << c.text;
    }
}

// Separates two kinds of failure. A line whose arrow and both ends were read keeps its message and
// reports the leftover text, as in "A -> B C"; a line without a target or without an arrow adds no
// message. The exact message count guards against losing the first kind or inventing the second.
TEST(PlantumlSequenceReader, MessageDiagnostics) {
    struct Case {
        const char* text;
        std::size_t messages;
        const char* diagnostics;
    };
    const Case cases[] = {
        {"A -> : text\n", 0, "1: message arrow without a target after 'A'\n"},
        {"A -> B -- #red\n", 1, "1: statement not fully read: A -> B -- #red\n"},
        {"A -> B ++**\n", 1, "1: statement not fully read: A -> B ++**\n"},
        {"A -> B C\n", 1, "1: statement not fully read: A -> B C\n"},
        {"A B\n", 0, "1: unrecognised statement: A B\n"},
        {"{x}\n", 0, "1: unrecognised statement: {x}\n"},
    };
    for (const Case& c : cases) {
        const SequenceParseResult r = read(c.text);
        EXPECT_EQ(r.state.messages.size(), c.messages) << c.text;
        EXPECT_EQ(messages_of(r.diagnostics), c.diagnostics) << c.text;
    }
}

TEST(PlantumlSequenceReader, LifelineMarkers) {
    const SequenceParseResult r = read("A -> B ++ : go\nB -> C --++\nC -> D ++--\nD -> E **\nE -> F !!\n");
    ASSERT_EQ(r.state.messages.size(), 5u);
    // Checks the flags set by the written markers. With "--++" the sender's activation closes
    // before the target's opens, which deactivate_first records; with "++--" it stays false.
    EXPECT_TRUE(r.state.messages[0].activate_after);
    EXPECT_TRUE(r.state.messages[1].deactivate_first);
    EXPECT_TRUE(r.state.messages[1].activate_after);
    EXPECT_TRUE(r.state.messages[1].deactivate_after);
    EXPECT_FALSE(r.state.messages[2].deactivate_first);
    // B's activation closed before C's opened; C's and D's closed by the next lines.
    std::vector<std::string> closed;
    for (const seq::ActivationInfo& a : r.state.activations) {
        // The index pair is the message that opened the activation and the one that ended it. B
        // opens at message 0 and closes at message 1, hence "B0-1"; D opens at message 2 and ends
        // at 4, the index of the last message.
        closed.push_back(a.participant_id + std::to_string(a.start_msg_idx) + "-" + std::to_string(a.end_msg_idx));
    }
    EXPECT_EQ(closed, (std::vector<std::string>{"B0-1", "C1-2", "D2-4"}));
    ASSERT_EQ(r.state.participants.size(), 6u);
    // Creation and destruction count differently. E is created by message 3 and stores 3, while F
    // is destroyed by message 4 and stores 5, the position just after that message.
    EXPECT_EQ(r.state.participants[4].created_at, 3);
    EXPECT_EQ(r.state.participants[5].destroyed_at, 5);
}

TEST(PlantumlSequenceReader, Autoactivate) {
    const SequenceParseResult r =
        read("autoactivate on\nA -> B\nautoactivate OFF\nB -> C\nautoactivate Off\nautoactivate on extra\nC -> D\n");
    // Each switch line is recorded, even the second "off" that changes nothing, and words after
    // "on" do not stop the line from working.
    ASSERT_EQ(r.state.autoactivate_directives.size(), 4u);
    EXPECT_TRUE(r.state.autoactivate_directives[0].on);
    EXPECT_EQ(r.state.autoactivate_directives[0].after_msg_idx, 0);
    EXPECT_FALSE(r.state.autoactivate_directives[1].on);
    EXPECT_FALSE(r.state.autoactivate_directives[2].on);
    EXPECT_TRUE(r.state.autoactivate_directives[3].on);
    std::vector<std::string> opened;
    for (const seq::ActivationInfo& a : r.state.activations) opened.push_back(a.participant_id);
    // Sorted so that the check depends only on who was activated. B and D receive messages while
    // the switch is on; C receives one while it is off and must be missing.
    std::sort(opened.begin(), opened.end());
    EXPECT_EQ(opened, (std::vector<std::string>{"B", "D"}));
}

TEST(PlantumlSequenceReader, DividersAndDelays) {
    const SequenceParseResult r =
        read("== Init ==\n==Init===\n== Init = ==\n...\n... 5 minutes later ...\n......\n....\n== a\\nb ==\n");
    std::vector<std::string> dividers;
    for (const seq::DividerInfo& d : r.state.dividers) dividers.push_back(d.text);
    // Two equals signs are taken from each end and the remainder is trimmed, so "==Init===" leaves
    // "Init=", and an equals sign inside the text survives.
    EXPECT_EQ(dividers, (std::vector<std::string>{"Init", "Init=", "Init =", "a\nb"}));
    std::vector<std::string> delays;
    for (const seq::DelayInfo& d : r.state.delays) delays.push_back(d.text);
    // Three dots open a delay and three close it. Six dots therefore leave no text, while four
    // leave one dot over that has no closing group and becomes the text ".".
    EXPECT_EQ(delays, (std::vector<std::string>{"", "5 minutes later", "", "."}));
    // Neighbouring lines get neighbouring order numbers, which is what lets items kept in separate
    // vectors be put back in sequence.
    EXPECT_EQ(r.state.dividers[1].order + 1, r.state.dividers[2].order);
}

// Table of accepted and refused autonumber lines. The counter is kept as text because it may have
// dotted levels such as "1.2.3". A trailing dot, a format before the step, words after "stop" and
// a level that is not a single letter are refused. A quote that never closes still leaves a valid
// line, with an empty format.
TEST(PlantumlSequenceReader, AutonumberForms) {
    struct Case {
        const char* line;
        bool valid;
        seq::AutonumberKind kind;
        const char* start;
        std::optional<std::int32_t> step;
        const char* format;
        const char* level;
    };
    using K = seq::AutonumberKind;
    const Case cases[] = {
        {"autonumber", true, K::start, "", std::nullopt, "", ""},
        {"autonumber 1.2.3 10 \"<b>[000]\"", true, K::start, "1.2.3", 10, "<b>[000]", ""},
        {"autonumber 1.2.", false, K::start, "", std::nullopt, "", ""},
        {"autonumber \"x\" 10", false, K::start, "", std::nullopt, "", ""},
        {"autonumber \"<b>\"", true, K::start, "", std::nullopt, "<b>", ""},
        {"autonumber STOP", true, K::stop, "", std::nullopt, "", ""},
        {"autonumber stop 1", false, K::stop, "", std::nullopt, "", ""},
        {"autonumber resume", true, K::resume, "", std::nullopt, "", ""},
        {"autonumber resume -2 \"f\"", true, K::resume, "", -2, "f", ""},
        {"autonumber inc A", true, K::increment, "", std::nullopt, "", "A"},
        {"autonumber inc 1", false, K::increment, "", std::nullopt, "", ""},
        {"autonumber inc AB", false, K::increment, "", std::nullopt, "", ""},
        {"autonumber 5 \"open", true, K::start, "5", std::nullopt, "", ""},
        {"autonumber x", false, K::start, "", std::nullopt, "", ""},
    };
    for (const Case& c : cases) {
        const SequenceParseResult r = read(std::string(c.line) + "\n");
        // A refused line must leave no directive behind and exactly one diagnostic. The remaining
        // columns of such a row are never compared, so their values do not matter.
        if (!c.valid) {
            EXPECT_TRUE(r.state.autonumber_directives.empty()) << c.line;
            EXPECT_EQ(r.diagnostics.size(), 1u) << c.line;
            continue;
        }
        ASSERT_EQ(r.state.autonumber_directives.size(), 1u) << c.line;
        const seq::AutonumberDirective& d = r.state.autonumber_directives[0];
        EXPECT_EQ(d.kind, c.kind) << c.line;
        EXPECT_EQ(d.counter, c.start) << c.line;
        EXPECT_EQ(d.step, c.step) << c.line;
        EXPECT_EQ(d.format, c.format) << c.line;
        EXPECT_EQ(d.level, c.level) << c.line;
    }
}

TEST(PlantumlSequenceReader, Spacers) {
    const SequenceParseResult r = read("|||\n||45||\n||99999999999||\n");
    ASSERT_EQ(r.state.spacers.size(), 3u);
    EXPECT_EQ(r.state.spacers[0].pixels, 0);
    EXPECT_EQ(r.state.spacers[1].pixels, 45);
    // A number too large for 32 bits gives 0, the same as a bare "|||", and the spacer itself is
    // kept.
    EXPECT_EQ(r.state.spacers[2].pixels, 0);
}

TEST(PlantumlSequenceReader, FragmentHeaders) {
    const SequenceParseResult r = read(
        "alt #Gold #LightBlue Successful\n"
        "A -> B\n"
        "else #Pink #Blue Failure\n"
        "A -> C\n"
        "end\n"
        "group Login [by token]\n"
        "end\n"
        "group Login[x]\n"
        "end\n");
    ASSERT_EQ(r.state.fragments.size(), 3u);
    const seq::FragmentInfo& alt = r.state.fragments[0];
    EXPECT_EQ(alt.kind, seq::FragmentKind::alt);
    // With two colours on "alt" the first goes to the tab and the second to the first section. On
    // "else" the first colour is the section's, and the second must not leak into the condition.
    // Fragment colours keep the name as written, whereas the box and activation tests expect hex
    // values.
    EXPECT_EQ(alt.tab_color, "#Gold");
    EXPECT_EQ(alt.condition, "Successful");
    ASSERT_EQ(alt.sections.size(), 2u);
    EXPECT_EQ(alt.sections[0].color, "#LightBlue");
    // Section bounds are inclusive: the first section ends at message 0 and the next starts at
    // message 1.
    EXPECT_EQ(alt.sections[0].end_msg_idx, 0);
    EXPECT_EQ(alt.sections[1].color, "#Pink");
    EXPECT_EQ(alt.sections[1].condition, "Failure");
    EXPECT_EQ(alt.sections[1].start_msg_idx, 1);
    EXPECT_EQ(r.state.fragments[1].condition, "Login");
    // The bracketed part counts as a second label only after a space; in "Login[x]" it stays part
    // of the condition.
    EXPECT_EQ(r.state.fragments[1].secondary_label, "by token");
    EXPECT_EQ(r.state.fragments[2].condition, "Login[x]");
    EXPECT_EQ(r.state.fragments[2].secondary_label, "");
    // Each section has its own key: "else" takes a new one, the messages below it name that one as
    // parent, and "end" closes the last section rather than the first.
    EXPECT_EQ(keys_of(r),
              "1 @stream:0/0\n2 @stream:0/1 in @stream:0/0\n3 @stream:1/0\n4 @stream:1/1 in @stream:1/0\n"
              "5 @stream:1/0 closes\n6 @stream:2/0\n7 @stream:2/0 closes\n8 @stream:2/1\n9 @stream:2/1 closes\n");
}

TEST(PlantumlSequenceReader, FragmentNestingAndEnds) {
    const SequenceParseResult r = read(
        "box B\n"
        "participant P\n"
        "alt\n"
        "loop\n"
        "A -> B\n"
        "end box\n"
        "end loop\n"
        "else\n"
        "end alt\n"
        "end note\n"
        "end\n"
        "else\n");
    ASSERT_EQ(r.state.fragments.size(), 2u);
    // Fragments are stored in the order they close, so the inner loop comes before the alt that
    // surrounds it.
    EXPECT_EQ(r.state.fragments[0].kind, seq::FragmentKind::loop);
    EXPECT_LT(r.state.fragments[0].end_order, r.state.fragments[1].end_order);
    EXPECT_EQ(r.state.fragments[1].sections[0].end_msg_idx, 0);
    // The second section holds no message, so its end stays at 0, the last message read before it.
    EXPECT_EQ(r.state.fragments[1].sections[1].end_msg_idx, 0);
    ASSERT_EQ(r.state.boxes.size(), 1u);
    EXPECT_EQ(messages_of(r.diagnostics),
              "10: unmatched block delimiter: end note\n11: unmatched block delimiter: end\n"
              "12: unmatched block delimiter: else\n");
}

TEST(PlantumlSequenceReader, UnclosedBlocksAreNotes) {
    const SequenceParseResult r = read("box \"Outer\"\nbox Inner\nalt one\nA -> B\nelse two\n");
    // One more than the three lines below: the fourth is the missing start, which messages_of
    // leaves out.
    EXPECT_EQ(r.diagnostics.size(), 4u);
    // Reported from the innermost block outwards, each on the line that opened it, so the line
    // numbers run backwards.
    EXPECT_EQ(messages_of(r.diagnostics),
              "3: fragment is not closed: alt one\n2: box is not closed: box Inner\n1: box is not closed: box \"Outer\"\n");
    ASSERT_EQ(r.state.fragments.size(), 1u);
    EXPECT_EQ(r.state.fragments[0].sections.size(), 2u);
    ASSERT_EQ(r.state.boxes.size(), 2u);
    // Boxes are stored as they close, so the inner box, numbered 2, comes first and points to its
    // parent by number, not by position.
    EXPECT_EQ(r.state.boxes[0].key, 2);
    EXPECT_EQ(r.state.boxes[0].parent_key, 1);
}

TEST(PlantumlSequenceReader, ParticipantOrderAndRedeclaration) {
    const SequenceParseResult a = read("participant A\nparticipant B\nparticipant A\n");
    // Declaring a participant again moves it to the end, without a diagnostic.
    EXPECT_EQ(ids_of(a.state), "B,A");
    EXPECT_EQ(messages_of(a.diagnostics), "");

    const SequenceParseResult b = read("A -> B\nactor A\n");
    EXPECT_EQ(ids_of(b.state), "B,A");
    // The participant made by the message moves to the end as well, but it keeps its kind, and the
    // line is reported as not fully read.
    EXPECT_EQ(b.state.participants[1].kind, seq::ParticipantKind::participant);
    EXPECT_EQ(messages_of(b.diagnostics), "2: statement not fully read: actor A\n");

    const SequenceParseResult c = read("participant C order 2\nparticipant D\nparticipant E order -1\n");
    // Participants without an order count as 0, so -1 goes before D and 2 after it.
    EXPECT_EQ(ids_of(c.state), "E,D,C");

    const SequenceParseResult d = read("A -> B\ncreate actor C\ncreate actor A\nC -> A\n");
    // "create" on a known participant differs from a plain declaration: A keeps its place and
    // takes on the new kind. Both creations store 1, as one message has been read by then.
    EXPECT_EQ(ids_of(d.state), "A,B,C");
    EXPECT_EQ(d.state.participants[0].kind, seq::ParticipantKind::actor);
    EXPECT_EQ(d.state.participants[0].created_at, 1);
    EXPECT_EQ(d.state.participants[2].created_at, 1);
}

TEST(PlantumlSequenceReader, IntroductionLinesAndBoxes) {
    const SequenceParseResult r = read(
        "participant A\n"
        "A -> B\n"
        "box \"Back\" #Gold\n"
        "participant C\n"
        "C -> D\n"
        "create E\n"
        "end box\n"
        "create D\n");
    EXPECT_EQ(r.line_participants, (std::unordered_map<int, std::string>{{0, "A"}, {1, "B"}, {3, "C"}, {4, "D"},
                                                                          {5, "E"}, {7, "D"}}));
    std::vector<std::string> boxes;
    for (const seq::ParticipantInfo& p : r.state.participants) {
        boxes.push_back(p.id + ":" + p.box_id + "/" + std::to_string(p.box_key));
    }
    // A participant first met in a message inside the box belongs to that box, as D does; A and B
    // came before it and have box number 0.
    EXPECT_EQ(boxes, (std::vector<std::string>{"A:/0", "B:/0", "C:Back/1", "D:Back/1", "E:Back/1"}));
    ASSERT_EQ(r.state.boxes.size(), 1u);
    EXPECT_EQ(r.state.boxes[0].color, "#FFD700");
}

TEST(PlantumlSequenceReader, ParticipantDeclarations) {
    const SequenceParseResult r = read(
        "participant \"Long\\nName\" as L #red <<(S,#FF0000) Service>> [[http://x]] order 3\n"
        "actor Bob as \"The Bob\"\n"
        "participant Alice [\n"
        "  first\n"
        "  second\n"
        "]\n"
        "participant \"q\\n\"\n");
    // L is declared first but comes last because of its order value. A quoted name that serves as
    // its own id keeps the backslash and n unconverted; only the display name gets the line break.
    EXPECT_EQ(ids_of(r.state), "Bob,Alice,q\\n,L");
    const seq::ParticipantInfo& l = r.state.participants[3];
    EXPECT_EQ(l.name, "Long\nName");
    EXPECT_EQ(l.color, "#FF0000");
    // The spot is cut out of the stereotype and the space after it stays, hence the leading blank.
    EXPECT_EQ(l.stereotype, " Service");
    ASSERT_TRUE(l.spot.has_value());
    EXPECT_EQ(l.spot->letter, "S");
    EXPECT_EQ(l.url, "http://x");
    EXPECT_EQ(r.state.participants[0].name, "The Bob");
    EXPECT_EQ(r.state.participants[0].kind, seq::ParticipantKind::actor);
    EXPECT_EQ(r.state.participants[1].name, "first\nsecond");
    EXPECT_EQ(r.state.participants[2].name, "q\n");
    EXPECT_EQ(messages_of(r.diagnostics), "");
}

// Shows how much of a faulty declaration survives. A bracketed body is read for "participant" but
// not for "actor", so Alice is declared and her body lines are reported one by one. A body cut off
// by "@enduml" declares nobody and gives a single error. A kind word needs a name after it, but in
// quotes it is itself the name.
TEST(PlantumlSequenceReader, ParticipantFailures) {
    struct Case {
        const char* text;
        const char* ids;
        const char* diagnostics;
    };
    const Case cases[] = {
        {"participant\n", "", "1: unrecognised statement: participant\n"},
        {"actor Alice [\nx\n]\n", "Alice",
         "1: statement not fully read: actor Alice [\n2: unrecognised statement: x\n3: unrecognised statement: ]\n"},
        {"participant A [\nx\n@enduml\n]\n", "", "1: unrecognised statement: participant A [\n"},
        {"create actor\n", "", "1: unrecognised statement: create actor\n"},
        {"create \"actor\"\n", "actor", ""},
        {"destroy Z\n", "", "1: unrecognised statement: destroy Z\n"},
        {"participant A\ndestroy A B C\n", "A", "2: statement not fully read: destroy A B C\n"},
    };
    for (const Case& c : cases) {
        const SequenceParseResult r = read(c.text);
        EXPECT_EQ(ids_of(r.state), c.ids) << c.text;
        EXPECT_EQ(messages_of(r.diagnostics), c.diagnostics) << c.text;
    }
}

TEST(PlantumlSequenceReader, ActivateAndReturn) {
    const SequenceParseResult r = read("A -> B\nactivate B #gold\nreturn done\nreturn\nreturn back\n");
    ASSERT_EQ(r.state.messages.size(), 4u);
    // The first return answers message 0 and closes B's activation. With no activation left, the
    // next two each run against the message before them: A to B, then from B again.
    EXPECT_EQ(r.state.messages[1].from, "B");
    EXPECT_EQ(r.state.messages[1].to, "A");
    EXPECT_EQ(r.state.messages[1].label, "done");
    EXPECT_TRUE(r.state.messages[1].is_return);
    EXPECT_EQ(r.state.messages[2].from, "A");
    EXPECT_EQ(r.state.messages[2].to, "B");
    EXPECT_EQ(r.state.messages[3].from, "B");
    ASSERT_EQ(r.state.activations.size(), 1u);
    EXPECT_EQ(r.state.activations[0].start_msg_idx, 0);
    EXPECT_EQ(r.state.activations[0].end_msg_idx, 1);
    EXPECT_EQ(r.state.activations[0].color, "#FFD700");

    const SequenceParseResult none = read("return\nactivate\nactivate B #\ndeactivate B\ndeactivate B\n");
    // The two deactivate lines, one of them with nothing left to close, cause no diagnostic.
    // "activate B #" is reported for its bare "#" but still opens the activation.
    EXPECT_EQ(messages_of(none.diagnostics),
              "1: unrecognised statement: return\n2: unrecognised statement: activate\n"
              "3: statement not fully read: activate B #\n");
    ASSERT_EQ(none.state.activations.size(), 1u);
    // No message exists in this text, so the index of the last message is -1.
    EXPECT_EQ(none.state.activations[0].end_msg_idx, -1);
}

TEST(PlantumlSequenceReader, Refs) {
    const SequenceParseResult r = read(
        "ref over A, B : see the login flow\n"
        "ref over A\n"
        "  one\n"
        "  two\n"
        "end ref\n"
        "ref Over A, B, A : x\n"
        "ref A : x\n"
        "ref over A #red : x\n");
    ASSERT_EQ(r.state.refs.size(), 3u);
    EXPECT_EQ(r.state.refs[0].participants, (std::vector<std::string>{"A", "B"}));
    EXPECT_EQ(r.state.refs[0].label, "see the login flow");
    EXPECT_EQ(r.state.refs[1].label, "one\ntwo");
    // Participants stay as listed, repeats included, while the model still holds each of them
    // once.
    EXPECT_EQ(r.state.refs[2].participants, (std::vector<std::string>{"A", "B", "A"}));
    EXPECT_EQ(ids_of(r.state), "A,B");
    EXPECT_EQ(messages_of(r.diagnostics),
              "7: unrecognised statement: ref A : x\n8: unrecognised statement: ref over A #red : x\n");
    // The text lines of a block belong to its opening span, and the end line closes the same key.
    // The two refused lines get no span and use up no position.
    EXPECT_EQ(keys_of(r), "1 @stream:0/0\n2-4 @stream:0/1\n5 @stream:0/1 closes\n6 @stream:0/2\n");
}

TEST(PlantumlSequenceReader, Notes) {
    const SequenceParseResult r = read(
        "note over A, B : x\n"
        "note over A B : x\n"
        "NOTE LEFT OF A : x\n"
        "note left : x\n"
        "rnote over A\n"
        "  body\n"
        "endnote\n"
        "note over A #red #blue : x\n"
        "& note over B : x\n"
        "/ note over B : x\n"
        "A -> B\n"
        "hnote across : all\n");
    ASSERT_EQ(r.state.notes.size(), 9u);
    const auto& n = r.state.notes;
    // Names may be separated by a comma or just a space, with the same result.
    EXPECT_EQ(n[0].participants, n[1].participants);
    EXPECT_EQ(n[2].position, seq::NotePosition::left);
    EXPECT_EQ(n[2].participants, (std::vector<std::string>{"A"}));
    EXPECT_TRUE(n[3].participants.empty());
    EXPECT_EQ(n[4].shape, seq::NoteShape::rnote);
    EXPECT_EQ(n[4].text, "body");
    // When two colours are given the last one wins, stored as a hex value.
    EXPECT_EQ(n[5].color, "#0000FF");
    EXPECT_TRUE(n[6].is_parallel);
    EXPECT_TRUE(n[7].is_aligned);
    // The "&" on an earlier note applies to that note alone and must not reach the next message.
    EXPECT_FALSE(r.state.messages[0].is_parallel);
    EXPECT_EQ(n[8].position, seq::NotePosition::across);
    EXPECT_EQ(n[8].after_msg_idx, 1);
    // Counted from one: the body line and the "endnote" line of the only multi-line note.
    EXPECT_EQ(r.continuation_lines, (std::vector<int>{6, 7}));
    EXPECT_EQ(messages_of(r.diagnostics), "");
}

// A head that cannot be read but has an end line costs one diagnostic for the whole block, so its
// body is not reported again. Without an end line nothing is swallowed, and head and body are
// reported separately.
TEST(PlantumlSequenceReader, NoteFailures) {
    struct Case {
        const char* text;
        const char* diagnostics;
    };
    const Case cases[] = {
        {"note\n", "1: unrecognised statement: note\n"},
        {"note behind A : x\n", "1: unrecognised statement: note behind A : x\n"},
        {"note behind A\nx\nend note\n", "1: a note whose head is not read: note behind A\n"},
        {"note over A\nx\n", "1: unrecognised statement: note over A\n2: unrecognised statement: x\n"},
        {"note over A ; x\n", "1: unrecognised statement: note over A ; x\n"},
    };
    for (const Case& c : cases) {
        const SequenceParseResult r = read(c.text);
        EXPECT_TRUE(r.state.notes.empty()) << c.text;
        EXPECT_EQ(messages_of(r.diagnostics), c.diagnostics) << c.text;
    }
}

TEST(PlantumlSequenceReader, TitleAndDecorations) {
    const SequenceParseResult r = read(
        "TITLE Hello\n"
        "header\n"
        "  page head\n"
        "endheader\n"
        "footer foot\n"
        "caption A \\n B\n"
        "legend right\n"
        "  l1\n"
        "    l2\n"
        "endlegend\n");
    EXPECT_EQ(r.state.title, "Hello");
    EXPECT_EQ(r.state.header, "page head");
    EXPECT_EQ(r.state.footer, "foot");
    EXPECT_EQ(r.state.caption, "A \n B");
    // Only the indentation shared by the whole body is removed, so "l2" keeps the two spaces it
    // has beyond "l1".
    EXPECT_EQ(r.state.legend, "l1\n  l2");
    EXPECT_EQ(r.state.legend_placement.horizontal, HorizontalAlignment::Right);
    EXPECT_EQ(keys_of(r),
              "1 @title\n2-3 @setting:header\n4 @setting:header closes\n5 @setting:footer\n6 @setting:caption\n"
              "7-9 @legend\n10 @legend closes\n");

    const SequenceParseResult block = read("title\n  one\n\n  two\nend title\n");
    // An empty line inside a title block is part of the text.
    EXPECT_EQ(block.state.title, "one\n\ntwo");

    const SequenceParseResult short_legend = read("legend top left\nA -> B\n");
    // With no "endlegend" to follow, "top left" is the legend's text and not its placement.
    EXPECT_EQ(short_legend.state.legend, "top left");
}

// An "@enduml" that a statement meets ends the reading as one on its own line does.
TEST(PlantumlSequenceReader, EndumlMetInsideAStatementEndsTheReading) {
    const char* cases[] = {
        "@startuml\nparticipant A\ndestroy A @enduml\nB -> C\n",
        "@startuml\nA -> B ++ @enduml\nB -> C\n",
        "@startuml\nend @enduml\nB -> C\n",
        "@startuml\nnote over A\ntext\n@enduml\nB -> C\n",
        "@startuml\nactivate @enduml\nB -> C\n",
    };
    for (const char* text : cases) {
        const SequenceParseResult r = read(text);
        // Looks for a message sent by B instead of counting messages, since the second text has a
        // valid message from A before the end.
        const bool read_after = std::any_of(r.state.messages.begin(), r.state.messages.end(),
                                            [](const seq::MessageInfo& m) { return m.from == "B"; });
        EXPECT_FALSE(read_after) << text;
        // The end found inside a statement must also count as the end of the frame, otherwise the
        // text would be reported as unfinished.
        EXPECT_TRUE(std::none_of(r.diagnostics.begin(), r.diagnostics.end(),
                                 [](const ParseError& e) { return e.message == "missing @enduml"; }))
            << text;
    }
}

TEST(PlantumlSequenceReader, Comments) {
    const SequenceParseResult r = read("' own line\nA -> B ' why\n' !korx_diagram sequence\n/' one\ntwo '/\n");
    // Five lines give four entries, because a block comment is one entry however many lines it
    // covers.
    ASSERT_EQ(r.trivia_lines.size(), 4u);
    EXPECT_FALSE(r.trivia_lines[0].statement_bound);
    EXPECT_TRUE(r.trivia_lines[1].statement_bound);
    // The trailing comment is kept as bound to its statement and reported as well; comments on
    // their own lines cause no diagnostic.
    EXPECT_EQ(messages_of(r.diagnostics),
              "2: a trailing ' comment does not read in PlantUML; the text writes it on a line of its own\n");
    EXPECT_EQ(r.continuation_lines, (std::vector<int>{5}));
}

TEST(PlantumlSequenceReader, KeywordTables) {
    // The table sizes are fixed here, so adding or removing a keyword means changing these numbers
    // too.
    EXPECT_EQ(sequence_scanner_keywords().size(), 41u);
    EXPECT_EQ(autonumber_keywords().size(), 3u);
    const SequenceParseResult r = read("par2\nend\npar\nend\nover\n");
    ASSERT_EQ(r.state.fragments.size(), 2u);
    EXPECT_EQ(r.state.fragments[0].kind, seq::FragmentKind::par_over);
    EXPECT_EQ(r.state.fragments[1].kind, seq::FragmentKind::par);
    EXPECT_EQ(messages_of(r.diagnostics), "5: unrecognised statement: over\n");
}

}  // namespace
}  // namespace diagram::parser::plantuml::sequence_grammar

namespace diagram::parser::plantuml::sequence_grammar {
namespace {

// Statement order numbers replaced by their ranks, box numbers by what the boxes show.
seq::SequenceModel comparable(seq::SequenceModel m) {
    // The pointers lead into the by-value copy, so the caller's model is untouched. They stay
    // valid as long as nothing in the copy grows or shrinks before the ranks are written.
    std::vector<std::int32_t*> fields;
    seq::for_each_order_field(m, [&](std::int32_t& order) {
        // Numbers of 0 or less are left as they are and take no rank.
        if (order > 0) fields.push_back(&order);
    });
    std::vector<std::int32_t> values;
    for (const std::int32_t* field : fields) values.push_back(*field);
    std::sort(values.begin(), values.end());
    // Equal numbers must share one rank, so repeats are removed first: 3, 7, 7, 12 become 1, 2, 2,
    // 3.
    values.erase(std::unique(values.begin(), values.end()), values.end());
    // Ranks are looked up in the separate sorted list, so overwriting one field cannot disturb the
    // lookup for the next.
    for (std::int32_t* field : fields) {
        *field = static_cast<std::int32_t>(std::lower_bound(values.begin(), values.end(), *field) - values.begin()) + 1;
    }
    return m;
}

// What the reader reads, the PlantUML writer writes back so that it reads the same.
TEST(PlantumlSequenceReader, WrittenTextReadsTheSame) {
    const char* fixture =
        "@startuml\n"
        "title Order flow\n"
        "autonumber 10 5\n"
        "box \"Front\" #LightBlue\n"
        "actor User as U\n"
        "participant \"Web App\" as W #red\n"
        "end box\n"
        "database DB\n"
        "U -> W ++ : open\n"
        "W -> DB : query\n"
        "alt #Gold found\n"
        "  DB --> W : rows\n"
        "else missing\n"
        "  DB -->x W\n"
        "end\n"
        "note over U, W : both\n"
        "== Later ==\n"
        "... 5 minutes ...\n"
        "||30||\n"
        "ref over W, DB : details\n"
        "return done\n"
        "@enduml\n";
    const SequenceParseResult first = read(fixture);
    // A fixture that did not read without errors would make the comparison below meaningless, so
    // that is settled before anything is written.
    ASSERT_TRUE(first.usable()) << messages_of(first.diagnostics);
    EXPECT_EQ(messages_of(first.diagnostics), "");
    // The writer yields a document, which must be rendered with the PlantUML profile before it is
    // text the reader can take.
    const text::TextDocument document = seq::write_plantuml_sequence_text(first.state, {});
    const std::string written =
        text::render_document_text(document, text::dialect_profile(text::Dialect::plantuml), {}).text;
    const SequenceParseResult again = read(written);
    ASSERT_TRUE(again.usable()) << written;
    EXPECT_EQ(messages_of(again.diagnostics), "") << written;
    // The written text may number its statements differently, so both models are reduced to ranks
    // first. Their relative order and all other compared fields must still agree.
    EXPECT_TRUE(comparable(again.state) == comparable(first.state)) << written;
}

}  // namespace
}  // namespace diagram::parser::plantuml::sequence_grammar
