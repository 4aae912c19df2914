#pragma once

#include <span>
#include <string>
#include <string_view>

namespace app::export_utils {

// What to do with a named pipe that nobody reads yet. The window refuses it
// (waiting would hang the UI); the command line waits, as shells expect.
enum class PipeReader { refuse_if_absent = 0, wait = 1 };

// Writes an export: a new or regular destination through the atomic writer
// (refused when it is the source, or changed before the replacement), a
// named pipe or character device in place. Empty result on success, else a
// message for the user. An empty source skips the source test.
std::string write_export_file(const std::string& path, std::string_view bytes, const std::string& source,
                              PipeReader pipe_reader = PipeReader::refuse_if_absent);

// Tests several destinations before any is written: none the source, none a
// folder, no two the same file. Empty entries are skipped.
std::string check_export_destinations(const std::string& source, std::span<const std::string_view> destinations);

}  // namespace app::export_utils
