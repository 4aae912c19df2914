/*
 * Saves a text to a path through the atomic writer, asking it to keep the file mode, and refuses
 * an empty path.
 */
#include "app/project/local_document.hpp"

#include "util/write_file_atomic.hpp"

namespace app::project {

bool write_local_document(const std::string& path, std::string_view text) {
    if (path.empty()) return false;
    return util::write_file_atomic(path, text, util::FileModePolicy::keep).ok;
}

}  // namespace app::project
