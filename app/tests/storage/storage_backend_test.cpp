/*
 * Pins down what the storage interface answers when a backend overrides only the required members,
 * and how error texts are read. MinimalBackend keeps a log of removals, so the inherited
 * remove_files can be watched working through remove_file. The remaining tests feed texts to the
 * free functions that look for an HTTP status.
 */
#include "app/storage/storage_backend.hpp"

#include <gtest/gtest.h>

namespace app::storage {
namespace {

// Only what every backend must provide; removal fails for "missing".
class MinimalBackend final : public IStorageBackend {
public:
    bool write_file(std::string_view, std::string_view) override { return true; }
    std::optional<std::string> read_file(std::string_view) const override { return std::nullopt; }
    std::vector<std::string> list_diagram_files(const std::string&) const override { return {}; }
    bool rename_diagram(std::string_view, std::string_view) override { return false; }
    bool remove_file(std::string_view path) override {
        // Logged before the answer is decided, so a path whose removal fails appears in the log
        // too.
        removed.emplace_back(path);
        return path != "missing";
    }
    std::vector<std::string> removed;
};

// A backend that adds nothing answers as one with nothing pending.
TEST(StorageBackendDefaults, AnswerAsIfEverythingWereSettled) {
    MinimalBackend backend;
    EXPECT_FALSE(backend.supports_projects());
    EXPECT_FALSE(backend.supports_standalone_documents());
    EXPECT_FALSE(backend.create_file("a.mmd", "x"));
    EXPECT_EQ(backend.commit_state("a.mmd"), CommitState::committed);
    EXPECT_TRUE(backend.take_write_records().empty());
    EXPECT_TRUE(backend.is_path_free("a.mmd"));
    EXPECT_TRUE(backend.has_pending_work());
    EXPECT_EQ(backend.last_error(), "");
    EXPECT_EQ(backend.take_notice(), std::nullopt);
    EXPECT_FALSE(backend.is_local_only("a.mmd"));
    EXPECT_EQ(backend.status_value(), -1);

    std::vector<bool> answers;
    // Collects the answers in call order. The vector is checked without any waiting, so the
    // defaults have to call back before they return.
    const auto record = [&](bool ok) { answers.push_back(ok); };
    backend.when_committed({"a.mmd"}, record);
    backend.when_committed({"a.mmd"}, {});  // no callback: nothing to call
    backend.flush(record);
    backend.run_request("r", "b", record);
    backend.run_request("r", "b", {});
    // Three answers from five calls: one each from when_committed, flush and run_request with a
    // callback. The two calls given an empty function add nothing and must not try to call it.
    EXPECT_EQ(answers, (std::vector<bool>{true, true, true}));

    EXPECT_FALSE(backend.remove_files({"a", "missing", "c"}));
    EXPECT_EQ(backend.removed, (std::vector<std::string>{"a", "missing", "c"})) << "goes on after a failure";
    EXPECT_TRUE(backend.remove_files({}));
}

TEST(StorageErrorText, FindsTheQuotedHttpStatus) {
    // A status is "HTTP " in capitals followed by exactly three digits, so 40 and 4040 are both
    // refused and give -1. The search goes on after a refused match: in "HTTP 12 then HTTP 401."
    // the 12 is passed over and 401 is found, with the full stop ending the number.
    const std::pair<const char*, int> cases[] = {
        {"upload failed: HTTP 404 Not Found", 404},
        {"HTTP 403", 403},
        {"HTTP 40 short", -1},
        {"HTTP 4040 long", -1},
        {"HTTP/1.1 401 Unauthorized", -1},
        {"HTTP x then HTTP 500", 500},
        {"HTTP 12 then HTTP 401.", 401},
        {"HTTP ", -1},
        {"http 401", -1},
        {"", -1},
    };
    for (const auto& [text, status] : cases) EXPECT_EQ(http_status_in_text(text), status) << text;
}

TEST(StorageErrorText, SignInStatusesAreAuthRelated) {
    const std::pair<const char*, bool> cases[] = {
        {"HTTP 401", true}, {"HTTP 403", true}, {"HTTP 501", true},
        {"HTTP 500", false}, {"HTTP 404", false}, {"no status", false},
    };
    for (const auto& [text, related] : cases) EXPECT_EQ(is_auth_related_storage_error(text), related) << text;
}

}  // namespace
}  // namespace app::storage
