/*
 * Checks how far apart participant columns are placed and how large their boxes are. Most tests
 * build a model, run the column pass through columns() with hand-set label sizes, and compare
 * centre distances. The last one calls the activation offset functions directly, whose results
 * also explain the extra room that bars need in the label cases.
 */
#include <gtest/gtest.h>

#include "sequence_fixtures.hpp"

namespace {

using namespace seqtest;

TEST(SequenceColumns, EmptyModelGivesMarginsAndBaseHeight) {
    const Columns c = columns(sq::SequenceModel{}, {});
    EXPECT_FLOAT_EQ(c.result.width, 32.0f);
    EXPECT_FLOAT_EQ(c.result.header_height, 40.0f);
    EXPECT_TRUE(c.layout.participant_boxes.empty());
}

TEST(SequenceColumns, OneParticipantStartsAtTheMargin) {
    const Columns c = columns(model_of({"Alice"}), {});
    const sl::ParticipantBox& box = *c.layout.participant("Alice");
    EXPECT_FLOAT_EQ(box.x, 16.0f);
    EXPECT_FLOAT_EQ(box.y, 16.0f);
    EXPECT_FLOAT_EQ(box.width, 120.0f);
    EXPECT_FLOAT_EQ(box.height, 40.0f);
    // Half of the 120 px box past the 16 px margin. Later tests use this 76 as the centre of the
    // first column.
    EXPECT_FLOAT_EQ(box.centre_x, 76.0f);
    EXPECT_FLOAT_EQ(box.icon_size, 0.0f);
    EXPECT_FLOAT_EQ(c.result.width, 152.0f);
}

TEST(SequenceColumns, GapsGrowForLabelsBetweenLifelines) {
    struct Case {
        const char* name;
        std::vector<sq::MessageInfo> messages;
        std::vector<sq::ActivationInfo> activations;
        float full_width;
        float ab;  // centre distance A..B
        float bc;  // centre distance B..C
    };
    // A label needs its width plus 6 px, so 300 gives 306, while 100 + 6 stays under the minimum
    // of 184. Across two gaps the need is shared, 506 / 2 = 253. A bar at that message adds its
    // reach, 6 at level 0 and 13 at level 1.
    const Case cases[] = {
        {"no messages", {}, {}, 0.0f, 184.0f, 184.0f},
        {"adjacent label", {message("A", "B")}, {}, 300.0f, 306.0f, 184.0f},
        {"adjacent label written right to left", {message("B", "A")}, {}, 300.0f, 306.0f, 184.0f},
        {"short label keeps the minimum", {message("A", "B")}, {}, 100.0f, 184.0f, 184.0f},
        {"spanning label shares the need", {message("A", "C")}, {}, 500.0f, 253.0f, 253.0f},
        {"bar at level 0", {message("A", "B")}, {activation("A", 0, 0)}, 300.0f, 312.0f, 184.0f},
        {"bar at level 1", {message("A", "B")}, {activation("A", 0, 0, 1)}, 300.0f, 319.0f, 184.0f},
        {"bar of another message", {message("A", "B")}, {activation("A", 1, 2)}, 300.0f, 306.0f, 184.0f},
        {"gate and anchor ends are no column", {message("[", "B"), message("A", "{x}")}, {}, 0.0f, 184.0f, 184.0f},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        sq::SequenceModel model = model_of({"A", "B", "C"});
        model.messages = c.messages;
        model.activations = c.activations;
        sl::SequenceLabelMetrics metrics;
        // The width is passed by position as the fifth member, so reordering the struct's members
        // would send it to another field.
        for (std::size_t i = 0; i < c.messages.size(); ++i) metrics.messages.push_back({0, 0, 0, 0, c.full_width});
        const Columns out = columns(model, metrics);
        EXPECT_FLOAT_EQ(out.centre("B") - out.centre("A"), c.ab);
        EXPECT_FLOAT_EQ(out.centre("C") - out.centre("B"), c.bc);
    }
}

TEST(SequenceColumns, SelfMessagesWidenOnlyTowardTheirLoop) {
    sq::SequenceModel model = model_of({"A", "B"});
    model.messages = {message("B", "B")};
    // The loop opens to the right of B, where no column follows, so the distance to A keeps its
    // minimum.
    EXPECT_FLOAT_EQ(columns(model, full_widths({300.0f})).centre("B") - 76.0f, 184.0f);

    model.messages[0].head_written_left = true;
    // Half of A's box, then the label and its gap.
    EXPECT_FLOAT_EQ(columns(model, full_widths({300.0f})).centre("B") - 76.0f, 60.0f + 306.0f);

    model.messages[0] = message("A", "A");
    model.messages[0].head_written_left = true;
    // A's loop opens to the left, where there is no neighbour. Measuring from 76 also shows that A
    // itself has not moved, with B at 260.
    EXPECT_FLOAT_EQ(columns(model, full_widths({300.0f})).centre("B") - 76.0f, 184.0f);
}

TEST(SequenceColumns, NotesBesideOuterLifelinesChangeNothing) {
    sq::SequenceModel model = model_of({"A", "B"});
    sq::NoteInfo right;
    right.position = sq::NotePosition::right;
    right.participants = {"B"};
    sq::NoteInfo left = right;
    left.position = sq::NotePosition::left;
    left.participants = {"A"};
    model.notes = {right, left};
    sl::SequenceLabelMetrics metrics;
    // Sizes match model.notes by index, so the first entry belongs to the note on the right.
    metrics.notes = {{400.0f, 30.0f}, {400.0f, 30.0f}};
    EXPECT_FLOAT_EQ(columns(model, metrics).centre("B") - 76.0f, 184.0f);

    model.notes[0].participants = {"A"};
    // The bar width (12) plus the note, plus half of B's box.
    EXPECT_FLOAT_EQ(columns(model, metrics).centre("B") - 76.0f, 12.0f + 400.0f + 60.0f);
}

TEST(SequenceColumns, ActorsAreTallerAndCarryAnIcon) {
    sq::SequenceModel model;
    model.participants = {participant("A"), participant("U", sq::ParticipantKind::actor),
                          participant("D", sq::ParticipantKind::database),
                          participant("B", sq::ParticipantKind::boundary)};
    const Columns c = columns(model, {});
    EXPECT_FLOAT_EQ(c.layout.participant("U")->height, 60.0f);
    // The 42 is 0.7 of the actor's 60 px height, and the boundary's 28 is 0.7 of the base height
    // 40. The tallest box sets the header height.
    EXPECT_FLOAT_EQ(c.layout.participant("U")->icon_size, 42.0f);
    EXPECT_NEAR(c.layout.participant("D")->icon_size, 39.2f, 1e-4f);
    EXPECT_FLOAT_EQ(c.layout.participant("B")->icon_size, 28.0f);
    EXPECT_FLOAT_EQ(c.result.header_height, 60.0f);
}

TEST(SequenceColumns, RepeatedIdKeepsTheLaterColumn) {
    const Columns c = columns(model_of({"A", "B", "A"}), {});
    EXPECT_EQ(c.layout.participant_boxes.size(), 2u);
    // All three columns take up space, but boxes are stored by id, so the third replaces the
    // first: 76 + 2 x 184 = 444.
    EXPECT_FLOAT_EQ(c.centre("A"), 76.0f + 2.0f * 184.0f);
}

TEST(SequenceColumns, ActivationOffsetTakesTheWidestBarAtTheMessage) {
    sq::SequenceModel model = model_of({"A"});
    model.activations = {activation("A", 0, 4), activation("A", 2, 3, 1)};
    const auto index = sl::group_activations_by_participant(model);
    const sl::SequenceLayoutConfig config = fixed_config();
    EXPECT_FLOAT_EQ(sl::activation_offset(index, config, "A", 1, 1.0f), 6.0f);
    // The nested bar reaches 7 px further right than the outer one, 6 + 7 = 13. On the left the
    // outer bar's 6 remains the widest.
    EXPECT_FLOAT_EQ(sl::activation_offset(index, config, "A", 2, 1.0f), 13.0f);
    EXPECT_FLOAT_EQ(sl::activation_offset(index, config, "A", 2, -1.0f), 6.0f);
    EXPECT_FLOAT_EQ(sl::activation_offset(index, config, "A", 5, 1.0f), 0.0f);
    EXPECT_FLOAT_EQ(sl::activation_offset(index, config, "X", 2, 1.0f), 0.0f);
    EXPECT_FLOAT_EQ(sl::activation_offset_or_width(index, config, "A", 2, 1.0f), 13.0f);
    // No bar is active at message 9, so the full bar width of 12 is returned instead of 0.
    EXPECT_FLOAT_EQ(sl::activation_offset_or_width(index, config, "A", 9, 1.0f), 12.0f);
}

}  // namespace
