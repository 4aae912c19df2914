#pragma once

// The model behind the file dialog: the listing of the current directory,
// the visible entries after the hidden-name rule, the filter and the sort,
// the selection, the back/forward history, bookmarks and the result paths.
// It reads the disk only through the file system it is handed.

#include <cstdint>
#include <deque>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "ui2/assets/file_system.hpp"
#include "ui2/components/breadcrumb.hpp"

namespace ui2 {

enum class FileDialogMode : int32_t { Open = 0, Save = 1, SelectFolder = 2 };

enum class FileDialogSortColumn : int32_t { Name = 0, Size = 1, Date = 2 };

struct FileDialogFilter {
    std::string label;      // shown in the file-type dropdown
    std::string extension;  // suffix a file name must end with, e.g. ".md"; empty: every file
};

inline constexpr std::size_t kFileDialogHistoryLimit = 100;

struct FileDialogState {
    FileDialogMode mode = FileDialogMode::Open;
    std::string current_dir;
    std::vector<int32_t> selection;  // indexes into entries in selection order; the last is the cursor
    std::string file_name;           // the name a Save dialog returns
    std::vector<FileDialogFilter> filters;
    int32_t active_filter = 0;
    bool show_hidden = false;
    FileDialogSortColumn sort_column = FileDialogSortColumn::Name;
    bool sort_ascending = true;
    std::deque<std::string> back_stack;  // the last one is the current directory
    std::deque<std::string> forward_stack;
    std::vector<std::pair<std::string, std::string>> bookmarks;  // (label, path)
    std::vector<fs::DirectoryEntry> listing;  // as the file system returned it
    std::vector<fs::DirectoryEntry> entries;  // visible, filtered and sorted
    std::string listing_error;  // why the last listing failed; empty when it succeeded

    // Lists current_dir and rebuilds the entries; a failed listing leaves
    // them empty and says why in listing_error.
    void reload(const fs::IFileSystem& fs);
    // Recomputes entries from listing. The selection follows its entries by
    // name (those that vanished drop out); true when it changed.
    bool rebuild_entries();
    bool passes_filter(const fs::DirectoryEntry& entry, bool is_directory) const;

    // toggle: add or remove the index; extend: the range from the cursor.
    void select(int32_t index, bool toggle, bool extend);
    void clear_selection() { selection.clear(); }

    void navigate_to(const std::string& path, const fs::IFileSystem& fs);
    void go_up(const fs::IFileSystem& fs);
    void go_back(const fs::IFileSystem& fs);
    void go_forward(const fs::IFileSystem& fs);
    bool can_go_back() const { return back_stack.size() > 1; }
    bool can_go_forward() const { return !forward_stack.empty(); }
    void reset_history(const std::string& path);
    void push_history(const std::string& path);
    void clear_history();
    // The stack moves of go_back and go_forward; the path that would become
    // current, "" when the step is not possible.
    std::string take_back_step();
    std::string take_forward_step();

    void add_bookmark(const std::string& path, const std::string& label);
    void remove_bookmark(int32_t index);

private:
    void enter(const std::string& path, const fs::IFileSystem& fs);
};

// The directory and the entry's name with one separator between them.
std::string join_path(const std::string& dir, const fs::DirectoryEntry& entry);
std::string join_path(const std::string& dir, std::string_view name);
// The path without its last element; the path itself when it has no parent.
std::string parent_directory(const std::string& path);

// "1023 B", "1 KB", "5 GB"; empty for directories and for 0 bytes.
std::string format_file_size(uint64_t bytes, bool is_directory);
// The local date as "%Y-%m-%d"; empty for 0.
std::string format_file_date(int64_t modified);

// "/" and then one segment per run of characters other than "/"; every
// segment clickable but the last.
std::vector<BreadcrumbItem> split_path_segments(std::string_view path);
// The directory a click on segment `index` of current_dir's segments opens;
// current_dir itself for an index outside them.
std::string breadcrumb_target(const std::string& current_dir, int index);

// The Quick Access entries (label, path) under a home directory; none
// without one.
std::vector<std::pair<std::string, std::string>> quick_access_entries(const std::string& home);

namespace internal {

// The one path the dialog would return now; "" when it has none.
std::string file_dialog_result_path(const FileDialogState& state);
// Every path the dialog would return now, in selection order.
std::vector<std::string> file_dialog_selected_paths(const FileDialogState& state);
// The text shown for a failed listing of dir.
std::string listing_error_text(const fs::ListDirectoryResult& result, const std::string& dir);

}  // namespace internal

}  // namespace ui2
