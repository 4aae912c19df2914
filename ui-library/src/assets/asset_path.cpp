#include "ui2/assets/asset_path.hpp"

#include <filesystem>

namespace ui2::assets {

std::string base_directory() {
    // Read once: every asset path asks for it, and the running executable
    // does not move.
    static const std::string folder = std::filesystem::read_symlink("/proc/self/exe").parent_path().string();
    return folder;
}

std::string asset_path(std::string_view relative) {
    return (std::filesystem::path(base_directory()) / "assets" / std::filesystem::path(relative)).string();
}

}  // namespace ui2::assets
