/*
 * Checks text measuring from the shared per-thread metrics objects down to single lines of text. A
 * request for role, face and size is first brought to a quantised size, and requests that agree
 * after that get the same object, so many tests compare addresses. The RealMetrics tests use fresh
 * objects instead and follow layout_count to tell a cache hit from a new layout. The last test
 * resolves a FontSpec against a base object and expects one of the shared objects back.
 */
#include "diagram/layout/text_metrics.hpp"

#include "diagram/style/rich_text_cache.hpp"

#include <gtest/gtest.h>

#include <string>
#include <thread>
#include <utility>
#include <vector>

namespace {

using namespace diagram::layout;
using ui2::text::FaceStyle;
using ui2::text::FontRole;
using ui2::text::FontSlant;
using ui2::text::FontWeight;

TEST(ThreadMetrics, SizesShareObjectsByQuantisedSize) {
    struct Case {
        int a, b;
        // Whether both sizes must give the very same object. 0 and 1 are raised to 2, and 21 falls
        // to 20, while 19 keeps an object of its own.
        bool same;
    } cases[] = {{0, 1, true}, {1, 2, true}, {20, 21, true}, {22, 23, true}, {21, 22, false}, {19, 20, false}};
    for (const Case& c : cases)
        EXPECT_EQ(&thread_metrics(FontRole::ui, c.a) == &thread_metrics(FontRole::ui, c.b), c.same) << c.a << " " << c.b;
    EXPECT_NE(&cached_thread_metrics(FontRole::ui, FaceStyle{FontWeight::Bold, FontSlant::Upright}, 14),
              &thread_metrics(FontRole::ui, 14));
    EXPECT_EQ(
        font_key_role(
            cached_thread_metrics(FontRole::monospace, FaceStyle{FontWeight::Bold, FontSlant::Italic}, 12).font_key()),
        FontRole::monospace);
    EXPECT_EQ(
        font_key_face(
            cached_thread_metrics(FontRole::monospace, FaceStyle{FontWeight::Bold, FontSlant::Italic}, 12).font_key()),
        (FaceStyle{FontWeight::Bold, FontSlant::Italic}));
    // An empty first argument and one made for the ui role both lead to the default object, the
    // second even though monospace is passed beside it.
    EXPECT_EQ(&metrics_for_size({}, FontRole::ui, 14), &default_thread_metrics());
    EXPECT_EQ(&metrics_for_size(thread_metrics_fn(FontRole::ui), FontRole::monospace, 14), &default_thread_metrics());
}

// Sizes that share an object measure alike whichever of them a thread asked
// for first; markup layout reads the object's size (its padding scales).
TEST(ThreadMetrics, SharedSizeDoesNotDependOnTheFirstRequest) {
    const std::string label = "**bold** and `code`";
    const auto format = diagram::LabelTextFormat::Markdown;
    struct Seen {
        int size_px = 0;
        std::pair<float, float> markup;
    };
    // A new thread starts without metrics objects, so the first request is the one that creates
    // the shared object. The join comes before seen is returned, so the thread has finished
    // writing it.
    auto on_fresh_thread = [&](int first, int then) {
        Seen seen;
        std::thread t([&] {
            thread_metrics(FontRole::ui, first);
            const RealTextMetrics& m = thread_metrics(FontRole::ui, then);
            seen.size_px = m.font_metrics().size_px;
            seen.markup = measure_markup_text(m, format, label);
        });
        t.join();
        return seen;
    };
    struct Case {
        int first, then, quantised;
    } cases[] = {{20, 21, 20}, {21, 20, 20}, {1, 0, 2}, {0, 2, 2}, {33, 32, 32}};
    for (const Case& c : cases) {
        // For 21 then 20 the object is created by the request for 21, yet must report size 20.
        // Storing the requested size instead would change the markup padding, and a would differ
        // from b, which asks for the second size alone.
        const Seen a = on_fresh_thread(c.first, c.then);
        const Seen b = on_fresh_thread(c.then, c.then);
        EXPECT_EQ(a.size_px, c.quantised) << c.first << " then " << c.then;
        EXPECT_EQ(b.size_px, c.quantised) << c.then;
        EXPECT_EQ(a.markup, b.markup) << c.first << " then " << c.then;
    }
}

TEST(ThreadMetrics, EachThreadHasItsOwnObjects) {
    const RealTextMetrics* here = &default_thread_metrics();
    const RealTextMetrics* there = nullptr;
    float width_there = 0.0f;
    std::thread t([&] {
        there = &default_thread_metrics();
        // The width is taken while the thread still runs. After the join the pointer is only
        // compared as an address, not read through.
        width_there = text_width(*there, "hello");
    });
    t.join();
    EXPECT_NE(here, there);
    EXPECT_FLOAT_EQ(width_there, text_width(*here, "hello"));
}

// Gives each test an object of its own, because the shared thread objects may already hold layouts
// from earlier tests and would spoil the counts.
class RealMetrics : public ::testing::Test {
protected:
    // A fresh object on the thread's text stack, with empty caches.
    RealTextMetrics fresh() {
        const RealTextMetrics& base = cached_thread_metrics(FontRole::ui, {}, 16);
        return RealTextMetrics(base.measurer(), base.font_key(), base.font_metrics());
    }
};

TEST_F(RealMetrics, NarrowerWidthReusesWiderLayoutWhileItFits) {
    RealTextMetrics m = fresh();
    const std::uint64_t start = m.layout_count();
    const float w = m.measure("abc", 0, 1000.0f).width;
    ASSERT_GT(w, 0.0f);
    EXPECT_EQ(m.layout_count(), start + 1);
    // The text needs w and was laid out for 1000, so a request for w + 5 lies between the two and
    // gives the same single line. Half of w forces a new layout.
    const MeasuredText& again = m.measure("abc", 0, w + 5.0f);
    EXPECT_EQ(m.layout_count(), start + 1);
    EXPECT_EQ(again.lines.size(), 1u);
    m.measure("abc", 0, w / 2.0f);
    EXPECT_EQ(m.layout_count(), start + 2);
    // A line limit never reuses a layout of another width.
    m.measure("abc", 1, w + 7.0f);
    EXPECT_EQ(m.layout_count(), start + 3);
    m.measure("abc", 1, w + 7.0f);
    EXPECT_EQ(m.layout_count(), start + 3);
}

TEST_F(RealMetrics, EmptyTextAndUnwrappedLines) {
    RealTextMetrics m = fresh();
    const std::uint64_t start = m.layout_count();
    // Empty text has no lines but keeps the height of one, and it is answered without a layout.
    // measure_lines still reports it as one line.
    const MeasuredText& empty = m.measure("", 0, 0.0f);
    EXPECT_TRUE(empty.lines.empty());
    EXPECT_EQ(empty.width, 0.0f);
    EXPECT_GT(empty.height, 0.0f);
    EXPECT_EQ(m.layout_count(), start);
    EXPECT_EQ(measure_lines(m, "", 0.0f).lines, 1);
    const float one_line = empty.height;
    // Width 0 turns wrapping off, but the newline still breaks. The second line adds one line
    // advance to the height of the first.
    const LinesAndSize two = measure_lines(m, "a\nb", 0.0f);
    EXPECT_EQ(two.lines, 2);
    EXPECT_NEAR(two.height, one_line + m.measure("x", 0, 0.0f).line_box.line_advance, 0.01f);
    const LinesAndSize wrapped = measure_lines(m, "alpha beta gamma delta", text_width(m, "alpha beta"));
    EXPECT_GE(wrapped.lines, 2);
}

TEST_F(RealMetrics, CachesAreBounded) {
    RealTextMetrics m = fresh();
    // These texts fill the cache exactly to its bound. Only the next unknown text, "another",
    // empties it, leaving itself as the one entry.
    for (std::size_t i = 0; i < RealTextMetrics::kMaxLayouts; ++i) m.measure("t" + std::to_string(i), 0, 0.0f);
    EXPECT_EQ(m.cached_layouts(), RealTextMetrics::kMaxLayouts);
    m.measure("t0", 0, 0.0f);  // a hit keeps everything
    EXPECT_EQ(m.cached_layouts(), RealTextMetrics::kMaxLayouts);
    m.measure("another", 0, 0.0f);
    EXPECT_EQ(m.cached_layouts(), 1u);

    // A ninth width for one text forgets the first one recorded.
    RealTextMetrics n = fresh();
    const float w = text_width(n, "word");
    const std::uint64_t before = n.layout_count();
    // The unwrapped measurement above recorded width 0, which serves any
    // wider request; eight narrow widths push it out.
    n.measure("word", 0, w + 100.0f);
    EXPECT_EQ(n.layout_count(), before);
    // The widths rise in steps of half a pixel, so no earlier narrow layout is wide enough to
    // serve the next request, and the whole word does not fit either. That makes eight misses;
    // falling widths could have reused a layout that still fitted.
    for (int i = 1; i <= 8; ++i) n.measure("word", 0, w / 4.0f + static_cast<float>(i) * 0.5f);
    const std::uint64_t after = n.layout_count();
    EXPECT_EQ(after, before + 8);
    // The unwrapped layout is still cached, but no longer offered for reuse.
    n.measure("word", 0, w + 10.0f);
    EXPECT_EQ(n.layout_count(), after + 1);
}

TEST(LineTexts, ClampsAndMarksEllipsis) {
    // The text has 8 bytes. The second line starts at 4 and asks for 100, so it is cut to "defg"
    // and gets the ellipsis its flag calls for; the third starts past the end and becomes empty.
    // The old content of out must not survive.
    std::vector<ui2::text::MeasuredLine> lines{{0, 3, 1.0f, false}, {4, 100, 1.0f, true}, {50, 2, 1.0f, false}};
    std::vector<std::string> out{"stale"};
    line_texts("abc defg", lines, out);
    EXPECT_EQ(out, (std::vector<std::string>{"abc", "defg\xE2\x80\xA6", ""}));
}

}  // namespace

#include "diagram/style/font_spec.hpp"

namespace {

TEST(FontSpecMetrics, ResolvesOverTheBase) {
    using diagram::layout::cached_thread_metrics;
    const auto& italic = cached_thread_metrics(FontRole::ui, FaceStyle{FontWeight::Regular, FontSlant::Italic}, 14);
    // Fields left unset come from the base, so a spec with nothing set returns the base object
    // itself.
    diagram::FontSpec none;
    EXPECT_EQ(&none.resolve_metrics(italic), &italic);
    diagram::FontSpec semibold;
    // SemiBold ends up at the Bold object, and the italic slant is kept from the base.
    semibold.weight = FontWeight::SemiBold;
    EXPECT_EQ(&semibold.resolve_metrics(italic),
              &cached_thread_metrics(FontRole::ui, FaceStyle{FontWeight::Bold, FontSlant::Italic}, 14));
    diagram::FontSpec upright;
    upright.style = FontSlant::Upright;
    EXPECT_EQ(&upright.resolve_metrics(
                  cached_thread_metrics(FontRole::ui, FaceStyle{FontWeight::Bold, FontSlant::Italic}, 14)),
              &cached_thread_metrics(FontRole::ui, FaceStyle{FontWeight::Bold, FontSlant::Upright}, 14));
    struct Size {
        int size, expected;
    } sizes[] = {{1, 2}, {25, 24}, {19, 19}};
    // A size set in the spec is quantised like a direct request, 1 to 2 and 25 to 24, while role
    // and face still come from the italic base.
    for (const Size& s : sizes) {
        diagram::FontSpec sized;
        sized.size = s.size;
        EXPECT_EQ(&sized.resolve_metrics(italic),
                  &cached_thread_metrics(FontRole::ui, FaceStyle{FontWeight::Regular, FontSlant::Italic}, s.expected));
    }
}

}  // namespace
