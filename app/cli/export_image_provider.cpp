#include "app/cli/export_image_provider.hpp"

#include <fstream>
#include <iterator>

#include "ui2/assets/base64.hpp"

namespace app::cli {

namespace {

constexpr std::uint64_t kDataUriLimit = 64u << 20;

ui2::assets::ReadResult read_local(std::string_view id) {
    if (id.starts_with("data:")) return ui2::assets::decode_data_uri(id, kDataUriLimit);
    std::ifstream in{std::string(id), std::ios::binary};
    if (!in) return {ui2::assets::ReadStatus::not_found, {}, "cannot read " + std::string(id)};
    ui2::assets::ReadResult result;
    result.bytes.assign(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
    if (in.bad()) return {ui2::assets::ReadStatus::failed, {}, "cannot read " + std::string(id)};
    return result;
}

}  // namespace

bool is_http_reference(std::string_view reference) {
    return reference.starts_with("http://") || reference.starts_with("https://");
}

ExportImageProvider::ExportImageProvider() = default;

bool ExportImageProvider::exists(std::string_view id) const {
    if (is_http_reference(id)) return true;
    std::ifstream in{std::string(id)};
    return static_cast<bool>(in);
}

ui2::assets::ReadResult ExportImageProvider::read_binary(std::string_view id) const {
    if (!is_http_reference(id)) return read_local(id);
    const auto [entry, inserted] = remote_cache_.try_emplace(std::string(id), ui2::assets::ReadResult{ui2::assets::ReadStatus::not_found, {}, {}});
    if (inserted) {
        entry->second = fetcher_.fetch(entry->first);
    }
    return entry->second;
}

ui2::assets::TextReadResult ExportImageProvider::read_text(std::string_view id) const {
    ui2::assets::ReadResult bytes = read_binary(id);
    return {static_cast<std::int32_t>(bytes.status), std::string(bytes.bytes.begin(), bytes.bytes.end()),
            std::move(bytes.error)};
}

std::string ExportImageProvider::local_path(std::string_view id, std::string* error) const {
    if (is_http_reference(id) || id.starts_with("data:")) {
        if (error != nullptr) *error = "no local file for " + std::string(id);
        return {};
    }
    return std::string(id);
}

}  // namespace app::cli
