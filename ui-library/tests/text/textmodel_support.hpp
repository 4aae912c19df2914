#pragma once

#include <string>

#include <gtest/gtest.h>

#include "../support/test_fonts.hpp"
#include "ui2/text/font_manager.hpp"
#include "ui2/text/layout_engine.hpp"
#include "ui2/text/multiline_model.hpp"

namespace textmodel_test {

// A font manager with Inter loaded and an engine over it.
struct TextStack {
    TextStack() {
        font = fonts.load_font_file(ui2_test::inter_regular());
        EXPECT_TRUE(fonts.is_valid(font));
    }
    ui2::text::FontManager fonts;
    ui2::text::TextLayoutEngine engine{fonts};
    ui2::FontHandle font;
};

inline void expect_same_lines(const ui2::text::MultilineTextModel& a, const ui2::text::MultilineTextModel& b,
                              const std::string& label) {
    ASSERT_EQ(a.line_entries.size(), b.line_entries.size()) << label;
    for (std::size_t i = 0; i < a.line_entries.size(); ++i) {
        const auto& x = a.line_entries[i];
        const auto& y = b.line_entries[i];
        EXPECT_EQ(x.length, y.length) << label << " line " << i;
        EXPECT_EQ(x.terminator_length, y.terminator_length) << label << " line " << i;
        EXPECT_EQ(x.visual_lines, y.visual_lines) << label << " line " << i;
        EXPECT_FLOAT_EQ(x.width, y.width) << label << " line " << i;
        EXPECT_EQ(x.hash, y.hash) << label << " line " << i;
    }
}

}  // namespace textmodel_test
