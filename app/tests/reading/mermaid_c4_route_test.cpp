/*
 * Follows Mermaid C4 text through read_and_adopt_text to the canonical document, its statement
 * keys and its line maps. Each test feeds text to read() and inspects the resulting TextReading:
 * the view type per header keyword, the content of a nested diagram, and the refusal to build a
 * document on an error. Diagnostics are compared in their printed form, so position, severity and
 * kind are checked together.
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

// The generator gets the same seed on each call, so anything drawn from it repeats from run to
// run.
TextReading read(const std::string& text) {
    std::mt19937 random(5);
    return read_and_adopt_text(text, "shop.mmd", ReadingOptions{}, random, kNoIncludes);
}

bool has_key(const TextReading& reading, std::string_view key) {
    const auto& spans = reading.statement_keys.spans;
    return std::any_of(spans.begin(), spans.end(), [&](const auto& s) { return s.key == key; });
}

// Returns the first element with that name, or null when there is none. The pointer refers into
// the document and is valid only as long as the document is.
const model::Element* element_named(const model::CanonicalDocument& document, std::string_view name) {
    for (const model::Element& e : document.elements()) {
        if (e.name == name) return &e;
    }
    return nullptr;
}

TEST(MermaidC4Route, EachKindBecomesAViewOfItsType) {
    const std::pair<const char*, model::ViewType> kinds[] = {
        {"C4Context", model::ViewType::C4Context},     {"C4Container", model::ViewType::C4Container},
        {"C4Component", model::ViewType::C4Component}, {"C4Dynamic", model::ViewType::C4Dynamic},
        {"C4Deployment", model::ViewType::C4Deployment},
    };
    for (const auto& [keyword, type] : kinds) {
        SCOPED_TRACE(keyword);
        // The text is the keyword alone, so a diagram without any elements must still give a
        // document with one view of the right type and no diagnostics.
        const TextReading reading = read(std::string(keyword) + "\n");
        EXPECT_TRUE(reading.diagnostics.empty());
        ASSERT_TRUE(reading.document);
        EXPECT_EQ(reading.document->views().front().type, type);
    }
}

TEST(MermaidC4Route, ANestedTextReadsIntoTheDocument) {
    const TextReading reading = read(
        "---\n"
        "title: Shop\n"
        "---\n"
        "C4Container\n"
        "  %% the people\n"
        "  Person(user, \"User\", \"A shopper\")\n"
        "  System_Boundary(shop, \"Shop\") {\n"
        "    Container(web, \"Web\", \"React\")\n"
        "    ContainerDb(db, \"Orders\", \"SQL\")\n"
        "  }\n"
        "  Rel(user, web, \"uses\")\n"
        "  Rel(web, db, \"stores\")\n"
        "  Rel(web, ghost, \"lost\")\n");
    ASSERT_TRUE(reading.document);
    EXPECT_EQ(reading.kind, DiagramType::C4Container);
    // The relation to the undeclared alias costs a warning, not the document. The printed 13 is a
    // 1-based line that counts the three front matter lines, and the statement is quoted without
    // its indentation.
    ASSERT_EQ(reading.diagnostics.size(), 1u);
    EXPECT_EQ(cli::format_diagnostic("shop.mmd", reading.diagnostics.front()),
              "shop.mmd:13:1: warning: mermaid.js draws no diagram with a relation to an undeclared alias: "
              "Rel(web, ghost, \"lost\") [unrecognised]");

    const model::CanonicalDocument& document = *reading.document;
    EXPECT_EQ(document.views().front().type, model::ViewType::C4Container);
    const model::Element* user = element_named(document, "User");
    ASSERT_NE(user, nullptr);
    EXPECT_EQ(user->description, "A shopper");
    const model::Element* web = element_named(document, "Web");
    ASSERT_NE(web, nullptr);
    EXPECT_EQ(web->technology, "React");
    // The boundary a container was written in is kept as a property holding the boundary's alias
    // "shop", not its displayed name "Shop".
    EXPECT_EQ(model::find_property(web->properties, "boundary_alias"), "shop");
    EXPECT_NE(element_named(document, "Shop"), nullptr);
    // Three relations are written but only two are kept, as the one to ghost is dropped. The keys
    // below follow suit: 0 and 1 exist, 2 does not.
    EXPECT_EQ(document.relationships().size(), 2u);

    EXPECT_TRUE(has_key(reading, "@relation:0"));
    EXPECT_TRUE(has_key(reading, "@relation:1"));
    EXPECT_FALSE(has_key(reading, "@relation:2"));
    // 0-based lines of the reading.
    EXPECT_EQ(reading.element_lines.at(5), "user");
    EXPECT_EQ(reading.element_lines.at(7), "web");
    EXPECT_EQ(reading.relationship_lines.at(10), "user->web");
    EXPECT_FALSE(reading.relationship_lines.contains(12));
}

TEST(MermaidC4Route, AnErrorKeepsTheDocumentOut) {
    const TextReading reading = read("C4Context\n  Boundary(b, \"B\") {\n    Person(a, \"A\")\n");
    EXPECT_FALSE(reading.document);
    ASSERT_EQ(reading.diagnostics.size(), 1u);
    EXPECT_EQ(cli::format_diagnostic("shop.mmd", reading.diagnostics.front()),
              "shop.mmd:2: error: Unclosed boundary: b [syntax]");
}

}  // namespace
}  // namespace app
