/*
 * Checks the cache that keeps parsed labels apart from their layouts, and the measuring functions
 * that can use it. One parse serves layouts of several widths, references stay valid while entries
 * are added, and stale entries go only at the start of a generation. Without a cache, a record
 * supplied by the caller takes the result.
 */
#include "diagram/style/rich_text_cache.hpp"

#include "diagram/layout/text_metrics.hpp"

#include <gtest/gtest.h>

#include <string>

namespace {

using namespace diagram;

RichTextLayoutOptions options(int size = 12) {
    RichTextLayoutOptions o;
    o.font_size = size;
    return o;
}

TEST(RichTextParse, FormatsPickTheirReader) {
    // The value 9 names no format, yet it must be read like the others instead of failing.
    for (LabelTextFormat format : {LabelTextFormat::Plain, LabelTextFormat::Creole, static_cast<LabelTextFormat>(9)}) {
        const RichText t = parse_rich_text(format, "**x**", 12);
        ASSERT_EQ(t.size(), 1u);
        ASSERT_EQ(t[0].spans.size(), 1u);
        EXPECT_EQ(t[0].spans[0].text, "x");
        EXPECT_EQ(t[0].spans[0].face, TextFace::Bold);
    }
}

TEST(RichTextCacheTest, SharesParsesAndKeepsEntriesStable) {
    RichTextCache cache;
    const RichTextLayout& a = cache.lay_out(LabelTextFormat::Creole, "**bold** text", options(), 100.0f);
    const RichTextLayout& again = cache.lay_out(LabelTextFormat::Creole, "**bold** text", options(), 100.0f);
    EXPECT_EQ(&a, &again);
    EXPECT_EQ(cache.parse_entries(), 1u);
    // A new width needs a new layout but finds the parse already there.
    const RichTextLayout& narrow = cache.lay_out(LabelTextFormat::Creole, "**bold** text", options(), 20.0f);
    EXPECT_NE(&a, &narrow);
    EXPECT_EQ(cache.layout_entries(), 2u);
    EXPECT_EQ(cache.parse_entries(), 1u);
    for (int i = 0; i < 100; ++i) cache.lay_out(LabelTextFormat::Creole, "label " + std::to_string(i), options(), 0.0f);
    // A hundred more labels must not move the first entry, since callers hold references to it.
    EXPECT_EQ(&a, &cache.lay_out(LabelTextFormat::Creole, "**bold** text", options(), 100.0f));
    cache.clear();
    EXPECT_EQ(cache.parse_entries() + cache.layout_entries(), 0u);
    cache.lay_out(LabelTextFormat::Creole, "**bold** text", options(), 100.0f);
    EXPECT_EQ(cache.parse_entries(), 1u);
}

TEST(RichTextCacheTest, EvictsOnlyBeyondTheLimitAndOnlyStaleEntries) {
    RichTextCache cache;
    // 2,048 labels give 4,096 entries (one parse and one layout each).
    for (int i = 0; i < 2048; ++i) cache.lay_out(LabelTextFormat::Creole, "a" + std::to_string(i), options(), 0.0f);
    // Two generations make all entries stale, but 4,096 is the limit itself and not beyond it, so
    // they stay.
    cache.begin_generation();
    cache.begin_generation();
    EXPECT_EQ(cache.parse_entries() + cache.layout_entries(), 4096u);
    // Used in the frame that just ended: survives.
    cache.lay_out(LabelTextFormat::Creole, "fresh", options(), 0.0f);
    EXPECT_EQ(cache.parse_entries() + cache.layout_entries(), 4098u);
    // With "fresh" the count is 4,098, so this call drops whatever the last frame did not use. A
    // reference to a dropped layout is dead from here on.
    cache.begin_generation();
    EXPECT_EQ(cache.parse_entries(), 1u);
    EXPECT_EQ(cache.layout_entries(), 1u);
}

TEST(RichTextCacheTest, WithoutACacheTheCallersRecordIsUsed) {
    RichTextLayout scratch;
    scratch.width = -1.0f;
    const RichTextLayout* out = lay_out_rich_text(nullptr, LabelTextFormat::Creole, "**x**", options(), scratch, 0.0f);
    EXPECT_EQ(out, &scratch);
    EXPECT_FALSE(scratch.is_plain);
    EXPECT_GT(scratch.width, 0.0f);
    RichTextCache cache;
    RichTextLayout untouched;
    // No layout has a negative width, so -1 shows whether the record was written.
    untouched.width = -1.0f;
    out = lay_out_rich_text(&cache, LabelTextFormat::Creole, "**x**", options(), untouched, 0.0f);
    EXPECT_NE(out, &untouched);
    EXPECT_EQ(untouched.width, -1.0f);
}

TEST(MarkupMeasuring, PlainAndRichTexts) {
    const layout::ITextMetrics& m = layout::cached_thread_metrics(ui2::text::FontRole::ui, {}, 14);
    EXPECT_EQ(layout::measure_markup_text(m, LabelTextFormat::Creole, ""), (std::pair<float, float>{0.0f, 0.0f}));
    // The plain format is measured as written, asterisks included, though parse_rich_text reads
    // the same marks as bold.
    const auto plain = layout::measure_markup_text(m, LabelTextFormat::Plain, "a **b**");
    EXPECT_FLOAT_EQ(plain.first, layout::text_width(m, "a **b**"));
    // Creole without markup is measured as plain text.
    const auto creole_plain = layout::measure_markup_text(m, LabelTextFormat::Creole, "ab");
    EXPECT_FLOAT_EQ(creole_plain.first, layout::text_width(m, "ab"));
    const auto rich = layout::measure_markup_text(m, LabelTextFormat::Creole, "a **b**");
    EXPECT_GT(rich.first, 0.0f);
    EXPECT_LT(rich.first, plain.first);

    RichTextCache cache;
    const layout::LinesAndSize two =
        layout::measure_markup_text_wrapped(m, &cache, LabelTextFormat::Creole, "**a**\n**b**", 0.0f);
    EXPECT_EQ(two.lines, 2);
    const auto top = layout::last_line_top(m, &cache, LabelTextFormat::Creole, "**a**\n**b**", 10.0f);
    // Both lines are bold and equally tall, so the second starts halfway down. A single line gives
    // back the start value, 10.
    EXPECT_FLOAT_EQ(top.first, 10.0f + two.height / 2.0f);
    EXPECT_EQ(layout::last_line_top(m, &cache, LabelTextFormat::Creole, "**a**", 10.0f).first, 10.0f);
    // The metrics argument is the same in both calls, so the difference in width comes from the
    // style number alone.
    const layout::LinesAndSize mono =
        layout::measure_markup_text_in_style(m, 1, &cache, LabelTextFormat::Creole, "**abc**", 0.0f);
    const layout::LinesAndSize ui =
        layout::measure_markup_text_in_style(m, 0, &cache, LabelTextFormat::Creole, "**abc**", 0.0f);
    EXPECT_NE(mono.width, ui.width);
}

}  // namespace
