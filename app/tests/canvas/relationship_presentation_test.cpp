/*
 * Checks the rules that tie how a relationship or a node is drawn to what the model stores for it.
 * Reading works out a meaning from the kind, the line and arrow properties, the stereotypes and a
 * marker at the start of the label; setting writes these so that reading gives the same answer
 * back. For arrow directions and node shapes, a value equal to the default is left out of the
 * properties, so a property that is absent matters as much as one that is present. Tests that
 * change a table row work on a copy.
 */
#include "app/canvas/relationship_presentation.hpp"

#include <gtest/gtest.h>

#include <map>
#include <string>

namespace app {
namespace {

using model::RelationshipKind;
using Properties = std::map<std::string, std::string>;

// The UTF-8 bytes of the guillemets around "extend". The literal is split after \xAB because a hex
// escape takes in all hex digits that follow, and the e of "extend" is one.
constexpr const char* kExtendGuillemets = "\xC2\xAB" "extend\xC2\xBB";

model::Relationship relationship(RelationshipKind kind, std::string label, const Properties& properties = {}) {
    model::Relationship r;
    r.id = "r";
    r.kind = kind;
    r.source = "a";
    r.target = "b";
    r.label = std::move(label);
    for (const auto& [key, value] : properties) model::set_property(r.properties, key, value);
    return r;
}

// Collects only these five keys and leaves out the absent ones, so comparing the maps also proves
// that a property was removed. A change to another property would go unnoticed here.
Properties properties_of(const model::Relationship& r) {
    Properties out;
    for (const char* key : {"edge_line_style", "edge_arrow_type", "edge_arrow_start", "puml_edge_middle_glyph",
                            "stereotypes"}) {
        if (model::has_property(r.properties, key)) out[key] = std::string(model::find_property(r.properties, key));
    }
    return out;
}

// Lengths are in bytes and cover the marker without the space after it. "<<extend>>" has 2 + 6 + 2
// = 10, and so has the guillemet form, as each guillemet takes two bytes; "include" is one letter
// longer and gives 11.
TEST(UseCaseStereotype, PrefixesAreMatchedAtTheStartOnly) {
    struct Case {
        std::string label;
        std::size_t length;
        std::string stripped;
    };
    // Stripping takes at most one space after the marker, so two spaces leave " x". The cut-off
    // markers guard the length limits: "<<include>" is as long as the whole extend marker but one
    // byte short of its own. Case counts, so "<<Extend>>" is plain text.
    const Case cases[] = {
        {"<<extend>> x", 10, "x"},
        {"<<include>> x", 11, "x"},
        {std::string(kExtendGuillemets) + " x", 10, "x"},
        {"\xC2\xAB" "include\xC2\xBB" "x", 11, "x"},
        {"<<extend>>", 10, ""},
        {"<<extend>>  x", 10, " x"},
        {"<<include", 0, "<<include"},    // 9 bytes
        {"<<include>", 0, "<<include>"},  // 10 bytes
        {"x <<extend>>", 0, "x <<extend>>"},
        {"<<Extend>> x", 0, "<<Extend>> x"},
        {"", 0, ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.label);
        EXPECT_EQ(match_use_case_stereotype(c.label).length, c.length);
        EXPECT_EQ(strip_use_case_stereotype(c.label), c.stripped);
    }
}

// The line decides first: a dependency counts as dashed by default, and only then do its
// stereotypes or label make it an include or extend. On a solid line the same label is plain text,
// and a hollow triangle there means generalization.
TEST(UseCaseRelation, ReadFromStyleLabelAndStereotypes) {
    struct Case {
        const char* name;
        model::Relationship r;
        UseCaseRelation relation;
    };
    // The stereotypes property holds a JSON array as text. A list that does not parse, such as the
    // one without its closing bracket, counts as having no stereotype. With both include and
    // extend in the list, include is the answer.
    const Case cases[] = {
        {"a dependency's defaults with an include label", relationship(RelationshipKind::Dependency, "<<include>> x"),
         UseCaseRelation::include},
        {"a solid line whatever the label",
         relationship(RelationshipKind::Dependency, "<<include>> x", {{"edge_line_style", "Solid"}}),
         UseCaseRelation::association},
        {"the extend stereotype",
         relationship(RelationshipKind::Dependency, "x", {{"stereotypes", R"(["extend"])"}}),
         UseCaseRelation::extend},
        {"include before extend",
         relationship(RelationshipKind::Dependency, "x", {{"stereotypes", R"(["a","include","extend"])"}}),
         UseCaseRelation::include},
        {"unreadable stereotypes", relationship(RelationshipKind::Dependency, "x", {{"stereotypes", "[\"extend\""}}),
         UseCaseRelation::association},
        {"a hollow triangle on a solid line",
         relationship(RelationshipKind::Association, "", {{"edge_arrow_type", "HollowTriangle"}}),
         UseCaseRelation::generalization},
        {"a plain association", relationship(RelationshipKind::Association, "<<extend>>"),
         UseCaseRelation::association},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(use_case_relation_kind(c.r), c.relation);
    }
}

// Setting a relation has to clear the traces of the old one as well as write the new one, or
// reading it back would give a mixed answer.
TEST(UseCaseRelation, SettingItRewritesKindStyleStereotypesAndLabel) {
    struct Case {
        const char* name;
        model::Relationship r;
        UseCaseRelation relation;
        RelationshipKind kind;
        Properties properties;
        std::string label;
    };
    // The marker ends up in one place. With stereotypes x, extend, include, setting include keeps
    // x and include there and strips the label to "a"; without stereotypes the label gets
    // "<<include>>" in place of the old guillemet marker. A stereotype list that would become
    // empty is removed, and so are an old start arrow and middle glyph.
    const Case cases[] = {
        {"include over a guillemet extend label", relationship(RelationshipKind::Association,
                                                               std::string(kExtendGuillemets) + " a"),
         UseCaseRelation::include, RelationshipKind::Dependency,
         {{"edge_line_style", "Dashed"}, {"edge_arrow_type", "Filled"}}, "<<include>> a"},
        {"include over the stereotypes",
         relationship(RelationshipKind::Dependency, "<<extend>> a",
                      {{"stereotypes", R"(["x","extend","include"])"}, {"edge_arrow_start", "Filled"}}),
         UseCaseRelation::include, RelationshipKind::Dependency,
         {{"edge_line_style", "Dashed"}, {"edge_arrow_type", "Filled"}, {"stereotypes", R"(["x","include"])"}}, "a"},
        {"association drops the only stereotype",
         relationship(RelationshipKind::Dependency, "<<extend>> a", {{"stereotypes", R"(["extend"])"}}),
         UseCaseRelation::association, RelationshipKind::Association, {}, "a"},
        {"generalization",
         relationship(RelationshipKind::Dependency, "<<include>>",
                      {{"edge_line_style", "Dashed"}, {"puml_edge_middle_glyph", "o"}}),
         UseCaseRelation::generalization, RelationshipKind::Association, {{"edge_arrow_type", "HollowTriangle"}}, ""},
        {"extend on a plain label", relationship(RelationshipKind::Flow, "uses"), UseCaseRelation::extend,
         RelationshipKind::Dependency, {{"edge_line_style", "Dashed"}, {"edge_arrow_type", "Filled"}},
         "<<extend>> uses"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        model::Relationship r = c.r;
        set_use_case_relation_kind(r, c.relation);
        EXPECT_EQ(r.kind, c.kind);
        EXPECT_EQ(properties_of(r), c.properties);
        EXPECT_EQ(r.label, c.label);
        // Reading the result back must give the relation that was set, which ties the setter to
        // the reader.
        EXPECT_EQ(use_case_relation_kind(r), c.relation);
    }
}

// The marker stays in the form it was written in, guillemets included, and only the text after it
// changes. Empty text leaves the bare marker without a trailing space.
TEST(UseCaseRelation, TheLabelTextKeepsItsPrefix) {
    model::Relationship r = relationship(RelationshipKind::Dependency, std::string(kExtendGuillemets) + " old");
    set_use_case_label_text(r, "new");
    EXPECT_EQ(r.label, std::string(kExtendGuillemets) + " new");
    set_use_case_label_text(r, "");
    EXPECT_EQ(r.label, kExtendGuillemets);
    r.label = "plain";
    set_use_case_label_text(r, "text");
    EXPECT_EQ(r.label, "text");
}

// Changing the arrows keeps the kind, so a composition stays one and a
// dependency keeps its dashed line.
TEST(ArrowDirection, EveryDirectionOnEveryKindReadsBackAndKeepsTheKind) {
    const ArrowDirection directions[] = {ArrowDirection::none, ArrowDirection::target, ArrowDirection::source,
                                         ArrowDirection::both};
    // Casting the numbers 0 up to Custom covers the kinds in that range. A kind placed after
    // Custom would not be tested.
    for (int k = 0; k <= static_cast<int>(RelationshipKind::Custom); ++k) {
        const auto kind = static_cast<RelationshipKind>(k);
        for (ArrowDirection direction : directions) {
            SCOPED_TRACE(std::to_string(k) + " " + std::to_string(static_cast<int>(direction)));
            // A line style that is set beforehand shows that changing the arrows leaves the line
            // alone.
            model::Relationship r = relationship(kind, "l", {{"edge_line_style", "Thick"}});
            set_relationship_arrow_direction(r, direction);
            EXPECT_EQ(r.kind, kind);
            EXPECT_EQ(model::find_property(r.properties, "edge_line_style"), "Thick");
            EXPECT_EQ(relationship_arrow_direction(r), direction);
        }
    }
}

// edge_arrow_type describes the target end and edge_arrow_start the source end. Each is stored
// only where the wanted end differs from what the kind draws by itself.
TEST(ArrowDirection, OnlyWhatDiffersFromTheKindIsStored) {
    struct Case {
        const char* name;
        model::Relationship r;
        ArrowDirection direction;
        Properties properties;
    };
    // A composition has both ends by default, so pointing it to the source stores "None" for the
    // target, and going back to both removes that entry. A realization already has its source end,
    // so both ways adds only the target arrow. An association has neither end, so one direction
    // stores one "Filled".
    const Case cases[] = {
        {"a composition to its source", relationship(RelationshipKind::Composition, ""), ArrowDirection::source,
         {{"edge_arrow_type", "None"}}},
        {"a composition both ways", relationship(RelationshipKind::Composition, "", {{"edge_arrow_type", "None"}}),
         ArrowDirection::both, {}},
        {"a realization keeps its triangle at the source", relationship(RelationshipKind::Realization, ""),
         ArrowDirection::both, {{"edge_arrow_type", "Filled"}}},
        {"a dependency undirected", relationship(RelationshipKind::Dependency, ""), ArrowDirection::none,
         {{"edge_arrow_type", "None"}}},
        {"an association to its target", relationship(RelationshipKind::Association, ""), ArrowDirection::target,
         {{"edge_arrow_type", "Filled"}}},
        {"an association to its source", relationship(RelationshipKind::Association, ""), ArrowDirection::source,
         {{"edge_arrow_start", "Filled"}}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        model::Relationship r = c.r;
        set_relationship_arrow_direction(r, c.direction);
        EXPECT_EQ(properties_of(r), c.properties);
    }
}

TEST(NodeShape, TheDefaultShapeIsNotStored) {
    model::Element element;
    element.id = "db";
    element.kind = model::ElementKind::Database;
    set_element_node_shape(element, model::NodeShape::Hexagon);
    EXPECT_EQ(model::find_property(element.properties, "node_shape"), "Hexagon");
    // A cylinder is the default of a database element, so choosing it erases the stored hexagon
    // instead of writing a new value.
    set_element_node_shape(element, model::NodeShape::Cylinder);
    EXPECT_FALSE(model::has_property(element.properties, "node_shape"));

    // A shape that followed the default keeps following it; a chosen one stays.
    set_component_element_kind(element, "queue");
    EXPECT_EQ(model::find_property(element.properties, "component_element_kind"), "queue");
    EXPECT_FALSE(model::has_property(element.properties, "node_shape"));
    set_element_node_shape(element, model::NodeShape::Cloud);
    // An empty kind removes the property. The cloud was chosen explicitly, so it survives the
    // change of kind.
    set_component_element_kind(element, "");
    EXPECT_FALSE(model::has_property(element.properties, "component_element_kind"));
    EXPECT_EQ(model::find_property(element.properties, "node_shape"), "Cloud");
}

}  // namespace
}  // namespace app
