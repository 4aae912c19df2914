/*
 * Checks how a state diagram model is written as Mermaid text and which losses the writer reports.
 * Two tables of samples go through rewrite, which reads a source, places its comments, builds the
 * document and renders it: one table asks for an equal model and a stable second writing, the
 * other for unchanged text. The later tests mostly build models by hand, to reach properties that
 * Mermaid has no words for, and compare single statements or the exact list of notes. Statements
 * are looked up by part and key, so a change to the keys breaks these tests even where the text
 * stays the same.
 */
#include "diagram/statediag/mermaid_state_writer.hpp"
#include "diagram/statediag/plantuml_state_writer.hpp"

#include "diagram/statediag/state_heads.hpp"
#include "diagram/statediag/state_reader.hpp"
#include "diagram/text/body_plan.hpp"
#include "diagram/text/placement.hpp"
#include "diagram/text/writer_core.hpp"
#include "diagram/text/writer_mermaid.hpp"
#include "diagram/text/statement_keys.hpp"

#include <gtest/gtest.h>

#include <string>

namespace diagram::statediag {
namespace {

using text::Statement;
using NameTest = bool (*)(std::string_view) noexcept;

StateDiagramModel read(std::string_view text) { return parser::statediag::parse_state_diagram(text, 0, ""); }

std::string rewrite(std::string_view source) {
    const StateDiagramModel model = read(source);
    text::TriviaReading kept;
    kept.text = source;
    kept.kept_lines = model.comments;
    // This is a pointer into the model, so the model must stay alive and unchanged until the
    // comments are placed.
    kept.spans = &model.statement_lines;
    const text::Trivia trivia = text::place_trivia(kept);
    // The same trivia goes to the builder and to the renderer. Giving one of them an empty set
    // would let the two disagree about which comments the text holds.
    return text::render_document_text(build_mermaid_state_text(model, trivia),
                                      text::dialect_profile(text::Dialect::mermaid), trivia)
        .text;
}

// What a reading holds of the diagram itself, without lines and diagnostics.
void expect_same_diagram(const StateDiagramModel& a, const StateDiagramModel& b) {
    EXPECT_EQ(a.states, b.states);
    EXPECT_EQ(a.transitions, b.transitions);
    EXPECT_EQ(a.notes, b.notes);
    EXPECT_EQ(a.direction, b.direction);
    EXPECT_EQ(a.acc_title, b.acc_title);
    EXPECT_EQ(a.acc_description, b.acc_description);
    // The loop below indexes both lists, so unequal sizes must stop here. ASSERT leaves only this
    // helper, and the calling test goes on with its next check.
    ASSERT_EQ(a.composites.size(), b.composites.size());
    for (std::size_t i = 0; i < a.composites.size(); ++i) {
        EXPECT_EQ(a.composites[i].id, b.composites[i].id);
        EXPECT_EQ(a.composites[i].regions, b.composites[i].regions);
        EXPECT_EQ(a.composites[i].direction, b.composites[i].direction);
    }
    ASSERT_EQ(a.class_defs.size(), b.class_defs.size());
    // With equal sizes and unique names, looking up the names of one side in the other is enough
    // to prove that both hold the same set.
    for (const auto& [name, def] : a.class_defs) {
        ASSERT_TRUE(b.class_defs.count(name)) << name;
        EXPECT_EQ(def.style, b.class_defs.at(name).style);
    }
}

// The name becomes the last part of the test name, so it must be unique within its table and use
// only letters, digits and underscores. The text leaves out the "stateDiagram-v2" line, which both
// parameterized tests put in front.
struct RoundTripCase {
    const char* name;
    const char* text;
};

class MermaidStateRoundTrip : public ::testing::TestWithParam<RoundTripCase> {};

// The first writing may change the spelling but not the model, and the second must change nothing
// at all. For example, "style B fill:#0f0" comes out as "style B fill:#00ff00", which then has to
// stay as it is.
TEST_P(MermaidStateRoundTrip, ReadsBackTheSameModelAndSettles) {
    const std::string source = "stateDiagram-v2\n" + std::string(GetParam().text);
    const std::string once = rewrite(source);
    // Adds the written text to each failure below, since the row alone does not show what the
    // second reading was given.
    SCOPED_TRACE(once);
    const StateDiagramModel first = read(source);
    const StateDiagramModel second = read(once);
    EXPECT_TRUE(second.read_without_errors());
    expect_same_diagram(first, second);
    EXPECT_EQ(rewrite(once), once);
}

// Indentation and statement order are free in these rows, because the models are compared and not
// the texts. Comments are no part of that comparison; their places are held by the canonical table
// further down.
const RoundTripCase kRoundTrips[] = {
    {"transitions", "[*] --> Idle\nIdle --> Busy : start\nBusy --> [*]\n"},
    {"labels_with_entities", "A --> B : go; now\nB : wait::\n"},
    {"composite_with_regions",
     "state Active {\n    [*] --> Left\n    Left --> [*]\n    --\n    [*] --> Right\n}\nIdle --> Active\n"},
    {"nested_composites", "state Outer {\n    state Inner {\n        a --> b\n    }\n}\n"},
    {"composite_direction", "state Box {\n    direction LR\n    a --> b\n}\n"},
    {"composite_keeps_top_down_in_a_side_ways_diagram",
     "direction LR\nstate Box {\n    direction TB\n    a --> b\n}\nstate Same {\n    c --> d\n}\n"},
    {"notes", "A --> B\nnote right of A : one line\nnote left of B\n    first\n    second\nend note\n"},
    {"floating_note", "A --> B\nnote \"free text\" as N1\n"},
    {"described_state", "A : Waiting\nA --> B\n"},
    {"fork_join_choice",
     "state f <<fork>>\nstate j <<join>>\nstate c <<choice>>\n[*] --> f\nf --> a\nf --> b\na --> j\nb --> j\nj --> c\n"},
    {"classes_styles_clicks",
     "A --> B\nclassDef hot fill:#f00\nclass A hot\nstyle B fill:#0f0\nclick A \"https://example.test\" \"tip\"\n"},
    {"direction_and_accessibility", "direction LR\naccTitle: Machine\naccDescr: The states\nA --> B\n"},
    {"comments_kept", "%% first\nA --> B\n%% between\nB --> C\n"},
    {"comments_in_composite", "state S {\n    %% inside\n    a --> b\n    %% before the end\n}\n"},
    {"composite_label", "state \"Long name\" as S {\n    a --> b\n}\n"},
    {"note_in_composite", "state S {\n    a --> b\n    note right of a : inside\n    note left of b : too\n}\n"},
    {"lone_states_first", "A\nB : described\nA --> B\n"},
    {"every_statement", "direction LR\naccTitle: T\n[*] --> A\nstate A {\n  [*] --> a1\n  --\n  [*] --> a2\n}\nA --> B : go::\nstate c <<choice>>\nB --> c\nnote right of B\n  one\n  two\nend note\nnote \"free\" as N\nclassDef hot fill:#f00\nclass B hot\nstyle A fill:#0f0\nclick B \"u\" \"t\"\n%% kept\n"},
    {"history", "state S {\n    [H] --> a\n}\n"},
    {"notes_among_transitions",
     "[*] --> Closed\n%% c1\nClosed --> Open : open\n%% c2\nnote right of Open : swings\n%% c3\n"
     "Open --> Closed : close\n%% c4\nnote left of Closed : shut\nClosed --> [*]\n"},
    {"notes_again_on_an_earlier_state",
     "[*] --> Closed\nnote right of Closed : first\nClosed --> Open\nnote right of Closed : again\nOpen --> Closed\n"},
    {"styles_right_after_transitions",
     "A --> B\nclassDef hot fill:#f00\nclass A hot\nstyle B fill:#0f0\nclick A \"u\" \"t\"\n"},
    {"regions_with_comments_and_notes",
     "state S {\n  %% left\n  [*] --> a\n  a --> b\n  note right of a : on a\n  --\n  %% right\n  [*] --> c\n"
     "  note left of c : on c\n  c --> [*]\n  %% last\n}\nS --> T\n"},
    {"note_names_its_state_first", "[*] --> A\nnote right of B : first\nB --> A\nnote left of A : after\n"},
    {"note_names_its_state_first_in_a_composite",
     "state S {\n  [*] --> a\n  note right of b : first\n  b --> a\n}\n"},
    {"note_outside_the_composite_of_its_state",
     "state S {\n  a --> b\n}\nS --> T\nnote right of a : outside\nT --> U\n"},
    {"note_on_a_note_in_a_composite", "state S {\n  a --> b\n  note right of b : x\n  note left of S : y\n}\n"},
};

// Builds test names from the rows, such as
// Samples/MermaidStateRoundTrip.ReadsBackTheSameModelAndSettles/transitions, so a single row can
// be picked with a filter.
INSTANTIATE_TEST_SUITE_P(Samples, MermaidStateRoundTrip, ::testing::ValuesIn(kRoundTrips),
                         [](const auto& info) { return std::string(info.param.name); });

// Text already in the writer's own form is written back unchanged: the
// statements keep their order and the comments their places.
class MermaidStateCanonicalText : public ::testing::TestWithParam<RoundTripCase> {};

TEST_P(MermaidStateCanonicalText, IsWrittenUnchanged) {
    const std::string source = "stateDiagram-v2\n" + std::string(GetParam().text);
    EXPECT_EQ(rewrite(source), source);
}

// These rows define the writer's own form, byte for byte: four blanks for each level, an empty
// line before the class definitions and before the clicks, colours with six digits, and states of
// one class joined as in "class A,B hot". A note of one line follows a colon, a longer one takes
// the block closed by "end note". A deliberate change of layout has to be made here too.
const RoundTripCase kCanonicalTexts[] = {
    {"order", "    B\n    A --> B\n    C --> A : back\n"},
    {"comments", "    %% first\n    A --> B\n    %% between\n    B --> C\n"},
    {"regions", "    state S {\n        [*] --> a\n        --\n        %% second\n        [*] --> b\n    }\n"},
    {"notes", "    A --> B\n    note right of A : one\n    note left of A\n        one\n        two\n    end note\n"},
    {"styles", "    A --> B\n\n    classDef hot fill:#ff0000\n    class A,B hot\n\n    click A \"u\"\n"},
    {"note_after_the_transition_naming_its_state",
     "    [*] --> Closed\n    %% open\n    Closed --> Open : open\n    note right of Open : swings\n"
     "    %% close\n    Open --> Closed : close\n    Closed --> [*]\n"},
    {"second_note_on_an_earlier_state",
     "    [*] --> Closed\n    note right of Closed : first\n    Closed --> Open : open\n"
     "    note right of Closed : again\n    Open --> Closed : close\n"},
    {"note_before_any_transition", "    A\n    note left of A : alone\n    A --> B\n"},
    {"note_outside_the_composite_of_its_state",
     "    state S {\n        a --> b\n    }\n    S --> T\n    note right of a : outside\n"},
    {"notes_in_regions",
     "    state S {\n        %% left\n        [*] --> a\n        a --> b\n        note right of a : on a\n        --\n"
     "        %% right\n        [*] --> c\n        note left of c : on c\n        c --> [*]\n    }\n    S --> T\n"},
    {"free_note_between_states", "    A\n    %% free\n    note \"free\" as N\n    Foo\n"},
    {"free_note_first", "    note \"free\" as N\n    A --> B\n"},
    {"free_note_after_a_composite", "    state A {\n        x\n    }\n    note \"free\" as N\n    Foo\n"},
    // Read names that look like the ids made for history and end states.
    {"names_like_pseudo_state_ids", "    A --> [H]_x\n    [H*]_y --> A\n"},
    {"empty_last_description_line", "    A : one\n    A : two\n    A :\n"},
    {"note_after_a_transition_naming_no_new_state", "    A --> B\n    B --> A\n    note right of A : x\n    A --> C\n"},
    {"name_like_the_history_of_a_composite", "    state C {\n        [H] --> B\n    }\n    A --> [H]_C\n"},
};

INSTANTIATE_TEST_SUITE_P(Samples, MermaidStateCanonicalText, ::testing::ValuesIn(kCanonicalTexts),
                         [](const auto& info) { return std::string(info.param.name); });

TEST(MermaidStateWriter, KeepsCommentsInPlace) {
    const std::string source = "stateDiagram-v2\n    %% first\n    A --> B\n    %% between\n    B --> C\n";
    EXPECT_EQ(rewrite(source), source);
}

TEST(MermaidStateWriter, EmptyModelWritesOnlyTheHeader) {
    // Both arguments are empty: a model without states and no comments to place.
    const text::TextDocument document = build_mermaid_state_text(StateDiagramModel{}, {});
    const auto& header = text::statements_of_part(document.parts, text::document_part::header);
    ASSERT_EQ(header.size(), 1u);
    EXPECT_EQ(header.front().text, "stateDiagram-v2");
    // The header has its own number outside this range. The loop proves that an empty model puts
    // nothing into the other parts, not even an empty statement.
    for (text::DocumentPart part = 1; part <= 6; ++part)
        EXPECT_TRUE(text::statements_of_part(document.parts, part).empty()) << int(part);
    EXPECT_TRUE(document.notes.empty());
}

// Losses of one kind are gathered into one message with a count, and with names where the writer
// lists them. Two framed states thus give "2 frames ... (A, B)" and not two messages. The vector
// is compared as a whole, so the order of the messages and their singular and plural forms are
// fixed as well.
TEST(MermaidStateWriter, NotesWhatMermaidCannotSay) {
    StateDiagramModel model;
    for (const char* id : {"A", "B", "note"}) {
        StateInfo s;
        s.id = id;
        model.states.push_back(s);
    }
    model.states[0].framed = true;
    model.states[1].framed = true;
    // The three transitions are alike except for their place in the list, and each carries a link
    // note. They add up to a single message that names no state.
    for (int i = 0; i < 3; ++i) {
        Transition t;
        t.from = "A";
        t.to = "note";
        t.note = LinkNote{};
        model.transitions.push_back(t);
    }
    ClassDef bad;
    // The hyphen is what makes this name unwritable. The definition is dropped with a note instead
    // of being written under a changed name.
    bad.name = "a-b";
    model.class_defs.emplace(bad.name, bad);
    std::vector<std::string> messages;
    for (const text::WriteNote& n : build_mermaid_state_text(model, {}).notes) messages.push_back(n.message);
    const std::vector<std::string> expected{
        "2 frames become plain composite states in Mermaid (A, B)",
        "3 notes on links are dropped",
        "1 state name reads as another statement in Mermaid (note)",
        "1 class definition with a name Mermaid cannot write is dropped (a-b)",
    };
    EXPECT_EQ(messages, expected);
}

TEST(MermaidStateNameTests, Table) {
    struct Case {
        NameTest test;
        const char* text;
        bool bare;
    };
    // The three tables of reserved words differ by position: "note" is fine as the target of a
    // note, and "a-b" is refused as a plain id but allowed as a declared name. Keywords are
    // refused in any case, as "State" and "Click" show, but only as whole words, so "clicked"
    // passes. Letters outside ASCII are allowed in a plain id.
    const Case cases[] = {
        {is_bare_state_id, "a-b", false},      {is_bare_state_id, "a b", false},
        {is_bare_state_id, "State", false},    {is_bare_state_id, "Click", false},
        {is_bare_state_id, "[*]", false},      {is_bare_state_id, "acctitle", false},
        {is_bare_state_id, "%%x", false},      {is_bare_state_id, "", false},
        {is_bare_state_id, "clicked", true},   {is_bare_state_id, "a_b", true},
        {is_bare_state_id, "\xc3\x9c" "ber", true},
        {is_bare_note_target, "a:b", false},   {is_bare_note_target, "note", true},
        {is_bare_declared_name, "as", false},  {is_bare_declared_name, "AS", false},
        {is_bare_declared_name, "x<<Fork>>", false}, {is_bare_declared_name, "a-b", true},
        {is_bare_pseudo_state_name, " f", false}, {is_bare_pseudo_state_name, "direction lr", false},
        {is_bare_pseudo_state_name, "f", true},
    };
    for (const Case& c : cases) EXPECT_EQ(c.test(c.text), c.bare) << c.text;
}

// One statement of the written body, found by its key.
std::string body_line(const StateDiagramModel& model, std::string_view key) {
    const text::TextDocument document = build_mermaid_state_text(model, {});
    const Statement* s =
        text::find_statement_by_key(text::statements_of_part(document.parts, text::document_part::body), key);
    return s == nullptr ? std::string("<none>") : s->text;
}

StateInfo state_named(const char* id) {
    StateInfo s;
    s.id = id;
    return s;
}

TEST(MermaidStateWriter, LabelsEncodeSemicolonsAndFinalColons) {
    StateDiagramModel model;
    model.states = {state_named("A"), state_named("B")};
    // Holds each colon case in one label. A semicolon becomes "#59;", the single colon after b
    // stays, the first of the double colon becomes "#58;" and so does the last character. The
    // numbers are the decimal character codes, so "a;b: c::d:" is written as "a#59;b:
    // c#58;:d#58;".
    model.states[0].label = "a;b: c::d:";
    Transition t;
    t.from = "A";
    t.to = "B";
    t.label = "x;y";
    model.transitions.push_back(t);
    EXPECT_EQ(body_line(model, "A"), "A : a#59;b: c#58;:d#58;");
    EXPECT_EQ(body_line(model, "@relation:0"), "A --> B : x#59;y");
}

TEST(MermaidStateWriter, NotesOnStates) {
    StateDiagramModel model;
    model.states = {state_named("A")};
    StateNote top;
    top.target = "A";
    // Mermaid places a state note only left or right, so a note above the state is written on its
    // right and the change is reported.
    top.position = NoteSide::Top;
    top.text = "a: b;";
    StateNote on_note;
    // The anchor is an index into model.notes, here the first note. The second note therefore has
    // to follow it there, and ends up on state A, the target of the note it hangs on.
    on_note.anchor = 0;
    on_note.position = NoteSide::Left;
    on_note.text = "x";
    model.notes = {top, on_note};
    // In a note the colon after a is encoded even though a blank follows it; in the state label
    // above such a colon was kept.
    EXPECT_EQ(body_line(model, "__note_0"), "note right of A : a#58; b#59;");
    EXPECT_EQ(body_line(model, "__note_1"), "note left of A : x");
    std::vector<std::string> messages;
    for (const text::WriteNote& n : build_mermaid_state_text(model, {}).notes) messages.push_back(n.subject + "|" + n.message);
    // A counted message has an empty subject, while a message about one statement carries that
    // statement's key.
    const std::vector<std::string> expected{
        "|1 note on a note hangs on its state in Mermaid",
        "__note_0|a note above or below a state stands on its right in Mermaid",
    };
    EXPECT_EQ(messages, expected);
}

// A joined statement must not change the order in which a state receives its classes. With A
// holding a and B holding a, b, "class A,B a" followed by "class B b" keeps both orders. With a, b
// against b, a no joined line can do so, and four single statements are written.
TEST(MermaidStateWriter, ClassesGroupOnlyWhenOrdersAgree) {
    auto classes = [](std::vector<std::vector<std::string>> lists) {
        StateDiagramModel model;
        // There are three ids, so a call may pass at most three lists.
        const char* ids[] = {"A", "B", "C"};
        for (std::size_t i = 0; i < lists.size(); ++i) {
            model.states.push_back(state_named(ids[i]));
            model.states.back().css_classes = lists[i];
        }
        std::vector<std::string> lines;
        const text::TextDocument document = build_mermaid_state_text(model, {});
        for (const Statement& s : text::statements_of_part(document.parts, text::document_part::styles))
            lines.push_back(s.key + "|" + s.text);
        return lines;
    };
    EXPECT_EQ(classes({{"a"}, {"a", "b"}}),
              (std::vector<std::string>{"@class:A/a|class A,B a", "@class:B/b|class B b"}));
    EXPECT_EQ(classes({{"a", "b"}, {"b", "a"}}),
              (std::vector<std::string>{"@class:A/a|class A a", "@class:A/b|class A b", "@class:B/b|class B b",
                                        "@class:B/a|class B a"}));
    // A class name with a blank cannot stand in a class statement, so B gets no line at all.
    EXPECT_EQ(classes({{"a"}, {"has space"}}), (std::vector<std::string>{"@class:A/a|class A a"}));
}

TEST(MermaidStateWriter, ClicksQuoteTheirTextsAndNoteWhatIsLeftOut) {
    StateDiagramModel model;
    model.states = {state_named("A"), state_named("B")};
    // The quotes inside the address would end the quoted text early, so they are removed: ?q="a"
    // is written as ?q=a. That changes the target of the click, hence the note on this statement.
    model.states[0].link_url = "https://x.test/?q=\"a\"";
    model.states[1].link_url = "u";
    model.states[1].link_tooltip = "tip";
    const text::TextDocument document = build_state_text(model, {}, text::Dialect::mermaid);
    std::vector<std::string> lines;
    for (const Statement& s : text::statements_of_part(document.parts, text::document_part::interactions))
        lines.push_back(s.key + "|" + s.text);
    EXPECT_EQ(lines, (std::vector<std::string>{"@click:A|click A \"https://x.test/?q=a\"",
                                               "@click:B|click B \"u\" \"tip\""}));
    // Only the click that lost its quotes gives a note; B's address and tooltip are written whole.
    ASSERT_EQ(document.notes.size(), 1u);
    EXPECT_EQ(document.notes[0].subject, "@click:A");
    EXPECT_EQ(document.notes[0].message, kClickQuoteLossMessage);
}

// Each row changes one thing of a small model and expects the one note it
// gives, word for word.
TEST(MermaidStateWriter, FidelityNoteTexts) {
    // The change is a plain function pointer, so the lambdas in the table cannot capture anything.
    // They may rely on states A and B at index 0 and 1 and on one transition from A to B at index
    // 0.
    struct Case {
        const char* name;
        void (*change)(StateDiagramModel&);
        const char* subject;
        const char* message;
    };
    const Case cases[] = {
        {"border", [](StateDiagramModel& m) { m.states[0].border_bold = true; }, "",
         "1 state border style is not expressible in Mermaid (A)"},
        {"arrow_length", [](StateDiagramModel& m) { m.transitions[0].min_length = 2; }, "",
         "1 arrow loses its length or direction in Mermaid"},
        {"crossed_end", [](StateDiagramModel& m) { m.transitions[0].circled_target = true; }, "",
         "1 arrow loses its crossed or circled end in Mermaid"},
        {"note_colour_by_alias",
         [](StateDiagramModel& m) {
             // The base model has no notes, so one must be added before index 0 is used. The
             // message then names the note by its alias.
             m.notes.push_back({});
             m.notes[0].color = "red";
             m.notes[0].alias = "N1";
         },
         "", "1 note colour is not expressible in Mermaid (N1)"},
        {"chrome", [](StateDiagramModel& m) { m.chrome.footer = "f"; }, "",
         "header, footer, caption and legend are dropped in Mermaid"},
        {"plain_start", [](StateDiagramModel& m) { m.states[0].kind = StateKind::Start; }, "",
         "1 history, entry, exit, start or end state becomes a plain state in Mermaid (A)"},
        {"choice_label",
         [](StateDiagramModel& m) {
             m.states[0].kind = StateKind::Choice;
             m.states[0].label = "pick";
         },
         "", "1 label of a fork, join or choice is not drawn in Mermaid (A)"},
        {"class_of_unnamable_state",
         [](StateDiagramModel& m) {
             // This name is good enough for a state but not for a class statement, so the class is
             // dropped while the state stays. The literal is split because the hex escape would
             // otherwise take the b and e that follow as further digits.
             m.states[1].id = "\xc3\x9c" "ber";
             m.states[1].css_classes = {"k"};
         },
         "", "1 class of a state a Mermaid `class` statement cannot name is dropped (\xc3\x9c" "ber)"},
        {"composite_description",
         [](StateDiagramModel& m) {
             m.states[0].description = "d";
             CompositeInfo c;
             // The composite belongs to the state with the same id, so the description set on
             // state A becomes that of a composite.
             c.id = "A";
             m.composites.push_back(c);
         },
         "A", "mermaid.js draws no description of a composite state"},
        {"region_axis",
         [](StateDiagramModel& m) {
             CompositeInfo c;
             c.id = "A";
             c.regions = {{}, {}};
             c.region_axis = RegionAxis::Stacked;
             m.composites.push_back(c);
         },
         "", "1 region axis is not expressible in Mermaid (A)"},
        {"lone_start_state", [](StateDiagramModel& m) { StateInfo start = state_named("[*]_start_root");
                                  // No transition uses this start state. Mermaid writes a start as
                                  // the "[*]" end of a transition, so there is no line to put it
                                  // on and the note names its id.
                                  start.kind = StateKind::Start;
                                  m.states.push_back(start); },
         "[*]_start_root", "a start, end or history state without a transition is not written"},
        {"region_outside_composites", [](StateDiagramModel& m) { m.transitions[0].from = "[*]_start_root_r1"; },
         "[*]_start_root_r1", "a start or end state of a region outside every composite joins the first region"},
    };
    for (const Case& c : cases) {
        StateDiagramModel model;
        model.states = {state_named("A"), state_named("B")};
        Transition t;
        t.from = "A";
        t.to = "B";
        model.transitions.push_back(t);
        // The change runs on the finished base model, which has to give no notes of its own: the
        // list below is compared whole, so one stray note would fail every row.
        c.change(model);
        const text::TextDocument document = build_mermaid_state_text(model, {});
        std::vector<std::string> notes;
        for (const text::WriteNote& n : document.notes) notes.push_back(n.subject + "|" + n.message);
        EXPECT_EQ(notes, std::vector<std::string>{std::string(c.subject) + "|" + c.message}) << c.name;
    }
}

// The reader adds the regions of a block opened again after those it has:
// a rewrite that writes separators into a later piece says so.
TEST(MermaidStateWriter, RegionsOfABlockInPiecesAreNoted) {
    // S is opened twice with a transition in between, and the second block starts with a
    // separator. The regions from both blocks belong to one composite in the model, yet their text
    // may be split around the transition.
    const StateDiagramModel model =
        read("stateDiagram-v2\nstate S {\n  a\n  --\n  b\n}\nX --> S\nstate S {\n  --\n  c\n}\n");
    std::vector<std::string> notes;
    // Other kinds of notes are passed over here, so the check depends on the code of the note as
    // well as on its text.
    for (const text::WriteNote& n : build_mermaid_state_text(model, {}).notes)
        if (n.code == text::WriteNoteCode::NotationLoss) notes.push_back(n.subject + "|" + n.message);
    EXPECT_EQ(notes, std::vector<std::string>{"S|regions of a composite written in two pieces are read back otherwise"});
    // The counterpart: a composite with two regions written in one piece gives no note of any
    // kind.
    EXPECT_TRUE(build_mermaid_state_text(read("stateDiagram-v2\nstate S {\n  a\n  --\n  b\n}\n"), {}).notes.empty());
}

// mermaid.js reads nothing of "fil", and a bare "classDef h" is no class
// definition: such lines go, and the rewrite says so.
TEST(MermaidStateWriter, StylesWithoutDeclarationsAreNoted) {
    // Each sample holds one statement to be dropped and a sound one of the same sort beside it.
    // The note must name the first, and the second must still be in the written text, with its
    // colour spelled out to six digits.
    struct Case {
        std::string_view text;
        std::string_view note;
        std::string_view kept;
    } const cases[] = {
        {"stateDiagram-v2\nA --> B\nstyle A fil\nstyle B fill:#0f0\n",
         "1 style statement with no declaration mermaid.js reads is dropped (A)", "style B fill:#00ff00"},
        {"stateDiagram-v2\nA --> B\nclassDef h \nclassDef k fill:#0f0\n",
         "1 class definition with no declaration mermaid.js reads is dropped (h)", "classDef k fill:#00ff00"},
    };
    for (const Case& c : cases) {
        const text::TextDocument document = build_mermaid_state_text(read(c.text), {});
        std::vector<std::string> notes;
        for (const text::WriteNote& n : document.notes) notes.push_back(n.message);
        EXPECT_EQ(notes, std::vector<std::string>{std::string(c.note)}) << c.text;
        const std::string written = rewrite(c.text);
        EXPECT_NE(written.find(c.kept), std::string::npos) << written;
        // The search matches any definition whose name starts with h, so a class that is meant to
        // be kept needs another first letter.
        EXPECT_EQ(written.find("classDef h"), std::string::npos) << written;
    }
}

// Above the keyword line an unclosed directive would swallow the diagram.
TEST(MermaidStateWriter, UnclosedDirectivesAreDropped) {
    // Both directives stand below the transition in the source, but the writer moves directives
    // above the keyword line. The closed one survives the move and the open one is left out.
    const StateDiagramModel model = read("stateDiagram-v2\n    A --> B\n%%{wrap}%%\n%%{init: {\n");
    // The second entry is indexed further down, so the test must stop here if the reader did not
    // keep both, the unclosed one included.
    ASSERT_EQ(model.config_entries.size(), 2u);
    const text::TextDocument document = build_mermaid_state_text(model, {});
    const std::string written =
        text::render_document_text(document, text::dialect_profile(text::Dialect::mermaid), {}).text;
    EXPECT_EQ(written, "%%{wrap}%%\nstateDiagram-v2\n    A --> B\n");
    ASSERT_EQ(document.notes.size(), 1u);
    EXPECT_EQ(document.notes[0].subject, text::directive_key(model.config_entries[1].id));
    EXPECT_EQ(document.notes[0].message, text::kUnclosedDirectiveLossMessage);
    // Reading the result again shows that the transition is still seen below the directive that
    // was moved up.
    EXPECT_EQ(read(written).transitions.size(), 1u);
}

TEST(MermaidStateWriter, TransitionToAStateTheModelLacksIsWritten) {
    StateDiagramModel model;
    model.states = {state_named("A")};
    Transition t;
    t.from = "A";
    t.to = "X";
    model.transitions.push_back(t);
    const text::TextDocument document = build_mermaid_state_text(model, {});
    // X is missing from the state list, yet this does not refuse the write. Mermaid creates a
    // state when a transition names it, so the line alone is enough.
    EXPECT_FALSE(text::write_is_refused(document.notes));
    EXPECT_EQ(body_line(model, "@relation:0"), "A --> X");
}

TEST(MermaidStateWriter, ListedNotesShowThreeNames) {
    StateDiagramModel model;
    // Five states have the same loss. The count covers all five, but the list stops after the
    // first three in model order, with no sign that names were left out.
    for (const char* id : {"A", "B", "C", "D", "E"}) {
        model.states.push_back(state_named(id));
        model.states.back().stroke = "red";
    }
    const text::TextDocument document = build_mermaid_state_text(model, {});
    ASSERT_EQ(document.notes.size(), 1u);
    EXPECT_EQ(document.notes[0].message, "5 state border styles are not expressible in Mermaid (A, B, C)");
}

TEST(MermaidStateWriter, DirectionLinesAreNoted) {
    StateDiagramModel model;
    model.direction = Direction::left_right;
    model.states = {state_named("A")};
    // The words "direction" and "lr" are enough to raise a note even in the middle of a label, in
    // lower case and with two blanks between them. The diagram's own direction set above can be
    // written and gives none, so A is the sole subject.
    model.states[0].label = "go direction  lr";
    std::vector<std::string> subjects;
    for (const text::WriteNote& n : build_mermaid_state_text(model, {}).notes) subjects.push_back(n.subject);
    EXPECT_EQ(subjects, std::vector<std::string>{"A"});
}

}  // namespace
}  // namespace diagram::statediag
