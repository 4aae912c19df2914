/*
 * Runs export_document on short texts and watches when it calls the callback that can start a
 * layout server. The callback must run before the export decides whether an ELK engine may be
 * used, because it can publish the port that this decision looks for. Both tests set the
 * environment variables first, since the outcome depends on them.
 */
#include "app/cli/export_pipeline.hpp"

#include <gtest/gtest.h>

#include "tests/support/scoped_env.hpp"

namespace {

using layout::LayoutEngineKind;

constexpr const char* kPlain = "flowchart TD\n  A --> B\n";
constexpr const char* kAsksElk = "---\nconfig:\n  layout: elk\n---\nflowchart TD\n  A --> B\n";

TEST(ExportDocument, ArmsTheLayoutServerOnlyWhenTheLayoutCanReachElk) {
    // Nothing may answer on the port: an ELK layout falls back at once.
    app::testing::ScopedEnv env;
    env.set("ELK_SERVER_URL", "http://127.0.0.1:9");
    env.set("KORVANE_BUNDLED_ELK_PORT", nullptr);
    struct Case {
        const char* name;
        const char* text;
        std::optional<LayoutEngineKind> engine;
        bool armed;
    };
    const Case cases[] = {
        {"plain flowchart", kPlain, std::nullopt, false},
        {"front matter asks for ELK", kAsksElk, std::nullopt, true},
        {"directive asks for ELK", "%%{init: {\"layout\": \"elk\"}}%%\nflowchart TD\n  A --> B\n", std::nullopt,
         true},
        {"command line overrides the document", kAsksElk, LayoutEngineKind::dagre, false},
        {"command line asks for ELK", kPlain, LayoutEngineKind::elk_layered, true},
        {"gantt chart", "gantt\n  dateFormat YYYY-MM-DD\n  Task a :a1, 2024-01-01, 3d\n", std::nullopt, false},
    };
    for (const Case& c : cases) {
        app::cli::CliOptions options;
        options.engine = c.engine;
        // Without this the ELK rows could be refused instead of falling back, and the status check
        // below would fail.
        options.allow_network_layout = true;
        int calls = 0;
        const app::cli::ExportResult result =
            app::cli::export_document(c.text, "", options, [&calls] { ++calls; });
        EXPECT_EQ(result.status, app::cli::ExportStatus::exported) << c.name << ": " << result.message;
        EXPECT_FALSE(result.svg.empty()) << c.name;
        // Exactly one call is expected, so arming the server twice for one document fails as well.
        EXPECT_EQ(calls, c.armed ? 1 : 0) << c.name;
    }
}

TEST(ExportDocument, ArmsBeforeRefusingAnElkEngineWithoutTheNetworkFlag) {
    app::testing::ScopedEnv env;
    env.set("ELK_SERVER_URL", nullptr);
    env.set("KORVANE_BUNDLED_ELK_PORT", nullptr);
    app::cli::CliOptions options;
    // allow_network_layout keeps its default here; the refusal at the end depends on that.
    options.engine = LayoutEngineKind::elk_layered;
    int calls = 0;
    // An armed launcher publishes its port, which lifts the refusal.
    const app::cli::ExportResult served =
        app::cli::export_document(kPlain, "", options, [&calls] {
            ++calls;
            ::setenv("KORVANE_BUNDLED_ELK_PORT", "9", 1);
        });
    EXPECT_EQ(calls, 1);
    EXPECT_EQ(served.status, app::cli::ExportStatus::exported) << served.message;

    // The callback above left its port in the process environment. Unless it is reset, the second
    // export would find it and not be refused.
    env.set("KORVANE_BUNDLED_ELK_PORT", nullptr);
    const app::cli::ExportResult refused = app::cli::export_document(kPlain, "", options, [] {});
    EXPECT_EQ(refused.status, app::cli::ExportStatus::failed);
    EXPECT_NE(refused.message.find("requires a network service"), std::string::npos) << refused.message;
}

}  // namespace
