/*
 * Supplies the rows of the property panel for the C4 forms as fixed tables built once at start-up.
 * A common twelve-row table is made for each form with its own list of kinds, and the deployment
 * forms then adjust it by row index. Lookups hand out spans over these static tables, so callers
 * own nothing and nothing is built on request.
 */
#include "app/properties/c4_property_forms.hpp"

#include <array>
#include <string>
#include <vector>

#include "app/canvas/c4_kind_labels.hpp"
#include "model/c4/c4_tables.hpp"

namespace app {
namespace {


constexpr std::array<PropertyFieldOption, 4> kBoundaryOptions = {{
    {"Enterprise", "Enterprise"},
    {"System", "System"},
    {"Generic", "Generic"},
    {"ContainerBoundary", "Container"},
}};

constexpr std::array<PropertyFieldOption, 6> kDeploymentBoundaryOptions = {{
    {"DeploymentNode", "Deployment node"},
    {"DeploymentNodeExt", "External deployment node"},
    {"Enterprise", "Enterprise"},
    {"System", "System"},
    {"Generic", "Generic"},
    {"ContainerBoundary", "Container"},
}};

constexpr std::array<PropertyFieldOption, 3> kBorderStyleOptions = {{
    {"SolidLine()", "Solid"},
    {"DashedLine()", "Dashed"},
    {"DottedLine()", "Dotted"},
}};

using Table = std::array<PropertyFieldSpec, 12>;

// Choices of element kinds: stored names and display labels, owned here.
template <std::size_t N>
struct KindOptions {
    // The options are views into the two string arrays above them, so this object has to stay
    // where it was built. A copy would carry views into the strings of the source object.
    std::array<std::string, N> names;
    std::array<std::string, N> labels;
    std::array<PropertyFieldOption, N> options;

    explicit KindOptions(structure::C4ViewKind view) {
        const std::vector<structure::C4ElementKind> kinds = model::c4_element_kinds_for_view_type(view);
        // The loop stops at the shorter of the two lengths. If the view type has fewer than N
        // kinds, the remaining slots keep empty text; if it has more, the extra kinds are left
        // out.
        for (std::size_t i = 0; i < N && i < kinds.size(); ++i) {
            names[i] = model::c4_element_kind_name(kinds[i]);
            labels[i] = c4_kind_display_label(kinds[i]);
            options[i] = {names[i], labels[i]};
        }
    }
};

PropertyFieldSpec row(std::uint16_t field, std::uint8_t section, std::string_view label, PropertyEditorKind editor,
                      PropertyBinding binding, std::string_view property_key = {}) {
    PropertyFieldSpec entry;
    entry.field = field;
    entry.section = section;
    entry.label = label;
    entry.editor = editor;
    entry.binding = binding;
    entry.property_key = property_key;
    return entry;
}

// Stores the pointer without copying the choices, so the array behind it must live as long as the
// row.
PropertyFieldSpec with_options(PropertyFieldSpec entry, const PropertyFieldOption* options, std::size_t count) {
    entry.options = options;
    entry.option_count = count;
    return entry;
}

PropertyFieldSpec colour_row(std::uint16_t field, std::string_view label, std::string_view key,
                             PropertyColourRole role) {
    PropertyFieldSpec entry = row(field, 1, label, PropertyEditorKind::Colour, PropertyBinding::Property, key);
    entry.colour_role = role;
    return entry;
}

PropertyFieldSpec reference_row(std::uint16_t field, std::string_view label, PropertyBinding binding,
                                std::string_view key = {}) {
    PropertyFieldSpec entry = row(field, 0, label, PropertyEditorKind::Reference, binding, key);
    entry.value_code = 3;
    return entry;
}

// Row positions matter here: C4Forms later renames rows 3 and 4 and inserts a row after index 4,
// so a reordering must be carried over there. The field numbers are separate from the positions;
// row 0, for instance, has field 11. The boundary flag changes just the label and property key of
// row 1.
Table base_table(const PropertyFieldOption* options, std::size_t count, bool boundary) {
    Table rows{};
    rows[0] = row(11, 0, "Label", PropertyEditorKind::MarkupStrip, PropertyBinding::Label);
    rows[0].label_row = true;
    rows[1] = with_options(row(1, 0, boundary ? "Boundary kind" : "Kind", PropertyEditorKind::Choice,
                               PropertyBinding::Property, boundary ? "boundary_kind" : "c4_element_kind"),
                           options, count);
    rows[2] = row(2, 0, "Description", PropertyEditorKind::MarkupStrip, PropertyBinding::Description);
    rows[3] = row(3, 0, "Technology", PropertyEditorKind::Text, PropertyBinding::Technology);
    rows[4] = reference_row(4, "Boundary", PropertyBinding::ParentBoundary);
    rows[5] = row(5, 1, "Tags", PropertyEditorKind::ClassSet, PropertyBinding::Tags);
    rows[6] = colour_row(13, "Fill", "fill", PropertyColourRole::Fill);
    rows[7] = colour_row(15, "Text color", "text_color", PropertyColourRole::Text);
    rows[8] = colour_row(14, "Border color", "stroke", PropertyColourRole::Border);
    rows[9] = row(16, 1, "Border width", PropertyEditorKind::NumericText, PropertyBinding::Property,
                  "c4_border_thickness");
    rows[9].minimum = 0;
    rows[9].maximum = 20;
    // Marks the limits above as in force, giving the border width a range of 0 to 20.
    rows[9].bounded = true;
    rows[9].value_code = 2;
    rows[10] = with_options(
        row(6, 1, "Border style", PropertyEditorKind::Choice, PropertyBinding::Property, "c4_border_style"),
        kBorderStyleOptions.data(), kBorderStyleOptions.size());
    rows[11] = row(86, 8, "Observed sources", PropertyEditorKind::ReadOnlyList, PropertyBinding::SourceEvidence);
    return rows;
}

struct C4Forms {
    // Members initialise in declaration order, so this list is filled before the tables that point
    // into it are made. The context, container and component forms share it and differ in how long
    // a prefix they offer: the first 8, 14 or 20 entries. The order of the kinds therefore decides
    // what the shorter forms show.
    KindOptions<20> component_kinds{structure::C4ViewKind::C4Component};
    Table context = base_table(component_kinds.options.data(), 8, false);
    Table container = base_table(component_kinds.options.data(), 14, false);
    Table component = base_table(component_kinds.options.data(), 20, false);
    Table boundary = base_table(kBoundaryOptions.data(), kBoundaryOptions.size(), true);
    KindOptions<19> deployment_kinds{structure::C4ViewKind::C4Deployment};
    Table deployment = base_table(deployment_kinds.options.data(), 19, false);
    Table deployment_boundary =
        base_table(kDeploymentBoundaryOptions.data(), kDeploymentBoundaryOptions.size(), true);
    std::array<PropertyFieldSpec, 13> deployed_container{};

    C4Forms() {
        // Renaming comes before the copy below, so the deployed container form gets this label
        // too.
        deployment[4].label = "Host or boundary";
        // Row 3 changes its label alone; it still binds to Technology.
        deployment_boundary[3].label = "Type";
        deployment_boundary[4].label = "Parent host";
        for (std::size_t i = 0; i < 5; ++i) deployed_container[i] = deployment[i];
        deployed_container[5] = reference_row(0, "Definition", PropertyBinding::InstanceOf, "c4_instance_of");
        // Rows 5 to 11 move to 6 to 12, leaving index 5 for the definition row. That makes 13
        // rows, one more than the base table.
        for (std::size_t i = 5; i < deployment.size(); ++i) deployed_container[i + 1] = deployment[i];
    }
};

// Built during static initialisation; the pieces it calls use constant
// tables or function-local statics only.
const C4Forms forms;

}  // namespace

// The spans stay valid until static destruction. Code in another file must not call this during
// its own static initialisation, because the order between files is not fixed and the tables may
// not be built yet. A value outside the enumerators gives an empty span.
std::span<const PropertyFieldSpec> c4_property_form(C4PropertyForm form) noexcept {
    switch (form) {
        case C4PropertyForm::ContextElements: return forms.context;
        case C4PropertyForm::ContainerElements: return forms.container;
        case C4PropertyForm::ComponentElements: return forms.component;
        case C4PropertyForm::Boundaries: return forms.boundary;
        case C4PropertyForm::DeploymentElements: return forms.deployment;
        case C4PropertyForm::DeploymentBoundaries: return forms.deployment_boundary;
        case C4PropertyForm::DeployedContainers: return forms.deployed_container;
    }
    return {};
}

}  // namespace app
