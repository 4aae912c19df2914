// The context's measure callback: text of labels, inputs, buttons and
// toggles, and natural sizes of images.

#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "../support/log_capture.hpp"
#include "app/log_message.hpp"
#include "layout_fixture.hpp"
#include "ui2/core/component_registry.hpp"
#include "ui2/core/traits.hpp"
#include "ui2/layout/measure_function.hpp"
#include "ui2/layout/sizing.hpp"
#include "ui2/text/text_measure.hpp"

namespace {

using ui2_test::LogCapture;
using ui2::Element;
using ui2::ElementId;
using ui2::Size;

// Each byte is half the pixel size wide; a line is the pixel size high.
class FakeMeasure : public ui2::IUITextMeasure {
public:
    std::pair<float, float> measure(const ui2::text::SizedFont& font, std::string_view text,
                                    ui2::text::TextWrap wrap) override {
        ++calls;
        // Empty text has no height either, so a minimum height for an empty input must come from
        // the code under test.
        if (text.empty()) return {0.0f, 0.0f};
        const float px = static_cast<float>(font.size_px);
        float w = static_cast<float>(text.size()) * px * 0.5f;
        float lines = 1.0f;
        // Wrapping ignores word boundaries. "abcd" at size 10 is 20 wide; at a wrap width of 12 it
        // becomes ceil(20 / 12) = 2 lines and reports 12 by 20. A width of 0 or less means no
        // wrapping.
        if (wrap.width > 0.0f && w > wrap.width) {
            lines = std::ceil(w / wrap.width);
            w = wrap.width;
        }
        return {w, lines * px};
    }
    // Ascender and descender add up to the line height, so one line is exactly as high as
    // measure() reports.
    ui2::text::FontMetrics font_metrics(const ui2::text::SizedFont& font) override {
        ui2::text::FontMetrics m;
        const float px = static_cast<float>(font.size_px);
        m.ascender = 0.8f * px;
        m.descender = 0.2f * px;
        m.line_height = px;
        return m;
    }
    // Returns no lines at all; the expected sizes in these tests rest on measure() and the font
    // metrics.
    std::span<const ui2::text::MeasuredLine> wrap_lines(const ui2::text::SizedFont&, std::string_view,
                                                        ui2::text::TextWrap,
                                                        std::vector<ui2::text::MeasuredLine>& out) override {
        out.clear();
        return out;
    }
    ui2::text::CaretStops layout(const ui2::text::SizedFont&, std::string_view, ui2::text::TextWrap) override {
        return {};
    }
    int calls = 0;
};

ui2::TextStyle styled(int32_t size) {
    ui2::TextStyle s;
    // Just the regular face gets a handle, which the bold fallback case depends on. The handle
    // needs no loaded font, because the fake reads nothing but the pixel size.
    s.family.regular = ui2::FontHandle{1, 1};
    s.size = size;
    return s;
}

// At the default size of 10 each byte is 5 wide, which is the basis of the numbers in the table.
ui2::LabelTrait label_of(std::string text, int32_t size = 10) {
    ui2::LabelTrait l;
    l.text = std::move(text);
    l.style = styled(size);
    return l;
}

struct MeasureCase {
    const char* label;
    std::function<void(ui2::UIContext&, ElementId, Element&)> setup;
    glm::vec2 available;
    // Empty means the callback reports no size at all, which is a different answer from a size of
    // 0 by 0.
    std::optional<glm::vec2> want;
    // Total over both calls the test makes, so a 1 also proves that the second call does not warn
    // again.
    size_t font_warnings;
};

std::ostream& operator<<(std::ostream& os, const MeasureCase& c) { return os << c.label; }

const float U = ui2::kUnboundedExtent;

const std::vector<MeasureCase>& measure_cases() {
    static const std::vector<MeasureCase> cases = {
        {"plain_label", [](ui2::UIContext& c, ElementId id, Element&) { c.set_trait(id, label_of("abcd")); },
         {200, U}, glm::vec2(20, 10), 0},
        {"label_text_scale",
         [](ui2::UIContext& c, ElementId id, Element&) {
             auto l = label_of("abcd");
             // The scale changes the font size before measuring: 10 * 1.5 = 15, so four bytes are
             // 4 * 7.5 = 30 wide and 15 high.
             l.text_scale = 1.5f;
             c.set_trait(id, std::move(l));
         },
         {200, U}, glm::vec2(30, 15), 0},
        {"label_wraps_at_available_width",
         [](ui2::UIContext& c, ElementId id, Element& e) {
             // A fill width makes the available 12 the wrap width, giving two lines.
             e.width = Size::fill();
             c.set_trait(id, label_of("abcd"));
         },
         {12, U}, glm::vec2(12, 20), 0},
        {"fit_label_ignores_available_width",
         [](ui2::UIContext& c, ElementId id, Element& e) {
             // A fit width asks for the natural size, so the same 12 does not wrap the text and
             // the result may be wider than the space offered.
             e.width = Size::fit();
             c.set_trait(id, label_of("abcd"));
         },
         {12, U}, glm::vec2(20, 10), 0},
        {"unbounded_available_does_not_wrap",
         [](ui2::UIContext& c, ElementId id, Element& e) {
             e.width = Size::fill();
             c.set_trait(id, label_of("abcd"));
         },
         {1000000, U}, glm::vec2(20, 10), 0},
        {"fit_label_with_max_width_wraps_and_clamps",
         [](ui2::UIContext& c, ElementId id, Element& e) {
             e.width = Size::fit();
             auto l = label_of("abcd");
             // The label's own maximum does limit a fitting label: it wraps at 12 into two lines
             // even though 200 is available.
             l.max_width = 12;
             c.set_trait(id, std::move(l));
         },
         {200, U}, glm::vec2(12, 20), 0},
        {"ellipsis_line_limit",
         [](ui2::UIContext& c, ElementId id, Element& e) {
             e.width = Size::fill();
             auto l = label_of("abcd");
             l.overflow = ui2::TextOverflow::Ellipsis;
             // Wrapped at 5 the text would take four lines, 40 high; the limit cuts the height to
             // one line of 10.
             l.ellipsis_lines = 1;
             c.set_trait(id, std::move(l));
         },
         {5, U}, glm::vec2(5, 10), 0},
        {"label_without_font_and_text",
         [](ui2::UIContext& c, ElementId id, Element&) { c.set_trait(id, ui2::LabelTrait{}); }, {200, U},
         glm::vec2(0, 0), 0},
        {"label_without_font_with_text",
         [](ui2::UIContext& c, ElementId id, Element&) {
             // Text without a font still yields a size, 0 by 0, plus one warning. The case above
             // has no text and therefore stays silent.
             ui2::LabelTrait l;
             l.text = "abc";
             c.set_trait(id, std::move(l));
         },
         {200, U}, glm::vec2(0, 0), 1},
        {"label_bold_face_falls_back_to_regular",
         [](ui2::UIContext& c, ElementId id, Element&) {
             auto l = label_of("ab");
             // No bold handle is set, so the regular face is measured and no warning is due: 2 * 5
             // = 10.
             l.style.face = ui2::TextFace::Bold;
             c.set_trait(id, std::move(l));
         },
         {200, U}, glm::vec2(10, 10), 0},
        {"auto_grow_input_at_least_min_rows",
         [](ui2::UIContext& c, ElementId id, Element&) {
             // The label trait supplies the font for the input; the text itself comes from the
             // input's buffer, empty here.
             c.set_trait(id, label_of(""));
             ui2::TextInputTrait in;
             in.auto_grow = true;
             in.multiline = true;
             // One row is kept even without text: 10 plus the padding of 4 above and below gives
             // 18.
             in.min_lines = 1;
             in.max_lines = 3;
             in.padding = 4;
             c.set_trait(id, std::move(in));
         },
         {200, U}, glm::vec2(0, 18), 0},
        {"auto_grow_input_at_most_max_rows",
         [](ui2::UIContext& c, ElementId id, Element& e) {
             e.width = Size::fill();
             c.set_trait(id, label_of(""));
             ui2::TextInputTrait in;
             in.auto_grow = true;
             in.multiline = true;
             in.min_lines = 1;
             // Five lines are cut to three. The first row counts 10 and each further one 10 * 1.2
             // = 12, so with 8 of padding the height is 8 + 10 + 24 = 42.
             in.max_lines = 3;
             in.padding = 4;
             in.buffer.replace_all("abcdefghij");  // 50 wide: five lines at 10
             c.set_trait(id, std::move(in));
         },
         {10, U}, glm::vec2(10, 8 + 10 + 2 * 10 * 1.2f), 0},
        {"masked_input_takes_the_width_of_its_mask",
         [](ui2::UIContext& c, ElementId id, Element&) {
             c.set_trait(id, label_of(""));
             ui2::TextInputTrait in;
             // One mask character stands for each character of the buffer, not for each byte:
             // "***" is 15 wide, where six bytes would give 30.
             in.mask = "*";
             in.buffer.replace_all("\xC3\xA9\xC3\xA9\xC3\xA9");  // three characters, six bytes
             c.set_trait(id, std::move(in));
         },
         {200, U}, glm::vec2(15, 10), 0},
        {"button_label_on_one_line",
         [](ui2::UIContext& c, ElementId id, Element& e) {
             // A button label never wraps here: even with a fill width and only 8 available it
             // reports its full 20 by 10.
             e.width = Size::fill();
             ui2::ButtonTrait b;
             b.label = "abcd";
             b.label_style = styled(10);
             c.set_trait(id, std::move(b));
         },
         {8, U}, glm::vec2(20, 10), 0},
        {"button_without_font",
         [](ui2::UIContext& c, ElementId id, Element&) {
             // Unlike the label, a button whose text has no font reports no size instead of 0 by
             // 0.
             ui2::ButtonTrait b;
             b.label = "abcd";
             c.set_trait(id, std::move(b));
         },
         {200, U}, std::nullopt, 1},
        {"toggle_with_label",
         [](ui2::UIContext& c, ElementId id, Element&) {
             // Box, gap and label sit side by side: 16 + 6 + 40 = 62. The height is the larger of
             // box and text, 16 against 10.
             ui2::ToggleTrait t;
             t.box_size = 16;
             t.label_gap = 6;
             t.label = "abcdefgh";  // 40 x 10
             t.label_style = styled(10);
             c.set_trait(id, std::move(t));
         },
         {200, U}, glm::vec2(62, 16), 0},
        {"toggle_without_label",
         [](ui2::UIContext& c, ElementId id, Element&) {
             ui2::ToggleTrait t;
             t.box_size = 16;
             c.set_trait(id, std::move(t));
         },
         {200, U}, glm::vec2(16, 16), 0},
        {"toggle_label_without_font",
         [](ui2::UIContext& c, ElementId id, Element&) {
             // The box can be measured without a font, so the toggle falls back to the box alone
             // and still warns about the text.
             ui2::ToggleTrait t;
             t.box_size = 14;
             t.label = "x";
             c.set_trait(id, std::move(t));
         },
         {200, U}, glm::vec2(14, 14), 1},
        {"no_traits", [](ui2::UIContext&, ElementId, Element&) {}, {200, U}, std::nullopt, 0},
    };
    return cases;
}

class MeasureFunction : public testing::TestWithParam<MeasureCase> {};

TEST_P(MeasureFunction, Size) {
    const MeasureCase& c = GetParam();
    LogCapture log;
    ui2::UIContext ctx;
    FakeMeasure measure;
    Element record;
    record.name = "el";
    const ElementId id = ctx.create(std::move(record), 0);
    // The record was moved into the context, so setup gets the stored element; changes to the
    // local one would have no effect.
    c.setup(ctx, id, *ctx.find_element(id));
    auto fn = ui2::runtime::make_measure_function(ctx, measure, nullptr);
    // The second call must return the same answer as the first, and it shows whether the font
    // warning repeats.
    for (int run = 0; run < 2; ++run) {
        const std::optional<glm::vec2> got = fn(*ctx.find_element(id), c.available);
        // Stops the test on a mismatch, so the comparison below never reads an empty expectation.
        ASSERT_EQ(got.has_value(), c.want.has_value());
        if (got) {
            EXPECT_NEAR(got->x, c.want->x, 1e-4);
            EXPECT_NEAR(got->y, c.want->y, 1e-4);
        }
    }
    EXPECT_EQ(log.count_containing("measure: elem='el' has text but no resolvable font (neither TextStyle::family "
                                   "nor UITheme::fonts) — measured as 0x0"),
              c.font_warnings);
}

INSTANTIATE_TEST_SUITE_P(Elements, MeasureFunction, testing::ValuesIn(measure_cases()),
                         [](const testing::TestParamInfo<MeasureCase>& i) { return std::string(i.param.label); });

// The once-only mark is spent by the first call even when the log level hides its message, so the
// count stays 0 rather than moving the warning to the second call.
TEST(MeasureFunctionFont, WarnsOnceEvenWhenFirstSuppressed) {
    LogCapture log;
    ui2::UIContext ctx;
    FakeMeasure measure;
    Element record;
    record.name = "el";
    const ElementId id = ctx.create(std::move(record), 0);
    ui2::LabelTrait l;
    l.text = "abc";
    ctx.set_trait(id, std::move(l));
    auto fn = ui2::runtime::make_measure_function(ctx, measure, nullptr);
    app::set_min_log_level(3);
    fn(*ctx.find_element(id), {100, 100});
    // The level is lowered again before the second call, so the missing message cannot be blamed
    // on filtering.
    app::set_min_log_level(0);
    fn(*ctx.find_element(id), {100, 100});
    EXPECT_EQ(log.count_containing("has text but no resolvable font"), 0u);
}

struct ImageCase {
    const char* label;
    int32_t w, h;
    ui2::ImageFit fit;
    // A maximum of -1 means no limit on that axis.
    float max_w, max_h;
    float available;
    std::optional<glm::vec2> want;
};

TEST(MeasureImage, Table) {
    // Natural ignores all limits. Constrained keeps the aspect ratio and uses the tightest limit:
    // with a maximum of 100 and 80 available, 200 by 100 scales by 0.4 to 80 by 40. Enlarging
    // needs both maxima: 50 by 50 in 200 by 100 grows by 2, but with one maximum it stays. A
    // maximum of 1000000 counts as unset, so that row has one bound and keeps 50 by 50.
    const ImageCase cases[] = {
        {"natural", 200, 100, ui2::ImageFit::Natural, -1, -1, 50, glm::vec2(200, 100)},
        {"fit_max_width_scales_down", 200, 100, ui2::ImageFit::Constrained, 100, -1, U, glm::vec2(100, 50)},
        {"fit_max_width_and_available", 200, 100, ui2::ImageFit::Constrained, 100, -1, 80, glm::vec2(80, 40)},
        {"fit_both_bounds_scale_up", 50, 50, ui2::ImageFit::Constrained, 200, 100, U, glm::vec2(100, 100)},
        {"fit_one_bound_never_scales_up", 50, 50, ui2::ImageFit::Constrained, 200, -1, U, glm::vec2(50, 50)},
        {"fit_max_height_only", 100, 200, ui2::ImageFit::Constrained, -1, 50, U, glm::vec2(25, 50)},
        {"fit_no_bounds_available_limits", 100, 50, ui2::ImageFit::Constrained, -1, -1, 40, glm::vec2(40, 20)},
        {"bound_at_million_is_unset", 50, 50, ui2::ImageFit::Constrained, 1000000, 100, U, glm::vec2(50, 50)},
        {"cover_mode_not_measured", 200, 100, ui2::ImageFit::Cover, -1, -1, U, std::nullopt},
        {"not_decoded_yet", 0, 100, ui2::ImageFit::Natural, -1, -1, U, std::nullopt},
    };
    for (const ImageCase& c : cases) {
        Element e;
        e.max_width = c.max_w;
        e.max_height = c.max_h;
        ui2::ImageConfig img;
        img.natural_width = c.w;
        img.natural_height = c.h;
        img.fit = c.fit;
        // The available height is left unbounded throughout, so the width and the element's maxima
        // are the limits at work.
        const auto got = ui2::runtime::measure_image(e, &img, {c.available, U});
        ASSERT_EQ(got.has_value(), c.want.has_value()) << c.label;
        if (got) {
            EXPECT_NEAR(got->x, c.want->x, 1e-4) << c.label;
            EXPECT_NEAR(got->y, c.want->y, 1e-4) << c.label;
        }
    }
    // An element without an image configuration has no image size to report.
    EXPECT_FALSE(ui2::runtime::measure_image(Element{}, nullptr, {100, 100}).has_value());
}

// Runs the callback through the real layout pass, to check that fitted children feed the size of
// the row that holds them.
TEST(MeasureFunctionLayout, FitElementsTakeTheirContentSize) {
    layout_test::Tree t;
    FakeMeasure measure;
    // Has to be in place before the first run, since fit sizes of text and images come from it.
    t.ctx.set_measure_func(ui2::runtime::make_measure_function(t.ctx, measure, nullptr));
    const ElementId row = t.stack(0, "row", Size::fit(), Size::fit(), layout_test::kRow, 4);
    const ElementId text = t.add(row, "text", Size::fit(), Size::fit());
    t.ctx.set_trait(text, label_of("abcdef"));
    const ElementId image = t.add(row, "image", Size::fit(), Size::fit());
    ui2::ImageConfig img;
    img.natural_width = 64;
    img.natural_height = 48;
    ui2::register_component(t.ctx, image, img);
    t.run();
    // Six bytes give 30 by 10, so the image starts at 30 + 4 = 34 and the row is 34 + 64 = 98
    // wide. Whole numbers allow an exact comparison.
    EXPECT_EQ(t.rect("text"), glm::vec4(0, 0, 30, 10));
    EXPECT_EQ(t.rect("image"), glm::vec4(34, 0, 64, 48));
    EXPECT_EQ(t.rect("row"), glm::vec4(0, 0, 98, 48));

    // A new label text re-measures through the dirty mark.
    t.ctx.trait<ui2::LabelTrait>(text).text = "ab";
    t.ctx.mark_dirty(text, ui2::Dirty::Layout);
    t.run();
    // The text shrinks to 10, so the row becomes 10 + 4 + 64 = 78; a result kept from the first
    // run would still give 98.
    EXPECT_EQ(t.rect("row"), glm::vec4(0, 0, 78, 48));
}

}  // namespace
