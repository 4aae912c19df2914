#pragma once

// Semantic diagram edit commands as JSON: nodes, edges and groups added,
// changed or removed, and the view direction. The parser checks form only;
// what the ids and names mean is decided where the commands are applied.

#include <cstdint>
#include <map>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include <nlohmann/json_fwd.hpp>

namespace model::command {

enum class DiagramEditOp : std::int32_t {
    AddNode = 0,
    UpdateNode = 1,
    DeleteNode = 2,
    AddEdge = 3,
    UpdateEdge = 4,
    DeleteEdge = 5,
    SetDirection = 6,
    AddGroup = 7,
    UpdateGroup = 8,
    MoveElements = 9,
    DeleteGroup = 10,
};

inline constexpr std::size_t kDiagramEditMaxCommands = 256;
inline constexpr std::size_t kDiagramEditMaxJsonBytes = 1048576;
inline constexpr std::size_t kDiagramEditMaxStringBytes = 4096;
inline constexpr std::size_t kDiagramEditMaxMembers = 1000;

// The JSON "op" name; empty for a value outside the table.
std::string_view diagram_edit_op_name(DiagramEditOp op) noexcept;
bool is_group_op(DiagramEditOp op) noexcept;

// Style entries by key; no value clears the property.
using DiagramEditStyle = std::map<std::string, std::optional<std::string>>;

struct DiagramEditCommand {
    DiagramEditOp op = DiagramEditOp::AddNode;
    std::string id;  // empty for set_direction and move_elements
    std::optional<std::string> label;
    std::optional<std::string> shape;
    std::optional<std::string> role;
    std::optional<std::string> source;
    std::optional<std::string> target;
    std::optional<std::string> branch;
    std::optional<std::string> matching;
    std::optional<std::string> direction;
    DiagramEditStyle style;
    std::optional<std::string> parent;  // present and empty: the top level
    std::optional<std::string> mode;
    std::vector<std::string> members;

    bool operator==(const DiagramEditCommand&) const = default;
};

// A string of 1 to 4096 bytes without NUL. A value of another type raises
// the JSON library's type error.
std::string read_command_string(const nlohmann::json& value);
// Passes when value is an object whose keys are all allowed.
void require_known_fields(const nlohmann::json& value, const std::vector<std::string_view>& allowed);

// Raises on the first fault: std::runtime_error with the parser's message,
// std::invalid_argument for a refused style value, or the JSON library's own
// access and type errors.
std::vector<DiagramEditCommand> parse_diagram_edit_commands(const nlohmann::json& value);

struct DiagramEditReading {
    std::vector<DiagramEditCommand> commands;
    std::string error;  // empty when the commands were read
};

// Parses JSON text and its commands; every failure becomes the error.
DiagramEditReading read_diagram_edit_commands(std::string_view text);

}  // namespace model::command
