#pragma once

#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace diagram {

// The classes of one node, in the node's own order.
struct NodeClasses {
    std::string id;
    std::span<const std::string> classes;
};

// One "class" statement. The views point into the planned input.
struct ClassAssignment {
    std::vector<std::string_view> ids;
    std::string_view class_name;
};

// One statement per class in order of first appearance when every node lists
// its classes in that order; otherwise one statement per node and class.
std::vector<ClassAssignment> plan_class_assignments(std::span<const NodeClasses> nodes);
// "class a,b name"
std::string format_class_statement(const ClassAssignment& assignment);

}  // namespace diagram
