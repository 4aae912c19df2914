/*
 * Pins the tables that describe the property rows of C4 elements and boundaries. c4_property_form
 * picks a table by form, and the helpers copy option values and row labels out of it so that whole
 * lists can be compared. Rows are reached by position, with Label at 0 and Kind at 1, so inserting
 * a row shifts the indexes after it.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "app/properties/c4_property_forms.hpp"

namespace app {
namespace {

// Only the first option_count entries are read, so a row without choices gives an empty list.
std::vector<std::string> option_values(const PropertyFieldSpec& row) {
    std::vector<std::string> values;
    for (std::size_t i = 0; i < row.option_count; ++i) values.emplace_back(row.options[i].value);
    return values;
}

std::vector<std::string> labels(std::span<const PropertyFieldSpec> rows) {
    std::vector<std::string> out;
    for (const PropertyFieldSpec& row : rows) out.emplace_back(row.label);
    return out;
}

TEST(C4PropertyForms, KindChoicesPerLevel) {
    struct Case {
        C4PropertyForm form;
        std::size_t count;
        const char* last;
    };
    const Case cases[] = {
        {C4PropertyForm::ContextElements, 8, "SystemQueueExt"},
        {C4PropertyForm::ContainerElements, 14, "ContainerQueueExt"},
        {C4PropertyForm::ComponentElements, 20, "ComponentQueueExt"},
        {C4PropertyForm::DeploymentElements, 19, "InfrastructureNodeExt"},
        {C4PropertyForm::Boundaries, 4, "ContainerBoundary"},
        {C4PropertyForm::DeploymentBoundaries, 6, "ContainerBoundary"},
    };
    for (const Case& c : cases) {
        const auto rows = c4_property_form(c.form);
        ASSERT_EQ(rows.size(), 12u);
        const std::vector<std::string> values = option_values(rows[1]);
        // A wrong count ends the test here, before back() could be called on an empty list.
        ASSERT_EQ(values.size(), c.count) << static_cast<int>(c.form);
        EXPECT_EQ(values.back(), c.last);
    }
    // Index 13 holds the value that ends the 14 container choices, and ContainerInstance opens the
    // remaining five, 14 to 18, which gives the 19 counted above.
    const auto deployment = option_values(c4_property_form(C4PropertyForm::DeploymentElements)[1]);
    EXPECT_EQ(deployment[13], "ContainerQueueExt");
    EXPECT_EQ(deployment[14], "ContainerInstance");
    // The reference outlives the span returned by the call, so the rows must be in storage that
    // lasts beyond it.
    const PropertyFieldSpec& kind = c4_property_form(C4PropertyForm::ContainerElements)[1];
    EXPECT_EQ(kind.options[11].label, "Container DB (External)");
    EXPECT_EQ(kind.property_key, "c4_element_kind");

    const PropertyFieldSpec& boundary = c4_property_form(C4PropertyForm::Boundaries)[1];
    EXPECT_EQ(boundary.label, "Boundary kind");
    EXPECT_EQ(boundary.property_key, "boundary_kind");
    EXPECT_EQ(boundary.options[3].label, "Container");
    EXPECT_EQ(boundary.options[3].value, "ContainerBoundary");
    EXPECT_EQ(c4_property_form(C4PropertyForm::DeploymentBoundaries)[1].options[1].label, "External deployment node");
}

TEST(C4PropertyForms, RowsOfTheBaseTable) {
    const auto rows = c4_property_form(C4PropertyForm::ContextElements);
    EXPECT_EQ(labels(rows), (std::vector<std::string>{"Label", "Kind", "Description", "Technology", "Boundary", "Tags",
                                                      "Fill", "Text color", "Border color", "Border width",
                                                      "Border style", "Observed sources"}));
    // The field number belongs to the row and does not follow its position: Text color at index 7
    // has 15, Border color at index 8 has 14. Comparing the whole list catches two rows that trade
    // numbers.
    std::vector<int> fields;
    for (const PropertyFieldSpec& row : rows) fields.push_back(row.field);
    EXPECT_EQ(fields, (std::vector<int>{11, 1, 2, 3, 4, 5, 13, 15, 14, 16, 6, 86}));
    EXPECT_TRUE(rows[0].label_row);
    EXPECT_EQ(rows[0].binding, PropertyBinding::Label);
    EXPECT_EQ(rows[0].editor, PropertyEditorKind::MarkupStrip);
    EXPECT_EQ(rows[4].value_code, 3);
    EXPECT_EQ(rows[4].binding, PropertyBinding::ParentBoundary);
    EXPECT_EQ(rows[7].colour_role, PropertyColourRole::Text);
    EXPECT_EQ(rows[8].property_key, "stroke");
    EXPECT_EQ(rows[8].colour_role, PropertyColourRole::Border);
    EXPECT_TRUE(rows[9].bounded);
    EXPECT_EQ(rows[9].maximum, 20.0f);
    EXPECT_EQ(rows[9].value_code, 2);
    EXPECT_EQ(option_values(rows[10]), (std::vector<std::string>{"SolidLine()", "DashedLine()", "DottedLine()"}));
    EXPECT_EQ(rows[11].section, 8);
    EXPECT_EQ(rows[11].binding, PropertyBinding::SourceEvidence);
    // The span starts at the second row, so Label is the one row allowed to set label_row.
    for (const PropertyFieldSpec& row : rows.subspan(1)) EXPECT_FALSE(row.label_row) << row.label;
}

TEST(C4PropertyForms, DeploymentTables) {
    // The row at index 4 keeps its place in these tables but not its wording: Boundary, Host or
    // boundary, or Parent host.
    EXPECT_EQ(c4_property_form(C4PropertyForm::DeploymentElements)[4].label, "Host or boundary");
    const auto boundary = c4_property_form(C4PropertyForm::DeploymentBoundaries);
    EXPECT_EQ(boundary[3].label, "Type");
    EXPECT_EQ(boundary[4].label, "Parent host");
    EXPECT_EQ(c4_property_form(C4PropertyForm::Boundaries)[4].label, "Boundary");

    const auto deployed = c4_property_form(C4PropertyForm::DeployedContainers);
    EXPECT_EQ(labels(deployed),
              (std::vector<std::string>{"Label", "Kind", "Description", "Technology", "Host or boundary", "Definition",
                                        "Tags", "Fill", "Text color", "Border color", "Border width", "Border style",
                                        "Observed sources"}));
    // Definition is inserted at index 5, so Tags and the rows after it sit one place later than in
    // the base table, which makes 13 rows in place of 12.
    EXPECT_EQ(deployed[5].property_key, "c4_instance_of");
    EXPECT_EQ(deployed[5].binding, PropertyBinding::InstanceOf);
    EXPECT_EQ(deployed[5].editor, PropertyEditorKind::Reference);
    EXPECT_EQ(deployed[5].value_code, 3);
    EXPECT_EQ(deployed[1].option_count, 19u);
}

}  // namespace
}  // namespace app
