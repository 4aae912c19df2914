#include "ui2/text/wrapped_text.hpp"

#include <gtest/gtest.h>

#include "ui2/text/headless_text_stack.hpp"

using ui2::text::FontSlant;
using ui2::text::FontWeight;

namespace {

using namespace ui2::text;

class WrappedText : public ::testing::Test {
protected:
    WrappedText() : stack_(builtin_font_specs(), nullptr) {
        font_ = make_sized_font(stack_.face_for(FontRole::ui, {FontWeight::Regular, FontSlant::Upright}), 14, 1.2f);
    }
    float width(std::string_view text) { return stack_.text_measure().measure(font_, text, {}).first; }
    std::vector<std::string> lines(std::string_view text, WrappedTextOptions options) {
        const WrappedTextLayout layout = layout_wrapped_text(stack_.text_measure(), font_, text, options, scratch_);
        std::vector<std::string> out;
        layout_line_strings(text, layout, out);
        return out;
    }
    HeadlessTextStack stack_;
    SizedFont font_;
    std::vector<MeasuredLine> scratch_;
};

constexpr ui2::text::LineBreaking kWords = ui2::text::LineBreaking::BetweenWords;

TEST_F(WrappedText, LongWordIsCutToFitWithTheEllipsis) {
    for (std::string_view word : {"Supercalifragilistic", "\xC3\xA9\xC3\xA9\xC3\xA9\xC3\xA9\xC3\xA9\xC3\xA9\xC3\xA9\xC3\xA9"}) {
        const float max = width(word) / 2;
        const auto out = lines(word, {max, kWords, 0, true});
        ASSERT_EQ(out.size(), 1u) << word;
        ASSERT_TRUE(out[0].ends_with("\xE2\x80\xA6")) << word;
        const std::string kept = out[0].substr(0, out[0].size() - 3);
        EXPECT_TRUE(word.starts_with(kept)) << word;
        EXPECT_FALSE(kept.empty()) << word;
        EXPECT_LE(width(out[0]), max + 0.01f) << word;
        EXPECT_LE(scratch_[0].width, max) << word;
        if (word[0] != 'S') {
            EXPECT_EQ(kept.size() % 2, 0u);  // whole two-byte characters
        }
    }
}

TEST_F(WrappedText, LinesThatFitAreLeftWhole) {
    const std::string text = "alpha beta gamma";
    EXPECT_EQ(lines(text, {width(text) + 10, kWords, 0, true}), std::vector<std::string>{text});
    const auto wrapped = lines(text, {width("alpha beta") + 1, kWords, 0, true});
    ASSERT_EQ(wrapped.size(), 2u);
    EXPECT_FALSE(wrapped[1].ends_with("\xE2\x80\xA6"));
    EXPECT_EQ(lines(text, {width("alpha") + 1, kWords, 2, false}).size(), 2u);  // line limit
}

TEST(LayoutLineStrings, ClampsToTheText) {
    const std::vector<MeasuredLine> layout{{0, 3, 1, false}, {2, 10, 1, true}, {9, 2, 1, true}};
    std::vector<std::string> out{"stale"};
    layout_line_strings("abcd", {layout}, out);
    EXPECT_EQ(out, (std::vector<std::string>{"abc", "cd\xE2\x80\xA6", "\xE2\x80\xA6"}));
}

}  // namespace
