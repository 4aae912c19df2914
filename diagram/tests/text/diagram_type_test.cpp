/*
 * Compares three group predicates with sets of type ids written out by hand, so a type that lands
 * in the wrong group shows up with its code and id.
 */
#include "diagram/diagram_type.hpp"

#include <gtest/gtest.h>

#include <set>
#include <string>

namespace diagram {
namespace {

TEST(DiagramTypeGroups, EachCodeFallsInTheRightGroup) {
    const std::set<std::string> unread{"pie", "gitGraph", "journey", "mindmap", "timeline"};
    const std::set<std::string> grammar{"plantuml-activity",     "plantuml-component",    "plantuml-sequence",
                                        "plantuml-class",        "plantuml-state",        "plantuml-c4-context",
                                        "plantuml-c4-container", "plantuml-c4-component", "plantuml-c4-dynamic",
                                        "plantuml-c4-deployment"};
    // These five ids are also in the grammar set, so both PlantUML predicates must hold for them.
    const std::set<std::string> c4{"plantuml-c4-context", "plantuml-c4-container", "plantuml-c4-component",
                                   "plantuml-c4-dynamic", "plantuml-c4-deployment"};
    // Codes 29 and 30 lie past the range that may belong to a group. The test code <= 28 makes
    // false the expected answer there, whatever id comes back for them.
    for (int code = 0; code <= 30; ++code) {
        const auto type = static_cast<DiagramType>(code);
        const std::string id(diagram_type_id(type));
        EXPECT_EQ(is_unread_mermaid_kind(type), code <= 28 && unread.count(id) != 0) << code << " " << id;
        EXPECT_EQ(is_plantuml_grammar_kind(type), code <= 28 && grammar.count(id) != 0) << code << " " << id;
        EXPECT_EQ(is_plantuml_c4_kind(type), code <= 28 && c4.count(id) != 0) << code << " " << id;
    }
}

}  // namespace
}  // namespace diagram
