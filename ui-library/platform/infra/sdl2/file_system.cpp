/*
 * Serves file queries and writes for the UI through SDL and std::filesystem, turning failures into
 * return values: reads and listings carry a status and message, while the other calls give back
 * false or an empty string. Reading goes through SDL_RWops; listing, directory checks and
 * directory creation use the error_code overloads of std::filesystem. Writing is handed to
 * util::write_file_atomic. An error pointer may be null and is written only on failure.
 */
#include "ui2/infra/sdl2/file_system.hpp"

#include <SDL.h>

#include <algorithm>
#include <cerrno>
#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <new>
#include <system_error>

namespace ui2::infra::sdl2 {
namespace {

namespace stdfs = std::filesystem;

void set_error(std::string* error, std::string text) {
    if (error != nullptr) *error = std::move(text);
}

fs::ReadFileResult read_failure(fs::FsStatus status, std::string message) {
    fs::ReadFileResult r;
    r.status = status;
    r.message = std::move(message);
    return r;
}

fs::ListDirectoryResult list_failure(fs::FsStatus status, std::string message) {
    fs::ListDirectoryResult r;
    r.status = status;
    r.message = std::move(message);
    return r;
}

// SDL reports an open failure only as text, so its kind is read from the wording. A text with none
// of these phrases makes read_file answer IoError instead of NotFound.
bool names_missing_file(const std::string& text) {
    return text.find("Couldn't open") != std::string::npos || text.find("No such file") != std::string::npos ||
           text.find("not found") != std::string::npos;
}

// file_clock may count from another epoch than the system clock, hence the conversion first. The
// integer division then drops the fraction: 1,500,000,000 ns gives 1.
int64_t seconds_since_epoch(stdfs::file_time_type t) {
    const auto sys = std::chrono::file_clock::to_sys(t);
    const auto ns = std::chrono::duration_cast<std::chrono::nanoseconds>(sys.time_since_epoch()).count();
    return ns / 1000000000;
}

}  // namespace

// Existence is tested by opening for reading, so a file that is present but unreadable counts as
// missing.
bool SDL2FileSystem::file_exists(std::string_view path) const {
    SDL_RWops* rw = SDL_RWFromFile(std::string(path).c_str(), "rb");
    if (rw == nullptr) return false;
    SDL_RWclose(rw);
    return true;
}

fs::ReadFileResult SDL2FileSystem::read_file(std::string_view path) const {
    const std::string p(path);
    SDL_RWops* rw = SDL_RWFromFile(p.c_str(), "rb");
    if (rw == nullptr) {
        std::string text = SDL_GetError();
        const fs::FsStatus status = names_missing_file(text) ? fs::FsStatus::NotFound : fs::FsStatus::IoError;
        return read_failure(status, std::move(text));
    }
    // A directory opens for reading on Linux and reports a huge size.
    std::error_code ec;
    // A failed check yields false, and the read then goes on. Each early return from here on must
    // close rw itself, because the raw handle has no owner that would do it.
    if (stdfs::is_directory(stdfs::path(p), ec)) {
        SDL_RWclose(rw);
        return read_failure(fs::FsStatus::IoError, "Is a directory: " + p);
    }
    const Sint64 size = SDL_RWsize(rw);
    if (size < 0) {
        std::string text = std::string("Failed to get size: ") + SDL_GetError();
        SDL_RWclose(rw);
        return read_failure(fs::FsStatus::IoError, std::move(text));
    }
    fs::ReadFileResult r;
    // The size comes from the file system and may exceed what memory or the vector allows.
    // Catching both exceptions turns that into a result and still closes the handle.
    try {
        r.bytes.resize(static_cast<std::size_t>(size));
    } catch (const std::bad_alloc&) {
        SDL_RWclose(rw);
        return read_failure(fs::FsStatus::IoError, "File too large: " + p);
    } catch (const std::length_error&) {
        SDL_RWclose(rw);
        return read_failure(fs::FsStatus::IoError, "File too large: " + p);
    }
    // The element size is 1, so the returned count is in bytes. An empty file skips the read,
    // since data() of an empty vector may be null.
    const std::size_t got = size == 0 ? 0 : SDL_RWread(rw, r.bytes.data(), 1, static_cast<std::size_t>(size));
    SDL_RWclose(rw);
    // A file that shrinks after its size was taken ends up here: 60 bytes out of 100 is a failure,
    // and the partial bytes are dropped with r.
    if (got != static_cast<std::size_t>(size)) {
        return read_failure(fs::FsStatus::IoError,
                            "Incomplete read: " + std::to_string(got) + " of " + std::to_string(size));
    }
    return r;
}

std::string SDL2FileSystem::base_path(std::string* error) const {
    char* text = SDL_GetBasePath();
    if (text == nullptr) {
        set_error(error, std::string("SDL_GetBasePath failed: ") + SDL_GetError());
        return {};
    }
    std::string out(text);
    // SDL allocated this string and leaves it to the caller, so it is copied and then released
    // with SDL_free.
    SDL_free(text);
    return out;
}

// SDL_GetPrefPath creates the directory if it is missing, so this const query can change the disk.
std::string SDL2FileSystem::pref_path(std::string_view org, std::string_view app, std::string* error) const {
    char* text = SDL_GetPrefPath(std::string(org).c_str(), std::string(app).c_str());
    if (text == nullptr) {
        set_error(error, std::string("SDL_GetPrefPath failed: ") + SDL_GetError());
        return {};
    }
    std::string out(text);
    SDL_free(text);
    return out;
}

// Success is judged by ec and not by the returned bool, which is also false when the directory
// already existed. Asking for an existing directory therefore succeeds.
bool SDL2FileSystem::create_directories(std::string_view path, std::string* error) const {
    std::error_code ec;
    stdfs::create_directories(stdfs::path(path), ec);
    if (ec) {
        set_error(error, "Failed to create directories: " + ec.message());
        return false;
    }
    return true;
}

bool SDL2FileSystem::write_file(std::string_view path, const std::vector<uint8_t>& data, std::string* error) const {
    const std::string target(path);
    const std::string_view content(reinterpret_cast<const char*>(data.data()), data.size());
    // Shared default for objects without their own calls_; being static, it is built once, on the
    // first write.
    static const util::FileSystemCalls system_calls;
    const util::FileWriteOutcome outcome = util::write_file_atomic(
        target, content, util::FileModePolicy::keep_or_umask, {}, calls_ != nullptr ? *calls_ : system_calls);
    if (outcome.ok) return true;
    // These prefixes must match the wording used by util::write_file_atomic. They choose only the
    // message; the result is false either way.
    if (outcome.error.starts_with("Cannot create temporary file") || outcome.error.starts_with("Cannot inspect"))
        set_error(error, "Failed to open file for write: " + target);
    else
        set_error(error, "Failed to write file: " + target + " (" + outcome.error + ")");
    return false;
}

fs::ListDirectoryResult SDL2FileSystem::list_directory(std::string_view path) const {
    const stdfs::path dir(path);
    std::error_code ec;
    // status follows links, so a link to a directory can be listed. Any error here, not just a
    // missing path, is reported as NotFound.
    const stdfs::file_status st = stdfs::status(dir, ec);
    if (ec || !stdfs::exists(st)) return list_failure(fs::FsStatus::NotFound, "Directory not found: " + std::string(path));
    if (!stdfs::is_directory(st)) return list_failure(fs::FsStatus::OtherError, "Not a directory: " + std::string(path));

    stdfs::directory_iterator it(dir, ec);
    if (ec) {
        if (ec.value() == EACCES || ec.value() == EPERM)
            return list_failure(fs::FsStatus::IoError, "Permission denied: " + ec.message());
        return list_failure(fs::FsStatus::OtherError, "Failed to list: " + ec.message());
    }
    std::vector<fs::DirectoryEntry> dirs;
    std::vector<fs::DirectoryEntry> others;
    // increment(ec) does not throw; on an error it moves the iterator to the end, so the loop
    // stops and the check after it discards the partial listing.
    for (; it != stdfs::directory_iterator(); it.increment(ec)) {
        if (ec) break;
        const stdfs::directory_entry& e = *it;
        fs::DirectoryEntry out;
        out.name = e.path().filename().string();
        std::error_code tec;
        stdfs::file_type type = e.symlink_status(tec).type();
        // A link is classified by its target, so a link to a directory lands among the
        // directories. A dangling link is still listed, as a non-directory with size 0 and
        // modified 0.
        if (tec || type == stdfs::file_type::symlink || type == stdfs::file_type::none) {
            std::error_code sec;
            type = stdfs::status(e.path(), sec).type();
            if (sec) type = stdfs::file_type::not_found;
        }
        out.is_directory = type == stdfs::file_type::directory;
        if (!out.is_directory) {
            std::error_code zec;
            const std::uintmax_t size = stdfs::file_size(e.path(), zec);
            out.size = zec ? 0 : static_cast<uint64_t>(size);
        }
        std::error_code mec;
        const stdfs::file_time_type mtime = stdfs::last_write_time(e.path(), mec);
        out.modified = mec ? 0 : seconds_since_epoch(mtime);
        (out.is_directory ? dirs : others).push_back(std::move(out));
    }
    if (ec) return list_failure(fs::FsStatus::OtherError, "Failed to list: " + ec.message());

    // Names compare byte by byte, so "Zeta" comes before "alpha". Directories and the rest are
    // sorted separately and joined with directories first.
    const auto by_name = [](const fs::DirectoryEntry& a, const fs::DirectoryEntry& b) { return a.name < b.name; };
    std::sort(dirs.begin(), dirs.end(), by_name);
    std::sort(others.begin(), others.end(), by_name);
    fs::ListDirectoryResult r;
    r.entries.reserve(dirs.size() + others.size());
    std::move(dirs.begin(), dirs.end(), std::back_inserter(r.entries));
    std::move(others.begin(), others.end(), std::back_inserter(r.entries));
    return r;
}

bool SDL2FileSystem::is_directory(std::string_view path) const {
    std::error_code ec;
    return stdfs::is_directory(stdfs::path(path), ec);
}

std::string SDL2FileSystem::home_directory() const {
    const char* home = std::getenv("HOME");
    return home != nullptr ? std::string(home) : std::string();
}

std::string SDL2FileSystem::current_directory() const {
    std::error_code ec;
    stdfs::path p = stdfs::current_path(ec);
    return ec ? std::string() : p.string();
}

}  // namespace ui2::infra::sdl2
