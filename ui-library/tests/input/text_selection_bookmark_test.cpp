// Selections remembered per input and selections set by the application.

#include "ui2/input/text_selection_bookmark.hpp"

#include <cmath>
#include <limits>

#include "text_input_fixture.hpp"

namespace {

using namespace ui2;

class Bookmarks : public ui2_input_test::TextInputTest {
protected:
    // reveal is stored with the pending selection and comes back as the second half of
    // take_pending_text_selection's result.
    void select(int32_t anchor, int32_t caret, bool reveal = false) {
        set_text_input_selection(ctx, input, TextInputSelection{anchor, caret, 0.0f, 0.0f}, reveal);
    }
};

TEST_F(Bookmarks, SetSelectionSnapsIntoTheText) {
    trait().buffer.replace_all("a\r\nb\xE2\x82\xAC");  // a CR LF b and a three-byte character
    struct Case {
        int32_t anchor, caret, want_anchor, want_caret;
    };
    // a is byte 0, CR 1, LF 2, b 3 and the last character 4 to 7. So 2, between CR and LF, falls
    // back to 1, and 5 and 6 fall back to 4. The pair {3, 0} stays backward; the ends are not
    // sorted.
    const Case cases[] = {{-5, 99, 0, 7}, {2, 2, 1, 1}, {5, 6, 4, 4}, {3, 0, 3, 0}};
    for (const Case& c : cases) {
        select(c.anchor, c.caret);
        const TextInputSelection s = text_input_selection(ctx, input);  // before anything applied it
        EXPECT_EQ(s.anchor, c.want_anchor) << c.anchor;
        EXPECT_EQ(s.caret, c.want_caret) << c.caret;
    }
}

TEST_F(Bookmarks, ScrollOffsetsMustBeFiniteAndPositive) {
    const float inf = std::numeric_limits<float>::infinity();
    const std::pair<float, float> cases[] = {
        {std::nanf(""), 0.0f}, {inf, 0.0f}, {-3.0f, 0.0f}, {0.0f, 0.0f}, {12.5f, 12.5f}};
    for (const auto& [given, stored] : cases) {
        // Both axes get the same value; x is read from the trait and y through
        // text_input_selection, so one case covers both.
        set_text_input_selection(ctx, input, TextInputSelection{0, 0, given, given}, false);
        EXPECT_EQ(trait().scroll_offset.x, stored) << given;
        EXPECT_EQ(text_input_selection(ctx, input).scroll_y, stored) << given;
    }
}

TEST_F(Bookmarks, PendingSelectionWinsUntilTaken) {
    select(1, 3, true);
    // The pending selection from select() is still waiting, so this 5 must not replace it.
    remember_text_selection(ctx, TextEditState{input, 5, 5, true, ui2::SelectionGranularity::Word});
    auto taken = take_pending_text_selection(ctx, input);
    ASSERT_TRUE(taken);
    EXPECT_EQ(taken->first.anchor, 1);
    EXPECT_EQ(taken->first.caret, 3);
    EXPECT_TRUE(taken->second);
    EXPECT_FALSE(take_pending_text_selection(ctx, input));

    // Once the pending one has been taken, remembering writes the bookmark again, granularity
    // included.
    remember_text_selection(ctx, TextEditState{input, 5, 6, true, ui2::SelectionGranularity::Line});
    const auto kept = text_selection_bookmark(ctx, input);
    ASSERT_TRUE(kept);
    EXPECT_EQ(kept->caret, 6);
    EXPECT_EQ(kept->granularity, ui2::SelectionGranularity::Line);

    remember_text_selection(
        ctx, TextEditState{input, 0, 0, false, ui2::SelectionGranularity::Character});  // inactive: ignored
    EXPECT_EQ(text_selection_bookmark(ctx, input)->caret, 6);

    select(2, 2);
    clear_pending_text_selection(ctx, input);
    EXPECT_FALSE(take_pending_text_selection(ctx, input));
    EXPECT_EQ(text_selection_bookmark(ctx, input)->caret, 2);  // the selection stays
}

TEST_F(Bookmarks, StaleStampHidesTheBookmark) {
    select(1, 4);
    // A bookmark counts only for the text stamp it was set under; with another stamp the getters
    // act as if there were none, and the caret reads 0.
    trait().text_stamp += 1;
    EXPECT_FALSE(take_pending_text_selection(ctx, input));
    // Restoring the stamp rules out staleness as the cause of the next false.
    trait().text_stamp -= 1;
    EXPECT_FALSE(take_pending_text_selection(ctx, input));  // the stale pending mark was dropped
    trait().text_stamp += 1;
    EXPECT_FALSE(text_selection_bookmark(ctx, input));
    EXPECT_EQ(text_input_selection(ctx, input).caret, 0);
}

TEST_F(Bookmarks, CaretRequestRanksAboveTheBookmark) {
    select(1, 4);
    // Set after select(), so the bookmark {1, 4} exists and is still outranked; a request has one
    // offset and gives a collapsed selection.
    trait().caret_request = 7;
    trait().caret_request_pending = true;
    const TextInputSelection s = text_input_selection(ctx, input);
    EXPECT_EQ(s.anchor, 7);
    EXPECT_EQ(s.caret, 7);
    select(2, 3);  // cancels the request
    EXPECT_FALSE(trait().caret_request_pending);
    EXPECT_EQ(text_input_selection(ctx, input).caret, 3);
}

TEST_F(Bookmarks, DestroyedElementTakesItsBookmarkAlong) {
    select(1, 4);
    ctx.destroy(input);
    EXPECT_FALSE(text_selection_bookmark(ctx, input));
    EXPECT_EQ(text_input_selection(ctx, input).caret, 0);
    set_text_input_selection(ctx, input, TextInputSelection{1, 1, 0, 0}, false);  // no input: nothing
    // A new input starts without a bookmark, whatever id it gets.
    const ElementId again = add_input("hello");
    EXPECT_FALSE(text_selection_bookmark(ctx, again));
}

}  // namespace
