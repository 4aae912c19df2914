/*
 * Serves image bytes by reference: data URIs are decoded in memory, other local ids are read from
 * disk, and web references are left to the asynchronous route. read() does the synchronous work,
 * and read_binary and read_text build on it. read_async creates one NativeImageIo on first use and
 * passes requests to it; that reader calls back into read().
 */
#include "app/preview/markdown_image_provider.hpp"

#include <filesystem>
#include <stdexcept>

#include "app/export/native_image_io.hpp"
#include "app/preview/image_assets.hpp"
#include "ui2/assets/base64.hpp"
#include "util/read_whole_file.hpp"

namespace app {

namespace {

using ui2::assets::ReadResult;
using ui2::assets::ReadStatus;

bool is_web_reference(std::string_view id) { return id.starts_with("http://") || id.starts_with("https://"); }

ReadResult read_file(std::string_view id) {
    const std::filesystem::path path{std::string(id)};
    std::error_code error;
    // The error_code overloads report a failed lookup as false instead of throwing, so it ends up
    // as a failed result.
    if (!std::filesystem::exists(path, error)) return {ReadStatus::not_found, {}, "file not found"};
    if (!std::filesystem::is_regular_file(path, error)) return {ReadStatus::failed, {}, "not a file"};
    util::FileReadResult file = util::read_whole_file(path.string());
    if (!file.ok()) return {ReadStatus::failed, {}, "file " + file.message};
    ReadResult result;
    result.bytes.assign(file.bytes.begin(), file.bytes.end());
    return result;
}

}  // namespace

MarkdownImageAssetProvider::MarkdownImageAssetProvider() = default;
MarkdownImageAssetProvider::~MarkdownImageAssetProvider() = default;

bool MarkdownImageAssetProvider::exists(std::string_view id) const {
    // Answered without a fetch or a decode, so a later read can still fail.
    if (is_web_reference(id) || id.starts_with("data:")) return true;
    std::error_code error;
    return std::filesystem::exists(std::filesystem::path{std::string(id)}, error);
}

ReadResult MarkdownImageAssetProvider::read(std::string_view id) const {
    if (id.starts_with("data:")) return ui2::assets::decode_data_uri(id, data_uri_limit);
    if (is_web_reference(id)) return {ReadStatus::failed, {}, "HTTP images require asynchronous reads"};
    return read_file(id);
}

ReadResult MarkdownImageAssetProvider::read_binary(std::string_view id) const { return read(id); }

ui2::assets::TextReadResult MarkdownImageAssetProvider::read_text(std::string_view id) const {
    ReadResult bytes = read_binary(id);
    return {static_cast<std::int32_t>(bytes.status), std::string(bytes.bytes.begin(), bytes.bytes.end()),
            std::move(bytes.error)};
}

// Does not check that the file exists; error may be null.
std::string MarkdownImageAssetProvider::local_path(std::string_view id, std::string* error) const {
    if (is_web_reference(id) || id.starts_with("data:")) {
        if (error != nullptr) *error = "no local file for " + std::string(id);
        return {};
    }
    return std::string(id);
}

void MarkdownImageAssetProvider::read_async(std::string reference, Completion completion) const {
    NativeImageIo* reader = nullptr;
    std::string failure;
    {
        std::lock_guard<std::mutex> lock(reader_mutex_);
        if (!reader_) {
            try {
                // The callback holds this provider's address, so the provider must stay in place
                // for as long as the reader can call it. If the constructor throws, reader_ stays
                // empty and the next call tries again.
                reader_ = std::make_unique<NativeImageIo>([this](std::string_view id) { return read(id); });
            } catch (const std::exception& e) {
                failure = e.what();
            }
        }
        reader = reader_.get();
    }
    // The lock is released by now, so the completion can call read_async again without blocking on
    // reader_mutex_.
    if (reader == nullptr) {
        if (completion) completion({ReadStatus::failed, {}, failure});
        return;
    }
    reader->read_async(std::move(reference), std::move(completion));
}

}  // namespace app
