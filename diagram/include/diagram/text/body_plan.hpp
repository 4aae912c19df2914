#pragma once

// A body plan: the steps in which a diagram body is written, and the walk
// that turns them into statements.

#include "diagram/text/body_plan_tables.hpp"
#include "diagram/text/statement.hpp"
#include "diagram/text/write_result.hpp"

#include <cstdint>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

namespace diagram::text {

inline bool write_is_refused(const std::vector<WriteNote>& losses) noexcept {
    for (const WriteNote& loss : losses)
        if (loss.code == WriteNoteCode::WriteRefused) return true;
    return false;
}

using BodyStepKind = std::uint8_t;

namespace body_step_kind {
inline constexpr BodyStepKind element = 0;
inline constexpr BodyStepKind element_alt = 1;
inline constexpr BodyStepKind relation = 2;
inline constexpr BodyStepKind kept_statement = 3;
inline constexpr BodyStepKind open_block = 4;
inline constexpr BodyStepKind region_separator = 5;
inline constexpr BodyStepKind close_block = 6;
}  // namespace body_step_kind

struct BodyStep {
    BodyStepKind kind = 0;
    std::string_view key;     // node, relation, statement or block key; not owned
    std::uint64_t index = 0;  // relation or kept-statement position
};

struct BodyPlan {
    std::vector<BodyStep> steps;
    std::vector<WriteNote> losses;
    std::vector<std::string> node_order;
    std::vector<std::string> relation_order;
    std::vector<BlockMembers> block_members;
    std::vector<StatementPlace> statement_places;
};

// Spells one step as a statement of a notation.
using BodyStepWriter = std::function<Statement(const BodyStep&)>;

inline constexpr std::string_view kDroppedStatementMessage =
    "a statement without a line of its own is not written";
inline constexpr std::string_view kDissolvedBlockMessage =
    "lines of a block without an opener line are not written";

// Walks the steps in order: one statement per leaf step (dropped when its
// text and leading statements are empty), blocks from open to close steps,
// blocks whose opener has no text dissolved into their parent. When `notes`
// is given, every statement or block line dropped that way is reported
// there, one note per statement. A plan whose losses refuse the write gives
// no statements.
std::vector<Statement> emit_body_steps(const BodyPlan& plan, const BodyStepWriter& write_step,
                                       std::vector<WriteNote>* notes = nullptr);

}  // namespace diagram::text
