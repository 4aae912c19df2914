/*
 * Checks the room that fragments reserve above messages and the frames placed around those
 * messages. The spacing tests call the operand pass directly with a message count. The frame tests
 * build a FrameScene, which first places columns and fixed rows and then runs the operand pass and
 * the frame pass on the same model. Expected values are mostly written as sums of row positions,
 * paddings and text widths, so the terms can be traced separately.
 */
#include <gtest/gtest.h>

#include "sequence_fixtures.hpp"

namespace {

using namespace seqtest;

// Ranges are inclusive at both ends, and an end below its start makes an operand without messages.
// Every section gets the same guard. Depth is taken as given, not worked out from the ranges, so a
// nested fragment must be passed its own.
sq::FragmentInfo fragment(sq::FragmentKind kind, std::vector<std::pair<int, int>> ranges, int depth = 0,
                          std::string guard = {}) {
    sq::FragmentInfo f;
    f.kind = kind;
    f.depth = depth;
    for (auto [start, end] : ranges) {
        sq::FragmentSection s;
        s.start_msg_idx = start;
        s.end_msg_idx = end;
        s.condition = guard;
        f.sections.push_back(s);
    }
    return f;
}

TEST(SequenceOperandSpacing, OperandsAndEndsAddRoomBeforeMessages) {
    const sl::SequenceLayoutConfig config = fixed_config();
    const auto alt = fragment(sq::FragmentKind::alt, {{0, 1}, {2, 3}});
    sl::OperandSpacing s = sl::fragment_operand_spacing({alt}, 4, config);
    // Each operand puts 46 px above its first message, here 0 and 2. The first operand's end at
    // message 1 adds nothing, and the fragment's end at message 3 has no later message to push
    // down.
    EXPECT_EQ(s.before_message, (std::vector<float>{46.0f, 0.0f, 46.0f, 0.0f}));
    EXPECT_EQ(s.operand_gaps[0], (std::vector<float>{46.0f, 46.0f}));

    // Nested fragments starting at the same message add up.
    s = sl::fragment_operand_spacing({fragment(sq::FragmentKind::opt, {{0, 2}}),
                                      fragment(sq::FragmentKind::loop, {{0, 1}}, 1)},
                                     4, config);
    EXPECT_FLOAT_EQ(s.operand_gaps[0][0], 46.0f);
    EXPECT_FLOAT_EQ(s.operand_gaps[1][0], 92.0f);
    // Both fragments open at message 0, so 46 + 46 = 92. The loop ends at message 1 and the opt at
    // message 2, which puts 6 px before messages 2 and 3.
    EXPECT_FLOAT_EQ(s.before_message[0], 92.0f);
    EXPECT_FLOAT_EQ(s.before_message[2], 6.0f);
    EXPECT_FLOAT_EQ(s.before_message[3], 6.0f);

    // Two fragments ending before message 4 pad it once; one ending at the
    // last message marks nothing.
    s = sl::fragment_operand_spacing({fragment(sq::FragmentKind::opt, {{1, 3}}),
                                      fragment(sq::FragmentKind::loop, {{2, 3}}),
                                      fragment(sq::FragmentKind::loop, {{4, 4}})},
                                     5, config);
    EXPECT_FLOAT_EQ(s.before_message[4], 46.0f + 6.0f);

    // Two- and three-line guards; operands outside the messages add nothing.
    s = sl::fragment_operand_spacing({fragment(sq::FragmentKind::alt, {{0, 0}}, 0, "a\nb"),
                                      fragment(sq::FragmentKind::alt, {{1, 1}}, 0, "a\nb\nc"),
                                      fragment(sq::FragmentKind::alt, {{-1, 0}, {7, 8}})},
                                     2, config);
    // The gaps fit 28 px plus the guard's height at 16 px a line, with 18 as the least height: 28
    // + 18 = 46, 28 + 32 = 60, 28 + 48 = 76.
    EXPECT_FLOAT_EQ(s.before_message[0], 60.0f);
    EXPECT_FLOAT_EQ(s.before_message[1], 76.0f + 6.0f);  // the first one ends before it
    EXPECT_EQ(s.operand_gaps[2], (std::vector<float>{0.0f, 0.0f}));

    s = sl::fragment_operand_spacing({alt}, 0, config);
    EXPECT_TRUE(s.before_message.empty());
    EXPECT_EQ(s.operand_gaps[0], (std::vector<float>{0.0f, 0.0f}));
}

TEST(SequenceOperandSpacing, TabTextsAndGuardWidths) {
    sq::FragmentInfo group = fragment(sq::FragmentKind::group, {});
    EXPECT_EQ(sl::fragment_tab_text(group), "group");
    group.condition = "Login";
    EXPECT_EQ(sl::fragment_tab_text(group), "Login");
    EXPECT_EQ(sl::fragment_tab_text(fragment(sq::FragmentKind::par_over, {})), "par");
    EXPECT_EQ(sl::fragment_tab_text(fragment(sq::FragmentKind::break_, {})), "break");
    const sl::SequenceLayoutConfig config = fixed_config();
    // An empty guard asks for no width, not even that of the 99 px tab. The next one is measured
    // with its brackets in the emphasised font: 40 + 12 + 4 x 7 = 80.
    EXPECT_FLOAT_EQ(sl::bracketed_guard_width("", config, 99.0f), 0.0f);
    EXPECT_FLOAT_EQ(sl::bracketed_guard_width("ok", config, 40.0f), 40.0f + 12.0f + 7.0f * 4);
}

// Three columns A, B, C and rows at y 100, 150, ... for the messages.
struct FrameScene {
    sq::SequenceModel model = model_of({"A", "B", "C"});
    sl::SequenceLayout layout;
    sl::SequenceLayoutConfig config = fixed_config();

    // Rows are set by hand, not by the row pass, so operand spacing does not move them and message
    // 1 stays at y 150. Columns go first because frames take their sides from the participant
    // boxes.
    explicit FrameScene(std::vector<sq::MessageInfo> messages) {
        model.messages = std::move(messages);
        const auto index = sl::group_activations_by_participant(model);
        layout.width = sl::place_participant_columns(model, config, index, {}, layout).width;
        for (std::size_t i = 0; i < model.messages.size(); ++i) {
            sl::MessageLayout row;
            row.y = row.end_y = 100.0f + 50.0f * static_cast<float>(i);
            layout.message_layouts.push_back(row);
        }
        layout.bottom = 100.0f + 50.0f * static_cast<float>(model.messages.size());
    }
    // Spacing is computed from the new fragments before the frames, whose tops depend on the
    // operand gaps. The returned reference points into this scene's layout, so it needs the scene
    // alive and its frames not placed again.
    const sl::FragmentLayout& place(std::vector<sq::FragmentInfo> fragments, std::size_t which = 0) {
        model.fragments = std::move(fragments);
        const auto spacing =
            sl::fragment_operand_spacing(model.fragments, static_cast<int>(model.messages.size()), config);
        sl::place_fragment_frames(model, config, spacing, layout, 40.0f);
        return layout.fragment_layouts.at(which);
    }
    const sl::ParticipantBox& box(std::string_view id) const { return *layout.participant(id); }
};

TEST(SequenceFragmentFrames, FrameSpansTheParticipantsOfItsMessages) {
    FrameScene s({message("A", "B"), message("B", "C"), message("C", "B")});
    const sl::FragmentLayout& f = s.place({fragment(sq::FragmentKind::loop, {{1, 2}})});
    EXPECT_FLOAT_EQ(f.rect.x, s.box("B").x - 8.0f);
    EXPECT_FLOAT_EQ(f.rect.x + f.rect.width, s.box("C").x + s.box("C").width + 8.0f);
    // Row 1 is at 150, so the top is 150 - 46 = 104. The bottom lies 6 px under row 2, at 206.
    EXPECT_FLOAT_EQ(f.rect.y, 150.0f - 46.0f);
    EXPECT_FLOAT_EQ(f.rect.y + f.rect.height, 200.0f + 6.0f);
    EXPECT_FLOAT_EQ(f.tab.width, 40.0f);
    EXPECT_FLOAT_EQ(f.condition_rect.x, f.rect.x + 44.0f);

    FrameScene deeper({message("A", "B"), message("B", "C"), message("C", "B")});
    // Depth 1 moves each side in by 6, so the width shrinks by 12. The separate scene leaves f
    // untouched for the comparison.
    const sl::FragmentLayout& inner = deeper.place({fragment(sq::FragmentKind::loop, {{1, 2}}, 1)});
    EXPECT_FLOAT_EQ(inner.rect.x, f.rect.x + 6.0f);
    EXPECT_FLOAT_EQ(inner.rect.width, f.rect.width - 12.0f);
}

TEST(SequenceFragmentFrames, SeparatorsSitAboveTheirOperands) {
    FrameScene s({message("A", "B"), message("A", "B"), message("A", "B"), message("A", "B"), message("A", "B"),
                  message("A", "B")});
    // Only the second operand gets a separator: the first is headed by the frame's own tab, and
    // the third starts at message 9, past the six messages.
    sq::FragmentInfo alt = fragment(sq::FragmentKind::alt, {{2, 3}, {4, 5}, {9, 9}});
    alt.sections[0].condition = "ok";
    alt.sections[1].condition = "else\nwhy";
    alt.sections[1].color = "#00FF00";
    const sl::FragmentLayout& f = s.place({alt});
    ASSERT_EQ(f.separators.size(), 1u);
    EXPECT_FLOAT_EQ(f.separators[0].y, 300.0f - 60.0f);
    EXPECT_FLOAT_EQ(f.separators[0].label_rect.height, 32.0f);
    EXPECT_EQ(f.separators[0].guard, "else\nwhy");
    EXPECT_TRUE(f.separators[0].color.color.valid);
    EXPECT_FLOAT_EQ(f.separators[0].label_rect.x, f.rect.x + 8.0f);
    EXPECT_FLOAT_EQ(f.condition_rect.height, 18.0f);
    // The frame is at least as wide as a bracketed guard after the tab.
    EXPECT_GE(f.rect.width, 40.0f + 12.0f + 7.0f * 10);
}

TEST(SequenceFragmentFrames, FramesWithoutMessagesOrSections) {
    FrameScene s({message("A", "B"), message("B", "C")});
    // The operand starts after the last message, so the frame hangs from the row before it:
    // message 1 at 150, plus 32.
    const sl::FragmentLayout& empty = s.place({fragment(sq::FragmentKind::opt, {{2, 1}})});
    EXPECT_FLOAT_EQ(empty.rect.y, 150.0f + 32.0f);
    EXPECT_FLOAT_EQ(empty.rect.height, 38.0f);

    FrameScene before({message("A", "B")});
    // No row precedes message 0, so the header's lower edge takes its place: 40 + 16 = 56, plus
    // 32.
    EXPECT_FLOAT_EQ(before.place({fragment(sq::FragmentKind::opt, {{0, -1}})}).rect.y, 40.0f + 16.0f + 32.0f);

    FrameScene bare({message("A", "B")});
    // Without sections the frame covers the whole diagram, reaching 8 px into the side margins and
    // running from 56 down to 16 above layout.bottom, 150 - 16 = 134.
    const sl::FragmentLayout& whole = bare.place({fragment(sq::FragmentKind::opt, {})});
    EXPECT_FLOAT_EQ(whole.rect.x, 16.0f - 8.0f);
    EXPECT_FLOAT_EQ(whole.rect.width, bare.layout.width - 32.0f + 16.0f);
    EXPECT_FLOAT_EQ(whole.rect.y, 56.0f);
    EXPECT_FLOAT_EQ(whole.rect.y + whole.rect.height, 150.0f - 16.0f);
}

TEST(SequenceFragmentFrames, GroupAndPartitionTabs) {
    FrameScene s({message("A", "B")});
    sq::FragmentInfo group = fragment(sq::FragmentKind::group, {{0, 0}});
    group.condition = "Checkout flow";
    group.secondary_label = "two\nlines";
    const sl::FragmentLayout& g = s.place({group, fragment(sq::FragmentKind::partition, {{0, 0}})});
    EXPECT_FLOAT_EQ(g.tab.width, 7.0f * 13 + 8.0f);
    EXPECT_FLOAT_EQ(g.condition_rect.height, 32.0f);
    const sl::FragmentLayout& p = s.layout.fragment_layouts[1];
    // A partition has no tab, so its text starts 4 px inside the frame. It also reaches to C
    // although its message runs only from A to B.
    EXPECT_FLOAT_EQ(p.tab.width, 0.0f);
    EXPECT_FLOAT_EQ(p.condition_rect.x, p.rect.x + 4.0f);
    EXPECT_FLOAT_EQ(p.rect.x + p.rect.width, s.box("C").x + s.box("C").width + 8.0f);
}

TEST(SequenceFragmentFrames, OuterFramesWidenAroundInnerOnes) {
    FrameScene s({message("A", "B"), message("A", "B"), message("A", "B")});
    sq::FragmentInfo alt = fragment(sq::FragmentKind::alt, {{0, 0}, {1, 2}});
    // The guard is 57 bytes with brackets, so the loop needs at least 40 + 12 + 57 x 7 = 451 px.
    // The alt has to grow with it to keep 6 px on both sides.
    sq::FragmentInfo loop = fragment(sq::FragmentKind::loop, {{1, 1}}, 1,
                                     "a guard long enough to stick out of the frame around it");
    s.place({alt, loop});
    const ui2::Rect outer = s.layout.fragment_layouts[0].rect;
    const ui2::Rect inner = s.layout.fragment_layouts[1].rect;
    EXPECT_FLOAT_EQ(outer.x, inner.x - 6.0f);
    EXPECT_FLOAT_EQ(outer.x + outer.width, inner.x + inner.width + 6.0f);
    const sl::FragmentLayout& f = s.layout.fragment_layouts[0];
    // The condition and separator widths must follow the widened frame; widths kept from before
    // the widening would fail here.
    EXPECT_FLOAT_EQ(f.condition_rect.width, outer.width - f.tab.width - 8.0f);
    ASSERT_EQ(f.separators.size(), 1u);
    EXPECT_FLOAT_EQ(f.separators[0].label_rect.width, outer.width - 16.0f);
}

}  // namespace
