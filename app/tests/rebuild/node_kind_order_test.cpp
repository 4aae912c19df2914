/*
 * Checks the order in which node kinds are offered for adding. Each case builds elements that
 * carry just a kind, counts them with count_element_kinds, and compares the labels that
 * order_add_node_kinds returns with the full expected list, so a lost or doubled label fails too.
 */
#include "app/rebuild/node_kind_order.hpp"

#include <string>

#include <gtest/gtest.h>

namespace app {
namespace {

using K = model::ElementKind;

TEST(NodeKindOrder, MostUsedKindsComeFirst) {
    struct Case {
        const char* name;
        std::vector<K> elements;
        std::vector<std::string_view> want;
    };
    // Higher counts go first and ties keep the table's order. With three databases and one person,
    // Database (3) leads, Actor (1) follows, since a Person counts under that label, and the seven
    // kinds at 0 stay as they were.
    const Case cases[] = {
        {"no elements", {},
         {"Process", "Decision", "Actor", "System", "Container", "Component", "Database", "Queue", "External System"}},
        {"three databases and a person", {K::Database, K::Person, K::Database, K::Database},
         {"Database", "Actor", "Process", "Decision", "System", "Container", "Component", "Queue", "External System"}},
        {"kinds outside the table move nothing", {K::Boundary, K::Note, K::Note, K::Custom},
         {"Process", "Decision", "Actor", "System", "Container", "Component", "Database", "Queue", "External System"}},
        {"equal counts keep the table's order", {K::Queue, K::System, K::Queue, K::System},
         {"System", "Queue", "Process", "Decision", "Actor", "Container", "Component", "Database", "External System"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        std::vector<model::Element> elements;
        for (K kind : c.elements) {
            model::Element element;
            element.kind = kind;
            elements.push_back(element);
        }
        std::vector<std::string_view> labels;
        for (const AddNodeKind& kind : order_add_node_kinds(kAddNodeKinds, count_element_kinds(elements))) {
            labels.push_back(kind.label);
        }
        EXPECT_EQ(labels, c.want);
    }
}

}  // namespace
}  // namespace app
