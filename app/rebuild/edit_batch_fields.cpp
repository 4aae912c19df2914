/*
 * Writes the optional fields of a diagram edit command onto a node or an edge, mostly as entries
 * in its property map. Node fields go in a set order of label, shape, role and style, because the
 * role step checks and may replace what the label step wrote. Activity branches change an edge's
 * look as well as its property, and apply_style serves both targets through its edge flag. Invalid
 * values throw std::runtime_error, and fields written before the throw stay written.
 */
#include "app/rebuild/edit_batch_fields.hpp"

#include <stdexcept>
#include <string>

#include "app/canvas/node_toolbar_menus.hpp"
#include "diagram/activity_names.hpp"
#include "model/bridge/flow_style.hpp"
#include "model/command/authored_style.hpp"
#include "model/drawing_names.hpp"

namespace app {
namespace {

using model::command::DiagramEditCommand;

[[noreturn]] void fail(const std::string& message) { throw std::runtime_error(message); }

// Compares against the name of every enum value from 0 up to the count, so the NodeShape values
// must stay contiguous from zero.
bool is_shape_name(std::string_view name) {
    for (int i = 0; i < model::kNodeShapeCount; ++i) {
        if (model::node_shape_name(static_cast<model::NodeShape>(i)) == name) return true;
    }
    return false;
}

// The property a style key writes on a node or an edge; empty when the
// target has none.
std::string_view style_property(std::string_view key, bool edge) noexcept {
    // Nodes alone have a fill and edges alone a lineStyle; the other keys change name with the
    // target. So strokeWidth becomes edge_width on an edge and stroke_width on a node. apply_style
    // turns an empty result into an error.
    if (key == "fill") return edge ? "" : "fill";
    if (key == "text") return edge ? "edge_text_color" : "text_color";
    if (key == "stroke") return edge ? "edge_color" : "stroke";
    if (key == "strokeWidth") return edge ? "edge_width" : "stroke_width";
    if (key == "lineStyle") return edge ? "edge_line_style" : "";
    return "";
}

struct NativeForm {
    std::string_view role;  // empty for a plain action
    diagram::ActivityRoleShape shape;
};

NativeForm native_form_of(std::string_view role) {
    // Handled ahead of the parser because a plain action has no role name; the empty role makes
    // apply_role erase the property.
    if (role == "action") return {"", diagram::ActivityRoleShape{}};
    const diagram::ActivityRole parsed = diagram::parse_activity_role(role);
    if (parsed == diagram::ActivityRole::None) fail("Unknown activity role");
    const auto shape = diagram::activity_shape_of_role(parsed);
    if (!shape) fail("That activity role requires a container or a separate structured operation");
    // Takes the name from the parsed role rather than echoing the input text.
    return {diagram::activity_role_name(parsed), *shape};
}

void apply_role(model::Element& element, const DiagramEditCommand& command, bool activity) {
    if (!activity) fail("Activity roles require an activity view");
    const NativeForm form = native_form_of(*command.role);
    const std::string native_shape = model::node_shape_name(form.shape.shape);
    // An explicit shape is accepted if it agrees with the role's own shape; otherwise the command
    // fails.
    if (command.shape && *command.shape != native_shape) fail("This activity role has a fixed native shape");
    if (!form.shape.caption.empty()) {
        // A missing label, an empty one or the exact caption are all accepted, and each ends with
        // the caption as the element's name.
        if (command.label && !command.label->empty() && *command.label != form.shape.caption) {
            fail("Activity node " + command.id + " has a fixed native caption. Set label to an empty string or " +
                 std::string(form.shape.caption));
        }
        element.name = form.shape.caption;
    } else if (form.shape.structural && !element.name.empty()) {
        // The name already holds the command's label if there was one, so an old name left in
        // place fails here just like a new label.
        fail("Structural Activity node " + command.id + " requires an empty label");
    }
    model::PropertyMap& properties = element.properties;
    if (form.role.empty()) {
        model::erase_property(properties, "activity_role");
    } else {
        model::insert_or_assign_property(properties, "activity_role", form.role);
    }
    set_node_shape_property(properties, form.shape.shape);
    if (form.shape.structural) {
        model::insert_or_assign_property(properties, "is_structural", "true");
    } else {
        // Clears the flag a previous structural role may have left behind.
        model::erase_property(properties, "is_structural");
    }
}

// Arrowhead and line style, left away where they are the kind's defaults.
void set_edge_look(model::Relationship& relationship, model::Arrowhead arrow, model::LineStyle line) {
    // Defaults depend on the relationship kind, so the same arrowhead may be written out for one
    // kind and left away for another.
    const model::EdgeStyleDefaults defaults = model::default_edge_style(relationship.kind);
    model::set_property(relationship.properties, "edge_arrow_type",
                        arrow == defaults.arrow_type ? std::string() : model::arrowhead_name(arrow));
    model::set_property(relationship.properties, "edge_line_style",
                        line == defaults.line_style ? std::string() : model::line_style_name(line));
}

}  // namespace

void apply_node_fields(model::Element& element, const DiagramEditCommand& command, bool activity) {
    if (command.label) element.name = *command.label;
    if (command.shape) {
        if (model::is_group_element(element)) fail("Group shapes require a group operation");
        // Unknown names are stopped here, before parse_node_shape has to turn them into a shape.
        if (!is_shape_name(*command.shape)) fail("Unknown node shape");
        set_node_shape_property(element.properties, model::parse_node_shape(*command.shape));
    }
    if (command.role) apply_role(element, command, activity);
    apply_style(element.properties, command, false);
}

void apply_activity_branch(model::Relationship& relationship, const DiagramEditCommand& command, bool activity) {
    if (!command.branch) return;
    const std::string_view name = *command.branch;
    // "normal" means no branch and is tested by itself, since a None from the parser otherwise
    // marks an unknown name.
    const bool normal = name == "normal";
    const diagram::EdgeBranch branch = diagram::parse_edge_branch(name);
    if (!activity || (!normal && branch == diagram::EdgeBranch::None)) {
        fail("Unknown or unsupported activity branch role");
    }
    // Read before the property changes below, because the old value decides whether the edge look
    // must be reset.
    const bool was_unlinked = model::find_property(relationship.properties, "activity_branch") == "unlinked";
    if (normal) {
        model::erase_property(relationship.properties, "activity_branch");
        // The look is reset just when leaving "unlinked", which had hidden the line. A move from
        // another branch to normal keeps the edge's current arrowhead and line style.
        if (was_unlinked) set_edge_look(relationship, model::Arrowhead::Filled, model::LineStyle::Solid);
        return;
    }
    model::insert_or_assign_property(relationship.properties, "activity_branch", diagram::edge_branch_name(branch));
    if (branch == diagram::EdgeBranch::Unlinked) {
        set_edge_look(relationship, model::Arrowhead::None, model::LineStyle::Invisible);
    } else if (was_unlinked) {
        set_edge_look(relationship, model::Arrowhead::Filled, model::LineStyle::Solid);
    }
}

void apply_style(model::PropertyMap& properties, const DiagramEditCommand& command, bool edge) {
    for (const auto& [key, value] : command.style) {
        const std::string_view property = style_property(key, edge);
        if (property.empty()) fail("Unsupported style property: " + key);
        const std::optional<std::string> normalized = model::command::normalize_style_value(key, value, edge);
        // No normalized value means the property is removed instead of stored.
        if (normalized) {
            model::insert_or_assign_property(properties, property, *normalized);
        } else {
            model::erase_property(properties, property);
        }
        // Must follow both outcomes above: it receives the same value, or an empty string after a
        // removal.
        model_bridge::set_element_style_prop(properties, property, normalized.value_or(std::string()));
    }
}

}  // namespace app
