#pragma once

// The body plan both C4 writers walk: a statement key for every element,
// boundary, relation and Lay_ relation, the outline handed to the shared
// planner, the planned body, and the look-ups that turn a step back into its
// model item.

#include <cstddef>
#include <cstdint>
#include <deque>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <unordered_map>
#include <utility>
#include <vector>

#include "diagram/c4/c4_model.hpp"
#include "diagram/text/body_plan.hpp"
#include "diagram/text/body_plan_tables.hpp"
#include "diagram/text/outline.hpp"
#include "diagram/text/plan_placement.hpp"

namespace diagram::c4 {

inline constexpr std::string_view kInterfaceNotWrittenMessage = "an interface no relation names is not written";
inline constexpr std::string_view kElementNotWrittenMessage = "a element whose alias no text can name is not written";
inline constexpr std::string_view kBoundaryNotWrittenMessage =
    "a boundary whose alias no text can name is not written";

struct C4BodyPlanOptions {
    bool plantuml = false;
    // Places of the document's Lay_ statements; read during the build only.
    std::span<const text::StatementPlace> lay_placements;
};

// Built in place and never copied or moved: the outline and the body hold
// views into the key lists and the statements. Keys live in deques, so an
// appended key never moves the others. The model must outlive the plan.
struct C4BodyPlan {
    C4BodyPlan() = default;
    C4BodyPlan(const C4BodyPlan&) = delete;
    C4BodyPlan& operator=(const C4BodyPlan&) = delete;
    C4BodyPlan(C4BodyPlan&&) = delete;
    C4BodyPlan& operator=(C4BodyPlan&&) = delete;

    std::vector<text::StatementToPlace> statements;
    // Elements, then boundaries (model order), then undeclared relation ends.
    std::deque<std::string> item_keys;
    std::deque<std::string> relation_keys;  // one per model relation
    std::deque<std::string> lay_keys;       // one per Lay_ relation taking part
    // Per outline relation: its model relation, or -1 for a Lay_ relation.
    std::vector<std::int64_t> relation_sources;
    std::vector<text::WriteNote> notes;  // empty once built
    text::TextOutline outline;
    text::BodyPlan body;
    const C4DiagramModel* model = nullptr;

    // First element, boundary or Lay_ relation with the step's key; null or
    // none when there is none.
    const C4Element* element_of_step(const text::BodyStep& step) const;
    const C4Boundary* boundary_of_step(const text::BodyStep& step) const;
    const C4Relationship* relation_of_step(const text::BodyStep& step) const;
    std::optional<std::size_t> lay_index_of_step(const text::BodyStep& step) const;
    // A copy of the first handed-over statement with the step's key.
    text::Statement kept_statement_of_step(const text::BodyStep& step) const;

    const text::BodyPlan& body_steps() const noexcept { return body; }
    // The node order and the relation order of the planned body.
    std::pair<const std::vector<std::string>&, const std::vector<std::string>&> body_key_lists() const noexcept {
        return {body.node_order, body.relation_order};
    }
    const std::string& relation_key_at(std::size_t i) const { return relation_keys.at(i); }

    // Whether each element and boundary of the model is written.
    std::vector<bool> element_written;
    std::vector<bool> boundary_written;
    // True when a written element or boundary has the alias.
    bool alias_is_written(std::string_view alias) const;

    // Key to first position, filled by the build.
    std::unordered_map<std::string_view, std::size_t> element_by_key;
    std::unordered_map<std::string_view, std::size_t> boundary_by_key;
    std::unordered_map<std::string_view, std::size_t> lay_by_key;
    std::unordered_map<std::string_view, std::size_t> statement_by_key;
    std::unordered_map<std::string_view, std::string_view> written_by_alias;  // alias to key
};

// Rebuilds the plan from the model; the statements are moved in.
void build_c4_body_plan(C4BodyPlan& plan, const C4DiagramModel& model, std::vector<text::StatementToPlace> statements,
                        const C4BodyPlanOptions& options);
void mermaid_c4_body_plan(C4BodyPlan& plan, const C4DiagramModel& model,
                          std::vector<text::StatementToPlace> statements);
void plantuml_c4_body_plan(C4BodyPlan& plan, const C4DiagramModel& model,
                           std::vector<text::StatementToPlace> statements,
                           std::span<const text::StatementPlace> placements);

// Element or boundary key: the alias, with a backslash before a leading "\"
// or "@".
std::string c4_item_key(std::string_view alias);
// The stored statement key, else "@relation:" + the model index.
std::string c4_relation_key(const C4Relationship& relation, std::size_t index);

// Moves Lay_ keys out of the relation order; each gets a place before the
// next key that is not one. Lay_ keys at the end get none.
void reattach_lay_keys(text::BodyPlan& body, const std::unordered_map<std::string_view, std::size_t>& lay_keys);

}  // namespace diagram::c4
