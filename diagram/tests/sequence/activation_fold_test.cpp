/*
 * Checks the step that turns separate activation statements into flags on the message they follow.
 * A folded statement no longer takes a place in the text, so its order becomes 0 and the later
 * orders of notes, dividers, bars and fragments move down. The tests cover a successful fold,
 * statements that must stay untouched, and the renumbering across several kinds of item.
 */
#include "diagram/sequence/activation_fold.hpp"

#include <gtest/gtest.h>

#include <string>

namespace {

using namespace diagram::sequence;

MessageInfo message(std::string from, std::string to) {
    MessageInfo m;
    m.from = std::move(from);
    m.to = std::move(to);
    return m;
}

// Builds an activation bar; the default end of -1 is used for bars that are never closed. Start
// and end name the index of the message they follow, whereas a note holds the number of messages
// before it, so start 0 and a note at 1 share one gap.
ActivationInfo bar(std::string who, std::int32_t start, std::int32_t start_order, std::int32_t end = -1,
                   std::int32_t end_order = 0) {
    ActivationInfo a;
    a.participant_id = std::move(who);
    a.start_msg_idx = start;
    a.start_order = start_order;
    a.end_msg_idx = end;
    a.end_order = end_order;
    return a;
}

NoteInfo note_at(std::int32_t after, std::int32_t order) {
    NoteInfo n;
    n.participants = {"A"};
    n.after_msg_idx = after;
    n.order = order;
    return n;
}

SequenceModel two_messages() {
    SequenceModel model;
    for (const char* id : {"A", "B", "C"}) {
        ParticipantInfo p;
        p.id = id;
        model.participants.push_back(p);
    }
    model.messages = {message("A", "B"), message("B", "A")};
    return model;
}

TEST(ActivationFold, FollowingActivationsBecomeMessageFlags) {
    SequenceModel model = two_messages();
    // B is activated after A -> B and its bar ends after B -> A.
    model.activations = {bar("B", 0, 2, 1, 5)};
    // Orders 2 and 5 vanish with the folded start and end. The note at 3 has one of them before it
    // and becomes 2; the divider at 7 has both and becomes 5.
    model.notes = {note_at(1, 3)};
    model.dividers = {{.text = "d", .after_msg_idx = 2, .order = 7}};
    fold_activations_into_messages(model);
    EXPECT_TRUE(model.messages[0].activate_after);
    EXPECT_FALSE(model.messages[0].deactivate_after);
    EXPECT_TRUE(model.messages[1].deactivate_after);
    EXPECT_EQ(model.activations[0].start_order, 0);
    EXPECT_EQ(model.activations[0].end_order, 0);
    EXPECT_EQ(model.notes[0].order, 2);
    EXPECT_EQ(model.dividers[0].order, 5);
}

TEST(ActivationFold, StatementsThatDoNotFold) {
    struct Case {
        const char* what;
        SequenceModel model;
    };
    std::vector<Case> cases;
    {
        SequenceModel m = two_messages();
        m.activations = {bar("C", 0, 2)};
        cases.push_back({"activation of a third participant", m});
    }
    {
        SequenceModel m = two_messages();
        m.messages[1] = message("A", "C");
        // The start stands before the first message, so no message can carry it. The end follows A
        // -> C, whose sender is A and not B.
        m.activations = {bar("B", -1, 1, 1, 4)};
        cases.push_back({"end of the receiver's bar", m});
    }
    {
        SequenceModel m = two_messages();
        m.messages[0].activate_after = true;
        m.activations = {bar("B", 0, 2), bar("B", 0, 3)};
        cases.push_back({"message already activates", m});
    }
    {
        SequenceModel m = two_messages();
        m.messages[0].is_return = true;
        m.activations = {bar("B", 0, 2)};
        cases.push_back({"return", m});
    }
    {
        SequenceModel m = two_messages();
        m.messages[0].from = "[";
        m.activations = {bar("B", 0, 2)};
        cases.push_back({"border sender", m});
    }
    {
        SequenceModel m = two_messages();
        m.activations = {bar("B", 0, 2)};
        m.autoactivate_directives = {{.on = true, .after_msg_idx = 0, .order = 1}};
        cases.push_back({"autoactivation", m});
    }
    {
        SequenceModel m = two_messages();
        m.activations = {bar("B", 0, 3)};
        m.notes = {note_at(1, 2)};
        cases.push_back({"a note stands between", m});
    }
    for (Case& c : cases) {
        // The whole model is compared, so a statement that does not fold must leave flags, bars
        // and orders alike unchanged.
        const SequenceModel before = c.model;
        fold_activations_into_messages(c.model);
        EXPECT_EQ(c.model, before) << c.what;
    }
}

TEST(ActivationFold, OrderGapsClose) {
    SequenceModel model = two_messages();
    model.messages[1] = message("A", "B");
    // Both starts fold and free the orders 5 and 9. Note 7 becomes 6, note 12 becomes 10, and the
    // bar's end, which does not fold, goes from 20 to 18. Gaps that were there already stay: the
    // section at 1 and the note at 3 keep their orders.
    model.activations = {bar("B", 0, 5, 1, 20), bar("B", 1, 9)};
    model.notes = {note_at(0, 3), note_at(1, 7), note_at(2, 12)};
    FragmentInfo f;
    FragmentSection s;
    s.start_msg_idx = 0;
    s.end_msg_idx = 1;
    s.order = 1;
    f.sections = {s};
    f.end_order = 30;
    model.fragments = {f};
    fold_activations_into_messages(model);
    EXPECT_TRUE(model.messages[0].activate_after);
    EXPECT_TRUE(model.messages[1].activate_after);
    EXPECT_EQ(model.notes[0].order, 3);
    EXPECT_EQ(model.notes[1].order, 6);
    EXPECT_EQ(model.notes[2].order, 10);
    EXPECT_EQ(model.activations[0].end_order, 18);
    EXPECT_EQ(model.fragments[0].sections[0].order, 1);
    EXPECT_EQ(model.fragments[0].end_order, 28);
}

}  // namespace
