/*
 * Checks the wording that tells a user why an edit cannot be written back to the text. Each reason
 * is a PendingLocation whose code picks the phrase and whose line, path or message fills it in,
 * once as a short form and once as a sentence.
 */
#include "app/editor/write_loss.hpp"

#include <gtest/gtest.h>

namespace app {
namespace {

// Path and message default to empty, since only some codes use them.
PendingLocation reason(LocationCode code, int line, std::string path = {}, std::string message = {}) {
    PendingLocation r;
    r.code = code;
    r.line = line;
    r.target_path = std::move(path);
    r.message = std::move(message);
    return r;
}

TEST(WriteLoss, ShortAndSentenceForms) {
    struct Case {
        PendingLocation reason;
        const char* short_form;
        const char* sentence;
    };
    // A problem without a line falls back to general advice, whereas an unrewritable line is
    // printed even as 0 or -2. A missing path or message simply leaves a gap in the phrase. Codes
    // without a phrase, here 9 and 200, give an empty text in both styles.
    const Case cases[] = {
        {reason(LocationCode::problem, 5), "line 5", "line 5 is not read"},
        {reason(LocationCode::problem, 0), "fix the text first", "fix the text first"},
        {reason(LocationCode::rebuild_pending, 4), "text not parsed yet", "text is not parsed yet"},
        {reason(LocationCode::yaml_unreadable, 4), "fix the text first", "fix the text first"},
        {reason(LocationCode::included_content, 12), "include, line 12", "line 12 includes diagram content"},
        {reason(LocationCode::unrewritable, 0), "line 0", "line 0 cannot be rewritten"},
        {reason(LocationCode::unrewritable, -2), "line -2", "line -2 cannot be rewritten"},
        {reason(LocationCode::line_leaves_block, 3), "an unread line would leave its block",
         "a line the model does not read would leave the block it stands in"},
        {reason(LocationCode::file_not_open, 0, "docs/a.mmd"), "docs/a.mmd is not open",
         "open docs/a.mmd to undo or redo this project edit"},
        {reason(LocationCode::file_not_open, 0), " is not open", "open  to undo or redo this project edit"},
        {reason(LocationCode::file_changed, 0, "b.puml"), "b.puml changed", "b.puml changed after this project edit"},
        {reason(LocationCode::edit_refused, 0, {}, "no notes on edges"), "no notes on edges",
         "the text cannot say this: no notes on edges"},
        {reason(LocationCode::edit_refused, 0), "", "the text cannot say this: "},
        {reason(static_cast<LocationCode>(9), 3), "", ""},
        {reason(static_cast<LocationCode>(200), 3), "", ""},
    };
    for (const Case& c : cases) {
        // Several cases share a code, so a failure reports both code and line to tell them apart.
        SCOPED_TRACE(static_cast<int>(c.reason.code));
        SCOPED_TRACE(c.reason.line);
        EXPECT_EQ(describe_write_loss(c.reason, WriteLossStyle::short_form), c.short_form);
        EXPECT_EQ(describe_write_loss(c.reason, WriteLossStyle::sentence), c.sentence);
    }
}

TEST(WriteLoss, LineReasonAddsTheSuffixOnlyToSentences) {
    EXPECT_EQ(line_reason_text(1024, " x", WriteLossStyle::short_form), "line 1024");
    // The suffix is appended as it stands, so the caller supplies the leading space.
    EXPECT_EQ(line_reason_text(-3, " x", WriteLossStyle::sentence), "line -3 x");
}

}  // namespace
}  // namespace app
