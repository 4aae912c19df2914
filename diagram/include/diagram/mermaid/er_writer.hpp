#pragma once

// Writing an ER model as Mermaid erDiagram statements, its graph view for
// layout and the orientation of its relationships for the layered layout.

#include "diagram/graph.hpp"
#include "diagram/mermaid/er_reader.hpp"
#include "diagram/text/outline.hpp"
#include "diagram/text/statement.hpp"
#include "diagram/text/trivia.hpp"
#include "diagram/text/writer_core.hpp"

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <unordered_map>
#include <unordered_set>
#include <vector>

namespace model {

// The key words of an attribute as written: its own spelling, else "PK",
// "FK" and "UK" from the key bits.
std::vector<std::string> attribute_key_words(const diagram::erdiag::ErAttribute& attribute);

}  // namespace model

namespace diagram::erdiag {

namespace er_statement_kind {
inline constexpr std::uint8_t block = 1;
inline constexpr std::uint8_t mention = 2;
inline constexpr std::uint8_t relationship = 3;
inline constexpr std::uint8_t attribute = 6;
inline constexpr std::uint8_t setting = 7;
inline constexpr std::uint8_t style = 10;
}  // namespace er_statement_kind

inline constexpr std::string_view kQuotedStyleLossMessage = "a class or style of an entity named in quotes is dropped";
inline constexpr std::string_view kMissingEntityMessage =
    "a relationship names an entity the diagram does not have; the text introduces it";

// The document of statements; the caller renders it with the trivia. A body
// whose plan refuses the write is left empty and the refusal is in the notes.
text::TextDocument build_mermaid_er_text(const ErDiagramModel& model, const text::Trivia& trivia);

// Keys of the entities in order, then of relationship ends that name no
// entity; reserved up front so that views of them stay valid.
struct ErKeys {
    std::vector<std::string> entity_keys;
    std::vector<std::string> relationship_keys;
    std::unordered_map<std::string_view, std::string_view> key_of_name;
    // Parallel to entity_keys: the name as written in the text.
    std::vector<std::string> spelled_names;
    std::unordered_map<std::string_view, std::size_t> position_of_name;
};

ErKeys er_keys(const ErDiagramModel& model);

text::TextOutline er_outline(const ErDiagramModel& model, const ErKeys& keys, const text::Trivia& trivia);

std::vector<text::Statement> body_statements(const ErDiagramModel& model, const ErKeys& keys,
                                             const text::BodyPlan& plan);

// Bare when it reads back as one word that does not start with a digit.
bool is_bare_er_name(std::string_view name);
std::string spell_entity_name(std::string_view name);
// An absent side (the md_parent side) is "u".
std::string_view cardinality_symbol(std::optional<ErCardinality> cardinality, bool right) noexcept;
std::string_view line_symbol(bool dotted) noexcept;
std::string relationship_line(const ErRelationship& relationship);

bool is_bare_attribute_word(std::string_view text) noexcept;
std::string attribute_row(const ErAttribute& attribute);
text::Statement entity_block_statement(const ErEntity& entity);

// classDef, class and style statements; what cannot be written is added to
// `notes`.
std::vector<text::Statement> style_statements(const ErDiagramModel& model, std::vector<text::WriteNote>& notes);

// One node per entity, one edge per relationship whose ends are entities.
DiagramGraph build_er_graph(const ErDiagramModel& model);

struct RelationshipOrientation {
    std::uint8_t reverse = 0;
    std::int32_t layout_value = 1;

    friend bool operator==(const RelationshipOrientation&, const RelationshipOrientation&) = default;
};

using ErAdjacency = std::unordered_map<std::string, std::unordered_set<std::string>>;

// Distance from `start` of every name reachable from it.
std::unordered_map<std::string, std::int32_t> breadth_first_levels(const ErAdjacency& adjacency,
                                                                  const std::string& start);

// Per relationship: whether the layered layout should run it from the second
// entity to the first. Within a connected group the root and the entities
// near it become sources.
std::vector<RelationshipOrientation> orient_relationships(const ErDiagramModel& model,
                                                          const std::vector<ErRelationship>& relationships);

}  // namespace diagram::erdiag
