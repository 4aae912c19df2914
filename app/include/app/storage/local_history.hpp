#pragma once

// Where the local history of edited documents is kept: one folder of
// "local_history_" files. Reading and writing them comes later.

#include <string>

namespace app::local_history {

class LocalHistoryPersistence {
public:
    explicit LocalHistoryPersistence(std::string folder) : folder_(std::move(folder)) {}

    const std::string& folder() const noexcept { return folder_; }

private:
    std::string folder_;
};

}  // namespace app::local_history
