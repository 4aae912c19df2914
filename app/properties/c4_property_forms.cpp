#include "app/properties/c4_property_forms.hpp"

#include <array>
#include <string>
#include <vector>

#include "app/canvas/c4_kind_labels.hpp"
#include "model/c4/c4_tables.hpp"

namespace app {
namespace {

using Kind = PropertyEditorKind;
using Binding = PropertyBinding;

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
    std::array<std::string, N> names;
    std::array<std::string, N> labels;
    std::array<PropertyFieldOption, N> options;

    explicit KindOptions(structure::C4ViewKind view) {
        const std::vector<structure::C4ElementKind> kinds = model::c4_element_kinds_for_view_type(view);
        for (std::size_t i = 0; i < N && i < kinds.size(); ++i) {
            names[i] = model::c4_element_kind_name(kinds[i]);
            labels[i] = c4_kind_display_label(kinds[i]);
            options[i] = {names[i], labels[i]};
        }
    }
};

Table base_table(const PropertyFieldOption* options, std::size_t count, bool boundary) {
    Table rows{};
    rows[0] = {.field = 11, .section = 0, .label = "Label", .editor = Kind::MarkupStrip, .binding = Binding::Label,
               .label_row = true};
    rows[1] = {.field = 1, .section = 0, .label = boundary ? "Boundary kind" : "Kind", .editor = Kind::Choice,
               .binding = Binding::Property, .property_key = boundary ? "boundary_kind" : "c4_element_kind",
               .options = options, .option_count = count};
    rows[2] = {.field = 2, .section = 0, .label = "Description", .editor = Kind::MarkupStrip,
               .binding = Binding::Description};
    rows[3] = {.field = 3, .section = 0, .label = "Technology", .editor = Kind::Text, .binding = Binding::Technology};
    rows[4] = {.field = 4, .section = 0, .label = "Boundary", .editor = Kind::Reference,
               .binding = Binding::ParentBoundary, .value_code = 3};
    rows[5] = {.field = 5, .section = 1, .label = "Tags", .editor = Kind::ClassSet, .binding = Binding::Tags};
    rows[6] = {.field = 13, .section = 1, .label = "Fill", .editor = Kind::Colour, .binding = Binding::Property,
               .property_key = "fill", .colour_role = PropertyColourRole::Fill};
    rows[7] = {.field = 15, .section = 1, .label = "Text color", .editor = Kind::Colour,
               .binding = Binding::Property, .property_key = "text_color", .colour_role = PropertyColourRole::Text};
    rows[8] = {.field = 14, .section = 1, .label = "Border color", .editor = Kind::Colour,
               .binding = Binding::Property, .property_key = "stroke", .colour_role = PropertyColourRole::Border};
    rows[9] = {.field = 16, .section = 1, .label = "Border width", .editor = Kind::NumericText,
               .binding = Binding::Property, .property_key = "c4_border_thickness", .minimum = 0, .maximum = 20,
               .bounded = true, .value_code = 2};
    rows[10] = {.field = 6, .section = 1, .label = "Border style", .editor = Kind::Choice,
                .binding = Binding::Property, .property_key = "c4_border_style",
                .options = kBorderStyleOptions.data(), .option_count = kBorderStyleOptions.size()};
    rows[11] = {.field = 86, .section = 8, .label = "Observed sources", .editor = Kind::ReadOnlyList,
                .binding = Binding::SourceEvidence};
    return rows;
}

struct C4Forms {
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
        deployment[4].label = "Host or boundary";
        deployment_boundary[3].label = "Type";
        deployment_boundary[4].label = "Parent host";
        for (std::size_t i = 0; i < 5; ++i) deployed_container[i] = deployment[i];
        deployed_container[5] = {.field = 0, .section = 0, .label = "Definition", .editor = Kind::Reference,
                                 .binding = Binding::InstanceOf, .property_key = "c4_instance_of",
                                 .value_code = 3};
        for (std::size_t i = 5; i < deployment.size(); ++i) deployed_container[i + 1] = deployment[i];
    }
};

// Built during static initialisation; the pieces it calls use constant
// tables or function-local statics only.
const C4Forms forms;

}  // namespace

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
