/*
 * Checks the texts shown in C4 elements and boundaries, and the insets and sizes that make room
 * for them. The text tests build an element or boundary and compare its type line, header or
 * description, which depend on the kind and, for headers, on the notation and the stereotype flag.
 * The geometry tests compare insets, outlines and sizes with one another, because the space left
 * inside a shape has to fit the text it was sized for.
 */
#include "diagram/c4/c4_element_text.hpp"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "diagram/c4/c4_texts.hpp"

namespace {

using namespace diagram::c4;
using structure::C4BoundaryKind;
using structure::C4ElementKind;

C4Element element(C4ElementKind kind, std::string techn = {}, std::string tags = {}) {
    C4Element e;
    e.alias = "e";
    e.label = "Label";
    e.kind = kind;
    e.techn = std::move(techn);
    e.tags = std::move(tags);
    return e;
}

// The second field turns on the stereotype lines made from the tags. The two styles without it
// differ in notation alone, which matters for persons.
constexpr C4HeaderStyle kMermaid{C4Notation::Mermaid, false};
constexpr C4HeaderStyle kPlantUml{C4Notation::PlantUml, false};
constexpr C4HeaderStyle kStereotypes{C4Notation::Mermaid, true};

TEST(C4ElementText, TypeLines) {
    struct Case {
        C4ElementKind kind;
        const char* techn;
        const char* line;
    };
    // Instance kinds share the line of their base kind, as ContainerDbInstance gives
    // "[ContainerDb]". A number outside the known kinds has an empty name but keeps its
    // technology, hence "[: x]".
    const Case cases[] = {
        {C4ElementKind::Container, "Postgres", "[Container: Postgres]"},
        {C4ElementKind::Container, "", "[Container]"},
        {C4ElementKind::ContainerDbInstance, "", "[ContainerDb]"},
        {C4ElementKind::SystemDb, "", "[Database]"},
        {C4ElementKind::ComponentQueueExt, "", "[External Queue]"},
        {C4ElementKind::InfrastructureNodeExt, "", "[Infrastructure Node]"},
        {C4ElementKind::DescriptionComponent, "", "[Component]"},
        {static_cast<C4ElementKind>(40), "x", "[: x]"},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(element_type_line(element(c.kind, c.techn)), c.line) << c.line;
    }
}

TEST(C4ElementText, HeaderTexts) {
    struct Case {
        const char* name;
        C4Element element;
        C4HeaderStyle style;
        const char* header;
    };
    // Tags are split at "+" and each gets its own line in guillemets, while an empty tag gives a
    // plain "<<>>". A person shows a type line just in PlantUML and with a technology. Interfaces,
    // use cases and actors have no header, whatever their tags. The literals are split after \xAB
    // because a following letter a or b would be read as part of the hex escape.
    const Case cases[] = {
        {"mermaid person hides its type line", element(C4ElementKind::Person, "Web"), kMermaid, ""},
        {"plantuml person with technology", element(C4ElementKind::Person, "Web"), kPlantUml, "[Person: Web]"},
        {"plantuml person without technology", element(C4ElementKind::PersonExt), kPlantUml, ""},
        {"stereotypes above the type line", element(C4ElementKind::System, "", "a+b"), kStereotypes,
         "\xC2\xAB" "a\xC2\xBB\n\xC2\xAB" "b\xC2\xBB\n[Software System]"},
        {"an empty tag", element(C4ElementKind::System, "", "+b"), kStereotypes,
         "<<>>\n\xC2\xAB" "b\xC2\xBB\n[Software System]"},
        {"stereotypes of a person without type line", element(C4ElementKind::Person, "", "a"), kStereotypes,
         "\xC2\xAB" "a\xC2\xBB"},
        {"tags not shown", element(C4ElementKind::System, "", "a"), kMermaid, "[Software System]"},
        {"interface", element(C4ElementKind::Interface, "x", "a"), kStereotypes, ""},
        {"use case", element(C4ElementKind::UseCase), kPlantUml, ""},
        {"actor", element(C4ElementKind::Actor), kPlantUml, ""},
    };
    for (const Case& c : cases) EXPECT_EQ(element_header_text(c.element, c.style), c.header) << c.name;
}

TEST(C4ElementText, DescriptionCarriesThePropertyTable) {
    C4Element e = element(C4ElementKind::System);
    e.descr = "Does things";
    EXPECT_EQ(element_description_text(e), "Does things");
    e.properties.header = {"Property", "Value"};
    EXPECT_EQ(element_description_text(e), "Does things");  // a header without rows shows nothing
    e.properties.rows = {{"a", "1"}};
    const std::string table = property_table_text(e.properties);
    // An empty table would let the comparisons below pass without showing that it was appended.
    ASSERT_FALSE(table.empty());
    EXPECT_EQ(element_description_text(e), "Does things\n" + table);
    e.descr.clear();
    // Without a description the table starts the text, with no line break before it.
    EXPECT_EQ(element_description_text(e), table);
}

// The result starts with one empty line, so empty text gives one line and a trailing line break
// gives an empty last one.
std::vector<std::string> split_lines(const std::string& text) {
    std::vector<std::string> out(1);
    for (char c : text) {
        if (c == '\n') {
            out.emplace_back();
        } else {
            out.back() += c;
        }
    }
    return out;
}

TEST(C4ElementText, BoundaryDescriptionsWrapAtSpaces) {
    std::string words;
    // This gives 40 one-letter words with single spaces; n of them take 2n - 1 characters.
    for (int i = 0; i < 40; ++i) words += i == 0 ? "w" : " w";
    C4Boundary boundary;
    boundary.descr = words;
    boundary.kind = C4BoundaryKind::System;
    // Without the wrap flag the text comes back unchanged.
    EXPECT_EQ(boundary_description_text(boundary, false), words);
    const auto lines = split_lines(boundary_description_text(boundary, true));
    // A system boundary fits 35 characters on a line, and a 19th word would need 37. The 40 words
    // therefore split into 18, 18 and 4.
    ASSERT_EQ(lines.size(), 3u);
    EXPECT_EQ(lines[0].size(), 35u);  // 18 words
    EXPECT_EQ(lines[2].size(), 7u);   // 4 words left

    boundary.kind = C4BoundaryKind::DeploymentNode;
    const auto node = split_lines(boundary_description_text(boundary, true));
    EXPECT_EQ(node[0].size(), 31u);  // 16 words; 17 would be 33
    EXPECT_EQ(node.size(), 3u);

    // A description with a line break of its own is left as it is, although its second line has 79
    // characters and would otherwise wrap.
    boundary.descr = "first line\n" + words;
    EXPECT_EQ(boundary_description_text(boundary, true), boundary.descr);

    // Code points are counted, not bytes; a long word is never broken.
    boundary.kind = C4BoundaryKind::System;
    boundary.descr = "\xC3\xA9\xC3\xA9\xC3\xA9 " + std::string(40, 'x') + " y";
    // The 40 letters exceed the limit of 35 but stay whole on their own line, and the text breaks
    // at the spaces around them.
    EXPECT_EQ(boundary_description_text(boundary, true), "\xC3\xA9\xC3\xA9\xC3\xA9\n" + std::string(40, 'x') + "\ny");
    boundary.descr = std::string(33, 'a') + " b";  // 35 code points in all
    EXPECT_EQ(boundary_description_text(boundary, true), boundary.descr);
}

TEST(C4ElementText, PersonInsetsLeaveTheHead) {
    // The last parameter is the height of the person's head. A person 100 high thus leaves a box
    // of 60, which is why the system compared with it is 60 high.
    const C4ShapeParams params{4.0f, 0.12f, 40.0f};
    const diagram::common::TextInsets person = element_text_insets(C4ElementKind::Person, {200.0f, 100.0f}, params);
    const diagram::common::TextInsets system = element_text_insets(C4ElementKind::System, {200.0f, 60.0f}, params);
    // A person is its head above a system-like rounded box.
    EXPECT_FLOAT_EQ(person.top, system.top + 40.0f);
    EXPECT_FLOAT_EQ(person.bottom, system.bottom);
    EXPECT_FLOAT_EQ(person.left, system.left);
    const diagram::NodeShapeGeometry outline =
        element_shape_geometry(C4ElementKind::Person, {0.0f, 0.0f}, {200.0f, 100.0f}, params);
    EXPECT_FLOAT_EQ(outline.box.y, 40.0f);
    EXPECT_FLOAT_EQ(outline.box.height, 60.0f);
}

TEST(C4ElementText, InterfaceTextSitsBelowTheSymbol) {
    const diagram::common::TextInsets in =
        element_text_insets(C4ElementKind::Interface, {40.0f, 50.0f}, C4ShapeParams{});
    // The text starts 12 below the middle of the shape, so a height of 50 gives 37.
    EXPECT_FLOAT_EQ(in.top, 25.0f + 12.0f);
    EXPECT_FLOAT_EQ(in.left, 0.0f);
    EXPECT_FLOAT_EQ(in.right, 0.0f);
    EXPECT_FLOAT_EQ(in.bottom, 0.0f);
    const glm::vec2 size = uml_element_size_for_text(C4ElementKind::Interface, {10.0f, 14.0f});
    EXPECT_FLOAT_EQ(size.x, 16.0f);
    // The size agrees with the insets: at height 52 the text starts at 26 + 12 = 38, which leaves
    // exactly the 14 it needs.
    EXPECT_FLOAT_EQ(size.y, 52.0f);
}

TEST(C4ElementText, UmlBoxesHoldTheirText) {
    for (const C4ElementKind kind :
         {C4ElementKind::DescriptionComponent, C4ElementKind::UseCase, C4ElementKind::Actor}) {
        const glm::vec2 text{150.0f, 40.0f};
        const glm::vec2 size = uml_element_size_for_text(kind, text);
        // Sizing and insets must undo each other: a box sized for a text, less its insets, still
        // has to hold that text. The 0.01 allows for float rounding.
        const diagram::common::TextInsets in = uml_element_text_insets(kind, size);
        EXPECT_GE(size.x - in.left - in.right + 0.01f, text.x) << static_cast<int>(kind);
        EXPECT_GE(size.y - in.top - in.bottom + 0.01f, text.y) << static_cast<int>(kind);
        // Tiny text does not shrink the box below 80 by 36.
        const glm::vec2 tiny = uml_element_size_for_text(kind, {1.0f, 1.0f});
        EXPECT_GE(tiny.x, 80.0f);
        EXPECT_GE(tiny.y, 36.0f);
    }
}

}  // namespace
