/*
 * Lays out whole sequence models and checks the assembled result: overall extents, one entry per
 * input record, substituted numbers, and the stacking of title, frame and boxes. A test builds a
 * model with the fixture helpers, passes it with a config to compute_sequence_layout and reads the
 * returned layout; no state is shared between tests. fixed_config gives predictable text sizes,
 * which lets widths be compared as exact sums, while the last test uses a default config and can
 * only ask for a positive width.
 */
#include <gtest/gtest.h>

#include "sequence_fixtures.hpp"

namespace {

using namespace seqtest;

TEST(SequenceLayoutRun, EmptyModel) {
    const sl::SequenceLayout l = sl::compute_sequence_layout(sq::SequenceModel{}, fixed_config());
    // Even with nothing to draw the width is 32, the two outer 16s that also begin and end the sum
    // in HiddenParticipantsAreLeftOut.
    EXPECT_FLOAT_EQ(l.width, 32.0f);
    EXPECT_FLOAT_EQ(l.min_x, 0.0f);
    EXPECT_FLOAT_EQ(l.max_x, 32.0f);
    EXPECT_FLOAT_EQ(l.min_y, 0.0f);
    EXPECT_FALSE(l.title || l.header || l.footer || l.caption || l.legend || l.mainframe);
}

TEST(SequenceLayoutRun, ParticipantsOnly) {
    const sl::SequenceLayout l = sl::compute_sequence_layout(model_of({"A", "B", "A"}), fixed_config());
    // The id A is given twice but must yield a single box, so the count is 2 and not 3.
    EXPECT_EQ(l.participant_boxes.size(), 2u);
    EXPECT_TRUE(l.message_layouts.empty() && l.activation_layouts.empty() && l.fragment_layouts.empty() &&
                l.note_layouts.empty() && l.box_layouts.empty());
    EXPECT_TRUE(l.participant("B")->foot_box.present);
}

// A diagram using every kind of record, in both notations.
sq::SequenceModel full_model() {
    sq::SequenceModel m = model_of({"A", "B", "C"});
    m.messages = {message("A", "B", "%autonumber% request"), message("B", "C", "forward"),
                  message("C", "C", "think"), message("C", "A", "reply"), message("[", "A", "in")};
    m.messages[3].decoration.color = "#FF0000";
    // Q is not among the participants. Its activation still has to get an entry, because the
    // layout lists are compared with the model's lists by size and read by the same index.
    m.activations = {activation("B", 0, 3), activation("Q", 0, 1)};
    sq::FragmentInfo alt;
    alt.kind = sq::FragmentKind::alt;
    // Only the first section names a colour; the fragment as a whole is later expected to have a
    // valid background.
    alt.sections = {{"ok", 1, 2, "#EEEEEE", 0}, {"else", 3, 3, "", 0}};
    m.fragments = {alt};
    sq::NoteInfo note;
    note.position = sq::NotePosition::right;
    note.participants = {"C"};
    note.text = "note %autonumber%";
    note.after_msg_idx = 1;
    sq::NoteInfo unplaced;
    unplaced.position = sq::NotePosition::over;
    // Index 99 lies far past the five messages, so this note has no row to stand at. It must keep
    // its slot in note_layouts all the same, with a zero rectangle.
    unplaced.after_msg_idx = 99;
    m.notes = {note, unplaced};
    m.dividers = {{"phase", 2, 0}};
    m.delays = {{"later", 4, 0}};
    m.refs = {{{"A", "B"}, "see", 5, 0}};
    m.boxes = {sq::make_box("Back end", "#DDDDFF", 1)};
    // B and C carry the key 1 that was passed to make_box, which ties them to that one box; A
    // stays outside it.
    m.participants[1].box_key = 1;
    m.participants[2].box_key = 1;
    m.participants[0].spot = diagram::StereotypeSpot{"A", "nonsense"};
    // The directive switches numbering on. Without it the %autonumber% tokens in the first message
    // and in the note would have no number to take.
    m.autonumber_directives.push_back({});
    m.title = "T";
    m.legend = "L";
    m.mainframe = "M";
    return m;
}

TEST(SequenceLayoutRun, EveryRecordGetsItsEntry) {
    for (bool plantuml : {false, true}) {
        SCOPED_TRACE(plantuml);
        const sq::SequenceModel m = full_model();
        const sl::SequenceLayout l = sl::compute_sequence_layout(m, fixed_config(plantuml));
        EXPECT_EQ(l.message_layouts.size(), m.messages.size());
        EXPECT_EQ(l.activation_layouts.size(), m.activations.size());
        EXPECT_EQ(l.fragment_layouts.size(), m.fragments.size());
        EXPECT_EQ(l.note_layouts.size(), m.notes.size());
        EXPECT_EQ(l.divider_layouts.size(), m.dividers.size());
        EXPECT_EQ(l.delay_layouts.size(), m.delays.size());
        EXPECT_EQ(l.ref_layouts.size(), m.refs.size());
        EXPECT_EQ(l.box_layouts.size(), 1u);
        EXPECT_LE(l.min_x, 0.0f);
        EXPECT_LE(l.width, l.max_x);
        EXPECT_LE(l.min_y, 0.0f);
        EXPECT_GE(l.bottom, l.content_bottom);

        EXPECT_EQ(l.message_layouts[0].text, "1 request");
        EXPECT_EQ(l.message_layouts[0].number, "1");
        // after_msg_idx counts from one, so the note with index 1 takes the number of messages[0].
        EXPECT_EQ(l.note_layouts[0].text, "note 1");
        EXPECT_TRUE(l.message_layouts[3].color.valid);
        // A note standing after no message keeps an empty rectangle.
        EXPECT_FLOAT_EQ(l.note_layouts[1].y + l.note_layouts[1].width + l.note_layouts[1].height, 0.0f);
        EXPECT_TRUE(l.fragment_layouts[0].background.color.valid);
        // The spot colour falls back to the default green.
        const glm::vec4 spot = l.participant("A")->spot_color;
        EXPECT_NEAR(spot.r, 0xAD / 255.0f, 1e-4f);
        EXPECT_NEAR(spot.g, 0xD1 / 255.0f, 1e-4f);

        // The title stands above the frame, which stands above the boxes.
        ASSERT_TRUE(l.title && l.mainframe);
        EXPECT_FLOAT_EQ(l.title->y + l.title->height, l.mainframe->rect.y);
        EXPECT_LT(l.mainframe->rect.y, l.box_layouts[0].rect.y);
        EXPECT_FLOAT_EQ(l.min_y, l.title->y);
        EXPECT_FLOAT_EQ(l.mainframe->rect.x, l.min_x);
    }
}

TEST(SequenceLayoutRun, HiddenParticipantsAreLeftOut) {
    sq::SequenceModel m = model_of({"A", "B", "idle"});
    m.messages = {message("A", "B")};
    m.hide_unlinked = true;
    const sl::SequenceLayout l = sl::compute_sequence_layout(m, fixed_config());
    EXPECT_EQ(l.participant("idle"), nullptr);
    // Only A and B contribute to the sum of 336. The participant named idle takes part in no
    // message and must leave no gap behind.
    EXPECT_FLOAT_EQ(l.width, 16.0f + 120.0f + 184.0f + 16.0f);
}

TEST(SequenceLayoutRun, ThreadMetricsStandInForMissingFunctions) {
    sq::SequenceModel m = model_of({"A", "B"});
    m.messages = {message("A", "B", "hello")};
    // The config is default-built, with no measuring function set by the test. Layout must still
    // find some way to measure "hello" rather than give it no width.
    const sl::SequenceLayout l = sl::compute_sequence_layout(m, sl::SequenceLayoutConfig{});
    ASSERT_EQ(l.message_layouts.size(), 1u);
    EXPECT_GT(l.message_layouts[0].text_box.width, 0.0f);
}

}  // namespace
