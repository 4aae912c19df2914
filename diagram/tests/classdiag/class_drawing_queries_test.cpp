/*
 * Checks the small decisions taken when a class is drawn: whether it gets a badge and which
 * letter, which keywords name containers or figures, and how its title is written for a label
 * format. One test compares the drawing side's marker table with the router's.
 */
#include "diagram/classdiag/class_drawing_queries.hpp"

#include <gtest/gtest.h>

#include <string>

using namespace diagram::classdiag;
using structure::MemberVisibility;

namespace {

TEST(ClassDrawingQueries, BadgeAndKeywordSets) {
    ClassInfo plain("A");
    ClassInfo object("B");
    object.stereotype = "object";
    ClassInfo circle("C");
    circle.figure = ClassFigure::Circle;
    EXPECT_TRUE(shows_badge(plain, true));
    EXPECT_FALSE(shows_badge(plain, false));
    EXPECT_FALSE(shows_badge(object, true));
    EXPECT_FALSE(shows_badge(circle, true));
    // "C" is the default letter and not the start of the id, which is "A" here; a spot replaces
    // it.
    EXPECT_EQ(badge_letter(plain), "C");
    plain.spot = diagram::StereotypeSpot{"E", ""};
    EXPECT_EQ(badge_letter(plain), "E");

    EXPECT_TRUE(is_container_keyword("folder"));
    EXPECT_FALSE(is_container_keyword("package"));
    EXPECT_FALSE(is_container_keyword("namespace"));
    EXPECT_TRUE(is_figure_keyword("actor"));
    EXPECT_FALSE(is_figure_keyword("entity"));
    EXPECT_TRUE(shape_shows_texts(1));
    EXPECT_FALSE(shape_shows_texts(2));
}

TEST(RelationKindMarker, AgreesWithTheRoutingSourceMarker) {
    // The router reserves room for the marker at the from end; both tables
    // must put the same head there.
    for (int k = 0; k <= 10; ++k) {
        for (bool both : {false, true}) {
            ClassRelation r;
            r.kind = static_cast<ClassRelationKind>(k);
            r.bidirectional = both;
            const RelationKindMarker head = relation_kind_marker(r.kind);
            // A marker stands at the from end if it belongs there or if both ends carry it;
            // otherwise no room is reserved.
            const auto expected = head.marker && (both || head.at_from_end) ? head.marker : std::nullopt;
            EXPECT_EQ(diagram::render::class_relation_source_marker(r), expected) << k << both;
        }
    }
}

TEST(BuildClassTitle, VisibilityNameAndGenericsPerFormat) {
    ClassInfo info("Box");
    info.generic_type = "T";
    info.declared_visibility = MemberVisibility::Public;
    std::string title;
    EXPECT_EQ(class_title_label(title, info, diagram::LabelTextFormat::MermaidClass),
              diagram::LabelTextFormat::MermaidClass);
    // Mermaid text escapes "<" but keeps ">". The literal is split because the B of "Box" is a hex
    // digit and would be read as part of the escape before it.
    EXPECT_EQ(title, "+\xC2\xA0" "Box&lt;T>");
    // Creole would read "<T>" as markup: drawn plain.
    EXPECT_EQ(class_title_label(title, info, diagram::LabelTextFormat::Creole), diagram::LabelTextFormat::Plain);
    EXPECT_EQ(title, "+\xC2\xA0" "Box<T>");
    info.generic_type.clear();
    info.declared_visibility = MemberVisibility::None;
    info.label = "Shown";
    EXPECT_EQ(class_title_label(title, info, diagram::LabelTextFormat::Creole), diagram::LabelTextFormat::Creole);
    EXPECT_EQ(title, "Shown");
}

}  // namespace
