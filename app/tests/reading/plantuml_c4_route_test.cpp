/*
 * Follows PlantUML text written with the C4 macros through read_and_adopt_text to the canonical
 * document. The included library file decides the view type, so the tests vary the include line
 * and look at the type of the view. A nested example then checks elements, boundaries, relations,
 * settings and line maps together, and an unclosed boundary must leave the reading without a
 * document.
 */
#include "app/reading/read_text.hpp"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "app/cli/export_report.hpp"
#include "model/canonical_document.hpp"

namespace app {
namespace {

using diagram::DiagramType;

const diagram::parser::IncludeResolver kNoIncludes;

// The resolver passed along is the default-constructed one, so the tests give it no include files
// of their own.
TextReading read(const std::string& text) {
    std::mt19937 random(5);
    return read_and_adopt_text(text, "shop.puml", ReadingOptions{}, random, kNoIncludes);
}

bool has_key(const TextReading& reading, std::string_view key) {
    const auto& spans = reading.statement_keys.spans;
    return std::any_of(spans.begin(), spans.end(), [&](const auto& s) { return s.key == key; });
}

// The first match wins and null means no such name; tests assert on the pointer before they read
// through it.
const model::Element* element_named(const model::CanonicalDocument& document, std::string_view name) {
    for (const model::Element& e : document.elements()) {
        if (e.name == name) return &e;
    }
    return nullptr;
}

TEST(PlantumlC4Route, EachIncludeGivesAViewOfItsType) {
    const std::pair<const char*, model::ViewType> kinds[] = {
        {"C4_Context", model::ViewType::C4Context},     {"C4_Container", model::ViewType::C4Container},
        {"C4_Component", model::ViewType::C4Component}, {"C4_Dynamic", model::ViewType::C4Dynamic},
        {"C4_Deployment", model::ViewType::C4Deployment},
    };
    // Only the include name changes between rounds while the statement stays the same, so a
    // different view type can come only from the include.
    for (const auto& [include, type] : kinds) {
        SCOPED_TRACE(include);
        const TextReading reading =
            read("@startuml\n!include <C4/" + std::string(include) + ">\nPerson(a, \"A\")\n@enduml\n");
        // The streamed message is evaluated only when the check fails. Diagnostics are then not
        // empty, which is what makes front() valid here.
        EXPECT_TRUE(reading.diagnostics.empty()) << cli::format_diagnostic("shop.puml", reading.diagnostics.front());
        ASSERT_TRUE(reading.document);
        EXPECT_EQ(reading.document->views().front().type, type);
    }
}

TEST(PlantumlC4Route, ANestedTextReadsIntoTheDocument) {
    const TextReading reading = read(
        "@startuml\n"
        "!include <C4/C4_Container>\n"
        "' the people\n"
        "Person(user, \"User\", \"A shopper\")\n"
        "System_Boundary(shop, \"Shop\") {\n"
        "  Container(web, \"Web\", \"React\")\n"
        "  ContainerDb(db, \"Orders\", \"SQL\")\n"
        "}\n"
        "Rel(user, web, \"uses\")\n"
        "web --> db : stores\n"
        "SHOW_LEGEND()\n"
        "@enduml\n");
    ASSERT_TRUE(reading.document);
    EXPECT_EQ(reading.kind, DiagramType::PlantumlC4Container);
    EXPECT_TRUE(reading.diagnostics.empty()) << cli::format_diagnostic("shop.puml", reading.diagnostics.front());

    const model::CanonicalDocument& document = *reading.document;
    EXPECT_EQ(document.views().front().type, model::ViewType::C4Container);
    const model::Element* user = element_named(document, "User");
    ASSERT_NE(user, nullptr);
    EXPECT_EQ(user->description, "A shopper");
    const model::Element* web = element_named(document, "Web");
    ASSERT_NE(web, nullptr);
    EXPECT_EQ(web->technology, "React");
    EXPECT_EQ(model::find_property(web->properties, "boundary_alias"), "shop");
    // The Rel macro and the plain arrow "web --> db" both count as relations and share one
    // numbering, so the arrow is relation 1.
    EXPECT_EQ(document.relationships().size(), 2u);
    // The include is kept word for word as the only raw directive. SHOW_LEGEND() is not among
    // them; it is found through its setting key below.
    ASSERT_EQ(document.views().front().raw_directives.size(), 1u);
    EXPECT_EQ(document.views().front().raw_directives[0].text, "!include <C4/C4_Container>");
    EXPECT_EQ(document.views().front().raw_directives[0].dialect, diagram::text::Dialect::plantuml);
    EXPECT_EQ(model::find_property(document.views().front().properties, "puml_subtype"), "plantuml");

    EXPECT_TRUE(has_key(reading, "@setting:include"));
    EXPECT_TRUE(has_key(reading, "@relation:1"));
    EXPECT_TRUE(has_key(reading, "@setting:legend"));
    // 0-based lines of the reading.
    EXPECT_EQ(reading.element_lines.at(3), "user");
    EXPECT_EQ(reading.element_lines.at(5), "web");
    EXPECT_EQ(reading.relationship_lines.at(9), "web->db");
}

TEST(PlantumlC4Route, AnErrorKeepsTheDocumentOut) {
    const TextReading reading = read("@startuml\n!include <C4/C4_Context>\nBoundary(b, \"B\") {\nPerson(a, \"A\")\n@enduml\n");
    EXPECT_FALSE(reading.document);
    ASSERT_EQ(reading.diagnostics.size(), 1u);
    EXPECT_EQ(cli::format_diagnostic("shop.puml", reading.diagnostics.front()),
              "shop.puml:3: error: Unclosed boundary: b [syntax]");
}

}  // namespace
}  // namespace app
