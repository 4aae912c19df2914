/*
 * Checks three text-fitting helpers: one cuts a line at a space and adds an ellipsis, one drops
 * lines that exceed a height, and one wraps text to a width. The first two edit their argument in
 * place, so each table row works on a copy. Wrapping needs real measurements, so its test builds a
 * headless text stack and takes the width limit from measured text.
 */
#include "app/export/text_fitting.hpp"

#include <gtest/gtest.h>

#include "ui2/text/headless_text_stack.hpp"
#include "util/text.hpp"

namespace {

namespace ex = app::export_utils;
using ui2::text::FontSlant;
using ui2::text::FontWeight;
using Lines = std::vector<std::string>;
const std::string kEll = "\xE2\x80\xA6";

TEST(EllipsizeLine, CutsBeforeTheLastSpace) {
    // With no space, or only one at index 0, nothing is left before the cut and the result is the
    // ellipsis alone.
    const std::pair<std::string, std::string> cases[] = {
        {"gamma delta", "gamma" + kEll}, {"gamma", kEll}, {"ends ", "ends" + kEll},
        {" only", kEll},                {"", kEll},      {"a b c", "a b" + kEll},
    };
    for (const auto& [in, out] : cases) {
        std::string line = in;
        ex::ellipsize_line(line);
        EXPECT_EQ(line, out) << in;
    }
}

TEST(FitLinesToHeight, KeepsWhatFitsAndMarksTheCut) {
    const Lines three{"alpha beta", "gamma delta", "epsilon"};
    struct Case {
        Lines in;
        float first, advance, max_height;
        Lines out;
    };
    const Case cases[] = {
        {three, 14, 17, 50, three},                                 // (50 - 14) / 17 = 2.1: three lines
        {three, 14, 17, 40, {"alpha beta", "gamma" + kEll}},        // two fit
        {three, 14, 17, 10, {"alpha" + kEll}},                      // lower than the first line
        {{"one long line"}, 14, 17, 1, {"one long line"}},          // a single line is never cut
        {three, 14, 0, 1, three},                                   // no advance: unchanged
        {{}, 14, 17, 1, {}},
    };
    for (const Case& c : cases) {
        Lines lines = c.in;
        // At height 40, (40 - 14) / 17 = 1.5 allows one line after the first, so "gamma delta"
        // becomes the last line and loses a word.
        ex::fit_lines_to_height(lines, {c.first, c.advance}, c.max_height);
        EXPECT_EQ(lines, c.out) << c.max_height;
    }
}

TEST(WrapTextLines, BreaksAtTheWidthWithTheTextEngine) {
    ui2::text::HeadlessTextStack stack(ui2::text::builtin_font_specs(), nullptr);
    const auto font = ui2::text::make_sized_font(
        stack.face_for(ui2::text::FontRole::ui, {FontWeight::Regular, FontSlant::Upright}), 14, 1.2f);
    auto& measure = stack.text_measure();
    EXPECT_TRUE(ex::wrap_text_lines(measure, font, "", 100).empty());
    // The extra unit lets "alpha beta" fit despite rounding, while a third word does not.
    const float two_words = measure.measure(font, "alpha beta", {}).first + 1;
    const Lines lines = ex::wrap_text_lines(measure, font, "alpha beta gamma delta epsilon", two_words);
    ASSERT_GE(lines.size(), 3u);
    EXPECT_EQ(std::string(util::trim_ascii(lines[0])), "alpha beta");
    for (const std::string& line : lines) EXPECT_LE(measure.measure(font, line, {}).first, two_words + 0.01f) << line;
    const Lines cut = ex::wrap_text_lines(measure, font, "Unbreakablewordthatisfartoolong", two_words);
    ASSERT_EQ(cut.size(), 1u);
    EXPECT_TRUE(cut[0].ends_with(kEll));
}

}  // namespace
