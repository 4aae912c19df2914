// Per-element rich layouts: rebuilt exactly when a layout input changes.

#include "ui2/text/rich_layout_store.hpp"

#include <functional>

#include <gtest/gtest.h>

#include "../support/test_fonts.hpp"
#include "textmodel_support.hpp"
#include "ui2/core/context.hpp"

namespace {

using ui2::ElementId;
using ui2::FontHandle;
using ui2::text::FontFamily;
using ui2::text::FontStyle;
using ui2::text::RichLayoutRequest;
using ui2::text::RichTextSpan;

// The members are public because the change functions in the rebuild test reach them through a
// RichStore reference. Code in a derived test class could not use protected members that way.
class RichStore : public testing::Test {
public:
    void SetUp() override {
        // The bold font has to be loaded before reset(), which puts its handle into the family.
        bold = stack.fonts.load_font_file(ui2_test::inter_bold());
        reset();
        id = ctx.create(ui2::Element{}, 0);
    }
    // Restores the inputs that a test case may have changed, so that one case cannot affect the
    // next.
    void reset() {
        family = FontFamily{stack.font, bold, {}, {}, {}};
        span = RichTextSpan{};
        span.start = 0;
        span.end = 4;
        span.font_style = FontStyle::Bold;
        text = "bold and plain";
    }
    RichLayoutRequest request() {
        RichLayoutRequest r;
        r.font = stack.font;
        // The request points at the fixture's family and span, so both must outlive the call that
        // uses it, and a later change to either is visible through an existing request.
        r.family = &family;
        r.text = text;
        r.spans = &span;
        r.span_count = 1;
        r.size_px = 16;
        r.max_width = 200.0f;
        r.line_spacing = 1.2f;
        return r;
    }
    const ui2::text::TextLayout& lay(const RichLayoutRequest& r, uint64_t* hash = nullptr) {
        return ui2::text::rich_layout_for(ctx, id, r, stack.engine, hash);
    }
    // The count covers the whole context, so a test that lays out several times compares it before
    // and after a change.
    uint64_t built() { return ui2::text::rich_layout_store(ctx).layouts_built; }

    textmodel_test::TextStack stack;
    FontHandle bold;
    FontFamily family;
    RichTextSpan span;
    std::string text = "bold and plain";
    ui2::UIContext ctx;
    ElementId id = 0;
};

TEST_F(RichStore, SameRequestBuildsOnce) {
    uint64_t h1 = 0, h2 = 0;
    const auto* first = &lay(request(), &h1);
    const auto* second = &lay(request(), &h2);
    EXPECT_EQ(first, second);
    EXPECT_EQ(built(), 1u);
    EXPECT_EQ(h1, h2);
    // The reported hash also covers the generation of the engine's coverage chain, so it can only
    // be reproduced with that value.
    EXPECT_EQ(h1, ui2::text::rich_request_hash(request(), stack.engine.chain_generation()));
    EXPECT_GT(first->line_count, 0);
}

// Each change either keeps the cached layout or lays out again.
TEST_F(RichStore, RebuildsExactlyOnLayoutChanges) {
    struct Case {
        const char* name;
        std::function<void(RichStore&)> change;
        bool rebuilds;
    };
    // Colour, underline and background move no glyph, so they keep the layout. The family is
    // compared slot by slot, used or not: the span is bold, yet a new semibold face still causes a
    // rebuild. So does a changed generation with the same index, since that is a different handle.
    const std::vector<Case> cases = {
        {"colour", [](RichStore& t) { t.span.color = glm::vec4(1, 0, 0, 1); }, false},
        {"underline", [](RichStore& t) { t.span.underline = true; }, false},
        {"background", [](RichStore& t) { t.span.background = glm::vec4(0, 0, 1, 1); }, false},
        {"span_size", [](RichStore& t) { t.span.size_px = 30; }, true},
        {"span_font", [](RichStore& t) { t.span.font = t.bold; }, true},
        {"span_style", [](RichStore& t) { t.span.font_style = FontStyle::Italic; }, true},
        {"span_start", [](RichStore& t) { t.span.start = 1; }, true},
        {"span_end", [](RichStore& t) { t.span.end = 3; }, true},
        {"text", [](RichStore& t) { t.text = "other text"; }, true},
        {"family_regular", [](RichStore& t) { t.family.regular = t.bold; }, true},
        {"family_semibold", [](RichStore& t) { t.family.semibold = t.bold; }, true},
        {"family_slot_generation", [](RichStore& t) { t.family.bold.generation += 7; }, true},
    };
    for (const Case& c : cases) {
        reset();
        // Without clearing, the entry left by the previous case could affect the first layout of
        // this one. The count is then read after that first layout, so only a rebuild due to the
        // change is measured.
        ui2::text::rich_layout_store(ctx).entries.clear();
        lay(request());
        const uint64_t before = built();
        c.change(*this);
        lay(request());
        EXPECT_EQ(built() - before, c.rebuilds ? 1u : 0u) << c.name;
    }
}

TEST_F(RichStore, NumbersShareALayoutWhenTheyRoundAlike) {
    lay(request());
    RichLayoutRequest r = request();
    r.max_width = 200.004f;  // x100 rounds to 20000
    r.line_spacing = 1.2002f;
    lay(r);
    EXPECT_EQ(built(), 1u);
    // Times 100 this rounds to 20020 instead of 20000, so it counts as a different width.
    r.max_width = 200.2f;
    lay(r);
    EXPECT_EQ(built(), 2u);
}

TEST_F(RichStore, NullFamilyDiffersFromAnEmptyOne) {
    RichLayoutRequest a = request();
    a.family = nullptr;
    // A family with no fonts set is still a family, so the hash must tell it from a null pointer.
    const FontFamily zero{};
    RichLayoutRequest b = request();
    b.family = &zero;
    EXPECT_NE(ui2::text::rich_request_hash(a), ui2::text::rich_request_hash(b));
}

TEST_F(RichStore, CoverageChainChangesLayOutAgain) {
    lay(request());
    const FontHandle chain[] = {bold};
    // The request stays exactly the same. Only the engine's chain changes, and the cached layout
    // may hold glyphs that the new chain would take from another font.
    stack.engine.set_coverage_chain(chain, 1);
    lay(request());
    EXPECT_EQ(built(), 2u);
}

TEST_F(RichStore, DestroyedElementsArePurgedByAnyCall) {
    lay(request());
    const ElementId other = ctx.create(ui2::Element{}, 0);
    ctx.destroy(id);
    // Called directly because lay() would ask for the destroyed element. A request for one element
    // must also drop the entries of others that are gone.
    ui2::text::rich_layout_for(ctx, other, request(), stack.engine, nullptr);
    auto& entries = ui2::text::rich_layout_store(ctx).entries;
    EXPECT_EQ(entries.count(id), 0u);
    EXPECT_EQ(entries.count(other), 1u);
}

// Two requests whose hashes collide are still told apart.
TEST_F(RichStore, EqualHashesOfDifferentRequestsDoNotShareALayout) {
    lay(request());
    RichLayoutRequest other = request();
    const std::string other_text = "something else entirely";
    other.text = other_text;
    auto& entry = ui2::text::rich_layout_store(ctx).entries.at(id);
    // Forces a collision by giving the old entry the hash of the new request. A store that
    // compared hashes alone would return the old layout and leave the count at 1.
    entry.request_hash = ui2::text::rich_request_hash(other, stack.engine.chain_generation());
    const auto& l = lay(other);
    EXPECT_EQ(built(), 2u);
    EXPECT_EQ(l.text_length, other_text.size());
}

TEST_F(RichStore, EmptyTextGivesAnEmptyLayout) {
    text.clear();
    const auto& l = lay(request());
    EXPECT_TRUE(l.runs.empty());
    // An empty result still counts as a build. The span from 0 to 4 now lies past the end of the
    // text and must not produce a run.
    EXPECT_EQ(built(), 1u);
}

}  // namespace
