/*
 * Exercises a text stack built from a list of font specs and an optional path resolver. A role or
 * style goes in and a face handle comes out, loaded through the stack's own font manager and then
 * measured by its layout engine. The checks centre on work done once: repeated requests must give
 * the same object, call the resolver once and log once. The count of live stacks, the record of
 * unreadable files and the cached font bytes outlast a single stack, so the tests also look at
 * what separate stacks and threads share.
 */
#include "ui2/text/headless_text_stack.hpp"

#include <memory>
#include <thread>

#include <gtest/gtest.h>

#include "../support/log_capture.hpp"
#include "../support/test_fonts.hpp"
#include "ui2/assets/asset_path.hpp"
#include "ui2/text/font_file.hpp"

using ui2::text::FontSlant;
using ui2::text::FontWeight;

namespace {

using ui2::FontHandle;
using ui2::text::FontRole;
using ui2::text::HeadlessTextStack;

TEST(HeadlessTextStack, LiveStackWarning) {
    // The count covers the whole process, so the closing check compares with this value, not with
    // zero.
    const int base = HeadlessTextStack::live_count();
    std::vector<std::unique_ptr<HeadlessTextStack>> stacks;
    ui2_test::LogCapture log;
    // Fills up to eight from whatever is alive already: with a base of 2, six stacks are built.
    // The next one is then the ninth, which the warning text names.
    while (HeadlessTextStack::live_count() < 8) {
        stacks.push_back(std::make_unique<HeadlessTextStack>(ui2::text::builtin_font_specs(), nullptr));
    }
    EXPECT_EQ(log.count_containing("stacks alive"), 0u);
    stacks.push_back(std::make_unique<HeadlessTextStack>(ui2::text::builtin_font_specs(), nullptr));
    EXPECT_TRUE(log.has(app::kLogWarn,
                        "HeadlessTextStack: 9 stacks alive (expected at most 8) — a stack is meant to be owned per "
                        "thread, not per call"));
    stacks.clear();
    EXPECT_EQ(HeadlessTextStack::live_count(), base);
}

TEST(HeadlessTextStack, ResolvesBuiltinFamiliesOnce) {
    HeadlessTextStack stack(ui2::text::builtin_font_specs(), nullptr);
    const auto& ui = stack.resolve(FontRole::ui);
    EXPECT_TRUE(stack.font_manager().is_valid(ui.regular));
    EXPECT_TRUE(stack.font_manager().is_valid(ui.semibold));
    // Comparing addresses shows that the second call returns the stored family, not an equal one
    // built again.
    EXPECT_EQ(&stack.resolve(FontRole::ui), &ui);
    const auto& mono = stack.resolve(FontRole::monospace);
    // The monospace family has no italic faces of its own here; the italic slots repeat the
    // upright handles, so such a request still gets a face.
    EXPECT_EQ(mono.italic, mono.regular);
    EXPECT_EQ(mono.bold_italic, mono.bold);
    EXPECT_EQ(stack.font_manager().display_name(mono.regular), "Fira Code Regular");
    // Faces borrow the process-wide cached bytes.
    EXPECT_TRUE(stack.font_manager().record(ui.regular)->bytes.empty());
    EXPECT_EQ(stack.layout_engine().load_flags(), 65536);
    const auto size = stack.text_measure().measure(ui2::text::make_sized_font(ui.regular, 14, 1.0f), "Label", {});
    EXPECT_GT(size.first, 0.0f);
    EXPECT_GT(size.second, 0.0f);
}

TEST(HeadlessTextStack, UnservedRoleGivesNullFamilyOnce) {
    // Only the first spec is passed on, which leaves the monospace role without an entry.
    const std::span<const ui2::text::FontSpec> only_ui = ui2::text::builtin_font_specs().first(1);
    int resolver_calls = 0;
    HeadlessTextStack stack(only_ui, [&](std::string_view f) {
        ++resolver_calls;
        return ui2::assets::asset_path(f);
    });
    const auto& mono = stack.resolve(FontRole::monospace);
    EXPECT_EQ(mono, ui2::text::FontFamily{});
    EXPECT_EQ(&stack.resolve(FontRole::monospace), &mono);
    // A role without a spec ends before path resolution, so the resolver count is still 0 here.
    EXPECT_EQ(resolver_calls, 0);
    stack.face_for(FontRole::ui, {FontWeight::Regular, FontSlant::Upright});
    stack.face_for(FontRole::ui, {FontWeight::Regular, FontSlant::Upright});
    EXPECT_EQ(resolver_calls, 1);
}

TEST(HeadlessTextStack, MissingFileIsReportedOncePerProcess) {
    // The expected message below is built from the same string, so the count looks at this
    // directory only.
    const std::string dir = "/nonexistent-korvane-fonts/" + std::to_string(::testing::UnitTest::GetInstance()->random_seed());
    auto resolver = [&](std::string_view f) { return dir + "/" + std::string(f); };
    ui2_test::LogCapture log;
    {
        HeadlessTextStack a(ui2::text::builtin_font_specs(), resolver);
        EXPECT_EQ(a.face_for(FontRole::ui, {FontWeight::Regular, FontSlant::Upright}), FontHandle{});
        // The first stack is still alive and the second fails on the same file, yet one message is
        // expected for both.
        HeadlessTextStack b(ui2::text::builtin_font_specs(), resolver);
        EXPECT_EQ(b.face_for(FontRole::ui, {FontWeight::Regular, FontSlant::Upright}), FontHandle{});
    }
    EXPECT_EQ(log.count_containing("HeadlessTextStack: cannot read font file '" + dir +
                                   "/fonts/Inter/Inter_18pt-Regular.ttf'"),
              1u);
}

TEST(HeadlessTextStack, CoverageFallbackInstalledOnce) {
    HeadlessTextStack stack(ui2::text::builtin_font_specs(), nullptr);
    stack.ensure_coverage_fallback();
    ASSERT_EQ(stack.layout_engine().coverage_chain().size(), 1u);
    // A reinstalled chain would also have size 1; only the generation number gives a second
    // install away.
    const int gen = stack.layout_engine().chain_generation();
    stack.ensure_coverage_fallback();
    EXPECT_EQ(stack.layout_engine().chain_generation(), gen);
}

TEST(HeadlessTextStack, DefaultResolverUsesTheAssetFolder) {
    HeadlessTextStack stack(ui2::text::builtin_font_specs(), nullptr);
    const FontHandle f = stack.face_for(FontRole::ui, {FontWeight::Regular, FontSlant::Upright});
    EXPECT_EQ(stack.font_manager().font_by_name(ui2_test::inter_regular()), f);
}

TEST(CachedFontFile, SharedAcrossThreads) {
    const std::string path = ui2_test::inter_regular();
    std::span<const uint8_t> spans[4];
    std::vector<std::thread> threads;
    // Each thread writes its own span, and the joins come before the reads, so the array needs no
    // lock.
    for (auto& s : spans) threads.emplace_back([&s, &path] { s = ui2::text::read_font_file(path); });
    for (auto& t : threads) t.join();
    for (const auto& s : spans) {
        // Equal data pointers mean one shared buffer, where equal contents could also be separate
        // copies.
        EXPECT_EQ(s.data(), spans[0].data());
        EXPECT_GT(s.size(), 1000u);
    }
}

TEST(CachedFontFile, StacksOnThreadsMeasureAlike) {
    float widths[3] = {};
    std::vector<std::thread> threads;
    for (float& w : widths) {
        threads.emplace_back([&w] {
            // Stack and font handle are both made inside the thread; only the width leaves it.
            HeadlessTextStack stack(ui2::text::builtin_font_specs(), nullptr);
            const auto font = ui2::text::make_sized_font(stack.resolve(FontRole::ui).regular, 13, 1.0f);
            w = stack.text_measure().measure(font, "same text on every thread", {}).first;
        });
    }
    for (auto& t : threads) t.join();
    EXPECT_GT(widths[0], 0.0f);
    EXPECT_EQ(widths[1], widths[0]);
    EXPECT_EQ(widths[2], widths[0]);
}

}  // namespace
