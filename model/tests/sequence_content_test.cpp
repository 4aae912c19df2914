/*
 * Tests how a view's trivia records and its sequence diagram content go to YAML and come back.
 * Trivia reading drops most bad items and adds a warning, while a value of the wrong YAML type
 * throws. Sequence content is checked by round trips, by a literal text that fixes key order and
 * quoting, and by small inputs that show the reading defaults. Two builders supply the content:
 * one mixes defaults with zero values, the other fills the fields with distinctive values.
 */
#include <gtest/gtest.h>
#include <yaml-cpp/yaml.h>

#include "model/canonical_yaml.hpp"
#include "model/sequence_content.hpp"
#include "model/view_trivia.hpp"

namespace model {
namespace {

// One input for the trivia reader, with the number of records that must survive in each list and
// the exact warnings in order.
struct TriviaCase {
    const char* name;
    const char* view_yaml;
    std::size_t trivia;
    std::size_t placements;
    std::size_t directives;
    std::vector<std::string> warnings;
};

class TriviaRead : public ::testing::TestWithParam<TriviaCase> {};

TEST_P(TriviaRead, DropsBadItemsWithWarnings) {
    const TriviaCase& c = GetParam();
    View view;
    std::vector<std::string> warnings;
    // The reader fills the view and appends to the warnings, so both start empty here to make the
    // counts exact.
    read_view_trivia(YAML::Load(c.view_yaml), view, warnings);
    EXPECT_EQ(view.trivia.size(), c.trivia);
    EXPECT_EQ(view.placements.size(), c.placements);
    EXPECT_EQ(view.raw_directives.size(), c.directives);
    EXPECT_EQ(warnings, c.warnings);
}

// An unknown slot ends the reading of an item before its odd kind is looked at, so one warning
// results; a placement reads both its statement and its next object, so it can give two. An
// unknown dialect leaves a trivia item in place but removes a raw directive. Values that are not
// sequences are skipped without a warning. The name field becomes the test name, so it must be
// unique and use only letters, digits and underscores.
INSTANTIATE_TEST_SUITE_P(
    Cases, TriviaRead,
    ::testing::Values(
        TriviaCase{"no_target", "trivia: [{text: x}]", 0, 0, 0, {"trivia anchor without a target"}},
        TriviaCase{"capital_target", "trivia: [{target: Element}]", 0, 0, 0, {"unknown trivia target: Element"}},
        TriviaCase{"bad_slot_stops_early", "trivia: [{target: element, slot: Before, kind: odd}]", 0, 0, 0,
                   {"unknown trivia slot: Before"}},
        TriviaCase{"bad_kind", "trivia: [{target: element, kind: odd}]", 0, 0, 0, {"unknown trivia kind: odd"}},
        TriviaCase{"unknown_dialect_kept", "trivia: [{target: element, kind: verbatim, verbatim: markdown}]", 1,
                   0, 0, {"unknown dialect: markdown"}},
        TriviaCase{"placement_scalar", "placements: [plain]", 0, 0, 0, {"placement without a next object"}},
        TriviaCase{"placement_two_warnings",
                   "placements: [{statement: {target: nope}, next: {kind: thing}}]", 0, 0, 0,
                   {"unknown trivia target: nope", "unknown next object kind: thing"}},
        TriviaCase{"placement_missing_statement", "placements: [{next: {kind: none}}]", 0, 0, 0,
                   {"trivia anchor without a target"}},
        TriviaCase{"placement_bad_scope",
                   "placements: [{statement: {target: element}, scope: {kind: room}, next: {kind: none}}]", 0, 0,
                   0, {"unknown scope object kind: room"}},
        TriviaCase{"placement_without_scope", "placements: [{statement: {target: element}, next: {kind: element}}]",
                   0, 1, 0, {}},
        TriviaCase{"directive_without_dialect", "raw_directives: [{id: a}, plain]", 0, 0, 0,
                   {"raw directive without a dialect", "raw directive without a dialect"}},
        TriviaCase{"directive_markdown", "raw_directives: [{dialect: markdown}]", 0, 0, 0,
                   {"unknown dialect: markdown"}},
        TriviaCase{"directive_empty_texts", "raw_directives: [{dialect: plantuml}]", 0, 0, 1, {}},
        TriviaCase{"not_sequences", "{trivia: 1, placements: {a: 1}, raw_directives: ~}", 0, 0, 0, {}}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(TriviaRecords, RoundTripThroughADocumentKeepsEveryField) {
    CanonicalDocument doc;
    View view;
    view.id = "v";
    // The two items cover a dialect that is set and one that is absent, and the text with a
    // newline must survive the YAML quoting.
    view.trivia = {
        {{TriviaTarget::end, "", ""}, TriviaSlot::body_end, TriviaKind::verbatim, "keep\nthis",
         diagram::text::Dialect::plantuml, "scope"},
        {{TriviaTarget::class_def, "owner", "part"}, TriviaSlot::before, TriviaKind::gap, "", std::nullopt, ""},
    };
    view.placements = {{{TriviaTarget::member, "c", "m"}, {ObjectKind::stream, "s"}, {ObjectKind::none, ""}}};
    // A directive with empty texts is still a record, because only its dialect is required.
    view.raw_directives = {{"", "", diagram::text::Dialect::plantuml}, {"x", "%%{init}%%", diagram::text::Dialect::mermaid}};
    doc.add_view(view);
    // This goes through the whole document writer and reader, so a trivia field lost at either end
    // makes the view comparison fail.
    const CanonicalReadResult back = read_canonical_yaml(write_canonical_yaml(doc).text);
    ASSERT_TRUE(back.ok) << back.error;
    EXPECT_TRUE(back.warnings.empty());
    EXPECT_EQ(back.document.views().front(), view);
}

TEST(TriviaRecords, UnknownDialectIsWrittenWithoutVerbatimKey) {
    View view;
    std::vector<std::string> warnings;
    // The item survives with a warning, but no dialect is stored for it, so writing it again
    // leaves the key out instead of repeating "markdown".
    read_view_trivia(YAML::Load("trivia: [{target: element, kind: verbatim, verbatim: markdown, owner: ~}]"), view,
                     warnings);
    ASSERT_EQ(view.trivia.size(), 1u);
    // A YAML null converted to text becomes the word "null", not an empty string.
    EXPECT_EQ(view.trivia[0].anchor.owner, "null");
    EXPECT_FALSE(trivia_to_yaml(view.trivia[0])["verbatim"].IsDefined());
}

TEST(TriviaRecords, NonTextValueFailsTheRead) {
    View view;
    std::vector<std::string> warnings;
    // A sequence where text is expected is not one of the tolerated faults: the conversion throws,
    // and no warning stands in for it.
    EXPECT_THROW(read_view_trivia(YAML::Load("trivia: [{target: element, text: [1]}]"), view, warnings),
                 YAML::Exception);
}

// ---- sequence content ----

ViewContent full_content() {
    ViewContent c;
    SequenceParticipant p;
    p.id = "a";
    p.name = "Alice";
    p.type = "actor";
    p.metadata = {{"link", "x"}};
    // Zero is a real value here, since the field defaults to -1; the writer must not treat it as
    // unset.
    p.created_at = 0;
    p.box_key = 2;
    // The second participant is left at its defaults, to show that unset fields stay out of the
    // YAML and that an empty record still keeps its place.
    c.participants = {p, {}};
    SequenceMessage m;
    m.from = "a";
    // No participant has the id "b", and content reading does not check such references.
    m.to = "b";
    m.arrow_style = "async";
    m.activate_after = true;
    m.slant_duration = 0;
    m.head_written_left = true;
    c.messages = {m};
    c.notes = {{"n", "over", {"a", "b"}, "rounded", "", true, false, 1, 2}};
    c.boxes = {{"Box", "", 2, 0}};
    // The second fragment has no sections; its empty list must survive as well.
    c.fragments = {{"alt", "x > 1", "", "", {{"yes", 0, 1, "", 0}, {"no", 1, 1, "#f00", 3}}, 1},
                   {"loop", "", "", "", {}, 0}};
    c.dividers = {{"--", 1, 0}};
    c.delays = {{"...", 1, 1}};
    c.refs = {{{"a"}, "see", 0, 0}};
    c.spacers = {{0, 1, 0}};
    c.activations = {{"b", 0, -1, "", 0, 2}};
    // The step is optional: 0 on the first directive and absent on the second are different
    // states, and both must come back as they were.
    c.autonumber_directives = {{"start", 0, "10", 0, "", "", 0}, {"stop", 1, "", std::nullopt, "", "", 0}};
    c.autoactivate_directives = {{false, 0, 0}, {true, 1, 1}};
    c.title = "T";
    c.hide_footbox = true;
    c.hide_unlinked = true;
    c.acc_descr = "d";
    return c;
}

TEST(SequenceContent, RoundTripGivesTheSameContent) {
    const ViewContent c = full_content();
    EXPECT_EQ(sequence_from_yaml_text(sequence_yaml_text(c)), c);
}

// Every field away from its default, so that a key the writer or the reader
// drops, renames or moves shows in the text.
ViewContent every_field_content() {
    ViewContent c;
    // The values are given by position, so a field added or moved in the record shifts those after
    // it. Zero for created_at counts as away from its default of -1.
    SequenceParticipant p{"a", "Alice", "actor", "#f00", "user", "b1", {{"link", "x"}, {"details", "d"}},
                          0, 3, "<<S>>", "C", "#00f", "https://x", 2, 5};
    c.participants = {p};
    SequenceMessage m{"a", "b", "hi", "async", true, true, true, true, "cross", "circle", "#red,bold", 4, "{x}",
                      true, true};
    c.messages = {m};
    c.notes = {{"n", "over", {"a", "b"}, "rounded", "#ff0", true, true, 1, 2}};
    c.boxes = {{"Box", "#aaa", 2, 1}};
    c.fragments = {{"alt", "x", "#123", "s", {{"yes", 0, 1, "#1", 3}}, 4}};
    // The order values run 6, 7, 8 and 9 through dividers, delays, refs and spacers, so a mix-up
    // between these lists shows in the text.
    c.dividers = {{"--", 1, 6}};
    c.delays = {{"...", 2, 7}};
    c.refs = {{{"a"}, "see", 1, 8}};
    c.spacers = {{45, 1, 9}};
    // The -1 values are written out as they are: a missing start_msg_idx would read back as 0.
    c.activations = {{"b", -1, 1, "#eee", 10, -1}};
    c.autonumber_directives = {{"start", 1, "10", 2, "<b>", "A", 5}};
    c.title = "T";
    c.header = "H";
    c.footer = "F";
    c.caption = "C";
    c.legend = "L";
    c.legend_placement = "top right";
    c.hide_footbox = true;
    c.autoactivate_directives = {{true, 2, 11}};
    c.hide_unlinked = true;
    c.mainframe = "M";
    c.acc_title = "AT";
    c.acc_descr = "AD";
    return c;
}

TEST(SequenceContent, EveryFieldIsPinnedAndReadBack) {
    const ViewContent c = every_field_content();
    const std::string text = sequence_yaml_text(c);
    // The keys follow the writer's order, not the order of assignment above: autonumber_directives
    // comes before dividers. The literal starts right after the parenthesis and ends without a
    // newline, so the writer must add neither. Only some texts are quoted, such as those starting
    // with "#" or "{"; a change in key order or quoting breaks stored text and must be made here
    // too.
    EXPECT_EQ(text, R"(participants:
  - id: a
    name: Alice
    type: actor
    color: "#f00"
    icon: user
    box_id: b1
    metadata:
      - keyword: link
        text: x
      - keyword: details
        text: d
    created_at: 0
    destroyed_at: 3
    stereotype: <<S>>
    spot: C
    spot_color: "#00f"
    url: https://x
    box_key: 2
    declared_after_order: 5
messages:
  - from: a
    to: b
    label: hi
    arrow_style: async
    activate_after: true
    deactivate_after: true
    deactivate_first: true
    is_return: true
    from_marker: cross
    to_marker: circle
    decoration: "#red,bold"
    slant_duration: 4
    anchor_label: "{x}"
    is_parallel: true
    head_written_left: true
notes:
  - text: n
    position: over
    participants:
      - a
      - b
    shape: rounded
    color: "#ff0"
    is_parallel: true
    is_aligned: true
    after_msg_idx: 1
    order: 2
boxes:
  - name: Box
    color: "#aaa"
    key: 2
    parent_key: 1
fragments:
  - type: alt
    condition: x
    tab_color: "#123"
    secondary_label: s
    sections:
      - condition: yes
        color: "#1"
        start_msg_idx: 0
        end_msg_idx: 1
        order: 3
    end_order: 4
autonumber_directives:
  - kind: start
    after_msg_idx: 1
    counter: 10
    step: 2
    format: <b>
    level: A
    order: 5
dividers:
  - text: --
    after_msg_idx: 1
    order: 6
delays:
  - text: ...
    after_msg_idx: 2
    order: 7
refs:
  - label: see
    after_msg_idx: 1
    order: 8
    participants:
      - a
spacers:
  - pixels: 45
    after_msg_idx: 1
    order: 9
activations:
  - participant_id: b
    start_msg_idx: -1
    end_msg_idx: 1
    color: "#eee"
    start_order: 10
    end_order: -1
title: T
header: H
footer: F
caption: C
legend: L
legend_placement: top right
hide_footbox: true
autoactivate_directives:
  - on: true
    after_msg_idx: 2
    order: 11
hide_unlinked: true
mainframe: M
acc_title: AT
acc_descr: AD)");
    // Plain scalars such as "yes" and "10" are still read as text for condition and counter, so
    // leaving them unquoted loses nothing.
    EXPECT_EQ(sequence_from_yaml_text(text), c);
}

// Records shared with the diagram model have other defaults there; a stored
// entry without the key reads as the stored default.
TEST(SequenceContent, MissingKeysReadAsStoredDefaults) {
    // Null and empty-list entries stand beside partial maps, to show that they become records with
    // default values and are not dropped: two sections and three directives result.
    const ViewContent c = sequence_from_yaml_text(
        "fragments: [{sections: [{condition: a, start_msg_idx: 2}, ~]}]\n"
        "autoactivate_directives: [{after_msg_idx: 1}, ~, []]\n"
        "activations: [{participant_id: p}]\n");
    ASSERT_EQ(c.fragments.at(0).sections.size(), 2u);
    for (const auto& section : c.fragments[0].sections) EXPECT_EQ(section.end_msg_idx, 0);
    EXPECT_EQ(c.fragments[0].sections[0].start_msg_idx, 2);
    ASSERT_EQ(c.autoactivate_directives.size(), 3u);
    // The stored default is true, so an entry that lacks the key switches automatic activation on.
    for (const auto& directive : c.autoactivate_directives) EXPECT_TRUE(directive.on);
    EXPECT_EQ(c.activations.at(0).start_msg_idx, 0);
    EXPECT_EQ(c.activations[0].end_msg_idx, 0);
}

TEST(SequenceContent, EmptyContentIsAnEmptyMap) {
    // Default content writes no keys at all, and the empty map is spelled out so that the text
    // still parses as a map.
    EXPECT_EQ(sequence_yaml_text({}), "{}");
    EXPECT_EQ(sequence_from_yaml_text("{}"), ViewContent{});
}

TEST(SequenceContent, WrittenKeysFollowTheirConditions) {
    const YAML::Node y = sequence_to_yaml(full_content());
    std::vector<std::string> keys;
    // yaml-cpp iterates a map in insertion order, so this compares the order of the keys as well
    // as their presence.
    for (auto it = y.begin(); it != y.end(); ++it) keys.push_back(it->first.Scalar());
    EXPECT_EQ(keys, (std::vector<std::string>{"participants", "messages", "notes", "boxes", "fragments",
                                              "autonumber_directives", "dividers", "delays", "refs", "spacers",
                                              "activations", "title", "hide_footbox", "autoactivate_directives",
                                              "hide_unlinked", "acc_descr"}));
    // Whether a default is omitted differs by field. The unset created_at, a false is_aligned and
    // a zero pixels are left out, while an empty box color and an empty section list are written.
    EXPECT_FALSE(y["participants"][1]["created_at"].IsDefined());
    EXPECT_EQ(y["participants"][0]["created_at"].as<int>(), 0);
    EXPECT_FALSE(y["participants"][0]["declared_after_order"].IsDefined());
    EXPECT_TRUE(y["boxes"][0]["color"].IsDefined());
    EXPECT_TRUE(y["fragments"][1]["sections"].IsSequence());
    // A step of 0 is written because it has a value; only an absent step leaves the key out.
    EXPECT_EQ(y["autonumber_directives"][0]["step"].as<int>(), 0);
    EXPECT_FALSE(y["autonumber_directives"][1]["step"].IsDefined());
    // False has to be written, since a missing key would read back as true.
    EXPECT_EQ(y["autoactivate_directives"][0]["on"].Scalar(), "false");
    EXPECT_FALSE(y["notes"][0]["is_aligned"].IsDefined());
    EXPECT_FALSE(y["spacers"][0]["pixels"].IsDefined());
}

TEST(SequenceContent, ReadingDefaultsAndLenientFlags) {
    // Flags on a message are lenient: "maybe" gives false and "Yes" gives true. Lists given as
    // scalars, such as notes and the participants of a ref, read as empty, and an empty title
    // becomes the text "null".
    const ViewContent c = sequence_from_yaml(YAML::Load(
        "participants: [{}, ~]\nmessages: [{is_return: maybe, is_parallel: Yes}]\nautoactivate_directives: [{}]\n"
        "title: \nnotes: single\nrefs: [{participants: a}]\nfragments: [{type: loop}]"));
    ASSERT_EQ(c.participants.size(), 2u);
    EXPECT_EQ(c.participants[0].created_at, -1);
    EXPECT_FALSE(c.messages[0].is_return);
    EXPECT_TRUE(c.messages[0].is_parallel);
    EXPECT_TRUE(c.autoactivate_directives[0].on);
    EXPECT_EQ(c.title, "null");
    EXPECT_TRUE(c.notes.empty());
    EXPECT_TRUE(c.refs[0].participants.empty());
    EXPECT_TRUE(c.fragments[0].sections.empty());
}

TEST(SequenceContent, StrictFailures) {
    // The content flag hide_footbox and the directive's "on" are strict, unlike the message flags.
    // A bare word as a participant throws too, though a null entry is accepted as a default
    // record.
    for (const char* text : {"hide_footbox: maybe", "title: [1]", "participants: [bare]",
                             "messages: [{slant_duration: soon}]", "autoactivate_directives: [{on: perhaps}]"}) {
        EXPECT_THROW(sequence_from_yaml(YAML::Load(text)), YAML::Exception) << text;
    }
}

TEST(SequenceContent, NonSequenceViewsKeepNoContent) {
    // The participants key is ignored because of the view's type; the read still succeeds and the
    // content stays at its empty alternative.
    const CanonicalReadResult r =
        read_canonical_yaml("korvane_document: diagram\nview: {id: v, type: ClassDiagram, participants: [{id: a}]}");
    ASSERT_TRUE(r.ok);
    EXPECT_TRUE(std::holds_alternative<std::monostate>(r.document.views().front().content));
}

}  // namespace
}  // namespace model
