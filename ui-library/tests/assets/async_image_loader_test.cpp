/*
 * Drives the image loader through whole loads using fakes for the GPU, the reader and the wake-up
 * call, so a test decides when each step happens. A request marks a path as pending,
 * process_completions hands the read out, the reader's answer is decoded on a worker or inside the
 * frame, and a later process_completions uploads the texture and returns an event. Requests for a
 * path that is still loading share its event. The tests also cover failures, the byte budget,
 * invalidation, reads answered after the loader is gone, and loading through an asset provider.
 */
#include "ui2/assets/async_image_loader.hpp"

#include <chrono>
#include <condition_variable>
#include <fstream>
#include <iterator>
#include <map>
#include <memory>
#include <mutex>
#include <set>
#include <stdexcept>
#include <string>
#include <thread>
#include <vector>

#include <gtest/gtest.h>

#include "../support/log_capture.hpp"
#include "ui2/core/log.hpp"

namespace {

using ui2::AsyncImageLoader;
using ui2::TextureHandle;
using namespace ui2::assets;
using Bytes = std::vector<uint8_t>;
using Events = std::vector<AsyncImageLoader::LoadEvent>;

// A missing file fails the test but still returns empty bytes. The image's single pixel is 10, 20,
// 30, 40, which a later test looks for in the uploaded texture.
Bytes png_1x1() {
    std::ifstream in(std::string(KORVANE_TEST_DATA) + "/images/rgba_1x1.png", std::ios::binary);
    EXPECT_TRUE(in);
    return Bytes{std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

// w x h user units: w * h * 4 bytes at scale 1.
Bytes svg(int w, int h) {
    const std::string text = "<svg xmlns=\"http://www.w3.org/2000/svg\" width=\"" + std::to_string(w) +
                             "\" height=\"" + std::to_string(h) + "\"/>";
    return Bytes(text.begin(), text.end());
}

constexpr SvgRasterOptions kScale1{1.0f, 4096};

// Hands out handles and keeps the live ones; can be told to fail.
class FakeTextureFactory : public ui2::ITextureFactory {
public:
    std::map<uint32_t, Bytes> live;  // index -> first pixel
    int created = 0;
    int destroyed = 0;
    bool throw_next = false;
    bool null_next = false;

    TextureHandle create_texture(const ImageData& image) override {
        // Both failure flags clear themselves, so just one upload fails. Neither path raises the
        // created count, which lets tests show that no texture was made.
        if (throw_next) {
            throw_next = false;
            throw std::runtime_error("gpu lost");
        }
        if (null_next) {
            null_next = false;
            return {};
        }
        // Pixels must be tightly packed, four bytes each, with no padding at the end of a row.
        EXPECT_EQ(image.pixels.size(), static_cast<std::size_t>(image.width) * image.height * 4u);
        ++created;
        // Indices start at 1 and are not reused, so a handle to a destroyed texture can never look
        // live again.
        const TextureHandle handle{next_++, 1};
        live[handle.index] = Bytes(image.pixels.begin(), image.pixels.begin() + 4);
        return handle;
    }
    void destroy_texture(TextureHandle handle) override {
        ++destroyed;
        // Erasing an unknown index returns 0, so destroying a texture twice fails here.
        EXPECT_EQ(live.erase(handle.index), 1u) << "texture " << handle.index << " destroyed twice or never made";
    }
    bool is_live(TextureHandle handle) const { return live.count(handle.index) != 0; }

private:
    uint32_t next_ = 1;
};

// Keeps every read until the test answers it, from any thread.
class FakeReader {
public:
    struct Read {
        std::string path;
        AsyncImageLoader::ReadCompletion completion;
    };

    // The returned function refers to this object, so the reader must outlive the loader's use of
    // it. A path's prepared behaviour is chosen in this order: immediate answer, throw, drop; a
    // path without one is stored until the test answers it.
    AsyncImageLoader::ReadFunction function() {
        return [this](std::string path, AsyncImageLoader::ReadCompletion completion) {
            // The lock is still held when an immediate answer is delivered, so that completion
            // must not call back into this reader.
            std::lock_guard<std::mutex> lock(mutex_);
            ++count_[path];
            if (auto it = answers_.find(path); it != answers_.end()) {
                // A copy, so the prepared answer stays in place for further reads of the path.
                const ReadResult answer = it->second;
                completion(answer);  // answered before the read function returns
                return;
            }
            if (auto it = throws_.find(path); it != throws_.end()) throw std::runtime_error(it->second);
            // Returning destroys the completion without calling it, and the loader has to notice
            // that by itself.
            if (drops_.count(path)) return;  // the completion is dropped uncalled
            reads_.push_back({std::move(path), std::move(completion)});
        };
    }
    // Reads of `path` are answered at once with `result`.
    void answer_immediately(const std::string& path, ReadResult result) { answers_[path] = std::move(result); }
    // The functions that prepare a path's behaviour take no lock, so call them before the read is
    // handed out.
    void throw_on(const std::string& path, const std::string& what) { throws_[path] = what; }
    void drop(const std::string& path) { drops_.insert(path); }

    int reads_of(const std::string& path) {
        std::lock_guard<std::mutex> lock(mutex_);
        return count_[path];
    }
    std::size_t outstanding() {
        std::lock_guard<std::mutex> lock(mutex_);
        return reads_.size();
    }
    // Hands the stored reads to the caller. Destroying the returned list drops the completions
    // that were not called.
    std::vector<Read> take() {
        std::lock_guard<std::mutex> lock(mutex_);
        return std::move(reads_);
    }
    // Answers the outstanding read of `path`.
    void answer(const std::string& path, ReadResult result) {
        // The completion is moved out under the lock but called after the lock is released, so
        // code that it triggers can use the reader again.
        AsyncImageLoader::ReadCompletion completion;
        {
            std::lock_guard<std::mutex> lock(mutex_);
            for (auto it = reads_.begin(); it != reads_.end(); ++it) {
                if (it->path == path) {
                    completion = std::move(it->completion);
                    reads_.erase(it);
                    break;
                }
            }
        }
        // Stops here when there is no such read, because calling the empty function would throw.
        ASSERT_TRUE(completion) << "no outstanding read of " << path;
        completion(std::move(result));
    }

private:
    std::mutex mutex_;
    std::vector<Read> reads_;
    std::map<std::string, int> count_;
    std::map<std::string, ReadResult> answers_;
    std::map<std::string, std::string> throws_;
    std::set<std::string> drops_;
};

// Counts wake-ups; lets a test wait for one, with a bound.
class Waker {
public:
    AsyncImageLoader::WakeFunction function() {
        return [this] {
            std::lock_guard<std::mutex> lock(mutex_);
            ++wakes_;
            cv_.notify_all();
        };
    }
    int count() {
        std::lock_guard<std::mutex> lock(mutex_);
        return wakes_;
    }
    // Waits for the count to pass the one the caller saw earlier, not for the next notification,
    // so a wake-up that came before the wait is not lost. Returns false after ten seconds.
    bool wait_beyond(int seen) {
        std::unique_lock<std::mutex> lock(mutex_);
        return cv_.wait_for(lock, std::chrono::seconds(10), [&] { return wakes_ > seen; });
    }

private:
    std::mutex mutex_;
    std::condition_variable cv_;
    int wakes_ = 0;
};

ReadResult bytes(Bytes b) { return {ReadStatus::read, std::move(b), ""}; }

// Runs frames until `n` events arrived; fails instead of hanging.
Events drain(AsyncImageLoader& loader, Waker& waker, std::size_t n) {
    Events all;
    for (int round = 0; round < 1000 && all.size() < n; ++round) {
        // The count must be read before the completions are taken. If it is 3 here and a worker
        // finishes just after the collection, it becomes 4 and the wait returns at once; read
        // afterwards, that wake-up would be missed and the wait would run into its limit.
        const int seen = waker.count();
        for (auto& event : loader.process_completions()) all.push_back(std::move(event));
        if (all.size() < n && !waker.wait_beyond(seen)) break;
    }
    // Also fails when the last round brought more events than expected, not only when too few
    // arrived.
    EXPECT_EQ(all.size(), n) << "load events did not arrive";
    return all;
}

// The loader is the last member and so is destroyed first, while the factory, reader and waker
// that it refers to still exist.
struct Fixture {
    FakeTextureFactory factory;
    FakeReader reader;
    Waker waker;
    std::unique_ptr<AsyncImageLoader> loader;

    explicit Fixture(int32_t threads, SvgRasterOptions svg = kScale1) {
        loader = std::make_unique<AsyncImageLoader>(factory, nullptr, threads, reader.function(), svg,
                                                    waker.function());
    }
    // Loads `path` with `data` through the reader; returns its event.
    AsyncImageLoader::LoadEvent load(const std::string& path, Bytes data) {
        // The path must be neither loaded nor failed, otherwise no read is handed out and there is
        // nothing to answer.
        loader->request_texture(path);
        EXPECT_TRUE(loader->process_completions().empty());  // hands the read out
        reader.answer(path, bytes(std::move(data)));
        Events events = drain(*loader, waker, 1);
        // When no event came, drain has already failed the test; the default event only avoids
        // reading an empty list.
        return events.empty() ? AsyncImageLoader::LoadEvent{} : std::move(events[0]);
    }
};

TEST(AsyncImageLoader, PlaceholdersAreOnePixelGreyAndRedAndAllTexturesGoWithTheLoader) {
    Fixture f(1);
    AsyncImageLoader& loader = *f.loader;
    ASSERT_TRUE(loader.loading_texture().valid());
    EXPECT_EQ(f.factory.live.at(loader.loading_texture().index), (Bytes{128, 128, 128, 255}));
    EXPECT_EQ(f.factory.live.at(loader.failed_texture().index), (Bytes{255, 0, 0, 255}));
    EXPECT_TRUE(loader.has_wake_function());
    EXPECT_TRUE(loader.process_completions().empty());

    const TextureHandle ready = f.load("a.png", png_1x1()).texture;
    const TextureHandle retired = f.load("b.png", png_1x1()).texture;
    // Invalidation only retires the texture, because something may still be showing it.
    loader.invalidate("b.png");
    EXPECT_TRUE(f.factory.is_live(retired));
    EXPECT_TRUE(f.factory.is_live(ready));
    f.loader.reset();
    EXPECT_TRUE(f.factory.live.empty());
    // The loader has to give back the ready texture, the retired one and both placeholders, each
    // exactly once.
    EXPECT_EQ(f.factory.destroyed, f.factory.created);
}

TEST(AsyncImageLoader, RequestsForOnePathShareOneReadAndOneEvent) {
    Fixture f(2);
    AsyncImageLoader& loader = *f.loader;
    std::vector<std::string> calls;
    loader.request_for_element("pic.png", 7, [&](TextureHandle, bool ok) { calls.push_back(ok ? "first" : "x"); });
    EXPECT_EQ(f.waker.count(), 1);  // the next frame hands the read out
    EXPECT_EQ(loader.request_texture("pic.png", [&](TextureHandle, bool ok) { calls.push_back(ok ? "second" : "x"); }),
              loader.loading_texture());
    loader.request_for_element("pic.png", 9);
    // Id 0 stands for no element: it joins the load but is missing from the event's list of ids
    // below.
    loader.request_for_element("pic.png", 0);
    // Only the first request wakes the frame; the later ones join a load that is already queued.
    EXPECT_EQ(f.waker.count(), 1);
    EXPECT_TRUE(loader.is_pending("pic.png"));
    // A pending path has no texture to look up yet.
    EXPECT_FALSE(loader.lookup("pic.png"));

    EXPECT_TRUE(loader.process_completions().empty());
    EXPECT_EQ(f.reader.reads_of("pic.png"), 1);
    loader.request_for_element("pic.png", 11);  // joins while the read is out
    f.reader.answer("pic.png", bytes(png_1x1()));
    Events events = drain(loader, f.waker, 1);
    ASSERT_EQ(events.size(), 1u);
    const auto& event = events[0];
    EXPECT_EQ(event.path, "pic.png");
    EXPECT_TRUE(event.ok);
    EXPECT_TRUE(event.error.empty());
    EXPECT_EQ(event.element_ids, (std::vector<uint32_t>{7, 9, 11}));
    ASSERT_EQ(event.callbacks.size(), 2u);
    // The event only carries the callbacks, in the order of the requests; running them is the
    // caller's job.
    for (const auto& callback : event.callbacks) callback(event.texture, event.ok);
    EXPECT_EQ(calls, (std::vector<std::string>{"first", "second"}));
    EXPECT_EQ(f.factory.live.at(event.texture.index), (Bytes{10, 20, 30, 40}));

    EXPECT_EQ(f.reader.reads_of("pic.png"), 1);
    EXPECT_FALSE(loader.is_pending("pic.png"));
    EXPECT_TRUE(loader.is_ready("pic.png"));
    const auto found = loader.lookup("pic.png");
    ASSERT_TRUE(found);
    EXPECT_EQ(found->texture, event.texture);
    EXPECT_EQ(found->width, 1);
    const AsyncImageLoader::TextureEntry info = loader.texture_info("pic.png");
    EXPECT_EQ(info.byte_size, 4u);
    EXPECT_EQ(loader.bytes_in_use(), 4u);
}

TEST(AsyncImageLoader, SettledPathsAnswerAtOnceAndReportThroughTheNextFrame) {
    Fixture f(1);
    AsyncImageLoader& loader = *f.loader;
    const TextureHandle texture = f.load("ok.svg", svg(3, 2)).texture;
    // Answered with not_found at once, so the path settles as failed within a single frame.
    f.reader.answer_immediately("bad.png", {ReadStatus::not_found, {}, "Asset not found: bad.png"});
    loader.request_texture("bad.png");
    ASSERT_EQ(loader.process_completions().size(), 1u);

    // Without a callback nothing is posted.
    EXPECT_EQ(loader.request_texture("ok.svg"), texture);
    EXPECT_EQ(loader.request_texture("bad.png"), loader.failed_texture());
    EXPECT_TRUE(loader.process_completions().empty());

    int answered = 0;
    EXPECT_EQ(loader.request_texture("ok.svg", [&](TextureHandle, bool) { ++answered; }), texture);
    EXPECT_EQ(loader.request_texture("bad.png", [&](TextureHandle, bool) { ++answered; }), loader.failed_texture());
    // Unlike request_texture without a callback, an element request posts an event even when it
    // names no element and the path is settled.
    loader.request_for_element("ok.svg", 0);
    loader.request_for_element("bad.png", 4);
    const Events events = loader.process_completions();
    // One event per request, in request order: settled paths are not merged the way pending ones
    // are.
    ASSERT_EQ(events.size(), 4u);
    EXPECT_TRUE(events[0].ok);
    EXPECT_EQ(events[0].texture, texture);
    EXPECT_EQ(events[0].width, 3);
    EXPECT_EQ(events[0].height, 2);
    EXPECT_EQ(events[0].callbacks.size(), 1u);
    EXPECT_FALSE(events[1].ok);
    EXPECT_EQ(events[1].texture, loader.failed_texture());
    EXPECT_EQ(events[1].error, "Asset not found: bad.png");
    EXPECT_EQ(events[1].width, 0);
    EXPECT_TRUE(events[2].ok);
    EXPECT_TRUE(events[2].element_ids.empty());
    EXPECT_TRUE(events[2].callbacks.empty());
    EXPECT_EQ(events[3].element_ids, (std::vector<uint32_t>{4}));
    EXPECT_EQ(events[3].error, "Asset not found: bad.png");
    // Neither the loaded path nor the failed one is read a second time.
    EXPECT_EQ(f.reader.reads_of("ok.svg"), 1);
    EXPECT_EQ(f.reader.reads_of("bad.png"), 1);
    EXPECT_EQ(answered, 0);  // the loader never calls them itself
}

TEST(AsyncImageLoader, DisplaySizeComesFromTheImage) {
    Fixture f(1, {2.0f, 4096});
    // At scale 2 the 5 x 3 image becomes 10 x 6 pixels, which take 240 bytes, while the event
    // still reports 5 x 3 as the size to lay out.
    const auto event = f.load("icon.svg", svg(5, 3));
    EXPECT_TRUE(event.ok) << event.error;
    EXPECT_EQ(event.width, 5);
    EXPECT_EQ(event.height, 3);
    EXPECT_EQ(f.loader->texture_info("icon.svg").byte_size, 10u * 6u * 4u);  // rasterised at twice the size
}

// One way for a load to go wrong: arrange prepares the fakes, error is the message expected in the
// event, and logged is an error line to look for, or empty to skip that check.
struct FailureCase {
    const char* name;
    std::function<void(FakeReader&, FakeTextureFactory&)> arrange;
    std::string error;
    std::string logged;
};

// GoogleTest finds this by argument-dependent lookup and prints the case's name instead of its raw
// bytes.
void PrintTo(const FailureCase& c, std::ostream* os) { *os << c.name; }

class AsyncImageLoaderFailure : public ::testing::TestWithParam<FailureCase> {};

TEST_P(AsyncImageLoaderFailure, PathFailsWithItsMessage) {
    const FailureCase& c = GetParam();
    // With 0 threads the decoding happens inside the frame, with 2 it happens on workers; both
    // must report the same failure.
    for (int32_t threads : {0, 2}) {
        SCOPED_TRACE(threads);
        ui2_test::LogCapture log;
        Fixture f(threads);
        AsyncImageLoader& loader = *f.loader;
        // Must come after the loader is built. Its constructor uploads the two placeholders, and a
        // failure flag set earlier would hit one of those instead of the image.
        c.arrange(f.reader, f.factory);
        int made = f.factory.created;
        loader.request_for_element("x.png", 3);
        Events events = loader.process_completions();
        // Only the NotAnImage case leaves a read waiting, and it gets bytes that match no image
        // format.
        if (f.reader.outstanding() != 0) f.reader.answer("x.png", bytes(Bytes{'n', 'o', 'p', 'e'}));
        // Depending on the case and the thread count, the first frame may already have delivered
        // the event.
        if (events.empty()) events = drain(loader, f.waker, 1);
        ASSERT_EQ(events.size(), 1u);
        EXPECT_FALSE(events[0].ok);
        EXPECT_EQ(events[0].error, c.error);
        EXPECT_EQ(events[0].texture, loader.failed_texture());
        EXPECT_EQ(events[0].element_ids, (std::vector<uint32_t>{3}));
        EXPECT_TRUE(loader.has_failed("x.png"));
        EXPECT_FALSE(loader.is_pending("x.png"));
        EXPECT_EQ(loader.error_message("x.png"), c.error);
        const auto info = loader.texture_info("x.png");
        EXPECT_EQ(info.texture, loader.failed_texture());
        EXPECT_EQ(info.width, 0);
        EXPECT_EQ(info.byte_size, 0u);
        // The path points at the shared failure placeholder, so a failed load must not create a
        // texture of its own.
        EXPECT_EQ(f.factory.created, made);
        EXPECT_EQ(loader.bytes_in_use(), 0u);
        if (!c.logged.empty()) {
            EXPECT_EQ(log.count(ui2::log::Level::Error, c.logged), 1u);
        }
        // Failed stays failed: no new read.
        EXPECT_EQ(loader.request_texture("x.png"), loader.failed_texture());
        EXPECT_EQ(f.reader.reads_of("x.png"), 1);
    }
}

// The rows go through the stages of a load in order: read, decode, upload. The lambda at the end
// turns the row's name into the test's name, so names may contain only letters, digits and
// underscores.
INSTANTIATE_TEST_SUITE_P(
    Cases, AsyncImageLoaderFailure,
    ::testing::Values(
        FailureCase{"ReadFailed",
                    [](FakeReader& r, FakeTextureFactory&) {
                        r.answer_immediately("x.png", {ReadStatus::failed, {}, "Connection refused"});
                    },
                    "Connection refused", ""},
        FailureCase{"ReadThrows", [](FakeReader& r, FakeTextureFactory&) { r.throw_on("x.png", "No route"); },
                    "No route", ""},
        FailureCase{"CompletionDropped", [](FakeReader& r, FakeTextureFactory&) { r.drop("x.png"); },
                    "Image read ended without a result", ""},
        FailureCase{"NotAnImage", [](FakeReader&, FakeTextureFactory&) {}, "unknown image type", ""},
        FailureCase{"UploadThrows",
                    [](FakeReader& r, FakeTextureFactory& t) {
                        r.answer_immediately("x.png", bytes(png_1x1()));
                        t.throw_next = true;
                    },
                    "image texture upload failed", "create_from_image threw for 'x.png': gpu lost"},
        FailureCase{"UploadGivesNoTexture",
                    [](FakeReader& r, FakeTextureFactory& t) {
                        r.answer_immediately("x.png", bytes(png_1x1()));
                        t.null_next = true;
                    },
                    "image texture upload failed", ""}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(AsyncImageLoader, WithoutWorkersDecodingHappensInsideTheFrame) {
    Fixture f(0);
    // With an answer ready at once and no workers, reading, decoding and uploading all fit into
    // one process_completions call, so no wake-up is needed.
    f.reader.answer_immediately("a.png", bytes(png_1x1()));
    f.loader->request_texture("a.png");
    const Events events = f.loader->process_completions();
    ASSERT_EQ(events.size(), 1u);
    EXPECT_TRUE(events[0].ok);
}

TEST(AsyncImageLoader, EvictionFollowsUseAndSparesTexturesOnScreen) {
    Fixture f(0);
    AsyncImageLoader& loader = *f.loader;
    const TextureHandle a = f.load("a.svg", svg(2, 2)).texture;  // 16 bytes
    const TextureHandle b = f.load("b.svg", svg(4, 2)).texture;  // 32
    const TextureHandle c = f.load("c.svg", svg(2, 1)).texture;  // 8
    // 16 + 32 + 8 = 56.
    EXPECT_EQ(loader.bytes_in_use(), 56u);

    loader.set_byte_budget(56);
    loader.collect_garbage({});
    EXPECT_EQ(loader.bytes_in_use(), 56u);  // at the budget: nothing goes

    // A lookup counts as use and makes a.svg the most recent; without it a.svg would be the first
    // to be evicted.
    ASSERT_TRUE(loader.lookup("a.svg"));  // use order now b, c, a
    loader.set_byte_budget(30);
    // Dropping the 32 bytes of b.svg leaves 24, which is within 30, so eviction stops after one
    // texture.
    loader.collect_garbage({});
    EXPECT_FALSE(f.factory.is_live(b));
    EXPECT_FALSE(loader.is_ready("b.svg"));
    EXPECT_FALSE(loader.lookup("b.svg"));
    EXPECT_TRUE(f.factory.is_live(a));
    EXPECT_TRUE(f.factory.is_live(c));
    EXPECT_EQ(loader.bytes_in_use(), 24u);

    // Even a budget of zero must not remove a texture that is named as shown.
    loader.set_byte_budget(0);
    const std::vector<TextureHandle> shown = {a, c};
    loader.collect_garbage(shown);
    EXPECT_EQ(loader.bytes_in_use(), 24u);  // shown textures stay over the budget
    const std::vector<TextureHandle> only_c = {c};
    loader.collect_garbage(only_c);
    // With only c passed as shown, a loses its protection and 8 bytes remain.
    EXPECT_FALSE(f.factory.is_live(a));
    EXPECT_TRUE(f.factory.is_live(c));
    EXPECT_EQ(loader.bytes_in_use(), 8u);

    // An evicted path loads again on request.
    loader.set_byte_budget(1024);
    EXPECT_TRUE(f.load("b.svg", svg(4, 2)).ok);
    EXPECT_EQ(f.reader.reads_of("b.svg"), 2);
    // The reloaded 32 bytes plus the 8 of c.svg.
    EXPECT_EQ(loader.bytes_in_use(), 40u);
}

TEST(AsyncImageLoader, InvalidateRetiresUntilNothingShowsTheTexture) {
    Fixture f(0);
    AsyncImageLoader& loader = *f.loader;
    const TextureHandle a = f.load("a.png", png_1x1()).texture;

    loader.request_texture("pending.png");
    // Hands the read out, so the path is in flight when it is invalidated.
    loader.process_completions();
    loader.invalidate("pending.png");
    // Invalidation leaves a load in progress alone; it still settles further down when the reader
    // answers.
    EXPECT_TRUE(loader.is_pending("pending.png"));

    loader.invalidate("a.png");
    EXPECT_FALSE(loader.is_ready("a.png"));
    // A retired texture no longer counts as in use, although it has not been destroyed yet.
    EXPECT_EQ(loader.bytes_in_use(), 0u);
    EXPECT_EQ(loader.texture_info("a.png").texture, loader.failed_texture());
    const std::vector<TextureHandle> shown = {a};
    loader.collect_garbage(shown);
    EXPECT_TRUE(f.factory.is_live(a));
    // Nothing shows the texture any more, so this collection destroys it.
    loader.collect_garbage({});
    EXPECT_FALSE(f.factory.is_live(a));

    // Failed paths are retried only after invalidation.
    f.reader.answer("pending.png", {ReadStatus::failed, {}, "gone"});
    ASSERT_EQ(loader.process_completions().size(), 1u);
    loader.invalidate_all();
    EXPECT_FALSE(loader.has_failed("pending.png"));
    EXPECT_TRUE(loader.error_message("pending.png").empty());
    EXPECT_TRUE(f.load("pending.png", png_1x1()).ok);
    // The texture was dropped by the first invalidation, so this needs a second read, as the
    // counts below confirm.
    EXPECT_TRUE(f.load("a.png", png_1x1()).ok);
    EXPECT_EQ(f.reader.reads_of("a.png"), 2);
    EXPECT_EQ(f.reader.reads_of("pending.png"), 2);
}

TEST(AsyncImageLoader, AnswersAfterDestructionAreDropped) {
    // Built without the fixture so that the loader can go first while the test still holds reads
    // to answer. Three paths cover three states: answered before the destruction, answered after
    // it, and never answered.
    FakeTextureFactory factory;
    FakeReader reader;
    Waker waker;
    auto loader = std::make_unique<AsyncImageLoader>(factory, nullptr, 2, reader.function(), kScale1, waker.function());
    loader->request_texture("late.png");
    loader->request_texture("never.png");
    loader->request_texture("queued.png");
    loader->process_completions();
    reader.answer("queued.png", bytes(png_1x1()));  // in the inbox, not yet taken
    // Taken before the loader goes, so an upload caused by the late answer would show as a higher
    // count.
    const int made = factory.created;
    loader.reset();
    EXPECT_TRUE(factory.live.empty());

    std::vector<FakeReader::Read> reads = reader.take();
    ASSERT_EQ(reads.size(), 2u);
    // The completion runs on another thread with the loader already gone, so it may only use state
    // that it keeps alive itself.
    std::thread late([&] { reads[0].completion(bytes(png_1x1())); });
    late.join();
    reads.clear();  // the other completion is dropped uncalled
    EXPECT_EQ(factory.created, made);
}

// Without a read function the workers read through the provider and the
// image cache.
class MapProvider : public IAssetProvider {
public:
    // The transparent comparison lets find take a string_view without building a string first.
    std::map<std::string, Bytes, std::less<>> files;
    // Mutable because reading is const in the interface, while workers can read at the same time
    // and have to count under the lock.
    mutable std::mutex mutex;
    mutable int reads = 0;
    bool exists(std::string_view id) const override { return files.count(id) != 0; }
    ReadResult read_binary(std::string_view id) const override {
        std::lock_guard<std::mutex> lock(mutex);
        // Counted before the lookup, so a read of a missing file counts as well.
        ++reads;
        const auto it = files.find(id);
        if (it == files.end()) return {ReadStatus::not_found, {}, "Asset not found: " + std::string(id)};
        return bytes(it->second);
    }
    TextReadResult read_text(std::string_view) const override { return {}; }
    std::string local_path(std::string_view, std::string*) const override { return {}; }
};

TEST(AsyncImageLoader, WorkersLoadThroughTheProvider) {
    ui2_test::LogCapture log;
    MapProvider provider;
    provider.files["a.png"] = png_1x1();
    provider.files["b.svg"] = svg(3, 1);
    FakeTextureFactory factory;
    Waker waker;
    // The empty read function is what makes the loader use the provider.
    AsyncImageLoader loader(factory, &provider, 2, {}, kScale1, waker.function());
    EXPECT_TRUE(loader.has_wake_function());
    for (const char* path : {"a.png", "b.svg", "missing.png", "a.png"}) loader.request_texture(path);
    // Four requests but three events, because the second a.png joins the first.
    Events events = drain(loader, waker, 3);
    // Workers finish in no fixed order, so the events are looked up by path.
    std::map<std::string, AsyncImageLoader::LoadEvent> by_path;
    for (auto& event : events) by_path[event.path] = std::move(event);
    EXPECT_TRUE(by_path["a.png"].ok);
    EXPECT_EQ(by_path["b.svg"].width, 3);
    EXPECT_FALSE(by_path["missing.png"].ok);
    EXPECT_EQ(by_path["missing.png"].error, "Asset not found: missing.png");
    EXPECT_EQ(log.count(ui2::log::Level::Warn, "ImageCache: failed to decode 'missing.png'"), 1u);
    EXPECT_EQ(provider.reads, 3);

    // Invalidation drops the cached image too: the next request reads again.
    loader.invalidate("a.png");
    loader.request_texture("a.png");
    EXPECT_EQ(drain(loader, waker, 1).size(), 1u);
    // Three reads before plus one now; an answer from the image cache would have left the count at
    // 3.
    EXPECT_EQ(provider.reads, 4);
}

TEST(AsyncImageLoader, ARequestAfterTheWorkerFinishedJoinsThatLoad) {
    MapProvider provider;
    provider.files["a.png"] = png_1x1();
    FakeTextureFactory factory;
    Waker waker;
    AsyncImageLoader loader(factory, &provider, 1, {}, kScale1, waker.function());
    loader.request_for_element("a.png", 1);
    ASSERT_TRUE(waker.wait_beyond(0));  // the worker pushed its completion
    loader.request_for_element("a.png", 2);
    // The finished load was still waiting to be collected when the second request came, so one
    // event carries both ids after a single read.
    const Events events = loader.process_completions();
    ASSERT_EQ(events.size(), 1u);
    EXPECT_EQ(events[0].element_ids, (std::vector<uint32_t>{1, 2}));
    EXPECT_EQ(provider.reads, 1);
}

TEST(AsyncImageLoader, MissingProviderFailsInsteadOfHanging) {
    FakeTextureFactory factory;
    Waker waker;
    // There is neither a read function nor a provider, so nothing can ever deliver the bytes. The
    // loader has to settle the path with an error, or it would stay pending forever.
    AsyncImageLoader loader(factory, nullptr, 0, {}, kScale1, waker.function());
    loader.request_texture("a.png");
    const Events events = drain(loader, waker, 1);
    ASSERT_EQ(events.size(), 1u);
    EXPECT_FALSE(events[0].ok);
    EXPECT_EQ(events[0].error, "No asset provider to read the image");
}

}  // namespace
