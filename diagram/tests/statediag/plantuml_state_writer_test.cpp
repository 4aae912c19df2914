/*
 * Checks the PlantUML writer for state diagrams from two directions. Hand-built models go through
 * the writer, and the resulting statements and loss notes are compared part by part as flat
 * strings; whole texts are parsed, written and compared with their source. The helpers at the top
 * chain the steps for the second path: read the text into a model, place its trivia by the model's
 * statement lines, build the document, render it. Several tests also read the written text again,
 * because a line is only right if the grammar gives back the same state from it.
 */
#include "diagram/statediag/plantuml_state_writer.hpp"

#include "diagram/plantuml/state_grammar.hpp"
#include "diagram/text/placement.hpp"
#include "diagram/text/statement_keys.hpp"
#include "diagram/text/writer_core.hpp"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace diagram::statediag {
namespace {

using text::Statement;
using Lines = std::vector<std::string>;

StateDiagramModel read(std::string_view text) { return parser::plantuml::state_grammar::parse_state_diagram(text); }

// The model must come from this same source: its statement records hold line numbers of that text,
// and placement matches comments and kept lines against them. The spans are passed by pointer, so
// the model has to stay alive and unchanged while the trivia is placed.
text::Trivia trivia_of(std::string_view source, const StateDiagramModel& model) {
    text::TriviaReading kept;
    kept.text = source;
    kept.kept_lines = model.comments;
    kept.spans = &model.statement_lines;
    return text::place_trivia(kept);
}

std::string render(const text::TextDocument& document, const text::Trivia& trivia = {}) {
    return text::render_document_text(document, text::dialect_profile(text::Dialect::plantuml), trivia).text;
}

// The one trivia object goes to both steps: the builder gets it along with the model, and the
// renderer gets it again to produce the text. Calling render with its default empty trivia would
// be a different path, used here only for models that have no source text.
std::string rewrite(std::string_view source) {
    const StateDiagramModel model = read(source);
    const text::Trivia trivia = trivia_of(source, model);
    return render(build_plantuml_state_text(model, trivia), trivia);
}

StateInfo state_named(std::string id) {
    StateInfo s;
    s.id = std::move(id);
    return s;
}

Transition transition(std::string from, std::string to, std::string label = {}) {
    Transition t;
    t.from = std::move(from);
    t.to = std::move(to);
    t.label = std::move(label);
    return t;
}

// "key|text" of each statement of a part, leading lines and continuations
// as further entries.
Lines part_lines(const text::TextDocument& document, text::DocumentPart part) {
    Lines out;
    // The lambda takes itself as its first argument because a lambda has no name to call itself
    // by, and it spells out the void return type because the recursive calls come before one could
    // be deduced. The prefixes keep the kinds of line apart: "+" for a continuation, ">" for an
    // inner line, "<" for the closing line. Leading statements come before their owner and body
    // statements before its closing line, which is the order of the written text.
    auto add = [&out](auto&& self, const Statement& s) -> void {
        for (const Statement& lead : s.leading) self(self, lead);
        out.push_back(s.key + "|" + s.text);
        for (const std::string& line : s.continuation) out.push_back("+" + line);
        for (const std::string& line : s.inner_lines) out.push_back(">" + line);
        for (const Statement& child : s.body) self(self, child);
        if (!s.closing.empty()) out.push_back("<" + s.closing);
    };
    for (const Statement& s : text::statements_of_part(document.parts, part)) add(add, s);
    return out;
}

Lines note_lines(const text::TextDocument& document) {
    Lines out;
    for (const text::WriteNote& note : document.notes) out.push_back(note.subject + "|" + note.message);
    return out;
}

// The worked example: a labelled state with a class, a state with a click,
// one transition, left to right.
StateDiagramModel example_model() {
    StateDiagramModel model;
    model.direction = Direction::left_right;
    model.states = {state_named("A"), state_named("B")};
    model.states[0].label = "Long Name";
    model.states[0].css_classes = {"hot"};
    model.states[1].link_url = "docs/b.html";
    model.states[1].link_tooltip = "Open";
    model.transitions = {transition("A", "B", "go")};
    ClassDef hot;
    hot.name = "hot";
    hot.style.fill = "#f00";
    hot.style.stroke = "#333";
    model.class_defs.emplace("hot", hot);
    return model;
}

TEST(PlantumlStateWriter, ExampleFillsEveryPart) {
    const text::TextDocument document = build_plantuml_state_text(example_model(), {});
    // The rows are indexed by part number with no bounds check, so there has to be one row for
    // each document part, in part order, with an empty row where the example writes nothing.
    // Adding a part means adding a row at its position.
    const std::vector<Lines> expected{
        {"@prologue|@startuml", "+'!korx_diagram state"},
        {},
        {"@direction|left to right direction"},
        // A declaration follows the transition that first names the state.
        {"@relation:0|A --> B : go", "A|state \"Long Name\" as A"},
        {},
        {"@classDef:hot|'!korx_state_classdef hot fill=#f00 stroke=#333", "@class:A/hot|'!korx_state_class A hot"},
        {"@click:B|'!korx_state_click B \"docs/b.html\" \"Open\""},
        {},
        {"@epilogue|@enduml"},
    };
    for (text::DocumentPart part = 0; part < text::kDocumentPartCount; ++part)
        EXPECT_EQ(part_lines(document, part), expected[part]) << "part " << int(part);
    EXPECT_EQ(note_lines(document), Lines{});
}

TEST(PlantumlStateWriter, EmptyModelWritesOnlyItsFrame) {
    const text::TextDocument document = build_plantuml_state_text({}, {});
    for (text::DocumentPart part = 0; part < text::kDocumentPartCount; ++part) {
        // These two parts hold the start and end lines, which are written even for an empty model;
        // they are checked through the rendered text below. That text also shows that empty parts
        // leave no blank lines between them.
        if (part == text::document_part::header || part == text::document_part::closing) continue;
        EXPECT_EQ(part_lines(document, part), Lines{}) << "part " << int(part);
    }
    EXPECT_EQ(render(document), "@startuml\n'!korx_diagram state\n@enduml\n");
    EXPECT_TRUE(document.notes.empty());
}

// One row of the declaration table. The change is applied to a fresh state with the id "S", and a
// plain function pointer is enough because the lambdas capture nothing.
struct DeclarationCase {
    const char* name;
    void (*change)(StateInfo&);
    const char* line;
};

// Each line is what the writer gives for one state, and what the state
// grammar must read back into the same state.
const DeclarationCase kDeclarations[] = {
    {"label_equal_to_id", [](StateInfo& s) { s.label = "S"; }, "state S"},
    {"label_with_break_and_backslash", [](StateInfo& s) { s.label = "a\\b\nc"; }, "state \"a\\\\b\\nc\" as S"},
    {"choice_keeps_its_own_stereotype", [](StateInfo& s) { s.kind = StateKind::Choice; s.stereotype = "choice"; },
     "state S <<choice>>"},
    {"entry_point_spelled", [](StateInfo& s) { s.kind = StateKind::EntryPoint; s.stereotype = "inputPin"; },
     "state S <<inputPin>>"},
    {"exit_point_unspelled", [](StateInfo& s) { s.kind = StateKind::ExitPoint; s.stereotype = "exitPoint"; },
     "state S <<exitPoint>>"},
    {"plain_with_stereotypes", [](StateInfo& s) { s.stereotype = "st"; s.stereotypes = {"x", "y"}; },
     "state S <<st>> <<x>> <<y>>"},
    {"frame", [](StateInfo& s) { s.framed = true; }, "frame S"},
    {"fill_and_text_colour",
     [](StateInfo& s) {
         // The fill keeps its hash, while the text colour follows "text:" without one and in upper
         // case: "#0000ff" is written as 0000FF. The test then demands that the style read back
         // equals the original, so the reader has to undo that spelling.
         s.fill = "#FF0000";
         s.style.emplace().color = "#0000ff";
     },
     "state S #FF0000;text:0000FF"},
    {"text_colour_alone", [](StateInfo& s) { s.style.emplace().color = "#0000ff"; }, "state S #text:0000FF"},
    {"border",
     [](StateInfo& s) {
         // Pattern and weight share one pair of brackets, pattern first, and the colour follows
         // without its own hash. The double hash in front marks the border, where a single one
         // gives the fill.
         s.stroke = "#0000FF";
         s.stroke_pattern = model::StrokePattern::Dashed;
         s.border_bold = true;
     },
     "state S ##[dashed,bold]0000FF"},
    {"name_that_is_no_bare_word", [](StateInfo& s) { s.id = "a b"; }, "state \"a b\""},
    {"labelled_name_that_is_no_bare_word",
     [](StateInfo& s) {
         // The order turns round here. A bare id is written last, as in state "Long Name" as A,
         // but an id that needs quotes comes first and the label follows "as". The read-back
         // checks id and label separately, so swapping the two would fail.
         s.id = "a b";
         s.label = "Long";
     },
     "state \"a b\" as \"Long\""},
};

class PlantumlStateDeclaration : public ::testing::TestWithParam<DeclarationCase> {};

TEST_P(PlantumlStateDeclaration, WritesALineTheGrammarReadsBack) {
    StateInfo state = state_named("S");
    GetParam().change(state);
    const std::string line = state_declaration_line(state);
    EXPECT_EQ(line, GetParam().line);
    const StateDiagramModel again = read("@startuml\n" + line + "\n@enduml\n");
    // This has to be an ASSERT, not an EXPECT: it ends the test when the line gave no state,
    // before the first element is taken from an empty list.
    ASSERT_EQ(again.states.size(), 1u);
    const StateInfo& read_back = again.states[0];
    EXPECT_EQ(read_back.id, state.id);
    // A label equal to the id is not written, so it cannot come back: the state with label "S" is
    // written as "state S" and reads with an empty label. Other labels have to survive exactly,
    // including the escaped backslash and line break.
    EXPECT_EQ(read_back.label, state.label == state.id ? "" : state.label);
    EXPECT_EQ(read_back.kind, state.kind);
    EXPECT_EQ(read_back.stereotypes, state.stereotypes);
    EXPECT_EQ(read_back.fill, state.fill);
    EXPECT_EQ(read_back.style, state.style);
    EXPECT_EQ(read_back.stroke, state.stroke);
    EXPECT_EQ(read_back.stroke_pattern, state.stroke_pattern);
    EXPECT_EQ(read_back.border_bold, state.border_bold);
    EXPECT_EQ(read_back.framed, state.framed);
}

// The case names become test names, so they must be unique and hold only letters, digits and
// underscores. GoogleTest rejects the suite otherwise.
INSTANTIATE_TEST_SUITE_P(Lines, PlantumlStateDeclaration, ::testing::ValuesIn(kDeclarations),
                         [](const auto& info) { return std::string(info.param.name); });

TEST(PlantumlStateWriter, WhatABareIdCannotSay) {
    StateInfo plain = state_named("S");
    EXPECT_FALSE(has_decorations(plain));
    plain.label = "S";
    EXPECT_FALSE(has_decorations(plain));
    StateInfo framed = plain;
    framed.framed = true;
    EXPECT_TRUE(has_decorations(framed));
    StateInfo coloured = plain;
    coloured.style.emplace().color = "#00ff00";
    EXPECT_TRUE(has_decorations(coloured));
    // The style is present here but holds no value. It has to count as nothing, just like an
    // absent style, so the checks must look at the contents and not merely at whether a style
    // exists.
    StateInfo empty_colour = plain;
    empty_colour.style.emplace();
    EXPECT_FALSE(has_decorations(empty_colour));
    EXPECT_EQ(state_style_text(empty_colour), "");
}

// A reading adds one line of description per description line, an empty
// one too: a final line feed is a final empty line.
TEST(PlantumlStateWriter, DescriptionLinesKeepEveryLine) {
    StateInfo s = state_named("S");
    EXPECT_EQ(description_lines(s), Lines{});
    // The four pieces between line feeds become four lines, the last one empty because of the
    // final line feed. The tab is written as a backslash and a "t", since it would otherwise stand
    // raw in the line. The wholly empty description above is the exception: it gives no line, not
    // one empty line.
    s.description = "one\n\nthree\tx\n";
    EXPECT_EQ(description_lines(s), (Lines{"S : one", "S : ", "S : three\\tx", "S : "}));
    // S is never declared in this text. The first description line creates it and the later ones
    // extend the same state, so exactly one state is expected.
    const StateDiagramModel again = read("@startuml\nS : one\nS : \nS : three\\tx\nS : \n@enduml\n");
    ASSERT_EQ(again.states.size(), 1u);
    EXPECT_EQ(again.states[0].description, s.description);
}

TEST(PlantumlStateWriter, EndpointsTable) {
    struct Case {
        const char* id;
        const char* enclosing;
        const char* text;
    };
    // The text depends on where the endpoint is written. "[H]_C" is a plain "[H]" inside C but
    // needs the owner outside it, giving "C[H]"; "[H]_root" has no composite to name and stays
    // "[H]" even inside C. Start and end ids both shrink to "[*]", because the side of the arrow
    // tells them apart when the text is read.
    const Case cases[] = {
        {"[*]_start_C", "C", "[*]"},    {"[*]_end_root", "", "[*]"},     {"[H]_C", "C", "[H]"},
        {"[H]_C", "", "C[H]"},          {"[H*]_C", "D", "C[H*]"},        {"[H]_root", "C", "[H]"},
        {"A", "C", "A"},
    };
    for (const Case& c : cases) EXPECT_EQ(endpoint_text(c.id, c.enclosing), c.text) << c.id << " in " << c.enclosing;
}

// C has three regions but only two region names, so the test meets both a named and an unnamed
// region. The side-by-side axis decides that its separators are "||" and not "--".
TEST(PlantumlStateWriter, RegionSeparatorsCountPerCompositeAndTakeItsRegionNames) {
    StateDiagramModel model;
    model.states = {state_named("C"), state_named("A"), state_named("B"), state_named("D")};
    CompositeInfo c;
    c.id = "C";
    c.members = {"A", "B", "D"};
    c.regions = {{"A"}, {"B"}, {"D"}};
    c.region_ids = {"left", "right"};
    c.region_axis = RegionAxis::SideBySide;
    model.composites = {c};
    const StateTextPlan plan = make_state_text_plan(
        model, [](const StateInfo&) { return false; }, {}, kPlantUmlPlanOptions, {});
    const JsonBlocks json;
    StepScope scope;
    // The scope only points to the plan, the json blocks and the model, so these locals must
    // outlive it.
    scope.plan = &plan;
    scope.json = &json;
    scope.model = &model;
    auto separator = [&scope](std::string_view key) {
        const Statement s = emit_state_step(scope, {text::body_step_kind::region_separator, key, 0});
        return s.key + "|" + s.text;
    };
    // The scope remembers how many separators a composite has had, so the order of these calls
    // matters. The first separator opens the second region and takes its name, "right"; the next
    // opens the third, which has no name and becomes "r3". Z is not in the model: its count starts
    // afresh at "r2" and its separator falls back to "--". The first bar in the expected strings
    // comes from the lambda above, the rest is the separator.
    EXPECT_EQ(separator("C"), "@region:C/right|||");
    EXPECT_EQ(separator("C"), "@region:C/r3|||");
    EXPECT_EQ(separator("Z"), "@region:Z/r2|--");
    // No block was opened in this scope. The step still yields a brace, and the list of open
    // composites holds one empty entry afterwards, so a surplus close does not empty it.
    const Statement close = emit_state_step(scope, {text::body_step_kind::close_block, {}, 0});
    EXPECT_EQ(close.text, "}");
    EXPECT_EQ(scope.open_composites, Lines{""});
}

TEST(PlantumlStateWriter, NotesInChainOrder) {
    StateDiagramModel model;
    // The second state has the very name that the floating note at index 2 would take as its
    // alias. The writer therefore appends an underscore and uses "__note_2_", both in the note and
    // in the line tying it to S.
    model.states = {state_named("S"), state_named("__note_2")};
    StateNote right;
    right.target = "S";
    right.position = NoteSide::Right;
    right.text = "one";
    StateNote on_note;
    // The anchor is an index into the model's notes and points forward here, to the floating note.
    // "note bottom" names no target and belongs to whatever was written just before it, so the
    // anchored note must come directly after note 2 although its own index is 1.
    on_note.anchor = 2;
    on_note.position = NoteSide::Bottom;
    on_note.text = "two\nlines";
    StateNote free_note;
    free_note.text = "free";
    free_note.target = "S";
    StateNote loose;
    // A note with a side but neither target nor anchor has nothing to stand beside. It gets no
    // statement, only a loss note, and the notes after it still keep their own indices in their
    // keys.
    loose.position = NoteSide::Left;
    loose.text = "lost";
    StateNote coloured = right;
    coloured.color = "#red";
    StateNote colon = right;
    colon.text = "at: noon";
    model.notes = {right, on_note, free_note, loose, coloured, colon};
    std::vector<text::WriteNote> losses;
    text::TextDocument document;
    // The loss notes come out through the second argument, so they can be copied into the document
    // only after this call.
    text::statements_of_part(document.parts, text::document_part::notes) = note_statements(model, losses);
    document.notes = losses;
    EXPECT_EQ(part_lines(document, text::document_part::notes),
              (Lines{"__note_0|note right of S : one",
                     // a floating note without an alias takes one nothing else uses
                     "__note_2|note \"free\" as __note_2_", "+__note_2_ -- S",
                     "__note_1|note bottom", ">two", ">lines", "<end note",
                     "__note_4|note right of S : one",
                     // the note's own line would end its text at ":"
                     "__note_5|note right of S", ">at: noon", "<end note"}));
    EXPECT_EQ(note_lines(document), (Lines{"__note_3|" + std::string(kLooseNoteMessage),
                                           "__note_4|" + std::string(kNoteColourLossMessage)}));
}

TEST(PlantumlStateWriter, LossNotes) {
    struct Case {
        const char* name;
        void (*change)(StateDiagramModel&);
        Lines notes;
    };
    const Case cases[] = {
        {"composite_direction",
         [](StateDiagramModel& m) {
             m.direction = Direction::left_right;
             m.composites[0].direction = Direction::right_left;
         },
         {"C|" + std::string(kCompositeDirectionLossMessage)}},
        {"composite_direction_of_the_diagram",
         [](StateDiagramModel& m) {
             // The composite's direction cannot be written on its own, but here it equals the
             // diagram's, so nothing is lost and no note is expected. The case above differs from
             // the diagram and is reported under the composite's id.
             m.direction = Direction::right_left;
             m.composites[0].direction = Direction::right_left;
         },
         {}},
        {"name_a_transition_cannot_carry", [](StateDiagramModel& m) { m.transitions[0].to = "x y"; },
         {"x y|" + std::string(kUnreadableNameMessage)}},
        {"style_and_direction",
         [](StateDiagramModel& m) {
             // A direction hint alone can be written, as "Paid -right-> Shipped" in the canonical
             // texts shows. Only together with a line style does it lead to a note.
             m.transitions[0].style.color = "#FF0000";
             m.transitions[0].direction_hint = EdgeDirectionHint::Up;
         },
         {"@relation:0|" + std::string(kStyledDirectionMessage)}},
        {"circled_end", [](StateDiagramModel& m) { m.transitions[0].circled_target = true; },
         {"@relation:0|" + std::string(kCircledEndMessage)}},
        {"class_of_a_name_with_a_blank", [](StateDiagramModel& m) { m.states[1].css_classes = {"a b"}; },
         {"@class:A/a b|" + std::string(kUnreadableNameMessage)}},
        {"style_beyond_colours", [](StateDiagramModel& m) { m.states[1].style.emplace().font_size = "12"; },
         {"A|" + std::string(kStateStyleLossMessage)}},
    };
    for (const Case& c : cases) {
        // The model is built anew for each case, so one change cannot leak into the next. The
        // changes rely on this order: index 0 is the composite C, index 1 is A, and the one
        // transition runs from A to B.
        StateDiagramModel model;
        model.states = {state_named("C"), state_named("A"), state_named("B")};
        CompositeInfo composite;
        composite.id = "C";
        model.composites = {composite};
        model.transitions = {transition("A", "B")};
        c.change(model);
        EXPECT_EQ(note_lines(build_plantuml_state_text(model, {})), c.notes) << c.name;
    }
}

TEST(PlantumlStateWriter, ClickNotesInBothDialects) {
    StateDiagramModel model;
    model.states = {state_named("A"), state_named("B"), state_named("[*]_start_root"), state_named("D")};
    // A line feed or double quote cannot stand inside the quoted click text, so it is dropped and
    // reported: the address becomes "ab" and the tooltip "say hi". Both losses on A give a single
    // note.
    model.states[0].link_url = "a\nb";
    model.states[0].link_tooltip = "say \"hi\"";
    // B has a tooltip but no address, so there is no click to write and therefore no quote to
    // report, although the tooltip is nothing but a quote.
    model.states[1].link_tooltip = "\"";
    model.states[2].kind = StateKind::Start;
    // The start marker gets the loss note but no click line in PlantUML, so it appears in the
    // first expected list and not in the second. The single quote in D's address needs no change
    // and gives no note.
    model.states[2].link_url = "x\"y";
    model.states[3].link_url = "it's";
    for (text::Dialect dialect : {text::Dialect::plantuml, text::Dialect::mermaid}) {
        const text::TextDocument document = build_state_text(model, {}, dialect);
        Lines clicks;
        // Only the quote losses are collected, so other notes that one dialect may add do not
        // disturb the comparison.
        for (const text::WriteNote& note : document.notes)
            if (note.message == kClickQuoteLossMessage) clicks.push_back(note.subject);
        EXPECT_EQ(clicks, (Lines{"@click:A", "@click:[*]_start_root"})) << int(dialect);
    }
    EXPECT_EQ(part_lines(build_state_text(model, {}, text::Dialect::plantuml), text::document_part::interactions),
              (Lines{"@click:A|'!korx_state_click A \"ab\" \"say hi\"", "@click:D|'!korx_state_click D \"it's\""}));
}

// Texts as the writer writes them: each reads and is written back
// unchanged, comments, kept statements and order included.
const char* const kCanonicalTexts[] = {
    "@startuml\n"
    "'!korx_diagram state\n"
    "' orders as they move\n"
    "title Orders\n"
    "skinparam shadowing false\n"
    "\n"
    "[*] --> Open\n"
    "state Open #FFFF00\n"
    "' the main path\n"
    "Open --> Paid : pay\n"
    "Paid -right-> Shipped : ship\n"
    "state Shipped {\n"
    "    [*] --> Packed\n"
    "    ' inside\n"
    "    Packed --> Sent\n"
    "    --\n"
    "    [*] --> Billed\n"
    "}\n"
    "Shipped --> [*]\n"
    "\n"
    "note right of Paid : settled daily\n"
    "@enduml\n",

    "@startuml\n"
    "'!korx_diagram state\n"
    "left to right direction\n"
    "\n"
    "J --> K\n"
    "json J {\n"
    " \"a\": 1\n"
    "}\n"
    "K : about\n"
    "hide K\n"
    "state C {\n"
    "    A --> B\n"
    "    note on link : in the block\n"
    "    ||\n"
    "    D x--> E\n"
    "}\n"
    "C --> [*]\n"
    "\n"
    "'!korx_state_classdef hot fill=#ff0000\n"
    "'!korx_state_class K hot\n"
    "\n"
    "'!korx_state_click A \"docs/a.html\" \"Open\"\n"
    "@enduml\n",
};

TEST(PlantumlStateWriter, CanonicalTextsAreWrittenUnchanged) {
    for (const char* source : kCanonicalTexts) {
        const StateDiagramModel model = read(source);
        // Checked first, so that a text the grammar no longer accepts shows up as a reading error
        // and not merely as a difference in the written text.
        EXPECT_TRUE(model.read_without_errors()) << source;
        EXPECT_EQ(rewrite(source), source);
    }
}

TEST(PlantumlStateWriter, HideStatementsStandBesideTheirState) {
    // Z names no state of the diagram, so its hide line has no state to follow and stands before
    // the transitions, set off by a blank line. B needs no declaration, since the transition names
    // it.
    const std::string written = rewrite("@startuml\nhide Z\nhide A\nA --> B\n@enduml\n");
    // A is the one state kept declared; the hide statement follows it.
    EXPECT_EQ(written, "@startuml\n'!korx_diagram state\nhide Z\n\nA --> B\nstate A\nhide A\n@enduml\n");
}

// A kept block that never closed was read as its first line alone; it is
// written closed, so it cannot take the statements after it.
TEST(PlantumlStateWriter, UnclosedKeptBlocksAreWrittenClosed) {
    // Neither the state block nor the json block is closed. The json block is kept as its first
    // line, so "t" is read as a state inside C. If the block were written open, the next reading
    // would take "t" as json content and C would lose that member.
    const std::string source = "@startuml\nstate C {\njson J{\nt\n";
    const StateDiagramModel model = read(source);
    const text::TextDocument document = build_plantuml_state_text(model, trivia_of(source, model));
    EXPECT_EQ(note_lines(document), Lines{"@directive:d1|" + std::string(kUnclosedBlockLossMessage)});
    const StateDiagramModel again = read(render(document));
    ASSERT_EQ(again.composites.size(), 1u);
    EXPECT_EQ(again.composites[0].members, (Lines{"J", "t"}));
}

// A block's own line cannot carry a stereotype: the state is declared with
// it before its first block.
TEST(PlantumlStateWriter, AnnotatedCompositeIsDeclaredBeforeItsBlock) {
    const std::string source = "@startuml\nstate C <<r>>\nstate C {\ns\n}\n@enduml\n";
    const StateDiagramModel model = read(source);
    ASSERT_TRUE(model.read_without_errors());
    const std::string written = rewrite(source);
    // The searched text holds both lines with one line feed between them, so the declaration has
    // to stand directly before the block, not merely somewhere above it.
    EXPECT_NE(written.find("state C <<r>>\nstate C {\n"), std::string::npos) << written;
    const StateDiagramModel again = read(written);
    EXPECT_TRUE(again.read_without_errors()) << written;
    ASSERT_EQ(again.composites.size(), 1u);
    EXPECT_EQ(again.composites[0].members, Lines{"s"});
}

}  // namespace
}  // namespace diagram::statediag
