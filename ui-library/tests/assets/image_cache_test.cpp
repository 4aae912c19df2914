/*
 * Exercises an image cache that decodes assets on demand, keeps the results within a byte budget
 * and evicts the least recently used first. A fake provider serves small SVGs with known decoded
 * sizes and counts reads, so a read count tells a cache hit from a fresh decode. Most checks
 * compare the cache's entry and byte totals with sums worked out from those sizes. The last test
 * runs loads and erases from several threads and then checks that the totals still agree with the
 * contents.
 */
#include "ui2/assets/image_cache.hpp"

#include <map>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include <gtest/gtest.h>

#include "../support/log_capture.hpp"
#include "ui2/core/log.hpp"

namespace {

using namespace ui2::assets;
using Bytes = std::vector<uint8_t>;

// An SVG of w x h user units: w * h * 4 pixel bytes at scale 1.
Bytes svg(int w, int h) {
    const std::string text = "<svg xmlns=\"http://www.w3.org/2000/svg\" width=\"" + std::to_string(w) +
                             "\" height=\"" + std::to_string(h) + "\"><rect width=\"" + std::to_string(w) +
                             "\" height=\"" + std::to_string(h) + "\" fill=\"#0f0\"/></svg>";
    return Bytes(text.begin(), text.end());
}

// Serves fixed bytes per id and counts the reads; any thread may read.
class CountingProvider : public IAssetProvider {
public:
    // Filled before loading starts and only read afterwards, so lookups need no lock. The
    // transparent comparator allows a search by string_view without building a string.
    std::map<std::string, Bytes, std::less<>> files;

    int reads(const std::string& id) const {
        std::lock_guard<std::mutex> lock(mutex_);
        const auto it = counts_.find(id);
        return it == counts_.end() ? 0 : it->second;
    }
    bool exists(std::string_view id) const override { return files.count(id) != 0; }
    ReadResult read_binary(std::string_view id) const override {
        {
            // The lock covers the counter alone; the mutex and the map are mutable because this
            // method is const.
            std::lock_guard<std::mutex> lock(mutex_);
            ++counts_[std::string(id)];
        }
        const auto it = files.find(id);
        if (it == files.end()) return {ReadStatus::not_found, {}, "Asset not found: " + std::string(id)};
        return {ReadStatus::read, it->second, ""};
    }
    TextReadResult read_text(std::string_view) const override { return {}; }
    std::string local_path(std::string_view, std::string*) const override { return {}; }

private:
    mutable std::mutex mutex_;
    mutable std::map<std::string, int> counts_;
};

class ImageCacheTest : public ::testing::Test {
protected:
    // The three SVGs decode to 56 bytes together, and the tests that need eviction lower the
    // budget themselves.
    ImageCacheTest() : cache({1.0f, 4096}) {
        provider.files["a.svg"] = svg(2, 2);   // 16 bytes
        provider.files["b.svg"] = svg(4, 2);   // 32 bytes
        provider.files["c.svg"] = svg(2, 1);   // 8 bytes
        provider.files["bad.png"] = Bytes{'n', 'o', 'p', 'e'};
    }
    // Loads a key that is expected to succeed. A failure is recorded but does not stop the test,
    // since gtest's ASSERT macros need a void function, so the result can be null and callers
    // check it before using it.
    std::shared_ptr<const ImageData> load(std::string_view key) {
        std::string error;
        auto image = cache.get_or_load(key, provider, &error);
        EXPECT_TRUE(image) << key << ": " << error;
        EXPECT_TRUE(error.empty());
        return image;
    }

    CountingProvider provider;
    ImageCache cache;
};

TEST_F(ImageCacheTest, SecondLoadSharesTheFirstDecode) {
    const auto first = load("a.svg");
    ASSERT_TRUE(first);
    EXPECT_EQ(first->width, 2);
    EXPECT_EQ(first->pixels.size(), 16u);
    // This compares pointers: the second call must return the same object, not an equal copy.
    EXPECT_EQ(load("a.svg"), first);
    EXPECT_EQ(provider.reads("a.svg"), 1);
    EXPECT_EQ(cache.bytes_used(), 16u);
}

TEST_F(ImageCacheTest, BudgetBelowOneImageStillAnswersButKeepsNothing) {
    // The image needs 16 bytes and the budget is 10. The caller still gets its pixels, but the
    // cache holds nothing, so the next load reads again.
    cache.set_byte_budget(10);
    const auto image = load("a.svg");
    ASSERT_TRUE(image);
    EXPECT_EQ(image->pixels.size(), 16u);
    EXPECT_EQ(cache.entry_count(), 0u);
    EXPECT_EQ(cache.bytes_used(), 0u);
    load("a.svg");
    EXPECT_EQ(provider.reads("a.svg"), 2);
}

TEST_F(ImageCacheTest, LoweringTheBudgetEvictsLeastRecentlyUsedFirst) {
    load("a.svg");
    load("b.svg");
    load("c.svg");
    load("a.svg");  // a is now the most recent, b the least
    EXPECT_EQ(cache.bytes_used(), 56u);
    // Going from 56 bytes to at most 40, dropping b (32) is enough and leaves 24. The next limit
    // of 20 then drops c (8), which is older than a, and leaves 16.
    cache.set_byte_budget(40);
    EXPECT_FALSE(cache.contains("b.svg"));
    EXPECT_TRUE(cache.contains("a.svg"));
    EXPECT_TRUE(cache.contains("c.svg"));
    EXPECT_EQ(cache.bytes_used(), 24u);
    cache.set_byte_budget(20);
    EXPECT_FALSE(cache.contains("c.svg"));
    EXPECT_TRUE(cache.contains("a.svg"));
    EXPECT_EQ(cache.bytes_used(), 16u);
}

TEST_F(ImageCacheTest, InsertingOverTheBudgetEvictsTheOldest) {
    cache.set_byte_budget(50);
    load("a.svg");
    load("c.svg");
    // This hit refreshes a. Without it a would be the oldest entry and would be evicted in place
    // of c.
    load("a.svg");
    load("b.svg");  // 56 bytes: c (least recent) goes
    EXPECT_TRUE(cache.contains("a.svg"));
    EXPECT_TRUE(cache.contains("b.svg"));
    EXPECT_FALSE(cache.contains("c.svg"));
    EXPECT_EQ(cache.bytes_used(), 48u);
}

TEST_F(ImageCacheTest, FailuresAreRetriedAndLoggedEachTime) {
    ui2_test::LogCapture log;
    for (int i = 0; i < 2; ++i) {
        // The preset text proves that a failure overwrites the caller's string. The second call
        // passes null, so the error argument is optional.
        std::string error = "stale";
        EXPECT_FALSE(cache.get_or_load("bad.png", provider, &error));
        EXPECT_EQ(error, "unknown image type");
        EXPECT_FALSE(cache.get_or_load("missing.png", provider, nullptr));
    }
    EXPECT_EQ(provider.reads("bad.png"), 2);
    EXPECT_EQ(log.count(ui2::log::Level::Warn, "ImageCache: failed to decode 'bad.png': unknown image type"), 2u);
    EXPECT_EQ(log.count(ui2::log::Level::Warn, "ImageCache: failed to decode 'missing.png': Asset not found: missing.png"),
              2u);
    EXPECT_EQ(cache.entry_count(), 0u);
}

TEST_F(ImageCacheTest, EraseForgetsOneKeyAndIgnoresUnknownOnes) {
    load("a.svg");
    load("c.svg");
    cache.erase("nothing.svg");
    EXPECT_EQ(cache.entry_count(), 2u);
    EXPECT_EQ(cache.bytes_used(), 24u);
    cache.erase("a.svg");
    EXPECT_FALSE(cache.contains("a.svg"));
    EXPECT_EQ(cache.bytes_used(), 8u);
    load("a.svg");
    EXPECT_EQ(provider.reads("a.svg"), 2);
    // The erased key's recency node went with it: eviction still balances.
    cache.set_byte_budget(0);
    EXPECT_EQ(cache.entry_count(), 0u);
    EXPECT_EQ(cache.bytes_used(), 0u);
}

TEST_F(ImageCacheTest, ConcurrentLoadsUnderATightBudgetStayConsistent) {
    cache.set_byte_budget(40);
    const std::vector<std::string> keys = {"a.svg", "b.svg", "c.svg"};
    std::vector<std::thread> threads;
    for (int t = 0; t < 4; ++t) {
        threads.emplace_back([&, t] {
            for (int i = 0; i < 30; ++i) {
                // Adding the thread's number staggers the keys, so different images are requested
                // at once. They total 56 bytes against a budget of 40, which keeps eviction going.
                const std::string& key = keys[static_cast<std::size_t>(t + i) % keys.size()];
                auto image = cache.get_or_load(key, provider, nullptr);
                // The shared pointer keeps the pixels alive even if another thread evicts or
                // erases the entry meanwhile.
                EXPECT_TRUE(image && !image->pixels.empty()) << key;
                if (i % 7 == 0) cache.erase(key);
            }
        });
    }
    for (auto& thread : threads) thread.join();
    EXPECT_LE(cache.bytes_used(), 40u);
    uint64_t sum = 0;
    for (const auto& key : keys) {
        // Asking contains first means load finds an entry already there and does not insert or
        // evict while the sum is being taken.
        if (cache.contains(key)) sum += load(key)->pixels.size();
    }
    EXPECT_EQ(sum, cache.bytes_used());
}

}  // namespace
