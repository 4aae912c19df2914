// Queued edits, caret placement and line queries of text inputs.

#include <gtest/gtest.h>

#include <string>

#include "element_fixtures.hpp"
#include "ui2/elements/text_input_edit.hpp"

namespace {

using namespace ui2;

// Checks that edits and caret moves on a text input are queued in its trait and not applied at
// once, and that line queries read the current text. SetUp builds a three-line text in a gap
// buffer, and the tests call the editing functions and then read the pending fields through
// trait(). The context keeps a count of inputs with a queued edit, which must agree with those
// fields.
class TextInputFixture : public ::testing::Test {
protected:
    // The text "ab\ncd\nef" split around the gap, with a stale flat copy.
    void SetUp() override {
        input = ctx.create("input", 0);
        TextInputTrait t;
        t.buffer.replace_all("ab\nd\nef");
        t.buffer.insert(3, "c");
        // A recognisable value, so that a queued edit can be shown to carry it.
        t.text_stamp = 7;
        ctx.set_trait<TextInputTrait>(input, std::move(t));
    }
    TextInputTrait& trait() { return ctx.trait<TextInputTrait>(input); }
    void set_text(std::string text) { trait().buffer.replace_all(std::move(text)); }

    UIContext ctx;
    ElementId input = 0;
};

TEST_F(TextInputFixture, LineQueries) {
    const std::pair<int32_t, int32_t> line_of[] = {{0, 0}, {2, 0}, {3, 1}, {4, 1}, {6, 2}, {100, 2}, {-5, 0}};
    for (const auto& [offset, line] : line_of) EXPECT_EQ(text_input_line_of_offset(ctx, input, offset), line) << offset;
    // The query has brought the stale flat copy up to date.
    EXPECT_TRUE(trait().buffer.flat_valid);

    const std::pair<int32_t, uint32_t> starts[] = {{0, 0}, {-1, 0}, {1, 3}, {2, 6}, {5, 6}};
    for (const auto& [line, start] : starts) EXPECT_EQ(text_input_line_start(ctx, input, line), start) << line;

    set_text("");
    EXPECT_EQ(text_input_line_start(ctx, input, 2), 0u);
    set_text("no breaks");
    EXPECT_EQ(text_input_line_start(ctx, input, 3), 0u);
}

TEST_F(TextInputFixture, CaretsArePendingUntilTheInputLayerRuns) {
    struct Case {
        int32_t line;
        uint32_t column;
        uint32_t caret;
    };
    const Case cases[] = {{1, 1, 4}, {0, 5, 5}, {-2, 1, 1}, {2, 10, 16}, {9, 0, 6}};
    for (const Case& c : cases) {
        // Cleared for each case, since a flag left from the previous one would hide a missing
        // request.
        trait().caret_request_pending = false;
        set_text_input_caret_at_line(ctx, input, c.line, c.column);
        EXPECT_TRUE(trait().caret_request_pending);
        EXPECT_EQ(trait().caret_request, static_cast<int32_t>(c.caret)) << c.line << ":" << c.column;
    }
    set_text_input_caret(ctx, input, 42);  // stored as given
    EXPECT_EQ(trait().caret_request, 42);
}

TEST_F(TextInputFixture, ReplaceClampsTheRangeAndQueuesOnce) {
    set_text("hello");
    // The range -3 to 99 is cut to 0 to 5. The result is the caret after the new text, 0 + 3 = 3,
    // although the edit is still waiting.
    EXPECT_EQ(replace_text_range(ctx, input, -3, 99, "hey"), 3u);
    ASSERT_TRUE(trait().pending_edit.has_value());
    EXPECT_EQ(trait().pending_edit->start, 0u);
    EXPECT_EQ(trait().pending_edit->end, 5u);
    EXPECT_EQ(trait().pending_edit->text, "hey");
    EXPECT_EQ(trait().pending_edit->text_stamp, 7u);
    EXPECT_EQ(trait().pending_edit->revision, trait().buffer.revision);
    EXPECT_EQ(trait().buffer.text(), "hello");  // nothing applied yet
    EXPECT_EQ(ctx.pending_text_inputs(), 1u);

    // A second edit replaces the first; the count stays.
    EXPECT_EQ(replace_text_range(ctx, input, 4, 2, "XY"), 6u);
    EXPECT_EQ(trait().pending_edit->start, 4u);
    EXPECT_EQ(trait().pending_edit->end, 4u);  // end is raised to the start
    EXPECT_EQ(trait().pending_edit->text, "XY");
    EXPECT_EQ(ctx.pending_text_inputs(), 1u);

    ctx.destroy(input);
    // Destroying the input must also lower the count, or it would include an edit that no longer
    // exists.
    EXPECT_EQ(ctx.pending_text_inputs(), 0u);
}

TEST_F(TextInputFixture, RefusedEditsReturnAValidCaret) {
    set_text("hello");
    bool allow = false;
    // The permission is asked for at each edit, so changing allow later takes effect without
    // touching the trait.
    trait().editable = [&allow] { return allow; };
    // A refused edit returns its start clamped to the text, 0 to 5, and not the end of the text
    // that was not inserted.
    const std::pair<int32_t, uint32_t> refused[] = {{-3, 0}, {2, 2}, {99, 5}};
    for (const auto& [start, caret] : refused) {
        EXPECT_EQ(replace_text_range(ctx, input, start, start + 1, "z"), caret) << start;
    }
    EXPECT_FALSE(trait().pending_edit.has_value());
    EXPECT_EQ(ctx.pending_text_inputs(), 0u);
    allow = true;
    EXPECT_EQ(replace_text_range(ctx, input, 1, 2, "zz"), 3u);

    const ElementId plain = ctx.create("plain", 0);
    EXPECT_EQ(replace_text_range(ctx, plain, -3, 0, "z"), 0u);
    // Without a text there is no length to clamp to, so 4 is returned as it is; just negative
    // starts are raised to 0.
    EXPECT_EQ(replace_text_range(ctx, plain, 4, 0, "z"), 4u);
    EXPECT_EQ(text_input_line_of_offset(ctx, plain, 3), 0);
    EXPECT_EQ(text_input_line_start(ctx, plain, 1), 0u);
    set_text_input_caret(ctx, plain, 3);  // nothing to do, no crash
}

}  // namespace
