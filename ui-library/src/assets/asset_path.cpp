#include "ui2/assets/asset_path.hpp"

#include <filesystem>

namespace ui2::assets {

std::string base_directory() {
    const std::filesystem::path exe = std::filesystem::read_symlink("/proc/self/exe");
    return exe.parent_path().string();
}

std::string asset_path(std::string_view relative) {
    return (std::filesystem::path(base_directory()) / "assets" / std::filesystem::path(relative)).string();
}

}  // namespace ui2::assets
