/*
 * Turns image paths into textures without making the requester wait, sharing one load among
 * requests for the same path. A request queues a task. Without a read function, workers load it
 * through image_cache_; with one, process_completions starts the read, and the bytes are decoded
 * by a worker or in place. Results wait as completions until process_completions uploads them,
 * updates the path's state and returns events carrying the callbacks. loader_mutex_ covers tasks
 * and queues, query_mutex_ the state per path; code that needs both takes loader_mutex_ first.
 */
#include "ui2/assets/async_image_loader.hpp"

#include <algorithm>
#include <exception>

#include "ui2/assets/image_decode.hpp"
#include "ui2/core/log.hpp"

namespace ui2 {
namespace {

constexpr const char* kUploadFailed = "image texture upload failed";
constexpr const char* kReadDropped = "Image read ended without a result";
constexpr const char* kReadThrew = "Image read failed";
constexpr const char* kNoProvider = "No asset provider to read the image";

bool contains(std::span<const TextureHandle> handles, TextureHandle handle) {
    return std::find(handles.begin(), handles.end(), handle) != handles.end();
}

assets::ImageData one_pixel(uint8_t r, uint8_t g, uint8_t b) {
    assets::ImageData image;
    image.width = 1;
    image.height = 1;
    image.pixels = {r, g, b, 255};
    return image;
}

}  // namespace

// The answer of one outstanding read. Whoever calls it first, or its
// destruction uncalled, settles the read; later calls are ignored. It holds
// the inbox weakly, so an answer after the loader is gone goes nowhere.
struct AsyncImageLoader::ReadAnswer {
    std::weak_ptr<ReadCompletions> inbox;
    TaskPtr task;
    std::atomic<bool> answered{false};

    ReadAnswer(std::weak_ptr<ReadCompletions> box, TaskPtr t) : inbox(std::move(box)), task(std::move(t)) {}
    ReadAnswer(const ReadAnswer&) = delete;
    ReadAnswer& operator=(const ReadAnswer&) = delete;
    ~ReadAnswer() {
        if (answered.load()) return;
        try {
            deliver({assets::ReadStatus::failed, {}, kReadDropped});
        } catch (...) {
            // Nothing can report from here; the path stays pending.
        }
    }

    // False when the read was already settled.
    bool claim() { return !answered.exchange(true); }

    // May run on whatever thread the reader answers from. It only puts the result in the inbox;
    // the decoding is arranged later by pump_async_reads.
    void deliver(assets::ReadResult result) {
        if (!claim()) return;
        // The strong reference keeps the mutex and the wake function alive until this call ends,
        // even if the loader is destroyed meanwhile.
        const std::shared_ptr<ReadCompletions> box = inbox.lock();
        if (!box) return;
        {
            std::lock_guard<std::mutex> lock(box->mutex);
            if (!box->open) return;
            box->entries.emplace_back(task, std::move(result));
        }
        // Called after the lock is released, so a wake function that leads back to the inbox does
        // not deadlock.
        if (box->wake) box->wake();
    }
};

AsyncImageLoader::AsyncImageLoader(ITextureFactory& texture_factory, const assets::IAssetProvider* asset_provider,
                                   int32_t thread_count, ReadFunction read_fn, assets::SvgRasterOptions svg_settings,
                                   WakeFunction wake)
    : texture_factory_(texture_factory),
      asset_provider_(asset_provider),
      read_fn_(std::move(read_fn)),
      svg_settings_(svg_settings),
      image_cache_(svg_settings),
      inbox_(std::make_shared<ReadCompletions>()) {
    inbox_->wake = std::move(wake);
    image_cache_.set_byte_budget(byte_budget_);
    loading_placeholder_ = texture_factory_.create_texture(one_pixel(128, 128, 128));
    failed_placeholder_ = texture_factory_.create_texture(one_pixel(255, 0, 0));
    // With a read function zero workers is allowed, because pump_async_reads then decodes in
    // place. Without one, only workers drain request_queue_, so at least one is needed: a
    // thread_count of 0 gives 0 workers in the first case and 1 in the second.
    const int32_t workers = read_fn_ ? std::max(thread_count, 0) : std::max(thread_count, 1);
    workers_.reserve(static_cast<std::size_t>(workers));
    // Threads start last because worker_loop uses read_fn_, the queues and the inbox, which must
    // be set up by then.
    for (int32_t i = 0; i < workers; ++i) workers_.emplace_back([this] { worker_loop(); });
}

AsyncImageLoader::~AsyncImageLoader() {
    std::deque<std::pair<TaskPtr, assets::ReadResult>> late_reads;
    {
        // Closing the inbox comes first: an answer arriving from now on sees open as false and is
        // dropped.
        std::lock_guard<std::mutex> lock(inbox_->mutex);
        inbox_->open = false;
        late_reads.swap(inbox_->entries);
    }
    // Emptied outside the lock, since releasing tasks can run the destructors of whatever their
    // callbacks captured.
    late_reads.clear();

    std::deque<TaskPtr> requests, decodes;
    PathMap<TaskPtr> pending;
    {
        std::lock_guard<std::mutex> lock(loader_mutex_);
        requests.swap(request_queue_);
        decodes.swap(decode_queue_);
        pending.swap(pending_);
        // Set under the mutex that the workers wait with, so no worker can miss it between testing
        // its condition and going to sleep. A worker still decoding finishes that image, and
        // complete_task then discards it.
        stopping_ = true;
    }
    work_cv_.notify_all();
    // Textures and the inbox may only go after this, because a running worker can still reach
    // inbox_ through push_completion.
    for (std::thread& worker : workers_) worker.join();

    for (const auto& [path, slot] : textures_) {
        // Every failed path shares failed_placeholder_, so it is skipped here and destroyed once
        // further down.
        if (slot.entry.texture != failed_placeholder_ && slot.entry.texture.valid()) {
            texture_factory_.destroy_texture(slot.entry.texture);
        }
    }
    for (TextureHandle texture : retired_) texture_factory_.destroy_texture(texture);
    if (loading_placeholder_.valid()) texture_factory_.destroy_texture(loading_placeholder_);
    if (failed_placeholder_.valid()) texture_factory_.destroy_texture(failed_placeholder_);

    // Reads still held by the reader now find the inbox gone.
    inbox_.reset();
    read_fn_ = nullptr;
}

// Returns true when the path is already ready or failed, in which case the callback is not stored
// and the caller must post a settled completion. Returns false when a load was started or joined.
// A failed path counts as settled, so it is not tried again until invalidate clears it.
bool AsyncImageLoader::enqueue_request(std::string_view path, uint32_t element_id, RequestCallback callback) {
    {
        std::lock_guard<std::mutex> loader_lock(loader_mutex_);
        std::lock_guard<std::mutex> query_lock(query_mutex_);
        if (ready_.find(path) != ready_.end() || failed_.find(path) != failed_.end()) {
            const auto slot = textures_.find(path);
            // Asking for a settled path also marks its texture as recently used, which delays its
            // eviction.
            if (slot != textures_.end()) touch(slot->second);
            return true;
        }
        if (in_flight_.find(path) != in_flight_.end()) {
            const auto it = pending_.find(path);
            if (it != pending_.end()) {
                // Joins the load already under way. Element id 0 means that no element is
                // attached, so it is not recorded.
                if (element_id != 0) it->second->element_ids.push_back(element_id);
                if (callback) it->second->callbacks.push_back(std::move(callback));
            }
            return false;
        }
        in_flight_.emplace(path);
        auto task = std::make_shared<PendingTask>();
        task->path = std::string(path);
        if (element_id != 0) task->element_ids.push_back(element_id);
        if (callback) task->callbacks.push_back(std::move(callback));
        request_queue_.push_back(task);
        pending_.emplace(task->path, std::move(task));
    }
    // With a read function the read only starts in process_completions, so its caller has to be
    // woken for new requests as well as for results.
    if (read_fn_ && inbox_->wake) inbox_->wake();
    work_cv_.notify_one();
    return false;
}

TextureHandle AsyncImageLoader::request_texture(std::string_view path, RequestCallback callback) {
    // Passes a copy, because the callback is needed again below if the path turns out to be
    // settled.
    const bool settled = enqueue_request(path, 0, callback);
    if (!settled) return loading_placeholder_;
    const TextureEntry entry = texture_info(path);
    if (callback) post_settled_completion(path, 0, std::move(callback), entry);
    return entry.texture;
}

void AsyncImageLoader::request_for_element(std::string_view path, uint32_t element_id, RequestCallback callback) {
    if (!enqueue_request(path, element_id, callback)) return;
    post_settled_completion(path, element_id, std::move(callback), texture_info(path));
}

// Answers a request for a settled path through the completion queue, so its callback arrives in an
// event from process_completions like any other, not inside the request call. No task or image is
// attached; the stored entry and error text are copied in.
void AsyncImageLoader::post_settled_completion(std::string_view path, uint32_t element_id, RequestCallback callback,
                                               const TextureEntry& entry) {
    Completion completion;
    completion.path = std::string(path);
    if (callback) completion.callbacks.push_back(std::move(callback));
    if (element_id != 0) completion.element_ids.push_back(element_id);
    completion.texture = entry.texture;
    completion.width = entry.width;
    completion.height = entry.height;
    completion.error = error_message(path);
    completion.settled = true;
    push_completion(std::move(completion));
}

// Starts the queued reads, then takes in the answers that have arrived. Neither lock is held while
// read_fn_ runs, and a reader that answers at once has its result handled in this same call.
void AsyncImageLoader::pump_async_reads() {
    std::deque<TaskPtr> requests;
    {
        std::lock_guard<std::mutex> lock(loader_mutex_);
        requests.swap(request_queue_);
    }
    for (const TaskPtr& task : requests) {
        // The reader's completion shares ownership of this answer. When the last copy goes away
        // unused, the destructor reports the read as failed, so the path does not stay in flight.
        auto answer = std::make_shared<ReadAnswer>(inbox_, task);
        try {
            read_fn_(task->path, [answer](assets::ReadResult result) { answer->deliver(std::move(result)); });
        } catch (const std::exception& e) {
            // The reader may have answered before it threw. Only the first claim counts, otherwise
            // the task would complete twice.
            if (answer->claim()) complete_task(task, nullptr, e.what());
        } catch (...) {
            if (answer->claim()) complete_task(task, nullptr, kReadThrew);
        }
        // A reader that kept no completion has failed the read by now.
    }

    std::deque<std::pair<TaskPtr, assets::ReadResult>> arrived;
    {
        std::lock_guard<std::mutex> lock(inbox_->mutex);
        arrived.swap(inbox_->entries);
    }
    for (auto& [task, result] : arrived) {
        // A failed read has nothing to decode, so it is completed here without troubling a worker.
        if (workers_.empty() || result.status != assets::ReadStatus::read) {
            decode_read_result(task, std::move(result));
            continue;
        }
        {
            std::lock_guard<std::mutex> lock(loader_mutex_);
            task->read_result = std::move(result);
            decode_queue_.push_back(task);
        }
        work_cv_.notify_one();
    }
}

void AsyncImageLoader::worker_loop() {
    // With a read function, request_queue_ belongs to pump_async_reads and workers see only tasks
    // whose bytes have arrived. The choice holds for the life of the thread.
    std::deque<TaskPtr>& queue = read_fn_ ? decode_queue_ : request_queue_;
    for (;;) {
        TaskPtr task;
        std::optional<assets::ReadResult> read;
        {
            std::unique_lock<std::mutex> lock(loader_mutex_);
            work_cv_.wait(lock, [&] { return stopping_ || !queue.empty(); });
            if (stopping_) return;
            task = std::move(queue.front());
            queue.pop_front();
            // Takes the bytes out under the lock. The result stays empty for tasks from
            // request_queue_, which selects the asset provider path below.
            read.swap(task->read_result);
        }
        if (read) {
            decode_read_result(task, std::move(*read));
        } else if (asset_provider_ == nullptr) {
            complete_task(task, nullptr, kNoProvider);
        } else {
            std::string error;
            auto image = image_cache_.get_or_load(task->path, *asset_provider_, &error);
            complete_task(task, std::move(image), std::move(error));
        }
    }
}

// Runs on a worker, or on the thread calling process_completions. A failed read or decode still
// yields a completion, with no image and an error text, so that the requesters hear of it.
void AsyncImageLoader::decode_read_result(const TaskPtr& task, assets::ReadResult result) {
    if (result.status != assets::ReadStatus::read) {
        complete_task(task, nullptr, std::move(result.error));
        return;
    }
    std::shared_ptr<const assets::ImageData> image;
    std::string error;
    try {
        assets::DecodeResult decoded =
            assets::decode_image(result.bytes.data(), result.bytes.size(), task->path, svg_settings_);
        if (decoded.ok) {
            image = std::make_shared<const assets::ImageData>(std::move(decoded.image));
        } else {
            error = std::move(decoded.error);
        }
    } catch (const std::exception& e) {
        error = e.what();
    }
    complete_task(task, std::move(image), std::move(error));
}

void AsyncImageLoader::complete_task(const TaskPtr& task, std::shared_ptr<const assets::ImageData> image,
                                     std::string error) {
    std::string path;
    {
        std::lock_guard<std::mutex> lock(loader_mutex_);
        // Once shutdown has begun nobody will collect results, so the image is dropped.
        if (stopping_) return;
        path = task->path;
    }
    Completion completion;
    // The task travels along instead of its callbacks, because more requests can join it until
    // process_completions collects them.
    completion.task = task;
    completion.path = std::move(path);
    completion.image = std::move(image);
    completion.error = std::move(error);
    push_completion(std::move(completion));
}

void AsyncImageLoader::push_completion(Completion completion) {
    bool first = false;
    {
        std::lock_guard<std::mutex> lock(completion_mutex_);
        // Wakes only when the queue goes from empty to filled: three results pushed before the
        // next drain cause one wake, and that drain takes all three.
        first = completions_.empty();
        completions_.push_back(std::move(completion));
        completions_pending_.store(true);
    }
    if (first && inbox_->wake) inbox_->wake();
}

// Reads are pumped first, so images decoded in place are already in the batch taken below.
// Callbacks are not run here; they are handed over in the returned events.
std::vector<AsyncImageLoader::LoadEvent> AsyncImageLoader::process_completions() {
    if (read_fn_) pump_async_reads();
    std::vector<LoadEvent> events;
    if (!completions_pending_.load()) return events;
    std::vector<Completion> batch;
    {
        std::lock_guard<std::mutex> lock(completion_mutex_);
        batch.swap(completions_);
        // Cleared under the same lock as the swap, so a completion pushed right afterwards sets
        // the flag again and is not overlooked.
        completions_pending_.store(false);
    }
    events.reserve(batch.size());
    for (Completion& completion : batch) {
        if (completion.task) {
            std::lock_guard<std::mutex> lock(loader_mutex_);
            // Taking the lists and dropping the pending_ entry happen under one lock, so no
            // request can add itself to a list that has already been taken.
            completion.callbacks = std::move(completion.task->callbacks);
            completion.element_ids = std::move(completion.task->element_ids);
            const auto it = pending_.find(completion.path);
            if (it != pending_.end() && it->second == completion.task) pending_.erase(it);
        }
        const Upload upload = upload_completion(completion);
        // A settled completion only repeats what is stored; handling it as a new load would put a
        // zero byte_size into the slot and upset later accounting.
        if (!completion.settled) {
            if (upload.ok) bytes_in_use_ += upload.byte_size;
            const TextureEntry entry = upload.ok ? TextureEntry{upload.texture, upload.width, upload.height, upload.byte_size}
                                                 : TextureEntry{failed_placeholder_, 0, 0, 0};
            std::lock_guard<std::mutex> lock(query_mutex_);
            store_texture(completion.path, entry);
        }
        LoadEvent event;
        event.path = completion.path;
        event.element_ids = std::move(completion.element_ids);
        event.callbacks = std::move(completion.callbacks);
        event.texture = upload.texture;
        event.width = upload.ok ? upload.width : 0;
        event.height = upload.ok ? upload.height : 0;
        event.ok = upload.ok;
        if (!upload.ok) event.error = completion.error.empty() ? kUploadFailed : completion.error;
        events.push_back(std::move(event));
    }
    {
        // The path becomes ready or failed only after its texture slot is stored, so whoever sees
        // it as ready also finds the entry. events[i] matches batch[i] because the loop above adds
        // exactly one event per completion.
        std::lock_guard<std::mutex> lock(query_mutex_);
        for (std::size_t i = 0; i < batch.size(); ++i) {
            if (batch[i].settled) continue;
            const LoadEvent& event = events[i];
            in_flight_.erase(event.path);
            if (event.ok) {
                ready_.insert(event.path);
                failed_.erase(event.path);
                errors_.erase(event.path);
            } else {
                failed_.insert(event.path);
                errors_.insert_or_assign(event.path, event.error);
            }
        }
    }
    return events;
}

// Called only from process_completions, which keeps texture creation off the workers. Without an
// image, or when creation throws or returns an invalid handle, the result is the shared failed
// placeholder with ok false.
AsyncImageLoader::Upload AsyncImageLoader::upload_completion(const Completion& completion) {
    Upload failed{failed_placeholder_, false, 0, 0, 0};
    if (completion.settled) {
        const bool ok = completion.texture.valid() && completion.texture != failed_placeholder_;
        return {completion.texture, ok, completion.width, completion.height, 0};
    }
    if (!completion.image) return failed;
    TextureHandle texture;
    try {
        texture = texture_factory_.create_texture(*completion.image);
    } catch (const std::exception& e) {
        ui2::log::write_line(ui2::log::Level::Error, "create_from_image threw for '{}': {}", completion.path, e.what());
        return failed;
    }
    if (!texture.valid()) return failed;
    // Reports the display size but charges the budget with pixels.size(), which is 4 for a one by
    // one image such as the placeholders.
    return {texture, true, completion.image->display_width(), completion.image->display_height(),
            completion.image->pixels.size()};
}

// The caller must hold query_mutex_. texture_order_ runs from least to most recently used, and
// each slot keeps its own position in it. Failed paths get a slot too, with width 0.
void AsyncImageLoader::store_texture(const std::string& path, const TextureEntry& entry) {
    const auto it = textures_.find(path);
    if (it != textures_.end()) {
        it->second.entry = entry;
        touch(it->second);
        return;
    }
    texture_order_.push_back(path);
    textures_.emplace(path, TextureSlot{entry, std::prev(texture_order_.end())});
}

void AsyncImageLoader::touch(TextureSlot& slot) {
    // Splicing within one list moves the node without invalidating the stored position.
    texture_order_.splice(texture_order_.end(), texture_order_, slot.position);
}

AsyncImageLoader::TextureEntry AsyncImageLoader::entry_or_failed(std::string_view path) const {
    const auto it = textures_.find(path);
    return it == textures_.end() ? TextureEntry{failed_placeholder_, 0, 0, 0} : it->second.entry;
}

// Gives a result only for ready paths with a real size, and counts as a use. texture_info, by
// contrast, leaves the order alone and falls back to the failed placeholder.
std::optional<AsyncImageLoader::TextureInfo> AsyncImageLoader::lookup(std::string_view path) {
    std::lock_guard<std::mutex> lock(query_mutex_);
    if (ready_.find(path) == ready_.end()) return std::nullopt;
    const auto it = textures_.find(path);
    if (it == textures_.end()) return std::nullopt;
    const TextureEntry& entry = it->second.entry;
    if (entry.width <= 0 || entry.height <= 0) return std::nullopt;
    touch(it->second);
    return TextureInfo{entry.texture, entry.width, entry.height};
}

AsyncImageLoader::TextureEntry AsyncImageLoader::texture_info(std::string_view path) const {
    std::lock_guard<std::mutex> lock(query_mutex_);
    return entry_or_failed(path);
}

// Stays true until process_completions has handled the result, even if decoding finished earlier.
bool AsyncImageLoader::is_pending(std::string_view path) const {
    std::lock_guard<std::mutex> lock(query_mutex_);
    return in_flight_.find(path) != in_flight_.end();
}

bool AsyncImageLoader::is_ready(std::string_view path) const {
    std::lock_guard<std::mutex> lock(query_mutex_);
    return ready_.find(path) != ready_.end();
}

bool AsyncImageLoader::has_failed(std::string_view path) const {
    std::lock_guard<std::mutex> lock(query_mutex_);
    return failed_.find(path) != failed_.end();
}

std::string AsyncImageLoader::error_message(std::string_view path) const {
    std::lock_guard<std::mutex> lock(query_mutex_);
    const auto it = errors_.find(path);
    return it == errors_.end() ? std::string() : it->second;
}

bool AsyncImageLoader::has_wake_function() const noexcept { return static_cast<bool>(inbox_->wake); }

// The same limit applies separately to textures and to image_cache_. Lowering it destroys no
// texture here; that waits for the next collect_garbage.
void AsyncImageLoader::set_byte_budget(uint64_t bytes) {
    byte_budget_ = bytes;
    image_cache_.set_byte_budget(bytes);
}

void AsyncImageLoader::invalidate(std::string_view path) {
    {
        std::lock_guard<std::mutex> lock(query_mutex_);
        // A path still loading is left alone, since its result has yet to be stored.
        if (in_flight_.find(path) != in_flight_.end()) return;
        if (const auto it = ready_.find(path); it != ready_.end()) ready_.erase(it);
        if (const auto it = failed_.find(path); it != failed_.end()) failed_.erase(it);
        if (const auto it = textures_.find(path); it != textures_.end()) {
            // Width 0 marks a failed entry, whose texture is the shared placeholder. Real textures
            // are retired, not destroyed, because they may still be in use; their bytes leave the
            // count at once.
            if (it->second.entry.width > 0) {
                bytes_in_use_ -= it->second.entry.byte_size;
                retired_.push_back(it->second.entry.texture);
            }
            texture_order_.erase(it->second.position);
            textures_.erase(it);
        }
        if (const auto it = errors_.find(path); it != errors_.end()) errors_.erase(it);
    }
    image_cache_.erase(path);
}

void AsyncImageLoader::invalidate_all() {
    std::vector<std::string> paths;
    {
        std::lock_guard<std::mutex> lock(query_mutex_);
        // Works from a copy, because invalidate locks query_mutex_ itself and removes entries from
        // this list.
        paths.assign(texture_order_.begin(), texture_order_.end());
    }
    for (const std::string& path : paths) invalidate(path);
}

// in_use must name every texture still needed, since anything else may be destroyed. Retired
// textures go regardless of the budget; live ones are evicted only when over it.
void AsyncImageLoader::collect_garbage(std::span<const TextureHandle> in_use) {
    std::vector<TextureHandle> kept;
    std::vector<TextureHandle> released;
    for (TextureHandle texture : retired_) (contains(in_use, texture) ? kept : released).push_back(texture);
    retired_.swap(kept);
    for (TextureHandle texture : released) texture_factory_.destroy_texture(texture);

    if (bytes_in_use_ <= byte_budget_) return;
    std::vector<TextureHandle> evicted;
    std::vector<std::string> evicted_paths;
    {
        std::lock_guard<std::mutex> lock(query_mutex_);
        // Evicts from the least recently used end and stops once within budget. With a budget of
        // 100 and unused textures of 20, 40 and 70, oldest first, the total falls from 130 to 110
        // to 70, and the last one stays.
        for (auto at = texture_order_.begin(); at != texture_order_.end() && bytes_in_use_ > byte_budget_;) {
            const auto it = textures_.find(*at);
            if (it == textures_.end() || it->second.entry.width <= 0 || contains(in_use, it->second.entry.texture)) {
                ++at;
                continue;
            }
            bytes_in_use_ -= it->second.entry.byte_size;
            // No longer ready, so the next request for this path starts a new load.
            ready_.erase(it->first);
            evicted.push_back(it->second.entry.texture);
            evicted_paths.push_back(it->first);
            textures_.erase(it);
            at = texture_order_.erase(at);
        }
    }
    for (TextureHandle texture : evicted) texture_factory_.destroy_texture(texture);
    for (const std::string& path : evicted_paths) image_cache_.erase(path);
}

}  // namespace ui2
