/*
 * Checks the display text of C4 element kinds, including external, instance and description
 * variants.
 */
#include <gtest/gtest.h>

#include "app/canvas/c4_kind_labels.hpp"

namespace app {
namespace {

TEST(C4KindLabels, EveryKindAndTheFallback) {
    EXPECT_EQ(c4_kind_display_label(structure::C4ElementKind::Person), "Person");
    EXPECT_EQ(c4_kind_display_label(structure::C4ElementKind::SystemDbExt), "System DB (External)");
    EXPECT_EQ(c4_kind_display_label(structure::C4ElementKind::ContainerQueueInstance), "Container Queue Instance");
    EXPECT_EQ(c4_kind_display_label(structure::C4ElementKind::DescriptionComponent), "Component (description)");
    EXPECT_EQ(c4_kind_display_label(structure::C4ElementKind::Actor), "Actor");
    // The number 29 is cast straight to the enum to reach the fallback, which gives the same text
    // as Person.
    EXPECT_EQ(c4_kind_display_label(static_cast<structure::C4ElementKind>(29)), "Person");
}

}  // namespace
}  // namespace app
