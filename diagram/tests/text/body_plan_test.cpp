/*
 * Runs emit_body_steps over small hand-made plans and checks the tree of statements that comes
 * out. For a step, the walk asks a writer for a statement; here that is mostly ScriptedWriter,
 * which looks the step's key up in a table and logs the call. Open steps start a block whose body
 * takes the statements that follow, and the text of the matching close step becomes the block's
 * closing. The tests also cover plans that do not balance, statements without text, the notes
 * about lost lines, and writers that throw.
 */
#include "diagram/text/body_plan.hpp"

#include <gtest/gtest.h>

#include <map>
#include <stdexcept>
#include <string>
#include <vector>

namespace diagram::text {
namespace {

using namespace body_step_kind;

// A step writer driven by a table: key of the step -> statement to return.
// Close steps are looked up as "/" + the key.
struct ScriptedWriter {
    // A step whose key is not listed gets a statement without text, so a test lists only the steps
    // that should write something.
    std::map<std::string, Statement> script;
    // Logs every key asked for, listed in the script or not, and keeps growing over several walks
    // until a test clears it.
    std::vector<std::string> calls;

    // The returned function holds a pointer to this object, so the object must outlive it. The
    // script is read at each call, so later changes to it take effect.
    BodyStepWriter writer() {
        return [this](const BodyStep& step) {
            // The "/" lets the opening and closing of one block have different entries although
            // both steps carry the same key.
            std::string k = (step.kind == close_block ? "/" : "") + std::string(step.key);
            calls.push_back(k);
            auto it = script.find(k);
            return it == script.end() ? Statement(2, "", "") : it->second;
        };
    }
};

Statement st(std::string key, std::string text) { return Statement(2, std::move(key), std::move(text)); }

BodyPlan plan(std::vector<BodyStep> steps) {
    BodyPlan p;
    p.steps = std::move(steps);
    return p;
}

// Collects one level only; a nested body needs its own call, as in texts(flat[0].body).
std::vector<std::string> texts(const std::vector<Statement>& list) {
    std::vector<std::string> out;
    for (const Statement& s : list) out.push_back(s.text);
    return out;
}

TEST(EmitBodySteps, EmptyPlanCallsNothing) {
    ScriptedWriter w;
    EXPECT_TRUE(emit_body_steps(BodyPlan{}, w.writer()).empty());
    EXPECT_TRUE(w.calls.empty());
}

TEST(EmitBodySteps, BlocksNestAndCloseWithTheCloseStepText) {
    ScriptedWriter w;
    w.script = {{"A", st("A", "S")}, {"x", st("x", "x")}, {"y", st("y", "y")}, {"/A", st("", "E")},
                {"B", st("B", "T")}, {"z", st("z", "z")}, {"/B", st("", "F")}};
    // Four steps give one statement: x and y move into the body of A, and the close step adds no
    // statement of its own but sets closing to "E".
    auto flat = emit_body_steps(plan({{open_block, "A"}, {element, "x"}, {relation, "y", 1}, {close_block, "A"}}),
                                w.writer());
    ASSERT_EQ(flat.size(), 1u);
    EXPECT_EQ(flat[0].text, "S");
    EXPECT_TRUE(flat[0].opens_block);
    EXPECT_EQ(texts(flat[0].body), (std::vector<std::string>{"x", "y"}));
    EXPECT_EQ(flat[0].closing, "E");

    auto nested = emit_body_steps(
        plan({{open_block, "A"}, {open_block, "B"}, {element, "z"}, {close_block, "B"}, {close_block, "A"}}),
        w.writer());
    ASSERT_EQ(nested.size(), 1u);
    ASSERT_EQ(nested[0].body.size(), 1u);
    EXPECT_EQ(nested[0].body[0].text, "T");
    EXPECT_EQ(texts(nested[0].body[0].body), std::vector<std::string>{"z"});
    EXPECT_EQ(nested[0].body[0].closing, "F");
}

// The opener brings its own closing text, which shows when that text survives and when a close
// step replaces it.
TEST(EmitBodySteps, UnbalancedPlansAreFinished) {
    ScriptedWriter w;
    Statement opener = st("A", "S");
    opener.closing = "from opener";
    w.script = {{"A", opener}, {"x", st("x", "x")}, {"/A", st("", "")}};

    // With no close step the walk still finishes the block, and the closing set by the opener
    // stays.
    auto left_open = emit_body_steps(plan({{open_block, "A"}, {element, "x"}}), w.writer());
    ASSERT_EQ(left_open.size(), 1u);
    EXPECT_EQ(left_open[0].closing, "from opener");
    EXPECT_EQ(texts(left_open[0].body), std::vector<std::string>{"x"});

    // A close step wins even with an empty text, so "from opener" is replaced by "".
    auto cleared = emit_body_steps(plan({{open_block, "A"}, {close_block, "A"}}), w.writer());
    EXPECT_EQ(cleared[0].closing, "");

    // The log still holds the keys of the two walks above and must be emptied before the exact
    // comparison. A close step with no open block is skipped without asking the writer, so only
    // "x" is logged.
    w.calls.clear();
    auto stray = emit_body_steps(plan({{close_block, "A"}, {element, "x"}}), w.writer());
    EXPECT_EQ(texts(stray), std::vector<std::string>{"x"});
    EXPECT_EQ(w.calls, std::vector<std::string>{"x"});
}

TEST(EmitBodySteps, RegionSeparatorIsALeafInsideTheBlock) {
    ScriptedWriter w;
    w.script = {{"S", st("S", "state S {")}, {"a", st("a", "a")}, {"b", st("b", "b")}, {"/S", st("", "}")}};
    BodyStepWriter inner = w.writer();
    // The separator carries the key of its block, so the scripted writer would answer it with the
    // opening line of S. The wrapper therefore handles that kind first and passes the other steps
    // on.
    BodyStepWriter writer = [&](const BodyStep& step) {
        if (step.kind == region_separator) return st("", "--");
        return inner(step);
    };
    auto out = emit_body_steps(
        plan({{open_block, "S"}, {element, "a"}, {region_separator, "S"}, {element, "b"}, {close_block, "S"}}), writer);
    ASSERT_EQ(out.size(), 1u);
    EXPECT_EQ(texts(out[0].body), (std::vector<std::string>{"a", "--", "b"}));
}

// Four statements without text meet different ends. k1 has only inner lines and is dropped with a
// note; k2 has a leading line and is kept; skip holds nothing and goes silently. G opens a block
// without text, so the block dissolves: a and b move up one level, and the lost leading line is
// noted.
TEST(EmitBodySteps, DroppedLinesAreReportedWhenAsked) {
    Statement only_inner = st("k1", "");
    only_inner.inner_lines = {"inner"};
    Statement only_leading = st("k2", "");
    only_leading.leading = {st("k2", "lead")};
    Statement dissolving = st("G", "");
    dissolving.leading = {st("G", "lost lead")};

    ScriptedWriter w;
    w.script = {{"k1", only_inner}, {"k2", only_leading}, {"G", dissolving}, {"a", st("a", "a")},
                {"b", st("b", "b")}, {"/G", st("", "end")},      {"skip", st("", "")}};
    std::vector<WriteNote> notes;
    auto out = emit_body_steps(plan({{element, "k1"},
                                     {element, "k2"},
                                     {element, "skip"},
                                     {open_block, "G"},
                                     {element, "a"},
                                     {element, "b"},
                                     {close_block, "G"}}),
                               w.writer(), &notes);
    EXPECT_EQ(texts(out), (std::vector<std::string>{"", "a", "b"}));
    // The first statement is k2, which has no text of its own and stays for the sake of its
    // leading line.
    ASSERT_EQ(out[0].leading.size(), 1u);
    ASSERT_EQ(notes.size(), 2u);
    EXPECT_EQ(notes[0].subject, "k1");
    EXPECT_EQ(notes[0].message, kDroppedStatementMessage);
    EXPECT_EQ(notes[1].subject, "G");
    EXPECT_EQ(notes[1].message, kDissolvedBlockMessage);

    // Without a notes list the same walk gives the same statements.
    EXPECT_EQ(texts(emit_body_steps(plan({{element, "k1"}, {element, "a"}}), w.writer())),
              std::vector<std::string>{"a"});
}

// G has no script entry, so its block dissolves as well, but no line is lost with it and no note
// is due.
TEST(EmitBodySteps, DissolvingWithoutLinesIsSilent) {
    ScriptedWriter w;
    w.script = {{"a", st("a", "a")}};
    std::vector<WriteNote> notes;
    auto out = emit_body_steps(plan({{open_block, "G"}, {element, "a"}, {close_block, "G"}}), w.writer(), &notes);
    EXPECT_EQ(texts(out), std::vector<std::string>{"a"});
    EXPECT_TRUE(notes.empty());
}

// Exceptions from the writer reach the caller. Calling an empty std::function throws
// std::bad_function_call, so the empty writer also reveals whether the walk calls it at all.
TEST(EmitBodySteps, WriterErrorsLeaveTheWalk) {
    BodyStepWriter empty;
    EXPECT_THROW(emit_body_steps(plan({{element, "x"}}), empty), std::bad_function_call);
    // The stray close step is skipped before the writer is called, hence no exception.
    EXPECT_TRUE(emit_body_steps(plan({{close_block, "x"}}), empty).empty());
    BodyStepWriter throwing = [](const BodyStep&) -> Statement { throw std::runtime_error("boom"); };
    EXPECT_THROW(emit_body_steps(plan({{open_block, "A"}, {element, "x"}}), throwing), std::runtime_error);
}

}  // namespace
}  // namespace diagram::text
