/*
 * Checks the macro tables shared by reading and writing C4 text. For reading, found_by walks a
 * table the way a reader would and returns the name of the first fitting row. For writing, a kind,
 * direction or variant is turned into a macro name for the chosen notation, with a fallback where
 * that notation has no such macro. The last check covers kind codes beyond the element table.
 */
#include "diagram/c4/c4_macros.hpp"

#include <gtest/gtest.h>

#include <algorithm>
#include <string_view>

namespace {

namespace c4 = diagram::c4;
using structure::C4BoundaryKind;
using structure::C4ElementKind;
using structure::C4LayoutDirection;
using structure::C4RelationDirection;

TEST(C4Macros, TablesHaveTheirRows) {
    ASSERT_EQ(c4::element_macros().size(), 25u);
    ASSERT_EQ(c4::boundary_macros().size(), 11u);
    ASSERT_EQ(c4::relationship_macros().size(), 34u);
    // Row i must describe the kind with value i, so a new kind has to be inserted at the same
    // place in the enum and in the table.
    for (std::size_t i = 0; i < c4::element_macros().size(); ++i) {
        EXPECT_EQ(static_cast<std::size_t>(c4::element_macros()[i].kind), i);
    }
    // One row carries both spellings, which differ by an underscore for instances.
    EXPECT_EQ(c4::element_macros()[20].plantuml_name, "ContainerInstance");
    EXPECT_EQ(c4::element_macros()[20].mermaid_name, "Container_Instance");
}

// The row a reader finds: the first whose name matches and whose notation
// admits the reader.
template <class Rows, class Name>
std::string_view found_by(Rows rows, std::string_view text, bool plantuml, Name name_of) {
    for (const auto& row : rows) {
        // The filter is compiled in only for row types that have a notation member; other tables
        // are searched in full. An empty view means that no row fits.
        if constexpr (requires { row.notation; }) {
            if (!c4::macro_in_notation(row.notation, plantuml)) continue;
        }
        if (c4::macro_name_matches(text, name_of(row))) return name_of(row);
    }
    return {};
}

TEST(C4Macros, ReadersFindTheirOwnSpellings) {
    struct Case {
        std::string_view text;
        bool plantuml;
        std::string_view expected;
    };
    const auto element = [](const Case& c) {
        // The name compared is the one for the reader's notation, so the Mermaid spelling of an
        // element is not found by a PlantUML search unless both are the same.
        return found_by(c4::element_macros(), c.text, c.plantuml,
                        [&](const c4::ElementMacro& row) { return row.name_in(c.plantuml); });
    };
    const auto boundary = [](const Case& c) {
        return found_by(c4::boundary_macros(), c.text, c.plantuml, [](const c4::BoundaryMacro& row) { return row.name; });
    };
    const auto relationship = [](const Case& c) {
        return found_by(c4::relationship_macros(), c.text, c.plantuml,
                        [](const c4::RelationshipMacro& row) { return row.name; });
    };
    // The whole name must match: "Person_Ext(a)" does not stop at Person, and "Perso" finds
    // nothing. A bare name is accepted, but a space before the parenthesis is not.
    const Case elements[] = {
        {"Person_Ext(a)", false, "Person_Ext"},
        {"Person (a)", false, ""},
        {"Person", false, "Person"},
        {"Perso", false, ""},
        {"ContainerInstance(a)", true, "ContainerInstance"},
        {"ContainerInstance(a)", false, ""},
        {"Container_Instance(a)", false, "Container_Instance"},
    };
    for (const Case& c : elements) EXPECT_EQ(element(c), c.expected) << c.text;
    // Node_L is known to both notations, while the longer Deployment_Node_L is found only for
    // PlantUML.
    const Case boundaries[] = {
        {"Node_L(n)", false, "Node_L"},
        {"Node_L(n)", true, "Node_L"},
        {"Deployment_Node_L(n)", true, "Deployment_Node_L"},
        {"Deployment_Node_L(n)", false, ""},
    };
    for (const Case& c : boundaries) EXPECT_EQ(boundary(c), c.expected) << c.text;
    const Case relationships[] = {
        {"Rel_Neighbor(a, b)", true, "Rel_Neighbor"},
        {"Rel_Neighbor(a, b)", false, ""},
        {"BiRel_U(a, b)", true, "BiRel_U"},
        {"BiRel_U(a, b)", false, ""},
    };
    for (const Case& c : relationships) EXPECT_EQ(relationship(c), c.expected) << c.text;
}

TEST(C4Macros, MacroChosenForWriting) {
    struct Case {
        bool bidirectional;
        C4LayoutDirection direction;
        C4RelationDirection variant;
        std::string_view plantuml;
        std::string_view mermaid;
    };
    // A direction takes priority over the variant: Right with Back gives Rel_R, and Back shows
    // only when the direction is None. Where Mermaid lacks the macro, the name falls back to plain
    // Rel or BiRel, so BiRel_L is written as BiRel and loses its direction.
    const Case cases[] = {
        {false, C4LayoutDirection::Down, C4RelationDirection::Forward, "Rel_D", "Rel_D"},
        {false, C4LayoutDirection::None, C4RelationDirection::Neighbor, "Rel_Neighbor", "Rel"},
        {true, C4LayoutDirection::Left, C4RelationDirection::Forward, "BiRel_L", "BiRel"},
        {false, C4LayoutDirection::Right, C4RelationDirection::Back, "Rel_R", "Rel_R"},
        {false, C4LayoutDirection::None, C4RelationDirection::Back, "Rel_Back", "Rel_Back"},
        {false, C4LayoutDirection::None, C4RelationDirection::BackNeighbor, "Rel_Back_Neighbor", "Rel"},
        {true, C4LayoutDirection::None, C4RelationDirection::Neighbor, "BiRel_Neighbor", "BiRel"},
        {false, C4LayoutDirection::Up, C4RelationDirection::Forward, "Rel_U", "Rel_U"},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(c4::relationship_macro_name(c.bidirectional, c.direction, c.variant, true), c.plantuml) << c.plantuml;
        EXPECT_EQ(c4::relationship_macro_name(c.bidirectional, c.direction, c.variant, false), c.mermaid) << c.plantuml;
    }

    // The text side selects Node_R or Node_L in PlantUML. The Mermaid name ignores it and stays
    // Deployment_Node.
    c4::C4Boundary node;
    node.kind = C4BoundaryKind::DeploymentNode;
    node.text_side = c4::C4TextSide::right;
    EXPECT_EQ(c4::boundary_macro_name(node, true), "Node_R");
    EXPECT_EQ(c4::boundary_macro_name(node, false), "Deployment_Node");
    node.text_side = c4::C4TextSide::left;
    EXPECT_EQ(c4::boundary_macro_name(node, true), "Node_L");
    // A kind value without a macro gives an empty name rather than a default one.
    node.kind = static_cast<C4BoundaryKind>(7);
    EXPECT_EQ(c4::boundary_macro_name(node, true), "");
}

TEST(C4Macros, KindLookups) {
    // The same kind is spelled with an underscore for Mermaid and without it for PlantUML.
    EXPECT_EQ(c4::element_macro_name(C4ElementKind::ContainerQueueInstance, false), "ContainerQueue_Instance");
    EXPECT_EQ(c4::element_macro_name(C4ElementKind::ContainerQueueInstance, true), "ContainerQueueInstance");
    EXPECT_TRUE(c4::kind_is_external(C4ElementKind::InfrastructureNodeExt));
    EXPECT_FALSE(c4::kind_is_external(C4ElementKind::ContainerInstance));
    EXPECT_TRUE(c4::kind_takes_technology(C4ElementKind::Container));
    EXPECT_FALSE(c4::kind_takes_technology(C4ElementKind::SystemDb));
    // Code 25 is the first one past the 25 table rows. Since row number equals kind value, a
    // lookup has to check the range before indexing, and each code up to 255 must give an empty
    // name and false.
    for (int code = 25; code < 256; ++code) {
        const auto kind = static_cast<C4ElementKind>(code);
        EXPECT_EQ(c4::element_macro_name(kind, true), "") << code;
        EXPECT_FALSE(c4::kind_takes_technology(kind)) << code;
        EXPECT_FALSE(c4::kind_is_external(kind)) << code;
    }
}

}  // namespace
