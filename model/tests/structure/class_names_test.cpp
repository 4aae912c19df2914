/*
 * Tests how element names in a class view gain the path of the groups that contain them. The
 * fixture owns the elements, relationships and properties; each test edits them and then asks for
 * the names, which builds a new view over the current state. Two functions are compared: one
 * qualifies with a default separator, the other only when the view sets a separator of its own.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "model/structure/class_names.hpp"

namespace {

// Geometry > Shapes > Circle, plus a note and a class outside any group.
class QualifiedNamesTest : public ::testing::Test {
protected:
    // Tests reach elements by position, so this order matters: 0 is geo, 1 shapes, 2 circle, 3
    // loose. The edge from loose to circle must add nothing to the path, because loose is not a
    // group.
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

    // The view holds pointers into the fixture's vectors, which a later add or compose may
    // reallocate. It is therefore built anew on each call and not kept.
    model::ElementNameMap names() {
        model::ResolvedView view;
        for (const auto& e : elements) view.elements.push_back(&e);
        for (const auto& r : relationships) view.relationships.push_back(&r);
        view.properties = &properties;
        return model::qualified_element_names(view);
    }

    // Takes the same view as names() but asks for the names used in class diagram text.
    model::ElementNameMap class_names() {
        model::ResolvedView view;
        for (const auto& e : elements) view.elements.push_back(&e);
        for (const auto& r : relationships) view.relationships.push_back(&r);
        view.properties = &properties;
        return model::class_diagram_names(view);
    }

    std::vector<model::Element> elements;
    std::vector<model::Relationship> relationships;
    model::PropertyMap properties;
};

TEST_F(QualifiedNamesTest, QualifiesOnlyPlantUmlClassViews) {
    // Without the class subtype the names stay plain, and the note has no entry in the map.
    EXPECT_EQ(names(), (model::ElementNameMap{{"geo", "Geometry"}, {"shapes", "Shapes"}, {"circle", "Circle"},
                                              {"loose", "Loose"}}));
    properties["puml_subtype"] = "class";
    EXPECT_EQ(names().at("circle"), "Geometry.Shapes.Circle");
    EXPECT_EQ(names().at("shapes"), "Geometry.Shapes");
    EXPECT_EQ(names().count("note"), 0u);
    // "none" and "null" in any letter case turn qualification off, while an empty separator falls
    // back to the dot.
    const std::vector<std::pair<const char*, const char*>> separators = {
        {"::", "Geometry::Shapes::Circle"}, {"NONE", "Circle"}, {"Null", "Circle"}, {"", "Geometry.Shapes.Circle"}};
    for (const auto& [separator, expected] : separators) {
        properties["class_separator"] = separator;
        EXPECT_EQ(names().at("circle"), expected) << separator;
    }
}

TEST_F(QualifiedNamesTest, AliasesEmptySegmentsAndCycles) {
    properties["puml_subtype"] = "class";
    // On a group the alias replaces the name in the path; on loose, which is no group, it has no
    // effect.
    elements[0].properties["class_package_alias"] = "geo";
    elements[3].properties["class_package_alias"] = "ignored";
    // A group with an empty name still takes its place in the path, hence the two dots in
    // "geo..Circle".
    elements[1].name = "";
    auto result = names();
    EXPECT_EQ(result.at("circle"), "geo..Circle");
    EXPECT_EQ(result.at("loose"), "Loose");

    // This closes a loop between the two groups. The walk up must end, and only the start and end
    // of the name are checked, so the number of repeats is left open.
    compose("shapes", "geo");
    elements[1].name = "S";
    result = names();
    EXPECT_EQ(result.at("circle").substr(0, 12), "S.geo.S.geo.");
    EXPECT_EQ(result.at("circle").substr(result.at("circle").size() - 6), "Circle");
}

// A class read from text keeps its package path in its import name; the
// path is not added a second time.
TEST_F(QualifiedNamesTest, ImportNameHoldingThePackagePathIsKept) {
    properties["puml_subtype"] = "class";
    elements[2].properties["import_name"] = "Geometry.Shapes.Circle";
    EXPECT_EQ(names().at("circle"), "Geometry.Shapes.Circle");
    // An import name without the path takes the place of the element's name and is then qualified
    // like any other.
    elements[2].properties["import_name"] = "Round";
    EXPECT_EQ(names().at("circle"), "Geometry.Shapes.Round");
    // The path held in an import name is recognised with the separator in force, so the stored
    // name changes along with it.
    properties["class_separator"] = "::";
    elements[2].properties["import_name"] = "Geometry::Shapes::Circle";
    EXPECT_EQ(names().at("circle"), "Geometry::Shapes::Circle");
    EXPECT_EQ(class_names().at("circle"), "Geometry::Shapes::Circle");
}

// Class text names are qualified only when the view sets its own separator.
TEST_F(QualifiedNamesTest, ClassDiagramNamesNeedAnOwnSeparator) {
    struct Case {
        const char* subtype;
        const char* separator;
        const char* circle;
    };
    // The first row differs from names(): an empty separator gives plain "Circle" here, not the
    // dotted path. The last row shows that a separator has no effect without the class subtype.
    const std::vector<Case> cases = {
        {"class", "", "Circle"},         {"class", "::", "Geometry::Shapes::Circle"},
        {"class", ".", "Geometry.Shapes.Circle"}, {"class", "none", "Circle"},
        {"plantuml", "::", "Circle"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.subtype) + " " + c.separator);
        properties["puml_subtype"] = c.subtype;
        properties["class_separator"] = c.separator;
        const model::ElementNameMap result = class_names();
        EXPECT_EQ(result.at("circle"), c.circle);
        EXPECT_EQ(result.count("note"), 0u);
    }
}

}  // namespace
