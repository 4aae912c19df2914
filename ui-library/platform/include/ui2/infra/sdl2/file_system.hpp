#pragma once

#include "ui2/assets/file_system.hpp"
#include "util/write_file_atomic.hpp"

namespace ui2::infra::sdl2 {

// Files through SDL's streams and path queries and std::filesystem. Holds no
// state; writes replace the target through a temporary file in its folder.
class SDL2FileSystem final : public fs::IFileSystem {
public:
    SDL2FileSystem() = default;
    // Writes go through `calls`, which must outlive this object.
    explicit SDL2FileSystem(const util::FileSystemCalls& calls) : calls_(&calls) {}

    bool file_exists(std::string_view path) const override;
    fs::ReadFileResult read_file(std::string_view path) const override;
    std::string base_path(std::string* error) const override;
    std::string pref_path(std::string_view org, std::string_view app, std::string* error) const override;
    bool create_directories(std::string_view path, std::string* error) const override;
    bool write_file(std::string_view path, const std::vector<uint8_t>& data, std::string* error) const override;
    fs::ListDirectoryResult list_directory(std::string_view path) const override;
    bool is_directory(std::string_view path) const override;
    std::string home_directory() const override;
    std::string current_directory() const override;

private:
    const util::FileSystemCalls* calls_ = nullptr;
};

}  // namespace ui2::infra::sdl2
