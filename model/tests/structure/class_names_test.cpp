#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "model/bridge/style_properties.hpp"
#include "model/structure/class_names.hpp"
#include "model/structure/stored_members.hpp"

namespace {

using Members = std::vector<structure::ClassMember>;

Members example_members() {
    structure::ClassMemberStructured size;
    size.visibility = structure::MemberVisibility::Private;
    size.name = "size";
    size.params = "index";
    size.is_method = true;
    size.type = "int";
    size.type_position = structure::TypePosition::After;
    size.id = "m1";
    structure::ClassMemberRaw clear;
    clear.text = "clear()";
    clear.is_method = true;
    clear.id = "m2";
    structure::ClassMemberDivider divider;
    divider.text = "Operations";
    divider.id = "m3";
    return {size, clear, divider};
}

TEST(StoredMembers, WritesTheDocumentedForm) {
    EXPECT_EQ(model::write_stored_members({}), "[]");
    EXPECT_EQ(model::write_stored_members(example_members()),
              R"([{"id":"m1","is_abstract":false,"is_method":true,"is_static":false,"kind":"structured",)"
              R"("name":"size","params":"index","type":"int","type_position":"after","visibility":"Private"},)"
              R"j({"id":"m2","is_method":true,"kind":"raw","text":"clear()"},{"id":"m3","kind":"divider","text":"Operations"}])j");
}

TEST(StoredMembers, RoundTripsEveryField) {
    structure::ClassMemberStructured s;
    s.visibility = structure::MemberVisibility::Package;
    s.type = "T";
    s.leading_type = "L";
    s.name = "n";
    s.params = "p";
    s.is_method = true;
    s.type_position = structure::TypePosition::Both;
    s.parameter_list = false;
    s.trailing_text = " tail";
    s.is_static = true;
    s.is_abstract = true;
    s.classifier_kind = structure::ClassifierKind::Method;
    s.ie = {true, "PK"};
    s.id = "x";
    structure::ClassMemberRaw raw;
    raw.text = "\xC3\xA9";
    raw.ie.stereotype = "FK";
    raw.id = "y";
    const Members members = {s, raw};
    EXPECT_EQ(model::parse_stored_members(model::write_stored_members(members)), members);
}

TEST(StoredMembers, MakesIdsUnique) {
    structure::ClassMemberDivider a, b, c;
    b.id = "m1";
    c.id = "m1";
    const Members read = model::parse_stored_members(model::write_stored_members({a, b, c}));
    ASSERT_EQ(read.size(), 3u);
    EXPECT_EQ(std::get<2>(read[0]).id, "m2");
    EXPECT_EQ(std::get<2>(read[1]).id, "m1");
    EXPECT_EQ(std::get<2>(read[2]).id, "m3");

    std::vector<std::string> ids = {"", "m-3", "k", "k"};
    model::uniquify_member_ids(ids, "m");
    EXPECT_EQ(ids, (std::vector<std::string>{"m-2", "m-3", "k", "m-1"}));
}

struct ReadCase {
    const char* text;
    std::size_t count;
};

TEST(StoredMembers, ReadingStopsAtTheFirstBadElement) {
    const std::string a = R"({"kind":"divider","text":"a","id":"1"})";
    const std::string b = R"({"kind":"raw","text":"b","id":"2"})";
    const std::vector<std::pair<std::string, std::size_t>> cases = {
        {"", 0},
        {"[]", 0},
        {"null", 0},
        {"{}", 0},
        {"not json", 0},
        {"[" + a + ",5," + b + "]", 1},
        {"[" + a + R"(,{"kind":"note"},)" + b + "]", 2},
        {"[" + a + R"(,{"kind":"structured","is_static":"true"},)" + b + "]", 1},
        {"[" + a + R"(,{"kind":"structured","name":null},)" + b + "]", 1},
        {"[" + a + R"(,{"kind":"raw","ie_mandatory":1},)" + b + "]", 1},
        {"[" + a + "," + b + "] x", 0},
    };
    for (const auto& [text, count] : cases) {
        EXPECT_EQ(model::parse_stored_members(text).size(), count) << text;
    }
    const Members read = model::parse_stored_members(R"([{"kind":"structured","visibility":"public"}])");
    ASSERT_EQ(read.size(), 1u);
    const auto& s = std::get<structure::ClassMemberStructured>(read[0]);
    EXPECT_EQ(s.visibility, structure::MemberVisibility::None);
    EXPECT_TRUE(s.parameter_list);
}

TEST(StoredMembers, InvalidUtf8IsReplaced) {
    structure::ClassMemberRaw raw;
    raw.text = "\xFF";
    std::string text;
    ASSERT_NO_THROW(text = model::write_stored_members({raw}));
    EXPECT_EQ(std::get<structure::ClassMemberRaw>(model::parse_stored_members(text).at(0)).text, "\xEF\xBF\xBD");
}

TEST(VisibilityWords, ExactNames) {
    EXPECT_EQ(diagram::classdiag::visibility_name(structure::MemberVisibility::Protected), "Protected");
    EXPECT_EQ(diagram::classdiag::visibility_name(static_cast<structure::MemberVisibility>(9)), "");
    EXPECT_EQ(diagram::classdiag::parse_visibility("Package"), structure::MemberVisibility::Package);
    EXPECT_EQ(diagram::classdiag::parse_visibility("package"), structure::MemberVisibility::None);
    EXPECT_EQ(diagram::classdiag::parse_visibility(""), structure::MemberVisibility::None);
}

// Geometry > Shapes > Circle, plus a note and a class outside any group.
class QualifiedNamesTest : public ::testing::Test {
protected:
    void SetUp() override {
        add("geo", "Geometry", true);
        add("shapes", "Shapes", true);
        add("circle", "Circle", false);
        add("loose", "Loose", false);
        model::Element note;
        note.id = "note";
        note.kind = model::ElementKind::Note;
        elements.push_back(note);
        compose("geo", "shapes");
        compose("shapes", "circle");
        compose("loose", "circle");
    }

    void add(const char* id, const char* name, bool group) {
        model::Element e;
        e.id = id;
        e.name = name;
        if (group) e.properties["is_group"] = "true";
        elements.push_back(e);
    }

    void compose(const char* source, const char* target) {
        model::Relationship r;
        r.kind = model::RelationshipKind::Composition;
        r.source = source;
        r.target = target;
        relationships.push_back(r);
    }

    model::ElementNameMap names() {
        model::ResolvedView view;
        for (const auto& e : elements) view.elements.push_back(&e);
        for (const auto& r : relationships) view.relationships.push_back(&r);
        view.properties = &properties;
        return model::qualified_element_names(view);
    }

    std::vector<model::Element> elements;
    std::vector<model::Relationship> relationships;
    model::PropertyMap properties;
};

TEST_F(QualifiedNamesTest, QualifiesOnlyPlantUmlClassViews) {
    EXPECT_EQ(names(), (model::ElementNameMap{{"geo", "Geometry"}, {"shapes", "Shapes"}, {"circle", "Circle"},
                                              {"loose", "Loose"}}));
    properties["puml_subtype"] = "class";
    EXPECT_EQ(names().at("circle"), "Geometry.Shapes.Circle");
    EXPECT_EQ(names().at("shapes"), "Geometry.Shapes");
    EXPECT_EQ(names().count("note"), 0u);
    const std::vector<std::pair<const char*, const char*>> separators = {
        {"::", "Geometry::Shapes::Circle"}, {"NONE", "Circle"}, {"Null", "Circle"}, {"", "Geometry.Shapes.Circle"}};
    for (const auto& [separator, expected] : separators) {
        properties["class_separator"] = separator;
        EXPECT_EQ(names().at("circle"), expected) << separator;
    }
}

TEST_F(QualifiedNamesTest, AliasesEmptySegmentsAndCycles) {
    properties["puml_subtype"] = "class";
    elements[0].properties["class_package_alias"] = "geo";
    elements[3].properties["class_package_alias"] = "ignored";
    elements[1].name = "";
    auto result = names();
    EXPECT_EQ(result.at("circle"), "geo..Circle");
    EXPECT_EQ(result.at("loose"), "Loose");

    compose("shapes", "geo");
    elements[1].name = "S";
    result = names();
    EXPECT_EQ(result.at("circle").substr(0, 12), "S.geo.S.geo.");
    EXPECT_EQ(result.at("circle").substr(result.at("circle").size() - 6), "Circle");
}

TEST(StyleProperties, DefinitionsSplitByIncludedFlag) {
    diagram::StyleDefinition red;
    red.fill = "#ff0000";
    const std::vector<diagram::ClassStyleDefinition> definitions = {
        {"hot", red, 4, false}, {"hot", red, 2, true}, {"", red, 0, false}};
    model::PropertyMap properties;
    app::model_bridge::write_class_style_defs(properties, definitions);
    EXPECT_EQ(properties, (model::PropertyMap{{"class_style_defs", R"([{"name":"hot","fill":"#ff0000"},{"name":"","fill":"#ff0000"}])"},
                                              {"included_class_style_defs", R"([{"name":"hot","fill":"#ff0000"}])"}}));
    const auto read = app::model_bridge::read_class_style_defs(properties);
    ASSERT_EQ(read.size(), 2u);
    EXPECT_EQ(read[0], (diagram::ClassStyleDefinition{"hot", red, 0, true}));
    EXPECT_EQ(read[1], (diagram::ClassStyleDefinition{"hot", red, 0, false}));
    app::model_bridge::write_class_style_defs(properties, {});
    EXPECT_TRUE(properties.empty());
}

TEST(StyleProperties, IncludedStylesOfAnElement) {
    model::PropertyMap properties;
    app::model_bridge::write_included_styles(properties, {{"a"}, diagram::StyleDefinition{}});
    EXPECT_EQ(properties, (model::PropertyMap{{"included_css_classes", R"(["a"])"}, {"included_style_props", "{}"}}));
    EXPECT_EQ(app::model_bridge::read_included_styles(properties),
              (diagram::IncludedStyles{{"a"}, diagram::StyleDefinition{}}));
    app::model_bridge::write_included_styles(properties, {});
    EXPECT_TRUE(properties.empty());
    properties = {{"included_css_classes", "word"}, {"included_style_props", "[1]"}};
    EXPECT_EQ(app::model_bridge::read_included_styles(properties), diagram::IncludedStyles{});
}

}  // namespace
