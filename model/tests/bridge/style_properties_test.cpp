/*
 * Checks how class style definitions and the included styles of an element are written to
 * properties as JSON text and read back. A flag on each definition picks one of two properties,
 * and reading joins both lists again. Writing empty input erases the properties, and text of the
 * wrong shape reads as empty.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "model/bridge/style_properties.hpp"

namespace {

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
    // The nameless definition is written but skipped on reading, and included ones come first. The
    // numbers 4 and 2 are not stored, so both read back as 0.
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
