#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "diagram/statediag/mermaid_state_writer.hpp"
#include "diagram/statediag/state_hierarchy.hpp"
#include "diagram/text/dialect.hpp"
#include "state_reader_fixture.hpp"

namespace diagram::parser::statediag {
namespace {

using namespace test;
using diagram::statediag::StateKind;

using diagram::statediag::find_composite;

// Key of the record whose first line is `line`; empty when none.
std::string key_at(const StateDiagramModel& model, std::int32_t line) {
    // When several records start on one line the first in the model's order is returned, so a list
    // of classed states is found by its first name.
    for (const auto& r : model.statement_lines) {
        if (r.first_line == line) return r.key;
    }
    return {};
}

TEST(StateReaderKeys, EachStatementKindRecordsItsKey) {
    struct Case {
        std::string body;
        std::int32_t line;  // text line of the statement
        std::string key;
    };
    // Names that start with "@" get a backslash in their key, so a state "@x" cannot be taken for
    // one of the reader's own keys such as "@header". Arrows are numbered from 0 in reading order.
    // Regions are numbered from 1 and the first has no separator, so the first "--" in A records
    // r2.
    const std::vector<Case> cases = {
        {"direction LR\n", 2, "@direction"},
        {"accTitle: A title\n", 2, "@acc"},
        {"accDescr: A description\n", 2, "@acc"},
        {"A --> B\n", 2, "@relation:0"},
        {"A --> B\nB --> C\n", 3, "@relation:1"},
        {"A\n", 2, "A"},
        {"@x\n", 2, "\\@x"},
        {"A\nclass A hot\n", 3, "@class:A/hot"},
        {"X\nstyle X fill:#f00\n", 3, "@style:X"},
        {"X\nclick X href \"u\"\n", 3, "@click:X"},
        {"classDef hot fill:#f00\n", 2, "@classDef:hot"},
        {"state A {\n  B\n  --\n  C\n}\n", 4, "@region:A/r2"},
        {"note right of A : hi\n", 2, "__note_0"},
        {"state \"Long\" as L\n", 2, "L"},
        {"state F <<join>>\n", 2, "F"},
    };
    for (const Case& c : cases) {
        const StateDiagramModel model = read_body(c.body);
        EXPECT_EQ(key_at(model, c.line), c.key) << c.body;
        EXPECT_EQ(key_at(model, 1), "@header") << c.body;
    }
}

TEST(StateReaderKeys, DirectionInsideABlockRecordsNoKeyButSetsTheBlock) {
    const StateDiagramModel model = read_body("state A {\n  direction LR\n  B\n}\n");
    EXPECT_FALSE(has_key(model, "@direction"));
    EXPECT_EQ(model.direction, Direction::top_bottom);
    const auto* a = find_composite(model, "A");
    ASSERT_NE(a, nullptr);
    EXPECT_EQ(a->direction, Direction::left_right);
    EXPECT_NE(std::find(model.consumed_lines.begin(), model.consumed_lines.end(), 3), model.consumed_lines.end());
}

TEST(StateReaderKeys, RecordsAreSortedStablyByFirstLine) {
    // The class line names a state declared later: its key is recorded in
    // the deferred pass, after line 3's record, and sorted back before it.
    const StateDiagramModel model = read_body("class A hot\nB\nA\n");
    const std::vector<std::string> keys = record_keys(model);
    EXPECT_EQ(keys, (std::vector<std::string>{"@header", "@class:A/hot", "B", "A"}));
    // Equal first lines are allowed, since one statement can record several keys; a stable sort
    // leaves those in the order they were recorded.
    for (std::size_t i = 1; i < model.statement_lines.size(); ++i) {
        EXPECT_LE(model.statement_lines[i - 1].first_line, model.statement_lines[i].first_line);
    }
}

TEST(StateReaderKeys, BlockStatementsAndNotesSpanTheirLines) {
    // The lines are: block 2 to 4, note 5 to 8, accDescr 9 to 12. The state block's first record
    // covers its opening line alone, while the note's and the description's run on over their
    // body. In all three the closing line is a record of its own under the same key.
    const StateDiagramModel model =
        read_body("state A {\n  B\n}\nnote left of B\n  one\n  two\nend note\naccDescr {\n  x\n  y\n}\n");
    struct Span {
        std::int32_t first, last;
        std::string key;
        bool closes;
    };
    std::vector<Span> spans;
    for (const auto& r : model.statement_lines) spans.push_back({r.first_line, r.last_line, r.key, r.closes_block});
    // Looks for one record that agrees in all four fields; further records do not matter.
    auto has = [&](Span want) {
        return std::any_of(spans.begin(), spans.end(), [&](const Span& s) {
            return s.first == want.first && s.last == want.last && s.key == want.key && s.closes == want.closes;
        });
    };
    EXPECT_TRUE(has({2, 2, "A", false}));
    EXPECT_TRUE(has({4, 4, "A", true}));
    EXPECT_TRUE(has({5, 7, "__note_0", false}));
    EXPECT_TRUE(has({8, 8, "__note_0", true}));
    EXPECT_TRUE(has({9, 11, "@acc", false}));
    EXPECT_TRUE(has({12, 12, "@acc", true}));
    // The indentation inside the braces is dropped, and the lines are joined by a line break.
    EXPECT_EQ(model.acc_description, "x\ny");
}

// The side of the arrow decides the kind: "[*]" as a source makes a Start state, as a target an
// End state.
TEST(StateReaderTransitions, MarkersBecomePseudoStatesOfTheirBlock) {
    const StateDiagramModel model = read_body("[*] --> A\nA --> [*]\nB --> [*]\nstate C {\n  [*] --> D\n}\n");
    ASSERT_EQ(model.transitions.size(), 4u);
    const auto& first = model.transitions[0];
    EXPECT_EQ(first.to, "A");
    const StateInfo* start = find_state(model, first.from);
    ASSERT_NE(start, nullptr);
    EXPECT_EQ(start->kind, StateKind::Start);
    const StateInfo* end = find_state(model, model.transitions[1].to);
    ASSERT_NE(end, nullptr);
    EXPECT_EQ(end->kind, StateKind::End);
    EXPECT_TRUE(diagram::statediag::is_pseudo_state_id(model.transitions[2].to));
    EXPECT_NE(model.transitions[3].from, first.from);  // the composite's own start
    EXPECT_TRUE(model.diagnostics.empty());
}

// An arrow read in part names no state: a start or end marker without a
// target must not make a start state that a later arrow then reuses ahead
// of the states read in between.
TEST(StateReaderTransitions, APartlyReadArrowMakesNoPseudoState) {
    const StateDiagramModel model = read_body("[*]-->\ni\n[*]-->1\n");
    std::vector<std::string> ids;
    for (const StateInfo& s : model.states) ids.push_back(s.id);
    // States stand in order of first mention, so this list shows which line made the start state.
    // In a generated id "root" stands for the top level.
    EXPECT_EQ(ids, (std::vector<std::string>{"i", "[*]_start_root", "1"}));
    ASSERT_EQ(model.transitions.size(), 1u);
    ASSERT_FALSE(model.diagnostics.empty());
    EXPECT_EQ(model.diagnostics[0].kind, ParseErrorKind::PartiallyRead);
    // A named source of such an arrow still exists.
    EXPECT_NE(find_state(read_body("A -->\n"), "A"), nullptr);
}

// Generated ids that two pseudo-states would share: the first keeps it, the
// later takes a free id with a warning, and both stay apart.
TEST(StateReaderTransitions, PseudoStatesNeverShareAGeneratedId) {
    struct Case {
        std::string body;
        std::vector<std::string> transition_sources;  // in order
        std::vector<std::int32_t> warning_lines;
    };
    const std::vector<Case> cases = {
        // Region 2 of Tank, then region 0 of Tank_r2.
        {"state Tank {\n  [*] --> a\n  --\n  b\n  --\n  [*] --> c\n}\nstate Tank_r2 {\n  [*] --> d\n}\n",
         {"[*]_start_Tank", "[*]_start_Tank_r2", "[*]_start_Tank_r2_r0"},
         {10}},
        // The other way round: the region's id gets the zero-led suffix.
        {"state Tank_r2 {\n  [*] --> d\n}\nstate Tank {\n  [*] --> a\n  --\n  b\n  --\n  [*] --> c\n}\n",
         {"[*]_start_Tank_r2", "[*]_start_Tank", "[*]_start_Tank_r02"},
         {10}},
        // A composite named like the top level.
        {"[*] --> root\nstate root {\n  [*] --> a\n}\n", {"[*]_start_root", "[*]_start_root_r0"}, {4}},
        {"state root {\n  [*] --> a\n}\n[*] --> root\n", {"[*]_start_root", "[*]_start_root_r0"}, {5}},
        // One owner mentioned twice keeps its one id, also across merged blocks.
        {"state A {\n  [*] --> x\n}\nstate A {\n  [*] --> y\n}\n", {"[*]_start_A", "[*]_start_A"}, {}},
    };
    for (const Case& c : cases) {
        const StateDiagramModel model = read_body(c.body);
        std::vector<std::string> sources;
        for (const auto& t : model.transitions) sources.push_back(t.from);
        EXPECT_EQ(sources, c.transition_sources) << c.body;
        std::vector<std::int32_t> lines;
        for (const auto* e : diagnostics_with(model, "pseudo-state id")) lines.push_back(e->line);
        EXPECT_EQ(lines, c.warning_lines) << c.body;
        // Taking another id must not leave a transition pointing at nothing: each source has to
        // exist and be a Start state.
        for (const std::string& id : sources) {
            const StateInfo* state = find_state(model, id);
            ASSERT_NE(state, nullptr) << id;
            EXPECT_EQ(state->kind, StateKind::Start) << id;
        }
    }
}

// Top-level composites name no parent beside a composite called "root",
// which would otherwise seem to hold them.
TEST(StateReaderStates, ACompositeNamedRootHoldsOnlyItsOwnStates) {
    const StateDiagramModel model = read_body("state root {\n  state X {\n    a\n  }\n}\nstate Y {\n  b\n}\n");
    // Blocks at the top level, here root and Y, have no entry of their own; only X, a and b stand
    // inside something.
    const auto parents = diagram::statediag::composite_parent_map(model);
    EXPECT_EQ(parents, (diagram::statediag::StateParentMap{{"X", "root"}, {"a", "X"}, {"b", "Y"}}));
    for (const auto& c : model.composites) {
        // X really lies in the composite root, so its parent is not empty.
        if (c.id == "X") continue;
        EXPECT_EQ(c.parent, "") << c.id;
    }
    // With no composite of that name in the diagram, a top-level block does give "root" as its
    // parent. Code that reads the field has to allow for both spellings of the top level.
    EXPECT_EQ(read_body("state Y {\n  b\n}\n").composites.at(0).parent, "root");
}

// A ";" ends a label where it is written, so the writer spells it as a code
// the reader decodes again; so also for colons a reader would take apart.
TEST(StateReaderTransitions, WrittenLabelsReadBackWhole) {
    // The code "#59;" is decoded only after the label's end is found, so its own semicolon does
    // not cut the label.
    EXPECT_EQ(read_body("A --> B : x#59;y\n").transitions.at(0).label, "x;y");
    const StateDiagramModel cut = read_body("A --> B : x;y\n");
    EXPECT_EQ(cut.transitions.at(0).label, "x");
    EXPECT_NE(find_state(cut, ";y"), nullptr);  // the rest reads as a statement of its own
    // The label is set on the model, past the reader, because typed text could not produce some of
    // these values. It is then written, rendered and read again, and must come back unchanged.
    for (const std::string label : {"x;y", ";", "a:b", "ends:", "a::b", "semi; and: colon;"}) {
        diagram::statediag::StateDiagramModel model = read_body("A --> B : placeholder\n");
        model.transitions.at(0).label = label;
        const std::string written = diagram::text::render_document_text(
                                        diagram::statediag::build_mermaid_state_text(model, {}),
                                        diagram::text::dialect_profile(diagram::text::Dialect::mermaid), {})
                                        .text;
        const StateDiagramModel again = parse_state_diagram(written, 0, "");
        ASSERT_EQ(again.transitions.size(), 1u) << written;
        EXPECT_EQ(again.transitions[0].label, label) << written;
        // A label cut at a colon or semicolon could leave a rest that reads as another state, so
        // the count must stay at A and B.
        EXPECT_EQ(again.states.size(), 2u) << written;
    }
}

TEST(StateReaderTransitions, LabelsShorthandClassesAndLeftoverText) {
    // In an arrow's label "%%" is plain text and does not start a comment. On the last line G is
    // the target, and C2 after it is read as a new statement.
    const StateDiagramModel model = read_body("A:::hot --> B:::cold : go %% not a comment\nC --> D ; E\nF --> G C2\n");
    ASSERT_EQ(model.transitions.size(), 3u);
    EXPECT_EQ(model.transitions[0].label, "go %% not a comment");
    const StateInfo* a = find_state(model, "A");
    const StateInfo* b = find_state(model, "B");
    ASSERT_TRUE(a && b);
    EXPECT_EQ(a->css_classes, (std::vector<std::string>{"hot"}));
    EXPECT_EQ(b->css_classes, (std::vector<std::string>{"cold"}));
    // Text after a whole statement is read as further statements.
    EXPECT_NE(find_state(model, "C2"), nullptr);
}

TEST(StateReaderTransitions, ShorthandClassesOnClaimedLinesAreIncluded) {
    const std::vector<std::int32_t> claims = {-1, 0};
    const StateDiagramModel model = read_body("A:::hot --> B\n", claims);
    const StateInfo* a = find_state(model, "A");
    ASSERT_NE(a, nullptr);
    EXPECT_TRUE(a->css_classes.empty());
    // Classes from a claimed line are kept apart from the state's own, also when they come from
    // the ":::" shorthand.
    EXPECT_EQ(a->included_css_classes, (std::vector<std::string>{"hot"}));
}

TEST(StateReaderTransitions, ArrowWithoutTargetDeclaresTheSourceOnly) {
    // No target, a label in its place and a quoted target all end the same way: the source is
    // kept, no transition or relation key is made, and one warning says the line was read in part.
    for (const char* body : {"A -->\n", "A --> : go\n", "A --> \"q\"\n"}) {
        const StateDiagramModel model = read_body(body);
        EXPECT_TRUE(model.transitions.empty()) << body;
        EXPECT_NE(find_state(model, "A"), nullptr) << body;
        EXPECT_FALSE(has_key(model, "@relation:0")) << body;
        ASSERT_EQ(model.diagnostics.size(), 1u) << body;
        EXPECT_EQ(model.diagnostics.front().kind, ParseErrorKind::PartiallyRead) << body;
    }
}

// The first text becomes the label, and later ones are joined by line breaks in the description. A
// label that equals the id is stored empty, for the colon form and the alias form alike.
TEST(StateReaderDescriptions, FirstIsTheLabelLaterOnesAreMore) {
    const StateDiagramModel model = read_body("A : first\nA : second\nA : third\nB : B\nstate \"Same\" as Same\n");
    const StateInfo* a = find_state(model, "A");
    ASSERT_NE(a, nullptr);
    EXPECT_EQ(a->label, "first");
    EXPECT_EQ(a->description, "second\nthird");
    EXPECT_EQ(find_state(model, "B")->label, "");
    EXPECT_EQ(find_state(model, "Same")->label, "");
}

// A second alias line replaces the label, unlike a second "A : text" line, which adds to the
// description. Text after the alias counts as such an addition, so W2 keeps "D" as its label.
TEST(StateReaderDescriptions, AliasFormsAndSecondText) {
    const StateDiagramModel model =
        read_body("state \"Waiting for input\" as Wait\nstate \"Again\" as Wait\nstate \"D\" as W2 : extra\n");
    const StateInfo* wait = find_state(model, "Wait");
    ASSERT_NE(wait, nullptr);
    EXPECT_EQ(wait->label, "Again");
    const StateInfo* w2 = find_state(model, "W2");
    ASSERT_NE(w2, nullptr);
    EXPECT_EQ(w2->label, "D");
    EXPECT_EQ(w2->description, "extra");
}

// A stereotype may stand in angle or square brackets and in either letter case. Where several
// words stand before a brace the last one names the block, so "two" does not become a state.
TEST(StateReaderStates, StereotypesAndCompositeForms) {
    const StateDiagramModel model = read_body(
        "state F <<fork>>\nstate J [[JOIN]]\nstate C <<choice>>\nstate Outer {\n  Inner\n}\nstate two words {\n}\n");
    EXPECT_EQ(find_state(model, "F")->kind, StateKind::Fork);
    EXPECT_EQ(find_state(model, "F")->stereotype, "fork");
    EXPECT_EQ(find_state(model, "J")->kind, StateKind::Join);
    EXPECT_EQ(find_state(model, "C")->kind, StateKind::Choice);
    const auto* outer = find_composite(model, "Outer");
    ASSERT_NE(outer, nullptr);
    EXPECT_EQ(outer->members, (std::vector<std::string>{"Inner"}));
    EXPECT_NE(find_composite(model, "words"), nullptr);
    EXPECT_EQ(find_state(model, "two"), nullptr);
}

TEST(StateReaderStates, LateStereotypeKeepsThePlainState) {
    const StateDiagramModel model = read_body("A --> B\nstate A <<fork>>\n");
    EXPECT_EQ(find_state(model, "A")->kind, StateKind::Normal);
}

TEST(StateReaderStates, RegionsSplitACompositeAndTopLevelSeparatorIsKept) {
    const StateDiagramModel model = read_body("state A {\n  B\n  --\n  C\n  --\n  D\n}\n--\n");
    const auto* a = find_composite(model, "A");
    ASSERT_NE(a, nullptr);
    ASSERT_EQ(a->regions.size(), 3u);
    EXPECT_EQ(a->regions[0], (std::vector<std::string>{"B"}));
    EXPECT_EQ(a->regions[2], (std::vector<std::string>{"D"}));
    EXPECT_TRUE(has_key(model, "@region:A/r3"));
    EXPECT_EQ(key_at(model, 9), "");
}

// A keyword without its value is an ordinary name: "direction" alone and "scale" within a block
// both declare states, without a warning.
TEST(StateReaderStates, DirectionWordAloneIsAStateAndScaleInABlockToo) {
    const StateDiagramModel model = read_body("direction\nstate A {\n  scale\n}\n");
    EXPECT_NE(find_state(model, "direction"), nullptr);
    EXPECT_NE(find_state(model, "scale"), nullptr);
    EXPECT_TRUE(model.diagnostics.empty());
}

// "N1 -- C" fills in the target of the floating note declared earlier under that alias; the notes
// themselves keep the order of the text.
TEST(StateReaderNotes, PlacedFloatingAndLinkedNotes) {
    const StateDiagramModel model = read_body(
        "note right of A : hello\nnote left of B\n  one\n  two\nend note\nnote as N1\n  body\nend note\n"
        "N1 -- C\nnote \"quoted\" as N2\nnote top of A : up\n");
    ASSERT_EQ(model.notes.size(), 5u);
    EXPECT_EQ(model.notes[0].target, "A");
    EXPECT_EQ(model.notes[0].position, NoteSide::Right);
    EXPECT_EQ(model.notes[0].text, "hello");
    EXPECT_EQ(model.notes[1].position, NoteSide::Left);
    EXPECT_EQ(model.notes[1].text, "one\ntwo");
    EXPECT_EQ(model.notes[2].alias, "N1");
    EXPECT_EQ(model.notes[2].target, "C");
    EXPECT_EQ(model.notes[2].text, "body");
    EXPECT_EQ(model.notes[3].alias, "N2");
    EXPECT_EQ(model.notes[3].text, "quoted");
    EXPECT_EQ(model.notes[4].position, NoteSide::Top);
    EXPECT_NE(find_state(model, "A"), nullptr);
    EXPECT_NE(find_state(model, "B"), nullptr);
    EXPECT_TRUE(model.diagnostics.empty());
}

// The body and the closing line go with the failed note, so "body" does not turn into a state.
// Reading goes on normally at B.
TEST(StateReaderNotes, UnreadableNoteSwallowsItsBody) {
    const StateDiagramModel model = read_body("note left of A x\n  body\nend note\nB\n");
    EXPECT_TRUE(model.notes.empty());
    const auto unread = diagnostics_with(model, "unrecognised statement");
    ASSERT_EQ(unread.size(), 3u);
    EXPECT_EQ(unread[0]->line, 2);
    EXPECT_EQ(unread[2]->line, 4);
    EXPECT_NE(find_state(model, "B"), nullptr);
    EXPECT_EQ(find_state(model, "body"), nullptr);
}

TEST(StateReaderAttributes, ClassStyleAndClickApplyNowOrLater) {
    const StateDiagramModel model = read_body(
        "A\nB\nclass A,B hot\nclass C warm\nstyle A fill:#f00\nstyle A stroke:#000\nstyle D fill:#f00\n"
        "click A href \"http://x\" \"tip\"\nC --> D\nstyle D stroke:#111\nclass A hot\nA:::hot\n");
    const StateInfo* a = find_state(model, "A");
    ASSERT_NE(a, nullptr);
    EXPECT_EQ(a->css_classes, (std::vector<std::string>{"hot"}));  // given three times, held once
    EXPECT_EQ(find_state(model, "B")->css_classes, (std::vector<std::string>{"hot"}));
    EXPECT_EQ(find_state(model, "C")->css_classes, (std::vector<std::string>{"warm"}));
    ASSERT_TRUE(a->style.has_value());
    EXPECT_TRUE(a->style->fill.empty());
    EXPECT_EQ(a->style->stroke, "#000000");
    // The style read at once wins over the one kept for later.
    const StateInfo* d = find_state(model, "D");
    ASSERT_TRUE(d->style.has_value());
    EXPECT_EQ(d->style->stroke, "#111111");
    // The waiting style is dropped whole and not merged, so its fill does not show up beside the
    // later stroke.
    EXPECT_TRUE(d->style->fill.empty());
    EXPECT_EQ(a->link_url, "http://x");
    EXPECT_EQ(a->link_tooltip, "tip");
    EXPECT_TRUE(has_key(model, "@class:C/warm"));
    EXPECT_EQ(key_at(model, 4), "@class:A/hot");
    EXPECT_TRUE(model.diagnostics.empty());
}

TEST(StateReaderAttributes, ClaimedLinesFillTheIncludedFieldsAndRecordNoKey) {
    const std::vector<std::int32_t> claims = {-1, -1, 3, 4};
    const StateDiagramModel model = read_body("A\nclass A hot\nstyle A fill:#f00\n", claims);
    const StateInfo* a = find_state(model, "A");
    EXPECT_EQ(a->included_css_classes, (std::vector<std::string>{"hot"}));
    EXPECT_TRUE(a->css_classes.empty());
    EXPECT_TRUE(a->included_style.has_value());
    EXPECT_FALSE(a->style.has_value());
    EXPECT_EQ(model.included_lines, (std::vector<std::int32_t>{3, 4}));
    // Claimed statements still take effect on the state, but leave no record that would tie them
    // to a line of this text.
    EXPECT_FALSE(has_key(model, "@class:A/hot"));
    EXPECT_FALSE(has_key(model, "@style:A"));
}

// Inside a block a bare "click" is a name like any other and becomes a state.
TEST(StateReaderAttributes, ClickInsideABlockIsAStateReference) {
    const StateDiagramModel model = read_body("state A {\n  click\n}\n");
    EXPECT_NE(find_state(model, "click"), nullptr);
}

TEST(StateReaderAttributes, ClassDefsOverlay) {
    const StateDiagramModel model = read_body("classDef hot fill:#f00\nclassDef hot stroke:#000\n");
    const auto found = model.class_defs.find("hot");
    ASSERT_NE(found, model.class_defs.end());
    EXPECT_EQ(found->second.style.fill, "#ff0000");
    EXPECT_EQ(found->second.style.stroke, "#000000");
    EXPECT_EQ(found->second.line, 3);
}

// The code "#38;" stands for "&". An id keeps it as written and only the label is decoded, so
// lookups must use the undecoded name, and a bare mention gets a label because the two differ.
TEST(StateReaderLabels, CompositesAndStatesWithMoreDescriptionAreDecoded) {
    const StateDiagramModel model =
        read_body("A : a#38;b\nA : more\nstate x#38;y {\n  X\n}\nz#38;w\nX : X\n[*] --> X\n");
    EXPECT_EQ(find_state(model, "A")->label, "a&b");
    EXPECT_EQ(find_state(model, "x#38;y")->label, "x&y");
    EXPECT_EQ(find_state(model, "z#38;w")->label, "z&w");
    EXPECT_EQ(find_state(model, "X")->label, "");
    // A generated id such as "[*]_start_root" must not end up as visible text, so start and end
    // states keep an empty label.
    for (const StateInfo& s : model.states) {
        if (diagram::statediag::is_pseudo_state_id(s.id)) {
            EXPECT_EQ(s.label, "") << s.id;
        }
    }
}

// The last accTitle wins and is trimmed. A "%%" cuts off the rest of that line, and the part cut
// off is not collected as a comment.
TEST(StateReaderAccessibility, TitleAndDescriptionForms) {
    const StateDiagramModel model = read_body("accTitle: First\naccTitle:  Second  %% gone\naccDescr: D\n");
    EXPECT_EQ(model.acc_title, "Second");
    EXPECT_EQ(model.acc_description, "D");
    EXPECT_TRUE(model.comments.empty());
}

TEST(StateReaderText, CarriageReturnsAndCommentsStayOutOfNamesAndLabels) {
    const StateDiagramModel model = parse_state_diagram(
        "stateDiagram-v2\r\nA --> B : go\r\nstate \"Said %% so\" as C %% kept\r\nstate X {\r\n  Y\r\n}\r\n", 0, "");
    EXPECT_TRUE(model.diagnostics.empty());
    ASSERT_EQ(model.transitions.size(), 1u);
    EXPECT_EQ(model.transitions[0].label, "go");
    const StateInfo* c = find_state(model, "C");
    ASSERT_NE(c, nullptr);
    EXPECT_EQ(c->label, "Said %% so");
    ASSERT_EQ(model.comments.size(), 1u);
    EXPECT_EQ(model.comments[0].line, 3);
    EXPECT_NE(find_composite(model, "X"), nullptr);
    EXPECT_EQ(key_at(model, 4), "X");
}

// The comparison covers order as well as content. Each list function is called twice for one pair
// of iterators, so both calls have to give access to the same lasting storage.
TEST(StateReaderWords, EditorWordLists) {
    EXPECT_EQ(std::vector<std::string_view>(note_side_words().begin(), note_side_words().end()),
              (std::vector<std::string_view>{"top", "bottom"}));
    EXPECT_EQ(std::vector<std::string_view>(mermaid_stereotype_words().begin(), mermaid_stereotype_words().end()),
              (std::vector<std::string_view>{"choice", "fork", "join"}));
}

}  // namespace
}  // namespace diagram::parser::statediag
