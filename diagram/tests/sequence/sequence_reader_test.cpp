/*
 * Checks the Mermaid sequence reader from end to end: text goes in, and a model, diagnostics,
 * comments and statement keys come out. The read helper puts the header in front of a body, and
 * other helpers write diagnostics and keys as text, so that order, position and wording are
 * compared together. Many tests are tables of statements, each parsed on its own so that no
 * participant or counter carries over. Refused statements are followed by a good one where
 * recovery matters. Positions in the model count messages, while notes, dividers, blocks and
 * similar statements also take numbers from one shared order counter.
 */
#include "diagram/sequence/sequence_reader.hpp"

#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

namespace {

using diagram::parser::ParseError;
using diagram::parser::ParseErrorKind;
using diagram::parser::parse_mermaid_sequence;
using diagram::parser::sequence::SequenceParseResult;
using namespace diagram::sequence;

SequenceParseResult read(std::string_view body, std::string_view fallback = {}) {
    return parse_mermaid_sequence("sequenceDiagram\n" + std::string(body), 0, fallback);
}

// Each diagnostic becomes one line of position, message and kind, so one comparison also catches a
// changed order or an extra entry. An empty string means that nothing was reported.
std::string dump(const std::vector<ParseError>& diagnostics) {
    std::string out;
    for (const ParseError& e : diagnostics) {
        out += std::to_string(e.line) + ":" + std::to_string(e.column) + " " + e.message + " [" +
               std::string(diagram::parser::parse_error_kind_name(e.kind)) + "]\n";
    }
    return out;
}

// Each span becomes one line with its line range, key, parent and closing mark. The range is
// shortened to one number when the span covers a single line.
std::string keys_of(const SequenceParseResult& r) {
    std::string out;
    for (const auto& s : r.statement_keys.spans) {
        out += std::to_string(s.first_line);
        if (s.last_line != s.first_line) out += "-" + std::to_string(s.last_line);
        out += " " + s.key;
        if (!s.parent_key.empty()) out += " in " + s.parent_key;
        if (s.closes_block) out += " closes";
        out += "\n";
    }
    return out;
}

// The pointer leads into the model's participant list, so it is valid only while that model lives
// and the list is unchanged. An unknown id gives null.
const ParticipantInfo* find(const SequenceModel& m, std::string_view id) {
    for (const ParticipantInfo& p : m.participants)
        if (p.id == id) return &p;
    return nullptr;
}

TEST(SequenceReader, EntryAndHeader) {
    const SequenceParseResult empty = parse_mermaid_sequence("", 0, "");
    // Empty text is no error: it gives a default model and nothing to report.
    EXPECT_TRUE(empty.ok());
    EXPECT_EQ(empty.model, SequenceModel{});
    EXPECT_TRUE(empty.diagnostics.empty());
    EXPECT_TRUE(empty.statement_keys.spans.empty());
    EXPECT_TRUE(empty.trivia.empty());

    // The header must end with a line end; its key is still taken.
    const SequenceParseResult bare = parse_mermaid_sequence("sequenceDiagram", 0, "T");
    EXPECT_TRUE(bare.model.title.empty());
    EXPECT_EQ(keys_of(bare), "1 @header\n");

    // Lines before the header are passed over; the skipped lines keep their numbers.
    const SequenceParseResult skipped = parse_mermaid_sequence("x\ny\nsequenceDiagram\nA B\n", 2, "");
    EXPECT_EQ(dump(skipped.diagnostics), "4:1 Expected arrow after participant 'A B' [unrecognised]\n");
    // A start line beyond the end of the text finds no header, so nothing after it is read either.
    const SequenceParseResult past = parse_mermaid_sequence("sequenceDiagram\nA->>B: x\n", 9, "");
    EXPECT_TRUE(past.model.messages.empty());

    // A header in another case is not the header.
    EXPECT_TRUE(parse_mermaid_sequence("SEQUENCEDIAGRAM\nA->>B: x\n", 0, "").model.messages.empty());
}

TEST(SequenceReader, FrontMatterTitleAndPrologue) {
    // The front matter takes five lines, hence the start line of 5 in the calls below.
    const std::string text = "---\ntitle: From front\nconfig:\n  theme: dark\n---\nsequenceDiagram\nA->>B: x\n";
    const SequenceParseResult r = parse_mermaid_sequence(text, 5, "");
    EXPECT_EQ(r.model.title, "From front");
    // The title is moved out of the front matter into the model, and the rest is kept as
    // configuration text, so the title is not stored twice.
    EXPECT_EQ(r.model.front_matter_config.find("title"), std::string::npos);
    EXPECT_NE(r.model.front_matter_config.find("theme: dark"), std::string::npos);
    EXPECT_EQ(r.statement_keys.spans.front().key, "@prologue");
    // Titles have a rank: the passed title beats the one in the front matter, and a title
    // statement in the body beats the passed one.
    EXPECT_EQ(parse_mermaid_sequence(text, 5, "Given").model.title, "Given");
    EXPECT_EQ(read("title Own\n", "Given").model.title, "Own");
}

TEST(SequenceReader, AutonumberArguments) {
    struct Case {
        const char* arguments;
        AutonumberKind kind;
        const char* counter;
        std::optional<std::int32_t> step;
        const char* format;
        const char* warnings;
    };
    // A number first is the counter and a second one is the step; a third is ignored. Zero is
    // special: a zero counter means resume, with step 1 if none is given, and a zero step turns
    // "10 0" into a resume at 10 without a step. "off" counts only as the first word. A bad word
    // is reported and dropped, so "3x 4" starts at 4. 2147483648 is one more than a 32-bit signed
    // number can hold and is refused.
    const Case cases[] = {
        {"", AutonumberKind::resume, "", std::nullopt, "", ""},
        {" off", AutonumberKind::off, "", std::nullopt, "", ""},
        {" OFF 5", AutonumberKind::off, "", std::nullopt, "", ""},
        {" 10", AutonumberKind::start, "10", std::nullopt, "", ""},
        {" 10 5", AutonumberKind::start, "10", 5, "", ""},
        {" 0", AutonumberKind::resume, "", 1, "", ""},
        {" 0 5", AutonumberKind::resume, "", 5, "", ""},
        {" 0 0", AutonumberKind::resume, "", std::nullopt, "", ""},
        {" 10 0", AutonumberKind::resume, "10", std::nullopt, "", ""},
        {" 007", AutonumberKind::start, "007", std::nullopt, "", ""},
        {" 00", AutonumberKind::resume, "", 1, "", ""},
        {" -5 2 9", AutonumberKind::start, "-5", 2, "", ""},
        {" \"[#]\"", AutonumberKind::start, "", std::nullopt, "[#]", ""},
        {" \"\"", AutonumberKind::resume, "", std::nullopt, "", ""},
        {" \"off\"", AutonumberKind::start, "", std::nullopt, "off", ""},
        {" \"a\" \"b\"", AutonumberKind::start, "", std::nullopt, "b", ""},
        {" 3x 4", AutonumberKind::start, "4", std::nullopt, "", "2:1 Invalid autonumber argument: '3x' [partially-read]\n"},
        {" +3", AutonumberKind::resume, "", std::nullopt, "", "2:1 Invalid autonumber argument: '+3' [partially-read]\n"},
        {" 1 off", AutonumberKind::start, "1", std::nullopt, "", "2:1 Invalid autonumber argument: 'off' [partially-read]\n"},
        {" 2147483648", AutonumberKind::resume, "", std::nullopt, "",
         "2:1 Invalid autonumber argument: '2147483648' [partially-read]\n"},
    };
    for (const Case& c : cases) {
        const SequenceParseResult r = read("autonumber" + std::string(c.arguments) + "\nA->>B: x\n");
        // Even an argument that cannot be read leaves one directive behind, so the warnings can be
        // compared together with what was kept.
        ASSERT_EQ(r.model.autonumber_directives.size(), 1u) << c.arguments;
        const AutonumberDirective& d = r.model.autonumber_directives[0];
        EXPECT_EQ(d.kind, c.kind) << c.arguments;
        EXPECT_EQ(d.counter, c.counter) << c.arguments;
        EXPECT_EQ(d.step, c.step) << c.arguments;
        EXPECT_EQ(d.format, c.format) << c.arguments;
        EXPECT_EQ(d.after_msg_idx, 0) << c.arguments;
        EXPECT_EQ(dump(r.diagnostics), c.warnings) << c.arguments;
    }
    const SequenceParseResult later = read("A->>B: x\nautonumber\n");
    // The index is the number of messages read so far, so the directive applies from the second
    // message on.
    EXPECT_EQ(later.model.autonumber_directives.at(0).after_msg_idx, 1);
}

TEST(SequenceReader, Messages) {
    struct Case {
        const char* statement;
        const char* from;
        const char* to;
        const char* label;
        ArrowKind arrow;
        ArrowMarker from_marker;
        ArrowMarker to_marker;
        const char* diagnostics;
    };
    using A = ArrowKind;
    using M = ArrowMarker;
    // Names may contain spaces, and runs of them shrink to one. A circle mark written after a
    // cross replaces it. A reversed arrow such as "A/|-B" swaps the ends, so B is the sender. When
    // the text after the receiver cannot be read, the message is kept with an empty label and
    // reported as partially read. "#35;" and "#lt;" are decoded to # and <, and "a#b" stays whole
    // because no space comes before the hash.
    const Case cases[] = {
        {"Alice->>Bob: Hello", "Alice", "Bob", "Hello", A::sync, M::none, M::none, ""},
        {"Alice Smith->>Bob   Jones: Hi", "Alice Smith", "Bob Jones", "Hi", A::sync, M::none, M::none, ""},
        {"A-xB: lost", "A", "B", "lost", A::solid, M::none, M::cross, ""},
        {"A->>()B: x", "A", "B", "x", A::sync, M::none, M::circle, ""},
        {"A()->>B: x", "A", "B", "x", A::sync, M::circle, M::none, ""},
        {"A--x@@B: x", "A", "B", "x", A::dashed, M::none, M::circle, ""},
        {"A->>B", "A", "B", "", A::sync, M::none, M::none, ""},
        {"A->>B:", "A", "B", "", A::sync, M::none, M::none, ""},
        {"A->>B:    spaced text    ", "A", "B", "spaced text", A::sync, M::none, M::none, ""},
        {"A->>B: #35; and #lt;b#gt;", "A", "B", "# and <b>", A::sync, M::none, M::none, ""},
        {"A->>B: a#b", "A", "B", "a#b", A::sync, M::none, M::none, ""},
        {"A<<-->>B: both", "A", "B", "both", A::bidir_dashed, M::none, M::none, ""},
        {"A->>B, C: hi", "A", "B", "", A::sync, M::none, M::none, "2:8 statement not fully read: A->>B, C: hi [partially-read]\n"},
        {"A->>B->>C: x", "A", "B", "", A::sync, M::none, M::none, "2:9 statement not fully read: A->>B->>C: x [partially-read]\n"},
        {"A->>B note", "A", "B", "", A::sync, M::none, M::none, ""},
        {"note->>B: x", "note", "B", "x", A::sync, M::none, M::none, ""},
        {"A->>note: x", "A", "note", "x", A::sync, M::none, M::none, ""},
        {"A/|-B: back", "B", "A", "back", A::half_upper, M::none, M::none, ""},
        {"A-|\\B: up", "A", "B", "up", A::half_upper, M::none, M::none, ""},
        {"A->>A: self", "A", "A", "self", A::sync, M::none, M::none, ""},
    };
    for (const Case& c : cases) {
        // Every statement gets its own parse, because the order of participants from an earlier
        // case could change which half of an arrow is expected.
        const SequenceParseResult r = read(std::string(c.statement) + "\n");
        EXPECT_EQ(dump(r.diagnostics), c.diagnostics) << c.statement;
        ASSERT_EQ(r.model.messages.size(), 1u) << c.statement;
        const MessageInfo& m = r.model.messages[0];
        EXPECT_EQ(m.from, c.from) << c.statement;
        EXPECT_EQ(m.to, c.to) << c.statement;
        EXPECT_EQ(m.label, c.label) << c.statement;
        EXPECT_EQ(m.arrow_style, c.arrow) << c.statement;
        EXPECT_EQ(m.from_marker, c.from_marker) << c.statement;
        EXPECT_EQ(m.to_marker, c.to_marker) << c.statement;
    }
}

TEST(SequenceReader, MessagesThatAreRefused) {
    struct Case {
        const char* statement;
        const char* diagnostics;
    };
    // A statement without an arrow or without a receiver adds no message. In "A->>B: x; off" the
    // first part is complete and stays, and just the rest of the line is reported.
    const Case cases[] = {
        {"A B", "2:1 Expected arrow after participant 'A B' [unrecognised]\n"},
        {"A->>: text", "2:2 Expected participant name after arrow [unrecognised]\n"},
        {"A: text", "2:1 Expected arrow after participant 'A' [unrecognised]\n"},
        {": text", "2:1 unrecognised statement: : text [unrecognised]\n"},
        {"off", "2:1 unrecognised statement: off [unrecognised]\n"},
        {"A->>B: x; off", "2:11 statement not fully read: A->>B: x; off [partially-read]\n"},
        {"}", "2:1 unmatched block delimiter: } [stray-delimiter]\n"},
    };
    for (const Case& c : cases) {
        // The good line after the bad one shows that reading picks up again at the next line. The
        // check looks at the last message because one case also keeps a message of its own.
        const SequenceParseResult r = read(std::string(c.statement) + "\nC->>D: next\n");
        EXPECT_EQ(dump(r.diagnostics), c.diagnostics) << c.statement;
        EXPECT_EQ(r.model.messages.back().from, "C") << c.statement;
    }
}

TEST(SequenceReader, SemicolonsSeparateStatements) {
    // Messages a and b have indexes 0 and 1, so activating A after them starts at 1. Message x is
    // index 2, where the deactivation ends the span.
    const SequenceParseResult r = read("A->>B: a; A->>C: b\nactivate A; B->>C: x\ndeactivate A; destroy C; C->>A: y\n"
                                       "loop l\nend; note over A: n; B->>A: z\n");
    EXPECT_EQ(dump(r.diagnostics), "");
    ASSERT_EQ(r.model.messages.size(), 5u);
    EXPECT_EQ(r.model.messages[1].to, "C");
    EXPECT_EQ(r.model.messages[2].label, "x");
    EXPECT_EQ(r.model.messages[3].label, "y");
    EXPECT_EQ(r.model.messages[4].label, "z");
    ASSERT_EQ(r.model.activations.size(), 1u);
    EXPECT_EQ(r.model.activations[0].start_msg_idx, 1);
    EXPECT_EQ(r.model.activations[0].end_msg_idx, 2);
    // The destroy position is one more than the number of messages so far: three messages come
    // before the statement, which gives 4.
    EXPECT_EQ(find(r.model, "C")->destroyed_at, 4);
    EXPECT_EQ(r.model.notes.at(0).text, "n");
    EXPECT_EQ(r.model.fragments.size(), 1u);
}

TEST(SequenceReader, HashEndingALabelIsAComment) {
    // The hash after a space cuts the label at "Fix issue", and "42" becomes the comment. Percent
    // signs inside a label do not cut it.
    const SequenceParseResult r = read("A->>B: Fix issue #42\n# own line\nA->>B: hi %% not a cut\n");
    EXPECT_EQ(r.model.messages.at(0).label, "Fix issue");
    EXPECT_EQ(r.model.messages.at(1).label, "hi %% not a cut");
    // Just the comment that cuts a label is noted, since Mermaid itself would draw it as text. The
    // hash line of its own is kept without a note.
    EXPECT_EQ(dump(r.diagnostics), "2:0 trailing comment is not a comment in mermaid.js [note]\n");
    ASSERT_EQ(r.trivia.size(), 2u);
    EXPECT_EQ(r.trivia[0].line, 2);
    EXPECT_EQ(r.trivia[0].text, "42");
    // A comment on the line of a statement is bound to that statement; one on its own line is not.
    // Code that moves statements can use the flag to take the right comments along.
    EXPECT_TRUE(r.trivia[0].statement_bound);
    EXPECT_EQ(r.trivia[1].text, "own line");
    EXPECT_FALSE(r.trivia[1].statement_bound);
}

TEST(SequenceReader, PercentComments) {
    const SequenceParseResult r = read("%% alone\nA->>B: x; %% after\nparticipant A %% skipped\n");
    // The comment after the semicolon is kept and bound to the message. The one inside the
    // participant statement is passed over, so two entries remain out of three.
    ASSERT_EQ(r.trivia.size(), 2u);
    EXPECT_EQ(r.trivia[0].text, "alone");
    EXPECT_FALSE(r.trivia[0].statement_bound);
    EXPECT_EQ(r.trivia[1].text, "after");
    EXPECT_TRUE(r.trivia[1].statement_bound);
    EXPECT_EQ(dump(r.diagnostics), "3:0 trailing comment is not a comment in mermaid.js [note]\n");
}

TEST(SequenceReader, Directives) {
    const SequenceParseResult r =
        parse_mermaid_sequence("%%{init: {'theme': 'dark'}}%%\nsequenceDiagram\n%%{wrap}%%\nA->>B: x\n", 0, "");
    EXPECT_NE(r.model.front_matter_config.find("dark"), std::string::npos);
    // The directive above the header goes into the configuration and shares the header's key. The
    // one below the header gets an entry and a key of its own, so each list holds one item.
    ASSERT_EQ(r.directives.size(), 1u);
    ASSERT_EQ(r.model.directives.size(), 1u);
    // The model entry and the reader's entry are tied by this id, which also appears in the
    // statement key as "d1".
    EXPECT_EQ(r.model.directives[0].key, r.directives[0].id);
    EXPECT_EQ(keys_of(r), "1 @header\n2 @header\n3 @directive:d1\n4 @stream:0/0\n");
}

TEST(SequenceReader, Declarations) {
    struct Case {
        const char* statement;
        const char* id;
        const char* name;
        const char* color;
        ParticipantKind kind;
        const char* diagnostics;
    };
    using K = ParticipantKind;
    // An alias after "as" beats one in the braces, and a type in the braces beats the opening
    // word, so "actor A@{ type: Actor }" is a plain participant because "Actor" is not a known
    // type. A color is a hash joined to its word; with a space it still counts directly after the
    // id but not after an alias. Quotes around an alias are removed unless another quote stands
    // inside, as in "a"b". Where a name cannot go on, the part read so far is kept and the rest
    // reported.
    const Case cases[] = {
        {"participant Alice   Smith", "Alice Smith", "", "", K::participant, ""},
        {"participant A note", "A note", "", "", K::participant, ""},
        {"participant A Note", "A Note", "", "", K::participant, ""},
        {"participant Alice (admin) as Al", "Alice (admin)", "Al", "", K::participant, ""},
        {"participant Alice (x-y)", "Alice", "", "", K::participant,
         "2:19 statement not fully read: participant Alice (x-y) [partially-read]\n"},
        {"participant Alice-Bob", "Alice-Bob", "", "", K::participant, ""},
        {"participant A as Alice #ff0000 extra", "A", "Alice", "#ff0000", K::participant, ""},
        {"participant A as Alice # red", "A", "Alice", "", K::participant, ""},
        {"participant A # red", "A", "", "#red", K::participant, ""},
        {"participant A as Ticket #42", "A", "Ticket", "#42", K::participant, ""},
        {"participant A as \"Quoted\"", "A", "Quoted", "", K::participant, ""},
        {"participant A as \"a\"b\"", "A", "\"a\"b\"", "", K::participant, ""},
        {"participant A@{ type: actor, alias: Alice } as Boss", "A", "Boss", "", K::actor, ""},
        {"participant A@{ \"type\": \"database\", alias: Store }", "A", "Store", "", K::database, ""},
        {"actor A@{ type: Actor }", "A", "", "", K::participant, ""},
        {"participant A@{ alias: }", "A", "", "", K::participant, ""},
        {"PARTICIPANT A", "A", "", "", K::participant, ""},
        {"Queue Q", "Q", "", "", K::queue, ""},
        {"participant Service()", "Service", "", "", K::participant, ""},
        {"participant A as", "A", "", "", K::participant, ""},
        {"participant A: hello", "A", "", "", K::participant,
         "2:14 statement not fully read: participant A: hello [partially-read]\n"},
    };
    for (const Case& c : cases) {
        const SequenceParseResult r = read(std::string(c.statement) + "\n");
        EXPECT_EQ(dump(r.diagnostics), c.diagnostics) << c.statement;
        ASSERT_EQ(r.model.participants.size(), 1u) << c.statement;
        const ParticipantInfo& p = r.model.participants[0];
        EXPECT_EQ(p.id, c.id) << c.statement;
        EXPECT_EQ(p.name, c.name) << c.statement;
        EXPECT_EQ(p.color, c.color) << c.statement;
        EXPECT_EQ(p.kind, c.kind) << c.statement;
        EXPECT_EQ(r.introductions.at(1), c.id) << c.statement;
    }
}

TEST(SequenceReader, DeclarationsWithoutAName) {
    for (const char* statement : {"participant", "participant as", "PARTICIPANT : x", "participant \"A\""}) {
        const SequenceParseResult r = read(std::string(statement) + "\n");
        EXPECT_TRUE(r.model.participants.empty()) << statement;
        // "participant" has 11 letters, so this cuts out the first word as it was typed. The
        // diagnostic must quote it in the same case. A quoted id does not count as a name.
        const std::string word = std::string(statement).substr(0, 11);
        EXPECT_EQ(dump(r.diagnostics), "2:1 Expected participant name after '" + word + "' [unrecognised]\n");
    }
}

TEST(SequenceReader, Registry) {
    // A message adds A and B, and later declarations fill in their details without adding a second
    // entry or moving them. The list thus follows first mention: A, B, C, D, E.
    const SequenceParseResult r = read(
        "A->>B: hi\nparticipant A as Alice\nactor B\nparticipant B #red\nbox Aqua Team\nparticipant C\n"
        "participant A\nend\nnote over D: x\ncreate participant C\ncreate E\n");
    const SequenceModel& m = r.model;
    ASSERT_EQ(m.participants.size(), 5u);
    EXPECT_EQ(m.participants[0].id, "A");
    EXPECT_EQ(m.participants[0].name, "Alice");
    // B is declared twice, as actor and then as participant with a color. It ends as participant,
    // and the color is taken over too.
    EXPECT_EQ(m.participants[1].kind, ParticipantKind::participant);
    EXPECT_EQ(m.participants[1].color, "#red");
    EXPECT_EQ(m.participants[2].box_key, 1);
    // "Aqua" is read as the box color, so just "Team" is left as the box name.
    EXPECT_EQ(m.participants[2].box_id, "Team");
    // A was added by the first message, outside any box, but naming it again inside the box puts
    // it there.
    EXPECT_EQ(m.participants[0].box_key, 1);
    EXPECT_EQ(m.participants[3].id, "D");
    EXPECT_EQ(m.participants[4].id, "E");
    EXPECT_EQ(m.participants[4].created_at, 1);
    // The second mention of C with create is reported, and its creation position stays at -1, the
    // mark for "not created".
    EXPECT_EQ(m.participants[2].created_at, -1);
    EXPECT_EQ(dump(r.diagnostics), "11:1 Duplicate 'create' for participant 'C' [partially-read]\n");
    EXPECT_EQ(r.introductions.at(1), "A");
    // The note adds D to the list but its line does not count as an introduction, and neither does
    // the refused create one line later.
    EXPECT_EQ(r.introductions.count(9), 0u);
    EXPECT_EQ(r.introductions.count(10), 0u);
    EXPECT_EQ(r.introductions.at(11), "E");
}

TEST(SequenceReader, CreateAndDestroy) {
    struct Case {
        const char* text;
        const char* id;
        const char* name;
        ParticipantKind kind;
        std::int32_t created_at;
        std::int32_t destroyed_at;
        const char* diagnostics;
    };
    using K = ParticipantKind;
    // A creation position is the number of messages so far, and a destroy position is that number
    // plus one: without messages, creating and destroying C gives 0 and 1. A second destroy
    // replaces the first. The word after "create actor" is the name even if it is itself a
    // keyword. Unlike in a plain declaration, the word "note" after the id is not joined to it but
    // reported.
    const Case cases[] = {
        {"create actor actor\n", "actor", "", K::actor, 0, -1, ""},
        {"create note\n", "note", "", K::participant, 0, -1, ""},
        {"A->>B: x\ncreate participant C@{ type: database }\n", "C", "", K::database, 1, -1, ""},
        {"create participant A@{ alias: X } as Y\n", "A", "Y", K::participant, 0, -1, ""},
        {"create participant A@{ alias: X }\n", "A", "X", K::participant, 0, -1, ""},
        {"create participant A as Alice #ccc\n", "A", "Alice", K::participant, 0, -1, ""},
        {"create participant A note\n", "A", "", K::participant, 0, -1,
         "2:22 statement not fully read: create participant A note [partially-read]\n"},
        {"participant Alice Smith\nA->>B: x\ndestroy Alice Smith\n", "Alice Smith", "", K::participant, -1, 2, ""},
        {"participant X\ndestroy X\nA->>B: x\ndestroy X\n", "X", "", K::participant, -1, 2, ""},
        {"create participant C\ndestroy C\n", "C", "", K::participant, 0, 1, ""},
    };
    for (const Case& c : cases) {
        const SequenceParseResult r = read(c.text);
        EXPECT_EQ(dump(r.diagnostics), c.diagnostics) << c.text;
        const ParticipantInfo* p = find(r.model, c.id);
        // The check must stop the test here, because the lines below follow the pointer.
        ASSERT_NE(p, nullptr) << c.text;
        EXPECT_EQ(p->name, c.name) << c.text;
        EXPECT_EQ(p->kind, c.kind) << c.text;
        EXPECT_EQ(p->created_at, c.created_at) << c.text;
        EXPECT_EQ(p->destroyed_at, c.destroyed_at) << c.text;
    }
    struct Refusal {
        const char* text;
        const char* diagnostics;
    };
    // Destroying an unknown name does not add it to the list. The name ends at the comma, so the
    // message quotes "X Y".
    const Refusal refusals[] = {
        {"create\n", "2:1 Expected participant name after 'create' [unrecognised]\n"},
        {"create actor : x\n", "2:1 Expected participant name after 'create' [unrecognised]\n"},
        {"destroy\n", "2:1 Expected participant id after 'destroy' [unrecognised]\n"},
        {"destroy X Y, z\n", "2:9 destroy: unknown participant 'X Y' [unrecognised]\n"},
    };
    for (const Refusal& c : refusals) {
        const SequenceParseResult r = read(c.text);
        EXPECT_EQ(dump(r.diagnostics), c.diagnostics) << c.text;
        EXPECT_TRUE(r.model.participants.empty()) << c.text;
    }
}

TEST(SequenceReader, ParticipantDetails) {
    const SequenceParseResult r = read(
        "link Alice: Dashboard @ site\nlinks Alice: { a: 1, b: 2 }\nproperties Alice\nlink Alice :  x\n"
        "Link Bob Smith: \"y\" #amp;\ndetails Bob Smith {free}\nlink : x\n");
    EXPECT_EQ(dump(r.diagnostics), "8:1 Expected participant id after 'link' [unrecognised]\n");
    // A detail statement adds its participant if it is not yet known, so neither Alice nor Bob
    // Smith needs a declaration.
    ASSERT_EQ(r.model.participants.size(), 2u);
    const auto& alice = r.model.participants[0].metadata;
    ASSERT_EQ(alice.size(), 4u);
    EXPECT_EQ(alice[0], (ParticipantMetadata{ParticipantMetadataKind::link, "Dashboard @ site"}));
    // The text after the colon is stored as written and is not split into its pairs. A statement
    // without text still adds an entry with an empty one.
    EXPECT_EQ(alice[1], (ParticipantMetadata{ParticipantMetadataKind::links, "{ a: 1, b: 2 }"}));
    EXPECT_EQ(alice[2], (ParticipantMetadata{ParticipantMetadataKind::properties, ""}));
    EXPECT_EQ(alice[3], (ParticipantMetadata{ParticipantMetadataKind::link, "x"}));
    const ParticipantInfo& bob = r.model.participants[1];
    EXPECT_EQ(bob.id, "Bob Smith");
    ASSERT_EQ(bob.metadata.size(), 2u);
    // Quotes stay and "#amp;" is not decoded here, unlike in message labels.
    EXPECT_EQ(bob.metadata[0].text, "\"y\" #amp;");
    EXPECT_EQ(bob.metadata[1], (ParticipantMetadata{ParticipantMetadataKind::details, "{free}"}));
    const std::string keys = keys_of(r);
    // The number in the key counts the details of one participant, so Bob Smith starts again at 1.
    // A new detail for Alice does not change his keys.
    EXPECT_NE(keys.find("2 @member:Alice/m1\n"), std::string::npos) << keys;
    EXPECT_NE(keys.find("5 @member:Alice/m4\n"), std::string::npos) << keys;
    EXPECT_NE(keys.find("7 @member:Bob Smith/m2\n"), std::string::npos) << keys;
    EXPECT_EQ(r.introductions.at(1), "Alice");
}

TEST(SequenceReader, Activations) {
    const SequenceParseResult r = read(
        "activate X\ndeactivate X\nA->>B: m0\nactivate B\nB->>A: m1\ndeactivate B\nA->>+B: m2\nB-->>-A: m3\n"
        "activate Alice Smith\nactivate A, B\nactivate A note\ndeactivate Q\nactivate\n");
    const auto& a = r.model.activations;
    ASSERT_GE(a.size(), 3u);
    EXPECT_EQ(a[0].participant_id, "X");
    // No message has been read yet, so the position is -1, and it stays so when the span is closed
    // before the first message.
    EXPECT_EQ(a[0].start_msg_idx, -1);
    EXPECT_EQ(a[0].end_msg_idx, -1);
    EXPECT_EQ(a[0].start_order, 1);  // the counter starts at 1
    EXPECT_EQ(a[0].end_order, 2);
    EXPECT_EQ(a[1].participant_id, "B");
    // An activation starts at the last message read, not at the next one: m0 has index 0 when B is
    // activated and m1 has index 1 when it is closed.
    EXPECT_EQ(a[1].start_msg_idx, 0);
    EXPECT_EQ(a[1].end_msg_idx, 1);
    EXPECT_EQ(a[2].start_msg_idx, 2);
    EXPECT_EQ(a[2].end_msg_idx, 3);
    // Plus and minus marks on an arrow open and close the span with the message itself. They take
    // no number from the order counter, so both orders are 0.
    EXPECT_EQ(a[2].start_order, 0);
    EXPECT_EQ(a[2].end_order, 0);
    EXPECT_TRUE(r.model.messages[2].activate_after);
    EXPECT_TRUE(r.model.messages[3].deactivate_after);
    // Activating a name does not add it as a participant, unlike a message or a note.
    EXPECT_EQ(find(r.model, "X"), nullptr);
    // Problems in statements come first, in text order, and the notes on open activations follow
    // once all text has been read. Deactivating Q, which has nothing open, is passed over without
    // a diagnostic.
    EXPECT_EQ(dump(r.diagnostics),
              "11:13 statement not fully read: activate A, B [partially-read]\n"
              "14:1 Expected participant id after 'activate' [unrecognised]\n"
              "10:0 Unclosed activation for participant 'Alice Smith' [note]\n"
              "11:0 Unclosed activation for participant 'A' [note]\n"
              "12:0 Unclosed activation for participant 'A' [note]\n");
    // The open ones run to the last message.
    ASSERT_EQ(a.size(), 6u);
    // Four messages were read, so the last index is 3. The end order is -1 because no statement
    // closed this span.
    EXPECT_EQ(a[3].end_msg_idx, 3);
    EXPECT_EQ(a[3].end_order, -1);
}

TEST(SequenceReader, ReversedArrowMarks) {
    // The first arrow is reversed and so runs from B to A. The plus stands next to B, the sender,
    // and opens a span for B, while the message's own flag stays false. The last hyphen of the
    // second line is a minus mark that closes the span at message 1.
    const SequenceParseResult r = read("A/|-+B: x\nA/|--B: y\n");
    ASSERT_EQ(r.model.messages.size(), 2u);
    EXPECT_EQ(r.model.messages[0].from, "B");
    EXPECT_FALSE(r.model.messages[0].activate_after);
    ASSERT_EQ(r.model.activations.size(), 1u);
    EXPECT_EQ(r.model.activations[0].participant_id, "B");
    EXPECT_EQ(r.model.activations[0].end_msg_idx, 1);
    // From B to A, who stands left of B: the lower half turns upper.
    EXPECT_EQ(r.model.messages[0].arrow_style, ArrowKind::half_upper);
    // B is declared first, so A stands to its right and the message runs to the left. Its half
    // head is then mirrored, and the sign that gave the upper half before gives the lower one.
    const SequenceParseResult turned = read("participant B\nparticipant A\nA-|\\B: x\n");
    EXPECT_EQ(turned.model.messages[0].arrow_style, ArrowKind::half_lower);
    const SequenceParseResult left = read("participant B\nparticipant A\nA-|/B: x\n");
    EXPECT_EQ(left.model.messages[0].arrow_style, ArrowKind::half_upper);
}

TEST(SequenceReader, Dividers) {
    // The text loses its leading spaces but keeps the one before the closing signs, and double
    // spaces inside stay. A bare "==" is a divider without text.
    const SequenceParseResult r = read("== Start ==\nA->>B: x\n== a  b ==\n==\n==x==\nautonumber\n");
    const auto& d = r.model.dividers;
    ASSERT_EQ(d.size(), 4u);
    EXPECT_EQ(d[0], (DividerInfo{"Start ", 0, 1}));
    // The middle number counts the messages before the divider, and the last one is its place in
    // the shared order.
    EXPECT_EQ(d[1], (DividerInfo{"a  b ", 1, 2}));
    EXPECT_EQ(d[2], (DividerInfo{"", 1, 3}));
    EXPECT_EQ(d[3], (DividerInfo{"x", 1, 4}));
    // Four dividers took the numbers 1 to 4, so the directive gets 5.
    EXPECT_EQ(r.model.autonumber_directives.at(0).order, 5);
}

TEST(SequenceReader, Notes) {
    struct Case {
        const char* statement;
        NotePosition position;
        std::vector<std::string> participants;
        const char* text;
    };
    using P = NotePosition;
    // Position words may be in any case, and names may contain spaces. For "over", a semicolon in
    // the list of names separates them like a comma and does not end the statement, and an empty
    // entry between two commas is dropped. "over" also accepts no name at all. The text is decoded
    // like a message label.
    const Case cases[] = {
        {"note left of Alice: Hi", P::left, {"Alice"}, "Hi"},
        {"NOTE LEFT OF Alice: Hi", P::left, {"Alice"}, "Hi"},
        {"note Right Of Alice Smith: Hi #35;", P::right, {"Alice Smith"}, "Hi #"},
        {"note over Alice,Bob: Both", P::over, {"Alice", "Bob"}, "Both"},
        {"note over A,B,C: x", P::over, {"A", "B", "C"}, "x"},
        {"note over A ; B,,C: x", P::over, {"A", "B", "C"}, "x"},
        {"note over: x", P::over, {}, "x"},
        {"note across: Banner", P::across, {}, "Banner"},
        {"note left of A:", P::left, {"A"}, ""},
    };
    for (const Case& c : cases) {
        const SequenceParseResult r = read("A->>B: m\n" + std::string(c.statement) + "\n");
        EXPECT_EQ(dump(r.diagnostics), "") << c.statement;
        ASSERT_EQ(r.model.notes.size(), 1u) << c.statement;
        const NoteInfo& n = r.model.notes[0];
        EXPECT_EQ(n.position, c.position) << c.statement;
        EXPECT_EQ(n.participants, c.participants) << c.statement;
        EXPECT_EQ(n.text, c.text) << c.statement;
        // One message comes before the note, so the index is the number of messages and not the
        // index of the last one, which would be 0.
        EXPECT_EQ(n.after_msg_idx, 1) << c.statement;
        EXPECT_EQ(n.order, 1) << c.statement;
        // Every name in a note is added as a participant, even if no message uses it.
        for (const std::string& p : c.participants) EXPECT_NE(find(r.model, p), nullptr) << c.statement;
    }
}

TEST(SequenceReader, NotesThatAreRefused) {
    struct Case {
        const char* statement;
        const char* message;
    };
    // Left and right take exactly one name, so a comma in their list is an error. The colon is
    // required even when no text follows, and "across" accepts no name before it.
    const Case cases[] = {
        {"note end: x", "Expected 'left', 'right', 'over' or 'across' after 'Note'"},
        {"note", "Expected 'left', 'right', 'over' or 'across' after 'Note'"},
        {"note above A: x", "Expected 'left', 'right', 'over' or 'across' after 'Note', got 'above'"},
        {"note Left A: x", "Expected 'of' after 'Note Left'"},
        {"note left of A,B: x", "Expected ':' after the note's head"},
        {"note left of", "Expected ':' after the note's head"},
        {"note over A B", "Expected ':' after 'Note over'"},
        {"note across A: x", "Expected ':' after 'Note across'"},
    };
    for (const Case& c : cases) {
        const SequenceParseResult r = read(std::string(c.statement) + "\nC->>D: next\n");
        EXPECT_EQ(dump(r.diagnostics), "2:1 " + std::string(c.message) + " [unrecognised]\n") << c.statement;
        EXPECT_TRUE(r.model.notes.empty()) << c.statement;
        // The two participants are C and D from the next line. Names already read from a note that
        // is then refused must not be added.
        EXPECT_EQ(r.model.participants.size(), 2u) << c.statement;
        EXPECT_EQ(r.model.messages.size(), 1u) << c.statement;
    }
}

TEST(SequenceReader, Fragments) {
    // Section ranges include both ends. The alt starts after one message, so its first section
    // covers 1 to 2 and the second covers just 3. Opening, each "else" and "end" each take an
    // order number, which makes the sections of the alt 3 and 4.
    const SequenceParseResult r = read(
        "loop Every minute\nA->>B: m0\nend\nalt ok\nA->>B: m1\nA->>B: m2\nelse failed\nA->>B: m3\nend\n"
        "par A\nand B\nand C\nend\nrect rgb(200, 150, 255)\nend\nrect transparent\nend\nrect not a colour \nend\n");
    EXPECT_EQ(dump(r.diagnostics), "");
    const auto& f = r.model.fragments;
    ASSERT_EQ(f.size(), 6u);
    EXPECT_EQ(f[0].kind, FragmentKind::loop);
    EXPECT_EQ(f[0].condition, "Every minute");
    ASSERT_EQ(f[0].sections.size(), 1u);
    EXPECT_EQ(f[0].sections[0], (FragmentSection{"Every minute", 0, 0, "", 1}));
    EXPECT_EQ(f[0].end_order, 2);
    ASSERT_EQ(f[1].sections.size(), 2u);
    EXPECT_EQ(f[1].sections[0], (FragmentSection{"ok", 1, 2, "", 3}));
    EXPECT_EQ(f[1].sections[1], (FragmentSection{"failed", 3, 3, "", 4}));
    ASSERT_EQ(f[2].sections.size(), 3u);
    EXPECT_EQ(f[2].sections[1].start_msg_idx, 4);
    // An empty section has an end one below its start, here 4 and 3 after four messages. Code that
    // loops over the range must expect this.
    EXPECT_EQ(f[2].sections[1].end_msg_idx, 3);
    // The parts of the color are written in hexadecimal: 200 is c8, 150 is 96 and 255 is ff.
    // "transparent" gives an empty condition, and a text that is no color is kept with its outer
    // spaces removed.
    EXPECT_EQ(f[3].condition, "#c896ff");
    EXPECT_EQ(f[4].condition, "");
    EXPECT_EQ(f[5].condition, "not a colour");
}

TEST(SequenceReader, FragmentNestingAndBoxes) {
    // The refused inner box opens no block, so the next "end" closes the loop and the one after it
    // the outer box. The "and" is refused because par_over is not a par here. The last "end" then
    // has nothing left to close.
    const SequenceParseResult r = read(
        "loop a\nalt b\nend\nend\nbox Aqua Outer\nloop x\nbox Inner\nend\nend\nEND extra\nelse x\n"
        "par_over p\nand q\nend\nend\n");
    EXPECT_EQ(dump(r.diagnostics),
              "8:1 'box' cannot be opened inside a fragment (loop/alt/par/etc) [partially-read]\n"
              "11:1 unmatched block delimiter: END extra [stray-delimiter]\n"
              "12:1 'else' without matching 'alt' fragment [stray-delimiter]\n"
              "14:1 'and' without matching 'par' fragment [stray-delimiter]\n"
              "16:1 unmatched block delimiter: end [stray-delimiter]\n");
    const auto& f = r.model.fragments;
    ASSERT_EQ(f.size(), 4u);
    // A fragment is added when it closes, so the inner alt comes before the loop around it. Code
    // that needs the order of opening must use the section orders.
    EXPECT_EQ(f[0].kind, FragmentKind::alt);
    EXPECT_EQ(f[1].kind, FragmentKind::loop);
    EXPECT_EQ(f[2].kind, FragmentKind::loop);
    EXPECT_EQ(f[3].kind, FragmentKind::par_over);
    ASSERT_EQ(r.model.boxes.size(), 1u);
    EXPECT_EQ(r.model.boxes[0], (BoxInfo{"Outer", "#00ffff", 1, 0}));
    const SequenceParseResult nested = read("loop a\nalt b\nA->>B: x\nend\nend\n");
    // Depth is worked out after the list is complete, so the inner fragment has depth 1 although
    // it comes first.
    EXPECT_EQ(nested.model.fragments.at(0).depth, 1);
    EXPECT_EQ(nested.model.fragments.at(1).depth, 0);
}

TEST(SequenceReader, BoxTitles) {
    // A box gets its key when it opens but joins the list when it closes. Team opens as 4 and
    // Inner as 5; at the end of the text the innermost is closed first, so key 5 comes before key
    // 4.
    const SequenceParseResult r = read("box\nend\nbox Aqua\nend\nbox <b>T</b> &amp;\nend\nbox Team\nbox Inner\nparticipant A\n");
    EXPECT_EQ(dump(r.diagnostics),
              "6:1 mermaid.js sanitizes this box title as HTML and draws `<b>T</b> &` [note]\n"
              "9:1 Unclosed box 'Inner' [note]\n"
              "8:1 Unclosed box 'Team' [note]\n");
    const auto& b = r.model.boxes;
    ASSERT_EQ(b.size(), 5u);
    EXPECT_EQ(b[0], (BoxInfo{"", "", 1, 0}));
    EXPECT_EQ(b[1], (BoxInfo{"", "#00ffff", 2, 0}));
    // Inner was opened while Team was still open, yet its parent key is 0: the reader does not
    // record nesting between boxes.
    EXPECT_EQ(b[3], (BoxInfo{"Inner", "", 5, 0}));
    EXPECT_EQ(b[4], (BoxInfo{"Team", "", 4, 0}));
    // The participant belongs to the innermost open box, even though neither box is closed in the
    // text.
    EXPECT_EQ(r.model.participants.at(0).box_key, 5);
}

TEST(SequenceReader, UnclosedAtTheEnd) {
    const SequenceParseResult r = read("loop a\nalt b\nA->>B: x\nactivate B\nactivate A\n");
    // Open blocks are reported from the inside out with the line that opened them. Open
    // activations follow in the order in which they were opened.
    EXPECT_EQ(dump(r.diagnostics),
              "3:1 Unclosed alt fragment [note]\n"
              "2:1 Unclosed loop fragment [note]\n"
              "5:0 Unclosed activation for participant 'B' [note]\n"
              "6:0 Unclosed activation for participant 'A' [note]\n");
    ASSERT_EQ(r.model.fragments.size(), 2u);
    EXPECT_EQ(r.model.fragments[0].kind, FragmentKind::alt);
    // Blocks closed by the end of the text still take order numbers, the inner one first, as if
    // the missing "end" lines were there.
    EXPECT_LT(r.model.fragments[0].end_order, r.model.fragments[1].end_order);
    EXPECT_EQ(r.model.fragments[1].sections.at(0).end_msg_idx, 0);
    // Notes do not make the result a failure, so the caller gets the completed model.
    EXPECT_TRUE(r.ok());
}

TEST(SequenceReader, TitleAndAccessibility) {
    struct Case {
        const char* text;
        const char* title;
        const char* acc_title;
        const char* acc_descr;
        const char* keys;
        const char* diagnostics;
    };
    // A later empty title clears the earlier one, and the fallback is then used. In a description
    // block each line is trimmed and blank lines are dropped, which gives "one\ntwo". The block's
    // key covers the lines up to the closing brace, and the brace has its own closing entry.
    // Without a brace the rest of the text becomes the description, and the message in it is lost,
    // which the diagnostic reports.
    const Case cases[] = {
        {"title: A: b\n", "A: b", "", "", "1 @header\n2 @title\n", ""},
        {"title A #35; B\r\n", "A # B", "", "", "1 @header\n2 @title\n", ""},
        {"title one\ntitle\n", "", "", "", "1 @header\n2 @title\n3 @title\n", ""},
        {"accTitle:  T  \naccDescr: D\n", "", "T", "D", "1 @header\n2 @acc\n3 @acc\n", ""},
        {"accDescr { one }\n", "", "", "one", "1 @header\n2 @acc\n", ""},
        {"accDescr {\n  one  \n\n two\n}\nA->>B: x\n", "", "", "one\ntwo", "1 @header\n2-5 @acc\n6 @acc closes\n7 @stream:0/0\n", ""},
        {"accDescr other\n", "", "", "", "1 @header\n2 @acc\n", "2:10 Expected arrow after participant 'other' [unrecognised]\n"},
        {"accDescr {\none\nA->>B: x\n", "", "", "one\nA->>B: x", "1 @header\n2-3 @acc\n4 @acc closes\n",
         "2:0 accDescr { has no closing '}'; the rest of the text became the description: accDescr { [swallowed-block]\n"},
    };
    for (const Case& c : cases) {
        const SequenceParseResult r = read(c.text, "Fallback");
        // An empty expected title stands for the fallback that was passed to the reader.
        const std::string want_title = *c.title ? c.title : "Fallback";
        EXPECT_EQ(r.model.title, want_title) << c.text;
        EXPECT_EQ(r.model.acc_title, c.acc_title) << c.text;
        EXPECT_EQ(r.model.acc_descr, c.acc_descr) << c.text;
        EXPECT_EQ(keys_of(r), c.keys) << c.text;
        EXPECT_EQ(dump(r.diagnostics), c.diagnostics) << c.text;
    }
}

TEST(SequenceReader, StatementKeys) {
    // A stream key holds the number of messages before the statement and then a running number
    // among statements with the same count. After two messages the note is 2/0, the activation
    // 2/1, the alt 2/2 and the message inside it 2/3. That message raises the count, so the "else"
    // is 3/0. The "end" of the alt repeats this key with a closing mark, and the last message gets
    // 3/1.
    const SequenceParseResult r = read(
        "participant A\nparticipant B\nA->>B: a\nA->>B: b\nnote over A: n\nactivate A\nbox Blue\nalt x\n"
        "A->>B: c\nelse y\nend\nend\nA->>B: d\n");
    EXPECT_EQ(keys_of(r),
              "1 @header\n2 A\n3 B\n4 @stream:0/0\n5 @stream:1/0\n6 @stream:2/0\n7 @stream:2/1\n"
              "8 @box:1\n9 @stream:2/2 in @box:1\n10 @stream:2/3 in @stream:2/2\n"
              "11 @stream:3/0 in @box:1\n12 @stream:3/0 in @box:1 closes\n13 @box:1 closes\n14 @stream:3/1\n");
}

TEST(SequenceReader, OrderCounterIsSharedAndStartsAtOne) {
    // Each of these seven steps takes the next number from the same counter, including both ends
    // of the loop and of the activation. Comparing the numbers therefore gives the text order of
    // statements that are stored in different lists.
    const SequenceParseResult r = read("autonumber\n== d ==\nnote over A: n\nactivate A\nloop l\nend\ndeactivate A\n");
    EXPECT_EQ(r.model.autonumber_directives.at(0).order, 1);
    EXPECT_EQ(r.model.dividers.at(0).order, 2);
    EXPECT_EQ(r.model.notes.at(0).order, 3);
    EXPECT_EQ(r.model.activations.at(0).start_order, 4);
    EXPECT_EQ(r.model.fragments.at(0).sections.at(0).order, 5);
    EXPECT_EQ(r.model.fragments.at(0).end_order, 6);
    EXPECT_EQ(r.model.activations.at(0).end_order, 7);
}

TEST(SequenceReader, CrLfLinesReadLikeLf) {
    // The label ends in a space and a carriage return, and both must go. The bad third line checks
    // that positions in diagnostics do not shift either.
    const SequenceParseResult crlf = parse_mermaid_sequence("sequenceDiagram\r\nA->>B: hi \r\nA B\r\nnote over A: n\r\n", 0, "");
    const SequenceParseResult lf = parse_mermaid_sequence("sequenceDiagram\nA->>B: hi \nA B\nnote over A: n\n", 0, "");
    EXPECT_EQ(crlf.model, lf.model);
    EXPECT_EQ(dump(crlf.diagnostics), dump(lf.diagnostics));
    EXPECT_EQ(crlf.model.messages.at(0).label, "hi");
    EXPECT_EQ(keys_of(crlf), keys_of(lf));
}

}  // namespace
