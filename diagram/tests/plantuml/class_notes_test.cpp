/*
 * These tests check how notes and comments in a PlantUML class diagram end up in the parse result.
 * Each body is wrapped in start and end markers by doc, parsed, and reduced to strings by
 * notes_of, spans_of and messages_of, so that notes, line spans and reports can be compared side
 * by side. A note without a named target depends on what was read before it: the last class or
 * note for a plain side note, the last relation for a note on a link. The comment tests separate
 * style directives, which change the model, from ordinary comments, which are kept as trivia.
 */
#include "diagram/plantuml/class_grammar.hpp"

#include <gtest/gtest.h>

#include <string>
#include <string_view>
#include <vector>

namespace {

namespace pu = diagram::parser::plantuml;
using diagram::NoteSide;
using diagram::parser::ParseError;

std::string doc(std::string_view body) { return "@startuml\n" + std::string(body) + "@enduml\n"; }

std::vector<std::string> spans_of(const pu::ClassParseResult& r) {
    std::vector<std::string> out;
    for (const auto& s : r.statements) {
        // The frame's spans are the same for each document built by doc, so they are left out of
        // the expectations.
        if (s.key == "@prologue" || s.key == "@epilogue") continue;
        std::string line = std::to_string(s.first_line) + "-" + std::to_string(s.last_line) + " " + s.key;
        if (s.closes_block) line += " closing";
        out.push_back(std::move(line));
    }
    return out;
}

// Line and message only, in the order reported; column and severity are not compared.
std::vector<std::string> messages_of(const pu::ClassParseResult& r) {
    std::vector<std::string> out;
    for (const ParseError& e : r.diagnostics) out.push_back(std::to_string(e.line) + " " + e.message);
    return out;
}

// "target[::member] side text" plus " alias=", " link=", " fill=" when set.
std::string describe(const diagram::classdiag::ClassNote& n) {
    std::string out = n.target;
    if (!n.member.empty()) out += "::" + n.member;
    // The note's side is used as an index, so this order must follow the values of NoteSide, and a
    // new side needs an entry here.
    static constexpr std::string_view kSides[] = {"floating", "left", "right", "top", "bottom"};
    out += " " + std::string(kSides[static_cast<int>(n.position)]) + " " + n.text;
    if (!n.alias.empty()) out += " alias=" + n.alias;
    if (!n.link.empty()) out += " link=" + n.link;
    if (!n.fill.empty()) out += " fill=" + n.fill;
    return out;
}

std::vector<std::string> notes_of(const pu::ClassParseResult& r) {
    std::vector<std::string> out;
    for (const auto& n : r.model.notes) out.push_back(describe(n));
    return out;
}

TEST(ClassNotes, Forms) {
    struct Case {
        std::string_view body;
        std::vector<std::string> notes;
    };
    // A floating note has an empty target, so its expected string starts with a space. Without
    // "of", a side note goes to whatever came last, which may be another note, as N1 shows. Block
    // lines are joined by newlines with none at the end, and colour names are stored as upper-case
    // hex, so pink becomes #FFC0CB.
    const Case cases[] = {
        {"class Order\nnote left of Order : pay first\n", {"Order left pay first"}},
        {"class Order\nNOTE LEFT OF Order: x\n", {"Order left x"}},
        {"class Order\nnote left of Order:x\n", {"Order left x"}},
        {"class Order\nnote right of Order::total\na\nb\nend note\n", {"Order::total right a\nb"}},
        {"class A\nnote right of A::b::c : m\n", {"A::b::c right m"}},
        {"class \"Long Name\" as LN\nnote top of \"LN\" : q\n", {"LN top q"}},
        {"class A\nnote right : about A\n", {"A right about A"}},
        {"note \"free\" as N1\n", {" floating free alias=N1"}},
        {"note \"free\" as N1\nnote right : more\n", {" floating free alias=N1", "N1 right more"}},
        {"note as N2\nline 1\nline 2\nend note\n", {" floating line 1\nline 2 alias=N2"}},
        {"class A\nnote bottom of A #pink : c\n", {"A bottom c fill=#FFC0CB"}},
    };
    for (const Case& c : cases) {
        const auto r = pu::parse_class_diagram(doc(c.body));
        EXPECT_EQ(notes_of(r), c.notes) << c.body;
        EXPECT_TRUE(r.diagnostics.empty()) << c.body << ::testing::PrintToString(messages_of(r));
    }
}

TEST(ClassNotes, SpansOfOneLineAndBlockNotes) {
    const auto r = pu::parse_class_diagram(doc("class Order\nnote right of Order\nbody\nend note\nnote left : y\n"));
    EXPECT_EQ(notes_of(r), (std::vector<std::string>{"Order right body", "Order left y"}));
    const auto spans = spans_of(r);
    ASSERT_EQ(spans.size(), 4u);
    EXPECT_EQ(spans[0], "2-2 Order");
    // Only the line range is compared, so the form of a note's key is left open here.
    EXPECT_EQ(spans[1].substr(0, 4), "3-4 ");
    EXPECT_EQ(spans[2].substr(0, 4), "5-5 ");
    EXPECT_TRUE(spans[2].ends_with(" closing"));
    EXPECT_EQ(spans[3].substr(0, 4), "6-6 ");
    EXPECT_NE(spans[1], spans[3]);
}

TEST(ClassNotes, NotesOnLinks) {
    const auto r = pu::parse_class_diagram(
        doc("A --> B\nnote on link : label\nB --> C\nnote left on link #pink : x\n"));
    ASSERT_EQ(r.model.relations.size(), 2u);
    // The link holds the import name of the relation read last before the note, and the target
    // stays empty. Without a side the note counts as floating.
    EXPECT_EQ(notes_of(r), (std::vector<std::string>{" floating label link=" + r.model.relations[0].import_name,
                                                     " left x link=" + r.model.relations[1].import_name +
                                                         " fill=#FFC0CB"}));
    // A note on a link has no key of its own: its span repeats the key of the relation it belongs
    // to.
    EXPECT_EQ(spans_of(r), (std::vector<std::string>{"2-2 @relation:0", "3-3 @relation:0", "4-4 @relation:1",
                                                     "5-5 @relation:1"}));

    const auto block = pu::parse_class_diagram(doc("A --> B\nnote on link\nwhy\nend note\n"));
    EXPECT_EQ(notes_of(block), (std::vector<std::string>{" floating why link=" + block.model.relations[0].import_name}));
}

TEST(ClassNotes, StatementsThatAddNoNote) {
    struct Case {
        std::string_view body;
        std::vector<std::string> messages;
    };
    // A link note needs an earlier relation, and text after the alias rejects the whole statement.
    // A block that is never closed adds no note and is reported at its header. An unclosed quote
    // adds no note either, but yields no message.
    const Case cases[] = {
        {"note on link : x\n", {"2 unrecognised statement: note on link : x"}},
        {"note \"free\" as N1 extra\n", {"2 unrecognised statement: note \"free\" as N1 extra"}},
        {"note as N2\nclass A\n", {"2 no 'end note' closes the block: note as N2"}},
        {"note \"open\n", {}},
        // Not a note statement of any form: the loop reports it.
        {"note right : x\n", {"2 unrecognised statement: note right : x"}},
        {"note of\n", {"2 unrecognised statement: note of"}},
    };
    for (const Case& c : cases) {
        const auto r = pu::parse_class_diagram(doc(c.body));
        EXPECT_TRUE(r.model.notes.empty()) << c.body;
        EXPECT_EQ(messages_of(r), c.messages) << c.body;
    }
}

TEST(ClassNotes, JunkAfterTheTargetIsReportedAndTheBodyKept) {
    const auto r = pu::parse_class_diagram(doc("class Order\nnote left of Order junk\nbody\nend note\n"));
    EXPECT_EQ(notes_of(r), (std::vector<std::string>{"Order left body"}));
    // The message quotes the header line alone and carries its number, 3. The extra word does not
    // stop the block from being read up to "end note".
    EXPECT_EQ(messages_of(r),
              (std::vector<std::string>{"3 statement not fully read: note left of Order junk"}));
}

TEST(ClassNotes, EndumlOnTheNoteLineStillEndsTheText) {
    const auto r = pu::parse_class_diagram("@startuml\nclass A\nnote left of A @enduml\nclass B\n");
    // B stands after the marker and must not be read, even though the note above it has no "end
    // note".
    ASSERT_EQ(r.model.classes.size(), 1u);
    for (const std::string& m : messages_of(r)) EXPECT_EQ(m.find("missing @enduml"), std::string::npos) << m;
}

// Directives are accepted with or without a space after the comment sign. The one for Missing
// comes before any such class exists and has no effect; the last one names no style and also does
// nothing. Neither is reported or kept as trivia.
TEST(ClassComments, StyleClassDirectives) {
    const auto r = pu::parse_class_diagram(doc("' !korx_classdef warn fill=#f88 stroke=red\n"
                                               "'!korx_classdef dark color=\"dark red\" weight\n"
                                               "' !korx_class Missing warn\n"
                                               "class Order\n"
                                               "' !korx_class Order warn\n"
                                               "'!korx_class Order\n"));
    ASSERT_EQ(r.model.class_defs.size(), 2u);
    EXPECT_EQ(r.model.class_defs[0].name, "warn");
    // Short hex is widened, "#f88" to "#ff8888", and a known colour name becomes lower-case hex.
    // The quoted "dark red" stays as written, and "weight", which has no value, is skipped
    // silently.
    EXPECT_EQ(r.model.class_defs[0].style.fill, "#ff8888");
    EXPECT_EQ(r.model.class_defs[0].style.stroke, "#ff0000");
    EXPECT_EQ(r.model.class_defs[0].line, 2);
    EXPECT_EQ(r.model.class_defs[1].style.color, "dark red");
    ASSERT_EQ(r.model.classes.size(), 1u);
    EXPECT_EQ(r.model.classes[0].css_classes, std::vector<std::string>{"warn"});
    EXPECT_EQ(spans_of(r),
              (std::vector<std::string>{"2-2 @classDef:warn", "3-3 @classDef:dark", "5-5 Order", "6-6 @cssClass:warn/Order"}));
    EXPECT_TRUE(r.trivia.empty());
    EXPECT_TRUE(r.diagnostics.empty()) << ::testing::PrintToString(messages_of(r));
}

TEST(ClassComments, OrdinaryCommentsAreKept) {
    // A directive word without a name, or one that merely begins with the same letters, is kept as
    // an ordinary comment.
    const auto r = pu::parse_class_diagram(doc("'!korx_classdef   \n"
                                               "'!korx_classdefine x\n"
                                               "class A ' about A\n"
                                               "/'\n"
                                               "one\n"
                                               "two\n"
                                               "'/\n"
                                               "/' never closed\n"));
    std::vector<std::string> trivia;
    for (const auto& t : r.trivia) {
        // The bound flag tells a comment sharing a line with a statement from one standing alone.
        trivia.push_back(std::to_string(t.line) + " " + t.text + (t.statement_bound ? " trailing" : ""));
    }
    // The comment block that never closes leaves no trivia, while the closed one gives an entry
    // per inner line.
    EXPECT_EQ(trivia, (std::vector<std::string>{"2 !korx_classdef", "3 !korx_classdefine x", "4 about A trailing",
                                                "6 one", "7 two"}));
    EXPECT_TRUE(r.model.class_defs.empty());
    // Guards the index below; later diagnostics are not compared.
    ASSERT_FALSE(r.diagnostics.empty());
    EXPECT_EQ(messages_of(r)[0],
              "4 a trailing ' comment does not read in PlantUML; the text writes it on a line of its own");
}

}  // namespace
