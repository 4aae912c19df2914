#pragma once

// Statements kept from the user's text that must come back where they
// stood: the places readers record, the records writers plan with, and the
// return of such statements into a written body.

#include "diagram/diagram_type.hpp"
#include "diagram/text/body_plan.hpp"
#include "diagram/text/outline.hpp"
#include "diagram/text/trivia.hpp"
#include "diagram/text/writer_core.hpp"

#include <cstddef>
#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <unordered_set>
#include <vector>

namespace diagram::text {

// A kept statement with the place it must take, or the entity that claims it.
struct StatementToPlace {
    Statement statement;
    std::string home;    // block statement that holds it; empty at top level
    std::string before;  // statement it precedes; empty when last
    std::string entity;  // entity that claims it; empty for a stored place
};

using EntityOf = std::function<std::optional<std::string>(const Statement&)>;

// ---- places of a written body ----

// Empty keys are not; keys without "@" are; "@" keys only with the prefixes
// "@relation:", "@stream:", "@task:" and "@section:".
bool is_anchor_key(std::string_view key) noexcept;

std::vector<StatementPlace> places_of_statements(const std::vector<Statement>& body, const std::string* keys,
                                                 std::size_t count);
void collect_statement_places(const std::vector<Statement>& list, std::string_view home,
                              const std::unordered_set<std::string, hash_key, key_equal>& keys,
                              std::vector<StatementPlace>& out);

// ---- statements to place ----

std::vector<StatementToPlace> take_statements_to_place(std::vector<Statement>& list, const StatementPlace* places,
                                                       std::size_t count, const EntityOf& entity_of);
void add_statement_at_stored_place(std::vector<StatementToPlace>& out, Statement statement,
                                   const StatementPlace* places, std::size_t count);
void add_statement_of_entity(std::vector<StatementToPlace>& out, Statement statement, std::string entity);

// ---- placement in an outline ----

// "the place of this statement names " + what + " the text does not write".
WriteNote placement_loss(const Statement& statement, std::string_view what);

// Appends one placed record per record to the outline. The outline then
// points into `records`, which must outlive it and the plan built from it.
void place_statements_in_plan(const std::vector<StatementToPlace>& records, TextOutline& outline,
                              std::vector<WriteNote>& losses);

// A deep copy of the statement of the first record with the step's key.
// The key must be one of the records' keys.
Statement copy_statement_by_key(const std::vector<StatementToPlace>& records, const BodyStep& step);

bool list_has_key(const std::vector<std::string>& list, std::string_view key);

// ---- returning kept statements into a written body ----

void restore_statement_places(TextDocument& written, const StatementPlace* places, std::size_t count);
void insert_statements_at_places(const std::vector<StatementToPlace>& records, std::vector<Statement>& body,
                                 std::vector<WriteNote>& losses);
std::vector<std::string> keys_of_statements_to_place(const std::vector<StatementToPlace>& records);

// ---- places of a reading ----

// Class of the statement a key names; no value when its place is not kept.
using StatementClassifier = std::function<std::optional<std::uint8_t>(std::string_view)>;

std::uint8_t placement_rule(DiagramType diagram_kind, std::uint8_t statement_class) noexcept;
bool follows_header_statement(std::uint8_t last_class, std::uint8_t current_class) noexcept;
bool has_key_head_of(std::string_view key, std::string_view sample) noexcept;

std::vector<StatementPlace> read_statement_places(DiagramType diagram_kind, const std::vector<StatementSpan>& keys,
                                                  const StatementClassifier& classify);

}  // namespace diagram::text
