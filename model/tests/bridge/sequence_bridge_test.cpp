/*
 * Checks the conversion between a SequenceModel and the stored ViewContent in both directions.
 * Import tests compare the words and numbers written for model fields, export tests feed stored
 * content and look at the model read from it, and the round-trip tests chain the two, once with
 * YAML text in between. full_model is the shared input of three tests. The last test covers
 * check_sequence_content, which reports autonumber kinds and metadata keywords that the export
 * direction leaves out of the model.
 */
#include "model/bridge/sequence_bridge.hpp"

#include "diagram/plantuml/link_style_parse.hpp"
#include "diagram/sequence/sequence_arrows.hpp"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

using namespace diagram::sequence;
using app::model_bridge::check_sequence_content;
using app::model_bridge::sequence_diagram_to_model;
using app::model_bridge::sequence_model_to_diagram;

model::SequenceParticipant stored_participant(std::string id, std::string type = {}) {
    model::SequenceParticipant p;
    p.id = std::move(id);
    p.type = std::move(type);
    return p;
}

// The ends are fixed, since the tests that use this look at the arrow, its markers and its
// decoration.
model::SequenceMessage stored_message(std::string arrow_style, std::string decoration = {}) {
    model::SequenceMessage m;
    m.from = "p";
    m.to = "q";
    m.arrow_style = std::move(arrow_style);
    m.decoration = std::move(decoration);
    return m;
}

model::AutonumberDirective stored_autonumber(std::string kind, std::int32_t order = 0) {
    model::AutonumberDirective d;
    d.kind = std::move(kind);
    d.order = order;
    return d;
}

// A finished model in which every field holds a non-default value, so that a
// field the bridge forgets shows up in the round trip.
SequenceModel full_model() {
    // The values also have to avoid what the conversion normalises, or the round trip could not be
    // equal: a name that repeats the id, a dashed flag in the decoration, or activation depths
    // that differ from the ones worked out on the way back.
    SequenceModel m;
    ParticipantInfo alice;
    alice.id = "alice";
    alice.name = "Alice";
    alice.kind = ParticipantKind::actor;
    alice.color = "#f00";
    alice.icon = "user";
    alice.box_id = "b1";
    alice.box_key = 1;
    alice.declared_after_order = 3;
    alice.metadata = {{ParticipantMetadataKind::link, "{\"a\":\"x\"}"}, {ParticipantMetadataKind::details, "d"}};
    alice.stereotype = "<<S>>";
    alice.spot = diagram::StereotypeSpot{"C", "#00f"};
    alice.url = "https://x";
    alice.created_at = 0;
    alice.destroyed_at = 2;
    ParticipantInfo bob;
    bob.id = "bob";
    bob.kind = ParticipantKind::queue;
    m.participants = {alice, bob};

    MessageInfo hello;
    hello.from = "alice";
    hello.to = "bob";
    hello.label = "hello";
    hello.arrow_style = ArrowKind::half_lower_dashed;
    hello.activate_after = hello.deactivate_after = hello.deactivate_first = hello.is_return = true;
    hello.from_marker = ArrowMarker::cross;
    hello.to_marker = ArrowMarker::circle;
    // Dashing is already part of the arrow kind above, so the decoration text does not name it.
    // The import test expects this same text to be written back.
    hello.decoration = diagram::parser::plantuml::parse_link_style("#red;#blue,bold,norank,thickness=2");
    hello.slant_duration = 4;
    hello.anchor_label = "{a}";
    hello.is_parallel = hello.head_written_left = true;
    MessageInfo back;
    back.from = "bob";
    // No participant has this id, and the round trip expects none to be added for it, unlike the
    // undeclared "B" in the test of documented changes.
    back.to = "[";
    m.messages = {hello, back};

    // The last number is the depth, which is not stored. The way back has to work out 0 and 1
    // again from the other fields.
    m.activations = {ActivationInfo{"bob", 0, 1, "#eee", 3, -1, 0}, ActivationInfo{"bob", 0, 0, "", 4, 5, 1}};
    FragmentInfo loop;
    loop.kind = FragmentKind::par_over;
    loop.condition = "c";
    loop.tab_color = "#123";
    loop.secondary_label = "s";
    loop.sections = {FragmentSection{"first", 0, 0, "#1", 2}, FragmentSection{"second", 1, 0, "", 6}};
    loop.end_order = 7;
    m.fragments = {loop};
    m.notes = {NoteInfo{NotePosition::over, NoteShape::hnote, {"alice", "bob"}, "n", 1, "#ff0", true, true, 8}};
    m.boxes = {BoxInfo{"Box", "#aaa", 1, 0}, BoxInfo{"Inner", "", 2, 1}};
    m.dividers = {DividerInfo{"div", 1, 9}};
    m.delays = {DelayInfo{"wait", 2, 10}};
    m.refs = {RefInfo{{"alice"}, "see", 0, 11}};
    m.spacers = {SpacerInfo{45, 1, 12}};
    // A step of 0 and no step at all are different values, and one directive carries each so that
    // a mix-up would show.
    m.autonumber_directives = {AutonumberDirective{AutonumberKind::increment, 1, 13, "10", 0, "<b>", "A"},
                               AutonumberDirective{AutonumberKind::stop, 2, 14, "", std::nullopt, "", ""}};
    m.autoactivate_directives = {AutoactivateDirective{true, 0, 15}};
    m.title = "T";
    m.header = "H";
    m.footer = "F";
    m.caption = "C";
    m.legend = "L";
    m.legend_placement = {diagram::VerticalAlignment::Top, diagram::HorizontalAlignment::Right};
    m.hide_footbox = m.hide_unlinked = true;
    m.mainframe = "M";
    m.acc_title = "AT";
    m.acc_descr = "AD";
    return m;
}

// Default values must not leave any word or entry behind in the stored content.
TEST(SequenceImport, EmptyStateGivesEmptyPayload) {
    EXPECT_EQ(sequence_diagram_to_model(SequenceModel{}), model::ViewContent{});
}

TEST(SequenceImport, StoredFields) {
    auto content = sequence_diagram_to_model(full_model());
    ASSERT_EQ(content.participants.size(), 2u);
    const auto& alice = content.participants[0];
    EXPECT_EQ(alice.type, "actor");
    EXPECT_EQ(alice.metadata, (std::vector<model::ParticipantMetadataEntry>{{"link", "{\"a\":\"x\"}"}, {"details", "d"}}));
    EXPECT_EQ(alice.spot, "C");
    EXPECT_EQ(alice.spot_color, "#00f");
    EXPECT_EQ(content.participants[1].type, "queue");

    const auto& hello = content.messages[0];
    EXPECT_EQ(hello.arrow_style, "half_lower_dashed");
    EXPECT_EQ(hello.from_marker, "cross");
    EXPECT_EQ(hello.to_marker, "circle");
    EXPECT_EQ(hello.decoration, "#red;#blue,bold,norank,thickness=2");
    EXPECT_EQ(content.messages[1].decoration, "");
    EXPECT_EQ(content.messages[1].slant_duration, -1);
    EXPECT_EQ(content.messages[1].arrow_style, "solid");

    EXPECT_EQ(content.notes[0].position, "over");
    EXPECT_EQ(content.notes[0].shape, "hexagonal");
    EXPECT_EQ(content.fragments[0].type, "par_over");
    ASSERT_EQ(content.fragments[0].sections.size(), 2u);
    EXPECT_EQ(content.fragments[0].sections[1].condition, "second");
    EXPECT_EQ(content.fragments[0].sections[1].start_msg_idx, 1);
    // Six values are compared: the depth of 1 that this activation has in the model does not reach
    // the stored form.
    EXPECT_EQ(content.activations[1], (model::SequenceActivation{"bob", 0, 0, "", 4, 5}));
    EXPECT_EQ(content.autonumber_directives[0].kind, "increment");
    EXPECT_EQ(content.autonumber_directives[0].step, 0);
    EXPECT_EQ(content.autonumber_directives[1].step, std::nullopt);
    EXPECT_EQ(content.legend_placement, "top right");
    EXPECT_TRUE(content.hide_footbox && content.hide_unlinked);
    EXPECT_EQ(content.acc_descr, "AD");
}

// Raw numbers are cast to the enums to reach values that have no enumerator. 3 is still a
// participant kind, a note position and a fragment kind, but lies past the note shapes and
// markers, which then give an empty word. 9 is known to the fragments alone, and 40 to none, so
// each column falls back to its word for 0.
TEST(SequenceImport, StoredWords) {
    struct Case {
        std::uint32_t value;
        const char* participant_type;
        const char* note_position;
        const char* note_shape;
        const char* fragment_type;
        const char* marker;
    };
    const Case cases[] = {
        {0, "service", "left of", "", "loop", ""},
        {1, "actor", "right of", "hexagonal", "alt", "cross"},
        {2, "boundary", "over", "rounded", "opt", "circle"},
        {3, "control", "across", "", "par", ""},
        {9, "service", "left of", "", "partition", ""},
        {40, "service", "left of", "", "loop", ""},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.value);
        SequenceModel m;
        m.participants.resize(1);
        m.participants[0].kind = static_cast<ParticipantKind>(c.value);
        m.notes.resize(1);
        m.notes[0].position = static_cast<NotePosition>(c.value);
        m.notes[0].shape = static_cast<NoteShape>(c.value);
        m.fragments.resize(1);
        m.fragments[0].kind = static_cast<FragmentKind>(c.value);
        m.messages.resize(1);
        m.messages[0].from_marker = static_cast<ArrowMarker>(c.value);
        auto content = sequence_diagram_to_model(m);
        EXPECT_EQ(content.participants[0].type, c.participant_type);
        EXPECT_EQ(content.notes[0].position, c.note_position);
        EXPECT_EQ(content.notes[0].shape, c.note_shape);
        EXPECT_EQ(content.fragments[0].type, c.fragment_type);
        EXPECT_EQ(content.messages[0].from_marker, c.marker);
    }
}

// An axis at 0 adds no word, and the vertical word comes first, so 1 and 2 give "top right" while
// 0 and 2 give just "right". Each text is also read back to the same pair.
TEST(SequenceImport, LegendPlacementWords) {
    struct Case {
        std::uint8_t vertical;
        std::uint8_t horizontal;
        const char* words;
    };
    const Case cases[] = {{0, 0, ""}, {0, 1, "left"}, {0, 2, "right"}, {1, 0, "top"}, {1, 1, "top left"}, {1, 2, "top right"}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.words);
        SequenceModel m;
        m.legend_placement = {static_cast<diagram::VerticalAlignment>(c.vertical),
                              static_cast<diagram::HorizontalAlignment>(c.horizontal)};
        auto content = sequence_diagram_to_model(m);
        EXPECT_EQ(content.legend_placement, c.words);
        auto back = sequence_model_to_diagram(content);
        EXPECT_EQ(back.legend_placement, m.legend_placement);
    }
}

TEST(SequenceRoundTrip, FinishedModelComesBackEqual) {
    SequenceModel m = full_model();
    EXPECT_EQ(sequence_model_to_diagram(sequence_diagram_to_model(m)), m);
}

TEST(SequenceRoundTrip, ThroughStoredYaml) {
    SequenceModel m = full_model();
    // Bytes that are not valid UTF-8 have to come back unchanged from the YAML text, not be
    // replaced or cut.
    m.messages[0].label = "bad \xff\xfe utf-8";
    auto text = model::sequence_yaml_text(sequence_diagram_to_model(m));
    EXPECT_EQ(sequence_model_to_diagram(model::sequence_from_yaml_text(text)), m);
}

// Collects the differences a round trip is expected to make. A name equal to the id comes back
// empty, and "B", which only a message mentions, becomes a participant. The dashed flag moves into
// the arrow kind, turning sync into return_. Two equal activations with depth 0 come back with
// depths 1 and 0, since depth is computed anew.
TEST(SequenceRoundTrip, DocumentedChanges) {
    SequenceModel m;
    ParticipantInfo same;
    same.id = same.name = "A";
    m.participants = {same};
    m.messages.resize(1);
    m.messages[0].from = "A";
    m.messages[0].to = "B";
    m.messages[0].arrow_style = ArrowKind::sync;
    m.messages[0].decoration.dashed = true;
    m.activations = {ActivationInfo{"A", 0, 0, "", 0, 0, 0}, ActivationInfo{"A", 0, 0, "", 0, 0, 0}};
    auto back = sequence_model_to_diagram(sequence_diagram_to_model(m));
    // The size is asserted first because the checks below index the second participant.
    ASSERT_EQ(back.participants.size(), 2u);
    EXPECT_EQ(back.participants[0].name, "");
    EXPECT_EQ(back.participants[1].id, "B");
    EXPECT_EQ(back.messages[0].arrow_style, ArrowKind::return_);
    EXPECT_FALSE(back.messages[0].decoration.dashed);
    EXPECT_EQ(back.activations[0].depth, 1);
    EXPECT_EQ(back.activations[1].depth, 0);
}

TEST(SequenceExport, EmptyPayload) {
    EXPECT_EQ(sequence_model_to_diagram(model::ViewContent{}), SequenceModel{});
}

// Words are matched exactly, including case, and an unknown one gives a fallback instead of an
// error. "participant" is itself not a stored word; the plain kind is stored as "service", and all
// three spellings here end as that kind. An unknown arrow word reads as sync, although a message
// left at its defaults is stored as "solid".
TEST(SequenceExport, UnknownWordsReadAsDefaults) {
    model::ViewContent content;
    content.participants = {stored_participant("p", "participant"), stored_participant("q", "Actor"),
                            stored_participant("r", "service")};
    content.messages = {stored_message("Return")};
    content.messages[0].from_marker = "X";
    content.messages[0].to_marker = "circle";
    content.notes.resize(1);
    // The stored word is "left of", so "left" is unknown and reads as right. The note then keeps
    // just the first of its two participants, whereas the over note in full_model keeps both.
    content.notes[0].position = "left";
    content.notes[0].participants = {"p", "q"};
    content.notes[0].shape = "Rounded";
    content.fragments.resize(2);
    content.fragments[0].type = "Loop";
    // A known word next to the unknown one shows that the fallback to loop is not applied to every
    // fragment.
    content.fragments[1].type = "critical";
    auto state = sequence_model_to_diagram(content);
    for (const auto& p : state.participants) EXPECT_EQ(p.kind, ParticipantKind::participant) << p.id;
    EXPECT_EQ(state.messages[0].arrow_style, ArrowKind::sync);
    EXPECT_EQ(state.messages[0].from_marker, ArrowMarker::none);
    EXPECT_EQ(state.messages[0].to_marker, ArrowMarker::circle);
    EXPECT_EQ(state.notes[0].position, NotePosition::right);
    EXPECT_EQ(state.notes[0].participants, std::vector<std::string>{"p"});
    EXPECT_EQ(state.notes[0].shape, NoteShape::note);
    EXPECT_EQ(state.fragments[0].kind, FragmentKind::loop);
    EXPECT_EQ(state.fragments[1].kind, FragmentKind::critical);
}

// Dashing ends up in one place: the arrow kind changes to its dashed counterpart and the flag is
// cleared, while the rest of the decoration, such as the colour, stays. "return" with "dashed"
// remains return_, and "dotted" leaves async as it is.
TEST(SequenceExport, DecorationFoldsDashedIntoArrow) {
    struct Case {
        const char* arrow_style;
        const char* decoration;
        ArrowKind kind;
        const char* color;
    };
    const Case cases[] = {
        {"sync", "dashed", ArrowKind::return_, ""},
        {"solid", "#red,dashed", ArrowKind::dashed, "#red"},
        {"return", "dashed", ArrowKind::return_, ""},
        {"half_upper_thin", "dashed", ArrowKind::half_upper_thin_dashed, ""},
        {"async", "dotted", ArrowKind::async, ""},
        {"nonsense", "", ArrowKind::sync, ""},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.arrow_style) + " " + c.decoration);
        model::ViewContent content;
        content.messages = {stored_message(c.arrow_style, c.decoration)};
        // Copies the message, because the model it comes from is a temporary that is gone after
        // this statement.
        auto message = sequence_model_to_diagram(content).messages.at(0);
        EXPECT_EQ(message.arrow_style, c.kind);
        EXPECT_FALSE(message.decoration.dashed);
        EXPECT_EQ(message.decoration.color, c.color);
    }
}

// Reading is looser than writing: the two words may come in either order and a tab separates them
// as well. "left right" ends as right, and an unknown word, "Top" included, leaves its axis at 0.
TEST(SequenceExport, LegendPlacementReading) {
    struct Case {
        const char* words;
        std::uint8_t vertical;
        std::uint8_t horizontal;
    };
    const Case cases[] = {{"top right", 1, 2}, {"right top", 1, 2}, {"", 0, 0}, {"top\tleft", 1, 1},
                          {"left right", 0, 2}, {"middle", 0, 0}, {"Top", 0, 0}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.words);
        model::ViewContent content;
        content.legend_placement = c.words;
        auto state = sequence_model_to_diagram(content);
        EXPECT_EQ(static_cast<int>(state.legend_placement.vertical), c.vertical);
        EXPECT_EQ(static_cast<int>(state.legend_placement.horizontal), c.horizontal);
    }
}

// List entries with an unknown word are dropped here, where single fields would fall back to a
// default. Of three directives "Stop" goes, so "off" moves from index 2 to 1 and keeps its order
// of 3. A spot colour without a spot gives no spot, while a spot without a colour is kept with an
// empty one.
TEST(SequenceExport, DropsUnknownEntriesAndSpots) {
    model::ViewContent content;
    auto p = stored_participant("A");
    p.metadata = {{"Link", "x"}, {"links", "y"}, {"", "z"}};
    p.spot_color = "#fff";
    auto q = stored_participant("B");
    q.spot = "E";
    content.participants = {p, q};
    content.autonumber_directives = {stored_autonumber("start"), stored_autonumber("Stop"), stored_autonumber("off", 3)};
    content.autonumber_directives[0].counter = "1";
    auto state = sequence_model_to_diagram(content);
    EXPECT_EQ(state.participants[0].metadata, (std::vector<ParticipantMetadata>{{ParticipantMetadataKind::links, "y"}}));
    EXPECT_EQ(state.participants[0].spot, std::nullopt);
    EXPECT_EQ(state.participants[1].spot, (diagram::StereotypeSpot{"E", ""}));
    ASSERT_EQ(state.autonumber_directives.size(), 2u);
    EXPECT_EQ(state.autonumber_directives[0].counter, "1");
    EXPECT_EQ(state.autonumber_directives[1].kind, AutonumberKind::off);
    EXPECT_EQ(state.autonumber_directives[1].order, 3);
}

// Messages about directives come first, then those about participants, each group in stored order.
// The word is appended as it stands, so an empty kind leaves the message ending in a blank and
// "link " keeps its own. The whole list is compared, so an extra message fails as well.
TEST(SequenceCheck, Messages) {
    struct Case {
        const char* name;
        std::vector<std::string> kinds;
        std::vector<std::pair<std::string, std::vector<std::string>>> metadata;
        std::vector<std::string> expected;
    };
    const Case cases[] = {
        {"clean", {"start", "stop", "off", "resume", "increment"}, {{"A", {"link", "links", "properties", "details"}}}, {}},
        {"case", {"Start"}, {}, {"Unknown autonumber directive kind: Start"}},
        {"empty kind", {""}, {}, {"Unknown autonumber directive kind: "}},
        {"empty keyword", {}, {{"A", {""}}}, {"Unknown participant statement of 'A': "}},
        {"trailing blank", {}, {{"A", {"link", "link "}}}, {"Unknown participant statement of 'A': link "}},
        {"order",
         {"x", "start", "y"},
         {{"P", {"bad"}}},
         {"Unknown autonumber directive kind: x", "Unknown autonumber directive kind: y",
          "Unknown participant statement of 'P': bad"}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        model::ViewContent content;
        for (const auto& kind : c.kinds) content.autonumber_directives.push_back(stored_autonumber(kind));
        for (const auto& [id, keywords] : c.metadata) {
            auto p = stored_participant(id);
            // The text is the same for each entry, as the expected messages depend on the keyword
            // and the participant's id.
            for (const auto& keyword : keywords) p.metadata.push_back({keyword, "t"});
            content.participants.push_back(p);
        }
        EXPECT_EQ(check_sequence_content(content), c.expected);
    }
}

}  // namespace
