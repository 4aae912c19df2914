/*
 * Plans "class" statements that give nodes their classes, and formats one of them as text. Classes
 * are numbered by first appearance across all nodes, and that numbering decides between one
 * statement per class and one per node and class pair.
 */
#include "diagram/style/class_assignments.hpp"

#include <algorithm>
#include <cstddef>
#include <unordered_map>

namespace diagram {

std::vector<ClassAssignment> plan_class_assignments(std::span<const NodeClasses> nodes) {
    std::unordered_map<std::string_view, std::size_t> index;
    std::vector<std::string_view> order;
    for (const NodeClasses& node : nodes) {
        for (const std::string& name : node.classes) {
            if (index.emplace(name, order.size()).second) order.push_back(name);
        }
    }

    bool out_of_order = false;
    // Grouping by class emits classes in first-seen order, which would reorder a node that lists
    // them differently. With A {x, y} and B {y, x}, x is 0 and y is 1, so B is out of order and
    // the pairwise plan is used.
    for (const NodeClasses& node : nodes) {
        for (std::size_t i = 1; i < node.classes.size() && !out_of_order; ++i) {
            out_of_order = index.at(node.classes[i]) < index.at(node.classes[i - 1]);
        }
        if (out_of_order) break;
    }

    std::vector<ClassAssignment> plan;
    if (out_of_order) {
        for (const NodeClasses& node : nodes) {
            for (const std::string& name : node.classes) plan.push_back({{node.id}, name});
        }
        return plan;
    }
    plan.reserve(order.size());
    for (std::string_view name : order) {
        ClassAssignment assignment{{}, name};
        for (const NodeClasses& node : nodes) {
            // A class listed twice on a node still adds its id once.
            if (std::find(node.classes.begin(), node.classes.end(), name) != node.classes.end()) {
                assignment.ids.push_back(node.id);
            }
        }
        plan.push_back(std::move(assignment));
    }
    return plan;
}

std::string format_class_statement(const ClassAssignment& assignment) {
    std::string out = "class ";
    for (std::size_t i = 0; i < assignment.ids.size(); ++i) {
        if (i > 0) out.push_back(',');
        out.append(assignment.ids[i]);
    }
    out.push_back(' ');
    out.append(assignment.class_name);
    return out;
}

}  // namespace diagram
