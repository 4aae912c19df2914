/*
 * Exercises the pairs of functions that read typed diagram records out of string properties and
 * write them back onto relationships and elements. The tests fill a property map by hand, turn it
 * into an edge, subgraph or node record, write that record to an object and check which keys
 * survive. Text the reader cannot understand does not come back unchanged: the write erases it or
 * replaces it with the spelling of the fallback. The flag a writer returns tells whether it
 * altered the object, so an unchanged round trip has to give false.
 */
#include <gtest/gtest.h>

#include "model/bridge/flow_carry_over.hpp"

using namespace app::model_bridge;

namespace {

// Builds a relationship with nothing but properties set. A key listed twice keeps its last value,
// since each pair is assigned in turn.
model::Relationship relationship_with(std::initializer_list<std::pair<const char*, const char*>> keys) {
    model::Relationship r;
    for (const auto& [k, v] : keys) r.properties[k] = v;
    return r;
}

// An empty map must read as the default record, and writing that record must neither add keys nor
// report a change. Otherwise every edge without activity data would look modified.
TEST(EdgeActivityRows, DefaultRecordWritesNothing) {
    model::Relationship r;
    const diagram::EdgeActivityInfo info = edge_activity_info_from_properties(r.properties);
    EXPECT_TRUE(is_default_edge_activity(info));
    EXPECT_FALSE(write_edge_activity_properties(r, info));
    EXPECT_TRUE(r.properties.empty());
}

// One stored property and the text expected under the same key after a read and a write.
struct RowCase {
    const char* key;
    const char* stored;
    const char* written_back;  // empty: erased
};

class EdgeActivityRowTexts : public ::testing::TestWithParam<RowCase> {};

// The expected flag is derived from the row itself: a change is due exactly when the stored text
// differs from what is written back. The row activity_branch "Yes" ends up empty and expects true,
// while "back_edge" stays and expects false.
TEST_P(EdgeActivityRowTexts, ReadThenWriteBack) {
    const RowCase& c = GetParam();
    model::Relationship r = relationship_with({{c.key, c.stored}});
    const diagram::EdgeActivityInfo info = edge_activity_info_from_properties(r.properties);
    const bool changed = write_edge_activity_properties(r, info);
    EXPECT_EQ(model::find_property(r.properties, c.key), c.written_back);
    EXPECT_EQ(changed, std::string_view(c.stored) != c.written_back);
}

// Keywords match by exact spelling, so "TRUE", "1" and "Many" are erased where "true" and "many"
// stay. In edge_strokes a readable colour comes back in upper case, and a colour with alpha 00 is
// dropped while its "Thick" stays. The unknown "dashed" turns into "Solid", and an entry with a
// bad second colour becomes an empty string but keeps its place. An empty or unreadable list
// removes the key.
INSTANTIATE_TEST_SUITE_P(
    Rows, EdgeActivityRowTexts,
    ::testing::Values(RowCase{"activity_branch", "Yes", ""}, RowCase{"activity_branch", "back_edge", "back_edge"},
                      RowCase{"puml_edge_written_backwards", "TRUE", ""},
                      RowCase{"puml_edge_written_backwards", "1", ""},
                      RowCase{"puml_edge_written_backwards", "true", "true"},
                      RowCase{"crow_foot_from", "many", "many"}, RowCase{"crow_foot_from", "Many", ""},
                      RowCase{"crow_foot_to", "one", ""}, RowCase{"edge_direction_hint", "left", "left"},
                      RowCase{"puml_edge_middle_glyph", "ball_in_sockets", "ball_in_sockets"},
                      RowCase{"puml_edge_middle_glyph", "socket", ""},
                      RowCase{"stereotypes", R"(["a","b"])", R"(["a","b"])"},
                      RowCase{"stereotypes", "[]", ""},
                      RowCase{"edge_strokes", R"(["#aabbcc Dashed","Dotted","","#11223300 Thick"])",
                              R"(["#AABBCC Dashed","Dotted","","Thick"])"},
                      RowCase{"edge_strokes", R"(["dashed"])", R"(["Solid"])"},
                      RowCase{"edge_strokes", R"(["#aabbcc #nothex"])", R"([""])"},
                      RowCase{"edge_strokes", "[]", ""}, RowCase{"edge_strokes", "not json", ""}),
    [](const auto& info) { return std::to_string(info.index); });

// Covers three starting points in turn: keys of both alternatives at once, an activity key with an
// unreadable role, and an element with only a stereotype.
TEST(SubgraphDetail, AlternativesAndWriteBack) {
    model::Element both;
    both.properties = {{"component_container_kind", "node"}, {"activity_role", "swimlane"},
                       {"activity_lane_alias", "L"}, {"stereotype", "s"}};
    auto detail = subgraph_detail_from_properties(both.properties);
    ASSERT_NE(detail, nullptr);
    // With both sets of keys present, the component container kind decides the alternative and the
    // activity role is not consulted.
    ASSERT_EQ(diagram::subgraph_detail_kind(*detail), diagram::SubgraphDetailKind::ComponentContainer);
    // Writing one alternative also erases the keys of the other, so the next read cannot find a
    // mixture. The stereotype belongs to the container record and therefore stays.
    EXPECT_TRUE(write_subgraph_detail_properties(both, detail.get()));
    EXPECT_FALSE(model::has_property(both.properties, "activity_role"));
    EXPECT_FALSE(model::has_property(both.properties, "activity_lane_alias"));
    EXPECT_EQ(model::find_property(both.properties, "stereotype"), "s");

    model::Element lane;
    lane.properties = {{"activity_role", "bogus"}, {"activity_lane_alias", "L"}};
    detail = subgraph_detail_from_properties(lane.properties);
    ASSERT_NE(detail, nullptr);
    ASSERT_EQ(diagram::subgraph_detail_kind(*detail), diagram::SubgraphDetailKind::Activity);
    // The alias is enough to keep the activity record although "bogus" reads as role None. On the
    // write back the role key goes and the alias remains.
    EXPECT_EQ(std::get<diagram::SubgraphActivityInfo>(*detail).role, diagram::ActivityRole::None);
    write_subgraph_detail_properties(lane, detail.get());
    EXPECT_FALSE(model::has_property(lane.properties, "activity_role"));
    EXPECT_EQ(model::find_property(lane.properties, "activity_lane_alias"), "L");

    model::Element plain;
    plain.properties = {{"stereotype", "s"}};
    // A stereotype alone does not make a subgraph record, yet writing a null record still clears
    // it. Null therefore means "remove the detail keys", not "leave the element alone".
    EXPECT_EQ(subgraph_detail_from_properties(plain.properties), nullptr);
    EXPECT_TRUE(write_subgraph_detail_properties(plain, nullptr));
    EXPECT_TRUE(plain.properties.empty());
}

// For an element of kind Note the kind decides the record type, even when a component key is
// present as well.
TEST(NodeDetail, NoteWinsOverOtherKeys) {
    model::Element note;
    note.kind = model::ElementKind::Note;
    note.properties = {{"component_element_kind", "actor"}, {"note_anchors", R"(["a"])"}, {"note_side", "left"},
                       {"note_link", "r1"}, {"note_member", "m"}};
    auto detail = node_detail_from_element(note);
    ASSERT_NE(detail, nullptr);
    ASSERT_EQ(diagram::node_detail_kind(*detail), diagram::NodeDetailKind::Note);
    // This is a reference into the record that detail owns, so setting link_edge below changes
    // what the two writes see.
    diagram::NoteInfo& info = std::get<diagram::NoteInfo>(*detail);
    EXPECT_EQ(info.anchors, std::vector<std::string>{"a"});
    EXPECT_EQ(info.side, diagram::NoteSide::Left);
    // The reader sees only the element and has no graph edges to look up, so the relationship id
    // in note_link leaves link_edge at 0.
    EXPECT_EQ(info.link_edge, 0u);

    // The copy is taken before any write, so both writes start from the same stored properties.
    model::Element linked = note;
    // The writer is not given the relationship for edge 4. A nonzero link_edge only tells it to
    // keep the note_link text that is already stored, here "r1".
    info.link_edge = 4;
    write_node_detail_properties(linked, detail.get());
    EXPECT_EQ(model::find_property(linked.properties, "note_link"), "r1");
    EXPECT_FALSE(model::has_property(linked.properties, "note_member"));
    EXPECT_FALSE(model::has_property(linked.properties, "component_element_kind"));

    // Zero means that the note hangs on no edge, so the same stored link is now erased while the
    // element stays a note.
    info.link_edge = 0;
    write_node_detail_properties(note, detail.get());
    EXPECT_FALSE(model::has_property(note.properties, "note_link"));
    EXPECT_EQ(note.kind, model::ElementKind::Note);
}

// Presence of a component key picks the record, not its content: even an empty
// component_element_kind wins over activity_role "fork". The write then removes the empty kind
// together with the activity keys, which leaves no properties at all.
TEST(NodeDetail, ComponentRangeFirstAndActivityKeysErased) {
    model::Element element;
    element.properties = {{"component_element_kind", ""}, {"activity_role", "fork"}, {"merge_id", "m"}};
    auto detail = node_detail_from_element(element);
    ASSERT_NE(detail, nullptr);
    EXPECT_EQ(diagram::node_detail_kind(*detail), diagram::NodeDetailKind::UmlElement);
    EXPECT_TRUE(write_node_detail_properties(element, detail.get()));
    EXPECT_TRUE(element.properties.empty());
}

TEST(NodeDetail, PlainElementHasNoneAndNoteBecomesGeneric) {
    model::Element plain;
    // An ordinary style key such as fill must not be mistaken for detail.
    plain.properties = {{"fill", "#fff"}};
    EXPECT_EQ(node_detail_from_element(plain), nullptr);

    model::Element note;
    note.kind = model::ElementKind::Note;
    note.properties = {{"note_side", "left"}, {"activity_role", "fork"}, {"tags", R"(["t"])"}};
    // Writing a null record to a note removes note, activity and tag keys alike and also resets
    // the kind. If the kind stayed Note, the next read would produce a note again.
    EXPECT_TRUE(write_node_detail_properties(note, nullptr));
    EXPECT_EQ(note.kind, model::ElementKind::Generic);
    EXPECT_TRUE(note.properties.empty());
}

// One property for a fresh element, with the flag expected from writing back what was read.
struct DetailRoundTripCase {
    const char* key;
    const char* value;
    bool changes;
};

class NodeDetailRoundTrip : public ::testing::TestWithParam<DetailRoundTripCase> {};

// A value the reader understands must survive without a reported change. "Fork" and "diagonal" are
// not recognised, so the write alters the element and returns true.
TEST_P(NodeDetailRoundTrip, WritesBackOnlyUnreadableValues) {
    model::Element element;
    element.properties[GetParam().key] = GetParam().value;
    auto detail = node_detail_from_element(element);
    EXPECT_EQ(write_node_detail_properties(element, detail.get()), GetParam().changes);
}

// Tests are named by index because keys repeat between rows and GoogleTest needs a unique name for
// each.
INSTANTIATE_TEST_SUITE_P(Values, NodeDetailRoundTrip,
                         ::testing::Values(DetailRoundTripCase{"activity_backward", "true", false},
                                           DetailRoundTripCase{"activity_backward", "TRUE", true},
                                           DetailRoundTripCase{"activity_role", "fork", false},
                                           DetailRoundTripCase{"activity_role", "Fork", true},
                                           DetailRoundTripCase{"gradient", "left-to-right", false},
                                           DetailRoundTripCase{"gradient", "diagonal", true},
                                           DetailRoundTripCase{"component_is_business", "true", false},
                                           DetailRoundTripCase{"tags", R"(["a"])", false}),
                         [](const auto& info) { return std::to_string(info.index); });

}  // namespace
