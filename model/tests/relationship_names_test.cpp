/*
 * Checks the name shown for a relationship: its own name if set, otherwise one built from the
 * names of its two ends.
 */
#include <gtest/gtest.h>

#include "model/canonical_document.hpp"
#include "model/relationship_names.hpp"

namespace model {
namespace {

TEST(DefaultName, Table) {
    CanonicalDocument doc;
    doc.add_element({"a", ElementKind::Generic, "Web App", "", {}, {}, "", "", ""});
    doc.add_element({"b", ElementKind::Generic, "Database", "", {}, {}, "", "", ""});
    doc.add_element({"c", ElementKind::Generic, "", "", {}, {}, "", "", ""});
    struct Case {
        std::string source, target, name, expected;
    };
    // An end falls back to its id when no element has it ("x") or when the element's name is empty
    // ("c").
    const Case cases[] = {{"a", "b", "calls", "calls"}, {"a", "b", "", "Web App to Database"},
                          {"x", "b", "", "x to Database"}, {"c", "a", "", "c to Web App"},
                          {"a", "a", "", "Web App to Web App"}, {"", "", "", " to "}};
    for (const Case& c : cases) EXPECT_EQ(default_relationship_name(doc, c.source, c.target, c.name), c.expected);
}

}  // namespace
}  // namespace model
