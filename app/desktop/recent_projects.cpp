/*
 * Keeps a bounded list of recent projects, newest first, and stores it as a JSON array of objects.
 * RecentProjectsList works in memory, where the path alone decides whether two entries are the
 * same project, and hands its entries to the storage on save and reload. Loading turns unreadable
 * or malformed text into an empty list, while parse_recent_projects_json lets a caller tell a
 * rejected text from an empty array. Saving is all or nothing: one field that cannot be written as
 * JSON stops it.
 */
#include "app/desktop/recent_projects.hpp"

#include <algorithm>
#include <cstdio>
#include <filesystem>

#include "util/json.hpp"
#include "util/read_whole_file.hpp"
#include "util/write_file_atomic.hpp"

namespace app::project {

namespace {

using Json = nlohmann::json;

// Absent: empty; a string: its value; anything else rejects the file.
std::string string_member(const Json& object, const char* key) {
    const auto it = object.find(key);
    if (it == object.end()) return {};
    // Throws for a value that is not a string; parse_recent_projects_json catches that and rejects
    // the whole text.
    return it->get<std::string>();
}

}  // namespace

std::optional<std::string> recent_projects_to_json(const std::vector<RecentProject>& entries) {
    nlohmann::ordered_json array = nlohmann::ordered_json::array();
    for (const RecentProject& entry : entries) {
        array.push_back({{"id", entry.id}, {"name", entry.name}, {"path", entry.path}});
    }
    try {
        // With its default settings dump throws on bytes that are not UTF-8 instead of replacing
        // them.
        return array.dump();
    } catch (const nlohmann::json::exception&) {
        return std::nullopt;  // a field that is not UTF-8
    }
}

std::optional<std::vector<RecentProject>> parse_recent_projects_json(std::string_view text) {
    try {
        // The last two arguments make malformed text throw and comments count as errors.
        const Json value = Json::parse(text.begin(), text.end(), nullptr, true, false);
        std::vector<RecentProject> entries;
        // Valid JSON of another shape, such as an object, gives an empty list and not nullopt.
        if (!value.is_array()) return entries;
        for (const Json& element : value) {
            // Stray elements are skipped, but a member of the wrong type rejects everything: [1,
            // {"id": "a"}] gives one entry with empty name and path, while [{"id": 5}] gives
            // nullopt.
            if (!element.is_object()) continue;
            RecentProject entry{string_member(element, "id"), string_member(element, "name"),
                                string_member(element, "path")};
            if (!entry.id.empty()) entries.push_back(std::move(entry));
        }
        return entries;
    } catch (const std::exception&) {
        return std::nullopt;
    }
}

std::vector<RecentProject> recent_projects_from_json(std::string_view text) {
    return parse_recent_projects_json(text).value_or(std::vector<RecentProject>{});
}

std::vector<RecentProject> FileRecentProjectsStorage::load() const {
    const util::FileReadResult read = util::read_whole_file(path_);
    if (!read.ok() || read.bytes.empty()) return {};
    return recent_projects_from_json(read.bytes);
}

void FileRecentProjectsStorage::save(const std::vector<RecentProject>& entries) {
    const std::optional<std::string> text = recent_projects_to_json(entries);
    // Returns before the file is touched, so the list saved earlier stays in place.
    if (!text) {
        std::fprintf(stderr, "warning: %s not saved: a recent project's name or path is not UTF-8\n", path_.c_str());
        return;
    }
    const std::filesystem::path target(path_);
    std::error_code ignored;
    if (target.has_parent_path()) std::filesystem::create_directories(target.parent_path(), ignored);
    util::write_file_atomic(path_, *text, util::FileModePolicy::keep);
}

// A negative capacity becomes 0 so that the size_t casts in add cannot wrap.
RecentProjectsList::RecentProjectsList(std::int32_t capacity, std::unique_ptr<IRecentProjectsStorage> storage)
    : capacity_(std::max<std::int32_t>(capacity, 0)), storage_(std::move(storage)) {}

void RecentProjectsList::add(const RecentProject& entry) {
    RecentProject added = entry;  // the entry may be one of the list's
    // Only the path is compared: a project added again under a new name or id replaces its old
    // entry and moves to the front.
    const auto same = std::find_if(entries_.begin(), entries_.end(),
                                   [&](const RecentProject& e) { return e.path == added.path; });
    if (same != entries_.end()) entries_.erase(same);
    entries_.insert(entries_.begin(), std::move(added));
    if (entries_.size() > static_cast<std::size_t>(capacity_)) entries_.resize(static_cast<std::size_t>(capacity_));
}

// Returns whether an entry was removed. The change is in memory only until save is called.
bool RecentProjectsList::remove_by_path(std::string_view path) {
    const std::size_t before = entries_.size();
    std::erase_if(entries_, [&](const RecentProject& e) { return e.path == path; });
    return entries_.size() < before;
}

std::vector<std::string> RecentProjectsList::project_ids() const {
    std::vector<std::string> ids;
    ids.reserve(entries_.size());
    for (const RecentProject& entry : entries_) ids.push_back(entry.id);
    return ids;
}

void RecentProjectsList::reload() { entries_ = storage_ ? storage_->load() : std::vector<RecentProject>{}; }

void RecentProjectsList::save() {
    if (storage_) storage_->save(entries_);
}

}  // namespace app::project
