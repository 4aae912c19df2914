#include "app/pipeline/layout_notices.hpp"

#include <gtest/gtest.h>

#include "app/pipeline/document_rebuild.hpp"
#include "ui2/core/context.hpp"

namespace app {
namespace {

using layout::LayoutEngineKind;

TEST(LayoutNotices, OnlyAnElkRequestLaidOutByAnotherEngineIsNoticed) {
    struct Case {
        const char* name;
        std::optional<LayoutRequestRecord> request;
        std::string engine_used;
        std::string message;  // empty: no notice
    };
    const auto request = [](LayoutEngineKind kind, int origin = 0) {
        return LayoutRequestRecord{origin, kind, "layout: x"};
    };
    const Case cases[] = {
        {"ELK laid out by grid-band", request(LayoutEngineKind::elk_layered), "grid-band",
         "the document asks for ELK Layered (layout: x), but ELK failed or is unavailable; laid out with grid-band"},
        {"ELK Force laid out by dagre", request(LayoutEngineKind::elk_force), "dagre",
         "the document asks for ELK Force (layout: x), but ELK failed or is unavailable; laid out with dagre"},
        {"honoured", request(LayoutEngineKind::elk_layered), "elk-layered", ""},
        {"another ELK engine is not the one asked for", request(LayoutEngineKind::elk_stress), "elk-layered",
         "the document asks for ELK Stress (layout: x), but ELK failed or is unavailable; laid out with elk-layered"},
        {"restored positions", request(LayoutEngineKind::elk_layered), "restored", ""},
        {"no engine yet", request(LayoutEngineKind::elk_layered), "", ""},
        {"not an ELK request", request(LayoutEngineKind::graphviz), "dagre", ""},
        {"origin 2", request(LayoutEngineKind::elk_layered, 2), "dagre", ""},
        {"no request", std::nullopt, "dagre", ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const std::vector<diagram::parser::ParseError> notices = engine_request_notices(c.request, c.engine_used);
        ASSERT_EQ(notices.size(), c.message.empty() ? 0u : 1u);
        if (notices.empty()) continue;
        EXPECT_EQ(notices[0].message, c.message);
        EXPECT_EQ(notices[0].line, 0);
        EXPECT_EQ(notices[0].column, 0);
        EXPECT_EQ(notices[0].kind, diagram::parser::ParseErrorKind::Note);
    }
}

TEST(LayoutNotices, TheBannerNamesWhatRanInsteadOfElk) {
    struct Case {
        const char* name;
        LayoutEngineKind requested;
        std::string engine_used;
        std::string banner;
    };
    const Case cases[] = {
        {"grid-band", LayoutEngineKind::elk_layered, "grid-band",
         "ELK layout failed \xE2\x80\x94 grid-band fallback applied."},
        {"another fallback", LayoutEngineKind::elk_force, "dagre", "ELK layout unavailable. Using fallback layout."},
        {"another ELK engine", LayoutEngineKind::elk_stress, "elk-layered",
         "ELK layout unavailable. Using fallback layout."},
        {"honoured", LayoutEngineKind::elk_layered, "elk-layered", ""},
        {"restored positions", LayoutEngineKind::elk_layered, "restored", ""},
        {"no engine ran", LayoutEngineKind::elk_layered, "", ""},
        {"not an ELK request", LayoutEngineKind::dagre, "grid-band", ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(elk_fallback_banner(c.requested, c.engine_used), c.banner);
    }
}

TEST(LayoutNotices, TheRequestMustBeTheActiveDocumentsAndNoFallbackInForce) {
    struct Case {
        const char* name;
        std::string request_path;
        bool present;
        std::int32_t fallback_code;
        std::size_t notices;
    };
    const Case cases[] = {
        {"the active document", "/p/a.mmd", true, 0, 1},
        {"another document", "/p/b.mmd", true, 0, 0},
        {"not present", "/p/a.mmd", false, 0, 0},
        {"a fallback in force", "/p/a.mmd", true, 3, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        AppState app;
        app.active_path = "/p/a.mmd";
        app.layout_engine = "grid-band";
        app.layout_request =
            DocumentLayoutRequest{c.request_path, LayoutRequestRecord{0, LayoutEngineKind::elk_layered, "elk"}, c.present};
        app.elk.fallback_code = c.fallback_code;
        refresh_layout_notices(app);
        EXPECT_EQ(app.document_status.layout_notices.size(), c.notices);
    }
}

TEST(LayoutFallback, AnElkOutcomeIsAppliedOnceAndOnlyTheFirstSuccessFits) {
    struct Step {
        const char* name;
        std::optional<ElkLayoutOutcome> outcome;
        bool with_ui;
        bool layout_failure;
        std::string notice;
        bool fit;
    };
    const Step steps[] = {
        {"nothing pending", std::nullopt, true, false, "(unchanged)", false},
        {"an empty answer is no answer", ElkLayoutOutcome{"", 200, 1}, true, false,
         "ELK layout unavailable. Using fallback layout.", false},
        {"a failure shown keeps its text", ElkLayoutOutcome{"", 500, 2}, true, true, "(unchanged)", false},
        {"the first success", ElkLayoutOutcome{"{}", 200, 3}, true, false, "(unchanged)", true},
        {"a second success", ElkLayoutOutcome{"{}", 200, 4}, true, false, "(unchanged)", false},
        {"without a window: success", ElkLayoutOutcome{"{}", 200, 5}, false, false, "", false},
        {"without a window: failure", ElkLayoutOutcome{"", 503, 6}, false, false,
         "ELK layout unavailable. Using fallback layout.", false},
    };
    AppState app;
    app.active_path = "/p/a.mmd";
    ui2::UIContext context;
    ui2::UIContext* ui = &context;
    for (const Step& step : steps) {
        SCOPED_TRACE(step.name);
        app.layout_notice = "(unchanged)";
        app.view.fit_pending = false;
        app.document_status.layout_failure =
            step.layout_failure ? std::optional(LayoutFailure{"router", "m", LayoutStage::engine_layout}) : std::nullopt;
        app.elk.pending = step.outcome;
        app.elk.fallback_code = 2;
        rebuild_with_fallback_layout(app, step.with_ui ? ui : nullptr);
        EXPECT_FALSE(app.elk.pending);
        EXPECT_FALSE(app.elk.active_request);
        EXPECT_EQ(app.layout_notice, step.notice);
        EXPECT_EQ(app.view.fit_pending, step.fit);
        if (step.outcome) {
            EXPECT_EQ(app.elk.fallback_code, 0);
        }
    }
}

}  // namespace
}  // namespace app
