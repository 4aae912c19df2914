/*
 * Checks the small queries that the sequence model types answer themselves: display names, life
 * span flags, equality, the summary line and the texts drawn for stereotypes and fragments. The
 * tests change one field at a time on a value and ask again, so the order of the steps within a
 * test matters.
 */
#include "diagram/sequence/sequence_model.hpp"

#include <gtest/gtest.h>

namespace {

using namespace diagram::sequence;

TEST(SequenceModel, QueriesEqualityAndSummary) {
    ParticipantInfo p;
    p.id = "api";
    EXPECT_EQ(p.display_name(), "api");
    p.name = "API";
    EXPECT_EQ(p.display_name(), "API");
    EXPECT_FALSE(p.is_created() || p.is_destroyed());
    // Index 0 is a real position before the first message, so "not created" needs a negative value
    // and cannot be tested as zero.
    p.created_at = 0;
    p.destroyed_at = 1;
    EXPECT_TRUE(p.is_created() && p.is_destroyed());

    SequenceModel a;
    EXPECT_EQ(app::sequence_summary_text(a), "0 participants, 0 messages");
    a.participants.push_back(p);
    a.messages.push_back({});
    a.notes.push_back({});
    // The note added above is not counted, and the words stay plural for a count of one.
    EXPECT_EQ(app::sequence_summary_text(a), "1 participants, 1 messages");
    SequenceModel b = a;
    EXPECT_EQ(a, b);
    b.notes[0].order = 3;
    EXPECT_NE(a, b);
    b = a;
    b.messages[0].decoration.thickness = std::numeric_limits<float>::quiet_NaN();
    EXPECT_NE(b, b);  // a NaN thickness differs from everything

    const BoxInfo box = make_box("Backend", "#eee", 4);
    // Key 0 means that the box has no parent, so real keys must not be 0.
    EXPECT_EQ(box.parent_key, 0);
    EXPECT_EQ(box.key, 4);
}

TEST(SequenceModel, DrawnTexts) {
    ParticipantInfo p;
    // The buffer starts with old text to show that a missing stereotype gives an empty result and
    // not what the buffer held before.
    std::string scratch = "old";
    EXPECT_EQ(p.stereotype_text(scratch), "");
    p.stereotype = "service";
    EXPECT_EQ(p.stereotype_text(scratch), "\u00ABservice\u00BB");

    struct Case {
        FragmentKind kind;
        const char* condition;
        const char* keyword;
    };
    // A group with a condition shows that condition as its keyword, so "Retry" replaces "group";
    // the other kinds keep their word. Kind par_over is drawn as "par", and the unknown code 12 as
    // "loop".
    const Case cases[] = {
        {FragmentKind::loop, "", "loop"},       {FragmentKind::par_over, "", "par"},
        {FragmentKind::critical, "x", "critical"}, {FragmentKind::group, "Retry", "Retry"},
        {FragmentKind::group, "", "group"},     {FragmentKind::alt, "ok", "alt"},
        {static_cast<FragmentKind>(12), "", "loop"},
    };
    for (const Case& c : cases) {
        FragmentInfo f;
        f.kind = c.kind;
        f.condition = c.condition;
        EXPECT_EQ(f.keyword_text(), c.keyword) << static_cast<int>(c.kind);
    }
}

}  // namespace
