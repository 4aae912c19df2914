/*
 * Checks a context that passes each draw call on to a target and appends it to a command list,
 * which can later be replayed into another context at an offset. The same calls are drawn
 * directly, through the recorder and by replay, and the backend calls and text logs must agree.
 * Further tests cover what the list has to own once the caller's data is gone, which positions the
 * offset moves, and queries, which are forwarded but not recorded.
 */
#include "ui2/render_context/draw_command_recorder.hpp"

#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <string>
#include <vector>

#include "recording_backend.hpp"
#include "ui2/text/font_spec.hpp"
#include "ui2/text/rich_text.hpp"

namespace {

using ui2::DrawCommandList;
using ui2::DrawCommandRecorder;
using ui2::Rect;
using ui2::render_testing::RecordingBackend;

const glm::vec4 kWhite{1, 1, 1, 1};

// Raster context over a recording backend that also notes text calls and
// the point and path arguments it receives.
class Target : public ui2::RenderContextPrimitivesBase {
public:
    // The text overrides below write to the log and do not call the base, so such text has to be
    // compared through the log, not through the backend.
    explicit Target(ui2::IUIRenderBackend& b) : RenderContextPrimitivesBase(b, nullptr, nullptr, nullptr) {}

    void draw_text(ui2::FontHandle, int size, std::string_view text, const glm::vec2& p, const glm::vec4&,
                   int z) override {
        log.push_back("text:" + std::string(text) + "@" + std::to_string(p.x) + "," + std::to_string(p.y) + "/" +
                      std::to_string(size) + "/" + std::to_string(z));
    }
    void draw_text_in_rect(ui2::FontHandle, int, std::string_view text, const Rect& r, ui2::TextAlign h,
                           ui2::TextAlign v, const glm::vec4&, int) override {
        // The alignments are logged as two digits, horizontal then vertical.
        log.push_back("in_rect:" + std::string(text) + "@" + std::to_string(r.x) + "/" +
                      std::to_string(static_cast<int>(h)) + std::to_string(static_cast<int>(v)));
    }
    void draw_styled_text(ui2::FontHandle, const ui2::text::FontFamily& family, int, std::string_view text,
                          const ui2::text::RichTextSpan* spans, std::size_t count, const Rect& r, ui2::TextAlign,
                          ui2::TextAlign, const glm::vec4&, int) override {
        // Includes the bold face's index, to show that the font family survives recording.
        std::string s = "styled:" + std::string(text) + "@" + std::to_string(r.x) + "/" +
                        std::to_string(family.bold.index);
        for (std::size_t i = 0; i < count; ++i) {
            s += " [" + std::to_string(spans[i].start) + "," + std::to_string(spans[i].end) +
                 (spans[i].underline ? ",u]" : "]");
        }
        log.push_back(s);
    }
    ui2::TextLayoutSummary layout_text(ui2::FontHandle, int, std::string_view text) override {
        // The width is the byte count of the text and the counter shows how often a layout was
        // asked for, so the query test can tell a forwarded call.
        ++layouts;
        ui2::TextLayoutSummary s;
        s.width = static_cast<float>(text.size());
        return s;
    }
    float dpi_scale() const override { return 1.5f; }
    void draw_polyline(const glm::vec2* pts, std::size_t n, const glm::vec4& c, int z, float t) override {
        // Keeps the address, not the points, so that tests can tell which buffer a replay passed.
        last_points = pts;
        RenderContextPrimitivesBase::draw_polyline(pts, n, c, z, t);
    }
    void draw_path(const ui2::VectorPath& path, const ui2::PathTransform& t, const ui2::PathStyle& s,
                   int z) override {
        transforms.push_back(t);
        // The pattern is copied here because the style just refers to it, and its storage may be
        // gone after the call.
        dashes.emplace_back(s.dashes.begin(), s.dashes.end());
        RenderContextPrimitivesBase::draw_path(path, t, s, z);
    }

    std::vector<std::string> log;
    int layouts = 0;
    const glm::vec2* last_points = nullptr;
    std::vector<ui2::PathTransform> transforms;
    std::vector<std::vector<float>> dashes;
};

// One call of every recorded kind.
void draw_everything(ui2::IUIRenderContext& ctx) {
    // These arrays end with this function, so a later replay works only if the list holds copies.
    // Each call uses its own z, 1 to 23, so a lost or swapped layer shows up.
    const glm::vec2 pts[] = {{0, 0}, {10, 0}, {10, 10}};
    const std::vector<std::string> lines = {"l1", "l2"};
    const ui2::text::FontFamily family{ui2::FontHandle{1, 1}, ui2::FontHandle{2, 1}, {}, {}, {}};
    const ui2::FontHandle font{3, 1};
    ctx.fill_rect(Rect{1, 2, 3, 4}, kWhite, 1);
    ctx.draw_textured_rect(ui2::TextureHandle{5, 1}, Rect{1, 2, 3, 4}, {0, 0, 1, 1}, kWhite, 2);
    ctx.draw_text(font, 12, "hello", {5, 6}, kWhite, 3);
    ctx.draw_line({0, 0}, {1, 1}, kWhite, 4, 2.0f);
    ctx.fill_circle({5, 5}, kWhite, 5, 3.0f);
    ctx.stroke_circle({5, 5}, kWhite, 6, 3.0f, 1.0f);
    ctx.draw_quadratic_bezier({0, 0}, {1, 2}, {3, 0}, kWhite, 7, 1.0f);
    ctx.fill_rounded_rect(Rect{0, 0, 4, 4}, kWhite, 8, ui2::CornerRadii{1, 2, 3, 4});
    ctx.stroke_rounded_rect(Rect{0, 0, 4, 4}, kWhite, 9, ui2::CornerRadii{1, 2, 3, 4}, 1.0f);
    ctx.draw_cubic_bezier({0, 0}, {0, 10}, {10, 10}, {10, 0}, kWhite, 10, 1.0f);
    ctx.fill_triangle({0, 0}, {1, 0}, {0, 1}, kWhite, 11);
    ctx.draw_dashed_line({0, 0}, {20, 0}, kWhite, 12, 5.0f, 1.0f);
    ctx.fill_ellipse({3, 3}, kWhite, 13, 2.0f, 1.0f);
    ctx.stroke_ellipse({3, 3}, kWhite, 14, 2.0f, 1.0f, 0.5f);
    ctx.draw_text_in_rect(font, 12, "boxed", Rect{7, 8, 9, 10}, ui2::TextAlign::Centre, ui2::TextAlign::End, kWhite,
                          15);
    std::vector<ui2::text::RichTextSpan> spans(2);
    spans[0].start = 0;
    spans[0].end = 3;
    spans[1].start = 3;
    spans[1].end = 6;
    spans[1].with_underline();
    ctx.draw_styled_text(font, family, 12, "styled", spans.data(), spans.size(), Rect{2, 2, 9, 9},
                         ui2::TextAlign::Start, ui2::TextAlign::Start, kWhite, 16);
    spans.clear();  // the recording keeps its own copy
    ctx.draw_text_block(font, 12, lines, Rect{0, 0, 50, 50}, ui2::TextLineBox{10, 12, 8, 0}, ui2::TextAlign::Start,
                        ui2::TextAlign::Start, kWhite, 17);
    ctx.stroke_rect(Rect{0, 0, 5, 5}, kWhite, 18, 1.0f);
    ctx.stroke_dashed_rect(Rect{0, 0, 5, 5}, kWhite, 19, 2.0f, 1.0f);
    ctx.draw_polyline(pts, 3, kWhite, 20, 1.0f);
    ctx.fill_polygon(pts, 3, kWhite, 21);
    ctx.fill_linear_gradient_rect(Rect{0, 0, 5, 5}, kWhite, kWhite, 22, ui2::CornerRadii{}, {0, 0}, {1, 1});
    ctx.draw_icon("icon", Rect{0, 0, 5, 5}, kWhite, 23);
}

TEST(DrawCommandRecorder, RecordsWhatItForwards) {
    RecordingBackend direct_backend;
    Target direct(direct_backend);
    draw_everything(direct);

    RecordingBackend recorded_backend;
    Target recorded(recorded_backend);
    DrawCommandList list;
    {
        // The recorder goes out of scope before the list is read, so the list must stand on its
        // own.
        DrawCommandRecorder rec(recorded, list);
        draw_everything(rec);
    }
    // One command is kept per call made on the recorder, however many backend calls it leads to.
    EXPECT_EQ(list.commands.size(), 23u);  // the icon draws nothing but is recorded
    EXPECT_EQ(recorded_backend.ops(), direct_backend.ops());
    EXPECT_EQ(recorded.log, direct.log);

    // Replay at (0, 0), twice, after the recorder is gone.
    RecordingBackend replay_backend;
    Target replayed(replay_backend);
    list.replay(replayed, {0, 0});
    EXPECT_EQ(replay_backend.ops(), direct_backend.ops());
    for (std::size_t i = 0; i < direct_backend.calls.size(); ++i) {
        EXPECT_EQ(replay_backend.calls[i].args, direct_backend.calls[i].args) << direct_backend.calls[i].op;
        EXPECT_EQ(replay_backend.calls[i].z, direct_backend.calls[i].z) << direct_backend.calls[i].op;
    }
    EXPECT_EQ(replayed.log, direct.log);
    EXPECT_NE(std::find(replayed.log.begin(), replayed.log.end(), "styled:styled@2.000000/2 [0,3] [3,6,u]"),
              replayed.log.end());
    // The backend now holds both runs, which shows that a replay does not use up the list.
    list.replay(replayed, {0, 0});
    EXPECT_EQ(replay_backend.calls.size(), 2 * direct_backend.calls.size());
}

TEST(DrawCommandRecorder, ReplayMovesAbsolutePositions) {
    RecordingBackend sink;
    Target target(sink);
    DrawCommandList list;
    // Recording also draws into sink at the original place; the moved calls are collected apart,
    // in out.
    DrawCommandRecorder rec(target, list);
    rec.fill_rect(Rect{10, 20, 30, 40}, glm::vec4(0.5f), 7);
    rec.draw_text(ui2::FontHandle{1, 1}, 14, "", {1, 2}, kWhite, 3);
    rec.draw_text_in_rect(ui2::FontHandle{1, 1}, 14, "r", Rect{1, 2, 3, 4}, ui2::TextAlign::End,
                          ui2::TextAlign::Centre, kWhite, 3);

    RecordingBackend out;
    Target moved(out);
    list.replay(moved, {5, -5});
    // The two text calls go to the log, so the rectangle is the sole backend call.
    ASSERT_EQ(out.calls.size(), 1u);
    // The backend receives the rectangle's centre and size: 10 + 30 / 2 + 5 = 30 and 20 + 40 / 2 -
    // 5 = 35, with the size 30 x 40 unchanged.
    EXPECT_EQ(out.calls[0].args, (std::vector<float>{30, 35, 30, 40, 0.5f, 0.5f, 0.5f, 0.5f}));
    EXPECT_EQ(out.calls[0].z, 7);
    // (1, 2) moves to (6, -3). The final 21 is End followed by Centre.
    EXPECT_EQ(moved.log, (std::vector<std::string>{"text:@6.000000,-3.000000/14/3", "in_rect:r@6.000000/21"}));
}

TEST(DrawCommandRecorder, PointListsAreTranslatedInScratch) {
    RecordingBackend sink;
    Target target(sink);
    DrawCommandList list;
    DrawCommandRecorder rec(target, list);
    const glm::vec2 pts[] = {{0, 0}, {4, 0}, {4, 4}};
    rec.draw_polyline(pts, 3, kWhite, 0, 1.0f);
    // This reference into the list stays valid because nothing more is recorded in this test.
    const auto& stored = std::get<ui2::PolylineCmd>(list.commands[0]).points;
    EXPECT_NE(stored.data(), pts);

    // Without an offset the stored points are handed over directly, with no copy.
    list.replay(target, {0, 0});
    EXPECT_EQ(target.last_points, stored.data());
    // With an offset the points are moved in a scratch buffer of the list. Moving the stored ones
    // in place would shift them further with each replay.
    list.replay(target, {1, 1});
    EXPECT_EQ(target.last_points, list.scratch_points.data());
    EXPECT_EQ(list.scratch_points[2], glm::vec2(5, 5));
    EXPECT_EQ(stored[2], glm::vec2(4, 4));
}

TEST(DrawCommandRecorder, PathsKeepScaleAndOwnTheirDashes) {
    RecordingBackend sink;
    Target target(sink);
    DrawCommandList list;
    ui2::VectorPathBuilder b;
    b.move_to({0, 0}).line_to({10, 0}).line_to({10, 10}).close();
    const ui2::VectorPath path = b.build(0.25f);
    {
        DrawCommandRecorder rec(target, list);
        // Held on the heap so that the pattern can be freed while the list lives on; the style
        // only refers to it.
        auto dashes = std::make_unique<std::vector<float>>(std::vector<float>{3, 1});
        ui2::PathStyle style;
        style.stroke_color = kWhite;
        style.stroke_width = 1.0f;
        style.dashes = *dashes;
        rec.draw_path(path, ui2::PathTransform{{2, 3}, 4.0f}, style, 5);
        dashes.reset();  // the caller's pattern is gone
    }
    // Moving the list's storage keeps the dash view valid.
    DrawCommandList moved_list = std::move(list);
    // Forces the commands into new memory. A dash view that pointed into the command object itself
    // would dangle after this.
    moved_list.commands.reserve(64);
    // Drops what the live draw left behind, so that the checks see the replay alone.
    target.transforms.clear();
    target.dashes.clear();
    moved_list.replay(target, {10, 20});
    ASSERT_EQ(target.transforms.size(), 1u);
    // The offset is added after scaling: (2, 3) + (10, 20) = (12, 23). Scaled by 4 as well, it
    // would have been (42, 83).
    EXPECT_EQ(target.transforms[0].offset, glm::vec2(12, 23));
    EXPECT_FLOAT_EQ(target.transforms[0].scale, 4.0f);
    EXPECT_EQ(target.dashes[0], (std::vector<float>{3, 1}));
    const auto& cmd = std::get<ui2::DrawPathCmd>(moved_list.commands[0]);
    // The command shares the path's data, so recording a path does not copy its geometry.
    EXPECT_TRUE(cmd.path.shares_data_with(path));
}

TEST(DrawCommandRecorder, QueriesForwardWithoutRecording) {
    RecordingBackend sink;
    Target target(sink);
    DrawCommandList list;
    DrawCommandRecorder rec(target, list);
    EXPECT_FLOAT_EQ(rec.dpi_scale(), 1.5f);
    EXPECT_FALSE(rec.is_vector_target());
    EXPECT_FLOAT_EQ(rec.layout_text(ui2::FontHandle{1, 1}, 12, "abcd").width, 4.0f);
    const ui2::text::FontFamily family{};
    // Target does not override the styled layout; the base routes it to layout_text, which is why
    // the counter reaches 2.
    EXPECT_FLOAT_EQ(rec.layout_styled_text(ui2::FontHandle{1, 1}, family, 12, "ab", nullptr, 0).width, 2.0f);
    EXPECT_EQ(target.layouts, 2);
    ui2::VectorPathBuilder b;
    b.move_to({0, 0}).line_to({1, 0}).line_to({0, 1}).close();
    // Equal addresses show that the recorder returns the backend's cached path, and that equal
    // commands and tolerance find the same entry.
    EXPECT_EQ(&rec.build_path(b, 0.25f), &sink.path_cache.path(b, 0.25f));
    EXPECT_TRUE(list.commands.empty());

    RecordingBackend none;
    Target empty_target(none);
    DrawCommandList().replay(empty_target, {3, 3});
    EXPECT_TRUE(none.calls.empty());
}

TEST(DrawCommandRecorder, NestedRecordersEachKeepAList) {
    RecordingBackend sink;
    Target target(sink);
    DrawCommandList inner_list;
    DrawCommandList outer_list;
    DrawCommandRecorder inner(target, inner_list);
    DrawCommandRecorder outer(inner, outer_list);
    outer.fill_rect(Rect{0, 0, 1, 1}, kWhite, 0);
    // The call runs from outer through inner to the target. Each recorder adds one command, and
    // the backend still draws once.
    EXPECT_EQ(inner_list.commands.size(), 1u);
    EXPECT_EQ(outer_list.commands.size(), 1u);
    EXPECT_EQ(sink.count("fill_quad"), 1u);

    // Copies of a list replay alike.
    DrawCommandList copy = outer_list;
    // This goes straight to the target, past both recorders, so it adds a second quad and no new
    // commands.
    copy.replay(target, {0, 0});
    EXPECT_EQ(sink.count("fill_quad"), 2u);
}

}  // namespace
