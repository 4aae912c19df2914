/*
 * Turns a JSON array of diagram edits into typed commands, refusing the whole batch at the first
 * fault. Size and nesting limits are checked on the full value before any command is read. Each
 * command's op then decides which fields it may carry and which it must have. Faults travel as
 * exceptions through the parsing functions, and the text entry point turns them into an error
 * message beside an empty command list.
 */
#include "model/command/diagram_edit_commands.hpp"

#include <algorithm>
#include <array>
#include <stdexcept>
#include <unordered_set>
#include <utility>

#include <nlohmann/json.hpp>

#include "model/command/authored_style.hpp"

namespace model::command {
namespace {

using nlohmann::json;

// The order must match the enumerators of DiagramEditOp: parse_op casts an index in this table to
// the enum and diagram_edit_op_name casts back. For example, "delete_node" at index 2 becomes the
// enumerator with value 2.
constexpr std::array<std::string_view, 11> kOpNames{
    "add_node",      "update_node", "delete_node", "add_edge",      "update_edge", "delete_edge",
    "set_direction", "add_group",   "update_group", "move_elements", "delete_group",
};

constexpr std::string_view kBatchBoundsMessage = "A diagram edit requires 1 to 256 bounded commands";
constexpr std::string_view kStringBoundsMessage = "A command string is empty, oversized or contains NUL";
// A command nests an object in an array in the list; anything deeper is no
// command, and the compact dump below recurses.
constexpr std::size_t kMaxNesting = 8;

[[noreturn]] void fail(std::string_view message) { throw std::runtime_error(std::string(message)); }

std::vector<std::string_view> allowed_keys(DiagramEditOp op) {
    switch (op) {
        case DiagramEditOp::AddNode:
        case DiagramEditOp::UpdateNode: return {"op", "id", "label", "shape", "role", "matching", "style"};
        case DiagramEditOp::AddEdge:
        case DiagramEditOp::UpdateEdge: return {"op", "id", "label", "source", "target", "branch", "style"};
        case DiagramEditOp::DeleteNode:
        case DiagramEditOp::DeleteEdge: return {"op", "id"};
        case DiagramEditOp::SetDirection: return {"op", "direction"};
        case DiagramEditOp::AddGroup: return {"op", "id", "label", "parent", "members", "style"};
        case DiagramEditOp::UpdateGroup: return {"op", "id", "label", "style"};
        case DiagramEditOp::MoveElements: return {"op", "members", "parent"};
        case DiagramEditOp::DeleteGroup: return {"op", "id", "mode"};
    }
    // Reached only by a value outside the cases above, which then allows no field besides op.
    return {"op"};
}

// Uses its own stack instead of recursion, so deep input cannot exhaust the call stack. The batch
// array is level 1, a command 2, and its members or style 3; an array or object at level 9 fails,
// while plain values are not counted.
bool within_nesting(const json& value) {
    std::vector<std::pair<const json*, std::size_t>> pending{{&value, 1}};
    while (!pending.empty()) {
        // The pair is copied, not referenced, because pop_back destroys the entry.
        const auto [current, depth] = pending.back();
        pending.pop_back();
        if (!current->is_structured()) continue;
        if (depth > kMaxNesting) return false;
        for (const json& child : *current) pending.emplace_back(&child, depth + 1);
    }
    return true;
}

void check_bounds(const json& value) {
    if (!value.is_array() || value.empty() || value.size() > kDiagramEditMaxCommands || !within_nesting(value)) {
        fail(kBatchBoundsMessage);
    }
    // Runs after the nesting check because dump recurses. The limit applies to the compact form,
    // so whitespace in the input does not count, and the strict handler throws on invalid UTF-8.
    if (value.dump(-1, ' ', false, json::error_handler_t::strict).size() > kDiagramEditMaxJsonBytes) {
        fail(kBatchBoundsMessage);
    }
}

DiagramEditOp parse_op(const json& element) {
    // at throws if the element is not an object or has no op, so such input fails here, before
    // require_known_fields sees it.
    const std::string name = read_command_string(element.at("op"));
    const auto found = std::find(kOpNames.begin(), kOpNames.end(), name);
    if (found == kOpNames.end()) fail("Unknown semantic diagram command");
    return static_cast<DiagramEditOp>(found - kOpNames.begin());
}

// A missing key leaves the value unset, while an explicit null throws, since null does not convert
// to a string.
void read_optional_string(const json& element, const char* key, std::optional<std::string>& into) {
    if (const auto found = element.find(key); found != element.end()) into = read_command_string(*found);
}

void read_label(const json& element, DiagramEditCommand& command) {
    const auto found = element.find("label");
    if (found == element.end()) return;
    // Not read through read_command_string because a label may be empty: "" gives a set but empty
    // label, which differs from a missing one.
    std::string label = found->get<std::string>();
    if (label.size() > kDiagramEditMaxStringBytes || label.find('\0') != std::string::npos) fail(kStringBoundsMessage);
    command.label = std::move(label);
}

void read_members(const json& element, DiagramEditCommand& command) {
    const auto found = element.find("members");
    if (found == element.end()) return;
    if (!found->is_array() || found->size() > kDiagramEditMaxMembers) {
        fail("members must be a bounded array of element IDs");
    }
    std::unordered_set<std::string> seen;
    for (const json& member : *found) {
        std::string id = read_command_string(member);
        // Members keep their input order, and a repeat is an error rather than being dropped. An
        // empty array passes here; only move_elements refuses it, in check_required.
        if (!seen.insert(id).second) fail("members contains a duplicate element ID");
        command.members.push_back(std::move(id));
    }
}

// Tests presence, not content, so add_node accepts an empty label. Ops under default need nothing
// beyond the fields parse_command has already insisted on.
void check_required(const DiagramEditCommand& command) {
    switch (command.op) {
        case DiagramEditOp::AddNode:
            if (!command.label) fail("add_node requires a label");
            break;
        case DiagramEditOp::AddEdge:
            if (!command.source || !command.target) fail("add_edge requires source and target");
            break;
        case DiagramEditOp::SetDirection:
            if (!command.direction) fail("set_direction requires a direction value");
            break;
        case DiagramEditOp::AddGroup:
            if (!command.label) fail("add_group requires a label");
            break;
        case DiagramEditOp::MoveElements:
            if (!command.parent || command.members.empty()) {
                fail("move_elements requires members and an explicit parent (null for the top level)");
            }
            break;
        case DiagramEditOp::DeleteGroup:
            if (!command.mode) fail("delete_group requires mode ungroup or cascade");
            break;
        default: break;
    }
}

void read_style(const json& element, DiagramEditCommand& command) {
    const auto found = element.find("style");
    if (found == element.end()) return;
    require_known_fields(*found, {"fill", "stroke", "text", "strokeWidth", "lineStyle"});
    const bool edge = command.op == DiagramEditOp::AddEdge || command.op == DiagramEditOp::UpdateEdge;
    for (const auto& [key, value] : found->items()) {
        std::optional<std::string> text;
        // A null is passed on as no value, which keeps it apart from a property that is not
        // mentioned at all.
        if (value.is_null()) {
            text = std::nullopt;
        } else if (key == "strokeWidth" && value.is_number()) {
            text = value.dump();
        } else {
            text = read_command_string(value);
        }
        command.style[key] = normalize_style_value(key, text, edge);
    }
}

DiagramEditCommand parse_command(const json& element) {
    DiagramEditCommand command;
    // The op comes first because the set of allowed fields depends on it. Once unknown fields are
    // refused, the optional reads below can run for every op: a field that is wrong for this op
    // can no longer be present.
    command.op = parse_op(element);
    require_known_fields(element, allowed_keys(command.op));
    if (command.op != DiagramEditOp::SetDirection && command.op != DiagramEditOp::MoveElements) {
        command.id = read_command_string(element.at("id"));
    }
    read_label(element, command);
    read_optional_string(element, "shape", command.shape);
    read_optional_string(element, "role", command.role);
    read_optional_string(element, "matching", command.matching);
    read_optional_string(element, "source", command.source);
    read_optional_string(element, "target", command.target);
    read_optional_string(element, "branch", command.branch);
    read_optional_string(element, "direction", command.direction);
    if (const auto parent = element.find("parent"); parent != element.end()) {
        // Three cases stay distinct: no parent leaves it unset, null gives an empty string for the
        // top level, and a string names the group. check_required needs this to demand an explicit
        // parent for move_elements.
        command.parent = parent->is_null() ? std::string() : read_command_string(*parent);
    }
    read_optional_string(element, "mode", command.mode);
    if (command.mode && *command.mode != "ungroup" && *command.mode != "cascade") fail("Unknown group deletion mode");
    read_members(element, command);
    check_required(command);
    read_style(element, command);
    return command;
}

}  // namespace

std::string_view diagram_edit_op_name(DiagramEditOp op) noexcept {
    const auto index = static_cast<std::size_t>(op);
    // A value beyond the table gives an empty name instead of reading past its end.
    return index < kOpNames.size() ? kOpNames[index] : std::string_view{};
}

bool is_group_op(DiagramEditOp op) noexcept {
    return op == DiagramEditOp::AddGroup || op == DiagramEditOp::UpdateGroup || op == DiagramEditOp::MoveElements ||
           op == DiagramEditOp::DeleteGroup;
}

// Throws if the value is not a string. The length limit counts bytes, so characters outside ASCII
// use up more than one.
std::string read_command_string(const json& value) {
    std::string text = value.get<std::string>();
    if (text.empty() || text.size() > kDiagramEditMaxStringBytes || text.find('\0') != std::string::npos) {
        fail(kStringBoundsMessage);
    }
    return text;
}

// Also serves the style object, so a style that is not an object is refused here too.
void require_known_fields(const json& value, const std::vector<std::string_view>& allowed) {
    if (!value.is_object()) fail("A command must be a JSON object");
    for (const auto& [key, unused] : value.items()) {
        (void)unused;
        if (std::find(allowed.begin(), allowed.end(), key) == allowed.end()) fail("Unsupported field: " + key);
    }
}

// The first bad command throws out of the loop, so the caller gets either every command in input
// order or none.
std::vector<DiagramEditCommand> parse_diagram_edit_commands(const json& value) {
    check_bounds(value);
    std::vector<DiagramEditCommand> commands;
    commands.reserve(value.size());
    for (const json& element : value) commands.push_back(parse_command(element));
    return commands;
}

DiagramEditReading read_diagram_edit_commands(std::string_view text) {
    DiagramEditReading reading;
    // With exceptions turned off, a syntax error comes back as a discarded value, which is tested
    // next.
    const json value = json::parse(text, nullptr, false);
    if (value.is_discarded()) {
        reading.error = "The diagram edit is not valid JSON";
        return reading;
    }
    try {
        reading.commands = parse_diagram_edit_commands(value);
    } catch (const std::exception& error) {
        reading.commands.clear();
        reading.error = error.what();
    }
    return reading;
}

}  // namespace model::command
