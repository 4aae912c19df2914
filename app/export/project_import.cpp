/*
 * Imports a zipped project by unpacking it into a staging folder named after the target, checking
 * it there and copying it into the project store. import_project_archive runs the steps in a fixed
 * order: scan the entry list, extract, check the manifest and text encoding, give the copy its own
 * id if needed, commit, and remove the staging folder. Extraction starts only once the whole entry
 * list has passed. The later steps read the staged files from disk again, so a manifest rewritten
 * in staging is the one that gets committed.
 */
#include "app/export/project_import.hpp"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <array>
#include <filesystem>
#include <set>
#include <system_error>

#include <zip.h>

#include "app/export/project_archive.hpp"
#include "app/project/store_write_transaction.hpp"
#include "app/reading/include_reader.hpp"
#include "model/id_allocator.hpp"
#include "util/unicode.hpp"

namespace fs = std::filesystem;

namespace app::export_utils {

namespace {

constexpr std::string_view manifest_path = ".korvane/project.yaml";
constexpr std::string_view local_state_prefix = ".korvane/local/";

bool starts_with(std::string_view text, std::string_view prefix) {
    return text.size() >= prefix.size() && text.substr(0, prefix.size()) == prefix;
}

bool is_utf8(std::string_view text) { return util::is_valid_utf8(text.size(), text.data()); }

// A link, or anything but a regular file or folder, by the entry's Unix mode.
bool is_special_entry(zip_t* archive, zip_uint64_t index) {
    zip_uint8_t system = 0;
    zip_uint32_t attributes = 0;
    // Attributes that cannot be read, or that come from a system other than Unix, leave no mode to
    // test, so the entry counts as ordinary.
    if (zip_file_get_external_attributes(archive, index, ZIP_FL_UNCHANGED, &system, &attributes) != 0) return false;
    if (system != ZIP_OPSYS_UNIX) return false;
    // The mode sits in the upper 16 bits: 0xA1FF0000 shifts down to octal 120777, whose type bits
    // are S_IFLNK, so the entry is reported. A type of 0 passes because it means that no type was
    // recorded.
    const mode_t type = static_cast<mode_t>(attributes >> 16) & S_IFMT;
    return type != 0 && type != S_IFREG && type != S_IFDIR;
}

bool is_directory_entry(zip_t* archive, zip_uint64_t index, std::string_view name) {
    // The trailing slash settles it without asking for attributes; they matter only for names that
    // lack it.
    if (!name.empty() && name.back() == '/') return true;
    zip_uint8_t system = 0;
    zip_uint32_t attributes = 0;
    if (zip_file_get_external_attributes(archive, index, ZIP_FL_UNCHANGED, &system, &attributes) != 0) return false;
    if (system == ZIP_OPSYS_UNIX && (static_cast<mode_t>(attributes >> 16) & S_IFMT) == S_IFDIR) return true;
    return system == ZIP_OPSYS_DOS && (attributes & 0x10) != 0;
}

// Compares the text of the paths alone, so both must be spelt the same way, either both canonical
// or both built from the same staging string. The result has forward slashes, which the prefix
// tests rely on.
std::string relative_generic(const fs::path& path, const fs::path& base) {
    return path.lexically_relative(base).generic_string();
}

// Writes exactly the entry's declared bytes to a new file; more or fewer
// bytes, a bad checksum or an unreadable method fail.
bool extract_entry(zip_t* archive, const ImportEntry& entry) {
    zip_file_t* source = zip_fopen_index(archive, entry.index, 0);
    if (source == nullptr) return false;
    // O_EXCL fails on a path that already exists, for example when two names differ only by case
    // on a case-insensitive disk. The return below then skips the unlink at the end, so the
    // earlier file stays.
    const int fd = ::open(entry.target.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0666);
    if (fd < 0) {
        zip_fclose(source);
        return false;
    }
    std::array<char, 64 * 1024> buffer;
    std::uint64_t written = 0;
    bool ok = true;
    for (;;) {
        const zip_int64_t got = zip_fread(source, buffer.data(), buffer.size());
        if (got < 0) {
            ok = false;
            break;
        }
        if (got == 0) break;
        written += static_cast<std::uint64_t>(got);
        // Tested before the chunk is written, so the file cannot outgrow its declared size. With
        // 10 bytes declared, a read that brings the total to 11 ends the loop and the file is
        // removed.
        if (written > entry.size) {
            ok = false;
            break;
        }
        // write may take fewer bytes than offered, so the loop resumes at done. A return of 0
        // counts as failure, since retrying it could go on forever.
        for (zip_int64_t done = 0; done < got;) {
            const ssize_t n = ::write(fd, buffer.data() + done, static_cast<std::size_t>(got - done));
            if (n <= 0) {
                ok = false;
                break;
            }
            done += n;
        }
        if (!ok) break;
    }
    // Catches an entry that ended early. An empty entry passes: the first read returns 0 and both
    // counts are 0.
    if (written != entry.size) ok = false;
    if (zip_fclose(source) != 0) ok = false;
    if (::close(fd) != 0) ok = false;
    if (!ok) ::unlink(entry.target.c_str());
    return ok;
}

ProjectImportResult failure(std::string message) { return {false, std::move(message)}; }

// Regular files below folder in listing order, links to folders not followed.
// False when the walk cannot start or fails while advancing.
template <typename Visit>
bool walk_files(const std::string& folder, Visit&& visit) {
    std::error_code ec;
    fs::recursive_directory_iterator it(fs::path(folder), fs::directory_options::none, ec);
    if (ec) return false;
    // An increment that fails turns the iterator into the end iterator, so the loop stops and the
    // final return reports the error.
    for (; it != fs::recursive_directory_iterator(); it.increment(ec)) {
        if (ec) return false;
        std::error_code type_ec;
        // status follows links, so a link to a regular file is visited too. A file whose type
        // cannot be determined is skipped.
        if (!fs::is_regular_file(it->status(type_ec))) continue;
        // A visitor that stops the walk still gets true back, so the caller has to record for
        // itself why it stopped, as commit_staged_project does with error.
        if (!visit(it->path())) return true;
    }
    return !ec;
}

std::optional<std::string> staged_relative_path(const fs::path& file, const std::string& staging) {
    std::error_code ec;
    // Both sides are made canonical first, so a staging path that itself runs through a link still
    // matches, while a file link leading out of staging yields a path starting with "../" and
    // gives nullopt.
    const fs::path canonical_file = fs::weakly_canonical(file, ec);
    if (ec) return std::nullopt;
    const fs::path canonical_root = fs::weakly_canonical(fs::path(staging), ec);
    if (ec) return std::nullopt;
    std::string rel = relative_generic(canonical_file, canonical_root);
    if (rel.empty() || rel == "." || starts_with(rel, "../") || rel == "..") return std::nullopt;
    return rel;
}

}  // namespace

// Unless committed was set, removes the files listed in paths, newest first. Removal errors are
// ignored, as a destructor has no one to report them to.
PlainFileWrites::~PlainFileWrites() {
    if (committed) return;
    for (auto it = paths.rbegin(); it != paths.rend(); ++it) {
        std::error_code ec;
        fs::remove(fs::path(*it), ec);
    }
}

// Keeps broken text out of messages. scan_archive_entries needs this because its path check runs
// before its encoding check.
std::string printable_entry_name(std::string_view name) {
    if (is_utf8(name)) return std::string(name);
    return "<a name that is not valid UTF-8 text>";
}

// Makes different spellings of one path equal: "docs/./a.md" and "docs//a.md" both become
// "docs/a.md". Works on the text alone, without looking at the disk.
std::string normalize_entry_name(std::string_view name) {
    const std::string normal = fs::path(name).lexically_normal().generic_string();
    return normal.empty() ? std::string(".") : normal;
}

// Judges the target and not the name, so "demo/.korvane/local/x" is recognised once
// resolve_entry_paths has cut "demo/" off the target.
bool is_local_state_entry(const std::string& staging, const ImportEntry& entry) {
    return starts_with(relative_generic(fs::path(entry.target), fs::path(staging)), local_state_prefix);
}

// Stops at the first entry that breaks a rule and leaves its reason in message. Success is taken
// from resolve_entry_paths, which runs only after the last entry has passed.
ImportEntriesResult scan_archive_entries(zip* archive, std::uint64_t count, const std::string& staging) {
    ImportEntriesResult result;
    std::uint64_t total = 0;
    for (std::uint64_t i = 0; i < count; ++i) {
        // Asks for the name bytes as stored, with no conversion by libzip, so the UTF-8 test below
        // judges what the archive really holds.
        const char* raw = zip_get_name(archive, i, ZIP_FL_ENC_RAW);
        zip_stat_t stat;
        zip_stat_init(&stat);
        if (raw == nullptr || zip_stat_index(archive, i, ZIP_FL_ENC_RAW, &stat) != 0 ||
            (stat.valid & (ZIP_STAT_SIZE | ZIP_STAT_COMP_SIZE)) != (ZIP_STAT_SIZE | ZIP_STAT_COMP_SIZE)) {
            result.message = "the archive is damaged";
            return result;
        }
        const std::string name(raw);
        // Folder entries are dropped, since extraction creates the folders it needs from the
        // files' parent paths.
        if (is_directory_entry(archive, i, name)) continue;
        // Joining with an absolute name discards staging altogether, so the joined target is
        // tested as well as the name.
        const std::string target = (fs::path(staging) / fs::path(name)).string();
        // A backslash would be a separator on other systems; links could
        // point anywhere once extracted.
        const bool unsafe = !model::is_safe_relative_path(name) || name.find('\\') != std::string::npos ||
                            !path_is_within(target, staging) || is_special_entry(archive, i);
        if (unsafe) {
            result.message = join_message("the archive contains an unsafe path: ", printable_entry_name(name));
            return result;
        }
        if (!is_utf8(name)) {
            result.message = "the archive contains an entry whose name is not valid UTF-8 text";
            return result;
        }
        // The limits count the larger of the two sizes, but the entry keeps stat.size, because
        // extract_entry compares that with the unpacked bytes.
        const std::uint64_t size = std::max<std::uint64_t>(stat.size, stat.comp_size);
        if (size > max_entry_bytes) {
            result.message = name + " unpacks to more than " + std::to_string(max_entry_bytes >> 20) + " MB";
            return result;
        }
        total += size;
        if (total > max_archive_bytes) {
            result.message = "the archive unpacks to more than " + std::to_string(max_archive_bytes >> 20) + " MB";
            return result;
        }
        result.entries.push_back({static_cast<std::uint32_t>(i), target, name, stat.size});
    }
    const ProjectImportResult resolved = resolve_entry_paths(result, staging);
    result.ok = resolved.ok;
    result.message = resolved.message;
    return result;
}

ProjectImportResult resolve_entry_paths(ImportEntriesResult& scan, const std::string& staging) {
    std::set<std::string> names;
    for (const ImportEntry& entry : scan.entries) names.insert(normalize_entry_name(entry.name));

    std::string prefix;
    // A manifest at the top means that the names already are project paths. Otherwise a single
    // wrapping folder is looked for: "demo/.korvane/project.yaml" gives the prefix "demo/". With
    // no manifest at either depth the prefix stays empty, and check_staged_project reports the
    // missing manifest later.
    if (names.count(std::string(manifest_path)) == 0) {
        for (const std::string& text : names) {
            const std::size_t slash = text.find('/');
            if (slash == std::string::npos || text.substr(slash + 1) != manifest_path) continue;
            // The set holds each name once, so a second match is bound to be a different folder.
            if (!prefix.empty()) return failure("the archive contains multiple project folders");
            prefix = text.substr(0, slash + 1);
        }
    }

    names.clear();
    for (ImportEntry& entry : scan.entries) {
        std::string t = normalize_entry_name(entry.name);
        if (!prefix.empty()) {
            if (!starts_with(t, prefix))
                return failure(join_message("the archive contains files outside the project folder: ", entry.name));
            t.erase(0, prefix.size());
        }
        entry.target = (fs::path(staging) / fs::path(t)).string();
        // Local state is erased below, so repeats within it are no error. Other paths are compared
        // after normalising, so "a.md" and "./a.md" clash.
        if (starts_with(t, local_state_prefix)) continue;
        if (!names.insert(t).second)
            return failure(join_message("the archive contains a duplicate path: ", entry.name));
    }
    // Has to follow the loop, because the test reads the targets set there.
    std::erase_if(scan.entries, [&](const ImportEntry& entry) { return is_local_state_entry(staging, entry); });
    return {true, {}};
}

std::string choose_import_folder(const std::string& root, const std::string& archive_path,
                                 const std::function<bool(const std::string&)>& is_taken) {
    const fs::path archive(archive_path);
    std::string stem;
    if (archive.has_filename()) {
        const std::string name = archive.filename().string();
        // "demo.zip" gives "demo", "demo.tar.gz" gives "demo.tar", and ".demo" stays whole because
        // its only dot comes first.
        const std::size_t dot = name.rfind('.');
        stem = (dot == std::string::npos || dot == 0 || name == "..") ? name : name.substr(0, dot);
    }
    // A candidate is also taken when its staging name is, since import_project_archive fails if
    // that folder exists.
    const auto taken = [&](const std::string& candidate) {
        return is_taken(candidate) || is_taken(candidate + std::string(import_staging_suffix));
    };
    std::string candidate = (fs::path(root) / stem).string();
    // Tries "demo", "demo-1", "demo-2" and so on up to the first free name. Nothing is created
    // here, so the name is not reserved.
    for (unsigned long long n = 1; taken(candidate); ++n)
        candidate = (fs::path(root) / (stem + "-" + std::to_string(n))).string();
    return candidate;
}

std::optional<std::string> find_non_utf8_file(const std::string& folder) {
    std::optional<std::string> found;
    walk_files(folder, [&](const fs::path& file) {
        const auto rel = staged_relative_path(file, folder);
        if (!rel || starts_with(*rel, local_state_prefix)) return true;
        const auto bytes = read_file_bytes(file.string());
        // An unreadable file is passed over here; commit_staged_project reads the same files and
        // fails on it.
        if (!bytes) return true;
        if (!is_utf8(*bytes)) {
            found = *rel;
            return false;
        }
        return true;
    });
    return found;
}

// Reports the first problem found: no manifest, then a manifest that fails its schema, then a file
// that is not UTF-8. On success the parsed manifest is handed back for reassign_project_id.
StagedProjectResult check_staged_project(const std::string& staging) {
    StagedProjectResult result;
    const auto text = read_file_bytes((fs::path(staging) / manifest_path).string());
    if (!text) {
        result.message = join_message("not an Korvane project (no ", std::string(manifest_path) + ")");
        return result;
    }
    project::ValidatedManifest validated = project::check_manifest_schema(*text);
    if (!validated.ok) {
        result.message = std::move(validated.message);
        return result;
    }
    if (const auto bad = find_non_utf8_file(staging)) {
        result.message = *bad + " is not valid UTF-8 text";
        return result;
    }
    result.ok = true;
    result.manifest = std::move(validated.manifest);
    return result;
}

ProjectImportResult reassign_project_id(const std::string& staging, const project::ProjectManifest& manifest,
                                        const std::vector<std::string>& taken_ids) {
    if (manifest.id.empty()) return {true, {}};
    // Ids are compared with case folded, so "Demo" clashes with "demo". An empty or free id leaves
    // the staged manifest untouched.
    const std::string folded = util::casefold_utf8(manifest.id);
    const bool taken = std::any_of(taken_ids.begin(), taken_ids.end(),
                                   [&](const std::string& id) { return util::casefold_utf8(id) == folded; });
    if (!taken) return {true, {}};
    project::ProjectManifest copy = manifest;
    model::IdAllocator allocator(taken_ids);
    copy.id = allocator.allocate(manifest.name, "project");
    // The new id is passed on only through the staged file, which commit_staged_project reads
    // afresh.
    if (!project::write_text_file((fs::path(staging) / manifest_path).string(), project::manifest_to_yaml(copy)))
        return failure("cannot give the imported copy its own project id");
    return {true, {}};
}

ProjectImportResult commit_staged_project(const std::string& staging, const model::ProjectFileStore& target) {
    const auto text = read_file_bytes((fs::path(staging) / manifest_path).string());
    if (!text) return failure("Missing staged project manifest");
    const project::ValidatedManifest validated = project::check_manifest_schema(*text);
    if (!validated.ok) return failure(validated.message);

    project::StoreWriteTransaction transaction(target.with_layout(validated.manifest.layout));
    const model::ProjectFileStore& store = transaction.store();
    const model::DeclaredLayout& layout = validated.manifest.layout;
    // Declared after the transaction and so destroyed before it: on failure the plain files are
    // removed while the transaction still exists.
    PlainFileWrites plain;
    std::string error;
    const bool walked = walk_files(staging, [&](const fs::path& file) {
        const auto rel = staged_relative_path(file, staging);
        if (!rel) {
            error = "cannot read the extracted archive";
            return false;
        }
        if (starts_with(*rel, local_state_prefix)) return true;
        const auto bytes = read_file_bytes(file.string());
        if (!bytes) {
            error = join_message("cannot read the extracted ", *rel);
            return false;
        }
        if (reads_from_disk(*rel, layout)) {
            const std::string destination = (fs::path(store.root) / *rel).string();
            // Recorded before the write, so that a half-written file is removed as well.
            plain.paths.push_back(destination);
            if (!project::write_text_file(destination, *bytes)) {
                error = join_message("cannot write ", *rel);
                return false;
            }
        } else if (!store.write_file(*rel, *bytes)) {
            error = join_message("storage refused ", *rel);
            return false;
        }
        return true;
    });
    // An empty error with a failed walk means that the listing itself broke, not the visitor.
    // Without this test a partly copied project would be committed.
    if (error.empty() && !walked) error = "cannot read the extracted archive";
    if (!error.empty()) return failure(error);
    plain.committed = true;
    transaction.commit();
    return {true, {}};
}

ProjectImportResult import_project_archive(const std::string& archive_path, const model::ProjectFileStore& target,
                                           const std::vector<std::string>& taken_ids) {
    int error_code = 0;
    zip_t* archive = zip_open(archive_path.c_str(), ZIP_RDONLY | ZIP_CHECKCONS, &error_code);
    if (archive == nullptr) return failure("cannot read the archive");
    const zip_int64_t count = zip_get_num_entries(archive, 0);
    if (count < 0) {
        zip_discard(archive);
        return failure("cannot read the archive");
    }
    // Tested before staging is created, so an archive with too many entries leaves nothing on
    // disk.
    if (static_cast<std::uint64_t>(count) > max_archive_entries) {
        zip_discard(archive);
        return failure("the archive holds more than " + std::to_string(max_archive_entries) + " entries");
    }

    const std::string staging = target.root + std::string(import_staging_suffix);
    std::error_code ec;
    const fs::path parent = fs::path(staging).parent_path();
    if (!parent.empty()) fs::create_directories(parent, ec);
    // create_directory returns false without an error when the folder already exists, so a
    // leftover staging folder stops the import. It also ensures that remove_all below deletes a
    // folder made by this call.
    if (ec || !fs::create_directory(fs::path(staging), ec) || ec) {
        zip_discard(archive);
        return failure("cannot create a fresh staging directory for project import");
    }

    // From here on a failure is kept in result instead of returned, so that zip_discard and
    // remove_all are still reached.
    ProjectImportResult result{true, {}};
    const ImportEntriesResult scan = scan_archive_entries(archive, static_cast<std::uint64_t>(count), staging);
    if (!scan.ok) result = failure(scan.message);
    for (std::size_t i = 0; result.ok && i < scan.entries.size(); ++i) {
        const ImportEntry& entry = scan.entries[i];
        std::error_code dir_ec;
        // The error is not looked at, because a missing folder makes the open in extract_entry
        // fail.
        fs::create_directories(fs::path(entry.target).parent_path(), dir_ec);
        if (!extract_entry(archive, entry)) result = failure(join_message("cannot extract ", entry.name));
    }
    zip_discard(archive);

    if (result.ok) {
        StagedProjectResult staged = check_staged_project(staging);
        if (!staged.ok) result = failure(staged.message);
        if (result.ok) result = reassign_project_id(staging, staged.manifest, taken_ids);
        if (result.ok) result = commit_staged_project(staging, target);
    }
    fs::remove_all(fs::path(staging), ec);
    return result;
}

}  // namespace app::export_utils
