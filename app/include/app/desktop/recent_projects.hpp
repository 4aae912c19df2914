#pragma once

// The recently opened projects, most recent first, kept across runs.

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace app::project {

// The file's name in the user settings folder.
inline constexpr std::string_view kRecentProjectsFileName = "recent-projects.json";

struct RecentProject {
    std::string id;
    std::string name;
    std::string path;  // as the project was opened; identifies the entry

    friend bool operator==(const RecentProject&, const RecentProject&) = default;
};

class IRecentProjectsStorage {
public:
    virtual ~IRecentProjectsStorage() = default;
    virtual std::vector<RecentProject> load() const = 0;
    virtual void save(const std::vector<RecentProject>& entries) = 0;
};

// A compact JSON array of {"id","name","path"} objects, non-ASCII as UTF-8.
// Empty when a field is not valid UTF-8.
std::optional<std::string> recent_projects_to_json(const std::vector<RecentProject>& entries);

// None when the text is no JSON, or an element's "id", "name" or "path" is
// not a string; a top level that is no array gives no entries. Elements that
// are not objects, or have an empty id, are skipped. Never throws.
std::optional<std::vector<RecentProject>> parse_recent_projects_json(std::string_view text);

// The entries of the text, or none when it is rejected.
std::vector<RecentProject> recent_projects_from_json(std::string_view text);

// A missing or unreadable file loads as an empty list; a save replaces the
// file whole and leaves it as it was when the entries cannot be written.
class FileRecentProjectsStorage final : public IRecentProjectsStorage {
public:
    explicit FileRecentProjectsStorage(std::string path) : path_(std::move(path)) {}

    std::vector<RecentProject> load() const override;
    void save(const std::vector<RecentProject>& entries) override;
    const std::string& path() const noexcept { return path_; }

private:
    std::string path_;
};

class RecentProjectsList {
public:
    static constexpr std::int32_t kDefaultCapacity = 10;

    RecentProjectsList(std::int32_t capacity, std::unique_ptr<IRecentProjectsStorage> storage);
    RecentProjectsList(const RecentProjectsList&) = delete;
    RecentProjectsList& operator=(const RecentProjectsList&) = delete;

    const std::vector<RecentProject>& entries() const noexcept { return entries_; }
    // Removes the first entry of that path, puts the entry in front and cuts
    // the list to its capacity. Does not save.
    void add(const RecentProject& entry);
    // Every entry of that path; true when one went. Does not save.
    bool remove_by_path(std::string_view path);
    std::vector<std::string> project_ids() const;
    // Takes the stored list as it is: order kept, nothing cut.
    void reload();
    void save();

private:
    std::int32_t capacity_;
    std::unique_ptr<IRecentProjectsStorage> storage_;
    std::vector<RecentProject> entries_;
};

}  // namespace app::project
