/*
 * Checks the measuring and text helpers that sequence layout is built on, each called directly
 * with small inputs. The expected numbers follow from the fixture's byte-based metrics, 6 px per
 * byte for regular text and 7 px for emphasised text, so they can be worked out by hand. Models
 * are prepared first by replacing number tokens and dropping unlinked participants, then labels
 * and headers are measured. The remaining tests cover message ends, destruction indexes and colour
 * texts, where the notation changes the answer.
 */
#include <gtest/gtest.h>

#include "sequence_fixtures.hpp"

namespace {

using namespace seqtest;

TEST(SequenceMeasures, EffectiveFontSizes) {
    struct Case {
        int size;
        float scale;
        int effective;
    };
    // Scale times effective size gives back the requested size in each case: 21 is 1.05 x 20, and
    // 1 is 0.5 x 2. Text is thus measured at the effective size and then scaled.
    for (const Case& c : {Case{1, 0.5f, 2}, Case{2, 1.0f, 2}, Case{13, 1.0f, 13}, Case{19, 1.0f, 19},
                          Case{20, 1.0f, 20}, Case{21, 1.05f, 20}, Case{25, 25.0f / 24.0f, 24}}) {
        SCOPED_TRACE(c.size);
        const sl::EffectiveFontSize e = sl::effective_font_size(c.size);
        EXPECT_FLOAT_EQ(e.scale, c.scale);
        EXPECT_EQ(e.size, c.effective);
    }
}

TEST(SequenceMeasures, WidthsRoundUpAndScaleRoundedSizes) {
    const auto fn = byte_metrics(5.1f);
    // Two bytes at 5.1 px make 10.2, which rounds up to 11. Empty text stays at 0.
    EXPECT_FLOAT_EQ(sl::text_width_with_metrics(fn, "ab", 13, 0, nullptr), 11.0f);
    EXPECT_FLOAT_EQ(sl::text_width_with_metrics(fn, "", 13, 0, nullptr), 0.0f);
    // 20 px of text at the rounded size 20 of 21 is 21 px.
    EXPECT_FLOAT_EQ(sl::text_width_with_metrics(byte_metrics(10.0f), "ab", 21, 0, nullptr), 21.0f);
}

TEST(SequenceMeasures, EmphasisedWidthsFallBackToTheRegularFunction) {
    sl::SequenceLayoutConfig config = fixed_config();
    // Three bytes at the emphasised 7 px give 21. Once that function is removed, the copied config
    // must use the regular one, giving 3 x 6 = 18.
    EXPECT_FLOAT_EQ(config.label_width("abc", 11), 21.0f);
    config.emphasised_metrics = nullptr;
    const sl::SequenceLayoutConfig copy = sl::copy_layout_config(config);
    EXPECT_FLOAT_EQ(copy.label_width("abc", 11), 18.0f);
}

TEST(SequenceMeasures, LabelHeightsCountLines) {
    const sl::SequenceLayoutConfig config = fixed_config();
    // The height is the line count times the third argument plus the fourth, but at least the last
    // one. Two lines give 2 x 16 = 32, one line with an extra 18 gives 34, and empty text falls to
    // the minimum of 20.
    EXPECT_FLOAT_EQ(config.label_height("", 13, 16.0f, 0.0f, 20.0f), 20.0f);
    EXPECT_FLOAT_EQ(config.label_height("a\nb", 13, 16.0f, 0.0f, 20.0f), 32.0f);
    EXPECT_FLOAT_EQ(config.label_height("a\nb\nc", 13, 16.0f, 0.0f, 20.0f), 48.0f);
    EXPECT_FLOAT_EQ(config.label_height("a", 11, 16.0f, 18.0f, 0.0f), 34.0f);
}

TEST(SequenceMeasures, MessageLabelMetrics) {
    sq::SequenceModel model = model_of({"A", "B"});
    model.messages = {message("A", "B"), message("A", "B", "hello"), message("A", "B", "two\nlines"),
                      message("A", "B", "x")};
    // One number per message, in the same order; an empty string means the message has no badge.
    const std::vector<std::string> numbers = {"", "1", "", "10"};
    const sl::SequenceLabelMetrics m = sl::measure_sequence_labels(model, numbers, fixed_config());
    ASSERT_EQ(m.messages.size(), 4u);
    const auto& empty = m.messages[0];
    EXPECT_FLOAT_EQ(empty.text_width, 0.0f);
    // A message without text still reserves 16 px of label padding and the minimum height of 20.
    EXPECT_FLOAT_EQ(empty.label_width, 16.0f);
    EXPECT_FLOAT_EQ(empty.text_height, 20.0f);
    EXPECT_FLOAT_EQ(empty.badge_width, 0.0f);
    EXPECT_FLOAT_EQ(empty.full_width, 16.0f);
    // A 6 px number gets 2 x 5 + 6; the full width adds the badge and its gap.
    EXPECT_FLOAT_EQ(m.messages[1].badge_width, 16.0f);
    EXPECT_FLOAT_EQ(m.messages[1].full_width, 30.0f + 16.0f + 6.0f + 16.0f);
    EXPECT_FLOAT_EQ(m.messages[2].text_height, 32.0f);
    // The number 10 is 12 px wide, so its badge is 2 x 5 + 12 = 22.
    EXPECT_FLOAT_EQ(m.messages[3].badge_width, 22.0f);

    const sl::SequenceLayoutConfig narrow = [] {
        sl::SequenceLayoutConfig c = fixed_config();
        c.text_metrics = byte_metrics(4.0f);
        return c;
    }();
    // At 4 px per byte the number 1 would need only 2 x 5 + 4 = 14, so the lower limit of 15.6
    // takes over.
    EXPECT_FLOAT_EQ(sl::measure_sequence_labels(model, numbers, narrow).messages[1].badge_width, 15.6f);
}

TEST(SequenceMeasures, ParticipantHeaderSizes) {
    const sl::SequenceLayoutConfig config = fixed_config();
    sq::ParticipantInfo actor = participant("u", sq::ParticipantKind::actor);
    actor.name = "two\nlines";
    actor.stereotype = "human";
    EXPECT_FLOAT_EQ(sl::participant_box_height(actor, config), 92.0f);
    EXPECT_FLOAT_EQ(sl::participant_box_height(participant("d", sq::ParticipantKind::database), config), 56.0f);

    // The name "ab" is 12 px wide. With 16 px added that makes 28, below the minimum of 120; the
    // 150 px case is above it and becomes 166.
    EXPECT_FLOAT_EQ(sl::participant_box_width_floor(config, sl::participant_box_width(participant("ab"), config)),
                    120.0f);
    EXPECT_FLOAT_EQ(sl::participant_box_width_floor(config, 150.0f), 166.0f);
    sq::ParticipantInfo spotted = participant("ab");
    spotted.spot = diagram::StereotypeSpot{"C", ""};
    // The spot adds 28 px to the 12 px of the name.
    EXPECT_FLOAT_EQ(sl::participant_box_width(spotted, config), 12.0f + 28.0f);
    // The stereotype line counts when it is wider than the name.
    sq::ParticipantInfo typed = participant("ab");
    typed.stereotype = "service";
    // The metrics count bytes, and each guillemet takes two bytes in UTF-8, so the 7 letters of
    // "service" are measured as 11 bytes.
    EXPECT_FLOAT_EQ(sl::participant_box_width(typed, config), 6.0f * (7 + 4));

    // The buffer starts with old text to show that it is overwritten. A participant without a
    // stereotype must also clear it, or the text of the previous call would remain.
    std::string buffer = "old";
    EXPECT_EQ(sl::participant_stereotype_text(typed, buffer), "\xC2\xABservice\xC2\xBB");
    EXPECT_TRUE(sl::participant_stereotype_text(participant("ab"), buffer).empty());
    EXPECT_TRUE(buffer.empty());
}

TEST(SequenceMeasures, AutonumberTokens) {
    struct Case {
        const char* text;
        const char* number;
        const char* expected;
        bool replaced;
    };
    // Each occurrence is replaced, the token is case-sensitive and its closing percent sign is
    // required. In the last case the number is itself the token: the search has to go on after the
    // inserted text, since scanning it again would never end.
    const Case cases[] = {
        {"%autonumber% first", "1", "1 first", true},
        {"a %autonumber% b %autonumber%", "7", "a 7 b 7", true},
        {"%AUTONUMBER%", "1", "%AUTONUMBER%", false},
        {"%autonumber", "1", "%autonumber", false},
        {"", "1", "", false},
        {"%autonumber%", "%autonumber%", "%autonumber%", true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        std::string text = c.text;
        // The result tells whether a token was found, not whether the text changed; the last case
        // returns true with identical text.
        EXPECT_EQ(sl::replace_autonumber_token(text, c.number), c.replaced);
        EXPECT_EQ(text, c.expected);
    }
}

TEST(SequenceMeasures, EffectiveModel) {
    sq::SequenceModel model = model_of({"A", "B", "C"});
    model.messages = {message("A", "B", "%autonumber% go"), message("B", "A", "back %autonumber%")};
    sq::NoteInfo note;
    note.text = "after %autonumber%";
    // The index is one-based: 2 refers to the second message and takes its number, while 0
    // precedes every message and leaves the token standing.
    note.after_msg_idx = 2;
    sq::NoteInfo early = note;
    early.after_msg_idx = 0;
    model.notes = {note, early};

    const auto copy = sl::prepare_effective_model(model, {"1", "2"});
    ASSERT_TRUE(copy.has_value());
    EXPECT_EQ(copy->messages[0].label, "1 go");
    EXPECT_EQ(copy->messages[1].label, "back 2");
    EXPECT_EQ(copy->notes[0].text, "after 2");
    EXPECT_EQ(copy->notes[1].text, "after %autonumber%");
    EXPECT_EQ(copy->participants.size(), 3u);
    // Replacement happens in the copy; the caller's model keeps its token.
    EXPECT_EQ(model.messages[0].label, "%autonumber% go");

    // With no numbers to insert and nobody to hide, no copy is made and the caller can go on using
    // the original model.
    EXPECT_FALSE(sl::prepare_effective_model(model, {"", ""}).has_value());

    // Hiding forces a copy even without numbers. C is now named by a note, but only messages link
    // a participant, so C is still dropped.
    model.hide_unlinked = true;
    model.notes[0].participants = {"C"};
    const auto hidden = sl::prepare_effective_model(model, {"", ""});
    ASSERT_TRUE(hidden.has_value());
    ASSERT_EQ(hidden->participants.size(), 2u);
    EXPECT_EQ(hidden->participants[1].id, "B");

    // Without messages nobody is linked, which leaves the participant list empty.
    model.messages.clear();
    EXPECT_TRUE(sl::prepare_effective_model(model, {})->participants.empty());
}

TEST(SequenceMeasures, MessageEndRules) {
    // A between message needs two different, named participants; the same id twice, a gate
    // bracket, a braced anchor or an empty end each rule it out.
    EXPECT_TRUE(sl::is_between_message(message("A", "B")));
    EXPECT_FALSE(sl::is_between_message(message("A", "A")));
    EXPECT_FALSE(sl::is_between_message(message("[", "B")));
    EXPECT_FALSE(sl::is_between_message(message("A", "{end}")));
    EXPECT_FALSE(sl::is_between_message(message("", "B")));
    EXPECT_TRUE(sl::is_duration_message(message("{a}", "{b}")));
    EXPECT_TRUE(sl::gate_is_left(message("[", "A")));
    sq::MessageInfo written_left = message("A", "[");
    written_left.head_written_left = true;
    EXPECT_TRUE(sl::gate_is_left(written_left));
    EXPECT_FALSE(sl::label_at_right_end(message("A", "B")));

    sq::ParticipantInfo p = participant("A");
    // destroyed_at is one-based and 0 means not destroyed, so 1 gives message index 0, and 4 of 3
    // messages gives nothing. The same input gives no index in PlantUML notation.
    p.destroyed_at = 1;
    EXPECT_EQ(sl::destroying_message(p, fixed_config(), 3), 0);
    EXPECT_FALSE(sl::destroying_message(p, fixed_config(true), 3).has_value());
    p.destroyed_at = 4;
    EXPECT_FALSE(sl::destroying_message(p, fixed_config(), 3).has_value());
    p.destroyed_at = 0;
    EXPECT_FALSE(sl::destroying_message(p, fixed_config(), 3).has_value());
}

TEST(SequenceMeasures, ColourTextsFollowTheNotation) {
    // The flag selects PlantUML rules: bare hex digits are accepted only there, and rgb() only
    // without it.
    EXPECT_TRUE(sl::parse_optional_color("#FF0000", false).valid);
    EXPECT_FALSE(sl::parse_optional_color("FF0000", false).valid);
    EXPECT_TRUE(sl::parse_optional_color("FF0000", true).valid);
    EXPECT_TRUE(sl::make_color_slot("rgb(1,2,3)", false).color.valid);
    const sl::ColorSlot puml = sl::make_color_slot("rgb(1,2,3)", true);
    // A colour that was written but could not be read stays marked as specified, which keeps it
    // distinct from the default slot that empty text gives.
    EXPECT_TRUE(puml.specified);
    EXPECT_FALSE(puml.color.valid);
    EXPECT_EQ(sl::make_color_slot("", false), sl::ColorSlot{});
}

}  // namespace
