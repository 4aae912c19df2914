/*
 * Checks the ELK clients that work without a server and the gate that keeps calls away from a URL
 * that gave no answer. A HealthGatedElkClient asks the shared ElkServerHealth before passing a
 * call to its inner client, and records the outcome there afterwards. The fixture's settable clock
 * and a scripted inner client make the hold time and the number of calls sent exact.
 */
#include "layout/engines/elk_clients.hpp"

#include <gtest/gtest.h>

#include <thread>

#include "tests/support/scripted_elk_client.hpp"

namespace {

using namespace layout;
using namespace std::chrono_literals;
using layout::testing::ScriptedElkClient;

TEST(ElkClients, PendingAndPreloadedAnswers) {
    PendingElkClient pending;
    const ElkHttpResponse wait = pending.post_layout("http://a", "{}");
    EXPECT_TRUE(wait.pending);
    EXPECT_EQ(wait.status, 0);

    PreloadedElkClient preloaded(200, R"({"id":"root"})");
    for (const char* url : {"http://a", "", "anything"}) {
        const ElkHttpResponse answer = preloaded.post_layout(url, url);
        EXPECT_EQ(answer.status, 200);
        EXPECT_EQ(answer.body, R"({"id":"root"})");
        EXPECT_FALSE(answer.pending);
    }
}

class GatedClient : public ::testing::Test {
protected:
    std::chrono::nanoseconds now{1'000'000'000};
    // The clock lambda reads now through this, so a test moves time by assigning now, without
    // sleeping.
    ElkServerHealth health{[this] { return now; }};

    // A gated client whose inner client answers as given; returns the inner one.
    ScriptedElkClient* make(ElkHttpResponse answer, std::unique_ptr<HealthGatedElkClient>& gated) {
        auto inner = std::make_unique<ScriptedElkClient>(std::move(answer));
        // The raw pointer is taken before the move, which leaves inner null. It stays valid only
        // as long as gated keeps the client.
        ScriptedElkClient* seen = inner.get();
        gated = std::make_unique<HealthGatedElkClient>(std::move(inner), &health);
        return seen;
    }
};

// A default response, status 0 and not pending, counts as no answer. The failure at 1 s holds the
// URL until 31 s: a call at 30.999999999 s is still held, one at 31 s is sent, fails and starts
// the next hold, up to 61 s.
TEST_F(GatedClient, NoAnswerHoldsTheUrlOffForThirtySeconds) {
    std::unique_ptr<HealthGatedElkClient> gated;
    ScriptedElkClient* inner = make({}, gated);

    EXPECT_EQ(gated->post_layout("http://down", "{}").status, 0);
    EXPECT_EQ(health.failed_url(), "http://down");
    struct Step {
        std::chrono::nanoseconds at;
        std::size_t sent_after;
    };
    // Held calls leave failed_at alone, so the hold runs from the failure.
    for (const Step step : {Step{1'000'000'001ns, 1}, Step{30'999'999'999ns, 1}, Step{31'000'000'000ns, 2},
                            Step{60'999'999'999ns, 2}, Step{61'000'000'000ns, 3}}) {
        now = step.at;
        const ElkHttpResponse response = gated->post_layout("http://down", "{}");
        EXPECT_EQ(response.status, 0);
        EXPECT_FALSE(response.pending);
        EXPECT_EQ(inner->urls.size(), step.sent_after) << step.at.count();
    }
    EXPECT_EQ(health.failed_at(), 61'000'000'000ns);
}

TEST_F(GatedClient, AnyAnswerClearsTheUrl) {
    for (const ElkHttpResponse& answer : {ElkHttpResponse{500, "no", false}, ElkHttpResponse{0, "", true},
                                         ElkHttpResponse{200, "{}", false}}) {
        health.record("http://flaky", {});
        std::unique_ptr<HealthGatedElkClient> gated;
        ScriptedElkClient* inner = make(answer, gated);
        // Moves past the 30 s hold, since otherwise the gate would keep the call back and no
        // answer could clear the URL. Status 500 and a pending response count as answers too.
        now += 31s;
        gated->post_layout("http://flaky", "{}");
        EXPECT_EQ(health.failed_url(), "") << answer.status;
        EXPECT_TRUE(health.should_contact("http://flaky"));
        EXPECT_EQ(inner->urls.size(), 1u);
    }
}

TEST_F(GatedClient, OneUrlIsRemembered) {
    EXPECT_TRUE(health.should_contact(""));
    health.record("http://one", {});
    EXPECT_FALSE(health.should_contact("http://one"));
    EXPECT_TRUE(health.should_contact("http://two"));
    // An answer from another URL leaves the remembered one alone.
    health.record("http://two", {200, "{}", false});
    EXPECT_FALSE(health.should_contact("http://one"));
    // A failure of another URL replaces it.
    health.record("http://two", {});
    EXPECT_TRUE(health.should_contact("http://one"));
    EXPECT_FALSE(health.should_contact("http://two"));
}

TEST(ElkServerHealth, SharedByThreads) {
    ElkServerHealth health;
    std::vector<std::thread> threads;
    for (int t = 0; t < 4; ++t) {
        threads.emplace_back([&health, t] {
            const std::string url = "http://" + std::to_string(t % 2);
            for (int i = 0; i < 500; ++i) {
                health.record(url, i % 2 ? ElkHttpResponse{} : ElkHttpResponse{200, "{}", false});
                health.should_contact(url);
            }
        });
    }
    for (auto& thread : threads) thread.join();
    // The last iteration, i = 499, is odd and records a failure, so whichever thread records last
    // leaves its own URL behind, ending in 0 or 1.
    EXPECT_TRUE(health.failed_url() == "http://0" || health.failed_url() == "http://1");
}

}  // namespace
