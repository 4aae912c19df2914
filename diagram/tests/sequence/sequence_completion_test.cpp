/*
 * Checks the pass that completes a SequenceModel in place: it blanks redundant names, adds
 * participants that messages mention and computes nesting depths. A separate function, tested
 * last, turns activations still open at the end into closed ones. Small builders fill just the
 * fields a case needs, and the tests read the model again after the pass. One test compares depths
 * with a slow pairwise count, and another runs the pass twice to show that the second run changes
 * nothing.
 */
#include "diagram/sequence/sequence_completion.hpp"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

using namespace diagram::sequence;

ParticipantInfo participant(std::string id, std::string name = {}) {
    ParticipantInfo p;
    p.id = std::move(id);
    p.name = std::move(name);
    return p;
}

MessageInfo message(std::string from, std::string to) {
    MessageInfo m;
    m.from = std::move(from);
    m.to = std::move(to);
    return m;
}

ActivationInfo activation(std::string id, std::int32_t start, std::int32_t end) {
    ActivationInfo a;
    a.participant_id = std::move(id);
    a.start_msg_idx = start;
    a.end_msg_idx = end;
    return a;
}

// Takes one pair of inclusive message indexes for each section; an empty list gives a fragment
// without sections.
FragmentInfo fragment(std::vector<std::pair<std::int32_t, std::int32_t>> sections) {
    FragmentInfo f;
    for (auto [start, end] : sections) {
        FragmentSection s;
        s.start_msg_idx = start;
        s.end_msg_idx = end;
        f.sections.push_back(s);
    }
    return f;
}

std::vector<std::string> ids(const SequenceModel& model) {
    std::vector<std::string> out;
    for (const auto& p : model.participants) out.push_back(p.id);
    return out;
}

TEST(CompleteModel, RedundantNames) {
    SequenceModel model;
    model.participants = {participant("A", "A"), participant("a\\tb", "a\\tb"), participant("B", "Bob")};
    complete_model(model);
    EXPECT_EQ(model.participants[0].name, "");
    // This name also equals its id, but it contains a backslash and is kept. A plain repeat such
    // as "A" is blanked.
    EXPECT_EQ(model.participants[1].name, "a\\tb");
    EXPECT_EQ(model.participants[2].name, "Bob");
}

TEST(CompleteModel, ParticipantsFromMessages) {
    SequenceModel model;
    model.participants = {participant("D")};
    // D is declared, so it stays first, and new participants follow in order of first mention,
    // sender before receiver. The ends "[", "?", "{start}", "{}" and the empty string add nobody.
    model.messages = {message("A", "B"), message("B", "A"), message("[", "D"), message("?", "{start}"),
                      message("", "C"), message("{}", "]")};
    complete_model(model);
    // "]" is no border end, so it names a participant.
    EXPECT_EQ(ids(model), (std::vector<std::string>{"D", "A", "B", "C", "]"}));
    EXPECT_EQ(model.participants[1], participant("A"));
}

TEST(CompleteModel, ActivationDepths) {
    SequenceModel model;
    // The span 1 to 2 lies inside both 0 to 5 spans of A, so its depth is 2. The span 3 to 9
    // starts inside them but ends after 5, so it is not enclosed and gets 0.
    model.activations = {activation("A", 0, 5), activation("A", 0, 5), activation("B", 0, 9),
                         activation("A", 1, 2), activation("A", 3, 9)};
    complete_model(model);
    std::vector<std::int32_t> depths;
    for (const auto& a : model.activations) depths.push_back(a.depth);
    // Equal spans: only the later one counts; B never counts for A.
    EXPECT_EQ(depths, (std::vector<std::int32_t>{1, 0, 0, 2, 0}));
}

// Many crossing, nested and repeated spans: each depth is the number of the
// same participant's others that enclose it, the later of two equal spans
// enclosing the earlier.
TEST(CompleteModel, ActivationDepthsOfManyOverlappingSpans) {
    SequenceModel model;
    // A fixed seed and wrapping unsigned arithmetic give the same spans on every run, so a failing
    // index can be reproduced.
    std::uint32_t seed = 7;
    const auto next = [&seed](std::uint32_t bound) {
        seed = seed * 1103515245u + 12345u;
        return static_cast<std::int32_t>((seed >> 16) % bound);
    };
    // Starts lie in 0 to 59 and lengths in 0 to 19, so 400 spans overlap and repeat often. Every
    // third one goes to B, which checks that participants are kept apart.
    for (int i = 0; i < 400; ++i) {
        const std::int32_t start = next(60);
        model.activations.push_back(activation(i % 3 == 0 ? "B" : "A", start, start + next(20)));
    }
    complete_model(model);
    for (std::size_t j = 0; j < model.activations.size(); ++j) {
        const auto& inner = model.activations[j];
        std::int32_t expected = 0;
        for (std::size_t k = 0; k < model.activations.size(); ++k) {
            const auto& outer = model.activations[k];
            if (k == j || outer.participant_id != inner.participant_id) continue;
            const bool same = outer.start_msg_idx == inner.start_msg_idx && outer.end_msg_idx == inner.end_msg_idx;
            // Bounds are inclusive, so without the index test two equal spans would each enclose
            // the other and both would be one level too deep.
            if (same ? k > j
                     : outer.start_msg_idx <= inner.start_msg_idx && outer.end_msg_idx >= inner.end_msg_idx) {
                ++expected;
            }
        }
        ASSERT_EQ(inner.depth, expected) << j;
    }
}

TEST(CompleteModel, FragmentDepths) {
    SequenceModel model;
    // The spans 2 to 3 and 1 to 1 both lie inside the first fragment but not inside each other, so
    // they share depth 1.
    model.fragments = {fragment({{0, 3}, {4, 8}}), fragment({}), fragment({{2, 3}}), fragment({{1, 1}})};
    complete_model(model);
    std::vector<std::int32_t> depths;
    for (const auto& f : model.fragments) depths.push_back(f.depth);
    // The empty fragment is (0, -1): only the first encloses it, it encloses none.
    EXPECT_EQ(depths, (std::vector<std::int32_t>{0, 1, 1, 1}));
}

TEST(CompleteModel, SecondRunChangesNothing) {
    SequenceModel model;
    model.participants = {participant("X", "X")};
    model.messages = {message("X", "Y"), message("Y", "Z")};
    // Equal spans give a depth above zero on the first run. A second run that added to the stored
    // depth instead of computing it afresh would show up here.
    model.activations = {activation("Y", 0, 1), activation("Y", 0, 1)};
    model.fragments = {fragment({{0, 1}}), fragment({{0, 1}})};
    NoteInfo note;
    note.position = NotePosition::across;
    note.participants = {"X", "Y"};
    model.notes = {note};
    complete_model(model);
    SequenceModel once = model;
    complete_model(model);
    EXPECT_EQ(model, once);
    // A note across the whole diagram takes no participants, so the pass empties the list.
    EXPECT_TRUE(once.notes[0].participants.empty());
}

}  // namespace

namespace {

TEST(CloseOpenActivations, OrderDoesNotDependOnTheMap) {
    using namespace diagram::sequence;
    EXPECT_TRUE(close_open_activations({}, 3).empty());
    // The entries are added in a different order from the expected result, which is sorted by
    // start index and then by id, capitals before small letters. The two entries of A share both
    // and stay in start order, 6 before 7.
    OpenActivations open;
    open["b"] = {{1, "", 4}};
    open["B"] = {{1, "#f00", 5}};
    open["A"] = {{2, "", 6}, {2, "", 7}};
    open["C"] = {{-1, "", 8}};
    const std::vector<ActivationInfo> closed = close_open_activations(open, 1);
    struct Want {
        const char* id;
        std::int32_t start, end, start_order;
    };
    // The last message index is 1, and open activations end there. A started at 2, after that
    // index, so its end is raised to 2 and no span ends before it starts.
    const Want want[] = {{"C", -1, 1, 8}, {"B", 1, 1, 5}, {"b", 1, 1, 4}, {"A", 2, 2, 6}, {"A", 2, 2, 7}};
    ASSERT_EQ(closed.size(), std::size(want));
    for (std::size_t i = 0; i < closed.size(); ++i) {
        EXPECT_EQ(closed[i].participant_id, want[i].id) << i;
        EXPECT_EQ(closed[i].start_msg_idx, want[i].start) << i;
        EXPECT_EQ(closed[i].end_msg_idx, want[i].end) << i;
        EXPECT_EQ(closed[i].start_order, want[i].start_order) << i;
        // An end order of -1 marks an activation that no statement closed.
        EXPECT_EQ(closed[i].end_order, -1) << i;
    }
    EXPECT_EQ(closed[1].color, "#f00");
    // With no messages the last index is -1, and a span that started at -1 also ends there.
    EXPECT_EQ(close_open_activations({{"A", {{-1, "", 1}}}}, -1).front().end_msg_idx, -1);
}

}  // namespace
