#pragma once

#include <atomic>
#include <condition_variable>
#include <cstdint>
#include <deque>
#include <functional>
#include <list>
#include <memory>
#include <mutex>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <thread>
#include <unordered_map>
#include <unordered_set>
#include <utility>
#include <vector>

#include "ui2/assets/asset_provider.hpp"
#include "ui2/assets/image_cache.hpp"
#include "ui2/assets/image_data.hpp"
#include "ui2/assets/read_result.hpp"
#include "ui2/assets/texture_factory.hpp"

namespace ui2 {

// Turns image references into textures without blocking the UI thread: one
// read and one decode per reference in flight, decoding on worker threads,
// uploads in one batch per process_completions, one texture per reference
// until it is invalidated or evicted.
//
// Every public operation belongs to the UI thread. The read function and the
// wake function are the only things called from elsewhere.
class AsyncImageLoader {
public:
    using RequestCallback = std::function<void(TextureHandle texture, bool ok)>;
    using ReadCompletion = std::function<void(assets::ReadResult)>;
    // Must call the completion once, from any thread and at any later time,
    // or throw at once. A completion dropped uncalled fails the read.
    using ReadFunction = std::function<void(std::string path, ReadCompletion completion)>;
    using WakeFunction = std::function<void()>;

    struct LoadEvent {
        std::string path;
        std::vector<uint32_t> element_ids;
        std::vector<RequestCallback> callbacks;
        TextureHandle texture;  // the failed placeholder when not ok
        int32_t width = 0;      // display size; 0 on failure
        int32_t height = 0;
        bool ok = false;
        std::string error;
    };

    struct TextureEntry {
        TextureHandle texture;
        int32_t width = 0;  // display size
        int32_t height = 0;
        uint64_t byte_size = 0;  // uploaded pixel bytes; 0 for a failure
    };

    struct TextureInfo {
        TextureHandle texture;
        int32_t width = 0;
        int32_t height = 0;
    };

    // `texture_factory` (and `asset_provider`, when given) must outlive the
    // loader. Without a read function the workers read through the provider.
    AsyncImageLoader(ITextureFactory& texture_factory, const assets::IAssetProvider* asset_provider,
                     int32_t thread_count, ReadFunction read_fn, assets::SvgRasterOptions svg_settings,
                     WakeFunction wake);
    // Stops and joins the workers; results that arrive later are dropped.
    ~AsyncImageLoader();
    AsyncImageLoader(const AsyncImageLoader&) = delete;
    AsyncImageLoader& operator=(const AsyncImageLoader&) = delete;

    // The path's texture when it is settled (the failed placeholder for a
    // failed path), else the loading placeholder. A settled path with a
    // callback reports to it through the next process_completions.
    TextureHandle request_texture(std::string_view path, RequestCallback callback = {});
    // As request_texture for an element (0: none); a settled path always
    // yields an event.
    void request_for_element(std::string_view path, uint32_t element_id, RequestCallback callback = {});

    std::optional<TextureInfo> lookup(std::string_view path);
    TextureEntry texture_info(std::string_view path) const;
    bool is_pending(std::string_view path) const;
    bool is_ready(std::string_view path) const;
    bool has_failed(std::string_view path) const;
    std::string error_message(std::string_view path) const;
    TextureHandle loading_texture() const noexcept { return loading_placeholder_; }
    TextureHandle failed_texture() const noexcept { return failed_placeholder_; }
    bool has_wake_function() const noexcept;
    // Texture bytes and the image cache together.
    void set_byte_budget(uint64_t bytes);
    uint64_t bytes_in_use() const noexcept { return bytes_in_use_; }

    // Uploads what finished since the last call; one event per request batch,
    // in completion order. The caller invokes the events' callbacks.
    std::vector<LoadEvent> process_completions();
    // Destroys retired textures that `in_use` no longer holds, then evicts
    // unused textures, least recently used first, until the budget is met.
    void collect_garbage(std::span<const TextureHandle> in_use);
    // A ready or failed path is forgotten (its texture retired); a pending
    // one is left alone.
    void invalidate(std::string_view path);
    void invalidate_all();

private:
    struct PendingTask {
        std::string path;
        std::vector<RequestCallback> callbacks;
        std::vector<uint32_t> element_ids;
        std::optional<assets::ReadResult> read_result;
    };
    using TaskPtr = std::shared_ptr<PendingTask>;

    struct ReadCompletions {
        std::mutex mutex;
        std::deque<std::pair<TaskPtr, assets::ReadResult>> entries;
        bool open = true;
        WakeFunction wake;
    };
    struct ReadAnswer;

    struct Completion {
        TaskPtr task;  // null in a settled completion
        std::string path;
        std::shared_ptr<const assets::ImageData> image;
        std::vector<RequestCallback> callbacks;
        std::vector<uint32_t> element_ids;
        TextureHandle texture;
        int32_t width = 0;
        int32_t height = 0;
        std::string error;
        bool settled = false;
    };

    struct Upload {
        TextureHandle texture;
        bool ok = false;
        int32_t width = 0;
        int32_t height = 0;
        uint64_t byte_size = 0;
    };

    struct KeyHash {
        using is_transparent = void;
        std::size_t operator()(std::string_view key) const noexcept { return std::hash<std::string_view>{}(key); }
    };
    template <class V>
    using PathMap = std::unordered_map<std::string, V, KeyHash, std::equal_to<>>;
    using PathSet = std::unordered_set<std::string, KeyHash, std::equal_to<>>;

    // A texture map entry and its place in the use order.
    struct TextureSlot {
        TextureEntry entry;
        std::list<std::string>::iterator position;
    };

    bool enqueue_request(std::string_view path, uint32_t element_id, RequestCallback callback);
    void pump_async_reads();
    void worker_loop();
    void decode_read_result(const TaskPtr& task, assets::ReadResult result);
    void complete_task(const TaskPtr& task, std::shared_ptr<const assets::ImageData> image, std::string error);
    void push_completion(Completion completion);
    void post_settled_completion(std::string_view path, uint32_t element_id, RequestCallback callback,
                                 const TextureEntry& entry);
    Upload upload_completion(const Completion& completion);
    // Under the query lock.
    void store_texture(const std::string& path, const TextureEntry& entry);
    void touch(TextureSlot& slot);
    TextureEntry entry_or_failed(std::string_view path) const;

    ITextureFactory& texture_factory_;
    const assets::IAssetProvider* asset_provider_;
    ReadFunction read_fn_;
    const assets::SvgRasterOptions svg_settings_;
    assets::ImageCache image_cache_;

    // Work queue, under the loader lock.
    std::mutex loader_mutex_;
    std::condition_variable work_cv_;
    std::deque<TaskPtr> request_queue_;
    std::deque<TaskPtr> decode_queue_;
    PathMap<TaskPtr> pending_;
    bool stopping_ = false;
    std::vector<std::thread> workers_;

    // Completion list, under the completion lock.
    std::mutex completion_mutex_;
    std::vector<Completion> completions_;
    std::atomic<bool> completions_pending_{false};

    // Path status, under the query lock.
    mutable std::mutex query_mutex_;
    PathSet in_flight_;
    PathSet ready_;
    PathSet failed_;
    PathMap<TextureSlot> textures_;
    std::list<std::string> texture_order_;  // least recently used first
    PathMap<std::string> errors_;

    // UI thread only.
    uint64_t bytes_in_use_ = 0;
    uint64_t byte_budget_ = 67108864;
    std::vector<TextureHandle> retired_;
    TextureHandle loading_placeholder_;
    TextureHandle failed_placeholder_;

    std::shared_ptr<ReadCompletions> inbox_;
};

}  // namespace ui2
