#pragma once

#include <memory>
#include <string>

#include "ui2/assets/read_result.hpp"

namespace app::cli {

// Reads web images on the image reader's threads and waits for each answer.
class RemoteImageFetcher {
public:
    RemoteImageFetcher();
    ~RemoteImageFetcher();
    RemoteImageFetcher(const RemoteImageFetcher&) = delete;
    RemoteImageFetcher& operator=(const RemoteImageFetcher&) = delete;

    // A read the reader drops, or one that outlasts its transfer limits, is
    // a failed read.
    ui2::assets::ReadResult fetch(const std::string& url) const;

private:
    struct Reader;
    std::unique_ptr<Reader> reader_;
};

}  // namespace app::cli
