/*
 * Runs the sequence layout passes on small models and checks where message rows, and the items
 * between them, end up. rows() hands one layout from pass to pass and returns it with the end
 * position, so most tests only describe a model and read coordinates back. The order of the passes
 * matters: rows need the column positions, while anchored messages and created participants need
 * finished rows.
 */
#include <gtest/gtest.h>

#include "sequence_fixtures.hpp"

namespace {

using namespace seqtest;

struct Rows {
    sq::SequenceModel model;
    sl::SequenceLayoutConfig config;
    sl::SequenceLayout layout;
    float end = 0.0f;

    const sl::MessageLayout& row(std::size_t i) const { return layout.message_layouts.at(i); }
    // The id must belong to a placed participant, because the lookup result is dereferenced
    // directly.
    float centre(std::string_view id) const { return layout.participant(id)->centre_x; }
};

// Columns, metrics and rows as the driver runs them; numbers optional.
Rows rows(sq::SequenceModel model, bool plantuml = false, std::vector<std::string> numbers = {}) {
    Rows out;
    out.model = std::move(model);
    out.config = fixed_config(plantuml);
    // Gives one entry per message, so tests that pass no numbers get empty ones.
    numbers.resize(out.model.messages.size());
    const auto index = sl::group_activations_by_participant(out.model);
    const auto metrics = sl::measure_sequence_labels(out.model, numbers, out.config);
    const auto columns = sl::place_participant_columns(out.model, out.config, index, metrics, out.layout);
    out.layout.width = columns.width;
    const auto events = sl::index_events_by_position(out.model, out.layout);
    const auto spacing = sl::fragment_operand_spacing(out.model.fragments,
                                                      static_cast<int>(out.model.messages.size()), out.config);
    // The row pass returns an end that leaves out the header height, so it is added here: 64 + 40
    // = 104 for a model without messages.
    out.end = sl::place_message_rows(out.model, out.config, index, spacing, events, numbers, columns.header_height,
                                     metrics, out.layout) +
              columns.header_height;
    // Both remaining passes take their positions from rows, so they cannot run before the row
    // pass.
    sl::place_message_anchors(out.model, out.config, metrics, out.layout);
    sl::place_created_participants(out.model, out.layout);
    return out;
}

TEST(SequenceMessageRows, RowsFollowOneAnotherDownTheDiagram) {
    sq::SequenceModel m = model_of({"A", "B"});
    // Margin, header, the gap below it and one row step. The first message lands on the same 104,
    // so the end is where a further row would go.
    EXPECT_FLOAT_EQ(rows(m).end, 16.0f + 40.0f + 16.0f + 32.0f);

    m.messages = {message("A", "B", "hi"), message("B", "A", "two\nlines"), message("A", "B")};
    const Rows r = rows(m);
    EXPECT_FLOAT_EQ(r.row(0).y, 104.0f);
    EXPECT_FLOAT_EQ(r.row(1).y, 104.0f + 32.0f + 12.0f);  // pushed down by the extra line (32 - 20)
    EXPECT_FLOAT_EQ(r.row(2).y, r.row(1).y + 32.0f);
    EXPECT_FLOAT_EQ(r.end, r.row(2).y + 32.0f);
    EXPECT_FLOAT_EQ(r.row(0).start_x, r.centre("A"));
    EXPECT_FLOAT_EQ(r.row(0).end_x, r.centre("B"));
    EXPECT_TRUE(r.row(0).visible);
    // A label over a left-to-right arrow starts label_gap right of its tail.
    EXPECT_FLOAT_EQ(r.row(0).label_rect.x, r.centre("A") + 6.0f);
    EXPECT_FLOAT_EQ(r.row(0).label_rect.y, 104.0f - 28.0f);
    EXPECT_FLOAT_EQ(r.row(0).label_rect.width, 12.0f + 16.0f);
    EXPECT_FLOAT_EQ(r.row(0).label_background.x, r.row(0).label_rect.x - 3.0f);
    // The two-line label starts 12 px higher, at 148 - 28 - 12 = 108, which uses the room gained
    // by pushing the row down.
    EXPECT_FLOAT_EQ(r.row(1).label_rect.y, r.row(1).y - 28.0f - 12.0f);
}

TEST(SequenceMessageRows, ParallelSelfAndSlantedMessages) {
    sq::SequenceModel m = model_of({"A", "B"});
    m.messages = {message("A", "B"), message("B", "A"), message("A", "A"), message("A", "B")};
    m.messages[1].is_parallel = true;
    m.messages[3].slant_duration = 10;
    Rows r = rows(m);
    // The parallel message shares y 104. The self message is at 136 and its loop drops 20, so row
    // 3 is at 136 + 32 + 20 = 188. The slant ends at 198, and the end follows from there at 230.
    EXPECT_FLOAT_EQ(r.row(1).y, r.row(0).y);
    EXPECT_FLOAT_EQ(r.row(2).y, r.row(0).y + 32.0f);
    EXPECT_TRUE(r.row(2).self);
    EXPECT_FLOAT_EQ(r.row(2).loop_x, r.centre("A") + 40.0f);
    EXPECT_FLOAT_EQ(r.row(2).loop_bottom, r.row(2).y + 20.0f);
    EXPECT_FLOAT_EQ(r.row(3).y, r.row(2).y + 52.0f);
    EXPECT_FLOAT_EQ(r.row(3).end_y, r.row(3).y + 10.0f);
    EXPECT_FLOAT_EQ(r.end, r.row(3).y + 10.0f + 32.0f);

    m.messages[2].head_written_left = true;
    m.messages[2].label = "back";
    r = rows(m);
    EXPECT_FLOAT_EQ(r.row(2).loop_x, r.centre("A") - 40.0f);
    // The label's four bytes take 24 px. With the loop on the left, the text has to end 6 px
    // before the lifeline instead of starting after it.
    EXPECT_FLOAT_EQ(r.row(2).label_rect.x + 24.0f, r.centre("A") - 6.0f);
}

TEST(SequenceMessageRows, BorderEndsAndBars) {
    sq::SequenceModel m = model_of({"A", "B"});
    // Message 2 has no participant at either end and message 4 names an unknown one, so both are
    // hidden. A hidden row still takes its 32 px.
    m.messages = {message("[", "A"), message("B", "?"), message("[", "?"), message("A", "B"), message("A", "X")};
    // The bars cover message 3 only. Its arrow stops 6 px short of each centre, at the bar's edge,
    // while the end of message 0 lies on the bare lifeline.
    m.activations = {activation("A", 3, 3), activation("B", 3, 3)};
    const Rows r = rows(m);
    const sl::ParticipantBox& a = *r.layout.participant("A");
    const sl::ParticipantBox& b = *r.layout.participant("B");
    EXPECT_FLOAT_EQ(r.row(0).start_x, a.x - 30.0f);
    EXPECT_FLOAT_EQ(r.row(0).end_x, a.centre_x);
    EXPECT_FLOAT_EQ(r.row(1).end_x, b.x + b.width + 12.0f);
    EXPECT_FALSE(r.row(2).visible);
    EXPECT_FLOAT_EQ(r.row(2).start_x, 0.0f);
    EXPECT_FLOAT_EQ(r.row(3).start_x, a.centre_x + 6.0f);
    EXPECT_FLOAT_EQ(r.row(3).end_x, b.centre_x - 6.0f);
    EXPECT_FALSE(r.row(4).visible);
    EXPECT_FLOAT_EQ(r.row(4).y, r.row(3).y + 32.0f);
}

TEST(SequenceMessageRows, CreatedParticipantsSitOnTheirRow) {
    for (bool plantuml : {false, true}) {
        SCOPED_TRACE(plantuml);
        sq::SequenceModel m = model_of({"A", "B"});
        m.messages = {message("A", "B"), message("A", "B")};
        m.participants[1].created_at = 1;
        const Rows r = rows(m, plantuml);
        const sl::ParticipantBox& b = *r.layout.participant("B");
        // Without plantuml the row moves down by a further 20, half of the 40 px box centred on
        // it: the row is at 104 + 32 + 20 = 156 and the box top at 136. With plantuml they are at
        // 136 and 116.
        EXPECT_FLOAT_EQ(r.row(1).y, r.row(0).y + 32.0f + (plantuml ? 0.0f : 20.0f));
        // The arrow ends at the new box's left edge, half of 120 px from its centre, not at the
        // lifeline.
        EXPECT_FLOAT_EQ(r.row(1).end_x, b.centre_x - 60.0f);
        EXPECT_FLOAT_EQ(b.y, r.row(1).y - 20.0f);
    }
}

TEST(SequenceMessageRows, NumberBadgesSitBeforeTheText) {
    sq::SequenceModel m = model_of({"A", "B"});
    m.messages = {message("A", "B", "go")};
    const Rows r = rows(m, false, {"1"});
    const sl::MessageLayout& row = r.row(0);
    EXPECT_EQ(row.number, "1");
    EXPECT_FLOAT_EQ(row.badge.x, r.centre("A") + 6.0f);
    EXPECT_FLOAT_EQ(row.badge.width, 16.0f);
    EXPECT_FLOAT_EQ(row.badge.height, 15.6f);
    EXPECT_FLOAT_EQ(row.text_box.x, row.badge.x + 16.0f + 6.0f);
    // The badge and the text share a centre line, 10 px below the top of the text box.
    EXPECT_FLOAT_EQ(row.badge.y + row.badge.height * 0.5f, row.text_box.y + 10.0f);
}

TEST(SequenceMessageRows, DurationMessagesJoinTheirAnchors) {
    sq::SequenceModel m = model_of({"A", "B"});
    m.messages = {message("A", "B"), message("B", "A"), message("{s}", "{e}", "2 s")};
    m.messages[0].anchor_label = "{s}";
    m.messages[1].anchor_label = "{e}";
    // One unmatched anchor is enough to hide a duration message.
    sq::MessageInfo lost = message("{s}", "{nowhere}");
    m.messages.push_back(lost);
    const Rows r = rows(m);
    // Its ends name anchor labels, not participants, so it runs between the middles of two other
    // arrows, from y 104 to 136. The 20 px label is centred on that stretch: (104 + 136 - 20) / 2
    // = 110.
    const sl::MessageLayout& d = r.row(2);
    EXPECT_TRUE(d.visible);
    EXPECT_FLOAT_EQ(d.start_x, (r.row(0).start_x + r.row(0).end_x) * 0.5f);
    EXPECT_FLOAT_EQ(d.y, r.row(0).y);
    EXPECT_FLOAT_EQ(d.end_y, r.row(1).y);
    EXPECT_FLOAT_EQ(d.label_rect.y, (d.y + d.end_y - 20.0f) * 0.5f);
    EXPECT_FALSE(r.row(3).visible);
    EXPECT_FLOAT_EQ(r.end, r.row(1).y + 32.0f);  // duration rows take no room
}

TEST(SequenceMessageRows, SlotItemsStandBetweenRows) {
    sq::SequenceModel m = model_of({"A", "B"});
    m.messages = {message("A", "B", "x"), message("A", "B")};
    sq::DividerInfo divider;
    divider.text = "phase";
    // The index counts the messages standing before an item: 0 is above the first row, 1 between
    // the two rows and 2 below the last.
    divider.after_msg_idx = 1;
    sq::SpacerInfo spacer;
    spacer.after_msg_idx = 1;
    sq::RefInfo ref;
    ref.participants = {"A", "B"};
    ref.label = "r";
    ref.after_msg_idx = 0;
    sq::NoteInfo over;
    over.position = sq::NotePosition::over;
    over.participants = {"A", "B"};
    over.text = "n";
    over.after_msg_idx = 2;
    sq::NoteInfo beside;
    beside.position = sq::NotePosition::right;
    beside.text = "m";
    // With no participants of its own, the note follows the message before it: right of B and
    // level with the label of row 0.
    beside.after_msg_idx = 1;
    beside.order = 5;
    m.dividers = {divider};
    m.spacers = {spacer};
    m.refs = {ref};
    m.notes = {over, beside};
    const Rows r = rows(m);
    const sl::RefLayout& rl = r.layout.ref_layouts.at(0);
    EXPECT_FLOAT_EQ(rl.box.y, 104.0f);
    EXPECT_FLOAT_EQ(rl.box.x, r.centre("A") - 8.0f);
    EXPECT_FLOAT_EQ(rl.box.width, r.centre("B") - r.centre("A") + 16.0f);
    EXPECT_FLOAT_EQ(rl.tab.width, 40.0f);
    // The ref takes the place of the first row at 104, so the row moves down by the box and one
    // more row step.
    EXPECT_FLOAT_EQ(r.row(0).y, 104.0f + rl.box.height + 32.0f);

    const sl::DividerLayout& d = r.layout.divider_layouts.at(0);
    EXPECT_FLOAT_EQ(d.y, r.row(0).y + 32.0f);
    EXPECT_FLOAT_EQ(d.label_rect.height, 34.0f);
    EXPECT_FLOAT_EQ(d.label_rect.x + d.label_rect.width * 0.5f, r.layout.width * 0.5f);
    // Divider advance 50 after its 16 px line, then the default spacer 25.
    EXPECT_FLOAT_EQ(r.row(1).y, d.y + 16.0f + 50.0f + 25.0f);

    const sl::NoteLayout& o = r.layout.note_layouts.at(0);
    EXPECT_FLOAT_EQ(o.y, r.row(1).y + 32.0f);
    EXPECT_FLOAT_EQ(o.x, r.centre("A") - 8.0f);
    const sl::NoteLayout& b = r.layout.note_layouts.at(1);
    EXPECT_FLOAT_EQ(b.x, r.centre("B") + 6.0f);
    EXPECT_FLOAT_EQ(b.y, r.row(0).label_rect.y);
}

TEST(SequenceMessageRows, ParticipantSpan) {
    sl::SequenceLayout layout;
    layout.participant_boxes["A"].centre_x = 10.0f;
    layout.participant_boxes["B"].centre_x = 110.0f;
    // Unknown ids are skipped, and the result is empty when none is known. Otherwise it holds the
    // leftmost and rightmost centre, whatever the order of the ids.
    EXPECT_FALSE(sl::participant_span({"X"}, layout).has_value());
    EXPECT_EQ(sl::participant_span({"B"}, layout), (std::pair{110.0f, 110.0f}));
    EXPECT_EQ(sl::participant_span({"B", "X", "A"}, layout), (std::pair{10.0f, 110.0f}));
}

}  // namespace
