/*
 * Runs the id allocator side by side with a plain reference that searches from suffix 2 on each
 * call, and expects the same ids from both. Random allocations and reservations are fed to the two
 * in lockstep, followed by a comparison of what each regards as taken. A second test covers what a
 * copied allocator shares with its source.
 */
#include <gtest/gtest.h>

#include <random>
#include <string>
#include <string_view>
#include <unordered_set>
#include <vector>

#include "model/id_allocator.hpp"
#include "util/unicode.hpp"

namespace {

// The plain algorithm: try every suffix from 2 up on each call.
class ReferenceAllocator {
public:
    void reserve(std::string_view id) {
        if (!id.empty()) taken_.insert(util::casefold_utf8(id));
    }
    bool contains(std::string_view id) const { return taken_.count(util::casefold_utf8(id)) != 0; }
    // The stem and the candidates go into the set without case folding, while reserve() and
    // contains() fold. This relies on make_id_stem() giving text that is already folded.
    std::string allocate(std::string_view preferred, std::string_view fallback) {
        const std::string stem = model::make_id_stem(preferred, fallback);
        if (taken_.insert(stem).second) return stem;
        for (unsigned long long n = 2;; ++n) {
            std::string candidate = stem + "-" + std::to_string(n);
            if (taken_.insert(candidate).second) return candidate;
        }
    }

private:
    std::unordered_set<std::string> taken_;
};

// Texts whose stems collide with each other and with suffixed ids.
const std::vector<std::string> kTexts = {
    "Api", "api", "API 2", "api-2", "Api-2-2", "api 3", "", "con", "Item", "item-2", "Straße", "STRASSE",
    "x", "X-1", "x-10", "  ", "Payment Service", "payment-service-2", "İstanbul", "item con",
};
const std::vector<std::string> kFallbacks = {"item", "element", "", "relationship"};

TEST(AllocatorSequence, MatchesPlainSuffixSearch) {
    for (std::uint32_t seed = 1; seed <= 150; ++seed) {
        // The standard fixes the output of mt19937, so the seed and operation number in a failure
        // message are enough to repeat the run.
        std::mt19937 random(seed);
        model::IdAllocator fast;
        ReferenceAllocator plain;
        std::vector<std::string> issued;
        auto pick = [&](const std::vector<std::string>& list) { return list[random() % list.size()]; };
        for (int op = 0; op < 300; ++op) {
            const std::uint32_t what = random() % 10;
            // Of ten draws, six allocate, three reserve a made-up suffix and one reserves an id
            // that was already issued, which must change nothing.
            if (what < 6) {
                const std::string text = pick(kTexts);
                const std::string fallback = pick(kFallbacks);
                const std::string id = fast.allocate(text, fallback);
                // An assertion and not an expectation, because after one difference the two sets
                // no longer match and later failures would mean little.
                ASSERT_EQ(id, plain.allocate(text, fallback)) << "seed " << seed << " op " << op << " " << text;
                issued.push_back(id);
            } else if (what < 9) {
                // Reserve a suffix ahead of the allocator, in another case.
                std::string id = model::make_id_stem(pick(kTexts), "item");
                // Gives suffixes 1 to 12. These leave gaps that the allocator must fill before it
                // skips ahead.
                id += "-" + std::to_string(random() % 12 + 1);
                if (random() % 2) id[0] = static_cast<char>(std::toupper(static_cast<unsigned char>(id[0])));
                fast.reserve(id);
                plain.reserve(id);
            } else if (!issued.empty()) {
                const std::string& id = issued[random() % issued.size()];
                fast.reserve(id);
                plain.reserve(id);
            }
        }
        for (const std::string& text : kTexts) {
            const std::string probe = model::make_id_stem(text, "item") + "-3";
            EXPECT_EQ(fast.contains(probe), plain.contains(probe)) << "seed " << seed << " " << probe;
        }
    }
}

// A copy carries its suffix memory but draws from its own set.
TEST(AllocatorSequence, CopiesContinueIndependently) {
    model::IdAllocator first({"a", "a-2"});
    EXPECT_EQ(first.allocate("a", "item"), "a-3");
    model::IdAllocator second = first;
    second.reserve("A-4");
    EXPECT_EQ(first.allocate("a", "item"), "a-4");
    // "a-4" is taken only in the copy's set by the reservation, so the copy moves on to "a-5". The
    // original then issues "a-5" too, as it does not see what the copy gave out.
    EXPECT_EQ(second.allocate("a", "item"), "a-5");
    EXPECT_EQ(first.allocate("a", "item"), "a-5");
}

}  // namespace
