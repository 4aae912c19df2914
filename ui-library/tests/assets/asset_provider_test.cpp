/*
 * Runs a table of ids through normalize_asset_id and compares the cleaned id, or the reason for
 * refusing it.
 */
#include "ui2/assets/asset_provider.hpp"

#include <string>

#include <gtest/gtest.h>

namespace {

TEST(NormalizeAssetId, CleansOrRefusesTheId) {
    struct Case {
        std::string id;
        std::string value;  // expected id when accepted
        std::string error;  // expected reason when refused
    };
    // Only one leading assets folder is stripped, so a second one stays. Backslashes count as
    // separators before the check for '..', which is why "..\secret" is refused, while "...png"
    // and "..x" pass because the whole segment must be '..'. A URL comes back untouched, even with
    // '..' in it.
    const Case cases[] = {
        {"./assets/icons/a.svg", "icons/a.svg", ""},
        {"/assets/icons/a.svg", "icons/a.svg", ""},
        {"assets\\icons\\a.svg", "icons/a.svg", ""},
        {"icons//./a.svg", "icons/a.svg", ""},
        {"././//icons/a.svg/", "icons/a.svg", ""},
        {"assets/assets/x.png", "assets/x.png", ""},
        {"icons/...png", "icons/...png", ""},
        {"..x/a", "..x/a", ""},
        {"Icons/A.SVG", "Icons/A.SVG", ""},
        {"https://host/a/../b.png", "https://host/a/../b.png", ""},
        {"icons/../notes.txt", "", "Asset id contains forbidden '..' path segment"},
        {"..\\secret", "", "Asset id contains forbidden '..' path segment"},
        {"./", "", "Asset id is empty after normalization"},
        {"///", "", "Asset id is empty after normalization"},
        {"assets/", "", "Asset id is empty after normalization"},
        {"", "", "Asset id is empty"},
    };
    for (const Case& c : cases) {
        const ui2::assets::NormalizedAssetId n = ui2::assets::normalize_asset_id(c.id);
        // An empty expected error marks a row as accepted.
        EXPECT_EQ(n.ok, c.error.empty()) << c.id;
        EXPECT_EQ(n.value, c.value) << c.id;
        EXPECT_EQ(n.error, c.error) << c.id;
    }
}

}  // namespace
