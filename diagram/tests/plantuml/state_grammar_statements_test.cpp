/*
 * Feeds short PlantUML state diagrams to parse_state_diagram and compares the returned model with
 * what each statement should leave in it. Tests wrap their lines through read_body unless they
 * need control of the whole text, then look at states, notes, transitions and settings.
 * Diagnostics are compared as one string, so a failure prints the whole list. keys_of turns the
 * recorded statement lines into short strings that tie a line range to its element. No state is
 * shared between tests.
 */
#include "diagram/plantuml/state_grammar.hpp"

#include <gtest/gtest.h>

#include <string>
#include <string_view>
#include <vector>

namespace {

using diagram::parser::ParseError;
using diagram::parser::ParseErrorKind;
using diagram::parser::plantuml::state_grammar::parse_state_diagram;
using diagram::statediag::StateDiagramModel;
using diagram::statediag::StateInfo;
using diagram::statediag::StateKind;

StateDiagramModel read_body(std::string_view body) {
    return parse_state_diagram("@startuml\n" + std::string(body) + "@enduml\n");
}

std::string dump_diagnostics(const StateDiagramModel& m) {
    std::string out;
    for (const ParseError& e : m.diagnostics) {
        out += std::to_string(e.line) + ":" + std::to_string(e.column) + " " + e.message + "\n";
    }
    return out;
}

// The pointer leads into m.states, so the model has to outlive it. Null means that no state has
// this id.
const StateInfo* find_state(const StateDiagramModel& m, std::string_view id) {
    for (const auto& s : m.states) {
        if (s.id == id) return &s;
    }
    return nullptr;
}

std::vector<std::string> keys_of(const StateDiagramModel& m) {
    std::vector<std::string> out;
    for (const auto& s : m.statement_lines) {
        out.push_back(std::to_string(s.first_line) + "-" + std::to_string(s.last_line) + " " + s.key +
                      (s.closes_block ? " /" : ""));
    }
    return out;
}

bool has_message(const StateDiagramModel& m, std::string_view start) {
    for (const ParseError& e : m.diagnostics) {
        if (e.message.starts_with(start)) return true;
    }
    return false;
}

TEST(StateGrammarDeclarations, NamesLabelsAndAliases) {
    struct Case {
        std::string_view line;
        std::string id;
        std::string label;
    };
    // Both orders of name and quoted label give the same state. In the last row the diagram text
    // holds a backslash and an n, which must become a real line break in the label.
    const Case cases[] = {
        {"state \"Long Name\" as LN", "LN", "Long Name"},
        {"state LN as \"Long Name\"", "LN", "Long Name"},
        {"STATE A", "A", ""},
        {"state \"Two\\nlines\" as T", "T", "Two\nlines"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.line);
        const StateDiagramModel m = read_body(std::string(c.line) + "\n");
        EXPECT_EQ(dump_diagnostics(m), "");
        const StateInfo* state = find_state(m, c.id);
        ASSERT_NE(state, nullptr);
        EXPECT_EQ(state->label, c.label);
        EXPECT_TRUE(state->declared);
    }
    // A colour where the alias should stand costs the whole declaration, unlike the bad style
    // parts in UnreadSpecPartsWarn, which keep their state.
    const StateDiagramModel bad = read_body("state X as #red\n");
    EXPECT_TRUE(has_message(bad, "statement not fully read")) << dump_diagnostics(bad);
    EXPECT_EQ(find_state(bad, "X"), nullptr);
}

TEST(StateGrammarDeclarations, StereotypesStylesAndBorders) {
    const StateDiagramModel m = read_body(
        "state A <<choice>>\n"
        "state B <<choice>> <<tag1>> <<tag2>>\n"
        "state C #red;line:blue;line.dashed;text:green\n"
        "state D <<###blue>>\n"
        "state E ##[dotted,bold]#00ff00\n"
        "state F <<entryPoint>>\n");
    EXPECT_EQ(dump_diagnostics(m), "");
    const StateInfo* a = find_state(m, "A");
    ASSERT_NE(a, nullptr);
    EXPECT_EQ(a->kind, StateKind::Choice);
    EXPECT_EQ(a->stereotype, "choice");
    const StateInfo* b = find_state(m, "B");
    // The first stereotype names a kind and stays out of this list; the free tags follow in
    // written order.
    EXPECT_EQ(b->stereotypes, (std::vector<std::string>{"tag1", "tag2"}));
    const StateInfo* c = find_state(m, "C");
    // One spec sets four things: the bare colour fills, line: colours the stroke, line.dashed
    // picks the pattern and text: goes to the colour of the style.
    EXPECT_FALSE(c->fill.empty());
    EXPECT_FALSE(c->stroke.empty());
    EXPECT_EQ(c->stroke_pattern, model::StrokePattern::Dashed);
    ASSERT_TRUE(c->style.has_value());
    EXPECT_FALSE(c->style->color.empty());
    const StateInfo* d = find_state(m, "D");
    EXPECT_TRUE(d->fill.empty());
    ASSERT_TRUE(d->style.has_value());
    EXPECT_FALSE(d->style->color.empty());
    const StateInfo* e = find_state(m, "E");
    EXPECT_EQ(e->stroke_pattern, model::StrokePattern::Dotted);
    EXPECT_TRUE(e->border_bold);
    EXPECT_EQ(e->stroke, "#00FF00");
    EXPECT_EQ(find_state(m, "F")->kind, StateKind::EntryPoint);
}

TEST(StateGrammarDeclarations, UnreadSpecPartsWarn) {
    // Each line has one part that cannot be read. The size check wants exactly one warning for it,
    // and the state must survive.
    for (std::string_view line : {"state A #red;bogus", "state A <<###>>", "state A ##[hidden]red"}) {
        SCOPED_TRACE(line);
        const StateDiagramModel m = read_body(std::string(line) + "\n");
        ASSERT_EQ(m.diagnostics.size(), 1u) << dump_diagnostics(m);
        EXPECT_EQ(m.diagnostics[0].kind, ParseErrorKind::PartiallyRead);
        EXPECT_NE(find_state(m, "A"), nullptr);
    }
}

TEST(StateGrammarDeclarations, CompositesRegionsAndDescriptions) {
    const StateDiagramModel m = read_body(
        "state Outer {\n"
        "  A --> B\n"
        "  --\n"
        "  C\n"
        "  ||\n"
        "  D\n"
        "}\n"
        "frame F {\n"
        "  G\n"
        "}\n"
        "A : waiting\n"
        "A : still\n"
        "state --> Z\n");
    EXPECT_EQ(dump_diagnostics(m), "");
    const diagram::statediag::CompositeInfo* outer = nullptr;
    for (const auto& c : m.composites) {
        if (c.id == "Outer") outer = &c;
    }
    ASSERT_NE(outer, nullptr);
    // Two separators cut the body into three regions. The axis stays Stacked although the second
    // separator is "||", so mixed separators still give one axis.
    EXPECT_EQ(outer->regions.size(), 3u);
    EXPECT_EQ(outer->region_axis, diagram::statediag::RegionAxis::Stacked);
    EXPECT_TRUE(find_state(m, "F")->framed);
    // Repeated descriptions are joined by a line break, and they reach the A that was first named
    // inside Outer.
    EXPECT_EQ(find_state(m, "A")->description, "waiting\nstill");
    // Before an arrow the word state is an ordinary id, not the keyword.
    EXPECT_NE(find_state(m, "state"), nullptr);
    // The closing brace is a statement of its composite; body lines know
    // their home.
    const std::vector<std::string> keys = keys_of(m);
    EXPECT_NE(std::find(keys.begin(), keys.end(), "8-8 Outer /"), keys.end()) << testing::PrintToString(keys);
    ASSERT_TRUE(m.state_line_ids.contains(3));
    EXPECT_EQ(m.state_line_ids.at(3), "Outer");
}

// S0 to S7 open as usual and S8, the ninth level, is refused. The refused body must still use up
// its own brace; otherwise nine closing braces would meet eight open bodies and one would count as
// unmatched.
TEST(StateGrammarDeclarations, ABodyRefusedForDepthEndsAtItsOwnBrace) {
    std::string text = "@startuml\n";
    for (int i = 0; i < 9; ++i) text += "state S" + std::to_string(i) + " {\n";
    text += "Inner\n";
    for (int i = 0; i < 9; ++i) text += "}\n";
    text += "After\n@enduml\n";
    const StateDiagramModel m = parse_state_diagram(text);
    EXPECT_TRUE(has_message(m, "state nesting depth limit exceeded"));
    EXPECT_FALSE(has_message(m, "unmatched block delimiter")) << dump_diagnostics(m);
    EXPECT_FALSE(has_message(m, "unclosed state block"));
    // "After" stands at the top level: no brace closed a body too early.
    for (const auto& c : m.composites) {
        EXPECT_EQ(std::find(c.members.begin(), c.members.end(), "After"), c.members.end()) << c.id;
    }
}

// Notes attach to the state before them, to a named state, through a later link from an alias, or
// to a transition. The link note is stored in its transition, so five notes in the text leave four
// in m.notes.
TEST(StateGrammarNotes, NoteForms) {
    const StateDiagramModel m = read_body(
        "state A\n"
        "note right : beside A\n"
        "note left of B : hi\\nthere\n"
        "note top of B\n"
        "  a  \n"
        " b\n"
        "end note\n"
        "note \"floating\" as N1\n"
        "N1 -- A\n"
        "A --> B\n"
        "note on link #red : go\n");
    EXPECT_EQ(dump_diagnostics(m), "");
    ASSERT_EQ(m.notes.size(), 4u);
    EXPECT_EQ(m.notes[0].target, "A");
    EXPECT_EQ(m.notes[0].position, diagram::NoteSide::Right);
    EXPECT_EQ(m.notes[1].text, "hi\nthere");
    EXPECT_EQ(m.notes[2].text, "a\nb");
    EXPECT_EQ(m.notes[2].position, diagram::NoteSide::Top);
    // "N1 -- A" ties the floating note to A and is not a transition, which leaves only "A --> B"
    // in that list.
    EXPECT_EQ(m.notes[3].target, "A");
    // When the first note is read only A has been named, yet its state_count must match the final
    // number of states. It is not a snapshot taken at the note's own line.
    for (const auto& note : m.notes) EXPECT_EQ(note.state_count, m.states.size());
    ASSERT_EQ(m.transitions.size(), 1u);
    ASSERT_TRUE(m.transitions[0].note.has_value());
    EXPECT_EQ(m.transitions[0].note->text, "go");
    EXPECT_FALSE(m.transitions[0].note->color.empty());
    const std::vector<std::string> keys = keys_of(m);
    // Note indexes count from zero, so the block note, third in the text, is __note_2, with its
    // end line as a separate statement. The link note is filed under its transition.
    for (std::string_view key : {"5-7 __note_2", "8-8 __note_2 /", "12-12 @relation:0"}) {
        EXPECT_NE(std::find(keys.begin(), keys.end(), key), keys.end()) << key << testing::PrintToString(keys);
    }
}

// A note may name a state nothing else names; the note then hangs on a
// state of the model, not on an id the bridge cannot find.
TEST(StateGrammarNotes, NotesMakeTheStatesTheyName) {
    // Ghost comes from the note's own "of" clause, Other from the link. The floating note gets its
    // target only when that later line is read.
    const StateDiagramModel m = read_body("note left of Ghost : boo\nnote as N1 : floating\nN1 -- Other\n");
    EXPECT_EQ(dump_diagnostics(m), "");
    ASSERT_EQ(m.notes.size(), 2u);
    EXPECT_EQ(m.notes[0].target, "Ghost");
    EXPECT_EQ(m.notes[1].target, "Other");
    EXPECT_NE(find_state(m, "Ghost"), nullptr);
    EXPECT_NE(find_state(m, "Other"), nullptr);
}

TEST(StateGrammarNotes, NoteOnLinkBeforeAnyTransitionAndUnreadForms) {
    const StateDiagramModel early = read_body("note on link : x\n");
    ASSERT_EQ(early.diagnostics.size(), 1u) << dump_diagnostics(early);
    EXPECT_EQ(early.diagnostics[0].kind, ParseErrorKind::Unrecognised);
    EXPECT_EQ(early.diagnostics[0].line, 2);

    const StateDiagramModel block = read_body("A --> B\nnote bottom on link\n one\nend note\n");
    EXPECT_EQ(dump_diagnostics(block), "");
    ASSERT_TRUE(block.transitions[0].note.has_value());
    EXPECT_EQ(block.transitions[0].note->position, diagram::NoteSide::Bottom);
    EXPECT_EQ(block.transitions[0].note->text, "one");
    // Blank lines ending a block are no text: a written block cannot end in one.
    const StateDiagramModel blank = read_body("A --> B\nnote on link\n\n one\n\n\nend note\nnote left of A\nx\n\nend note\n");
    ASSERT_TRUE(blank.transitions[0].note.has_value());
    // Only blank lines at the end are dropped; the one before "one" stays as a leading line break.
    EXPECT_EQ(blank.transitions[0].note->text, "\none");
    ASSERT_EQ(blank.notes.size(), 1u);
    EXPECT_EQ(blank.notes[0].text, "x");

    // This unknown form must not open a block: B on the next line still becomes a state instead of
    // vanishing as note text.
    const StateDiagramModel unread = read_body("note on A\nB\n");
    EXPECT_TRUE(has_message(unread, "unrecognised statement")) << dump_diagnostics(unread);
    EXPECT_TRUE(unread.notes.empty());
    EXPECT_NE(find_state(unread, "B"), nullptr);
}

TEST(StateGrammarDirectives, DirectiveComments) {
    // Blanks between the apostrophe and the marker are allowed. The assignment to Nobody, the
    // second definition of hot and the assignment without a class name have no effect, give no
    // diagnostic and are not kept as comments.
    const StateDiagramModel m = read_body(
        "state A\n"
        "'!korx_state_classdef hot fill=#f00 stroke=\"#333\"\n"
        "'  !korx_state_class A hot\n"
        "'!korx_state_class Nobody hot\n"
        "'!korx_state_classdef hot fill=#0f0\n"
        "'!korx_state_click A \"docs/a.html\" \"Open\"\n"
        "'!korx_state_click New \"javascript:alert(1)\"\n"
        "'!korx_state_class A\n"
        "'!KORX_STATE_CLASS A cold\n"
        "'!korx_state_classdef\n");
    EXPECT_EQ(dump_diagnostics(m), "");
    ASSERT_TRUE(m.class_defs.contains("hot"));
    // The first definition of a class wins, so the later green fill is ignored. Short hex colours
    // are widened: #f00 reads as #ff0000.
    EXPECT_EQ(m.class_defs.at("hot").style.fill, "#ff0000");
    EXPECT_EQ(m.class_defs.at("hot").style.stroke, "#333333");
    const StateInfo* a = find_state(m, "A");
    EXPECT_EQ(a->css_classes, std::vector<std::string>{"hot"});
    EXPECT_EQ(a->link_url, "docs/a.html");
    EXPECT_EQ(a->link_tooltip, "Open");
    // Links stay as written; opening or exporting one checks it.
    const StateInfo* created = find_state(m, "New");
    ASSERT_NE(created, nullptr);
    EXPECT_EQ(created->link_url, "javascript:alert(1)");
    EXPECT_TRUE(created->link_tooltip.empty());
    // An assignment to an unknown id makes no state, whereas a click on New does.
    EXPECT_EQ(find_state(m, "Nobody"), nullptr);
    const std::vector<std::string> keys = keys_of(m);
    for (std::string_view key : {"3-3 @classDef:hot", "4-4 @class:A/hot", "7-7 @click:A"}) {
        EXPECT_NE(std::find(keys.begin(), keys.end(), key), keys.end()) << key << testing::PrintToString(keys);
    }
    // Upper-case markers and a marker without its blank are plain comments.
    std::vector<std::string> comments;
    for (const auto& c : m.comments) comments.push_back(c.text);
    EXPECT_EQ(comments, (std::vector<std::string>{"!KORX_STATE_CLASS A cold", "!korx_state_classdef"}));
}

TEST(StateGrammarLines, TitlesDecorationsSettingsAndDirections) {
    const StateDiagramModel m = read_body(
        "title My states\n"
        "Header page 1\n"
        "legend top left\n"
        "  first\n"
        "end legend\n"
        "skinparam state {\n"
        "  BackgroundColor pink\n"
        "}\n"
        "scale 2\n"
        "mainframe Box\n"
        "<style>\n"
        "state { }\n"
        "</style>\n"
        "header --> footer\n"
        "Left To Right Direction\n"
        "url of A is [[x]]\n"
        "skinparam stateDiagramEdgeLabelStyle NODE\n");
    EXPECT_EQ(dump_diagnostics(m), "");
    EXPECT_EQ(m.title, "My states");
    EXPECT_EQ(m.chrome.header, "page 1");
    EXPECT_EQ(m.chrome.legend, "first");
    EXPECT_EQ(m.chrome.legend_placement.vertical, diagram::VerticalAlignment::Top);
    EXPECT_EQ(m.chrome.legend_placement.horizontal, diagram::HorizontalAlignment::Left);
    // Block settings are stored as written, line breaks and indentation included. Keys number them
    // from one, so directives[3] is @directive:d4.
    ASSERT_EQ(m.directives.size(), 5u);
    EXPECT_EQ(m.directives[0], "skinparam state {\n  BackgroundColor pink\n}");
    EXPECT_EQ(m.directives[1], "scale 2");
    EXPECT_EQ(m.directives[2], "mainframe Box");
    EXPECT_EQ(m.directives[3], "<style>\nstate { }\n</style>");
    EXPECT_EQ(m.direction, diagram::Direction::left_right);
    // The one transition is "header --> footer": the arrow makes header an id there, and the
    // header text set earlier stays.
    EXPECT_EQ(m.transitions.size(), 1u);
    EXPECT_TRUE(m.edge_labels_as_nodes);
    const std::vector<std::string> keys = keys_of(m);
    for (std::string_view key : {"2-2 @title", "3-3 @setting:header", "4-5 @legend", "6-6 @legend /",
                                 "7-9 @directive:d1", "10-10 @directive:d2", "12-14 @directive:d4",
                                 "16-16 @direction"}) {
        EXPECT_NE(std::find(keys.begin(), keys.end(), key), keys.end()) << key << testing::PrintToString(keys);
    }
}

TEST(StateGrammarLines, UnclosedTitleAndLegendFallBack) {
    const StateDiagramModel title = read_body("title\nA\n");
    EXPECT_TRUE(title.title.empty());
    EXPECT_NE(find_state(title, "A"), nullptr);
    EXPECT_EQ(title.diagnostics.size(), 1u) << dump_diagnostics(title);

    const StateDiagramModel legend = read_body("legend top left\nA\n");
    // With an end line these words would be the placement, as in the test above; without one they
    // are the text of a one-line legend.
    EXPECT_EQ(legend.chrome.legend, "top left");
    EXPECT_NE(find_state(legend, "A"), nullptr);
}

// A "{" that never balances on a setting line used to take every later
// line into the kept setting, "@enduml" and all.
TEST(StateGrammarLines, AnUnbalancedBraceSwallowsNothing) {
    const StateDiagramModel m = parse_state_diagram(
        "@startuml\n"
        "skinparam state {\n"
        "A --> B\n"
        "@enduml\n"
        "C --> D\n");
    // The setting keeps only its own line. "A --> B" is then read as a transition, and the end
    // word still ends the diagram, so C is not in the model.
    ASSERT_EQ(m.directives.size(), 1u);
    EXPECT_EQ(m.directives[0], "skinparam state {");
    EXPECT_EQ(m.transitions.size(), 1u);
    EXPECT_EQ(find_state(m, "C"), nullptr);
    ASSERT_EQ(m.diagnostics.size(), 1u) << dump_diagnostics(m);
    EXPECT_EQ(m.diagnostics[0].kind, ParseErrorKind::SwallowedBlock);
    EXPECT_EQ(m.diagnostics[0].line, 2);
    const std::vector<std::string> keys = keys_of(m);
    EXPECT_EQ(keys.back(), "4-4 @epilogue /");
}

TEST(StateGrammarLines, ClassStyleClickAndClaimedLines) {
    const std::string text =
        "@startuml\n"
        "state A\n"
        "class A hot\n"
        "style A fill:#f00\n"
        "click A href \"http://x\" \"tip\"\n"
        "direction LR\n"
        "classDef hot fill:#f00\n"
        "@enduml\n";
    // One entry per line of text, indexed from zero: entries 2 and 3 claim the class and style
    // lines, and -1 leaves a line unclaimed. A line added to the text needs an entry here at the
    // same place.
    const std::vector<std::int32_t> claims{-1, -1, 0, 1, -1, -1, -1, -1};
    const StateDiagramModel m = parse_state_diagram(text, claims);
    EXPECT_EQ(dump_diagnostics(m), "");
    const StateInfo* a = find_state(m, "A");
    EXPECT_EQ(a->included_css_classes, std::vector<std::string>{"hot"});
    EXPECT_TRUE(a->included_style.has_value());
    EXPECT_EQ(a->link_url, "http://x");
    // Lines count from one here, so entries 2 and 3 of claims come back as 3 and 4.
    EXPECT_EQ(m.included_lines, (std::vector<std::int32_t>{3, 4}));
    EXPECT_EQ(m.direction, diagram::Direction::left_right);
    EXPECT_TRUE(m.class_defs.contains("hot"));
}

}  // namespace
