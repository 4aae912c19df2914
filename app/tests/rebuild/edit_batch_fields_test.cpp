/*
 * Calls apply_node_fields directly to check the messages of its own refusals, and that setting a
 * shape replaces an earlier Mermaid shape.
 */
#include "app/rebuild/edit_batch_fields.hpp"

#include <gtest/gtest.h>

#include <stdexcept>

namespace app {
namespace {

using model::command::DiagramEditCommand;

// Checks a batch never reaches: its shape check and parser refuse first.
TEST(DiagramEditFields, RefusesWhatCallersOutsideABatchMayPass) {
    model::Element group;
    group.id = "g";
    model::mark_as_group(group);
    model::Element node;
    node.id = "n";

    DiagramEditCommand shaped;
    shaped.shape = "Rect";
    DiagramEditCommand unknown_shape;
    unknown_shape.shape = "Blob";
    DiagramEditCommand odd_style;
    odd_style.style = {{"color", "red"}};

    struct Case {
        const char* what;
        model::Element element;
        const DiagramEditCommand* command;
        std::string message;
    };
    const Case cases[] = {
        {"shape on a group", group, &shaped, "Group shapes require a group operation"},
        {"unknown shape", node, &unknown_shape, "Unknown node shape"},
        {"unknown style key", node, &odd_style, "Unsupported style property: color"},
    };
    for (const Case& c : cases) {
        // Works on a copy, as the table is const and the call edits the element it is given.
        model::Element element = c.element;
        try {
            apply_node_fields(element, *c.command, false);
            // Reached only if nothing was thrown. An exception of an unrelated type is not caught
            // here and fails the test.
            ADD_FAILURE() << c.what << ": accepted";
        } catch (const std::runtime_error& error) {
            EXPECT_EQ(std::string(error.what()), c.message) << c.what;
        }
    }

    model::Element shaped_node = node;
    // The node starts with "cyl" under the Mermaid key. After Rect is applied that key must be
    // gone, or the element would name two different shapes.
    model::insert_or_assign_property(shaped_node.properties, "mermaid_shape", "cyl");
    apply_node_fields(shaped_node, shaped, false);
    EXPECT_EQ(model::find_property(shaped_node.properties, "node_shape"), "Rect");
    EXPECT_FALSE(model::has_property(shaped_node.properties, "mermaid_shape"));
}

}  // namespace
}  // namespace app
