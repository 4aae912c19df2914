/*
 * Holds the file dialog's data and path logic, with no tie to the user interface. reload fills
 * listing with the raw directory contents, and rebuild_entries filters and sorts them into
 * entries, which selection refers to by index. After a change to the filter, the sort order, the
 * mode or the hidden setting, rebuild_entries must run again or the entries stay as they were.
 * History is two stacks, with the current directory on top of back_stack. The free functions
 * split, join and format paths and turn the state into the paths a dialog returns.
 */
#include "ui2/components/file_dialog_model.hpp"

#include <algorithm>
#include <ctime>
#include <filesystem>
#include <unordered_map>

namespace ui2 {

namespace {

// Case counts: "a.PNG" does not end with ".png".
bool ends_with(std::string_view text, std::string_view suffix) {
    return text.size() >= suffix.size() && text.substr(text.size() - suffix.size()) == suffix;
}

bool hidden_name(const std::string& name) { return !name.empty() && name.front() == '.'; }

// Directories first whatever the column and direction, then by the column,
// then by name: an order of its own over a listing in any order, so the
// sort needs no stability.
struct EntryOrder {
    FileDialogSortColumn column;
    bool ascending;

    bool operator()(const fs::DirectoryEntry& a, const fs::DirectoryEntry& b) const {
        if (a.is_directory != b.is_directory) return a.is_directory;
        // Descending order swaps the operands instead of negating the result, since a negated
        // "less" would be true for equal items and break std::sort. The final name comparison uses
        // a and b, so files of equal size stay in ascending name order either way.
        const fs::DirectoryEntry& lo = ascending ? a : b;
        const fs::DirectoryEntry& hi = ascending ? b : a;
        switch (column) {
            case FileDialogSortColumn::Name: return lo.name < hi.name;  // byte-wise
            case FileDialogSortColumn::Size:
                if (lo.size != hi.size) return lo.size < hi.size;
                break;
            case FileDialogSortColumn::Date:
                if (lo.modified != hi.modified) return lo.modified < hi.modified;
                break;
        }
        return a.name < b.name;
    }
};

const FileDialogFilter* active_filter_of(const FileDialogState& s) {
    // An index outside the list, such as -1, means no filter. The sign is tested before the cast,
    // which would turn -1 into a huge number.
    if (s.active_filter < 0 || static_cast<std::size_t>(s.active_filter) >= s.filters.size()) return nullptr;
    return &s.filters[static_cast<std::size_t>(s.active_filter)];
}

bool valid_index(const FileDialogState& s, int32_t index) {
    return index >= 0 && static_cast<std::size_t>(index) < s.entries.size();
}

}  // namespace

void FileDialogState::reload(const fs::IFileSystem& fs) {
    fs::ListDirectoryResult result = fs.list_directory(current_dir);
    if (result.status == fs::FsStatus::Ok) {
        listing = std::move(result.entries);
        listing_error.clear();
    } else {
        // A failed listing empties the view, and rebuild_entries then drops the selection with it.
        listing.clear();
        listing_error = internal::listing_error_text(result, current_dir);
    }
    rebuild_entries();
}

bool FileDialogState::rebuild_entries() {
    // Indices lose their meaning once entries is rebuilt, so the selection is remembered by name.
    // The names are copied from the old entries before they are cleared; listing may already be
    // new at this point.
    std::vector<std::string> selected_names;
    selected_names.reserve(selection.size());
    for (int32_t index : selection) {
        if (valid_index(*this, index)) selected_names.push_back(entries[static_cast<std::size_t>(index)].name);
    }

    entries.clear();
    for (const fs::DirectoryEntry& e : listing) {
        if (!show_hidden && hidden_name(e.name)) continue;
        if (mode == FileDialogMode::SelectFolder && !e.is_directory) continue;
        if (!passes_filter(e, e.is_directory)) continue;
        entries.push_back(e);
    }
    std::sort(entries.begin(), entries.end(), EntryOrder{sort_column, sort_ascending});

    std::vector<int32_t> followed;
    if (!selected_names.empty()) {
        // The keys are views into the names in entries, which must not change while the map is in
        // use.
        std::unordered_map<std::string_view, int32_t> by_name;
        by_name.reserve(entries.size());
        for (std::size_t i = 0; i < entries.size(); ++i) by_name.emplace(entries[i].name, static_cast<int32_t>(i));
        // Goes in the old selection order, so the first item, which decides the result path, and
        // the last, which anchors a range, keep their roles. Names that are no longer shown drop
        // out.
        for (const std::string& name : selected_names) {
            const auto it = by_name.find(name);
            if (it == by_name.end()) continue;
            if (std::find(followed.begin(), followed.end(), it->second) == followed.end()) followed.push_back(it->second);
        }
    }
    // Compares indices, not names: if showing ".a" moves the selected "b" from row 0 to row 1,
    // this is true although the same file is selected.
    const bool changed = followed != selection;
    selection = std::move(followed);
    return changed;
}

bool FileDialogState::passes_filter(const fs::DirectoryEntry& entry, bool is_directory) const {
    const FileDialogFilter* filter = active_filter_of(*this);
    // Directories pass whatever the extension, so the user can still move through them.
    if (filter == nullptr || is_directory || filter->extension.empty()) return true;
    return ends_with(entry.name, filter->extension);
}

void FileDialogState::select(int32_t index, bool toggle, bool extend) {
    if (!valid_index(*this, index)) return;
    if (extend && !selection.empty()) {
        // The range runs from the last selected index, read before the clear. With 5 selected,
        // extending to 2 gives 2, 3, 4, 5. Extending wins over toggling; with nothing selected, it
        // acts as a plain or toggling click.
        const int32_t anchor = selection.back();
        const int32_t lo = std::min(anchor, index);
        const int32_t hi = std::max(anchor, index);
        selection.clear();
        for (int32_t i = lo; i <= hi; ++i) selection.push_back(i);
        return;
    }
    if (!toggle) {
        selection.assign(1, index);
        return;
    }
    const auto it = std::find(selection.begin(), selection.end(), index);
    if (it != selection.end()) {
        selection.erase(it);
    } else {
        selection.push_back(index);
    }
}

void FileDialogState::enter(const std::string& path, const fs::IFileSystem& fs) {
    current_dir = path;
    // Cleared before the reload, or rebuild_entries would carry the selection over to files of the
    // same name in the new directory.
    selection.clear();
    reload(fs);
}

void FileDialogState::navigate_to(const std::string& path, const fs::IFileSystem& fs) {
    // An empty history first gets the directory being left, so that Back can return to it.
    if (back_stack.empty()) back_stack.push_back(current_dir);
    push_history(path);
    enter(path, fs);
}

void FileDialogState::go_up(const fs::IFileSystem& fs) {
    const std::string parent = parent_directory(current_dir);
    // parent_directory returns the path itself at the root and an empty string for a bare relative
    // name; neither adds a history step.
    if (parent.empty() || parent == current_dir) return;
    navigate_to(parent, fs);
}

void FileDialogState::go_back(const fs::IFileSystem& fs) {
    // The step has already updated both stacks, so this calls enter and not navigate_to, which
    // would push the path again and clear the forward steps.
    const std::string path = take_back_step();
    if (!path.empty()) enter(path, fs);
}

void FileDialogState::go_forward(const fs::IFileSystem& fs) {
    const std::string path = take_forward_step();
    if (!path.empty()) enter(path, fs);
}

void FileDialogState::reset_history(const std::string& path) {
    clear_history();
    back_stack.push_back(path);
}

// The new path becomes the top of back_stack, the oldest steps fall off beyond the limit, and the
// forward steps end because they belonged to the branch just left.
void FileDialogState::push_history(const std::string& path) {
    back_stack.push_back(path);
    while (back_stack.size() > kFileDialogHistoryLimit) back_stack.pop_front();
    forward_stack.clear();
}

void FileDialogState::clear_history() {
    back_stack.clear();
    forward_stack.clear();
}

std::string FileDialogState::take_back_step() {
    // The sole entry is the current directory, so at least two are needed. From /a, /b the step
    // moves /b to forward_stack and returns /a, which stays on top. An empty string means there is
    // no step.
    if (back_stack.size() <= 1) return {};
    forward_stack.push_back(std::move(back_stack.back()));
    back_stack.pop_back();
    return back_stack.back();
}

std::string FileDialogState::take_forward_step() {
    if (forward_stack.empty()) return {};
    std::string path = std::move(forward_stack.back());
    forward_stack.pop_back();
    back_stack.push_back(path);
    return path;
}

void FileDialogState::add_bookmark(const std::string& path, const std::string& label) {
    // Stored as label, then path: the reverse of the parameter order.
    bookmarks.emplace_back(label, path);
}

void FileDialogState::remove_bookmark(int32_t index) {
    if (index < 0 || static_cast<std::size_t>(index) >= bookmarks.size()) return;
    bookmarks.erase(bookmarks.begin() + index);
}

std::string join_path(const std::string& dir, std::string_view name) {
    // The path operator adds a slash where one is missing: "/" and "a" give "/a", and "/d" and "a"
    // give "/d/a".
    return (std::filesystem::path(dir) / std::filesystem::path(name)).string();
}

std::string join_path(const std::string& dir, const fs::DirectoryEntry& entry) { return join_path(dir, entry.name); }

std::string parent_directory(const std::string& path) {
    // "/a/b/" goes up to "/a", as "/a/b" does.
    std::string trimmed = path;
    while (trimmed.size() > 1 && trimmed.back() == '/') trimmed.pop_back();
    const std::string parent = std::filesystem::path(trimmed).parent_path().string();
    // At the root the parent equals the path, and the path comes back as it was passed in: even
    // "//" is returned unchanged, so go_up sees no move and stops. "/a" gives "/".
    return parent == trimmed ? path : parent;
}

std::string format_file_size(uint64_t bytes, bool is_directory) {
    // Directories and empty files get a blank text. Other sizes are cut to whole units, not
    // rounded: 1536 bytes show as "1 KB". GB is the largest unit, so 2048 GB stays in GB.
    if (is_directory || bytes == 0) return {};
    constexpr uint64_t kKb = 1024;
    constexpr uint64_t kMb = kKb * 1024;
    constexpr uint64_t kGb = kMb * 1024;
    if (bytes < kKb) return std::to_string(bytes) + " B";
    if (bytes < kMb) return std::to_string(bytes / kKb) + " KB";
    if (bytes < kGb) return std::to_string(bytes / kMb) + " MB";
    return std::to_string(bytes / kGb) + " GB";
}

std::string format_file_date(int64_t modified) {
    // A time of 0 counts as unknown and stays blank. Other values are shown as a date in the local
    // time zone.
    if (modified == 0) return {};
    const std::time_t t = static_cast<std::time_t>(modified);
    std::tm local{};
    if (localtime_r(&t, &local) == nullptr) return {};
    char buffer[16];
    const std::size_t n = std::strftime(buffer, sizeof buffer, "%Y-%m-%d", &local);
    return std::string(buffer, n);
}

std::vector<BreadcrumbItem> split_path_segments(std::string_view path) {
    std::vector<BreadcrumbItem> items;
    if (path.empty()) return items;
    items.push_back({"/", true});
    // Expects an absolute path: its leading slash is the root item added above. Repeated and
    // trailing slashes add nothing, so "/a//b/" gives "/", "a" and "b", with "b", the current
    // directory, not clickable.
    std::size_t i = 1;
    while (i < path.size()) {
        if (path[i] == '/') {
            ++i;
            continue;
        }
        const std::size_t end = std::min(path.find('/', i), path.size());
        items.push_back({std::string(path.substr(i, end - i)), true});
        i = end;
    }
    items.back().clickable = false;
    return items;
}

std::string breadcrumb_target(const std::string& current_dir, int index) {
    const std::vector<BreadcrumbItem> segments = split_path_segments(current_dir);
    // An index past the end leaves the dialog where it is. For "/a/b/c", index 0 gives "/" and
    // index 2 gives "/a/b"; joining starts at 1 because segment 0 is the root slash.
    if (index < 0 || static_cast<std::size_t>(index) >= segments.size()) return current_dir;
    if (index == 0) return "/";
    std::string target;
    for (int i = 1; i <= index; ++i) target += "/" + segments[static_cast<std::size_t>(i)].label;
    return target;
}

// Pairs of label and path, as in bookmarks. The folders are not checked for existence.
std::vector<std::pair<std::string, std::string>> quick_access_entries(const std::string& home) {
    if (home.empty()) return {};
    return {{"Home", home}, {"Desktop", home + "/Desktop"}, {"Documents", home + "/Documents"}};
}

namespace internal {

std::string file_dialog_result_path(const FileDialogState& s) {
    switch (s.mode) {
        case FileDialogMode::Save: {
            if (s.file_name.empty()) return {};
            std::string name = s.file_name;
            const FileDialogFilter* filter = active_filter_of(s);
            // Adds the filter's extension where the name lacks it: with ".txt", "notes" becomes
            // "notes.txt" and "notes.txt" stays as it is.
            if (filter != nullptr && !filter->extension.empty() && !ends_with(name, filter->extension)) {
                name += filter->extension;
            }
            return join_path(s.current_dir, name);
        }
        case FileDialogMode::SelectFolder: {
            // Without a selected folder the directory being shown is the answer, so a folder
            // dialog can be accepted at once.
            if (!s.selection.empty() && valid_index(s, s.selection.front())) {
                const fs::DirectoryEntry& e = s.entries[static_cast<std::size_t>(s.selection.front())];
                if (e.is_directory) return join_path(s.current_dir, e);
            }
            return s.current_dir;
        }
        case FileDialogMode::Open: {
            if (!s.selection.empty() && valid_index(s, s.selection.front())) {
                const fs::DirectoryEntry& e = s.entries[static_cast<std::size_t>(s.selection.front())];
                if (!e.is_directory) return join_path(s.current_dir, e);
            }
            return {};
        }
    }
    return {};
}

std::vector<std::string> file_dialog_selected_paths(const FileDialogState& s) {
    std::vector<std::string> paths;
    if (s.mode == FileDialogMode::Open) {
        // Paths come in selection order, not row order, and directories are left out. The other
        // modes give one path at most.
        for (int32_t index : s.selection) {
            if (!valid_index(s, index)) continue;
            const fs::DirectoryEntry& e = s.entries[static_cast<std::size_t>(index)];
            if (!e.is_directory) paths.push_back(join_path(s.current_dir, e));
        }
        return paths;
    }
    std::string path = file_dialog_result_path(s);
    if (!path.empty()) paths.push_back(std::move(path));
    return paths;
}

std::string listing_error_text(const fs::ListDirectoryResult& result, const std::string& dir) {
    // The file system's own message takes precedence; the texts below, chosen by status, fill in
    // when it gave none.
    if (!result.message.empty()) return result.message;
    switch (result.status) {
        case fs::FsStatus::Ok: return {};
        case fs::FsStatus::NotFound: return "Directory not found: " + dir;
        case fs::FsStatus::IoError: return "Permission denied: " + dir;
        case fs::FsStatus::OtherError: break;
    }
    return "Failed to list: " + dir;
}

}  // namespace internal

}  // namespace ui2
