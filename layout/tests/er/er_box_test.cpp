/*
 * Checks how the box of an entity is sized from its text. The expected widths are not fixed
 * numbers: they are measured with the same text metrics the style hands to the code under test,
 * and the padding of 20 is added, so the tests do not depend on the font's exact widths. Heights
 * are fixed: 32 for the header and 18 for each attribute row. The four columns are type, name,
 * keys and comment, in that order.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "layout/er/er_box.hpp"

namespace {

using diagram::erdiag::ErAttribute;
using diagram::erdiag::ErEntity;
using diagram::layout::erdiag::ErBoxStyle;
using diagram::layout::erdiag::measure_entity_box;

ErBoxStyle real_style() {
    ErBoxStyle style;
    style.metrics = diagram::layout::erdiag::er_text_metrics_fn();
    return style;
}

// The size has to match the cell's role for the comparison to hold: 13 for the title, 12 for type,
// name and comment, and 10 for keys.
float text_width(const ErBoxStyle& style, int size, const std::string& text) {
    return diagram::layout::measure_markup_text_in_style(style.metrics(size), 0, nullptr,
                                                         diagram::LabelTextFormat::MermaidEr, text, 0.0f)
        .width;
}

ErAttribute attribute(std::string type, std::string name, std::uint8_t keys = 0,
                      std::vector<std::string> spelling = {}, std::string comment = {}) {
    ErAttribute a;
    a.type = std::move(type);
    a.name = std::move(name);
    a.keys = keys;
    a.key_spelling = std::move(spelling);
    a.comment = std::move(comment);
    return a;
}

TEST(ErEntityBox, EntityWithoutAttributesIsHeaderOnly) {
    const ErBoxStyle style = real_style();
    for (const std::string name : {"A", "CUSTOMER_ACCOUNT_WITH_A_VERY_LONG_NAME_INDEED"}) {
        SCOPED_TRACE(name);
        ErEntity entity;
        entity.name = name;
        const auto box = measure_entity_box(entity, style);
        EXPECT_FLOAT_EQ(box.height, 32.0f);
        EXPECT_FLOAT_EQ(box.width, std::max(160.0f, text_width(style, 13, name) + 20.0f));
        // With no attributes, the type and name columns still hold their padding of 20, while keys
        // and comment are 0. The columns then add up to 40, not to the box width of at least 160.
        EXPECT_EQ(box.columns, (std::array<float, 4>{20.0f, 20.0f, 0.0f, 0.0f}));
    }
}

TEST(ErEntityBox, AliasIsTheTitle) {
    const ErBoxStyle style = real_style();
    ErEntity entity;
    entity.name = "C";
    entity.alias = "A title much wider than the smallest box of all";
    const auto box = measure_entity_box(entity, style);
    EXPECT_FLOAT_EQ(box.width, text_width(style, 13, *entity.alias) + 20.0f);
    EXPECT_GT(box.width, 160.0f);
}

TEST(ErEntityBox, ColumnsFitTheirWidestCell) {
    const ErBoxStyle style = real_style();
    ErEntity entity;
    entity.name = "ORDER";
    entity.attributes = {attribute("int", "id", 1, {"PK"}), attribute("string", "customer_reference", 2, {"FK", "UK"}),
                         attribute("date", "placed", 0, {"PK"}, "when it was placed")};
    const auto box = measure_entity_box(entity, style);
    // Three rows of 18 and the header of 32 make 86.
    EXPECT_FLOAT_EQ(box.height, 3 * 18.0f + 32.0f);
    EXPECT_FLOAT_EQ(box.columns[0], text_width(style, 12, "string") + 20.0f);
    // Keys are joined without spaces; key bits of 0 ignore their spelling.
    EXPECT_FLOAT_EQ(box.columns[2], text_width(style, 10, "FK,UK") + 20.0f);
    EXPECT_FLOAT_EQ(box.columns[3], text_width(style, 12, "when it was placed") + 20.0f);
    const float sum = box.columns[0] + box.columns[1] + box.columns[2] + box.columns[3];
    EXPECT_FLOAT_EQ(box.width, std::max(160.0f, sum));
    EXPECT_FLOAT_EQ(sum, box.width);  // the name column takes the rest
}

TEST(ErEntityBox, WideTitleGrowsOnlyTheNameColumn) {
    const ErBoxStyle style = real_style();
    ErEntity entity;
    entity.name = "AN_ENTITY_WHOSE_NAME_IS_FAR_WIDER_THAN_ITS_ONLY_COLUMNS";
    entity.attributes = {attribute("int", "id")};
    const auto box = measure_entity_box(entity, style);
    const float type = text_width(style, 12, "int") + 20.0f;
    const float name = text_width(style, 12, "id") + 20.0f;
    EXPECT_FLOAT_EQ(box.width, text_width(style, 13, entity.name) + 20.0f);
    EXPECT_FLOAT_EQ(box.columns[0], type);
    // The slack goes to the name column alone, so this equals the box width minus the type column.
    // Keys and comment stay at 0 because no attribute fills them.
    EXPECT_FLOAT_EQ(box.columns[1], name + (box.width - type - name));
    EXPECT_FLOAT_EQ(box.columns[2], 0.0f);
    EXPECT_FLOAT_EQ(box.columns[3], 0.0f);
}

TEST(ErEntityBox, KeyBitsWithoutSpellingLeaveNoKeysColumn) {
    const ErBoxStyle style = real_style();
    ErEntity entity;
    entity.name = "T";
    // The key bit is set but there is no spelling to print, so the column gets no width, not even
    // the padding.
    entity.attributes = {attribute("int", "id", 1, {})};
    EXPECT_FLOAT_EQ(measure_entity_box(entity, style).columns[2], 0.0f);
}

}  // namespace
