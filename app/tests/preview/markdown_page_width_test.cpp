/*
 * Checks that the page widths come back unchanged from their names, while unknown names, including
 * ones that differ only by a capital or a trailing space, and a value outside the enum fall back
 * to full.
 */
#include "app/preview/markdown_page_width.hpp"

#include <gtest/gtest.h>

namespace app {
namespace {

TEST(MarkdownPageWidthNames, ReadBackExactlyAndFallBackToFull) {
    for (const MarkdownPageWidth width :
         {MarkdownPageWidth::full, MarkdownPageWidth::a4, MarkdownPageWidth::w960, MarkdownPageWidth::w1200}) {
        EXPECT_EQ(markdown_page_width_from_name(markdown_page_width_name(width)), width);
    }
    EXPECT_EQ(markdown_page_width_name(MarkdownPageWidth::w960), "w960");
    EXPECT_EQ(markdown_page_width_name(static_cast<MarkdownPageWidth>(9)), "full");
    for (const char* unknown : {"A4", "", "w1024", "full "}) {
        EXPECT_EQ(markdown_page_width_from_name(unknown), MarkdownPageWidth::full) << unknown;
    }
}

}  // namespace
}  // namespace app
