#pragma once

// Kept apart from the asset provider's header: the image reader's result
// record and the provider's share a name.

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

namespace app::cli {

// One web image read: status 0 read, 1 not found, 2 failed.
struct FetchedImage {
    std::int32_t status = 2;
    std::vector<std::uint8_t> bytes;
    std::string error;
};

// Reads web images on the image reader's threads and waits for each answer.
class RemoteImageFetcher {
public:
    RemoteImageFetcher();
    ~RemoteImageFetcher();
    RemoteImageFetcher(const RemoteImageFetcher&) = delete;
    RemoteImageFetcher& operator=(const RemoteImageFetcher&) = delete;

    // A read the reader drops, or one that outlasts its transfer limits, is
    // a failed read.
    FetchedImage fetch(const std::string& url) const;

private:
    struct Reader;
    std::unique_ptr<Reader> reader_;
};

}  // namespace app::cli
