/*
 * Checks how the header data of a C4 model turns into PlantUML statements. Each test fills a fresh
 * model by hand, passes it to c4_plantuml_header_statements and compares the texts, the keys or
 * the emptiness of the list that comes back. Kept directives sit in header_entries on the model
 * itself, while tag styles, the default relation style and the layout and display switches sit in
 * the optional plantuml part, which a test must emplace before it sets them.
 */
#include "diagram/c4/c4_plantuml_header.hpp"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

namespace c4 = diagram::c4;
namespace text = diagram::text;

// Keeps the text of each statement and drops key, kind and continuation lines, so a comparison
// through this helper can't notice a change in those.
std::vector<std::string> texts(const std::vector<text::Statement>& statements) {
    std::vector<std::string> out;
    for (const text::Statement& s : statements) out.push_back(s.text);
    return out;
}

TEST(C4PlantUmlHeader, WithoutPlantUmlPartOnlyPlantUmlDirectivesAreWritten) {
    c4::C4DiagramModel model;
    // The d1 entry, with 0 in its third field, must be left out; d2, with 1, must come through
    // although model.plantuml is never set here.
    model.header_entries.push_back({"d1", "%%{init: {}}%%", 0});
    model.header_entries.push_back({"d2", "!define A\n!define B", 1});
    // A layout value away from the default of 4 must add no statement, or the size check below
    // would fail.
    model.layout.shapes_in_row = 7;
    const std::vector<text::Statement> header = c4::c4_plantuml_header_statements(model);
    ASSERT_EQ(header.size(), 1u);
    EXPECT_EQ(header[0].key, "@directive:d2");
    // A two-line entry stays one statement, split at the newline: the first line becomes the text,
    // the second goes to the continuation.
    EXPECT_EQ(header[0].text, "!define A");
    EXPECT_EQ(header[0].continuation, std::vector<std::string>{"!define B"});
    EXPECT_EQ(header[0].kind, c4::c4_statement_kind::header_line);
}

// A record holds a name ("d1") or the key its statement was read under.
TEST(C4PlantUmlHeader, DirectiveKeys) {
    // A bare name gets the "@directive:" prefix, a name that already starts with "@" is not
    // prefixed again, and an empty name stays empty instead of becoming a bare prefix.
    c4::C4DiagramModel model;
    model.header_entries.push_back({"d1", "!theme plain", 1});
    model.header_entries.push_back({"@setting:include", "!include <C4/C4_Context>", 1});
    model.header_entries.push_back({"@directive:d3", "skinparam x y", 1});
    model.header_entries.push_back({"", "!include other.puml", 1});
    std::vector<std::string> keys;
    for (const text::Statement& s : c4::c4_plantuml_header_statements(model)) keys.push_back(s.key);
    EXPECT_EQ(keys, (std::vector<std::string>{"@directive:d1", "@setting:include", "@directive:d3", ""}));
}

TEST(C4PlantUmlHeader, TagAndStyleMacros) {
    struct Case {
        const char* name;
        c4::C4TagStyle tag;
        const char* expected;
    };
    auto tag = [](std::string name, c4::C4TagScope scope) {
        c4::C4TagStyle t;
        t.name = std::move(name);
        t.scope = scope;
        return t;
    };
    c4::C4TagStyle vip = tag("vip", c4::C4TagScope::element);
    vip.style.bg_color = "#ff0000";
    c4::C4TagStyle db = tag("db", c4::C4TagScope::container);
    db.style.shape_override = "RoundedBoxShape()";
    // The techn field comes out under two argument names: $techn for this container tag, $type for
    // the person tag and the boundary style below.
    db.techn = "SQL";
    c4::C4TagStyle ext = tag("ext", c4::C4TagScope::person);
    ext.techn = "human";
    ext.sprite = "person2";
    c4::C4TagStyle async = tag("async", c4::C4TagScope::rel);
    async.rel_style.line_style = "DashedLine()";
    async.rel_style.text_color = "blue";
    c4::C4TagStyle quoted_shape = tag("q", c4::C4TagScope::element);
    quoted_shape.style.shape_override = "Rounded(\"x\")";
    c4::C4TagStyle person_style = tag("person", c4::C4TagScope::element_style);
    person_style.style.font_color = "white";
    c4::C4TagStyle boundary_style = tag("b", c4::C4TagScope::boundary_style);
    boundary_style.techn = "team";
    // Quoting depends on the value. A call such as RoundedBoxShape() stays bare, a value that
    // holds a double quote goes into single quotes, as in 'Rounded("x")', and the other values get
    // double quotes. Scope 12 is no named scope and falls back to AddElementTag.
    const Case cases[] = {
        {"element tag", vip, R"(AddElementTag("vip", $bgColor="#ff0000"))"},
        {"shape call unquoted", db, R"(AddContainerTag("db", $shape=RoundedBoxShape(), $techn="SQL"))"},
        {"person type and sprite", ext, R"(AddPersonTag("ext", $type="human", $sprite="person2"))"},
        {"relation tag", async, R"(AddRelTag("async", $lineStyle=DashedLine(), $textColor="blue"))"},
        {"shape with quotes is quoted", quoted_shape, R"(AddElementTag("q", $shape='Rounded("x")'))"},
        {"style update", person_style, R"(UpdateElementStyle("person", $fontColor="white"))"},
        {"boundary style type", boundary_style, R"(UpdateBoundaryStyle("b", $type="team"))"},
        {"unknown scope", tag("u", static_cast<c4::C4TagScope>(12)), R"(AddElementTag("u"))"},
        {"quote in name", tag("a\"b", c4::C4TagScope::element), R"(AddElementTag('a"b'))"},
    };
    for (const Case& c : cases) {
        c4::C4DiagramModel model;
        model.plantuml.emplace();
        model.plantuml->tag_styles.push_back(c.tag);
        const std::vector<text::Statement> header = c4::c4_plantuml_header_statements(model);
        ASSERT_EQ(header.size(), 1u) << c.name;
        EXPECT_EQ(header[0].text, c.expected) << c.name;
        // The key takes the raw name without the quoting used in the text, so a"b gives
        // @setting:tag:a"b.
        EXPECT_EQ(header[0].key, "@setting:tag:" + c.tag.name) << c.name;
    }
}

TEST(C4PlantUmlHeader, DefaultRelationStyleWritesBothColours) {
    struct Case {
        c4::C4RelStyle style;
        const char* expected;  // null: no statement
    };
    // One set field is enough for a statement, which then names both colours, empty or not.
    // DashedLine() alone shows it: the line style is absent from the text, yet it brings out
    // UpdateRelStyle with two empty colours.
    const Case cases[] = {
        {{"", "", "red", ""}, R"(UpdateRelStyle($textColor="red", $lineColor=""))"},
        {{"DashedLine()", "", "", ""}, R"(UpdateRelStyle($textColor="", $lineColor=""))"},
        {{"", "#00f", "red", ""}, R"(UpdateRelStyle($textColor="red", $lineColor="#00f"))"},
        {{}, nullptr},
    };
    for (const Case& c : cases) {
        c4::C4DiagramModel model;
        // The plantuml part is present in the null case too, so the empty result there comes from
        // the empty style and not from a missing part.
        model.plantuml.emplace().rel_style_update = c.style;
        const std::vector<text::Statement> header = c4::c4_plantuml_header_statements(model);
        if (!c.expected) {
            EXPECT_TRUE(header.empty());
            continue;
        }
        ASSERT_EQ(header.size(), 1u);
        EXPECT_EQ(header[0].text, c.expected);
        EXPECT_EQ(header[0].key, "@setting:UpdateRelStyle");
    }
}

TEST(C4PlantUmlHeader, EverythingInItsOrder) {
    c4::C4DiagramModel model;
    model.header_entries.push_back({"d1", "skinparam shadowing false", 1});
    c4::C4PlantUmlExtras& extras = model.plantuml.emplace();
    // The extras are set in the reverse of the expected output: the stereotype comes first here
    // and last there. The writer fixes the order: directives, tags, relation style, layout, then
    // the show and hide switches.
    extras.stereotype_mode = c4::C4Visibility::show;
    extras.legend_mode = c4::C4Visibility::hide;
    extras.portrait_mode = c4::C4Visibility::show;
    extras.layout_as_sketch = true;
    extras.layout_with_legend = true;
    extras.page_layout = c4::C4PageLayout::left_right;
    extras.rel_style_update.line_color = "gray";
    // The scope is left at its default, which is written as AddElementTag.
    c4::C4TagStyle tag;
    tag.name = "t";
    extras.tag_styles.push_back(tag);
    const std::vector<text::Statement> header = c4::c4_plantuml_header_statements(model);
    EXPECT_EQ(texts(header), (std::vector<std::string>{
                                 "skinparam shadowing false",
                                 R"(AddElementTag("t"))",
                                 R"(UpdateRelStyle($textColor="", $lineColor="gray"))",
                                 "LAYOUT_LEFT_RIGHT()",
                                 "LAYOUT_WITH_LEGEND()",
                                 "LAYOUT_AS_SKETCH()",
                                 "SHOW_PERSON_PORTRAIT()",
                                 "HIDE_LEGEND()",
                                 "SHOW_STEREOTYPE()",
                             }));
    std::vector<std::string> keys;
    for (const text::Statement& s : header) keys.push_back(s.key);
    EXPECT_EQ(keys, (std::vector<std::string>{"@directive:d1", "@setting:tag:t", "@setting:UpdateRelStyle",
                                              "@setting:layout", "@setting:layout_legend", "@setting:layout_sketch",
                                              "@setting:portrait", "@setting:legend", "@setting:stereotype"}));
}

TEST(C4PlantUmlHeader, UnsetDisplayValuesWriteNothing) {
    // Layout 4 and visibility 3 are casts that match no named value; both must be dropped just
    // like unset.
    for (const auto layout : {c4::C4PageLayout::unset, static_cast<c4::C4PageLayout>(4)}) {
        c4::C4DiagramModel model;
        model.plantuml.emplace().page_layout = layout;
        model.plantuml->legend_mode = static_cast<c4::C4Visibility>(3);
        EXPECT_TRUE(c4::c4_plantuml_header_statements(model).empty());
    }
    // A named layout does produce its macro, so the empty results above are due to the values and
    // not to page_layout being ignored.
    c4::C4DiagramModel landscape;
    landscape.plantuml.emplace().page_layout = c4::C4PageLayout::landscape;
    EXPECT_EQ(texts(c4::c4_plantuml_header_statements(landscape)), std::vector<std::string>{"LAYOUT_LANDSCAPE()"});
}

}  // namespace
