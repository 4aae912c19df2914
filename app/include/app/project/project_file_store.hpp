#pragma once

#include <functional>
#include <optional>
#include <string>
#include <string_view>

namespace model {

// Project-relative folders a project declares in its manifest.
struct DeclaredLayout {
    std::string model = "system";
    std::string documents = "src";
    std::string dependencies = "lib";
};

// The files of one project root, read and written through backend functions.
struct ProjectFileStore {
    using ReadFunction = std::function<std::optional<std::string>(const std::string& absolute_path)>;
    using WriteFunction = std::function<bool(const std::string& absolute_path, std::string_view bytes)>;
    using RemoveFunction = std::function<bool(const std::string& absolute_path)>;
    using WriteObserver = std::function<void(const std::string& relative_path)>;

    DeclaredLayout layout;
    std::string root;
    ReadFunction read_function;
    WriteFunction write_function;
    RemoveFunction remove_function;
    WriteObserver write_observer;  // told of every write before it happens

    // Empty for an unsafe path, without reading.
    std::optional<std::string> read(std::string_view relative_path) const;
    // Creates missing parent folders; false for an unsafe path.
    bool write_file(std::string_view relative_path, std::string_view bytes) const;
    bool remove_file(std::string_view relative_path) const;
    std::string resolve(std::string_view relative_path) const;

    ProjectFileStore with_layout(DeclaredLayout declared) const;
    ProjectFileStore with_write_observer(WriteObserver observer) const;
};

// Not empty, not rooted, and no ".." once normalised.
bool is_safe_relative_path(std::string_view path);

std::string elements_registry_path(std::string_view folder);
std::string relationships_registry_path(std::string_view folder);

}  // namespace model
