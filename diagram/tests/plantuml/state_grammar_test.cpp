/*
 * Pins how the state grammar walks a document: where a diagram starts and ends, how arrows become
 * transitions, what happens to comments, and which diagnostic bad input gives. Each test parses
 * whole texts and reads the returned model. Statement lines are copied into Key values so that a
 * complete list can be compared at once. Tables of cases run in one loop, with SCOPED_TRACE naming
 * the row that failed.
 */
#include "diagram/plantuml/state_grammar.hpp"

#include <gtest/gtest.h>

#include <string>
#include <string_view>
#include <vector>

namespace {

using diagram::parser::ParseError;
using diagram::parser::ParseErrorKind;
using diagram::parser::Severity;
using diagram::parser::plantuml::state_grammar::parse_state_diagram;
using diagram::statediag::StateDiagramModel;

// Plain copy of one recorded statement. keys_of and the expected lists fill it by position, so the
// order of the fields matters.
struct Key {
    std::int32_t first = 0;
    std::int32_t last = 0;
    std::string key;
    bool closes = false;
    std::string parent;

    // Compares all five fields, so a wrong parent key fails just as a wrong line does.
    bool operator==(const Key&) const = default;
};

std::vector<Key> keys_of(const StateDiagramModel& m) {
    std::vector<Key> out;
    for (const auto& s : m.statement_lines) out.push_back({s.first_line, s.last_line, s.key, s.closes_block, s.parent_key});
    return out;
}

std::string dump_diagnostics(const StateDiagramModel& m) {
    std::string out;
    for (const ParseError& e : m.diagnostics) {
        out += std::to_string(e.line) + ":" + std::to_string(e.column) + " " + e.message + "\n";
    }
    return out;
}

const diagram::statediag::StateInfo* find_state(const StateDiagramModel& m, std::string_view id) {
    for (const auto& s : m.states) {
        if (s.id == id) return &s;
    }
    return nullptr;
}

// GoogleTest finds this by argument-dependent lookup, so it must stay in the namespace of Key;
// without it a failed comparison prints raw bytes. The quotes make an empty parent visible.
void PrintTo(const Key& k, std::ostream* os) {
    *os << k.first << "-" << k.last << " " << k.key << (k.closes ? " closes" : "") << " in '" << k.parent << "'";
}

TEST(StateGrammarWalk, KeysOfTheSampleDiagram) {
    const StateDiagramModel m = parse_state_diagram(
        "@startuml\n"
        "state \"Long Name\" as LN\n"
        "[*] --> LN\n"
        "LN --> B : go\n"
        "@enduml\n");
    EXPECT_EQ(dump_diagnostics(m), "");
    // Start and end words are statements too, and only the end closes something. Transitions are
    // numbered from zero in text order. B appears only in an arrow and gets no entry of its own.
    const std::vector<Key> expected{
        {1, 1, "@prologue", false, ""}, {2, 2, "LN", false, ""},          {3, 3, "@relation:0", false, ""},
        {4, 4, "@relation:1", false, ""}, {5, 5, "@epilogue", true, ""},
    };
    EXPECT_EQ(keys_of(m), expected);
    const auto* ln = find_state(m, "LN");
    ASSERT_NE(ln, nullptr);
    EXPECT_EQ(ln->label, "Long Name");
    ASSERT_EQ(m.transitions.size(), 2u);
    EXPECT_EQ(m.transitions[1].from, "LN");
    EXPECT_EQ(m.transitions[1].to, "B");
    EXPECT_EQ(m.transitions[1].label, "go");
}

TEST(StateGrammarWalk, FrameOfTheDocument) {
    struct Case {
        std::string_view name;
        std::string_view text;
        std::string diagnostics;
        std::size_t keys;
    };
    // The last column counts statements: the start word, the end word if written, and what stands
    // between. "A" between both makes three, and "A --> B" without an end makes two. With no start
    // word nothing is recorded and the message stands at 0:0.
    const Case cases[] = {
        {"empty text", "", "0:0 missing @startuml\n", 0},
        {"no start word", "state A\n", "0:0 missing @startuml\n", 0},
        {"start alone", "@startuml\n", "", 1},
        {"any start word", "@startstate\nA\n", "", 2},
        {"lines before the start are ignored", "hello there\n@startuml\nA\n@enduml\n", "", 3},
        {"text after the end is not read", "@startuml\n@enduml\nnot read\n", "", 2},
        {"a missing end is no error", "@startuml\nA --> B\n", "", 2},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const StateDiagramModel m = parse_state_diagram(c.text);
        EXPECT_EQ(dump_diagnostics(m), c.diagnostics);
        EXPECT_EQ(m.statement_lines.size(), c.keys);
    }
    const StateDiagramModel empty = parse_state_diagram("");
    ASSERT_EQ(empty.diagnostics.size(), 1u);
    EXPECT_EQ(empty.diagnostics[0].severity, Severity::Error);
    EXPECT_EQ(empty.diagnostics[0].kind, ParseErrorKind::Syntax);
    EXPECT_TRUE(empty.states.empty());
}

TEST(StateGrammarTransitions, ArrowsTable) {
    struct Case {
        std::string_view line;
        std::string from;
        std::string to;
        diagram::EdgeDirectionHint direction;
        std::int32_t length;
    };
    using D = diagram::EdgeDirectionHint;
    // With an Up, Down or None hint the length is one less than the number of dashes: "-->" gives
    // 1 and "-d-->" gives 2. The Left and Right rows have two dashes and length 0. "<--" is stored
    // turned round, with the state on its right as from.
    const Case cases[] = {
        {"A --> B", "A", "B", D::None, 1},
        {"A <-- B", "B", "A", D::Left, 0},
        {"A ---> B", "A", "B", D::None, 2},
        {"A -up-> B", "A", "B", D::Up, 1},
        {"A -right-> B", "A", "B", D::Right, 0},
        {"A -d--> B", "A", "B", D::Down, 2},
        {"[*] --> A", "[*]_start_root", "A", D::None, 1},
        {"A --> [*]", "A", "[*]_end_root", D::None, 1},
        {"A <-- [*]", "[*]_start_root", "A", D::Left, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.line);
        const StateDiagramModel m = parse_state_diagram("@startuml\n" + std::string(c.line) + "\n@enduml\n");
        EXPECT_EQ(dump_diagnostics(m), "");
        ASSERT_EQ(m.transitions.size(), 1u);
        // Whether [*] is a start or an end follows from the arrow's direction, not from its side
        // in the text: in "A <-- [*]" it stands on the right and is the start.
        EXPECT_EQ(m.transitions[0].from, c.from);
        EXPECT_EQ(m.transitions[0].to, c.to);
        EXPECT_EQ(m.transitions[0].direction_hint, c.direction);
        EXPECT_EQ(m.transitions[0].min_length, c.length);
    }
}

TEST(StateGrammarTransitions, ALoneArrowWarnsAtTheArrowAndAddsNothing) {
    const StateDiagramModel m = parse_state_diagram("@startuml\nA -->\n@enduml\n");
    EXPECT_TRUE(m.transitions.empty());
    ASSERT_EQ(m.diagnostics.size(), 1u);
    EXPECT_EQ(m.diagnostics[0].line, 2);
    // Columns count from one, so the arrow in "A -->" begins at 3. A was read before it and stays
    // in the model.
    EXPECT_EQ(m.diagnostics[0].column, 3);
    EXPECT_EQ(m.diagnostics[0].kind, ParseErrorKind::PartiallyRead);
    EXPECT_NE(find_state(m, "A"), nullptr);
}

// A start, end or history marker exists only through a whole arrow.
TEST(StateGrammarTransitions, ALoneArrowFromAMarkerMakesNoPseudoState) {
    for (const char* body : {"[*] -->\n", "[H] -->\n", "[*] <--\n"}) {
        const StateDiagramModel m = parse_state_diagram("@startuml\n" + std::string(body) + "A --> B\n@enduml\n");
        std::vector<std::string> ids;
        for (const auto& s : m.states) ids.push_back(s.id);
        // The full list is compared, so a leftover such as [*]_start_root would fail here. A and B
        // come from the whole arrow on the next line, which also shows that reading goes on.
        EXPECT_EQ(ids, (std::vector<std::string>{"A", "B"})) << body;
        ASSERT_EQ(m.diagnostics.size(), 1u) << body;
        EXPECT_EQ(m.diagnostics[0].kind, ParseErrorKind::PartiallyRead) << body;
    }
}

TEST(StateGrammarTransitions, StereotypeLabelHistoryAndMarks) {
    const StateDiagramModel m = parse_state_diagram(
        "@startuml\n"
        "state Comp {\n"
        "  X --> Y\n"
        "}\n"
        "A --> B <<fork>> : go\\nnow\n"
        "Comp[H] --> A\n"
        "[H*] --> A\n"
        "A -[#red,dashed]-> B\n"
        "@enduml\n");
    EXPECT_EQ(dump_diagnostics(m), "");
    // Nested bodies share this one list: X --> Y inside Comp is number 0, so the lines after the
    // brace start at 1.
    ASSERT_EQ(m.transitions.size(), 5u);
    EXPECT_EQ(m.transitions[1].style.third_text, "fork");
    EXPECT_EQ(m.transitions[1].label, "go\nnow");
    // A history id names the state it belongs to; with nothing before the bracket it belongs to
    // the top level, written as root.
    EXPECT_EQ(m.transitions[2].from, "[H]_Comp");
    EXPECT_EQ(m.transitions[3].from, "[H*]_root");
    EXPECT_TRUE(m.transitions[4].style.dashed);
}

TEST(StateGrammarTransitions, LeftoversAfterAStatementWarn) {
    struct Case {
        std::string_view line;
        std::size_t transitions;
        std::int32_t column;
    };
    // The column is where the unread rest begins, 9 for "extra" in the second row, and what was
    // read before it is kept. "%%" after a statement is such a rest, while alone on a line it is a
    // comment.
    const Case cases[] = {
        {"A extra", 0, 3},
        {"A --> B extra", 1, 9},
        {"A %% comment", 0, 3},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.line);
        const StateDiagramModel m = parse_state_diagram("@startuml\n" + std::string(c.line) + "\n@enduml\n");
        EXPECT_EQ(m.transitions.size(), c.transitions);
        ASSERT_EQ(m.diagnostics.size(), 1u) << dump_diagnostics(m);
        EXPECT_EQ(m.diagnostics[0].kind, ParseErrorKind::PartiallyRead);
        EXPECT_EQ(m.diagnostics[0].column, c.column);
        EXPECT_NE(find_state(m, "A"), nullptr);
    }
}

TEST(StateGrammarMessages, DiagnosticsWithTheirSeverities) {
    struct Case {
        std::string_view name;
        std::string text;
        std::string message_start;
        Severity severity;
        ParseErrorKind kind;
        std::int32_t line;
    };
    std::string deep = "@startuml\n";
    for (int i = 0; i < 9; ++i) deep += "state S" + std::to_string(i) + " {\n";
    for (int i = 0; i < 9; ++i) deep += "}\n";
    // The line tells which statement is blamed. A clash of kinds points at the second declaration,
    // a replaced link note at the first note, and an unclosed block at its opening.
    const Case cases[] = {
        {"compound then annotation", "@startuml\nstate A {\n  B\n}\nstate A <<fork>>\n@enduml\n",
         "State 'A' declared as compound and annotation (<<fork>>) simultaneously", Severity::Error,
         ParseErrorKind::Syntax, 5},
        {"annotation then compound", "@startuml\nstate A <<choice>>\nstate A {\n  B\n}\n@enduml\n",
         "State 'A' declared as annotation and compound simultaneously", Severity::Error, ParseErrorKind::Syntax, 3},
        {"nesting depth", deep, "state nesting depth limit exceeded", Severity::Warning,
         ParseErrorKind::PartiallyRead, 10},
        {"unclosed block", "@startuml\nstate A {\n  B\n", "unclosed state block", Severity::Warning,
         ParseErrorKind::SwallowedBlock, 2},
        {"note on link replaced", "@startuml\nA --> B\nnote on link : one\nnote on link : two\n@enduml\n",
         "note on link replaced by the note on line 4", Severity::Warning, ParseErrorKind::PartiallyRead, 3},
        {"trailing comment", "@startuml\nA --> B\n  ' kept\n@enduml\n",
         "", Severity::Warning, ParseErrorKind::Unrecognised, 0},
        {"stray brace", "@startuml\n}\nA\n@enduml\n", "unmatched block delimiter", Severity::Warning,
         ParseErrorKind::StrayDelimiter, 2},
        {"unterminated block comment", "@startuml\nA\n/' never closed\nB\n",
         "unterminated block comment", Severity::Warning, ParseErrorKind::SwallowedBlock, 3},
        {"quoted start", "@startuml\n\"x\" --> A\n@enduml\n", "unrecognised statement", Severity::Warning,
         ParseErrorKind::Unrecognised, 2},
        {"bang line", "@startuml\n!define X\n@enduml\n", "unrecognised statement", Severity::Warning,
         ParseErrorKind::Unrecognised, 2},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const StateDiagramModel m = parse_state_diagram(c.text);
        // An empty message_start marks a row that must give no diagnostics; its severity, kind and
        // line are not looked at.
        if (c.message_start.empty()) {
            EXPECT_EQ(dump_diagnostics(m), "");
            continue;
        }
        const ParseError* found = nullptr;
        for (const ParseError& e : m.diagnostics) {
            // There is no break, so the last match counts when several messages start alike.
            if (e.message.starts_with(c.message_start)) found = &e;
        }
        ASSERT_NE(found, nullptr) << dump_diagnostics(m);
        EXPECT_EQ(found->severity, c.severity);
        EXPECT_EQ(found->kind, c.kind);
        EXPECT_EQ(found->line, c.line);
    }
}

TEST(StateGrammarWalk, CommentsBecomeTrivia) {
    const StateDiagramModel m = parse_state_diagram(
        "' before the start\n"
        "@startuml\n"
        "/' first\n"
        "second '/\n"
        "/'\n"
        "\n"
        "'/\n"
        "'!korx_diagram state\n"
        "A\n"
        "@enduml\n"
        "' after the end\n"
        "/' never closed\n");
    EXPECT_EQ(dump_diagnostics(m), "");
    std::vector<std::string> kept;
    for (const auto& c : m.comments) kept.push_back(std::to_string(c.line) + " " + c.text);
    EXPECT_EQ(kept, (std::vector<std::string>{"1 before the start", "3 first", "4 second", "11 after the end"}));
}

TEST(StateGrammarMessages, TrailingPercentCommentGetsTheNote) {
    const StateDiagramModel m = parse_state_diagram("@startuml\nA : waiting\n%% alone\n@enduml\n");
    EXPECT_EQ(dump_diagnostics(m), "");
    ASSERT_EQ(m.comments.size(), 1u);
    EXPECT_EQ(m.comments[0].text, "alone");
    // Skipped with the rest of a separator line, the comment is kept with a note.
    const StateDiagramModel after = parse_state_diagram("@startuml\nstate C {\nA\n-- %% after\nB\n}\n@enduml\n");
    bool noted = false;
    for (const ParseError& e : after.diagnostics) {
        // The whole message is compared, not just its start, so a change of wording in the parser
        // has to be repeated here.
        if (e.message == "a trailing ' comment does not read in PlantUML; the text writes it on a line of its own")
            noted = e.kind == ParseErrorKind::Note;
    }
    EXPECT_TRUE(noted) << dump_diagnostics(after);
}

}  // namespace
