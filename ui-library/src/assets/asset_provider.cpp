/*
 * Reduces the different spellings of an asset id to one relative form, or reports why it cannot.
 * For example, ./assets\img//a.png and img/a.png both become img/a.png.
 */
#include "ui2/assets/asset_provider.hpp"

#include <algorithm>

namespace ui2::assets {

NormalizedAssetId normalize_asset_id(std::string_view id) {
    NormalizedAssetId out;
    if (id.empty()) {
        out.error = "Asset id is empty";
        return out;
    }
    // Web addresses are returned unchanged, since dropping empty segments would destroy the double
    // slash.
    if (id.starts_with("http://") || id.starts_with("https://")) {
        out.ok = true;
        out.value = std::string(id);
        return out;
    }
    std::string s(id);
    std::replace(s.begin(), s.end(), '\\', '/');
    std::string_view rest = s;
    while (rest.starts_with("./")) rest.remove_prefix(2);
    while (rest.starts_with('/')) rest.remove_prefix(1);
    // Only one leading assets/ is dropped, so assets/assets/a.png becomes assets/a.png.
    if (rest.starts_with("assets/")) rest.remove_prefix(7);

    std::string joined;
    while (!rest.empty()) {
        const std::size_t slash = rest.find('/');
        const std::string_view segment = rest.substr(0, slash);
        rest = slash == std::string_view::npos ? std::string_view{} : rest.substr(slash + 1);
        if (segment.empty() || segment == ".") continue;
        // Rejected, not resolved, even where the result would stay inside, as in a/../b.
        if (segment == "..") {
            out.error = "Asset id contains forbidden '..' path segment";
            return out;
        }
        if (!joined.empty()) joined += '/';
        joined += segment;
    }
    if (joined.empty()) {
        out.error = "Asset id is empty after normalization";
        return out;
    }
    out.ok = true;
    out.value = std::move(joined);
    return out;
}

}  // namespace ui2::assets
