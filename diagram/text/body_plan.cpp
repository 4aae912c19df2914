/*
 * Turns a flat list of body steps into a tree of statements. The writer callback produces one
 * statement per step it is asked for, and a stack of open blocks decides where that statement
 * goes: into the innermost open block, or into the result when none is open. Statements that
 * cannot be written are dropped or dissolved, with a note if that loses lines.
 */
#include "diagram/text/body_plan.hpp"

#include <utility>

namespace diagram::text {

namespace {

bool has_own_lines(const Statement& s) { return !s.text.empty() || !s.leading.empty(); }

// These parts hang on a head line and cannot be written without one.
bool carries_lines(const Statement& s) {
    return !s.continuation.empty() || !s.inner_lines.empty() || !s.body.empty() || !s.closing.empty();
}

void note(std::vector<WriteNote>* notes, const std::string& subject, std::string_view message) {
    if (notes) notes->push_back(make_write_note(std::string(subject), message.data(), message.size()));
}

// Good for a single run, because run moves the result out at its end.
class BodyWalk {
public:
    BodyWalk(const BodyStepWriter& write_step, std::vector<WriteNote>* notes) : write_step_(write_step), notes_(notes) {}

    std::vector<Statement> run(const BodyPlan& plan) {
        // At most one statement per step; spares the moves of regrowing.
        result_.reserve(plan.steps.size());
        for (const BodyStep& step : plan.steps) {
            if (step.kind == body_step_kind::open_block) {
                Statement opener = write_step_(step);
                opener.opens_block = true;
                open_.push_back(std::move(opener));
            } else if (step.kind == body_step_kind::close_block) {
                // A close step without an open block is skipped, and the writer is not called for
                // it.
                if (open_.empty()) continue;
                Statement block = std::move(open_.back());
                open_.pop_back();
                Statement close = write_step_(step);
                // From the closing statement just its text is kept, as the closing of the block it
                // ends.
                block.closing = std::move(close.text);
                finish(std::move(block));
            } else {
                Statement leaf = write_step_(step);
                if (!has_own_lines(leaf)) {
                    if (carries_lines(leaf)) note(notes_, leaf.key, kDroppedStatementMessage);
                    continue;
                }
                parent().push_back(std::move(leaf));
            }
        }
        // Blocks still open at the end are finished from the innermost outwards, so each lands in
        // its parent before the parent is moved.
        while (!open_.empty()) {
            Statement block = std::move(open_.back());
            open_.pop_back();
            finish(std::move(block));
        }
        return std::move(result_);
    }

private:
    std::vector<Statement>& parent() { return open_.empty() ? result_ : open_.back().body; }

    // The block must already be off the stack, so that parent() is the list around it. A block
    // without text is dissolved: its children move up to that list in their order, and a note
    // records lines lost with it.
    void finish(Statement block) {
        std::vector<Statement>& into = parent();
        if (!block.text.empty()) {
            into.push_back(std::move(block));
            return;
        }
        if (!block.leading.empty() || !block.continuation.empty() || !block.inner_lines.empty() ||
            !block.closing.empty())
            note(notes_, block.key, kDissolvedBlockMessage);
        for (Statement& child : block.body) into.push_back(std::move(child));
    }

    const BodyStepWriter& write_step_;
    std::vector<WriteNote>* notes_;
    std::vector<Statement> open_;
    std::vector<Statement> result_;
};

}  // namespace

std::vector<Statement> emit_body_steps(const BodyPlan& plan, const BodyStepWriter& write_step,
                                       std::vector<WriteNote>* notes) {
    // A refused plan gives an empty body without calling the writer.
    if (write_is_refused(plan.losses)) return {};
    return BodyWalk(write_step, notes).run(plan);
}

}  // namespace diagram::text
