/*
 * Checks how two trackers decide that a click completes a double click, one by key and one by
 * position. Each register_click call is handed its time in seconds, so no clock is involved, and
 * it returns true for the click that completes a pair. The tracker carries the earlier click
 * between calls, so the order of calls within a test matters.
 */
#include "app/views/canvas_click_tracker.hpp"

#include <gtest/gtest.h>

namespace app {
namespace {

TEST(DoubleClickTracker, PairsTwoClicksOnOneKeyWithinTheTime) {
    struct Case {
        const char* what;
        const char* first;
        const char* second;
        float apart;
        bool pairs;
    };
    const Case cases[] = {
        {"0.29 s apart", "A", "A", 0.29f, true},
        {"0.31 s apart", "A", "A", 0.31f, false},
        {"another node", "A", "B", 0.1f, false},
        {"an empty key never pairs", "", "", 0.1f, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // A fresh tracker per case keeps the last click of one case from pairing with the first of
        // the next.
        DoubleClickTracker tracker;
        EXPECT_FALSE(tracker.register_click(c.first, 10.0f));
        EXPECT_EQ(tracker.register_click(c.second, 10.0f + c.apart), c.pairs);
    }
}

TEST(DoubleClickTracker, AThirdClickStartsANewPair) {
    DoubleClickTracker tracker;
    EXPECT_FALSE(tracker.register_click("A", 1.0f));
    EXPECT_TRUE(tracker.register_click("A", 1.1f));
    // This is 0.1 s after the previous click, but that one completed a pair and was used up, so
    // this one counts as a first.
    EXPECT_FALSE(tracker.register_click("A", 1.2f));
    EXPECT_TRUE(tracker.register_click("A", 1.3f));
}

TEST(DoubleClickTracker, ALateSecondClickBecomesTheNextFirst) {
    DoubleClickTracker tracker;
    EXPECT_FALSE(tracker.register_click("A", 1.0f));
    // 0.5 s is too late to pair, but the click is remembered: 1.7 is 0.2 s after it, though 0.7 s
    // after the first.
    EXPECT_FALSE(tracker.register_click("A", 1.5f));
    EXPECT_TRUE(tracker.register_click("A", 1.7f));
}

TEST(PointClickTracker, PairsClicksWithinTwentyPixelsAndTheTime) {
    struct Case {
        const char* what;
        glm::vec2 second;
        float apart;
        bool pairs;
    };
    const Case cases[] = {
        {"19 px apart", {119.0f, 50.0f}, 0.1f, true},
        {"21 px apart", {121.0f, 50.0f}, 0.1f, false},
        {"close but late", {101.0f, 50.0f}, 0.31f, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        PointClickTracker tracker;
        EXPECT_FALSE(tracker.register_click({100.0f, 50.0f}, 2.0f));
        EXPECT_EQ(tracker.register_click(c.second, 2.0f + c.apart), c.pairs);
    }
}

TEST(PointClickTracker, AResetKeepsTheNextClickFromPairing) {
    PointClickTracker tracker;
    EXPECT_FALSE(tracker.register_click({10.0f, 10.0f}, 1.0f));
    // Without the reset the next click, on the same point 0.1 s later, would pair.
    tracker.reset();
    EXPECT_FALSE(tracker.register_click({10.0f, 10.0f}, 1.1f));
}

}  // namespace
}  // namespace app
